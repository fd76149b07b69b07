// Year-end, carry and clearing killed at random moments (SIGKILL): the closing year's books never
// change (but by clearing, which is all or nothing), every file is as before or as after, never
// between, and the next run leaves no work file behind. Backups and year-ends killed while they hold
// their work files: the next run of the job removes what they left, and nothing that a running job
// holds or that is not the program's.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <random>

#include "runtime/jet/Compaction.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"
#include "tests/support/Goldco.h"

namespace {

// A worker whose moment is chosen by what it makes: it is stopped (killed, or paused so that it
// stays alive) once a new file of a pattern appears in a folder.
class Worker {
public:
    explicit Worker(const QStringList& args) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(YEAREND_WORKER), args);
        EXPECT_TRUE(process_.waitForStarted());
    }
    ~Worker() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Waits until a file of the pattern that is not among `known` is in the folder; the new names, or
    // none when the worker ended first.
    QStringList waitForNew(const QString& folder, const QString& pattern, const QStringList& known) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000) {
            QStringList names = QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden);
            names.removeIf([&](const QString& n) { return known.contains(n); });
            if (!names.isEmpty()) return names;
            if (process_.state() == QProcess::NotRunning) return {};
            QThread::usleep(200);
        }
        return {};
    }
    // Waits for a line of its output.
    QByteArray line() {
        while (!process_.canReadLine() && process_.waitForReadyRead(60000)) {
        }
        return process_.readLine().trimmed();
    }
    void kill() {
        process_.kill();
        process_.waitForFinished();
    }
    void pause() { ::kill(pid_t(process_.processId()), SIGSTOP); }
    // Ends a worker that waits for its input to end.
    void finish() {
        process_.closeWriteChannel();
        process_.waitForFinished();
    }

private:
    QProcess process_;
};

int kills() {
    const int n = qEnvironmentVariableIntValue("ORVANTA_CRASH_KILLS");
    return n > 0 ? n : 12;
}

const char* const kBooks[] = {"T_仕訳伝票",   "T_仕訳伝票明細", "T_主科目", "T_副科目",
                              "T_主科目残高", "T_副科目残高",   "T_部門",   "T_会社情報"};

class YearEndCrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        company_ = dir_.filePath(QStringLiteral("company.mdb"));
        {
            Goldco goldco;
            goldco.execute(QStringLiteral("UPDATE T_会社情報 SET 会社名 = '東西商事', 決算期 = 7"));
            jet::compactDatabase(goldco.path(), company_);
        }
        const QString local = dir_.filePath(orvanta::schema::kLocalFile);
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, local);
        jet::Database db = jet::Database::open(local);
        db.executeNative(
            QStringLiteral("INSERT INTO T_Brelmar_KaimoDataBase (DataBaseNo, M_MDB_Dir_Kaimo, 会社名, "
                           "決算期) VALUES (1, '%1', '東西商事', 7)")
                .arg(company_));
        db.close();
        jet::closeUnusedFiles();
    }

    // The worker's exit code, or -1 when it was killed after the delay.
    int runWorker(const QStringList& args, int killAfterMs = -1) {
        QProcess worker;
        worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        worker.start(QStringLiteral(YEAREND_WORKER), args);
        EXPECT_TRUE(worker.waitForStarted());
        if (killAfterMs >= 0) {
            QThread::msleep(unsigned(killAfterMs));
            if (worker.state() != QProcess::NotRunning) {
                worker.kill();
                worker.waitForFinished();
                return -1;
            }
        }
        worker.waitForFinished(120000);
        const QByteArray out = worker.readAllStandardOutput();
        if (worker.exitCode() != 0) ADD_FAILURE() << out.constData();
        return worker.exitCode();
    }
    int timed(const QStringList& args) {
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(runWorker(args), 0);
        return std::max(20, int(t.elapsed()));
    }

    static QByteArray hash(const QString& file, const char* const* tables, int count) {
        jet::Database db = jet::Database::open(file);
        QCryptographicHash h(QCryptographicHash::Sha256);
        for (int i = 0; i < count; ++i) {
            jet::Query q = db.queryNative(
                QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QString::fromUtf8(tables[i])));
            while (q.next())
                for (int c = 0; c < q.columnCount(); ++c)
                    h.addData(vb::CStr(q.value(c).isNull() ? vb::Variant(u"∅"_qs) : q.value(c)).toUtf8() +
                              '|');
        }
        db.close();
        jet::closeUnusedFiles();
        return h.result();
    }
    static QByteArray books(const QString& file) { return hash(file, kBooks, 8); }
    static QString integrity(const QString& file) {
        jet::Database db = jet::Database::open(file);
        jet::Query q = db.queryNative(QStringLiteral("PRAGMA integrity_check"));
        q.next();
        const QString r = vb::CStr(q.value(0));
        q = jet::Query();
        db.close();
        jet::closeUnusedFiles();
        return r;
    }
    QStringList registered() {
        jet::Database db = jet::Database::open(dir_.filePath(orvanta::schema::kLocalFile));
        jet::Query q = db.queryNative(
            QStringLiteral("SELECT M_MDB_Dir_Kaimo FROM T_Brelmar_KaimoDataBase WHERE DataBaseNo > 1"));
        QStringList paths;
        while (q.next()) paths << vb::CStr(q.value(0));
        q = jet::Query();
        db.close();
        jet::closeUnusedFiles();
        return paths;
    }
    QStringList files(const QString& pattern) const { return filesIn(dir_.path(), pattern); }
    static QStringList filesIn(const QString& folder, const QString& pattern) {
        return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
    }
    // Some 30 MB of rows beside the books, so that a copy of the file takes a while.
    void fillCompany() {
        jet::Database db = jet::Database::open(company_);
        db.executeNative(QStringLiteral("CREATE TABLE filler (b BLOB)"));
        db.executeNative(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < 300) INSERT INTO filler SELECT randomblob(100000) FROM n"));
        db.close();
        jet::closeUnusedFiles();
    }
    static void write(const QString& path, const QByteArray& content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    void replaceWith(const QString& pristine, const QString& file) {
        jet::closeFile(file);
        for (const char* s : {"", "-wal", "-shm"}) QFile::remove(file + QString::fromLatin1(s));
        ASSERT_TRUE(QFile::copy(pristine, file));
    }
    int delay(int span) { return int(random_() % unsigned(span)); }

    QTemporaryDir dir_;
    QString company_;
    std::mt19937 random_{4242};
};

