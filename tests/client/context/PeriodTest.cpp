/*
 * Tests the date rules of the fiscal year, the per-run work tables and the condition history. The
 * date functions read the fiscal year from the global g会社, which the tests write directly and do
 * not put back, so a test that depends on it sets it first. Work table names carry a tag of the
 * running program; a lock file with the same tag beside the company file shows that the program is
 * still at work, and the cleanup spares its copies.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLockFile>
#include <QTemporaryDir>
#include <memory>

#include "ContextFixture.h"
#include "client/context/M経理定数_履歴.h"
#include "client/context/M経理定数_期間.h"
#include "client/context/M関数_書式.h"
#include "runtime/jet/Catalog.h"
#include "runtime/vb/Convert.h"

namespace {

vb::Variant day(const char16_t* text) { return vb::CDate(QString::fromUtf16(text)); }

void fiscalYear(const char16_t* start, const char16_t* end) {
    g会社.会計期間開始日 = day(start);
    g会社.会計期間終了日 = day(end);
}

TEST(QuarterCodes, AroundEachBoundaryForThreeFiscalStarts) {
    struct Case {
        const char16_t* start;
        const char16_t* end;
        const char16_t* date;
        int16_t code;
    };
    // The quarters count from the start month of the fiscal year and have the codes 2, 3, 5 and 6.
    // With a start on 2024/02/01 the first quarter ends on 2024/04/30, so 2024/05/01 gives 3. A
    // date outside the year gets the code of the nearest quarter.
    const Case cases[] = {
        {u"2024/04/01", u"2025/03/31", u"2024/03/31", 2},  // before the year
        {u"2024/04/01", u"2025/03/31", u"2024/06/30", 2}, {u"2024/04/01", u"2025/03/31", u"2024/07/01", 3},
        {u"2024/04/01", u"2025/03/31", u"2024/09/30", 3}, {u"2024/04/01", u"2025/03/31", u"2024/10/01", 5},
        {u"2024/04/01", u"2025/03/31", u"2024/12/31", 5}, {u"2024/04/01", u"2025/03/31", u"2025/01/01", 6},
        {u"2024/04/01", u"2025/03/31", u"2025/04/01", 6},  // after the year
        {u"2024/02/01", u"2025/01/31", u"2024/04/30", 2}, {u"2024/02/01", u"2025/01/31", u"2024/05/01", 3},
        {u"2024/02/01", u"2025/01/31", u"2024/07/31", 3}, {u"2024/02/01", u"2025/01/31", u"2024/08/01", 5},
        {u"2024/02/01", u"2025/01/31", u"2024/10/31", 5}, {u"2024/02/01", u"2025/01/31", u"2024/11/01", 6},
        {u"2024/01/01", u"2024/12/31", u"2024/03/31", 2}, {u"2024/01/01", u"2024/12/31", u"2024/04/01", 3},
        {u"2024/01/01", u"2024/12/31", u"2024/06/30", 3}, {u"2024/01/01", u"2024/12/31", u"2024/07/01", 5},
        {u"2024/01/01", u"2024/12/31", u"2024/09/30", 5}, {u"2024/01/01", u"2024/12/31", u"2024/10/01", 6},
    };
    for (const Case& c : cases) {
        fiscalYear(c.start, c.end);
        EXPECT_EQ(df期間区分(day(c.date)), c.code)
            << QString::fromUtf16(c.start).toStdString() << " " << QString::fromUtf16(c.date).toStdString();
    }
    EXPECT_EQ(df期間区分(vb::Variant(u"二月"_qs)), 0);
    EXPECT_EQ(df期間区分(vb::Variant::null()), 0);
}

TEST(QuarterCodes, FollowTheCompanyThatIsOpen) {
    fiscalYear(u"2024/04/01", u"2025/03/31");
    EXPECT_EQ(df期間区分(day(u"2024/05/15")), 2);
    // The same day is in the first quarter of the April year and in the second of the January
    // year. A boundary kept from the first company would still give 2.
    fiscalYear(u"2024/01/01", u"2024/12/31");  // another company opened
    EXPECT_EQ(df期間区分(day(u"2024/05/15")), 3);
}

TEST(JournalTypes, DateAllowedForEachType) {
    fiscalYear(u"2024/04/01", u"2025/03/31");
    struct Case {
        const char16_t* date;
        int32_t type;
        bool allowed;
    };
    // Type 1 fits the first day of the year and type 7 the last. Types 2, 3, 5 and 6 follow the
    // quarters, type 4 is accepted on 2024/09/30 and refused the day after, and type 8 takes a day
    // inside the year. Types 0 and 9 are refused even on such a day.
    const Case cases[] = {
        {u"2024/04/01", 1, true},  {u"2024/04/02", 1, false}, {u"2024/04/01", 2, true},
        {u"2024/06/30", 2, true},  {u"2024/07/01", 2, false}, {u"2024/07/01", 3, true},
        {u"2024/09/30", 4, true},  {u"2024/10/01", 4, false}, {u"2024/10/01", 5, true},
        {u"2024/12/31", 5, true},  {u"2025/01/01", 6, true},  {u"2025/03/31", 6, true},
        {u"2025/04/01", 6, false}, {u"2025/03/31", 7, true},  {u"2025/03/30", 7, false},
        {u"2024/08/15", 8, true},  {u"2025/04/01", 8, false}, {u"2024/08/15", 0, false},
        {u"2024/08/15", 9, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(df期間区分2(day(c.date), c.type), c.allowed)
            << QString::fromUtf16(c.date).toStdString() << " type " << c.type;
    EXPECT_FALSE(df期間区分2(vb::Variant(u"x"_qs), 8));
}

TEST(MonthEnds, IncludingLeapYears) {
    struct Case {
        const char16_t* date;
        const char16_t* end;
    };
    // The year 2000 has a 29 February because 400 divides it; 1900 has none, as 100 divides it and
    // 400 does not.
    const Case cases[] = {
        {u"2020/02/15", u"2020/02/29"}, {u"2021/02/01", u"2021/02/28"}, {u"2000/02/10", u"2000/02/29"},
        {u"1900/02/10", u"1900/02/28"}, {u"2024/01/31", u"2024/01/31"}, {u"2024/12/15", u"2024/12/31"},
        {u"2024/04/30", u"2024/04/30"},
    };
    for (const Case& c : cases) EXPECT_EQ(vb::CStr(df月末日(day(c.date))), QString::fromUtf16(c.end));
    // A text that is no date gives day zero of the date type instead of an error.
    EXPECT_TRUE(df月末日(vb::Variant(u"月末"_qs)).identical(vb::Variant::date(0.0)));
    EXPECT_EQ(dfDateToText(day(u"2024/04/01")), u"2024/04/01"_qs);
    EXPECT_EQ(dfDateToText(vb::Variant::null()), QString());
}

// ---- Work tables -------------------------------------------------------------------------------

class WorkTables : public ::testing::Test {
protected:
    void SetUp() override { company_.makeCurrent(); }
    void copyOf(const QString& table) { company_.execute(u"CREATE TABLE ["_qs + table + u"] (ID LONG)"_qs); }
    bool has(const QString& table) { return jet::Catalog(company_.db()).hasTable(table); }

    CompanyFile company_;
};

TEST_F(WorkTables, OnlyTheCopiesOfEndedProgramsAreDropped) {
    const QString mine = sf作業テーブル名(u"T_試算表"_qs);
    const QString mineToo = sf作業テーブル名(u"T_副科目集計表仕訳データ"_qs);
    EXPECT_TRUE(mine.startsWith(u"T_試算表_w"_qs));
    // A second name for the same table differs from the first, so two copies can stand side by
    // side in one run.
    EXPECT_NE(mine, sf作業テーブル名(u"T_試算表"_qs));
    copyOf(mine);
    copyOf(mineToo);
    // A program that ended left its copies and no lock.
    copyOf(u"T_試算表_wdead1_1"_qs);
    copyOf(u"T_試算表仕訳データ_wdead1_2"_qs);
    // Another program still at work holds its lock beside the company file.
    QLockFile running(company_.folder() + u"/.company.mdb.wa11ce.lock"_qs);
    running.setStaleLockTime(0);
    // The tag wa11ce stands both in the lock's name and in the table's name, T_副科目集計表_wa11ce_1.
    // The wait of 0 makes one attempt and returns at once.
    ASSERT_TRUE(running.tryLock(0));
    copyOf(u"T_副科目集計表_wa11ce_1"_qs);
    // Names that are no per-run copies.
    copyOf(u"T_試算表の控え"_qs);

    sf作業テーブル削除();

    EXPECT_TRUE(has(mine));
    EXPECT_TRUE(has(mineToo));
    EXPECT_FALSE(has(u"T_試算表_wdead1_1"_qs));
    EXPECT_FALSE(has(u"T_試算表仕訳データ_wdead1_2"_qs));
    EXPECT_TRUE(has(u"T_副科目集計表_wa11ce_1"_qs));
    // Begins with the name of a work table but has no _w tag, so it is not taken for a copy.
    EXPECT_TRUE(has(u"T_試算表の控え"_qs));
    for (const QString& name :
         {u"T_試算表"_qs, u"T_試算表仕訳データ"_qs, u"T_副科目集計表"_qs, u"T_副科目集計表仕訳データ"_qs})
        EXPECT_TRUE(has(name)) << name.toStdString();

    running.unlock();  // that program ends too
    sf作業テーブル削除();
    EXPECT_FALSE(has(u"T_副科目集計表_wa11ce_1"_qs));
    EXPECT_TRUE(has(mine));
}

// The program's lock beside a company file goes when the program ends, and goes quietly when its
// folder was removed first (a temporary folder gone before the end).
TEST(WorkTableLock, RemovedWhenTheProgramEndsAndQuietWhenItsFolderIsGone) {
    // This style starts the test program again for the child instead of going on from a fork, so
    // the child does not inherit the parent's threads or its changed globals.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir kept;
    // The child exits with 0 if exactly one file stands in the folder, and with 2 otherwise.
    // Hidden files are listed because the lock's name begins with a dot. std::exit still runs
    // static destructors, as an ordinary end does, and the pattern ^$ demands that nothing was
    // written to stderr.
    EXPECT_EXIT(
        {
            gDataBase.M_MDB_Dir_Kaimo = kept.filePath(u"company.mdb"_qs);
            sf作業テーブル名(u"T_試算表"_qs);
            std::exit(QDir(kept.path()).entryList(QDir::Hidden | QDir::Files).size() == 1 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "^$");
    EXPECT_TRUE(QDir(kept.path()).entryList(QDir::Hidden | QDir::Files).isEmpty());
    // Here the folder is removed before the exit, so the clean-up at the end finds no lock file
    // and must not complain.
    EXPECT_EXIT(
        {
            auto gone = std::make_unique<QTemporaryDir>();
            gDataBase.M_MDB_Dir_Kaimo = gone->filePath(u"company.mdb"_qs);
            sf作業テーブル名(u"T_試算表"_qs);
            gone.reset();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^$");
}

// ---- Condition history -------------------------------------------------------------------------

TEST(ConditionHistory, BackAndForwardThroughThreeEntries) {
    C条件履歴<QString> history;
    QString live = u"A"_qs;
    EXPECT_FALSE(history.sf履歴追加(live));
    live = u"B"_qs;
    EXPECT_TRUE(history.sf履歴追加(live));
    live = u"C"_qs;
    EXPECT_TRUE(history.sf履歴追加(live));
    // Index 1 is B, the entry one step behind the C that was added last.
    EXPECT_EQ(history.位置, 1);

    EXPECT_TRUE(history.sf履歴前へ(live));
    EXPECT_EQ(live, u"B"_qs);
    // False with a changed value: A was fetched, and there is nothing further back.
    EXPECT_FALSE(history.sf履歴前へ(live));
    EXPECT_EQ(live, u"A"_qs);

    EXPECT_FALSE(history.sf履歴次へ(live));  // forward not enabled yet
    history.有効 = true;
    EXPECT_TRUE(history.sf履歴次へ(live));
    EXPECT_EQ(live, u"B"_qs);
    EXPECT_FALSE(history.sf履歴次へ(live));
    EXPECT_EQ(live, u"C"_qs);
}

TEST(ConditionHistory, AFifthPushDropsTheOldest) {
    C条件履歴<int> history;
    // There are four slots. After the fifth push 2 stands first and 5 last, and the 1 is gone.
    for (int i = 1; i <= 5; ++i) history.sf履歴追加(i);
    EXPECT_EQ(history.最終, 3);
    EXPECT_EQ(history.履歴[0], 2);
    EXPECT_EQ(history.履歴[3], 5);
}

}  // namespace
