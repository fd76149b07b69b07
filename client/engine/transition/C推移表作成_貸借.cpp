/*
 * Rebuilds T_推移表貸借 from T_推移, giving each row a period's debits and credits with the balance
 * before and after them. The movements are read into memory and grouped by account, while each
 * account's balance after the first period comes from T_推移表. The rows are then walked in period
 * order, one row's closing balance opening the next. T_推移, T_推移表 and 推移期間表 must therefore be
 * filled before the call. The delete and the inserts share one transaction.
 */
#include <algorithm>
#include <map>

#include "client/context/ProgramGlobals.h"
#include "client/engine/transition/C推移表作成.h"
#include "client/engine/transition/I推移問い合わせ.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Collation.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Rewriter.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Error.h"

namespace {

// A row of T_推移表貸借 before its balances.
struct Row {
    QString 年月, 主科目名, 副科目名, 貸借;
    int32_t 主科目の順番 = 0;
    vb::Variant 副科目のコード = vb::Variant::null();
    vb::Currency 借方金額, 貸方金額;
};

vb::Currency amount(const vb::Variant& v) { return v.isNull() ? vb::Currency() : vb::CCur(v); }
QString text(const vb::Variant& v) { return v.isNull() ? QString() : vb::CStr(v); }

// Debit-natured accounts (借+, 貸-) grow by their debits; all others, an empty side too, by credits.
bool debitNatured(const QString& 貸借) {
    return 貸借 == QStringLiteral("借+") || 貸借 == QStringLiteral("貸-");
}

}  // namespace

// Any non-zero 副科目指定 selects balances per sub-account. Success returns a null QString, and an
// exception is turned into the text dfSemCreate makes of it.
QString C推移表作成::sf推移貸借データ作成(int16_t 副科目指定) {
    try {
        const bool sub = 副科目指定 != 0;
        const bool taxExcluded = screen_.税処理() == 1;
        jet::Database& local = gLocalConnection->database();

        // The run's rows by account key (主科目の順番, or 副科目のコード per sub-account).
        std::map<int32_t, std::vector<Row>> byKey;
        {
            jet::Query q = local.query(
                QStringLiteral("SELECT 主科目の順番, 主科目名, 副科目のコード, 副科目名, 年月, %1, %2, 貸借 "
                               "FROM T_推移;")
                    .arg(taxExcluded ? QStringLiteral("借方税抜金額") : QStringLiteral("借方税込金額"),
                         taxExcluded ? QStringLiteral("貸方税抜金額") : QStringLiteral("貸方税込金額")));
            while (q.next()) {
                Row r{text(q.value(4)),     text(q.value(1)), text(q.value(3)),   text(q.value(7)),
                      vb::CLng(q.value(0)), q.value(2),       amount(q.value(5)), amount(q.value(6))};
                // The key must be the same kind of number as コード in T_推移表, since the two are
                // matched below. Per sub-account, a Null code is filed under 0.
                const int32_t key =
                    sub ? (r.副科目のコード.isNull() ? 0 : vb::CLng(r.副科目のコード)) : r.主科目の順番;
                byKey[key].push_back(std::move(r));
            }
        }

        jet::Transaction tx(local);
        local.execute(QStringLiteral("DELETE T_推移表貸借.* FROM T_推移表貸借;"));
        jet::Query insert =
            local.queryNative(QStringLiteral("INSERT INTO T_推移表貸借 (年月, 主科目の順番, 主科目名, "
                                             "副科目のコード, 副科目名, 借方金額, 貸方金額, 貸借, "
                                             "前月残高, 当月残高) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Without a first period there is no balance column to read, but the commit still leaves
        // the table emptied.
        if (推移期間表[0].名前.isEmpty()) {
            tx.commit();
            return QString();
        }
        // Each account's balance after the first period: its opening balance and first movement.
        std::vector<std::pair<int32_t, vb::Currency>> accounts;
        {
            // The period's name doubles as a column name of T_推移表, hence the quoting.
            jet::Query q = local.query(
                QStringLiteral("SELECT コード, %1 FROM T_推移表 WHERE コード <> 10000 AND Type = 2;")
                    .arg(jet::quoteName(推移期間表[0].名前)));
            while (q.next()) accounts.emplace_back(vb::CLng(q.value(0)), amount(q.value(1)));
        }
        for (const auto& [key, first] : accounts) {
            // An account without movement has no row to take its name and side from, so it gets no
            // output at all.
            std::vector<Row> rows = byKey[key];
            if (rows.empty()) continue;
            // Every named period gets a row; one without movement carries the balance with 0 and 0.
            const Row named = rows.front();
            for (int i = 0; i < C推移期間表::kEntries; ++i) {
                const QString& period = 推移期間表[i].名前;
                if (period.isEmpty() ||
                    std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return r.年月 == period; }))
                    continue;
                // The template is a copy of the first row because push_back may reallocate rows
                // and leave a reference into it dangling.
                Row added = named;
                added.年月 = period;
                added.借方金額 = added.貸方金額 = vb::Currency();
                rows.push_back(added);
            }
            // The running balance depends on this order; rows with equal names stay in the order
            // they were read.
            std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
                return jet::collationCompare(a.年月, b.年月) < 0;
            });
            vb::Currency balance;
            for (size_t i = 0; i < rows.size(); ++i) {
                const Row& r = rows[i];
                const vb::Currency change =
                    debitNatured(r.貸借) ? r.借方金額 - r.貸方金額 : r.貸方金額 - r.借方金額;
                // The first row works backwards from its known closing balance, later rows
                // forwards. For a debit-natured account with first = 1000, debits 300 and credits
                // 100 give change 200, before 800 and balance 1000; a next row with credits 50
                // gives before 1000 and balance 950.
                const vb::Currency before = i == 0 ? first - change : balance;
                balance = i == 0 ? first : before + change;
                const vb::Variant values[] = {r.年月,
                                              r.主科目の順番,
                                              r.主科目名,
                                              r.副科目のコード,
                                              sub ? vb::Variant(r.副科目名) : vb::Variant::null(),
                                              r.借方金額,
                                              r.貸方金額,
                                              r.貸借,
                                              before,
                                              balance};
                for (int k = 0; k < 10; ++k) insert.bind(k + 1, values[k]);
                insert.next();
                insert.reset();
            }
        }
        tx.commit();
        return QString();
    } catch (...) {
        const vb::Error e = vb::currentError();
        return dfSemCreate(QStringLiteral("sf推移貸借データ作成 "), e.number(),
                           e.description() + QStringLiteral(" Step:0"), QString());
    }
}
