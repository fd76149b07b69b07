/*
 * Runs statements, reads rows and empties, copies or drops tables in Jet files. The functions that
 * take a path connect and work inside a trap, which turns a raised error into the returned text or
 * value, and close what they opened after it, so that failures give the file up too. Emptying and
 * copying share clearTable and run in a transaction whose commit is the last step; leaving earlier
 * undoes the changes. dfExistence rests on sfCreateCollectionBySQL, while dfGetNewNo borrows the
 * caller's connection and closes only its own recordset.
 */
#include "common/M安全なプロシージャ_Tables.h"

#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Notice.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "common/M安全なプロシージャ_Schema.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Errors.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/ado/Transaction.h"
#include "runtime/jet/Catalog.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// Both refusals are returned bare, without a procedure name or step number, and before any file is
// opened.
const QString kOnlyJet = QStringLiteral("mdbのみ対応");
const QString kEmptyText = QStringLiteral("str値 が空");

// Only a String is compared with "", so no other type is converted to text for this test.
bool isNoColumn(const vb::Variant& column) {
    return column.isEmpty() || column.isNull() || (column.isString() && column.asString().isEmpty());
}

QString allOf(const QString& table) { return QStringLiteral("SELECT %1.* FROM %1;").arg(table); }

// Tells the user the key column, the key and the second field of the repeated row. A Null in that
// field also means no message, because CStr raises on it. Only building the prompt is guarded; an
// error from showing it reaches the caller.
void showDuplicateKey(const QString& keyColumn, const QString& key, const ado::Recordset& rst) {
    QString prompt;
    try {
        prompt = QStringLiteral("strKeyが重複しています ") + keyColumn + QLatin1Char(' ') + key +
                 QLatin1Char(' ') + vb::CStr(rst.value(1));
    } catch (...) {
        return;  // a row without a second column: no message
    }
    showToolkitMessage(prompt);
}

vb::Array rowValues(const ado::Recordset& rst) {
    const int n = rst.fields().count();
    // The bounds are 0 To n - 1, so a row of three fields gives 0 To 2.
    vb::Array row({{0, n - 1}});
    for (int k = 0; k < n; ++k) row(k) = rst.value(k);
    return row;
}

QString readRows(const std::shared_ptr<ado::Recordset>& rst, const QString& keyColumn,
                 const vb::CollectionPtr& collection) {
    // No rows is a success with nothing added, and moveFirst is not attempted without a row to
    // move to.
    if (dfIsEmptyRst(rst)) return {};
    rst->moveFirst();
    while (!rst->eof()) {
        const vb::Array row = rowValues(*rst);
        if (keyColumn.isEmpty()) {
            collection->add(row);
        } else {
            // Keys are compared as texts, so the number 1 and the text "1" count as the same key.
            const QString key = vb::CStr(rst->value(keyColumn));
            // Looked up before adding, so that a repeated key is reported with its row instead of
            // surfacing as an error from the Collection.
            if (dfIsCollectionKey(collection, key)) {
                showDuplicateKey(keyColumn, key, *rst);
                return QStringLiteral("strKeyが重複しています");
            }
            collection->add(row, key);
        }
        rst->moveNext();
    }
    return {};
}

// The emptied table's next automatic number becomes 1. A column the table lacks is refused, so the
// caller's transaction rolls the emptying back.
void restartNumbering(ado::Connection& connection, const QString& table, const QString& column) {
    jet::Catalog catalog(connection.database());
    // The column name serves only for this test; the reset below works from the table alone.
    if (!catalog.hasColumn(table, column)) ado::err::raise(ado::err::kItemNotFound);
    catalog.resetAutoNumber(table);
}

// Empties the table on the connection, inside the caller's transaction; with a numbering column the
// next automatic number becomes 1.
void clearTable(const std::shared_ptr<ado::Connection>& connection, const QString& table,
                const vb::Variant& numberingColumn) {
    // For a table T this runs "DELETE T.* FROM T;". The numbering is restarted only once the rows
    // are gone. Failures leave this function as raised errors, not as text, so it has to be called
    // inside a trap.
    connection->execute(QStringLiteral("DELETE %1.* FROM %1;").arg(table), nullptr, ado::adCmdText);
    if (!isNoColumn(numberingColumn)) restartNumbering(*connection, table, vb::CStr(numberingColumn));
}

}  // namespace

