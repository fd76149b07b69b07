/*
 * Drives the check box through key, mouse and focus events sent by the test, through its
 * properties and through a property bag, then compares its state, its raised events and its drawn
 * pixels. The fixture puts one control on a shown form and gathers its events in counters and
 * lists, which tests clear before the step they measure. User input raises Change, while
 * assignments from code raise only PropertyChanged. A control with Enabled off still takes part in
 * some events, so many tables run each input in both states.
 */
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QImage>
#include <QTest>

#include "controls/small/SmallTestSupport.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/PropertyBag.h"
#include "tests/support/widgets/PaintCount.h"
#include "tests/support/widgets/ScriptedServices.h"

namespace {

using fennick::ControlSPCheck;

// Colours are held with red in the low byte, so 0x000000FF is red, and red with green makes this
// yellow.
constexpr uint32_t kYellow = 0x0000FFFFu;

// Delivers the event straight to the widget and at once. The real keyboard focus does not move and
// the window need not be active.
void sendFocus(QWidget* widget, QEvent::Type type) {
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &event);
}

// Pixel places of the drawn parts (15 twips to a pixel).
const QPoint kOnBox(6, 6);
// 18 pixels are 270 twips, left of the caption that starts at 360, and 20 pixels are 300 twips,
// below its height of 255.
const QPoint kOnBlankSurface(18, 20);
const QPoint kOnCaption(40, 8);

class SPCheck : public ::testing::Test {
protected:
    SPCheck() {
        form.resize(400, 200);
        check = new ControlSPCheck(&form);
        check->setName("chk保存");
        check->InitProperties();
        // The handlers are connected after InitProperties, so nothing it raises is counted and
        // each test starts with empty records.
        check->Change.connect([this] { ++changes; });
        check->DblClick.connect([this] { ++doubleClicks; });
        check->Out.connect([this](int16_t& code) { outs.push_back(code); });
        check->PropertyChanged.connect([this](const QString& name) { changed << name; });
        form.show();
    }

    // Members are built in the order they are declared, and no widget may exist before the
    // QApplication, so this must stay above form.
    QApplication& app = testApp();
    forms::ScriptedServices services;
    forms::Form form;
    ControlSPCheck* check = nullptr;
    int changes = 0;
    int doubleClicks = 0;
    std::vector<int16_t> outs;
    QStringList changed;
};

// Of the values tried only 1 is stored as 1; the others become 2. The run 2, 0, 3, -1 stores 2
// each time and still reports Value each time, so the notice follows the assignment and not a
// change.
TEST_F(SPCheck, ValueIsStoredAsOneOrTwo) {
    struct Case {
        int16_t assigned;
        int16_t stored;
    } cases[] = {{1, 1}, {2, 2}, {0, 2}, {3, 2}, {-1, 2}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assigned);
        changed.clear();
        check->Value(c.assigned);
        EXPECT_EQ(check->Value(), c.stored);
        EXPECT_EQ(check->tickShown(), c.stored == 1);
        EXPECT_EQ(changed, QStringList{"Value"});
    }
    // The write by name goes through the same rule, turning 0 into 2, and names match in either
    // case.
    check->setMember("value", 0);
    EXPECT_EQ(check->getMember("VALUE").asInteger(), 2);
    EXPECT_EQ(changes, 0);  // code never raises Change
}

