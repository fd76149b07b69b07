/*
 * Tests the command button as a live child of a shown form. They send it mouse, key and focus
 * events through Qt and check what it raises, how it lays itself out in twips and which pixels it
 * paints. The fixture counts events and records property notices and key codes, so a test that
 * cares about a count clears it just before the step it measures. Properties are reached both
 * directly and by name, and persistence is checked by loading a property bag and saving it again.
 * Activation tests run the event loop before they look, because Qt delivers window and paint
 * events later.
 */
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QImage>
#include <QTest>

#include "controls/small/SmallTestSupport.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/Ambient.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/forms/TextBox.h"
#include "tests/support/widgets/PaintCount.h"
#include "tests/support/widgets/ScriptedServices.h"

namespace {

using garvent::ControlCmdButton;

// Runs a test body as a form designer would, with the user mode off.
struct DesignMode {
    // The user mode belongs to the forms runtime and not to one button, so it stays off for
    // everything in the test until this object goes out of scope. The destructor also runs when an
    // ASSERT leaves the test early.
    DesignMode() { forms::setUserMode(false); }
    // This turns the user mode on instead of restoring an earlier value, so two of these must not
    // be nested: the end of the inner one would end design mode for the outer one too.
    ~DesignMode() { forms::setUserMode(true); }
};

// Holds one button, captioned after InitProperties, and the records its handlers write to.
class CmdButton : public ::testing::Test {
protected:
    CmdButton() {
        form.resize(400, 200);
        // The form owns the button as its Qt parent and deletes it, so no test deletes this one.
        button = new ControlCmdButton(&form);
        button->setName("ControlCmdButton1");
        button->InitProperties();
        button->Caption("終了 F12");
        button->Click.connect([this] { ++clicks; });
        button->Resize.connect([this] { ++resizes; });
        // The code is stored before it is set to 0, so the record keeps what the button raised and
        // not what the handler handed back.
        button->KeyDown.connect([this](int16_t& code, int16_t& shift) {
            keys.push_back({code, shift});
            code = 0;  // stays with the handler
        });
        // Connected after InitProperties and the first caption, so the notices of that setup are
        // not in the list when a test starts.
        button->PropertyChanged.connect([this](const QString& name) { changed << name; });
        form.show();
    }

    // One pixel is 15 twips, and the division drops any remainder: 495 x 375 gives 33 x 25 pixels
    // exactly, while 500 would also give 33 and read back as 495. Use multiples of 15 where exact
    // rectangles are compared.
    void sizeTwips(int w, int h) { button->resize(w / 15, h / 15); }

    // The defaulted comparison lets whole lists of raised keys be compared with EXPECT_EQ.
    struct Key {
        int16_t code;
        int16_t shift;
        bool operator==(const Key&) const = default;
    };

