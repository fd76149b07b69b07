// Printing to the system's printers: what the print service answers reaches the operator. Against a
// stand-in for the service's answers, and against a CUPS queue of the test's own when the machine has
// CUPS (the scheduler started as the end-to-end suite starts its X display).
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "PdfText.h"
#include "TableSource.h"
#include "runtime/report/PrintSystem.h"
#include "runtime/report/PrinterSetup.h"
#include "runtime/report/Report.h"
#include "tests/support/widgets/ScriptedServices.h"

namespace {

const QString kQueue = QStringLiteral("e2e-queue");

std::shared_ptr<report::Report> trialBalanceOn(const QString& printer) {
    auto report = std::make_shared<report::Report>();
    report->caption = QStringLiteral(u"試算表");
    report->addDetail("Section明細", 240).addTextBox("txt名", {0, 0, 2000, 240}, "名");
    auto source = std::make_shared<TableSource>(QStringList{"名"});
    source->addRow({QStringLiteral(u"現金")});
    report->setDataSource(source);
    report::PrinterSetup setup;
    setup.プリンタ名 = printer;
    setup.サイズ = 8;  // A3
    setup.印刷の向き = 2;
    report->setPrinterSetup(setup);
    return report;
}

QString refusedQuestion(const QString& printer) {
    return QStringLiteral("プリンター「%1」は印刷を受け付けませんでした。PDFファイルに出力しますか。")
        .arg(printer);
}

QString waitingNotice(const QString& printer) {
    return QStringLiteral("プリンター「%1」は一時停止中です。印刷はプリンターが再開されるまで待機します。")
        .arg(printer);
}

// Answers as the service would, and keeps what each job held.
class StandInService : public report::PrintSystem {
public:
    bool knows(const QString& printer) const override { return printer == kQueue; }
    report::PrintJobOutcome submit(const QString& printer, const QString& pdfPath, const QString& title,
                                   const QPageSize& paper) override {
        jobs.push_back({printer, title, paper.key(), PdfText::read(pdfPath)});
        return answer;
    }
    struct Job {
        QString printer, title, paper;
        PdfText pdf;
    };
    std::vector<Job> jobs;
    report::PrintJobOutcome answer;
};

class PrintJob : public ::testing::Test {
protected:
    void SetUp() override {
        service = std::make_shared<StandInService>();
        previous = report::setPrintSystem(service);
    }
    void TearDown() override { report::setPrintSystem(previous); }
    std::shared_ptr<StandInService> service;
    std::shared_ptr<report::PrintSystem> previous;
    forms::ScriptedServices services;
    QTemporaryDir dir;
};

TEST_F(PrintJob, TheServicesAnswerIsSaidAndARefusedJobCanGoToThePdfOutput) {
    using Kind = report::PrintJobOutcome::Kind;
    const struct {
        const char* name;
        Kind answer;
        int reply;  // to the question of a refused job
        std::vector<QString> messages;
        bool pdfWritten;
    } cases[] = {
        {"printing", Kind::Printing, 0, {}, false},
        {"paused", Kind::Waiting, 0, {waitingNotice(kQueue)}, false},
        {"refused, no PDF", Kind::Refused, forms::answer::No, {refusedQuestion(kQueue)}, false},
        {"refused, to PDF", Kind::Refused, forms::answer::Yes, {refusedQuestion(kQueue)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service->jobs.clear();
        service->answer = {c.answer, QStringLiteral("server-error-not-accepting-jobs")};
        services.messages.clear();
        services.answers = {c.reply};
        const QString chosen = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        services.fileAnswers = {chosen};
        EXPECT_EQ(trialBalanceOn(kQueue)->printReport(), QString());
        ASSERT_EQ(service->jobs.size(), 1u) << "one job to the printer";
        EXPECT_EQ(service->jobs[0].title, QStringLiteral(u"試算表"));
        EXPECT_EQ(service->jobs[0].paper, QStringLiteral("A3"));
        EXPECT_EQ(service->jobs[0].pdf.pageCount, 1);
        EXPECT_TRUE(service->jobs[0].pdf.pages.value(0).contains(QStringLiteral(u"現金")));
        EXPECT_EQ(services.prompts(), c.messages);
        EXPECT_EQ(QFile::exists(chosen), c.pdfWritten);
        if (c.pdfWritten) {
            EXPECT_TRUE(PdfText::read(chosen).pages.value(0).contains(QStringLiteral(u"現金")));
        }
    }
}

// A scheduler of the test's own, on a socket in a scratch folder, with one cups-pdf queue.
class TestCups {
public:
    TestCups() {
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/sbin"});
        const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
        if (cupsd.isEmpty() || !QFile::exists(ppd) || !folder_.isValid()) return;
        const QString root = folder_.path();
        for (const char* sub : {"spool", "cache", "state", "log"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        QDir(root).mkpath(QStringLiteral("spool/temp"));
        socket_ = root + QStringLiteral("/cups.sock");
        write(QStringLiteral("cupsd.conf"),
              QStringLiteral(
                  "Listen %1\nLogLevel warn\nErrorLog %2/log/error_log\nBrowsing Off\n"
                  "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n")
                  .arg(socket_, root));
        write(QStringLiteral("cups-files.conf"),
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                             "TempDir %1/spool/temp\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
                  .arg(root));
        scheduler_.start(cupsd, {"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
        if (!scheduler_.waitForStarted()) return;
        qputenv("CUPS_SERVER", socket_.toLocal8Bit());
        cupsSetServer(socket_.toLocal8Bit().constData());
        for (int i = 0; i < 50 && !QFile::exists(socket_); ++i) QThread::msleep(100);
        ready_ = run("lpadmin", {"-p", kQueue, "-E", "-v", "cups-pdf:/", "-P", ppd});
    }
    ~TestCups() {
        if (scheduler_.state() == QProcess::NotRunning) return;
        scheduler_.terminate();
        scheduler_.waitForFinished(5000);
    }
    bool ready() const { return ready_; }
    // Runs one of the system's printing commands on this scheduler; true when it succeeded.
    bool run(const char* command, const QStringList& arguments) const {
        QProcess p;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CUPS_SERVER"), socket_);
        p.setProcessEnvironment(environment);
        p.start(QString::fromLatin1(command), arguments);
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    // The jobs the queue holds, as lpstat lists them.
    QString heldJobs() const {
        QProcess p;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CUPS_SERVER"), socket_);
        p.setProcessEnvironment(environment);
        p.start(QStringLiteral("lpstat"), {"-o", kQueue});
        p.waitForFinished(10000);
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }

private:
    void write(const QString& name, const QString& text) const {
        QFile file(QDir(folder_.path()).filePath(name));
        if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
    }
    QTemporaryDir folder_;
    QString socket_;
    QProcess scheduler_;
    bool ready_ = false;
};

TEST(PrintJobOnCups, ARefusingQueueIsSaidAndAPausedQueueHoldsTheJobAndSaysSo) {
    TestCups cups;
    if (!cups.ready()) GTEST_SKIP() << "no CUPS scheduler and cups-pdf queue on this machine";
    forms::ScriptedServices services;
    ASSERT_TRUE(report::printerExists(kQueue)) << "the system lists the queue";

    ASSERT_TRUE(cups.run("cupsreject", {kQueue}));
    services.answers = {forms::answer::No};
    EXPECT_EQ(trialBalanceOn(kQueue)->printReport(), QString());
    EXPECT_EQ(services.prompts(), std::vector<QString>{refusedQuestion(kQueue)});
    EXPECT_TRUE(cups.heldJobs().isEmpty()) << cups.heldJobs().toStdString();

    ASSERT_TRUE(cups.run("cupsaccept", {kQueue}));
    ASSERT_TRUE(cups.run("cupsdisable", {kQueue}));
    services.messages.clear();
    EXPECT_EQ(trialBalanceOn(kQueue)->printReport(), QString());
    EXPECT_EQ(services.prompts(), std::vector<QString>{waitingNotice(kQueue)});
    EXPECT_TRUE(cups.heldJobs().startsWith(kQueue + u'-'))
        << "the job waits: " << cups.heldJobs().toStdString();
}

}  // namespace
