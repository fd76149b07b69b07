// The steps of the ledger run on the golden company with a few slips of its own: the consumption
// tax (before the period and as lines of the period), counter entries shown one by one, the
// counter of an entry among several, the display conditions and the driver's outcomes.
#include <QProcess>
#include <algorithm>
#include <cmath>

#include "client/engine/CB伝票検索_帳面共通.h"
#include "common/M安全なプロシージャ_Result.h"
#include "tests/client/ledger/LedgerFixture.h"
#include "tests/support/Goldco.h"

namespace {

class LedgerStepsTest : public GoldcoLedgerFixture {
public:
    std::vector<帳面行> lines(int order) {
        return rows(QStringLiteral("主科目の順番 = %1 AND 行タイプ = 0").arg(order));
    }
    // A slip of 20 August 2024 (ID 19): 現金 300 (本社) alone against 売上高 100 (tax included, 9 of
    // it tax) and 雑収入 200, one group; the classes as the slip class sets them.
    void groupSlip() {
        goldco.execute(
            u"INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES (19, 3, 3, #2024/08/20#, 2)"_qs);
        const QString insert = QStringLiteral(
            "INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 月度, 伝票タイプ, 仕訳タイプ, 削除, グループ順番, "
            "%1) VALUES (19, %2, "
            "#2024/08/20#, 202408, 3, 3, 2, 1, %3)");
        goldco.execute(insert.arg(
            u"借方主科目ID, 借方部門ID, 借方税区分ID, 借方入力金額, 借方税抜金額, 借方税込金額, 借方税金額, "
            "借方N税込, 借方N税抜, 借方の相手主科目ID"_qs,
            u"1"_qs, u"1, 1, 1, 300, 300, 300, 0, 3, 3, -1"_qs));
        goldco.execute(insert.arg(
            u"貸方主科目ID, 貸方部門ID, 貸方税区分ID, 貸方税処理, 貸方入力金額, 貸方税抜金額, 貸方税込金額, "
            "貸方税金額, 貸方N税込, 貸方N税抜, 貸方の相手主科目ID"_qs,
            u"2"_qs, u"67, 1, 7, 3, 100, 91, 100, 9, 2, 2, 1"_qs));
        goldco.execute(insert.arg(
            u"貸方主科目ID, 貸方部門ID, 貸方税区分ID, 貸方入力金額, 貸方税抜金額, 貸方税込金額, 貸方税金額, "
            "貸方N税込, 貸方N税抜, 貸方の相手主科目ID"_qs,
            u"3"_qs, u"106, 1, 1, 200, 200, 200, 0, 2, 2, 1"_qs));
    }
    // A one-line slip of its own: the debit account against the credit account, each side's
    // counter the other side's account and department, as the slip class writes a 1:1 entry.
    struct Entry {
        int id;
        const char* date;
        int debit, debitDepartment, credit, creditDepartment, amount;
        int deleted = 2;
    };
    void entry(const Entry& e) {
        const QString date = QString::fromLatin1(e.date);
        goldco.execute(
            QStringLiteral("INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES (%1, "
                           "3, 3, #%2#, 2)")
                .arg(e.id)
                .arg(date));
        goldco.execute(
            QStringLiteral(
                "INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 月度, 伝票タイプ, 仕訳タイプ, 削除, "
                "グループ順番, "
                "借方主科目ID, 借方部門ID, 借方税区分ID, 借方入力金額, 借方税抜金額, 借方税込金額, "
                "借方税金額, "
                "借方N税込, 借方N税抜, 借方の相手主科目ID, 借方の相手部門ID, 貸方主科目ID, 貸方部門ID, "
                "貸方税区分ID, 貸方入力金額, 貸方税抜金額, 貸方税込金額, 貸方税金額, 貸方N税込, 貸方N税抜, "
                "貸方の相手主科目ID, 貸方の相手部門ID) VALUES (%1, 1, #%2#, %3, 3, 3, %4, 1, %5, %6, 1, %7, "
                "%7, "
                "%7, 0, 1, 1, %8, %9, %8, %9, 1, %7, %7, %7, 0, 1, 1, %5, %6)")
                .arg(e.id)
                .arg(date)
                .arg(date.left(4) + date.mid(5, 2))
                .arg(e.deleted)
                .arg(e.debit)
                .arg(e.debitDepartment)
                .arg(e.amount)
                .arg(e.credit)
                .arg(e.creditDepartment));
    }
    static 検索条件DataType august(int first, int last) {
        return ledger(QDate(2024, 8, 1), QDate(2024, 8, 31), first, last);
    }
};

const QDate kStart(2024, 4, 1), kEnd(2025, 3, 31);

// Before July the purchase of 10 April carried 10,000 of input tax and the sales of 15 May and
// 20 June 25,000 of output tax: added with 税抜税込 1 and 3, not with 2. In a tax-exclusive run the
// input tax of July and August shows as lines of 仮払消費税 (2,000 on 5 July, 3,000 and 1,000 on
// 10 August); in the other runs those lines carry no amount and are gone.
TEST_F(LedgerStepsTest, ConsumptionTax) {
    const int input = orderOf(u"仮払消費税"_qs), output = orderOf(u"仮受消費税"_qs);
    const QString both =
        QStringLiteral("帳簿No = 3 AND (主科目の順番 = %1 Or 主科目の順番 = %2)").arg(input).arg(output);
    for (const int16_t mode : {1, 3, 2}) {
        SCOPED_TRACE(mode);
        検索条件DataType r = ledger(QDate(2024, 7, 1), QDate(2024, 9, 30), input, output);
        r.税抜税込 = mode;
        CB伝票検索 engine;
        ASSERT_EQ(runLedger(r, 3, &engine), QString());
        EXPECT_EQ(engine.仮払消費税あり, mode != 2);
        EXPECT_EQ(engine.仮受消費税あり, mode != 2);
        if (mode == 2) {
            EXPECT_EQ(references(both), (std::vector<残高行>{{0, 0, 0, 0}, {0, 0, 0, 0}}));
            EXPECT_TRUE(lines(input).empty());
            continue;
        }
        const std::vector<残高行> expected =
            mode == 1 ? std::vector<残高行>{{10000, 10000, 0, 16000}, {25000, 0, 25000, 25000}}
                      : std::vector<残高行>{{10000, 10000, 0, 10000}, {25000, 0, 25000, 25000}};
        EXPECT_EQ(references(both), expected);
        const std::vector<帳面行> taxLines = {{0, u"07/05"_qs, {}, 2000, 0, 12000},
                                              {0, u"08/10"_qs, u"現金"_qs, 3000, 0, 15000},
                                              {0, u"08/10"_qs, u"現金"_qs, 1000, 0, 16000}};
        EXPECT_EQ(lines(input), mode == 1 ? taxLines : std::vector<帳面行>{});
        EXPECT_TRUE(lines(output).empty());
    }
}

// The tax lines are copied under the window of the period's lines, held over the data step: the
// run shows one window however many of its copies find rows, and none for a copy found empty. A
// キャンセル in a copy of tax lines ends the run as cancelled, not as a failure, and no further tax
// copy starts.
TEST_F(LedgerStepsTest, TaxCopiesShareTheHeldWindowAndTakeTheCancel) {
    const int input = orderOf(u"仮払消費税"_qs);
    検索条件DataType r = ledger(QDate(2024, 7, 1), QDate(2024, 9, 30), input, input);
    r.税抜税込 = 1;
    ASSERT_EQ(runLedger(r), QString());
    EXPECT_EQ(bar.holds, 1);
    EXPECT_FALSE(bar.held);
    EXPECT_GT(bar.copiesStarted, 0);
    EXPECT_EQ(bar.copiesHeld, bar.copiesStarted);
    EXPECT_EQ(bar.copiesEnded, bar.copiesStarted);

    // Of the four tax copies only the input tax on the debit side finds lines (5 July, 10 August),
    // and the account has no lines of its own: the run copies once.
    EXPECT_EQ(bar.copiesStarted, 1);

    bar = Bar();
    bar.cancel = true;
    EXPECT_EQ(runLedger(r), CB伝票検索::kCancel);
    EXPECT_EQ(bar.copiesStarted, 1);
    EXPECT_EQ(bar.copiesEnded, 1);
    EXPECT_FALSE(bar.held);
}

// The tax before the period is each side's tax amount by the side's own tax category: a purchase
// returned on 12 June puts 400 of input tax on the credit side of 仮払消費税, a sale returned on 14
// June 250 of output tax on the debit side of 仮受消費税; the tax of a deleted slip (13 June, 700)
// counts for neither. The sums before July beside them are those of 10 April (10,000) and 15 May
// (25,000). So whether the lines of those days are read in the file's order or through the date index;
// in June's ledger the same tax shows as the lines of each category's account.
TEST_F(LedgerStepsTest, TaxBeforeThePeriodIsSummedByEachSidesCategory) {
    const auto id = [&](const char16_t* name) {
        return vb::CLng(goldco.scalar(QStringLiteral("SELECT 主科目ID FROM T_主科目 WHERE 主科目名 = '%1'")
                                          .arg(QString::fromUtf16(name))));
    };
    struct Taxed {
        int slip, deleted;
        const char* date;
        int debit, debitCategory, debitTax, credit, creditCategory, creditTax;
    };
    const Taxed taxed[] = {{41, 2, "2024/06/12", id(u"買掛金"), 1, 0, id(u"仕入高"), 3, 400},
                           {42, 1, "2024/06/13", id(u"仕入高"), 3, 700, id(u"現金"), 1, 0},
                           {43, 2, "2024/06/14", id(u"売上高"), 7, 250, id(u"売掛金"), 1, 0},
                           {44, 2, "2024/06/30", id(u"仕入高"), 3, 111, id(u"現金"), 1, 0},
                           {45, 2, "2024/07/01", id(u"仕入高"), 3, 333, id(u"現金"), 1, 0}};
    for (const Taxed& t : taxed) {
        goldco.execute(
            QStringLiteral("INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES "
                           "(%1, 3, 3, #%2#, %3)")
                .arg(t.slip)
                .arg(QString::fromLatin1(t.date))
                .arg(t.deleted));
        goldco.execute(
            QStringLiteral(
                "INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 月度, 伝票タイプ, 仕訳タイプ, 削除, "
                "グループ順番, "
                "借方主科目ID, 借方部門ID, 借方税区分ID, 借方入力金額, 借方税抜金額, 借方税込金額, "
                "借方税金額, "
                "貸方主科目ID, 貸方部門ID, 貸方税区分ID, 貸方入力金額, 貸方税抜金額, 貸方税込金額, "
                "貸方税金額) "
                "VALUES (%1, 1, #%2#, 202406, 3, 3, 2, 1, %3, 1, %4, 5000, 5000, 5000, %5, %6, 1, %7, 5000, "
                "5000, 5000, %8)")
                .arg(t.slip)
                .arg(QString::fromLatin1(t.date))
                .arg(t.debit)
                .arg(t.debitCategory)
                .arg(t.debitTax)
                .arg(t.credit)
                .arg(t.creditCategory)
                .arg(t.creditTax));
    }
    const int input = orderOf(u"仮払消費税"_qs), output = orderOf(u"仮受消費税"_qs);
    // June's tax-exclusive ledger shows each side's tax as a line of the account of its category:
    // after 10,000 of input tax, the 400 returned and the 111 of 30 June; after 20,000 of output tax
    // (15 May), the 250 returned and the 5,000 of 20 June's sale.
    {
        検索条件DataType r = ledger(QDate(2024, 6, 1), QDate(2024, 6, 30), input, output);
        r.税抜税込 = 1;
        ASSERT_EQ(runLedger(r), QString());
        EXPECT_EQ(lines(input), (std::vector<帳面行>{{0, u"06/12"_qs, {}, 0, 400, 9600},
                                                     {0, u"06/30"_qs, {}, 111, 0, 9711}}));
        EXPECT_EQ(lines(output), (std::vector<帳面行>{{0, u"06/14"_qs, {}, 250, 0, 19750},
                                                      {0, u"06/20"_qs, {}, 0, 5000, 24750}}));
    }
    // The 111 of 30 June counts before July, the 333 of 1 July does not.
    double outputDebit = 250;
    const auto figuresBeforeJuly = [&] {
        for (const int16_t mode : {1, 3}) {
            SCOPED_TRACE(mode);
            検索条件DataType r = ledger(QDate(2024, 7, 1), QDate(2024, 9, 30), input, output);
            r.税抜税込 = mode;
            ASSERT_EQ(runLedger(r), QString());
            const auto sides = [&](int order) {
                const std::vector<残高行> found =
                    references(QStringLiteral("帳簿No = 3 AND 主科目の順番 = %1").arg(order));
                return found.size() == 1 ? std::pair{found[0].借方, found[0].貸方} : std::pair{-1.0, -1.0};
            };
            EXPECT_EQ(sides(input), (std::pair{10111.0, 400.0}));
            EXPECT_EQ(sides(output), (std::pair{outputDebit, 25000.0}));
        }
    };
    // Whether the days before July hold more than a third of the lines, which are then read in the
    // file's order rather than through the date index.
    const auto beforeJulyHoldsAThird = [&] {
        const int before = vb::CLng(goldco.scalar(
            u"SELECT Count(*) FROM T_仕訳伝票明細 WHERE 日付 Between #2024/04/01# And #2024/06/30#"_qs));
        const int highest = vb::CLng(goldco.scalar(u"SELECT Max(明細ID) FROM T_仕訳伝票明細"_qs));
        return before >= highest / 3 + 1;
    };
    ASSERT_FALSE(beforeJulyHoldsAThird());
    {
        SCOPED_TRACE("through the date index");
        figuresBeforeJuly();
    }
    // Another program adds 77 to the output tax of the sale returned on 14 June: the next run
    // counts it.
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedChannels);
    writer.start(QStringLiteral(LOCAL_WRITER),
                 {goldco.path(), u"UPDATE T_仕訳伝票明細 SET 借方税金額 = 借方税金額 + 77 WHERE ID = 43"_qs});
    ASSERT_TRUE(writer.waitForFinished(60000));
    ASSERT_EQ(writer.exitCode(), 0);
    outputDebit += 77;
    {
        SCOPED_TRACE("after another program's slip");
        figuresBeforeJuly();
    }
    // Deleted lines with tax of both categories dated in May, three times as many as the file
    // held, leave those days more than a third of the lines.
    for (int i = 0; i < 2; ++i)
        goldco.execute(
            u"INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 月度, 伝票タイプ, 仕訳タイプ, 削除, 借方主科目ID, "
            "貸方主科目ID, 借方税区分ID, 借方税金額, 貸方税区分ID, 貸方税金額) SELECT ID, 順番, "
            "#2024/05/20#, "
            "月度, 伝票タイプ, 仕訳タイプ, 1, 借方主科目ID, 貸方主科目ID, 3, 90, 7, 90 FROM T_仕訳伝票明細"_qs);
    ASSERT_TRUE(beforeJulyHoldsAThird());
    SCOPED_TRACE("in the file's order");
    figuresBeforeJuly();
}

