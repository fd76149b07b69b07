/*
 * Takes a document's printer settings from lookup to finished output: the settings are read once,
 * handed to the report, and the report is then bound, laid out and either shown or printed.
 */
#include "client/reports/ResultPrint.h"

#include "runtime/ado/Recordset.h"
#include "runtime/report/PrinterSetup.h"
#include "runtime/report/Report.h"

QString readDocumentPrinter(const QString& 文書名, プリンタ設定DataType& settings) {
    // A failed lookup is returned first; only a successful one is checked for a printer name.
    if (const QString r = sfGetFrontEndプリンタ設定(文書名, settings); !r.isEmpty()) return r;
    return settings.プリンタ名.isEmpty() ? report::kNoPrinterText : QString();
}

void applyDocumentPrinter(report::Report& report, const プリンタ設定DataType& settings) {
    report::PrinterSetup setup;
    setup.プリンタ名 = settings.プリンタ名;
    setup.サイズ = settings.サイズ;
    setup.印刷の向き = settings.印刷の向き;
    setup.給紙方法 = settings.給紙方法;
    setup.Topマージン = settings.Topマージン;
    setup.Leftマージン = settings.Leftマージン;
    setup.Bottomマージン = settings.Bottomマージン;
    setup.Rightマージン = settings.Rightマージン;
    report.setPrinterSetup(setup);
    // The margins go to the report's own fields as well as into the setup.
    report.topMargin = settings.Topマージン;
    report.leftMargin = settings.Leftマージン;
    report.bottomMargin = settings.Bottomマージン;
    report.rightMargin = settings.Rightマージン;
}

void prepareReport(report::Report& report, ado::Recordset& data, const プリンタ設定DataType& settings) {
    // Settings come before refresh, so the layout is made with the document's paper and margins.
    applyDocumentPrinter(report, settings);
    report.setDataSource(data);
    report.refresh();
}

QString outputReport(report::Report& report, ado::Recordset& data, const プリンタ設定DataType& settings,
                     bool preview) {
    prepareReport(report, data, settings);
    if (!preview) return report.printReport();
    report.show();
    return QString();
}
