/*
 * Offers printer names, papers and bins through one catalog that puts the program's PDF output in
 * front of a replaceable source. WithPdfOutput answers for the PDF output itself and passes other
 * names to the catalog given to setPrinterCatalog, or to Qt's printer list while none is set. The
 * source is looked up at each call, so a replacement takes effect at once.
 */
#include "client/context/ui/PrinterCatalog.h"

#include <QPageSize>
#include <QPrinterInfo>
#include <utility>

#include "runtime/report/PdfOutput.h"
#include "runtime/report/PrinterSetup.h"

namespace {

// Qt tells no printer's paper bins; every printer is offered the bins that all drivers take.
const QList<PrinterChoice>& standardBins() {
    static const QList<PrinterChoice> bins{
        {QStringLiteral("上段"), 1}, {QStringLiteral("手差し"), 4}, {QStringLiteral("自動選択"), 7}};
    return bins;
}

class SystemPrinters : public PrinterCatalog {
public:
    QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }

    QList<PrinterChoice> papers(const QString& printer) const override {
        QList<PrinterChoice> out;
        for (const QPageSize& size : QPrinterInfo::printerInfo(printer).supportedPageSizes()) {
            const int code = report::codeOfPageSize(size);
            // Paper settings are kept as codes, so a size without a positive code is not offered.
            if (code > 0) out.append({size.name(), static_cast<int16_t>(code)});
        }
        return out;
    }

    QList<PrinterChoice> bins(const QString& printer) const override {
        // A name the system does not know gives a null info and thus an empty list instead of the
        // standard bins.
        return QPrinterInfo::printerInfo(printer).isNull() ? QList<PrinterChoice>{} : standardBins();
    }
};

// Returned by reference so that setPrinterCatalog can exchange it; null stands for the system's
// printers.
std::shared_ptr<PrinterCatalog>& installed() {
    static std::shared_ptr<PrinterCatalog> catalog;
    return catalog;
}

// The papers a PDF file is written on.
const QList<PrinterChoice>& pdfPapers() {
    static const QList<PrinterChoice> papers = [] {
        QList<PrinterChoice> out;
        for (QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::A3, QPageSize::A5, QPageSize::JisB4,
                                         QPageSize::JisB5, QPageSize::Letter, QPageSize::Legal}) {
            const QPageSize size(id);
            out.append({size.name(), static_cast<int16_t>(report::codeOfPageSize(size))});
        }
        return out;
    }();
    return papers;
}

// The installed catalog (or the system's) behind the PDF output.
class WithPdfOutput : public PrinterCatalog {
public:
    QStringList printerNames() const override {
        QStringList names = printers().printerNames();
        // Removed first so that a source listing the PDF output itself does not show it twice: A,
        // PDF, B becomes PDF, A, B.
        names.removeAll(report::kPdfPrinter);
        names.prepend(report::kPdfPrinter);
        return names;
    }
    QList<PrinterChoice> papers(const QString& printer) const override {
        return report::isPdfOutput(printer) ? pdfPapers() : printers().papers(printer);
    }
    // A PDF file has no bins; the standard ones keep every stored setting valid for it.
    QList<PrinterChoice> bins(const QString& printer) const override {
        return report::isPdfOutput(printer) ? standardBins() : printers().bins(printer);
    }

private:
    static const PrinterCatalog& printers() {
        static const SystemPrinters system;
        const std::shared_ptr<PrinterCatalog>& catalog = installed();
        return catalog ? static_cast<const PrinterCatalog&>(*catalog) : system;
    }
};

}  // namespace

const PrinterCatalog& printerCatalog() {
    static const WithPdfOutput catalog;
    return catalog;
}

// Hands back the previous catalog so the caller can reinstall it later; passing null returns to
// the system's printers.
std::shared_ptr<PrinterCatalog> setPrinterCatalog(std::shared_ptr<PrinterCatalog> catalog) {
    return std::exchange(installed(), std::move(catalog));
}
