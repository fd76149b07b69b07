#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "JetTestSupport.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/LiteralParameters.h"
#include "runtime/jet/WorkFile.h"

namespace {

using jettest::errorOf;
using jettest::rows;

class DatabaseTest : public jettest::TempFile {};

TEST_F(DatabaseTest, CreatesAnOwnerOnlyDatabaseThatOpensAgain) {
    {
        jet::Database db = createDb();
        db.execute(u"CREATE TABLE t (a LONG)"_qs);
        EXPECT_EQ(db.execute(u"INSERT INTO t (a) VALUES (1)"_qs), 1);
    }
    const QFileInfo info(path());
    EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                    QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    jet::Database again = jet::Database::open(path(), u"any password"_qs);
    EXPECT_EQ(rows(again, u"SELECT a FROM t"_qs), QStringList{u"1"_qs});
}

TEST_F(DatabaseTest, RefusesWhatIsNoDatabase) {
    QFile text(path(u"text.mdb"_qs));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is not a database file, only some text that is long enough to have a header");
    text.close();
    QFile empty(path(u"empty.mdb"_qs));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    struct Case {
        QString path;
        QString messagePart;
    };
    const QList<Case> cases{
        {path(u"missing.mdb"_qs), u"見つかりません"_qs},
        {path(u"text.mdb"_qs), u"形式を認識できません"_qs},
        {path(u"empty.mdb"_qs), u"形式を認識できません"_qs},
        {dir_.path(), u"形式を認識できません"_qs},
        {QString(), u"ファイル名"_qs},
    };
    for (const Case& c : cases) {
        try {
            jet::Database::open(c.path);
            ADD_FAILURE() << c.path.toStdString() << " opened";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), jet::err::kFailed);
            EXPECT_TRUE(e.description().contains(c.messagePart)) << e.description().toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(path(u"missing.mdb"_qs)));  // opening never creates a file
    EXPECT_NE(errorOf([&] { jet::Database::create(path(u"text.mdb"_qs)); }), 0);  // nor overwrites one
}

TEST_F(DatabaseTest, UsesWalAndReportsSqlErrorsWithJetNumbers) {
    jet::Database db = createDb();
    EXPECT_EQ(rows(db, u"SELECT 1 AS x"_qs), QStringList{u"1"_qs});
    EXPECT_EQ(rows(db, u"SELECT * FROM pragma_journal_mode"_qs), QStringList{u"wal"_qs});
    db.execute(u"CREATE TABLE t (ID COUNTER CONSTRAINT PrimaryKey PRIMARY KEY, name TEXT(10))"_qs);
    db.execute(u"INSERT INTO t (name) VALUES ('a')"_qs);
    EXPECT_EQ(db.lastInsertRowId(), 1);
    EXPECT_EQ(errorOf([&] { db.execute(u"INSERT INTO t (ID, name) VALUES (1, 'b')"_qs); }),
              jet::err::kFailed);
    EXPECT_EQ(errorOf([&] { db.execute(u"SELECT * FROM nowhere"_qs); }), jet::err::kNoSuchTable);
    EXPECT_EQ(errorOf([&] { db.execute(u"SELECT nothing FROM t"_qs); }), jet::err::kMissingValue);
    EXPECT_EQ(errorOf([&] { db.execute(u"SELECT FROM WHERE"_qs); }), jet::err::kSyntax);
    EXPECT_EQ(errorOf([&] { db.execute(u"SELECT 1 / 0 AS x"_qs); }), vb::err::kDivisionByZero);
}

