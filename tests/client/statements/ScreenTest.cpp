// The financial-statements screen on the golden company, driven by keys and mouse clicks offscreen.
#include <QApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>

#include "client/context/ui/PrinterCatalog.h"
#include "client/reports/statements/ui/Report決算書.h"
#include "client/reports/statements/ui/frm決算書問い合わせ.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/SSTab.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/TreeView.h"
#include "runtime/report/CurrentPrinter.h"
#include "runtime/report/PreviewWindow.h"
#include "tests/client/statements/StatementsFixture.h"
#include "tests/runtime/report/PdfText.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedServices.h"
#include "tests/support/widgets/TestApp.h"

namespace {

class OnePrinter : public PrinterCatalog {
public:
    QStringList printerNames() const override { return {u"Kaimo's Printer"_qs}; }
    QList<PrinterChoice> papers(const QString&) const override { return {{u"A4"_qs, 9}}; }
    QList<PrinterChoice> bins(const QString&) const override { return {{u"自動選択"_qs, 7}}; }
};

// How many lines of a page read exactly the text.
int linesReading(const QString& page, const QString& text) {
    int n = 0;
    for (const QString& line : page.split(u'\n')) n += PdfText::withoutBlanks(line) == text;
    return n;
}

// The headings of a balance sheet page and an income statement page, each printed once.
void expectEachHeadingOnce(const QString& sheet, const QString& income) {
    for (const QString& heading : {u"資産の部"_qs, u"負債・資本の部"_qs, u"負債の部"_qs, u"資本の部"_qs})
        EXPECT_EQ(linesReading(sheet, heading), 1) << qPrintable(heading) << qPrintable(sheet);
    for (const QString& heading : {u"経常損益の部"_qs, u"営業損益の部"_qs, u"営業外損益の部"_qs,
                                   u"特別損益の部"_qs, u"当期未処分利益の計算"_qs})
        EXPECT_EQ(linesReading(income, heading), 1) << qPrintable(heading) << qPrintable(income);
}

class ScreenTest : public StatementsTest {
public:
    void SetUp() override {
        testApp();
        StatementsTest::SetUp();
        for (auto [rst, table] :
             {std::pair{&gRstForm位置, u"T_Form位置"_qs}, {&gRstFormControl値, u"T_FormControl値"_qs}}) {
            *rst = std::make_shared<ado::Recordset>();
            (*rst)->open(QStringLiteral("SELECT %1.* From %1;").arg(table), gLocalConnection,
                         ado::adOpenKeyset, ado::adLockOptimistic);
        }
        setPrinterCatalog(std::make_shared<OnePrinter>());
    }
    void TearDown() override {
        if (form) form->unload();
        delete form;
        setPrinterCatalog(nullptr);
        report::setCurrentPrinter({});
        gRstForm位置.reset();
        gRstFormControl値.reset();
        StatementsTest::TearDown();
    }
    void withPrinter() {
        プリンタ設定DataType stored;
        stored.プリンタ名 = u"Kaimo's Printer"_qs;
        stored.サイズ = 9;
        stored.印刷の向き = 1;
        stored.給紙方法 = 7;
        stored.Topマージン = 720;
        stored.Leftマージン = 600;
        ASSERT_EQ(sfSetFrontEndプリンタ設定(frm決算書問い合わせ::k文書名, stored), QString());
    }
    void open() {
        form = new frm決算書問い合わせ;
        form->showForm();
        form->activateWindow();
        QApplication::processEvents();
    }
    void click(garvent::ControlCmdButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Chooses option n (from 1) of a group by a click on its caption.
    void choose(ravisco::ControlSPOption* group, int n) {
        QTest::mouseClick(group->Label2(n - 1), Qt::LeftButton);
    }
    // Types into a box as a person does: click into it, select what it holds, type.
    void type(lumeno::SuperTB* box, const QString& text) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
    }
    QString amount(int n) { return form->amountBox(n)->Text(); }