TEST_F(YearEndCrashTest, YearEnd) {
    const QByteArray before = books(company_);
    const QStringList args{QStringLiteral("yearend"), dir_.path()};
    const int span = timed(args) * 5 / 4;
    for (int i = 0; i < kills(); ++i) {
        runWorker(args, delay(span));
        EXPECT_EQ(books(company_), before);
        EXPECT_EQ(integrity(company_), u"ok"_qs);
        for (const QString& f : files(QStringLiteral("Brelmar_Kaimo_No*.mdb")))
            EXPECT_EQ(integrity(dir_.filePath(f)), u"ok"_qs) << qPrintable(f);
        for (const QString& p : registered()) EXPECT_TRUE(QFileInfo(p).isFile()) << qPrintable(p);
    }
    EXPECT_EQ(runWorker(args), 0);
    EXPECT_TRUE(files(QStringLiteral(".Brelmar_Kaimo_NextYear-*")).isEmpty());
    QStringList named;
    for (const QString& p : registered()) named << QFileInfo(p).fileName();
    for (const QString& f : files(QStringLiteral("Brelmar_Kaimo_No*.mdb")))
        EXPECT_TRUE(named.contains(f)) << qPrintable(f);
    std::printf("year-end: %d kills, %lld files registered\n", kills(), qlonglong(named.size()));
}

TEST_F(YearEndCrashTest, CarryAndClearing) {
    ASSERT_EQ(runWorker({QStringLiteral("yearend"), dir_.path()}), 0);
    const QString target = registered().value(0);
    ASSERT_FALSE(target.isEmpty());
    {
        jet::Database db = jet::Database::open(company_);
        db.execute(QStringLiteral(
            "UPDATE T_仕訳伝票明細 SET 借方税込金額 = 借方税込金額 + 1000, 借方税抜金額 = 借方税抜金額 + "
            "1000, 貸方税込金額 = 貸方税込金額 + 1000, 貸方税抜金額 = 貸方税抜金額 + 1000 WHERE ID = 2"));
        db.close();
        jet::closeUnusedFiles();
    }
    const char* const balances[] = {"T_主科目残高", "T_副科目残高", "T_主科目", "T_副科目"};
    const QString pristineTarget = dir_.filePath(QStringLiteral("pristine-target"));
    ASSERT_TRUE(QFile::copy(target, pristineTarget));
    const QByteArray closing = books(company_), before = hash(target, balances, 4);
    const QStringList carry{QStringLiteral("carry"), dir_.path(), target};
    const int carrySpan = timed(carry) * 5 / 4;
    const QByteArray after = hash(target, balances, 4);
    ASSERT_NE(after, before);
    for (int i = 0; i < kills(); ++i) {
        replaceWith(pristineTarget, target);
        runWorker(carry, delay(carrySpan));
        const QByteArray now = hash(target, balances, 4);
        EXPECT_TRUE(now == before || now == after);
        EXPECT_EQ(integrity(target), u"ok"_qs);
        EXPECT_EQ(books(company_), closing);
    }

    const QString pristine = dir_.filePath(QStringLiteral("pristine-company"));
    ASSERT_TRUE(QFile::copy(company_, pristine));
    const QStringList clear{QStringLiteral("clear"), dir_.path()};
    const int clearSpan = timed(clear) * 5 / 4;
    const QByteArray cleared = books(company_);
    for (int i = 0; i < kills(); ++i) {
        replaceWith(pristine, company_);
        runWorker(clear, delay(clearSpan));
        const QByteArray now = books(company_);
        EXPECT_TRUE(now == closing || now == cleared);
        EXPECT_EQ(integrity(company_), u"ok"_qs);
    }
}

