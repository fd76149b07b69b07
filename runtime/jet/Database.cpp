#include "runtime/jet/Database.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <optional>
#include <utility>

#include "runtime/jet/Catalog.h"
#include "runtime/jet/FunctionRegistry.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/LiteralParameters.h"
#include "runtime/jet/Names.h"
#include "runtime/jet/PlainInsert.h"
#include "runtime/jet/Schema.h"
#include "runtime/jet/SharedConnection.h"
#include "runtime/jet/Translator.h"
#include "runtime/vb/Error.h"

namespace jet {

namespace {

void runToEnd(Query query) {
    while (query.next()) {
    }
}

// A path resolved to its canonical path, with the file both named at the time.
struct ResolvedPath {
    QString canonical;
    FileIdentity identity;
};

// Resolving a path looks at every directory on its way (a system call each), and connections open
// the same few paths again and again: the canonical path of a path opened before is kept, and used
// again while the path and the canonical path still name the same regular file it named. A file
// replaced, moved or deleted, or a path that names another file now, is resolved anew.
QHash<QString, ResolvedPath>& resolvedPaths() {
    static QHash<QString, ResolvedPath> paths;
    return paths;
}

// An existing file's canonical path, and the identity of the file the canonical path names now.
std::pair<QString, std::optional<FileIdentity>> canonicalExisting(const QString& path) {
    if (path.isEmpty()) raise(err::kFailed, u"ファイル名が指定されていません。"_qs);
    QHash<QString, ResolvedPath>& resolved = resolvedPaths();
    const std::optional<FileIdentity> named = regularFileIdentity(path);
    if (named) {
        const auto it = resolved.constFind(path);
        if (it != resolved.cend() && it->identity == *named &&
            (it->canonical == path || regularFileIdentity(it->canonical) == named))
            return {it->canonical, named};
    }
    const QFileInfo info(path);
    if (!info.exists()) raise(err::kFailed, u"ファイル '"_qs + path + u"' が見つかりません。"_qs);
    if (!info.isFile()) raise(err::kFailed, u"データベースの形式を認識できません。('"_qs + path + u"')"_qs);
    QString canonical = info.canonicalFilePath();
    const std::optional<FileIdentity> current = regularFileIdentity(canonical);
    constexpr qsizetype kResolvedPaths = 64;
    if (resolved.size() >= kResolvedPaths) resolved.clear();
    if (current && current == named) resolved.insert(path, {canonical, *current});
    return {std::move(canonical), current};
}

std::shared_ptr<SharedConnection> acquireExisting(const QString& path, bool allowEmptyFile) {
    const auto [canonical, current] = canonicalExisting(path);
    return SharedConnection::acquire(canonical, current, allowEmptyFile);
}

}  // namespace

Database::Database(std::shared_ptr<SharedConnection> shared) : shared_(std::move(shared)) {}

Database::~Database() { close(); }

Database::Database(Database&& other) noexcept
    : shared_(std::move(other.shared_)),
      transaction_(std::exchange(other.transaction_, nullptr)),
      depth_(std::exchange(other.depth_, 0)),
      last_(std::exchange(other.last_, nullptr)) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        close();
        shared_ = std::move(other.shared_);
        transaction_ = std::exchange(other.transaction_, nullptr);
        depth_ = std::exchange(other.depth_, 0);
        last_ = std::exchange(other.last_, nullptr);
    }
    return *this;
}

Database Database::open(const QString& path, const QString& /*password*/) {
    return Database(acquireExisting(path, false));
}

