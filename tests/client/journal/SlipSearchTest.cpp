// The slip search screen by keyboard and mouse, offscreen: start values, the condition record, the
// code fields and pick lists, and the commands with the slip screen as a double.
#include <QAbstractItemView>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "client/context/ui/Mプリンタ.h"
#include "client/context/ui/PrinterCatalog.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/context/ui/frm月選択からまで.h"
#include "client/journal/CB仕訳帳.h"
#include "client/journal/C進捗表示.h"
#include "client/journal/JournalScreenFixture.h"
#include "client/journal/frm仕訳帳.h"
#include "client/journal/frm伝票検索.h"
#include "client/slips/ui/C伝票印刷.h"
#include "client/slips/ui/Report仕訳伝票.h"
#include "common/ui/frmキャンセル.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/Twips.h"
#include "runtime/repeater/Records.h"
#include "runtime/report/CurrentPrinter.h"
#include "runtime/report/PreviewWindow.h"
#include "support/widgets/Screenshot.h"

namespace {

// Drives frm伝票検索 by simulated keys and clicks and checks what the operator would see. A test
// stores its slips if it needs some, opens the form, fills fields with type() and presses a
// button. It then looks at the fields, the global condition record udt伝票検索条件, the found ids in
// T_仕訳ID, the slip windows collected in opened, or the messages in services.prompts(). The
// messages add up within a test, so the expected counts grow from press to press.
class SlipSearch : public JournalScreenTest {
public:
    std::unique_ptr<frm伝票検索> open() {
        auto form = std::make_unique<frm伝票検索>();
        form->showForm();
        QApplication::processEvents();
        return form;
    }
    // Types into a code field as the operator does: focus, text, leaving key.
    static void type(frm伝票検索& form, int field, const QString& text) {
        // The field numbers used throughout: 0 and 1 departments, 2 and 3 main accounts, 4 and 5
        // sub-accounts, 6 description number, 7 and 8 amounts, 9 and 10 slip numbers, 11
        // description text. In the pairs the first is From and the second To.
        lumeno::SuperTB* box = form.field(field);
        box->setFocus();
        // Lets the field finish its reaction to the focus before the text is selected.
        QApplication::processEvents();
        // With the old text selected, the first key replaces it instead of adding to it.
        box->Text1()->selectAll();
        // keyClicks with an empty string sends no key at all, so emptying a field takes a Delete
        // on the selection.
        if (text.isEmpty())
            QTest::keyClick(box->Text1(), Qt::Key_Delete);
        else
            QTest::keyClicks(box->Text1(), text);
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    static bool hasFocus(QWidget* control) {
        // The account and date controls are made of inner widgets, and the focus sits on one of
        // those; a descendant therefore counts as the control itself.
        QWidget* f = focused();
        return f && (f == control || control->isAncestorOf(f));
    }
    // Two live slips of the year.
    void slips() {
        // Each slip brings one journal line, so a search without conditions finds two slips and
        // two journal rows.
        line(slip(3, QDate(2024, 6, 1)));
        line(slip(1, QDate(2024, 7, 2)));
    }
};

TEST_F(SlipSearch, StartsWithTheCompanysListsPeriodAndDepartments) {
    auto form = open();
    EXPECT_EQ(form->combo(0)->listCount(), 4);
    EXPECT_EQ(form->combo(0)->itemText(form->combo(0)->listIndex()), u"考慮しない"_qs);
    EXPECT_EQ(form->combo(1)->listCount(), 4);
    // The item data holds the type code, which is not the position in the list.
    EXPECT_EQ(form->combo(1)->itemData(2), 8);
    EXPECT_EQ(form->date(0)->MyDate(), u"2024/04/01"_qs);
    EXPECT_EQ(form->date(1)->MyDate(), u"2025/03/31"_qs);
    EXPECT_TRUE(form->field(0)->isVisible());
    EXPECT_FALSE(form->combo(2)->isVisible());
    EXPECT_FALSE(form->button(frm伝票検索::k伝票印刷)->Enabled());
    EXPECT_TRUE(hasFocus(form->button(frm伝票検索::k初期化)));
    const QImage picture = screenshot::save(*form, u"frm伝票検索"_qs);
    for (int index = 0; index < 8; ++index) {
        // The greyed caption is drawn in two shades; the focused one within its focus rectangle.
        if (index == frm伝票検索::k伝票印刷 || index == frm伝票検索::k初期化) continue;
        // Each caption shows whole in its button, in the screen's design font.
        garvent::ControlCmdButton* button = form->button(index);
        EXPECT_EQ(button->Font().family(), u"ＭＳ Ｐゴシック"_qs) << index;
        // The caption rectangle is in twips relative to its button, while the picture is in pixels
        // of the whole form; it is converted first and then moved by the button's place.
        const QRect label =
            forms::twipsToPixels(button->captionRect()).translated(button->mapTo(form.get(), QPoint()));
        const QRect ink =
            screenshot::inkBounds(picture, label, forms::oleToQColor(forms::syscolor::ButtonFace));
        // A caption cut off by its button would leave a smaller ink rectangle than the same text
        // drawn whole.
        EXPECT_EQ(ink.size(), screenshot::uncutInkSize(button->Caption(), button->Font())) << index;
    }
    form->unload();

    // The company settings are changed between the two forms, so the second one starts with them.
    g会社.中間決算 = 1;
    g会社.部門設定 = 2;
    auto other = open();
    ASSERT_EQ(other->combo(1)->listCount(), 5);
    EXPECT_EQ(other->combo(1)->itemText(3), u"3 中間決算仕訳"_qs);
    // The entry is labelled 3 but carries code 4, so the label must not be used as the code.
    EXPECT_EQ(other->combo(1)->itemData(3), 4);
    EXPECT_FALSE(other->field(0)->isVisible());
    EXPECT_FALSE(other->nameBox(1)->isVisible());
    screenshot::save(*other, u"frm伝票検索_無部門"_qs);
}

TEST_F(SlipSearch, TheRecordTakesTheFieldsInOrderAndNothingElse) {
    struct Case {
        const char16_t* from;
        const char16_t* to;
        vb::Variant low;
        vb::Variant high;
    };
    auto form = open();
    // One end alone stands for both (5 and blank give 5 to 5), a reversed pair is put in order (9
    // and 4 give 4 to 9), and two blanks stay Null.
    const Case numbers[] = {{u"5", u"", 5, 5}, {u"", u"3", 3, 3}, {u"9", u"4", 4, 9}, {u"", u"", {}, {}}};
    for (const Case& c : numbers) {
        type(*form, 9, QString::fromUtf16(c.from));
        type(*form, 10, QString::fromUtf16(c.to));
        // A previous user's ledger settings must not reach the search.
        udt伝票検索条件.個別表示 = 1;
        udt伝票検索条件.相手条件 = 1;
        udt伝票検索条件.部門リスト = {vb::Variant(1)};
        form->sf条件データ設定();
        const auto& r = udt伝票検索条件;
        // Null is mapped to -1 on both sides so that the expected and the actual value compare as
        // plain numbers.
        EXPECT_EQ(r.伝票番号From.isNull() ? -1 : vb::CLng(r.伝票番号From),
                  c.low.isEmpty() ? -1 : vb::CLng(c.low));
        EXPECT_EQ(r.伝票番号To.isNull() ? -1 : vb::CLng(r.伝票番号To),
                  c.high.isEmpty() ? -1 : vb::CLng(c.high));
        EXPECT_EQ(r.個別表示, 0);
        EXPECT_EQ(r.相手条件, 0);
        EXPECT_TRUE(r.部門リスト.empty());
    }
    // Amounts follow other rules than slip numbers: a From of 0 becomes Null, and 800 to 500 is
    // kept in the order entered.
    const Case amounts[] = {{u"0", u"500", {}, 500}, {u"800", u"500", 800, 500}};
    for (const Case& c : amounts) {
        type(*form, 7, QString::fromUtf16(c.from));
        type(*form, 8, QString::fromUtf16(c.to));
        form->sf条件データ設定();
        const auto& r = udt伝票検索条件;
        EXPECT_EQ(r.金額From.isNull() ? -1 : vb::CLng(r.金額From), c.low.isEmpty() ? -1 : vb::CLng(c.low));
        EXPECT_EQ(r.金額To.isNull() ? -1 : vb::CLng(r.金額To), vb::CLng(c.high));
    }
    // A main account entered in To alone stands for both ends, with its name.
    type(*form, 3, u"9001"_qs);
    form->sf条件データ設定();
    EXPECT_EQ(vb::CStr(udt伝票検索条件.主科目From), u"9001"_qs);
    EXPECT_EQ(vb::CStr(udt伝票検索条件.主科目To), u"9001"_qs);
    EXPECT_EQ(udt伝票検索条件.主科目名From, u"試験売上"_qs);
    EXPECT_EQ(udt伝票検索条件.主科目名To, u"試験売上"_qs);
    EXPECT_EQ(udt伝票検索条件.貸借選択, 1);
}

TEST_F(SlipSearch, CodeFieldsShowNamesKeepFromAndToInOrderAndMoveByKeys) {
    auto form = open();
    type(*form, 2, u"9002"_qs);
    EXPECT_EQ(form->nameBox(2)->text(), u"試験仕入"_qs);
    // The From code is copied into To, and the name beside To follows it.
    EXPECT_EQ(form->field(3)->Text(), u"9002"_qs);
    EXPECT_EQ(form->nameBox(3)->text(), u"試験仕入"_qs);
    type(*form, 4, u"7"_qs);
    EXPECT_EQ(form->nameBox(4)->text(), u"甲社"_qs);
    EXPECT_EQ(form->field(5)->Text(), u"7"_qs);
    // A department clears the accounts of its side.
    type(*form, 0, u"2"_qs);
    EXPECT_EQ(form->nameBox(0)->text(), u"支店"_qs);
    EXPECT_EQ(form->field(1)->Text(), u"2"_qs);
    // Both ends go blank, as the department was copied into To as well and each side clears its
    // own accounts.
    EXPECT_EQ(form->field(2)->Text(), QString());
    EXPECT_EQ(form->field(3)->Text(), QString());
    EXPECT_EQ(form->nameBox(4)->text(), QString());

    // Down in an empty main account jumps to the description number; its number adds the text.
    type(*form, 2, QString());
    QTest::keyClick(form->field(2)->Text1(), Qt::Key_Down);
    EXPECT_TRUE(hasFocus(form->field(6)));
    QTest::keyClicks(form->field(6)->Text1(), u"3"_qs);
    EXPECT_EQ(form->field(11)->Text(), u"家賃"_qs);
    type(*form, 6, u"3"_qs);
    // The number appends its text on each entry, so the same number twice gives the text twice.
    EXPECT_EQ(form->field(11)->Text(), u"家賃家賃"_qs);

    // A sub-account field without its main account sends the focus there.
    form->field(5)->setFocus();
    QApplication::processEvents();
    // The department entered above emptied both main accounts. Field 5 belongs to the To side and
    // so goes back to field 3, not to field 2.
    EXPECT_TRUE(hasFocus(form->field(3)));
    screenshot::save(*form, u"frm伝票検索_科目"_qs);
}

TEST_F(SlipSearch, SpaceOpensThePickListAndTheChoiceGoesBackIntoTheField) {
    auto form = open();
    type(*form, 0, QString());
    QTest::keyClick(form->field(0)->Text1(), Qt::Key_Space);
    forms::ComboBox* list = form->combo(5);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->view()->isVisible());
    screenshot::save(*form, u"frm伝票検索_部門リスト"_qs);
    // Down moves the choice on to department 2, which the field must show at the end.
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Return);
    EXPECT_FALSE(list->view()->isVisible());
    // The first Return only closes the drop-down; this second one, on the list itself, takes the
    // choice over and hides the list.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(form->field(0)->Text(), u"2"_qs);
    EXPECT_EQ(form->nameBox(0)->text(), u"支店"_qs);
    // Moved on as if Right had been pressed (the window's focus child: the closed drop-down leaves the
    // offscreen window inactive).
    QWidget* next = form->focusWidget();
    EXPECT_TRUE(next && (next == form->field(1) || form->field(1)->isAncestorOf(next)));

