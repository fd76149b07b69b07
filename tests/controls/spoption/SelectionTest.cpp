/*
 * Drives the option group by keys, by clicks and from code, and checks the chosen option, its dot
 * and focus rectangle, and the events that result. Most tests begin with load, because the number
 * of non-empty captions decides which choices are accepted and where the keys wrap. The ways of
 * choosing report differently: a click raises Change without a Value notice, while a set from code
 * gives a Value notice without Change. The recorders run from SetUp on, so tests reset them just
 * before the step they measure.
 */
#include <QTest>

#include "GroupFixture.h"
#include "runtime/forms/Label.h"

namespace {

// Entry 0 goes to OP1Tag, entry 1 to OP2Tag and so on. The result is meant for load, since the
// keys obey the tags read from a bag.
forms::PropertyBag tagsBag(const QStringList& tags) {
    forms::PropertyBag bag;
    for (int i = 0; i < tags.size(); ++i) bag.write(QStringLiteral("OP%1Tag").arg(i + 1), tags[i]);
    return bag;
}

}  // namespace

using GroupSelection = GroupFixture;

// Right, Left and Enter move the choice round the options shown and raise Change each time; Up
// and Down leave only as the chosen option's tag allows and never move the choice.
TEST_F(GroupSelection, KeysOnTheGroup) {
    // The first four fields set up and press the key; the last three are the choice, the number of
    // Change events and the Out codes expected afterwards.
    struct Case {
        int options;
        int16_t chosen;
        QString tag;  // of the chosen option
        Qt::Key key;
        int16_t value;
        int changes;
        std::vector<int16_t> outs;
    };
    // With three options, Right from 3 wraps to 1 and Left from 1 wraps to 3. With one option the
    // move ends where it began but still counts as a change. Out carries 38 for Up and 40 for
    // Down; the tag needs 上 or 下 somewhere in it, so the longer text ↓下だけ still lets Down leave.
    const Case cases[] = {
        {3, 3, "上下", Qt::Key_Right, 1, 1, {}},     {3, 1, "上下", Qt::Key_Right, 2, 1, {}},
        {3, 3, "上下", Qt::Key_Return, 1, 1, {}},    {3, 1, "上下", Qt::Key_Enter, 2, 1, {}},
        {3, 1, "上下", Qt::Key_Left, 3, 1, {}},      {3, 2, "上下", Qt::Key_Left, 1, 1, {}},
        {1, 1, "上下", Qt::Key_Right, 1, 1, {}},     {1, 1, "上下", Qt::Key_Left, 1, 1, {}},
        {1, 1, "上下", Qt::Key_Return, 1, 1, {}},    {3, 2, "上下", Qt::Key_Up, 2, 0, {38}},
        {3, 2, "上下", Qt::Key_Down, 2, 0, {40}},    {3, 2, "上", Qt::Key_Up, 2, 0, {38}},
        {3, 2, "上", Qt::Key_Down, 2, 0, {}},        {3, 2, "下", Qt::Key_Up, 2, 0, {}},
        {3, 2, "↓下だけ", Qt::Key_Down, 2, 0, {40}}, {3, 2, "", Qt::Key_Up, 2, 0, {}},
        {3, 2, "", Qt::Key_Down, 2, 0, {}},          {3, 2, "上下", Qt::Key_Space, 2, 0, {}},
        {3, 2, "上下", Qt::Key_A, 2, 0, {}},         {3, 2, "上下", Qt::Key_5, 2, 0, {}},
        {3, 2, "上下", Qt::Key_Escape, 2, 0, {}},    {3, 2, "上下", Qt::Key_F1, 2, 0, {}},
        {3, 2, "上下", Qt::Key_Shift, 2, 0, {}},     {3, 2, "上下", Qt::Key_Tab, 2, 0, {}},
    };
    const QStringList all = {"A", "B", "C", "D", "E", "F"};
    for (const Case& c : cases) {
        QStringList tags(6, QStringLiteral("上下"));
        // The other five options keep both directions. A group that looked at the wrong option's
        // tag would raise Out where the table expects none.
        tags[c.chosen - 1] = c.tag;
        load(all.mid(0, c.options), tagsBag(tags));
        group->Value(c.chosen);
        // Reset after loading and choosing, so that what is counted comes from the key press
        // alone.
        changes = 0;
        outs.clear();
        QTest::keyClick(group, c.key);
        const std::string what = std::to_string(c.options) + " options, key " + std::to_string(c.key);
        EXPECT_EQ(group->Value(), c.value) << what;
        EXPECT_EQ(changes, c.changes) << what;
        EXPECT_EQ(outs, c.outs) << what;
        EXPECT_EQ(dots(), (std::vector<int>{c.value})) << what;
    }
}