    forms::ScriptedServices services;
    frm決算書問い合わせ* form = nullptr;
};

// Line 13 "未確定": typed amounts update lines 14 and 16 only, both buttons stay disabled.
TEST_F(ScreenTest, TotalsWhileUndecided) {
    open();
    form->tabs()->setCurrentIndex(2);
    type(form->amountBox(0), u"100"_qs);
    type(form->amountBox(5), u"300"_qs);
    EXPECT_EQ(amount(14), u"100"_qs);
    EXPECT_EQ(amount(16), u"300"_qs);
    EXPECT_EQ(amount(13), u"未確定"_qs);
    EXPECT_EQ(amount(15), u"未確定"_qs);
    EXPECT_FALSE(form->button(4)->Enabled());
    EXPECT_FALSE(form->button(5)->Enabled());
    screenshot::save(*form, u"statements_appropriation_undecided"_qs);
}

// 表示 with the proposal: the run stops on tab 3 with line 13 = the run's unappropriated profit;
// 500/100/50/300 give 150/650/300/350; a tab click keeps tab 3; 登録 / 続行 stores the lines and shows
// the report with the proposal; the report's close ends the run.
TEST_F(ScreenTest, RunStopsForTheProposalAndPrints) {
    withPrinter();
    open();
    form->option(4)->Value(1);
    click(form->button(1));
    ASSERT_TRUE(services.prompts().empty()) << qPrintable(services.prompts().front());
    EXPECT_TRUE(form->利益処分入力中());
    EXPECT_EQ(form->tabs()->currentIndex(), 2);
    EXPECT_FALSE(form->commandFrame()->isVisible());
    EXPECT_EQ(vb::Val(amount(13)), g主科目40007残高);
    form->tabs()->setCurrentIndex(0);
    EXPECT_EQ(form->tabs()->currentIndex(), 2) << "tab 3 stays while the run waits";

    form->amountBox(13)->Text(u"500"_qs);  // the figures of the example
    type(form->amountBox(0), u"100"_qs);
    type(form->amountBox(1), u"50"_qs);
    type(form->amountBox(5), u"300"_qs);
    EXPECT_EQ(vb::Val(amount(14)), 150);
    EXPECT_EQ(vb::Val(amount(15)), 650);
    EXPECT_EQ(vb::Val(amount(16)), 300);
    EXPECT_EQ(vb::Val(amount(17)), 350);
    EXPECT_TRUE(form->button(4)->Enabled());
    type(form->amountBox(6), u"500"_qs);
    EXPECT_EQ(vb::Val(amount(17)), -150) << "a negative carry shows as the negative amount";
    type(form->amountBox(6), u"0"_qs);
    EXPECT_EQ(vb::Val(amount(17)), 350);
    screenshot::save(*form, u"statements_appropriation_step"_qs);

    click(form->button(4));
    ASSERT_TRUE(services.prompts().empty()) << qPrintable(services.prompts().front());
    EXPECT_FALSE(form->利益処分入力中());
    EXPECT_TRUE(form->commandFrame()->isVisible());
    EXPECT_TRUE(form->表示中());
    EXPECT_EQ(vb::CDbl(company.scalar(u"SELECT 金額 FROM T_決算利益処分 WHERE [No] = 17"_qs)), 350);
    EXPECT_EQ(count(u"決算の部No = 9"_qs), 8);  // lines 0, 1 and 5 and the five totals
    ASSERT_NE(form->report(), nullptr);
    EXPECT_EQ(form->report()->topMargin, 720);
    EXPECT_EQ(form->report()->leftMargin, 600);
    EXPECT_EQ(form->report()->pageCount(), 4);  // cover, balance sheet, income, proposal
    const QString path = QDir(localDir.path()).filePath(u"run.pdf"_qs);
    form->report()->exportPdf(path);
    const PdfText pdf = PdfText::read(path);
    ASSERT_EQ(pdf.pageCount, 4);
    expectEachHeadingOnce(pdf.rawPages[1], pdf.rawPages[2]);
    for (const QString& text : {u"利益処分案"_qs, u"別途積立金取崩額100"_qs, u"利益準備金300"_qs,
                                u"当期未処分利益500"_qs, u"合計650"_qs, u"次期繰越利益350"_qs})
        EXPECT_TRUE(pdf.pages[3].contains(text)) << qPrintable(text) << qPrintable(pdf.pages[3]);

    click(form->button(1));
    EXPECT_TRUE(form->表示中()) << "a second 表示 starts nothing while the report is open";
    form->report()->hide();
}

// キャンセル in the appropriation step ends the run with line 13 back to "未確定".
TEST_F(ScreenTest, CancelInTheProposalStep) {
    withPrinter();
    open();
    form->option(4)->Value(1);
    click(form->button(1));
    ASSERT_TRUE(form->利益処分入力中());
    click(form->button(5));
    EXPECT_FALSE(form->利益処分入力中());
    EXPECT_FALSE(form->表示中());
    EXPECT_EQ(amount(13), u"未確定"_qs);
    EXPECT_TRUE(form->commandFrame()->isVisible());
}

// Without a printer for the document nothing starts; with no data the screen stays open and keeps
// what was typed.
TEST_F(ScreenTest, NoPrinterAndNoData) {
    gLocalConnection->execute(u"UPDATE T_印刷の設定 SET プリンタ名 = '' WHERE 文書名 = '決算書印刷'"_qs);
    open();
    click(form->button(1));
    EXPECT_EQ(services.prompts(), std::vector<QString>{u"プリンターがありません"_qs});
    EXPECT_FALSE(form->表示中());

    withPrinter();
    choose(form->option(0), 2);  // departments 7 to 9: none
    type(form->departmentBox(0), u"7"_qs);
    type(form->departmentBox(1), u"9"_qs);
    form->noteBox(1)->setPlainText(u"入力中の注記"_qs);
    click(form->button(1));
    EXPECT_EQ(services.prompts().back(), u"対象データはありません"_qs)
        << qPrintable(services.prompts().back());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->表示中());
    EXPECT_EQ(form->noteBox(1)->toPlainText(), u"入力中の注記"_qs);
    EXPECT_EQ(form->departmentBox(1)->Text(), u"9"_qs);
}