    // Space in an amount field opens nothing and is refused; the description text takes it.
    type(*form, 7, QString());
    QTest::keyClick(form->field(7)->Text1(), Qt::Key_Space);
    EXPECT_FALSE(form->combo(5)->isVisible());
    EXPECT_FALSE(form->combo(8)->isVisible());
    EXPECT_EQ(form->field(7)->Text(), QString());
    type(*form, 11, u"uriage daikin"_qs);
    EXPECT_EQ(form->field(11)->Text(), u"uriage daikin"_qs);
}

TEST_F(SlipSearch, SlipDisplayOpensTheFoundSlipsAndReusesTheWindowBesideASearchWindow) {
    slips();
    auto form = open();
    QTest::keyClick(form->button(frm伝票検索::k伝票表示), Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0]->continuous);
    EXPECT_EQ(opened[0]->form()->caption(), u"連続検索中(部門)"_qs);
    // T_仕訳ID holds the ids of the slips found by the last search.
    EXPECT_EQ(count(u"T_仕訳ID"_qs), 2);
    EXPECT_EQ(form->statusText(), QString());
    EXPECT_TRUE(services.prompts().empty());

    // With the journal list's search window open, the continuous window reads the new slips.
    SlipScreenDouble searchWindow(u"検索中(部門)"_qs, false);
    type(*form, 9, u"2"_qs);
    QTest::keyClick(form->button(frm伝票検索::k伝票表示), Qt::Key_Return);
    // No second window is made; the one already open is told to read again.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->rereads, 1);
    // The count falls from 2 to 1, so a new search replaces the earlier ids instead of adding to
    // them.
    EXPECT_EQ(count(u"T_仕訳ID"_qs), 1);

    // Nothing found: the message, no window.
    type(*form, 9, u"99"_qs);
    QTest::keyClick(form->button(frm伝票検索::k伝票表示), Qt::Key_Return);
    ASSERT_EQ(services.prompts().size(), 1u);
    EXPECT_EQ(services.prompts()[0], u"対象データはありません"_qs);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(SlipSearch, JournalListOpensOnceAndKeepsTheScreenOpenUntilItCloses) {
    slips();
    auto form = open();
    QTest::keyClick(form->button(frm伝票検索::k仕訳表示), Qt::Key_Return);
    // A QPointer turns null when the window is deleted, so it can be held while the list closes.
    QPointer<frm仕訳帳> list = form->journalList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(form->journalListShown());
    EXPECT_EQ(list->caption(), u"仕訳帳"_qs);
    EXPECT_EQ(list->business()->rows()->count(), 2);
    QTest::keyClick(form->button(frm伝票検索::k仕訳表示), Qt::Key_Return);
    EXPECT_EQ(form->journalList(), list);

    QTest::keyClick(form->button(frm伝票検索::k閉じる), Qt::Key_Return);
    // Closing is refused with a message as long as the journal list is shown.
    EXPECT_TRUE(form->isLoaded());
    ASSERT_EQ(services.prompts().size(), 1u);
    EXPECT_EQ(services.prompts()[0], u"仕訳帳表示中"_qs);

    // The list's re-run searches again with the screen's conditions.
    type(*form, 9, u"1"_qs);
    // Button 2 of the list runs the search again. It takes the slip number typed on the search
    // screen after the list was opened, so one row is left.
    QTest::keyClick(list->button(2), Qt::Key_Return);
    EXPECT_EQ(list->business()->rows()->count(), 1);

    QTest::keyClick(list->button(3), Qt::Key_Return);
    // The closing of the list is completed by pending events; only then may the screen itself
    // close.
    QApplication::processEvents();
    EXPECT_FALSE(form->journalListShown());
    QTest::keyClick(form->button(frm伝票検索::k閉じる), Qt::Key_Return);
    EXPECT_FALSE(form->isLoaded());
}

