// An import killed with SIGKILL at a moment inside its run leaves the company file as it was: the
// slips are written in one transaction. CI kills a few times; ORVANTA_CRASH_KILLS sets how often.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "ImportFixture.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"

namespace {

int kills() {
    const int n = qEnvironmentVariableIntValue("ORVANTA_CRASH_KILLS");
    return n > 0 ? n : 3;
}

class ImportKill : public ::testing::Test {
protected:
    void SetUp() override {
        putImportMasters(company);
        journal = company.folder() + QStringLiteral("/journal.txt");
        QFile file(journal);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int slip = 0; slip < 3000; ++slip) {
            file.write(journalLine({}).toLatin1() + "\r\n");
            file.write(
                journalLine({{f1::区切り, ""}, {f1::借方主科目, "400"}, {f1::借方副科目, "1"}}).toLatin1() +
                "\r\n");
        }
        file.close();
        company.db().close();
        jet::closeUnusedFiles();
    }

    // The worker's exit code, or -1 when it was killed after the delay.
    int runWorker(int killAfterMs = -1) {
        QProcess worker;
        worker.start(QStringLiteral(IMPORT_WORKER), {company.path(), journal});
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
        if (worker.exitCode() != 0) ADD_FAILURE() << worker.readAllStandardOutput().constData();
        return worker.exitCode();
    }

    int64_t slips() {
        jet::Database db = jet::Database::open(company.path());
        jet::Query q = db.query(QStringLiteral("SELECT Count(*) FROM T_仕訳伝票"));
        q.next();
        const int64_t n = vb::CLng(q.value(0));
        q = jet::Query();
        db.close();
        jet::closeUnusedFiles();
        return n;
    }

    CompanyFile company;
    QString journal;
};

TEST_F(ImportKill, AKilledImportLeavesTheFileAsBefore) {
    int killed = 0;
    for (int i = 0; i < kills(); ++i) {
        // The worker needs some time to start and read the lists; kill it at growing delays.
        if (runWorker(150 + 100 * i) == -1) {
            // Killed after its commit, before it exited, the import has written everything.
            const int64_t written = slips();
            if (written == 3000) break;
            ++killed;
            EXPECT_EQ(written, 0) << "kill " << i;
        } else {
            break;  // the import was faster than the delay: it wrote everything
        }
    }
    if (slips() == 0) {
        EXPECT_EQ(runWorker(), 0);
    }
    EXPECT_EQ(slips(), 3000);
    RecordProperty("killed", killed);
}

}  // namespace