// SQLite reads a statement only as far as a NUL: a statement holding one (a typed text written into
// it) is refused in the system's words, never run cut short.
TEST_F(DatabaseTest, AStatementWithANulIsRefused) {
    jet::Database db = createDb();
    db.execute(u"CREATE TABLE t (name TEXT(10))"_qs);
    const QString typed = u"a"_qs + QChar(0) + u"b"_qs;
    const QString statements[] = {
        u"SELECT name FROM t WHERE name Like '%"_qs + typed + u"%'"_qs,
        u"SELECT '"_qs + typed + u"' AS x"_qs,
    };
    for (const QString& sql : statements) {
        try {
            db.queryNative(sql);
            ADD_FAILURE() << "ran";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), jet::err::kSyntax);
            EXPECT_TRUE(e.description().contains(u"使えない文字（NUL）があります"_qs))
                << qPrintable(e.description());
        }
        EXPECT_EQ(errorOf([&] { db.query(sql); }), jet::err::kSyntax) << "the Jet statement too";
    }
}

TEST_F(DatabaseTest, ScopedTransactionRollsBackUnlessCommitted) {
    jet::Database db = createDb();
    db.execute(u"CREATE TABLE t (a LONG)"_qs);
    {
        jet::Transaction tx(db);
        db.execute(u"INSERT INTO t (a) VALUES (1)"_qs);
    }
    EXPECT_TRUE(rows(db, u"SELECT a FROM t"_qs).isEmpty());
    {
        jet::Transaction tx(db);
        db.execute(u"INSERT INTO t (a) VALUES (2)"_qs);
        tx.commit();
    }
    EXPECT_EQ(rows(db, u"SELECT a FROM t"_qs), QStringList{u"2"_qs});
    EXPECT_EQ(errorOf([&] { db.commit(); }), jet::err::kNoTransaction);
    EXPECT_EQ(db.begin(), 1);
    EXPECT_EQ(db.begin(), 2);  // nested: a savepoint
    db.execute(u"INSERT INTO t (a) VALUES (3)"_qs);
    db.rollback();
    EXPECT_EQ(db.transactionLevel(), 1);
    db.execute(u"INSERT INTO t (a) VALUES (4)"_qs);
    db.commit();
    EXPECT_EQ(rows(db, u"SELECT a FROM t ORDER BY a"_qs), (QStringList{u"2"_qs, u"4"_qs}));
}

