/*
 * Evaluates Jet expressions and aggregates against temporary databases and compares what comes
 * back as text or as an error number. A table entry becomes a one-column SELECT on a database of
 * its own, with the clock pinned for the whole suite because Now() and Date() read it. The date
 * suite instead sends one large native query and checks its tallies against the row count. The
 * last suite inserts a few rows and reads First, Last and Count back per group.
 */
#include <QDateTime>

#include "JetTestSupport.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Clock.h"

// The Jet functions and operators as a query evaluates them, Null handling and errors included.
namespace {

using jettest::errorOf;
using jettest::rows;

// The texts are UTF-8 literals, decoded in the test body. A result of SQL Null is expected as the
// word "Null", so nullptr stays free to mean that the expression must fail.
struct FunctionCase {
    const char* expression;
    const char* expected;  // the value as jettest::show writes it; nullptr when an error is expected
    // Read only when expected is nullptr; entries with a value leave it at 0. The numbers are
    // Visual Basic's: 5 invalid call, 6 overflow, 11 division by zero, 13 type mismatch, 93 bad
    // pattern, 94 invalid use of Null.
    int error = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FunctionCase. Without it a failing case is reported as the raw bytes of the struct.
void PrintTo(const FunctionCase& c, std::ostream* os) { *os << c.expression; }

// TempFile already brings in GoogleTest's Test base, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class Functions : public jettest::TempFile, public ::testing::WithParamInterface<FunctionCase> {
protected:
    // Runs once before the first case, and the fixed time holds for all of them: Now() must give
    // 2024/04/01 10:00:05 and Date() the same day.
    static void SetUpTestSuite() { vb::Clock::setFixed(QDateTime(QDate(2024, 4, 1), QTime(10, 0, 5))); }
    // The clock is shared by the process, so suites that run later would otherwise still see the
    // fixed time.
    static void TearDownTestSuite() { vb::Clock::reset(); }
    void SetUp() override { db_ = createDb(); }
    jet::Database db_;
};

// A SELECT without FROM yields one row with one column, so comparing with a list of one string
// checks the number of rows as well as the value.
TEST_P(Functions, EvaluateAsJetDoes) {
    const FunctionCase& c = GetParam();
    const QString sql = u"SELECT "_qs + QString::fromUtf8(c.expression) + u" AS v"_qs;
    if (c.expected) {
        EXPECT_EQ(rows(db_, sql), QStringList{QString::fromUtf8(c.expected)});
    } else {
        // The whole query runs inside the lambda, so an error counts whether it arises while
        // preparing the statement or while reading its row.
        EXPECT_EQ(errorOf([&] { rows(db_, sql); }), c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Functions,
    ::testing::Values(
        // IIf and the Null helpers
        FunctionCase{"IIf(Null, 1, 2)", "2"}, FunctionCase{"IIf(0, 1, 2)", "2"},
        FunctionCase{"IIf(-1, 'a', 'b')", "a"}, FunctionCase{"IIf(1 = 2, 'a')", "Null"},
        FunctionCase{"IIf(1 = 1, 1, 1 / 0)", "1"}, FunctionCase{"IIf('x', 1, 2)", nullptr, 13},
        FunctionCase{"Nz(Null, 5)", "5"}, FunctionCase{"Nz(Null) & '|'", "|"}, FunctionCase{"Nz(3, 5)", "3"},
        FunctionCase{"IIf(0.5, 1, 2)", "1"}, FunctionCase{"IIf('-1', 1, 2)", "1"},
        FunctionCase{"IIf(3000000000, 1, 2)", "1"}, FunctionCase{"Nz('x', 5)", "x"},
        // A comparison stands as IIf's condition as it is: Null is false, as through jet_truth().
        FunctionCase{"IIf(Null = 1, 1, 2)", "2"}, FunctionCase{"IIf(1 < Null, 1, 2)", "2"},
        FunctionCase{"IIf(Null In (1, 2), 1, 2)", "2"}, FunctionCase{"IIf(Null Is Null, 1, 2)", "1"},
        FunctionCase{"IIf(2 Between 1 And 3, 'y', 'n')", "y"},
        FunctionCase{"IIf(2 Not In (1, 2), 1, 2)", "2"}, FunctionCase{"Nz(Null, 'y')", "y"},
        FunctionCase{"Nz(2.5)", "2.5"}, FunctionCase{"Nz(Null, Null)", "Null"},
        FunctionCase{"Nz(#2024/04/01#, 0)", "2024/04/01"}, FunctionCase{"IsNull(Null)", "-1"},
        FunctionCase{"IsNull('')", "0"}, FunctionCase{"1 < 2", "-1"}, FunctionCase{"1 = 1 And 2 = 3", "0"},
        FunctionCase{"Not 1 = 2", "-1"}, FunctionCase{"Null = 1", "Null"},
        // operators
        FunctionCase{"'a' & Null", "a"}, FunctionCase{"Null & Null", "Null"}, FunctionCase{"1 & 2", "12"},
        FunctionCase{"#2024/01/31# & ''", "2024/01/31"}, FunctionCase{"1 + Null", "Null"},
        FunctionCase{"'a' + 'b'", "ab"}, FunctionCase{"'1' + 2", "3"},
        FunctionCase{"#2024/01/31# + 1", "2024/02/01"}, FunctionCase{"#2024/03/01# - #2024/02/01#", "29"},
        FunctionCase{"7 / 2", "3.5"}, FunctionCase{"5 / 0", nullptr, 11}, FunctionCase{"Null / 0", "Null"},
        FunctionCase{"7 \\ 2", "3"}, FunctionCase{"7.5 \\ 2", "4"}, FunctionCase{"7 Mod 2.5", "1"},
        // conversions and numbers
        FunctionCase{"Val('12abc')", "12"}, FunctionCase{"Val(Null)", nullptr, 94},
        FunctionCase{"CStr(1.5)", "1.5"}, FunctionCase{"CStr(#2024/01/31#)", "2024/01/31"},
        FunctionCase{"CStr(Null)", nullptr, 94}, FunctionCase{"CLng(2.5)", "2"},
        FunctionCase{"CLng(3.5)", "4"}, FunctionCase{"CLng('x')", nullptr, 13},
        FunctionCase{"CInt(40000)", nullptr, 6}, FunctionCase{"CDbl('1.25')", "1.25"},
        FunctionCase{"CCur(1.23456)", "1.2346"}, FunctionCase{"CDate('2024/02/29')", "2024/02/29"},
        FunctionCase{"Int(-2.5)", "-3"}, FunctionCase{"Fix(-2.5)", "-2"}, FunctionCase{"Int(Null)", "Null"},
        FunctionCase{"Round(2.5)", "2"}, FunctionCase{"Round(3.5)", "4"},
        FunctionCase{"Round(0.125, 2)", "0.12"}, FunctionCase{"Round(Null, 0)", "Null"},
        FunctionCase{"Abs(-3)", "3"}, FunctionCase{"Abs(Null)", "Null"}, FunctionCase{"Sgn(-2)", "-1"},
        // texts
        FunctionCase{"Mid('abcdef', 2, 3)", "bcd"}, FunctionCase{"Mid('abc', 2)", "bc"},
        FunctionCase{"Mid(Null, 1)", "Null"}, FunctionCase{"Mid('abc', 0)", nullptr, 5},
        FunctionCase{"Left('abc', 2)", "ab"}, FunctionCase{"Right('abc', 2)", "bc"},
        FunctionCase{"Left(Null, 1)", "Null"}, FunctionCase{"Left(12345, 2)", "12"},
        FunctionCase{"Left(#2024/01/31#, 7)", "2024/01"}, FunctionCase{"Len('日本語')", "3"},
        FunctionCase{"Len(Null)", "Null"}, FunctionCase{"InStr('abcabc', 'C')", "3"},
        FunctionCase{"InStr(4, 'abcabc', 'c')", "6"}, FunctionCase{"InStr('abc', 'z')", "0"},
        FunctionCase{"InStr(Null, 'a')", "Null"}, FunctionCase{"InStr(1, 'abc', 'C', 0)", "0"},
        FunctionCase{"'[' & Trim('  a  ') & '|' & LTrim('  a ') & '|' & RTrim(' a  ') & ']'", "[a|a | a]"},
        FunctionCase{"Trim(Null)", "Null"}, FunctionCase{"UCase('abc')", "ABC"},
        FunctionCase{"LCase('ABC')", "abc"}, FunctionCase{"UCase(Null)", "Null"},
        FunctionCase{"StrConv('ｱｲｳ', 4)", "アイウ"}, FunctionCase{"StrConv(Null, 4)", "Null"},
        FunctionCase{"Format(1234.5, '#,##0')", "1,235"},
        FunctionCase{"Format(#2024/01/31#, 'yyyy/mm/dd')", "2024/01/31"},
        FunctionCase{"Format(7, '00')", "07"}, FunctionCase{"Format(Null, '0')", "Null"},
        // Like: Jet's and ADO's wildcards, letters without regard to case
        FunctionCase{"'abc' Like 'A*'", "-1"}, FunctionCase{"'abc' Like 'a%'", "-1"},
        FunctionCase{"'abc' Like 'a_c'", "-1"}, FunctionCase{"'abc' Like 'a?'", "0"},
        FunctionCase{"'a1' Like 'a#'", "-1"}, FunctionCase{"'db' Like '[!a-c]b'", "-1"},
        FunctionCase{"'axb' Like 'a[%]b'", "0"}, FunctionCase{"'a%b' Like 'a[%]b'", "-1"},
        FunctionCase{"'abc' Not Like 'b*'", "-1"}, FunctionCase{"Null Like 'a'", "Null"},
        FunctionCase{"'a' Like '[a'", nullptr, 93},
        // a date (ISO text) is matched as the value runtime writes it; texts of other forms as they are
        FunctionCase{"#2024/04/01# Like '2024/04*'", "-1"}, FunctionCase{"'2024-04-01' Like '2024-*'", "0"},
        FunctionCase{"'2024-04-0x' Like '2024-*'", "-1"},
        FunctionCase{"'摘要 77 取引先' Like '*要 77 *'", "-1"}, FunctionCase{"12 Like '1#'", "-1"},
        // one statement asking again: the kept pattern follows each call
        FunctionCase{"IIf('abc' Like 'a*', 'y', 'n') & IIf('abc' Like 'b*', 'y', 'n') & "
                     "IIf('abc' Like 'a*', 'y', 'n') & IIf('bcd' Like 'a*', 'y', 'n')",
                     "ynyn"},
        // dates, stored as ISO text
        FunctionCase{"Year(#2024/01/31#) & '-' & Month(#2024/01/31#) & '-' & Day(#2024/01/31#)", "2024-1-31"},
        FunctionCase{"Year('2024-05-06')", "2024"}, FunctionCase{"Year(Null)", "Null"},
        // Day of a stored date and of every other value
        FunctionCase{"Day('2024-05-06')", "6"}, FunctionCase{"Day('2024-02-29')", "29"},
        FunctionCase{"Day('0100-01-01')", "1"}, FunctionCase{"Day('9999-12-31')", "31"},
        FunctionCase{"Day('2024-05-06 23:59:59')", "6"}, FunctionCase{"Day('2024/05/06')", "6"},
        FunctionCase{"Day(Null)", "Null"}, FunctionCase{"Day(45000)", "15"},
        FunctionCase{"Day('2023-02-29')", nullptr, 13}, FunctionCase{"Day('0099-12-31')", nullptr, 5},
        FunctionCase{"Day('2024-05-0x')", nullptr, 13}, FunctionCase{"DateSerial(2024, 13, 1)", "2025/01/01"},
        FunctionCase{"DateAdd('m', 1, #2024/01/31#)", "2024/02/29"},
        FunctionCase{"DateAdd('d', 1, Null)", "Null"},
        FunctionCase{"DateDiff('d', #2024/01/01#, #2024/03/01#)", "60"},
        FunctionCase{"DatePart('q', #2024/05/01#)", "2"}, FunctionCase{"Now()", "2024/04/01 10:00:05"},
        FunctionCase{"Date()", "2024/04/01"}, FunctionCase{"DateAdd('x', 1, #2024/01/31#)", nullptr, 5}));

class DayOfDate : public jettest::TempFile {};

// A date as the date columns store it gives the day the value runtime reads from it: the same
// text with a time, which only the value runtime reads, gives the same day, for days all over the
// years 100 to 9999 and every day around the turns of year and the leap days of a few years.
TEST_F(DayOfDate, AStoredDateGivesTheDayTheValueRuntimeReads) {
    jet::Database db = createDb();
    // Offsets 0, 13, 26 and so on up to 3615898 give 278147 dates, the last being 9999-12-30. The
    // second branch adds 121 consecutive days from each of four starts; 9999-09-02 plus 120 days
    // is 9999-12-31, the end the steps of 13 miss. UNION drops dates found by both. IS yields 0 or
    // 1 even for Null, so a sum equal to the count means that the check held for every date.
    jet::Query days = db.queryNative(
        u"WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 13 FROM s WHERE i + 13 <= 3615899), "
        "e(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM e WHERE i < 120), "
        "d(x) AS (SELECT date('0100-01-01', '+' || i || ' days') FROM s UNION SELECT date(f.day, '+' || "
        "e.i || ' days') FROM e, (SELECT '0100-01-01' AS day UNION ALL SELECT '1899-12-01' UNION ALL "
        "SELECT '2023-12-01' UNION ALL SELECT '9999-09-02') AS f) "
        "SELECT count(*), sum(jet_day(x) IS jet_day(x || ' 00:00:00')), "
        "sum(jet_day(x) IS CAST(substr(x, 9, 2) AS INTEGER)), sum(typeof(jet_day(x)) = 'integer'), "
        "min(x) = '0100-01-01' AND max(x) = '9999-12-31' FROM d"_qs);
    ASSERT_TRUE(days.next());
    const int count = vb::CLng(days.value(0));
    // Keeps the equalities below from passing on a set that came out nearly empty.
    EXPECT_GT(count, 278000);
    // Two Nulls would also agree here; the next check rules that out, since the digits cut from
    // the text are not Null.
    EXPECT_EQ(vb::CLng(days.value(1)), count);
    // Characters 9 and 10 of the ISO text are the day, an answer independent of both ways of
    // reading it.
    EXPECT_EQ(vb::CLng(days.value(2)), count);
    // Equality alone would let 6.0 pass for 6, so the type is checked apart.
    EXPECT_EQ(vb::CLng(days.value(3)), count);
    // ISO dates of fixed width sort as text in date order, so min and max are the true ends of the
    // range; 1 is SQLite's true.
    EXPECT_EQ(vb::CLng(days.value(4)), 1);
}

class Aggregates : public jettest::TempFile {};

// Group 1 holds 'a', Null, 'c': First is a, Last is c, and Count(v) is 2 because it skips the
// Null. Group 2 holds a lone Null, which gives Null twice and a count of 0.
TEST_F(Aggregates, FirstAndLastTakeTheRowsInTheirOrder) {
    jet::Database db = createDb();
    // The order of these inserts matters: the query names no order within a group, and First and
    // Last are expected to follow it.
    run(db, {u"CREATE TABLE t (g LONG, v TEXT(5))"_qs, u"INSERT INTO t VALUES (1, 'a')"_qs,
             u"INSERT INTO t VALUES (1, Null)"_qs, u"INSERT INTO t VALUES (1, 'c')"_qs,
             u"INSERT INTO t VALUES (2, Null)"_qs});
    EXPECT_EQ(
        rows(db, u"SELECT g, First(v) AS f, Last(v) AS l, Count(v) AS n FROM t GROUP BY g ORDER BY g"_qs),
        (QStringList{u"1|a|c|2"_qs, u"2|Null|Null|0"_qs}));
    // Without GROUP BY an aggregate over no rows still returns one row, so a single Null is
    // expected and not an empty list.
    EXPECT_EQ(rows(db, u"SELECT First(v) AS f FROM t WHERE g = 3"_qs), QStringList{u"Null"_qs});
}

}  // namespace
