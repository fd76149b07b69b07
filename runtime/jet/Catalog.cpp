/*
 * Reads table definitions from SQLite's schema and carries out schema changes, with errors worded
 * as Jet's. A change runs inside a Transaction that is committed as its last step, and changes may
 * nest: creating a table also creates its indexes, each in a Transaction of its own. What ALTER
 * TABLE cannot do goes through rebuildTable, which copies the rows into a new table and puts it in
 * the old one's place. Definitions are read afresh through table() before a change relies on them.
 */
#include "runtime/jet/Catalog.h"

#include <algorithm>

#include "runtime/jet/Database.h"
#include "runtime/jet/IsoDate.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/Names.h"
#include "runtime/jet/Rewriter.h"
#include "runtime/jet/TableSql.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace jet {

namespace {

constexpr int32_t kItemNotFound = 3265;
constexpr char16_t kRebuildName[] = u"__jet_rebuild";

// Makes an SQL string literal by doubling the single quotes inside: it's becomes 'it''s'. Needed
// where a statement is built as text and has no bound parameters.
QString sqlText(const QString& value) {
    QString v = value;
    return u'\'' + v.replace(u'\'', u"''"_qs) + u'\'';
}

[[noreturn]] void itemNotFound(const QString& name) {
    raise(kItemNotFound, u"要求された名前 '"_qs + name + u"' は、このコレクション内に見つかりません。"_qs);
}

qsizetype columnIndex(const TableDef& t, const QString& name) {
    for (qsizetype i = 0; i < t.columns.size(); ++i)
        if (sameName(t.columns[i].name, name)) return i;
    return -1;
}

// Runs SQLite's ALTER TABLE ... RENAME as a plain rename: saved queries are left as they are
// (and are not checked, so one that is already broken does not stop the change).
void renameRaw(Database& db, const QString& sql) {
    db.executeNative(u"PRAGMA legacy_alter_table = ON"_qs);
    try {
        db.executeNative(sql);
    } catch (...) {
        db.executeNative(u"PRAGMA legacy_alter_table = OFF"_qs);
        throw;
    }
    db.executeNative(u"PRAGMA legacy_alter_table = OFF"_qs);
}

// The table's AutoNumber counter (Empty when it has none).
vb::Variant counterOf(Database& db, const QString& table) {
    // SQLite makes sqlite_sequence only when the first AUTOINCREMENT table is created. Selecting
    // from it in a file without one would fail, hence this test first.
    Query exists = db.queryNative(u"SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'"_qs);
    if (!exists.next()) return {};
    Query seq = db.queryNative(u"SELECT seq FROM sqlite_sequence WHERE name = ?1"_qs);
    seq.bind(1, table);
    return seq.next() ? seq.value(0) : vb::Variant();
}

// Looks in SQLite's own column list, because readTable leaves the placeholder out of the
// definitions it returns.
bool hasPlaceholder(Database& db, const QString& table) {
    Query q = db.queryNative(u"SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2"_qs);
    q.bind(1, table);
    q.bind(2, QString::fromUtf16(tablesql::kPlaceholder));
    return q.next();
}

struct StoredIndex {
    QString sqlName;
    IndexDef index;
};

// The table's indexes in the order they were made, with their SQLite names and columns, read by one
// statement: each pragma table runs a PRAGMA of its own for every row that feeds it, so the table's
// index list comes first (once) and the columns of each of its indexes after it.
QList<StoredIndex> storedIndexes(Database& db, const QString& table) {
    QList<StoredIndex> list;
    // CROSS JOIN keeps SQLite from reordering the first two sources. Sorting by m.rowid and then
    // seqno puts the rows of one index next to each other, with its columns in key order, which
    // the loop below depends on.
    Query indexes = db.queryNative(
        u"SELECT m.name, l.\"unique\", l.origin, i.seqno, i.name FROM pragma_index_list(?1) l "
        u"CROSS JOIN sqlite_master m ON m.name = l.name AND m.type = 'index' "
        u"LEFT JOIN pragma_index_info(l.name) i ORDER BY m.rowid, i.seqno"_qs);
    indexes.bind(1, table);
    while (indexes.next()) {
        const QString sqlName = indexes.value(0).asString();
        // A changed name starts a new entry. An index over A and B arrives as two rows: the first
        // appends the entry and its column A, the second only adds B.
        if (list.isEmpty() || list.back().sqlName != sqlName) {
            StoredIndex stored{sqlName, tablesql::indexFromSqlName(table, sqlName)};
            IndexDef& index = stored.index;
            index.unique = index.unique || indexes.value(1).asLong() != 0;
            // Origin pk marks the index SQLite made by itself for a PRIMARY KEY clause. Its
            // automatic name carries no Jet name, so a fixed one is given here.
            if (indexes.value(2).asString() == u"pk") {
                index.name = u"PrimaryKey"_qs;
                index.primaryKey = true;
            }
            list.append(stored);
        }
        // seqno is Null when the LEFT JOIN found no column for the index; the entry then stays in
        // the list without columns.
        if (!indexes.value(3).isNull()) list.back().index.columns.append(indexes.value(4).asString());
    }
    return list;
}

}  // namespace

