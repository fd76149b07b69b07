/*
 * Builds the opening rows of the trial balance and of the sub-account summary from the company's
 * accounts and opening balances. The query builders choose tables, joins and grouping by
 * department mode, and the readers turn the results into rows with main accounts ahead of
 * sub-accounts. For the trial balance, the balance of the excluded carried-forward account is then
 * written over the rows of two system accounts. Last, balances of accounts whose 貸借区分 ends in a
 * minus change sign. The summary skips the main rows and the carry-forward.
 */
#include "client/engine/trialbalance/試算表開始行.h"

#include <QStringList>

#include "client/context/M経理定数_システム科目.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

const QString kName = QStringLiteral("sf試算表_2試算表テーブルの用意 ");
using 方式 = 部門選択::方式;

std::optional<int32_t> number(const vb::Variant& v) {
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    return vb::CLng(v);
}
QString text(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v); }

QString numbers(const std::vector<int32_t>& list) {
    QStringList parts;
    for (const int32_t n : list) parts << QString::number(n);
    // An empty list becomes NULL, which keeps the IN clause valid and matches no department.
    return parts.isEmpty() ? QStringLiteral("NULL") : parts.join(QStringLiteral(", "));
}

// The departments a balance row of the alias must belong to (checked numbers only).
QString departmentTerm(const 部門選択& d, const QString& balance) {
    // Only a list or a range restricts departments. 順番 values are translated to department IDs,
    // group entries (グループ other than 0) are left out, and balance rows that are not enabled are
    // dropped. The other modes get no term, so there Enabled plays no part.
    switch (d.mode) {
        case 方式::一覧:
        case 方式::範囲:
            return QStringLiteral(
                       " AND %1.Enabled = 1 AND %1.部門ID IN (SELECT ID FROM T_部門 WHERE グループ = 0 AND "
                       "順番 IN (%2))")
                .arg(balance, numbers(d.departments));
        default:
            return {};
    }
}

// %1 takes the opening-balance expression. With the department's 順番 and 名 added by the query,
// these make columns 0 to 12, which readMain() reads by position.
const QString kMainColumns = QStringLiteral(
    "m.主科目の順番, m.主科目名, CASE WHEN m.副科目設定 = 1 AND m.副科目表示 = 1 THEN '小  計' ELSE '' END, "
    "m.小科目分類, c.科目分類, c.部番号, c.集計No, m.貸借区分, %1, m.副科目集計, m.副科目表示");
// Columns 0 to 14 for readSub(), again with the department pair added last; the code columns put
// the balance at 10, not at 8 as in the main query.
const QString kSubColumns = QStringLiteral(
    "m.主科目の順番, m.主科目名, s.コード, s.主副コード, s.副科目名, m.小科目分類, c.科目分類, c.部番号, "
    "c.集計No, "
    "m.貸借区分, %1, m.副科目集計, m.副科目表示");

// Without departments the balance comes from T_主科目 itself, otherwise from T_主科目残高. A range yields
// one row per department and account, while the whole company or a list is summed into one row per
// account. The LEFT JOIN keeps accounts that have no classification, unless bound excludes them.
QString mainQuery(const 部門選択& d, const QString& notX, const QString& bound) {
    if (d.mode == 方式::なし)
        return QStringLiteral(
                   "SELECT %1, NULL, NULL FROM T_主科目 m LEFT JOIN T_科目分類 c ON c.小科目分類 = "
                   "m.小科目分類 WHERE m.主科目ID <> %2%3 ORDER BY m.主科目の順番, m.主科目ID;")
            .arg(kMainColumns.arg(QStringLiteral("m.期首残高")), notX, bound);
    const QString from =
        QStringLiteral(
            "FROM T_主科目残高 b INNER JOIN T_主科目 m ON m.主科目ID = b.主科目ID LEFT JOIN T_科目分類 c ON "
            "c.小科目分類 = m.小科目分類 LEFT JOIN T_部門 p ON p.ID = b.部門ID WHERE b.主科目ID <> %1%2%3 ")
            .arg(notX, bound, departmentTerm(d, QStringLiteral("b")));
    if (d.mode == 方式::範囲)
        return QStringLiteral("SELECT %1, p.順番, p.名 %2 ORDER BY p.順番, m.主科目の順番, m.主科目ID;")
            .arg(kMainColumns.arg(QStringLiteral("b.期首残高")), from);
    // TOTAL gives 0 where SUM would give Null, when every balance of an account is Null.
    return QStringLiteral("SELECT %1, NULL, NULL %2 GROUP BY b.主科目ID ORDER BY m.主科目の順番, m.主科目ID;")
        .arg(kMainColumns.arg(QStringLiteral("TOTAL(b.期首残高)")), from);
}

