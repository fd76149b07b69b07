// The transition tables of the golden company, cell by cell. Every expected amount was worked out by
// hand from the slips of tests/support/Goldco.cpp: the deleted slip (999,000) and the deleted line
// (77,000) count nowhere.
#include "TransitionFixture.h"
#include "tests/support/Goldco.h"

namespace {

// Tests choose accounts on screen, call run() to fill T_推移 and T_推移表, and read single cells by
// account code, Type and column name. The debit/credit table is a second step, sf推移貸借データ作成, which
// works from those two tables and so has to follow them.
class GoldcoTransitionTest : public TransitionTest {
public:
    void SetUp() override {
        TransitionTest::SetUp();
        company.makeCurrent();
        ASSERT_EQ(sfSetUDT(), QString());
    }
    // The twelve month columns of the year.
    static QStringList months() {
        // The names must match the column names of T_推移表 letter by letter, from 2024年04月 to
        // 2025年03月, because they are used to look the cells up.
        QStringList m;
        for (int i = 0; i < 12; ++i) m << QDate(2024, 4, 1).addMonths(i).toString(u"yyyy年MM月"_qs);
        return m;
    }
    // Type 1 cells per month, then the Type 2 cells from the opening balance.
    void expectAccount(int32_t code, const std::vector<double>& movements, double opening) {
        SCOPED_TRACE(code);
        double total = 0;
        const QStringList names = months();
        for (int i = 0; i < 12; ++i) {
            total += movements[size_t(i)];
            EXPECT_EQ(amount(code, 1, names[i]), movements[size_t(i)]) << qPrintable(names[i]);
            EXPECT_EQ(amount(code, 2, names[i]), opening + total) << qPrintable(names[i]);
        }
        EXPECT_EQ(amount(code, 1, u"合計金額"_qs), total);
        EXPECT_EQ(amount(code, 2, u"合計金額"_qs), opening + total);
    }
    Goldco company;
};

// The year adds up to 22500, so cash closes on 502500. Seven months have a movement.
const std::vector<double> kCash = {0, 0, 55000, -22000, -44000, 5000, 33000, -5500, 0, 0, 0, 1000};

TEST_F(GoldcoTransitionTest, MonthsTaxIncludedAndExcluded) {
    const int32_t cash = order(u"現金"_qs), sales = order(u"売上高"_qs),
                  closing = order(u"期末商品棚卸高"_qs);
    screen.主科目_ = {cash, sales, closing};
    struct Case {
        int16_t tax;
        std::vector<double> sales;
    };
    // Tax handling 2 takes the amounts with tax and 1 those without, so May's sales are 220000 or
    // 200000. Cash and the closing stock are the same both ways.
    for (const Case& c : {Case{2, {0, 220000, 55000, 0, 0, 0, 33000, 0, 110000, 0, 0, 0}},
                          Case{1, {0, 200000, 50000, 0, 0, 0, 30000, 0, 100000, 0, 0, 0}}}) {
        SCOPED_TRACE(c.tax);
        screen.税処理_ = c.tax;
        ASSERT_EQ(run(), QString());
        EXPECT_EQ(columns(), QStringList({u"コード"_qs, u"摘要"_qs, u"Type"_qs, u"合計金額"_qs}) + months());
        expectAccount(cash, kCash, 480000);
        expectAccount(sales, c.sales, 0);
        // The '借-' account grows by its credits: the closing stock of March.
        expectAccount(closing, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 250000}, 0);
        EXPECT_EQ(vb::CStr(cell(cash, 1, u"摘要"_qs)), u"現金"_qs);
        // Totals: コード 10000, "合計", per Type.
        double salesTotal = 0;
        for (const double v : c.sales) salesTotal += v;
        // 22500 is the year's cash movement and 250000 the closing stock. With tax the sales are
        // 418000, which makes 690500.
        EXPECT_EQ(amount(10000, 1, u"合計金額"_qs), 22500 + salesTotal + 250000);
        EXPECT_EQ(amount(10000, 1, u"2024年06月"_qs), 55000 + c.sales[2]);
        EXPECT_EQ(amount(10000, 1, u"2024年04月"_qs), 0) << "a month without movement";
        // Only cash has an opening balance here, so its closing 502500 replaces the movement of
        // 22500.
        EXPECT_EQ(amount(10000, 2, u"2025年03月"_qs), 502500 + salesTotal + 250000);
        EXPECT_EQ(vb::CStr(cell(10000, 2, u"摘要"_qs)), u"合計"_qs);
        // Three accounts and the total, each with two types. The count is the same on the second
        // pass, so a run replaces the table and does not add to it.
        EXPECT_EQ(rows(u"T_推移表"_qs), 8);
        // T_推移 has rows only for months with a movement, which for cash are June to November and
        // March. The empty months appear first in T_推移表.
        EXPECT_EQ(rows(u"T_推移"_qs, QStringLiteral("主科目の順番 = %1").arg(cash)), 7)
            << "one row per month";
    }
}

