// The runs around the steps: their failure texts byte for byte, the stop of the month-by-month run,
// the names the statement run borrows, the clauses, the rate conversion and the section cut.
#include "client/engine/I進捗.h"
#include "tests/client/trialbalance/TrialBalanceFixture.h"
#include "tests/support/Goldco.h"

namespace {

// An engine whose steps can be made to answer a text of the test's choice.
class ScriptedEngine : public CB伝票検索 {
public:
    using CB伝票検索::sf試算表_レート変換する;
    // An empty map leaves every step real. The keys are the digits in the step names: "3", "4",
    // "6" and "7".
    std::map<QString, QString> answers;  // step name -> its answer
    std::vector<QString> called;

protected:
    // Notes the step before looking up its answer, so a step that is made to fail still ends up
    // last in `called`. A scripted answer replaces the step altogether: `real` is not invoked and
    // the tables stay as the steps before left them.
    QString answer(const QString& step, const std::function<QString()>& real) {
        called.push_back(step);
        const auto it = answers.find(step);
        return it == answers.end() ? real() : it->second;
    }
    QString sf試算表_3データの取得() override {
        // The base class is named explicitly because an unqualified call would dispatch back to
        // this override and never end.
        return answer(u"3"_qs, [&] { return CB伝票検索::sf試算表_3データの取得(); });
    }
    QString sf試算表_4集計期間までの残高の設定() override {
        return answer(u"4"_qs, [&] { return CB伝票検索::sf試算表_4集計期間までの残高の設定(); });
    }
    QString sf試算表_6集計期間の残高の設定() override {
        return answer(u"6"_qs, [&] { return CB伝票検索::sf試算表_6集計期間の残高の設定(); });
    }
    QString sf試算表_7集計結果の取得() override {
        return answer(u"7"_qs, [&] { return CB伝票検索::sf試算表_7集計結果の取得(); });
    }
};

// With the defaults no rate conversion is asked for and the run is never told to stop.
struct Host : I試算表Host {
    int16_t rate = 0;
    int stopAt = -1;  // the test (0-based) from which on the run is asked to stop
    // Mutable because 集計中断 is const and still has to count how often it was asked.
    mutable int tests = 0;
    int16_t レート変換する() const override { return rate; }
    // With stopAt = 3 the tests 0, 1 and 2 answer false and the fourth answers true. The count
    // keeps rising, so every later test answers true as well. A negative stopAt short-circuits and
    // counts nothing.
    bool 集計中断() const override { return stopAt >= 0 && tests++ >= stopAt; }
};

class RunTest : public TrialBalanceTest {
public:
    void SetUp() override {
        TrialBalanceTest::SetUp();
        company.makeCurrent();
        ASSERT_EQ(sfSetUDT(), QString());
    }
    // Statement kinds 7 and 9 use condition slot 6, the other kinds slot 3. The record has to be
    // in its slot before 条件データ(n) and sfデータ作成 are called. The host is set on each call, so an
    // engine used again without one drops the host of its earlier run.
    QString runWith(ScriptedEngine& engine, 検索条件DataType r, Host* host = nullptr) {
        const int16_t n = r.出力種別 == 7 || r.出力種別 == 9 ? 6 : 3;
        *df検索条件(n) = r;
        engine.setTrialBalanceHost(host);
        engine.条件データ(n);
        return engine.sfデータ作成();
    }
    static 検索条件DataType year(int16_t kind = 4) {
        return record(kind, QDate(2024, 4, 1), QDate(2025, 3, 31));
    }
    // One line of the error text: the run's name, -1 and the step's name, parted by tabs and
    // closed by a newline.
    static QString own(const QString& run, const QString& step) {
        return run + u"\t-1\t"_qs + step + u"\n"_qs;
    }
    Goldco company;
};

TEST_F(RunTest, AFailingStepEndsTheRunWithItsLineAndTheErrorLine) {
    // The order of the parts depends on the run. Kinds 4 and 8 give the step's own text "T" first,
    // then the step's line, then the general error line; the statement run of kind 7 gives them in
    // reverse, with "T" last.
    const struct {
        int16_t kind;
        QString step, expected;
    } cases[] = {
        {4, u"3"_qs,
         u"T| "_qs + own(u"sf試算表_1表示"_qs, u"sf試算表_3データの取得 Err"_qs) + u"| "_qs +
             own(u"sf試算表_1表示"_qs, u"エラー発生"_qs)},
        {8, u"6"_qs,
         u"T| "_qs + own(u"sf試算表の推移表_1表示"_qs, u"sf試算表_6集計期間の残高の設定 Err"_qs) + u"| "_qs +
             own(u"sf試算表の推移表_1表示"_qs, u"エラー発生"_qs)},
        {7, u"4"_qs,
         own(u"sf決算書_1表示"_qs, u"エラー発生"_qs) + u"| "_qs +
             own(u"sf決算書_1表示"_qs, u"sf試算表_4集計期間までの残高の設定 Err"_qs) + u"| T"_qs},
    };
    for (const auto& c : cases) {
        ScriptedEngine engine;
        engine.answers[c.step] = u"T"_qs;
        EXPECT_EQ(runWith(engine, year(c.kind)), c.expected) << c.kind;
        EXPECT_EQ(engine.called.back(), c.step) << "no step after the failing one";
    }
}

TEST_F(RunTest, MonthByMonthTreatsAnEmptyCopyAsAFailure) {
    ScriptedEngine engine;
    engine.answers[u"7"_qs] = CB伝票検索::kEmpty;
    EXPECT_EQ(runWith(engine, year(8)),
              u"RecordSet is Empty| "_qs +
                  own(u"sf試算表の推移表_1表示"_qs, u"sf試算表_7集計結果の取得 Err"_qs) + u"| "_qs +
                  own(u"sf試算表の推移表_1表示"_qs, u"エラー発生"_qs));
    ScriptedEngine periodOnly;
    periodOnly.answers[u"7"_qs] = CB伝票検索::kEmpty;
    EXPECT_EQ(runWith(periodOnly, year(4)), CB伝票検索::kEmpty) << "the trial balance of a period accepts it";
}

// The marker row put into T_試算表 shows whether the result was touched: a run that got as far as
// replacing the result would remove it. Stopping at the first test lets no step start; stopping at
// the fourth lets exactly one step run. Neither leaves an error text, unlike a failing step.
TEST_F(RunTest, MonthByMonthStopsBetweenStepsWithoutText) {
    gLocalConnection->execute(u"INSERT INTO T_試算表 (主科目の順番) VALUES (1)"_qs);
    for (const int stopAt : {0, 3}) {
        ScriptedEngine engine;
        Host host;
        host.stopAt = stopAt;
        EXPECT_EQ(runWith(engine, year(8), &host), QString());
        EXPECT_EQ(engine.called.size(), stopAt == 0 ? 0u : 1u);
        EXPECT_EQ(count(u"主科目の順番 = 1"_qs), 1) << "the previous result stays";
    }
}

TEST_F(RunTest, StatementRunHandsTheNamesBackAfterAFailure) {
    // Names in the form of an earlier trial balance's work tables. The statement run has to return
    // them even when step 6 fails halfway, or the next trial balance would work on the statement's
    // tables.
    g試算表テーブル名 = u"T_試算表_w1_1"_qs;
    g試算表仕訳データテーブル名 = u"T_試算表仕訳データ_w1_2"_qs;
    ScriptedEngine engine;
    engine.answers[u"6"_qs] = u"T"_qs;
    EXPECT_TRUE(runWith(engine, year(9)).endsWith(u"| T"_qs));
    EXPECT_EQ(g試算表テーブル名, u"T_試算表_w1_1"_qs);
    EXPECT_EQ(g試算表仕訳データテーブル名, u"T_試算表仕訳データ_w1_2"_qs);
    EXPECT_TRUE(g決算書テーブル名.startsWith(u"T_試算表_w"_qs));
    const QString made = g決算書テーブル名;
    ScriptedEngine again;
    EXPECT_EQ(runWith(again, year(9)), QString());
    EXPECT_EQ(g決算書テーブル名, made) << "a second run reuses the tables";
}

// The bounds n to m of 仕訳タイプ decide how the lines before the period are picked. In the case LE (4
// to 7) the brought-forward clause includes 1 July itself but only types below 4, while the period
// takes types from 4 on, so no line of that day counts in both. In LT (2 to 3) the strict date
// keeps the two apart. For 1 to 5 nothing is brought forward and both clauses are empty.
TEST_F(RunTest, ClausesByCase) {
    g会社.部門設定 = 1;
    // The name is only spliced into the clauses; no table J is opened, as the test builds the
    // texts without a run.
    g試算表仕訳データテーブル名 = u"J"_qs;
    const QString period =
        u" (T_仕訳伝票明細.日付 >=#2024/07/01# and T_仕訳伝票明細.日付 <=#2024/09/30#) and "
        "(T_仕訳伝票明細.削除=2) and (T_仕訳伝票明細.仕訳タイプ >= %1 and T_仕訳伝票明細.仕訳タイプ <= %2 ) "_qs;
    const QString workPeriod =
        u" ( J.日付>=#2024/07/01# and J.日付<=#2024/09/30# ) and (J.仕訳タイプ >= %1 and J.仕訳タイプ <= %2) "_qs;
    const struct {
        const char* name;
        int16_t n, m;
        QString data, before, dataPeriod, workPeriod;
    } cases[] = {
        {"ALL", 0, 0, u" (T_仕訳伝票明細.日付 <=#2024/09/30#) and (T_仕訳伝票明細.削除=2) "_qs,
         u"J.日付<#2024/07/01#"_qs, QString(), u"J.日付>=#2024/07/01#"_qs},
        {"ALL 1-7", 1, 7, u" (T_仕訳伝票明細.日付 <=#2024/09/30#) and (T_仕訳伝票明細.削除=2) "_qs,
         u"J.日付<#2024/07/01#"_qs, QString(), u"J.日付>=#2024/07/01#"_qs},
        {"LT", 2, 3,
         u" (T_仕訳伝票明細.日付 <#2024/07/01#)  and (T_仕訳伝票明細.削除=2)  and (T_仕訳伝票明細.仕訳タイプ <= 2 ) "_qs,
         u"J.日付<#2024/07/01#  and J.仕訳タイプ <= 2 "_qs, period.arg(2).arg(3), workPeriod.arg(2).arg(3)},
        {"LE", 4, 7,
         u" (T_仕訳伝票明細.日付 <=#2024/07/01#)  and (T_仕訳伝票明細.削除=2)  and (T_仕訳伝票明細.仕訳タイプ < 4 ) "_qs,
         u"J.日付<=#2024/07/01#  and J.仕訳タイプ < 4 "_qs, period.arg(4).arg(7), workPeriod.arg(4).arg(7)},
        {"1-5", 1, 5, QString(), QString(), period.arg(1).arg(5), workPeriod.arg(1).arg(5)},
    };
    for (const auto& c : cases) {
        auto r = record(4, QDate(2024, 7, 1), QDate(2024, 9, 30));
        r.仕訳タイプ = c.n, r.仕訳タイプTo = c.m;
        udt試算表条件 = r;
        CB伝票検索 engine;
        engine.条件データ(3);
        EXPECT_EQ(engine.sf条件文作成_試算表(), QString());
        EXPECT_EQ(engine.仕訳データ条件文, c.data) << c.name;
        EXPECT_EQ(engine.集計期間まで条件文, c.before) << c.name;
        EXPECT_EQ(engine.仕訳データ期間条件文, c.dataPeriod) << c.name;
        EXPECT_EQ(engine.集計期間条件文, c.workPeriod) << c.name;
        EXPECT_EQ(engine.部門条件文, QString()) << c.name;
    }
}

// A missing end repeats the start, so 3 gives 3 to 3. List entries not above 0 drop out, and a
// list with nothing left gives no term at all.
TEST_F(RunTest, DepartmentTermsOfRangeAndList) {
    g会社.部門設定 = 1;
    const struct {
        vb::Variant from, to;
        std::vector<vb::Variant> list;
        QString expected;
    } cases[] = {
        {2, 5, {}, u" (T_部門.順番 >= 2 and T_部門.順番 <= 5) "_qs},
        {3, vb::Variant::null(), {}, u" (T_部門.順番 >= 3 and T_部門.順番 <= 3) "_qs},
        {vb::Variant::null(), vb::Variant::null(), {3, 0, 7}, u" ( T_部門.順番 = 3 Or T_部門.順番 = 7) "_qs},
        {vb::Variant::null(), vb::Variant::null(), {0, -2}, QString()},
        {vb::Variant::null(), vb::Variant::null(), {}, QString()},
    };
    for (const auto& c : cases) {
        auto r = year();
        r.部門From = c.from, r.部門To = c.to, r.部門リスト = c.list;
        udt試算表条件 = r;
        CB伝票検索 engine;
        engine.条件データ(3);
        EXPECT_EQ(engine.sf条件文作成_試算表(), QString());
        EXPECT_EQ(engine.部門条件文, c.expected);
    }
    // In the full clause the department term is tested against both T_部門_1 and T_部門, joined by Or,
    // so a line is taken when either matches. The date and deletion terms stand in both branches.
    auto r = year();
    r.部門リスト = {3, 0, 7};
    udt試算表条件 = r;
    CB伝票検索 engine;
    engine.条件データ(3);
    engine.sf条件文作成_試算表();
    EXPECT_EQ(
        engine.仕訳データ条件文,
        u" (((T_仕訳伝票明細.日付 <=#2025/03/31#) and ( ( T_部門_1.順番 = 3 Or T_部門_1.順番 = 7) ) and "
        "(T_仕訳伝票明細.削除=2))  or ((T_仕訳伝票明細.日付 <=#2025/03/31#) and ( ( T_部門.順番 = 3 Or "
        "T_部門.順番 = 7) ) "
        "and (T_仕訳伝票明細.削除=2)) ) "_qs);
}

// 3 × 1.5 = 4.5 becomes 4, 5 × 1.5 = 7.5 becomes 8 and 1 × 1.5 = 1.5 becomes 2. Only the first
// tells this rounding from rounding half up, which would give 5. Null amounts stay Null instead of
// turning into 0.
TEST_F(RunTest, RateConversionRoundsHalfToEven) {
    gLocalConnection->execute(
        u"INSERT INTO T_試算表 (主科目の順番, 前月残高, 借方, 貸方, 当月残高, 残高) VALUES (1, 0, 3, 5, 0, 1)"_qs);
    gLocalConnection->execute(
        u"INSERT INTO T_試算表 (主科目の順番, 前月残高, 借方, 貸方, 当月残高, 残高) VALUES (2, NULL, NULL, NULL, NULL, NULL)"_qs);
    gレート = 1.5;
    ScriptedEngine engine;
    EXPECT_EQ(engine.sf試算表_レート変換する(), QString());
    jet::Query q =
        gLocalConnection->database().query(u"SELECT 借方, 貸方, 残高 FROM T_試算表 ORDER BY 主科目の順番"_qs);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(vb::CDbl(q.value(0)), 4);
    EXPECT_EQ(vb::CDbl(q.value(1)), 8);
    EXPECT_EQ(vb::CDbl(q.value(2)), 2);
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull() && q.value(1).isNull() && q.value(2).isNull());
}