// `bound` and `accounts` are terms on the main account m, added as they are.
QString subQuery(const 部門選択& d, const QString& notX, const QString& bound, const QString& accounts = {}) {
    const QString main = QStringLiteral("INNER JOIN T_主科目 m ON m.主科目ID = s.主科目ID ");
    if (d.mode == 方式::なし)
        return QStringLiteral(
                   "SELECT %1, NULL, NULL FROM T_副科目 s %2 INNER JOIN T_科目分類 c ON c.小科目分類 = "
                   "m.小科目分類 WHERE m.主科目ID <> %3%4%5 GROUP BY s.副科目ID ORDER BY m.主科目の順番, "
                   "s.コード, s.副科目ID;")
            .arg(kSubColumns.arg(QStringLiteral("TOTAL(s.期首残高)")), main, notX, bound, accounts);
    // The whole company takes every balance row; a list or range only rows in use of accounts in use.
    const bool selected = d.mode != 方式::全社;
    // The account counts as in use when any department has an enabled balance row for it; the
    // subquery is not tied to the department of sb.
    const QString used = selected ? QStringLiteral(
                                        " AND EXISTS (SELECT 1 FROM T_主科目残高 b WHERE b.主科目ID = "
                                        "sb.主科目ID AND b.Enabled = 1)")
                                  : QString();
    // Only a range keeps sub-accounts whose main account has no matching classification; the INNER
    // JOIN of the other modes drops them.
    const QString from =
        QStringLiteral(
            "FROM T_副科目残高 sb INNER JOIN T_副科目 s ON s.副科目ID = sb.副科目ID %1 %2 JOIN T_科目分類 c "
            "ON c.小科目分類 = m.小科目分類 LEFT JOIN T_部門 p ON p.ID = sb.部門ID WHERE sb.主科目ID <> "
            "%3%4%5%6%7 ")
            .arg(main, d.mode == 方式::範囲 ? QStringLiteral("LEFT") : QStringLiteral("INNER"), notX, bound,
                 departmentTerm(d, QStringLiteral("sb")), used, accounts);
    if (d.mode == 方式::範囲)
        return QStringLiteral(
                   "SELECT %1, p.順番, p.名 %2 ORDER BY p.順番, m.主科目の順番, s.コード, s.副科目ID;")
            .arg(kSubColumns.arg(QStringLiteral("sb.期首残高")), from);
    return QStringLiteral(
               "SELECT %1, NULL, NULL %2 GROUP BY s.副科目ID ORDER BY m.主科目の順番, s.コード, s.副科目ID;")
        .arg(kSubColumns.arg(QStringLiteral("TOTAL(sb.期首残高)")), from);
}

// Appends without clearing, so the caller empties the table first. 主科目ID is not among the columns
// and stays 0.
void readMain(jet::Database& db, const QString& sql, 試算表表& table) {
    jet::Query q = db.queryNative(sql);
    while (q.next()) {
        試算表行 r;
        r.Type = 2;
        r.主科目の順番 = number(q.value(0)).value_or(0);
        r.主科目名 = text(q.value(1));
        r.副科目名 = text(q.value(2));
        r.小科目分類 = number(q.value(3));
        r.科目分類 = number(q.value(4));
        r.部番号 = number(q.value(5));
        r.集計No = number(q.value(6));
        r.貸借区分 = text(q.value(7));
        r.前月残高 = q.value(8).isNull() ? 0 : vb::CDbl(q.value(8));
        r.副科目集計 = int16_t(number(q.value(9)).value_or(2));
        r.副科目表示 = int16_t(number(q.value(10)).value_or(2));
        r.部門の順番 = number(q.value(11));
        r.部門名 = text(q.value(12));
        table.rows.push_back(r);
    }
}

