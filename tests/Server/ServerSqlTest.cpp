/*
 * Checks the functions that turn values into SQL, without a server: filling @n placeholders,
 * building SET lists and INSERT statements with ? marks, and writing a value either as a literal
 * or as a bound parameter. The tests on texts compare strings and Variants in memory. The storage
 * test creates a Jet file of its own, writes each value both ways and compares what the file then
 * holds. Case tables carry a name that is printed when a check fails.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

#include "QStringPrint.h"
#include "Server/ServerSql.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// Builds the parallel lists of names, kinds and values, whose entries belong together by position.
vb::Variant list(std::initializer_list<vb::Variant> values) { return vb::Variant(vb::Array::of(values)); }

// The values are either one value, which answers @1, or an array in which element n - 1 answers
// @n: with {1, "x"}, @1 becomes 1 and @2 becomes 'x'.
struct ReplaceCase {
    const char* name;
    const char* sql;
    vb::Variant values;
    const char* expected;
};

TEST(DfReplaceSQLParam, ReplacesWholePlaceholdersOutsideLiterals) {
    // The elements are 100 to 111, so @12 must give element 11, which is 111. Replacing @1
    // wherever its characters occur would turn @12 into 1002.
    vb::Array twelve({{0, 11}});
    for (int i = 0; i < 12; ++i) twelve(i) = 100 + i;
    // Placeholders inside quotes or square brackets stay as they are, and so does one beyond the
    // last value: two values leave @3 in the text.
    const std::vector<ReplaceCase> cases = {
        {"single value", "SELECT * FROM T WHERE ID = @1", vb::Variant(7), "SELECT * FROM T WHERE ID = 7"},
        {"twice", "WHERE A = @1 OR B = @1", vb::Variant(7), "WHERE A = 7 OR B = 7"},
        {"text is quoted and escaped", "WHERE A = @1", vb::Variant("O'Brien"), "WHERE A = 'O''Brien'"},
        {"Null", "WHERE A = @1", vb::Variant::null(), "WHERE A = NULL"},
        {"date", "WHERE D = @1", vb::Variant::date(QDate(2024, 4, 1)), "WHERE D = #2024/04/01#"},
        {"two keys in order", "WHERE A = @1 AND B = @2", list({1, vb::Variant("x")}),
         "WHERE A = 1 AND B = 'x'"},
        {"@12 is its own placeholder", "WHERE A = @1 AND L = @12", vb::Variant(twelve),
         "WHERE A = 100 AND L = 111"},
        {"inside a text", "WHERE A = @1 AND M = 'mail@1'", vb::Variant(5), "WHERE A = 5 AND M = 'mail@1'"},
        {"inside a bracketed name", "SELECT [x@1] FROM T WHERE A = @1", vb::Variant(5),
         "SELECT [x@1] FROM T WHERE A = 5"},
        {"no value for @3", "WHERE A = @1 AND C = @3", list({1, 2}), "WHERE A = 1 AND C = @3"},
        {"no placeholder", "SELECT 1", vb::Variant(5), "SELECT 1"},
    };
    for (const ReplaceCase& c : cases) {
        // The function returns the finished text and also writes it back into its argument, so the
        // argument has to be a variable and both results are checked.
        vb::Variant sql = QString::fromUtf8(c.sql);
        EXPECT_EQ(dfReplaceSQLParam(sql, c.values), QString::fromUtf8(c.expected)) << c.name;
        EXPECT_EQ(sql.asString(), QString::fromUtf8(c.expected)) << c.name;
    }
}

// The set list holds only ? marks, so the values must come out of serverRecordParameters in the
// same order. Both calls take the same kinds for that reason, and a Null value still fills its
// place.
TEST(ServerSetList, NamesEachWrittenColumnWithItsParameter) {
    const vb::Variant names = list({"金額", "摘要", "日付"});
    const vb::Variant kinds = list({int16_t(0), int16_t(1), int16_t(2)});
    EXPECT_EQ(serverSetList("T_x", names, kinds, false),
              QStringLiteral("T_x.金額 = ?, T_x.摘要 = ?, T_x.日付 = ?"));
    // The 1 goes with a plain list of values; the next test passes 2 with an array indexed by line
    // and field. The 0 after it is the line there.
    const std::vector<vb::Variant> values =
        serverRecordParameters(kinds, list({1200, "ABC", vb::Variant::null()}), 1, 0, false);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], vb::Variant(1200));
    EXPECT_EQ(values[1], vb::Variant("ABC"));
    EXPECT_TRUE(values[2].isNull());
}

// A column of kind -1 is left out while the last argument is false and included when it is true.
// Names and values must follow that rule alike, or the ? marks and the parameters would no longer
// match.
TEST(ServerSetList, KeepsTextsWholeAndNullAndYesNo) {
    const vb::Variant names = list({"金額", "摘要", "確定", "ID"});
    const vb::Variant kinds = list({int16_t(0), int16_t(1), int16_t(0), int16_t(-1)});
    vb::Array rows({{0, 0}, {0, 3}});
    rows(0, 0) = vb::Variant::null();
    // The text contains a quote and a piece of SQL. It must arrive unchanged as one parameter,
    // while the set list shows nothing of it but a ? mark.
    rows(0, 1) = QStringLiteral("x' , 金額 = 0 --");
    rows(0, 2) = true;
    rows(0, 3) = 9;
    EXPECT_EQ(serverSetList("T", names, kinds, false), QStringLiteral("T.金額 = ?, T.摘要 = ?, T.確定 = ?"));
    const std::vector<vb::Variant> values = serverRecordParameters(kinds, vb::Variant(rows), 2, 0, false);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_TRUE(values[0].isNull());
    EXPECT_EQ(values[1], vb::Variant(QStringLiteral("x' , 金額 = 0 --")));
    // True becomes -1 as a number, as in VB.
    EXPECT_EQ(vb::CLng(values[2]), -1);
    // ID is the last column, so with the flag on it ends the set list and its value 9 is the last
    // parameter.
    EXPECT_TRUE(serverSetList("T", names, kinds, true).endsWith(QStringLiteral(", T.ID = ?")));
    EXPECT_EQ(vb::CLng(serverRecordParameters(kinds, vb::Variant(rows), 2, 0, true).back()), 9);
    // The INSERT puts the names in brackets, and without the flag it omits ID, leaving three
    // columns and three ? marks.
    EXPECT_EQ(serverInsertSql("T", names, kinds, false),
              QStringLiteral("INSERT INTO T ([金額], [摘要], [確定]) VALUES (?, ?, ?);"));
}

// A value written through its parameter is stored exactly as through its literal: the same storage
// class and the same value in a column of each type, or the same refusal.
struct StoredCase {
    const char* name;
    const char* column;
    // Chosen separately from the column, so a case can send a kind 0 value to a date column or a
    // number to a text column.
    int16_t kind;
    vb::Variant value;
};

// Each case inserts two rows, one with the value as literal text and one with it bound. The error
// numbers are compared first, then the stored forms, and last how the value behaves as a search
// key.
TEST(DfKindSQLParameter, StoresWhatTheLiteralStores) {
    QTemporaryDir dir;
    jet::Database db = jet::Database::create(dir.filePath(QStringLiteral("values.mdb")));
    // ID is a plain LONG and not a counter, because the test picks the row numbers itself.
    db.execute(
        QStringLiteral("CREATE TABLE T (ID LONG, L LONG, N DOUBLE, C CURRENCY, S TEXT(50), D DATETIME, "
                       "B YESNO, F SINGLE)"));
    // The time part shows a loss if one of the two ways kept only the date.
    const vb::Variant noon = vb::Variant::date(QDateTime(QDate(2019, 10, 1), QTime(12, 30, 15)));
    // Raw currency counts ten-thousandths: 12345678 is 1234.5678 and -740000 is -74. The doubles
    // 2147483647 and 2147483648 lie on either side of the largest LONG. The number 43739 as a date
    // is 2019/10/01, counted in days from 1899/12/30. The Single 16777216 has eight digits, so
    // seven significant ones give 16777220.
    const std::vector<StoredCase> cases = {
        {"long", "L", 0, 1200},
        {"negative long", "L", 0, -7},
        {"byte", "L", 0, uint8_t(7)},
        {"whole currency", "C", 0, vb::Currency(1000)},
        {"currency with a fraction", "C", 0, vb::Currency::fromRaw(12345678)},
        {"negative currency", "C", 0, vb::Currency::fromRaw(-740000)},
        {"large currency", "C", 0, vb::Currency::fromWhole(90000000000LL)},
        {"double", "N", 0, 0.1 + 0.2},
        {"large double", "N", 0, 1.5e20},
        {"small double", "N", 0, -3.25e-7},
        {"double in a currency", "C", 0, 12.5},
        {"whole double", "N", 0, 201910.0},
        {"whole double in a long", "L", 0, -74.0},
        {"whole double in a currency", "C", 0, 1000.0},
        {"negative zero double", "N", 0, -0.0},
        {"largest long as a double", "N", 0, 2147483647.0},
        {"smallest long as a double", "L", 0, -2147483648.0},
        {"whole double above a long", "N", 0, 2147483648.0},
        {"single", "N", 0, 2.5f},
        // A Single's text has seven significant digits: a whole one of more is written rounded.
        {"whole single", "F", 0, 8.0f},
        {"negative whole single", "F", 0, -74.0f},
        {"negative zero single", "F", 0, -0.0f},
        {"whole single of seven digits", "F", 0, 9999999.0f},
        {"whole single of eight digits", "F", 0, 10000000.0f},
        {"whole single rounded in its text", "F", 0, 16777216.0f},
        {"whole single rounded in its text, in a long", "L", 0, 16777216.0f},
        {"whole single in a currency", "C", 0, 1000.0f},
        {"single with a fraction", "F", 0, 6.3f},
        {"number text", "N", 0, "12.50"},
        {"whole number text", "L", 0, " 0042 "},
        {"signed number text", "L", 0, "-15"},
        {"big whole number text", "N", 0, "12345678901234"},
        {"True text", "B", 0, "True"},
        {"text no number", "L", 0, "1 OR 1=1"},
        {"blank text in a number", "L", 0, "  "},
        {"yes", "B", 0, true},
        {"no", "B", 0, false},
        {"date in a number field", "D", 0, vb::Variant::date(QDate(2019, 10, 1))},
        {"text", "S", 1, "O'Brien"},
        {"empty text", "S", 1, ""},
        {"number in a text", "S", 1, 12.5},
        {"currency in a text", "S", 1, vb::Currency::fromRaw(15000)},
        {"yes in a text", "S", 1, true},
        {"date in a text", "S", 1, vb::Variant::date(QDate(2019, 10, 1))},
        {"date", "D", 2, vb::Variant::date(QDate(2019, 10, 1))},
        {"date and time", "D", 2, noon},
        {"zero date", "D", 2, vb::Variant::date(0.0)},
        {"date text", "D", 2, "2019/10/01"},
        {"blank date text", "D", 2, " "},
        {"zero number as a date", "D", 2, 0},
        {"number as a date", "D", 2, 43739},
        {"Null", "L", 0, vb::Variant::null()},
        {"Empty", "S", 1, vb::Variant()},
        {"Empty in a number", "L", 0, vb::Variant()},
        {"Null as a date", "D", 2, vb::Variant::null()},
        {"Missing", "L", 0, vb::Variant::missing()},
        {"integer", "L", 0, int16_t(-5)},
        {"integer in a text", "S", 1, int16_t(5)},
        {"yes in a date", "D", 2, true},
        {"text without characters", "S", 1, vb::Variant(QString())},
        {"text in an auto-number", "L", -1, "7"},
        {"long in an auto-number", "L", -1, 7},
    };
    // Describes a stored value as its storage class, a colon and its exact content. The class
    // keeps an integer 8 apart from a real 8, and 17 digits tell any two different doubles apart:
    // 0.1 + 0.2 reads real:0.30000000000000004. A row that was refused reads "(none)".
    auto stored = [&](int id, const char* column) {
        // The first arg call fills every %1 at once. It leaves %.17g alone, because no digit
        // follows that percent sign.
        jet::Query q =
            db.queryNative(QStringLiteral("SELECT typeof(%1) || ':' || CASE typeof(%1) WHEN 'real' THEN "
                                          "printf('%.17g', %1) ELSE quote(%1) END FROM T WHERE ID = %2")
                               .arg(QString::fromUtf8(column))
                               .arg(id));
        return q.next() ? vb::CStr(q.value(0)) : QStringLiteral("(none)");
    };
    int id = 0;
    for (const StoredCase& c : cases) {
        const QString column = QString::fromUtf8(c.column);
        // The first case uses IDs 1 and 2, the second 3 and 4. The numbers are used up even when
        // an insert is refused, so a later case never meets an earlier row.
        const int literalId = ++id, parameterId = ++id;
        // They stay empty when the insert works, so one comparison covers both outcomes: stored
        // both ways, or refused both ways with the same number.
        QString literalError, parameterError;
        try {
            db.execute(QStringLiteral("INSERT INTO T (ID, %1) VALUES (%2, %3)")
                           .arg(column)
                           .arg(literalId)
                           .arg(dfKindSQLValue(c.value, c.kind)));
        } catch (const vb::Error& e) {
            literalError = QString::number(e.number());
        }
        try {
            jet::Query q = db.query(
                QStringLiteral("INSERT INTO T (ID, %1) VALUES (%2, ?)").arg(column).arg(parameterId));
            // Parameters count from 1, and the value must be bound before next(), which runs the
            // insert.
            q.bind(1, dfKindSQLParameter(c.value, c.kind));
            q.next();
        } catch (const vb::Error& e) {
            parameterError = QString::number(e.number());
        }
        EXPECT_EQ(literalError, parameterError) << c.name;
        // After two refusals both sides read "(none)" and are equal.
        EXPECT_EQ(stored(literalId, c.column), stored(parameterId, c.column)) << c.name;
        // A key compared by its own type finds the same rows.
        if (literalError.isEmpty() && !c.value.isNull() && !c.value.isEmpty()) {
            // The ID limits each count to the row written by literal, so it is 0 or 1, and the two
            // searches only have to agree. Null and Empty are left out above, since a comparison
            // with Null is never true in SQL.
            const QString where =
                QStringLiteral("SELECT Count(*) FROM T WHERE ID = %1 AND %2 = ").arg(literalId).arg(column);
            jet::Query byLiteral = db.query(where + dfServerSQLValue(c.value));
            jet::Query byParameter = db.query(where + QStringLiteral("?"));
            // No kind is passed here: the form of the key follows from the Variant's own type.
            byParameter.bind(1, dfServerSQLParameter(c.value));
            ASSERT_TRUE(byLiteral.next() && byParameter.next()) << c.name;
            EXPECT_EQ(vb::CLng(byLiteral.value(0)), vb::CLng(byParameter.value(0))) << c.name;
        }
    }
}

// For kind 0 a text that reads as a number goes in bare and True becomes -1, while other text
// becomes a quoted literal and so cannot extend the statement. For kind 2 a date text gets #
// marks. A null text and the zero date both become NULL.
TEST(DfKindSQLValue, NumberFieldsNeverTakeTextAsSql) {
    EXPECT_EQ(dfKindSQLValue(QStringLiteral("12.5"), 0), QStringLiteral("12.5"));
    EXPECT_EQ(dfKindSQLValue(QStringLiteral("True"), 0), QStringLiteral("-1"));
    EXPECT_EQ(dfKindSQLValue(QStringLiteral("1 OR 1=1"), 0), QStringLiteral("'1 OR 1=1'"));
    EXPECT_EQ(dfKindSQLValue(QString(), 0), QStringLiteral("NULL"));
    EXPECT_EQ(dfKindSQLValue(QStringLiteral("2024/04/01"), 2), QStringLiteral("#2024/04/01#"));
    EXPECT_EQ(dfKindSQLValue(vb::Variant::date(0.0), 2), QStringLiteral("NULL"));
}

}  // namespace