TEST_F(SlipSearch, ResetReturnsTheStartValues) {
    auto form = open();
    type(*form, 9, u"4"_qs);
    type(*form, 2, u"9002"_qs);
    // The values set here differ from the start values, so a control the reset passes over would
    // show.
    form->combo(0)->setListIndex(2);
    form->option(4)->Value(3);
    form->option(3)->Value(2);
    QTest::keyClick(form->button(frm伝票検索::k初期化), Qt::Key_Return);
    EXPECT_EQ(form->field(9)->Text(), QString());
    EXPECT_EQ(form->field(2)->Text(), QString());
    // The name had come with the copy of field 2 into field 3 and has to go with it.
    EXPECT_EQ(form->nameBox(3)->text(), QString());
    EXPECT_EQ(form->combo(0)->listIndex(), 0);
    EXPECT_EQ(form->option(4)->Value(), 1);
    EXPECT_EQ(form->option(3)->Value(), 2);  // 含む / 完全一致 stays
    EXPECT_TRUE(hasFocus(form->button(frm伝票検索::k初期化)));
}

}  // namespace

namespace {

// One printer the system has, for the documents that store it.
class OnePrinter : public PrinterCatalog {
public:
    QStringList printerNames() const override { return {u"Kaimo's Printer"_qs}; }
    // Every printer name gets the same lists; 9 and 7 are the codes the preview test stores as
    // paper size and paper source.
    QList<PrinterChoice> papers(const QString&) const override { return {{u"A4"_qs, 9}}; }
    QList<PrinterChoice> bins(const QString&) const override { return {{u"自動選択"_qs, 7}}; }
};

TEST_F(SlipSearch, MonthPickerSetsBothDatesAndTheInputPeriod) {
    auto form = open();
    QTest::keyClick(form->button(frm伝票検索::k月選択), Qt::Key_Return);
    frm月選択からまで* picker = form->monthPicker();
    ASSERT_NE(picker, nullptr);
    // The buttons count from April, the first month of the fiscal year: 0 is April, so 2 is June.
    QTest::mouseClick(picker->monthButton(2), Qt::LeftButton);       // start in June
    // The buttons for the end month follow the twelve for the start, so 12 + 3 is July.
    QTest::mouseClick(picker->monthButton(12 + 3), Qt::LeftButton);  // end in July
    QTest::mouseClick(picker->commandButton(0), Qt::LeftButton);     // 決定
    EXPECT_EQ(form->date(0)->MyDate(), u"2024/06/01"_qs);
    // The end month gives its last day, the start month its first.
    EXPECT_EQ(form->date(1)->MyDate(), u"2024/07/31"_qs);
    // The choice also moves the global input period, not just the two date fields.
    EXPECT_EQ(vb::CStr(g入力期間開始日), u"2024/06/01"_qs);

    // Cancelled: the dates stay.
    QTest::keyClick(form->button(frm伝票検索::k月選択), Qt::Key_Return);
    QTest::mouseClick(form->monthPicker()->commandButton(2), Qt::LeftButton);
    EXPECT_EQ(form->date(0)->MyDate(), u"2024/06/01"_qs);
    EXPECT_EQ(form->date(1)->MyDate(), u"2024/07/31"_qs);
}

TEST_F(SlipSearch, SlipPreviewNeedsTheDocumentsPrinterAndAsksBeforeItSearches) {
    slips();
    setPrinterCatalog(std::make_shared<OnePrinter>());
    プリンタ設定DataType stored;
    // Settings without a printer name are stored first, so the preview has to stop at the printer
    // check.
    ASSERT_EQ(sfSetFrontEndプリンタ設定(u"伝票印刷"_qs, stored), QString());  // no printer chosen
    auto form = open();
    QTest::keyClick(form->button(frm伝票検索::k伝票プレビュー), Qt::Key_Return);
    ASSERT_EQ(services.prompts().size(), 1u);
    EXPECT_EQ(services.prompts()[0], u"プリンターがありません"_qs);
    // The printer is checked before the search, so no ids have been written.
    EXPECT_EQ(count(u"T_仕訳ID"_qs), 0);

    // Two presses of the settings open one dialog.
    QTest::keyClick(form->button(frm伝票検索::k印刷設定), Qt::Key_Return);
    frmプリンタの設定* dialog = form->printerDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(form->button(frm伝票検索::k印刷設定), Qt::Key_Return);
    EXPECT_EQ(form->printerDialog(), dialog);
    dialog->unload();

    stored.プリンタ名 = u"Kaimo's Printer"_qs;
    stored.サイズ = 9;
    stored.印刷の向き = 1;
    stored.給紙方法 = 7;
    ASSERT_EQ(sfSetFrontEndプリンタ設定(u"伝票印刷"_qs, stored), QString());
    // The answer must be queued before the key press, because the question is asked and answered
    // while the press is handled.
    services.answers.push_back(forms::answer::Yes);
    QTest::keyClick(form->button(frm伝票検索::k伝票プレビュー), Qt::Key_Return);
    ASSERT_EQ(services.prompts().size(), 2u);
    EXPECT_EQ(services.prompts()[1], u"紙1枚に1伝票づつ印刷しますか"_qs);
    // Both found slips previewed, one a sheet, with the document's own printer.
    const auto report = form->slipPrint().ReportDenpyou();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(form->printing());
    // Yes to one slip a sheet gives a page for each of the two slips.
    EXPECT_EQ(report->pageCount(), 2);
    EXPECT_EQ(report->printerSetup().プリンタ名, u"Kaimo's Printer"_qs);
    EXPECT_EQ(form->statusText(), QString());
    // A second press while the preview is open searches nothing.
    QTest::keyClick(form->button(frm伝票検索::k伝票プレビュー), Qt::Key_Return);
    // Still two messages: the question was not asked again.
    EXPECT_EQ(services.prompts().size(), 2u);
    ASSERT_NE(report->previewWindow(), nullptr);
    report->previewWindow()->close();
    // Closing the preview window ends the printing state, which had kept the second press from
    // doing anything.
    EXPECT_FALSE(form->printing());
    // Catalog and current printer are global and are put back so that later tests do not meet this
    // printer.
    setPrinterCatalog(nullptr);
    report::setCurrentPrinter({});
}

TEST_F(SlipSearch, AJournalListRerunThatFindsNothingSaysSoAndTheListCloses) {
    slips();
    auto form = open();
    QTest::keyClick(form->button(frm伝票検索::k仕訳表示), Qt::Key_Return);
    QPointer<frm仕訳帳> list = form->journalList();
    ASSERT_NE(list, nullptr);
    type(*form, 9, u"99"_qs);
    // The list was opened with two rows; slip number 99 matches neither when it searches again.
    QTest::keyClick(list->button(2), Qt::Key_Return);
    ASSERT_EQ(services.prompts().size(), 1u);
    EXPECT_EQ(services.prompts()[0], u"対象データはありません"_qs)
        << "the words of 仕訳表示 for nothing found";
    EXPECT_EQ(form->statusText(), QString());
    // The list closes itself through events that are still waiting here.
    QApplication::processEvents();
    EXPECT_FALSE(form->journalListShown());
}

}  // namespace

