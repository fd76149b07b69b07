/*
 * Sums the journal lines of the company database into T_推移, one row per 年月 and account. The debit
 * side and the credit side are read by separate statements, a share of the accounts at a time, and
 * meet in one map keyed by account and 年月. Only when all reads have succeeded is T_推移 emptied and
 * refilled from the map in a local transaction. The condition texts behind sharesOfHaving句 must
 * have been prepared before this runs.
 */
#include <QDate>
#include <map>
#include <tuple>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/transition/C推移表作成.h"
#include "client/engine/transition/I推移問い合わせ.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/ReadSteps.h"
#include "runtime/jet/Collation.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Error.h"

namespace {

// The month of the fiscal year a line's date falls in, 0 to 11: month i runs from start + i months
// to the day before start + i + 1 months (a year starting on the 16th has months from the 16th).
QString monthExpression(const QDate& start) {
    // Built from the inside out: 11 is the innermost fallback and the last pass wraps the earliest
    // boundary around it, so the first boundary after the date decides. For a start of 2024/04/01,
    // 2024/05/10 is not before 2024/05/01 but is before 2024/06/01 and gives 1. A date before the
    // start gives 0 and one past the year's end gives 11; this expression does not filter by year.
    QString e = QStringLiteral("11");
    for (int i = 10; i >= 0; --i) {
        // Each boundary is counted from the start date, not from the previous boundary, so a day
        // shortened by a short month does not carry over into later months.
        e = QStringLiteral("IIf(T_仕訳伝票明細.日付 < #%1#, %2, %3)")
                .arg(start.addMonths(i + 1).toString(QStringLiteral("yyyy/MM/dd")))
                .arg(i)
                .arg(e);
    }
    return e;
}

// The journal-type period of a line: 1 期首, 7 決算, 4 中間, 0 any other (期中).
const QString kPeriodExpression = QStringLiteral(
    "IIf(T_仕訳伝票明細.仕訳タイプ = 1, 1, IIf(T_仕訳伝票明細.仕訳タイプ = 7, 7, "
    "IIf(T_仕訳伝票明細.仕訳タイプ = 4, 4, 0)))");

// One side's sums per month, period and account (and sub-account) of the live lines of live slips
// that pass the run's conditions; with departments (部門指定 -1) only sides of a department of T_部門.
QString sideStatement(const QString& side, const QString& month, bool sub, bool departments,
                      const QString& having) {
    // The same list serves SELECT and GROUP BY. Its length moves the columns after it, which the
    // reader allows for with an offset of 2 when sub-accounts are included.
    const QString accounts = QStringLiteral("T_主科目.主科目の順番, T_主科目.主科目名, ") +
                             (sub ? QStringLiteral("T_副科目.コード, T_副科目.副科目名, ") : QString()) +
                             QStringLiteral("T_主科目.貸借区分");
    // The inner join on this side's account leaves out lines that have none on that side. Each
    // further join wraps the previous ones in parentheses, as Jet's SQL requires.
    QString from = QStringLiteral(
                       "(T_仕訳伝票明細 INNER JOIN T_仕訳伝票 ON T_仕訳伝票.ID = T_仕訳伝票明細.ID) "
                       "INNER JOIN T_主科目 ON T_仕訳伝票明細.%1主科目ID = T_主科目.主科目ID")
                       .arg(side);
    // With sub-accounts, a line whose side carries no sub-account drops out of the sums.
    if (sub)
        from = QStringLiteral("(%1) INNER JOIN T_副科目 ON T_仕訳伝票明細.%2副科目ID = T_副科目.副科目ID")
                   .arg(from, side);
    if (departments)
        from =
            QStringLiteral("(%1) INNER JOIN T_部門 ON T_仕訳伝票明細.%2部門ID = T_部門.ID").arg(from, side);
    // The texts are substituted in a single pass, so a percent sign inside an inserted condition
    // is not taken for a placeholder.
    return QStringLiteral(
               "SELECT %1 AS 月, %2 AS 期間, %3, Sum(T_仕訳伝票明細.%4税込金額) AS 税込, "
               "Sum(T_仕訳伝票明細.%4税抜金額) AS 税抜 FROM %5 WHERE T_仕訳伝票明細.削除 = 2 AND "
               "T_仕訳伝票.削除 = 2 AND %6 GROUP BY %1, %2, %3;")
        .arg(month, kPeriodExpression, accounts, side, from, having);
}

// A row of T_推移: the sums of one 年月 and account over both sides.
struct Sums {
    QString 主科目名, 副科目名, 貸借;
    vb::Currency 借方税込, 借方税抜, 貸方税込, 貸方税抜;
};
// Identifies a row of T_推移; コード stays 0 when only main accounts are summed. 年月 is compared by the
// database's collation, so names it holds equal share one entry.
struct Key {
    int32_t 主科目の順番 = 0;
    int32_t コード = 0;
    QString 年月;
    bool operator<(const Key& o) const {
        if (主科目の順番 != o.主科目の順番) return 主科目の順番 < o.主科目の順番;
        if (コード != o.コード) return コード < o.コード;
        return jet::collationCompare(年月, o.年月) < 0;
    }
};

// Decides the sign of 金額. With debit 500 and credit 200, 借+ and 貸- give 300, while any other text,
// an empty one included, gives -300.
bool debitNatured(const QString& 貸借) {
    return 貸借 == QStringLiteral("借+") || 貸借 == QStringLiteral("貸-");
}

}  // namespace

