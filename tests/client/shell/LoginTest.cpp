/*
 * Drives the login dialog by keyboard and mouse and checks the places where its result shows: the
 * Out event, the login globals and the name remembered in QSettings. open() hands the dialog its
 * operator list and timer setting, shows it and waits until it is active, because type() and
 * press() send their keys to whatever widget has the focus. Out sets outcome to 1 or 0, and -1
 * means that the dialog has not answered yet. A dialog still open at the end of a step is unloaded
 * by the test.
 */
#include <QApplication>
#include <QTest>

#include "ShellFixture.h"
#include "client/shell/ILoginCheck.h"
#include "client/shell/frmLogin.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "support/widgets/Screenshot.h"

namespace {

// Operators as the business class would answer: a name with its password ("" for none).
class Operators : public ILoginCheck {
public:
    // Name and password are compared exactly, including case: "sato" with "Pw1" gives 9, with
    // "pw1" nothing. 山田 is accepted only with an empty password.
    std::optional<int32_t> verify(const QString& name, const QString& typed) const override {
        if (name == QStringLiteral("山田") && typed.isEmpty()) return 7;
        if (name == QStringLiteral("佐藤") && typed == QStringLiteral("pw")) return 8;
        if (name == QStringLiteral("sato") && typed == QStringLiteral("Pw1")) return 9;
        return std::nullopt;
    }
    bool hasNoPassword(const QString& name) const override { return name == QStringLiteral("山田"); }
};

}  // namespace

class Login : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // These globals outlive a test, so without the reset an earlier login could satisfy the
        // next test's expectations.
        gLoginOK = gLoginCancel = gLoginOtherData = false;
        g入力者名.clear();
    }
    // Shows a new dialog as the active window.
    void open(const ILoginCheck* check = nullptr, bool timerOff = false) {
        dialog = new frmLogin;
        // Operators and timer setting go in before the dialog is shown, because the tests look at
        // the focus and the pending automatic OK directly after open().
        dialog->setOperators(check);
        dialog->setTimerOff(timerOff);
        // Connected before showing, so that no answer is missed. The handler only reads accepted
        // and leaves it as the dialog set it.
        dialog->Out.connect([this](bool& accepted) { outcome = accepted ? 1 : 0; });
        dialog->showForm();
        dialog->activateWindow();
        // Without an active window QApplication::focusWidget() may be null, and the simulated keys
        // would have no target.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        QApplication::processEvents();
    }
    void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    // Writes the settings that a login with the box ticked leaves behind. Call it before open()
    // for the new dialog to find them.
    void remember(const QString& name) {
        QSettings settings;
        settings.setValue(QStringLiteral("Kaimo/LoginSave"), QStringLiteral("1"));
        settings.setValue(QStringLiteral("Kaimo/LoginName"), name);
    }

    frmLogin* dialog = nullptr;
    int outcome = -1;  // -1: Out not raised
    Operators operators;
};