// A sub-account ledger gets no tax: a sub-account of 仮受消費税 keeps 0 before the period and no
// taxed line of another account lands in a sub-account ledger.
TEST_F(LedgerStepsTest, NoTaxInSubAccountRuns) {
    const int output = orderOf(u"仮受消費税"_qs);
    const QString code = QStringLiteral("%1").arg(output, 4, 10, QLatin1Char('0')) + u"0001"_qs;
    goldco.execute(
        QStringLiteral(
            "INSERT INTO T_副科目 (副科目ID, 主科目ID, コード, 主副コード, 副科目名) SELECT 3, 主科目ID, 1, "
            "'%1', '国内' FROM T_主科目 WHERE 主科目の順番 = %2")
            .arg(code)
            .arg(output));
    goldco.execute(
        u"INSERT INTO T_副科目残高 (部門ID, 主科目ID, 副科目ID, 期首残高, 期末残高, Enabled) SELECT 1, "
        u"主科目ID, 3, 0, 0, 1 "
        "FROM T_副科目 WHERE 副科目ID = 3"_qs);
    // The sales of 15 May carries 20,000 of output tax on its debit side too, posted to 甲商事.
    goldco.execute(u"UPDATE T_仕訳伝票明細 SET 借方税区分ID = 7, 借方税金額 = 20000 WHERE ID = 3"_qs);
    検索条件DataType r = ledger(QDate(2024, 7, 1), kEnd, 131, output);
    r.税抜税込 = 1;
    r.副科目From = vb::Variant(1), r.副科目To = vb::Variant(1);
    r.主副コードFrom = vb::Variant(u"01310001"_qs), r.主副コードTo = vb::Variant(code);
    CB伝票検索 engine;
    ASSERT_EQ(runLedger(r, 3, &engine), QString());
    EXPECT_FALSE(engine.仮受消費税あり);
    EXPECT_EQ(references(QStringLiteral("主副コード = '%1'").arg(code)), (std::vector<残高行>{{0, 0, 0, 0}}));
    // From May: the two lines of 甲商事 and no tax line of the sales among them.
    r.日付From = vb::Variant::date(QDate(2024, 5, 1));
    ASSERT_EQ(runLedger(r, 3, &engine), QString());
    const std::vector<帳面行> twoLines = {{0, u"05/15"_qs, {}, 220000, 0, 250000},
                                          {0, u"07/25"_qs, {}, 0, 220000, 30000}};
    EXPECT_EQ(rows(u"主副コード = '01310001' AND 行タイプ = 0"_qs), twoLines);
    // Entries one by one: the same two lines, found through the sub-accounts' conditions.
    r.個別表示 = 1;
    ASSERT_EQ(runLedger(r, 3, &engine), QString());
    EXPECT_EQ(rows(u"主副コード = '01310001' AND 行タイプ = 0"_qs), twoLines);
}