// The item data chooses the sub-accounts, but the cells are found under their コード, 1 and 2. The
// first goes from 30000 to 250000 in May and back to 30000 in July. run() also hands back the
// sub-account flag, -1.
TEST_F(GoldcoTransitionTest, SubAccounts) {
    screen.主科目副科目_ = 2;
    screen.副科目_ = {1310001, 1310002};
    int16_t sub = 0;
    ASSERT_EQ(run(sub), QString());
    EXPECT_EQ(sub, -1);
    expectAccount(1, {0, 220000, 0, -220000, 0, 0, 0, 0, 0, 0, 0, 0}, 30000);
    expectAccount(2, {0, 0, 0, 0, 0, 0, 0, 0, 110000, 0, -110000, 0}, 20000);
    EXPECT_EQ(vb::CStr(cell(1, 1, u"摘要"_qs)), u"甲商事"_qs);
}

TEST_F(GoldcoTransitionTest, GroupedDepartments) {
    const int32_t cash = order(u"現金"_qs);
    screen.主科目_ = {cash};
    screen.集計対象_ = 3;
    screen.部門IDリスト_ = std::vector<int32_t>{Goldco::k東店, Goldco::k西店};
    ASSERT_EQ(run(), QString());
    // 本社's credit of July and the side without department of September stay out.
    expectAccount(cash, {0, 0, 55000, 0, -44000, 0, 33000, -5500, 0, 0, 0, 1000}, 180000);
    // The same two departments chosen from the list.
    screen.集計対象_ = 2;
    screen.部門_ = {3, 4};
    ASSERT_EQ(run(), QString());
    expectAccount(cash, {0, 0, 55000, 0, -44000, 0, 33000, -5500, 0, 0, 0, 1000}, 180000);
}