// Killed backups leave their hidden copy (and its journal) beside the copy's name. The next backup
// removes them; the copy of a backup still running (paused here while it writes) and files that are
// not a backup's stay, until that backup is gone too.
TEST_F(YearEndCrashTest, KilledBackupsLeaveNothingAfterTheNextBackup) {
    fillCompany();
    const QString copies = dir_.filePath(QStringLiteral("copies"));
    ASSERT_TRUE(QDir().mkpath(copies));
    const QString copy = QDir(copies).filePath(QStringLiteral("backup.mdb"));
    const QStringList backup{QStringLiteral("backup"), dir_.path(), copy};
    const QString work = QStringLiteral(".backup.mdb.backup-*");
    for (int i = 0; i < 3; ++i) {
        Worker killed(backup);
        ASSERT_FALSE(killed.waitForNew(copies, work, filesIn(copies, work)).isEmpty());
        killed.kill();
    }
    ASSERT_FALSE(filesIn(copies, work).isEmpty());

    const QStringList foreign{QStringLiteral(".backup.mdb.backup-1234"), QStringLiteral(".notes.txt"),
                              QStringLiteral("backup.mdb.backup-0b8f5c2e-4d4a-4b43-9a51-2f1b0d6c9e11"),
                              QStringLiteral(".backup.mdb.backup-0b8f5c2e-4d4a-4b43-9a51-2f1b0d6c9e11.txt"),
                              QStringLiteral("other.mdb")};
    for (const QString& name : foreign) write(QDir(copies).filePath(name), "not the program's");
    // Paused once its copy's journal shows that it is writing the copy.
    Worker running(backup);
    const QStringList writing =
        running.waitForNew(copies, work + QStringLiteral("-journal"), filesIn(copies, work));
    ASSERT_FALSE(writing.isEmpty());
    running.pause();
    const QString held = writing.first().chopped(8);
    const QStringList heldFiles{held, writing.first()};

    EXPECT_EQ(runWorker(backup), 0);
    EXPECT_EQ(integrity(copy), u"ok"_qs);
    QStringList expected = foreign + heldFiles + QStringList{QStringLiteral("backup.mdb")};
    expected.sort();
    EXPECT_EQ(filesIn(copies, QStringLiteral("*")).join(u' '), expected.join(u' '));

    running.kill();
    EXPECT_EQ(runWorker(backup), 0);
    expected = foreign + QStringList{QStringLiteral("backup.mdb")};
    expected.sort();
    EXPECT_EQ(filesIn(copies, QStringLiteral("*")).join(u' '), expected.join(u' '));
}

// A killed year-end leaves its lock beside the company file each time. The next year-end removes
// them (a lock left before it named its program once it is old); the lock of a program still at work,
// however old, and files that are no lock of this file stay.
TEST_F(YearEndCrashTest, LocksOfKilledYearEndsGoAtTheNextYearEnd) {
    const QString locks = QStringLiteral(".company.mdb.w*.lock");
    Worker running({QStringLiteral("hold"), dir_.path()});
    ASSERT_EQ(running.line(), QByteArray("held"));
    const QStringList held = files(locks);
    ASSERT_EQ(held.size(), 1);
    for (int i = 0; i < 3; ++i) {
        Worker killed({QStringLiteral("yearend"), dir_.path()});
        ASSERT_FALSE(killed.waitForNew(dir_.path(), locks, files(locks)).isEmpty());
        killed.kill();
    }
    ASSERT_GT(files(locks).size(), 1);

    const QStringList foreign{
        QStringLiteral(".company.mdb.wzz.lock"), QStringLiteral("company.mdb.w12ab.lock"),
        QStringLiteral(".other.mdb.w12ab.lock"), QStringLiteral(".company.mdb.w12ab.lock.txt")};
    for (const QString& name : foreign) write(dir_.filePath(name), "");
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString& name : QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden)) {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(hourAgo, QFileDevice::FileModificationTime));
    }

    EXPECT_EQ(runWorker({QStringLiteral("yearend"), dir_.path()}), 0);
    QStringList expected = held + QStringList{foreign[0]};
    expected.sort();
    EXPECT_EQ(files(locks).join(u' '), expected.join(u' '));
    for (const QString& name : foreign) EXPECT_TRUE(QFile::exists(dir_.filePath(name))) << qPrintable(name);

    running.finish();
    EXPECT_FALSE(QFile::exists(dir_.filePath(held.first())));
}

}  // namespace
