#pragma once

#include <QList>
#include <QString>
#include <memory>

struct sqlite3;

namespace jet {

// One SQLite handle on one file, shared by every jet::Database of this program that is open on
// that file (keyed by the file's canonical path), with the stack of transactions begun on it.
// Internal to the data runtime; see docs/data-runtime.md for the rule.
class SharedConnection {
public:
    // The handle for the file, opened (WAL, busy timeout, Jet functions and collation) when no
    // connection of the program holds it yet. The path must name an existing file.
    static std::shared_ptr<SharedConnection> acquire(const QString& canonicalPath, bool allowEmptyFile);
    // True while any connection of the program is open on the file.
    static bool isOpen(const QString& canonicalPath);

    ~SharedConnection();
    SharedConnection(const SharedConnection&) = delete;
    SharedConnection& operator=(const SharedConnection&) = delete;

    sqlite3* db() const { return db_; }
    const QString& path() const { return path_; }

    // Transactions nest in the order begun, whichever connection begins them: the first is
    // BEGIN IMMEDIATE, the others savepoints. Ending one ends those begun after it.
    int begin(const void* owner);
    void commit(const void* owner);
    void rollback(const void* owner);
    // Number of open transactions the owner began.
    int depth(const void* owner) const;
    // Rolls back every transaction the owner began (when it closes).
    void abandon(const void* owner);
    // The owner's transactions now belong to another owner (a moved connection).
    void transferOwner(const void* from, const void* to);

    void exec(const char* sql);

private:
    SharedConnection(sqlite3* db, QString path) : db_(db), path_(std::move(path)) {}
    struct Frame {
        const void* owner;
        QByteArray savepoint;  // empty for the outermost transaction
    };
    qsizetype topFrameOf(const void* owner) const;
    void forgetIfEnded();

    sqlite3* db_;
    QString path_;
    QList<Frame> frames_;
    int savepointCounter_ = 0;
};

}  // namespace jet