// 個別表示: the 300 of 現金 standing alone shows as its counter entries, 100 against 売上高 and 200
// against 雑収入; in a tax-exclusive run 91 and the 9 of tax right behind it (順番 + 0.5) against
// 仮受消費税. The entry line itself, without an amount on that side, is gone.
TEST_F(LedgerStepsTest, CounterEntriesOneByOne) {
    groupSlip();
    検索条件DataType r = august(100, 100);
    r.個別表示 = 1;
    r.税抜税込 = 2;
    ASSERT_EQ(runLedger(r), QString());
    EXPECT_EQ(lines(100), (std::vector<帳面行>{{0, u"08/10"_qs, u"諸口"_qs, 0, 44000, 469000},
                                               {0, u"08/20"_qs, u"売上高"_qs, 100, 0, 469100},
                                               {0, u"08/20"_qs, u"雑収入"_qs, 200, 0, 469300}}));
    r.税抜税込 = 1;
    ASSERT_EQ(runLedger(r), QString());
    EXPECT_EQ(lines(100), (std::vector<帳面行>{{0, u"08/10"_qs, u"諸口"_qs, 0, 44000, 469000},
                                               {0, u"08/20"_qs, u"売上高"_qs, 91, 0, 469091},
                                               {0, u"08/20"_qs, u"仮受消費税"_qs, 9, 0, 469100},
                                               {0, u"08/20"_qs, u"雑収入"_qs, 200, 0, 469300}}));
    EXPECT_EQ(count(u"相手主科目 = '仮受消費税' AND 順番 = 2.5"_qs, u"T_帳面表示データ"_qs), 1);
}

// 個別表示 with one side asked for: 借方 (2) keeps the counter entries of 現金's debit, 貸方 (3) its
// credit of 10 August alone.
TEST_F(LedgerStepsTest, CounterEntriesOneByOneOfOneSide) {
    groupSlip();
    検索条件DataType r = august(100, 100);
    r.個別表示 = 1;
    r.税抜税込 = 2;
    // The balances aside: the rows each side keeps.
    const auto shown = [&] {
        std::vector<帳面行> rows = lines(100);
        for (帳面行& row : rows) row.残高 = 0;
        return rows;
    };
    r.貸借選択 = 2;
    ASSERT_EQ(runLedger(r), QString());
    EXPECT_EQ(shown(), (std::vector<帳面行>{{0, u"08/20"_qs, u"売上高"_qs, 100, 0, 0},
                                            {0, u"08/20"_qs, u"雑収入"_qs, 200, 0, 0}}));
    r.貸借選択 = 3;
    ASSERT_EQ(runLedger(r), QString());
    EXPECT_EQ(shown(), (std::vector<帳面行>{{0, u"08/10"_qs, u"諸口"_qs, 0, 44000, 0}}));
}

// 個別表示 of a group that both parts of the period's lines find: 現金 500 stands alone against
// 売上高 500 (class 3), and in the same group 現金 100 / 雑収入 100 is a 1:1 line of 現金's own.
// That line shows as 現金's own debit and as a counter entry of the group beside 売上高 500, the
// line copied once: 借方 100 + 100 + 500 in the month beside 10 August's credit of 44,000. The copy
// window counts the lines on 現金 alone.
TEST_F(LedgerStepsTest, CounterEntriesOneByOneOfAGroupWithAnOwnLine) {
    goldco.execute(
        u"INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES (30, 3, 3, #2024/08/22#, 2)"_qs);
    const QString insert = QStringLiteral(
        "INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 月度, 伝票タイプ, 仕訳タイプ, 削除, グループ順番, %1) "
        "VALUES (30, %2, #2024/08/22#, 202408, 3, 3, 2, 1, %3)");
    const QString debit =
        u"借方主科目ID, 借方部門ID, 借方税区分ID, 借方入力金額, 借方税抜金額, 借方税込金額, "
        "借方税金額, 借方N税込, 借方N税抜, 借方の相手主科目ID"_qs;
    const QString credit =
        u"貸方主科目ID, 貸方部門ID, 貸方税区分ID, 貸方入力金額, 貸方税抜金額, 貸方税込金額, "
        "貸方税金額, 貸方N税込, 貸方N税抜, 貸方の相手主科目ID"_qs;
    goldco.execute(insert.arg(debit, u"1"_qs, u"1, 1, 1, 500, 500, 500, 0, 3, 3, -1"_qs));
    goldco.execute(
        insert.arg(debit + u", "_qs + credit, u"2"_qs,
                   u"1, 1, 1, 100, 100, 100, 0, 1, 1, 106, 106, 1, 1, 100, 100, 100, 0, 1, 1, 1"_qs));
    goldco.execute(insert.arg(credit, u"3"_qs, u"67, 1, 1, 500, 500, 500, 0, 2, 2, 1"_qs));
    // A deleted line of 現金 that the run leaves out.
    entry({31, "2024/08/23", 1, 1, 106, 1, 700, 1});
    検索条件DataType r = august(100, 100);
    r.個別表示 = 1;
    r.税抜税込 = 2;
    bar.countRows = true;
    ASSERT_EQ(runLedger(r), QString());
    EXPECT_EQ(count(u"ID = 30"_qs, u"T_帳面データ"_qs), 3);
    // The copy window's count is of the live lines on 現金: 10 August's and the two of the group
    // (the group's 売上高 line, copied as well, is not counted).
    EXPECT_EQ(bar.counts, std::vector<int32_t>{3});
    std::vector<std::pair<QString, double>> entries;
    for (const 帳面行& row : rows(u"ID = 30 AND 主科目の順番 = 100"_qs)) {
        EXPECT_EQ(row.貸方, 0);
        entries.push_back({row.相手主科目, row.借方});
    }
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::pair<QString, double>>{
                           {u"売上高"_qs, 500}, {u"雑収入"_qs, 100}, {u"雑収入"_qs, 100}}));
    EXPECT_EQ(rows(u"行タイプ = 1 AND 主科目の順番 = 100"_qs),
              (std::vector<帳面行>{{1, u"08/31"_qs, u"8 月 計"_qs, 700, 44000, kNull}}));
    const std::vector<帳面行> shown = lines(100);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().残高, 469000 + 700);  // 469,000 after 10 August
}

