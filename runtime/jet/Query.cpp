#include "runtime/jet/Query.h"

#include <sqlite3.h>

#include "runtime/jet/FunctionRegistry.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/PlainInsert.h"
#include "runtime/jet/SharedConnection.h"
#include "runtime/jet/SqliteValue.h"
#include "runtime/vb/Error.h"

namespace jet {

Query::Query(std::shared_ptr<SharedConnection> shared, sqlite3_stmt* stmt)
    : shared_(std::move(shared)), stmt_(stmt) {}

Query::Query(std::shared_ptr<SharedConnection> shared, KeptStatement statement, StatementText sql)
    : shared_(std::move(shared)),
      stmt_(statement.stmt),
      kept_(std::move(sql)),
      schemaVersion_(statement.schemaVersion),
      columns_(std::move(statement.columns)),
      plain_(std::move(statement.plain)) {
    if (!plain_) return;
    unkept_ = size_t(plain_->parameterCount());
    keptAsBound_.assign(unkept_, 0);
}

Query::~Query() { release(); }

Query::Query(Query&& other) noexcept
    : shared_(std::move(other.shared_)),
      stmt_(std::exchange(other.stmt_, nullptr)),
      kept_(std::move(other.kept_)),
      schemaVersion_(other.schemaVersion_),
      columns_(std::move(other.columns_)),
      plain_(std::move(other.plain_)),
      keptAsBound_(std::move(other.keptAsBound_)),
      unkept_(std::exchange(other.unkept_, 0)),
      boundOnPlain_(std::exchange(other.boundOnPlain_, false)),
      store_(std::exchange(other.store_, {})) {}

Query& Query::operator=(Query&& other) noexcept {
    if (this != &other) {
        release();
        shared_ = std::move(other.shared_);
        stmt_ = std::exchange(other.stmt_, nullptr);
        kept_ = std::move(other.kept_);
        schemaVersion_ = other.schemaVersion_;
        columns_ = std::move(other.columns_);
        plain_ = std::move(other.plain_);
        keptAsBound_ = std::move(other.keptAsBound_);
        unkept_ = std::exchange(other.unkept_, 0);
        boundOnPlain_ = std::exchange(other.boundOnPlain_, false);
        store_ = std::exchange(other.store_, {});
    }
    return *this;
}

void Query::release() {
    // The statement kept (its bindings cleared) hands its plain form on without this query's values.
    if (boundOnPlain_) sqlite3_clear_bindings(plain_->statement());
    boundOnPlain_ = false;
    if (stmt_ && shared_ && !kept_.sql.isEmpty()) {
        shared_->keepStatement({stmt_, schemaVersion_, std::move(columns_), std::move(plain_)}, kept_);
    } else {
        sqlite3_finalize(stmt_);
    }
    stmt_ = nullptr;
}

int Query::columnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

void Query::checkColumn(int column) const {
    if (column < 0 || column >= columnCount()) throw vb::Error(vb::err::kSubscript);
}

namespace {
QString utf8(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

}  // namespace

QueryColumns& Query::columns() const {
    if (!columns_) columns_ = std::make_shared<QueryColumns>();
    QueryColumns& c = *columns_;
    const int count = columnCount();
    if (c.names.size() != size_t(count)) {
        c.names.resize(size_t(count));
        c.tables.resize(size_t(count));
        c.origins.resize(size_t(count));
        c.declared.resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            c.names[size_t(i)] = utf8(sqlite3_column_name(stmt_, i));
            c.tables[size_t(i)] = utf8(sqlite3_column_table_name(stmt_, i));
            c.origins[size_t(i)] = utf8(sqlite3_column_origin_name(stmt_, i));
            c.declared[size_t(i)] = utf8(sqlite3_column_decltype(stmt_, i));
        }
        c.types.assign(size_t(count), std::nullopt);
    }
    return c;
}

QString Query::columnName(int column) const {
    checkColumn(column);
    return columns().names[size_t(column)];
}

QString Query::declaredType(int column) const {
    checkColumn(column);
    return columns().declared[size_t(column)];
}

QString Query::tableName(int column) const {
    checkColumn(column);
    return columns().tables[size_t(column)];
}

QString Query::originName(int column) const {
    checkColumn(column);
    return columns().origins[size_t(column)];
}

std::optional<JetType> Query::columnType(int column) const {
    checkColumn(column);
    auto& cached = columns().types[size_t(column)];
    if (!cached) {
        const char* decl = sqlite3_column_decltype(stmt_, column);
        const char* table = sqlite3_column_table_name(stmt_, column);
        const char* origin = sqlite3_column_origin_name(stmt_, column);
        int autoIncrement = 0;
        // Only a column declared exactly INTEGER can be an AutoNumber (SQLite allows AUTOINCREMENT on
        // an INTEGER PRIMARY KEY alone): the others need no look-up in the schema.
        if (decl && table && origin && qstricmp(decl, "INTEGER") == 0)
            sqlite3_table_column_metadata(sqlite3_db_handle(stmt_),
                                          sqlite3_column_database_name(stmt_, column), table, origin, nullptr,
                                          nullptr, nullptr, nullptr, &autoIncrement);
        cached = decl ? std::optional<JetType>(JetType::fromDeclared(utf8(decl), autoIncrement != 0))
                      : std::nullopt;
    }
    return *cached;
}

void Query::bind(int index, const vb::Variant& value) {
    if (!stmt_ || index < 1 || index > sqlite3_bind_parameter_count(stmt_))
        throw vb::Error(vb::err::kSubscript);
    bindAt(index, value);
}

void Query::bindAt(int index, const vb::Variant& given) {
    if (!plain_) return bindVariant(stmt_, index, given);
    // A new row's column left unset (Null or Empty) takes the default its table declares.
    const bool unset = given.isNull() || given.isEmpty();
    const vb::Variant& value =
        unset && !plain_->defaultValue(index).isEmpty() ? plain_->defaultValue(index) : given;
    const bool kept = bindStored(boundStatement(), index, plain_->type(index), value);
    uint8_t& wasKept = keptAsBound_[size_t(index - 1)];
    if (kept && !wasKept) --unkept_;
    if (!kept && wasKept) ++unkept_;
    wasKept = kept;
}

sqlite3_stmt* Query::boundStatement() const { return boundOnPlain_ ? plain_->statement() : stmt_; }

void Query::bindingsToChecked() {
    if (!boundOnPlain_) return;
    // Both forms have the same parameters, so the move back cannot fail.
    sqlite3_transfer_bindings(plain_->statement(), stmt_);
    boundOnPlain_ = false;
}

void Query::bindNamed(const char* name, const vb::Variant& value, int expected) {
    // Parameters are numbered in the order they first appear: the expected place is checked first.
    const char* there = stmt_ && expected > 0 ? sqlite3_bind_parameter_name(stmt_, expected) : nullptr;
    const int index = there && qstrcmp(there, name) == 0 ? expected
                      : stmt_                            ? sqlite3_bind_parameter_index(stmt_, name)
                                                         : 0;
    if (index == 0) throw vb::Error(vb::err::kSubscript);
    bindAt(index, value);
}

int Query::step() {
    sqlite3* db = sqlite3_db_handle(stmt_);
    if (!shared_ || sqlite3_stmt_readonly(stmt_)) {
        bindingsToChecked();
        return sqlite3_step(stmt_);
    }
    if (!store_.types) store_.types = storeTypesOf(db);
    // A write outside a write transaction: its checked values keep the declared types they look
    // up while this step runs (all the rows of an INSERT ... SELECT).
    if (sqlite3_txn_state(db, nullptr) != SQLITE_TXN_WRITE) {
        bindingsToChecked();
        const StoreTypesInUse keptTypes(store_.types, StoreTypesInUse::kOneStep, stmt_, newStoreRun());
        return sqlite3_step(stmt_);
    }
    if (const int rc = stepPlain(db); rc != kNotStepped) return rc;
    bindingsToChecked();
    // A write of a write transaction: its checked values keep the declared types they look up, for
    // the schema version read inside a transaction, at the statement's first write or after SQLite
    // has prepared it again (the schema it ran under has not changed while it has not).
    const int prepared = sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (store_.prepared != prepared) {
        store_.version = shared_->schemaVersion(db);
        store_.prepared = prepared;
        store_.run = newStoreRun();
    }
    const StoreTypesInUse keptTypes(store_.types, store_.version, stmt_, store_.run);
    return sqlite3_step(stmt_);
}

// The checks are left out only inside a write transaction, under the schema the plain form's column
// types were read under: no other program can change the schema while the transaction holds the
// file, and a change of the program's own moves the version. The bindings move to the plain form for
// its step and stay there for the next rows (bound there too) until the statement itself runs.
int Query::stepPlain(sqlite3* db) {
    if (!plain_) return kNotStepped;
    if (unkept_ > 0) return kNotStepped;
    if (plain_->schemaVersion() < 0 || shared_->schemaVersion(db) != plain_->schemaVersion())
        return kNotStepped;
    sqlite3_stmt* plain = plain_->statement();
    if (!boundOnPlain_) {
        if (sqlite3_transfer_bindings(stmt_, plain) != SQLITE_OK) return kNotStepped;
        boundOnPlain_ = true;
    }
    const int rc = sqlite3_step(plain);
    sqlite3_reset(plain);
    return rc;
}

bool Query::next() {
    if (!stmt_) return false;
    const int rc = step();
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    raiseSqlite(sqlite3_db_handle(stmt_));
}

vb::Variant Query::value(int column) const {
    checkColumn(column);
    const auto type = columnType(column);
    return columnVariant(stmt_, column, type ? &*type : nullptr);
}

bool Query::holdsAsWritten(int column, const vb::Variant& value) const {
    const std::optional<JetType> type = columnType(column);
    if (!type) return false;
    sqlite3_value* held = sqlite3_column_value(stmt_, column);
    return holdsBound(held, value) && storeKeepsAsItIs(*type, held);
}

SqlValues Query::row() const { return SqlValues(columnCount(), stmt_); }

void Query::readRow(std::vector<vb::Variant>& row) const {
    const int count = columnCount();
    row.resize(size_t(count));
    QueryColumns& c = columns();
    for (int i = 0; i < count; ++i) {
        if (!c.types[size_t(i)]) columnType(i);
        const std::optional<JetType>& type = *c.types[size_t(i)];
        row[size_t(i)] = columnVariant(stmt_, i, type ? &*type : nullptr);
    }
}

void Query::reset() {
    if (stmt_) sqlite3_reset(stmt_);
}

}  // namespace jet