QStringList Catalog::tableNames(bool withViews) const {
    QStringList names;
    // The escaped underscore is taken literally, so just the names beginning with sqlite_ are left
    // out. The sort key type = 'view' is 0 for tables and 1 for views, which puts the tables
    // first.
    Query q = db_.queryNative(
        u"SELECT name FROM sqlite_master WHERE (type = 'table' OR (type = 'view' AND ?1)) AND name NOT LIKE "
        u"'sqlite!_%' "
        u"ESCAPE '!' ORDER BY type = 'view', rowid"_qs);
    q.bind(1, withViews);
    while (q.next()) names.append(q.value(0).asString());
    return names;
}

bool Catalog::hasTable(const QString& name) const { return tableNames().contains(name); }

bool Catalog::hasColumn(const QString& table, const QString& column) const {
    // Asking for a missing table answers false here; table() would raise an error instead.
    if (!hasTable(table)) return false;
    for (const ColumnDef& c : this->table(table).columns)
        if (c.name == column) return true;
    return false;
}

TableDef Catalog::table(const QString& name) const {
    // readTable is handed over as a callback, so it is describeTable that settles whether the
    // schema is read.
    return db_.describeTable(name, [&] { return readTable(name); });
}

TableDef Catalog::readTable(const QString& name) const {
    Query master = db_.queryNative(
        u"SELECT m.name, m.sql, EXISTS (SELECT 1 FROM sqlite_master t WHERE t.type = 'trigger' AND "
        u"t.tbl_name = m.name COLLATE NOCASE) FROM sqlite_master m WHERE m.type IN ('table', 'view') AND "
        u"m.name = ?1 COLLATE NOCASE"_qs);
    master.bind(1, name);
    if (!master.next())
        raise(err::kNoSuchTable, u"入力テーブルまたはクエリ '"_qs + name + u"' が見つかりません。"_qs);
    TableDef def;
    // From here on the schema's spelling of the name replaces the caller's, which may differ in
    // letter case.
    def.name = master.value(0).asString();
    const QString sql = master.value(1).isNull() ? QString() : master.value(1).asString();
    const bool autoIncrement = tablesql::hasAutoIncrement(sql);
    const QSet<QString> noZeroLength = tablesql::columnsWithoutZeroLength(sql);
    def.hasTriggers = master.value(2).asLong() != 0;

    Query columns =
        db_.queryNative(u"SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)"_qs);
    columns.bind(1, def.name);
    while (columns.next()) {
        ColumnDef c;
        c.name = columns.value(0).asString();
        if (c.name == QStringView(tablesql::kPlaceholder)) continue;
        // pk is the column's position within the primary key, counted from 1, and 0 outside it.
        // The counter is therefore the first key column, and only in an AUTOINCREMENT table.
        const bool key = columns.value(4).asLong() == 1 && autoIncrement;
        c.type = JetType::fromDeclared(columns.value(1).asString(), key);
        c.required = columns.value(2).asLong() != 0;
        c.defaultValue = columns.value(3).isNull() ? QString() : columns.value(3).asString();
        c.allowZeroLength = !noZeroLength.contains(c.name.toLower());
        def.columns.append(c);
    }

    for (const StoredIndex& stored : storedIndexes(db_, def.name)) def.indexes.append(stored.index);
    return def;
}

