/*
 * Loads the date control with stored properties and reads back where each part was put, in twips.
 * Two tables cover the row with and without a caption, in western and era mode, and packed edge to
 * edge. The later tests turn on timing: some writes lay the row out at once, others are only
 * stored until the next size change. A layout step that fails leaves that part where the previous
 * layout put it, so several expected numbers come from an earlier run with other settings.
 */
#include "HizukeFixture.h"

using sorvik::HizukePart;
using HizukeLayout = HizukeTest;

namespace {

struct Place {
    float left, top, width, height;
};

// The numbers are copied out, so a Place taken before a change still holds the old position
// afterwards.
Place placeOf(const sorvik::ControlHizuke* ctl, HizukePart part) {
    const forms::TwipsPlacement& p = ctl->placement(part);
    return {p.left(), p.top(), p.width(), p.height()};
}

}  // namespace

// The worked example: a caption 200 high, the weekday shown; the row packed edge to edge.
TEST_F(HizukeLayout, RowLeftEdges) {
    struct Case {
        int32_t reki;
        // Each left is the previous left plus the previous width. In the era row 0 + 750 puts 年 at
        // 750, its 300 puts the label at 1050, and the label's 255 puts 月 at 1305. The western row
        // has no combo but a year box of 500, so everything after the year box sits 750 - 200 =
        // 550 further left.
        float lefts[9];  // cmb元号 (era row only), 年, Label年, 月, Label月, 日, Label日, Label曜日,
                         // Command今日
        float labelTop;
    };
    const Case cases[] = {
        {1, {0, 750, 1050, 1305, 1605, 1860, 2160, 2360, 2710}, 250},
        {0, {0, 0, 500, 755, 1055, 1310, 1610, 1810, 2160}, 200},
    };
    const HizukePart row[] = {HizukePart::cmb元号, HizukePart::年,        HizukePart::Label年,
                              HizukePart::月,      HizukePart::Label月,   HizukePart::日,
                              HizukePart::Label日, HizukePart::Label曜日, HizukePart::Command今日};
    for (const Case& c : cases) {
        load({{"Caption", "日付"}, {"Week", true}, {"Reki", c.reki}});
        // The western row starts at index 1, because the combo has no place in it; the 0 in that
        // slot of the table is never compared.
        for (int i = c.reki ? 0 : 1; i < 9; ++i) {
            const Place p = placeOf(ctl, row[i]);
            const bool label = row[i] == HizukePart::Label年 || row[i] == HizukePart::Label月 ||
                               row[i] == HizukePart::Label日 || row[i] == HizukePart::Label曜日;
            EXPECT_EQ(p.left, c.lefts[i]) << "reki " << c.reki << " element " << i;
            // In era mode the labels stand 50 below the tops of the boxes; in western mode both
            // share one top.
            EXPECT_EQ(p.top, label ? c.labelTop : 200) << "reki " << c.reki << " element " << i;
        }
    }
}

// Caption or none, western or era: the era combo, the box widths, the tops and the button's height.
TEST_F(HizukeLayout, TheFourCases) {
    struct Case {
        QString caption;
        int32_t reki;
        bool comboShown;
        float yearWidth;
        float boxTop, labelTop;
        float buttonHeight;
    };
    // The button fills what is left under the box top: 1080 - 200 = 880 with a caption, 1080
    // without. The last row shows that a single space counts as a caption and that a Reki of 2
    // lays out as 1 does.
    const Case cases[] = {
        {"日付", 0, false, 500, 200, 200, 880}, {"日付", 1, true, 300, 200, 250, 880},
        {"", 0, false, 500, 0, 0, 1080},        {"", 1, true, 300, 0, 50, 1080},
        {" ", 2, true, 300, 200, 250, 880},
    };
    for (const Case& c : cases) {
        load({{"Caption", c.caption}, {"Reki", c.reki}});
        const std::string what = c.caption.toStdString() + " reki " + std::to_string(c.reki);
        // isHidden looks at the widget's own state, so the check works while the form has not been
        // shown; isVisible would be false for both modes then.
        EXPECT_EQ(!ctl->cmb元号()->isHidden(), c.comboShown) << what;
        EXPECT_EQ(placeOf(ctl, HizukePart::年).width, c.yearWidth) << what;
        EXPECT_EQ(placeOf(ctl, HizukePart::月).width, 300) << what;
        EXPECT_EQ(placeOf(ctl, HizukePart::日).width, 300) << what;
        for (HizukePart part : {HizukePart::年, HizukePart::月, HizukePart::日, HizukePart::Command今日})
            EXPECT_EQ(placeOf(ctl, part).top, c.boxTop) << what;
        for (HizukePart part :
             {HizukePart::Label年, HizukePart::Label月, HizukePart::Label日, HizukePart::Label曜日})
            EXPECT_EQ(placeOf(ctl, part).top, c.labelTop) << what;
        if (c.comboShown) {
            EXPECT_EQ(placeOf(ctl, HizukePart::cmb元号).top, c.boxTop) << what;
        }
        EXPECT_EQ(placeOf(ctl, HizukePart::Command今日).height, c.buttonHeight) << what;
        EXPECT_EQ(placeOf(ctl, HizukePart::Command今日).width, 615) << what;
        const Place label = placeOf(ctl, HizukePart::Label1);
        if (c.caption.isEmpty()) {
            EXPECT_EQ(label.left, 120) << what;
            EXPECT_EQ(label.top, 120) << what;
        } else {
            EXPECT_EQ(label.left, 0) << what;
            EXPECT_EQ(label.width, 4935) << what;
            EXPECT_EQ(label.height, 200) << what;
        }
    }
}

