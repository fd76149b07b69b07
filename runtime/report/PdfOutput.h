#pragma once

#include <QString>

namespace report {

// The program's own PDF output: the printer name under which a document is written to a PDF file the
// operator chooses, on any machine, with or without printers. The stock printer settings name it, and
// it stands before a system printer of the same name.
inline const QString kPdfPrinter = QStringLiteral("PDF");

inline bool isPdfOutput(const QString& printerName) { return printerName == kPdfPrinter; }

// The notice that a document's printer is not installed, so the PDF output takes its place.
QString missingPrinterNotice(const QString& printerName);

// The PDF file a document is written to: the operator's choice in a save dialog that opens in the
// folder written to last (the user's documents at first) and proposes the title as the file's name;
// ".pdf" is added when the name has no such ending. Empty when the operator cancels.
QString choosePdfFile(const QString& title);

}  // namespace report
