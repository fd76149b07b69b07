/*
 * Chooses the balance screen by 部門設定 and keeps at most one instance of each kind, held in a static
 * QPointer. The pointer turns null when the screen is destroyed, so the next call builds a new
 * one.
 */
#include "client/balances/OpenBalanceScreen.h"

#include <QPointer>

#include "client/balances/frm残高の登録無部門.h"
#include "client/balances/frm残高の登録部門別.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"

namespace {

template <class Screen, class Make>
void showSingle(QPointer<Screen>& screen, Make make) {
    // make runs only when no screen exists. Rights, list and callback given in a later call
    // therefore do not reach a screen that is already open.
    if (!screen) {
        screen = make();
        screen->setMdiChild(true);
        screen->setDestroyOnUnload(true);
    }
    screen->showForm();
}

}  // namespace

void open残高登録(int16_t 入力者権限入力, int16_t 入力者権限管理, const vb::CollectionPtr& 部門一覧,
                  const std::function<void(bool 無部門)>& open科目一覧) {
    if (g会社.部門設定 == 1) {
        // A list not yet loaded counts as empty and is refused too.
        if (!gCol部門 || gCol部門->count() == 0) {
            forms::setMousePointer(forms::pointer::Default);
            forms::msgBox(
                QStringLiteral("部門ありの設定ですが、部門が登録されていません。部門を登録して下さい。"),
                forms::mb::OKOnly);
            return;
        }
        static QPointer<frm残高の登録部門別> perDepartment;
        showSingle(perDepartment, [&] {
            auto* screen = new frm残高の登録部門別(入力者権限入力, 入力者権限管理, 部門一覧);
            screen->set科目一覧(open科目一覧);
            return screen;
        });
        return;
    }
    static QPointer<frm残高の登録無部門> companyWide;
    showSingle(companyWide, [&] { return new frm残高の登録無部門(入力者権限入力, 入力者権限管理); });
}
