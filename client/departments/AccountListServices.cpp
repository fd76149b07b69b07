/*
 * Each of the two screens has its own function-local static QPointer, so a repeated request shows
 * the window that is still open.
 */
#include "client/departments/AccountListServices.h"

#include <QPointer>

#include "client/balances/CB残高の登録部門別.h"
#include "client/departments/frm無部門科目表示.h"
#include "client/departments/frm部門別科目表示.h"

namespace {

template <class Screen, class Make>
void showSingle(QPointer<Screen>& screen, Make make) {
    // The pointer turns null when the form is destroyed, so a closed screen is built and loaded
    // afresh, while an open one skips the setup.
    if (!screen) {
        screen = make();
        screen->setDestroyOnUnload(true);
        screen->load();
        screen->set目的(false);
    }
    screen->showForm();
}

}  // namespace

void open科目一覧(bool 無部門, const vb::CollectionPtr& 部門一覧) {
    if (無部門) {
        static QPointer<frm無部門科目表示> companyWide;
        showSingle(companyWide, [] { return new frm無部門科目表示; });
        return;
    }
    static QPointer<frm部門別科目表示> byDepartment;
    showSingle(byDepartment, [&] { return new frm部門別科目表示(部門一覧); });
}

void 勘定科目Services::open科目一覧(bool 無部門) { ::open科目一覧(無部門, 部門一覧_); }

QString 勘定科目Services::sfMake残高テーブル(int16_t, const QString&) {
    return CB残高の登録部門別().sfMake残高テーブル();
}