TEST_F(GroupSelection, ValueFromCodeRaisesNoChangeAndRefusesNumbersOutsideTheOptions) {
    load({"A", "B", "C"});
    struct Case {
        int16_t set;
        int16_t value;
        bool notice;
    };
    // The cases run in order on one group, so a refused number must leave the choice of the case
    // before: 0, -1 and 4 all keep 2. The 4 is refused because three captions are filled, although
    // six labels exist. Setting 3 a second time still gives a notice.
    const Case cases[] = {{2, 2, true},  {0, 2, false}, {-1, 2, false},
                          {4, 2, false}, {3, 3, true},  {3, 3, true}};
    for (const Case& c : cases) {
        notices.clear();
        group->setMember(QStringLiteral("value"), vb::Variant(c.set));
        EXPECT_EQ(vb::CInt(group->getMember(QStringLiteral("Value"))), c.value) << c.set;
        EXPECT_EQ(count(QStringLiteral("Value")), c.notice ? 1 : 0) << c.set;
        EXPECT_EQ(dots(), (std::vector<int>{c.value})) << c.set;
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(GroupSelection, ClicksChooseTheOptionUnlessDisabledOrAlreadyChosen) {
    load({"A", "B", "C"});
    // The bag holds no Value, so option 1 is already chosen and clicking it raises nothing.
    QTest::mouseClick(group->Label2(0), Qt::LeftButton);
    EXPECT_EQ(changes, 0);
    QTest::mouseClick(group->Label2(2), Qt::LeftButton);
    EXPECT_EQ(group->Value(), 3);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dots(), (std::vector<int>{3}));
    EXPECT_EQ(focusRectangles(), (std::vector<int>{3}));
    EXPECT_EQ(count(QStringLiteral("Value")), 0);
    QTest::mouseClick(group->Label1(1), Qt::LeftButton);
    EXPECT_EQ(group->Value(), 2);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(focusRectangles(), (std::vector<int>{2}));

    group->Enabled(false);
    QTest::mouseClick(group->Label2(0), Qt::LeftButton);
    EXPECT_EQ(group->Value(), 2);
    EXPECT_EQ(changes, 2);
    // Disabling stops the clicks but not the keys: Right still moves the choice from 2 to 3.
    QTest::keyClick(group, Qt::Key_Right);
    EXPECT_EQ(group->Value(), 3);
    EXPECT_EQ(changes, 3);
}

// The first two accepted sets after creation draw no focus rectangle (loading and the first
// sizing use them up); later sets from code draw it although the focus is elsewhere.
TEST_F(GroupSelection, FocusRectangleAfterLoadingAndSizing) {
    load({"A", "B", "C"});
    EXPECT_TRUE(focusRectangles().empty());
    group->Value(2);
    EXPECT_EQ(focusRectangles(), (std::vector<int>{2}));
    // Takes the focus rectangle away and leaves the dot, so the choice itself is untouched.
    EXPECT_EQ(group->BorderStyleDisappear().isEmpty(), true);
    EXPECT_TRUE(focusRectangles().empty());
    EXPECT_EQ(dots(), (std::vector<int>{2}));
    // Qt gives a widget the focus only in the active window, so the form is activated before
    // setFocus.
    QApplication::setActiveWindow(form.get());
    group->setFocus();
    ASSERT_TRUE(group->hasFocus());
    EXPECT_EQ(focusRectangles(), (std::vector<int>{2}));
    group->clearFocus();
    EXPECT_TRUE(focusRectangles().empty());
}

// Tags act as last read from the property bag: a tag written at run time changes what the member
// returns, not the keys.
TEST_F(GroupSelection, TagsWrittenAtRunTimeDoNotChangeTheKeys) {
    load({"A", "B"}, tagsBag({"上下", "上下"}));
    group->Value(2);
    group->OPTag(2, QString());
    EXPECT_EQ(group->OPTag(2), QString());
    QTest::keyClick(group, Qt::Key_Down);
    // Down still leaves by the loaded tag of option 2; had the empty tag taken effect, no code
    // would be raised.
    EXPECT_EQ(outs, (std::vector<int16_t>{40}));
}

// placeNew gives the defaults without reading a bag, so the keys have no tags to act on, even
// though the OPTag members return default texts.
TEST_F(GroupSelection, ANewGroupLeavesByNeitherUpNorDown) {
    placeNew();
    QTest::keyClick(group, Qt::Key_Up);
    QTest::keyClick(group, Qt::Key_Down);
    EXPECT_TRUE(outs.empty());
    EXPECT_EQ(group->Value(), 1);
}

// A stored choice outside the six options cannot be re-applied; Up then fails on the tag table and
// says so in the group's message box.
TEST_F(GroupSelection, UpWithAStoredChoiceOutsideTheOptionsShowsTheError) {
    forms::PropertyBag bag;
    bag.write(QStringLiteral("Value"), int16_t{9});
    load({"A", "B"}, bag);
    // Loading keeps the stored 9 as it is, even though a set from code would refuse it.
    EXPECT_EQ(group->Value(), 9);
    QTest::keyClick(group, Qt::Key_Up);
    EXPECT_TRUE(outs.empty());
    EXPECT_EQ(
        services.prompts(),
        (std::vector<QString>{QStringLiteral("インデックスが有効範囲にありません。In ControlSPOption")}));
}

TEST_F(GroupSelection, TheContainersBackgroundReachesSurfaceFrameAndCaptionsOnly) {
    load({"A", "B"});
    // Taken before the form's colour changes, to show later that the ring keeps its own fill.
    const uint32_t ringFill = group->Shape1(0)->fillColor();
    form->setForeColor(0x00FF00);
    EXPECT_TRUE(notices.empty());
    form->setBackColor(0x00C0FFEE);
    EXPECT_EQ(group->BackColor(), 0x00C0FFEEu);
    EXPECT_EQ(vb::CLng(group->Frame1()->getMember(QStringLiteral("BackColor"))), 0x00C0FFEE);
    // Covers options 3 to 6 as well, which are hidden because their captions are empty.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(vb::CLng(group->Label1(i)->getMember(QStringLiteral("BackColor"))), 0x00C0FFEE);
    EXPECT_EQ(group->Shape1(0)->fillColor(), ringFill);
    EXPECT_EQ(count(QStringLiteral("BackColor")), 1);
}
