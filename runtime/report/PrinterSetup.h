#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <cstdint>

namespace report {

// A document's printer settings, as one row of the local printer-settings table holds them: the
// printer, the system's paper-size code (9 = A4), the orientation (1 portrait, 2 landscape), the
// system's paper-bin code and the four report margins in twips. The context fills it for each print.
struct PrinterSetup {
    QString プリンタ名;
    int16_t サイズ = 9;
    int16_t 印刷の向き = 1;
    int16_t 給紙方法 = 1;
    int16_t Topマージン = 1440;
    int16_t Leftマージン = 1440;
    int16_t Bottomマージン = 0;
    int16_t Rightマージン = 0;
};

// The refusal for a document whose printer has not been set up.
inline const QString kNoPrinterText = QStringLiteral(u"プリンターがありません");

// The paper of a paper-size code; A4 for a code that names no known paper.
QPageSize pageSizeOfCode(int code);
// The paper-size code of a paper (0 for one that has none).
int codeOfPageSize(const QPageSize& size);
QPageLayout::Orientation orientationOfCode(int code);
// The printer's paper source for a paper-bin code; CustomSource for a printer's own bin numbers.
QPrinter::PaperSource paperSourceOfCode(int code);
int codeOfPaperSource(QPrinter::PaperSource source);

// Whether the system knows a printer of that name.
bool printerExists(const QString& name);

// Applies the document's settings to one print job's printer: printer name (when the printer prints
// on a device, not to a file), paper, orientation, paper source and margins. The system's default
// printer is never touched. Returns kNoPrinterText when the document has no printer; raises error 9
// (subscript out of range: the name is not among the system's printers) for a printer the system
// does not have.
QString applyPrinterSetup(const PrinterSetup& setup, QPrinter& printer);

// The paper, orientation and bin that the printer took, written back into the settings.
void readBackPrinterSetup(const QPrinter& printer, PrinterSetup& setup);

}  // namespace report