    // Members are built in this order, and a widget needs a QApplication first, so the form must
    // stay below this line. On the way out the form and its button go before the services.
    QApplication& app = testApp();
    forms::ScriptedServices services;
    forms::Form form;
    ControlCmdButton* button = nullptr;
    int clicks = 0;
    int resizes = 0;
    std::vector<Key> keys;
    QStringList changed;
};

// Built without a parent and without InitProperties, so the caption here comes from construction
// alone.
TEST_F(CmdButton, TheFocusRectangleIsHiddenUntilTheFirstFocus) {
    ControlCmdButton fresh;
    EXPECT_FALSE(fresh.focusRectShown());
    EXPECT_EQ(fresh.Caption(), "Label1");
}

// Compares both the number of paints and the picture, since a repaint that ends in the same pixels
// would still be a needless flicker on activation.
TEST_F(CmdButton, AnotherWindowTakingTheActivationLeavesTheFocusedButtonAsItIsPainted) {
    button->setFocus();
    form.activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(button->hasFocus());
    PaintCount paints(*button);
    const QImage focused = button->grab().toImage();
    // Grabbing the button paints it as well, so the count is reset after each grab and read before
    // the next one.
    paints.paints = 0;
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    ASSERT_FALSE(form.isActiveWindow());
    EXPECT_EQ(paints.paints, 0);
    EXPECT_EQ(button->grab().toImage(), focused);  // the focus rectangle stays
    paints.paints = 0;
    form.activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(button->hasFocus());
    EXPECT_EQ(paints.paints, 0);
    // Focus moving to another control of the form takes the rectangle away at once.
    auto* field = new forms::TextBox(&form);
    field->show();
    field->setFocus();
    QApplication::processEvents();
    EXPECT_GE(paints.paints, 1);
    EXPECT_NE(button->grab().toImage(), focused);
}

// The focus that leaves with the window and comes back to the button keeps it entered; come back to
// another control (moved there while the window was inactive, as a command does behind its message
// box), it has left the button, and the button's next focus is an entry again.
TEST_F(CmdButton, TheFocusComingBackWithTheWindowToAnotherControlHasLeftTheButton) {
    int entries = 0;
    int exits = 0;
    button->GotFocus.connect([&] { ++entries; });
    button->LostFocus.connect([&] { ++exits; });
    auto* field = new forms::TextBox(&form);
    field->show();
    button->setFocus();
    form.activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(button->hasFocus());
    QWidget other;
    other.show();
    // Passing null leaves the form's focus widget alone. Passing a widget moves the focus while
    // the form is inactive, so the change takes effect for the button when the window is active
    // again.
    const auto awayAndBack = [&](QWidget* focusedMeanwhile) {
        other.activateWindow();
        QApplication::processEvents();
        ASSERT_FALSE(form.isActiveWindow());
        if (focusedMeanwhile) focusedMeanwhile->setFocus();
        form.activateWindow();
        QApplication::processEvents();
    };
    awayAndBack(nullptr);
    EXPECT_TRUE(button->hasFocus());
    // The one entry is the setFocus made before the trip; coming back with the window adds neither
    // an entry nor an exit.
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(exits, 0);
    awayAndBack(field);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(button->focusRectShown());
    button->setFocus();
    EXPECT_EQ(entries, 2);
    EXPECT_TRUE(button->focusRectShown());
}

// The label is inset 50 twips at each side, is 200 high and is centred: for a height of 375 its
// top is (375 - 200) / 2 = 87.5. The focus rectangle starts at 100, 100 and is 220 smaller than
// the button each way, so 495 x 375 gives 275 x 155. The four bars are 50 thick and overlap at the
// corners.
TEST_F(CmdButton, GeometryTable) {
    struct Case {
        int w;
        int h;
        QRectF caption;
        QRectF focus;
    } cases[] = {
        {495, 375, {50, 87.5, 395, 200}, {100, 100, 275, 155}},
        {1695, 495, {50, 147.5, 1595, 200}, {100, 100, 1475, 275}},
        {1200, 615, {50, 207.5, 1100, 200}, {100, 100, 980, 395}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        resizes = 0;
        sizeTwips(c.w, c.h);
        // Qt sends no resize event for an unchanged size, so each row must differ from the size
        // before it.
        EXPECT_EQ(resizes, 1);
        EXPECT_EQ(button->captionRect(), c.caption);
        EXPECT_EQ(button->focusRect(), c.focus);
        EXPECT_EQ(button->bar(garvent::Hidari), QRectF(0, 0, 50, c.h));
        EXPECT_EQ(button->bar(garvent::Ue), QRectF(0, 0, c.w, 50));
        EXPECT_EQ(button->bar(garvent::Sita), QRectF(0, c.h - 50, c.w, 50));
        EXPECT_EQ(button->bar(garvent::MIgi), QRectF(c.w - 50, 0, 50, c.h));
    }
}

// The bars overlap at the corners, so the bar painted last gives a corner its colour. The top
// right and bottom left corners are dark, which needs the right and bottom bars painted after the
// white ones.
TEST_F(CmdButton, CornersFollowThePaintOrder) {
    sizeTwips(1695, 495);
    const QImage image = button->grab().toImage();
    const QColor white(255, 255, 255);
    const QColor dark(64, 0, 64);
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    EXPECT_EQ(image.pixelColor(0, 0), white);
    EXPECT_EQ(image.pixelColor(right, 0), dark);
    EXPECT_EQ(image.pixelColor(0, bottom), dark);
    EXPECT_EQ(image.pixelColor(right, bottom), dark);
    EXPECT_EQ(image.pixelColor(1, bottom / 2), white);
    EXPECT_EQ(image.pixelColor(right - 1, bottom / 2), dark);
}

// Each input is tried enabled and disabled, on the caption and on a bar, to show that the whole
// face presses alike. The position matters to the mouse rows; the key rows simply run twice.
TEST_F(CmdButton, PressTable) {
    enum Input { MouseClick, RightClick, DoubleClick, Enter, KeypadEnter, Space, Escape };
    struct Case {
        const char* name;
        Input input;
        int enabledClicks;
    } cases[] = {
        {"MouseClick", MouseClick, 1},
        {"RightClickIsNoPress", RightClick, 0},
        {"DoubleClickIsOneClick", DoubleClick, 1},
        {"EnterIsClick", Enter, 1},
        {"KeypadEnterIsClick", KeypadEnter, 1},
        {"SpaceNever", Space, 0},
        {"EscapeNever", Escape, 0},
    };
    const QPoint onCaption(button->width() / 2, button->height() / 2);
    // One pixel in from the corner lies on the left and top bars, which are 50 twips or about 3.3
    // pixels thick.
    const QPoint onBar(1, 1);
    for (const Case& c : cases) {
        for (bool enabled : {true, false}) {
            for (QPoint at : {onCaption, onBar}) {
                SCOPED_TRACE(std::string(c.name) + (enabled ? " enabled" : " disabled"));
                button->Enabled(enabled);
                clicks = 0;
                switch (c.input) {
                    case MouseClick:
                        QTest::mouseClick(button, Qt::LeftButton, {}, at);
                        break;
                    case RightClick:
                        QTest::mouseClick(button, Qt::RightButton, {}, at);
                        break;
                    case DoubleClick:
                        doubleClick(button, at);
                        break;
                    case Enter:
                        QTest::keyClick(button, Qt::Key_Return);
                        break;
                    case KeypadEnter:
                        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
                        break;
                    case Space:
                        QTest::keyClick(button, Qt::Key_Space);
                        break;
                    case Escape:
                        QTest::keyClick(button, Qt::Key_Escape);
                        break;
                }
                EXPECT_EQ(clicks, enabled ? c.enabledClicks : 0);
            }
        }
    }
}

// The arrows raise KeyDown with codes 37 to 40, and the shift value is 1 for Shift, 2 for Ctrl and
// 4 for Alt. An empty list means the key raises no KeyDown; Return is among these although it
// clicks an enabled button.
TEST_F(CmdButton, ArrowsReachTheHostEnabledOrNot) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<Key> raised;
    } cases[] = {
        {Qt::Key_Left, Qt::NoModifier, {{37, 0}}},
        {Qt::Key_Up, Qt::ShiftModifier, {{38, 1}}},
        {Qt::Key_Right, Qt::ControlModifier, {{39, 2}}},
        {Qt::Key_Down, Qt::AltModifier, {{40, 4}}},
        {Qt::Key_Space, Qt::NoModifier, {}},
        {Qt::Key_Return, Qt::NoModifier, {}},
        {Qt::Key_F12, Qt::NoModifier, {}},
        {Qt::Key_A, Qt::NoModifier, {}},
    };
    for (bool enabled : {true, false}) {
        button->Enabled(enabled);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            keys.clear();
            QTest::keyClick(button, c.key, c.modifiers);
            EXPECT_EQ(keys, c.raised);
        }
    }
}

