#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/ado/Constants.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Object.h"
#include "runtime/vb/Variant.h"

namespace jet {
class Database;
}

namespace ado {

class Recordset;
class RowStore;
struct SqlValues;
struct FieldDef;

// One error the provider reported, as the connection's Errors collection lists it.
struct ProviderError {
    int32_t number = 0;
    QString description;
    QString source;
};

// A connection to one data file. Create it with std::make_shared<Connection>().
//
// The connection string has the form the settings and callers write:
// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<path>", optionally with
// ";Jet OLEDB:Database Password=<pw>", or the data-shape form
// "Provider=MSDataShape.1;Data Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<path>;...". The
// password (also settable as the property "Jet OLEDB:Database Password" before open()) is accepted
// and kept, but the data files have none: it protects nothing.
//
// open() opens an existing file only: a missing file or one that is not a database raises
// -2147467259 and leaves the connection closed. Errors of the provider (SQL that cannot run, a
// duplicate key ...) are raised as vb::Error and also listed in errors() until the next operation.
class Connection : public vb::Object, public std::enable_shared_from_this<Connection> {
public:
    Connection();
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QString typeName() const override { return QStringLiteral("Connection"); }

    QString connectionString() const { return connectionString_; }
    // Error 3705 when open.
    void setConnectionString(const QString& connectionString);
    QString provider() const { return provider_; }
    void setProvider(const QString& provider);
    // The provider property "Jet OLEDB:Database Password"; other names raise 3265.
    void setProperty(const QString& name, const vb::Variant& value);
    vb::Variant property(const QString& name) const;

    // Opens the file the connection string names (the argument, when given, replaces it).
    void open(const QString& connectionString = {}, const QString& userId = {}, const QString& password = {},
              int32_t options = -1);
    void close();
    int32_t state() const { return open_ ? adStateOpen : adStateClosed; }
    bool isOpen() const { return open_; }
    // The path of the data file (Data Source).
    QString dataSource() const { return dataSource_; }

    // Runs one statement. For a query the result is an open forward-only, read-only recordset;
    // otherwise a closed one, and recordsAffected (when given) receives the number of rows changed.
    std::shared_ptr<Recordset> execute(const QString& commandText, vb::Variant* recordsAffected = nullptr,
                                       int32_t options = adCmdUnspecified);
    // The fields and the values of all rows of a source (as a recordset opened on it reads them),
    // for a caller that only reads them: no recordset is built and nothing is bound to a table.
    SqlValues readValues(const QString& source);
    // The fields a recordset opened on the source has (it is read to its end, as for the recordset).
    std::vector<FieldDef> readFields(const QString& source);

    // One level of transaction: a second beginTrans raises -2147168237; commit or rollback without
    // one raises -2147168242. Returns the level (1).
    int32_t beginTrans();
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const;

    // adSchemaColumns with restrictions Array(catalog, schema, table[, column]) (Empty for any):
    // one row per column (TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, DATA_TYPE,
    // CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE, COLUMN_HASDEFAULT, COLUMN_DEFAULT, ...), tables in name
    // order, columns in table order. Other schemas raise 3251.
    std::shared_ptr<Recordset> openSchema(int32_t schema, const vb::Variant& restrictions = vb::Variant());

    const std::vector<ProviderError>& errors() const { return errors_; }

    // ---- For the layer's own classes ---------------------------------------------------------
    // The rows of a source (SQL, table or view name, SHAPE command) for Recordset::open.
    std::shared_ptr<RowStore> readRows(const QString& source, int32_t options);
    // The open data file (error 3709 when closed).
    jet::Database& database();
    // Runs work on the data file: its errors are listed in errors() and raised on.
    template <class Work>
    auto guarded(Work&& work) -> decltype(work()) {
        errors_.clear();
        try {
            return work();
        } catch (const vb::Error& e) {
            noteError(e);
            throw;
        }
    }

private:
    struct Impl;
    void requireOpen() const;
    void noteError(const vb::Error& error);

    QString connectionString_;
    QString provider_ = QStringLiteral("MSDASQL");
    QString dataSource_;
    QString password_;
    bool open_ = false;
    std::vector<ProviderError> errors_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ado
