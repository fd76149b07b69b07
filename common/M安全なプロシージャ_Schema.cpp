/*
 * Checks for tables and columns in Jet files and changes their structure. Most changes go through
 * changeSchema, which opens the file itself and commits once at the end; sfCreateColumns works
 * over an ADO connection from sfGetConnect instead. Column lists arrive as a two-dimensional
 * array, attributes in the first dimension and columns in the second, read through attribute().
 * The setters for default, required and zero length share changeColumns and differ only in the
 * attribute they read and the small function that applies it.
 */
#include "common/M安全なプロシージャ_Schema.h"

#include <functional>

#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Catalog.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/JetError.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// Offsets from the lower bound of the array's first dimension, not absolute indexes: if that
// dimension starts at 1, kSize is read at 3. Reordering them changes the layout callers must
// supply.
enum Attribute {
    kName = 0,
    kType = 1,
    kSize = 2,
    kDefault = 3,
    kRequired = 4,
    kAllowZeroLength = 5,
    kIndex = 6
};

constexpr int kAdGuid = 72;
constexpr int kAdInteger = 3;
constexpr int32_t kItemNotFound = 3265;

bool isNone(const vb::Variant& value) { return value.isNull() || value.isEmpty(); }

// The attribute of the column entry, by the array's own bounds.
const vb::Variant& attribute(const vb::Variant& columns, int attribute, int32_t column) {
    const vb::Array& a = columns.asArray();
    return a(a.lbound(1) + attribute, column);
}

// Runs the work on the catalog of the file, as one transaction.
void changeSchema(const QString& path, const QString& password,
                  const std::function<void(jet::Catalog&)>& work) {
    // Opens the file by itself, so callers pass a path and not a connection. Declaration order
    // matters: catalog and transaction both use db, and C++ destroys them before it.
    jet::Database db = jet::Database::open(path, password);
    jet::Catalog catalog(db);
    jet::Transaction transaction(db);
    work(catalog);
    // Reached only when work returns normally; an exception from it leaves before the commit.
    transaction.commit();
}

jet::ColumnDef newColumn(const vb::Variant& columns, int32_t i) {
    const vb::Variant& size = attribute(columns, kSize, i);
    int type = vb::CLng(attribute(columns, kType, i));
    int definedSize = 0;
    if (!isNone(size))
        definedSize = vb::CLng(size);
    else if (type == kAdGuid)
        type = kAdInteger;
    jet::ColumnDef column;
    column.name = vb::CStr(attribute(columns, kName, i));
    if (column.name.isEmpty())
        throw vb::Error(jet::err::kFailed, QStringLiteral("フィールド名がありません。"));
    // Gives no value for a type and size it cannot map; that is raised as a type mismatch naming
    // the number after the replacement above.
    const std::optional<jet::JetType> jetType = jet::JetType::fromAdo(type, definedSize);
    if (!jetType) throw vb::Error(jet::err::kTypeMismatch, QStringLiteral("型 %1 は使えません。").arg(type));
    column.type = *jetType;
    return column;
}

// Changes each named column that has a value of the attribute.
QString changeColumns(const QString& name, const QString& path, const QString& table,
                      const vb::Variant& columns, const QString& password, int which,
                      const std::function<void(jet::ColumnDef&, const vb::Variant&)>& change) {
    return vb::trap(name, [&] {
        changeSchema(path, password, [&](jet::Catalog& catalog) {
            const vb::Array& a = columns.asArray();
            for (int32_t i = a.lbound(2); i <= a.ubound(2); ++i) {
                const vb::Variant& column = attribute(columns, kName, i);
                const vb::Variant& value = attribute(columns, which, i);
                // An entry without a name or without this attribute is skipped, so one array can
                // serve several setters, each reading its own part.
                if (isNone(column) || isNone(value)) continue;
                // Read anew for each entry because an earlier pass may have altered the table. If
                // a column is listed twice, the second change builds on the first.
                const jet::TableDef def = catalog.table(table);
                const jet::ColumnDef* current = def.column(vb::CStr(column));
                // Thrown out of the work function, so the commit is not reached for the columns
                // altered earlier in the same call either.
                if (!current)
                    throw vb::Error(kItemNotFound,
                                    QStringLiteral("項目がこのコレクションに見つかりません。"));
                // The whole existing definition is copied and one property changed, so the other
                // properties go back to alterColumn as they were.
                jet::ColumnDef changed = *current;
                change(changed, value);
                catalog.alterColumn(def.name, changed);
            }
        });
        return QString();
    });
}

}  // namespace

bool dfIsTable(const std::shared_ptr<ado::Connection>& connection, const QString& table) {
    return vb::trapValue(false, [&] {
        // The null test must stand first, as the state is read through the pointer.
        if (!connection || connection->state() != ado::adStateOpen) return false;
        return jet::Catalog(connection->database()).hasTable(table);
    });
}

// False also covers a file that cannot be opened, for instance because of a wrong password, so it
// does not prove that the table is missing.
bool dfIsTableInFile(const QString& path, const QString& table, const QString& password) {
    return vb::trapValue(false, [&] {
        auto connection = std::make_shared<ado::Connection>();
        connect_detail::prepare(*connection, path, password);
        connection->open();
        return dfIsTable(connection, table);
    });
}