// Without 個別表示 the line both of whose sides are in the ledger gives two rows, and an entry among
// several against several shows "諸口" in a tax-exclusive run, its stored counter otherwise.
TEST_F(LedgerStepsTest, BothSidesAndSeveralAgainstSeveral) {
    goldco.execute(
        u"INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES (20, 3, 3, #2024/08/25#, 2)"_qs);
    goldco.execute(
        u"INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 月度, 伝票タイプ, 仕訳タイプ, 削除, 借方主科目ID, "
        u"借方部門ID, 借方税抜金額, "
        "借方税込金額, 借方入力金額, 借方N税抜, 借方N税込, 借方の相手主科目ID, 貸方主科目ID, 貸方部門ID, "
        "貸方税抜金額, 貸方税込金額, "
        "貸方入力金額, 貸方N税抜, 貸方N税込, 貸方の相手主科目ID) VALUES (20, 1, #2024/08/25#, 202408, 3, 3, "
        "2, 1, 1, 70, 70, 70, "
        "4, 4, 67, 4, 1, 70, 70, 70, 4, 4, 87)"_qs);
    goldco.execute(
        u"INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 月度, 伝票タイプ, 仕訳タイプ, 削除, 借方主科目ID, "
        u"借方部門ID, 借方税抜金額, "
        "借方税込金額, 借方入力金額, 借方N税抜, 借方N税込, 貸方主科目ID, 貸方部門ID, 貸方税抜金額, "
        "貸方税込金額, 貸方入力金額, "
        "貸方N税抜, 貸方N税込) VALUES (20, 2, #2024/08/25#, 202408, 3, 3, 2, 87, 1, 30, 30, 30, 4, 4, 67, 1, 30, 30, 30, 4, 4)"_qs);
    検索条件DataType r = august(100, 121);
    r.税抜税込 = 1;
    ASSERT_EQ(runLedger(r), QString());
    const auto slip20 = [&] { return rows(u"ID = 20"_qs); };
    ASSERT_EQ(slip20().size(), 2u);
    EXPECT_EQ(slip20()[0].相手主科目, u"諸口"_qs);
    EXPECT_EQ(count(u"ID = 20 AND 相手部門 = '' AND 相手主科目の順番 IS NULL AND 相手副科目 = ''"_qs,
                    u"T_帳面表示データ"_qs),
              2);
    r.税抜税込 = 2;
    ASSERT_EQ(runLedger(r), QString());
    EXPECT_EQ(rows(u"ID = 20 AND 主科目の順番 = 100"_qs),
              (std::vector<帳面行>{{0, u"08/25"_qs, u"売上高"_qs, 70, 0, 469070}}));
    EXPECT_EQ(rows(u"ID = 20 AND 主科目の順番 = 121"_qs),
              (std::vector<帳面行>{{0, u"08/25"_qs, u"消耗品費"_qs, 0, 70, 1219930}}));
}

// The month list of 15 April to 10 June: a zero row for April and June, the total of May with its
// line, and the cumulative row on 30 June. Under condition 2 an account without lines whose balance
// is 0 shows nothing; under 3 it shows its zero month rows and no cumulative row.
TEST_F(LedgerStepsTest, DisplayConditions) {
    ASSERT_EQ(runLedger(ledger(QDate(2024, 4, 15), QDate(2024, 6, 10), 131, 131)), QString());
    EXPECT_EQ(rows(u"1=1"_qs), (std::vector<帳面行>{{1, u"04/30"_qs, u"4 月 計"_qs, 0, 0, kNull},
                                                    {0, u"05/15"_qs, {}, 220000, 0, 270000},
                                                    {1, u"05/31"_qs, u"5 月 計"_qs, 220000, 0, kNull},
                                                    {1, u"06/30"_qs, u"6 月 計"_qs, 0, 0, kNull},
                                                    {2, u"06/30"_qs, u"累　計"_qs, 220000, 0, kNull}}));
    const 検索条件DataType taxes = ledger(kStart, QDate(2024, 6, 30), 305, 305);
    EXPECT_EQ(runLedger(taxes, 2), CB伝票検索::kEmpty);
    ASSERT_EQ(runLedger(taxes, 3), QString());
    EXPECT_EQ(rows(u"1=1"_qs), (std::vector<帳面行>{{1, u"04/30"_qs, u"4 月 計"_qs, 0, 0, kNull},
                                                    {1, u"05/31"_qs, u"5 月 計"_qs, 0, 0, kNull},
                                                    {1, u"06/30"_qs, u"6 月 計"_qs, 0, 0, kNull}}));
    // Under condition 1 (明細が無い場合は印刷しない) an account without lines gets no rows at all,
    // while one with lines keeps its zero month rows.
    ASSERT_EQ(runLedger(ledger(QDate(2024, 4, 15), QDate(2024, 6, 10), 131, 305), 1), QString());
    EXPECT_EQ(count(u"主科目の順番 = 305"_qs, u"T_帳面表示データ"_qs), 0);
    EXPECT_EQ(rows(u"主科目の順番 = 131"_qs),
              (std::vector<帳面行>{{1, u"04/30"_qs, u"4 月 計"_qs, 0, 0, kNull},
                                   {0, u"05/15"_qs, {}, 220000, 0, 270000},
                                   {1, u"05/31"_qs, u"5 月 計"_qs, 220000, 0, kNull},
                                   {1, u"06/30"_qs, u"6 月 計"_qs, 0, 0, kNull},
                                   {2, u"06/30"_qs, u"累　計"_qs, 220000, 0, kNull}}));
}

// A period without lines of the account copies no line: the lines of the run before are gone, the
// account shows its zero months, and the copy found empty shows no copy window (it would only flash
// up and down); so also without the window.
TEST_F(LedgerStepsTest, APeriodWithoutLinesCopiesNoLine) {
    const std::vector<帳面行> zeroMonths = {{1, u"04/30"_qs, u"4 月 計"_qs, 0, 0, kNull},
                                            {1, u"05/31"_qs, u"5 月 計"_qs, 0, 0, kNull},
                                            {1, u"06/30"_qs, u"6 月 計"_qs, 0, 0, kNull}};
    const 検索条件DataType withLines = ledger(QDate(2024, 4, 15), QDate(2024, 6, 10), 131, 131);
    const 検索条件DataType without = ledger(kStart, QDate(2024, 6, 30), 305, 305);
    ASSERT_EQ(runLedger(withLines), QString());
    ASSERT_GT(count(u"1=1"_qs, u"T_帳面データ"_qs), 0);
    const int started = bar.copiesStarted;
    EXPECT_GT(started, 0);
    EXPECT_EQ(bar.copiesEnded, started);
    ASSERT_EQ(runLedger(without), QString());
    EXPECT_EQ(count(u"1=1"_qs, u"T_帳面データ"_qs), 0);
    EXPECT_EQ(rows(u"1=1"_qs), zeroMonths);
    EXPECT_EQ(bar.copiesStarted, started);
    EXPECT_EQ(bar.copiesEnded, bar.copiesStarted);

    ASSERT_EQ(runLedger(withLines), QString());
    CB伝票検索 withoutWindow;
    withoutWindow.setProgress(false);
    ASSERT_EQ(runLedger(without, 3, &withoutWindow), QString());
    EXPECT_EQ(count(u"1=1"_qs, u"T_帳面データ"_qs), 0);
    EXPECT_EQ(rows(u"1=1"_qs), zeroMonths);
}

