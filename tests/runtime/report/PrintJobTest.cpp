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
#include <algorithm>

#include "PdfText.h"
#include "TableSource.h"
#include "runtime/report/PrintSystem.h"
#include "runtime/report/PrinterSetup.h"
#include "runtime/report/Report.h"
#include "tests/support/widgets/ScriptedServices.h"

namespace {

const QString kQueue = QStringLiteral("e2e-queue");
const QString kTrays = QStringLiteral("e2e-trays");

std::shared_ptr<report::Report> trialBalanceOn(const QString& printer, int16_t bin = 4) {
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
    setup.給紙方法 = bin;
    report->setPrinterSetup(setup);
    return report;
}

// The prompts are compared whole, so this text and the notice below have to match what the report
// says character for character.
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
    // The PDF is read while the call is still running, so the kept job holds its text and does not
    // depend on the file being there after submit returns.
    report::PrintJobOutcome submit(const QString& printer, const QString& pdfPath, const QString& title,
                                   const QPageSize& paper, int bin) override {
        jobs.push_back({printer, title, paper.key(), bin, PdfText::read(pdfPath)});
        return answer;
    }
    struct Job {
        QString printer, title, paper;
        int bin = 0;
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
    // A reply of 0 stands where no question is expected. Only the refused job asks one, and only
    // Yes leads to a PDF.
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
        // The same service text goes with all four answers and is part of none of the expected
        // prompts: the operator reads the report's own wording.
        service->answer = {c.answer, QStringLiteral("server-error-not-accepting-jobs")};
        services.messages.clear();
        services.answers = {c.reply};
        const QString chosen = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        // A file name is on offer in all four cases, even where no file should be asked for, so a
        // PDF written in the wrong case would be found by the check for the file below.
        services.fileAnswers = {chosen};
        // The result is empty in all four cases, even when the printer refused and the operator
        // answered No: a job refused by the service does not come back as an error text.
        EXPECT_EQ(trialBalanceOn(kQueue)->printReport(), QString());
        ASSERT_EQ(service->jobs.size(), 1u) << "one job to the printer";
        EXPECT_EQ(service->jobs[0].title, QStringLiteral(u"試算表"));
        EXPECT_EQ(service->jobs[0].paper, QStringLiteral("A3"));
        EXPECT_EQ(service->jobs[0].bin, 4) << "the bin of the settings, 手差し";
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
    // An early return leaves ready_ and trays_ false, and the tests then skip instead of failing.
    // The order counts: the folders and both configuration files must exist before the scheduler
    // starts, and the queues can be added only when it listens on its socket.
    TestCups() {
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/sbin"});
        const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
        if (cupsd.isEmpty() || !QFile::exists(ppd) || !folder_.isValid()) return;
        const QString root = folder_.path();
        for (const char* sub : {"spool", "cache", "state", "log"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        QDir(root).mkpath(QStringLiteral("spool/temp"));
        socket_ = root + QStringLiteral("/cups.sock");
        // The socket is the one place the scheduler listens on. With no authentication and all
        // clients allowed on /admin too, lpadmin, cupsdisable and the like can change queues
        // without asking for a password.
        write(QStringLiteral("cupsd.conf"),
              QStringLiteral(
                  "Listen %1\nLogLevel warn\nErrorLog %2/log/error_log\nBrowsing Off\n"
                  "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n")
                  .arg(socket_, root));
        // Spool, cache, state and temporary files all lie under the scratch folder. FileDevice has
        // to be on because the queue with trays prints to file:/dev/null, a device CUPS otherwise
        // refuses.
        write(QStringLiteral("cups-files.conf"),
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                             "TempDir %1/spool/temp\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                             "FileDevice Yes\n")
                  .arg(root));
        // With -f the scheduler stays in the foreground, so scheduler_ is the scheduler process
        // itself and the destructor can end it. Without it cupsd would detach and the process held
        // here would be gone.
        scheduler_.start(cupsd, {"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
        if (!scheduler_.waitForStarted()) return;
        // The variable is for programs started from this process, cupsSetServer for the libcups
        // calls made within it. A later TestCups points both at its own socket.
        qputenv("CUPS_SERVER", socket_.toLocal8Bit());
        cupsSetServer(socket_.toLocal8Bit().constData());
        // A started process does not listen yet, so this waits for the socket file, at most 50
        // times 100 ms, that is 5 seconds. If it has not appeared by then, the result of lpadmin
        // decides whether the scheduler is ready.
        for (int i = 0; i < 50 && !QFile::exists(socket_); ++i) QThread::msleep(100);
        // The place of -E matters: after -p it enables the queue and makes it accept jobs, while
        // before it lpadmin reads it as a demand for encryption.
        ready_ = run("lpadmin", {"-p", kQueue, "-E", "-v", "cups-pdf:/", "-P", ppd});
        // A laser printer's driver file, whose InputSlot offers trays, a manual feed and the
        // automatic choice; paused, so that its jobs stay to be looked at.
        const QString trays = QStringLiteral("/usr/share/ppd/cupsfilters/pxlmono.ppd");
        // The chain stops at the first failure, so trays_ is true only when the driver file exists
        // and the queue was both added and paused.
        trays_ = QFile::exists(trays) &&
                 run("lpadmin", {"-p", kTrays, "-E", "-v", "file:/dev/null", "-P", trays}) &&
                 run("cupsdisable", {kTrays});
    }
    // Runs before the members are destroyed, so the scheduler gets up to 5 seconds to stop before
    // folder_ removes the files it works in.
    ~TestCups() {
        if (scheduler_.state() == QProcess::NotRunning) return;
        scheduler_.terminate();
        scheduler_.waitForFinished(5000);
    }
    bool ready() const { return ready_; }
    bool hasTrays() const { return trays_; }
    // The media-source of the queue's newest job, empty when the job names none.
    static QString newestJobsMediaSource(const QString& queue) {
        // Asks for the jobs of all users, finished ones included. Job numbers rise as jobs come
        // in, so the highest is the newest.
        cups_job_t* jobs = nullptr;
        const int count =
            cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
        int newest = 0;
        for (int i = 0; i < count; ++i) newest = std::max(newest, jobs[i].id);
        cupsFreeJobs(count, jobs);
        // An answer of its own, so that a missing job is not mistaken for a job that names no
        // media-source, which gives an empty text.
        if (newest == 0) return QStringLiteral("(no job)");
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        // The host in this address does not choose the server: the request goes over the default
        // connection, which cupsSetServer pointed at the socket.
        const QByteArray uri = QByteArrayLiteral("ipp://localhost/jobs/") + QByteArray::number(newest);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        // cupsDoRequest frees the request, so only the response is left to delete. The response is
        // null when the request fails; no attribute is looked up then and the value stays empty.
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        ipp_attribute_t* source =
            response ? ippFindAttribute(response, "media-source", IPP_TAG_ZERO) : nullptr;
        // ippGetString points into the response, so the text has to be copied before ippDelete.
        const QString value = source ? QString::fromUtf8(ippGetString(source, 0, nullptr)) : QString();
        ippDelete(response);
        return value;
    }
    // Runs one of the system's printing commands on this scheduler; true when it succeeded.
    bool run(const char* command, const QStringList& arguments) const {
        QProcess p;
        // The address goes into the command's own environment, so the command reaches this
        // scheduler whatever the surrounding process has set.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CUPS_SERVER"), socket_);
        p.setProcessEnvironment(environment);
        p.start(QString::fromLatin1(command), arguments);
        // A command that cannot be started, runs longer than 10 seconds, crashes or ends with a
        // code other than 0 counts as failed.
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    // The jobs the queue holds, as lpstat lists them.
    QString heldJobs() const {
        QProcess p;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CUPS_SERVER"), socket_);
        p.setProcessEnvironment(environment);
        // Lists the jobs of kQueue alone. A line starts with the queue's name, a dash and the
        // job's number, for example e2e-queue-1.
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
    bool trays_ = false;
};

TEST(PrintJobOnCups, ARefusingQueueIsSaidAndAPausedQueueHoldsTheJobAndSaysSo) {
    TestCups cups;
    if (!cups.ready()) GTEST_SKIP() << "no CUPS scheduler and cups-pdf queue on this machine";
    forms::ScriptedServices services;
    ASSERT_TRUE(report::printerExists(kQueue)) << "the system lists the queue";

    ASSERT_TRUE(cups.run("cupsreject", {kQueue}));
    // No turns down the PDF output as well, so the refused job must end there and leave nothing in
    // the queue.
    services.answers = {forms::answer::No};
    EXPECT_EQ(trialBalanceOn(kQueue)->printReport(), QString());
    EXPECT_EQ(services.prompts(), std::vector<QString>{refusedQuestion(kQueue)});
    EXPECT_TRUE(cups.heldJobs().isEmpty()) << cups.heldJobs().toStdString();

    // Accepting jobs and printing them are separate states of a CUPS queue. It has to accept again
    // before it is disabled, or the second job would be refused instead of held.
    ASSERT_TRUE(cups.run("cupsaccept", {kQueue}));
    ASSERT_TRUE(cups.run("cupsdisable", {kQueue}));
    services.messages.clear();
    EXPECT_EQ(trialBalanceOn(kQueue)->printReport(), QString());
    EXPECT_EQ(services.prompts(), std::vector<QString>{waitingNotice(kQueue)});
    EXPECT_TRUE(cups.heldJobs().startsWith(kQueue + u'-'))
        << "the job waits: " << cups.heldJobs().toStdString();
}

// The bin of the settings goes with the job as the bin the printer's driver file offers under that
// name; a printer without such a bin is left to its own choice.
TEST(PrintJobOnCups, TheBinOfTheSettingsGoesWithTheJobWhereThePrinterHasIt) {
    TestCups cups;
    if (!cups.ready() || !cups.hasTrays()) GTEST_SKIP() << "no CUPS scheduler with a queue that has trays";
    forms::ScriptedServices services;
    const struct {
        const char* name;
        QString queue;
        int16_t bin;
        QString source;
    } cases[] = {
        {"手差し", kTrays, 4, QStringLiteral("manual")},
        {"自動選択", kTrays, 7, QStringLiteral("auto")},
        {"上段", kTrays, 1, QStringLiteral("top")},
        {"a bin code the printer has no bin for", kTrays, 8, QString()},
        {"a printer without bins", kQueue, 4, QString()},
    };
    // The queue with trays has been paused since it was added. Pausing this one too gives all
    // cases the same waiting notice and keeps the jobs in their queues.
    ASSERT_TRUE(cups.run("cupsdisable", {kQueue}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        EXPECT_EQ(trialBalanceOn(c.queue, c.bin)->printReport(), QString());
        EXPECT_EQ(services.prompts(), std::vector<QString>{waitingNotice(c.queue)}) << "the job was taken";
        // Several cases print to the same queue, so the job to look at is the newest, the one just
        // sent.
        EXPECT_EQ(TestCups::newestJobsMediaSource(c.queue), c.source);
    }
}

}  // namespace
