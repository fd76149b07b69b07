#include "runtime/jet/SharedConnection.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <iterator>

#include "runtime/jet/Compaction.h"
#include "runtime/jet/Functions.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/LogFolder.h"

namespace jet {

namespace {

constexpr int kBusyTimeoutMs = 10000;
// The pages a file's log holds before it is folded back into the file, unless set for the file.
constexpr int kLogFoldPages = 1000;
// A log the folder has not kept below this many times its fold point (commits coming faster than the
// folds) is folded by the commit that finds it so, as every commit would without the folder.
constexpr int kFoldInPlaceFactor = 4;
// Files no connection is open on whose handles stay open for the next connection; older ones close.
constexpr qsizetype kKeptUnusedFiles = 8;

struct Registry {
    // Shared with every file, which lets the folder go of it as it closes: a file still held when the
    // program ends (by a connection in a global) closes after this registry, and the folder with it.
    std::shared_ptr<LogFolder> folder = std::make_shared<LogFolder>();
    QHash<QString, std::shared_ptr<SharedConnection>> files;
    QList<QString> order;  // least recently acquired first
    QHash<QString, int> logFoldPages;
};

Registry& registry() {
    static Registry r;
    return r;
}

[[noreturn]] void notADatabase(const QString& path) {
    raise(err::kFailed, u"データベースの形式を認識できません。('"_qs + path + u"')"_qs);
}

quint64 nextSerial() {
    static quint64 serial = 0;
    return ++serial;
}

// The integer a one-value PRAGMA gives, its statement prepared on first use; -1 when it cannot be read.
int pragmaValue(sqlite3* handle, sqlite3_stmt*& stmt, const char* pragma) {
    if (!stmt && sqlite3_prepare_v2(handle, pragma, -1, &stmt, nullptr) != SQLITE_OK) return -1;
    const int value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_reset(stmt);
    return value;
}

// Runs a statement without rows, prepared on its first use and kept (reset) for the next: every
// save begins and commits a transaction, and sqlite3_exec would parse and prepare both each time.
// A failure raises the Jet error of the statement's failure, which the reset leaves on the handle as
// sqlite3_exec's finalizing does.
void runKept(sqlite3* handle, sqlite3_stmt*& stmt, const char* sql) {
    if (!stmt && sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) != SQLITE_OK) raiseSqlite(handle);
    sqlite3_step(stmt);
    if (sqlite3_reset(stmt) != SQLITE_OK) raiseSqlite(handle);
}

// SQLite's own waiting steps (milliseconds), the last one repeated until the timeout.
int busyDelay(int attempt) {
    static constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int kSteps = int(std::size(kDelays));
    return kDelays[attempt < kSteps ? attempt : kSteps - 1];
}

int waitedMs(int attempts) {
    int total = 0;
    for (int i = 0; i < attempts; ++i) total += busyDelay(i);
    return total;
}

// Another program holds the lock: wait for it up to the busy timeout. The program itself holds it
// (a transaction of another connection): waiting on this one thread could never end, so give up.
int onBusy(void* file, int attempts) {
    if (file && static_cast<const SharedConnection*>(file)->transactionHeld()) return 0;
    if (waitedMs(attempts) >= kBusyTimeoutMs) return 0;
    sqlite3_sleep(busyDelay(attempts));
    return 1;
}

// Runs a statement, waiting up to the busy timeout while another connection holds the lock. Taking
// the write lock under a read lock (as the switch of a file into WAL mode does) fails at once when
// another connection holds it, without calling the busy handler: SQLite's way out of two waiting on
// each other. The statement is tried again once the other is done.
bool execWaiting(sqlite3* db, const char* sql) {
    for (int attempt = 0;; ++attempt) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        const int code = sqlite3_errcode(db) & 0xff;
        if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) || waitedMs(attempt) >= kBusyTimeoutMs)
            return false;
        sqlite3_sleep(busyDelay(attempt));
    }
}