TEST_F(SPCheck, ToggleTable) {
    enum Input { SpaceKey, ClickBox, ClickCaption, ClickBlank, EnterKey, RightButtonOnBox };
    struct Case {
        const char* name;
        Input input;
        bool enabled;
        bool toggles;
    } cases[] = {
        {"SpaceToggles", SpaceKey, true, true},
        {"ClickOnTheBoxToggles", ClickBox, true, true},
        {"ClickOnTheCaptionToggles", ClickCaption, true, true},
        {"ClickOnTheBlankSurfaceToggles", ClickBlank, true, true},
        {"EnterDoesNotToggle", EnterKey, true, false},
        {"RightButtonDoesNotToggle", RightButtonOnBox, true, false},
        {"SpaceWhileDisabledDoesNothing", SpaceKey, false, false},
        {"ClickWhileDisabledDoesNothing", ClickBox, false, false},
        {"CaptionClickWhileDisabledDoesNothing", ClickCaption, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both starting values are tried, so a toggle is checked in both directions and an ignored
        // input cannot pass by already being at the expected value.
        for (int16_t start : {int16_t{1}, int16_t{2}}) {
            check->Value(start);
            check->Enabled(c.enabled);
            // Cleared after the setup writes, so only the input below is counted.
            changes = 0;
            switch (c.input) {
                case SpaceKey:
                    QTest::keyClick(check, Qt::Key_Space);
                    break;
                case EnterKey:
                    QTest::keyClick(check, Qt::Key_Return);
                    break;
                case ClickBox:
                    QTest::mouseClick(check, Qt::LeftButton, {}, kOnBox);
                    break;
                case ClickCaption:
                    QTest::mouseClick(check, Qt::LeftButton, {}, kOnCaption);
                    break;
                case ClickBlank:
                    QTest::mouseClick(check, Qt::LeftButton, {}, kOnBlankSurface);
                    break;
                case RightButtonOnBox:
                    QTest::mouseClick(check, Qt::RightButton, {}, kOnBox);
                    break;
            }
            // 3 - start swaps the two states: 1 gives 2 and 2 gives 1.
            const int16_t expected = c.toggles ? int16_t(3 - start) : start;
            EXPECT_EQ(check->Value(), expected);
            EXPECT_EQ(changes, c.toggles ? 1 : 0);
        }
    }
}

// An out of 0 in the table means that the key raises nothing.
TEST_F(SPCheck, EnterAndArrowsRaiseOutEnabledOrNot) {
    struct Case {
        Qt::Key key;
        int16_t out;
    } cases[] = {{Qt::Key_Return, 13}, {Qt::Key_Left, 37}, {Qt::Key_Up, 38},
                 {Qt::Key_Right, 39},  {Qt::Key_Down, 40}, {Qt::Key_Space, 0},
                 {Qt::Key_Escape, 0},  {Qt::Key_A, 0},     {Qt::Key_F1, 0}};
    // Qt drops key events for a disabled widget, so the control has to receive them even while its
    // own Enabled is false.
    for (bool enabled : {true, false}) {
        check->Enabled(enabled);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            outs.clear();
            // Shift is held to show that a modifier neither stops Out nor alters the code.
            QTest::keyClick(check, c.key, Qt::ShiftModifier);
            EXPECT_EQ(outs, c.out ? std::vector<int16_t>{c.out} : std::vector<int16_t>{});
        }
    }
}

TEST_F(SPCheck, OutHandlerChangingTheKeyCodeChangesNothing) {
    // The fixture's handler was connected earlier and has recorded 13 by the time this one
    // overwrites the code. If the control acted on the changed code, the value would go from 2 to
    // 1.
    check->Out.connect([](int16_t& code) { code = 32; });  // not a space for the control
    check->Value(2);
    QTest::keyClick(check, Qt::Key_Return);
    EXPECT_EQ(outs, std::vector<int16_t>{13});
    EXPECT_EQ(check->Value(), 2);
}

// The helper sends two presses, the second as a double-click event, yet the value moves only once,
// from 2 to 1; a second toggle would bring it back to 2. On the caption the toggle happens without
// DblClick, and with Enabled off DblClick comes without a toggle.
TEST_F(SPCheck, DoubleClickTable) {
    struct Case {
        const char* name;
        QPoint at;
        bool enabled;
        int16_t valueAfter;  // from 2
        int doubleClicks;
    } cases[] = {
        {"OnTheBoxTogglesOnceAndRaisesDblClick", kOnBox, true, 1, 1},
        {"OnTheBlankSurfaceRaisesDblClick", kOnBlankSurface, true, 1, 1},
        {"OnTheCaptionTogglesOnceWithoutDblClick", kOnCaption, true, 1, 0},
        {"DisabledStillRaisesDblClick", kOnBox, false, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        check->Value(2);
        check->Enabled(c.enabled);
        doubleClicks = 0;
        doubleClick(check, c.at);
        EXPECT_EQ(check->Value(), c.valueAfter);
        EXPECT_EQ(doubleClicks, c.doubleClicks);
    }
}

TEST_F(SPCheck, FocusHighlightOnlyWhileEnabled) {
    // Read before any focus event, so it is the plain ground that must return on FocusOut.
    const uint32_t ambient = check->surfaceColor();
    int entries = 0;
    check->GotFocus.connect([&] { ++entries; });
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        check->Enabled(enabled);
        sendFocus(check, QEvent::FocusIn);
        EXPECT_EQ(check->captionFramed(), enabled);
        EXPECT_EQ(check->captionGround(), enabled ? kYellow : ambient);
        sendFocus(check, QEvent::FocusOut);
        EXPECT_FALSE(check->captionFramed());
        EXPECT_EQ(check->captionGround(), ambient);
    }
    // GotFocus is raised in both rounds; Enabled governs only the frame and the yellow ground.
    EXPECT_EQ(entries, 2);
}