// Period mode with interim closing: 15 columns; the opening and closing entries in their columns, and
// an interim entry dated in October in the interim column of September.
TEST_F(GoldcoTransitionTest, PeriodsWithInterimClosing) {
    // The entry needs both its slip and its line. The date and 月度 say October, so only the 仕訳タイプ
    // of 4 can bring it into the interim column.
    company.execute(
        u"INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES (100, 3, 4, #2024/10/05#, 2)"_qs);
    company.execute(
        u"INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 月度, 伝票タイプ, 仕訳タイプ, 削除, 借方主科目ID, "
        u"借方部門ID, "
        u"借方税込金額, 借方税抜金額, 貸方主科目ID, 貸方部門ID, 貸方税込金額, 貸方税抜金額) VALUES (100, 1, "
        u"#2024/10/05#, 202410, 3, 4, 2, 1, 1, 7000, 7000, 106, 1, 7000, 7000)"_qs);
    // Without this setting there is no interim column, and the table would have 14 periods instead
    // of 15.
    g会社.中間決算 = 1;
    const int32_t cash = order(u"現金"_qs), stock = order(u"商品"_qs), opening = order(u"期首商品棚卸高"_qs);
    screen.主科目_ = {cash, stock, opening};
    screen.期間ごとに_ = 1;
    ASSERT_EQ(run(), QString());
    QStringList periods = {u"2024年04月期首"_qs};
    for (int i = 0; i < 12; ++i) {
        periods << QDate(2024, 4, 1).addMonths(i).toString(u"yyyy年MM月期中"_qs);
        // Index 5 is September, so the interim column comes right after that month's 期中 column and
        // before October's.
        if (i == 5) periods << u"2024年09月中間"_qs;
    }
    periods << u"2025年03月決算"_qs;
    // The first four columns are コード, 摘要, Type and 合計金額; the periods start after them.
    EXPECT_EQ(columns().mid(4), periods);
    EXPECT_EQ(engine.推移期間表.count(), 15);
    EXPECT_EQ(amount(cash, 1, u"2024年09月中間"_qs), 7000);
    // October keeps its own 33000, so the 7000 was moved to the interim column and not counted
    // twice.
    EXPECT_EQ(amount(cash, 1, u"2024年10月期中"_qs), 33000);
    EXPECT_EQ(amount(cash, 1, u"2025年03月期中"_qs), 1000);
    // 474000 is the cash balance after September: 480000 + 55000 - 22000 - 44000 + 5000.
    EXPECT_EQ(amount(cash, 2, u"2024年09月中間"_qs), 474000 + 7000);
    // The opening entry takes the whole opening stock of 200000 out of 商品 and into 期首商品棚卸高, so the
    // stock balance is 0 until the closing entry brings in 250000.
    EXPECT_EQ(amount(stock, 1, u"2024年04月期首"_qs), -200000);
    EXPECT_EQ(amount(stock, 2, u"2024年04月期首"_qs), 0);
    EXPECT_EQ(amount(stock, 1, u"2025年03月決算"_qs), 250000);
    EXPECT_EQ(amount(stock, 2, u"2025年03月決算"_qs), 250000);
    EXPECT_EQ(amount(opening, 1, u"2024年04月期首"_qs), 200000);
    EXPECT_EQ(amount(opening, 1, u"2024年04月期中"_qs), 0);

    // The debit/credit rows walk the periods in column order: 期首 < 期中 < 中間, 期中 < 決算.
    ASSERT_EQ(engine.sf推移貸借データ作成(0), QString());
    // The statement has no ORDER BY on purpose of the check: the rows must already be stored in
    // period order for the walk below to hold.
    jet::Query q = gLocalConnection->database().query(
        QStringLiteral(
            "SELECT 年月, 借方金額, 貸方金額, 前月残高, 当月残高 FROM T_推移表貸借 WHERE 主科目の順番 = %1")
            .arg(cash));
    QStringList walked;
    double carried = 480000;
    while (q.next()) {
        walked << vb::CStr(q.value(0));
        // Each row has to start from the balance the row before it ended on. Cash grows by its
        // debits, so debit minus credit is added.
        EXPECT_EQ(vb::CDbl(q.value(3)), carried) << qPrintable(walked.back());
        carried += vb::CDbl(q.value(1)) - vb::CDbl(q.value(2));
        EXPECT_EQ(vb::CDbl(q.value(4)), carried) << qPrintable(walked.back());
    }
    // Equal lists mean that periods without a movement have their row too, and that none is
    // doubled.
    EXPECT_EQ(walked, periods);
    EXPECT_EQ(carried, 480000 + 22500 + 7000);
}

