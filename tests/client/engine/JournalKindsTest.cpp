/*
 * Runs the slip search end to end and compares the local tables it leaves with slips written into
 * the company file. Kind 1 fills T_仕訳データ with the lines found, kind 2 fills T_仕訳ID with slip IDs,
 * and kind 10 fills a header and a line table for printing. A test writes slips, assigns the
 * global search record, calls run() and looks at the returned text before the tables: an empty
 * text means the tables were written, while other texts report no match, a cancel or a chain of
 * errors.
 */
#include "EngineFixture.h"
#include "client/engine/I進捗.h"
#include "runtime/vb/Currency.h"

namespace {

using JournalKindsTest = EngineTest;

// What a run returns when no slip matches; an empty string would mean success.
const QString kEmpty = QStringLiteral("RecordSet is Empty");

// One row of T_仕訳データ by its 摘要.
Row journalRow(EngineTest& t, const QString& description, const QString& columns) {
    // The column list goes into the SELECT as it stands, so its order fixes the indexes of the
    // returned row. The description is put between quotes unescaped and must hold no apostrophe.
    auto rows =
        t.local(QStringLiteral("SELECT %1 FROM T_仕訳データ WHERE 摘要='%2';").arg(columns, description));
    EXPECT_EQ(rows.size(), 1u) << description.toStdString();
    // front() on an empty vector is undefined, and the expectation above does not end the
    // function.
    return rows.empty() ? Row{} : rows.front();
}

// Three lines of one slip cover the display columns: a compound counterpart, the two ways of
// holding tax, and IDs that have no master record.
TEST_F(JournalKindsTest, JournalRowsCarryNamesAndDisplayColumns) {
    const int id = slip(3, QDate(2024, 6, 10));
    // A counterpart of -1 is shown as 諸口, while 9002 is looked up and gives its name. 付箋 3 stars
    // both the red and the blue column.
    line(id, {{QStringLiteral("摘要"), QStringLiteral("'諸口行'")},
              {QStringLiteral("借方の相手主科目ID"), QStringLiteral("-1")},
              {QStringLiteral("貸方の相手主科目ID"), QStringLiteral("9002")},
              {QStringLiteral("付箋"), QStringLiteral("3")}});
    // 税処理 3 means the 1000 already holds its tax of 90, so the amount stays and gets a bracket.
    // 税処理 1 means the tax comes on top: 1000 + 100 = 1100, without a bracket. 付箋 2 stars only
    // blue.
    line(id, {{QStringLiteral("摘要"), QStringLiteral("'税込行'")},
              {QStringLiteral("借方税処理"), QStringLiteral("3")},
              {QStringLiteral("借方税金額"), QStringLiteral("90")},
              {QStringLiteral("貸方税処理"), QStringLiteral("1")},
              {QStringLiteral("貸方税金額"), QStringLiteral("100")},
              {QStringLiteral("付箋"), QStringLiteral("2")}});
    // Account 777, department 99 and tax category 999 have no master. Sub-account 502 belongs to
    // 9002, not 777, yet its name is found, so the lookup goes by the sub-account ID alone.
    line(id, {{QStringLiteral("摘要"), QStringLiteral("'欠けた科目'")},
              {QStringLiteral("借方主科目ID"), QStringLiteral("777")},
              {QStringLiteral("借方部門ID"), QStringLiteral("99")},
              {QStringLiteral("借方税区分ID"), QStringLiteral("999")},
              {QStringLiteral("借方副科目ID"), QStringLiteral("502")}});
    udt伝票検索条件 = year();
    ASSERT_EQ(run(1), QString());
    // All three lines are there: a missing master leaves its names Null but must not drop the
    // line.
    EXPECT_EQ(count(QStringLiteral("T_仕訳データ")), 3);

    const Row compound = journalRow(*this, QStringLiteral("諸口行"),
                                    QStringLiteral("借方相手科目, 貸方相手科目, 借方の税金額, "
                                                   "借方税処理, 付箋赤, 付箋青, 借方部門名, "
                                                   "貸方主科目名, 借方金額"));
    EXPECT_EQ(vb::CStr(compound[0]), QStringLiteral("諸口"));
    EXPECT_EQ(vb::CStr(compound[1]), QStringLiteral("試験仕入"));
    EXPECT_TRUE(compound[2].isNull());  // tax 0
    EXPECT_TRUE(compound[3].isNull());  // 税処理 0
    EXPECT_EQ(vb::CStr(compound[4]), QStringLiteral("★"));
    EXPECT_EQ(vb::CStr(compound[5]), QStringLiteral("★"));
    EXPECT_EQ(vb::CStr(compound[6]), QStringLiteral("本社"));
    EXPECT_EQ(vb::CStr(compound[7]), QStringLiteral("試験売上"));
    EXPECT_EQ(vb::CCur(compound[8]), vb::Currency(1000));

    const Row taxed = journalRow(
        *this, QStringLiteral("税込行"),
        QStringLiteral("借方カッコ, 借方金額, 貸方カッコ, 貸方金額, 借方の税金額, 付箋赤, 付箋青"));
    EXPECT_EQ(vb::CStr(taxed[0]), QStringLiteral("("));
    EXPECT_EQ(vb::CCur(taxed[1]), vb::Currency(1000));  // the amount already includes the tax
    EXPECT_EQ(vb::CStr(taxed[2]), QString());
    EXPECT_EQ(vb::CCur(taxed[3]), vb::Currency(1100));
    EXPECT_EQ(vb::CCur(taxed[4]), vb::Currency(90));
    EXPECT_EQ(vb::CStr(taxed[5]), QString());
    EXPECT_EQ(vb::CStr(taxed[6]), QStringLiteral("★"));

    const Row missing = journalRow(
        *this, QStringLiteral("欠けた科目"),
        QStringLiteral("借方主科目名, 借方部門名, 借方税区分コード, 借方副科目名, 借方主副コード"));
    EXPECT_TRUE(missing[0].isNull());
    EXPECT_TRUE(missing[1].isNull());
    EXPECT_TRUE(missing[2].isNull());
    EXPECT_EQ(vb::CStr(missing[3]), QStringLiteral("乙社"));
    EXPECT_EQ(vb::CStr(missing[4]), QString());  // an empty 主副コード stays an empty text here
}

// The department condition can be met on either side of a line. The slip type and journal type
// must hold whichever side matched; were they tied to one side only, lines of the receipt or of
// the type 7 slip would slip in through the other.
TEST_F(JournalKindsTest, SlipTypeChoiceAppliesToBothAlternatives) {
    const int receipt = slip(1, QDate(2024, 7, 1));
    const int payment = slip(2, QDate(2024, 7, 2));
    // A payment slip like the one before, but with journal type 7, which the choice 仕訳タイプ 8 below
    // leaves out while it lets type 2 through.
    const int other = slip(2, QDate(2024, 7, 3), 7);
    // Found by the credit side only (the debit department does not match) and by the debit side only.
    for (int id : {receipt, payment, other}) {
        line(id, {{QStringLiteral("摘要"), QStringLiteral("'貸方で'")},
                  {QStringLiteral("借方部門ID"), QStringLiteral("13")},
                  {QStringLiteral("貸方部門ID"), QStringLiteral("12")}});
        line(id, {{QStringLiteral("摘要"), QStringLiteral("'借方で'")},
                  {QStringLiteral("借方部門ID"), QStringLiteral("12")},
                  {QStringLiteral("貸方部門ID"), QStringLiteral("13")}});
    }
    auto r = year();
    // Department 順番 2 is ID 12, so each line written above matches on exactly one side.
    r.部門From = 2;
    r.部門To = 2;
    r.仕訳タイプ = 8;
    r.伝票選択 = 2;
    udt伝票検索条件 = r;
    ASSERT_EQ(run(1), QString());
    const auto rows = local(QStringLiteral("SELECT ID, 伝票タイプ, 摘要 FROM T_仕訳データ ORDER BY 摘要;"));
    // Of the six lines, the two of the payment slip remain, one found by each side.
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows) {
        EXPECT_EQ(vb::CLng(row[0]), payment);
        EXPECT_EQ(vb::CLng(row[1]), 2);
    }

