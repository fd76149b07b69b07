/*
 * These tests check how values become Jet SQL text. dfSQLValue turns one value into a literal, and
 * dfSelectConstSQL builds the column list and the SELECT of constants that together make up an
 * INSERT. The latter takes parallel arrays of names, kinds and values, writes both halves through
 * reference parameters and returns an error line or an empty string. The strings are compared
 * blank for blank.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "common/M安全なプロシージャ.h"
#include "runtime/ado/Recordset.h"
#include "tests/support/MemoryRecordset.h"

using namespace Qt::StringLiterals;
using vb::Array;
using vb::Variant;

namespace {

Variant date(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    return Variant::date(QDateTime(QDate(y, m, d), QTime(h, min, s)));
}

// Builds a one-dimensional array with a chosen lower bound: two items from 1 get the bounds 1..2.
// The lower bound matters because it also numbers the aliases in the SELECT.
Variant list(std::initializer_list<Variant> items, int32_t lower = 0) {
    Array a({{lower, lower + static_cast<int32_t>(items.size()) - 1}});
    int32_t i = lower;
    for (const Variant& item : items) a(i++) = item;
    return a;
}

TEST(dfSQLValue, WritesEachKindOfValue) {
    // A field object of this recordset is used below to show that the field's current value is
    // written, with its apostrophe doubled.
    auto rst = memoryRecordset({{u"名称"_s, ado::adVarWChar}}, {{u"O'Neil"_s}});
    struct Case {
        const char* label;
        Variant value;
        QString literal;
    };
    // Empty, Null and date 0 become NULL, whereas arrays, missing arguments and objects without a
    // value give an empty string. A date at midnight is written without a time and a time on day 0
    // without a date: 9/24 + 5/1440 gives 9:05:00. Booleans are written as words here, unlike in
    // dfSelectConstSQL.
    const Case cases[] = {
        {"apostrophe doubled", u"it's"_s, u"'it''s'"_s},
        {"empty text", u""_s, u"''"_s},
        {"Empty", Variant(), u"NULL"_s},
        {"Null", Variant::null(), u"NULL"_s},
        {"Date 0", Variant::date(0), u"NULL"_s},
        {"date", date(2024, 1, 31), u"#2024/01/31#"_s},
        {"date and time", date(2024, 1, 31, 9, 5), u"#2024/01/31 9:05:00#"_s},
        {"time alone", Variant::date(9.0 / 24 + 5.0 / 1440), u"#9:05:00#"_s},
        {"double", 1234.5, u"1234.5"_s},
        {"long", -42, u"-42"_s},
        {"currency", vb::Currency::fromDouble(12.5), u"12.5"_s},
        {"True", true, u"True"_s},
        {"False", false, u"False"_s},
        {"field stands for its value", Variant(rst->fields().itemObject(0)), u"'O''Neil'"_s},
        {"array", list({1, 2}), u""_s},
        {"missing", Variant::missing(), u""_s},
        {"object without a value", rst, u""_s},
        {"Nothing", Variant::nothing(), u""_s},
    };
    for (const Case& c : cases) EXPECT_EQ(dfSQLValue(c.value), c.literal) << c.label;
}

// Holds the two output strings. They start as a marker text, so a test can tell output that was
// never written from output that was emptied.
struct ConstSql {
    QString columns = u"before"_s;
    QString select = u"before"_s;
};

// Runs dfSelectConstSQL and keeps only the two halves. Its result string is dropped, so tests of
// failures call the function directly.
ConstSql build(const Variant& names, const Variant& kinds, const Variant& values, bool autoNumber,
               int16_t shape = 1, int16_t row = 0) {
    ConstSql out;
    dfSelectConstSQL(names, kinds, values, shape, row, out.columns, out.select, autoNumber);
    return out;
}

TEST(dfSelectConstSQL, BuildsTheInsertHalves) {
    const Variant names = list({u"ID"_s, u"名称"_s, u"日付"_s});
    // Kind -1 is the AutoNumber column, written only when the flag is set; 1 is text and 2 a date.
    const Variant kinds = list({int16_t{-1}, int16_t{1}, int16_t{2}});
    const Variant values = list({5, u"abc"_s, date(2024, 1, 31)});

    const ConstSql without = build(names, kinds, values, false);
    // Without the flag ID is left out of both halves, but the aliases keep the array index, so the
    // first one written is 式1.
    EXPECT_EQ(without.columns, u"(  名称 , 日付 ) "_s);
    EXPECT_EQ(without.select, u"SELECT  'abc' AS 式1 , #2024/01/31# AS 式2 ;"_s);

    const ConstSql with = build(names, kinds, values, true);
    EXPECT_EQ(with.columns, u"(  ID , 名称 , 日付 ) "_s);
    EXPECT_EQ(with.select, u"SELECT  5 AS 式0 , 'abc' AS 式1 , #2024/01/31# AS 式2 ;"_s);
}

TEST(dfSelectConstSQL, ValuesAndKinds) {
    auto rst = memoryRecordset({{u"金額"_s, ado::adInteger}}, {{1200}});
    // A refusal names the column but does not repeat the value.
    const QString refused = u"dfSelectConstSQL\t-2\t数値の列 a に数値でない値があります\n"_s;
    struct Case {
        const char* label;
        Variant kind;
        Variant value;
        QString columns;
        QString select;
        QString result;
    };
    // Empty text, Empty and Null drop the column from both halves, while a zero is written. For
    // number kinds True becomes -1 and False 0, also when given as text. Other text and dates are
    // refused before they can reach the SQL. A refusal leaves the lists cut off at the column: its
    // name and comma stand there, but no value and no closing bracket.
    const Case cases[] = {
        {"apostrophe doubled", int16_t{1}, u"it's"_s, u"(  a ) "_s, u"SELECT  'it''s' AS 式0 ;"_s, u""_s},
        {"zero is written", int16_t{0}, 0, u"(  a ) "_s, u"SELECT  0 AS 式0 ;"_s, u""_s},
        {"empty text left out", int16_t{1}, u""_s, u"() "_s, u"SELECT;"_s, u""_s},
        {"Empty left out", int16_t{0}, Variant(), u"() "_s, u"SELECT;"_s, u""_s},
        {"Null left out", int16_t{1}, Variant::null(), u"() "_s, u"SELECT;"_s, u""_s},
        {"date text read as a date, time dropped", int16_t{2}, u"2024/1/5 10:00"_s, u"(  a ) "_s,
         u"SELECT  #2024/01/05# AS 式0 ;"_s, u""_s},
        {"unknown kind lists the name only", int16_t{7}, 3, u"(  a ) "_s, u"SELECT;"_s, u""_s},
        {"numeric text for a number", int16_t{0}, u"12.5"_s, u"(  a ) "_s, u"SELECT  12.5 AS 式0 ;"_s, u""_s},
        {"double", int16_t{0}, -0.25, u"(  a ) "_s, u"SELECT  -0.25 AS 式0 ;"_s, u""_s},
        {"True for a Yes/No column", int16_t{0}, true, u"(  a ) "_s, u"SELECT  -1 AS 式0 ;"_s, u""_s},
        {"False", int16_t{0}, false, u"(  a ) "_s, u"SELECT  0 AS 式0 ;"_s, u""_s},
        {"the text True", int16_t{0}, u"True"_s, u"(  a ) "_s, u"SELECT  -1 AS 式0 ;"_s, u""_s},
        {"the text false", int16_t{-1}, u"false"_s, u"(  a ) "_s, u"SELECT  0 AS 式0 ;"_s, u""_s},
        {"a field stands for its value", int16_t{0}, Variant(rst->fields().itemObject(0)), u"(  a ) "_s,
         u"SELECT  1200 AS 式0 ;"_s, u""_s},
        {"other text refused", int16_t{0}, u"1); DROP TABLE T_x; --"_s, u"(  a ,"_s, u"SELECT "_s, refused},
        {"text with a number in front refused", int16_t{0}, u"12円"_s, u"(  a ,"_s, u"SELECT "_s, refused},
        {"a date refused for a number", int16_t{0}, date(2024, 1, 31), u"(  a ,"_s, u"SELECT "_s, refused},
        {"AutoNumber with the flag as a number", int16_t{-1}, 9, u"(  a ) "_s, u"SELECT  9 AS 式0 ;"_s,
         u""_s},
    };
    for (const Case& c : cases) {
        // Fresh strings for every case, so nothing is carried over from the one before. The
        // AutoNumber flag is set throughout, which is why the rows of kind -1 are written.
        ConstSql out;
        EXPECT_EQ(dfSelectConstSQL(list({u"a"_s}), list({c.kind}), list({c.value}), 1, 0, out.columns,
                                   out.select, true),
                  c.result)
            << c.label;
        EXPECT_EQ(out.columns, c.columns) << c.label;
        EXPECT_EQ(out.select, c.select) << c.label;
    }
}

TEST(dfSelectConstSQL, RowOfATwoDimensionalArrayAndLowerBound) {
    // The first dimension is the row, 0..1, and the second the column, 1..2, matching the lower
    // bound of names and kinds. Shape 2 selects this layout and row 1 picks 'second' and 2; the
    // aliases start at 式1.
    Array lines({{0, 1}, {1, 2}});
    lines(0, 1) = u"first"_s;
    lines(0, 2) = 1;
    lines(1, 1) = u"second"_s;
    lines(1, 2) = 2;
    const ConstSql out =
        build(list({u"摘要"_s, u"順番"_s}, 1), list({int16_t{1}, int16_t{0}}, 1), lines, false, 2, 1);
    EXPECT_EQ(out.columns, u"(  摘要 , 順番 ) "_s);
    EXPECT_EQ(out.select, u"SELECT  'second' AS 式1 , 2 AS 式2 ;"_s);
}

TEST(dfSelectConstSQL, FailedChecksAndErrors) {
    // The bounds of names and then of kinds are read before anything is written, so the marker
    // text survives both failures. The two messages tell which array was at fault.
    ConstSql notArray;
    EXPECT_EQ(dfSelectConstSQL(u"a"_s, list({int16_t{0}}), list({1}), 1, 0, notArray.columns, notArray.select,
                               false),
              u"No Array | dfSelectConstSQL\t-1\tsfArrayUB の呼び出しでエラー\n"_s);
    EXPECT_EQ(notArray.columns, u"before"_s);
    EXPECT_EQ(notArray.select, u"before"_s);
    ConstSql kindsNoArray;
    EXPECT_EQ(dfSelectConstSQL(list({u"a"_s}), 0, list({1}), 1, 0, kindsNoArray.columns, kindsNoArray.select,
                               false),
              u"No Array | dfSelectConstSQL\t-1\tsf配列の添字の範囲 の呼び出しでエラー\n"_s);
    EXPECT_EQ(kindsNoArray.columns, u"before"_s);

    // kinds reaches beyond names: the lists stay unfinished.
    ConstSql shortNames;
    // The first pair is complete, giving 1 AS 式0. The second pass asks for a second name that does
    // not exist and stops with 9, leaving the trailing commas.
    EXPECT_TRUE(dfSelectConstSQL(list({u"a"_s}), list({int16_t{0}, int16_t{0}}), list({1, 2}), 1, 0,
                                 shortNames.columns, shortNames.select, false)
                    .startsWith(u"dfSelectConstSQL\t9\t"_s));
    EXPECT_EQ(shortNames.columns, u"(  a ,"_s);
    EXPECT_EQ(shortNames.select, u"SELECT  1 AS 式0 ,"_s);
}

}  // namespace