void Catalog::createTable(const TableDef& table) {
    Transaction tx(db_);
    db_.executeNative(tablesql::createTable(table, table.name));
    // The table has to exist by now, because createIndex reads its definition back to check the
    // columns. The commit is reached only when every index has been made.
    for (const IndexDef& index : table.indexes) createIndex(table.name, index);
    tx.commit();
}

void Catalog::dropTable(const QString& name) {
    // A view is in the full list but not in the list of tables alone. An unknown name is in
    // neither, so it counts as a table and meets the check below.
    const bool view = tableNames().contains(name) && !tableNames(false).contains(name);
    Transaction tx(db_);
    if (!view) table(name);  // the missing-table error, in Jet's words
    db_.executeNative((view ? u"DROP VIEW "_qs : u"DROP TABLE "_qs) + quoteName(name));
    tx.commit();
}

void Catalog::renameTable(const QString& from, const QString& to) {
    Transaction tx(db_);
    const TableDef def = table(from);
    // Read before the rename, since indexFromSqlName interprets an index's SQLite name together
    // with the table's name.
    const QList<StoredIndex> indexes = storedIndexes(db_, def.name);
    renameRaw(db_, u"ALTER TABLE "_qs + quoteName(def.name) + u" RENAME TO "_qs + quoteName(to));
    for (const StoredIndex& stored : indexes) {
        if (stored.sqlName.startsWith(u"sqlite_autoindex_")) continue;  // follows the table by itself
        // SQLite keeps an index's name when its table is renamed. Dropping and recreating it gives
        // it the name that belongs to the new table.
        db_.executeNative(u"DROP INDEX "_qs + quoteName(stored.sqlName));
        db_.executeNative(tablesql::createIndex(to, stored.index));
    }
    tx.commit();
}

void Catalog::addColumns(const QString& tableName, const QList<ColumnDef>& columns) {
    Transaction tx(db_);
    TableDef def = table(tableName);
    bool rebuild = hasPlaceholder(db_, def.name);
    for (const ColumnDef& c : columns) {
        if (columnIndex(def, c.name) >= 0)
            raise(err::kFailed,
                  u"フィールド '"_qs + c.name + u"' は既にテーブル '"_qs + def.name + u"' にあります。"_qs);
        // SQLite's ADD COLUMN accepts neither an AUTOINCREMENT key nor a NOT NULL column without a
        // default. One such column sends the whole list through a single rebuild.
        rebuild = rebuild || c.type.isCounter() || (c.required && c.defaultValue.isEmpty());
    }
    if (rebuild) {
        def.columns.append(columns);
        rebuildTable(def);
    } else {
        for (const ColumnDef& c : columns)
            db_.executeNative(u"ALTER TABLE "_qs + quoteName(def.name) + u" ADD COLUMN "_qs +
                              tablesql::columnDefinition(c));
    }
    tx.commit();
}

void Catalog::alterColumn(const QString& tableName, const ColumnDef& column) {
    Transaction tx(db_);
    TableDef def = table(tableName);
    const qsizetype i = columnIndex(def, column.name);
    if (i < 0) itemNotFound(column.name);
    const QString storedName = def.columns[i].name;  // the name keeps the letter case it was made with
    // The whole definition is replaced, so nothing of the old type, default or required flag
    // survives unless the caller passes it again. Restoring the name lets rebuildTable find the
    // column and copy its data.
    def.columns[i] = column;
    def.columns[i].name = storedName;
    rebuildTable(def);
    tx.commit();
}

void Catalog::renameColumn(const QString& tableName, const QString& from, const QString& to) {
    Transaction tx(db_);
    const TableDef def = table(tableName);
    if (columnIndex(def, from) < 0) itemNotFound(from);
    renameRaw(db_, u"ALTER TABLE "_qs + quoteName(def.name) + u" RENAME COLUMN "_qs + quoteName(from) +
                       u" TO "_qs + quoteName(to));
    tx.commit();
}

