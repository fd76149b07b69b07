#pragma once

#include <QPageSize>
#include <QString>
#include <memory>

namespace report {

// What the system's print service answered to a job.
struct PrintJobOutcome {
    enum class Kind {
        Printing,  // taken, and the printer prints
        Waiting,   // taken, but the printer is paused: the job waits until it is resumed
        Refused,   // not taken (the printer does not accept jobs, or the service failed)
    };
    Kind kind = Kind::Printing;
    QString reason;  // the service's own words for a refusal
};

// The system's print service: takes one document, already written as a PDF file, to a printer. A
// replaceable service, so that tests can answer as the service would.
class PrintSystem {
public:
    virtual ~PrintSystem() = default;
    // Whether the service has a printer of that name.
    virtual bool knows(const QString& printer) const = 0;
    // Hands the file to the printer as one job under the title, on the paper given, fed from the bin
    // of the paper-bin code (PrinterSetup.h) where the printer has such a bin, else from the bin the
    // printer chooses.
    virtual PrintJobOutcome submit(const QString& printer, const QString& pdfPath, const QString& title,
                                   const QPageSize& paper, int bin) = 0;
};

// The service in use: the system's own (CUPS) unless one was installed.
PrintSystem& printSystem();
// Installs a service (nullptr brings back the system's); returns the one it replaces.
std::shared_ptr<PrintSystem> setPrintSystem(std::shared_ptr<PrintSystem> service);

}  // namespace report
