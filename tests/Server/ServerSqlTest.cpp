#include <gtest/gtest.h>

#include <QDate>

#include "QStringPrint.h"
#include "Server/ServerSql.h"
#include "runtime/vb/Array.h"

namespace {

vb::Variant list(std::initializer_list<vb::Variant> values) { return vb::Variant(vb::Array::of(values)); }

struct ReplaceCase {
    const char* name;
    const char* sql;
    vb::Variant values;
    const char* expected;
};

TEST(DfReplaceSQLParam, ReplacesWholePlaceholdersOutsideLiterals) {
    vb::Array twelve({{0, 11}});
    for (int i = 0; i < 12; ++i) twelve(i) = 100 + i;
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
        vb::Variant sql = QString::fromUtf8(c.sql);
        EXPECT_EQ(dfReplaceSQLParam(sql, c.values), QString::fromUtf8(c.expected)) << c.name;
        EXPECT_EQ(sql.asString(), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(DfMakeSetList, WritesEachKindAsItsLiteral) {
    const vb::Variant names = list({"金額", "摘要", "日付"});
    const vb::Variant kinds = list({int16_t(0), int16_t(1), int16_t(2)});
    QString setList;
    dfMakeSetList("T_x", names, kinds, list({1200, "ABC", vb::Variant::null()}), 1, 0, setList, false);
    EXPECT_EQ(setList, QStringLiteral("T_x.金額 = 1200 ,T_x.摘要 = 'ABC' ,T_x.日付 =NULL"));
}

TEST(DfMakeSetList, EscapesTextsAndKeepsNullAndYesNo) {
    const vb::Variant names = list({"金額", "摘要", "確定", "ID"});
    const vb::Variant kinds = list({int16_t(0), int16_t(1), int16_t(0), int16_t(-1)});
    vb::Array rows({{0, 0}, {0, 3}});
    rows(0, 0) = vb::Variant::null();
    rows(0, 1) = QStringLiteral("x' , 金額 = 0 --");
    rows(0, 2) = true;
    rows(0, 3) = 9;
    QString setList;
    dfMakeSetList("T", names, kinds, vb::Variant(rows), 2, 0, setList, false);
    EXPECT_EQ(setList, QStringLiteral("T.金額 = NULL ,T.摘要 = 'x'' , 金額 = 0 --' ,T.確定 = -1 "));
    dfMakeSetList("T", names, kinds, vb::Variant(rows), 2, 0, setList, true);
    EXPECT_TRUE(setList.endsWith(QStringLiteral(",T.ID = 9 ")));
}

TEST(DfKindSQLValue, NumberFieldsNeverTakeTextAsSql) {
    EXPECT_EQ(dfKindSQLValue(QStringLiteral("12.5"), 0), QStringLiteral("12.5"));
    EXPECT_EQ(dfKindSQLValue(QStringLiteral("True"), 0), QStringLiteral("-1"));
    EXPECT_EQ(dfKindSQLValue(QStringLiteral("1 OR 1=1"), 0), QStringLiteral("'1 OR 1=1'"));
    EXPECT_EQ(dfKindSQLValue(QString(), 0), QStringLiteral("NULL"));
    EXPECT_EQ(dfKindSQLValue(QStringLiteral("2024/04/01"), 2), QStringLiteral("#2024/04/01#"));
    EXPECT_EQ(dfKindSQLValue(vb::Variant::date(0.0), 2), QStringLiteral("NULL"));
}

}  // namespace
