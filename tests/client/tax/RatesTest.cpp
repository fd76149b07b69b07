// The rate table, the exact rounding of the national part and the journal-type mapping, as tables.
#include <gtest/gtest.h>

#include "client/tax/消費税率.h"
#include "client/tax/消費税集計.h"

namespace {

// Checks the calculation rules beneath the tax outputs without a database, each test running a
// table of cases through one or two functions. A stored rate and its date first become a rate
// class, which then decides the national and local shares and the rounding of amounts. The last
// two tests cover the screen's side: list codes become ranges of stored journal types, and typed
// dates and codes become a checked condition or an error message. Unsupported input yields an
// empty optional or a message.
TEST(TaxRates, RateOfALineOnItsDate) {
    const struct {
        double stored;
        QDate date;
        std::optional<税率区分> expected;
    } cases[] = {
        {0, QDate(2024, 4, 1), 税率区分{0, false}}, {3, QDate(1996, 1, 1), 税率区分{3, false}},
        {5, QDate(2013, 1, 1), 税率区分{5, false}}, {8, QDate(2019, 9, 30), 税率区分{8, false}},
        {8, QDate(2019, 10, 1), 税率区分{8, true}}, {10, QDate(2024, 4, 1), 税率区分{10, false}},
        {7, QDate(2024, 4, 1), std::nullopt},       {10.5, QDate(2024, 4, 1), std::nullopt},
        {-8, QDate(2024, 4, 1), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(rateOf(c.stored, c.date), c.expected) << c.stored;
}

TEST(TaxRates, NationalPartAndLocalShare) {
    const struct {
        税率区分 rate;
        int64_t hundredths, numerator, denominator;
    } cases[] = {
        {{3, false}, 300, 0, 1},  {{5, false}, 400, 1, 4},    {{8, false}, 630, 17, 63},
        {{8, true}, 624, 22, 78}, {{10, false}, 780, 22, 78}, {{0, false}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        const 税率内訳 p = partsOf(c.rate);
        EXPECT_EQ(std::tuple(p.nationalHundredths, p.localNumerator, p.localDenominator),
                  std::tuple(c.hundredths, c.numerator, c.denominator))
            << c.rate.name().toStdString();
    }
}

// Int rounds toward minus infinity, and the quotient is exact (no floating-point step).
TEST(TaxRates, NationalTaxAndNetOfATaxIncludedAmount) {
    const struct {
        int64_t amount;
        税率区分 rate;
        // −1 at 5 % tells rounding down from truncation: −4/105 becomes −1, not 0. 10,500 × 4/105
        // is exactly 400, where a quotient slightly too low would give 399.
        int64_t tax, net;
    } cases[] = {
        {10500, {5, false}, 400, 10000},
        {-10500, {5, false}, -400, -10000},
        {-1, {5, false}, -1, -1},
        {1, {5, false}, 0, 0},
        {100, {5, false}, 3, 95},
        {110, {5, false}, 4, 104},
        {1100000, {10, false}, 78000, 1000000},
        {216000, {8, true}, 12480, 200000},
        {108, {8, false}, 6, 100},
        {108, {8, true}, 6, 100},
        {103, {3, false}, 3, 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nationalTaxIncluded(c.amount, c.rate), c.tax)
            << c.amount << " " << c.rate.name().toStdString();
        EXPECT_EQ(netOfIncluded(c.amount, c.rate), c.net) << c.amount << " " << c.rate.name().toStdString();
    }
}

// Codes 8, 9 and 10 stand for the ranges 2–6, 2–3 and 5–6; 1, 4 and 7 stand for themselves. The
// result runs from the lower end of the first code to the upper end of the second, so 9 to 4 is
// valid and gives 2–4. Codes 0 and −1 give no range.
TEST(TaxJournalTypes, ListCodesMapToStoredRanges) {
    const struct {
        int from, to;
        std::optional<仕訳タイプ範囲> expected;
    } cases[] = {
        {1, 8, 仕訳タイプ範囲{1, 6}}, {8, 8, 仕訳タイプ範囲{2, 6}}, {8, 7, 仕訳タイプ範囲{2, 7}},
        {1, 7, 仕訳タイプ範囲{1, 7}}, {9, 9, 仕訳タイプ範囲{2, 3}}, {10, 10, 仕訳タイプ範囲{5, 6}},
        {4, 4, 仕訳タイプ範囲{4, 4}}, {9, 4, 仕訳タイプ範囲{2, 4}}, {4, 10, 仕訳タイプ範囲{4, 6}},
        {0, 7, std::nullopt},         {1, -1, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(mapJournalTypes(c.from, c.to), c.expected) << c.from << "–" << c.to;
}

// Choosing only code 1 or only code 7 overrides the typed dates with the first or last day of the
// year.
TEST(TaxCondition, ScreenInputsBecomeCheckedValues) {
    const QDate start(2024, 4, 1), end(2025, 3, 31);
    const QDate from(2024, 5, 1), to(2024, 9, 30);
    const struct {
        const char* name;
        QDate from, to;
        // Both lists are given or neither; one alone is an error.
        std::optional<int> listFrom, listTo;
        QString error;
        QDate wantFrom, wantTo;
        std::optional<仕訳タイプ範囲> types;
    } cases[] = {
        {"no journal types", from, to, {}, {}, {}, from, to, {}},
        {"期首仕訳 only: the first day", from, to, 1, 1, {}, start, start, 仕訳タイプ範囲{1, 1}},
        {"決算仕訳 only: the last day", from, to, 7, 7, {}, end, end, 仕訳タイプ範囲{7, 7}},
        {"期中仕訳", from, to, 8, 8, {}, from, to, 仕訳タイプ範囲{2, 6}},
        {"a list without selection", from, to, 0, 7, u"条件設定でエラー"_qs, {}, {}, {}},
        {"one list without selection", from, to, 1, std::nullopt, u"条件設定でエラー"_qs, {}, {}, {}},
        {"reversed dates", to, from, {}, {}, u"日付の範囲が正しくありません"_qs, {}, {}, {}},
        {"before the year",
         QDate(2024, 3, 31),
         to,
         {},
         {},
         u"日付は会計期間内で入力してください"_qs,
         {},
         {},
         {}},
        {"after the year",
         from,
         QDate(2025, 4, 1),
         {},
         {},
         u"日付は会計期間内で入力してください"_qs,
         {},
         {},
         {}},
        {"no date", QDate(), to, {}, {}, u"日付を入力してください"_qs, {}, {}, {}},
    };
    for (const auto& c : cases) {
        // A fresh condition for each case: after an error its dates must still be null and its
        // types empty.
        消費税条件 got;
        EXPECT_EQ(buildCondition(got, c.from, c.to, c.listFrom, c.listTo, start, end), c.error) << c.name;
        EXPECT_EQ(got.from, c.wantFrom) << c.name;
        EXPECT_EQ(got.to, c.wantTo) << c.name;
        EXPECT_EQ(got.types, c.types) << c.name;
    }
}

}  // namespace
