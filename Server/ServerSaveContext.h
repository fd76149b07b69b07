#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Server/CServer.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Variant.h"

struct HeaderLayout;

// What one dataset save carries from its header phase to its detail phase.
struct CServer::SaveContext {
    enumProxyType DType;
    ServerDataType& data;
    QString table;
    const vb::Variant& SubTableName;
    const vb::Variant& SubTableNo;
    QString& 新規編集;
    const vb::Variant& AllSQL;
    bool MyAutoNumber;
    std::shared_ptr<ado::Connection> cn;

    // The header table's columns, in the order the data file keeps them.
    QStringList columns{};

    // How the header's fields fall on its table's columns (kept from save to save), and the values of
    // the columns written.
    const HeaderLayout* headerLayout = nullptr;
    std::vector<vb::Variant> headerValues{};
    // Whether the header table has a trigger (which a write that changes nothing could set off).
    bool headerTriggers = true;
    vb::Variant headerKey = vb::Variant::null();
    vb::Variant secondKey{};
    QString result{};
};

// Two kind codes as sent are the same: the same type and value (a text code is compared as text).
bool sameKindCode(const vb::Variant& a, const vb::Variant& b);

// The value's text (as CStr gives it) is the text, read without a copy when the value is one.
inline bool sameText(const vb::Variant& value, const QString& text) {
    return value.isString() ? value.asString() == text : vb::CStr(value) == text;
}

// The same column names: at once when both lists are the very list serverColumnNames gives again
// while the file keeps the table's description.
inline bool sameColumns(const QStringList& a, const QStringList& b) {
    return (a.size() == b.size() && a.constData() == b.constData()) || a == b;
}

// The names of a table's columns, in the order the data file keeps them; hasTriggers (when given)
// receives whether the table has a trigger (true when that cannot be told).
QStringList serverColumnNames(ado::Connection& cn, const QString& table, bool* hasTriggers = nullptr);

// The name in HeaderIDName at the given position ("" when there is none; a single name is position 0).
QString headerIdName(const ServerDataType& data, int position);

// The positions of the values whose checked write would change the row read: those the row's
// columns first, first + 1 ... do not hold exactly as written (Query::holdsAsWritten).
std::vector<size_t> changedColumns(const jet::Query& row, int first, const std::vector<vb::Variant>& values);

// "T.a, T.b" over the names.
QString columnList(const QString& table, const std::vector<QString>& names);

// "UPDATE T SET T.a = ?, T.c = ?" over the names at the positions given.
QString updateOfColumns(const QString& table, const std::vector<QString>& names,
                        const std::vector<size_t>& positions);

// The values at the positions given, then the extra ones.
std::vector<vb::Variant> valuesAt(const std::vector<vb::Variant>& values,
                                  const std::vector<size_t>& positions,
                                  const std::vector<vb::Variant>& extra);

// Raised when an UPDATE finds no row to change: the row was deleted since the dataset was read.
[[noreturn]] void raiseRowGone(const QString& table);

// The Jet text of a save statement kept for every save of the same layout, with its SQLite text
// (hashed) once it has been translated: a statement that binds every value translates the same
// whatever the file holds, so its next save neither looks its text up nor hashes it again.
class SaveSql {
public:
    SaveSql() = default;
    explicit SaveSql(QString jetSql) : jet_(std::move(jetSql)) {}
    const QString& jet() const { return jet_; }

private:
    friend class SaveStatement;
    QString jet_;
    mutable std::optional<jet::StatementText> sqlite_;
};

// One statement of a save with a parameter for each value: prepared once, then run for each record
// with its values bound (the provider's errors listed on the connection, as for any statement). A
// statement keeps its bindings from run to run: a value that binds as the one bound last time at its
// place (a line's slip ID, date and the columns left Null) is not bound again.
class SaveStatement {
public:
    SaveStatement(ado::Connection& cn, const QString& jetSql);
    SaveStatement(ado::Connection& cn, const SaveSql& sql);
    // Runs the statement with these parameters and returns the number of rows it changed.
    int run(const std::vector<vb::Variant>& parameters);
    // The same with the parameters read where they stand.
    int run(const std::vector<const vb::Variant*>& parameters);
    // Runs a SELECT with these parameters and hands each row to eachRow.
    void read(const std::vector<vb::Variant>& parameters,
              const std::function<void(const jet::Query&)>& eachRow);

private:
    // Resets the statement and binds the parameters that differ from those it holds bound: count
    // of them, the i-th read as at(i).
    template <class At>
    void bindAnew(size_t count, At at);
    // Steps the statement to its end and returns the number of rows it changed.
    int runBound();

    ado::Connection& cn_;
    jet::Query query_;
    // The value bound at each parameter by the runs so far; none before the first.
    std::vector<std::optional<vb::Variant>> bound_;
};