Database Database::create(const QString& path) {
    if (path.isEmpty()) raise(err::kFailed, u"ファイル名が指定されていません。"_qs);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        raise(err::kFailed,
              u"ファイル '"_qs + path + u"' を作成できません。("_qs + file.errorString() + u')');
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.close();
    try {
        Database db(acquireExisting(path, true));
        db.executeNative(u"PRAGMA user_version = 0"_qs);  // writes the header: the file is a database now
        return db;
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

void Database::close() {
    if (!shared_) return;
    if (depth_ > 0) {
        // A failed rollback has ended the transaction all the same: SQLite rolls back what it cannot keep.
        sqlite3_exec(transaction_, "ROLLBACK", nullptr, nullptr, nullptr);
        endTransaction();
    }
    shared_->release();
    shared_.reset();
    last_ = nullptr;
}

SharedConnection& Database::shared() const {
    if (!shared_) raise(err::kFailed, u"接続が閉じています。"_qs);
    return *shared_;
}

QString Database::path() const { return shared_ ? shared_->path() : QString(); }

sqlite3* Database::handle() const { return transaction_ ? transaction_ : shared().common(); }

std::optional<DataStamp> Database::dataStamp() {
    forgetIfEnded();
    if (transaction_) return std::nullopt;
    SharedConnection& file = shared();
    sqlite3* db = file.common();
    const DataStamp stamp{file.serial(), file.schemaVersion(db), file.dataVersion(db),
                          sqlite3_total_changes64(db)};
    if (stamp.schema < 0 || stamp.data < 0) return std::nullopt;
    return stamp;
}

// Read from the first word, without converting the text.
bool isReusable(QStringView sql) {
    qsizetype start = 0;
    const auto isSpace = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (start < sql.size() && isSpace(sql[start].unicode())) ++start;
    // The verbs are of ASCII letters: a letter of any other text matches none of them in any case.
    const auto startsWith = [&](const char* verb) {
        for (qsizetype i = 0; verb[i] != 0; ++i) {
            if (start + i >= sql.size()) return false;
            const char16_t c = sql[start + i].unicode();
            if ((c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c) != char16_t(verb[i])) return false;
        }
        return true;
    };
    for (const char* verb : {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH"}) {
        if (startsWith(verb)) return true;
    }
    return false;
}

Query Database::queryNative(const QString& sqliteSql) {
    // Kept statements are found by their text as it is: converted only when it is prepared.
    if (isReusable(sqliteSql)) return queryKept(StatementText(sqliteSql));
    forgetIfEnded();
    return Query(shared_, prepareOn(handle(), sqliteSql));
}

Query Database::queryNative(const StatementText& sqlite) {
    if (!isReusable(sqlite.sql)) return queryNative(sqlite.sql);
    return queryKept(sqlite);
}

Query Database::queryKept(const StatementText& text) {
    forgetIfEnded();
    sqlite3* db = handle();
    KeptStatement kept = shared_->takeStatement(db, text);
    if (kept.stmt) {
        last_ = db;
        return Query(shared_, std::move(kept), text);
    }
    const int version = shared_->schemaVersion(db);
    sqlite3_stmt* stmt = prepareOn(db, text.sql);
    return Query(shared_, KeptStatement{stmt, version, nullptr, PlainInsert::of(db, text.sql, version)},
                 text);
}

sqlite3_stmt* Database::prepareOn(sqlite3* db, const QString& sqliteSql) {
    // SQLite reads a statement only up to a NUL: the rest would be left out, not refused.
    if (sqliteSql.contains(QChar(u'\0'))) raiseSyntax(u"使えない文字（NUL）があります"_qs);
    const QByteArray sql = sqliteSql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, &tail) != SQLITE_OK) raiseSqlite(db);
    last_ = db;
    if (tail && !QByteArray(tail).trimmed().isEmpty()) {
        Query finalized(shared_, stmt);
        raiseSyntax(u"文が 2 つ以上あります"_qs);
    }
    return stmt;
}

Query Database::queryTranslated(const QString& sqliteSql) {
    return spelledAsFile(sqliteSql, [&] { return queryNative(sqliteSql); });
}

Query Database::queryTranslated(const StatementText& sqlite) {
    return spelledAsFile(sqlite.sql, [&] { return queryNative(sqlite); });
}

template <class Prepare>
Query Database::spelledAsFile(const QString& sqliteSql, Prepare prepare) {
    try {
        return prepare();
    } catch (const vb::Error& e) {
        if (e.number() != err::kMissingValue && e.number() != err::kNoSuchTable) throw;
        const QString spelled = spellNamesAsFile(handle(), sqliteSql);
        if (spelled == sqliteSql) throw;
        return queryNative(spelled);
    }
}

void Database::executeNative(const QString& sqliteSql) {
    Query q = queryNative(sqliteSql);
    while (q.next()) {
    }
}

int Database::execute(const QString& jetSql) { return execute(translateWithoutLiterals(jetSql)); }

int Database::execute(const ParameterizedTranslation& translated) {
    return run(*translated.translation, translated.values);
}

Query Database::query(const QString& jetSql) {
    // A statement with values is translated and prepared once for all its values.
    return query(translateWithoutLiterals(jetSql));
}

Query Database::query(const ParameterizedTranslation& translated) {
    const Translation::Kind kind = translated.translation->kind;
    if (kind == Translation::Kind::Query || kind == Translation::Kind::Command)
        return queryBound(translated.translation->sql, translated.values);
    run(*translated.translation, translated.values);
    return Query(shared_, nullptr);
}

Query Database::queryWhereIn(const ParameterizedTranslation& translated, const QString& column,
                             const std::vector<int64_t>& numbers) {
    if (translated.translation->kind != Translation::Kind::Query)
        raise(err::kFailed, u"選択クエリではありません。"_qs);
    QString list = QStringLiteral("[");
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) list += u',';
        list += QString::number(numbers[i]);
    }
    list += u']';
    // The statement's own ORDER BY stays in force: the narrowing query adds no order of its own.
    const QString sql =
        QStringLiteral("SELECT * FROM (%1) WHERE \"%2\" IN (SELECT value FROM json_each(@jet_in))")
            .arg(translated.translation->sql, QString(column).replace(u'"', QStringLiteral("\"\"")));
    LiteralValues values = translated.values;
    values.emplace_back(QByteArrayLiteral("@jet_in"), vb::Variant(list));
    return queryBound(sql, values);
}

