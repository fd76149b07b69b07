/*
 * Checks where a SuperTB places its caption, Label1, and its text box, Text1, and which property
 * writes move them at once or only at the next layout. Rectangles are left, top, width and height
 * in twips. The box keeps exact twips while its widgets stand on whole pixels, so the two can
 * differ by a few twips. The form is shown before a test makes its boxes.
 */
#include <QFontMetrics>
#include <algorithm>

#include "BoxFixture.h"
#include "Printers.h"

using namespace lumeno;

namespace {

class WidgetLayout : public BoxTest {
protected:
    void SetUp() override {
        BoxTest::SetUp();
        showForm();
    }
    // Converts the widget's pixel geometry back to twips, so the result is a multiple of one
    // pixel, 15 twips in the figures below.
    static TwipsRect pixelsOf(QWidget* w) {
        return {forms::pixelsToTwips(w->x()), forms::pixelsToTwips(w->y()), forms::pixelsToTwips(w->width()),
                forms::pixelsToTwips(w->height())};
    }
};

TEST_F(WidgetLayout, CaptionAboveAsLoaded) {
    SuperTB* box = makeBox({{"Caption", "ログイン名"}, {"CaptionHeight", int16_t{200}}}, 2655, 735);
    EXPECT_EQ(box->label1Twips(), (TwipsRect{0, 0, 2655, 200}));
    // The text box gets what the caption leaves: 735 - 200 = 535 high, and 2655 - 40 = 2615 wide.
    EXPECT_EQ(box->text1Twips(), (TwipsRect{0, 200, 2615, 535}));
    EXPECT_EQ(pixelsOf(box->Text1()), (TwipsRect{0, 195, 2610, 540}));  // applied in whole pixels
}

TEST_F(WidgetLayout, CaptionAtTheLeftAsLoadedAndAfterARunTimeCaption) {
    SuperTB* box = makeBox({{"Caption", "金額"},
                            {"UpDownOrRightLeft", int16_t{1}},
                            {"CaptionWidth", int16_t{400}},
                            {"CaptionTop", int16_t{50}}},
                           2415, 375);
    EXPECT_EQ(box->label1Twips(), (TwipsRect{0, 50, 400, 375}));
    // The text box starts 100 twips after the caption's width, 400 + 100 = 500, and takes the rest
    // of the control.
    EXPECT_EQ(box->text1Twips(), (TwipsRect{500, 0, 2415 - 500, 375})) << "ends at the control's edge";
    EXPECT_EQ(box->Text1()->geometry().right(), box->rect().right()) << "its right border shows";

    box->Caption(u"摘要"_qs);
    const TwipsRect caption = box->label1Twips();
    EXPECT_EQ(caption.width, forms::pixelsToTwips(box->Label1()->sizeHint().width()));
    EXPECT_EQ(caption.top, 50);
    // The left edge stays at 500 after a new caption; only the width is worked out again. A
    // caption 600 wide would give 2415 - 600 - 40 = 1775, while a short one is capped at 1915 so
    // that the box doesn't pass the control's edge.
    EXPECT_EQ(box->text1Twips(), (TwipsRect{500, 0, std::min(2415 - caption.width - 40, 2415 - 500), 375}));
}

// With no caption text, the stored caption sizes are ignored in both modes, and the 40 twips at
// the right are not held back either.
TEST_F(WidgetLayout, AnEmptyCaptionLeavesTheWholeControlToTheTextBox) {
    for (int16_t mode : {int16_t{0}, int16_t{1}}) {
        SuperTB* box = makeBox({{"Caption", ""},
                                {"UpDownOrRightLeft", mode},
                                {"CaptionWidth", int16_t{900}},
                                {"CaptionHeight", int16_t{300}}},
                               1500, 300);
        EXPECT_EQ(box->text1Twips(), (TwipsRect{0, 0, 1500, 300})) << mode;
    }
}

TEST_F(WidgetLayout, CaptionHeightWaitsForTheNextLayout) {
    SuperTB* box = makeBox({{"Caption", "名前"}}, 2655, 735);
    box->CaptionHeight(300);
    EXPECT_EQ(box->label1Twips(), (TwipsRect{0, 0, 2655, 200}));
    // One pixel higher than before, 50 instead of 49, so that a real resize brings on the layout.
    // The text box then gets 750 - 300 = 450.
    box->resize(forms::twipsToPixels(2655), forms::twipsToPixels(750));
    EXPECT_EQ(box->label1Twips(), (TwipsRect{0, 0, 2655, 300}));
    EXPECT_EQ(box->text1Twips(), (TwipsRect{0, 300, 2615, 450}));
}

// With the caption above, a layout puts its top back to 0. In the side-by-side mode CaptionTop
// survives, as the test with the caption at the left shows.
TEST_F(WidgetLayout, CaptionTopMovesTheCaptionUntilTheNextLayout) {
    SuperTB* box = makeBox({{"Caption", "名前"}}, 2655, 735);
    box->CaptionTop(50);
    EXPECT_EQ(box->label1Twips(), (TwipsRect{0, 50, 2655, 200}));
    box->CaptionWidth(300);  // a write that lays the control out again
    EXPECT_EQ(box->label1Twips(), (TwipsRect{0, 0, 2655, 200}));
}

// A height of 150 less the caption's 200 would be negative, so the text box keeps its last
// rectangle, and nothing is reported.
TEST_F(WidgetLayout, ATooLowControlKeepsTheTextBoxWhereItWas) {
    SuperTB* box = makeBox({{"Caption", "名前"}}, 2655, 735);
    box->resize(forms::twipsToPixels(2655), forms::twipsToPixels(150));
    EXPECT_EQ(box->label1Twips(), (TwipsRect{0, 0, 2655, 200}));
    EXPECT_EQ(box->text1Twips(), (TwipsRect{0, 200, 2615, 535}));
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(WidgetLayout, AboutBoxShowsNothing) {
    SuperTB* box = makeBox({});
    EXPECT_FALSE(box->AboutBox());
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(WidgetLayout, ForeColorPaintsTextAndCaptionAndEnabledOnlyTheTextBox) {
    SuperTB* box = makeBox({{"Caption", "名前"}});
    // The lowest byte is red in this colour format, hence QColor(255, 0, 0) below.
    box->ForeColor(0x000000FF);
    EXPECT_EQ(box->ForeColor(), 0x000000FFu);
    EXPECT_EQ(box->CaptionForeColor(), 0x000000FFu);
    EXPECT_EQ(box->Label1()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    box->Enabled(false);
    int clicks = 0;
    box->Click.connect([&] { ++clicks; });
    // The caption still answers the mouse while the control is disabled, and its click arrives as
    // the control's own Click.
    QTest::mouseClick(box->Label1(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(box->Text1()->isEnabled());
}

}  // namespace