    // The same record serves kind 2, as run() changes only the kind in it. Both lines match, yet
    // their slip is listed once.
    ASSERT_EQ(run(2), QString());
    const auto ids = local(QStringLiteral("SELECT ID FROM T_仕訳ID;"));
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(vb::CLng(ids[0][0]), payment);
}

TEST_F(JournalKindsTest, SlipListGivesEachSlipOnceAscending) {
    // The lower ID has the later date, and its lines are written after those of the second slip,
    // so only sorting by ID gives the expected order.
    const int first = slip(3, QDate(2024, 9, 1));
    const int second = slip(3, QDate(2024, 5, 1));
    // Only the header is deleted here; its lines are live, and the slip still has to stay out of
    // the list.
    const int deleted = slip(3, QDate(2024, 5, 2), 2, 1);
    for (int id : {second, first, deleted}) {
        line(id);
        line(id);
    }
    // One deleted line does not hide a slip that has live lines.
    line(first, {{QStringLiteral("削除"), QStringLiteral("1")}});
    udt伝票検索条件 = year();
    ASSERT_EQ(run(2), QString());
    const auto ids = local(QStringLiteral("SELECT ID FROM T_仕訳ID;"));  // in the order written
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(vb::CLng(ids[0][0]), first);
    EXPECT_EQ(vb::CLng(ids[1][0]), second);
}

