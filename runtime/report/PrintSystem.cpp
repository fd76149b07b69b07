/*
 * Sends a finished PDF file to a CUPS printer as one job and holds the service object that does
 * so. Callers reach that object through printSystem(), and setPrintSystem() swaps it and hands
 * back the one before. A submit turns the bin code into a CUPS name, asks the printer whether it
 * offers that source, builds the options, sends the file and only then asks for the printer's
 * state.
 */
#include "runtime/report/PrintSystem.h"

#include <cups/cups.h>

#include <QPrinterInfo>
#include <array>
#include <memory>
#include <utility>

namespace report {

namespace {

// The service's names of the paper bins beside the system's paper-bin codes; a printer described by
// a driver file offers the bins of its InputSlot choices under these names.
constexpr std::array<std::pair<int, const char*>, 8> kMediaSources{{
    {1, "top"},
    {2, "bottom"},
    {3, "middle"},
    {4, "manual"},
    {5, "envelope"},
    {7, "auto"},
    {11, "large-capacity"},
    {14, "main"},
}};

const char* mediaSourceOf(int bin) {
    for (const auto& [code, name] : kMediaSources)
        if (code == bin) return name;
    return nullptr;
}

// The bin's name where the printer offers that bin, else nothing.
const char* offeredMediaSource(const QByteArray& printer, int bin) {
    const char* source = mediaSourceOf(bin);
    if (!source) return nullptr;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.constData(), nullptr);
    if (!dest) return nullptr;
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    const bool offered =
        info && cupsCheckDestSupported(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_SOURCE, source);
    cupsFreeDestInfo(info);
    cupsFreeDests(1, dest);
    return offered ? source : nullptr;
}

// The printer's state as the service reports it: 5 (stopped) for a paused printer.
bool paused(const QByteArray& printer) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.constData(), nullptr);
    if (!dest) return false;
    // The text belongs to dest, so it is compared before dest is freed. A printer that reports no
    // state counts as not paused.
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
                           const QPageSize& paper, int bin) override {
        const QByteArray name = printer.toUtf8();
        cups_option_t* options = nullptr;
        // cupsAddOption may move the array and returns its new length, so options and count have
        // to be carried together through to cupsFreeOptions.
        int count = cupsAddOption(CUPS_MEDIA, paper.key().toUtf8().constData(), 0, &options);
        if (const char* source = offeredMediaSource(name, bin))
            count = cupsAddOption(CUPS_MEDIA_SOURCE, source, count, &options);
        const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.constData(), pdfPath.toLocal8Bit().constData(),
                                       title.toUtf8().constData(), count, options);
        cupsFreeOptions(count, options);
        // Job number 0 means that the job was not taken; the error text is fetched before another
        // CUPS request can replace it.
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

// A reference from printSystem() does not keep the service alive: after a swap the replaced one
// lives only while the returned pointer or another owner holds it.
std::shared_ptr<PrintSystem> setPrintSystem(std::shared_ptr<PrintSystem> service) {
    auto previous = installed();
    installed() = service ? std::move(service) : std::make_shared<CupsPrintSystem>();
    return previous;
}

}  // namespace report