// The rule for two connections to one file inside the program: a transaction belongs to the
// connection that began it. Others read only what is committed, and what they would write while it is
// open is refused at once (never joined to it, never waited for): nothing they report as done can be
// rolled back by someone else's failure.
TEST_F(DatabaseTest, ATransactionIsItsOwnConnectionsAlone) {
    {
        jet::Database setup = createDb();
        setup.execute(u"CREATE TABLE t (a LONG)"_qs);
        setup.execute(u"INSERT INTO t (a) VALUES (1)"_qs);
    }
    struct Case {
        const char* what;
        std::function<void(jet::Database&)> step;
        int error;  // 0: runs
    };
    const QList<Case> cases{
        {"reads the committed rows only",
         [](jet::Database& db) {
             EXPECT_EQ(rows(db, u"SELECT a FROM t ORDER BY a"_qs), QStringList{u"1"_qs});
         },
         0},
        {"a write outside a transaction",
         [](jet::Database& db) { db.execute(u"INSERT INTO t (a) VALUES (7)"_qs); }, jet::err::kLocked},
        {"a transaction of its own", [](jet::Database& db) { db.begin(); }, jet::err::kLocked},
        {"a schema change", [](jet::Database& db) { db.execute(u"CREATE TABLE u (b LONG)"_qs); },
         jet::err::kLocked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jet::Database first = jet::Database::open(path());
        first.begin();
        first.execute(u"INSERT INTO t (a) VALUES (2)"_qs);
        jet::Database second = jet::Database::open(path());
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(errorOf([&] { c.step(second); }), c.error);
        EXPECT_LT(clock.elapsed(), 1000);  // refused at once: the program never waits for itself
        EXPECT_EQ(second.transactionLevel(), 0);
        first.rollback();
        EXPECT_EQ(rows(second, u"SELECT a FROM t ORDER BY a"_qs), QStringList{u"1"_qs});
        second.execute(u"INSERT INTO t (a) VALUES (3)"_qs);  // free again once the transaction ends
        second.execute(u"DELETE FROM t WHERE a = 3"_qs);
    }
}

TEST_F(DatabaseTest, WhatAnotherConnectionCommittedSurvivesARollback) {
    jet::Database first = createDb();
    first.execute(u"CREATE TABLE t (a LONG)"_qs);
    jet::Database second = jet::Database::open(path());
    second.begin();
    second.execute(u"INSERT INTO t (a) VALUES (1)"_qs);
    second.commit();
    first.begin();
    EXPECT_EQ(rows(first, u"SELECT a FROM t"_qs), QStringList{u"1"_qs});  // its own reads see it
    first.execute(u"INSERT INTO t (a) VALUES (2)"_qs);
    EXPECT_EQ(rows(first, u"SELECT a FROM t ORDER BY a"_qs), (QStringList{u"1"_qs, u"2"_qs}));
    first.rollback();
    EXPECT_EQ(rows(second, u"SELECT a FROM t"_qs), QStringList{u"1"_qs});
}

// The file's handles stay open between connections (no reopening, no checkpoint per call) until the
// program lets the file go; a file replaced at the same path is opened anew, without the old one's log.
TEST_F(DatabaseTest, KeepsTheFileOpenUntilItIsLetGo) {
    {
        jet::Database db = createDb();
        db.execute(u"CREATE TABLE t (a LONG)"_qs);
        db.execute(u"INSERT INTO t (a) VALUES (1)"_qs);
    }
    EXPECT_TRUE(QFile::exists(path() + u"-wal"_qs));  // still open: the log is not folded back yet
    ASSERT_TRUE(QFile::remove(path()));
    {
        jet::Database db = createDb();
        db.execute(u"CREATE TABLE other (b LONG)"_qs);
    }
    {
        jet::Database again = jet::Database::open(path());
        EXPECT_EQ(rows(again, u"SELECT name FROM sqlite_master"_qs), QStringList{u"other"_qs});
        jet::Query check = again.queryNative(u"PRAGMA integrity_check"_qs);
        ASSERT_TRUE(check.next());
        EXPECT_EQ(vb::CStr(check.value(0)), u"ok"_qs);
    }
    jet::closeUnusedFiles();
    EXPECT_FALSE(QFile::exists(path() + u"-wal"_qs));
}

// A path opened before is opened again as the file it names now: the file it named may have been
// moved, deleted or replaced meanwhile, the link it goes through pointed elsewhere.
TEST_F(DatabaseTest, APathOpenedBeforeNamesWhatItNamesNow) {
    for (const QString& name : {u"a"_qs, u"b"_qs})
        createDb(name + u".mdb"_qs).execute(u"CREATE TABLE "_qs + name + u" (x LONG)"_qs);
    const QString link = path(u"link.mdb"_qs);
    const auto pointLink = [&](const QString& target) {
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(target, link));
    };
    const auto opened = [&](const QString& at) {
        jet::Database db = jet::Database::open(at);
        return db.path() + u' ' + rows(db, u"SELECT name FROM sqlite_master"_qs).join(u',');
    };
    const auto failure = [&](const QString& at) {
        try {
            jet::Database::open(at);
        } catch (const vb::Error& e) {
            return e.description();
        }
        return u"opened"_qs;
    };
    const QString a = QFileInfo(path(u"a.mdb"_qs)).canonicalFilePath();
    const QString b = QFileInfo(path(u"b.mdb"_qs)).canonicalFilePath();
    const QString moved = QFileInfo(dir_.path()).canonicalFilePath() + u"/moved.mdb"_qs;

    pointLink(a);
    EXPECT_EQ(opened(link), a + u" a"_qs);
    EXPECT_EQ(opened(a), a + u" a"_qs);
    pointLink(b);
    EXPECT_EQ(opened(link), b + u" b"_qs);
    pointLink(a);
    EXPECT_EQ(opened(link), a + u" a"_qs);
    // The same file under another name (let go first, as the program does): the link follows it there.
    jet::closeFile(a);
    ASSERT_TRUE(QFile::rename(a, moved));
    pointLink(moved);
    EXPECT_EQ(opened(link), moved + u" a"_qs);
    EXPECT_EQ(failure(a), u"ファイル '"_qs + a + u"' が見つかりません。"_qs);
    pointLink(a);
    EXPECT_EQ(failure(link), u"ファイル '"_qs + link + u"' が見つかりません。"_qs);
    ASSERT_TRUE(QDir().mkdir(a));
    EXPECT_EQ(failure(link), u"データベースの形式を認識できません。('"_qs + link + u"')"_qs);
    EXPECT_EQ(failure(a), u"データベースの形式を認識できません。('"_qs + a + u"')"_qs);
    // Replaced while a connection is open on it.
    ASSERT_TRUE(QDir().rmdir(a));
    jet::Database held = jet::Database::open(b);
    jet::closeFile(moved);
    ASSERT_EQ(std::rename(QFile::encodeName(moved).constData(), QFile::encodeName(b).constData()), 0);
    EXPECT_EQ(errorOf([&] { jet::Database::open(b); }), jet::err::kFileInUse);
}

