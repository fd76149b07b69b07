/*
 * Checks how the printer settings of a document become the paper, orientation, margins and bin of
 * a print job, and where its pages end up. One parameterised test applies the settings to a bare
 * QPrinter and reads them back; the others lay out, print or export whole reports and look at the
 * paper size, the PDF read back through PdfText, or the error. The current printer is shared by
 * the whole program, so the test that changes it puts the former one back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "PdfText.h"
#include "TableSource.h"
#include "runtime/report/CurrentPrinter.h"
#include "runtime/report/PdfOutput.h"
#include "runtime/report/PrinterSetup.h"
#include "runtime/report/Report.h"
#include "runtime/vb/Error.h"
#include "tests/support/widgets/ScriptedServices.h"

namespace {

using report::PrinterSetup;

// The four margins differ from one another, so two sides taken for each other would show in the
// layout.
PrinterSetup documentSetup(int16_t size, int16_t orientation, int16_t bin) {
    PrinterSetup setup;
    setup.プリンタ名 = QStringLiteral(u"経理室のプリンタ");
    setup.サイズ = size;
    setup.印刷の向き = orientation;
    setup.給紙方法 = bin;
    setup.Topマージン = 720;
    setup.Leftマージン = 1134;
    setup.Bottomマージン = 300;
    setup.Rightマージン = 0;
    return setup;
}

// The first three values are the codes as the settings hold them, the last three what Qt must
// report once they are applied.
struct PaperCase {
    int16_t size;
    int16_t orientation;
    int16_t bin;
    QPageSize::PageSizeId page;
    QPageLayout::Orientation turned;
    QPrinter::PaperSource source;
};

class PaperCodes : public ::testing::TestWithParam<PaperCase> {};

TEST_P(PaperCodes, ReachThePrinterOfTheJobAsTheRecordSetsThem) {
    const PaperCase& c = GetParam();
    QPrinter printer;
    // PDF output makes the test independent of the printers installed on the machine.
    printer.setOutputFormat(QPrinter::PdfFormat);
    ASSERT_EQ(report::applyPrinterSetup(documentSetup(c.size, c.orientation, c.bin), printer), QString());

    const QPageLayout layout = printer.pageLayout();
    EXPECT_EQ(layout.pageSize().id(), c.page);
    EXPECT_EQ(layout.orientation(), c.turned);
    EXPECT_EQ(printer.paperSource(), c.source);
    EXPECT_TRUE(printer.fullPage());
    // Twips to points exactly: 720 twips = 36 pt, 1134 = 56.7, 300 = 15.
    EXPECT_EQ(layout.margins(QPageLayout::Point), QMarginsF(56.7, 36, 0, 15));

    // Reading into a fresh setup shows that the three codes come from the printer. Turning a code
    // into Qt's value and back must give the same code, so no two codes in the list below may
    // share a value.
    PrinterSetup readBack;
    report::readBackPrinterSetup(printer, readBack);
    EXPECT_EQ(readBack.サイズ, c.size);
    EXPECT_EQ(readBack.印刷の向き, c.orientation);
    EXPECT_EQ(readBack.給紙方法, c.bin);
}

INSTANTIATE_TEST_SUITE_P(
    Record, PaperCodes,
    ::testing::Values(PaperCase{9, 1, 1, QPageSize::A4, QPageLayout::Portrait, QPrinter::OnlyOne},
                      PaperCase{9, 2, 7, QPageSize::A4, QPageLayout::Landscape, QPrinter::Auto},
                      PaperCase{8, 2, 4, QPageSize::A3, QPageLayout::Landscape, QPrinter::Manual},
                      PaperCase{11, 1, 2, QPageSize::A5, QPageLayout::Portrait, QPrinter::Lower},
                      PaperCase{12, 1, 14, QPageSize::JisB4, QPageLayout::Portrait, QPrinter::Cassette},
                      PaperCase{13, 2, 15, QPageSize::JisB5, QPageLayout::Landscape, QPrinter::FormSource},
                      PaperCase{1, 1, 3, QPageSize::Letter, QPageLayout::Portrait, QPrinter::Middle}));

TEST(PrinterSetup, RefusesADocumentWithoutAPrinterAndTouchesNothing) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QPageLayout before = printer.pageLayout();
    PrinterSetup none;  // what a document without a stored row reads as
    // The paper is set although the printer name is not: a sheet changed to A3 would show that
    // settings were applied before the refusal.
    none.サイズ = 8;
    EXPECT_EQ(report::applyPrinterSetup(none, printer), QStringLiteral(u"プリンターがありません"));
    EXPECT_TRUE(printer.pageLayout().isEquivalentTo(before));

    auto report = std::make_shared<report::Report>();
    report->setPrinterSetup(none);
    EXPECT_EQ(report->printReport(), QStringLiteral(u"プリンターがありません"));
}

TEST(PrinterSetup, ReportsWithoutASetupOfTheirOwnTakeTheCurrentPrinterWhenLaidOut) {
    auto report = std::make_shared<report::Report>();
    // Has to come before setCurrentPrinter: without a setup of its own and without a current
    // printer, the report has nowhere to go.
    EXPECT_EQ(report->printReport(), QStringLiteral(u"プリンターがありません"));
    const report::PrinterSetup before = report::currentPrinter();
    report::setCurrentPrinter(documentSetup(8, 2, 1));
    report->refresh();
    EXPECT_EQ(report->printerSetup().プリンタ名, QStringLiteral(u"経理室のプリンタ"));
    // A3 is 297 by 420 mm and an inch of 25.4 mm has 1440 twips, so 420 mm gives 23811 and 297 mm
    // gives 16838.
    EXPECT_EQ(report->document().paperTwips, QSize(23811, 16838));  // A3 across

    // The current printer is still set to A3 across here, so the upright A4 sheet of 11906 by
    // 16838 twips proves that a report's own setup comes first.
    auto own = std::make_shared<report::Report>();
    own->setPrinterSetup(documentSetup(9, 1, 1));
    own->refresh();
    EXPECT_EQ(own->document().paperTwips, QSize(11906, 16838));
    report::setCurrentPrinter(before);
}

// The stock printer "PDF" is the program's own PDF output: printing asks for the file (proposing the
// document's title) and writes the pages there, on the document's paper; a cancelled choice writes
// nothing and is no failure. A printer the system does not have gives way to it after a notice.
TEST(PrinterSetup, ThePdfOutputAndAMissingPrinterWriteTheFileTheOperatorChooses) {
    forms::ScriptedServices services;
    QTemporaryDir dir;
    const auto reportOn = [](const QString& printer) {
        auto report = std::make_shared<report::Report>();
        report->caption = QStringLiteral(u"試算表");
        report->addDetail("Section明細", 240).addTextBox("txt名", {0, 0, 2000, 240}, "名");
        auto source = std::make_shared<TableSource>(QStringList{"名"});
        source->addRow({QStringLiteral(u"現金")});
        report->setDataSource(source);
        PrinterSetup setup = documentSetup(8, 2, 1);
        setup.プリンタ名 = printer;
        report->setPrinterSetup(setup);
        return report;
    };
    struct Case {
        const char* name;
        QString printer;
        QString answer;  // the file chosen; empty: cancelled
        std::vector<QString> messages;
    };
    const QString notice =
        QStringLiteral(u"プリンター「経理室のプリンタ」が見つかりません。PDFファイルに出力します。");
    // The third answer has no ending, so that case also shows that .pdf is added to the chosen
    // name.
    const Case cases[] = {
        {"the PDF output", report::kPdfPrinter, dir.filePath("pdf.pdf"), {}},
        {"the PDF output, cancelled", report::kPdfPrinter, QString(), {}},
        {"a missing printer", QStringLiteral(u"経理室のプリンタ"), dir.filePath("missing"), {notice}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The services are shared by the cases, so prompts and dialogs are cleared to count those
        // of one case alone.
        services.messages.clear();
        services.fileDialogs.clear();
        services.fileAnswers = {c.answer};
        EXPECT_EQ(reportOn(c.printer)->printReport(), QString());
        EXPECT_EQ(services.prompts(), c.messages);
        ASSERT_EQ(services.fileDialogs.size(), 1u);
        EXPECT_EQ(services.fileDialogs[0].kind, forms::FileDialogRequest::Kind::Save);
        EXPECT_EQ(services.fileDialogs[0].fileName, QStringLiteral(u"試算表.pdf"));
        if (c.answer.isEmpty()) continue;
        const QString written = c.answer.endsWith(".pdf") ? c.answer : c.answer + ".pdf";
        const PdfText pdf = PdfText::read(written);
        EXPECT_EQ(pdf.pageCount, 1);
        EXPECT_TRUE(pdf.pages.value(0).contains(QStringLiteral(u"現金")));
        // A3 in whole points: 420 mm is 1190.55 and 297 mm is 841.89. Only the beginning is
        // compared, because pdfinfo writes the unit and possibly more after the numbers.
        EXPECT_TRUE(pdf.pageSize.startsWith("1191 x 842")) << pdf.pageSize.toStdString();  // A3 across
    }
    // Two files from three cases, pdf.pdf and missing.pdf: the cancelled choice leaves nothing
    // behind, not even an empty file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(PrinterSetup, GivesUnknownCodesAnA4SheetAndTheirOwnBin) {
    EXPECT_EQ(report::pageSizeOfCode(0).id(), QPageSize::A4);
    EXPECT_EQ(report::paperSourceOfCode(257), QPrinter::CustomSource);
    // An orientation of 0, neither of the codes 1 and 2 used above, reads as portrait.
    EXPECT_EQ(report::orientationOfCode(0), QPageLayout::Portrait);
}

TEST(PrinterSetup, WritesThePdfOnTheDocumentsPaperAndOrientation) {
    QTemporaryDir dir;
    auto report = std::make_shared<report::Report>();
    report->addDetail("Section明細", 240).addTextBox("txt名", {0, 0, 2000, 240}, "名");
    auto source = std::make_shared<TableSource>(QStringList{"名"});
    source->addRow({QStringLiteral(u"横向き")});
    report->setDataSource(source);
    report->setPrinterSetup(documentSetup(12, 2, 1));
    const QString path = dir.filePath("b4.pdf");
    // No refresh comes first, so exportPdf has to lay the report out itself.
    report->exportPdf(path);

    const PdfText pdf = PdfText::read(path);
    EXPECT_EQ(pdf.pageCount, 1);
    const auto size = QRegularExpression("([\\d.]+) x ([\\d.]+) pts").match(pdf.pageSize);
    ASSERT_TRUE(size.hasMatch()) << pdf.pageSize.toStdString();
    // Code 12 is JIS B4, 257 by 364 mm. Across, 364 mm gives 1031.8 points and 257 mm gives 728.5;
    // the tolerance of one point leaves room for a size rounded to whole points.
    EXPECT_NEAR(size.captured(1).toDouble(), 1031.8, 1.0);
    EXPECT_NEAR(size.captured(2).toDouble(), 728.5, 1.0);
    EXPECT_TRUE(pdf.pages.value(0).contains(QStringLiteral(u"横向き")));
}

TEST(PrinterSetup, ReportsAPdfThatCannotBeWritten) {
    auto report = std::make_shared<report::Report>();
    try {
        // The folder does not exist, so the file cannot be created. Without the FAIL below, an
        // export that returned quietly would pass.
        report->exportPdf("/nonexistent-folder/out.pdf");
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 75);
    }
}

}  // namespace

// A layout is refused with error 8542 when it and its left and right margins are wider than the paper:
// a transition table 20,929 twips wide fits A3 across (23,811) but not A4 across (16,838).
TEST(PrinterSetup, RefusesALayoutWiderThanItsPaper) {
    struct Case {
        int16_t size;
        int width;
        int margins;
        bool refused;
    };
    // The A4 cases stand on both sides of the limit: 15398 + 2 × 720 is exactly 16838 and fits,
    // one twip more is refused, and the same holds for 13958 with margins of 1440. The first case
    // needs 20929 + 1440 = 22369 twips, within the 23811 of A3.
    const Case cases[] = {{8, 20929, 720, false}, {9, 20929, 720, true},   {9, 15398, 720, false},
                          {9, 15399, 720, true},  {9, 13958, 1440, false}, {9, 13959, 1440, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        auto report = std::make_shared<report::Report>();
        report->setPrinterSetup(documentSetup(c.size, 2, 1));
        report->width = c.width;
        // These are the layout's margins. Those in the setup, 1134 and 0, must not count towards
        // the width, since a layout that fills the sheet exactly is still accepted.
        report->leftMargin = report->rightMargin = c.margins;
        try {
            report->refresh();
            // Reached only when refresh did not throw, as the handler is only when it did, so a
            // case wrongly accepted and a case wrongly refused both fail.
            EXPECT_FALSE(c.refused);
        } catch (const vb::Error& e) {
            EXPECT_TRUE(c.refused);
            EXPECT_EQ(e.number(), report::kReportWiderThanPaper);
        }
    }
}