void readSub(jet::Database& db, const QString& sql, 試算表表& table) {
    jet::Query q = db.queryNative(sql);
    while (q.next()) {
        試算表行 r;
        r.Type = 1;
        r.主科目の順番 = number(q.value(0)).value_or(0);
        r.主科目名 = text(q.value(1));
        r.副科目のコード = number(q.value(2));
        r.主副コード = text(q.value(3));
        r.副科目名 = text(q.value(4));
        r.小科目分類 = number(q.value(5));
        r.科目分類 = number(q.value(6));
        r.部番号 = number(q.value(7));
        r.集計No = number(q.value(8));
        r.貸借区分 = text(q.value(9));
        r.前月残高 = q.value(10).isNull() ? 0 : vb::CDbl(q.value(10));
        r.副科目集計 = int16_t(number(q.value(11)).value_or(2));
        r.副科目表示 = int16_t(number(q.value(12)).value_or(2));
        r.部門の順番 = number(q.value(13));
        r.部門名 = text(q.value(14));
        table.rows.push_back(r);
    }
}

// Empty when no ID is given, when the ID is not listed in T_システム科目, or when it has no main
// account. The caller uses that to tell that the system accounts are not set up.
std::optional<int32_t> orderOf(jet::Database& db, std::optional<int32_t> id) {
    if (!id) return std::nullopt;
    jet::Query q = db.queryNative(
        QStringLiteral(
            "SELECT m.主科目の順番 FROM T_システム科目 s INNER JOIN T_主科目 m ON s.主科目ID = m.主科目ID "
            "WHERE s.主科目ID = %1;")
            .arg(*id));
    return q.next() ? number(q.value(0)) : std::nullopt;
}

// The opening balance of X per department of a range (department std::nullopt otherwise).
std::vector<std::pair<std::optional<int32_t>, double>> carriedBalances(jet::Database& db, const 部門選択& d,
                                                                       int32_t x) {
    std::vector<std::pair<std::optional<int32_t>, double>> found;
    QString sql;
    if (d.mode == 方式::なし)
        sql = QStringLiteral("SELECT NULL, 期首残高 FROM T_主科目 WHERE 主科目ID = %1 LIMIT 1;").arg(x);
    else if (d.mode == 方式::範囲)
        sql = QStringLiteral(
                  "SELECT p.順番, b.期首残高 FROM T_主科目残高 b INNER JOIN T_部門 p ON p.ID = b.部門ID "
                  "WHERE b.主科目ID = %1%2;")
                  .arg(x)
                  .arg(departmentTerm(d, QStringLiteral("b")));
    else
        sql = QStringLiteral(
                  "SELECT NULL, SUM(b.期首残高) FROM T_主科目残高 b WHERE b.主科目ID = %1%2 HAVING "
                  "COUNT(*) > 0;")
                  .arg(x)
                  .arg(departmentTerm(d, QStringLiteral("b")));
    jet::Query q = db.queryNative(sql);
    while (q.next())
        if (!q.value(1).isNull()) found.emplace_back(number(q.value(0)), vb::CDbl(q.value(1)));
    return found;
}

}  // namespace