QString sfCnExecute(const QString& sql, int16_t kind, const QString& path, const QString& password) {
    if (kind != 0) return kOnlyJet;
    if (sql.isEmpty() || path.isEmpty()) return kEmptyText;
    const QString name = QStringLiteral("sfCnExecute ");
    std::shared_ptr<ado::Connection> connection;
    const QString result = vb::trap(name, [&] {
        // sfGetConnect reports failure by its returned text. That text is not passed on; the
        // caller gets the -1 line instead.
        if (!sfGetConnect(connection, path, password).isEmpty())
            return dfSemCreate(name, -1, QStringLiteral("sfGetConnect Err"), QString());
        connection->execute(sql, nullptr, -1);
        return QString();
    });
    // Placed after the trap so that it runs on success, on a returned line and after a raised
    // error alike. The connection may still be null here if connecting failed.
    ado::closeQuietly(connection);
    return result;
}

QString sfCreateCollectionBySQL(const QString& sql, int16_t kind, const QString& path,
                                const QString& keyColumn, vb::CollectionPtr& collection,
                                const QString& password) {
    if (kind != 0) return kOnlyJet;
    if (sql.isEmpty() || path.isEmpty()) return kEmptyText;
    const QString name = QStringLiteral("sfCreateCollectionBySQL ");
    // Replaced before connecting: once the refusals are passed, even a failed connection leaves
    // the caller with a new, empty Collection and not the old one.
    collection = std::make_shared<vb::Collection>();
    std::shared_ptr<ado::Connection> connection;
    auto rst = std::make_shared<ado::Recordset>();
    const QString result = vb::trap(name, [&] {
        if (!sfGetConnect(connection, path, password).isEmpty())
            return dfSemCreate(name, -1, QStringLiteral("sfGetConnect Err"), QString());
        if (!sfOpenRecordsetBySQL(connection, rst, ado::adLockReadOnly, ado::adOpenForwardOnly, sql)
                 .isEmpty())
            return dfSemCreate(name, -2, QStringLiteral("sfOpenRecordsetBySQL Err"), QString());
        // The text for a repeated key comes back unchanged, without this procedure's name or a
        // step number.
        return readRows(rst, keyColumn, collection);
    });
    // The recordset is closed before the connection it reads from.
    ado::closeQuietly(rst);
    ado::closeQuietly(connection);
    return result;
}

bool dfExistence(const QString& sql, int16_t kind, const QString& path, QString& failure,
                 const QString& password) {
    // The whole result is read into memory just to see whether it has a row, so the cost grows
    // with the number of rows the query returns. Passing no key column means that repeated values
    // cannot end the reading.
    vb::CollectionPtr rows;
    const QString result = sfCreateCollectionBySQL(sql, kind, path, QString(), rows, password);
    // Written on each call, so a text left from an earlier failure is cleared by a success.
    failure = result.isEmpty() ? QString()
                               : chainError(result, QStringLiteral("dfExistence "), -1,
                                            QStringLiteral("sfCreateCollectionBySQL の呼び出しでエラー"));
    return result.isEmpty() && rows && rows->count() > 0;
}

QString sfClearTableinJet(const QString& path, const QString& table, const vb::Variant& numberingColumn,
                          const QString& password) {
    const QString name = QStringLiteral("sfClearTableinJet ");
    auto connection = std::make_shared<ado::Connection>();
    const QString result = vb::trap(name, [&] {
        connect_detail::prepare(*connection, path, password);
        if (!ado::openQuietly(*connection))
            return dfSemCreate(name, -1, QStringLiteral("Can not cn.Open"), QString());
        // The transaction lives inside the lambda. When clearTable raises, it is therefore undone
        // while the connection is still open, before closeQuietly runs.
        ado::Transaction transaction(*connection);
        clearTable(connection, table, numberingColumn);
        transaction.commit();
        return QString();
    });
    ado::closeQuietly(connection);
    return result;
}

