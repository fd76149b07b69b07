#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "runtime/vb/Variant.h"

// The report condition record: what a condition screen asks of the report engine. A record is a
// value: copying it copies every field, the department list included. A default record asks for
// nothing (every range Null, no list, no description), so a screen that fills one starts from
// 検索条件DataType{} and sets only the fields its kind reads.
struct 検索条件DataType {
    int16_t 出力種別 = 0;  // the output kind 1-11; any other value runs nothing
    int16_t 伝票選択 = 0;  // 0 all, 1 入金伝票, 2 出金伝票, 3 振替伝票
    vb::Variant 日付From = vb::Variant::date(0.0);
    vb::Variant 日付To = vb::Variant::date(0.0);
    int16_t 仕訳タイプ = 0;  // 1, 4, 7, or 8 for every 期中仕訳 code; 0 none
    int16_t 仕訳タイプTo = 0;
    int16_t 税区分選択 = 0;
    int16_t 付箋 = 0;  // 1 red, 2 blue, 3 both; 0 none
    int16_t 事業区分選択 = 0;
    int16_t 税抜税込 = 0;  // 1 税抜; anything else reads tax-inclusive amounts
    vb::Variant 伝票番号From = vb::Variant::null();
    vb::Variant 伝票番号To = vb::Variant::null();
    std::vector<vb::Variant> 部門リスト;  // department order numbers, used when 部門From is Null
    vb::Variant 部門From = vb::Variant::null();
    vb::Variant 部門To = vb::Variant::null();
    vb::Variant 主科目From = vb::Variant::null();
    vb::Variant 主科目To = vb::Variant::null();
    QString 主科目名From;
    QString 主科目名To;
    vb::Variant 副科目From = vb::Variant::null();
    vb::Variant 副科目To = vb::Variant::null();
    vb::Variant 主副コードFrom = vb::Variant::null();
    vb::Variant 主副コードTo = vb::Variant::null();
    QString 摘要文;
    int16_t 摘要条件 = 0;  // 1 含む, 2 完全一致
    vb::Variant 金額From = vb::Variant::null();
    vb::Variant 金額To = vb::Variant::null();
    int16_t 貸借選択 = 0;  // 1 貸借とも, 2 借方のみ, 3 貸方のみ
    int16_t 確定選択 = 0;
    int16_t 削除伝票選択 = 0;
    int16_t 個別表示 = 0;  // 1 every line shown individually (ledger)
    QString 部門ツリーキー;
    int16_t 相手条件 = 0;  // 1 the counter-account ranges apply
    vb::Variant 相手部門From = vb::Variant::null();
    vb::Variant 相手部門To = vb::Variant::null();
    vb::Variant 相手主科目From = vb::Variant::null();
    vb::Variant 相手主科目To = vb::Variant::null();
    vb::Variant 相手副科目From = vb::Variant::null();
    vb::Variant 相手副科目To = vb::Variant::null();
    bool 全主科目 = false;
};

// The six program-wide condition records; 条件データ(n) of the engine copies record n.
extern 検索条件DataType udt伝票検索条件;    // 1: slip search, slip printing, supplier statement
extern 検索条件DataType udt帳面条件;        // 2: ledger inquiry, deposit transition
extern 検索条件DataType udt試算表条件;      // 3: trial balance
extern 検索条件DataType udt副科目集計条件;  // 4: sub-account summary
extern 検索条件DataType udt帳面印刷条件;    // 5: ledger printing
extern 検索条件DataType udt決算書条件;      // 6: statements and the year-end carry-over

// The global record n (1-6); nullptr for any other number.
検索条件DataType* df検索条件(int16_t n);
