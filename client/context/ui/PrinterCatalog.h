#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

// What the system's printers offer: their names, and for each printer the papers and paper bins it
// takes, each with the system's code (paper codes as report/PrinterSetup.h numbers them). A
// replaceable service, so that tests run with printers of their own. The catalog in use lists the
// program's own PDF output (report/PdfOutput.h) first, whatever printers the system has.
struct PrinterChoice {
    QString name;
    int16_t code = 0;
};

class PrinterCatalog {
public:
    virtual ~PrinterCatalog() = default;
    virtual QStringList printerNames() const = 0;
    virtual QList<PrinterChoice> papers(const QString& printer) const = 0;
    virtual QList<PrinterChoice> bins(const QString& printer) const = 0;
};

// The catalog in use: the PDF output, then the system's printers unless a catalog was installed.
const PrinterCatalog& printerCatalog();
// Installs a catalog (nullptr brings back the system's); returns the one it replaces.
std::shared_ptr<PrinterCatalog> setPrinterCatalog(std::shared_ptr<PrinterCatalog> catalog);