namespace {

// キャンセル pressed in the copy window while the first rows are copied; the status text then.
void cancelTheCopy(frm伝票検索& form, QString& status) {
    // The timer fires when the copy first lets events through, so it has to be set before the key
    // press. It holds references, and both the form and the string must live until then.
    QTimer::singleShot(0, [&form, &status] {
        // The text is read before the click, since it is blank again once the command has ended.
        status = form.statusText();
        if (frmキャンセル* window = form.progress()->window())
            QTest::mouseClick(window->Command1, Qt::LeftButton);
    });
}

TEST_F(SlipSearch, ACancelledCopyIsNeverReported) {
    slips();
    line(slip(3, QDate(2024, 8, 3)));
    auto form = open();
    for (int button : {frm伝票検索::k伝票表示, frm伝票検索::k仕訳表示}) {
        QString during;
        cancelTheCopy(*form, during);
        QTest::keyClick(form->button(button), Qt::Key_Return);
        // This also proves that the timer ran during the copy; otherwise the string would still be
        // empty.
        EXPECT_EQ(during, u"集計しています。しばらくお待ちください..."_qs);
        EXPECT_TRUE(services.prompts().empty()) << button;
        EXPECT_EQ(form->statusText(), QString());
    }
    // Neither command may open its window after the cancel, not even for rows already copied.
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(form->journalList(), nullptr);
    EXPECT_FALSE(form->journalListShown());
}

}  // namespace