// Characters that are wildcards in a LIKE pattern have to stand for themselves. Most texts have a
// near twin that would be found as well if they did not: a*b read as a pattern also finds ab.
TEST_F(JournalKindsTest, DescriptionMatchesLiterally) {
    const int id = slip(3, QDate(2024, 4, 5));
    // The value is placed in an SQL literal, so an apostrophe is doubled.
    for (const char* text : {"100%達成", "100達成", "a*b", "ab", "O'Neil様", "[注]", "注"})
        line(id, {{QStringLiteral("摘要"),
                   QStringLiteral("'%1'").arg(QString::fromUtf8(text).replace("'", "''"))}});
    // how goes into 摘要条件: 1 accepts a text that is only the beginning of the description, and 2 is
    // tried with the whole description. A null found means no line may match; as a wildcard, "_"
    // would match them all.
    struct Case {
        const char* text;
        int16_t how;
        const char* found;
    };
    const Case cases[] = {{"100%", 1, "100%達成"},     {"a*b", 1, "a*b"},  {"O'Neil", 1, "O'Neil様"},
                          {"O'Neil様", 2, "O'Neil様"}, {"[注", 1, "[注]"}, {"_", 1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = year();
        r.摘要文 = QString::fromUtf8(c.text);
        r.摘要条件 = c.how;
        udt伝票検索条件 = r;
        const QString result = run(1);
        if (!c.found) {
            EXPECT_EQ(result, kEmpty);
            continue;
        }
        ASSERT_EQ(result, QString());
        const auto rows = local(QStringLiteral("SELECT 摘要 FROM T_仕訳データ;"));
        // A single row also shows that each run replaces the rows of the case before.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(vb::CStr(rows[0][0]), QString::fromUtf8(c.found));
    }
}

TEST_F(JournalKindsTest, NothingFoundEmptiesTheTable) {
    // A leftover row, so that the count of 0 below proves the table was emptied although nothing
    // was found.
    gLocalConnection->execute(QStringLiteral("INSERT INTO T_仕訳ID (ID) VALUES (42);"));
    const int id = slip(3, QDate(2024, 4, 5));
    line(id);
    auto r = year();
    // The line carries no 付箋, so this condition excludes it.
    r.付箋 = 1;
    udt伝票検索条件 = r;
    EXPECT_EQ(run(2), kEmpty);
    EXPECT_EQ(count(QStringLiteral("T_仕訳ID")), 0);
    // A record that asks for nothing finds nothing.
    r = year();
    r.貸借選択 = 0;
    udt伝票検索条件 = r;
    EXPECT_EQ(run(1), kEmpty);
}

// Kinds 0 and 12 return the same empty text as a successful run, but leave the local table with
// the row put there first.
TEST_F(JournalKindsTest, KindsWithoutAProcedureRunNothing) {
    gLocalConnection->execute(QStringLiteral("INSERT INTO T_仕訳ID (ID) VALUES (42);"));
    udt伝票検索条件 = year();
    for (int16_t kind : {0, 12}) EXPECT_EQ(run(kind), QString()) << kind;
    EXPECT_EQ(count(QStringLiteral("T_仕訳ID")), 1);
}

// The accounts are looked up before anything is copied, so a missing 仮受消費税 ends the run with an
// empty work table although the slip matches.
TEST_F(JournalKindsTest, MissingOutputTaxAccountStopsEveryRun) {
    company.execute(QStringLiteral("DELETE FROM T_システム科目 WHERE 勘定科目='仮受消費税';"));
    line(slip(3, QDate(2024, 4, 5)));
    udt伝票検索条件 = year();
    const QString result = run(1);
    // In an error chain each entry holds procedure, number and text, divided by tabs. The
    // innermost procedure comes first and its callers follow after " | ", so sfデータ作成 is last.
    EXPECT_TRUE(result.startsWith(QStringLiteral("sf各勘定科目順番の取得\t-1\tシステム科目 Err\n | ")))
        << result.toStdString();
    EXPECT_TRUE(result.endsWith(QStringLiteral("sfデータ作成\t-1\tsf各勘定科目IDの取得 Err\n")));
    EXPECT_EQ(count(QStringLiteral("T_仕訳データ")), 0);
}

TEST_F(JournalKindsTest, NoLocalDatabaseIsAnErrorChain) {
    line(slip(3, QDate(2024, 4, 5)));
    udt伝票検索条件 = year();
    // This copy keeps the connection open while the global is null. It has to go back before the
    // test ends, because TearDown closes it through the global.
    const auto local = gLocalConnection;
    gLocalConnection.reset();
    const QString result = run(2);
    gLocalConnection = local;
    // 91 is the Visual Basic error for an object variable that is not set.
    EXPECT_TRUE(result.startsWith(QStringLiteral("sf伝票表示\t91\t"))) << result.toStdString();
}

TEST_F(JournalKindsTest, FailedCopyLeavesThePreviousRun) {
    const int id = slip(3, QDate(2024, 4, 5));
    line(id);
    udt伝票検索条件 = year();
    // This run leaves one row, which the failing run below must not take away.
    ASSERT_EQ(run(1), QString());
    // A description longer than the work table's column, written past the checks.
    company.db().executeNative(QStringLiteral("INSERT INTO T_仕訳伝票明細 (ID, 日付, 削除, 摘要, "
                                              "借方主科目ID, 貸方主科目ID) VALUES (%1, '2024-04-06', 2, "
                                              "'%2', 9002, 9001);")
                                   .arg(id)
                                   .arg(QString(300, QLatin1Char('x'))));
    const QString result = run(1);
    EXPECT_TRUE(result.startsWith(QStringLiteral("sf仕訳DataCopy\t"))) << result.toStdString();
    EXPECT_EQ(count(QStringLiteral("T_仕訳データ")), 1);
}

// Stops the copy at a number of its calls.
struct StoppingProgress : I進捗 {
    explicit StoppingProgress(int32_t stopAt) : stopAt(stopAt) {}
    void SetValue(int32_t) override {}
    // The number of rows is asked for only through this function, so total stays -1 if the copy
    // never starts.
    void copyStarted(std::function<int32_t()> count) override { total = count(); }
    bool copyProgress(int32_t copied) override {
        last = copied;
        // Returning false cancels. With stopAt 2 the first call gives 1 < 2 and goes on, the
        // second 2 < 2 and stops; with stopAt 1 the first call stops.
        return ++calls < stopAt;
    }
    void copyEnded() override { ++ended; }
    int32_t stopAt, total = -1, last = 0, calls = 0, ended = 0;
};

// A cancel keeps the rows copied up to the call that took it: at the first call the first row, at
// a later one as many as that call was told of.
TEST_F(JournalKindsTest, CancelKeepsTheRowsCopiedSoFar) {
    const int id = slip(3, QDate(2024, 4, 5));
    // Enough lines for the engine to report progress more than once, which stopAt 2 depends on.
    constexpr int kLines = 300;
    for (int i = 0; i < kLines; ++i) line(id);
    udt伝票検索条件 = year();
    for (const int stopAt : {1, 2}) {
        StoppingProgress stop(stopAt);
        EXPECT_EQ(run(1, &stop), QStringLiteral("Cancel"));
        EXPECT_EQ(stop.total, kLines);
        EXPECT_EQ(stop.calls, stopAt);
        // The end is reported once after a cancel too, so a progress display can always be taken
        // down.
        EXPECT_EQ(stop.ended, 1);
        // The first call comes after the first row, a later one after more.
        EXPECT_EQ(stop.last > 1, stopAt > 1) << stop.last;
        EXPECT_EQ(count(QStringLiteral("T_仕訳データ")), stop.last) << stopAt;
    }
    // More than one call per line would be needed to reach this limit, so the copy runs to its
    // end.
    StoppingProgress never(kLines + 1);
    EXPECT_EQ(run(1, &never), QString());
    EXPECT_GT(never.calls, 1);
    // The last report may come before the last row, so it need not equal the number of lines.
    EXPECT_LE(never.last, kLines);
    EXPECT_EQ(count(QStringLiteral("T_仕訳データ")), kLines);
}

TEST_F(JournalKindsTest, PrintTablesHoldLiveLinesOfTheSlipsFound) {
    const int receipt = slip(1, QDate(2024, 8, 1));
    const int transfer = slip(3, QDate(2024, 8, 2));
    // All three counterparts are -1, but only the main account is shown as 諸口; department and
    // sub-account stay empty.
    line(receipt, {{QStringLiteral("摘要"), QStringLiteral("'相手なし'")},
                   {QStringLiteral("借方の相手主科目ID"), QStringLiteral("-1")},
                   {QStringLiteral("借方の相手部門ID"), QStringLiteral("-1")},
                   {QStringLiteral("借方の相手副科目ID"), QStringLiteral("-1")},
                   {QStringLiteral("借方副科目ID"), QStringLiteral("502")}});
    line(receipt, {{QStringLiteral("摘要"), QStringLiteral("'消した行'")},
                   {QStringLiteral("削除"), QStringLiteral("1")}});
    // Both departments are 13, 順番 3, outside the range 1 to 2 searched below. The line is printed
    // all the same, because the slip is found by its first line and printed with all its live
    // lines.
    line(receipt, {{QStringLiteral("摘要"), QStringLiteral("'別の行'")},
                   {QStringLiteral("借方部門ID"), QStringLiteral("13")},
                   {QStringLiteral("貸方部門ID"), QStringLiteral("13")},
                   {QStringLiteral("貸方の相手部門ID"), QStringLiteral("11")},
                   {QStringLiteral("貸方の相手副科目ID"), QStringLiteral("501")}});
    line(transfer);
    auto r = year();
    r.部門From = 1;
    r.部門To = 2;
    udt伝票検索条件 = r;
    ASSERT_EQ(run(10), QString());
    EXPECT_EQ(count(QStringLiteral("T_印刷仕訳伝票")), 2);
    const auto lines = local(QStringLiteral("SELECT 摘要, 借方相手主科目, 借方相手部門, 借方相手副科目, "
                                            "借方主副コード, 貸方相手部門, 貸方相手副科目, 借方貸借区分 "
                                            "FROM T_印刷仕訳伝票明細 WHERE ID=%1 ORDER BY 順番;")
                                 .arg(receipt));
    ASSERT_EQ(lines.size(), 2u);  // the line outside the departments comes with its slip; the deleted one not
    EXPECT_EQ(vb::CStr(lines[0][1]), QStringLiteral("諸口"));
    EXPECT_EQ(vb::CStr(lines[0][2]), QString());
    EXPECT_EQ(vb::CStr(lines[0][3]), QString());
    EXPECT_TRUE(lines[0][4].isNull());  // an empty 主副コード is Null here
    EXPECT_EQ(vb::CStr(lines[1][0]), QStringLiteral("別の行"));
    EXPECT_EQ(vb::CStr(lines[1][5]), QStringLiteral("本社"));
    EXPECT_EQ(vb::CStr(lines[1][6]), QStringLiteral("甲社"));
    EXPECT_EQ(vb::CStr(lines[1][7]), QStringLiteral("借"));

    r.伝票選択 = 2;  // no payment slip among them
    udt伝票検索条件 = r;
    // A search without a match empties both print tables, so no lines of the run before remain to
    // be printed.
    EXPECT_EQ(run(10), kEmpty);
    EXPECT_EQ(count(QStringLiteral("T_印刷仕訳伝票")), 0);
    EXPECT_EQ(count(QStringLiteral("T_印刷仕訳伝票明細")), 0);

    // 1 keeps slips of type 1, so the transfer slip drops out and the receipt remains.
    r.伝票選択 = 1;
    udt伝票検索条件 = r;
    ASSERT_EQ(run(10), QString());
    const auto headers = local(QStringLiteral("SELECT ID, 伝票タイプ FROM T_印刷仕訳伝票;"));
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(vb::CLng(headers[0][0]), receipt);
}

}  // namespace