void Catalog::dropColumn(const QString& tableName, const QString& column) {
    Transaction tx(db_);
    TableDef def = table(tableName);
    const qsizetype i = columnIndex(def, column);
    if (i < 0) itemNotFound(column);
    // Refused before anything changes, because rebuildTable leaves out an index whose column is
    // gone and the index would vanish without an error.
    for (const IndexDef& index : def.indexes) {
        for (const QString& c : index.columns)
            if (sameName(c, column))
                raise(err::kFailed, u"フィールド '"_qs + column + u"' はインデックス '"_qs + index.name +
                                        u"' の一部なので削除できません。"_qs);
    }
    def.columns.removeAt(i);
    rebuildTable(def);
    tx.commit();
}

// Brings the table to the full definition in target: creates it under a temporary name, copies the
// rows, drops the old table and renames the new one. Columns that only the old table has are lost
// with their data. The old indexes go with the dropped table, so they are made again last, from
// target.
void Catalog::rebuildTable(const TableDef& target) {
    Transaction tx(db_);
    const TableDef old = table(target.name);
    const QString tmp = QString::fromUtf16(kRebuildName);
    db_.executeNative(tablesql::createTable(target, tmp));
    // Only columns found in both definitions are copied. With A, B, C in target and A, B, D in the
    // old table, A and B are copied, C gets its default or Null, and D is dropped.
    QStringList common;
    for (const ColumnDef& c : target.columns)
        if (columnIndex(old, c.name) >= 0) common.append(quoteName(c.name));
    if (!common.isEmpty())
        db_.executeNative(u"INSERT INTO "_qs + quoteName(tmp) + u" ("_qs + common.join(u", "_qs) +
                          u") SELECT "_qs + common.join(u", "_qs) + u" FROM "_qs + quoteName(old.name));
    // Must be read before DROP TABLE, which also deletes the table's row in sqlite_sequence.
    const vb::Variant counted = counterOf(db_, old.name);
    db_.executeNative(u"DROP TABLE "_qs + quoteName(old.name));
    renameRaw(db_, u"ALTER TABLE "_qs + quoteName(tmp) + u" RENAME TO "_qs + quoteName(target.name));
    const bool counter = std::any_of(target.columns.begin(), target.columns.end(),
                                     [](const ColumnDef& c) { return c.type.isCounter(); });
    if (!counted.isEmpty() && counter) {
        // Copying rows may already have made a counter row, which followed the rename.
        // sqlite_sequence has no unique key, so inserting without this DELETE could leave two rows
        // for one table.
        db_.executeNative(u"DELETE FROM sqlite_sequence WHERE name = "_qs + sqlText(target.name));
        // Keeps numbers of deleted rows from being given out again: with a counter of 12 and a
        // highest remaining rowid of 9, max gives 12 and the next number is 13. For an empty table
        // coalesce supplies 0, so the old counter stands.
        db_.executeNative(u"INSERT INTO sqlite_sequence (name, seq) SELECT "_qs + sqlText(target.name) +
                          u", max("_qs + QString::number(vb::CDbl(counted), 'f', 0) +
                          u", coalesce(max(rowid), 0)) FROM "_qs + quoteName(target.name));
    }
    for (const IndexDef& index : target.indexes) {
        bool complete = true;
        for (const QString& c : index.columns) complete = complete && columnIndex(target, c) >= 0;
        if (complete) db_.executeNative(tablesql::createIndex(target.name, index));
    }
    tx.commit();
}

void Catalog::createIndex(const QString& tableName, const IndexDef& index) {
    Transaction tx(db_);
    const TableDef def = table(tableName);
    for (const QString& c : index.columns)
        if (columnIndex(def, c) < 0) itemNotFound(c);
    // A table has one primary key at most, and its columns may hold no Null. A unique index in
    // SQLite accepts Nulls, so the existing rows are searched first; for columns A and B the
    // condition reads A IS NULL OR B IS NULL.
    if (index.primaryKey) {
        for (const IndexDef& existing : def.indexes)
            if (existing.primaryKey) raise(err::kFailed, u"主キーは既に定義されています。"_qs);
        QStringList nulls;
        for (const QString& c : index.columns) nulls.append(quoteName(c) + u" IS NULL"_qs);
        Query q = db_.queryNative(u"SELECT 1 FROM "_qs + quoteName(def.name) + u" WHERE "_qs +
                                  nulls.join(u" OR "_qs) + u" LIMIT 1"_qs);
        if (q.next()) raise(err::kFailed, u"インデックスまたは主キーには Null 値を使用できません。"_qs);
    }
    db_.executeNative(tablesql::createIndex(def.name, index));
    tx.commit();
}

