#include "client/shell/PayablesScreens.h"

#include <QPointer>

#include "client/context/M関数_会社.h"
#include "client/payables/frm取引.h"
#include "client/payables/frm取引先.h"
#include "client/payables/frm支払方法.h"
#include "client/payables/frm支払業務設定.h"
#include "client/payables/frm資料せん.h"
#include "client/payables/reports/M取引印刷.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "runtime/forms/MessageBox.h"

namespace {

// Whether the payables data file belongs to the company; false after the message that says why not.
// A company whose payables file 支払設定 has not made yet is sent there.
bool passwordPasses() {
    if (g取引先MDBPath.trimmed().isEmpty()) {
        forms::msgBox(
            QStringLiteral("支払業務データファイルが設定されていません。支払設定で作成して下さい。"),
            forms::mb::OKOnly);
        return false;
    }
    bool ok = false;
    if (const QString failed = sf支払パスワード検証(ok); !failed.isEmpty()) {
        forms::msgBox(failed + QStringLiteral(" | Form_Load sf支払パスワード検証"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
        return false;
    }
    if (!ok) forms::msgBox(QStringLiteral("支払パスワードが正しくありません"));
    return ok;
}

// Shows the screen's one instance in the workspace, creating it when there is none.
template <class Screen>
void showSingle(QPointer<Screen>& instance) {
    if (!instance) {
        instance = new Screen;
        instance->setMdiChild(true);
        instance->setDestroyOnUnload(true);
    }
    instance->showForm();
}

}  // namespace

void openSupplierScreen() {
    static QPointer<frm取引先> screen;
    if (passwordPasses()) showSingle(screen);
}

void openPaymentMethodScreen() {
    static QPointer<frm支払方法> screen;
    if (!passwordPasses() || dfIsFormLoaded(QStringLiteral("支払方法"))) return;
    showSingle(screen);
}

void openSupplierStatement() {
    static QPointer<frm資料せん> screen;
    showSingle(screen);
}

void openPayablesSettings() {
    static QPointer<frm支払業務設定> screen;
    if (dfIsFormLoaded(QStringLiteral("支払業務設定"))) return;
    showSingle(screen);
}

void openTransactionScreen(const QString& mode, int32_t operatorID, bool mayPost) {
    if (!passwordPasses() || dfIsFormLoaded(mode)) return;
    auto* screen = new frm取引;
    screen->setMdiChild(true);
    screen->setDestroyOnUnload(true);
    screen->setキャプション(mode);
    screen->setOperator(operatorID, mayPost);
    // A report lives as long as its preview: closing the preview lets its rows and pages go.
    screen->setPrintCommand([screen] { print取引(*screen); });
    screen->showForm();
}
