/*
 * Holds the library-wide values as plain globals, each with a defined state before its first
 * write, and a filter that picks the digits out of a text.
 */
#include "rows/settings/MDRCTKaimo定数.h"

vb::CollectionPtr gDRCol税区分;
vb::CollectionPtr gDRCol部門;
vb::CollectionPtr gDRCol主科目;
vb::CollectionPtr gDRCol副科目;
vb::CollectionPtr gDRCol摘要;
vb::CollectionPtr gDRCol摘要選択;
vb::CollectionPtr gDRCol税率;
bool gDR部門設定 = false;
bool gDR免税 = false;
bool gDRNotTrap消費税計算 = false;
vb::Currency gDR帳面入力繰越残高;
vb::Currency gDR帳面入力残高;
vb::Variant gDR帳面入力部門の順番;
vb::Variant gDR帳面入力主科目の順番;
vb::Variant gDR帳面入力副科目のコード;
QString gDR帳面入力貸借区分;
// Starts as a Date, not Empty, so the type is the same before and after the first write.
vb::Variant gDR帳面入力開始日 = vb::Variant::date(0.0);
bool gDR帳面入力AddNew = false;
int16_t gDR帳面入力暦 = 0;
bool gDRコードの重複検証結果 = false;
bool gDRドル表示 = false;
bool gDR多桁モード = false;

QString dfNumOnly(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') digits += c;
    }
    return digits;
}
