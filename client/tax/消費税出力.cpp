/*
 * Drives the consumption-tax outputs of one screen: data is read, computed in memory and written
 * to work tables. The larger outputs chain steps that hand their data on through members: the
 * aggregation fills rows_ and share_, the sales ratio and schedule 5 read rows_, and the statement
 * reads rows_ and ratio_. The aggregation therefore has to come first, and the ratio before the
 * statement. An empty text means success; a chain stops at the first other text, and tables
 * written by its earlier steps stay written.
 */
#include "client/tax/消費税出力.h"

#include "runtime/vb/Error.h"

namespace {

// Runs the steps in order; the first non-empty text ends the run.
template <typename... Steps>
QString inOrder(Steps&&... steps) {
    // The fold over the comma operator evaluates strictly left to right, so a later step may rely
    // on the members an earlier one filled.
    QString result;
    ((result.isEmpty() ? (void)(result = steps()) : (void)0), ...);
    return result;
}

}  // namespace

QString 消費税計算::aggregate(bool simplified) {
    // Cleared before the condition is checked, so that after a refusal no rows of an earlier
    // period are left for the other steps.
    rows_.clear();
    消費税条件 condition;
    if (QString e = screen_.条件(condition); !e.isEmpty()) return e;
    const QString found =
        simplified ? aggregateSimplified(rows_, screen_.会社データ(), condition, screen_.消費税勘定())
                   : aggregateGeneral(rows_, screen_.会社データ(), condition, screen_.消費税勘定());
    if (!found.isEmpty()) return found;
    share_ = localShareOf(rows_);
    return writeWorkTable(screen_.ワーク(), rows_);
}

QString 消費税計算::sf消費税額集計() { return aggregate(false); }

QString 消費税計算::sfGet各売上() {
    if (QString e = computeSalesRatio(ratio_, rows_); !e.isEmpty()) return e;
    const QString r = writeSalesRatioTable(screen_.ワーク(), ratio_.lines);
    // Replaced only once the table is written, so the kept rows match it; ratio_ itself is already
    // the new one here.
    if (r.isEmpty()) ratioLines_ = ratio_.lines;
    return r;
}

QString 消費税計算::sfGet各消費税() {
    消費税計算書 statement;
    // The lambda returns an empty text, so any text here comes from an error trapped while
    // computing; totals_ and basis_ then keep their former values.
    const QString computed = vb::trap(QStringLiteral("sfGet各消費税 "), [&] {
        statement = computeStatement(rows_, ratio_.ratio, screen_.会社設定());
        return QString();
    });
    if (!computed.isEmpty()) return computed;
    totals_ = statement.totals;
    // With several local shares the basis carries the national tax of each; with one, the share
    // alone is enough and the tax is taken from the return's lines.
    basis_ = statement.byShare.size() > 1 ? 地方税基準(statement.byShare) : 地方税基準(share_);
    const QString r = writeStatementTable(screen_.ワーク(), statement.lines);
    if (r.isEmpty()) statementLines_ = statement.lines;
    return r;
}

QString 消費税計算::sf消費税計算書() {
    const QString r = inOrder([&] { return sf消費税額集計(); }, [&] { return sfGet各売上(); },
                              [&] { return sfGet各消費税(); });
    if (r.isEmpty()) text_ = statementSummary(totals_);
    return r;
}

QString 消費税計算::sf課税売上割合計算書() {
    const QString r = inOrder([&] { return sf消費税額集計(); }, [&] { return sfGet各売上(); });
    if (r.isEmpty()) text_ = salesRatioText(ratio_);
    return r;
}

QString 消費税計算::sf消費税申告書() {
    // The refusal needs the fresh rows_ and stands before the ratio, so a refused period leaves
    // the ratio, statement and return tables untouched.
    return inOrder([&] { return sf消費税額集計(); }, [&] { return refuseMixedLocalShares(rows_, true); },
                   [&] { return sfGet各売上(); }, [&] { return sfGet各消費税(); },
                   [&] {
                       return_ = generalReturn(totals_,
                                               vb::Currency::fromWhole(ratio_.各売上[2] + ratio_.各売上[5]),
                                               vb::Currency::fromWhole(ratio_.各売上[2] + ratio_.各売上[5] +
                                                                       ratio_.各売上[6] + ratio_.各売上[7]),
                                               basis_);
                       return writeReturnTable(screen_.ワーク(), return_);
                   });
}

QString 消費税計算::sf消費税額集計_簡易() { return aggregate(true); }

QString 消費税計算::sfSet消費税簡易付表5() {
    if (QString e = computeSchedule5(schedule_, rows_, salesByKind(rows_), screen_.会社設定()); !e.isEmpty())
        return e;
    return writeSchedule5Table(screen_.ワーク(), schedule_.rows);
}

QString 消費税計算::sf消費税計算書_簡易() {
    return inOrder([&] { return sf消費税額集計_簡易(); }, [&] { return sfSet消費税簡易付表5(); });
}

QString 消費税計算::sf消費税申告書_簡易() {
    return inOrder([&] { return sf消費税額集計_簡易(); }, [&] { return refuseMixedLocalShares(rows_, true); },
                   [&] { return sfSet消費税簡易付表5(); },
                   [&] {
                       // schedule_ must stem from the step just before, because the totals and the
                       // split by share both take the deemed deduction from it.
                       totals_ = simplifiedValues(schedule_, rows_, screen_.会社設定());
                       text_ = simplifiedSummary(totals_);
                       const std::vector<地方税区分> byShare =
                           simplifiedByShare(schedule_, rows_, screen_.会社設定());
                       basis_ = byShare.size() > 1 ? 地方税基準(byShare) : 地方税基準(share_);
                       return_ = simplifiedReturn(totals_, basis_);
                       return writeReturnTable(screen_.ワーク(), return_);
                   });
}

QString 消費税計算::sf消費税申告書再計算(const QString& 中間納付税額, const QString& 中間納付譲渡割額) {
    return recomputeReturnTable(screen_.ワーク(), 中間納付税額, 中間納付譲渡割額, basis_);
}

QString 消費税計算::sf科目別課税対象額集計表(bool bySubAccount) {
    bySubAccount_ = bySubAccount;
    消費税条件 condition;
    if (QString e = screen_.条件(condition); !e.isEmpty()) return e;
    std::vector<科目別課税対象額行> rows;
    if (QString e = aggregateByAccount(rows, screen_.会社データ(), condition, bySubAccount); !e.isEmpty())
        return e;
    return writeByAccountTable(screen_.ワーク(), rows);
}
