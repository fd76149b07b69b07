/*
 * Checks how a document's printer settings are stored, made current for a print job, undone
 * afterwards and edited in the dialog. A settings record is read by document name, sfSetプリンタ makes
 * it the current printer, and sfReSetプリンタ設定 goes back to the printer the record noted as current
 * before. The catalog of printers is a fake and prompts are recorded, so the results do not depend
 * on the machine's printers. The catalog, the current printer and the module values are shared by
 * the whole program, so tests put them back.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>
#include <optional>

#include "LocalDatabase.h"
#include "UiTestSupport.h"
#include "client/context/ui/Mプリンタ.h"
#include "client/context/ui/PrinterCatalog.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/CommonDialogs.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/report/CurrentPrinter.h"
#include "runtime/report/PdfOutput.h"
#include "runtime/vb/Convert.h"
#include "tests/support/widgets/ScriptedServices.h"

namespace {

const QString kLaser = u"Office Laser"_qs;
// The apostrophe puts the quoting to the test wherever the name is stored or looked up.
const QString kKaimo = u"Kaimo's Printer"_qs;

// Two printers with papers and bins of their own.
class TwoPrinters : public PrinterCatalog {
public:
    // The list is a public member, so a test can take a printer away in the middle of its run.
    QStringList printerNames() const override { return names; }
    QList<PrinterChoice> papers(const QString& printer) const override {
        // A4 appears twice, with codes 9 and 70, for the test that a name is listed once with its
        // first code.
        if (printer == kLaser) return {{u"A4"_qs, 9}, {u"B5"_qs, 13}, {u"A3"_qs, 8}, {u"A4"_qs, 70}};
        // Code 9 is shared with the other printer, while 8 is missing here. This gives one paper
        // that survives a change of printer and one that does not.
        if (printer == kKaimo) return {{u"A4"_qs, 9}, {u"Letter"_qs, 1}};
        return {};
    }
    // The two printers have no bin code in common, so a bin chosen for one never fits the other.
    QList<PrinterChoice> bins(const QString& printer) const override {
        if (printer == kLaser) return {{u"上段"_qs, 1}, {u"手差し"_qs, 4}};
        if (printer == kKaimo) return {{u"自動選択"_qs, 7}};
        return {};
    }
    QStringList names{kLaser, kKaimo};
};

class PrinterSettings : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        gDataBase.DataBaseNo = 1;
        catalog = std::make_shared<TwoPrinters>();
        // The catalog goes in before the current printer is set, so that the test printers are the
        // known ones from then on.
        setPrinterCatalog(catalog);
        report::PrinterSetup laser;
        laser.プリンタ名 = kLaser;
        report::setCurrentPrinter(laser);  // A4, portrait, bin 1
        systemDefault = QPrinterInfo::defaultPrinterName();
    }
    void TearDown() override {
        // Takes the fake catalog out and resets the current printer, so that neither reaches a
        // later test.
        setPrinterCatalog(nullptr);
        report::setCurrentPrinter({});
        EXPECT_EQ(QPrinterInfo::defaultPrinterName(), systemDefault);  // never changed
    }
    // Size, orientation and bin have the same type, so swapped arguments would compile without a
    // word. Orientation 1 is portrait and 2 landscape. The four margins, in twips, differ from one
    // another so that a mix-up between sides shows.
    static プリンタ設定DataType document(const QString& printer, int16_t size, int16_t orientation,
                                         int16_t bin) {
        プリンタ設定DataType s;
        s.プリンタ名 = printer;
        s.サイズ = size;
        s.印刷の向き = orientation;
        s.給紙方法 = bin;
        s.Topマージン = 720;
        s.Leftマージン = 360;
        s.Bottomマージン = 100;
        s.Rightマージン = 200;
        return s;
    }
    static int rowsOf(const QString& document) {
        // Apostrophes are doubled for the SQL literal: O'Brien becomes O''Brien. The work is done
        // on a copy, since replace() changes the string it is called on.
        auto rst = gLocalConnection->execute(u"SELECT Count(*) FROM T_印刷の設定 WHERE 文書名 = '"_qs +
                                             QString(document).replace(u"'"_qs, u"''"_qs) + u"'"_qs);
        return vb::CLng(rst->value(0));
    }

    LocalDatabase local;
    forms::ScriptedServices services;
    std::shared_ptr<TwoPrinters> catalog;
    QString systemDefault;
};

TEST_F(PrinterSettings, ADocumentWithoutRowHasDefaultsAndNoPrinter) {
    // The read succeeds without a row and fills in defaults: paper 9, portrait, bin 1, and 1440
    // twips, one inch, at the top and left. The printer name stays empty, which is how a caller
    // can tell.
    プリンタ設定DataType s;
    ASSERT_EQ(sfGetFrontEndプリンタ設定(u"未登録の帳票"_qs, s), QString());
    EXPECT_EQ(s.プリンタ名, QString());
    EXPECT_EQ(s.サイズ, 9);
    EXPECT_EQ(s.印刷の向き, 1);
    EXPECT_EQ(s.給紙方法, 1);
    EXPECT_EQ(s.Topマージン, 1440);
    EXPECT_EQ(s.Leftマージン, 1440);
    EXPECT_EQ(s.Bottomマージン, 0);
    EXPECT_EQ(s.Rightマージン, 0);
    // The read also notes the printer current at that moment, which the restore after printing
    // relies on.
    EXPECT_EQ(s.現在のプリンタ名, kLaser);
    // An empty printer name is turned down with a message text, and the current printer stays as
    // it was.
    EXPECT_EQ(sfSetプリンタ(s), u"プリンターがありません"_qs);
    EXPECT_EQ(report::currentPrinter().プリンタ名, kLaser);
}

TEST_F(PrinterSettings, StoredOnceAndUpdatedWithApostrophesInTheNames) {
    const QString name = u"O'Brien様 請求書印刷"_qs;
    プリンタ設定DataType s = document(kKaimo, 1, 2, 7);
    ASSERT_EQ(sfSetFrontEndプリンタ設定(name, s), QString());
    s.Leftマージン = 500;
    // The second save finds the row of the first by its name, so one row remains and it holds the
    // new left margin.
    ASSERT_EQ(sfSetFrontEndプリンタ設定(name, s), QString());
    EXPECT_EQ(rowsOf(name), 1);
    プリンタ設定DataType read;
    ASSERT_EQ(sfGetFrontEndプリンタ設定(name, read), QString());
    EXPECT_EQ(read.プリンタ名, kKaimo);
    EXPECT_EQ(read.サイズ, 1);
    EXPECT_EQ(read.印刷の向き, 2);
    EXPECT_EQ(read.給紙方法, 7);
    EXPECT_EQ(read.Leftマージン, 500);
    EXPECT_EQ(read.Topマージン, 720);
}

TEST_F(PrinterSettings, TheDocumentsSettingsReachThePrintJobAndAreRestoredAfterwards) {
    ASSERT_EQ(sfSetFrontEndプリンタ設定(u"試算表印刷"_qs, document(kKaimo, 1, 2, 7)), QString());
    プリンタ設定DataType s;
    // Must come before sfSetプリンタ: this read notes the laser printer as current, and after the
    // switch it would note the wrong one.
    ASSERT_EQ(sfGetFrontEndプリンタ設定(u"試算表印刷"_qs, s), QString());
    ASSERT_EQ(sfSetプリンタ(s), QString());
    // A copy, so the job keeps these settings for the checks below whatever becomes current later.
    const report::PrinterSetup job = report::currentPrinter();
    EXPECT_EQ(job.プリンタ名, kKaimo);
    EXPECT_EQ(job.サイズ, 1);
    EXPECT_EQ(job.印刷の向き, 2);
    EXPECT_EQ(job.給紙方法, 7);
    EXPECT_EQ(job.Topマージン, 720);
    EXPECT_EQ(job.Leftマージン, 360);

    // A print job laid out with them (to PDF here, where the device needs no printer).
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    ASSERT_EQ(report::applyPrinterSetup(job, printer), QString());
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter);
    // 360 twips at 20 to the point are 18 points.
    EXPECT_NEAR(printer.pageLayout().margins(QPageLayout::Point).left(), 18.0, 0.01);

    // The record still carries the name noted when it was read, and the paper and orientation go
    // back along with the printer.
    ASSERT_EQ(sfReSetプリンタ設定(s), QString());
    EXPECT_EQ(report::currentPrinter().プリンタ名, kLaser);
    EXPECT_EQ(report::currentPrinter().印刷の向き, 1);
    EXPECT_EQ(report::currentPrinter().サイズ, 9);
}

TEST_F(PrinterSettings, APaperThePrinterDoesNotTakeIsReadBackAsThePrintersOwn) {
    プリンタ設定DataType s = document(kKaimo, 8, 1, 4);  // A3 and 手差し: this printer has neither
    // The record was built by hand and not read, so the printer to go back to is filled in here.
    s.現在のプリンタ名 = kLaser;
    ASSERT_EQ(sfSetプリンタ(s), QString());
    // The record is corrected in place: paper 8 becomes 9 and bin 4 becomes 7, both of which this
    // printer lists. The caller sees what will really be used.
    EXPECT_EQ(s.サイズ, 9);
    EXPECT_EQ(s.給紙方法, 7);
    EXPECT_EQ(report::currentPrinter().サイズ, 9);
}

// A document whose printer the system does not have prints on the program's PDF output after a
// notice; the record then names the printer taken. A restore to a printer gone since takes the PDF
// output without a word: nothing is printed there.
TEST_F(PrinterSettings, APrinterTheSystemDoesNotHaveGivesWayToThePdfOutput) {
    プリンタ設定DataType s = document(u"Gone"_qs, 8, 2, 4);
    ASSERT_EQ(sfSetプリンタ(s), QString());
    EXPECT_EQ(services.prompts(),
              std::vector<QString>{u"プリンター「Gone」が見つかりません。PDFファイルに出力します。"_qs});
    EXPECT_EQ(report::currentPrinter().プリンタ名, report::kPdfPrinter);
    EXPECT_EQ(report::currentPrinter().サイズ, 8) << "the PDF output takes A3";
    EXPECT_EQ(report::currentPrinter().印刷の向き, 2);
    EXPECT_EQ(s.プリンタ名, report::kPdfPrinter);
    // The bin number stays as the document had it, unlike with a real printer that lacks the bin.
    EXPECT_EQ(s.給紙方法, 4);

    // Cleared so that the last check of the test sees just the prompts of its second half.
    services.messages.clear();
    s = document(kKaimo, 9, 1, 7);
    s.現在のプリンタ名 = kLaser;
    ASSERT_EQ(sfSetプリンタ(s), QString());
    // Removed after the switch, so the record names a printer to go back to that the catalog no
    // longer lists.
    catalog->names.removeAll(kLaser);  // taken away meanwhile
    EXPECT_EQ(sfReSetプリンタ設定(s), QString());
    EXPECT_EQ(report::currentPrinter().プリンタ名, report::kPdfPrinter);
    EXPECT_TRUE(services.prompts().empty());
}

TEST_F(PrinterSettings, ListsHoldEachNameOnceWithItsFirstCode) {
    forms::ComboBox papers;
    // Without a printer name the list is that of the current printer, whose four papers make three
    // entries because A4 comes twice. The code 9 is kept and 70 dropped.
    ASSERT_TRUE(sf用紙サイズリスト(&papers));
    ASSERT_EQ(papers.listCount(), 3);
    EXPECT_EQ(papers.itemText(0), u"A4"_qs);
    EXPECT_EQ(papers.itemData(0), 9);
    // A printer without papers gives false and a prompt.
    EXPECT_FALSE(sf用紙サイズリスト(&papers, u"Gone"_qs));
    EXPECT_EQ(services.prompts(), std::vector<QString>{u"エラー発生"_qs});
}

// ---- The dialog --------------------------------------------------------------------------------

// A print-setup dialog answered by script: cancelled until a choice is given.
class ScriptedPrintSetup : public forms::PrintSetupService {
public:
    bool choose(forms::PrintSetup& setup) override {
        // Recorded before the answer overwrites it, so a test can see what the dialog was opened
        // with.
        offered.push_back(setup);
        if (!choice) return false;
        setup = *choice;
        return true;
    }
    std::optional<forms::PrintSetup> choice;
    std::vector<forms::PrintSetup> offered;
};

TEST_F(PrinterSettings, ThePrintSetupDialogFillsTheModuleValuesOnlyWhenConfirmed) {
    auto dialog = std::make_shared<ScriptedPrintSetup>();
    const auto previous = forms::setPrintSetupService(dialog);
    // An empty module name makes the first opening start from the current printer. The zeros let
    // the checks tell an untouched value from one that was filled in.
    gプリンタ名.clear();
    g印刷サイズ = 0;
    g印刷の向き = 0;
    g給紙方法 = 0;
    // Cancelled: it started from the current printer and nothing changes.
    EXPECT_EQ(sfCommonDialogプリンタ設定(), QString());
    ASSERT_EQ(dialog->offered.size(), 1u);
    EXPECT_EQ(dialog->offered[0].printerName, kLaser);
    EXPECT_EQ(dialog->offered[0].paperSize, 9);
    EXPECT_EQ(gプリンタ名, QString());
    EXPECT_EQ(g印刷の向き, 0);
    // The fields are printer, paper, orientation and bin. This printer lists neither paper 8 nor
    // bin 4, yet the module values take the answer as given.
    dialog->choice = forms::PrintSetup{kKaimo, 8, 2, 4};
    EXPECT_EQ(sfCommonDialogプリンタ設定(), QString());
    EXPECT_EQ(gプリンタ名, kKaimo);
    EXPECT_EQ(g印刷サイズ, 8);
    EXPECT_EQ(g印刷の向き, 2);
    EXPECT_EQ(g給紙方法, 4);
    // The next opening starts from the module values; the current printer is left as it was.
    dialog->choice.reset();
    sfCommonDialogプリンタ設定();
    // Index 2 is the third opening, after the cancelled and the confirmed one.
    EXPECT_EQ(dialog->offered[2].printerName, kKaimo);
    EXPECT_EQ(report::currentPrinter().プリンタ名, kLaser);
    // The module name outlives the test and would otherwise be the starting point of the next
    // opening.
    gプリンタ名.clear();
    forms::setPrintSetupService(previous);
}

class PrinterDialog : public PrinterSettings {
protected:
    void open(const QString& document = u"試算表印刷"_qs) {
        dialog = new frmプリンタの設定;
        // The dialog deletes itself when it unloads, which turns the QPointer null. Tests must not
        // touch its controls after that.
        dialog->setDestroyOnUnload(true);
        dialog->setCaption(u"試算表印刷設定"_qs);
        // The document name has to be set before the dialog is shown, as it decides which stored
        // row fills the controls.
        dialog->set伝票名(document);
        dialog->Out.connect([this] { ++outs; });
        dialog->showForm();
        dialog->activateWindow();
        static_cast<void>(QTest::qWaitForWindowActive(dialog));  // a dialog that refused to open is not shown
        QCoreApplication::processEvents();
    }
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    QPointer<frmプリンタの設定> dialog;
    // Counts how often Out was raised: once for cancelling, twice for a confirmed change.
    int outs = 0;
};

// The document's own row is shown, not the printer a document printed last left current.
TEST_F(PrinterDialog, ShowsTheDocumentsOwnRow) {
    ASSERT_EQ(sfSetFrontEndプリンタ設定(u"試算表印刷"_qs, document(kKaimo, 1, 2, 7)), QString());
    open();
    EXPECT_EQ(dialog->printerList()->listCount(), 3);  // the PDF output first
    // Row 0 is the PDF output and row 1 the laser printer, which is the current one, so 2 can come
    // just from the document's row.
    EXPECT_EQ(dialog->printerList()->listIndex(), 2) << "the document's printer, not the current one";
    EXPECT_EQ(dialog->paperList()->currentText(), u"Letter"_qs);
    EXPECT_EQ(dialog->binList()->currentText(), u"自動選択"_qs);
    EXPECT_EQ(dialog->orientation()->Value(), 2);
    // The margin boxes run left, top, bottom, right, which is not the order of the fields in the
    // record.
    EXPECT_EQ(dialog->margin(0)->Text(), u"360"_qs);
    EXPECT_EQ(dialog->margin(1)->Text(), u"720"_qs);
    EXPECT_EQ(dialog->margin(2)->Text(), u"100"_qs);
    EXPECT_EQ(dialog->margin(3)->Text(), u"200"_qs);
    renderPng(dialog, u"printer-settings"_qs);
    click(dialog->cancelButton());
    EXPECT_TRUE(closed(dialog));
    EXPECT_EQ(outs, 1);
}

// A document without a row of its own starts from the current printer.
TEST_F(PrinterDialog, WithoutARowTheCurrentPrinterIsShown) {
    open(u"未登録の帳票"_qs);
    // Row 1 is the current laser printer. The read gives such a document no printer name, and the
    // dialog fills the gap without a prompt.
    EXPECT_EQ(dialog->printerList()->listIndex(), 1);
    EXPECT_EQ(dialog->paperList()->currentText(), u"A4"_qs);
    EXPECT_EQ(dialog->binList()->currentText(), u"上段"_qs);
    EXPECT_TRUE(services.prompts().empty());
}

// A stored printer the system no longer has is named; the PDF output stands in, its papers and bins
// listed and the document's paper, bin and margins chosen.
TEST_F(PrinterDialog, AStoredPrinterThatIsGoneIsNamedAndThePdfOutputsListsAreFilled) {
    ASSERT_EQ(sfSetFrontEndプリンタ設定(u"試算表印刷"_qs, document(u"Removed Printer"_qs, 9, 1, 1)),
              QString());
    report::PrinterSetup gone;
    gone.プリンタ名 = u"Removed Printer"_qs;
    // The missing printer is made the current one too, so the dialog cannot fall back on that.
    report::setCurrentPrinter(gone);
    open();
    ASSERT_TRUE(dialog && dialog->isVisible());
    EXPECT_EQ(
        services.prompts(),
        std::vector<QString>{u"プリンター「Removed Printer」が見つかりません。PDFファイルに出力します。"_qs});
    EXPECT_EQ(dialog->printerList()->listIndex(), 0);
    EXPECT_EQ(dialog->printerList()->itemText(0), report::kPdfPrinter);
    // A lower bound, because the fake catalog has no papers for this output and the list comes
    // from elsewhere.
    EXPECT_GE(dialog->paperList()->listCount(), 5);
    EXPECT_EQ(dialog->paperList()->currentText(), u"A4"_qs);
    EXPECT_GE(dialog->binList()->listCount(), 1);
    EXPECT_EQ(dialog->binList()->currentText(), u"上段"_qs);
    EXPECT_EQ(dialog->margin(1)->Text(), u"720"_qs);
    renderPng(dialog, u"printer-settings-gone"_qs);
}

TEST_F(PrinterDialog, OkAppliesAndStoresTheChoice) {
    open();
    auto* list = dialog->printerList();
    // The click goes to the viewport, which receives a list's mouse events, at the middle of the
    // third row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    ASSERT_EQ(list->listIndex(), 2);
    EXPECT_EQ(dialog->paperList()->listCount(), 2);  // the new printer's papers
    // Paper 9 exists on both printers, so the choice of paper survives the change.
    EXPECT_EQ(dialog->paperList()->currentText(), u"A4"_qs);
    EXPECT_EQ(dialog->binList()->listIndex(), -1);  // bin 1 is none of its bins
    // Confirming with no bin chosen gives a prompt and leaves the dialog open, with nothing closed
    // or lost.
    click(dialog->okButton());
    EXPECT_EQ(services.prompts(), std::vector<QString>{u"設定が完全ではありません"_qs});
    EXPECT_TRUE(dialog);

    dialog->binList()->setFocus();
    // With no row selected, the first Down picks the first bin.
    QTest::keyClick(dialog->binList(), Qt::Key_Down);
    ASSERT_EQ(dialog->binList()->currentText(), u"自動選択"_qs);
    dialog->paperList()->setFocus();
    QTest::keyClick(dialog->paperList(), Qt::Key_Down);
    ASSERT_EQ(dialog->paperList()->currentText(), u"Letter"_qs);
    click(dialog->orientation()->Label2(1));  // the second option, 横
    ASSERT_EQ(dialog->orientation()->Value(), 2);
    QLineEdit* right = dialog->margin(3)->Text1();
    right->setFocus();
    // Selects the old number so that the typed digits replace it instead of being added to it.
    right->selectAll();
    QTest::keyClicks(right, u"700"_qs);
    // Texts the box may hold otherwise: the leading number, halves to the even neighbour.
    dialog->margin(0)->Text(u"12.5"_qs);
    dialog->margin(1)->Text(u"720"_qs);
    dialog->margin(2)->Text(u"余白"_qs);
    click(dialog->okButton());
    EXPECT_TRUE(closed(dialog));
    EXPECT_EQ(outs, 2);  // stored, then closed

    プリンタ設定DataType stored;
    // Reads the row back through the same function the printing uses, so the checks see what a
    // later print job would get.
    ASSERT_EQ(sfGetFrontEndプリンタ設定(u"試算表印刷"_qs, stored), QString());
    EXPECT_EQ(stored.プリンタ名, kKaimo);
    EXPECT_EQ(stored.サイズ, 1);
    EXPECT_EQ(stored.給紙方法, 7);
    EXPECT_EQ(stored.印刷の向き, 2);
    EXPECT_EQ(stored.Leftマージン, 12);
    EXPECT_EQ(stored.Topマージン, 720);
    EXPECT_EQ(stored.Bottomマージン, 0);
    EXPECT_EQ(stored.Rightマージン, 700);
    EXPECT_EQ(report::currentPrinter().プリンタ名, kKaimo);
    EXPECT_EQ(report::currentPrinter().印刷の向き, 2);
    // The window's place is kept under the caption the screen gave it.
    gRstForm位置->moveFirst();
    EXPECT_EQ(vb::CStr(gRstForm位置->value(u"FormName"_qs)), u"試算表印刷設定"_qs);
}

// Without any printer the dialog offers the program's PDF output and its papers.
TEST_F(PrinterDialog, WithoutPrintersThePdfOutputIsOffered) {
    // Without names in the catalog and with the current printer reset, the dialog has no printer
    // to start from but its own PDF entry.
    catalog->names.clear();
    report::setCurrentPrinter({});
    open();
    ASSERT_TRUE(dialog && dialog->isVisible());
    EXPECT_TRUE(services.prompts().empty());
    auto* list = dialog->printerList();
    ASSERT_EQ(list->listCount(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(list->itemText(0), report::kPdfPrinter);
    EXPECT_GE(dialog->paperList()->listCount(), 5);
    EXPECT_EQ(dialog->paperList()->itemText(0), u"A4"_qs);
    EXPECT_EQ(dialog->paperList()->currentText(), u"A4"_qs);
    EXPECT_EQ(dialog->binList()->currentText(), u"上段"_qs) << "the stored bin";
    renderPng(dialog, u"printer-settings-pdf"_qs);
}

}  // namespace
