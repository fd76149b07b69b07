/*
 * Translates between the numeric codes of a document's printer settings and Qt's page and printer
 * types. applyPrinterSetup() goes from codes to Qt before a job, and readBackPrinterSetup() goes
 * the other way with what the printer then holds. Both directions of the bin conversion search one
 * table, and printer names are looked up through the installed print service.
 */
#include "runtime/report/PrinterSetup.h"

#include <QMarginsF>
#include <array>
#include <utility>

#include "runtime/report/PrintSystem.h"
#include "runtime/report/Units.h"
#include "runtime/vb/Error.h"

namespace report {

namespace {

// The system's paper-bin codes beside the printer's paper sources.
constexpr std::array<std::pair<int, QPrinter::PaperSource>, 13> kBins{{
    {1, QPrinter::OnlyOne},
    {2, QPrinter::Lower},
    {3, QPrinter::Middle},
    {4, QPrinter::Manual},
    {5, QPrinter::Envelope},
    {6, QPrinter::EnvelopeManual},
    {7, QPrinter::Auto},
    {8, QPrinter::Tractor},
    {9, QPrinter::SmallFormat},
    {10, QPrinter::LargeFormat},
    {11, QPrinter::LargeCapacity},
    {14, QPrinter::Cassette},
    {15, QPrinter::FormSource},
}};

}  // namespace

QPageSize pageSizeOfCode(int code) {
    const QPageSize::PageSizeId id = QPageSize::id(code);
    return QPageSize(id == QPageSize::Custom ? QPageSize::A4 : id);
}

int codeOfPageSize(const QPageSize& size) { return size.windowsId(); }

QPageLayout::Orientation orientationOfCode(int code) {
    return code == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QPrinter::PaperSource paperSourceOfCode(int code) {
    for (const auto& [bin, source] : kBins)
        if (bin == code) return source;
    return QPrinter::CustomSource;
}

// Sources missing from the table give 0, so a round trip can lose a code: 256 becomes CustomSource
// and comes back as 0.
int codeOfPaperSource(QPrinter::PaperSource source) {
    for (const auto& [bin, known] : kBins)
        if (known == source) return bin;
    return 0;
}

bool printerExists(const QString& name) { return printSystem().knows(name); }

QString applyPrinterSetup(const PrinterSetup& setup, QPrinter& printer) {
    if (setup.プリンタ名.isEmpty()) return kNoPrinterText;
    // Only a native printer is looked up by name; for output to a file the name just has to be
    // non-empty.
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        if (!printerExists(setup.プリンタ名)) throw vb::Error(vb::err::kSubscript);
        printer.setPrinterName(setup.プリンタ名);
    }
    // QMarginsF takes left, top, right, bottom, unlike the field order of PrinterSetup. A twip is
    // a twentieth of a point, so 1440 becomes 72 points.
    const QMarginsF margins(twipsToPoints(setup.Leftマージン), twipsToPoints(setup.Topマージン),
                            twipsToPoints(setup.Rightマージン), twipsToPoints(setup.Bottomマージン));
    printer.setPageLayout(QPageLayout(pageSizeOfCode(setup.サイズ), orientationOfCode(setup.印刷の向き),
                                      margins, QPageLayout::Point));
    // The report places everything from the paper's edge; the margins are the report's own.
    printer.setFullPage(true);
    printer.setPaperSource(paperSourceOfCode(setup.給紙方法));
    return {};
}

// The printer name and the margins in setup stay as they were.
void readBackPrinterSetup(const QPrinter& printer, PrinterSetup& setup) {
    const QPageLayout layout = printer.pageLayout();
    setup.サイズ = static_cast<int16_t>(codeOfPageSize(layout.pageSize()));
    setup.印刷の向き = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    setup.給紙方法 = static_cast<int16_t>(codeOfPaperSource(printer.paperSource()));
}

}  // namespace report