namespace {

TEST_F(SlipSearch, ADateOutsideTheFiscalYearIsRefusedAndUpLeavesTheFirstDateForTheFormat) {
    auto form = open();
    sorvik::ControlHizuke* from = form->date(0);
    // The first date was 2024/04/01, so this makes it 2023/04/01, before the fiscal year that
    // starts on 2024/04/01.
    from->年()->Text(u"2023"_qs);
    from->日()->setFocus();
    QApplication::processEvents();
    // Return in the day part leaves the date, and that sets off the check of the period.
    QTest::keyClick(from->日()->Text1(), Qt::Key_Return);
    ASSERT_EQ(services.prompts().size(), 1u);
    EXPECT_EQ(services.prompts()[0], u"日付エラー　会計期間外です"_qs);
    EXPECT_TRUE(hasFocus(from));

    // The year is put right first, so that the refused date does not hold the focus when Up is
    // pressed.
    from->年()->Text(u"2024"_qs);
    QTest::keyClick(from->月()->Text1(), Qt::Key_Up);
    EXPECT_TRUE(hasFocus(form->option(0)));
    // 和暦, clicked, switches both dates to era years at once.
    QWidget* era = nullptr;
    // The clickable caption is looked up by its text among the labels inside the option control.
    for (auto* label : form->option(0)->findChildren<QLabel*>())
        if (label->text() == u"和暦"_qs) era = label;
    ASSERT_NE(era, nullptr);
    QTest::mouseClick(era, Qt::LeftButton);
    EXPECT_EQ(form->option(0)->Value(), 2);
    // The option counts its choices from 1 while the date control has its own code, so choice 2
    // corresponds to Reki 1.
    EXPECT_EQ(form->date(1)->Reki(), 1);
    screenshot::save(*form, u"frm伝票検索_和暦"_qs);
}

}  // namespace

