#include "client/shell/ICompanyScreens.h"

#include <QString>

#include "runtime/forms/MessageBox.h"

namespace {

class NotBuilt : public ICompanyScreens {
public:
    void openCompanyChoice() override { showNotBuilt(QStringLiteral("会社選択")); }
    void openOperators() override { showNotBuilt(QStringLiteral("オペレータ")); }
    void openCompanyInformation() override { showNotBuilt(QStringLiteral("会社情報")); }
    void openMonthLocks() override { showNotBuilt(QStringLiteral("変更ロック")); }
};

std::shared_ptr<ICompanyScreens>& installed() {
    static std::shared_ptr<ICompanyScreens> screens = std::make_shared<NotBuilt>();
    return screens;
}

}  // namespace

ICompanyScreens& companyScreens() { return *installed(); }

void setCompanyScreens(std::shared_ptr<ICompanyScreens> screens) {
    installed() = screens ? std::move(screens) : std::make_shared<NotBuilt>();
}

void showNotBuilt(const QString& caption) {
    forms::msgBox(QStringLiteral("「") + caption + QStringLiteral("」の画面はまだ用意されていません。"),
                  forms::mb::OKOnly);
}
