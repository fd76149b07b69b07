#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "client/tax/消費税申告.h"
#include "client/tax/消費税集計.h"
#include "client/tax/科目別課税対象額.h"
#include "client/tax/課税売上割合.h"

namespace jet {
class Database;
}

// The rates of a statement's rows by their names ("10%", "8%", "8%(軽減)" ...), row by row: what the
// screen and the print show for the rate, so that the old 8 % and the reduced 8 % of a year over
// 2019-10-01 read apart, though the table keeps 8 for both.
template <typename Line>
QStringList rateNames(const std::vector<Line>& lines) {
    QStringList names;
    for (const Line& line : lines) names << line.税率.name();
    return names;
}

// What the consumption-tax outputs read of their screen: the condition built from its inputs, the
// company's settings and tax accounts, and the two databases.
class I消費税画面 {
public:
    virtual ~I消費税画面() = default;
    // The checked condition of the screen's inputs; an empty text, else the error.
    virtual QString 条件(消費税条件& out) = 0;
    virtual 控除設定 会社設定() = 0;
    virtual 税勘定 消費税勘定() = 0;
    virtual jet::Database& 会社データ() = 0;
    virtual jet::Database& ワーク() = 0;
};

// The outputs of the consumption-tax screen: each runs its steps in order, writes its work tables
// (each in one transaction) and keeps what the screen shows. A step's non-empty text ends the
// output unchanged; "RecordSet is Empty" means the period has no lines.
class 消費税計算 {
public:
    explicit 消費税計算(I消費税画面& screen) : screen_(screen) {}

    // The general aggregation into T_消費税集計.
    QString sf消費税額集計();
    // The taxable sales ratio into T_課税売上割合計算 and m課税売上割合.
    QString sfGet各売上();
    // The statement into T_消費税計算書 and its six totals.
    QString sfGet各消費税();
    // Aggregation, ratio and statement; the summary in 説明().
    QString sf消費税計算書();
    // Aggregation and ratio; the ratio's text in 説明().
    QString sf課税売上割合計算書();
    // The general return into T_消費税申告書; a period mixing 3 % or 5 % with another local share is
    // refused (消費税V2 computes it); a year over 2019-10-01 takes its local tax per share.
    QString sf消費税申告書();
    // The simplified aggregation into T_消費税集計 and the sales per business kind.
    QString sf消費税額集計_簡易();
    // Schedule 5 into T_消費税簡易付表5.
    QString sfSet消費税簡易付表5();
    // Aggregation and schedule 5 (控除対象仕入税額の計算書).
    QString sf消費税計算書_簡易();
    // The simplified return into T_消費税申告書; the summary in 説明(). Refused as the general return
    // is; a year over 2019-10-01 takes its local tax per share.
    QString sf消費税申告書_簡易();
    // The interim payments typed into the return: the dependent lines recomputed in the table.
    QString sf消費税申告書再計算(const QString& 中間納付税額, const QString& 中間納付譲渡割額);

    // The taxable amounts by account into T_消費税対象集計, per sub-account when asked; the layout
    // of the build is kept in m副科目別集計 also when the build fails.
    QString sf科目別課税対象額集計表(bool bySubAccount);

    double m課税売上割合() const { return ratio_.ratio; }
    const 各消費税& totals() const { return totals_; }
    // The rows of T_消費税計算書 and T_課税売上割合計算 as last written, in the order of their 順番:
    // each with its rate as the lines carry it (the old 8 % apart from the reduced).
    const std::vector<消費税計算書行>& 計算書行() const { return statementLines_; }
    const std::vector<課税売上割合行>& 売上割合行() const { return ratioLines_; }
    const 簡易付表5& schedule() const { return schedule_; }
    const std::vector<申告書行>& 申告書() const { return return_; }
    QString 説明() const { return text_; }
    bool m副科目別集計() const { return bySubAccount_; }

private:
    QString aggregate(bool simplified);

    I消費税画面& screen_;
    std::vector<消費税集計行> rows_;
    課税売上割合 ratio_;
    各消費税 totals_;
    std::vector<消費税計算書行> statementLines_;
    std::vector<課税売上割合行> ratioLines_;
    簡易付表5 schedule_;
    std::vector<申告書行> return_;
    税率内訳 share_;
    地方税基準 basis_;  // of the last return built
    QString text_;
    bool bySubAccount_ = false;
};