QString sfCnCopyRecordsetData(int16_t kind, const QString& sourcePath, const QString& targetPath,
                              const QString& table, const vb::Variant& numberingColumn,
                              const QString& password) {
    if (kind != 0) return kOnlyJet;
    if (sourcePath.isEmpty() || targetPath.isEmpty() || table.isEmpty()) return kEmptyText;
    const QString name = QStringLiteral("sfCnCopyRecordsetData ");
    std::shared_ptr<ado::Connection> source;
    std::shared_ptr<ado::Connection> target;
    auto from = std::make_shared<ado::Recordset>();
    auto to = std::make_shared<ado::Recordset>();
    const QString result = vb::trap(name, [&] {
        // Both files are opened, with the same password, before anything is changed. If the source
        // fails, the target is not tried.
        if (!sfGetConnect(source, sourcePath, password).isEmpty() ||
            !sfGetConnect(target, targetPath, password).isEmpty())
            return dfSemCreate(name, -1, QStringLiteral("sfGetConnect Err"), QString());
        // Emptying and refilling are one unit: the table is emptied on the target connection, inside
        // the copy's transaction (a second connection could not write while it is open).
        ado::Transaction transaction(*target);
        // The inner trap turns an error in clearing into text, so that it is answered with the -1
        // line below. Without it the outer trap would report the raw error.
        const QString cleared = vb::trap(name, [&] {
            clearTable(target, table, numberingColumn);
            return QString();
        });
        // The order counts: the target is opened only after it was emptied, so its keyset starts
        // without the old rows. Any failure returns without a commit, and the old rows come back.
        if (!cleared.isEmpty() ||
            !sfOpenRecordsetBySQL(source, from, ado::adLockOptimistic, ado::adOpenKeyset, allOf(table))
                 .isEmpty() ||
            !sfOpenRecordsetBySQL(target, to, ado::adLockOptimistic, ado::adOpenKeyset, allOf(table))
                 .isEmpty())
            return dfSemCreate(name, -1, QStringLiteral("sfClearTableinJet Err"), QString());
        // An empty source is no failure: nothing is copied, and the commit leaves the target table
        // empty.
        if (!dfIsEmptyRst(from)) {
            const QString copied = sfCopyRecordsetData(from, to, QString());
            if (!copied.isEmpty())
                return chainError(copied, name, -2, QStringLiteral("sfCopyRecordset の呼び出しでエラー"));
        }
        // Closed before the commit, so that an error on closing can still roll the whole copy
        // back.
        to->close();
        from->close();
        transaction.commit();
        return QString();
    });
    // On success both recordsets are already closed; these calls serve the exits that left them
    // open.
    ado::closeQuietly(to);
    ado::closeQuietly(from);
    ado::closeQuietly(source);
    ado::closeQuietly(target);
    return result;
}

bool dfDeleteTable(const QString& path, const QString& table, const QString& password) {
    if (path.isEmpty() || table.isEmpty()) return false;
    std::shared_ptr<ado::Connection> connection;
    const bool deleted = vb::trapValue(false, [&] {
        if (!sfGetConnect(connection, path, password).isEmpty()) return false;
        // A missing table skips the drop and goes straight to the check below, which is why it
        // counts as deleted.
        if (dfIsTable(connection, table)) jet::Catalog(connection->database()).dropTable(table);
        // The answer comes from looking the name up again, not from dropTable having returned.
        return !dfIsTable(connection, table);
    });
    ado::closeQuietly(connection);
    return deleted;
}

vb::Variant dfGetNewNo(const std::shared_ptr<ado::Connection>& connection, const QString& table,
                       const QString& column) {
    auto rst = std::make_shared<ado::Recordset>();
    const vb::Variant next = vb::trapValue(vb::Variant(int16_t{0}), [&] {
        // For table T and column C this reads "SELECT Max(T.C) AS 最大 FROM T;". The number is only
        // read, not reserved, so it stays available until a row carrying it is stored.
        const QString sql = QStringLiteral("SELECT Max(%1.%2) AS 最大 FROM %1;").arg(table, column);
        if (!sfOpenRecordsetBySQL(connection, rst, ado::adLockReadOnly, ado::adOpenForwardOnly, sql)
                 .isEmpty())
            return vb::Variant(int16_t{0});
        if (dfIsEmptyRst(rst)) return vb::Variant(int16_t{1});
        // Max over a table without rows still returns one row, holding Null. dfNullToZero makes
        // that 0 and the result 1; a largest value of 41 gives 42.
        return dfNullToZero(rst->value(QStringLiteral("最大"))) + vb::Variant(int16_t{1});
    });
    ado::closeQuietly(rst);
    return next;
}