namespace {

TEST_F(SlipSearch, TheConditionsComeBackInTheNextScreenWithTheDatesInTheInputPeriod) {
    {
        auto form = open();
        type(*form, 9, u"5"_qs);
        type(*form, 2, u"9002"_qs);
        form->combo(0)->setListIndex(2);
        form->date(0)->MyDate(u"2024/05/01"_qs);
        // Unloading keeps the conditions for the next form; the block then destroys this form
        // before the second one opens.
        form->unload();
    }
    // The period now starts after the kept date of 1 May, so the next form must move that date
    // forward to 1 June.
    g入力期間開始日 = vb::Variant::date(QDate(2024, 6, 1));
    auto form = open();
    EXPECT_EQ(form->field(9)->Text(), u"5"_qs);
    EXPECT_EQ(form->field(2)->Text(), u"9002"_qs);
    EXPECT_EQ(form->nameBox(2)->text(), u"試験仕入"_qs);
    EXPECT_EQ(form->combo(0)->listIndex(), 2);
    EXPECT_EQ(form->date(0)->MyDate(), u"2024/06/01"_qs);  // brought into the input period
}

}  // namespace

namespace {

// Enter in the code fields: the pairs' own moves, and the Tag order elsewhere.
TEST_F(SlipSearch, EnterWalksTheCodeFields) {
    auto form = open();
    // The code is copied to field 3 too. Without it, sub-account field 5 would send the focus back
    // and the last move could not start there.
    type(*form, 2, u"9002"_qs);
    // Each pair is the field where Enter is pressed and the field expected next; sub-accounts are
    // passed over in the move from 5 to 6.
    const std::pair<int, int> moves[] = {{9, 10}, {0, 1}, {1, 2}, {3, 4}, {5, 6}};
    for (const auto& [from, to] : moves) {
        form->field(from)->setFocus();
        QApplication::processEvents();
        // The caret goes behind the last character, where typing would have left it.
        form->field(from)->SelStart(int32_t(form->field(from)->Text().size()));
        QTest::keyClick(form->field(from)->Text1(), Qt::Key_Return);
        EXPECT_TRUE(hasFocus(form->field(to))) << from << " -> " << to;
    }
    // Down from the first condition list follows the Tag order without changing the list.
    form->combo(0)->setFocus();
    QApplication::processEvents();
    // Down in a combo box normally picks the next entry; here it has to move the focus and leave
    // the entry alone.
    QTest::keyClick(form->combo(0), Qt::Key_Down);
    EXPECT_EQ(form->combo(0)->listIndex(), 0);
    EXPECT_TRUE(hasFocus(form->option(0)));
}

}  // namespace

