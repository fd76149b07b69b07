/*
 * Checks the catalog that reads and changes the structure of a Jet-style database kept in SQLite.
 * A test runs DDL or calls the catalog, then reads the structure back and compares it as one-line
 * strings, so one list states names, types, defaults and order together. The helpers make a new
 * Catalog for each look, apart from the object that made the change. Refused changes are compared
 * by error number, often followed by a look that nothing was altered. The last test adds a second
 * SQLite connection.
 */
#include <sqlite3.h>

#include "JetTestSupport.h"
#include "runtime/jet/Catalog.h"
#include "runtime/jet/JetError.h"

namespace {

using jet::Catalog;
using jet::ColumnDef;
using jet::IndexDef;
using jet::JetType;
using jettest::errorOf;
using jettest::rows;
using Base = JetType::Base;

// A column as one line: name, declared type, NN when required, the default, NZ when '' is refused.
QString describe(const ColumnDef& c) {
    QString s = c.name + u' ' + c.type.declared();
    if (c.type.isCounter()) s += u" COUNTER"_qs;
    if (c.required) s += u" NN"_qs;
    // The default is shown as its literal, so an empty string as default reads ='' and stays
    // distinct from no default at all.
    if (!c.defaultValue.isEmpty()) s += u" ="_qs + c.defaultValue;
    if (!c.allowZeroLength) s += u" NZ"_qs;
    return s;
}

QString describe(const IndexDef& i) {
    // A primary key index may be marked unique as well; it shows PK alone.
    return i.name + u'(' + i.columns.join(u',') + u')' +
           (i.primaryKey ? u" PK"_qs
            : i.unique   ? u" U"_qs
                         : QString());
}

QStringList columns(jet::Database& db, const QString& table) {
    QStringList out;
    for (const ColumnDef& c : Catalog(db).table(table).columns) out.append(describe(c));
    return out;
}

QStringList indexes(jet::Database& db, const QString& table) {
    QStringList out;
    for (const IndexDef& i : Catalog(db).table(table).indexes) out.append(describe(i));
    return out;
}

class CatalogTest : public jettest::TempFile {
protected:
    // Each test gets a database of its own, so tables named t in several tests do not meet.
    void SetUp() override { db_ = createDb(); }
    jet::Database db_;
};

TEST_F(CatalogTest, ReadsBackTheJetTypesOfDdl) {
    run(db_,
        {u"CREATE TABLE T_社員 (ID LONG NOT NULL, 順番 LONG, 氏名 TEXT(50), メモ MEMO, [0] INTEGER DEFAULT "
         u"2, "
         u"残高 CURRENCY DEFAULT 0, 非表示 YESNO DEFAULT False, 日付 DATETIME, 率 DOUBLE, 小 SHORT, 微 BYTE, "
         u"単 SINGLE, 番号 TEXT(50) DEFAULT '', 名 VARCHAR, 金 MONEY, 可 BIT, 数 DECIMAL(10,2), "
         u"CONSTRAINT PrimaryKey PRIMARY KEY (ID))"_qs,
         u"CREATE UNIQUE INDEX 順番 ON T_社員 (順番);"_qs,
         u"CREATE TABLE T_仕訳伝票 (ID COUNTER, 摘要 TEXT(10) NOT NULL)"_qs,
         u"CREATE INDEX 順番 ON T_仕訳伝票 (摘要)"_qs});  // index names are per table, as in Jet
    // Synonyms come back under one name: INTEGER as LONG, MEMO as LONGTEXT, MONEY as CURRENCY, BIT
    // as YESNO. VARCHAR without a length becomes TEXT(255), and the default False is kept as 0.
    EXPECT_EQ(
        columns(db_, u"T_社員"_qs),
        (QStringList{u"ID LONG NN"_qs, u"順番 LONG"_qs, u"氏名 TEXT(50)"_qs, u"メモ LONGTEXT"_qs,
                     u"0 LONG =2"_qs, u"残高 CURRENCY =0"_qs, u"非表示 YESNO =0"_qs, u"日付 DATETIME"_qs,
                     u"率 DOUBLE"_qs, u"小 SHORT"_qs, u"微 BYTE"_qs, u"単 SINGLE"_qs, u"番号 TEXT(50) =''"_qs,
                     u"名 TEXT(255)"_qs, u"金 CURRENCY"_qs, u"可 YESNO"_qs, u"数 DECIMAL(10,2)"_qs}));
    EXPECT_EQ(indexes(db_, u"T_社員"_qs), (QStringList{u"PrimaryKey(ID) PK"_qs, u"順番(順番) U"_qs}));
    EXPECT_EQ(columns(db_, u"T_仕訳伝票"_qs),
              (QStringList{u"ID INTEGER COUNTER"_qs, u"摘要 TEXT(10) NN"_qs}));
    EXPECT_EQ(indexes(db_, u"T_仕訳伝票"_qs), QStringList{u"順番(摘要)"_qs});
    const ColumnDef name = *Catalog(db_).table(u"T_社員"_qs).column(u"氏名"_qs);
    // 202 is ADO's code for variable-length Unicode text; the counter below reports 3, the same
    // code as a LONG.
    EXPECT_EQ(name.type.adoType(), 202);
    EXPECT_EQ(name.type.definedSize(), 50);
    EXPECT_EQ(Catalog(db_).table(u"T_仕訳伝票"_qs).columns[0].type.adoType(), 3);
}

// The size matters for text: 50 gives TEXT(50), while 0 means no size given and falls back to
// TEXT(255). A code without a Jet type yields an empty optional, which must be checked before it
// is dereferenced.
TEST_F(CatalogTest, MapsAdoTypeCodes) {
    struct Case {
        int ado;
        int size;
        QString declared;
    };
    for (const Case& c : QList<Case>{{202, 50, u"TEXT(50)"_qs},
                                     {202, 0, u"TEXT(255)"_qs},
                                     {203, 0, u"LONGTEXT"_qs},
                                     {3, 0, u"LONG"_qs},
                                     {5, 0, u"DOUBLE"_qs},
                                     {6, 0, u"CURRENCY"_qs},
                                     {7, 0, u"DATETIME"_qs},
                                     {11, 0, u"YESNO"_qs},
                                     {2, 0, u"SHORT"_qs},
                                     {72, 0, u"GUID"_qs}}) {
        EXPECT_EQ(JetType::fromAdo(c.ado, c.size)->declared(), c.declared) << c.ado;
    }
    EXPECT_FALSE(JetType::fromAdo(9999).has_value());
}

// SQLite cannot create a table without columns, so whatever holds the place must stay out of the
// description and out of SELECT *: the row reads back as two fields, a|5.
TEST_F(CatalogTest, TableWithoutColumnsGetsThemLater) {
    Catalog catalog(db_);
    catalog.createTable({u"T_empty"_qs, {}, {}});
    EXPECT_TRUE(catalog.table(u"T_empty"_qs).columns.isEmpty());
    catalog.addColumns(u"T_empty"_qs, {ColumnDef{.name = u"コード"_qs, .type = JetType(Base::Text, 255)},
                                       ColumnDef{.name = u"金額"_qs, .type = JetType(Base::Currency)}});
    EXPECT_EQ(columns(db_, u"T_empty"_qs), (QStringList{u"コード TEXT(255)"_qs, u"金額 CURRENCY"_qs}));
    db_.execute(u"INSERT INTO T_empty (コード, 金額) VALUES ('a', 5)"_qs);
    EXPECT_EQ(rows(db_, u"SELECT * FROM T_empty"_qs), QStringList{u"a|5"_qs});
}

TEST_F(CatalogTest, CounterKeyWithItsPrimaryIndex) {
    Catalog catalog(db_);
    catalog.createTable({u"T_new"_qs,
                         {ColumnDef{.name = u"ID"_qs, .type = JetType(Base::Counter)}},
                         {IndexDef{u"NumIndex"_qs, {u"ID"_qs}, true, true}}});
    EXPECT_EQ(indexes(db_, u"T_new"_qs), QStringList{u"NumIndex(ID) PK"_qs});
    // The name is taken, so the call is refused even though the new table lists no columns.
    EXPECT_EQ(errorOf([&] { catalog.createTable({u"T_new"_qs, {}, {}}); }), jet::err::kFailed);
    EXPECT_EQ(errorOf([&] {
                  catalog.createIndex(u"T_new"_qs, IndexDef{u"Other"_qs, {u"ID"_qs}, true, true});
              }),
              jet::err::kFailed);  // one primary key per table
}

TEST_F(CatalogTest, ColumnPropertiesChangeInOneTransactionKeepingRowsAndCounter) {
    // Row 3 is deleted on purpose: the largest key left is 2 while the counter stands at 3, so a
    // rebuild that took the counter from the rows would hand out 3 again.
    run(db_, {u"CREATE TABLE t (ID COUNTER, name TEXT(20), n LONG)"_qs, u"CREATE INDEX name ON t (name)"_qs,
              u"INSERT INTO t (name, n) VALUES ('a', 1)"_qs, u"INSERT INTO t (name, n) VALUES ('b', Null)"_qs,
              u"INSERT INTO t (name, n) VALUES ('c', 3)"_qs, u"DELETE FROM t WHERE ID = 3"_qs});
    Catalog catalog(db_);
    // A change is made on a full copy of the present description, so properties not touched here
    // keep their values.
    ColumnDef name = *catalog.table(u"t"_qs).column(u"name"_qs);
    // The default arrives in double quotes, as Jet writes text, and is turned into the literal
    // 'x'.
    name.defaultValue = Catalog::defaultLiteral(u"\"x\""_qs);
    name.allowZeroLength = false;
    name.type = JetType(Base::Text, 50);
    catalog.alterColumn(u"t"_qs, name);
    EXPECT_EQ(columns(db_, u"t"_qs),
              (QStringList{u"ID INTEGER COUNTER"_qs, u"name TEXT(50) ='x' NZ"_qs, u"n LONG"_qs}));
    EXPECT_EQ(indexes(db_, u"t"_qs), QStringList{u"name(name)"_qs});
    // The empty string is now refused because allowZeroLength was switched off.
    EXPECT_EQ(errorOf([&] { db_.execute(u"INSERT INTO t (name) VALUES ('')"_qs); }), jet::err::kFailed);
    // The name is left out, so this row shows the new default in use.
    db_.execute(u"INSERT INTO t (n) VALUES (4)"_qs);
    EXPECT_EQ(rows(db_, u"SELECT ID, name, n FROM t ORDER BY ID"_qs),
              (QStringList{u"1|a|1"_qs, u"2|b|Null"_qs, u"4|x|4"_qs}));  // the counter went on after 3

    ColumnDef n = *catalog.table(u"t"_qs).column(u"n"_qs);
    n.required = true;
    EXPECT_EQ(errorOf([&] { catalog.alterColumn(u"t"_qs, n); }), jet::err::kFailed);  // row 2 holds Null
    EXPECT_EQ(columns(db_, u"t"_qs),
              (QStringList{u"ID INTEGER COUNTER"_qs, u"name TEXT(50) ='x' NZ"_qs, u"n LONG"_qs}));
    // Rows 1, 2 and 4 are still there: the refused change must undo whatever it had begun, rows
    // and index included.
    EXPECT_EQ(rows(db_, u"SELECT count(*) FROM t"_qs), QStringList{u"3"_qs});
    EXPECT_EQ(indexes(db_, u"t"_qs), QStringList{u"name(name)"_qs});
}

TEST_F(CatalogTest, IndexRulesOfJet) {
    run(db_, {u"CREATE TABLE t (a LONG, b TEXT(5))"_qs, u"INSERT INTO t VALUES (1, 'x')"_qs,
              u"INSERT INTO t VALUES (1, Null)"_qs});
    Catalog catalog(db_);
    // The flags are primary key and unique, in that order, so this asks for a unique index on a
    // column that holds 1 twice.
    EXPECT_EQ(errorOf([&] {
                  catalog.createIndex(u"t"_qs, IndexDef{u"a"_qs, {u"a"_qs}, false, true});
              }),
              jet::err::kFailed);  // duplicates
    EXPECT_EQ(errorOf([&] {
                  catalog.createIndex(u"t"_qs, IndexDef{u"pk"_qs, {u"b"_qs}, true, true});
              }),
              jet::err::kFailed);  // Null in a key
    // An unknown column has its own number, 3265, apart from the general failure code.
    EXPECT_EQ(errorOf([&] {
                  catalog.createIndex(u"t"_qs, IndexDef{u"c"_qs, {u"c"_qs}, false, false});
              }),
              3265);
    // None of the three refused calls may leave an index behind.
    EXPECT_TRUE(indexes(db_, u"t"_qs).isEmpty());
    db_.execute(u"CREATE INDEX a ON t (a)"_qs);
    db_.execute(u"ALTER TABLE t ADD CONSTRAINT both UNIQUE (a, b)"_qs);
    EXPECT_EQ(indexes(db_, u"t"_qs), (QStringList{u"a(a)"_qs, u"both(a,b) U"_qs}));
    // Column a belongs to two indexes, the plain one and the constraint's, and both have to go
    // before it can be dropped.
    EXPECT_EQ(errorOf([&] { catalog.dropColumn(u"t"_qs, u"a"_qs); }), jet::err::kFailed);  // indexed
    db_.execute(u"DROP INDEX a ON t"_qs);
    db_.execute(u"ALTER TABLE t DROP CONSTRAINT both"_qs);
    EXPECT_TRUE(indexes(db_, u"t"_qs).isEmpty());
    db_.execute(u"ALTER TABLE t DROP COLUMN a"_qs);
    EXPECT_EQ(rows(db_, u"SELECT * FROM t ORDER BY b"_qs), (QStringList{u"Null"_qs, u"x"_qs}));
    // A primary key takes no Null, so the row holding one goes first.
    db_.execute(u"DELETE FROM t WHERE b Is Null"_qs);
    db_.execute(u"CREATE UNIQUE INDEX key ON t (b) WITH PRIMARY"_qs);
    EXPECT_EQ(indexes(db_, u"t"_qs), QStringList{u"key(b) PK"_qs});
}

TEST_F(CatalogTest, RenamesTablesWithTheirIndexesAndColumns) {
    run(db_,
        {u"CREATE TABLE T_試算表 (Type LONG, 主科目名 TEXT(50))"_qs,
         u"CREATE INDEX 主科目名 ON T_試算表 (主科目名)"_qs, u"INSERT INTO T_試算表 VALUES (1, 'a')"_qs});
    Catalog catalog(db_);
    catalog.renameTable(u"T_試算表"_qs, u"T_試算表1"_qs);
    // The old name is free after the rename, and the table is found under the new one.
    EXPECT_FALSE(catalog.hasTable(u"T_試算表"_qs));
    EXPECT_TRUE(catalog.hasTable(u"T_試算表1"_qs));
    EXPECT_FALSE(catalog.hasTable(u"t_試算表1"_qs));  // names compare exactly
    EXPECT_EQ(indexes(db_, u"T_試算表1"_qs), QStringList{u"主科目名(主科目名)"_qs});
    // SQLite keeps index names for the whole database. The same name can be used again here just
    // because the renamed table's index no longer occupies it.
    run(db_,
        {u"CREATE TABLE T_試算表 (x LONG)"_qs, u"CREATE INDEX 主科目名 ON T_試算表 (x)"_qs});  // free again
    catalog.renameColumn(u"T_試算表1"_qs, u"主科目名"_qs, u"科目"_qs);
    EXPECT_TRUE(catalog.hasColumn(u"T_試算表1"_qs, u"科目"_qs));
    EXPECT_FALSE(catalog.hasColumn(u"T_試算表1"_qs, u"主科目名"_qs));
    EXPECT_EQ(rows(db_, u"SELECT 科目 FROM T_試算表1"_qs), QStringList{u"a"_qs});
    // The target name belongs to the table created just above, so the rename is refused and the
    // source keeps its name.
    EXPECT_EQ(errorOf([&] { catalog.renameTable(u"T_試算表1"_qs, u"T_試算表"_qs); }), jet::err::kFailed);
    EXPECT_TRUE(catalog.hasTable(u"T_試算表1"_qs));
}

TEST_F(CatalogTest, JetDdlAlterationsAndDrops) {
    // The table holds a row before the columns are added: b gets 'z', c has no default and becomes
    // Null, and the required d gets 7.
    run(db_, {u"CREATE TABLE t (a LONG)"_qs, u"INSERT INTO t VALUES (1)"_qs,
              u"ALTER TABLE t ADD COLUMN b TEXT(10) DEFAULT 'z', c CURRENCY"_qs,
              u"ALTER TABLE t ADD COLUMN d LONG NOT NULL DEFAULT 7"_qs});
    db_.executeNative(
        u"CREATE VIEW Q_list AS SELECT a FROM t WHERE a || '' <> '%'"_qs);  // SQLite's own syntax
    // The view reads column a, so changing the type must leave the view in place and working.
    db_.execute(u"ALTER TABLE t ALTER COLUMN a TEXT(5)"_qs);
    EXPECT_EQ(columns(db_, u"t"_qs),
              (QStringList{u"a TEXT(5)"_qs, u"b TEXT(10) ='z'"_qs, u"c CURRENCY"_qs, u"d LONG NN =7"_qs}));
    EXPECT_EQ(rows(db_, u"SELECT a, b, c, d FROM t"_qs), QStringList{u"1|z|Null|7"_qs});
    // Views are listed with the tables unless false is passed.
    EXPECT_EQ(Catalog(db_).tableNames(), (QStringList{u"t"_qs, u"Q_list"_qs}));
    EXPECT_EQ(Catalog(db_).tableNames(false), QStringList{u"t"_qs});
    EXPECT_EQ(rows(db_, u"SELECT a FROM Q_list"_qs), QStringList{u"1"_qs});  // survives the rebuild
    EXPECT_EQ(Catalog(db_).table(u"Q_list"_qs).columns.size(), 1);
    // A required column without a default would leave the existing row with no value, so it is
    // refused, unlike d above.
    EXPECT_EQ(errorOf([&] { db_.execute(u"ALTER TABLE t ADD COLUMN e LONG NOT NULL"_qs); }),
              jet::err::kFailed);
    EXPECT_EQ(errorOf([&] { db_.execute(u"ALTER TABLE nowhere ADD COLUMN e LONG"_qs); }),
              jet::err::kNoSuchTable);
    db_.execute(u"DROP TABLE t"_qs);
    EXPECT_FALSE(Catalog(db_).hasTable(u"t"_qs));
    // The view is still there after its table is gone, and dropTable removes it as well.
    Catalog(db_).dropTable(u"Q_list"_qs);
    EXPECT_TRUE(Catalog(db_).tableNames().isEmpty());
}

TEST_F(CatalogTest, AutoNumberResetStartsAfterTheLargestKey) {
    // The two rows got the keys 1 and 2 before they were deleted, so the next insert shows whether
    // the counter went on.
    run(db_, {u"CREATE TABLE t (ID COUNTER, a LONG)"_qs, u"INSERT INTO t (a) VALUES (1)"_qs,
              u"INSERT INTO t (a) VALUES (2)"_qs, u"DELETE t.* FROM t"_qs});
    db_.execute(u"INSERT INTO t (a) VALUES (3)"_qs);
    EXPECT_EQ(db_.lastInsertRowId(), 3);  // emptying a table does not reset the counter
    db_.execute(u"DELETE FROM t"_qs);
    // The table is empty, so there is no largest key to continue from and the next one is 1;
    // without the reset it would be 4.
    Catalog(db_).resetAutoNumber(u"t"_qs);
    db_.execute(u"INSERT INTO t (a) VALUES (4)"_qs);
    EXPECT_EQ(db_.lastInsertRowId(), 1);
}

TEST_F(CatalogTest, ChangesJoinTheCallersTransaction) {
    run(db_, {u"CREATE TABLE t (a LONG)"_qs});
    // Both changes run inside this transaction and must not commit it, or the rollback below could
    // not take them back.
    db_.begin();
    db_.execute(u"ALTER TABLE t ADD COLUMN b LONG"_qs);
    db_.execute(u"CREATE TABLE u (x LONG)"_qs);
    db_.rollback();
    EXPECT_EQ(columns(db_, u"t"_qs), QStringList{u"a LONG"_qs});
    EXPECT_FALSE(Catalog(db_).hasTable(u"u"_qs));
}

TEST(CatalogDefaults, LiteralsFromVariants) {
    // Empty and Null both mean that there is no default, given as an empty string and not as the
    // word Null.
    EXPECT_EQ(Catalog::defaultLiteral(vb::Variant()), QString());
    EXPECT_EQ(Catalog::defaultLiteral(vb::Variant::null()), QString());
    EXPECT_EQ(Catalog::defaultLiteral(2), u"2");
    // True is written as -1, its numeric value in Visual Basic.
    EXPECT_EQ(Catalog::defaultLiteral(true), u"-1");
    // Plain text is put in single quotes with inner ones doubled, while text already in double
    // quotes, as in the next check, is taken as a literal and has them replaced.
    EXPECT_EQ(Catalog::defaultLiteral(u"it's"_qs), u"'it''s'");
    EXPECT_EQ(Catalog::defaultLiteral(u"\"abc\""_qs), u"'abc'");
    EXPECT_EQ(Catalog::defaultLiteral(vb::Variant::date(QDate(2024, 1, 31))), u"'2024-01-31'");
}

}  // namespace

