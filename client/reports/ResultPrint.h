#pragma once

#include <QString>

#include "client/context/ui/Mプリンタ.h"

namespace ado {
class Recordset;
}
namespace report {
class Report;
}

// The print preparation of the result screens: a document's printer settings, read from its row of
// T_印刷の設定 and given to each print job of the report, so that nothing has to be put back
// afterwards. "プリンターがありません" when the document names no printer.
QString readDocumentPrinter(const QString& 文書名, プリンタ設定DataType& settings);

// Gives the report the document's printer and margins.
void applyDocumentPrinter(report::Report& report, const プリンタ設定DataType& settings);

// Binds the report to the print data with the document's settings and lays it out.
void prepareReport(report::Report& report, ado::Recordset& data, const プリンタ設定DataType& settings);

// Binds the report to the print data with the document's settings and lays it out; then shows it
// in a preview window (preview) or prints it on the document's printer without a dialog. Returns
// "" or the printer's refusal.
QString outputReport(report::Report& report, ado::Recordset& data, const プリンタ設定DataType& settings,
                     bool preview);
