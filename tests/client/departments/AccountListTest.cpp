/*
 * Drives the account list screen with clicks, typed ranges and key presses, and checks what it
 * lists, selects, refuses and prints. The fixture sets the department setting to 2 and freezes the
 * clock; a test then opens the screen itself or lets 勘定科目Services do it. Tests that print store a
 * printer for the document beforehand, click the print button and read the report back through a
 * PDF. Where a test changes the accounts under an open screen, it calls sfSetRst科目 so that the
 * next print works on the new rows.
 */
#include "Proxy/display/DisplayFormBinding.h"
#include "client/accounts/frm勘定科目の登録.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/departments/AccountListServices.h"
#include "client/departments/Report科目一覧.h"
#include "client/departments/frm無部門科目表示.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/spoption/ControlSPOption.h"
#include "rows/Belmoro.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/report/PreviewWindow.h"
#include "runtime/vb/Clock.h"
#include "tests/client/departments/AccountListFixture.h"

namespace {

// The printer settings are stored under this name, and the screen refuses to print when they name
// no printer.
const QString kDocument = QStringLiteral("無部門科目印刷");

class CompanyWideList : public AccountListFixture {
protected:
    void SetUp() override {
        AccountListFixture::SetUp();
        // Has to follow the base SetUp, because it updates the company's database and then has
        // sfSetUDT run on it.
        settings(2);
        // The main account list prints the current date; with the clock fixed, that is 2024/5/7 on
        // every run.
        vb::Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(9, 0)));
    }
    // A test may have closed the screen or destroyed it already, hence both checks. The screen
    // goes before the printer catalog is restored, and the global gドル表示 and the clock are put back
    // so that no later test inherits them.
    void TearDown() override {
        if (screen && screen->isLoaded()) {
            screen->unload(forms::unloadmode::Code);
        }
        screen.reset();
        gドル表示 = false;
        vb::Clock::reset();
        AccountListFixture::TearDown();
    }
    void open() {
        screen = std::make_unique<frm無部門科目表示>();
        screen->load();
        screen->set目的(false);
        show(*screen);
    }
    // The item data is the account's number (3, 5, 9, 12), not its ID (1 to 4). Numbers come out
    // in list order, so the result does not depend on the order of selecting.
    QList<int> selectedNumbers() {
        QList<int> out;
        for (int i = 0; i < screen->list(0)->listCount(); ++i)
            if (screen->list(0)->item(i)->isSelected()) out << screen->list(0)->itemData(i);
        return out;
    }
    // Switches from main accounts to sub-accounts; the range boxes, hidden at first, are used
    // after this.
    void subAccountsOption() { click(screen->option()->Label2(1)); }
    std::unique_ptr<frm無部門科目表示> screen;
};

TEST_F(CompanyWideList, LoadsTheAccountsIntoTheLists) {
    open();
    ASSERT_EQ(screen->list(0)->listCount(), 4);
    EXPECT_EQ(screen->list(0)->itemText(1), QStringLiteral("5 普通預金"));
    EXPECT_EQ(screen->title()->text(), QStringLiteral("科目の印刷"));
    EXPECT_FALSE(screen->box(0)->isVisible());
    subAccountsOption();
    click(screen->list(0));
    // visualItemRect answers in the viewport's coordinates, so the click has to be sent to the
    // viewport and not to the list widget itself.
    QTest::mouseClick(screen->list(0)->viewport(), Qt::LeftButton, {},
                      screen->list(0)->visualItemRect(screen->list(0)->item(1)).center());
    QApplication::processEvents();
    // 三井 stands first although its number is 2: the rows appear as stored, ID 11 before ID 12, and
    // not by number or code.
    EXPECT_EQ(screen->list(1)->itemText(0), QStringLiteral("2 三井"));
    EXPECT_EQ(screen->box(0)->Text(), QStringLiteral("5"));
    screenshot::save(*screen, QStringLiteral("company_list_sub_accounts"));
}