TEST_F(RunTest, RateConversionRunsOnlyWhenAskedWithARateAboveZero) {
    // Sales of 418,000 double only in the first case; a rate of 0 or a host that does not ask
    // leaves them as they are.
    const struct {
        int16_t asked;
        double rate;
        double sales;
    } cases[] = {{1, 2, 836000}, {1, 0, 418000}, {0, 2, 418000}};
    for (const auto& c : cases) {
        gレート = c.rate;
        Host host;
        host.rate = c.asked;
        ScriptedEngine engine;
        ASSERT_EQ(runWith(engine, year(), &host), QString());
        EXPECT_EQ(cell(500).残高, c.sales);
    }
    gレート = 2;
    Host host;
    host.rate = 1;
    ScriptedEngine engine;
    // The conversion itself succeeds with an empty text, which must not replace the copy's answer.
    engine.answers[u"7"_qs] = CB伝票検索::kEmpty;
    EXPECT_EQ(runWith(engine, year(), &host), CB伝票検索::kEmpty) << "a conversion keeps what the copy said";
}

TEST_F(RunTest, SectionCut) {
    // `gone` describes the rows each range must remove: 2 keeps sections up to 1 and the row
    // 10000, 3 keeps 2 to 7, 4 keeps 8 and above.
    const struct {
        int16_t range;
        QString gone;
    } cases[] = {
        {2, u"集計No > 1 AND 主科目の順番 <> 10000"_qs},
        {3, u"集計No < 2 OR 集計No > 7"_qs},
        {4, u"集計No < 8"_qs},
        {5, u"1 = 0"_qs},
    };
    ScriptedEngine all;
    ASSERT_EQ(runWith(all, year()), QString());
    // Range 5 cuts nothing, and its condition 1 = 0 matches no row anyway, so its real check is
    // against this full count.
    const int everything = count(u"1 = 1"_qs);
    for (const auto& c : cases) {
        ScriptedEngine engine;
        engine.集計範囲の選択 = c.range;
        ASSERT_EQ(runWith(engine, year()), QString());
        EXPECT_EQ(count(c.gone), 0) << c.range;
        // An emptied table would also pass the check above.
        EXPECT_GT(count(u"1 = 1"_qs), 0) << c.range;
        if (c.range == 5) {
            EXPECT_EQ(count(u"1 = 1"_qs), everything);
        }
        if (c.range == 2) {
            EXPECT_EQ(count(u"主科目の順番 = 10000 AND 貸借区分 IS NULL"_qs), 1);
        }
    }
}

