#include "client/shell/ICompanyScreens.h"

#include <QPointer>
#include <QString>

#include "client/accounts/frm消費税基本登録.h"
#include "client/company/frmオペレータ.h"
#include "client/company/frm会社情報.h"
#include "client/company/frm変更ロック.h"
#include "client/shell/CompanyChoice.h"
#include "client/shell/MDIMain_Kaimo.h"
#include "client/shell/ShellGlobals.h"
#include "runtime/forms/MessageBox.h"

namespace {

// The company screen's eight tax settings, as the tax settings screen reads them and hands them
// back. It lives as long as the company screen it stands for, which closes the tax settings first.
class CompanyTaxSettings : public QObject, public I消費税設定元 {
public:
    explicit CompanyTaxSettings(frm会社情報& company) : QObject(&company), company_(company) {}

    消費税設定 get消費税設定() const override {
        return {company_.tax(frm会社情報::税計算方法),
                company_.tax(frm会社情報::控除方法),
                company_.tax(frm会社情報::事業区分),
                company_.tax(frm会社情報::売上の消費税積上計算),
                company_.tax(frm会社情報::仕入の消費税積上計算),
                company_.tax(frm会社情報::税処理),
                company_.tax(frm会社情報::端数計算),
                company_.tax(frm会社情報::消費税率)};
    }
    void set消費税設定(const 消費税設定& s) override {
        company_.setTax(frm会社情報::税計算方法, s.税計算方法);
        company_.setTax(frm会社情報::控除方法, s.控除方法);
        company_.setTax(frm会社情報::事業区分, s.事業区分);
        company_.setTax(frm会社情報::売上の消費税積上計算, s.売上の消費税積上計算);
        company_.setTax(frm会社情報::仕入の消費税積上計算, s.仕入の消費税積上計算);
        company_.setTax(frm会社情報::税処理, s.税処理);
        company_.setTax(frm会社情報::端数計算, s.端数計算);
        company_.setTax(frm会社情報::消費税率, s.消費税率);
    }

private:
    frm会社情報& company_;
};

// The tax settings of the company screen, one window at a time.
void openTaxSettings(frm会社情報& company) {
    static QPointer<frm消費税基本登録> screen;
    if (!screen || !screen->isLoaded()) {
        screen = new frm消費税基本登録(*new CompanyTaxSettings(company));
        screen->setMdiChild(true);
        screen->setDestroyOnUnload(true);
        company.終了.connect([settings = screen] {
            if (settings) settings->companyClosed();
        });
        screen->終了.connect([owner = QPointer<frm会社情報>(&company)] {
            if (owner) owner->set消費税基本登録(false);
        });
    }
    screen->showForm();
}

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
        screen->消費税基本登録要求.connect([screen] { openTaxSettings(*screen); });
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
