/*
 * Builds a report's bands, lays its pages out and sends them to a preview, a printer or a PDF
 * file. refresh() runs a LayoutEngine and keeps the pages in document_, while outputPages() may
 * pass them straight to a writer. laidOut_ says whether document_ is current and cancelled_
 * whether the operator stopped the layout; a new source or printer setup clears both. The preview
 * shares ownership of the report, which holds only a plain pointer back until previewClosed()
 * clears it.
 */
#include "runtime/report/Report.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <utility>

#include "runtime/forms/MessageBox.h"
#include "runtime/report/CurrentPrinter.h"
#include "runtime/report/DocumentWriter.h"
#include "runtime/report/LayoutEngine.h"
#include "runtime/report/LayoutProgress.h"
#include "runtime/report/PdfOutput.h"
#include "runtime/report/PreviewWindow.h"
#include "runtime/report/PrintSystem.h"
#include "runtime/report/RecordsetRows.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/Error.h"

namespace report {

namespace {

constexpr int kPathAccessError = 75;

QString refusedJobQuestion(const QString& printer) {
    return QStringLiteral("プリンター「%1」は印刷を受け付けませんでした。PDFファイルに出力しますか。")
        .arg(printer);
}

QString waitingJobNotice(const QString& printer) {
    return QStringLiteral("プリンター「%1」は一時停止中です。印刷はプリンターが再開されるまで待機します。")
        .arg(printer);
}

}  // namespace

Report::Report() = default;

Report::~Report() = default;

// A name is unique among bands of every kind, since section() finds them by name alone. Each
// Section is allocated on its own, so pointers to it stay valid as sections_ grows.
Section& Report::addSection(SectionKind kind, const QString& name, int height) {
    for (const auto& section : sections_)
        if (section->name().compare(name, Qt::CaseInsensitive) == 0) throw vb::Error(vb::err::kDuplicateKey);
    sections_.push_back(std::make_unique<Section>(kind, name, height));
    return *sections_.back();
}

Section& Report::addReportHeader(const QString& name, int height) {
    reportHeader_ = &addSection(SectionKind::ReportHeader, name, height);
    return *reportHeader_;
}

Section& Report::addPageHeader(const QString& name, int height) {
    pageHeader_ = &addSection(SectionKind::PageHeader, name, height);
    return *pageHeader_;
}

Group& Report::addGroup(const QString& headerName, int headerHeight, const QString& footerName,
                        int footerHeight, const QString& dataMember) {
    Group group;
    group.header = &addSection(SectionKind::GroupHeader, headerName, headerHeight);
    group.footer = &addSection(SectionKind::GroupFooter, footerName, footerHeight);
    group.dataMember = dataMember;
    // A deque keeps references to its elements valid when one is appended, so a Group& returned
    // earlier can still be used.
    groups_.push_back(group);
    return groups_.back();
}

Section& Report::addDetail(const QString& name, int height, const QString& dataMember) {
    detail_ = &addSection(SectionKind::Detail, name, height);
    detailDataMember_ = dataMember;
    return *detail_;
}

Section& Report::addPageFooter(const QString& name, int height) {
    pageFooter_ = &addSection(SectionKind::PageFooter, name, height);
    return *pageFooter_;
}

Section& Report::addReportFooter(const QString& name, int height) {
    reportFooter_ = &addSection(SectionKind::ReportFooter, name, height);
    return *reportFooter_;
}

Section& Report::section(const QString& name) {
    for (const auto& section : sections_)
        if (section->name().compare(name, Qt::CaseInsensitive) == 0) return *section;
    throw vb::Error(vb::err::kSubscript);
}

void Report::setDataSource(std::shared_ptr<const RowSource> source) {
    source_ = std::move(source);
    laidOut_ = false;
    cancelled_ = false;
}

void Report::setDataSource(ado::Recordset& recordset) {
    setDataSource(std::make_shared<RecordsetRows>(recordset));
}

void Report::setPrinterSetup(const PrinterSetup& setup) {
    printer_ = setup;
    printerGiven_ = true;
    laidOut_ = false;
    cancelled_ = false;
}

void Report::refresh() {
    if (!printerGiven_) printer_ = currentPrinter();
    LayoutEngine engine(*this, vb::Clock::now().date());
    const std::shared_ptr<LongLayoutWatch> watch = LongLayoutWatch::forLayout(caption);
    engine.setProgress([watch](double fraction) { return (*watch)(fraction); });
    try {
        // An error other than a cancel leaves from here with document_ and both flags as they
        // were.
        document_ = engine.run();
    } catch (const LayoutCancelled&) {
        // Stopped by the operator: no pages, and the preview of earlier ones is put away.
        document_ = engine.paper();
        // With cancelled_ set, document() returns the empty document instead of starting the
        // layout again.
        laidOut_ = false;
        cancelled_ = true;
        hide();
        return;
    }
    laidOut_ = true;
    cancelled_ = false;
    if (preview_) preview_->showDocument();
}

const Document& Report::document() {
    if (!laidOut_ && !cancelled_) refresh();
    return document_;
}

void Report::show() {
    document();
    // Clears the flag as it reads it: this call shows nothing, and the next show() lays the pages
    // out again.
    if (std::exchange(cancelled_, false)) return;
    if (!preview_) preview_ = PreviewWindow::open(shared_from_this());
    preview_->showDocument();
    preview_->present();
}

void Report::hide() {
    if (preview_) preview_->conceal();
}

void Report::closePreview() {
    // The window may hold the last reference: nothing of the report is touched afterwards.
    if (PreviewWindow* window = preview_) window->dismiss();
}

// Fills paper at once but gives the pages only when the returned walk is run. The first kind of
// walk refers to document_, which must not change until it has run; the second owns its engine and
// leaves document_ and laidOut_ untouched.
PageWalk Report::outputPages(Document& paper) {
    if (laidOut_ || !source_ || !source_->readsForward()) {
        const Document& kept = document();
        paper = Document{kept.pageSize, kept.orientation, kept.paperTwips, {}};
        return [&kept](const std::function<void(const Page&)>& page) {
            for (const Page& each : kept.pages) page(each);
        };
    }
    if (!printerGiven_) printer_ = currentPrinter();
    auto engine = std::make_shared<LayoutEngine>(*this, vb::Clock::now().date());
    paper = engine->paper();
    return [engine](const std::function<void(const Page&)>& page) {
        engine->run([&page](Page&& each) { page(each); });
    };
}

QString Report::printReport() {
    if (std::exchange(cancelled_, false)) return {};
    Document paper;
    // Comes before the name is read, because it may take the current printer into printer_.
    const PageWalk pages = outputPages(paper);
    const QString& name = printer_.プリンタ名;
    if (name.isEmpty()) return kNoPrinterText;
    if (isPdfOutput(name)) return printPdf(paper, pages);
    if (!printerExists(name)) {
        forms::msgBox(missingPrinterNotice(name), forms::mb::OKOnly | forms::mb::Information);
        return printPdf(paper, pages);
    }
    return printOnPrinter(pages);
}

// The job is written as the printer would print it (the document's paper, orientation and margins)
// and handed to the print service, whose answer the operator hears: a refused job can go to a PDF
// file instead, a job held by a paused printer is said to wait.
QString Report::printOnPrinter(const PageWalk& pages) {
    // The folder and the job file are deleted when this method returns, so the PDF copy has to be
    // made before then.
    const QTemporaryDir folder;
    if (!folder.isValid()) throw vb::Error(kPathAccessError);
    const QString job = folder.filePath(QStringLiteral("job.pdf"));
    if (const QString refusal = writePrintJob(printer_, pages, job, caption); !refusal.isEmpty())
        return refusal;
    const QString& name = printer_.プリンタ名;
    const PrintJobOutcome outcome =
        printSystem().submit(name, job, caption, pageSizeOfCode(printer_.サイズ), printer_.給紙方法);
    if (outcome.kind == PrintJobOutcome::Kind::Waiting)
        forms::msgBox(waitingJobNotice(name), forms::mb::OKOnly | forms::mb::Information);
    if (outcome.kind != PrintJobOutcome::Kind::Refused) return {};
    if (forms::msgBox(refusedJobQuestion(name), forms::mb::YesNo | forms::mb::Exclamation) !=
        forms::answer::Yes)
        return {};
    // The file already written for the printer is copied, so the pages are not walked a second
    // time.
    const QString path = choosePdfFile(caption);
    if (path.isEmpty()) return {};
    // QFile::copy() does not overwrite, so an existing file has to go first.
    QFile::remove(path);
    if (!QFile::copy(job, path)) throw vb::Error(kPathAccessError);
    return {};
}

void Report::exportPdf(const QString& path) {
    Document paper;
    const PageWalk pages = outputPages(paper);
    writePdf(paper, pages, path, caption);
}

// Asks for the file before the walk runs, so with rows read forward a cancelled choice lays out no
// pages. Both outcomes return an empty text, as neither is a refusal.
QString Report::printPdf(const Document& paper, const PageWalk& pages) {
    const QString path = choosePdfFile(caption);
    if (!path.isEmpty()) writePdf(paper, pages, path, caption);
    return {};
}

void Report::previewClosed() {
    // Cleared first, so that a show() from within Terminate() opens a new window.
    preview_ = nullptr;
    // The pages are laid out again when they are asked for.
    document_ = Document{};
    laidOut_ = false;
    if (terminated_) return;
    // Set before the call and not reset, so Terminate() runs once even when the report is shown
    // and closed again.
    terminated_ = true;
    Terminate();
}

}  // namespace report