// Each run sums the slips as they stand: a change made between runs shows in the next.
TEST_F(RunTest, EachRunSumsTheSlipsAsTheyStand) {
    ScriptedEngine first;
    ASSERT_EQ(runWith(first, year()), QString());
    EXPECT_EQ(cell(500).残高, 418000);
    company.execute(u"UPDATE T_仕訳伝票明細 SET 貸方税込金額 = 貸方税込金額 + 1000 WHERE ID = 3"_qs);
    ScriptedEngine second;
    ASSERT_EQ(runWith(second, year(8)), QString());
    EXPECT_EQ(cell(500).残高, 419000);
    // Only the slip's header is marked deleted, its lines are not; its 221,000 (220,000 plus the
    // 1,000 added) still leave the sum.
    company.execute(u"UPDATE T_仕訳伝票 SET 削除 = 1 WHERE ID = 3"_qs);
    ScriptedEngine third;
    ASSERT_EQ(runWith(third, year()), QString());
    EXPECT_EQ(cell(500).残高, 198000);
}

// The runs made while a reading is in force (the periods of a month-by-month run) sum the lines the
// first of them read; once it ends, the next run reads the lines again.
TEST_F(RunTest, OneReadingServesTheRunsMadeWhileItLasts) {
    ScriptedEngine engine;
    {
        // The reading belongs to this engine and ends with the block, which is why the same engine
        // serves all three runs. The change made inside the block shows only in the run after it.
        const CB伝票検索::OneReading reading(engine);
        ASSERT_EQ(runWith(engine, year()), QString());
        EXPECT_EQ(cell(500).残高, 418000);
        company.execute(u"UPDATE T_仕訳伝票明細 SET 貸方税込金額 = 貸方税込金額 + 1000 WHERE ID = 3"_qs);
        ASSERT_EQ(runWith(engine, year(8)), QString());
        EXPECT_EQ(cell(500).残高, 418000) << "the same reading";
    }
    ASSERT_EQ(runWith(engine, year(8)), QString());
    EXPECT_EQ(cell(500).残高, 419000);
}

TEST_F(RunTest, ProgressOfATrialBalance) {
    // Declared before the engine, so it outlives the engine that holds its address.
    struct Bar : I進捗 {
        std::vector<int32_t> values;
        void SetValue(int32_t step) override { values.push_back(step); }
        void copyStarted(std::function<int32_t()>) override {}
        bool copyProgress(int32_t) override { return true; }
        void copyEnded() override {}
    } bar;
    ScriptedEngine engine;
    engine.setProgressBar(&bar);
    ASSERT_EQ(runWith(engine, year()), QString());
    // Compares the whole sequence, so a step reported twice, skipped or out of order fails.
    EXPECT_EQ(bar.values, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
