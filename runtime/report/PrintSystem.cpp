#include "runtime/report/PrintSystem.h"

#include <cups/cups.h>

#include <QPrinterInfo>
#include <memory>

namespace report {

namespace {

// The printer's state as the service reports it: 5 (stopped) for a paused printer.
bool paused(const QByteArray& printer) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.constData(), nullptr);
    if (!dest) return false;
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool stopped = state && QByteArray(state) == QByteArray::number(IPP_PSTATE_STOPPED);
    cupsFreeDests(1, dest);
    return stopped;
}

class CupsPrintSystem : public PrintSystem {
public:
    bool knows(const QString& printer) const override {
        return QPrinterInfo::availablePrinterNames().contains(printer);
    }
    PrintJobOutcome submit(const QString& printer, const QString& pdfPath, const QString& title,
                           const QPageSize& paper) override {
        const QByteArray name = printer.toUtf8();
        cups_option_t* options = nullptr;
        const int count = cupsAddOption("media", paper.key().toUtf8().constData(), 0, &options);
        const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.constData(), pdfPath.toLocal8Bit().constData(),
                                       title.toUtf8().constData(), count, options);
        cupsFreeOptions(count, options);
        if (job == 0) return {PrintJobOutcome::Kind::Refused, QString::fromUtf8(cupsLastErrorString())};
        return {paused(name) ? PrintJobOutcome::Kind::Waiting : PrintJobOutcome::Kind::Printing, {}};
    }
};

std::shared_ptr<PrintSystem>& installed() {
    static std::shared_ptr<PrintSystem> service = std::make_shared<CupsPrintSystem>();
    return service;
}

}  // namespace

PrintSystem& printSystem() { return *installed(); }

std::shared_ptr<PrintSystem> setPrintSystem(std::shared_ptr<PrintSystem> service) {
    auto previous = installed();
    installed() = service ? std::move(service) : std::make_shared<CupsPrintSystem>();
    return previous;
}

}  // namespace report
