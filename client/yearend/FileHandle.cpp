/*
 * Runs SQL with bound values against one data file, over a SQLite handle that is closed together
 * with its FileHandle. Each call prepares a Statement, binds its values, steps it and finalizes it
 * by scope, so no cursor outlives a call. SQLite failures turn into vb::Error where they occur.
 * HandleTransaction joins several calls into one unit, and flushToDisk makes finished files and
 * their names durable.
 */
#include "client/yearend/FileHandle.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QFile>

#include "runtime/jet/JetError.h"
#include "runtime/jet/SharedConnection.h"
#include "runtime/vb/Error.h"

namespace yearend {

namespace {

[[noreturn]] void raiseFrom(sqlite3* db, const QString& sql) {
    throw vb::Error(jet::err::kFailed,
                    QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(" (") + sql.left(120) + u')');
}

// A prepared statement with its values bound, finalized by scope.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql, const QVariantList& values) : db_(db) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, nullptr) != SQLITE_OK)
            raiseFrom(db, sql);
        // SQLite counts parameters from 1 and the list from 0, so values[0] is bound to ?1.
        for (int i = 0; i < values.size(); ++i) bind(i + 1, values[i], sql);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool step(const QString& sql) {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) raiseFrom(db_, sql);
        return false;
    }
    // A NULL comes back as a null but valid QVariant. That keeps it apart from the invalid one
    // value() returns when there is no row.
    QVariant column(int c) const {
        switch (sqlite3_column_type(stmt_, c)) {
            case SQLITE_INTEGER:
                return QVariant(qlonglong(sqlite3_column_int64(stmt_, c)));
            case SQLITE_FLOAT:
                return QVariant(sqlite3_column_double(stmt_, c));
            case SQLITE_NULL:
                return QVariant(QMetaType(QMetaType::QString));
            default:
                return QVariant(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c)),
                                      sqlite3_column_bytes(stmt_, c)));
        }
    }

private:
    void bind(int i, const QVariant& v, const QString& sql) {
        int rc = SQLITE_OK;
        // A NULL that column() read is written back as NULL, not as an empty text.
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(stmt_, i);
        } else if (v.typeId() == QMetaType::Double) {
            rc = sqlite3_bind_double(stmt_, i, v.toDouble());
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                   v.typeId() == QMetaType::Short || v.typeId() == QMetaType::UInt) {
            rc = sqlite3_bind_int64(stmt_, i, v.toLongLong());
        } else {
            const QByteArray text = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes; text is gone before the statement is
            // first stepped.
            rc = sqlite3_bind_text(stmt_, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) raiseFrom(db_, sql);
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

FileHandle::FileHandle(const QString& path) : db_(jet::openDataHandle(path, false)) {}

FileHandle::~FileHandle() { sqlite3_close_v2(db_); }

void FileHandle::exec(const QString& sql, const QVariantList& values) { execBound(db_, sql, values); }

QVariant FileHandle::value(const QString& sql, const QVariantList& values) {
    Statement s(db_, sql, values);
    return s.step(sql) ? s.column(0) : QVariant();
}

// An unknown table gives an empty list, not an error.
QStringList FileHandle::columns(const QString& schema, const QString& table) {
    const QString sql = QStringLiteral("SELECT name FROM pragma_table_info(?1, ?2)");
    Statement s(db_, sql, {table, schema});
    QStringList names;
    while (s.step(sql)) names << s.column(0).toString();
    return names;
}

void FileHandle::attach(const QString& path, const QString& schema) {
    exec(QStringLiteral("ATTACH DATABASE ?1 AS ") + quoted(schema), {path});
}

// A damaged file yields the first problem found instead of "ok".
QString FileHandle::integrity() { return value(QStringLiteral("PRAGMA integrity_check")).toString(); }

HandleTransaction::HandleTransaction(FileHandle& handle) : handle_(handle) {
    // IMMEDIATE takes the write lock at once, so a competing writer is met here and not halfway
    // through the changes.
    handle_.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

HandleTransaction::~HandleTransaction() {
    if (!open_) return;
    // A destructor must not throw, least of all while another error unwinds the stack, so a failed
    // ROLLBACK is only logged.
    try {
        handle_.exec(QStringLiteral("ROLLBACK"));
    } catch (const vb::Error& e) {
        qWarning("rolling back a year-end transaction: %s", qPrintable(e.description()));
    }
}

void HandleTransaction::commit() {
    handle_.exec(QStringLiteral("COMMIT"));
    // Cleared only after COMMIT succeeded; a failed commit still gets its rollback from the
    // destructor.
    open_ = false;
}

void execBound(sqlite3* db, const QString& sql, const QVariantList& values) {
    Statement s(db, sql, values);
    while (s.step(sql)) {
    }
}

QString quoted(const QString& name) {
    QString inner = name;
    // An inner quote is doubled: a"b becomes "a""b".
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

void flushToDisk(const QString& path) {
    // Read-only access is enough for fsync and also lets a folder be opened, which makes a rename
    // or a new link in it durable.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw vb::Error(jet::err::kFailed, QStringLiteral("'") + path + QStringLiteral("' を開けません。"));
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0)
        throw vb::Error(jet::err::kFailed,
                        QStringLiteral("'") + path + QStringLiteral("' を書き込めません。"));
}

}  // namespace yearend
