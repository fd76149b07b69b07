/*
 * Opens the chart-of-accounts screen from the menu, or shows the existing one again. Static locals
 * keep the window and the services it uses between calls.
 */
#include "client/shell/AccountScreens.h"

#include <QPointer>
#include <memory>

#include "client/accounts/frm勘定科目の登録.h"
#include "client/departments/AccountListServices.h"
#include "client/shell/MasterLists.h"
#include "runtime/forms/MousePointer.h"

void openAccountScreen(int16_t 入力者権限管理) {
    static std::unique_ptr<勘定科目Services> services;
    static QPointer<frm勘定科目の登録> screen;
    // The QPointer turns null once the unloaded screen is destroyed, so the next call builds a new
    // one.
    if (!screen || !screen->isLoaded()) {
        // A new screen takes the department list the menu holds now.
        services = std::make_unique<勘定科目Services>(g部門一覧);
        screen = new frm勘定科目の登録(入力者権限管理, {g科目分類一覧, g税区分一覧, g主科目一覧}, *services);
        screen->setMdiChild(true);
        screen->setDestroyOnUnload(true);
    }
    forms::setMousePointer(forms::pointer::Hourglass);
    screen->showForm();
    forms::setMousePointer(forms::pointer::Default);
}