// A file in rollback-journal mode is switched to WAL as it is opened, which takes its write lock
// under a read lock. While another program holds the write lock, the opening waits for it (up to the
// busy timeout) instead of failing at once.
TEST_F(DatabaseTest, OpeningWaitsForAnotherProgramsWriteLock) {
    {
        jet::Database db = createDb();
        db.execute(u"CREATE TABLE t (a LONG)"_qs);
    }
    jet::closeUnusedFiles();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    sqlite3_busy_timeout(other, 5000);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=DELETE; BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::thread writer([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "INSERT INTO t (a) VALUES (1); COMMIT", nullptr, nullptr, nullptr);
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(errorOf([&] {
                  jet::Database db = jet::Database::open(path());
                  EXPECT_EQ(rows(db, u"SELECT a FROM t"_qs), QStringList{u"1"_qs});
                  EXPECT_EQ(rows(db, u"SELECT * FROM pragma_journal_mode"_qs), QStringList{u"wal"_qs});
              }),
              0);
    EXPECT_GE(clock.elapsed(), 200);
    writer.join();
    sqlite3_close(other);
}

TEST_F(DatabaseTest, ClosingAConnectionRollsBackItsTransaction) {
    jet::Database keeper = createDb();
    keeper.execute(u"CREATE TABLE t (a LONG)"_qs);
    {
        jet::Database db = jet::Database::open(path());
        db.begin();
        db.execute(u"INSERT INTO t (a) VALUES (1)"_qs);
    }
    EXPECT_TRUE(rows(keeper, u"SELECT a FROM t"_qs).isEmpty());
    EXPECT_EQ(keeper.execute(u"INSERT INTO t (a) VALUES (2)"_qs), 1);  // not left inside a transaction
    EXPECT_EQ(keeper.transactionLevel(), 0);
}

int refuseEveryCommit(void*) { return 1; }

// A refused commit leaves the connection able to begin and commit again: whether SQLite has rolled the
// transaction back itself (a commit hook refusing it) or left it open for the connection to roll back
// (a deferred foreign key still unmet).
TEST_F(DatabaseTest, BeginsAndCommitsAgainAfterARefusedCommit) {
    struct Case {
        const char* what;
        std::function<void(sqlite3*)> refuse;  // on the transaction handle, outside a transaction
        std::function<void(sqlite3*)> allow;
        QString message;
        bool leftOpen;
    };
    const QList<Case> cases{
        {"refused by a commit hook", [](sqlite3* h) { sqlite3_commit_hook(h, &refuseEveryCommit, nullptr); },
         [](sqlite3* h) { sqlite3_commit_hook(h, nullptr, nullptr); }, u"constraint failed"_qs, false},
        {"a deferred foreign key unmet",
         [](sqlite3* h) {
             ASSERT_EQ(sqlite3_exec(h, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr), 0);
         },
         [](sqlite3* h) {
             ASSERT_EQ(sqlite3_exec(h, "PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr), 0);
         },
         u"FOREIGN KEY constraint failed"_qs, true},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jet::Database db = createDb(QString::number(++file) + u".mdb"_qs);
        db.executeNative(u"CREATE TABLE p (id INTEGER PRIMARY KEY)"_qs);
        db.executeNative(u"CREATE TABLE c (pid INTEGER REFERENCES p (id) DEFERRABLE INITIALLY DEFERRED)"_qs);
        db.begin();
        sqlite3* transactionHandle = db.handle();
        db.rollback();
        c.refuse(transactionHandle);
        db.begin();
        db.executeNative(u"INSERT INTO c (pid) VALUES (1)"_qs);
        try {
            db.commit();
            ADD_FAILURE() << "committed";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), jet::err::kFailed);
            EXPECT_EQ(e.description(), c.message);
        }
        if (c.leftOpen) {
            EXPECT_EQ(db.transactionLevel(), 1);
            db.rollback();
        }
        c.allow(transactionHandle);
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(db.begin(), 1);
            db.executeNative(u"INSERT INTO p (id) VALUES ("_qs + QString::number(round + 1) + u')');
            db.executeNative(u"INSERT INTO c (pid) VALUES ("_qs + QString::number(round + 1) + u')');
            db.commit();
            EXPECT_EQ(db.transactionLevel(), 0);
        }
        jet::Database other = jet::Database::open(path(QString::number(file) + u".mdb"_qs));
        EXPECT_EQ(rows(other, u"SELECT pid FROM c ORDER BY pid"_qs), (QStringList{u"1"_qs, u"2"_qs}));
        EXPECT_EQ(other.execute(u"DELETE FROM c"_qs), 2);  // the transaction handle is free again
    }
}