Query Database::queryBound(const QString& sqliteSql, const LiteralValues& values) {
    Query q = queryTranslated(sqliteSql);
    int expected = 0;
    for (const auto& [name, value] : values) q.bindNamed(name.constData(), value, ++expected);
    return q;
}

int Database::run(const Translation& tr, const LiteralValues& values) {
    switch (tr.kind) {
        case Translation::Kind::Query:
            runToEnd(queryBound(tr.sql, values));
            return 0;
        case Translation::Kind::Command:
            runToEnd(queryBound(tr.sql, values));
            return changes();
        case Translation::Kind::SelectInto:
            return selectInto(tr);
        case Translation::Kind::Schema:
            Catalog(*this).apply(tr.schema);
            return 0;
    }
    return 0;
}

namespace {

// The Jet type of a result column nothing declares: from the expression, else from its first value.
JetType typeOfValue(Query& rows, int column, bool haveRow, const QString& hint) {
    if (!hint.isEmpty()) return JetType::fromDeclared(hint, false);
    if (!haveRow) return JetType(JetType::Base::Text, 255);
    const vb::Variant v = rows.value(column);
    switch (v.type()) {
        case vb::VarType::Integer:
        case vb::VarType::Long:
            return JetType(JetType::Base::Long);
        case vb::VarType::Single:
        case vb::VarType::Double:
            return JetType(JetType::Base::Double);
        case vb::VarType::Date:
            return JetType(JetType::Base::DateTime);
        case vb::VarType::Array:
            return JetType(JetType::Base::LongBinary);
        default:
            return JetType(JetType::Base::Text, 255);
    }
}

// An AutoNumber copies as a plain Long, as Jet's make-table query copied it.
JetType copiedType(const JetType& source) {
    return source.isCounter() ? JetType(JetType::Base::Long) : source;
}

}  // namespace

