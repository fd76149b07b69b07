/*
 * Reads the screen's choices into SQL conditions and drives the whole run. sf条件文作成_推移 produces the
 * text for the journal lines and the statement for the opening balances from the same department
 * and account terms, so both cover the same selection. sf推移データ作成 then has T_推移 filled and T_推移表
 * built from it, in that order, and stops at the first step that returns a text. The terms are
 * also kept in members, from which sharesOfHaving句 cuts the smaller conditions.
 */
#include <QStringList>
#include <algorithm>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/transition/C推移表作成.h"
#include "client/engine/transition/I推移問い合わせ.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

const QString kName = QStringLiteral("sf推移データ作成 ");
const QString k条件不備 = QStringLiteral("条件設定に不備があります");

// " (term Or term) and " of the items, "" without items.
QString termsOf(const QStringList& terms) {
    // Each term brings its own leading space, which is why the joiner ends without one: two terms
    // become " ( x Or y) and ".
    return terms.isEmpty()
               ? QString()
               : QStringLiteral(" (") + terms.join(QStringLiteral(" Or")) + QStringLiteral(") and ");
}

// Cuts the four characters "and " and leaves the blank before them. An empty part stays empty.
QString withoutAnd(const QString& part) { return part.isEmpty() ? part : part.chopped(4); }

// The 順番 of the departments with these T_部門 IDs, in their order; IDs of no department are skipped.
std::vector<int32_t> departmentNumbers(const std::vector<int32_t>& ids) {
    std::vector<int32_t> numbers;
    if (ids.empty()) return numbers;
    jet::Database company = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
    // Group entries find no row through グループ = 0 and are passed over, as are numbers of 0 or less.
    jet::Query q =
        company.queryNative(QStringLiteral("SELECT 順番 FROM T_部門 WHERE ID = ? AND グループ = 0"));
    for (const int32_t id : ids) {
        q.bind(1, id);
        if (q.next() && vb::CLng(q.value(0)) > 0) numbers.push_back(vb::CLng(q.value(0)));
        q.reset();
    }
    return numbers;
}

// The opening-balance statement: per department table summed over the chosen departments (D' not
// empty) or all of them, or the account table's own column for a company without departments.
QString openingSql(bool departments, const QString& d, const QString& a, bool sub) {
    // Whatever the branch, the first column is the account number and the second the balance,
    // since the reader takes them by position. The number must be the one T_推移 is keyed by:
    // T_副科目.コード or 主科目の順番.
    if (!departments) {
        return sub ? QStringLiteral(
                         "SELECT T_副科目.コード, T_副科目.期首残高, T_副科目.主副コード "
                         "FROM T_主科目 INNER JOIN T_副科目 ON T_主科目.主科目ID = T_副科目.主科目ID "
                         "WHERE ") +
                         a + QStringLiteral(";")
                   : QStringLiteral("SELECT T_主科目.主科目の順番, T_主科目.期首残高 From T_主科目 WHERE ") +
                         a + QStringLiteral(";");
    }
    // Also reached when a company with departments is summed as a whole: no department terms
    // exist, yet the balances still come from the tables kept per department.
    if (d.isEmpty()) {
        return sub ? QStringLiteral(
                         "SELECT T_副科目.コード, Sum(T_副科目残高.期首残高) AS 期首残高の合計, "
                         "T_副科目.主副コード FROM (T_主科目 INNER JOIN T_副科目 ON T_主科目.主科目ID = "
                         "T_副科目.主科目ID) INNER JOIN T_副科目残高 ON T_副科目.副科目ID = "
                         "T_副科目残高.副科目ID WHERE ") +
                         a + QStringLiteral(" GROUP BY T_副科目.コード, T_副科目.主副コード;")
                   : QStringLiteral(
                         "SELECT T_主科目.主科目の順番, Sum(T_主科目残高.期首残高) AS 期首残高の合計 "
                         "FROM T_主科目 INNER JOIN T_主科目残高 ON T_主科目.主科目ID = "
                         "T_主科目残高.主科目ID GROUP BY T_主科目.主科目の順番 HAVING ") +
                         a + QStringLiteral(";");
    }
    return sub ? QStringLiteral(
                     "SELECT T_副科目.コード, Sum(T_副科目残高.期首残高) AS 期首残高の合計 "
                     "FROM (T_副科目 INNER JOIN T_副科目残高 ON T_副科目.副科目ID = T_副科目残高.副科目ID) "
                     "INNER JOIN T_部門 ON T_副科目残高.部門ID = T_部門.ID WHERE (") +
                     d + QStringLiteral(") AND (") + a + QStringLiteral(") GROUP BY T_副科目.コード;")
               : QStringLiteral(
                     "SELECT T_主科目.主科目の順番, Sum(T_主科目残高.期首残高) AS 期首残高の合計 "
                     "FROM (T_主科目 INNER JOIN T_主科目残高 ON T_主科目.主科目ID = T_主科目残高.主科目ID) "
                     "INNER JOIN T_部門 ON T_主科目残高.部門ID = T_部門.ID Where ") +
                     d + QStringLiteral(" GROUP BY T_主科目.主科目の順番 Having ") + a + QStringLiteral(";");
}

}  // namespace

