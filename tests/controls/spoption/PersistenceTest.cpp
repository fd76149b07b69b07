/*
 * Checks how the option group reads its design from a property bag, writes it back and treats
 * colours and fonts set later. A test fills a bag, hands it to ReadProperties directly or through
 * the fixture's load, then looks at the group's members or at a second bag filled by
 * WriteProperties. load also writes all six caption keys, sizes the control and clears the
 * recorded notices, so a notice list checked after it holds just what the test itself caused.
 * Calling ReadProperties or InitProperties directly skips those steps.
 */
#include "GroupFixture.h"
#include "runtime/forms/FontValue.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/vb/Convert.h"

namespace {

// Keeps the stored order and any repeated key, so a test can compare the sequence of writes and
// spot a key written twice; a lookup by name would show neither.
std::vector<QString> keysOf(const forms::PropertyBag& bag) {
    std::vector<QString> keys;
    for (const auto& entry : bag.entries()) keys.push_back(entry.key);
    return keys;
}

}  // namespace

using GroupPersistence = GroupFixture;

TEST_F(GroupPersistence, AStoredChoiceIsShownAfterLoading) {
    forms::PropertyBag bag;
    bag.write(QStringLiteral("Value"), int16_t{2});
    load({"A", "B", "C"}, bag);
    EXPECT_EQ(group->Value(), 2);
    EXPECT_EQ(dots(), (std::vector<int>{2}));
    // load stores empty captions for options 4 to 6, and an option with an empty caption is
    // hidden.
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3}));
}

// Reads the bag directly, because load would write its own OP1Caption next to the lower-case key
// and blur which of the two was found.
TEST_F(GroupPersistence, KeysMatchWithoutRegardToCase) {
    forms::PropertyBag bag;
    bag.write(QStringLiteral("op1caption"), QStringLiteral("現金"));
    bag.write(QStringLiteral("caption"), QStringLiteral("区分"));
    bag.write(QStringLiteral("op2tag"), QStringLiteral("上"));
    group->ReadProperties(bag);
    EXPECT_EQ(group->Label1(0)->text(), QStringLiteral("現金"));
    EXPECT_EQ(group->Caption(), QStringLiteral("区分"));
    // Label1 counts from 0 and OPTag from 1, so OPTag(2) belongs to the same option as Label1(1).
    EXPECT_EQ(group->OPTag(2), QStringLiteral("上"));
}

// Default values store nothing: a group with option 1 chosen stores no "Value" and default tags no
// tag keys. The option colour and font are written twice each, in the fixed order.
TEST_F(GroupPersistence, WritesOnlyWhatDiffersFromTheDefaults) {
    group->InitProperties();
    forms::PropertyBag defaults;
    group->WriteProperties(defaults);
    // The message is built only when the check fails, so front() is not reached on an empty bag.
    EXPECT_TRUE(defaults.isEmpty()) << defaults.entries().front().key.toStdString();

    forms::PropertyBag bag;
    bag.write(QStringLiteral("OP3Caption"), QString());
    bag.write(QStringLiteral("Value"), int16_t{2});
    bag.write(QStringLiteral("OP2Tag"), QStringLiteral("上"));
    bag.write(QStringLiteral("OptionColor"), int32_t{0xFF});
    bag.write(QStringLiteral("OptionFont"), forms::fontValue(QFont(QStringLiteral("Serif"), 14)));
    group->ReadProperties(bag);
    forms::PropertyBag saved;
    group->WriteProperties(saved);
    // The bag was filled with OP3Caption first and Value second, yet Value leads here:
    // WriteProperties sets the order itself. The empty caption counts as a difference from the
    // default and is stored.
    EXPECT_EQ(keysOf(saved), (std::vector<QString>{"Value", "OP2Tag", "OP3Caption", "OptionColor",
                                                   "OptionFont", "OptionColor", "OptionFont"}));
    EXPECT_EQ(vb::CInt(saved.read(QStringLiteral("Value"))), 2);
}

