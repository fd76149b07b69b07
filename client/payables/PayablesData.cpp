/*
 * Reads and changes the payables file over connections opened for one piece of work, and raises a
 * failed connection as an error instead of returning it. All reads go through query; scalar,
 * eachRow and staleRow differ in what they take from the recordset, and rowsOf and staleRows build
 * on eachRow. The stale checks compare stored values with loaded ones by text. They use their own
 * connection, so they are not part of a transaction opened by inTransaction.
 */
#include "client/payables/PayablesData.h"

#include <QStringList>
#include <algorithm>
#include <memory>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace payables_data {

namespace {

// Runs the query on a connection of its own and hands its recordset to `read`.
template <class Read>
void query(const QString& sql, Read&& read) {
    std::shared_ptr<ado::Connection> connection;
    if (const QString failed = sfGetConnect(connection, g取引先MDBPath, gDBPassword); !failed.isEmpty())
        throw vb::Error(0, failed);
    ado::ScopedConnection scope(connection);
    // The recordset lives only until this statement ends, so `read` must copy what it wants to
    // keep.
    read(*connection->execute(sql));
}

// The in-memory header keeps a Null of the file as an empty value: values count as the same by
// their text.
bool same(const vb::Variant& a, const vb::Variant& b) { return dfNullToStr(a) == dfNullToStr(b); }

const QString kChanged = QStringLiteral("他で変更されています。表示し直してから編集して下さい");

// The rows by the text of their values, sorted, so that two reads in another order compare equal.
std::vector<QStringList> rowTexts(const std::vector<std::vector<vb::Variant>>& rows) {
    std::vector<QStringList> texts;
    for (const std::vector<vb::Variant>& row : rows) {
        QStringList& text = texts.emplace_back();
        for (const vb::Variant& value : row) text << dfNullToStr(value);
    }
    // Sorting removes the order but keeps duplicates, so rows A, A, B still differ from A, B, B.
    std::sort(texts.begin(), texts.end());
    return texts;
}

}  // namespace

vb::Variant texts(std::initializer_list<QString> items) {
    // The upper bound is the count less one: two texts give 0 to 1, and an empty list gives 0 to
    // -1, the same empty array as noExtras.
    vb::Array a({{0, int32_t(items.size()) - 1}});
    int32_t i = 0;
    for (const QString& item : items) a(i++) = item;
    return a;
}

vb::Variant noExtras() { return vb::Array({{0, -1}}); }

QString chain(const QString& inner, const QString& procedure, int step, const QString& callee) {
    return inner + QStringLiteral(" | ") +
           dfSemCreate(procedure, step, callee + QStringLiteral("の呼び出しでエラー"), QString());
}

QString numberLiteral(const vb::Variant& value) {
    if (value.isNull() || value.isEmpty()) return QStringLiteral("NULL");
    return QString::number(vb::CLng(value));
}

vb::Variant scalar(const QString& sql) {
    vb::Variant value;
    query(sql, [&](ado::Recordset& rst) {
        // Without a row the result stays Empty; this is not an error.
        if (!rst.eof()) value = rst.value(0);
    });
    return value;
}

void eachRow(const QString& sql, const std::function<void(const ado::Recordset&)>& read) {
    query(sql, [&](ado::Recordset& rst) {
        for (; !rst.eof(); rst.moveNext()) read(rst);
    });
}

void inTransaction(const std::function<bool(jet::Database&)>& work) {
    std::shared_ptr<ado::Connection> connection;
    if (const QString failed = sfGetConnect(connection, g取引先MDBPath, gDBPassword); !failed.isEmpty())
        throw vb::Error(0, failed);
    ado::ScopedConnection scope(connection);
    jet::Database& db = connection->database();
    // Declared after `scope` and therefore destroyed before it, so the rollback of uncommitted
    // work runs while the connection is still held.
    jet::Transaction transaction(db);
    if (work(db)) transaction.commit();
}

std::vector<vb::Variant> rowValues(const ado::Recordset& row) {
    std::vector<vb::Variant> values;
    for (int i = 0; i < row.fields().count(); ++i) values.push_back(row.value(i));
    return values;
}

QString staleRow(const QString& sql, const std::vector<vb::Variant>& loaded, const QString& ignored) {
    QString refused;
    query(sql, [&](ado::Recordset& rst) {
        if (rst.eof()) {
            refused = QStringLiteral("他で削除されています");
            return;
        }
        const std::vector<vb::Variant> stored = rowValues(rst);
        // Columns are paired by position and only up to the shorter row, so the query must select
        // its columns in the order in which `loaded` was read. Only the first row of the query is
        // looked at.
        for (size_t i = 0; i < stored.size() && i < loaded.size(); ++i) {
            if (rst.fields()[int(i)].name() == ignored) continue;
            if (!same(stored[i], loaded[i])) {
                refused = kChanged;
                return;
            }
        }
    });
    return refused;
}

std::vector<std::vector<vb::Variant>> rowsOf(const QString& sql) {
    std::vector<std::vector<vb::Variant>> rows;
    eachRow(sql, [&](const ado::Recordset& row) { rows.push_back(rowValues(row)); });
    return rows;
}

QString staleRows(const QString& sql, const std::vector<std::vector<vb::Variant>>& loaded) {
    // An added, a removed and an edited row all give the same text here; unlike staleRow, this
    // check does not tell a deletion apart.
    return rowTexts(rowsOf(sql)) == rowTexts(loaded) ? QString() : kChanged;
}

}  // namespace payables_data