namespace {

TEST_F(SlipSearch, TheScreenCannotGrowBeyondItsDesign) {
    auto form = open();
    // Both sizes asked for are above the limits checked below, which are in twips like these.
    form->setWidth(12000);
    form->setHeight(11000);
    QApplication::processEvents();
    EXPECT_LE(form->widthTwips(), 10170);
    EXPECT_LE(form->heightTwips(), 9555);
}

}  // namespace

namespace {

TEST_F(SlipSearch, WithoutTheSlipScreenSlipDisplaySaysItIsNotThereYet) {
    slips();
    // With no maker set the form cannot create a slip window and has to answer with a message.
    set仕訳伝票画面Maker(nullptr);
    auto form = open();
    QTest::keyClick(form->button(frm伝票検索::k伝票表示), Qt::Key_Return);
    ASSERT_EQ(services.prompts().size(), 1u);
    EXPECT_EQ(services.prompts()[0], u"「仕訳伝票」の画面はまだ用意されていません。"_qs);
    // The guard is released: the next press answers the same way.
    QTest::keyClick(form->button(frm伝票検索::k伝票表示), Qt::Key_Return);
    // A guard left set would swallow the second press, and the count would stay at 1.
    EXPECT_EQ(services.prompts().size(), 2u);
}

}  // namespace
