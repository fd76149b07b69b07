// The mixed-rate schedules 付表2-(2) and 付表1: cases on the sums worked out by hand, and the issue's
// mixed anchor set posted as slips in the golden company (a year spanning 2014-04-01, where the
// company has no line of its own) through the whole computation into the local work tables.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "client/tax/消費税付表.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "tests/client/tax/TaxFixture.h"
#include "tests/support/Goldco.h"

namespace {

// These go into the 主科目ID columns as they stand, so they must match the golden company's account
// IDs.
constexpr int 売上高 = 67, 仕入高 = 70;
// Tax-category IDs of the template, by code.
constexpr int k課税仕入 = 3, k非課税売上対応仕入 = 4, k共通仕入 = 5, k課税売上 = 7, k貸倒損失 = 9,
              k貸倒回収 = 10, k非課税売上 = 12, k軽減売上 = 17, k軽減仕入 = 19;

// One tax-included sum to place in 税込金額表. Slots 1, 2 and 3 are the lines at 3, 5 and 8 %; slot 0
// is the group's total and is given directly only for sums that belong to no rate.
struct Cell {
    int group, slot;
    int64_t amount;
};
// The four values are the columns at 3 %, 4 % and 6.3 % and the total: the national part of the 3,
// 5 and 8 % lines. Empty braces expect a row of zeros.
struct Expected {
    int schedule, row;
    付表値 values;
};

// Sums that give a ratio of exactly 1: taxable sales of 1,080,000 at 8 %.
const Cell kSales{0, 3, 1080000};

// 個別 traced: group 6 holds all purchases, 7 the common ones and 11 those for non-taxable sales.
// 183,600 × 6.3 / 108 = 10,710, less 1,260 common and 3,150 non-taxable leaves 6,300 in row 15.
// With R = 0.9, row 17 is 6,300 + 1,260 × 0.9 = 7,434. Below the threshold 6,300 × 0.9499 =
// 5,984.37 is cut to 5,984.
TEST(TaxSchedules, CasesOnTheSums) {
    const struct {
        const char* name;
        std::vector<Cell> cells;
        int method;
        std::array<int64_t, 12> boxes;
        std::vector<Expected> expected;
    } cases[] = {
        {"a negative sum converts toward zero: −1,031 at 3 % → −1,000",
         {{0, 1, -1031}, kSales},
         1,
         {},
         {{2, 1, {-1000, 0, 1000000, 999000}}, {1, 1, {-1000, 0, 1000000, 999000}}}},
        {"R 0.94996 rounds to 0.9500: row 14",
         {{1, 0, 94996}, {2, 0, 5004}, {6, 3, 108000}},
         1,
         {},
         {{2, 14, {0, 0, 6300, 6300}}, {2, 15, {}}, {2, 17, {}}}},
        {"R 0.94994 rounds to 0.9499: 個別 rows 15–17",
         {{1, 0, 94994}, {2, 0, 5006}, {6, 3, 108000}, {7, 3, 108000}},
         1,
         {},
         {{2, 14, {}}, {2, 15, {0, 0, 0, 0}}, {2, 16, {0, 0, 6300, 6300}}, {2, 17, {0, 0, 5984, 5984}}}},
        {"一括 row 18 takes row 13 × R",
         {{1, 0, 94994}, {2, 0, 5006}, {6, 3, 108000}},
         2,
         {},
         {{2, 17, {}}, {2, 18, {0, 0, 5984, 5984}}, {2, 21, {0, 0, 5984, 5984}}}},
        {"neither method below 0.95: rows 14–18 stay 0, the net is rows 19 and 20",
         {{1, 0, 94994}, {2, 0, 5006}, {6, 3, 108000}},
         3,
         {0, 0, 0, 0, 0, 0, 0, 0, 500, 0, 0, 20},
         {{2, 14, {}}, {2, 17, {}}, {2, 18, {}}, {2, 19, {0, 0, 500, 500}}, {2, 21, {0, 0, 520, 520}}}},
        {"個別 leaves out the common part and purchases for non-taxable sales (codes 3, 23)",
         {{1, 0, 9000}, {2, 0, 1000}, {6, 3, 183600}, {7, 3, 21600}, {11, 3, 54000}},
         1,
         {},
         {{2, 13, {0, 0, 10710, 10710}},
          {2, 15, {0, 0, 6300, 6300}},
          {2, 16, {0, 0, 1260, 1260}},
          {2, 17, {0, 0, 7434, 7434}}}},
        {"a row-1 total of exactly 500,000,000 with R ≥ 0.95 fills row 14",
         {{0, 3, 540000000}, {2, 0, 1000}, {6, 3, 108}},
         1,
         {},
         {{2, 1, {0, 0, 500000000, 500000000}}, {2, 14, {0, 0, 6, 6}}}},
        {"one yen above 500,000,000 leaves row 14 for 個別",
         {{0, 1, 515000002}, {6, 3, 108}},
         1,
         {},
         {{2, 1, {500000001, 0, 0, 500000001}}, {2, 14, {}}, {2, 17, {0, 0, 6, 6}}}},
        {"row 6 adds 5 % of securities truncated: 1,999 → 99",
         {kSales, {4, 0, 1999}, {2, 0, 1}},
         1,
         {},
         {{2, 6, {0, 0, 0, 100}}, {2, 7, {0, 0, 0, 1000100}}}},
        {"bad debts per rate: 103 at 3 % and 105 at 5 % → 3 + 4 = 7",
         {kSales, {9, 1, 103}, {9, 2, 105}},
         1,
         {},
         {{1, 6, {3, 4, 0, 7}}}},
        {"付表1 tax bases: 5,400,000 at 8 %, 1,049,999 at 5 %, −1,030,500 at 3 %",
         {{0, 3, 5400000}, {0, 2, 1049999}, {0, 1, -1030500}},
         1,
         {},
         {{1, 1, {-1000000, 999000, 5000000, 4999000}}, {1, 2, {-30000, 39960, 315000, 324960}}}},
        {"a negative net fills row 22 and 付表1 row 3; row 4 stays 0",
         {kSales},
         1,
         {0, 0, 0, 0, 0, 0, 0, 0, -1000},
         {{2, 21, {}},
          {2, 22, {0, 0, 1000, 1000}},
          {1, 3, {0, 0, 1000, 1000}},
          {1, 4, {}},
          {1, 9, {0, 0, 64000, 64000}},
          {1, 15, {0, 0, 17269, 17269}},
          {1, 16, {0, 0, 0, 17269}}}},
        {"deductions above the tax: rows 8, 11, 14 and negative totals in 10, 13, 16",
         {{0, 2, 105000}, {0, 3, 10800}, {6, 2, 131277}, {6, 3, 1080000}},
         1,
         {},
         {{1, 7, {0, 5001, 63000, 68001}},
          {1, 8, {0, 1001, 62370, 63371}},
          {1, 11, {0, 1001, 62370, 63371}},
          {1, 9, {}},
          {1, 10, {0, 0, 0, -63371}},
          {1, 13, {0, 0, 0, -63371}},
          {1, 14, {0, 250, 16830, 17080}},
          {1, 16, {0, 0, 0, -17080}}}},
        {"tax equal to the deductions: rows 8–15 stay 0, rows 10, 13, 16 are 0",
         {kSales, {6, 3, 1080000}},
         1,
         {},
         {{1, 7, {0, 0, 63000, 63000}}, {1, 8, {}}, {1, 9, {}}, {1, 10, {}}, {1, 14, {}}, {1, 16, {}}}},
    };
    // 付表1 traced on the case with deductions above the tax: at 5 %, 105,000 holds a base of
    // 100,000 and a tax of 4,000, against 131,277 × 4 / 105 = 5,001 deducted, so row 8 gets 1,001.
    // Row 14 takes 25/100 of the 4 % column, 250, and 17/63 of the 6.3 % column, 62,370 → 16,830.
    for (const auto& c : cases) {
        税込金額表 sums;
        for (const Cell& cell : c.cells) sums.cell[cell.group][cell.slot] += cell.amount;
        // Adds to slot 0 instead of setting it, so a sum given there directly survives: {1, 0,
        // 94996} stays 94,996, while kSales gets 1,080,000 in both slot 3 and slot 0. This must
        // run after all cells of the case are in.
        for (auto& group : sums.cell) group[0] += group[1] + group[2] + group[3];
        消費税付表 out;
        // The twelve boxes run in threes, one per rate column: index 8 is the 6.3 % box that
        // reaches row 19 and index 11 the one that reaches row 20, hence 500 + 20 = 520 in row 21.
        ASSERT_EQ(computeSchedules(out, sums, {c.method, c.boxes}), QString()) << c.name;
        for (const Expected& e : c.expected)
            EXPECT_EQ(e.schedule == 1 ? out.付表1[e.row] : out.付表2[e.row], e.values)
                << c.name << ": 付表" << e.schedule << " row " << e.row;
    }
}

// The ratio is kept as a whole number of ten-thousandths. 18,999 / 20,000 = 0.94995 lies exactly
// between 9499 and 9500 and goes to the even 9500; 2 / 3 rounds up to 6667, so nothing is
// truncated here.
TEST(TaxSchedules, RatioRoundsHalfToEven) {
    const struct {
        int64_t sales, others, ratio;
    } cases[] = {{94996, 5004, 9500}, {94994, 5006, 9499}, {18999, 1001, 9500}, {1, 2, 3333}, {2, 1, 6667}};
    for (const auto& c : cases) {
        税込金額表 sums;
        // Group 1 counts above and below the line, group 2 only below it. Slot 0 is enough, as the
        // ratio needs no split by rate for these groups.
        sums.cell[1][0] = c.sales;
        sums.cell[2][0] = c.others;
        消費税付表 out;
        ASSERT_EQ(computeSchedules(out, sums, {}), QString());
        EXPECT_EQ(out.課税売上割合, c.ratio) << c.sales << "/" << c.sales + c.others;
    }
}

// Two different refusals: no sums at all, and sums that exist but give a denominator of zero,
// which must be caught before the division.
TEST(TaxSchedules, RefusedSums) {
    税込金額表 none;
    消費税付表 out;
    EXPECT_EQ(computeSchedules(out, none, {}), u"データがありません"_qs);
    税込金額表 purchasesOnly;
    // The total in slot 0 is set by hand, since no loop adds up the rates here as in the cases
    // above.
    purchasesOnly.cell[6][3] = purchasesOnly.cell[6][0] = 108000;
    EXPECT_EQ(computeSchedules(out, purchasesOnly, {}),
              u"資産の譲渡等の対価の額が 0 円のため、課税売上割合を計算できません"_qs);
}

TEST(TaxSchedules, AmountBoxes) {
    const struct {
        const char* text;
        int64_t amount;
        bool refused;
    } cases[] = {{"", 0, false},        {"  ", 0, false},       {"12000", 12000, false},
                 {"-300", -300, false}, {"1,500", 1500, false}, {"abc", 0, true}};
    for (const auto& c : cases) {
        // Starts at −1 so that the blank and the refused texts show that they write 0 and do not
        // merely leave the variable alone.
        int64_t amount = -1;
        // The index only matters for the message: 4 is the second box of the second group of
        // three, so it names ⑪ and the 4 % column.
        const QString r = amountOfBox(amount, 4, QString::fromUtf8(c.text));
        EXPECT_EQ(r.isEmpty(), !c.refused) << c.text;
        EXPECT_EQ(amount, c.amount) << c.text;
    }
    int64_t amount = 0;
    EXPECT_EQ(amountOfBox(amount, 4, u"x"_qs), u"「⑪ 消費税額の調整」の 4% 欄は数値で入力してください"_qs);
}

// Answers the computation's questions from the test. It keeps references to both databases without
// owning them, so they must outlive it.
class Screen : public I消費税V2画面 {
public:
    Screen(jet::Database& company, jet::Database& local) : company_(company), local_(local) {}
    QString 条件(消費税条件& out) override {
        // The year has the change of rate on 2014-04-01 in its middle, so lines at 5 % and at 8 %
        // fall into one computation.
        out = {QDate(2013, 10, 1), QDate(2014, 9, 30), std::nullopt};
        return QString();
    }
    int 控除方式() override { return method; }
    QString 金額欄(int index) override { return boxes[index]; }
    jet::Database& 会社データ() override { return company_; }
    jet::Database& ワーク() override { return local_; }