bool dfIsColumn(const std::shared_ptr<ado::Connection>& connection, const QString& table,
                const QString& column) {
    return vb::trapValue(false, [&] {
        if (!connection || connection->state() != ado::adStateOpen) return false;
        return jet::Catalog(connection->database()).hasColumn(table, column);
    });
}

QString sfCreateTable(const vb::Variant& path, const QString& table, const QString& keyColumn,
                      const QString& password) {
    const QString name = QStringLiteral("sfCreateTable ");
    return vb::trap(name, [&] {
        // Converted inside the trap because path is a Variant and may hold something that is no
        // text.
        const QString file = vb::CStr(path);
        if (table.isEmpty() || file.isEmpty())
            return dfSemCreate(name, -1, QStringLiteral("引数エラー"), QString());
        jet::TableDef def;
        def.name = table;
        // Without a key column the definition goes to createTable with neither columns nor
        // indexes.
        if (!keyColumn.isEmpty()) {
            def.columns.append({.name = keyColumn, .type = jet::JetType(jet::JetType::Base::Counter)});
            def.indexes.append({QStringLiteral("NumIndex"), {keyColumn}, true, true});
        }
        changeSchema(file, password, [&](jet::Catalog& catalog) { catalog.createTable(def); });
        // Looks the table up through a fresh connection, after changeSchema has committed and its
        // own database object is gone.
        if (!dfIsTableInFile(file, table, password))
            return dfSemCreate(name, -2, QStringLiteral("テーブル作成失敗"), QString());
        return QString();
    });
}

QString sfCreateColumns(const QString& path, const QString& table, const vb::Variant& columns,
                        const QString& password) {
    const QString name = QStringLiteral("sfCreateColumns ");
    if (table.isEmpty() || path.isEmpty())
        return dfSemCreate(name, -1, QStringLiteral("引数エラー"), QString());
    std::shared_ptr<ado::Connection> connection;
    const QString connected = sfGetConnect(connection, path, password);
    // The text from sfGetConnect stays in front and this procedure's -2 line follows it, so the
    // cause is read first.
    if (!connected.isEmpty())
        return chainError(connected, name, -2, QStringLiteral("sfGetConnect の呼び出しでエラー"));
    return vb::trap(name, [&] {
        QList<jet::ColumnDef> added;
        const vb::Array& a = columns.asArray();
        // The definitions are all built before the table is touched: a missing name or unusable
        // type in any entry raises its error before addColumns runs.
        for (int32_t i = a.lbound(2); i <= a.ubound(2); ++i) added.append(newColumn(columns, i));
        jet::Catalog(connection->database()).addColumns(table, added);
        connection->close();
        return QString();
    });
}

QString sfSetDefaultValue(const QString& path, const QString& table, const vb::Variant& columns,
                          const QString& password) {
    return changeColumns(
        QStringLiteral("sfSetDefaultValue "), path, table, columns, password, kDefault,
        [](jet::ColumnDef& c, const vb::Variant& v) { c.defaultValue = jet::Catalog::defaultLiteral(v); });
}

QString sfSetRequired(const QString& path, const QString& table, const vb::Variant& columns,
                      const QString& password) {
    // False is a value like any other, so the flag can be cleared as well as set; only Null and
    // Empty leave the column alone.
    return changeColumns(QStringLiteral("sfSetRequired "), path, table, columns, password, kRequired,
                         [](jet::ColumnDef& c, const vb::Variant& v) { c.required = vb::CBool(v); });
}

QString sfSetAllowZeroLength(const QString& path, const QString& table, const vb::Variant& columns,
                             const QString& password) {
    return changeColumns(QStringLiteral("sfSetAllowZeroLength "), path, table, columns, password,
                         kAllowZeroLength,
                         [](jet::ColumnDef& c, const vb::Variant& v) { c.allowZeroLength = vb::CBool(v); });
}

QString sfSetIndexedOnFiled(const QString& path, const QString& table, const vb::Variant& columns,
                            const QString& password) {
    return vb::trap(QStringLiteral("sfSetIndexedOnFiled "), [&] {
        changeSchema(path, password, [&](jet::Catalog& catalog) {
            const vb::Array& a = columns.asArray();
            for (int32_t i = a.lbound(2); i <= a.ubound(2); ++i) {
                const vb::Variant& column = attribute(columns, kName, i);
                const vb::Variant& kind = attribute(columns, kIndex, i);
                if (isNone(column) || isNone(kind)) continue;
                const QString field = vb::CStr(column);
                // Kind 2 makes the primary index and sets both flags. Any other value, 0 included,
                // creates a plain index; only Null or Empty creates none. The index takes the name
                // of its field.
                const bool primary = kind == 2;
                catalog.createIndex(table, {field, {field}, primary, primary});
            }
        });
        return QString();
    });
}

QString sfSetTName(const QString& path, const QString& from, const QString& to, const QString& password) {
    return vb::trap(QStringLiteral("sfSetTName "), [&] {
        changeSchema(path, password, [&](jet::Catalog& catalog) { catalog.renameTable(from, to); });
        return QString();
    });
}
