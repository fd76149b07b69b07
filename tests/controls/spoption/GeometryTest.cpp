#include "GroupFixture.h"
#include "runtime/forms/Twips.h"

using ravisco::OptionPart;

namespace {

struct Rect {
    float left, top, width, height;
};

Rect rectOf(const forms::TwipsPlacement& p) { return {p.left(), p.top(), p.width(), p.height()}; }

void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_EQ(actual.left, expected.left) << what;
    EXPECT_EQ(actual.top, expected.top) << what;
    EXPECT_EQ(actual.width, expected.width) << what;
    EXPECT_EQ(actual.height, expected.height) << what;
}

}  // namespace

using GroupGeometry = GroupFixture;

// After a layout, option n with top T, left L and caption width W stands: ring (L, T) 195 × 255,
// dot (L + 60, T) 75 × 255, caption (L + 245, T + 30) W × 255, click area (L, T) 255 × 255.
TEST_F(GroupGeometry, NewGroupPlacesEveryOptionFromItsDefaults) {
    placeNew();
    struct Case {
        float top, left;
    };
    const Case cases[] = {{360, 360}, {360, 1800}, {360, 2880}, {840, 360}, {840, 1800}, {840, 2880}};
    for (int i = 0; i < 6; ++i) {
        const auto [t, l] = cases[i];
        const std::string n = "option " + std::to_string(i + 1);
        expectRect(rectOf(group->placement(OptionPart::Ring, i)), {l, t, 195, 255}, n + " ring");
        expectRect(rectOf(group->placement(OptionPart::Dot, i)), {l + 60, t, 75, 255}, n + " dot");
        expectRect(rectOf(group->placement(OptionPart::Caption, i)), {l + 245, t + 30, 700, 255},
                   n + " caption");
        expectRect(rectOf(group->placement(OptionPart::ClickArea, i)), {l, t, 255, 255}, n + " click area");
    }
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(dots(), (std::vector<int>{1}));
    // The widgets stand at the nearest pixels of the twips.
    EXPECT_EQ(group->Label1(0)->x(), forms::twipsToPixels(605));
}

TEST_F(GroupGeometry, FrameFillsTheControlAndOptionsKeepTheirPlaces) {
    load({"A", "B"});
    group->resize(100, 40);
    expectRect(rectOf(group->framePlacement()), {0, 0, 1500, 600}, "frame");
    EXPECT_EQ(group->placement(OptionPart::Caption, 1).left(), 1800 + 245);
}

// A caption wider than the room before the next option of its row ends 50 twips before that option;
// one with room, or the last of its row, keeps its width.
TEST_F(GroupGeometry, ALongCaptionStopsBeforeTheNextOptionOfItsRow) {
    load({"課税事業者", "免税事業者", "三"});
    for (int n = 1; n <= 3; ++n) group->OPLabelWidth(n, 2000);
    group->resize(300, 80);
    EXPECT_EQ(group->placement(OptionPart::Caption, 0).width(), 1800 - (360 + 245) - 50);
    EXPECT_EQ(group->placement(OptionPart::Caption, 1).width(), 2880 - (1800 + 245) - 50);
    EXPECT_EQ(group->placement(OptionPart::Caption, 2).width(), 2000);
    group->OPLabelWidth(1, 500);
    group->resize(301, 80);
    EXPECT_EQ(group->placement(OptionPart::Caption, 0).width(), 500);
}

// Single writes move one coordinate, the caption with other offsets than the layout's; the next
// layout puts it back.
TEST_F(GroupGeometry, PropertyWritesUntilTheNextLayout) {
    load({"A", "B", "C"});
    struct Case {
        const char* member;
        int16_t value;
        float captionLeftAfterWrite, captionTopAfterWrite;
        float captionLeftAfterLayout, captionTopAfterLayout;
    };
    const Case cases[] = {
        {"OP1Left", 300, 495, 390, 545, 390},
        {"OP1Top", 200, 545, 200, 545, 230},
    };
    for (const Case& c : cases) {
        group->setMember(QString::fromLatin1(c.member), vb::Variant(c.value));
        const auto& caption = group->placement(OptionPart::Caption, 0);
        EXPECT_EQ(caption.left(), c.captionLeftAfterWrite) << c.member;
        EXPECT_EQ(caption.top(), c.captionTopAfterWrite) << c.member;
        EXPECT_EQ(notices.back(), QString::fromLatin1(c.member));
        sizeOnce();
        EXPECT_EQ(caption.left(), c.captionLeftAfterLayout) << c.member;
        EXPECT_EQ(caption.top(), c.captionTopAfterLayout) << c.member;
    }
    group->OPLabelWidth(1, 1200);
    EXPECT_EQ(group->placement(OptionPart::Caption, 0).width(), 1200);
    EXPECT_EQ(group->OPLeft(1), 300);
    EXPECT_EQ(group->OPTop(1), 200);
}

