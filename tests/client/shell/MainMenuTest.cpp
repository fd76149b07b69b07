/*
 * Drives the main menu inside its MDI frame, mostly by keyboard, and checks which screen, message
 * or refusal a command gives. logIn() has the wizard make a new company, logs in and puts the
 * focus on the operator box; page() then picks a tab and press() sends a key to the focused
 * widget. While the wizard is installed, the company commands only raise its counters; after
 * setCompanyScreens(nullptr) they open the program's own screens. Results are read from the
 * recorded prompts, the workspace's subwindows and globals such as g月ロック, so messages are cleared
 * between steps.
 */
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <optional>

#include "FrameFixture.h"
#include "Proxy/display/DisplayFormBinding.h"
#include "client/accounts/frm消費税基本登録.h"
#include "client/accounts/frm税区分.h"
#include "client/company/frm会社情報.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/departments/frmTreeView.h"
#include "client/payables/frm資料せん.h"
#include "client/reports/frm帳面印刷.h"
#include "client/shell/ShellGlobals.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "rows/Belmoro.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/CommonDialogs.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/Forms.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/OleColor.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"
#include "support/widgets/Screenshot.h"

// A company with an administrator (kanri / Pass1) and a clerk with the entry right only (tanto, no
// password), logged in through the keyboard.
class MainMenu : public FrameTest {
protected:
    void logIn(const QString& name, const QString& password) {
        // Set before the frame loads, because the wizard calls it while it makes the company.
        // Changes made here are therefore in the file before the wizard restarts the start-up.
        wizard->afterCreate = [this](const TestCompany& company) {
            company.addOperator(2, QStringLiteral("tanto"), QString(), 1, 0, 0);
            company.execute(QStringLiteral("UPDATE T_月ロック SET [0]=1, [3]=1, [13]=1;"));
            if (!companySql.isEmpty()) company.execute(companySql);
        };
        frame->MDIForm_Load();
        // The start-up asks twice. This name is no operator of the new company, which knows only
        // kanri and tanto; the second login is the one that decides the rights under test.
        logInByKeyboard(QStringLiteral("someone"), QString());
        logInByKeyboard(name, password);
        ASSERT_TRUE(menu() && menu()->isVisible());
        // press() sends keys to the focused widget, so the tests start from a known place on the
        // menu. Prompts from the start-up are dropped, so that they are not counted as a command's
        // answer.
        menu()->operatorBox()->setFocus();
        QApplication::processEvents();
        services.messages.clear();
    }
    // A key pressed where the focus is, as the operator would.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
        QApplication::processEvents();
    }
    // Alt and the digit select the tab, so page(3) sends Alt+3 and shows tab index 2. The sum
    // works for one digit only.
    void page(int number) { press(Qt::Key_0 + number, Qt::AltModifier); }
    QString companySql;  // run on the new company before the login
};