void closeSurplusUnused() {
    Registry& r = registry();
    qsizetype unused = 0;
    for (const QString& path : r.order) unused += SharedConnection::isOpen(path) ? 0 : 1;
    for (qsizetype i = 0; i < r.order.size() && unused > kKeptUnusedFiles;) {
        if (SharedConnection::isOpen(r.order[i])) {
            ++i;
            continue;
        }
        r.files.remove(r.order.takeAt(i));
        --unused;
    }
}

}  // namespace

std::optional<FileIdentity> regularFileIdentity(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}

void execOn(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) raiseSqlite(db);
}

sqlite3* openDataHandle(const QString& path, bool allowEmptyFile) {
    if (!allowEmptyFile && QFileInfo(path).size() == 0) notADatabase(path);
    sqlite3* db = nullptr;
    // The data runtime is used by one thread (docs/data-runtime.md): SQLite's own locking of the
    // handle, taken and released by every call on it, is left out.
    const int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](bool format) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        const bool busy = (sqlite3_extended_errcode(db) & 0xff) == SQLITE_BUSY;
        sqlite3_close_v2(db);
        if (format) notADatabase(path);
        if (busy) raiseInUse();
        raise(err::kFailed, u"データベース '"_qs + path + u"' を開けません。("_qs + message + u')');
    };
    if (rc != SQLITE_OK) fail(false);
    sqlite3_busy_handler(db, &onBusy, nullptr);
    // Texts in double quotes are never names: the translator has made them single-quoted strings.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Reading the schema is what tells a database from any other file.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail((sqlite3_extended_errcode(db) & 0xff) == SQLITE_NOTADB);
    if (!execWaiting(db, "PRAGMA journal_mode=WAL")) fail(false);
    // Under WAL a commit is safe from a killed program without waiting for the disk; only a power
    // failure can take back the last commits, never leaving the file damaged.
    if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) fail(false);
    // The work tables the reports fill hold tens of thousands of rows: with SQLite's default 2 MiB of
    // cached pages a run writes, reads back and writes again pages it has just made. 8 MiB keeps a
    // run's pages in memory (a handle takes the memory only as it reads pages).
    if (sqlite3_exec(db, "PRAGMA cache_size=-8192", nullptr, nullptr, nullptr) != SQLITE_OK) fail(false);
    // Temporary tables, sorts and statement journals go to temporary files beyond the page cache:
    // a ledger's UNION of a million lines sets apart every row before it gives the first, and held
    // in memory that alone took 174 MB (twice over while its rows were counted).
    if (sqlite3_exec(db, "PRAGMA temp_store=FILE", nullptr, nullptr, nullptr) != SQLITE_OK) fail(false);
    registerJetFunctions(db);
    return db;
}

SharedConnection::SharedConnection(QString path, sqlite3* common)
    : path_(std::move(path)),
      common_(common),
      logFoldPages_(registry().logFoldPages.value(path_, kLogFoldPages)),
      serial_(nextSerial()),
      folder_(registry().folder) {
    identity_ = regularFileIdentity(path_).value_or(FileIdentity{});
    sqlite3_busy_handler(common_, &onBusy, this);
    sqlite3_wal_hook(common_, &SharedConnection::onCommitted, this);
}

std::shared_ptr<SharedConnection> SharedConnection::acquire(const QString& canonicalPath,
                                                            const std::optional<FileIdentity>& current,
                                                            bool allowEmptyFile) {
    Registry& r = registry();
    std::shared_ptr<SharedConnection> file = r.files.value(canonicalPath);
    if (file && file->isReplaced(current)) {
        if (file->connections_ > 0)
            raise(err::kFileInUse,
                  u"'"_qs + canonicalPath +
                      u"' は開いている間に置き換えられました。接続を閉じてから開き直してください。"_qs);
        file->emptyLog();
        r.files.remove(canonicalPath);
        file.reset();
    }
    if (!file) {
        file.reset(new SharedConnection(canonicalPath, openDataHandle(canonicalPath, allowEmptyFile)));
        r.files.insert(canonicalPath, file);
        // The program opens the file: a compaction that was killed has left its work copy behind.
        removeStaleWorkCopies(QFileInfo(canonicalPath).absolutePath());
    }
    r.order.removeAll(canonicalPath);
    r.order.append(canonicalPath);
    ++file->connections_;
    closeSurplusUnused();
    return file;
}

