#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "client/tax/消費税集計.h"

namespace jet {
class Database;
}

// The mixed-rate schedules of the general method: 付表2-(2) (ratio and deductible input tax) and
// 付表1 (tax per rate), each row with a column for the lines at 3 %, 5 % and standard 8 % (printed as
// their national parts 3 %, 4 % and 6.3 %) and a total. Every conversion truncates toward zero
// (−1,031 at 3 % → −1,000); amounts are whole yen, computed exactly.

// One row of a schedule: the 3 %, 4 % and 6.3 % columns and 合計.
using 付表値 = std::array<double, 4>;

// What the schedules take besides the sums: 控除方式 1 個別, 2 一括 (any other code neither), and the
// twelve amounts typed on the screen (⑩, ⑪, ⑱, ⑲, three columns each).
struct 付表入力 {
    int 控除方式 = 1;
    std::array<int64_t, 12> 金額欄{};
};

// The rows by 順番 (index 0 unused), the ratio R in ten-thousandths and the sign of the net
// deduction (true when it is zero or more).
struct 消費税付表 {
    std::array<付表値, 17> 付表1{};
    std::array<付表値, 24> 付表2{};
    int64_t 課税売上割合 = 0;
    bool 控除対象 = true;
};

// Both schedules from the sums. 付表2-(2) row 15 takes out the common purchases and the purchases
// that serve non-taxable sales only (codes 3, 23), which 個別対応 does not deduct. Refused: a period
// without any line ("データがありません") and one whose consideration of all supplies is 0.
QString computeSchedules(消費税付表& out, const 税込金額表& sums, const 付表入力& input);

// An amount box's text as a whole number: empty is 0; anything that is no number is refused, named
// by the box's caption.
QString amountOfBox(int64_t& out, int index, const QString& text);

// Writes the four value columns of T_消費税付表1 and T_消費税付表2 by 順番 in one transaction: rows
// without a computed value get 0; on failure both tables keep their previous values, so the two
// printed schedules always come from one run.
QString writeScheduleTables(jet::Database& local, const 消費税付表& schedules);

// One line of the listings of tax-included sums by rate, tax category and main account.
struct 税込金額集計行 {
    std::optional<double> 税率;
    std::optional<int32_t> コード;
    QString 税区分名;
    std::optional<int32_t> 主科目の順番;
    QString 主科目名;
    int64_t 税込金額の合計 = 0;
};
// The covered lines of one side (credit or debit) whose account exists, summed per rate, category
// (none counts under an empty one) and account; sums of 0 left out; in order of rate, code, number.
QString listIncludedAmounts(std::vector<税込金額集計行>& rows, jet::Database& company,
                            const 消費税条件& condition, bool credit);

// What the mixed-rate computation reads of its screen.
class I消費税V2画面 {
public:
    virtual ~I消費税V2画面() = default;
    // The checked period of the screen; an empty text, else the error.
    virtual QString 条件(消費税条件& out) = 0;
    // The option "個別・一括対応": 1 個別, 2 一括.
    virtual int 控除方式() = 0;
    // The text of amount box 0–11.
    virtual QString 金額欄(int index) = 0;
    virtual jet::Database& 会社データ() = 0;
    virtual jet::Database& ワーク() = 0;
};

// 消費税V2: the sums of the period's live lines, both schedules, and the two work tables written.
// Nothing is written when a step refuses.
class 消費税V2計算 {
public:
    explicit 消費税V2計算(I消費税V2画面& screen) : screen_(screen) {}

    QString 消費税V2();
    const 税込金額表& 税込金額() const { return sums_; }
    const 消費税付表& 付表() const { return schedules_; }

private:
    I消費税V2画面& screen_;
    税込金額表 sums_;
    消費税付表 schedules_;
};