void Catalog::dropIndex(const QString& tableName, const QString& name) {
    Transaction tx(db_);
    const TableDef def = table(tableName);
    // The caller knows the index by its Jet name, while DROP INDEX needs the SQLite name, so both
    // are read together.
    for (const StoredIndex& stored : storedIndexes(db_, def.name)) {
        if (!sameName(stored.index.name, name)) continue;
        db_.executeNative(u"DROP INDEX "_qs + quoteName(stored.sqlName));
        tx.commit();
        return;
    }
    itemNotFound(name);
}

void Catalog::resetAutoNumber(const QString& tableName) {
    Transaction tx(db_);
    const TableDef def = table(tableName);
    // Empty means the table has no counter row, either because it has no AutoNumber or because no
    // row was ever inserted; there is nothing to reset.
    if (counterOf(db_, def.name).isEmpty()) return;
    // The next number becomes one above the highest rowid left: 8 when that is 7, and 1 when the
    // table is empty.
    db_.executeNative(u"UPDATE sqlite_sequence SET seq = (SELECT coalesce(max(rowid), 0) FROM "_qs +
                      quoteName(def.name) + u") WHERE name = "_qs + sqlText(def.name));
    tx.commit();
}

// The table's name comes from change.table for every operation; which other fields must be filled
// depends on op. AlterColumn uses just the first column, and that list must not be empty.
void Catalog::apply(const SchemaChange& change) {
    const QString& t = change.table.name;
    switch (change.op) {
        case SchemaChange::Op::CreateTable:
            return createTable(change.table);
        case SchemaChange::Op::AddColumns:
            return addColumns(t, change.table.columns);
        case SchemaChange::Op::AlterColumn:
            return alterColumn(t, change.table.columns.first());
        case SchemaChange::Op::DropColumn:
            return dropColumn(t, change.name);
        case SchemaChange::Op::DropTable:
            return dropTable(t);
        case SchemaChange::Op::CreateIndex:
            return createIndex(t, change.index);
        case SchemaChange::Op::DropIndex:
            return dropIndex(t, change.name);
    }
}

QString Catalog::defaultLiteral(const vb::Variant& value) {
    switch (value.type()) {
        case vb::VarType::Empty:
        case vb::VarType::Null:
            // An empty result stands for no default, as it does in the defaultValue that readTable
            // fills in.
            return {};
        case vb::VarType::Boolean:
            return value.asBoolean() ? u"-1"_qs : u"0"_qs;
        case vb::VarType::Date:
            return sqlText(isoTextOfSerial(value.asDateSerial()));
        case vb::VarType::String: {
            const QString& s = value.asString();
            // One matching pair of enclosing quotes is removed before the text is quoted for SQL,
            // so "abc" with its quotes becomes 'abc'. The size test keeps a lone quote character
            // from counting as both ends.
            const bool quoted =
                s.size() >= 2 && (s.front() == u'"' || s.front() == u'\'') && s.back() == s.front();
            return sqlText(quoted ? s.mid(1, s.size() - 2) : s);
        }
        default:
            return vb::CStr(value);
    }
}

// An exact match wins over one that only sameName accepts. The pointer leads into this
// definition's own list, so it is valid only while the TableDef lives and its columns are not
// changed.
const ColumnDef* TableDef::column(const QString& name) const {
    // Most names are asked for as the file spells them.
    for (const ColumnDef& c : columns)
        if (c.name == name) return &c;
    for (const ColumnDef& c : columns)
        if (sameName(c.name, name)) return &c;
    return nullptr;
}

// The returned pointer is bound to this definition's index list in the same way; nullptr means no
// index has the name.
const IndexDef* TableDef::index(const QString& name) const {
    for (const IndexDef& i : indexes)
        if (sameName(i.name, name)) return &i;
    return nullptr;
}

}  // namespace jet