namespace {

QStringList columnNames(jet::Database& db, const QString& table) {
    QStringList names;
    for (const ColumnDef& c : Catalog(db).table(table).columns) names.append(c.name);
    return names;
}

// Table descriptions are kept while the schema is unchanged: a change by another program, a
// transaction's own change and its rollback are all seen at once.
TEST_F(CatalogTest, KeptDescriptionsFollowEverySchemaChange) {
    jet::Database& db = db_;
    db.execute(u"CREATE TABLE t (a LONG)"_qs);
    // This first look makes the database keep a description of t, which the later changes must put
    // out of date.
    EXPECT_EQ(columnNames(db, u"t"_qs), QStringList{u"a"_qs});

    sqlite3* other = nullptr;  // another program's connection
    ASSERT_EQ(sqlite3_open_v2(path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // The column is added through SQLite directly, so db is not told and has to notice the new
    // schema at its next look.
    ASSERT_EQ(sqlite3_exec(other, "ALTER TABLE t ADD COLUMN b INTEGER", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(columnNames(db, u"t"_qs), (QStringList{u"a"_qs, u"b"_qs}));

    db.begin();
    db.execute(u"ALTER TABLE t ADD COLUMN c LONG"_qs);
    // Read inside the transaction, this description includes c; it must not be served any more
    // once the rollback has removed that column.
    EXPECT_EQ(columnNames(db, u"t"_qs), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs}));
    db.rollback();
    EXPECT_EQ(columnNames(db, u"t"_qs), (QStringList{u"a"_qs, u"b"_qs}));
}

}  // namespace
