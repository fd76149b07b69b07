/*
 * Writes recordset changes to their table at once through native SQL. An insert, update or delete
 * runs inside the connection's guard and a transaction that is committed last, so an error on the
 * way leaves the commit unreached. Update and delete first ask locate for the rowid of the row as
 * it was read and then address the row by that number alone. Insert and update end in reread,
 * which takes the stored values back and renews the copy in sourceKey that the next locate
 * compares with.
 */
#include "runtime/ado/SqlTable.h"

#include <QStringList>

#include "runtime/ado/Connection.h"
#include "runtime/ado/Errors.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Rewriter.h"
#include "runtime/vb/Convert.h"

using namespace Qt::StringLiterals;

namespace ado {

namespace {

// The row must have been through remember first: any_cast throws std::bad_any_cast when sourceKey
// holds nothing or another type.
const std::vector<vb::Variant>& originals(const Row& row) {
    return std::any_cast<const std::vector<vb::Variant>&>(row.sourceKey);
}

// Indexes of the fields that stand for a table column, in field order. A computed field is left
// out, so with fields A, computed, B the result is 0, 2, and position k in a column list built
// from it belongs to field out[k].
std::vector<int> baseFields(const std::vector<FieldDef>& fields) {
    std::vector<int> out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!fields[i].baseColumn.isEmpty()) out.push_back(int(i));
    }
    return out;
}

QString columnList(const std::vector<FieldDef>& fields, const std::vector<int>& indexes) {
    QStringList names;
    for (int i : indexes) names << jet::quoteName(fields[size_t(i)].baseColumn);
    return names.join(u", "_s);
}

// Floating-point values are not compared in SQL: a Single read back may differ in its last digits
// from the stored real. They are compared after reading, like every other column.
bool usableToLocate(const FieldDef& field) { return field.type != adSingle && field.type != adDouble; }

}  // namespace

SqlTable::SqlTable(std::shared_ptr<Connection> connection, QString table, std::vector<int> keyFields)
    : connection_(std::move(connection)), table_(std::move(table)), keyFields_(std::move(keyFields)) {}

void SqlTable::remember(Row& row) { row.sourceKey = row.values; }

// SQL narrows the candidates, then the loop compares the columns exactly. With a key, a row whose
// other columns have changed is still found by the query but fails the comparison, which ends in
// kRowChanged. Without a key, the first of several identical rows is taken.
qint64 SqlTable::locate(const Row& row, const std::vector<FieldDef>& fields) {
    const std::vector<vb::Variant>& read = originals(row);
    const std::vector<int> columns = baseFields(fields);
    std::vector<int> conditions = keyFields_;
    if (conditions.empty()) {
        for (int i : columns) {
            if (usableToLocate(fields[size_t(i)])) conditions.push_back(i);
        }
    }
    QString sql = u"SELECT rowid, "_s + columnList(fields, columns) + u" FROM "_s + jet::quoteName(table_);
    QStringList where;
    // IS lets a Null read earlier match a stored Null, which = would not. The binary collation
    // keeps a column's own collation from matching text that differs, say, only in case.
    for (int i : conditions)
        where << jet::quoteName(fields[size_t(i)].baseColumn) + u" IS ? COLLATE BINARY"_s;
    if (!where.isEmpty()) sql += u" WHERE "_s + where.join(u" AND "_s);

    jet::Query query = connection_->database().queryNative(sql);
    for (size_t k = 0; k < conditions.size(); ++k) query.bind(int(k) + 1, read[size_t(conditions[k])]);
    while (query.next()) {
        bool same = true;
        // Result column 0 is the rowid, so table column k stands at k + 1.
        for (size_t k = 0; k < columns.size() && same; ++k) {
            same = query.value(int(k) + 1).identical(read[size_t(columns[k])]);
        }
        if (same) return qint64(vb::CDbl(query.value(0)));
    }
    err::raise(err::kRowChanged);
}

// Brings back what the table made of the row, such as defaults for columns the insert left out.
// Computed fields keep the values they had.
void SqlTable::reread(Row& row, const std::vector<FieldDef>& fields, qint64 rowid) {
    const std::vector<int> columns = baseFields(fields);
    jet::Query query =
        connection_->database().queryNative(u"SELECT "_s + columnList(fields, columns) + u" FROM "_s +
                                            jet::quoteName(table_) + u" WHERE rowid = ?"_s);
    query.bind(1, double(rowid));
    if (query.next()) {
        for (size_t k = 0; k < columns.size(); ++k) row.values[size_t(columns[k])] = query.value(int(k));
    }
    remember(row);
}

void SqlTable::insertRow(Row& row, const std::vector<FieldDef>& fields, const std::vector<bool>& assigned) {
    connection_->guarded([&] {
        jet::Database& db = connection_->database();
        jet::Transaction transaction(db);
        std::vector<int> columns;
        // Unassigned columns stay out of the statement, so the table's defaults apply instead of
        // an explicit Null.
        for (int i : baseFields(fields)) {
            if (assigned[size_t(i)]) columns.push_back(i);
        }
        QString sql = u"INSERT INTO "_s + jet::quoteName(table_);
        // SQLite takes no empty column list, so a row with nothing assigned needs this form.
        if (columns.empty()) {
            sql += u" DEFAULT VALUES"_s;
        } else {
            QStringList marks;
            for (size_t k = 0; k < columns.size(); ++k) marks << u"?"_s;
            sql += u" ("_s + columnList(fields, columns) + u") VALUES ("_s + marks.join(u", "_s) + u')';
        }
        jet::Query insert = db.queryNative(sql);
        for (size_t k = 0; k < columns.size(); ++k) insert.bind(int(k) + 1, row.values[size_t(columns[k])]);
        insert.next();
        reread(row, fields, db.lastInsertRowId());
        transaction.commit();
    });
}

void SqlTable::updateRow(Row& row, const std::vector<FieldDef>& fields, const std::vector<bool>& changed) {
    connection_->guarded([&] {
        jet::Database& db = connection_->database();
        jet::Transaction transaction(db);
        // Runs even when no table column changed, so a row altered by someone else is still
        // reported.
        const qint64 rowid = locate(row, fields);
        std::vector<int> columns;
        for (int i : baseFields(fields)) {
            if (changed[size_t(i)]) columns.push_back(i);
        }
        if (!columns.empty()) {
            QStringList sets;
            for (int i : columns) sets << jet::quoteName(fields[size_t(i)].baseColumn) + u" = ?"_s;
            jet::Query update = db.queryNative(u"UPDATE "_s + jet::quoteName(table_) + u" SET "_s +
                                               sets.join(u", "_s) + u" WHERE rowid = ?"_s);
            // Parameters count from 1: with two changed columns they take 1 and 2, and the rowid
            // takes 3.
            int k = 1;
            for (int i : columns) update.bind(k++, row.values[size_t(i)]);
            update.bind(k, double(rowid));
            update.next();
        }
        reread(row, fields, rowid);
        transaction.commit();
    });
}

void SqlTable::deleteRow(const Row& row, const std::vector<FieldDef>& fields) {
    connection_->guarded([&] {
        jet::Database& db = connection_->database();
        jet::Transaction transaction(db);
        // Deleting by rowid removes one row even when the table holds identical ones.
        const qint64 rowid = locate(row, fields);
        jet::Query remove =
            db.queryNative(u"DELETE FROM "_s + jet::quoteName(table_) + u" WHERE rowid = ?"_s);
        remove.bind(1, double(rowid));
        remove.next();
        transaction.commit();
    });
}

}  // namespace ado