// Notes saved by 登録 and put back by キャンセル; the company details saved by their 登録.
TEST_F(ScreenTest, NotesAndCompanyDetails) {
    open();
    form->tabs()->setCurrentIndex(1);
    form->noteBox(1)->setPlainText(u"貸借の注記"_qs);
    click(form->button(0));
    EXPECT_EQ(vb::CStr(company.scalar(u"SELECT 注記 FROM T_決算注記 WHERE [No] = 1"_qs)), u"貸借の注記"_qs);
    form->noteBox(1)->setPlainText(u"書きかけ"_qs);
    click(form->button(2));
    EXPECT_EQ(form->noteBox(1)->toPlainText(), u"貸借の注記"_qs);

    form->companyBox(0)->setText(u"O'Neil商事"_qs);
    click(form->button(7));
    EXPECT_EQ(vb::CStr(company.scalar(u"SELECT 決算書会社名 FROM T_会社情報"_qs)), u"O'Neil商事"_qs);
    EXPECT_EQ(g決算書会社名, u"O'Neil商事"_qs);
    screenshot::save(*form, u"statements_notes"_qs);
}

// The conditions tab for a company with departments: 部門 shows the range boxes, グループ the tree,
// and both hide and disable the appropriation option.
TEST_F(ScreenTest, TargetChoices) {
    open();
    ASSERT_EQ(g会社.部門設定, 1);
    screenshot::save(*form, u"statements_conditions_company"_qs);
    choose(form->option(0), 2);
    EXPECT_TRUE(form->departmentBox(0)->isVisible());
    EXPECT_FALSE(form->option(4)->isVisible());
    EXPECT_FALSE(form->option(4)->Enabled());
    type(form->departmentBox(0), u"3"_qs);
    screenshot::save(*form, u"statements_conditions_departments"_qs);
    // The space bar calls the picker up on the typed department; leaving it puts its choice in the box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(form->picker(0)->isVisible());
    EXPECT_EQ(form->picker(0)->currentIndex(), 1);
    form->picker(0)->hidePopup();
    screenshot::save(*form, u"statements_department_picker"_qs);
    form->activateWindow();
    QApplication::processEvents();
    form->picker(0)->setCurrentIndex(2);
    type(form->departmentBox(1), u"4"_qs);
    EXPECT_FALSE(form->picker(0)->isVisible());
    EXPECT_EQ(form->departmentBox(0)->Text(), u"4"_qs);
    choose(form->option(0), 1);
    EXPECT_TRUE(form->option(4)->Enabled());
    EXPECT_FALSE(form->departmentBox(0)->isVisible());
}

// 部門 with the proposal asked for: no appropriation step; each department of the range prints its
// statements under its name.
TEST_F(ScreenTest, DepartmentsHaveNoProposalStep) {
    withPrinter();
    open();
    form->option(4)->Value(1);
    choose(form->option(0), 2);
    type(form->departmentBox(0), u"3"_qs);
    type(form->departmentBox(1), u"4"_qs);
    click(form->button(1));
    ASSERT_TRUE(services.prompts().empty()) << qPrintable(services.prompts().front());
    EXPECT_FALSE(form->利益処分入力中());
    ASSERT_NE(form->report(), nullptr);
    EXPECT_TRUE(form->表示中());
    EXPECT_EQ(count(u"決算の部No = 9"_qs), 0);
    const QString path = QDir(localDir.path()).filePath(u"departments.pdf"_qs);
    form->report()->exportPdf(path);
    const PdfText pdf = PdfText::read(path);
    ASSERT_EQ(pdf.pageCount, 5);  // the cover, then two statements for each of 東店 and 西店
    EXPECT_TRUE(pdf.pages[1].contains(u"【東店】"_qs));
    EXPECT_TRUE(pdf.pages[3].contains(u"【西店】"_qs));
    for (int sheet : {1, 3}) expectEachHeadingOnce(pdf.rawPages[sheet], pdf.rawPages[sheet + 1]);
    form->report()->hide();
}