    // 1 is 個別 and 2 is 一括, as in the cases on the sums. Method and boxes are public so that a test
    // can change them between two runs.
    int method = 1;
    std::array<QString, 12> boxes;

private:
    jet::Database& company_;
    jet::Database& local_;
};

// Runs the whole computation on a golden company and work tables made anew for each test, so slips
// added in one test do not reach another.
class TaxSchedulesRun : public ::testing::Test {
public:
    void SetUp() override {
        // The work tables come first because the screen is built on *local.
        local = openWorkTables(dir);
        screen = std::make_unique<Screen>(company.db(), *local);
        // The anchor: sales 1,050,000 at 5 % and 2,160,000 at 8 %, purchases 315,000 and 540,000.
        addSlip("2014/03/31", false, 売上高, k課税売上, 5, 1050000);
        addSlip("2014/04/01", false, 売上高, k課税売上, 8, 2160000);
        addSlip("2014/03/20", true, 仕入高, k課税仕入, 5, 315000);
        addSlip("2014/04/10", true, 仕入高, k課税仕入, 8, 540000);
    }
    // One slip of one line: a tax-included amount on `account`, the other side on 現金 untaxed.
    void addSlip(const char* date, bool debit, int account, int category, int rate, int included,
                 int lineDeleted = 2, int slipDeleted = 2) {
        // The counter only goes up, even after slips are deleted, so an ID is not used twice
        // within a test.
        const int id = ++lastSlip;
        const QString d = QString::fromLatin1(date);
        company.execute(
            QStringLiteral("INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES "
                           "(%1, 3, 2, #%2#, %3)")
                .arg(id)
                .arg(d)
                .arg(slipDeleted));
        // The names double as column prefixes: 借方 turns %1税率 into 借方税率. The amount goes on the
        // chosen side with its category and rate; the other side gets the same amount on account
        // 1, category 1, without a rate.
        const QString side = debit ? u"借方"_qs : u"貸方"_qs, other = debit ? u"貸方"_qs : u"借方"_qs;
        company.execute(
            QStringLiteral(
                "INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 仕訳タイプ, 削除, %1主科目ID, %1税区分ID, "
                "%1税率, %1税込金額, %2主科目ID, %2税区分ID, %2税込金額) VALUES (%3, 1, #%4#, 2, "
                "%5, %6, %7, %8, %9, 1, 1, %9)")
                .arg(side, other)
                .arg(id)
                .arg(d)
                .arg(lineDeleted)
                .arg(account)
                .arg(category)
                .arg(rate)
                .arg(included));
    }
    // Reads a work table back, keyed by 順番, which is the row number of the schedule.
    std::map<int, 付表値> table(const QString& name) {
        std::map<int, 付表値> rows;
        // arg() fills only %1: the % signs inside the column names have no digit after them and so
        // are no place markers.
        jet::Query q = local->queryNative(
            QStringLiteral("SELECT 順番, [税率3%適用分], [税率4%適用分], [税率6．3%適用分], 合計 FROM %1")
                .arg(name));
        while (q.next())
            rows[vb::CLng(q.value(0))] = {vb::CDbl(q.value(1)), vb::CDbl(q.value(2)), vb::CDbl(q.value(3)),
                                          vb::CDbl(q.value(4))};
        return rows;
    }

