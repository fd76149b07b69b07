// What a person sees of the command button: its states rendered offscreen to PNGs under the build
// folder; the caption shows whole in its 200-twip label.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "controls/small/SmallTestSupport.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/Twips.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedServices.h"

namespace {

using garvent::ControlCmdButton;

class CmdButtonLook : public ::testing::Test {
protected:
    CmdButtonLook() {
        form.setFormFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
        form.resize(400, 200);
        form.show();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    ControlCmdButton* make(const QString& caption, int left, int width = 1695) {
        auto* button = new ControlCmdButton(&form);
        button->InitProperties();
        button->Caption(caption);
        button->Font(form.font());
        button->setGeometry(left, 10, forms::twipsToPixels(width), forms::twipsToPixels(495));
        button->show();
        return button;
    }

    QApplication& app = testApp();
    forms::ScriptedServices services;
    forms::Form form;
};

TEST_F(CmdButtonLook, CaptionsShowWholeInTheirLabel) {
    const struct {
        const char* name;
        const char16_t* caption;
        bool focused;
        bool enabled;
        int width;
    } cases[] = {{"cmdbutton_slip", u"振替伝票 F1", false, true, 1695},
                 {"cmdbutton_focused", u"終了 F12", true, true, 1695},
                 {"cmdbutton_disabled", u"保存 F5", false, false, 1695},
                 {"cmdbutton_narrow", u"中止", false, true, 840},
                 {"cmdbutton_narrow_search", u"検索", false, true, 840}};
    int left = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControlCmdButton* button = make(QString::fromUtf16(c.caption), left, c.width);
        left += button->width() + 4;
        button->Enabled(c.enabled);
        if (c.focused) {
            button->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(button->focusRectShown());
        }
        const QImage picture = screenshot::save(*button, QString::fromLatin1(c.name));
        if (!c.enabled) continue;  // a white caption on the button face: looked at, not measured
        // The centred caption, clear of the focus rectangle's sides.
        const QRect label = forms::twipsToPixels(button->captionRect()).adjusted(10, 0, -10, 0);
        const QRect ink =
            screenshot::inkBounds(picture, label, forms::oleToQColor(forms::syscolor::ButtonFace));
        EXPECT_TRUE(label.contains(ink));
        EXPECT_EQ(ink.height(), screenshot::uncutInkSize(button->Caption(), button->Font()).height());
    }
}

// The slip screen's tax captions ("　税　区分" on a 780-twip button) wrap at the ideographic blank: both
// lines show, centred on the label, inside the bars; a one-line caption beside it keeps its place.
TEST_F(CmdButtonLook, ACaptionWrappingOntoTwoLinesShowsBothCentredOnItsLabel) {
    ControlCmdButton* wrapped = make(u"\u3000税\u3000区分"_qs, 0, 780);
    ControlCmdButton* single = make(u"保存"_qs, wrapped->width() + 4, 780);
    const QColor face = forms::oleToQColor(forms::syscolor::ButtonFace);
    const QImage picture = screenshot::save(*wrapped, u"cmdbutton_two_lines"_qs);
    const QRect bars = wrapped->rect().adjusted(4, 4, -4, -4);
    const QRect ink = screenshot::inkBounds(picture, bars, face);
    const int line = screenshot::uncutInkSize(u"区分"_qs, wrapped->Font()).height();
    EXPECT_GT(ink.height(), line * 3 / 2) << "two lines of text";
    const QRect label = forms::twipsToPixels(wrapped->captionRect());
    EXPECT_LE(std::abs(ink.center().y() - label.center().y()), 2) << "centred on the label";
    const QImage plain = screenshot::save(*single, u"cmdbutton_one_line"_qs);
    const QRect singleLabel = forms::twipsToPixels(single->captionRect()).adjusted(10, 0, -10, 0);
    EXPECT_TRUE(singleLabel.contains(screenshot::inkBounds(plain, singleLabel, face)));
}

// A look the button showed before is copied from a picture kept of it: after each change of what it
// shows, the button looks as a new button given the same state, pixel for pixel, and going back to
// the first look shows it as it was.
TEST_F(CmdButtonLook, EachChangeOfItsLookShowsAsOnANewButton) {
    const QString caption = u"保存 F6"_qs;
    const struct {
        const char* name;
        std::function<void(ControlCmdButton&)> change;
    } cases[] = {
        {"caption", [](ControlCmdButton& b) { b.Caption(u"中止 F7"_qs); }},
        {"caption of the same length", [](ControlCmdButton& b) { b.Caption(u"保存 F5"_qs); }},
        {"not enabled", [](ControlCmdButton& b) { b.Enabled(false); }},
        {"focus", [](ControlCmdButton& b) { b.setFocus(Qt::TabFocusReason); }},
        {"font", [](ControlCmdButton& b) { b.Font(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 12)); }},
        {"bold font",
         [](ControlCmdButton& b) {
             QFont bold = b.Font();
             bold.setBold(true);
             b.Font(bold);
         }},
        {"width", [](ControlCmdButton& b) { b.resize(b.width() - 20, b.height()); }},
        {"height", [](ControlCmdButton& b) { b.resize(b.width(), b.height() + 6); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.setFocus();
        ControlCmdButton* button = make(caption, 0);
        const QImage first = button->grab().toImage();
        c.change(*button);
        const QImage changed = button->grab().toImage();
        EXPECT_NE(changed, first);
        ControlCmdButton* fresh = make(caption, 0);
        button->hide();
        c.change(*fresh);
        EXPECT_EQ(changed, fresh->grab().toImage());
        delete fresh;
        delete button;
    }
    ControlCmdButton* button = make(caption, 0);
    const QImage first = button->grab().toImage();
    button->Caption(u"中止 F7"_qs);
    button->grab();
    button->Caption(caption);
    EXPECT_EQ(button->grab().toImage(), first);
}

}  // namespace
