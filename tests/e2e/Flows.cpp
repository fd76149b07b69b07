/*
 * Drives the program's start through its own windows, by clicks and keys, up to the main menu. One
 * path begins in an empty program folder and makes a company on the way; the other begins where a
 * company is already in use and only passes its login. Both type the same company facts, and both
 * wait for each window before touching it. Password prompts are answered by a handler that is
 * registered ahead of the click leading to them.
 */
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "E2E.h"
#include "client/shell/MDIMain_Kaimo.h"
#include "client/shell/frmLogin.h"
#include "client/shell/frmMain.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/Forms.h"

namespace e2e {

namespace {

// The form loaded under the name, shown or not.
forms::Form* loadedForm(const QString& name) {
    for (forms::Form* form : forms::loadedForms())
        if (form->name() == name) return form;
    return nullptr;
}

}  // namespace

void Session::expectCredentialsPrompt(const QString& password) {
    ModalWatcher::Handler handler;
    handler.what = QStringLiteral("the credentials prompt");
    handler.recognises = [](QWidget* w) { return w->objectName() == QStringLiteral("CredentialsPrompt"); };
    // The password is captured by copy: the handler is handed on and can run after this call's
    // reference has ended.
    handler.act = [password](QWidget* dialog) {
        auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("パスワード"));
        box->setFocus();
        QTest::keyClicks(box, password);
        QTest::keyClick(box, Qt::Key_Return);
    };
    modals->expect(std::move(handler));
}

// A failed ASSERT leaves only this function, so a caller that goes on does so without a main menu.
void Session::firstStartToMainMenu() {
    startProgram();
    ASSERT_TRUE(waitFor([this] { return frame().ownLogin() && frame().ownLogin()->isVisible(); }))
        << "an empty program folder opens the frame's own login";
    screenshot(QStringLiteral("01-login"));
    frmLogin* login = frame().ownLogin();
    click(login->nameBox());
    type(company.admin);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([] {
        forms::Form* choice = loadedForm(QStringLiteral("frm会社選択"));
        return choice && choice->isVisible();
    })) << "the login leads to the company choice";
    // This one pointer serves every later step, so the form has to stay loaded until 選択 is
    // clicked.
    forms::Form* choice = loadedForm(QStringLiteral("frm会社選択"));
    screenshot(QStringLiteral("02-wizard"));
    click(byCaption(choice, QStringLiteral("次へ")));
    screenshot(QStringLiteral("03-wizard-company"));
    click(byName(choice, QStringLiteral("SuperTB1"), 0));
    type(company.name);
    expectCredentialsPrompt(company.password);
    click(byCaption(choice, QStringLiteral("実行")));
    ASSERT_TRUE(waitFor([&] { return byCaption(choice, QStringLiteral("完了")) != nullptr; }, 10000))
        << "the company is made";
    screenshot(QStringLiteral("04-wizard-made"));
    click(byCaption(choice, QStringLiteral("完了")));
    screenshot(QStringLiteral("05-company-list"));
    // Choosing the company asks for credentials again, so a second handler is registered.
    expectCredentialsPrompt(company.password);
    click(byCaption(choice, QStringLiteral("選択")));
    // Polling starts before the menu or its dialog need exist, hence the null checks in this
    // order.
    ASSERT_TRUE(waitFor([this] {
        return menu() && menu()->loginDialog() && menu()->loginDialog()->isVisible();
    })) << "the company's own login follows";
    screenshot(QStringLiteral("06-company-login"));
    click(menu()->loginDialog()->passwordBox());
    type(company.password);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitForMenu()) << "the main menu";
    screenshot(QStringLiteral("07-main-menu"));
}

void Session::logInAgain() {
    startProgram();
    ASSERT_TRUE(waitFor([this] {
        return menu() && menu()->loginDialog() && menu()->loginDialog()->isVisible();
    })) << "the company in use opens with its login";
    // EXPECT lets the login continue after a wrong name; only the password is typed here.
    EXPECT_EQ(menu()->loginDialog()->nameBox()->Text(), company.admin) << "the name is remembered";
    click(menu()->loginDialog()->passwordBox());
    type(company.password);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitForMenu()) << "the main menu";
}

}  // namespace e2e