TEST_F(GoldcoTransitionTest, DebitCreditRows) {
    const int32_t cash = order(u"現金"_qs), sales = order(u"売上高"_qs);
    screen.主科目_ = {cash, sales};
    screen.税処理_ = 1;
    ASSERT_EQ(run(), QString());
    ASSERT_EQ(engine.sf推移貸借データ作成(0), QString());
    // Two accounts with twelve months each, including the months in which nothing moved.
    EXPECT_EQ(rows(u"T_推移表貸借"_qs), 24);
    struct Expected {
        int32_t account;
        QString month;
        double debit, credit, before, after;
    };
    // Cash enters August with 480000 + 55000 - 22000 = 513000 and leaves with 469000. Sales are
    // credit-natured, so a credit raises the balance: 200000 after May, 250000 after June.
    for (const Expected& e : {Expected{cash, u"2024年04月"_qs, 0, 0, 480000, 480000},
                              Expected{cash, u"2024年06月"_qs, 55000, 0, 480000, 535000},
                              Expected{cash, u"2024年08月"_qs, 0, 44000, 513000, 469000},
                              Expected{sales, u"2024年05月"_qs, 0, 200000, 0, 200000},
                              Expected{sales, u"2024年06月"_qs, 0, 50000, 200000, 250000},
                              Expected{sales, u"2025年03月"_qs, 0, 0, 380000, 380000}}) {
        jet::Query q = gLocalConnection->database().query(
            QStringLiteral(
                "SELECT 借方金額, 貸方金額, 前月残高, 当月残高, 主科目名, 貸借 FROM T_推移表貸借 WHERE "
                "主科目の順番 = %1 AND 年月 = '%2'")
                .arg(e.account)
                .arg(e.month));
        ASSERT_TRUE(q.next()) << qPrintable(e.month);
        EXPECT_EQ(vb::CDbl(q.value(0)), e.debit) << qPrintable(e.month);
        EXPECT_EQ(vb::CDbl(q.value(1)), e.credit) << qPrintable(e.month);
        EXPECT_EQ(vb::CDbl(q.value(2)), e.before) << qPrintable(e.month);
        EXPECT_EQ(vb::CDbl(q.value(3)), e.after) << qPrintable(e.month);
        EXPECT_FALSE(q.value(4).isNull()) << "every row carries the name";
        EXPECT_FALSE(q.value(5).isNull()) << "every row carries the side";
        EXPECT_FALSE(q.next()) << "one row per month and account";
    }
}

// The example of a debit-natured account opening at 1000 and a credit-natured one at 2000.
TEST_F(GoldcoTransitionTest, BalanceWalkFromTheFirstPeriod) {
    // The period table and both data tables are filled by hand, without run(), so the walk is
    // tested alone. Only the first period's Type 2 cell is supplied, since the opening balance is
    // worked back from it.
    engine.推移期間表.build(1, QDate(2024, 4, 1), false);
    auto& db = gLocalConnection->database();
    db.execute(
        u"CREATE TABLE T_推移表 (コード LONG, 摘要 TEXT(255), Type LONG, 合計金額 CURRENCY, [2024年04月] CURRENCY)"_qs);
    // 1200 is the balance after April. Taking off the movement of 300 - 100 gives the opening
    // 1000; for account 6, 2300 less 400 - 100 gives 2000.
    db.execute(u"INSERT INTO T_推移表 (コード, Type, [2024年04月]) VALUES (5, 2, 1200)"_qs);
    db.execute(u"INSERT INTO T_推移表 (コード, Type, [2024年04月]) VALUES (6, 2, 2300)"_qs);
    for (const char16_t* row : {u"'2024年04月', 5, '借+', 300, 100", u"'2024年06月', 5, '借+', 0, 500",
                                u"'2024年04月', 6, '貸+', 100, 400"}) {
        db.execute(u"INSERT INTO T_推移 (年月, 主科目の順番, 貸借, 借方税込金額, 貸方税込金額) VALUES ("_qs +
                   QString::fromUtf16(row) + u")"_qs);
    }
    ASSERT_EQ(engine.sf推移貸借データ作成(0), QString());
    jet::Query q = db.query(u"SELECT 主科目の順番, 年月, 前月残高, 当月残高 FROM T_推移表貸借"_qs);
    QStringList walked;
    while (q.next()) {
        // Keeps the first three rows, April to June of account 5, and then those of account 6, so
        // that the fourth entry is the April row of account 6.
        if (walked.size() < 3 || vb::CLng(q.value(0)) == 6)
            walked << QStringLiteral("%1 %2 %3 %4")
                          .arg(vb::CStr(q.value(0)), vb::CStr(q.value(1)), vb::CStr(q.value(2)),
                               vb::CStr(q.value(3)));
    }
    // May has no row in T_推移 and simply carries 1200 forward; June's credit of 500 brings it to
    // 700.
    EXPECT_EQ(walked.mid(0, 4), QStringList({u"5 2024年04月 1000 1200"_qs, u"5 2024年05月 1200 1200"_qs,
                                             u"5 2024年06月 1200 700"_qs, u"6 2024年04月 2000 2300"_qs}));
}