TEST_F(DatabaseTest, QueriesReadValuesByTheirJetTypes) {
    jet::Database db = createDb();
    db.execute(
        u"CREATE TABLE t (ID COUNTER, amount CURRENCY, paid YESNO, day DATETIME, n SHORT, x DOUBLE, s TEXT(20))"_qs);
    db.execute(
        u"INSERT INTO t (amount, paid, day, n, x, s) VALUES (1234, True, #2024/01/31#, 7, 0.5, 'a')"_qs);
    db.execute(
        u"INSERT INTO t (amount, paid, day, n, x, s) VALUES (12.3456, False, #1/2/2024 10:30#, Null, 1, '')"_qs);
    jet::Query q =
        db.query(u"SELECT ID, amount, paid, day, n, x, s, amount * 2 AS twice FROM t ORDER BY ID"_qs);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.columnType(0)->base(), jet::JetType::Base::Counter);
    EXPECT_EQ(q.value(0).type(), vb::VarType::Long);
    EXPECT_EQ(q.value(1).type(), vb::VarType::Currency);
    EXPECT_EQ(q.value(1).asCurrency(), vb::Currency(1234));
    EXPECT_EQ(q.value(2).type(), vb::VarType::Boolean);
    EXPECT_TRUE(q.value(2).asBoolean());
    EXPECT_EQ(q.value(3).type(), vb::VarType::Date);
    EXPECT_EQ(vb::CStr(q.value(3)), u"2024/01/31");
    EXPECT_EQ(q.value(4).type(), vb::VarType::Integer);
    EXPECT_EQ(q.value(5).type(), vb::VarType::Double);
    EXPECT_EQ(q.value(6).asString(), u"a");
    EXPECT_FALSE(q.columnType(7).has_value());
    EXPECT_EQ(q.columnName(7), u"twice");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).asCurrency(), vb::Currency::fromRaw(123456));
    EXPECT_FALSE(q.value(2).asBoolean());
    EXPECT_EQ(vb::CStr(q.value(3)), u"2024/01/02 10:30:00");
    EXPECT_TRUE(q.value(4).isNull());
    EXPECT_FALSE(q.next());
}