// The running balance adds the rows in the order of date, slip and line order, whatever order the
// lines were written in: slip 22 of 20 August is written before slip 21 of the same day, and
// slip 21's lines (10, 100 and 1 yen into 現金) in the order 3, 1, 2. A line without line order
// comes first within its slip, and one of 3.5 after the line of 3; with and without
// entries shown one by one.
TEST_F(LedgerStepsTest, RunningBalanceFollowsDateSlipAndLineOrder) {
    const auto slip = [&](int id) {
        goldco.execute(
            u"INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES (%1, 3, 3, #2024/08/20#, 2)"_qs
                .arg(id));
    };
    const auto line = [&](int id, const QString& order, int amount) {
        goldco.execute(
            u"INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 月度, 伝票タイプ, 仕訳タイプ, 削除, グループ順番, "
            "借方主科目ID, 借方部門ID, 借方税抜金額, 借方税込金額, 借方入力金額, 借方N税抜, 借方N税込, "
            "借方の相手主科目ID, 貸方主科目ID, 貸方部門ID, 貸方税抜金額, 貸方税込金額, 貸方入力金額, "
            "貸方N税抜, "
            "貸方N税込, 貸方の相手主科目ID) VALUES (%1, %2, #2024/08/20#, 202408, 3, 3, 2, 1, 1, 1, %3, %3, "
            "%3, 1, "
            "1, 106, 106, 1, %3, %3, %3, 1, 1, 1)"_qs.arg(id)
                .arg(order)
                .arg(amount));
    };
    slip(22);
    line(22, u"1"_qs, 1000);
    slip(21);
    line(21, u"3"_qs, 1);
    line(21, u"1"_qs, 10);
    line(21, u"2"_qs, 100);
    struct Case {
        const char* second;  // the line order of slip 21's 100 yen
        std::vector<double> balances;
    };
    const Case cases[] = {
        {"2", {469010, 469110, 469111, 470111}},
        {"Null", {469100, 469110, 469111, 470111}},
        {"3.5", {469010, 469011, 469111, 470111}},
        // Orders the running sums hold in four bytes (negative) and those they cannot (a quarter, a
        // number past their range), which are summed in SQLite's order.
        {"-1", {469100, 469110, 469111, 470111}},
        {"2.25", {469010, 469110, 469111, 470111}},
        {"3000000000", {469010, 469011, 469111, 470111}},
    };
    for (const Case& c : cases) {
        goldco.execute(u"UPDATE T_仕訳伝票明細 SET 順番 = %1 WHERE ID = 21 AND 借方税込金額 = 100"_qs.arg(
            QString::fromLatin1(c.second)));
        for (const int16_t oneByOne : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.second << " " << oneByOne);
            検索条件DataType r = august(100, 100);
            r.個別表示 = oneByOne;
            r.税抜税込 = 2;
            ASSERT_EQ(runLedger(r), QString());
            std::vector<double> balances;
            jet::Query q = gLocalConnection->database().query(
                u"SELECT 残高 FROM T_帳面表示データ WHERE 行タイプ = 0 AND 日付 = #2024/08/20# ORDER BY 残高"_qs);
            while (q.next()) balances.push_back(vb::CDbl(q.value(0)));
            EXPECT_EQ(balances, c.balances);
        }
    }
}

// A balance that is no whole number is rounded to four places: lines of fractions in the period,
// and a fraction carried into the period before lines of whole amounts.
TEST_F(LedgerStepsTest, RunningBalancesWithFractionsAreRoundedToFourPlaces) {
    // Lines of 現金 (debit) against 雑収入 (credit) in one slip of the day, in their order.
    const QString line = QStringLiteral(
        "INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 月度, 伝票タイプ, 仕訳タイプ, 削除, グループ順番, "
        "借方主科目ID, 借方部門ID, 借方税抜金額, 借方税込金額, 借方入力金額, 借方N税抜, 借方N税込, "
        "借方の相手主科目ID, 貸方主科目ID, 貸方部門ID, 貸方税抜金額, 貸方税込金額, 貸方入力金額, "
        "貸方N税抜, 貸方N税込, 貸方の相手主科目ID) VALUES (%1, %2, #%3#, %4, 3, 3, 2, 1, 1, 1, %5, %5, %5, "
        "1, 1, 106, 106, 1, %5, %5, %5, 1, 1, 1)");
    const auto slip = [&](int id, const QString& date, const std::vector<const char*>& amounts) {
        goldco.execute(
            u"INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES (%1, 3, 3, #%2#, 2)"_qs
                .arg(id)
                .arg(date));
        for (size_t i = 0; i < amounts.size(); ++i)
            goldco.execute(line.arg(id)
                               .arg(i + 1)
                               .arg(date)
                               .arg(date.left(7).remove(u'/'))
                               .arg(QString::fromLatin1(amounts[i])));
    };
    slip(31, u"2024/08/20"_qs, {"0.1", "0.2", "1234.5678", "1"});
    slip(32, u"2024/09/10"_qs, {"1000"});
    const auto balances = [&](const QString& day) {
        std::vector<double> found;
        jet::Query q = gLocalConnection->database().query(
            u"SELECT 残高 FROM T_帳面表示データ WHERE 行タイプ = 0 AND 日付 = #%1# ORDER BY 順番"_qs.arg(
                day));
        while (q.next()) found.push_back(vb::CDbl(q.value(0)));
        return found;
    };
    for (const int16_t oneByOne : {0, 1}) {
        SCOPED_TRACE(oneByOne);
        検索条件DataType r = august(100, 100);
        r.個別表示 = oneByOne;
        r.税抜税込 = 2;
        ASSERT_EQ(runLedger(r), QString());
        EXPECT_EQ(balances(u"2024/08/20"_qs),
                  (std::vector<double>{469000.1, 469000.3, 470234.8678, 470235.8678}));
        r.日付From = vb::Variant::date(QDate(2024, 9, 1));
        r.日付To = vb::Variant::date(QDate(2024, 9, 30));
        ASSERT_EQ(runLedger(r), QString());
        const std::vector<残高行> carried = references(u"帳簿No = 3 AND 主科目の順番 = 100"_qs);
        ASSERT_EQ(carried.size(), 1u);
        EXPECT_NE(carried[0].開始残高, std::round(carried[0].開始残高));
        const std::vector<double> september = balances(u"2024/09/10"_qs);
        ASSERT_EQ(september.size(), 1u);
        EXPECT_NEAR(september[0], carried[0].開始残高 + 1000, 1e-6);
    }
}

// Runs a native statement on the local file just before the display rows are made.
class WritingBeforeStep6 : public CB伝票検索 {
public:
    explicit WritingBeforeStep6(QString sql) : sql(std::move(sql)) {}
    const QString sql;

protected:
    QString sf帳面_6表示データの作成() override {
        gLocalConnection->database().executeNative(sql);
        return CB伝票検索::sf帳面_6表示データの作成();
    }
};

// A display row is tied to every reference row of its account, and keeps the balance of the last
// of them: a second reference row of 現金 carrying 1,000 more before the period shows every
// running balance 1,000 more; a reference row of another account, or one without account, ties
// none of 現金's rows.
TEST_F(LedgerStepsTest, RunningBalancesFollowEveryReferenceRowOfTheAccount) {
    const QString copy = QStringLiteral(
        "INSERT INTO T_残高参照 (帳簿No, 部門の順番, 部門名, 主科目の順番, 主科目名, 貸借区分, "
        "副科目のコード, "
        "副科目名, 主副コード, 開始残高, 借方, 貸方, 残高) SELECT 帳簿No, 部門の順番, 部門名, %1, 主科目名, "
        "貸借区分, 副科目のコード, 副科目名, 主副コード, 開始残高, 借方, 貸方, 残高 + 1000 FROM T_残高参照 "
        "WHERE 帳簿No = 3 AND 主科目の順番 = 100;");
    struct Case {
        QString account;  // the second reference row's 主科目の順番
        double more;
    };
    const Case cases[] = {{u"主科目の順番"_qs, 1000}, {u"101"_qs, 0}, {u"Null"_qs, 0}};
    for (const int16_t oneByOne : {0, 1}) {
        検索条件DataType r = ledger(kStart, kEnd, 100, 100);
        r.個別表示 = oneByOne;
        r.税抜税込 = 2;
        ASSERT_EQ(runLedger(r), QString());
        const std::vector<帳面行> plain = rows(u"主科目の順番 = 100 AND 行タイプ = 0"_qs);
        ASSERT_GE(plain.size(), 2u);
        const std::vector<残高行> reference = references(u"帳簿No = 3 AND 主科目の順番 = 100"_qs);
        ASSERT_EQ(reference.size(), 1u);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << oneByOne << " " << qPrintable(c.account));
            WritingBeforeStep6 adding(copy.arg(c.account));
            ASSERT_EQ(runLedger(r, 3, &adding), QString());
            std::vector<帳面行> expected = plain;
            for (帳面行& row : expected) row.残高 += c.more;
            EXPECT_EQ(rows(u"主科目の順番 = 100 AND 行タイプ = 0"_qs), expected);
            // Each reference row sums every row of the account onto its own balance.
            std::vector<残高行> sums = reference;
            if (c.more != 0)
                sums.push_back({reference[0].開始残高 + c.more, reference[0].借方, reference[0].貸方,
                                reference[0].残高 + c.more});
            std::vector<残高行> found = references(u"帳簿No = 3 AND 主科目の順番 = 100"_qs);
            std::sort(found.begin(), found.end(),
                      [](const 残高行& a, const 残高行& b) { return a.残高 < b.残高; });
            EXPECT_EQ(found, sums);
        }
    }
}

