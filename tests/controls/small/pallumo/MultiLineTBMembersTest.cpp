/*
 * Checks the properties, events and stored form of a MultiLineTB. Writes go through the typed
 * setters or by name through setMember, and the fixture gathers the names that PropertyChanged
 * reports in changed. Focus is tested both with events sent directly to the inner box and with
 * real focus in an active window. The persistence tests pass the properties through a PropertyBag,
 * where a property is written only if it differs from its design value, and loading raises no
 * notifications.
 */
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QTest>

#include "controls/small/SmallTestSupport.h"
#include "controls/small/pallumo/IME.h"
#include "controls/small/pallumo/InnerTextBox.h"
#include "controls/small/pallumo/MultiLineTB.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/forms/TextBox.h"
#include "tests/support/widgets/ScriptedServices.h"

namespace {

using pallumo::MultiLineTB;

// OLE colours hold blue, green and red from the high byte down, so 0x0000FFFF is full green and
// red, and 0x00FF0000 in the tests below is blue.
constexpr uint32_t kYellow = 0x0000FFFFu;
constexpr uint32_t kWhite = 0x00FFFFFFu;
constexpr uint32_t kGrey = 0x00C0C0C0u;

// Delivers the event at once without needing an active window. The real focus does not move, so
// hasFocus tells nothing after this.
void sendFocus(QWidget* widget, QEvent::Type type) {
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &event);
}

class MultiLineTBMembers : public ::testing::Test {
protected:
    MultiLineTBMembers() {
        box.PropertyChanged.connect([this](const QString& name) { changed << name; });
    }

    QApplication& app = testApp();
    forms::ScriptedServices services;
    MultiLineTB box;
    QStringList changed;
};