// Passes the design through WriteProperties and a second control, so a value lost while saving or
// while loading shows up in the copy.
TEST_F(GroupPersistence, RoundTripKeepsTheDesign) {
    forms::PropertyBag bag;
    bag.write(QStringLiteral("Caption"), QStringLiteral("消費税"));
    bag.write(QStringLiteral("Enabled"), false);
    bag.write(QStringLiteral("OP1Caption"), QStringLiteral("税込"));
    bag.write(QStringLiteral("OP2Caption"), QStringLiteral("税抜"));
    bag.write(QStringLiteral("OP3Caption"), QString());
    bag.write(QStringLiteral("OP2Left"), int16_t{1500});
    bag.write(QStringLiteral("OP2LabelWidth"), int16_t{900});
    bag.write(QStringLiteral("OP1Visible"), false);
    bag.write(QStringLiteral("FrameCaptionColor"), int32_t{0x112233});
    bag.write(QStringLiteral("BackColor"), int32_t{0xFFFFFF});
    // load writes the caption keys again, so its list has to agree with the captions already in
    // the bag.
    load({"税込", "税抜"}, bag);
    forms::PropertyBag saved;
    group->WriteProperties(saved);
    auto* copy = new ravisco::ControlSPOption(form.get());
    copy->ReadProperties(saved);
    EXPECT_EQ(copy->Caption(), QStringLiteral("消費税"));
    EXPECT_FALSE(copy->Enabled());
    EXPECT_EQ(copy->OPCaption(2), QStringLiteral("税抜"));
    EXPECT_EQ(copy->OPLeft(2), 1500);
    EXPECT_EQ(copy->OPLabelWidth(2), 900);
    EXPECT_FALSE(copy->OPVisible(1));
    EXPECT_EQ(copy->FrameCaptionColor(), 0x112233u);
    EXPECT_EQ(copy->BackColor(), 0xFFFFFFu);
    // A stored visibility of false has no lasting effect: the refresh shows the options.
    EXPECT_FALSE(copy->Label1(0)->isHidden());
}

TEST_F(GroupPersistence, ReadingAppliesTheOptionColourAndFontToTheCaptions) {
    forms::PropertyBag bag;
    bag.write(QStringLiteral("optioncolor"), int32_t{0xFF});
    const QFont font(QStringLiteral("Serif"), 15);
    bag.write(QStringLiteral("optionfont"), forms::fontValue(font));
    // The font is stored twice, as WriteProperties does, so reading has to cope with the repeated
    // key.
    bag.write(QStringLiteral("optionfont"), forms::fontValue(font));
    group->ReadProperties(bag);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(vb::CLng(group->Label1(i)->getMember(QStringLiteral("ForeColor"))), 0xFF);
        EXPECT_EQ(group->Shape2(i)->borderColor(), 0xFFu);
        EXPECT_EQ(group->Label1(i)->font().pointSize(), 15);
    }
    EXPECT_EQ(group->OptionColor(), 0xFFu);
    EXPECT_EQ(group->OptionFont().pointSize(), 15);
}

// Run-time writes of the option colour and font only keep them; the captions stay as they were.
TEST_F(GroupPersistence, OptionColourAndFontWritesChangeNoCaption) {
    load({"A", "B"});
    const QFont before = group->Label1(0)->font();
    group->OptionColor(0xFF);
    group->OptionFont(QFont(QStringLiteral("Serif"), 20));
    EXPECT_EQ(group->OptionColor(), 0xFFu);
    EXPECT_EQ(group->OptionFont().pointSize(), 20);
    // The cast gives the negative number that a signed Long holds when the top bit of the colour
    // is set.
    EXPECT_EQ(vb::CLng(group->Label1(0)->getMember(QStringLiteral("ForeColor"))), int32_t(0x80000008u));
    EXPECT_EQ(group->Label1(0)->font(), before);
    EXPECT_EQ(notices, (std::vector<QString>{"OptionColor", "OptionFont"}));
}

TEST_F(GroupPersistence, BackColorRecoloursSurfaceFrameAndCaptionsButNotTheMarks) {
    load({"A"});
    group->setMember(QStringLiteral("backcolor"), vb::Variant(int32_t{0x0000FF00}));
    EXPECT_EQ(vb::CLng(group->Frame1()->getMember(QStringLiteral("BackColor"))), 0x0000FF00);
    // Option 6 has an empty caption and is hidden, but its label follows the colour too.
    EXPECT_EQ(vb::CLng(group->Label1(5)->getMember(QStringLiteral("BackColor"))), 0x0000FF00);
    EXPECT_EQ(group->Shape1(0)->fillColor(), 0x80000005u);
    EXPECT_EQ(group->Shape2(0)->fillColor(), 0x00404040u);
    // The member was set by a lower-case name; the notice carries the property's own spelling and
    // comes once, however many parts were recoloured.
    EXPECT_EQ(notices, (std::vector<QString>{"BackColor"}));
}

// A new group is given its defaults without reading: Value 2 is refused while no option has been
// counted, and the group starts with option 1.
TEST_F(GroupPersistence, NewGroupDefaults) {
    group->InitProperties();
    EXPECT_EQ(group->Value(), 1);
    // load is not used here, so the list covers everything since SetUp: neither the refused Value
    // 2 nor the start with option 1 leaves a Value notice.
    EXPECT_EQ(notices, (std::vector<QString>{"Enabled"}));
    EXPECT_EQ(group->OPTag(4), QStringLiteral("上下"));
    EXPECT_EQ(group->OPTop(4), 840);
    EXPECT_EQ(group->OPLeft(6), 2880);
    EXPECT_EQ(group->Caption(), QStringLiteral("Frame1"));
    EXPECT_EQ(group->typeName(), QStringLiteral("ControlSPOption"));
}
