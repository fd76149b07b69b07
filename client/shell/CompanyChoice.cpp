#include "client/shell/CompanyChoice.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <optional>

#include "client/company/frm会社選択.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/shell/DataSourceRegistry.h"
#include "client/shell/MDIMain_Kaimo.h"
#include "client/shell/ShellGlobals.h"
#include "runtime/forms/MessageBox.h"

namespace {

// What one showing of the choice screen has learnt by the time it closes.
struct ChoiceState {
    bool opened = false;
    std::optional<QString> pendingPassword;  // typed at the new login (ログイン要求), used by the next check
};

MDIMain_Kaimo* frame() { return MDIMain_Kaimo::instance(); }

// Runs once the screen has closed and its events have been raised.
void carryOn(const ChoiceState& state, bool quitting) {
    MDIMain_Kaimo* main = frame();
    if (quitting || !main) return;
    if (state.opened || (!gConnectOK.isEmpty() && !gLoginCancel)) {
        // The company in gDataBase (the one opened, or the one in use) gets its main menu and login.
        main->openDataSource();
        return;
    }
    if (gLoginCancel) {
        main->MDIForm_Load();
        return;
    }
    forms::msgBox(QStringLiteral("プログラムを終了して下さい"));
}

// The name-and-password prompt, starting with the operator logged in. With `nameFixed` the name is
// shown and cannot be changed. False when the operator cancelled or gave no name.
bool prompt(QString& name, QString& password, bool nameFixed, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("CredentialsPrompt"));
    dialog.setWindowTitle(QStringLiteral("ログイン"));
    auto* layout = new QFormLayout(&dialog);
    auto* nameBox = new QLineEdit(g入力者名, &dialog);
    nameBox->setObjectName(QStringLiteral("名前"));
    if (nameFixed) {
        // Drawn as the system draws a read-only box, on the window colour, so that it reads as shown.
        nameBox->setReadOnly(true);
        QPalette shown = nameBox->palette();
        shown.setColor(QPalette::Base, shown.color(QPalette::Window));
        nameBox->setPalette(shown);
    }
    auto* passwordBox = new QLineEdit(&dialog);
    passwordBox->setObjectName(QStringLiteral("パスワード"));
    passwordBox->setEchoMode(QLineEdit::Password);
    layout->addRow(QStringLiteral("名前"), nameBox);
    layout->addRow(QStringLiteral("パスワード"), passwordBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    layout->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (nameFixed) {
        passwordBox->setFocus();
    } else {
        nameBox->selectAll();
        nameBox->setFocus();
    }
    if (dialog.exec() != QDialog::Accepted || nameBox->text().isEmpty()) return false;
    name = nameBox->text();
    password = passwordBox->text();
    return true;
}

// The check is of the operator logged in (the login keeps no password, so it is asked for here).
bool askPassword(QString& name, QString& password, QWidget* parent) {
    return prompt(name, password, true, parent);
}

// The login offered after a refused check: the name typed becomes the operator logged in. Another
// name than before has been verified by no operator list, so the earlier login's rights do not carry
// over to it: the main menu logs that operator in with the company's own operators.
bool askNewLogin(QString& password, QWidget* parent) {
    QString name;
    if (!prompt(name, password, false, parent)) return false;
    if (name != g入力者名) {
        g入力者名 = name;
        g入力者ID = 0;
        g入力者会社.clear();
    }
    return true;
}

}  // namespace

void openCompanyChoiceScreen() {
    auto state = std::make_shared<ChoiceState>();
    CompanyChoiceHost host;
    host.programFolder = gAppPath;
    host.loginCancel = &gLoginCancel;
    host.credentials = [state](QString& name, QString& password) {
        if (state->pendingPassword) {
            name = g入力者名;
            password = *state->pendingPassword;
            state->pendingPassword.reset();
            return true;
        }
        return askPassword(name, password, frame());
    };
    host.keepCurrent = [] { registry::sfSaveBrelmarDataBase(g会社.OK); };
    auto* screen = new frm会社選択(std::move(host));
    screen->setDBType(QStringLiteral("経理"));
    screen->setMdiChild(true);
    screen->setDestroyOnUnload(true);
    screen->会社を開いた.connect([state] { state->opened = true; });
    screen->データソース指定.connect([] {
        if (MDIMain_Kaimo* main = frame()) main->showDataSourceDialog();
    });
    screen->ログイン要求.connect([state, screen] {
        QString password;
        if (askNewLogin(password, screen)) state->pendingPassword = password;
    });
    screen->プログラム終了.connect([] {
        if (MDIMain_Kaimo* main = frame()) QTimer::singleShot(0, main, &QWidget::close);
    });
    // The screen raises 閉じた while it unloads and 会社を開いた just after: the shell carries on
    // once both are known.
    screen->閉じた.connect(
        [state](bool quitting) { QTimer::singleShot(0, [state, quitting] { carryOn(*state, quitting); }); });
    screen->showForm();
}
