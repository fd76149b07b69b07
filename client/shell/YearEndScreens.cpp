/*
 * Gives each year-end and maintenance screen a single window. Each opener keeps a static QPointer
 * to its screen and passes it to showSingle with a small maker, which runs when no loaded instance
 * is left; the window destroys itself on unload and the pointer goes null.
 */
#include "client/shell/YearEndScreens.h"

#include <QPointer>

#include "client/shell/ShellGlobals.h"
#include "client/yearend/ui/frmバックアップ.h"
#include "client/yearend/ui/frm初期化.h"
#include "client/yearend/ui/frm年度繰越処理.h"
#include "client/yearend/ui/frm最適化.h"
#include "client/yearend/ui/frm残高を繰越す.h"

namespace {

// Shows the screen's one instance, creating it when there is none (or only a closed one).
template <class Screen, class Make>
void showSingle(QPointer<Screen>& instance, Make make) {
    // A closed screen can outlive its unload until it is deleted, so a non-null pointer is not
    // enough.
    if (!instance || !instance->isLoaded()) {
        instance = make();
        instance->setMdiChild(true);
        instance->setDestroyOnUnload(true);
    }
    instance->showForm();
}

}  // namespace

void openYearEndScreen() {
    static QPointer<frm年度繰越処理> screen;
    showSingle(screen, [] { return new frm年度繰越処理(gAppPath); });
}

void openCarryScreen() {
    static QPointer<frm残高を繰越す> screen;
    showSingle(screen, [] { return new frm残高を繰越す; });
}

void openClearingScreen() {
    static QPointer<frm初期化> screen;
    showSingle(screen, [] { return new frm初期化; });
}

void openBackupScreen() {
    static QPointer<frmバックアップ> screen;
    showSingle(screen, [] { return new frmバックアップ; });
}

void openCompactionScreen() {
    static QPointer<frm最適化> screen;
    showSingle(screen, [] { return new frm最適化; });
}