TEST_F(MainMenu, FKeysPressTheButtonsOfThePageShownByKeyboardAlone) {
    logIn(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    // The menu's window has a title only, from its first showing: no minimise, maximise or close box.
    ASSERT_NE(menu()->subWindow(), nullptr);
    // The mask must come out as zero: one of the three hints left on the window is enough to fail.
    EXPECT_FALSE(menu()->subWindow()->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
    struct Case {
        const char* name;
        int page;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString message;  // the message shown, "" for none
        int information, operators, locks;
    };
    // The three numbers are running totals, since the wizard's counters are not reset between
    // cases. F1 brings operators to 1 and Shift+F1 to 2, and the later rows keep that 2 to show
    // that their keys did not open the operators again.
    const Case cases[] = {
        {"設定 F3: company information", 1, Qt::Key_F3, {}, QString(), 1, 0, 0},
        {"基本登録 F1: operators", 2, Qt::Key_F1, {}, QString(), 1, 1, 0},
        {"基本登録 Shift+F1 acts as F1", 2, Qt::Key_F1, Qt::ShiftModifier, QString(), 1, 2, 0},
        {"分析 F7: no button", 5, Qt::Key_F7, {}, QString(), 1, 2, 0},
        {"特殊作業 F6: month locks", 7, Qt::Key_F6, {}, QString(), 1, 2, 1},
        {"F9 on any page: nothing", 5, Qt::Key_F9, {}, QString(), 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        page(c.page);
        ASSERT_EQ(menu()->tabs()->currentIndex(), c.page - 1);
        press(c.key, c.modifiers);
        EXPECT_EQ(services.prompts(),
                  c.message.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.message});
        EXPECT_EQ(wizard->information, c.information);
        EXPECT_EQ(wizard->operators, c.operators);
        EXPECT_EQ(wizard->locks, c.locks);
        EXPECT_TRUE(menu()->operatorBox()->hasFocus()) << "the focus stays on the operator box";
    }
    page(3);
    const QImage picture = screenshot::save(*menu(), QStringLiteral("main_menu_page3"));
    // The frame's title shows whole between the frame's top and the operator box below it.
    const forms::Frame& operatorFrame = *menu()->operatorFrame();
    const QRect frameArea = screenshot::areaOf(operatorFrame, *menu());
    const QRect titleArea(
        frameArea.topLeft(),
        QPoint(frameArea.right(), screenshot::areaOf(*menu()->operatorBox(), *menu()).top() - 1));
    // The title area ends one pixel above the operator box, so whatever differs from the menu's
    // background colour inside it is taken as the title's ink.
    const QRect ink = screenshot::inkBounds(picture, titleArea, forms::oleToQColor(menu()->backColor()));
    // The ink must stay clear of the top and bottom edges and be as large as the same text drawn
    // without a limit; a title cut off at an edge fails one of these checks.
    EXPECT_GT(ink.top(), titleArea.top());
    EXPECT_LT(ink.bottom(), titleArea.bottom());
    EXPECT_EQ(ink.size(), screenshot::uncutInkSize(operatorFrame.title(), operatorFrame.font()));
}

// On every page each button shows whole: none lies over another (the design lets 伝票検索 touch
// the wide 定時仕訳一覧表 by a pixel).
TEST_F(MainMenu, NoButtonOfAPageCoversAnother) {
    logIn(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    for (int p = 1; p <= 7; ++p) {
        page(p);
        // Only the current page is searched. Buttons of other pages can share the same coordinates
        // without covering anything.
        const QList<garvent::ControlCmdButton*> buttons =
            menu()->tabs()->currentWidget()->findChildren<garvent::ControlCmdButton*>();
        // Guards the loops below, which would pass without comparing anything if no buttons were
        // found.
        ASSERT_GE(buttons.size(), 4) << p;
        for (const auto* a : buttons)
            for (const auto* b : buttons) {
                if (a == b) continue;
                // Rectangles apart from each other intersect with width 0, and a shared pixel
                // column gives 1. Buttons overlapping by one row only would still fail, because
                // that intersection is as wide as the buttons.
                EXPECT_LE(a->geometry().intersected(b->geometry()).width(), 1)
                    << p << ": " << a->Caption().toStdString() << " / " << b->Caption().toStdString();
            }
    }
}

TEST_F(MainMenu, F3OfTheLedgerPageOpensTheLedgerPrint) {
    logIn(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    page(4);
    press(Qt::Key_F3);
    EXPECT_TRUE(services.prompts().empty());
    ASSERT_NE(gfrm帳面印刷(), nullptr);
    EXPECT_EQ(gfrm帳面印刷()->caption(), QStringLiteral("帳面印刷"));
    // The screen is reached through a global accessor, not owned by the test, so it is unloaded
    // here before the frame closes.
    gfrm帳面印刷()->unload();
}

TEST_F(MainMenu, ADisabledButtonsKeyDoesNothing) {
    logIn(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    page(2);
    menu()->pageButton(QStringLiteral("cmd社員登録"))->Enabled(false);
    press(Qt::Key_F1);
    // The same key raises this counter when the button is enabled, so 0 shows that the shortcut
    // respects the disabled state, not only the mouse.
    EXPECT_EQ(wizard->operators, 0);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(MainMenu, ANonAdministratorCannotReachTheAdministrationCommands) {
    logIn(QStringLiteral("tanto"), QString());
    EXPECT_EQ(menu()->入力者ID(), 2);
    EXPECT_EQ(menu()->入力者権限管理_, 0);
    struct Case {
        const char* name;
        int page;
        int key;
    };
    // The keys cover both kinds of refusal, the administrator's commands and those needing the
    // documents right, and one and the same message is expected for both.
    const Case cases[] = {
        {"会社情報", 1, Qt::Key_F3},
        {"接続", 1, Qt::Key_F2},
        {"オペレータ", 2, Qt::Key_F1},
        {"変更ロック", 7, Qt::Key_F6},
        {"初期化", 7, Qt::Key_F1},
        {"試算表 (documents right)", 4, Qt::Key_F4},
        {"帳面印刷 (documents right)", 4, Qt::Key_F3},
        {"勘定科目登録", 2, Qt::Key_F2},
        {"推移表 (documents right)", 5, Qt::Key_F1},
        {"相手科目集計 (documents right)", 5, Qt::Key_F2},
        {"預金推移表 (documents right)", 5, Qt::Key_F3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        page(c.page);
        press(c.key);
        EXPECT_EQ(services.prompts(), std::vector<QString>{QStringLiteral("権限がありません")});
    }
    // The counters only go up, so a sum of 0 proves that none of the three screens was asked for,
    // even if a prompt appeared as well.
    EXPECT_EQ(wizard->information + wizard->operators + wizard->locks, 0);
}

TEST_F(MainMenu, MonthLocksAreLoadedAsStored) {
    logIn(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    // The index is the column of T_月ロック. logIn() set columns 0, 3 and 13 to 1; the other twelve
    // keep the 2 of a new company.
    const std::array<int16_t, 15> expected{1, 2, 2, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2};
    EXPECT_EQ(g月ロック, expected);
}

TEST_F(MainMenu, F12EndsTheProgramUnlessAScreenIsOpen) {
    logIn(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    auto* other = new forms::Form;
    other->setMdiChild(true);
    // Unloading destroys the form, so other must not be used after the unload() below.
    other->setDestroyOnUnload(true);
    other->showForm();
    QApplication::processEvents();  // the window comes forward; the user goes back to the menu
    menu()->operatorBox()->setFocus();
    press(Qt::Key_F12);
    EXPECT_EQ(services.prompts(), std::vector<QString>{QStringLiteral("すべての作業を終えて下さい")});
    // The refusal must leave the frame open. Once the extra screen is gone, the same key closes
    // the frame without asking for anything else.
    EXPECT_TRUE(frame->isVisible());
    other->unload();
    QApplication::processEvents();
    menu()->operatorBox()->setFocus();
    page(4);
    press(Qt::Key_F12);
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(MainMenu, TheProgramsScreensOpenTheMonthLocksOnTheLocksInMemory) {
    logIn(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    // Only after the login: logIn() needs the wizard to make the company. From here the command
    // reaches the program's own screen.
    setCompanyScreens(nullptr);
    page(7);
    press(Qt::Key_F6);
    EXPECT_TRUE(services.messages.empty());
    bool found = false;
    // A subwindow can be without a widget, so that is checked before the name is read.
    for (QMdiSubWindow* sub : frame->workspace()->subWindowList())
        found |= sub->widget() && sub->widget()->objectName() == QStringLiteral("frm変更ロック");
    EXPECT_TRUE(found);
}

// The 特殊作業 tab opens the year-end and maintenance screens by their F keys (最適化 only when no
// other screen is visible, so it goes first).
TEST_F(MainMenu, TheSpecialWorkTabOpensTheYearEndScreens) {
    logIn(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    const struct {
        int key;
        const char* name;
    } cases[] = {{Qt::Key_F5, "frm最適化"},
                 {Qt::Key_F1, "frm初期化"},
                 {Qt::Key_F3, "frm年度繰越処理"},
                 {Qt::Key_F4, "frm残高を繰越す"},
                 {Qt::Key_F7, "frmバックアップ"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen opened by the previous case may have taken the focus. Without this step the
        // next Alt+7 and F key would go to that screen instead of the menu.
        menu()->operatorBox()->setFocus();
        page(7);
        press(c.key);
        bool found = false;
        for (QMdiSubWindow* sub : frame->workspace()->subWindowList())
            found |= sub->widget() && sub->widget()->objectName() == QString::fromUtf8(c.name);
        EXPECT_TRUE(found);
    }
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(MainMenu, ReopeningTheCompanyRepeatsTheFirstActivationWithoutAnotherLogin) {
    logIn(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    // This row and the changed lock below are markers. After the second activation the row must be
    // gone and the lock must show in memory, which proves that the work was done again.
    gLocalConnection->execute(
        QStringLiteral("INSERT INTO T_残高参照 (帳簿No, 主科目名) VALUES (1, '現金');"));
    wizard->company->execute(QStringLiteral("UPDATE T_月ロック SET [5]=1;"));
    // Marks the menu as not yet started, so that calling activated() directly runs the work of the
    // first activation once more.
    menu()->set起動時(false);
    menu()->activated();
    EXPECT_EQ(menu()->loginDialog(), nullptr) << "the operator this company verified stays logged in";
    EXPECT_TRUE(menu()->起動完了());
    EXPECT_EQ(menu()->入力者ID(), 1);
    EXPECT_EQ(g月ロック[5], 1);
    EXPECT_TRUE(gLocalConnection->execute(QStringLiteral("SELECT * FROM T_残高参照;"))->eof());
}

TEST_F(MainMenu, TheProgramsScreensOpenTheCompanyInformation) {
    logIn(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    setCompanyScreens(nullptr);
    page(1);
    press(Qt::Key_F3);
    bool found = false;
    for (QMdiSubWindow* sub : frame->workspace()->subWindowList())
        found |=
            sub->widget() && sub->widget()->objectName() == QStringLiteral("frm会社情報") && sub->isVisible();
    EXPECT_TRUE(found);
}

// The loaded screen of the name shown in the workspace, if any.
template <class Screen>
Screen* shownScreen(QMdiArea& workspace, const QString& name) {
    // Type, name, loaded state and visibility must all fit, so a screen that is closed but still
    // listed does not count. The cast gives null for a subwindow without a widget, which skips it.
    for (QMdiSubWindow* sub : workspace.subWindowList())
        if (auto* screen = dynamic_cast<Screen*>(sub->widget());
            screen && screen->name() == name && screen->isLoaded() && sub->isVisible())
            return screen;
    return nullptr;
}

// 会社情報's 消費税 opens the company's tax settings in the workspace; they start from the company
// screen's values and hand the operator's choice back to it by 登録; 税区分表 opens the tax
// categories; closing the company screen closes its tax settings.
TEST_F(MainMenu, TheCompanysTaxButtonOpensTheTaxSettingsAndFromThemTheCategories) {
    registerBelmoroRows();  // as the program does at its start
    installProxyFormBinding();
    logIn(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    setCompanyScreens(nullptr);
    page(1);
    press(Qt::Key_F3);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(services.prompts().empty()) << services.prompts().front().toStdString();
    auto* company = shownScreen<frm会社情報>(*frame->workspace(), QStringLiteral("frm会社情報"));
    ASSERT_NE(company, nullptr);
    // Set before the tax button is clicked, so that the company counts as taxable when its tax
    // settings are opened.
    company->option(2)->Value(1);  // a taxable company
    const auto click = [](QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton);
        QApplication::processEvents();
    };
    click(company->button(3));
    EXPECT_TRUE(services.prompts().empty()) << services.prompts().front().toStdString();
    auto* tax = shownScreen<frm消費税基本登録>(*frame->workspace(), QStringLiteral("frm消費税基本登録"));
    ASSERT_NE(tax, nullptr);
    // Options 5 and 6 are compared with the company screen's own tax values, not with fixed
    // numbers, so the test does not depend on a new company's defaults.
    EXPECT_EQ(tax->option(5)->Value(), company->tax(frm会社情報::税処理));
    EXPECT_EQ(tax->option(6)->Value(), company->tax(frm会社情報::端数計算));
    screenshot::save(*frame, QStringLiteral("company_tax_settings"));

    click(tax->button(2));
    ASSERT_NE(tax->categories(), nullptr);
    EXPECT_TRUE(tax->categories()->isVisible());
    EXPECT_TRUE(services.prompts().empty());

    click(tax->option(5)->Label2(2));  // 税込自動
    // The labels count from 0 and the values from 1: Label2(2) is the third choice and gives 3.
    ASSERT_EQ(tax->option(5)->Value(), 3);
    click(tax->button(0));  // 登録
    // The company screen has the value directly after the click. The events processed next let the
    // tax screen finish closing before the test looks for it.
    EXPECT_EQ(company->tax(frm会社情報::税処理), 3);
    QApplication::processEvents();
    EXPECT_EQ(shownScreen<frm消費税基本登録>(*frame->workspace(), QStringLiteral("frm消費税基本登録")),
              nullptr);

    click(company->button(3));
    // A QPointer turns null when its widget is deleted. The last check can therefore accept both a
    // destroyed screen and one that is only unloaded, without touching freed memory.
    QPointer<frm消費税基本登録> reopened =
        shownScreen<frm消費税基本登録>(*frame->workspace(), QStringLiteral("frm消費税基本登録"));
    ASSERT_NE(reopened, nullptr);
    // The reopened screen starts from the value handed back by the first one, which shows that the
    // choice survived in the company screen.
    EXPECT_EQ(reopened->option(5)->Value(), 3);
    click(company->button(2));  // 終了 of the company screen
    QApplication::processEvents();
    EXPECT_TRUE(!reopened || !reopened->isLoaded());
}

TEST_F(MainMenu, TheDescriptionScreenOpensOnceAndAfreshAfterClosing) {
    logIn(QStringLiteral("tanto"), QString());
    // Counts loaded forms only, so one that has been unloaded but is still in the workspace is not
    // taken for an open screen.
    const auto screens = [this] {
        std::vector<forms::Form*> found;
        for (QMdiSubWindow* sub : frame->workspace()->subWindowList())
            if (auto* form = qobject_cast<forms::Form*>(sub->widget());
                form && form->name() == QStringLiteral("Frm摘要登録") && form->isLoaded())
                found.push_back(form);
        return found;
    };
    page(2);
    press(Qt::Key_F6);
    EXPECT_TRUE(services.messages.empty());
    ASSERT_EQ(screens().size(), 1u);
    forms::Form* first = screens().front();
    EXPECT_EQ(first->caption(), QStringLiteral("摘要登録"));
    menu()->operatorBox()->setFocus();
    press(Qt::Key_F6);
    // Comparing the pointers shows that the second press kept the same form and did not replace it
    // by a new one.
    EXPECT_EQ(screens(), std::vector<forms::Form*>{first});
    first->unload();
    QApplication::processEvents();
    EXPECT_TRUE(screens().empty());
    menu()->operatorBox()->setFocus();
    press(Qt::Key_F6);
    // Only the number is checked here. A new form may get the address of the destroyed one, so
    // comparing pointers would prove nothing.
    EXPECT_EQ(screens().size(), 1u);
}

// The slip search (伝票入力 F6) and the journal daybook (帳面 F1) exist once each: a second press
// shows the same screen, a press after it has closed a new one.
TEST_F(MainMenu, TheSlipSearchAndTheDaybookExistOnceAndAfreshAfterClosing) {
    logIn(QStringLiteral("tanto"), QString());
    // The names are UTF-16 literals, turned into strings by fromUtf16. tanto can open both
    // screens, so the entry right is enough for them.
    const struct {
        int page;
        int key;
        const char16_t* name;
        const char16_t* caption;
    } cases[] = {{3, Qt::Key_F6, u"frm伝票検索", u"伝票検索"},
                 {4, Qt::Key_F1, u"frm仕訳帳印刷", u"仕訳帳印刷"}};
    for (const auto& c : cases) {
        const auto screens = [&] {
            std::vector<forms::Form*> found;
            for (QMdiSubWindow* sub : frame->workspace()->subWindowList())
                if (auto* form = qobject_cast<forms::Form*>(sub->widget());
                    form && form->name() == QString::fromUtf16(c.name) && form->isLoaded())
                    found.push_back(form);
            return found;
        };
        menu()->operatorBox()->setFocus();
        page(c.page);
        press(c.key);
        EXPECT_TRUE(services.messages.empty());
        ASSERT_EQ(screens().size(), 1u);
        forms::Form* first = screens().front();
        EXPECT_EQ(first->caption(), QString::fromUtf16(c.caption));
        // The new screen may hold the focus, so the second press is sent from the menu again;
        // otherwise it would not test the menu's command.
        menu()->operatorBox()->setFocus();
        press(c.key);
        EXPECT_EQ(screens(), std::vector<forms::Form*>{first});
        first->unload();
        QApplication::processEvents();
        EXPECT_TRUE(screens().empty());
        menu()->operatorBox()->setFocus();
        press(c.key);
        EXPECT_EQ(screens().size(), 1u);
        screens().front()->unload();
    }
}

// The payables screens open only when the payables data file belongs to the company.
TEST_F(MainMenu, ThePayablesScreensOpenAfterThePasswordCheck) {
    logIn(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    // Hides the fixture's member of the same name. The payables file lies in this temporary
    // folder, which is removed at the end of the test.
    QTemporaryDir folder;
    const QString payables = QDir(folder.path()).filePath(QStringLiteral("payables.mdb"));
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Payables, payables);
    // A connection of the test's own to the company file, used to change the stored payables
    // password while the program is running.
    auto company = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo);
    auto opened = [](const QString& caption) {
        // The window title has to match exactly, so 費用 does not count a window titled 費用事前登録.
        int count = 0;
        for (QMdiSubWindow* sub : forms::mdiWorkspace()->subWindowList())
            if (sub->widget() && sub->widget()->windowTitle() == caption) ++count;
        return count;
    };
    page(6);
    // First a path without a file: the password check itself cannot be carried out, and the
    // message names the place where it failed, in contrast to the wrong-password message further
    // on.
    g取引先MDBPath = QDir(folder.path()).filePath(QStringLiteral("missing.mdb"));
    press(Qt::Key_F2);
    ASSERT_EQ(services.prompts().size(), 1u);
    EXPECT_TRUE(services.prompts()[0].endsWith(QStringLiteral(" | Form_Load sf支払パスワード検証")));

    g取引先MDBPath = payables;
    // Now the file exists, but the company's stored password does not fit it, so the command has
    // to stop before the screen opens.
    company.execute(QStringLiteral("UPDATE T_会社情報 SET 取引先MDBパスワード = 'x'"));
    services.messages.clear();
    press(Qt::Key_F2);
    EXPECT_EQ(services.prompts(), std::vector<QString>{QStringLiteral("支払パスワードが正しくありません")});
    EXPECT_EQ(opened(QStringLiteral("取引先登録")), 0);

    company.execute(QStringLiteral("UPDATE T_会社情報 SET 取引先MDBパスワード = ''"));
    services.messages.clear();
    press(Qt::Key_F2);
    EXPECT_EQ(opened(QStringLiteral("取引先登録")), 1) << services.prompts().size();
    menu()->operatorBox()->setFocus();
    press(Qt::Key_F2);
    EXPECT_EQ(opened(QStringLiteral("取引先登録")), 1) << "one instance";
    menu()->operatorBox()->setFocus();
    press(Qt::Key_F1);
    EXPECT_EQ(opened(QStringLiteral("支払方法")), 1);
    // The four commands are told apart by window title. Each is pressed twice with the focus put
    // back on the menu, and one window per title may result.
    const std::pair<Qt::Key, QString> transactions[] = {{Qt::Key_F3, QStringLiteral("費用")},
                                                        {Qt::Key_F4, QStringLiteral("支払")},
                                                        {Qt::Key_F5, QStringLiteral("費用事前登録")},
                                                        {Qt::Key_F6, QStringLiteral("支払事前登録")}};
    for (const auto& [key, mode] : transactions) {
        for (int twice = 0; twice < 2; ++twice) {
            menu()->operatorBox()->setFocus();
            press(key);
        }
        EXPECT_EQ(opened(mode), 1) << "one window per mode";
    }

    // The password is made wrong again, which would stop the payables screens. The statement
    // opening in spite of it shows that its command does not go through that check.
    company.execute(QStringLiteral("UPDATE T_会社情報 SET 取引先MDBパスワード = 'x'"));
    menu()->operatorBox()->setFocus();
    page(5);
    press(Qt::Key_F4);
    EXPECT_EQ(opened(QStringLiteral("資料せん")), 1) << "the statement opens without the password check";
}

// On a fresh company the payables commands send the operator to 支払設定, which makes the payables
// file, and open nothing; the supplier statement, which needs no password, opens on the company's
// fiscal period.
TEST_F(MainMenu, BeforeThePayablesFileIsMadeItsCommandsNameTheSettingThatMakesIt) {
    logIn(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    ASSERT_TRUE(g取引先MDBPath.isEmpty()) << "a fresh company has no payables file";
    const auto screensOpen = [this] {
        int open = 0;
        // Adds 1 for each visible subwindow other than the menu, which is itself a subwindow of
        // the workspace.
        for (QMdiSubWindow* sub : frame->workspace()->subWindowList())
            open += sub->isVisible() && sub->widget() != menu();
        return open;
    };
    page(6);
    for (const Qt::Key key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6}) {
        // Turns the key into its F number for the trace: F3 gives 2 + 1 = 3.
        SCOPED_TRACE(key - Qt::Key_F1 + 1);
        services.messages.clear();
        menu()->operatorBox()->setFocus();
        press(key);
        EXPECT_EQ(services.prompts(),
                  std::vector<QString>{QStringLiteral(
                      "支払業務データファイルが設定されていません。支払設定で作成して下さい。")});
        // Checked after each key, so a screen that opens in addition to the message is caught with
        // the key that caused it.
        EXPECT_EQ(screensOpen(), 0);
    }

    services.messages.clear();
    menu()->operatorBox()->setFocus();
    page(5);
    press(Qt::Key_F4);
    EXPECT_TRUE(services.prompts().empty());
    auto* statement = shownScreen<frm資料せん>(*frame->workspace(), QStringLiteral("frm資料せん"));
    ASSERT_NE(statement, nullptr);
    // These are the first and last day of the accounting period that the wizard stores in the
    // company it makes.
    EXPECT_EQ(statement->date(0)->MyDate(), QStringLiteral("2026/04/01"));
    EXPECT_EQ(statement->date(1)->MyDate(), QStringLiteral("2027/03/31"));
    screenshot::save(*statement, QStringLiteral("supplier_statement_opened"));
}

// 定時仕訳一覧表 on a company that has posted no periodic journal says so plainly and opens nothing.
TEST_F(MainMenu, ThePeriodicChartOfACompanyWithoutPeriodicSlipsSaysThereIsNothing) {
    logIn(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    page(3);
    press(Qt::Key_F5);
    EXPECT_EQ(services.prompts(), std::vector<QString>{QStringLiteral("データがありません")});
    // Pending events run first, so that a window still on its way would be included in the count.
    QApplication::processEvents();
    int open = 0;
    for (QMdiSubWindow* sub : frame->workspace()->subWindowList())
        open += sub->isVisible() && sub->widget() != menu();
    EXPECT_EQ(open, 0);
}

TEST_F(MainMenu, 残高登録OpensTheBalanceScreenOfTheCompanysDepartmentSetting) {
    registerBelmoroRows();
    logIn(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    page(2);
    // The screen depends on whether 部門設定 is 1. The wizard stores 2, so this run expects the screen
    // without departments.
    const QString expected =
        g会社.部門設定 == 1 ? QStringLiteral("frm残高の登録部門別") : QStringLiteral("frm残高の登録無部門");
    press(Qt::Key_F5);
    QWidget* opened = nullptr;
    for (QMdiSubWindow* sub : frame->workspace()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == expected && sub->isVisible())
            opened = sub->widget();
    ASSERT_NE(opened, nullptr);
    static_cast<forms::Form*>(opened)->unload();
}

// A colour dialog answered by script: cancelled until an answer is given.
class ScriptedColour : public forms::ColorDialogService {
public:
    bool choose(uint32_t& color) override {
        // The offered colour is recorded before the answer is looked at, so a cancelled choice is
        // recorded too. When cancelled, color stays as it was.
        offered.push_back(color);
        if (!answer) return false;
        color = *answer;
        return true;
    }
    std::optional<uint32_t> answer;
    std::vector<uint32_t> offered;
};

TEST_F(MainMenu, TheColourAndTheSelectedTabComeBackWhenTheCompanyIsOpenedAgain) {
    logIn(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    auto colours = std::make_shared<ScriptedColour>();
    // The service is shared by the whole program, so the previous one is kept and put back at the
    // end.
    const auto previous = forms::setColorDialogService(colours);
    page(4);
    // A right click on the menu's own surface offers 色の設定.
    const QPoint surface(10, menu()->rect().bottom() - 3);
    // No child may lie at this point, or the right click would go to that child and not to the
    // menu's own surface.
    ASSERT_EQ(menu()->childAt(surface), nullptr);
    QTest::mouseClick(menu(), Qt::RightButton, {}, surface);
    ASSERT_TRUE(menu()->popupMenu()->isVisible());
    QAction* colour = menu()->popupMenu()->actions().value(0);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->text(), QStringLiteral("色の設定"));
    menu()->popupMenu()->hide();
    // The action is triggered directly, without clicking in the popup. No answer is set yet, so
    // the dialog reports a cancel and the colour must stay.
    colour->trigger();  // cancelled: nothing changes
    EXPECT_EQ(colours->offered, std::vector<uint32_t>{0x00FFFFC0u});
    EXPECT_EQ(menu()->backColor(), 0x00FFFFC0u);
    // OLE colours hold red in the lowest byte: 0x000000FF is pure red, which the picture must show
    // as QColor(255, 0, 0).
    colours->answer = 0x000000FFu;
    colour->trigger();
    EXPECT_EQ(menu()->backColor(), 0x000000FFu);
    EXPECT_EQ(vb::CLng(menu()->tabs()->getMember(QStringLiteral("BackColor"))), 0xFF);
    const QImage picture = screenshot::save(*menu(), QStringLiteral("main_menu_coloured"));
    // Samples 8 by 3 pixels around the clicked point. The limit of 0.9 leaves room for a few
    // differing pixels.
    EXPECT_GT(screenshot::share(picture, QRect(surface - QPoint(4, 2), QSize(8, 3)), QColor(255, 0, 0)), 0.9);
    // The tab pages take the colour too.
    QWidget* sheet = menu()->tabs()->currentWidget();
    const QRect pageArea = screenshot::areaOf(*sheet, *menu());
    // The patch lies just inside the page's lower right corner, so it measures the page itself and
    // not the menu around it.
    EXPECT_GT(screenshot::share(picture, QRect(pageArea.bottomRight() - QPoint(20, 8), QSize(10, 4)),
                                QColor(255, 0, 0)),
              0.9);
    // The company opened again: a new main menu on the same tab, in the same colour.
    frame->openDataSource();
    QApplication::processEvents();
    ASSERT_TRUE(menu());
    // Page 4 was chosen above, which is tab index 3. menu() is read again because the earlier menu
    // has been replaced; colour belonged to that one and is not used any more.
    EXPECT_EQ(menu()->tabs()->currentIndex(), 3);
    EXPECT_EQ(menu()->backColor(), 0x000000FFu);
    forms::setColorDialogService(previous);
}

TEST_F(MainMenu, TheAccountScreenOpensOnceForAnAdministrator) {
    registerBelmoroRows();  // as the program does at its start
    logIn(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    const auto screens = [this] {
        int open = 0;
        for (QMdiSubWindow* sub : frame->workspace()->subWindowList())
            if (auto* form = qobject_cast<forms::Form*>(sub->widget());
                form && form->name() == QStringLiteral("frm勘定科目の登録") && form->isLoaded())
                ++open;
        return open;
    };
    page(2);
    press(Qt::Key_F2);
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(screens(), 1);
    // Back to the menu before the second press, so that F2 is given to its command and not to the
    // screen just opened.
    menu()->operatorBox()->setFocus();
    press(Qt::Key_F2);
    EXPECT_EQ(screens(), 1);
}

TEST_F(MainMenu, ASavedDepartmentTreeRaisesTheDepartmentChangeFlag) {
    // Runs while the company is being made and overrides the wizard's 2, so the company is already
    // loaded with departments when F3 is pressed.
    companySql = QStringLiteral("UPDATE T_会社情報 SET 部門設定 = 1;");
    logIn(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    ASSERT_EQ(g会社.部門設定, 1);
    page(2);
    press(Qt::Key_F3);
    frmTreeView* editor = nullptr;
    for (QMdiSubWindow* sub : frame->workspace()->subWindowList())
        if (auto* tree = dynamic_cast<frmTreeView*>(sub->widget()); tree && tree->isLoaded()) editor = tree;
    ASSERT_NE(editor, nullptr);
    // Cleared directly before the event, so that a flag found true can only come from its handler.
    g部門変更フラグ = false;
    // Raises the editor's event itself, without editing or saving a tree; the test concerns only
    // what is connected to it.
    editor->TreeView終了.raise();
    EXPECT_TRUE(g部門変更フラグ);
    editor->unload();
}

TEST_F(MainMenu, データ読込OpensTheImportScreenOnce) {
    logIn(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    const auto screens = [this] {
        int open = 0;
        for (QMdiSubWindow* sub : frame->workspace()->subWindowList())
            if (auto* form = qobject_cast<forms::Form*>(sub->widget());
                form && form->name() == QStringLiteral("frmデータ読込") && form->isLoaded())
                ++open;
        return open;
    };
    page(7);
    press(Qt::Key_F2);
    EXPECT_TRUE(services.messages.empty());
    // Counts loaded forms of that name, so other windows in the workspace do not matter.
    EXPECT_EQ(screens(), 1);
}

// 決算書 F5 on the page 帳面 opens the financial-statements screen, once.
TEST_F(MainMenu, 決算書OpensTheStatementsScreenOnce) {
    logIn(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    const auto screens = [this] {
        int open = 0;
        for (QMdiSubWindow* sub : frame->workspace()->subWindowList())
            if (auto* form = qobject_cast<forms::Form*>(sub->widget());
                form && form->name() == QStringLiteral("frm決算書問い合わせ") && form->isLoaded())
                ++open;
        return open;
    };
    page(4);
    // The key is sent twice without moving the focus by hand between the presses; one screen and
    // no message must be the result.
    press(Qt::Key_F5);
    press(Qt::Key_F5);
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(screens(), 1);
}

// 消費税V2 on the page 帳面 opens the mixed-rate consumption-tax screen, once, for an operator with
// the documents right, by F7 (its caption's key) or by a click.
TEST_F(MainMenu, 消費税V2OpensTheMixedRateScreenOnce) {
    logIn(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    const auto screens = [this] {
        int open = 0;
        for (QMdiSubWindow* sub : frame->workspace()->subWindowList())
            if (auto* form = qobject_cast<forms::Form*>(sub->widget());
                form && form->name() == QStringLiteral("frm消費税2") && form->isLoaded())
                ++open;
        return open;
    };
    page(4);
    press(Qt::Key_F7);
    EXPECT_EQ(screens(), 1);
    garvent::ControlCmdButton* button = nullptr;
    // The search covers all pages of the menu. The button is found by its control name, which does
    // not change with the caption.
    for (auto* b : menu()->findChildren<garvent::ControlCmdButton*>())
        if (b->name() == QStringLiteral("cmd消費税V2")) button = b;
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    // With F7 before, this is the third request for the same screen, and still only one may be
    // loaded.
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(screens(), 1);
}

TEST_F(MainMenu, 消費税V2NeedsTheDocumentsRight) {
    logIn(QStringLiteral("tanto"), QString());
    page(4);
    // If no button had this name, no prompt would appear and the check below would fail, so the
    // search needs no check of its own.
    for (auto* b : menu()->findChildren<garvent::ControlCmdButton*>())
        if (b->name() == QStringLiteral("cmd消費税V2")) QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(services.prompts(), std::vector<QString>{QStringLiteral("権限がありません")});
}
