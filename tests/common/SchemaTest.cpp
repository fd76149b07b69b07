/*
 * These tests run the schema procedures against a real database file and read the result back
 * through tableOf, not through the procedure under test. Columns are described by a
 * two-dimensional array, built by definitions, which the creating, property and index procedures
 * take alike. Success is an empty string and failure an error line. Several tests also check that
 * a failing call leaves the table as it was.
 */
#include <gtest/gtest.h>

#include "DataFile.h"
#include "common/M安全なプロシージャ.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/JetError.h"

using namespace Qt::StringLiterals;
using vb::Variant;

namespace {

// A column-definition array: attributes 0 .. attributes - 1 of each column.
Variant definitions(const std::vector<std::vector<Variant>>& columns, int attributes = 6) {
    // The attribute comes first and the column second, both from 0: three columns with six
    // attributes give bounds 0..5 and 0..2. The list of columns must not be empty, or the upper
    // bound would be -1.
    vb::Array a({{0, attributes - 1}, {0, static_cast<int32_t>(columns.size()) - 1}});
    // A short inner list is allowed. The attributes it lacks are not assigned, and values beyond
    // the attribute count are dropped.
    for (size_t c = 0; c < columns.size(); ++c)
        for (size_t k = 0; k < columns[c].size() && k < size_t(attributes); ++k)
            a(static_cast<int32_t>(k), static_cast<int32_t>(c)) = columns[c][k];
    return a;
}

// Gives each test its own file with one table of two rows and a view on it. The second row has a
// Null in 名称, which the test of sfSetRequired relies on.
class Schema : public DataFileTest {
protected:
    void SetUp() override {
        file_ = makeFile(u"company.mdb"_s,
                         {u"CREATE TABLE T_科目 (ID COUNTER PRIMARY KEY, 名称 TEXT(50), 順番 LONG)",
                          u"INSERT INTO T_科目 (名称, 順番) VALUES ('現金', 1)",
                          u"INSERT INTO T_科目 (名称, 順番) VALUES (NULL, 2)"});
        jet::Database::open(file_).executeNative(u"CREATE VIEW Q_科目 AS SELECT * FROM T_科目"_s);
    }
    // A failed opening is recorded by EXPECT_EQ but does not stop the test, so the caller then
    // gets whatever the pointer holds.
    std::shared_ptr<ado::Connection> connect() const {
        std::shared_ptr<ado::Connection> connection;
        EXPECT_EQ(sfGetConnect(connection, file_), u""_s);
        return connection;
    }
    // Throws for an unknown name, so a test ends with an error instead of following a null
    // pointer. The reference points into def: a temporary def serves only within the same full
    // expression.
    const jet::ColumnDef& column(const jet::TableDef& def, const QString& name) const {
        const jet::ColumnDef* c = def.column(name);
        if (!c) throw std::runtime_error("no such column");
        return *c;
    }
    QString file_;
};

TEST_F(Schema, ExistenceTests) {
    const auto connection = connect();
    EXPECT_TRUE(dfIsTable(connection, u"T_科目"_s));
    // A view counts as a table.
    EXPECT_TRUE(dfIsTable(connection, u"Q_科目"_s));
    // The name is compared with regard to case.
    EXPECT_FALSE(dfIsTable(connection, u"t_科目"_s));
    EXPECT_FALSE(dfIsTable(connection, u"T_無い"_s));
    EXPECT_TRUE(dfIsColumn(connection, u"T_科目"_s, u"名称"_s));
    EXPECT_FALSE(dfIsColumn(connection, u"T_科目"_s, u"無い"_s));
    EXPECT_FALSE(dfIsColumn(connection, u"T_無い"_s, u"名称"_s));
    // A closed connection, a null one and a missing file all answer false, so false does not prove
    // that the table is absent.
    connection->close();
    EXPECT_FALSE(dfIsTable(connection, u"T_科目"_s));
    EXPECT_FALSE(dfIsTable(nullptr, u"T_科目"_s));
    EXPECT_TRUE(dfIsTableInFile(file_, u"T_科目"_s, u"pw"_s));
    EXPECT_FALSE(dfIsTableInFile(file_, u"T_無い"_s));
    EXPECT_FALSE(dfIsTableInFile(path(u"missing.mdb"_s), u"T_科目"_s));
}

TEST_F(Schema, CreateTable) {
    // An empty column name is accepted and makes a table without columns, to be filled by
    // sfCreateColumns. An empty table name or file name is an argument error.
    ASSERT_EQ(sfCreateTable(file_, u"T_空"_s, u""_s), u""_s);
    EXPECT_TRUE(tableOf(file_, u"T_空"_s).columns.isEmpty());

    // A named column becomes the counter, with a unique primary index called NumIndex on it.
    ASSERT_EQ(sfCreateTable(file_, u"T_鍵"_s, u"ID"_s, u"pw"_s), u""_s);
    const jet::TableDef keyed = tableOf(file_, u"T_鍵"_s);
    ASSERT_EQ(keyed.columns.size(), 1);
    EXPECT_TRUE(keyed.columns[0].type.isCounter());
    const jet::IndexDef* index = keyed.index(u"NumIndex"_s);
    ASSERT_NE(index, nullptr);
    EXPECT_TRUE(index->primaryKey);
    EXPECT_TRUE(index->unique);
    EXPECT_EQ(index->columns, QStringList{u"ID"_s});

    EXPECT_TRUE(sfCreateTable(file_, u"T_科目"_s, u"ID"_s).startsWith(u"sfCreateTable\t-2147467259\t"_s));
    EXPECT_EQ(sfCreateTable(file_, u""_s, u"ID"_s), u"sfCreateTable\t-1\t引数エラー\n"_s);
    EXPECT_EQ(sfCreateTable(u""_s, u"T_x"_s, u"ID"_s), u"sfCreateTable\t-1\t引数エラー\n"_s);
}

TEST_F(Schema, CreateColumnsByTypeAndSize) {
    // The attributes are, in order, name, type number, size, default, required and zero length
    // allowed. Type 202 takes its size from the third attribute; 5 gives a Double, and both 72 and
    // 3 give a Long. Empty or Null will do as the size of a Long.
    const Variant columns = definitions({{u"摘要"_s, 202, 255, Variant(), false, true},
                                         {u"金額"_s, 5, 0, 1, false, true},
                                         {u"関係ID"_s, 72, Variant(), Variant(), false, true},
                                         {u"区分"_s, 3, Variant::null(), Variant(), false, true}});
    ASSERT_EQ(sfCreateColumns(file_, u"T_科目"_s, columns, u"pw"_s), u""_s);
    const jet::TableDef def = tableOf(file_, u"T_科目"_s);
    EXPECT_EQ(column(def, u"摘要"_s).type, jet::JetType(jet::JetType::Base::Text, 255));
    EXPECT_EQ(column(def, u"金額"_s).type.base(), jet::JetType::Base::Double);
    EXPECT_EQ(column(def, u"関係ID"_s).type.base(), jet::JetType::Base::Long);
    EXPECT_EQ(column(def, u"区分"_s).type.base(), jet::JetType::Base::Long);
    // Adding columns must keep the rows already there.
    EXPECT_EQ(rowCount(file_, u"T_科目"_s), 2);
}

TEST_F(Schema, CreateColumnsIsAllOrNothing) {
    struct Case {
        const char* label;
        Variant columns;
    };
    // In both cases the first column is valid and the second fails, so a 新1 found afterwards would
    // mean that half of the work was kept.
    const Case cases[] = {
        {"an entry without a name", definitions({{u"新1"_s, 202, 50}, {Variant(), 202, 50}})},
        {"a column that exists", definitions({{u"新1"_s, 202, 50}, {u"名称"_s, 202, 50}})},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(sfCreateColumns(file_, u"T_科目"_s, c.columns).startsWith(u"sfCreateColumns\t"_s))
            << c.label;
        EXPECT_EQ(tableOf(file_, u"T_科目"_s).column(u"新1"_s), nullptr) << c.label;
    }
    EXPECT_TRUE(sfCreateColumns(file_, u"T_無い"_s, definitions({{u"a"_s, 3, 0}}))
                    .startsWith(u"sfCreateColumns\t-2147217865\t"_s));
    EXPECT_EQ(sfCreateColumns(file_, u""_s, Variant()), u"sfCreateColumns\t-1\t引数エラー\n"_s);
    // The inner line comes from opening the file and the caller's line is chained behind it. The
    // column array is not looked at by then, so an Empty one is enough.
    EXPECT_EQ(sfCreateColumns(path(u"missing.mdb"_s), u"T_科目"_s, Variant()),
              u"sfOpenLocal\t-1\tデータベースが開けません\n | "
              u"sfCreateColumns\t-2\tsfGetConnect の呼び出しでエラー\n"_s);
}

TEST_F(Schema, ColumnProperties) {
    // One array drives all three property procedures, and each reads its own attribute: the fourth
    // is the default, the fifth required, the sixth zero length. The third entry has no name and
    // is passed over here, whereas sfCreateColumns refuses such an entry.
    const Variant columns = definitions({{u"名称"_s, 202, 50, u"未設定"_s, Variant(), false},
                                         {u"順番"_s, 3, 0, 0, true, Variant()},
                                         {Variant(), 3, 0, 5, true, true}});
    ASSERT_EQ(sfSetDefaultValue(file_, u"T_科目"_s, columns, u"pw"_s), u""_s);
    ASSERT_EQ(sfSetRequired(file_, u"T_科目"_s, columns), u""_s);
    ASSERT_EQ(sfSetAllowZeroLength(file_, u"T_科目"_s, columns), u""_s);
    const jet::TableDef def = tableOf(file_, u"T_科目"_s);
    // Defaults are stored as expressions, so text gains quotes and the number 0 becomes plain 0. A
    // default of 0 counts as a value and is not skipped.
    EXPECT_EQ(column(def, u"名称"_s).defaultValue, u"'未設定'"_s);
    EXPECT_EQ(column(def, u"順番"_s).defaultValue, u"0"_s);
    EXPECT_FALSE(column(def, u"名称"_s).required);
    EXPECT_TRUE(column(def, u"順番"_s).required);
    EXPECT_FALSE(column(def, u"名称"_s).allowZeroLength);
    EXPECT_EQ(rowCount(file_, u"T_科目"_s), 2);
}

TEST_F(Schema, AFailingColumnLeavesTheTableAsItWas) {
    // 名称 holds a Null, so it cannot become required; 順番 before it must not change either.
    const Variant required =
        definitions({{u"順番"_s, 3, 0, Variant(), true}, {u"名称"_s, 202, 50, Variant(), true}});
    EXPECT_TRUE(sfSetRequired(file_, u"T_科目"_s, required).startsWith(u"sfSetRequired\t"_s));
    EXPECT_FALSE(column(tableOf(file_, u"T_科目"_s), u"順番"_s).required);

    // The default 7 for 順番 is valid, but the next column does not exist and ends the call with
    // 3265. The default must then still be empty.
    const Variant defaults = definitions({{u"順番"_s, 3, 0, 7}, {u"無い"_s, 3, 0, 1}});
    EXPECT_TRUE(sfSetDefaultValue(file_, u"T_科目"_s, defaults).startsWith(u"sfSetDefaultValue\t3265\t"_s));
    EXPECT_EQ(column(tableOf(file_, u"T_科目"_s), u"順番"_s).defaultValue, u""_s);
}

TEST_F(Schema, Indexes) {
    ASSERT_EQ(sfCreateTable(file_, u"T_新"_s, u""_s), u""_s);
    // The seventh attribute chooses the index: 2 makes a primary key, 1 a plain index that allows
    // duplicates, and Empty none. Three columns therefore give two indexes, each named after its
    // column.
    const Variant columns = definitions({{u"コード"_s, 202, 10, Variant(), false, true, 2},
                                         {u"順番"_s, 3, 0, Variant(), false, true, 1},
                                         {u"備考"_s, 202, 50, Variant(), false, true, Variant()}},
                                        7);
    ASSERT_EQ(sfCreateColumns(file_, u"T_新"_s, columns), u""_s);
    ASSERT_EQ(sfSetIndexedOnFiled(file_, u"T_新"_s, columns, u"pw"_s), u""_s);
    const jet::TableDef def = tableOf(file_, u"T_新"_s);
    ASSERT_EQ(def.indexes.size(), 2);
    ASSERT_NE(def.index(u"コード"_s), nullptr);
    EXPECT_TRUE(def.index(u"コード"_s)->primaryKey);
    ASSERT_NE(def.index(u"順番"_s), nullptr);
    EXPECT_FALSE(def.index(u"順番"_s)->primaryKey);
    EXPECT_FALSE(def.index(u"順番"_s)->unique);

    // A second run over the same columns fails, as their indexes are already there.
    EXPECT_TRUE(sfSetIndexedOnFiled(file_, u"T_新"_s, columns).startsWith(u"sfSetIndexedOnFiled\t"_s));
    // With six attributes the array has no seventh to read, so the call ends with 9, subscript out
    // of range.
    const Variant withoutIndexes = definitions({{u"備考"_s, 202, 50}});
    EXPECT_TRUE(
        sfSetIndexedOnFiled(file_, u"T_新"_s, withoutIndexes).startsWith(u"sfSetIndexedOnFiled\t9\t"_s));
    EXPECT_EQ(tableOf(file_, u"T_新"_s).indexes.size(), 2);
}

TEST_F(Schema, RenameTable) {
    ASSERT_EQ(sfCreateTable(file_, u"T_他"_s, u""_s), u""_s);
    // The new name is taken by another table, so the rename is refused and the rows stay under the
    // old name.
    EXPECT_TRUE(sfSetTName(file_, u"T_科目"_s, u"T_他"_s).startsWith(u"sfSetTName\t"_s));
    EXPECT_EQ(rowCount(file_, u"T_科目"_s), 2);
    ASSERT_EQ(sfSetTName(file_, u"T_科目"_s, u"T_勘定"_s, u"pw"_s), u""_s);
    EXPECT_EQ(rowCount(file_, u"T_勘定"_s), 2);
    EXPECT_FALSE(dfIsTableInFile(file_, u"T_科目"_s));
    EXPECT_TRUE(sfSetTName(file_, u"T_無い"_s, u"T_x"_s).startsWith(u"sfSetTName\t-2147217865\t"_s));
}

}  // namespace