// Success returns a null QString, failure the text from dfSemCreate. On failure table and orders
// may already be partly filled, so they must not be used.
QString fill開始行(jet::Database& company, 試算表表& table, const 部門選択& departments, int16_t 業種区分,
                   const 開始行の科目& accounts, 開始行の順番& orders) {
    return vb::trap(kName, [&]() -> QString {
        // The account named here gets no row of its own, as its balance is carried to other rows
        // below. With no ID, -1 keeps the SQL term valid.
        const QString notX =
            accounts.前期繰越利益ID ? QString::number(*accounts.前期繰越利益ID) : QStringLiteral("-1");
        // Under 業種区分 2 an account with a Null 小科目分類 is excluded too, since a comparison with Null
        // is not true.
        const QString bound = 業種区分 == 2 ? QStringLiteral(" AND m.小科目分類 <= 38") : QString();
        table.rows.clear();
        readMain(company, mainQuery(departments, notX, bound), table);
        // The bound holds for the sub-accounts of a company without departments and of a range.
        const bool subBound = departments.mode == 方式::なし || departments.mode == 方式::範囲;
        readSub(company, subQuery(departments, notX, subBound ? bound : QString()), table);

        orders.前期繰越利益 = orderOf(company, accounts.前期繰越利益ID2);
        // A missing system account is given one chance: sfSetTシステム科目ID() runs and the lookup is
        // repeated. It has to come before 当期未処分利益 is looked up, which gets no retry.
        if (!orders.前期繰越利益) {
            if (!sfSetTシステム科目ID().isEmpty())
                return dfSemCreate(kName, -1, QStringLiteral("sfSetTシステム科目ID Err"), {});
            orders.前期繰越利益 = orderOf(company, accounts.前期繰越利益ID2);
        }
        if (!orders.前期繰越利益) return dfSemCreate(kName, -1, QStringLiteral("システム科目 Err"), {});
        orders.当期未処分利益 = orderOf(company, accounts.当期未処分利益ID);
        if (!orders.当期未処分利益) return dfSemCreate(kName, -1, QStringLiteral("システム科目 Err"), {});

        // Without a row for 前期繰越利益 nothing is carried, not even to 当期未処分利益. The search covers both
        // row types.
        const bool hasCarried = table.find(*orders.前期繰越利益, std::nullopt, false) != nullptr;
        // The balance replaces 前月残高 rather than adding to it. For a range it goes only to rows of
        // the same department; otherwise department is empty and every row of the two accounts
        // receives it.
        if (hasCarried && accounts.前期繰越利益ID)
            for (const auto& [department, balance] :
                 carriedBalances(company, departments, *accounts.前期繰越利益ID))
                for (試算表行& r : table.rows)
                    if ((r.主科目の順番 == *orders.前期繰越利益 ||
                         r.主科目の順番 == *orders.当期未処分利益) &&
                        (!department || r.部門の順番 == department))
                        r.前月残高 = balance;
        // This has to follow the carry-forward, so that a carried balance is turned as well: 500
        // written to a 貸- row ends as -500.
        for (試算表行& r : table.rows)
            if (r.貸借区分.endsWith(u'-')) r.前月残高 = -r.前月残高;
        return QString();
    });
}

// Fills Type 1 rows only. accounts limits them to main accounts whose 主科目の順番 lies between the two
// numbers, both included; without it all main accounts are taken.
QString fill副科目開始行(jet::Database& company, 試算表表& table, const 部門選択& departments,
                         int16_t 業種区分, std::optional<int32_t> 前期繰越利益ID,
                         std::optional<std::pair<int32_t, int32_t>> accounts) {
    return vb::trap(QStringLiteral("sf副科目集計表_2テーブルの用意 "), [&]() -> QString {
        const QString notX = 前期繰越利益ID ? QString::number(*前期繰越利益ID) : QStringLiteral("-1");
        // The bound applies to other modes than in fill開始行: here a list or a range, there a range
        // or a company without departments.
        const bool bounded =
            業種区分 == 2 && (departments.mode == 方式::一覧 || departments.mode == 方式::範囲);
        const QString range = accounts ? QStringLiteral(" AND m.主科目の順番 BETWEEN %1 AND %2")
                                             .arg(accounts->first)
                                             .arg(accounts->second)
                                       : QString();
        table.rows.clear();
        readSub(company,
                subQuery(departments, notX, bounded ? QStringLiteral(" AND m.小科目分類 <= 38") : QString(),
                         range),
                table);
        // The same sign rule as in fill開始行, so both tables hold these opening balances with the
        // same sign.
        for (試算表行& r : table.rows)
            if (r.貸借区分.endsWith(u'-')) r.前月残高 = -r.前月残高;
        return QString();
    });
}