TEST_F(SPCheck, ForeColorAndCaptionWidthShowAtOnce) {
    check->Value(1);
    check->ForeColor(0x000000FFu);  // red
    const QImage image = check->grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));  // box border
    int redInside = 0;
    // The range 2 to 10 stays clear of the border, which has the same red. Only exact red counts,
    // so blended edge pixels of the tick are left out and a low threshold is enough.
    for (int x = 2; x < 11; ++x)
        for (int y = 2; y < 11; ++y) redInside += image.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_GT(redInside, 6);  // the tick
    check->CaptionWidth(1500);
    // The rectangle is in twips: the caption starts 24 pixels in and is 17 pixels high, and the
    // new width is there without a reload.
    EXPECT_EQ(check->captionRect(), QRectF(360, 0, 1500, 255));
    EXPECT_EQ(changed.back(), "CaptionWidth");
}

TEST_F(SPCheck, NoTickIsDrawnWhenUnticked) {
    // Red makes a stray tick stand out; the scan covers the same inner square in which the ticked
    // box shows one.
    check->ForeColor(0x000000FFu);
    check->Value(2);
    const QImage image = check->grab().toImage();
    for (int x = 2; x < 11; ++x)
        for (int y = 2; y < 11; ++y) EXPECT_NE(image.pixelColor(x, y), QColor(255, 0, 0)) << x << "," << y;
}

TEST_F(SPCheck, BackColorIsKeptButTheSurfaceFollowsTheContainer) {
    const uint32_t surface = check->surfaceColor();
    // The colour can be read back and is saved, but the surface is painted in the container's
    // colour.
    check->setMember("BackColor", 0x00FF0000);
    EXPECT_EQ(check->getMember("BackColor").asLong(), 0x00FF0000);
    EXPECT_EQ(check->surfaceColor(), surface);
    forms::PropertyBag bag;
    check->WriteProperties(bag);
    EXPECT_EQ(bag.read("BackColor").asLong(), 0x00FF0000);
}

TEST_F(SPCheck, AmbientChangesReachTheSurfaceAndTheCaptionFont) {
    check->CaptionWidth(1300);
    // The size of 14 is the control's own. When the form's font changes, only the new family is
    // taken over and the size stays.
    QFont captionFont = check->Font();
    captionFont.setPointSize(14);
    check->Font(captionFont);
    // The focus comes first so that there is a yellow ground for the form's colour to replace.
    sendFocus(check, QEvent::FocusIn);
    form.setBackColor(0x00E0E0E0u);
    EXPECT_EQ(check->surfaceColor(), 0x00E0E0E0u);
    EXPECT_EQ(check->captionGround(), 0x00E0E0E0u);  // the yellow ground is overwritten
    QFont formFont = form.font();
    formFont.setFamily("Noto Sans CJK JP");
    form.setFormFont(formFont);
    EXPECT_EQ(check->Font().family(), "Noto Sans CJK JP");
    EXPECT_EQ(check->Font().pointSize(), 14);
}

// A form giving its colour again draws the same box and repaints nothing (a window restoring its
// stored colour after its first paint paid a second paint for it); a new colour, or the focus ground
// the colour overwrites, is drawn.
TEST_F(SPCheck, AFormColourRepaintsTheBoxOnlyWhereItChangesIt) {
    // A window gets its paint events only once it is exposed; before that the counter would stay
    // at zero whatever the control did.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    PaintCount counter(*check);
    // The rows depend on their order, as each starts from the colour the row before it left:
    // E0E0E0 is set ahead of the loop, the second row changes it to C0C0C0, and the last two
    // repeat that.
    struct Case {
        const char* name;
        bool focused;
        uint32_t colour;
        bool repainted;
    } cases[] = {{"the same colour", false, 0x00E0E0E0u, false},
                 {"a new colour", false, 0x00C0C0C0u, true},
                 {"the same colour again", false, 0x00C0C0C0u, false},
                 {"the same colour over the focus ground", true, 0x00C0C0C0u, true}};
    form.setBackColor(0x00E0E0E0u);
    QApplication::processEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.focused) {
            // FocusOut goes first so that FocusIn is a fresh entry and paints the ground yellow
            // again.
            sendFocus(check, QEvent::FocusOut);
            sendFocus(check, QEvent::FocusIn);
            ASSERT_EQ(check->captionGround(), kYellow);
        }
        // Lets repaints still waiting from the focus events run before the counter is cleared, or
        // they would be put down to the colour.
        QApplication::processEvents();
        counter.paints = 0;
        form.setBackColor(c.colour);
        QApplication::processEvents();
        EXPECT_EQ(counter.paints > 0, c.repainted);
        EXPECT_EQ(check->captionGround(), c.colour);
        // The picture is taken after the count is read, because grab paints the control too.
        EXPECT_EQ(check->grab().toImage().pixelColor(kOnBlankSurface), forms::oleToQColor(c.colour));
    }
}