struct RangeCase {
    const char* name;
    const char* from;
    const char* to;
    QList<int> selected;  // empty: the selection made before stays
};

// A range typed backwards is turned round: 9 to 3 selects 3, 5 and 9 but not 12. One box alone
// selects just that account, and two empty boxes leave the clicked selection, account 3, as it
// was.
const RangeCase kRanges[] = {
    {"reversed", "9", "3", {3, 5, 9}},
    {"from alone", "5", "", {5}},
    {"to alone", "", "12", {12}},
    {"both empty", "", "", {3}},
};

TEST_F(CompanyWideList, TheRangeBoxesSelectTheirAccounts) {
    open();
    subAccountsOption();
    for (const RangeCase& c : kRanges) {
        SCOPED_TRACE(c.name);
        // A selection made by clicking the first account.
        for (int i = 0; i < screen->list(0)->listCount(); ++i) screen->list(0)->item(i)->setSelected(i == 0);
        type(screen->box(0), QString::fromLatin1(c.from));
        type(screen->box(1), QString::fromLatin1(c.to));
        // Moving the focus makes the second box lose it, and the events this queues are handled
        // before the selection is read.
        screen->list(0)->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(selectedNumbers(), c.selected);
    }
}

// Each of the three print clicks must fail for its own reason. Comparing the whole list of prompts
// at the end proves their order as well, and that no further prompt came up.
TEST_F(CompanyWideList, Refusals) {
    open();
    subAccountsOption();
    for (int i = 0; i < screen->list(0)->listCount(); ++i) screen->list(0)->item(i)->setSelected(false);
    click(screen->button(2));
    // Back to main accounts, where the emptied selection no longer stops the print, so the missing
    // printer is what gets reported.
    click(screen->option()->Label2(0));
    プリンタ設定DataType none;
    ASSERT_EQ(sfSetFrontEndプリンタ設定(kDocument, none), QString());  // no printer chosen
    click(screen->button(2));
    // With a printer stored again the print gets as far as the data, which the next two lines take
    // away.
    storePrinter(kDocument);
    company.execute(QStringLiteral("DELETE FROM T_主科目"));
    screen->sfSetRst科目();
    click(screen->button(2));
    EXPECT_EQ(prompts(),
              (QStringList{"主科目が選択されていません", "プリンターがありません", "データがありません"}))
        << prompts().join(u'|').toStdString();
}

TEST_F(CompanyWideList, TheCloseBoxNeverCloses) {
    open();
    // QWidget::close asks the window by a close event, which this screen turns down; button 4 is
    // its own way out.
    screen->close();
    QApplication::processEvents();
    EXPECT_TRUE(screen->isLoaded());
    click(screen->button(4));
    EXPECT_FALSE(screen->isLoaded());
}

// 設定's dialog lives on by itself: the list closed and gone first, the dialog's キャンセル then
// reaches nothing of it.
TEST_F(CompanyWideList, PrinterDialogClosedAfterTheListIsGone) {
    open();
    click(screen->button(3));
    // A QPointer does not own the dialog and turns null once it is destroyed, so it can show both
    // that the dialog outlives the list and that it goes in the end.
    QPointer<frmプリンタの設定> dialog = screen->printerDialog();
    ASSERT_FALSE(dialog.isNull());
    click(screen->button(4));
    EXPECT_FALSE(screen->isLoaded());
    screen.reset();
    ASSERT_FALSE(dialog.isNull());
    click(dialog->cancelButton());
    QApplication::processEvents();
    // Without a running event loop, processEvents leaves deferred deletions waiting, so they are
    // sent by hand before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(CompanyWideList, MainAccountListWithBalances) {
    storePrinter(kDocument);
    open();
    click(screen->balances());
    // Makes sure the click ticked the box, so that a missing amount further down points to the
    // report and not to the click.
    ASSERT_EQ(screen->balances()->Value(), 1);
    click(screen->button(2));
    ASSERT_NE(screen->mainReport(), nullptr);
    const PdfText pdf = pdfOf(*screen->mainReport(), QStringLiteral("main"));
    ASSERT_EQ(pdf.pageCount, 1);
    EXPECT_TRUE(pdf.pages[0].contains(QStringLiteral("勘定科目一覧")));
    EXPECT_TRUE(pdf.pages[0].contains(QStringLiteral("テスト商事")));
    EXPECT_TRUE(pdf.pages[0].contains(QStringLiteral("2024/5/7")));
    // PdfText drops blanks, so the number column and the name column run together: 3 and 現金 read
    // as 3現金.
    EXPECT_TRUE(pdf.pages[0].contains(QStringLiteral("3現金")));
    EXPECT_TRUE(pdf.pages[0].contains(QStringLiteral("1,234,567")));
    EXPECT_TRUE(pdf.pages[0].contains(QStringLiteral("期首残高")));
    // The margin is the 720 that storePrinter put in the settings, which shows that they reach the
    // report.
    EXPECT_EQ(screen->mainReport()->leftMargin, 720);
}

