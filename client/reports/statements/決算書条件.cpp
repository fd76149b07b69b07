/*
 * Turns the choices of the statement screen into the search record. The record is first reset to
 * "no condition", then takes the period and tax treatment, and last the departments, which either
 * the range or the group helper adds. The helpers rely on that reset, since they leave fields
 * alone when there is nothing to restrict.
 */
#include "client/reports/statements/決算書条件.h"

#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/M関数_書式.h"
#include "client/engine/検索条件DataType.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"

namespace {

void departmentRange(const 決算書画面条件& screen, 検索条件DataType& r) {
    QString from = screen.部門から.trimmed(), to = screen.部門まで.trimmed();
    if (from.isEmpty()) from = to;
    if (to.isEmpty()) to = from;
    if (from.isEmpty()) return;
    // Compared by number, because as text "10" would sort before "9".
    if (vb::Val(to) < vb::Val(from)) std::swap(from, to);
    r.部門From = vb::Variant(from);
    r.部門To = vb::Variant(to);
}

// The departments of the group node; false for a node without department entries.
bool groupDepartments(const 決算書画面条件& screen, 検索条件DataType& r) {
    // An empty key or the top node ("0 ID", value 0) sets no restriction: the list keeps its
    // single Empty element.
    if (screen.ノードキー.isEmpty() || vb::Val(screen.ノードキー) <= 0) return true;
    if (!screen.選択グループID.isArray()) return false;
    const vb::Array& ids = screen.選択グループID.asArray();
    for (int32_t k = ids.lbound(); k <= ids.ubound(); ++k) {
        // Two more than the index leaves an Empty element behind the entry: for k = 0 the size is
        // 2 and element 1 stays Empty.
        r.部門リスト.resize(size_t(k) + 2);
        vb::Variant group, department;
        if (dfGetCollectionItem(gColグループ, ids(k), group) &&
            dfSearchCollectionByVal(gCol部門, 1, group(4), department))
            r.部門リスト[size_t(k)] = department(0);
    }
    return true;
}

}  // namespace

bool sf決算書条件チェック(const 決算書画面条件& screen, 検索条件DataType& r) {
    try {
        r.伝票番号From = r.伝票番号To = vb::Variant::null();
        r.部門リスト = {vb::Variant()};
        for (vb::Variant* v : {&r.部門From, &r.部門To, &r.主科目From, &r.主科目To, &r.副科目From, &r.副科目To,
                               &r.主副コードFrom, &r.主副コードTo, &r.金額From, &r.金額To})
            *v = vb::Variant::null();
        r.仕訳タイプ = r.仕訳タイプTo = 0;
        r.日付From = g会社.会計期間開始日;
        // For a year starting April 1, five months on is September 1, whose month end, September
        // 30, closes the half year.
        r.日付To = screen.決算選択 == 1 ? g会社.会計期間終了日
                                        : df月末日(vb::DateAdd(QStringLiteral("m"), 5, g会社.会計期間開始日));
        r.税抜税込 = g会社.業者区分 == 2 ? 3 : screen.税処理;
        // Without departments the record is complete here, so a 集計対象 of 2 or 3 has no effect.
        if (g会社.部門設定 != 1) return true;
        if (screen.集計対象 == 2) departmentRange(screen, r);
        if (screen.集計対象 == 3) return groupDepartments(screen, r);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}