TEST_F(HizukeLayout, WhatRunsTheLayoutAndWhatWaits) {
    load({{"Caption", "日付"}, {"Week", true}});
    const float buttonLeft = placeOf(ctl, HizukePart::Command今日).left;
    // Both writes are stored and reported, but the row keeps its old places until the size
    // changes.
    ctl->Week(false);
    ctl->CaptionHeight(300);
    EXPECT_EQ(placeOf(ctl, HizukePart::Command今日).left, buttonLeft);
    EXPECT_EQ(placeOf(ctl, HizukePart::年).top, 200);
    // One pixel is 15 twips, which takes the caption label from 4935 to 4950 and gives the layout
    // a real change of size to run on.
    ctl->resize(ctl->width() + 1, ctl->height());
    sizeOnce();
    // Without the weekday the button moves left by 300, not by the whole 350 that the weekday
    // label takes up in the row.
    EXPECT_EQ(placeOf(ctl, HizukePart::Command今日).left, buttonLeft - 300);
    EXPECT_EQ(placeOf(ctl, HizukePart::年).top, 300);
    EXPECT_EQ(placeOf(ctl, HizukePart::Label1).width, 4950);

    // The caption emptied: the row goes up, the caption label stays where it was.
    ctl->Caption(QString());
    EXPECT_EQ(placeOf(ctl, HizukePart::年).top, 0);
    EXPECT_EQ(placeOf(ctl, HizukePart::Label1).height, 300);

    // Hiding the button does not clear its placement: it still has the full 1080 that the row
    // without a caption gave it.
    ctl->Kyou(false);
    EXPECT_TRUE(ctl->Command今日()->isHidden());
    EXPECT_EQ(placeOf(ctl, HizukePart::Command今日).height, 1080);
    EXPECT_EQ(notices, (std::vector<QString>{"Week", "CaptionHeight", "Caption", "Kyou"}));
}

// A control lower than its caption band: the button refuses the negative height and only that step
// is skipped; a band whose label top overflows places no label. (Loading the caption laid the row
// out once already, with the band height that the control had before.)
TEST_F(HizukeLayout, FailingStepsAreSkippedQuietly) {
    load({{"Caption", "日付"}, {"CaptionHeight", int16_t{1200}}});
    EXPECT_EQ(placeOf(ctl, HizukePart::年).top, 1200);
    EXPECT_EQ(placeOf(ctl, HizukePart::Command今日).top, 1200);
    // 1080 - 1200 is negative, so the height stays at the 880 of the first layout, although the
    // new top was taken.
    EXPECT_EQ(placeOf(ctl, HizukePart::Command今日).height, 1080 - 200);

    // The box top of 32760 still fits a 16-bit integer, but 50 more for the era labels is 32810,
    // above 32767. The label therefore keeps the top of 200 and the left of 500 from the western
    // layout that ran before Reki was loaded.
    load({{"Caption", "日付"}, {"CaptionHeight", int16_t{32760}}, {"Reki", int32_t{1}}});
    EXPECT_EQ(placeOf(ctl, HizukePart::年).top, 32760);
    EXPECT_EQ(placeOf(ctl, HizukePart::Label年).top, 200);
    EXPECT_EQ(placeOf(ctl, HizukePart::Label年).left, 500);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(HizukeLayout, CaptionProperties) {
    load({{"Caption", "日付"}});
    ctl->setMember(QStringLiteral("captionalignment"), vb::Variant(int32_t{2}));
    EXPECT_EQ(ctl->CaptionAlignment(), 2);
    // Both values are refused with one message each and without a notice; 70000 is also too large
    // for a 16-bit integer, hence the overflow text.
    ctl->CaptionAlignment(7);
    ctl->CaptionAlignment(70000);
    EXPECT_EQ(ctl->CaptionAlignment(), 2);
    // An ASSERT, because the lines below index into the prompts and must not run on a shorter
    // list.
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_TRUE(services.prompts()[1].endsWith(QStringLiteral("In ControlHizuke")));
    EXPECT_EQ(services.prompts()[1], QStringLiteral("オーバーフローしました。In ControlHizuke"));
    QFont font(QStringLiteral("Serif"), 20);
    ctl->CaptionFont(font);
    EXPECT_EQ(ctl->Label1()->font().pointSize(), 20);
    // The label's height comes from the caption band, so a larger font does not make it grow.
    EXPECT_EQ(placeOf(ctl, HizukePart::Label1).height, 200);
    EXPECT_EQ(notices, (std::vector<QString>{"CaptionAlignment", "CaptionFont"}));
}