int Database::selectInto(const Translation& tr) {
    const SelectShape& shape = tr.shape;
    Transaction transaction(*this);
    TableDef table;
    table.name = shape.intoTable;
    {
        Query probe = queryTranslated(u"SELECT "_qs + shape.probeItems.join(u", "_qs) +
                                      (shape.fromClause.isEmpty() ? QString() : u' ' + shape.fromClause) +
                                      u" LIMIT 0"_qs);
        Query rows = queryTranslated(tr.sql);
        const bool haveRow = rows.next();
        // The hints are per item of the list; a star expanded to several columns moves the others.
        const bool hintsAlign = probe.columnCount() == shape.typeHints.size();
        for (int i = 0; i < rows.columnCount(); ++i) {
            ColumnDef column;
            column.name = rows.columnName(i);
            const auto source = i < probe.columnCount() ? probe.columnType(i) : std::nullopt;
            column.type =
                source ? copiedType(*source)
                       : typeOfValue(rows, i, haveRow, hintsAlign ? shape.typeHints.value(i) : QString());
            table.columns.append(column);
        }
    }
    Catalog(*this).createTable(table);
    QStringList names;
    for (const ColumnDef& c : table.columns) names.append(quoteName(c.name));
    runToEnd(queryTranslated(u"INSERT INTO "_qs + quoteName(table.name) + u" ("_qs + names.join(u", "_qs) +
                             u") SELECT * FROM ("_qs + tr.sql + u')'));
    const int copied = changes();
    transaction.commit();
    return copied;
}

qint64 Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(last_ ? last_ : handle()); }

int Database::changes() const { return sqlite3_changes(last_ ? last_ : handle()); }

void Database::forgetIfEnded() {
    if (depth_ == 0 || !sqlite3_get_autocommit(transaction_)) return;
    // SQLite rolled the transaction back by itself.
    forgetStoreTypes(transaction_);
    endTransaction();
}

void Database::endTransaction() {
    detachSource(transaction_);
    depth_ = 0;
    transaction_ = nullptr;
    shared_->endTransaction();
}

namespace {
QByteArray savepoint(int level) { return "jet_sp" + QByteArray::number(level); }
}  // namespace

int Database::begin() {
    SharedConnection& file = shared();
    forgetIfEnded();
    if (depth_ == 0) {
        transaction_ = file.beginTransaction();
    } else {
        execOn(transaction_, ("SAVEPOINT " + savepoint(depth_ + 1)).constData());
    }
    return ++depth_;
}

void Database::commit() {
    shared();
    forgetIfEnded();
    if (depth_ == 0) raise(err::kNoTransaction, u"トランザクションが開始されていません。"_qs);
    if (depth_ > 1) {
        execOn(transaction_, ("RELEASE " + savepoint(depth_)).constData());
        --depth_;
        return;
    }
    shared_->commitTransaction();
    endTransaction();
}

void Database::rollback() {
    shared();
    forgetIfEnded();
    if (depth_ == 0) raise(err::kNoTransaction, u"トランザクションが開始されていません。"_qs);
    forgetStoreTypes(transaction_);
    if (depth_ > 1) {
        const QByteArray name = savepoint(depth_--);
        execOn(transaction_, ("ROLLBACK TO " + name).constData());
        execOn(transaction_, ("RELEASE " + name).constData());
        return;
    }
    const int rc = sqlite3_exec(transaction_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3* db = transaction_;
    endTransaction();
    if (rc != SQLITE_OK) raiseSqlite(db);
}

int Database::transactionLevel() const { return depth_; }

TableDef Database::describeTable(const QString& name, const std::function<TableDef()>& read) const {
    return shared().tableDescription(name, handle(), read);
}

void closeUnusedFiles() { SharedConnection::closeAllUnused(); }

void closeFile(const QString& path) {
    const QFileInfo info(path);
    if (info.exists()) SharedConnection::closeUnused(info.canonicalFilePath());
}

Transaction::Transaction(Database& db) : db_(db) { db_.begin(); }

Transaction::~Transaction() {
    if (!open_) return;
    try {
        db_.rollback();
    } catch (...) {
        // Rolled back already (a failure ended it, or an earlier transaction of the file ended).
    }
}

void Transaction::commit() {
    db_.commit();
    open_ = false;
}

}  // namespace jet
