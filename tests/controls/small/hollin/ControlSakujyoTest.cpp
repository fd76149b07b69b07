/*
 * Tests the deletion mark, a cross of two red lines with a red and a white caption, laid over the
 * controls of a form. They drive it through its properties, directly and by name, and then ask
 * which elements show, in which order they are stacked and where they lie in twips. Showing
 * depends on the latest assignment rather than on one stored flag, so the order of steps matters
 * in most tables. Real clicks check which parts respond and that a mark showing nothing lets them
 * through. The persistence tests load and save property bags and check the defaults.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "controls/small/SmallTestSupport.h"
#include "controls/small/hollin/ControlSakujyo.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/vb/Error.h"
#include "tests/support/widgets/ScriptedServices.h"

namespace {

using hollin::ControlSakujyo;
using Element = ControlSakujyo::Element;

// The form owns the mark as its Qt parent. The handlers are connected after InitProperties, so
// notices from that call are not recorded.
class Sakujyo : public ::testing::Test {
protected:
    Sakujyo() {
        form.resize(400, 300);
        mark = new ControlSakujyo(&form);
        mark->setName("ControlSakujyo1");
        mark->InitProperties();
        mark->setGeometry(16, 56, 153, 249);  // 2295 x 3735 twips, as on the operator screen
        mark->Click.connect([this] { ++clicks; });
        mark->Change.connect([this] { ++changes; });
        mark->PropertyChanged.connect([this](const QString& name) { changed << name; });
        form.show();
    }

    // Not the opposite of noneShown: when some elements show and others do not, both are false.
    // Tests therefore call the one they expect instead of negating the other.
    bool allShown() const {
        for (Element e :
             {Element::RedCaption, Element::SecondLine, Element::FirstLine, Element::WhiteCaption})
            if (!mark->isShown(e)) return false;
        return true;
    }
    bool noneShown() const {
        for (Element e :
             {Element::RedCaption, Element::SecondLine, Element::FirstLine, Element::WhiteCaption})
            if (mark->isShown(e)) return false;
        return true;
    }

    QApplication& app = testApp();
    forms::ScriptedServices services;
    forms::Form form;
    ControlSakujyo* mark = nullptr;
    int clicks = 0;
    int changes = 0;
    QStringList changed;
};

// The last assignment decides what shows: Value shows for 1 and hides for other numbers, while
// Visible and Hyoji show or hide as told. Value 2 then Visible true ends shown, and the reverse
// order ends hidden. Value and Visible raise a notice even when the new value equals the old one;
// Hyoji raises none and leaves both properties as they were.
TEST_F(Sakujyo, DisplayRuleTable) {
    enum Member { Value, Visible, Hyoji };
    struct Step {
        Member member;
        int value;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool shown;
        int16_t value;
        bool visibleFlag;
        QStringList notified;
    } cases[] = {
        {"ValueOneShows", {{Value, 1}}, true, 1, true, {"Value"}},
        {"ValueTwoHides", {{Value, 2}}, false, 2, true, {"Value"}},
        {"ValueZeroHides", {{Value, 0}}, false, 0, true, {"Value"}},
        {"AnyOtherValueHides", {{Value, -5}}, false, -5, true, {"Value"}},
        {"VisibleShowsWhileTheValueIsTwo", {{Value, 2}, {Visible, 1}}, true, 2, true, {"Value", "Visible"}},
        {"ValueTwoAfterVisibleHidesAgain", {{Visible, 1}, {Value, 2}}, false, 2, true, {"Visible", "Value"}},
        {"VisibleFalseHidesADeletedMark", {{Value, 1}, {Visible, 0}}, false, 1, false, {"Value", "Visible"}},
        {"HyojiChangesNeitherValueNorFlag", {{Value, 2}, {Hyoji, 1}}, true, 2, true, {"Value"}},
        {"HyojiFalseOverAValueOfOne", {{Value, 1}, {Hyoji, 0}}, false, 1, true, {"Value"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same mark serves all rows, so the flag is set back first. This raises a notice
        // itself, which is why the list is cleared after it. Value is not set back, so a row must
        // assign it before relying on it.
        mark->Visible(true);
        changed.clear();
        for (const Step& step : c.steps) {
            switch (step.member) {
                case Value:
                    mark->setMember("Value", int16_t(step.value));
                    break;
                case Visible:
                    // Called directly, because the same name through setMember reaches the
                    // container's property instead.
                    mark->Visible(step.value != 0);
                    break;
                case Hyoji:
                    mark->setMember("hyoji", step.value != 0);
                    break;
            }
        }
        EXPECT_EQ(c.shown ? allShown() : noneShown(), true);
        EXPECT_EQ(mark->Value(), c.value);
        EXPECT_EQ(mark->Visible(), c.visibleFlag);
        EXPECT_EQ(changed, c.notified);
    }
    EXPECT_EQ(changes, 0);  // Change is never raised
}

// Only the red caption changes its place, going behind both lines; the white one stays at the
// back.
TEST_F(Sakujyo, ValueOneBringsTheCrossInFrontOfTheCaption) {
    EXPECT_EQ(mark->frontToBack(), (std::vector<Element>{Element::RedCaption, Element::SecondLine,
                                                         Element::FirstLine, Element::WhiteCaption}));
    mark->Value(1);
    EXPECT_EQ(mark->frontToBack(), (std::vector<Element>{Element::SecondLine, Element::FirstLine,
                                                         Element::RedCaption, Element::WhiteCaption}));
}

// The lines are the two diagonals of the control. A caption is 375 high and centred, so a height
// of 3735 gives (3735 - 375) / 2 = 1680. The white caption is the same box moved 30 twips, or two
// pixels, up and to the left. Every size divides by 15, so no twips are lost in pixels.
TEST_F(Sakujyo, GeometryTable) {
    struct Case {
        int w;
        int h;
        double captionTop;
    } cases[] = {{2295, 3735, 1680}, {13095, 3735, 1680}, {10815, 7575, 3600}, {1200, 600, 112.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        mark->resize(c.w / 15, c.h / 15);
        EXPECT_EQ(mark->firstLine(), QLineF(0, 0, c.w, c.h));
        EXPECT_EQ(mark->secondLine(), QLineF(0, c.h, c.w, 0));
        EXPECT_EQ(mark->captionRect(Element::RedCaption), QRectF(0, c.captionTop, c.w, 375));
        EXPECT_EQ(mark->captionRect(Element::WhiteCaption), QRectF(-30, c.captionTop - 30, c.w, 375));
    }
}

// A line takes a click of any of the three buttons, a caption takes the left one only, and the
// space between them takes none. Hidden elements take no clicks.
TEST_F(Sakujyo, ClickTable) {
    const QPoint onFirstLine(31, 50);      // (0,0)-(153,249) passes (31, 50.45)
    const QPoint onSecondLine(31, 198);    // (0,249)-(153,0) passes (31, 198.5)
    const QPoint onEmptySurface(140, 80);  // between the lines, above the captions
    // The caption covers rows 112 to 136. The first line passes here as well, as 76 * 249 / 153 is
    // about 123.7, yet a right click here counts for nothing, so the caption decides before the
    // line.
    const QPoint onCaption(76, 124);
    struct Case {
        const char* name;
        int16_t value;
        QPoint at;
        Qt::MouseButton button;
        int clicks;
    } cases[] = {
        {"LeftOnTheFirstLine", 1, onFirstLine, Qt::LeftButton, 1},
        {"RightOnTheSecondLine", 1, onSecondLine, Qt::RightButton, 1},
        {"MiddleOnTheFirstLine", 1, onFirstLine, Qt::MiddleButton, 1},
        {"OnTheEmptySurface", 1, onEmptySurface, Qt::LeftButton, 0},
        {"LeftOnTheCaption", 1, onCaption, Qt::LeftButton, 1},
        {"RightOnTheCaption", 1, onCaption, Qt::RightButton, 0},
        {"LineWhileHidden", 2, onFirstLine, Qt::LeftButton, 0},
        {"CaptionWhileHidden", 2, onCaption, Qt::LeftButton, 0},
    };
    mark->Caption("削除されました");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mark->Value(c.value);
        clicks = 0;
        QTest::mouseClick(mark, c.button, {}, c.at);
        EXPECT_EQ(clicks, c.clicks);
    }
}

// The mark covers the controls of the record; while it shows nothing, a click reaches the control beneath.
TEST_F(Sakujyo, AClickGoesThroughTheMarkWhileItShowsNothing) {
    auto* beneath = new QWidget(&form);
    beneath->setGeometry(mark->geometry());
    beneath->show();
    // Qt puts a newer child above its older siblings, so the mark has to be raised to lie over the
    // widget just made.
    mark->raise();
    const QPoint centre = mark->geometry().center();
    const struct {
        int16_t value;
        // The third row returns to 2 to show that clicks pass through again after the mark has
        // been shown.
        QWidget* receiver;
    } cases[] = {{2, beneath}, {1, mark}, {2, beneath}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        mark->Value(c.value);
        EXPECT_EQ(form.childAt(centre), c.receiver);
    }
}

TEST_F(Sakujyo, TheLinesArePaintedRed) {
    mark->Value(1);
    const QImage image = mark->grab().toImage();
    // The same two points as in the click table, one on each line and away from the captions and
    // the crossing.
    EXPECT_EQ(image.pixelColor(31, 50), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(31, 198), QColor(255, 0, 0));
    mark->Value(2);
    EXPECT_NE(mark->grab().toImage().pixelColor(31, 50), QColor(255, 0, 0));
}

TEST_F(Sakujyo, MembersByName) {
    mark->setMember("caption", QStringLiteral("使用しない"));
    EXPECT_EQ(mark->getMember("Caption").asString(), QStringLiteral("使用しない"));
    forms::Control::Args none;
    mark->callMember("ZOrderZero", none);
    // The mark still has the value 2 here, so it is the call, not the value, that brings the lines
    // to the front.
    EXPECT_EQ(mark->frontToBack().front(), Element::SecondLine);
    try {
        mark->getMember("Hyoji");
        // Without this the test would pass if reading the property raised no error at all.
        ADD_FAILURE() << "Hyoji is write-only";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 394);
    }
    // By name, Visible is the container's: it shows and hides the whole mark.
    mark->setMember("Visible", false);
    EXPECT_TRUE(mark->isHidden());
    EXPECT_TRUE(mark->Visible());
    mark->setMember("Visible", true);
    EXPECT_FALSE(mark->isHidden());
}

// Assigning text that is no number through setMember shows a prompt instead of throwing, and
// neither the value nor the notices change.
TEST_F(Sakujyo, ABadValueIsReportedAndChangesNothing) {
    mark->Value(1);
    changed.clear();
    mark->setMember("Value", QStringLiteral("削除"));
    EXPECT_EQ(mark->Value(), 1);
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(services.prompts(),
              std::vector<QString>{QStringLiteral("型が一致しません。In ControlSakujyo")});
}

// ---- Persistence ----

TEST_F(Sakujyo, ANewMarkIsCaptionedWithItsOwnName) {
    // A caption equal to the control's name, the value 2 and a true flag are the defaults, so
    // nothing is written to the bag.
    EXPECT_EQ(mark->Caption(), "ControlSakujyo1");
    EXPECT_EQ(mark->Value(), 2);
    EXPECT_TRUE(mark->Visible());
    forms::PropertyBag bag;
    mark->WriteProperties(bag);
    EXPECT_TRUE(bag.isEmpty());
}

// After loading, what shows follows the Visible flag and not the value: the first two rows show
// with a value of 2, and the last is hidden although its value is 1.
TEST_F(Sakujyo, LoadingTable) {
    struct Case {
        const char* name;
        std::vector<forms::PropertyBag::Entry> stored;
        QString caption;
        int16_t value;
        bool shown;
    } cases[] = {
        {"StoredScreen",
         {{"Caption", QStringLiteral("この伝票は削除されました")}},
         "この伝票は削除されました",
         2,
         true},
        {"NothingStored", {}, "ControlSakujyo1", 2, true},
        {"StoredValueIsNotShown", {{"VALUE", int16_t{1}}, {"visible", false}}, "ControlSakujyo1", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves the mark away from its defaults, so a property missing from the bag has to be put
        // back by the load to pass.
        mark->Value(1);
        mark->Caption("x");
        forms::PropertyBag bag;
        for (const auto& entry : c.stored) bag.write(entry.key, entry.value);
        mark->ReadProperties(bag);
        EXPECT_EQ(mark->Caption(), c.caption);
        EXPECT_EQ(mark->Value(), c.value);
        EXPECT_EQ(c.shown ? allShown() : noneShown(), true);
    }
}

// All three properties differ from their defaults here, so each one is written. Entries are
// checked by position, which fixes the order in which they are saved.
TEST_F(Sakujyo, SavingWritesValueVisibleCaptionInOrder) {
    mark->Caption("使用しない");
    mark->Value(1);
    mark->Visible(false);
    forms::PropertyBag bag;
    mark->WriteProperties(bag);
    ASSERT_EQ(bag.entries().size(), 3u);
    EXPECT_EQ(bag.entries()[0].key, "Value");
    EXPECT_EQ(bag.entries()[0].value.asInteger(), 1);
    EXPECT_EQ(bag.entries()[1].key, "Visible");
    EXPECT_FALSE(bag.entries()[1].value.asBoolean());
    EXPECT_EQ(bag.entries()[2].key, "Caption");
    EXPECT_EQ(bag.entries()[2].value.asString(), "使用しない");
}

}  // namespace
