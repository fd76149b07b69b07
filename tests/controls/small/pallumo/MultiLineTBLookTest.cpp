// What a person sees of the multi-line box: its states rendered offscreen to PNGs under the build
// folder; the focus colour fills the box and Japanese text wraps inside it.
#include <gtest/gtest.h>

#include <QTest>

#include "controls/small/SmallTestSupport.h"
#include "controls/small/pallumo/InnerTextBox.h"
#include "controls/small/pallumo/MultiLineTB.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/Twips.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedServices.h"

namespace {

using pallumo::MultiLineTB;

TEST(MultiLineTBLook, TextAndFocusColour) {
    QApplication& app = testApp();
    (void)app;
    forms::ScriptedServices services;
    forms::Form form;
    form.setFormFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    form.resize(400, 300);
    auto* box = new MultiLineTB(&form);
    box->setGeometry(0, 0, forms::twipsToPixels(3000), forms::twipsToPixels(900));
    box->ChangeColorOk(true);
    box->Text(QStringLiteral("売掛金の回収\r\n（三月分、振込手数料は先方負担）"));
    screenshot::save(*box, QStringLiteral("multilinetb_value"));  // before the window gives it the focus
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    box->Text1()->setFocus(Qt::TabFocusReason);
    const QImage focused = screenshot::save(*box, QStringLiteral("multilinetb_focused"));
    const QRect inside = screenshot::areaOf(*box->Text1(), *box).adjusted(3, 3, -3, -3);
    EXPECT_GT(screenshot::share(focused, inside, QColor(255, 255, 0)), 0.6);
}

}  // namespace
