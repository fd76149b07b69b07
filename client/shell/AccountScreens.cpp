#include "client/shell/AccountScreens.h"

#include <QPointer>

#include "client/accounts/frm勘定科目の登録.h"
#include "client/balances/CB残高の登録部門別.h"
#include "client/shell/ICompanyScreens.h"
#include "client/shell/MasterLists.h"
#include "runtime/forms/MousePointer.h"

namespace {

class AccountServices : public I勘定科目Services {
public:
    void open科目一覧(bool 無部門) override {
        showNotBuilt(無部門 ? QStringLiteral("科目一覧表") : QStringLiteral("部門別科目一覧表"));
    }
    QString sfMake残高テーブル(int16_t, const QString&) override {
        return CB残高の登録部門別().sfMake残高テーブル();
    }
};

}  // namespace

void openAccountScreen(int16_t 入力者権限管理) {
    static AccountServices services;
    static QPointer<frm勘定科目の登録> screen;
    if (!screen || !screen->isLoaded()) {
        screen = new frm勘定科目の登録(入力者権限管理, {g科目分類一覧, g税区分一覧, g主科目一覧}, services);
        screen->setMdiChild(true);
        screen->setDestroyOnUnload(true);
    }
    forms::setMousePointer(forms::pointer::Hourglass);
    screen->showForm();
    forms::setMousePointer(forms::pointer::Default);
}