// At the first use the name is typed at once: the focus is in the name box.
TEST_F(Login, FirstUseTicksTheBoxFocusesTheNameAndStartsNoTimer) {
    open(&operators);
    EXPECT_EQ(dialog->rememberBox()->Value(), 1);
    EXPECT_TRUE(dialog->nameBox()->Text().isEmpty());
    EXPECT_TRUE(dialog->nameBox()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_FALSE(dialog->automaticOkPending());
    const QImage picture = screenshot::save(*dialog, QStringLiteral("login_first_use"));
    EXPECT_GT(screenshot::share(picture, screenshot::areaOf(*dialog->nameBox(), *dialog), Qt::white, 8), 0.1);
    dialog->unload();
}

TEST_F(Login, TypedNameAndPasswordLogInByKeyboardAndOnlyTheNameIsRemembered) {
    open(&operators);
    type(QStringLiteral("sato"));
    press(Qt::Key_Down);  // to the password box
    type(QStringLiteral("Pw1"));
    const QImage picture = screenshot::save(*dialog, QStringLiteral("login_typed"));
    EXPECT_EQ(dialog->caption(), QStringLiteral("ログイン"));
    for (lumeno::SuperTB* box : {dialog->nameBox(), dialog->passwordBox()}) {
        // Each caption shows whole above its box: no glyph row cut off by the box below.
        const QRect label = screenshot::areaOf(*box->Label1(), *dialog);
        // The two checks complement each other: the label may not reach into the text box, and the
        // glyphs drawn in it must be as tall as the same caption drawn without a limit.
        EXPECT_LE(label.bottom(), screenshot::areaOf(*box->Text1(), *dialog).top());
        const QRect ink = screenshot::inkBounds(picture, label, picture.pixelColor(label.topLeft()));
        EXPECT_EQ(ink.height(), screenshot::uncutInkSize(box->Caption(), box->CaptionFont()).height());
    }
    press(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(outcome, 1);
    EXPECT_TRUE(gLoginOK);
    EXPECT_EQ(g入力者名, QStringLiteral("sato"));
    EXPECT_EQ(dialog->loggedInId(), 9);
    QSettings settings;
    EXPECT_EQ(settings.value(QStringLiteral("Kaimo/LoginName")).toString(), QStringLiteral("sato"));
    // The password must not reach the settings, even when the name is remembered.
    EXPECT_FALSE(settings.contains(QStringLiteral("Kaimo/LoginPass")));
    EXPECT_EQ(settings.value(QStringLiteral("Kaimo/LoginSave")).toString(), QStringLiteral("1"));
}

TEST_F(Login, AutomaticOkOnlyForARememberedOperatorWithoutPassword) {
    struct Case {
        const char* name;
        QString remembered;
        bool timerOff;
        bool automatic;
        bool focusOnOk;  // else in the password box, the one box still to be typed
    };
    // The third case separates timer from focus: with the timer off nothing is pending, yet the
    // focus still goes to OK because 山田 has no password to type.
    const Case cases[] = {
        {"no password", QStringLiteral("山田"), false, true, true},
        {"has a password", QStringLiteral("佐藤"), false, false, false},
        {"opener turned it off", QStringLiteral("山田"), true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        remember(c.remembered);
        // The first case leaves outcome at 1, so it is set back before each dialog.
        outcome = -1;
        open(&operators, c.timerOff);
        EXPECT_EQ(dialog->nameBox()->Text(), c.remembered);
        EXPECT_EQ(dialog->automaticOkPending(), c.automatic);
        QWidget* focused = QApplication::focusWidget();
        // The focus may sit on the button itself or on a widget inside it; both count as being on
        // OK.
        EXPECT_EQ(focused == dialog->button(0) || dialog->button(0)->isAncestorOf(focused), c.focusOnOk);
        EXPECT_EQ(dialog->passwordBox()->isAncestorOf(focused), !c.focusOnOk);
        if (c.automatic) {
            // The wait lets the automatic OK fire by itself. Id 7 is the one the operator list
            // gives for 山田 without a password.
            QTest::qWait(1300);
            EXPECT_EQ(outcome, 1);
            EXPECT_EQ(dialog->loggedInId(), 7);
        } else {
            dialog->unload();
        }
    }
}

TEST_F(Login, ClickOnTheBackgroundStopsTheAutomaticOk) {
    remember(QStringLiteral("山田"));
    open(&operators);
    ASSERT_TRUE(dialog->automaticOkPending());
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(dialog->automaticOkPending());
    // Gives a timer that was still running time to raise Out; an outcome of -1 shows that the
    // click stopped it for good.
    QTest::qWait(1200);
    EXPECT_EQ(outcome, -1);
    dialog->unload();
}

TEST_F(Login, AFailedLoginAsksAndEachAnswerDoesItsPart) {
    struct Case {
        const char* name;
        int answer;
        int outcome;
        bool cancel, other;
    };
    // Only No leaves the dialog open, hence outcome -1. Yes and Cancel both end it with 0 and
    // differ in the global they set.
    const Case cases[] = {
        {"No: try again", forms::answer::No, -1, false, false},
        {"Yes: other data", forms::answer::Yes, 0, false, true},
        {"Cancel: give up", forms::answer::Cancel, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gLoginCancel = gLoginOtherData = false;
        outcome = -1;
        open(&operators);
        // Messages are cleared after opening, so that only the failed login's prompt is compared.
        // The answer has to be queued before the click, because the prompt appears while the click
        // is handled.
        services.messages.clear();
        services.answers = {c.answer};
        dialog->nameBox()->Text(QStringLiteral("佐藤"));
        dialog->passwordBox()->Text(QStringLiteral("wrong"));
        QTest::mouseClick(dialog->button(0), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(services.prompts(),
                  std::vector<QString>{QStringLiteral("ログインできません。たのデータで試しますか。")});
        EXPECT_EQ(services.messages[0].buttonSet(), forms::mb::YesNoCancel);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(gLoginCancel, c.cancel);
        EXPECT_EQ(gLoginOtherData, c.other);
        EXPECT_FALSE(gLoginOK);
        if (c.outcome == -1) dialog->unload();
    }
}

TEST_F(Login, UntickedCancelForgetsTheNameAndCloseBoxCancels) {
    remember(QStringLiteral("佐藤"));
    open(&operators);
    QTest::mouseClick(dialog->rememberBox(), Qt::LeftButton);
    // The box holds 1 when ticked and 2 when not, and the same number is stored as text under
    // LoginSave.
    ASSERT_EQ(dialog->rememberBox()->Value(), 2);
    QTest::mouseClick(dialog->button(1), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(outcome, 0);
    EXPECT_TRUE(gLoginCancel);
    QSettings settings;
    // remember() stored a name beforehand, so its absence shows that Cancel removed it and did not
    // merely skip saving.
    EXPECT_FALSE(settings.contains(QStringLiteral("Kaimo/LoginName")));
    EXPECT_EQ(settings.value(QStringLiteral("Kaimo/LoginSave")).toString(), QStringLiteral("2"));

    // Both results are reset so that the close box has to produce them anew and cannot pass on
    // what Cancel left.
    gLoginCancel = false;
    outcome = -1;
    open(&operators);
    dialog->close();
    QApplication::processEvents();
    EXPECT_EQ(outcome, 0);
    EXPECT_TRUE(gLoginCancel);
}

TEST_F(Login, WithoutAnOperatorListAnyNameIsTaken) {
    // With a null operator list there is nothing to check against, so a name without a password is
    // accepted as typed.
    open(nullptr);
    dialog->nameBox()->Text(QStringLiteral("だれでも"));
    QTest::mouseClick(dialog->button(0), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(outcome, 1);
    EXPECT_EQ(g入力者名, QStringLiteral("だれでも"));
}
