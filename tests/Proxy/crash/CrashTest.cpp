#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <random>

#include "CrashSlips.h"
#include "common/M安全なプロシージャ_Compact.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"

namespace {

// Kills per kind of work: a short run by default (CI), ORVANTA_CRASH_KILLS for the full one.
int killsPerKind() {
    const int n = qEnvironmentVariableIntValue("ORVANTA_CRASH_KILLS");
    return n > 0 ? n : 20;
}

// What the workers' logs report as done.
struct Reported {
    QHash<int, QString> saves;  // key -> token
    QHash<int, int> edits;      // key -> highest version
    int editsSaved = 0;
    int compactions = 0;
    int refusals = 0;
    QStringList failures;
};

class CrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = dir_.filePath(QStringLiteral("company.mdb"));
        log_ = dir_.filePath(QStringLiteral("worker.log"));
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Company, path_);
        jet::closeUnusedFiles();
    }

    // Slips of version 0 written directly, tokens "seed<n>".
    void seed(int slips) {
        {
            jet::Database db = jet::Database::open(path_);
            jet::Transaction tx(db);
            for (int id = 1; id <= slips; ++id) {
                const QString token = QStringLiteral("seed%1").arg(id);
                db.execute(QStringLiteral("INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 日付, メモ) VALUES (%1, "
                                          "1, #2024/04/01#, '%2')")
                               .arg(id)
                               .arg(crash::memo(token, 0)));
                for (int line = 1; line <= crash::kLines; ++line) {
                    db.execute(QStringLiteral(
                                   "INSERT INTO T_仕訳伝票明細 (ID, 順番, 摘要, 借方主科目ID, 貸方主科目ID, "
                                   "借方入力金額, 貸方入力金額) VALUES (%1, %2, '%3', %2, %4, %5, %5)")
                                   .arg(id)
                                   .arg(line)
                                   .arg(crash::lineText(token, 0, line))
                                   .arg(line + 10)
                                   .arg(crash::amount(0, line)));
                }
            }
            tx.commit();
        }
        jet::closeUnusedFiles();
    }

    std::unique_ptr<QProcess> start(const QString& mode, const QStringList& extra = {}) {
        auto worker = std::make_unique<QProcess>();
        worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        worker->start(QStringLiteral(CRASH_WORKER), QStringList{mode, path_, log_} + extra);
        EXPECT_TRUE(worker->waitForStarted(10000));
        EXPECT_TRUE(worker->waitForReadyRead(10000));  // "ready": the work begins
        return worker;
    }

    // Starts the worker again and again and kills it (SIGKILL) at a random moment of its work. The
    // last one is killed only after it has reported some work done: on a loaded machine every other
    // kill may come before the first save, and there would be no reported work to check.
    void killRepeatedly(const QString& mode, int maxDelayMs, const QStringList& extra = {}) {
        std::mt19937 random(12345);
        for (int i = 0; i < killsPerKind(); ++i) {
            const int before = reportedWork();
            auto worker = start(mode, extra);
            if (i == killsPerKind() - 1) waitForWorkAfter(before);
            QThread::msleep(random() % unsigned(maxDelayMs));
            worker->kill();
            worker->waitForFinished(10000);
        }
    }

    int reportedWork() const {
        const Reported r = reported();
        return int(r.saves.size()) + r.editsSaved + r.compactions + r.refusals;
    }

    // Waits up to ten seconds for the work reported to grow past `before`.
    void waitForWorkAfter(int before) const {
        QElapsedTimer clock;
        clock.start();
        while (reportedWork() <= before && clock.elapsed() < 10000) QThread::msleep(10);
    }

    Reported reported() const {
        Reported r;
        QFile file(log_);
        if (!file.open(QIODevice::ReadOnly)) return r;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw);
            const QStringList parts = line.split(u' ');
            if (parts.size() < 2) continue;  // a line cut by the kill reports nothing
            if (parts[0] == u"S" && parts.size() == 3) r.saves.insert(parts[1].toInt(), parts[2]);
            if (parts[0] == u"E" && parts.size() == 3) {
                r.edits[parts[1].toInt()] = std::max(r.edits.value(parts[1].toInt()), parts[2].toInt());
                ++r.editsSaved;
            }
            if (parts[0] == u"C") (parts[1] == u"ok" ? r.compactions : r.refusals) += 1;
            if (parts[0] == u"F") r.failures << line;
        }
        return r;
    }

    static void summary(const char* what, const Reported& r) {
        std::printf("%s: %d kills, %lld new slips saved, %d edits saved, %d compactions done, %d refused\n",
                    what, killsPerKind(), qlonglong(r.saves.size()), r.editsSaved, r.compactions, r.refusals);
    }

    // The file is sound, every slip whole and of one version, and everything reported is there.
    void verify(const Reported& r, int seeded) {
        {
            jet::Database db = jet::Database::open(path_);
            jet::Query check = db.queryNative(QStringLiteral("PRAGMA integrity_check"));
            ASSERT_TRUE(check.next());
            ASSERT_EQ(vb::CStr(check.value(0)), QStringLiteral("ok"));
            QHash<int, QString> memos;
            jet::Query heads = db.queryNative(QStringLiteral("SELECT ID, メモ FROM T_仕訳伝票"));
            while (heads.next()) memos.insert(vb::CLng(heads.value(0)), vb::CStr(heads.value(1)));
            QHash<int, QStringList> lines;
            jet::Query rows = db.queryNative(QStringLiteral(
                "SELECT ID, 摘要, 借方入力金額, 貸方入力金額 FROM T_仕訳伝票明細 ORDER BY ID, 順番"));
            while (rows.next()) {
                lines[vb::CLng(rows.value(0))] << vb::CStr(rows.value(1)) + u'=' + vb::CStr(rows.value(2)) +
                                                      u'/' + vb::CStr(rows.value(3));
            }
            for (auto it = lines.cbegin(); it != lines.cend(); ++it)
                EXPECT_TRUE(memos.contains(it.key())) << "lines without their slip " << it.key();
            for (auto it = memos.cbegin(); it != memos.cend(); ++it) {
                const QString token = it.value().section(u':', 0, 0);
                const int version = it.value().section(u':', 1, 1).mid(1).toInt();
                QStringList whole;
                for (int line = 1; line <= crash::kLines; ++line) {
                    const QString a = QString::number(crash::amount(version, line));
                    whole << crash::lineText(token, version, line) + u'=' + a + u'/' + a;
                }
                EXPECT_EQ(lines.value(it.key()), whole) << "slip " << it.key() << " is not whole";
                if (r.edits.contains(it.key())) {
                    EXPECT_GE(version, r.edits.value(it.key())) << "an edit reported as saved is lost";
                }
            }
            for (auto it = r.saves.cbegin(); it != r.saves.cend(); ++it) {
                EXPECT_TRUE(memos.value(it.key()).startsWith(it.value() + u':'))
                    << "the slip reported as saved under " << it.key() << " is lost";
            }
            for (int id = 1; id <= seeded; ++id) EXPECT_TRUE(memos.contains(id)) << "seeded slip " << id;
        }
        jet::closeUnusedFiles();
    }

    // Compactions go on for a second and a half and until the writer has saved a few slips (a
    // pause between them lets the writer in on a loaded machine).
    bool racing(const QElapsedTimer& clock) const {
        QThread::msleep(10);
        return clock.elapsed() < 15000 && (clock.elapsed() < 1500 || reported().saves.size() < 5);
    }

    QStringList hiddenWorkCopies() const {
        return QDir(dir_.path()).entryList({QStringLiteral(".*.compact-*")}, QDir::Files | QDir::Hidden);
    }

    QTemporaryDir dir_;
    QString path_;
    QString log_;
};

