// What a person sees of the check box: its states rendered offscreen to PNGs under the build folder;
// the caption shows whole in its label, the focus ground fills it, and one that is not enabled is grey.
#include <gtest/gtest.h>

#include <QTest>

#include "controls/small/SmallTestSupport.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/Twips.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedServices.h"

namespace {

using fennick::ControlSPCheck;

class SPCheckLook : public ::testing::Test {
protected:
    SPCheckLook() {
        form.setFormFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
        form.resize(400, 200);
        form.show();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    QApplication& app = testApp();
    forms::ScriptedServices services;
    forms::Form form;
};

TEST_F(SPCheckLook, CaptionAndFocusGround) {
    const struct {
        const char* name;
        int16_t value;
        bool focused;
        bool enabled;
    } cases[] = {{"spcheck_off", 2, false, true},
                 {"spcheck_on", 1, false, true},
                 {"spcheck_focused", 1, true, true},
                 {"spcheck_disabled", 1, false, false}};
    int top = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* check = new ControlSPCheck(&form);
        check->InitProperties();
        check->Font(form.font());
        check->Caption(QStringLiteral("保存する"));
        check->setGeometry(0, top, forms::twipsToPixels(1800), forms::twipsToPixels(375));
        top += check->height() + 4;
        check->show();
        check->Value(c.value);
        check->Enabled(c.enabled);
        if (c.focused) check->setFocus(Qt::TabFocusReason);
        const QImage picture = screenshot::save(*check, QString::fromLatin1(c.name));
        const QRect label = forms::twipsToPixels(check->captionRect());
        const QColor ground = forms::oleToQColor(check->captionGround());
        // The inside of the box: white while enabled, the button face when not.
        const QRect box = forms::twipsToPixels(check->boxRect()).adjusted(3, 3, -3, -3);
        const QColor boxGround =
            forms::oleToQColor(c.enabled ? forms::syscolor::WindowBackground : forms::syscolor::ButtonFace);
        EXPECT_GT(screenshot::share(picture, box, boxGround), 0.3);
        if (!c.enabled) {
            // Grey caption and tick: some grey ink, none black.
            const QRect whole = label.united(box);
            EXPECT_GT(screenshot::share(picture, whole, forms::oleToQColor(0x80000011u), 24), 0.0);
            EXPECT_EQ(screenshot::share(picture, whole, Qt::black, 40), 0.0);
            continue;
        }
        const QRect ink = screenshot::inkBounds(picture, label.adjusted(1, 1, -1, -1), ground);
        EXPECT_TRUE(label.contains(ink));
        EXPECT_EQ(ink.height(), screenshot::uncutInkSize(check->Caption(), check->Font()).height());
        if (c.focused) {
            EXPECT_GT(screenshot::share(picture, label, QColor(255, 255, 0)), 0.5);
        }
    }
}

}  // namespace