// The list closed while its preview is open closes the preview: no hidden window keeps the report.
TEST_F(CompanyWideList, ClosingTheListClosesItsPreviewAndLetsTheReportGo) {
    storePrinter(kDocument);
    open();
    click(screen->button(2));
    ASSERT_NE(screen->mainReport(), nullptr);
    // Taken while the screen still exists, since the report is reached through it. Being weak, it
    // does not keep the report alive and expires when the last real owner lets go.
    const std::weak_ptr<report::Report> report = screen->mainReport()->shared_from_this();
    const QPointer<report::PreviewWindow> preview = screen->mainReport()->previewWindow();
    ASSERT_TRUE(preview && preview->isVisible());
    screen->unload(forms::unloadmode::Code);
    screen.reset();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(report.expired()) << "no hidden preview keeps the report";
    EXPECT_TRUE(preview.isNull());
}

TEST_F(CompanyWideList, AmountsWithDecimalsAndWithoutBalances) {
    storePrinter(kDocument);
    // Set before the screen opens; amounts then print with two decimals, 1,234,567 as
    // 1,234,567.00.
    gドル表示 = true;
    open();
    click(screen->balances());
    click(screen->button(2));
    EXPECT_TRUE(pdfOf(*screen->mainReport(), QStringLiteral("cents"))
                    .pages[0]
                    .contains(QStringLiteral("1,234,567.00")));
    // The second click clears the box, and the new print must lose the amounts and their heading
    // but keep the accounts.
    click(screen->balances());
    click(screen->button(2));
    const PdfText pdf = pdfOf(*screen->mainReport(), QStringLiteral("no_balances"));
    EXPECT_FALSE(pdf.pages[0].contains(QStringLiteral("1,234,567")));
    EXPECT_FALSE(pdf.pages[0].contains(QStringLiteral("期首残高")));
    EXPECT_TRUE(pdf.pages[0].contains(QStringLiteral("3現金")));
}

// Only accounts that carry sub-accounts print; one without any prints its line alone.
TEST_F(CompanyWideList, SubAccountListOfEveryAccountWithSubAccounts) {
    storePrinter(kDocument);
    open();
    subAccountsOption();
    click(screen->allAccounts());
    click(screen->balances());
    click(screen->button(2));
    ASSERT_NE(screen->subReport(), nullptr);
    const PdfText pdf = pdfOf(*screen->subReport(), QStringLiteral("sub"));
    ASSERT_EQ(pdf.pageCount, 1);
    const QString page = pdf.pages[0];
    EXPECT_TRUE(page.contains(QStringLiteral("副科目一覧")));
    // 現金 is stored without sub-accounts, so it must be absent even though every account was asked
    // for.
    EXPECT_FALSE(page.contains(QStringLiteral("現金")));
    // Number, name and amount are searched as one string because the blanks are gone; each find
    // therefore also ties the amount to its account.
    const qsizetype bank = page.indexOf(QStringLiteral("5普通預金500,000"));
    const qsizetype first = page.indexOf(QStringLiteral("10三菱200,000"));
    const qsizetype second = page.indexOf(QStringLiteral("20三井300,000"));
    const qsizetype receivable = page.indexOf(QStringLiteral("9売掛金0"));
    // A text that is missing gives -1, and the rising chain from bank >= 0 catches that for all
    // four. 三菱 with code 10 must precede 三井 with code 20 although it was stored later, and 売掛金
    // prints with a zero balance.
    EXPECT_TRUE(bank >= 0 && bank < first && first < second && second < receivable) << page.toStdString();
    // The rule under the main account's amount stays when the balances are hidden.
    click(screen->balances());
    click(screen->button(2));
    EXPECT_FALSE(pdfOf(*screen->subReport(), QStringLiteral("sub_plain"))
                     .pages[0]
                     .contains(QStringLiteral("200,000")));
    EXPECT_TRUE(screen->subReport()
                    ->section(QStringLiteral("Section主科目"))
                    .control(QStringLiteral("Line3"))
                    .visible);
}