// The screen closed and gone while its preview stays (hidden) to the program's end: the preview's
// closing then reaches nothing of the screen.
TEST_F(ScreenTest, PreviewClosedAfterTheScreenIsGone) {
    withPrinter();
    open();
    form->option(4)->Value(2);
    click(form->button(1));
    ASSERT_TRUE(services.prompts().empty()) << qPrintable(services.prompts().front());
    ASSERT_NE(form->report(), nullptr);
    const std::shared_ptr<report::Report> shown = form->report()->shared_from_this();
    auto* report = static_cast<Report決算書*>(shown.get());
    ASSERT_TRUE(form->unload());
    delete form;
    form = nullptr;
    EXPECT_FALSE(report->Rclose.isConnected()) << "the report's end would write into the gone screen";
    for (QWidget* window : QApplication::allWidgets())
        if (auto* preview = qobject_cast<report::PreviewWindow*>(window)) preview->close();
    QApplication::processEvents();
}

// The conditions come back at the next opening; the choice of the notes tab does not.
TEST_F(ScreenTest, ConditionsRememberedAcrossOpenings) {
    open();
    choose(form->option(1), 2);
    choose(form->option(6), 2);
    form->tabs()->setCurrentIndex(1);
    choose(form->option(2), 3);
    form->tabs()->setCurrentIndex(0);
    ASSERT_TRUE(form->unload());
    delete form;
    form = nullptr;
    open();
    EXPECT_EQ(form->option(1)->Value(), 2);
    EXPECT_EQ(form->option(6)->Value(), 2);
    EXPECT_EQ(form->option(2)->Value(), 1);
}

// Statements without a printable block: "データがありません", nothing shown, the run over.
TEST_F(ScreenTest, NoPrintData) {
    withPrinter();
    gLocalConnection->execute(u"UPDATE T_科目分類 SET 【決算部】No = 0"_qs);
    open();
    form->option(4)->Value(2);
    click(form->button(1));
    EXPECT_EQ(services.prompts(), std::vector<QString>{u"データがありません"_qs});
    EXPECT_EQ(form->report(), nullptr);
    EXPECT_FALSE(form->表示中());
}

// グループ: the node clicked in the department tree decides the departments of the run (its two
// shops), and a group without department entries is refused.
TEST_F(ScreenTest, AGroupChosenInTheTreeRunsItsDepartments) {
    withPrinter();
    company.execute(
        u"INSERT INTO T_グループ (ID, 順番, グループ, 親の順番, PulasID, 名) VALUES (10, 1, 1, 0, 0, '店舗')"_qs);
    company.execute(
        u"INSERT INTO T_グループ (ID, 順番, グループ, 親の順番, PulasID, 名) VALUES (11, 2, 0, 1, 2, '東店')"_qs);
    company.execute(
        u"INSERT INTO T_グループ (ID, 順番, グループ, 親の順番, PulasID, 名) VALUES (12, 3, 0, 1, 3, '西店')"_qs);
    company.execute(
        u"INSERT INTO T_グループ (ID, 順番, グループ, 親の順番, PulasID, 名) VALUES (13, 4, 1, 0, 0, '空')"_qs);
    open();
    choose(form->option(0), 3);
    forms::TreeView* tree = form->findChild<forms::TreeView*>(u"TreeView部"_qs);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->isVisible());
    tree->NodeClick.raise(tree->nodes().item(u"4番"_qs));
    click(form->button(1));
    EXPECT_EQ(services.prompts(), std::vector<QString>{u"条件設定に不備があります"_qs});
    services.messages.clear();
    tree->NodeClick.raise(tree->nodes().item(u"1番"_qs));
    screenshot::save(*form, u"statements_conditions_group"_qs);
    click(form->button(1));
    ASSERT_TRUE(services.prompts().empty()) << qPrintable(services.prompts().front());
    ASSERT_NE(form->report(), nullptr);
    ASSERT_EQ(udt決算書条件.部門リスト.size(), 3u);
    EXPECT_EQ(vb::CLng(udt決算書条件.部門リスト[0]), 3);
    EXPECT_EQ(vb::CLng(udt決算書条件.部門リスト[1]), 4);
    EXPECT_TRUE(udt決算書条件.部門リスト[2].isEmpty());
    form->report()->hide();
}

}  // namespace
