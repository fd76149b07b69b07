#pragma once

#include <QString>

#include "runtime/vb/Collection.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Variant.h"

// The row library's library-wide values: the open company's lookup lists, a few company settings,
// the context of the ledger-style entry screen and the answer slot of the sub-account row's
// duplicate-code question. The client writes them through CDRCTSetCol and never reads them back.
//
// The list variables share ownership of the client's own collections: the rows see whatever the
// list holds when they read it, and a list the client has since replaced stays alive for as long as
// a row still holds it. Each starts empty and keeps the last value written.
extern vb::CollectionPtr gDRCol税区分;
extern vb::CollectionPtr gDRCol部門;
extern vb::CollectionPtr gDRCol主科目;
extern vb::CollectionPtr gDRCol副科目;
extern vb::CollectionPtr gDRCol摘要;
extern vb::CollectionPtr gDRCol摘要選択;
extern vb::CollectionPtr gDRCol税率;
extern bool gDR部門設定;
extern bool gDR免税;
extern bool gDRNotTrap消費税計算;
extern vb::Currency gDR帳面入力繰越残高;
extern vb::Currency gDR帳面入力残高;
extern vb::Variant gDR帳面入力部門の順番;
extern vb::Variant gDR帳面入力主科目の順番;
extern vb::Variant gDR帳面入力副科目のコード;
extern QString gDR帳面入力貸借区分;
// A Date value (day 0 until written).
extern vb::Variant gDR帳面入力開始日;
extern bool gDR帳面入力AddNew;
extern int16_t gDR帳面入力暦;
// True: the code asked about is used by no other line.
extern bool gDRコードの重複検証結果;
extern bool gDRドル表示;
extern bool gDR多桁モード;

// The characters of the text that are half-width digits, in their order: "-12.5" gives "125",
// "1,000" gives "1000". Full-width digits are dropped with everything else.
QString dfNumOnly(const QString& text);