TEST_F(CompanyWideList, ChosenAccountsWithoutSubAccountsHaveNoData) {
    storePrinter(kDocument);
    open();
    subAccountsOption();
    // The other box stays empty, so account 3 alone is chosen. It has no sub-accounts: the
    // selection and the printer pass, and the print stops for want of data.
    type(screen->box(0), QStringLiteral("3"));
    screen->list(0)->setFocus();
    QApplication::processEvents();
    click(screen->button(2));
    EXPECT_EQ(prompts(), QStringList{"データがありません"});
}

TEST_F(CompanyWideList, ASecondPreviewShowsTheSecondRunsData) {
    storePrinter(kDocument);
    open();
    click(screen->button(2));
    // ID 1 is 現金, already printed once under its old name; the second print must show the new one
    // instead of bringing back the first report.
    company.execute(QStringLiteral("UPDATE T_主科目 SET 主科目名 = '小口現金' WHERE 主科目ID = 1"));
    screen->sfSetRst科目();
    click(screen->button(2));
    EXPECT_TRUE(
        pdfOf(*screen->mainReport(), QStringLiteral("second")).pages[0].contains(QStringLiteral("小口現金")));
    screenshot::save(*screen->mainReport()->previewWindow(), QStringLiteral("company_list_preview"));
}

}  // namespace

namespace {

TEST_F(CompanyWideList, TheAccountScreensServiceOpensOneListAtATime) {
    勘定科目Services services(nullptr);
    services.open科目一覧(true);
    services.open科目一覧(true);
    int open = 0;
    frm無部門科目表示* shown = nullptr;
    // The service opens the screen itself and hands nothing back, so the test looks for it among
    // the application's visible windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = dynamic_cast<frm無部門科目表示*>(w); s && s->isVisible()) {
            ++open;
            shown = s;
        }
    ASSERT_EQ(open, 1);
    EXPECT_EQ(shown->list(0)->listCount(), 4);
    // The fixture's own screen pointer is empty in this test, so TearDown would not close this
    // window.
    shown->unload();
}

