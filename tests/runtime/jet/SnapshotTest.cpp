// A snapshot reads the rows as they stood when it was taken, whoever writes the file later, and
// lets the file's log be folded back once it ends.
#include <sqlite3.h>

#include <functional>

#include "runtime/jet/Snapshot.h"
#include "tests/runtime/jet/JetTestSupport.h"

namespace {

class SnapshotTest : public jettest::TempFile {
protected:
    void SetUp() override {
        db = createDb();
        run(db, {u"CREATE TABLE t (n LONG, name TEXT(10), day DATETIME);"_qs,
                 u"INSERT INTO t (n, name, day) VALUES (1, 'a', #2024/05/01#);"_qs,
                 u"INSERT INTO t (n, name, day) VALUES (2, 'b', #2024/05/02#);"_qs});
    }
    // Prepares a new query on the same snapshot at each call, so what is held fixed is the
    // snapshot and not one open statement.
    static QStringList rows(jet::Snapshot& snapshot) {
        QStringList out;
        jet::Query q = snapshot.query(u"SELECT n, name, day FROM t ORDER BY n;"_qs);
        while (q.next())
            out << u"%1|%2|%3"_qs.arg(jettest::show(q.value(0)), jettest::show(q.value(1)),
                                      jettest::show(q.value(2)));
        return out;
    }
    // Whether a plain handle could fold the file's log back and empty it: not while a reader needs it.
    bool logTruncated() const {
        sqlite3* other = nullptr;
        sqlite3_open(path().toUtf8().constData(), &other);
        // The handle takes up the file's log at its first read.
        sqlite3_exec(other, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        // With TRUNCATE the call succeeds only when the whole log is copied back and no reader
        // still uses it; otherwise it returns SQLITE_BUSY. This handle sets no busy timeout, so it
        // does not wait for a reader to finish.
        const int rc =
            sqlite3_wal_checkpoint_v2(other, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        sqlite3_close_v2(other);
        return rc == SQLITE_OK;
    }

    jet::Database db;
};

TEST_F(SnapshotTest, TheRowsStayAsTheyStoodWhoeverWritesLater) {
    const QStringList before = {u"1|a|2024/05/01"_qs, u"2|b|2024/05/02"_qs};
    struct Case {
        const char* writer;
        // Receives both the open database and the path; each writer uses the one it needs.
        std::function<void(jet::Database&, const QString&)> write;
    };
    const Case cases[] = {
        {"a connection of the program, in a transaction with a schema change",
         [](jet::Database& db, const QString&) {
             jet::Transaction tx(db);
             run(db, {u"DELETE FROM t;"_qs, u"INSERT INTO t (n, name) VALUES (3, 'c');"_qs,
                      u"CREATE TABLE u (x LONG);"_qs});
             tx.commit();
         }},
        {"another program",
         [](jet::Database&, const QString& path) {
             sqlite3* other = nullptr;
             sqlite3_open(path.toUtf8().constData(), &other);
             // No BEGIN here, so SQLite commits the UPDATE and the INSERT separately.
             sqlite3_exec(other, "UPDATE t SET name = 'z'; INSERT INTO t (n) VALUES (4);", nullptr, nullptr,
                          nullptr);
             sqlite3_close_v2(other);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        // Both cases share one database, so the two rows are put back before the next snapshot is
        // taken.
        run(db, {u"DELETE FROM t;"_qs, u"INSERT INTO t (n, name, day) VALUES (1, 'a', #2024/05/01#);"_qs,
                 u"INSERT INTO t (n, name, day) VALUES (2, 'b', #2024/05/02#);"_qs});
        // Table u is left behind by the first writer.
        db.executeNative(u"DROP TABLE IF EXISTS u;"_qs);
        jet::Snapshot snapshot(path());
        EXPECT_EQ(rows(snapshot), before);
        c.write(db, path());
        EXPECT_EQ(rows(snapshot), before);
        // A snapshot taken after the write must see other rows; without this check, a write that
        // never reached the file would pass the comparison above.
        jet::Snapshot later(path());
        EXPECT_NE(rows(later), before);
    }
}

TEST_F(SnapshotTest, TheLogIsFoldedBackOnceTheSnapshotEnds) {
    // Held by pointer so that the test can end it between the two checks.
    auto snapshot = std::make_unique<jet::Snapshot>(path());
    // Puts a change into the log that is newer than the snapshot, so the log cannot be emptied
    // while the snapshot lasts.
    db.execute(u"UPDATE t SET name = 'c';"_qs);
    EXPECT_FALSE(logTruncated());
    snapshot.reset();
    EXPECT_TRUE(logTruncated());
}

TEST_F(SnapshotTest, AFileThatIsNoDatabaseIsRefused) {
    // The constructor itself has to fail, as no query is made.
    EXPECT_NE(jettest::errorOf([&] { jet::Snapshot snapshot(path(u"missing.mdb"_qs)); }), 0);
}

}  // namespace