TEST_F(DatabaseTest, BindsParameters) {
    jet::Database db = createDb();
    db.execute(u"CREATE TABLE t (a LONG, d DATETIME, c CURRENCY)"_qs);
    jet::Query insert = db.query(u"INSERT INTO t (a, d, c) VALUES (?, ?, ?)"_qs);
    insert.bind(1, 5);
    insert.bind(2, vb::Variant::date(QDate(2024, 3, 1)));
    insert.bind(3, vb::Currency::fromRaw(15000));
    EXPECT_FALSE(insert.next());
    EXPECT_EQ(rows(db, u"SELECT a, d, c FROM t WHERE d = #2024/03/01#"_qs),
              QStringList{u"5|2024/03/01|1.5"_qs});
}

// The size the file reaches within `ms` milliseconds, waiting for it to pass `bytes`.
qint64 sizeWithin(const QString& file, qint64 bytes, int ms) {
    QElapsedTimer waited;
    waited.start();
    while (QFileInfo(file).size() <= bytes && waited.elapsed() < ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return QFileInfo(file).size();
}

// A commit that leaves more than 1,000 pages in the log has them folded back into the file, by the
// program's log folder after the commit has returned. A work file's log holds up to 10,000: on both of
// its handles, and also once its handles were closed and opened again.
TEST_F(DatabaseTest, AWorkFileFoldsItsLogBackLessOften) {
    struct Case {
        const char* name;
        bool work;
        bool inTransaction;
        bool reopened;
        bool folded;
    };
    const QList<Case> cases{
        {"data.mdb", false, false, false, true},     {"data-tx.mdb", false, true, false, true},
        {"work.mdb", true, false, false, false},     {"work-tx.mdb", true, true, false, false},
        {"work-again.mdb", true, true, true, false},
    };
    constexpr qint64 kPage = 4096;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        {
            jet::Database db = jet::Database::create(file);
            db.execute(u"CREATE TABLE t (a MEMO)"_qs);
            if (c.work) jet::markWorkFile(db);
        }
        if (c.reopened) jet::closeUnusedFiles();
        jet::Database db = jet::Database::open(file);
        if (c.inTransaction) db.begin();
        // A row of 3,000 characters a page: 2,048 pages in all.
        db.execute(u"INSERT INTO t (a) VALUES ('"_qs + QString(3000, u'x') + u"')"_qs);
        for (int i = 0; i < 11; ++i) db.execute(u"INSERT INTO t (a) SELECT a FROM t"_qs);
        if (c.inTransaction) db.commit();
        EXPECT_EQ(rows(db, u"SELECT Count(*) FROM t"_qs), QStringList{u"2048"_qs});
        // A fold asked for is made within milliseconds; one that is not asked for never comes.
        const qint64 size = sizeWithin(file, 1000 * kPage, c.folded ? 5000 : 300);
        if (c.folded)
            EXPECT_GT(size, 1000 * kPage);
        else
            EXPECT_LT(size, 100 * kPage);
    }
}

// Commits that come faster than the folds fold the log themselves at four times its point, so that
// the log keeps its length. A file let go right after the commit that asked for a fold closes whole,
// its log folded and removed.
TEST_F(DatabaseTest, FoldsKeepTheLogShortAndEndWithTheFile) {
    constexpr qint64 kPage = 4096;
    {
        jet::Database db = createDb();
        db.execute(u"CREATE TABLE t (n LONG, a MEMO)"_qs);
        for (int i = 0; i < 6000; ++i)
            db.execute(u"INSERT INTO t (n, a) VALUES ("_qs + QString::number(i) + u", '"_qs +
                       QString(3000, u'x') + u"')"_qs);
        EXPECT_LT(QFileInfo(path() + u"-wal"_qs).size(), 4100 * kPage);
    }
    for (int i = 0; i < 5; ++i) {
        {
            jet::Database db = jet::Database::open(path());
            db.execute(u"UPDATE t SET a = a & 'y'"_qs);  // rewrites every page: the log past its point
        }
        jet::closeFile(path());
        EXPECT_FALSE(QFile::exists(path() + u"-wal"_qs));
    }
    jet::Database db = jet::Database::open(path());
    EXPECT_EQ(rows(db, u"SELECT Count(*), Min(Length(a)) FROM t"_qs), QStringList{u"6000|3005"_qs});
    jet::Query check = db.queryNative(u"PRAGMA integrity_check"_qs);
    ASSERT_TRUE(check.next());
    EXPECT_EQ(vb::CStr(check.value(0)), u"ok"_qs);
}

