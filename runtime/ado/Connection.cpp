/*
 * Puts an ADO-style connection on top of a Jet database: it opens the file from a connection
 * string, sorts command texts into row sources and actions, and runs transactions of a single
 * level. Texts take one of three routes: SHAPE commands go to the shape reader, bare table names
 * become a SELECT over the table, and other SQL is passed on as it stands. Work on the database
 * needs a successful open first, which requireOpen checks, and the engine calls that can fail run
 * inside guarded.
 */
#include "runtime/ado/Connection.h"

#include <algorithm>
#include <optional>

#include "runtime/ado/ConnectionString.h"
#include "runtime/ado/Errors.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/RowStore.h"
#include "runtime/ado/SchemaRowset.h"
#include "runtime/ado/ShapeCommand.h"
#include "runtime/ado/ShapeRows.h"
#include "runtime/ado/SqlRows.h"
#include "runtime/jet/Crosstab.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/LiteralParameters.h"
#include "runtime/jet/Rewriter.h"
#include "runtime/jet/Translator.h"
#include "runtime/vb/Convert.h"

using namespace Qt::StringLiterals;

namespace ado {

namespace {

const QString kPasswordProperty = u"Jet OLEDB:Database Password"_s;
constexpr int32_t kProviderNotFound = 3706;

bool isPasswordProperty(const QString& name) {
    return name.compare(kPasswordProperty, Qt::CaseInsensitive) == 0;
}

// A table or saved-query name standing alone, as a source of all its rows: a [bracketed name], or
// characters that are no ASCII blank and none of []();,'" (and no SELECT).
bool isBareName(const QString& source) {
    // The first closing bracket must be the last character: "[a b]" passes, while "[]" and
    // "[a].[b]" do not.
    if (source.startsWith(u'[')) return source.size() > 2 && source.indexOf(u']') == source.size() - 1;
    if (source.isEmpty() || source.startsWith(u"SELECT"_s, Qt::CaseInsensitive)) return false;
    static constexpr QStringView kStops = u" \t\n\v\f\r[]();,'\"";
    return std::none_of(source.begin(), source.end(), [](QChar c) { return kStops.contains(c); });
}

QString tableQuery(QString name) {
    // The brackets go first because quoteName does its own quoting and would otherwise take them
    // as part of the name.
    if (name.startsWith(u'[') && name.endsWith(u']')) name = name.mid(1, name.size() - 2);
    return u"SELECT * FROM "_s + jet::quoteName(name);
}

}  // namespace

struct Connection::Impl {
    jet::Database db;
};

Connection::Connection() : impl_(std::make_unique<Impl>()) {}

// Defaulted here, where Impl is a complete type, as the unique_ptr needs for deleting it.
Connection::~Connection() = default;

void Connection::setConnectionString(const QString& connectionString) {
    if (open_) err::raise(err::kObjectOpen);
    connectionString_ = connectionString;
}

void Connection::setProvider(const QString& provider) {
    if (open_) err::raise(err::kObjectOpen);
    provider_ = provider;
}

void Connection::setProperty(const QString& name, const vb::Variant& value) {
    if (!isPasswordProperty(name)) err::raise(err::kItemNotFound);
    // Null and Empty both clear the password instead of being converted to text.
    password_ = value.isNull() || value.isEmpty() ? QString() : vb::CStr(value);
}

vb::Variant Connection::property(const QString& name) const {
    if (!isPasswordProperty(name)) err::raise(err::kItemNotFound);
    return password_;
}

// The two texts and the number after the connection string are accepted but ignored; a password
// comes from the string or from setProperty.
void Connection::open(const QString& connectionString, const QString&, const QString&, int32_t) {
    if (open_) err::raise(err::kObjectOpen);
    if (!connectionString.isEmpty()) connectionString_ = connectionString;
    ConnectionString cs = ConnectionString::parse(connectionString_);
    // A provider named in the string wins over the one from setProvider, which only fills the gap.
    if (cs.provider.isEmpty()) cs.provider = provider_;
    if (!cs.isJet())
        err::raise(kProviderNotFound,
                   u"プロバイダが見つかりません。正しくインストールされていない可能性があります。"_s);
    provider_ = cs.provider;
    // A string without a password leaves the one given through setProperty in force.
    if (cs.hasPassword) password_ = cs.password;
    // If this raises, open_ stays false and open can be tried again, but the string, provider and
    // password taken over above are kept.
    guarded([&] { impl_->db = jet::Database::open(cs.dataSource, password_); });
    dataSource_ = cs.dataSource;
    open_ = true;
}

void Connection::close() {
    requireOpen();
    impl_->db.close();
    open_ = false;
}

void Connection::requireOpen() const {
    if (!open_) err::raise(err::kConnectionUnusable);
}

jet::Database& Connection::database() {
    requireOpen();
    return impl_->db;
}

void Connection::noteError(const vb::Error& error) {
    errors_.push_back({error.number(), error.description(), u"Microsoft JET Database Engine"_s});
}

std::shared_ptr<Recordset> Connection::execute(const QString& commandText, vb::Variant* recordsAffected,
                                               int32_t options) {
    requireOpen();
    auto rs = std::make_shared<Recordset>();
    std::optional<jet::ParameterizedTranslation> translated;
    // The order of the tests matters: a table name or a crosstab is settled before the translator
    // sees the text. The translation is therefore made only when the earlier tests fail, and it is
    // always present when the result is not a query.
    const bool query = options == adCmdTable || isBareName(commandText.trimmed()) ||
                       jet::isCrosstab(commandText) ||
                       guarded([&] {
                           translated = jet::translateWithoutLiterals(commandText);
                           return translated->translation->kind;
                       }) == jet::Translation::Kind::Query;
    if (query) {
        rs->open(commandText, shared_from_this(), adOpenForwardOnly, adLockReadOnly, options);
        // -1 stands for no count, since a query changes no rows.
        if (recordsAffected) *recordsAffected = -1;
        return rs;
    }
    // Reuses the translation made while classifying the text, so an action is translated once.
    const int changed = guarded([&] { return impl_->db.execute(*translated); });
    if (recordsAffected) *recordsAffected = changed;
    // After an action the caller gets a recordset that was never opened, not a null pointer.
    return rs;
}

std::shared_ptr<RowStore> Connection::readRows(const QString& source, int32_t options) {
    requireOpen();
    const QString text = source.trimmed();
    return guarded([&] {
        // SHAPE is tested first, so such a text is read as a shape even under adCmdTable. With
        // adCmdTable any other text is taken as a table name, which lets a name with blanks
        // through that isBareName would refuse.
        if (ShapeCommand::isShape(text)) return readShapeRows(shared_from_this(), text);
        if (options == adCmdTable || isBareName(text))
            return readSqlRows(shared_from_this(), tableQuery(text));
        return readSqlRows(shared_from_this(), text);
    });
}

SqlValues Connection::readValues(const QString& source) {
    requireOpen();
    const QString text = source.trimmed();
    return guarded([&] {
        if (ShapeCommand::isShape(text)) {
            // The stamp is taken before the rows are read: a change arriving in between leaves it
            // older than the rows, never newer, so stale rows cannot pass as current.
            std::optional<jet::DataStamp> stamp = impl_->db.dataStamp();
            const std::shared_ptr<RowStore> store = readShapeRows(shared_from_this(), text);
            SqlValues values{store->fields(), {}, std::move(stamp)};
            for (const std::shared_ptr<Row>& row : store->rows()) values.rows.push_back(row->values);
            return values;
        }
        return readSqlValues(impl_->db, isBareName(text) ? tableQuery(text) : text);
    });
}

std::vector<FieldDef> Connection::readFields(const QString& source) {
    requireOpen();
    const QString text = source.trimmed();
    return guarded([&] {
        // For a shape the fields come from the row store, which is then dropped; other sources go
        // to readSqlFields.
        if (ShapeCommand::isShape(text)) return readShapeRows(shared_from_this(), text)->fields();
        return readSqlFields(shared_from_this(), isBareName(text) ? tableQuery(text) : text);
    });
}

int32_t Connection::beginTrans() {
    requireOpen();
    // Transactions do not nest: a second begin raises before the engine is asked, so the level
    // returned is always 1.
    if (impl_->db.transactionLevel() > 0) err::raise(err::kTransactionExists);
    guarded([&] { impl_->db.begin(); });
    return 1;
}

void Connection::commitTrans() {
    requireOpen();
    if (impl_->db.transactionLevel() == 0) err::raise(err::kNoTransaction);
    guarded([&] { impl_->db.commit(); });
}

void Connection::rollbackTrans() {
    requireOpen();
    if (impl_->db.transactionLevel() == 0) err::raise(err::kNoTransaction);
    guarded([&] { impl_->db.rollback(); });
}

// open_ is tested first, so a closed connection answers false instead of raising.
bool Connection::inTransaction() const { return open_ && impl_->db.transactionLevel() > 0; }

std::shared_ptr<Recordset> Connection::openSchema(int32_t schema, const vb::Variant& restrictions) {
    requireOpen();
    // The column list is the one schema offered; any other request raises.
    if (schema != adSchemaColumns) err::raise(err::kNotSupported);
    return guarded([&] { return schemaColumns(impl_->db, restrictions); });
}

}  // namespace ado