TEST_F(CmdButton, ADisabledButtonStillTakesTheFocusAndShowsTheRectangle) {
    auto* other = new forms::TextBox(&form);
    other->move(0, 120);
    other->show();
    // The name is in lower case on purpose, as members are found whatever their case. Qt refuses
    // the focus to a disabled widget, so this property must leave the widget itself enabled for
    // the checks below to hold.
    button->setMember("enabled", false);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(button->focusRectShown());
    button->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(button->hasFocus());
    EXPECT_TRUE(button->focusRectShown());
    other->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(button->focusRectShown());
}

TEST_F(CmdButton, EnabledRecoloursTheCaptionAtOnce) {
    sizeTwips(1695, 495);
    // Counts pixels of exactly this colour. Smoothed text edges have colours in between, so the
    // checks ask for none or for some, not for a fixed number.
    auto captionPixels = [&](const QColor& colour) {
        const QImage image = button->grab().toImage();
        // The whole pixels inside the label: at 1695 x 495 twips it starts at 3.3, 9.8 and is
        // 106.3 x 13.3 pixels. Staying inside it keeps the white and dark bars out of the count.
        const QRect label(4, 10, button->width() - 8, 13);
        int n = 0;
        for (int x = label.left(); x <= label.right(); ++x)
            for (int y = label.top(); y <= label.bottom(); ++y) n += image.pixelColor(x, y) == colour;
        return n;
    };
    button->Enabled(false);
    EXPECT_EQ(changed.back(), "Enabled");
    EXPECT_EQ(button->captionColor(), 0x00FFFFFFu);
    EXPECT_EQ(captionPixels(Qt::black), 0);
    EXPECT_GT(captionPixels(Qt::white), 0);
    button->Enabled(true);
    EXPECT_EQ(button->captionColor(), 0u);
    EXPECT_GT(captionPixels(Qt::black), 0);
    // A host that disables the widget itself sees the same disabled caption.
    button->setEnabled(false);
    EXPECT_EQ(button->captionColor(), 0x00FFFFFFu);
    EXPECT_EQ(captionPixels(Qt::black), 0);
    button->setEnabled(true);
    EXPECT_EQ(button->captionColor(), 0u);
    EXPECT_GT(captionPixels(Qt::black), 0);
}