// The rows of a statement narrowed to those whose column holds one of some whole numbers: the
// statement's own order, its values read as the whole statement reads them, its taken-out literals
// still bound; no number gives no row, and a statement that is no SELECT is refused.
TEST_F(DatabaseTest, AStatementNarrowedToSomeNumbersKeepsItsOrderAndValues) {
    jet::Database db = createDb();
    db.execute(u"CREATE TABLE 明細 (ID LONG, 順番 LONG, 金額 CURRENCY, 日付 DATETIME, 削除 SHORT)"_qs);
    db.execute(u"CREATE INDEX 明細ID ON 明細 (ID)"_qs);
    for (int i = 1; i <= 9; ++i)
        db.execute(
            u"INSERT INTO 明細 VALUES (%1, %2, %3.5, #2024/%2/%3#, %4)"_qs.arg(i % 4).arg(10 - i).arg(i).arg(
                i == 5 ? 1 : 2));
    const QString sql =
        u"SELECT 明細.ID AS 伝票ID, 明細.順番, 明細.金額, 明細.日付 FROM 明細 WHERE 明細.削除 = 2 "
        u"ORDER BY 明細.順番"_qs;
    const auto read = [&](const std::vector<int64_t>& numbers) {
        jet::Query q = db.queryWhereIn(jet::translateWithoutLiterals(sql), u"伝票ID"_qs, numbers);
        QStringList out;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.columnCount(); ++i) values << jettest::show(q.value(i));
            out << values.join(u'|');
        }
        return out;
    };
    QStringList whole;
    for (const QString& row : rows(db, sql))
        if (row.startsWith(u"1|"_qs) || row.startsWith(u"3|"_qs)) whole << row;
    EXPECT_EQ(whole.size(), 4);  // the line of 5 (ID 1) is deleted
    EXPECT_EQ(read({3, 1, 7}), whole);
    EXPECT_EQ(read({}), QStringList());
    EXPECT_EQ(errorOf([&] {
                  db.queryWhereIn(jet::translateWithoutLiterals(u"UPDATE 明細 SET 順番 = 1"_qs), u"ID"_qs,
                                  {1});
              }),
              jet::err::kFailed);
}

// A database still held when the program ends, as the program's connections held in globals are:
// it closes among the last static objects, after the data runtime's own, and its log folded by
// then is let go without touching a folder that ended before it. The program ends whole.
std::unique_ptr<jet::Database> heldToTheEnd;

TEST_F(DatabaseTest, ADatabaseHeldToTheProgramsEndClosesAfterTheRuntimesOwnObjects) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: the runtime's objects made in it
    const QString file = path(u"held.mdb"_qs);
    EXPECT_EXIT(
        {
            heldToTheEnd = std::make_unique<jet::Database>(jet::Database::create(file));
            heldToTheEnd->execute(u"CREATE TABLE t (a MEMO)"_qs);
            heldToTheEnd->execute(u"INSERT INTO t (a) VALUES ('"_qs + QString(3000, u'x') + u"')"_qs);
            for (int i = 0; i < 11; ++i) heldToTheEnd->execute(u"INSERT INTO t (a) SELECT a FROM t"_qs);
            // The folder has folded the log through a handle of its own, which it keeps.
            sizeWithin(file, 1000 * 4096, 5000);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