// A description typed by the user is bound, quote and wildcard characters included.
TEST_F(LedgerStepsTest, DescriptionIsBound) {
    goldco.execute(u"UPDATE T_仕訳伝票明細 SET 摘要 = 'O''Neil 50%' WHERE ID = 9"_qs);
    検索条件DataType r = ledger(kStart, kEnd, 100, 100);
    r.摘要文 = u"'Neil 50%"_qs;
    r.摘要条件 = 1;
    ASSERT_EQ(runLedger(r), QString());
    EXPECT_EQ(lines(100), (std::vector<帳面行>{{0, u"09/30"_qs, {}, 5000, 0, 485000}}));
}

// A line's note colour (付箋: 1 red, 2 blue, 3 both) marks both rows of a line in the ledger;
// no colour, another number or none at all marks nothing.
TEST_F(LedgerStepsTest, NoteMarksFollowTheLinesNoteColour) {
    struct Case {
        const char* note;
        const char16_t *red, *blue;
    };
    const Case cases[] = {{"Null", u"", u""}, {"0", u"", u""},   {"1", u"★", u""},
                          {"2", u"", u"★"},   {"3", u"★", u"★"}, {"4", u"", u""}};
    int id = 30;
    for (const Case& c : cases) {
        entry({id, "2024/08/12", 1, 1, 2, 1, 100});
        goldco.execute(QStringLiteral("UPDATE T_仕訳伝票明細 SET 付箋 = %1 WHERE ID = %2")
                           .arg(QString::fromLatin1(c.note))
                           .arg(id++));
    }
    ASSERT_EQ(runLedger(august(1, 9999)), QString());
    id = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        jet::Query q = gLocalConnection->database().query(
            QStringLiteral("SELECT 付箋赤, 付箋青 FROM T_帳面表示データ WHERE ID = %1").arg(id++));
        int found = 0;
        while (q.next()) {
            ++found;
            EXPECT_EQ(vb::CStr(q.value(0)), QString::fromUtf16(c.red));
            EXPECT_EQ(vb::CStr(q.value(1)), QString::fromUtf16(c.blue));
        }
        EXPECT_EQ(found, 2);
    }
}

// Rewrites one display row of the account (100 with its own amount, or 5 more) before the balance
// step, as anything written between the display rows and the balances would.
// Adds to the debit of 現金's first display row with a debit just before the balance step: through
// the program's own connection, or by another program that writes the local file and commits.
class WritingBeforeStep7 : public CB伝票検索 {
public:
    WritingBeforeStep7(int more, bool otherProgram) : more(more), otherProgram(otherProgram) {}
    const int more;
    const bool otherProgram;

protected:
    QString sf帳面_7残高計算() override {
        const QString update =
            u"UPDATE T_帳面表示データ SET 借方金額 = 借方金額 + %1 WHERE rowid = (SELECT min(rowid) FROM "
            "T_帳面表示データ WHERE 主科目の順番 = 100 AND 借方金額 <> 0)"_qs.arg(more);
        if (!otherProgram) {
            gLocalConnection->database().executeNative(update);
        } else {
            QProcess writer;
            writer.setProcessChannelMode(QProcess::ForwardedChannels);
            writer.start(QStringLiteral(LOCAL_WRITER), {gLocalConnection->database().path(), update});
            EXPECT_TRUE(writer.waitForFinished(60000));
            EXPECT_EQ(writer.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(writer.exitCode(), 0);
        }
        return CB伝票検索::sf帳面_7残高計算();
    }
};

// Every reference row and display row as SQLite holds it, each value with its storage class (5
// and 5.0 differ). The display rows are listed in an order of their own: the order they are
// written in follows the index that found their lines, and every reader orders them itself.
QStringList heldRows() {
    QStringList found;
    jet::Query q = gLocalConnection->database().queryNative(
        u"SELECT 帳簿No || '|' || quote(部門の順番) || '|' || quote(主科目の順番) || '|' || "
        "quote(主副コード) || '|' || quote(開始残高) || '|' || quote(借方) || '|' || quote(貸方) || '|' "
        "|| quote(残高) FROM T_残高参照 ORDER BY rowid"_qs);
    while (q.next()) found << vb::CStr(q.value(0));
    jet::Query d = gLocalConnection->database().queryNative(
        u"SELECT 行タイプ || '|' || quote(日付) || '|' || quote(部門の順番) || '|' || quote(主科目の順番) "
        "|| '|' || quote(主副コード) || '|' || quote(相手主科目) || '|' || quote(借方金額) || '|' || "
        "quote(貸方金額) || '|' || quote(残高) AS 行 FROM T_帳面表示データ ORDER BY 行"_qs);
    while (d.next()) found << vb::CStr(d.value(0));
    return found;
}

// The reference rows' balances and the month and cumulative rows are the display rows' amounts as
// they stand when the balance step runs: the same whether the steps sum them themselves (a row
// rewritten before the balance step, even to the same amount) or take the sums made with the
// running balances (nothing written since), for the year, a quarter and months without the lines
// with fractions of 2 September, a department range and list, a sub-account and entries one by
// one; a row that changed before the balance step counts as it then is.
TEST_F(LedgerStepsTest, ReferenceBalancesSumTheRowsAsTheyStand) {
    goldco.execute(
        u"INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES (23, 3, 3, #2024/09/02#, 2)"_qs);
    for (const char* amount : {"0.1", "0.2", "1234.5678"})
        goldco.execute(
            u"INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 月度, 伝票タイプ, 仕訳タイプ, 削除, グループ順番, "
            "借方主科目ID, 借方部門ID, 借方税抜金額, 借方税込金額, 借方入力金額, 借方N税抜, 借方N税込, "
            "借方の相手主科目ID, 貸方主科目ID, 貸方部門ID, 貸方税抜金額, 貸方税込金額, 貸方入力金額, "
            "貸方N税抜, 貸方N税込, 貸方の相手主科目ID) VALUES (23, 1, #2024/09/02#, 202409, 3, 3, 2, 1, "
            "1, 1, %1, %1, %1, 1, 1, 106, 106, 1, %1, %1, %1, 1, 1, 1)"_qs.arg(QString::fromLatin1(amount)));
    std::vector<検索条件DataType> records = {ledger(kStart, kEnd, 100, 999),
                                             ledger(QDate(2024, 7, 1), QDate(2024, 9, 30), 100, 200),
                                             ledger(kStart, QDate(2024, 8, 31), 100, 999)};
    検索条件DataType r = ledger(kStart, kEnd, 100, 100);
    r.部門From = vb::Variant(3), r.部門To = vb::Variant(4);
    records.push_back(r);
    r.部門From = r.部門To = vb::Variant::null();
    r.部門リスト = {vb::Variant(3), vb::Variant(0), vb::Variant(4)};
    records.push_back(r);
    r = ledger(QDate(2024, 5, 1), QDate(2024, 7, 31), 131, 131);
    r.副科目From = vb::Variant(1), r.副科目To = vb::Variant(1);
    r.主副コードFrom = vb::Variant(u"01310001"_qs), r.主副コードTo = vb::Variant(u"01310001"_qs);
    records.push_back(r);
    r = ledger(kStart, QDate(2024, 8, 31), 100, 200);
    r.個別表示 = 1;
    records.push_back(r);
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(runLedger(records[i]), QString());
        const QStringList kept = heldRows();
        WritingBeforeStep7 rewriting(0, false);
        ASSERT_EQ(runLedger(records[i], 3, &rewriting), QString());
        EXPECT_EQ(heldRows(), kept);
    }
    // 現金 (借+) over the months without fractions, its first debit row 5 more.
    ASSERT_EQ(runLedger(records[2]), QString());
    const std::vector<残高行> before = references(u"帳簿No = 3 AND 主科目の順番 = 100"_qs);
    ASSERT_EQ(before.size(), 1u);
    const auto cumulative = [&] { return rows(u"主科目の順番 = 100 AND 行タイプ = 2"_qs); };
    const std::vector<帳面行> total = cumulative();
    ASSERT_EQ(total.size(), 1u);
    for (const bool otherProgram : {false, true}) {
        SCOPED_TRACE(otherProgram);
        WritingBeforeStep7 adding(5, otherProgram);
        ASSERT_EQ(runLedger(records[2], 3, &adding), QString());
        EXPECT_EQ(cumulative(), (std::vector<帳面行>{{2, total[0].日付, total[0].相手主科目,
                                                      total[0].借方 + 5, total[0].貸方, total[0].残高}}));
        EXPECT_EQ(
            references(u"帳簿No = 3 AND 主科目の順番 = 100"_qs),
            (std::vector<残高行>{{before[0].開始残高, before[0].借方, before[0].貸方, before[0].残高 + 5}}));
    }
}