// The label box depends on the button's size and CaptionHeight, not on the text or the font, so a
// 20-point font neither moves it nor raises Resize.
TEST_F(CmdButton, CaptionAndFontKeepTheLabelBox) {
    sizeTwips(495, 375);
    const QRectF before = button->captionRect();
    resizes = 0;
    button->setMember("Caption", QStringLiteral("振替伝票 F1"));
    QFont bigger = button->Font();
    bigger.setPointSize(20);
    button->Font(bigger);
    EXPECT_EQ(button->captionRect(), before);
    EXPECT_EQ(resizes, 0);
    EXPECT_EQ(button->getMember("caption").asString(), QStringLiteral("振替伝票 F1"));
    EXPECT_EQ(button->Font().pointSize(), 20);
    EXPECT_EQ(changed.mid(changed.size() - 2), QStringList({"Caption", "Font"}));
}

// In user mode reading CaptionHeight gives 0 and writing it is refused. Each attempt shows one
// prompt, so the list holds the read first and the write second.
TEST_F(CmdButton, CaptionHeightAtRunTimeIsReportedAndChangesNothing) {
    sizeTwips(495, 375);
    changed.clear();
    resizes = 0;
    EXPECT_EQ(button->getMember("CaptionHeight").asInteger(), 0);
    button->setMember("CaptionHeight", 300);
    EXPECT_EQ(button->captionRect(), QRectF(50, 87.5, 395, 200));
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(resizes, 0);
    EXPECT_EQ(services.prompts(),
              std::vector<QString>(
                  {QStringLiteral("実行時にはこのプロパティを取得できません。In ControlCmdButton"),
                   QStringLiteral("実行時にはこのプロパティを設定できません。In ControlCmdButton")}));
}