// The count is the run of non-empty captions from the first; a caption after the first empty one
// is never looked at.
TEST_F(GroupGeometry, OptionsShownStopAtTheFirstEmptyCaption) {
    struct Case {
        QStringList captions;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {{"A", "B", "C", "D", "E", "F"}, {1, 2, 3, 4, 5, 6}},
        {{"A", "B", "", "D", "E", "F"}, {1, 2}},
        {{"A", "", "C"}, {1}},
        {{"A", "B", "C"}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        load(c.captions);
        EXPECT_EQ(shown(), c.shown) << c.captions.join(',').toStdString();
        EXPECT_EQ(dots(), (std::vector<int>{1}));
    }
}

TEST_F(GroupGeometry, AnEmptyFirstCaptionKeepsTheCount) {
    load({""});
    EXPECT_EQ(shown(), (std::vector<int>{1}));
    load({"A", "B", "C"});
    group->OPCaption(1, QString());
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3}));
}

TEST_F(GroupGeometry, CaptionWritesChangeTheCount) {
    load({"A", "B", "C"});
    group->setMember(QStringLiteral("op2caption"), vb::Variant(QString()));
    EXPECT_EQ(shown(), (std::vector<int>{1}));
    EXPECT_EQ(count(QStringLiteral("OP2Caption")), 1);
    group->OPCaption(2, QStringLiteral("B"));
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3}));
}

TEST_F(GroupGeometry, TheChosenOptionKeepsItsDotThroughResizeAndCaptionWrites) {
    load({"A", "B", "C"});
    group->Value(2);
    sizeOnce();
    EXPECT_EQ(dots(), (std::vector<int>{2}));
    group->OPCaption(3, QStringLiteral("C2"));
    EXPECT_EQ(group->Value(), 2);
    EXPECT_EQ(dots(), (std::vector<int>{2}));
}

// A choice beyond the options shown is refused when re-applied; no option then shows the dot.
TEST_F(GroupGeometry, AChoiceBeyondTheOptionsShownShowsNoDot) {
    load({"A", "B", "C"});
    group->Value(3);
    group->OPCaption(2, QString());
    EXPECT_EQ(group->Value(), 3);
    EXPECT_EQ(shown(), (std::vector<int>{1}));
    EXPECT_TRUE(dots().empty());
}

TEST_F(GroupGeometry, VisibilityWritesLastUntilTheNextRefresh) {
    load({"A", "B", "C"});
    group->OPVisible(3, false);
    group->OPVisible(5, true);
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(dots(), (std::vector<int>{1}));
    EXPECT_FALSE(group->OPVisible(3));
    sizeOnce();
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3}));
}

// A top of 32767 is stored, but the caption's top overflows at the next layout: the message names
// the error, the options after the failing one keep their places and the refresh does not run.
TEST_F(GroupGeometry, AnOverflowingTopStopsTheLayoutAtThatOption) {
    load({"A", "B", "C"});
    group->OPTop(1, 32767);
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(group->placement(OptionPart::Caption, 0).top(), 32767);
    group->OPLeft(2, 500);
    group->OPVisible(3, false);
    sizeOnce();
    ASSERT_EQ(services.prompts(),
              (std::vector<QString>{QStringLiteral("オーバーフローしました。In ControlSPOption")}));
    EXPECT_EQ(services.messages[0].buttons, forms::mb::OKOnly);
    EXPECT_EQ(group->placement(OptionPart::Caption, 1).left(), 500 + 195);
    EXPECT_EQ(shown(), (std::vector<int>{1, 2}));
}