// The sub-accounts of every account the registration screen shows stand in code order, whatever
// order they were stored in, and are saved and printed so: 普通預金 and 売掛金, the second and third
// accounts shown, each hold codes 30, 10 and 20 stored at 5, 9 and 12.
TEST_F(CompanyWideList, SubAccountsOfEveryAccountShownStandInCodeOrder) {
    storePrinter(kDocument);
    company.execute(QStringLiteral("DELETE FROM T_副科目"));
    for (int main : {2, 3}) {
        // main * 10 keeps the IDs apart: 21 to 23 for account 2 and 31 to 33 for account 3.
        // Sorting by 順番 would give the codes 30, 10, 20, so only a sort by code passes.
        subAccount(main * 10 + 1, main, 5, 30, QStringLiteral("三井"), 300000);
        subAccount(main * 10 + 2, main, 9, 10, QStringLiteral("三菱"), 100000);
        subAccount(main * 10 + 3, main, 12, 20, QStringLiteral("みずほ"), 200000);
    }
    installProxyFormBinding();
    registerBelmoroRows();
    // Declared before the registration screen and therefore destroyed after it.
    勘定科目Services services(nullptr);
    auto accounts = std::make_unique<frm勘定科目の登録>(
        int16_t(1),
        勘定科目Lists{std::make_shared<vb::Collection>(), std::make_shared<vb::Collection>(),
                      std::make_shared<vb::Collection>()},
        services);
    show(*accounts);
    // Keys go to the widget that has the focus, as they would for a user, or to the screen when
    // none has it.
    const auto key = [&](Qt::Key k) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : accounts.get();
        QTest::keyClick(target, k);
        QApplication::processEvents();
    };
    const auto shownCodes = [&] {
        const std::shared_ptr<ado::Recordset>& rows = accounts->rows()->dataSource();
        const int code = rows->fields().indexOf(QStringLiteral("コード"));
        QStringList codes;
        for (int i = 0; i < rows->recordCount(); ++i) codes << vb::CStr(rows->valueAt(i, code));
        return codes.join(u',').toStdString();
    };
    // Pairs of number and code read straight from the table, so they show what was saved and not
    // what the screen holds.
    const auto storedCodes = [&](int main) {
        QStringList codes;
        jet::Query q = company.db().query(
            QStringLiteral("SELECT 順番, コード FROM T_副科目 WHERE 主科目ID = %1 ORDER BY 順番").arg(main));
        while (q.next()) codes << vb::CStr(q.value(0)) + u':' + vb::CStr(q.value(1));
        return codes.join(u',').toStdString();
    };
    // The screen starts on the first account, so F3 leads to number 5 and then to number 9.
    for (const auto& [main, number] : {std::pair{2, u"5"_qs}, std::pair{3, u"9"_qs}}) {
        key(Qt::Key_F3);
        ASSERT_EQ(accounts->box(0)->Text(), number);
        EXPECT_EQ(shownCodes(), "10,20,30") << main;
        // F6 takes the screen to state 2, and F7 saves and returns it to state 1. Saving renumbers
        // the rows by code: 30, stored at 5, ends at 3, while 10 moves from 9 to 1 and 20 from 12
        // to 2.
        key(Qt::Key_F6);
        ASSERT_EQ(accounts->Form状態(), 2);
        key(Qt::Key_F7);
        ASSERT_EQ(accounts->Form状態(), 1) << prompts().join(u'|').toStdString();
        EXPECT_EQ(shownCodes(), "10,20,30") << main;
        EXPECT_EQ(storedCodes(main), "1:10,2:20,3:30") << main;
    }
    click(accounts->printButton());
    frm無部門科目表示* list = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = dynamic_cast<frm無部門科目表示*>(w); found && found->isVisible()) list = found;
    ASSERT_NE(list, nullptr);
    click(list->option()->Label2(1));
    click(list->allAccounts());
    click(list->button(2));
    ASSERT_NE(list->subReport(), nullptr);
    // value(0) yields an empty string when the PDF has no page, so the checks below fail with a
    // message instead of reading out of range.
    const QString page = pdfOf(*list->subReport(), QStringLiteral("sub_in_code_order")).pages.value(0);
    list->unload();
    accounts->unload();
    for (const QString& account : {u"5普通預金"_qs, u"9売掛金"_qs}) {
        // Both accounts have the same sub-accounts, so each search starts at the account's own
        // line; from the top of the page, 売掛金 would find the rows of 普通預金.
        const qsizetype at = page.indexOf(account);
        const qsizetype first = page.indexOf(u"10三菱"_qs, at);
        const qsizetype second = page.indexOf(u"20みずほ"_qs, at);
        const qsizetype third = page.indexOf(u"30三井"_qs, at);
        EXPECT_TRUE(at >= 0 && at < first && first < second && second < third)
            << account.toStdString() << " " << page.toStdString();
    }
}

}  // namespace