TEST_F(CrashTest, KilledWhileSavingSlips) {
    killRepeatedly(QStringLiteral("save"), 80);
    const Reported r = reported();
    summary("saving", r);
    EXPECT_GT(r.saves.size(), 0);
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join(u'\n').toStdString();
    verify(r, 0);
}

TEST_F(CrashTest, KilledWhileEditingSlips) {
    seed(5);
    killRepeatedly(QStringLiteral("edit"), 80, {QStringLiteral("5")});
    const Reported r = reported();
    summary("editing", r);
    EXPECT_GT(r.edits.size(), 0);
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join(u'\n').toStdString();
    verify(r, 5);
}

// A compaction killed at any step leaves the file whole (the old or the compacted content: the next
// opening reads what the killed one left in the file's log) and no work file.
TEST_F(CrashTest, KilledWhileCompacting) {
    seed(3000);
    killRepeatedly(QStringLiteral("compact"), 150);
    const Reported r = reported();
    summary("compacting", r);
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join(u'\n').toStdString();
    EXPECT_EQ(r.refusals, 0);
    verify(r, 3000);  // opens the file
    EXPECT_TRUE(hiddenWorkCopies().isEmpty()) << hiddenWorkCopies().join(u' ').toStdString();
    EXPECT_FALSE(QFile::exists(path_ + QStringLiteral(".work")));
}

// A writer keeps the file open while it works: every compaction meanwhile is refused with the
// "in use" error and nothing the writer saved is lost.
TEST_F(CrashTest, ACompactionRacingAWriterIsRefused) {
    auto writer = start(QStringLiteral("save"));
    QElapsedTimer clock;
    clock.start();
    int refused = 0;
    while (racing(clock)) {
        const QString result = sfCompactDB(path_, path_ + QStringLiteral(".work"));
        EXPECT_TRUE(result.isEmpty() || result.contains(QStringLiteral("\t3045\t"))) << result.toStdString();
        refused += result.isEmpty() ? 0 : 1;
    }
    writer->kill();
    writer->waitForFinished(10000);
    EXPECT_GT(refused, 0);
    const Reported r = reported();
    EXPECT_GT(r.saves.size(), 0);
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join(u'\n').toStdString();
    verify(r, 0);
}

// A writer that lets the file go between saves: compactions run in the gaps, and a save that comes
// while one runs waits for it; nothing fails and nothing is lost.
TEST_F(CrashTest, ACompactionBetweenTheSavesOfAWriterMakesItWait) {
    auto writer = start(QStringLiteral("save-letting-go"));
    QElapsedTimer clock;
    clock.start();
    int compacted = 0;
    while (racing(clock)) {
        const QString result = sfCompactDB(path_, path_ + QStringLiteral(".work"));
        EXPECT_TRUE(result.isEmpty() || result.contains(QStringLiteral("\t3045\t"))) << result.toStdString();
        compacted += result.isEmpty() ? 1 : 0;
    }
    writer->kill();
    writer->waitForFinished(10000);
    const Reported r = reported();
    EXPECT_GT(r.saves.size(), 0);
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join(u'\n').toStdString();
    verify(r, 0);
    RecordProperty("compactions", compacted);
}

}  // namespace
