#include "E2E.h"
#include "client/shell/frmMain.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/MessageBox.h"

// The payables work on a fresh company: 支払設定 makes the payables file and its password, after which
// the supplier register and the payment screen open, the payment screen with its 振込データ作成.
namespace e2e {

class Payables : public Session {};

TEST_F(Payables, SettingsThenSuppliersThenPaymentsWithTheirTransferData) {
    firstStartToMainMenu();
    services->expect(QStringLiteral("支払業務データファイルが設定されていません"), forms::answer::Yes);
    forms::Form* settings = openFromMenu(6, 7);
    ASSERT_NE(settings, nullptr) << "支払設定";
    screenshot(QStringLiteral("settings"), settings);
    type(QStringLiteral("Shiharai-1"));
    click(byCaption(settings, QStringLiteral("登録")));
    settle(300);
    for (const Box& box : services->takeBoxes())
        EXPECT_FALSE(isErrorBox(box.prompt)) << box.prompt.toStdString();
    services->takeUnexpected();
    EXPECT_TRUE(services->takeUnmet().isEmpty());
    if (settings && settings->isVisible()) closeWindow(settings);

    forms::Form* suppliers = openFromMenu(6, 2);
    ASSERT_NE(suppliers, nullptr) << "取引先登録 opens once the payables file is set";
    screenshot(QStringLiteral("suppliers"));
    EXPECT_TRUE(wholenessProblems(*suppliers).isEmpty())
        << wholenessProblems(*suppliers).join(QStringLiteral("; ")).toStdString();
    expectNoUnexpectedBoxes(QStringLiteral("取引先登録"));
    EXPECT_TRUE(closeWindow(suppliers));

    forms::Form* payments = openFromMenu(6, 4);
    ASSERT_NE(payments, nullptr) << "支払登録";
    screenshot(QStringLiteral("payments"));
    EXPECT_TRUE(wholenessProblems(*payments).isEmpty())
        << wholenessProblems(*payments).join(QStringLiteral("; ")).toStdString();
    EXPECT_NE(byCaption(payments, QStringLiteral("振込データ作成")), nullptr)
        << "the payment screen's 振込データ作成";
    expectNoUnexpectedBoxes(QStringLiteral("支払登録"));
    EXPECT_TRUE(closeWindow(payments));
}

}  // namespace e2e
