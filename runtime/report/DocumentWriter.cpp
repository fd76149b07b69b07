/*
 * Paints a walk of pages to a PDF, either directly or through a printer set up as a print job.
 * Both ways wrap the walk so that each page's characters are noted just before it is painted, and
 * once the device is closed they pass the notes to repairTextMap along with the file's path.
 */
#include "runtime/report/DocumentWriter.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "runtime/report/Page.h"
#include "runtime/report/PagePainter.h"
#include "runtime/report/PdfTextMap.h"
#include "runtime/report/PrinterSetup.h"
#include "runtime/report/ReportFont.h"
#include "runtime/report/Units.h"
#include "runtime/vb/Error.h"

namespace report {

namespace {

constexpr int kPathAccessError = 75;

// The walk, noting each page's characters on its way.
PageWalk noting(const PageWalk& pages, PrintedCharacters& printed) {
    // Captures both arguments by reference, so the walk and the notes must outlive the returned
    // function.
    return [&pages, &printed](const std::function<void(const Page&)>& page) {
        pages([&](const Page& each) {
            printed.add(each);
            page(each);
        });
    };
}

}  // namespace

void paintPages(QPagedPaintDevice& device, const PageWalk& pages) {
    QPainter painter;
    if (!painter.begin(&device)) throw vb::Error(kPathAccessError);
    const double scaleX = device.logicalDpiX() / double(kTwipsPerInch);
    // Pages are laid out in twips, 1440 to the inch: a 600 dpi device gets a scale of about 0.417,
    // and the PDF writer, set to that resolution, gets 1.
    const double scaleY = device.logicalDpiY() / double(kTwipsPerInch);
    bool first = true;
    TwipsFonts fonts;
    pages([&](const Page& page) {
        // begin() already opened the first page, so three pages need only two calls.
        if (!first) device.newPage();
        first = false;
        // Without the reset, each page's scale would multiply the one before.
        painter.resetTransform();
        painter.scale(scaleX, scaleY);
        paintPage(painter, page, fonts);
    });
    painter.end();
}

void writePdf(const Document& paper, const PageWalk& pages, const QString& path, const QString& title) {
    // Opening for writing creates or empties the file, so a path that cannot be written raises
    // error 75 before any painting.
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly)) throw vb::Error(kPathAccessError);
    probe.close();
    PrintedCharacters printed;
    {
        QPdfWriter writer(path);
        writer.setTitle(title);
        writer.setResolution(kTwipsPerInch);
        writer.setPageLayout(QPageLayout(paper.pageSize, paper.orientation, QMarginsF()));
        paintPages(writer, noting(pages, printed));
    }
    // Runs after the block so that the writer is destroyed and has let go of the file.
    repairTextMap(path, printed);
}

QString writePrintJob(const PrinterSetup& setup, const PageWalk& pages, const QString& path,
                      const QString& title) {
    PrintedCharacters printed;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // A refusal returns before anything is painted, and the text map step is skipped with it.
        if (const QString refusal = applyPrinterSetup(setup, printer); !refusal.isEmpty()) return refusal;
        printer.setDocName(title);
        paintPages(printer, noting(pages, printed));
    }
    repairTextMap(path, printed);
    return {};
}

}  // namespace report