// A selection that yields nothing is not an error. The table still gets its 4 + 12 columns, but no
// rows, not even the total, and the debit/credit step accepts the empty table.
TEST_F(GoldcoTransitionTest, EmptySelection) {
    screen.主科目_ = {order(u"資本金"_qs)};
    ASSERT_EQ(run(), QString());
    EXPECT_EQ(columns().size(), 16);
    EXPECT_EQ(rows(u"T_推移表"_qs), 0);
    ASSERT_EQ(engine.sf推移貸借データ作成(0), QString());
    EXPECT_EQ(rows(u"T_推移表貸借"_qs), 0);
}

}  // namespace

namespace {

// A year from the 16th: month i runs from the 16th to the 15th of the next month, named by its start.
TEST_F(GoldcoTransitionTest, YearStartingMidMonth) {
    // Set after SetUp has loaded the company, and before run(), which builds the periods from this
    // date.
    g会社.会計期間開始日 = vb::Variant::date(QDate(2024, 3, 16));
    const int32_t cash = order(u"現金"_qs);
    screen.主科目_ = {cash};
    ASSERT_EQ(run(), QString());
    EXPECT_EQ(columns().value(4), u"2024年03月"_qs);
    // 20 June and 5 July fall in 2024年06月 (16 June - 15 July), 10 August in 2024年07月, 30 September in
    // 2024年09月, 20 October and 11 November in 2024年10月.
    EXPECT_EQ(amount(cash, 1, u"2024年06月"_qs), 55000 - 22000);
    EXPECT_EQ(amount(cash, 1, u"2024年07月"_qs), -44000);
    EXPECT_EQ(amount(cash, 1, u"2024年08月"_qs), 0);
    EXPECT_EQ(amount(cash, 1, u"2024年09月"_qs), 5000);
    EXPECT_EQ(amount(cash, 1, u"2024年10月"_qs), 33000 - 5500);
}

// A build that fails leaves the table of the last run: here the opening balances cannot be read.
TEST_F(GoldcoTransitionTest, FailedBuildKeepsTheLastTable) {
    screen.主科目_ = {order(u"現金"_qs)};
    ASSERT_EQ(run(), QString());
    const int before = rows(u"T_推移表"_qs);
    gDataBase.M_MDBorSQL_Kaimo = 1;
    // Calls the table step on its own, so the work rows of the good run are still there and only
    // the reading of the opening balances can fail.
    const QString failed = engine.sf推移データ作成Sub_推移表テーブル作成(1, 0, 0);
    EXPECT_TRUE(failed.startsWith(u"mdbのみ対応"_qs)) << qPrintable(failed);
    EXPECT_TRUE(failed.contains(u"sf推移データ作成Sub_推移表テーブル作成\t-1\tsfOpenRecordsetBySQL Err"_qs))
        << qPrintable(failed);
    EXPECT_EQ(rows(u"T_推移表"_qs), before);
}

}  // namespace