std::vector<QString> C推移表作成::sharesOfHaving句() const {
    // About a dozen shares: each a statement of some tenths of a second at 1,000,000 lines.
    constexpr qsizetype kShares = 12;
    // Division rounded up, so there are at most 12 shares: 30 accounts give size 3 and 10 shares,
    // 13 give size 2 and 7 shares, 5 give one share each. The minimum of 1 keeps the loop
    // advancing, and without accounts the result is empty.
    const qsizetype size = std::max<qsizetype>(1, (accountTerms_.size() + kShares - 1) / kShares);
    std::vector<QString> shares;
    for (qsizetype from = 0; from < accountTerms_.size(); from += size)
        shares.push_back((departmentTerms_ + termsOf(accountTerms_.mid(from, size))).chopped(4));
    return shares;
}

QString C推移表作成::sf条件文作成_推移(int16_t& タイプ, int16_t& 部門指定, int16_t& 副科目指定) {
    return vb::trap(QStringLiteral("sf条件文作成_推移 "), [&]() -> QString {
        // Set first so that a company without departments, or a choice other than 2 and 3, ends
        // with 0 whatever the caller passed in.
        部門指定 = 0;
        QStringList departmentTerms;
        const bool departments = g会社.部門設定 == 1;
        // From here the lines are joined to T_部門 even if no department term follows. An empty
        // selection, or no ID list at all, therefore sums every department but not lines without
        // one.
        if (departments && (screen_.集計対象() == 2 || screen_.集計対象() == 3)) {
            部門指定 = -1;
            std::vector<int32_t> numbers;
            if (screen_.集計対象() == 2) {
                numbers = screen_.選択部門();
            } else if (const auto ids = screen_.部門IDリスト()) {
                // A group node that stands for no department is no choice; the top node is all of them.
                numbers = departmentNumbers(*ids);
                if (numbers.empty()) return k条件不備;
            }
            for (const int32_t n : numbers) departmentTerms << QStringLiteral(" T_部門.順番 = %1").arg(n);
        }
        QStringList accountTerms;
        if (screen_.主科目副科目() == 1) {
            副科目指定 = 0;
            // The last four decimal digits of the item are the number compared: 20135 becomes 135.
            for (const int32_t item : screen_.選択主科目())
                accountTerms << QStringLiteral(" T_主科目.主科目の順番= %1").arg(item % 10000);
            if (accountTerms.isEmpty()) return QStringLiteral("主科目が選択されていません");
        } else {
            副科目指定 = -1;
            // 主副コード is compared as text, so the item is padded with zeros to eight digits: 1020003
            // becomes '01020003'.
            for (const int32_t item : screen_.選択副科目())
                accountTerms
                    << QStringLiteral(" T_副科目.主副コード='%1'").arg(item, 8, 10, QLatin1Char('0'));
            if (accountTerms.isEmpty()) return QStringLiteral("副科目が選択されていません");
        }
        const QString d = termsOf(departmentTerms), a = termsOf(accountTerms);
        Having句 = (d + a).chopped(4);
        departmentTerms_ = d;
        accountTerms_ = accountTerms;
        // A repeated term does no harm inside one Or list, but in two different shares it would
        // have the account's lines summed twice.
        accountTerms_.removeDuplicates();
        // The screen's 2 means plain months and becomes 1; any other value becomes 2, the
        // journal-type periods.
        タイプ = screen_.期間ごとに集計する() == 2 ? 1 : 2;
        // Takes whether the company keeps departments at all, not 部門指定, because that decides which
        // table holds the balances.
        期首残高SQL = openingSql(departments, withoutAnd(d), withoutAnd(a), 副科目指定 == -1);
        return QString();
    });
}

QString C推移表作成::sf推移データ作成(int16_t& 副科目指定) {
    return vb::trap(kName, [&]() -> QString {
        screen_.SetProgressMax(20);
        screen_.SetProgressValue(1);
        int16_t タイプ = 1, 部門指定 = 0;
        // Must come first: it sets タイプ, 部門指定 and 副科目指定 for the calls below, and 期首残高SQL for the
        // table build.
        if (const QString r = sf条件文作成_推移(タイプ, 部門指定, 副科目指定); !r.isEmpty())
            return chainError(r, kName, -1, QStringLiteral("sf条件文作成_推移 Err"));
        推移タイプ = タイプ;
        screen_.SetProgressValue(2);
        if (副科目指定 == -1) {
            if (const QString r = sf推移データ作成Sub_主科目と副科目(タイプ, 部門指定); !r.isEmpty())
                return chainError(r, kName, -2,
                                  QStringLiteral("sf推移データ作成Sub_無部門無タイプ主科目と副科目 Err"));
        } else if (const QString r = sf推移データ作成Sub_主科目のみ(タイプ, 部門指定); !r.isEmpty()) {
            return chainError(r, kName, -2,
                              QStringLiteral("sf推移データ作成Sub_無部門無タイプ主科目のみ Err"));
        }
        screen_.SetProgressValue(3);
        // T_推移 is already committed at this point, so a failure here leaves it with the new sums
        // while T_推移表 keeps its previous content.
        if (const QString r = sf推移データ作成Sub_推移表テーブル作成(タイプ, 部門指定, 副科目指定);
            !r.isEmpty())
            return chainError(r, kName, -1, QStringLiteral("sf推移データ作成Sub_推移表テーブル作成 Err"));
        screen_.SetProgressValue(20);
        return QString();
    });
}