QString C推移表作成::sf推移データ作成Sub_主科目と副科目(int16_t タイプ, int16_t 部門指定) {
    return sf推移データ作成Sub(タイプ, 部門指定, true);
}

QString C推移表作成::sf推移データ作成Sub_主科目のみ(int16_t タイプ, int16_t 部門指定) {
    return sf推移データ作成Sub(タイプ, 部門指定, false);
}

QString C推移表作成::sf推移データ作成Sub(int16_t タイプ, int16_t 部門指定, bool sub) {
    const QString name = sub ? QStringLiteral("sf推移データ作成Sub_主科目と副科目 ")
                             : QStringLiteral("sf推移データ作成Sub_主科目のみ ");
    return vb::trap(name, [&]() -> QString {
        const QDate start = vb::toQDate(g会社.会計期間開始日);
        // Built from the same inputs as the member 推移期間表 is later, because the 年月 written here
        // must equal the column names of T_推移表 for the amounts to find their column.
        C推移期間表 periods;
        periods.build(タイプ, start, g会社.中間決算 == 1);
        const QString month = monthExpression(start);

        std::map<Key, Sums> rows;
        jet::Database company;
        try {
            company = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
        } catch (const vb::Error& e) {
            return chainError(
                vb::errorLine(QStringLiteral("sfOpenRecordsetBySQL"), e.number(), e.description()), name, -2,
                QStringLiteral("sfOpenRecordsetBySQL Err"));
        }
        const std::vector<QString> shares = sharesOfHaving句();
        const size_t steps = 2 * shares.size();
        // The first half of the steps reads debits, the second half credits, over the same shares.
        // With 12 shares there are 24 steps, and step 13 reads the credits of share 1, counting
        // from 0.
        for (size_t step = 0; step < steps; ++step) {
            const bool debit = step < shares.size();
            const QString sql = sideStatement(debit ? QStringLiteral("借方") : QStringLiteral("貸方"), month,
                                              sub, 部門指定 == -1, shares[step % shares.size()]);
            try {
                // Sits between two statements, before anything local is written, so a run that
                // ends here leaves T_推移 as it was.
                if (step > 0) ado::ReadSteps::step(double(step) / double(steps));
                jet::Query q = company.query(sql);
                const int n = sub ? 2 : 0;  // the sub-account's two columns
                while (q.next()) {
                    const Key key{vb::CLng(q.value(2)), sub ? vb::CLng(q.value(4)) : 0,
                                  periods.nameOf(vb::CLng(q.value(0)), vb::CLng(q.value(1)))};
                    // The first group for a key creates zero sums. Later groups add to them, be
                    // they from the other side or from another month and period pair with the same
                    // name.
                    Sums& s = rows[key];
                    s.主科目名 = vb::CStr(q.value(3));
                    if (sub) s.副科目名 = vb::CStr(q.value(5));
                    s.貸借 = q.value(4 + n).isNull() ? QString() : vb::CStr(q.value(4 + n));
                    const vb::Currency included =
                        q.value(5 + n).isNull() ? vb::Currency() : vb::CCur(q.value(5 + n));
                    const vb::Currency excluded =
                        q.value(6 + n).isNull() ? vb::Currency() : vb::CCur(q.value(6 + n));
                    (debit ? s.借方税込 : s.貸方税込) += included;
                    (debit ? s.借方税抜 : s.貸方税抜) += excluded;
                }
            } catch (const vb::Error& e) {
                return chainError(
                    vb::errorLine(QStringLiteral("sfOpenRecordsetBySQL"), e.number(), e.description()), name,
                    -2, QStringLiteral("sfOpenRecordsetBySQL Err"));
            }
        }

        // The write transaction opens after the last read, which keeps it short, and covers both
        // the delete and the inserts.
        jet::Database& local = gLocalConnection->database();
        jet::Transaction tx(local);
        local.execute(QStringLiteral("DELETE T_推移.* FROM T_推移;"));
        jet::Query insert = local.queryNative(QStringLiteral(
            "INSERT INTO T_推移 (年月, 主科目の順番, 主科目名, 副科目のコード, 副科目名, 借方税込金額, "
            "借方税抜金額, "
            "貸方税込金額, 貸方税抜金額, 貸借, 金額) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // The tax choice affects 金額 alone; the sums with and without tax are both stored whichever
        // is chosen.
        const bool taxExcluded = screen_.税処理() == 1;
        for (const auto& [key, s] : rows) {
            const vb::Currency debit = taxExcluded ? s.借方税抜 : s.借方税込;
            const vb::Currency credit = taxExcluded ? s.貸方税抜 : s.貸方税込;
            // In the order of the INSERT's column list. The sub-account columns are Null, not 0 or
            // empty, when main accounts are summed.
            const vb::Variant values[] = {key.年月,
                                          key.主科目の順番,
                                          s.主科目名,
                                          sub ? vb::Variant(key.コード) : vb::Variant::null(),
                                          sub ? vb::Variant(s.副科目名) : vb::Variant::null(),
                                          s.借方税込,
                                          s.借方税抜,
                                          s.貸方税込,
                                          s.貸方税抜,
                                          s.貸借,
                                          debitNatured(s.貸借) ? debit - credit : credit - debit};
            for (int i = 0; i < 11; ++i) insert.bind(i + 1, values[i]);
            insert.next();
            insert.reset();
        }
        tx.commit();
        return QString();
    });
}