// Each row starts from grey, which is neither the focus colour nor white, so a repaint on entry
// and one on exit both show. Entry paints only with ChangeColorOk set and neither Locked nor
// DispOnly.
TEST_F(MultiLineTBMembers, FocusColourTable) {
    struct Case {
        const char* name;
        bool changeColorOk;
        bool locked;
        bool dispOnly;
        uint32_t onEntry;
    } cases[] = {
        {"PaintsTheFocusColour", true, false, false, kYellow},
        {"LockedKeepsItsColour", true, true, false, kGrey},
        {"DisplayOnlyKeepsItsColour", true, false, true, kGrey},
        {"WithoutChangeColorOkKeepsItsColour", false, false, false, kGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.ChangeColorOk(c.changeColorOk);
        box.Locked(c.locked);
        box.DispOnly(c.dispOnly);
        box.BackColor(kGrey);
        sendFocus(box.Text1(), QEvent::FocusIn);
        EXPECT_EQ(box.BackColor(), c.onEntry);
        sendFocus(box.Text1(), QEvent::FocusOut);
        EXPECT_EQ(box.BackColor(), kWhite);  // whatever it was before, also locked or display-only
        EXPECT_EQ(box.Text1()->palette().color(QPalette::Base), QColor(255, 255, 255));
    }
}

TEST_F(MultiLineTBMembers, SetBackColorTable) {
    struct Case {
        const char* name;
        bool locked;
        bool changeColorOk;
        bool onOff;
        uint32_t painted;
    } cases[] = {
        {"OnPaintsTheFocusColour", false, true, true, 0x00FF0000u},
        {"OnIgnoresChangeColorOk", false, false, true, 0x00FF0000u},
        {"OffPaintsWhite", false, true, false, kWhite},
        {"LockedIsAlwaysWhite", true, true, true, kWhite},
    };
    // Differs from the yellow design value, so the rows show that SetBackColor uses the colour
    // that was set.
    box.ChangeColor(0x00FF0000u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.BackColor(kGrey);
        box.Locked(c.locked);
        box.ChangeColorOk(c.changeColorOk);
        bool onOff = c.onOff;
        EXPECT_TRUE(box.SetBackColor(onOff).isEmpty());
        EXPECT_EQ(box.BackColor(), c.painted);
    }
    // The member is found whatever the case of its name. The change from grey to white shows that
    // the call ran and received the false.
    forms::Control::Args args{false};
    box.BackColor(kGrey);
    box.callMember("setbackcolor", args);
    EXPECT_EQ(box.BackColor(), kWhite);
}

TEST_F(MultiLineTBMembers, RealFocusRaisesTheContainerNotificationsOnce) {
    // Real focus needs an active window, so this test builds its own instead of using box. The
    // window owns both children and deletes them.
    QWidget window;
    auto* field = new MultiLineTB(&window);
    auto* other = new forms::TextBox(&window);
    other->move(0, 60);
    field->ChangeColorOk(true);
    int entries = 0;
    int exits = 0;
    field->GotFocus.connect([&] { ++entries; });
    field->LostFocus.connect([&] { ++exits; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focus given to the outer control ends up in its inner box. That inner step must not count as
    // a second entry or as an exit, hence the exact counts below.
    field->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(field->Text1()->hasFocus());
    EXPECT_EQ(field->BackColor(), kYellow);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(field->BackColor(), kWhite);
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(exits, 1);
}

TEST_F(MultiLineTBMembers, ChangeFollowsTheTextNotTheWrites) {
    int changes = 0;
    box.Change.connect([&] { ++changes; });
    box.Text("摘要");
    box.Text("摘要");
    EXPECT_EQ(changes, 1);
    QTest::keyClicks(box.Text1(), "x");
    EXPECT_EQ(changes, 2);
}

TEST_F(MultiLineTBMembers, TextKeepsCrLfLineBreaks) {
    box.Text("一行目\r\n二行目");
    EXPECT_EQ(box.Text(), "一行目\r\n二行目");
    EXPECT_EQ(box.Text1()->document()->blockCount(), 2);
    // A bare LF is taken as a line break too and comes back as CR LF, so Text can differ from what
    // was written.
    box.Text("a\nb");
    EXPECT_EQ(box.Text(), "a\r\nb");
}

TEST_F(MultiLineTBMembers, MembersByNameNotifyUnderTheirOwnName) {
    struct Case {
        const char* name;
        vb::Variant value;
    } cases[] = {
        {"ChangeColorOk", true},    {"ChangeColor", 255},        {"IMEMode", int16_t{pallumo::全角ひらがな}},
        {"Appearance", int16_t{0}}, {"BorderStyle", int16_t{0}}, {"Text", QStringLiteral("x")},
        {"DispOnly", true},         {"BackColor", 0xC0C0C0},     {"Locked", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changed.clear();
        // The name is written in upper case, but the notification must carry the property's own
        // spelling, and carry it once.
        box.setMember(QString(c.name).toUpper(), c.value);
        EXPECT_EQ(changed, QStringList{c.name});
        EXPECT_TRUE(box.getMember(c.name) == c.value);
    }
    EXPECT_EQ(box.typeName(), "MultiLineTB");
}

TEST_F(MultiLineTBMembers, SettingTheFocusColoursRepaintsNothing) {
    box.BackColor(kGrey);
    box.ChangeColor(0x00FF0000u);
    box.ChangeColorOk(true);
    box.DispOnly(true);
    box.Locked(true);
    EXPECT_EQ(box.BackColor(), kGrey);
}

TEST_F(MultiLineTBMembers, IMEModeOutsideSixteenBitsIsReportedAsOverflow) {
    box.IMEMode(pallumo::全角ひらがな);
    changed.clear();
    // 40000 is above 32767, the largest sixteen-bit value. The write is refused as a whole: the
    // old mode 4 stays, nothing is notified and the error appears as a message, not as an
    // exception.
    box.setMember("IMEMode", 40000);
    EXPECT_EQ(box.IMEMode(), 4);
    EXPECT_TRUE(changed.isEmpty());
    ASSERT_EQ(services.prompts().size(), 1u);
    EXPECT_EQ(services.prompts()[0], QStringLiteral("オーバーフローしました。In MultiLineTB"));
}

TEST_F(MultiLineTBMembers, ClicksAreRelayed) {
    int clicks = 0;
    int doubles = 0;
    box.Click.connect([&] { ++clicks; });
    box.DblClick.connect([&] { ++doubles; });
    // A text edit gets its mouse events on its viewport, so clicks sent to the edit itself would
    // miss the usual path.
    QWidget* surface = box.Text1()->viewport();
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
    doubleClick(surface, QPoint(5, 5));
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(clicks, 2);  // the first click of the double click
}

TEST_F(MultiLineTBMembers, InnerBoxCoversTheControl) {
    // Qt holds back the resize event of a hidden widget until it is shown, so the box is shown
    // first to have its layout run.
    box.show();
    box.resize(200, 57);
    EXPECT_EQ(box.Text1()->geometry(), QRect(0, 0, 200, 57));
    MultiLineTB fresh;
    EXPECT_EQ(fresh.size(), QSize(156, 41));  // 2340 x 615 twips
}

// ---- Persistence ----

QStringList keysOf(const forms::PropertyBag& bag) {
    QStringList keys;
    for (const auto& entry : bag.entries()) keys << entry.key;
    return keys;
}

TEST_F(MultiLineTBMembers, DefaultsAreNotWritten) {
    forms::PropertyBag bag;
    box.InitProperties();
    box.WriteProperties(bag);
    EXPECT_TRUE(bag.isEmpty());
    // An empty text is not the design value, which is "Text1", so it has to be stored; left out,
    // it would load as "Text1" again.
    box.Text("");
    box.WriteProperties(bag);
    EXPECT_EQ(keysOf(bag), QStringList{"Text"});
}

TEST_F(MultiLineTBMembers, AnEmptyBagLoadsTheDesignValues) {
    // The old text shows that a key absent from the bag resets its property instead of leaving it
    // alone.
    box.Text("old");
    box.ReadProperties(forms::PropertyBag());
    EXPECT_EQ(box.Text(), "Text1");
    EXPECT_FALSE(box.ChangeColorOk());
    EXPECT_EQ(box.ChangeColor(), kYellow);
    EXPECT_EQ(box.IMEMode(), 0);
    EXPECT_EQ(box.Appearance(), 1);
    EXPECT_EQ(box.BorderStyle(), 1);
    EXPECT_EQ(box.BackColor(), 0x80000005u);
    EXPECT_FALSE(box.Locked());
    EXPECT_FALSE(box.DispOnly());
}

TEST_F(MultiLineTBMembers, TheRowDesignLoadsAndSavesBack) {
    forms::PropertyBag stored;
    // Stored in lower case and still found; saving writes the key back in the property's own
    // spelling.
    stored.write("changecolorok", true);
    stored.write("IMEMode", int16_t{4});
    stored.write("Appearance", int16_t{0});
    stored.write("Text", QString());
    box.ReadProperties(stored);
    EXPECT_TRUE(box.ChangeColorOk());
    EXPECT_EQ(box.IMEMode(), pallumo::全角ひらがな);
    EXPECT_EQ(box.Appearance(), 0);
    EXPECT_EQ(box.Text(), "");
    EXPECT_TRUE(changed.isEmpty());  // loading is no property write

    forms::PropertyBag saved;
    box.WriteProperties(saved);
    EXPECT_EQ(keysOf(saved), QStringList({"ChangeColorOk", "IMEMode", "Appearance", "Text"}));
}

TEST_F(MultiLineTBMembers, EveryPropertyRoundTripsInOrder) {
    // Each value differs from its design value, since one left at its default would be missing
    // from the bag and from the list of keys.
    box.ChangeColorOk(true);
    box.ChangeColor(0x00FF00FFu);
    box.IMEMode(pallumo::オフ);
    box.Appearance(0);
    box.BorderStyle(0);
    box.Text("a\r\nb");
    box.DispOnly(true);
    box.BackColor(kGrey);
    box.Locked(true);
    forms::PropertyBag bag;
    box.WriteProperties(bag);
    EXPECT_EQ(keysOf(bag), QStringList({"ChangeColorOk", "ChangeColor", "IMEMode", "Appearance",
                                        "BorderStyle", "Text", "DispOnly", "BackColor", "Locked"}));
    MultiLineTB copy;
    copy.ReadProperties(bag);
    forms::PropertyBag again;
    copy.WriteProperties(again);
    // Has to stop the test on a mismatch, because the loop indexes both lists by the size of one.
    ASSERT_EQ(again.entries().size(), bag.entries().size());
    for (size_t i = 0; i < bag.entries().size(); ++i)
        EXPECT_TRUE(again.entries()[i].value.identical(bag.entries()[i].value))
            << bag.entries()[i].key.toStdString();
}

}  // namespace