TEST_F(SPCheck, ASavedScreenCarriesOnlyWhatDiffersFromTheDefaults) {
    forms::PropertyBag bag;
    check->WriteProperties(bag);
    EXPECT_TRUE(bag.isEmpty());
    check->Caption("保存する");
    check->CaptionWidth(1300);
    // The same bag is used again. It was still empty, so both entries come from this write, in the
    // control's own order.
    check->WriteProperties(bag);
    ASSERT_EQ(bag.entries().size(), 2u);
    EXPECT_EQ(bag.entries()[0].key, "Caption");
    EXPECT_EQ(bag.entries()[1].key, "CaptionWidth");
}

TEST_F(SPCheck, LoadingTakesTheStoredValuesAndTheAmbientColour) {
    struct Case {
        const char* name;
        vb::Variant storedValue;
        int16_t value;
    } cases[] = {{"Ticked", int16_t{1}, 1}, {"Unticked", int16_t{2}, 2}, {"Absent", vb::Variant(), 2}};
    // With no stored Value the control loads as unticked, which is 2; an empty variant in the
    // table stands for the missing key.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* loaded = new ControlSPCheck(&form);
        forms::PropertyBag bag;
        bag.write("BackColor", 0x00FF0000);
        bag.write("ForeColor", 0x000000FF);
        bag.write("Caption", QStringLiteral("変更ロック"));
        if (!c.storedValue.isEmpty()) bag.write("Value", c.storedValue);
        bag.write("Enabled", false);
        bag.write("CaptionWidth", int16_t{2000});
        loaded->ReadProperties(bag);
        loaded->setGeometry(0, 100, 200, 25);
        loaded->show();
        EXPECT_EQ(loaded->Value(), c.value);
        EXPECT_EQ(loaded->tickShown(), c.value == 1);
        EXPECT_EQ(loaded->Caption(), QStringLiteral("変更ロック"));
        EXPECT_EQ(loaded->ForeColor(), 0x000000FFu);
        EXPECT_EQ(loaded->BackColor(), 0x00FF0000u);
        // The stored BackColor is kept as a property, while the surface takes the form's colour
        // during loading as well.
        EXPECT_EQ(loaded->surfaceColor(), form.backColor());
        EXPECT_FALSE(loaded->Enabled());
        EXPECT_EQ(loaded->captionRect(), QRectF(360, 0, 2000, 255));
        EXPECT_TRUE(loaded->CtlVisible());
        // Removes the control from the form before the next case puts another in the same place.
        delete loaded;
    }
}

TEST_F(SPCheck, ABadValueByNameIsReportedAndChangesNothing) {
    check->Value(1);
    changed.clear();
    // The text fails to convert before anything is assigned, so the old value stays and no notice
    // is raised; one message is the only trace.
    check->setMember("Value", QStringLiteral("abc"));
    EXPECT_EQ(check->Value(), 1);
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(services.prompts(),
              std::vector<QString>{QStringLiteral("型が一致しません。In ControlSPCheck")});
}

TEST_F(SPCheck, NeverRaisesClick) {
    int clicks = 0;
    check->Click.connect([&] { ++clicks; });
    QTest::mouseClick(check, Qt::LeftButton, {}, kOnBox);
    QTest::keyClick(check, Qt::Key_Space);
    EXPECT_EQ(clicks, 0);
    // Both inputs toggled the box, which proves that they arrived and that the zero clicks are not
    // due to lost events.
    EXPECT_EQ(changes, 2);
}

}  // namespace