// The lines before the period and in it are found through the accounts' indexes when the accounts
// have fewer lines than those dates, else through the date index: either way every figure is the
// same. Deleted lines tip the counts without being figures: first of 雑収入 dated before and in the
// period (the accounts' indexes), then of the ledgers' accounts dated after the year (the dates').
TEST_F(LedgerStepsTest, TheIndexThatFindsTheLinesLeavesTheFigures) {
    std::vector<検索条件DataType> records = {ledger(QDate(2024, 7, 1), kEnd, 100, 100)};
    検索条件DataType r = records[0];
    r.部門From = vb::Variant(3), r.部門To = vb::Variant(4);
    records.push_back(r);
    r = ledger(QDate(2024, 7, 1), kEnd, 131, 131);
    r.副科目From = vb::Variant(1), r.副科目To = vb::Variant(1);
    r.主副コードFrom = vb::Variant(u"01310001"_qs), r.主副コードTo = vb::Variant(u"01310001"_qs);
    records.push_back(r);
    r = ledger(QDate(2024, 7, 1), QDate(2024, 9, 30), 100, 200);
    r.個別表示 = 1;
    records.push_back(r);
    const auto held = [&] {
        std::vector<QStringList> found;
        for (const 検索条件DataType& record : records) {
            EXPECT_EQ(runLedger(record), QString());
            found.push_back(heldRows());
        }
        return found;
    };
    const std::vector<QStringList> figures = held();
    // Doubles the lines of the file, the copies deleted, on the accounts and date given.
    const auto deletedCopies = [&](int times, int debit, int credit, const QString& date) {
        for (int i = 0; i < times; ++i)
            goldco.execute(
                u"INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 月度, 伝票タイプ, 仕訳タイプ, 削除, "
                u"借方主科目ID, "
                "貸方主科目ID, 借方税抜金額, 借方税込金額, 借方入力金額, 貸方税抜金額, 貸方税込金額, "
                "貸方入力金額) "
                "SELECT ID, 順番, #%1#, 月度, 伝票タイプ, 仕訳タイプ, 1, %2, %3, 7, 7, 7, 7, 7, 7 FROM "
                "T_仕訳伝票明細"_qs.arg(date)
                    .arg(debit)
                    .arg(credit));
    };
    const int 雑収入 = 106, 現金 = 1;
    deletedCopies(5, 雑収入, 雑収入, u"2024/05/10"_qs);
    deletedCopies(1, 雑収入, 雑収入, u"2024/08/10"_qs);
    EXPECT_EQ(held(), figures);
    const int account131 =
        vb::CLng(goldco.scalar(u"SELECT 主科目ID FROM T_主科目 WHERE 主科目の順番 = 131"_qs));
    deletedCopies(2, 現金, account131, u"2025/04/15"_qs);
    EXPECT_EQ(held(), figures);
}

// Deleted lines of 現金 in August that the copy of its groups' lines reads through the account's
// index, without a row among them, and that its count passes over: the progress hears of that work
// while it goes on, and the rows are those of the run without them.
TEST_F(LedgerStepsTest, TheProgressHearsOfTheCopysWorkWithoutRows) {
    groupSlip();
    検索条件DataType r = august(100, 100);
    r.個別表示 = 1;
    bar.countRows = true;
    ASSERT_EQ(runLedger(r), QString());
    const QStringList figures = heldRows();
    const std::vector<int32_t> counts = bar.counts;
    const int 現金 = 1;
    // Doubled twelve times over: some 4,000 times the file's lines.
    for (int i = 0; i < 12; ++i)
        goldco.execute(
            u"INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 月度, 伝票タイプ, 仕訳タイプ, 削除, グループ順番, "
            "借方主科目ID, 貸方主科目ID, 借方N税込, 貸方N税込, 借方入力金額, 貸方入力金額) SELECT ID, 順番, "
            "#2024/08/15#, 202408, 伝票タイプ, 仕訳タイプ, 1, 1, %1, %1, 3, 3, 7, 7 FROM T_仕訳伝票明細"_qs
                .arg(現金));
    bar = Bar();
    bar.countRows = true;
    ASSERT_EQ(runLedger(r), QString());
    EXPECT_GT(bar.busy, 0);
    EXPECT_EQ(bar.counts, counts);
    EXPECT_EQ(heldRows(), figures);
}

// The balance carried into a period is the movement of the year before it: every reference row of a
// ledger from July or from November closes at the year's balance, for one account, a range of
// accounts, a department range and list, a sub-account and entries one by one, with a fraction of a
// yen before the period.
TEST_F(LedgerStepsTest, BalancesCarriedInCloseAtTheYearsBalance) {
    const int 現金 = 1, 雑収入 = 106, 東店 = 3;
    entry({24, "2024/06/03", 現金, 東店, 雑収入, 東店, 0});
    goldco.execute(
        u"UPDATE T_仕訳伝票明細 SET 借方入力金額 = 0.25, 借方税抜金額 = 0.25, 借方税込金額 = 0.25, "
        "貸方入力金額 = 0.25, 貸方税抜金額 = 0.25, 貸方税込金額 = 0.25 WHERE ID = 24"_qs);
    // The ranges hold the tax accounts, whose tax before the period counts in every run but shows
    // as lines of the period in a tax-exclusive run only: they are asked for tax-exclusive.
    std::vector<検索条件DataType> records = {ledger(kStart, kEnd, 100, 100), ledger(kStart, kEnd, 100, 999)};
    records[1].税抜税込 = 1;
    検索条件DataType r = records[0];
    r.部門From = vb::Variant(3), r.部門To = vb::Variant(4);
    records.push_back(r);
    r.部門From = r.部門To = vb::Variant::null();
    r.部門リスト = {vb::Variant(3), vb::Variant(0), vb::Variant(4)};
    records.push_back(r);
    r = ledger(kStart, kEnd, 131, 131);
    r.副科目From = vb::Variant(1), r.副科目To = vb::Variant(1);
    r.主副コードFrom = vb::Variant(u"01310001"_qs), r.主副コードTo = vb::Variant(u"01310001"_qs);
    records.push_back(r);
    r = ledger(kStart, kEnd, 100, 200);
    r.個別表示 = 1;
    r.税抜税込 = 1;
    records.push_back(r);
    const auto closing = [&](const std::vector<残高行>& rows) {
        std::vector<double> found;
        for (const 残高行& row : rows) found.push_back(row.残高);
        return found;
    };
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(runLedger(records[i]), QString());
        const std::vector<残高行> year = references(u"帳簿No = 3"_qs);
        ASSERT_FALSE(year.empty());
        for (const QDate from : {QDate(2024, 7, 1), QDate(2024, 11, 1)}) {
            SCOPED_TRACE(qPrintable(from.toString(Qt::ISODate)));
            検索条件DataType later = records[i];
            later.日付From = vb::Variant::date(from);
            ASSERT_EQ(runLedger(later), QString());
            const std::vector<残高行> carried = references(u"帳簿No = 3"_qs);
            EXPECT_EQ(closing(carried), closing(year));
            EXPECT_NE(carried, year);
        }
    }
}