bool SharedConnection::isOpen(const QString& canonicalPath) {
    const std::shared_ptr<SharedConnection> file = registry().files.value(canonicalPath);
    return file && file->connections_ > 0;
}

void SharedConnection::closeUnused(const QString& canonicalPath) {
    if (isOpen(canonicalPath)) return;
    Registry& r = registry();
    r.files.remove(canonicalPath);
    r.order.removeAll(canonicalPath);
}

void SharedConnection::closeAllUnused() {
    const QList<QString> paths = registry().order;
    for (const QString& path : paths) closeUnused(path);
}

void SharedConnection::setLogFoldPages(const QString& canonicalPath, int pages) {
    Registry& r = registry();
    r.logFoldPages.insert(canonicalPath, pages);
    if (const std::shared_ptr<SharedConnection> file = r.files.value(canonicalPath))
        file->logFoldPages_ = pages;
}

int SharedConnection::onCommitted(void* file, sqlite3* handle, const char* schema, int pages) {
    auto* self = static_cast<SharedConnection*>(file);
    if (pages >= kFoldInPlaceFactor * self->logFoldPages_) {
        // The folder's fold running would keep this one from being made.
        self->folder_->wait(self->path_);
        sqlite3_wal_checkpoint_v2(handle, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (pages >= self->logFoldPages_)
        self->folder_->request(self->path_);
    return SQLITE_OK;
}

SharedConnection::~SharedConnection() {
    folder_->letGo(path_);
    finalizeAll(commonKept_);
    finalizeAll(transactionKept_);
    sqlite3_finalize(commonVersion_);
    sqlite3_finalize(transactionVersion_);
    sqlite3_finalize(commonDataVersion_);
    sqlite3_finalize(transactionDataVersion_);
    sqlite3_finalize(commonSchemaRead_);
    sqlite3_finalize(transactionSchemaRead_);
    sqlite3_finalize(transactionBegin_);
    sqlite3_finalize(transactionCommit_);
    if (transaction_) sqlite3_close_v2(transaction_);
    sqlite3_close_v2(common_);
}

void SharedConnection::release() {
    if (connections_ > 0) --connections_;
}

int SharedConnection::schemaVersion(sqlite3* handle) {
    return pragmaValue(handle, handle == common_ ? commonVersion_ : transactionVersion_,
                       "PRAGMA schema_version");
}

// A handle reads the schema again when it sees the file's schema changed, but only when a statement
// reads the file: a schema change made through the other handle (or by another program) would stay
// unseen by the column descriptions of the next query until then. One read of the schema table
// brings it up to date: the kept statement is prepared again by SQLite whenever the schema changed,
// and that preparation reads the new schema.
void SharedConnection::refreshSchema(sqlite3* handle) {
    pragmaValue(handle, handle == common_ ? commonSchemaRead_ : transactionSchemaRead_,
                "SELECT 1 FROM sqlite_master LIMIT 1");
}

int SharedConnection::dataVersion(sqlite3* handle) {
    return pragmaValue(handle, handle == common_ ? commonDataVersion_ : transactionDataVersion_,
                       "PRAGMA data_version");
}

TableDef SharedConnection::tableDescription(const QString& name, sqlite3* handle,
                                            const std::function<TableDef()>& read) {
    const int version = schemaVersion(handle);
    // A transaction sees the committed schema unless it changed the schema itself: it holds the
    // write lock, so the committed schema is the one it began with.
    if (version < 0 || (handle != common_ && version != transactionBeganVersion_)) return read();
    if (version != tablesVersion_) {
        tables_.clear();
        tablesVersion_ = version;
    }
    const auto it = tables_.constFind(name);
    if (it != tables_.cend()) return *it;
    TableDef table = read();
    tables_.insert(name, table);
    return table;
}

void SharedConnection::finalizeAll(KeptStatements& kept) {
    for (const KeptStatement& k : std::as_const(kept)) sqlite3_finalize(k.stmt);
    kept.clear();
}

KeptStatement SharedConnection::takeStatement(sqlite3* handle, const StatementText& sql) {
    KeptStatements& kept = keptOn(handle);
    const auto it = kept.find(sql);
    if (it == kept.end()) return {};
    KeptStatement k = std::move(*it);
    kept.erase(it);
    if (k.schemaVersion >= 0 && k.schemaVersion == schemaVersion(handle)) return k;
    // The schema changed since: the statement is prepared again (a name it can no longer find is
    // then looked for as the file spells it, Database::queryTranslated), its columns read again.
    sqlite3_finalize(k.stmt);
    return {};
}

void SharedConnection::keepStatement(KeptStatement statement, const StatementText& sql) {
    sqlite3* handle = sqlite3_db_handle(statement.stmt);
    KeptStatements& kept = keptOn(handle);
    // Statements with values written into them rarely repeat: the kept ones are let go when many.
    constexpr qsizetype kKeptStatements = 200;
    if ((handle != common_ && handle != transaction_) ||
        (kept.size() >= kKeptStatements && kept.contains(sql))) {
        sqlite3_finalize(statement.stmt);
        return;
    }
    if (kept.size() >= kKeptStatements) finalizeAll(kept);
    // One look-up finds the place of the text: a statement kept there already stays, this one goes.
    KeptStatement& place = kept[sql];
    if (place.stmt) {
        sqlite3_finalize(statement.stmt);
        return;
    }
    sqlite3_reset(statement.stmt);
    sqlite3_clear_bindings(statement.stmt);
    place = std::move(statement);
}

void SharedConnection::emptyLog() {
    finalizeAll(transactionKept_);
    sqlite3_finalize(transactionVersion_);
    transactionVersion_ = nullptr;
    sqlite3_finalize(transactionDataVersion_);
    transactionDataVersion_ = nullptr;
    sqlite3_finalize(transactionBegin_);
    transactionBegin_ = nullptr;
    sqlite3_finalize(transactionCommit_);
    transactionCommit_ = nullptr;
    if (transaction_) {
        sqlite3_close_v2(transaction_);
        transaction_ = nullptr;
    }
    sqlite3_busy_handler(common_, nullptr, nullptr);
    folder_->letGo(path_);
    sqlite3_wal_checkpoint_v2(common_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

bool SharedConnection::isReplaced(const std::optional<FileIdentity>& current) const {
    return !current || *current != identity_;
}

sqlite3* SharedConnection::beginTransaction() {
    if (transactionHeld_) raiseInUse();
    if (!transaction_) {
        transaction_ = openDataHandle(path_, true);
        sqlite3_busy_handler(transaction_, &onBusy, this);
        sqlite3_wal_hook(transaction_, &SharedConnection::onCommitted, this);
    }
    runKept(transaction_, transactionBegin_, "BEGIN IMMEDIATE");
    transactionHeld_ = true;
    commitKeepsSchema_ = false;
    refreshSchema(transaction_);
    transactionBeganVersion_ = schemaVersion(transaction_);
    return transaction_;
}

void SharedConnection::commitTransaction() {
    const int version = schemaVersion(transaction_);
    commitKeepsSchema_ = version >= 0 && version == transactionBeganVersion_;
    runKept(transaction_, transactionCommit_, "COMMIT");
}

// The common handle reads the schema again, unless the transaction committed without changing it (or
// rolled back after a refused commit found none changed): the read would cost that handle a read
// transaction, its locks and the pages the commit changed, at every save.
void SharedConnection::endTransaction() {
    transactionHeld_ = false;
    if (!commitKeepsSchema_) refreshSchema(common_);
    commitKeepsSchema_ = false;
}

}  // namespace jet
