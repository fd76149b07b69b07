/*
 * Works the main menu with key presses and checks which slip windows open and what they keep from
 * opening. After logIn, Alt with a digit chooses a group of menu entries and a function key
 * presses one of them. The global window pointers show whether a slip window exists, and the
 * scripted services record the messages shown.
 */
#include "FrameFixture.h"
#include "client/slips/ui/frm仕訳伝票.h"
#include "rows/Belmoro.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Label.h"

namespace {

// The main menu's slip entry buttons, pressed by keyboard after a keyboard login.
class SlipMenu : public FrameTest {
protected:
    void logIn() {
        frame->MDIForm_Load();
        logInByKeyboard(QStringLiteral("someone"), QString());
        logInByKeyboard(QStringLiteral("kanri"), QStringLiteral("Pass1"));
        ASSERT_TRUE(menu() && menu()->isVisible());
        menu()->operatorBox()->setFocus();
        QApplication::processEvents();
        // Drops the messages of the login, so a test sees only the prompts that its own keys
        // cause.
        services.messages.clear();
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The key goes to whichever widget has the focus, so a test has to put the focus on the
        // menu before it calls this.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
        QApplication::processEvents();
    }
};

TEST_F(SlipMenu, SlipEntryButtonsOpenOneWindowEach) {
    registerBelmoroRows();  // as the program does at start
    logIn();
    press(Qt::Key_3, Qt::AltModifier);
    press(Qt::Key_F1);
    ASSERT_TRUE(gfrm振替伝票);
    EXPECT_EQ(gfrm振替伝票->caption(), QStringLiteral("振替伝票\u3000入力(無部門)"));
    EXPECT_EQ(gfrm振替伝票->伝票タイプ(), 3);
    EXPECT_EQ(gfrm振替伝票->Where句(), QStringLiteral(" T_仕訳伝票.伝票タイプ = 3 "));
    frm仕訳伝票* first = gfrm振替伝票;
    menu()->activateWindow();
    // The slip window has taken the focus; without these two steps the keys would go there and not
    // to the menu.
    menu()->operatorBox()->setFocus();
    press(Qt::Key_3, Qt::AltModifier);
    press(Qt::Key_F1);
    EXPECT_EQ(gfrm振替伝票.data(), first) << "a loaded window only gets the focus";
    menu()->operatorBox()->setFocus();
    // Alt+3 is not repeated, because the menu keeps the group chosen before.
    press(Qt::Key_F2);
    ASSERT_TRUE(gfrm入金伝票);
    EXPECT_EQ(gfrm入金伝票->Label伝票タイプ()->text(), QStringLiteral("入金伝票"));
    EXPECT_EQ(services.prompts(), std::vector<QString>{});
    // The windows are held by globals, so they are unloaded here and do not stay open for the next
    // test.
    for (frm仕訳伝票* window : {gfrm振替伝票.data(), gfrm入金伝票.data()}) window->unload();
}

TEST_F(SlipMenu, CompanyInformationWaitsUntilTheSlipWindowsAreClosed) {
    registerBelmoroRows();
    logIn();
    press(Qt::Key_3, Qt::AltModifier);
    press(Qt::Key_F2);
    ASSERT_TRUE(gfrm入金伝票);
    menu()->activateWindow();
    menu()->operatorBox()->setFocus();
    press(Qt::Key_1, Qt::AltModifier);
    press(Qt::Key_F3);
    EXPECT_EQ(services.prompts(), std::vector<QString>{QStringLiteral("伝票を閉じてください")});
    // Counts how often the company information was opened: 0 while a slip window is open, 1 once
    // it has been unloaded and F3 pressed again.
    EXPECT_EQ(wizard->information, 0);
    gfrm入金伝票->unload();
    QApplication::processEvents();
    menu()->activateWindow();
    menu()->operatorBox()->setFocus();
    press(Qt::Key_F3);
    EXPECT_EQ(wizard->information, 1);
}

}  // namespace