TEST_F(CmdButton, CaptionHeightAtDesignTimeLaysOutAgain) {
    DesignMode design;
    sizeTwips(495, 375);
    changed.clear();
    resizes = 0;
    // At design time the new height lays the label out at once and raises Resize, though the
    // button keeps its size: (375 - 300) / 2 puts the top at 37.5.
    button->CaptionHeight(300);
    EXPECT_EQ(button->CaptionHeight(), 300);
    EXPECT_EQ(changed, QStringList{"CaptionHeight"});
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(button->captionRect(), QRectF(50, 37.5, 395, 300));
    button->CaptionHeight(600);  // taller than the button: the label starts above it
    EXPECT_EQ(button->captionRect(), QRectF(50, -112.5, 395, 600));
    EXPECT_TRUE(services.messages.empty());
}

// Loads a bag, then saves into a new one and expects the same entries back in the same order.
// Values at their defaults are left out, so an empty bag stays empty.
TEST_F(CmdButton, PersistenceTable) {
    struct Case {
        const char* name;
        std::vector<forms::PropertyBag::Entry> stored;
        QString caption;
        int16_t captionHeight;
        bool enabled;
    } cases[] = {
        {"NothingStored", {}, "Label1", 200, true},
        {"CaptionOnly", {{"caption", QStringLiteral("一覧表示")}}, "一覧表示", 200, true},
        {"Everything",
         {{"Caption", QStringLiteral("削除")}, {"CaptionHeight", int16_t{300}}, {"Enabled", false}},
         "削除",
         300,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* loaded = new ControlCmdButton(&form);
        forms::PropertyBag bag;
        for (const auto& entry : c.stored) bag.write(entry.key, entry.value);
        loaded->ReadProperties(bag);
        loaded->setGeometry(0, 100, 33, 40);  // 495 x 600 twips
        loaded->show();
        EXPECT_EQ(loaded->Caption(), c.caption);
        EXPECT_EQ(loaded->Enabled(), c.enabled);
        EXPECT_EQ(loaded->captionColor(), c.enabled ? 0u : 0x00FFFFFFu);
        // Reading CaptionHeight in user mode gives 0, so the loaded height is checked through the
        // label: 300 in a button 600 high starts at 150.
        EXPECT_EQ(loaded->captionRect(), QRectF(50, (600 - c.captionHeight) / 2.0, 395, c.captionHeight));
        forms::PropertyBag saved;
        loaded->WriteProperties(saved);
        ASSERT_EQ(saved.entries().size(), c.stored.size());
        for (size_t i = 0; i < c.stored.size(); ++i) {
            // Stored keys may come in any case, as with "caption" in the second row, so keys are
            // compared without it.
            EXPECT_EQ(saved.entries()[i].key.toLower(), c.stored[i].key.toLower());
            EXPECT_TRUE(saved.entries()[i].value == c.stored[i].value);
        }
        delete loaded;
    }
}

TEST_F(CmdButton, AStoredFontIsTheCaptionFont) {
    // Starting from the ambient font and making it bold gives a font that differs from the
    // default, which is why it is written back.
    QFont stored = forms::ambientOf(*button).font;
    stored.setBold(true);
    forms::PropertyBag bag;
    bag.write("Font", stored.toString());
    button->ReadProperties(bag);
    EXPECT_TRUE(button->Font().bold());
    forms::PropertyBag saved;
    button->WriteProperties(saved);
    ASSERT_EQ(saved.entries().size(), 1u);
    EXPECT_EQ(saved.entries()[0].key, "Font");
    // The bag holds no caption, so loading replaces the fixture's text with the default one; that
    // is also why Font is the single entry saved.
    EXPECT_EQ(button->Caption(), "Label1");
}

}  // namespace