// The balance step removes every row without amount on either side, beside the rows with amounts
// of the same account: a line of 0 of an account with its reference row (a row with a movement of
// 0), and one of an account whose balance rows are all disabled, which has no reference row and so
// no movement at all.
TEST_F(LedgerStepsTest, RowsWithoutAmountAreRemoved) {
    const int 現金 = 1, 売上高 = 67, 雑収入 = 106, 本社 = 1;
    goldco.execute(u"UPDATE T_主科目残高 SET Enabled = 2 WHERE 主科目ID = 106"_qs);
    struct Case {
        const char* what;
        const char* account;
        Entry withAmount, withoutAmount;
        int references;
    };
    const Case cases[] = {
        {"with its reference row",
         "現金",
         {19, "2024/08/05", 現金, 本社, 売上高, 本社, 1000},
         {20, "2024/08/06", 現金, 本社, 売上高, 本社, 0},
         1},
        {"without reference row",
         "雑収入",
         {21, "2024/08/07", 雑収入, 本社, 売上高, 本社, 500},
         {22, "2024/08/08", 雑収入, 本社, 売上高, 本社, 0},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        entry(c.withAmount);
        entry(c.withoutAmount);
        const int order = orderOf(QString::fromUtf8(c.account));
        ASSERT_EQ(runLedger(august(order, order)), QString());
        ASSERT_EQ(count(u"帳簿No = 3"_qs, u"T_残高参照"_qs), c.references);
        EXPECT_EQ(
            count(QStringLiteral("行タイプ = 0 AND ID = %1").arg(c.withAmount.id), u"T_帳面表示データ"_qs),
            1);
        EXPECT_EQ(
            count(u"行タイプ = 0 AND Nz(借方金額,0) = 0 AND Nz(貸方金額,0) = 0"_qs, u"T_帳面表示データ"_qs),
            0);
    }
}

class FailingStep4 : public CB伝票検索 {
protected:
    QString sf帳面_4集計期間までの残高の設定() override { return u"step4\t-1\tbroken\n"_qs; }
};

// A step whose writes cannot be committed: its transaction is ended behind the step's back.
class FailingCommit : public CB伝票検索 {
protected:
    QString sf帳面_9合計行の残高削除() override {
        jet::Database& local = gLocalConnection->database();
        ledger::Writes writes(local);
        local.executeNative(u"COMMIT"_qs);
        return QString();
    }
};

// A commit that fails after the step made its result fails the run with the commit's error and
// the driver's line, not a run reported as done.
TEST_F(LedgerStepsTest, FailedCommitFailsTheRun) {
    FailingCommit failing;
    const QString result = runLedger(ledger(kStart, kEnd, 100, 100), 3, &failing);
    EXPECT_TRUE(result.startsWith(u"CommitTrans\t"_qs)) << qPrintable(result);
    EXPECT_TRUE(result.endsWith(u"| sf帳面_1表示\t-1\tsf帳面_9合計行の残高削除 Err\n"_qs))
        << qPrintable(result);
    EXPECT_EQ(ledger::takeFailedCommit(), QString());
    EXPECT_EQ(runLedger(ledger(kStart, kEnd, 100, 100)), QString());
}

// The driver: a failing step ends the run with its text and the driver's line; a cancelled copy
// returns "Cancel" with the bar at 4 and the previous display rows; nothing to show is "RecordSet is
// Empty"; the rows of another kind stay.
TEST_F(LedgerStepsTest, DriverOutcomes) {
    FailingStep4 failing;
    EXPECT_EQ(runLedger(ledger(kStart, kEnd, 100, 100), 3, &failing),
              u"step4\t-1\tbroken\n| sf帳面_1表示\t-1\tsf集計期間までの残高の設定 Err\n"_qs);
    EXPECT_EQ(bar.value, 3);

    ASSERT_EQ(runLedger(ledger(kStart, kEnd, 100, 100)), QString());
    const int shown = count(u"1=1"_qs, u"T_帳面表示データ"_qs);
    bar.cancel = true;
    EXPECT_EQ(runLedger(ledger(kStart, kEnd, 121, 121)), CB伝票検索::kCancel);
    EXPECT_EQ(bar.value, 4);
    EXPECT_EQ(count(u"主科目の順番 = 100"_qs, u"T_帳面表示データ"_qs), shown);
    bar.cancel = false;

    EXPECT_EQ(runLedger(ledger(kStart, kEnd, 9990, 9999)), CB伝票検索::kEmpty);
    EXPECT_EQ(bar.value, 9);

    ASSERT_EQ(runLedger(ledger(kStart, kEnd, 100, 100)), QString());
    ASSERT_EQ(runLedger(ledger(kStart, kEnd, 121, 121, 6)), QString());
    EXPECT_EQ(count(u"帳簿No = 3 AND 主科目の順番 = 100"_qs, u"T_残高参照"_qs), 1);
    EXPECT_EQ(count(u"帳簿No = 6 AND 主科目の順番 = 121"_qs, u"T_残高参照"_qs), 1);
    EXPECT_EQ(count(u"主科目の順番 <> 121"_qs, u"T_帳面表示データ"_qs), 0);
}

// Counter-account conditions: a line of the ledger's account shows when the counter of its own side
// falls in the ranges, within the period, live, as other lines do; never because the account itself
// (or its department) falls in them, nor because of a line of another side, date or account.
TEST_F(LedgerStepsTest, CounterConditionsTestEachRowsOwnCounter) {
    const int 現金 = 1, 売上高 = 67, 雑収入 = 106, 本社 = 1, 東店 = 2;
    const Entry entries[] = {
        {19, "2024/08/05", 現金, 本社, 売上高, 本社, 1000},    // debit row against 売上高
        {20, "2024/06/05", 売上高, 本社, 現金, 本社, 3000},    // before the period
        {21, "2024/08/07", 売上高, 本社, 現金, 本社, 4000},    // credit row against 売上高
        {22, "2024/08/08", 現金, 本社, 雑収入, 本社, 500},     // against another account
        {23, "2024/08/09", 現金, 本社, 売上高, 本社, 700, 1},  // a deleted line
        {24, "2024/08/12", 現金, 東店, 売上高, 本社, 800},     // 現金 of 東店 against 本社
        {25, "2024/08/13", 現金, 本社, 売上高, 東店, 900},     // against 売上高 of 東店
        {26, "2024/09/05", 雑収入, 本社, 売上高, 本社, 600},   // another account's line
    };
    for (const Entry& e : entries) entry(e);
    const int cash = orderOf(u"現金"_qs), sales = orderOf(u"売上高"_qs);
    const int eastStore = vb::CLng(goldco.scalar(u"SELECT 順番 FROM T_部門 WHERE 名 = '東店'"_qs));
    const vb::Variant none = vb::Variant::null();
    const 帳面行 sales1000{0, u"08/05"_qs, u"売上高"_qs, 1000, 0, kNull},
        sales4000{0, u"08/07"_qs, u"売上高"_qs, 0, 4000, kNull},
        sales800{0, u"08/12"_qs, u"売上高"_qs, 800, 0, kNull},
        sales900{0, u"08/13"_qs, u"売上高"_qs, 900, 0, kNull};
    struct Case {
        const char* what;
        vb::Variant accountFrom, accountTo, departmentFrom, departmentTo;
        std::vector<帳面行> expected;
    };
    const Case cases[] = {
        {"counter 売上高", sales, sales, none, none, {sales1000, sales4000, sales800, sales900}},
        {"counter 現金, the ledger's own account", cash, cash, none, none, {}},
        {"counter department 東店", none, none, eastStore, eastStore, {sales900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        検索条件DataType r = august(cash, cash);
        r.相手条件 = 1;
        r.相手主科目From = c.accountFrom, r.相手主科目To = c.accountTo;
        r.相手部門From = c.departmentFrom, r.相手部門To = c.departmentTo;
        ASSERT_EQ(runLedger(r), QString());
        EXPECT_EQ(lines(cash), c.expected);
    }
}

// A run with counter-account conditions computes no balances, and the tax flags of the engine's
// previous run do not carry over into it.
TEST_F(LedgerStepsTest, CounterConditionsResetTheTaxFlags) {
    const int input = orderOf(u"仮払消費税"_qs);
    CB伝票検索 engine;
    ASSERT_EQ(runLedger(ledger(QDate(2024, 7, 1), kEnd, input, input), 3, &engine), QString());
    ASSERT_TRUE(engine.仮払消費税あり);
    検索条件DataType r = ledger(QDate(2024, 7, 1), kEnd, 100, input);
    r.相手条件 = 1;
    r.相手主科目From = vb::Variant(500), r.相手主科目To = vb::Variant(999);
    runLedger(r, 3, &engine);
    EXPECT_FALSE(engine.仮払消費税あり);
    EXPECT_EQ(count(u"帳簿No = 3 AND (開始残高 <> 0 Or 残高 <> 0)"_qs, u"T_残高参照"_qs), 0);
}

}  // namespace
