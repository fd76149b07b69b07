#include "client/shell/ICompanyScreens.h"

#include <QString>

#include "client/company/frmオペレータ.h"
#include "client/company/frm会社情報.h"
#include "client/company/frm変更ロック.h"
#include "client/shell/CompanyChoice.h"
#include "client/shell/MDIMain_Kaimo.h"
#include "client/shell/ShellGlobals.h"
#include "runtime/forms/MessageBox.h"

namespace {

// The companies subsystem's screens as the program opens them.
class BuiltScreens : public ICompanyScreens {
public:
    void openCompanyChoice() override { openCompanyChoiceScreen(); }
    void openOperators(int16_t 入力者権限管理) override { show(new frmオペレータ(入力者権限管理)); }
    void openCompanyInformation() override {
        auto* screen = new frm会社情報;
        // A saved company row redraws the main menu's company and period labels.
        screen->メニュー更新.connect([] {
            if (MDIMain_Kaimo* frame = MDIMain_Kaimo::instance(); frame && frame->mainMenu()) {
                frame->mainMenu()->決算期();
                frame->mainMenu()->会計期間();
            }
        });
        screen->消費税基本登録要求.connect([] { showNotBuilt(QStringLiteral("消費税基本登録")); });
        show(screen);
    }
    void openMonthLocks() override { show(new frm変更ロック(g月ロック)); }

private:
    static void show(forms::Form* screen) {
        screen->setMdiChild(true);
        screen->setDestroyOnUnload(true);
        screen->showForm();
    }
};

std::shared_ptr<ICompanyScreens>& installed() {
    static std::shared_ptr<ICompanyScreens> screens = std::make_shared<BuiltScreens>();
    return screens;
}

}  // namespace

ICompanyScreens& companyScreens() { return *installed(); }

void setCompanyScreens(std::shared_ptr<ICompanyScreens> screens) {
    installed() = screens ? std::move(screens) : std::make_shared<BuiltScreens>();
}

void showNotBuilt(const QString& caption) {
    forms::msgBox(QStringLiteral("「") + caption + QStringLiteral("」の画面はまだ用意されていません。"),
                  forms::mb::OKOnly);
}