    // The order of the members matters: they are destroyed from the last to the first, so the
    // screen goes before the databases it refers to, and the local database before the directory
    // that holds its file.
    QTemporaryDir dir;
    Goldco company;
    std::unique_ptr<jet::Database> local;
    std::unique_ptr<Screen> screen;
    int lastSlip = 100;
};

// The sums behind the rows: 1,050,000 / 1.05 = 1,000,000 and 2,160,000 / 1.08 = 2,000,000 of
// sales; 315,000 × 4 / 105 = 12,000 and 540,000 × 6.3 / 108 = 31,500 of deductions.
TEST_F(TaxSchedulesRun, AnchorSetIntoTheWorkTables) {
    // Neither a deleted line, a line of a deleted slip nor a line after the period counts.
    addSlip("2014/05/01", false, 売上高, k課税売上, 8, 108000, 1);
    addSlip("2014/05/01", false, 売上高, k課税売上, 8, 108000, 2, 1);
    // One day after the period, and at 10 %: if it were counted, the run would be refused for a
    // rate without a column.
    addSlip("2014/10/01", false, 売上高, k課税売上, 10, 110000);
    消費税V2計算 computation(*screen);
    ASSERT_EQ(computation.消費税V2(), QString());
    EXPECT_EQ(computation.付表().課税売上割合, 10000);

    auto f2 = table(u"T_消費税付表2"_qs);
    // The size is checked before the rows are read, because operator[] adds an empty row for a
    // missing key, and that would pass as the zeros expected in row 15.
    ASSERT_EQ(f2.size(), 23u);
    EXPECT_EQ(f2[1], (付表値{0, 1000000, 2000000, 3000000}));
    EXPECT_EQ(f2[7], (付表値{0, 0, 0, 3000000}));
    EXPECT_EQ(f2[8], (付表値{0, 0, 0, 100}));
    EXPECT_EQ(f2[9], (付表値{0, 315000, 540000, 855000}));
    EXPECT_EQ(f2[14], (付表値{0, 12000, 31500, 43500}));
    EXPECT_EQ(f2[21], (付表値{0, 12000, 31500, 43500}));
    EXPECT_EQ(f2[15], (付表値{}));

    auto f1 = table(u"T_消費税付表1"_qs);
    ASSERT_EQ(f1.size(), 16u);
    EXPECT_EQ(f1[1], (付表値{0, 1000000, 2000000, 3000000}));
    EXPECT_EQ(f1[2], (付表値{0, 40000, 126000, 166000}));
    EXPECT_EQ(f1[4], (付表値{0, 12000, 31500, 43500}));
    EXPECT_EQ(f1[7], (付表値{0, 12000, 31500, 43500}));
    // Tax less deductions: 40,000 − 12,000 = 28,000 and 126,000 − 31,500 = 94,500. Row 15 then
    // takes 28,000 × 25 / 100 = 7,000 and 94,500 × 17 / 63 = 25,500.
    EXPECT_EQ(f1[9], (付表値{0, 28000, 94500, 122500}));
    EXPECT_EQ(f1[12], (付表値{0, 28000, 94500, 122500}));
    EXPECT_EQ(f1[10], (付表値{0, 0, 0, 122500}));
    EXPECT_EQ(f1[15], (付表値{0, 7000, 25500, 32500}));
    EXPECT_EQ(f1[16], (付表値{0, 0, 0, 32500}));

    // The typed amounts: 課税貨物 3,000 at 6.3 % raises rows 11, 13 and 14.
    screen->boxes[2] = u"3,000"_qs;
    // The same object runs again and asks the screen anew, so the box typed in between counts:
    // 31,500 + 3,000 = 34,500.
    ASSERT_EQ(computation.消費税V2(), QString());
    EXPECT_EQ(table(u"T_消費税付表2"_qs)[14], (付表値{0, 12000, 34500, 46500}));
}

TEST_F(TaxSchedulesRun, RefusalsLeaveTheTablesAsTheyWere) {
    消費税V2計算 computation(*screen);
    // A good run first, so that the tables hold rows which a refused run could spoil.
    ASSERT_EQ(computation.消費税V2(), QString());
    const auto before = table(u"T_消費税付表1"_qs), before2 = table(u"T_消費税付表2"_qs);

    // Lines at rates without a column are named with their sums, not dropped.
    addSlip("2014/06/01", false, 売上高, k課税売上, 10, 110000);
    addSlip("2014/06/02", true, 仕入高, k課税仕入, 10, 22000);
    // Sales and purchases at the rate are added, not set off: 110,000 + 22,000 = 132,000.
    EXPECT_EQ(computation.消費税V2(), u"付表に欄のない税率の明細があります（10% 132,000円）"_qs);
    EXPECT_EQ(table(u"T_消費税付表1"_qs), before);

    // Reduced-rate categories have no column either: named by code with their sums on their own
    // side, beside the 10 % lines when there are any.
    struct Case {
        const char* name;
        bool tenPercent;
        QString refused;
    } cases[] = {
        {"reduced only", false,
         u"付表に欄のない税率の明細があります（31 課税売上(軽減) 540,000円、33 課税売上対応仕入(軽減) "
         u"432,000円）"_qs},
        {"reduced beside 10 %", true,
         u"付表に欄のない税率の明細があります（10% 132,000円、31 課税売上(軽減) 540,000円、33 "
         u"課税売上対応仕入(軽減) 432,000円）"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the four anchor slips, so that each case sees only its own extra lines.
        company.execute(u"DELETE FROM T_仕訳伝票明細 WHERE ID > 104"_qs);
        company.execute(u"DELETE FROM T_仕訳伝票 WHERE ID > 104"_qs);
        if (c.tenPercent) {
            addSlip("2014/06/01", false, 売上高, k課税売上, 10, 110000);
            addSlip("2014/06/02", true, 仕入高, k課税仕入, 10, 22000);
        }
        // Posted at 8 %, a rate that does have a column: these lines are refused for their
        // category, not for their rate.
        addSlip("2014/07/01", false, 売上高, k軽減売上, 8, 540000);
        addSlip("2014/07/02", true, 仕入高, k軽減仕入, 8, 432000);
        EXPECT_EQ(computation.消費税V2(), c.refused);
        EXPECT_EQ(table(u"T_消費税付表1"_qs), before);
        EXPECT_EQ(table(u"T_消費税付表2"_qs), before2);
    }

    screen->boxes[7] = u"x"_qs;
    // The lines of the last case are still there, yet the answer is about the box: the typed
    // amounts are checked before the lines are refused.
    EXPECT_EQ(computation.消費税V2(), u"「⑱ 固定資産に係る調整」の 4% 欄は数値で入力してください"_qs);

    // A period without any line.
    class Empty : public Screen {
    public:
        using Screen::Screen;
        QString 条件(消費税条件& out) override {
            out = {QDate(2012, 1, 1), QDate(2012, 12, 31), std::nullopt};
            return QString();
        }
    } empty(company.db(), *local);
    // This screen has its own blank boxes, so the x typed above does not reach it and the run gets
    // as far as finding no lines.
    消費税V2計算 nothing(empty);
    EXPECT_EQ(nothing.消費税V2(), u"データがありません"_qs);
    EXPECT_EQ(table(u"T_消費税付表1"_qs), before);
}

// 個別 with purchases for non-taxable sales (code 3) and common ones (code 4) below a ratio of 0.95.
TEST_F(TaxSchedulesRun, IndividualMethodBelowTheThreshold) {
    addSlip("2014/06/01", false, 売上高, k非課税売上, 0, 1000000);
    addSlip("2014/06/02", true, 仕入高, k非課税売上対応仕入, 8, 108000);
    addSlip("2014/06/03", true, 仕入高, k共通仕入, 8, 216000);
    // The account is 仕入高 but the category decides: the 105 shows up in 付表1 row 6 as 105 × 4 / 105
    // = 4 and leaves the 12,000 in row 13 as it was.
    addSlip("2014/06/04", true, 仕入高, k貸倒損失, 5, 105);
    消費税V2計算 computation(*screen);
    ASSERT_EQ(computation.消費税V2(), QString());
    // R = 3,000,000 / 4,000,000 = 0.75.
    EXPECT_EQ(computation.付表().課税売上割合, 7500);
    auto f2 = table(u"T_消費税付表2"_qs);
    // 540,000 + 108,000 + 216,000 = 864,000 at 8 % holds 50,400. Row 15 takes off 12,600 common
    // and 6,300 non-taxable, leaving 31,500; row 17 adds back 12,600 × 0.75 = 9,450 for 40,950.
    EXPECT_EQ(f2[13], (付表値{0, 12000, 50400, 62400}));
    EXPECT_EQ(f2[14], (付表値{}));
    EXPECT_EQ(f2[15], (付表値{0, 12000, 31500, 43500}));
    EXPECT_EQ(f2[16], (付表値{0, 0, 12600, 12600}));
    EXPECT_EQ(f2[17], (付表値{0, 12000, 40950, 52950}));
    EXPECT_EQ(table(u"T_消費税付表1"_qs)[6], (付表値{0, 4, 0, 4}));
}

// A recovered bad debt (貸倒回収, on the credit side) adds its tax: 5,400 at 8 % holds 5,400 × 6.3 / 108
// = 315, on ㉓ and on 付表1 ③, and raises the tax due ⑨ by as much.
TEST_F(TaxSchedulesRun, RecoveredBadDebtsAddTheirTax) {
    addSlip("2014/06/01", false, 売上高, k貸倒回収, 8, 5400);
    消費税V2計算 computation(*screen);
    ASSERT_EQ(computation.消費税V2(), QString());
    EXPECT_EQ(table(u"T_消費税付表2"_qs)[23], (付表値{0, 0, 315, 315}));
    auto f1 = table(u"T_消費税付表1"_qs);
    EXPECT_EQ(f1[3], (付表値{0, 0, 315, 315}));
    EXPECT_EQ(f1[9], (付表値{0, 28000, 94500 + 315, 122500 + 315}));
}

// The listing adds up one side per rate, category and account: the 108,000 joins the anchor's
// 2,160,000 to make 2,268,000, and the deleted line stays out.
TEST_F(TaxSchedulesRun, ListingsByRateCategoryAndAccount) {
    addSlip("2014/05/01", false, 売上高, k課税売上, 8, 108000);
    addSlip("2014/05/02", false, 売上高, k課税売上, 8, 108000, 1);
    std::vector<税込金額集計行> credit;
    ASSERT_EQ(listIncludedAmounts(credit, company.db(),
                                  {QDate(2013, 10, 1), QDate(2014, 9, 30), std::nullopt}, true),
              QString());
    // The sales by rate, then the untaxed 現金 sides of the purchases (no code).
    ASSERT_EQ(credit.size(), 3u);
    // value_or(-1) keeps a missing code apart from a code of 0. The amount is 315,000 + 540,000.
    EXPECT_EQ(std::tuple(credit[0].コード.value_or(-1), credit[0].税込金額の合計),
              std::tuple(0, int64_t{855000}));
    // The listing gives the category's code, 8, and not the ID 7 that addSlip wrote.
    EXPECT_EQ(
        std::tuple(credit[1].税率.value_or(-1), credit[1].コード.value_or(-1), credit[1].税込金額の合計),
        std::tuple(5.0, 8, int64_t{1050000}));
    EXPECT_EQ(std::tuple(credit[2].税率.value_or(-1), credit[2].主科目名, credit[2].税込金額の合計),
              std::tuple(8.0, u"売上高"_qs, int64_t{2268000}));
}

}  // namespace
