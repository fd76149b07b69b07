/*
 * Checks how the date control's properties travel: from a property bag into the control and its
 * inner boxes, combo and labels, and back into a bag on saving. Loading and writing are kept
 * apart, since a written property is reported through notices and may reach more parts than a
 * loaded one. Other tests cover defaults, a new control that was never loaded, colours coming from
 * the form, and access to members by name.
 */
#include "HizukeFixture.h"
#include "runtime/forms/Ambient.h"
#include "runtime/forms/FontValue.h"

using HizukePersistence = HizukeTest;

namespace {

// Keeps the order of the bag's entries, so one comparison checks both which keys were written and
// in what sequence.
std::vector<QString> keysOf(const forms::PropertyBag& bag) {
    std::vector<QString> keys;
    for (const auto& entry : bag.entries()) keys.push_back(entry.key);
    return keys;
}

}  // namespace

// Loading and writing Enabled and Locked reach the era combo with the boxes; the today button keeps
// its own state.
TEST_F(HizukePersistence, EnabledAndLockedReachTheComboWithTheBoxes) {
    load({{"Enabled", false}});
    EXPECT_FALSE(ctl->日()->Text1()->isEnabled());
    EXPECT_FALSE(ctl->cmb元号()->isEnabled());
    EXPECT_TRUE(ctl->Command今日()->isEnabled());
    ctl->Enabled(true);
    EXPECT_TRUE(ctl->cmb元号()->isEnabled());

    load({{"Locked", true}});
    EXPECT_TRUE(ctl->月()->Locked());
    EXPECT_TRUE(ctl->cmb元号()->locked());
    // Members are found by name without regard to case, and a write by name is reported like a
    // direct one. The load above added no notice.
    ctl->setMember(QStringLiteral("locked"), vb::Variant(false));
    EXPECT_FALSE(ctl->cmb元号()->locked());
    EXPECT_EQ(notices, (std::vector<QString>{"Locked"}));
}

// A date loaded locked cannot be changed through its era: Down on the combo keeps era and date.
TEST_F(HizukePersistence, ALoadedLockedDateKeepsItsEra) {
    load({{"Reki", int32_t{1}},
          {"Locked", true},
          {"MyDate", vb::Variant::date(vb::toDateSerial(QDate(2024, 2, 29)))}});
    showForm();
    const QString before = era();
    ctl->cmb元号()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(ctl->cmb元号(), Qt::Key_Down);
    QTest::keyClick(ctl->cmb元号(), Qt::Key_Up);
    EXPECT_EQ(era(), before);
    EXPECT_EQ(ctl->MyDate(), u"2024/02/29"_qs);
}

TEST_F(HizukePersistence, BackColorReachesTheBoxesOnlyWhenWritten) {
    // Loading passes the colour to the era combo alone; the boxes keep their own 0x80000005 until
    // BackColor is written.
    load({{"BackColor", int32_t{0xFF}}});
    EXPECT_EQ(vb::CLng(ctl->cmb元号()->getMember(QStringLiteral("BackColor"))), 0xFF);
    EXPECT_EQ(ctl->年()->BackColor(), 0x80000005u);
    ctl->BackColor(0xFF00);
    EXPECT_EQ(vb::CLng(ctl->cmb元号()->getMember(QStringLiteral("BackColor"))), 0xFF00);
    for (lumeno::SuperTB* box : {ctl->年(), ctl->月(), ctl->日()}) EXPECT_EQ(box->BackColor(), 0xFF00u);
    EXPECT_EQ(vb::CLng(ctl->getMember(QStringLiteral("backcolor"))), 0xFF00);
    // One write colours the combo and three boxes but is reported once.
    EXPECT_EQ(notices, (std::vector<QString>{"BackColor"}));
}

// The boxes' display-only flag can be read only in the designer.
TEST_F(HizukePersistence, DisplayOnlyFlagsReachTheirBoxes) {
    load({{"DispOnlyTuki", true}});
    ctl->DispOnlyHi(true);
    ctl->DispOnlyNen(true);
    // The second write takes the first back, and each of them is reported.
    ctl->DispOnlyNen(false);
    // The mode is a global switch, not a setting of this control. The flags are copied while it is
    // off and compared only after it is back on, so a failed check cannot leave later tests
    // running in designer mode.
    forms::setUserMode(false);
    const std::vector<bool> flags = {ctl->年()->DispOnly(), ctl->月()->DispOnly(), ctl->日()->DispOnly()};
    forms::setUserMode(true);
    EXPECT_EQ(flags, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(ctl->DispOnlyTuki());
    EXPECT_EQ(notices, (std::vector<QString>{"DispOnlyHi", "DispOnlyNen", "DispOnlyNen"}));
}

// A caption equal to the control's name is not stored, and an absent caption is the name.
TEST_F(HizukePersistence, TheCaptionDefaultsToTheControlsName) {
    auto* control = new sorvik::ControlHizuke(form.get());
    // The name has to be set before ReadProperties, which takes it as the caption when the bag has
    // none.
    control->setName(QStringLiteral("txt日付"));
    control->ReadProperties(forms::PropertyBag());
    EXPECT_EQ(control->Caption(), "txt日付");
    EXPECT_EQ(control->MyDate(), "2002/01/01");
    forms::PropertyBag saved;
    control->WriteProperties(saved);
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(saved.isEmpty()) << saved.entries().front().key.toStdString();
}

// Every key in its order, each stored only when it differs from its default.
TEST_F(HizukePersistence, WritesEveryKeyThatDiffersInOrder) {
    // CaptionFont is given after BackColor here but comes out right after CaptionHeight, so the
    // order of the keys is that of WriteProperties and not that of the load. Kyou and Enabled are
    // given as false because true is their default and would not be stored.
    load({{"Caption", "伝票日付"},
          {"Gengou", "1,令和,2019,1,"},
          {"Reki", int32_t{1}},
          {"CaptionAlignment", int16_t{1}},
          {"CaptionHeight", int16_t{250}},
          {"MyDate", vb::Variant::date(45000)},
          {"Max", vb::Variant::date(46000)},
          {"Min", vb::Variant::date(40000)},
          {"CheckMax", true},
          {"CheckMin", true},
          {"BackColor", int32_t{0xFF}},
          {"CaptionFont", forms::fontValue(QFont(QStringLiteral("Serif"), 20))},
          {"ChangeColor", int32_t{0xFF00}},
          {"ChangeColorOk", true},
          {"Kyou", false},
          {"DispOnlyNen", true},
          {"DispOnlyTuki", true},
          {"DispOnlyHi", true},
          {"Locked", true},
          {"Enabled", false},
          {"Week", true}});
    forms::PropertyBag saved;
    ctl->WriteProperties(saved);
    EXPECT_EQ(keysOf(saved),
              (std::vector<QString>{
                  "Caption",     "Gengou",        "Reki", "CaptionAlignment", "CaptionHeight", "CaptionFont",
                  "MyDate",      "Max",           "Min",  "CheckMax",         "CheckMin",      "BackColor",
                  "ChangeColor", "ChangeColorOk", "Kyou", "DispOnlyNen",      "DispOnlyTuki",  "DispOnlyHi",
                  "Locked",      "Enabled",       "Week"}));
    // The date is stored as a day number: 45000 is 2023/03/15, and Max at 46000 lies 1000 days
    // later, on 2025/12/09.
    EXPECT_EQ(vb::CDbl(saved.read(QStringLiteral("MyDate"))), 45000);
    EXPECT_EQ(ctl->MyDate(), "2023/03/15");
    EXPECT_EQ(era(), "令和");
    EXPECT_EQ(ctl->Max(), "2025/12/09");
}

// A new control stores its values without the property writes: empty boxes, the weekday label as
// designed, and only the caption font reported.
TEST_F(HizukePersistence, ANewControlShowsEmptyBoxes) {
    auto* control = new sorvik::ControlHizuke(form.get());
    std::vector<QString> seen;
    // Connected before InitProperties so that whatever it reports is caught.
    control->PropertyChanged.connect([&](const QString& name) { seen.push_back(name); });
    control->InitProperties();
    EXPECT_EQ(control->年()->Text(), "");
    EXPECT_FALSE(control->Label曜日()->isHidden());
    EXPECT_FALSE(control->Week());
    EXPECT_TRUE(control->Kyou());
    EXPECT_EQ(control->Gengou(), "1,令和,2019,1,2,平成,1989,1,");
    EXPECT_EQ(seen, (std::vector<QString>{"CaptionFont"}));
}

TEST_F(HizukePersistence, TheContainersBackgroundReachesTheControlAndItsLabelsOnly) {
    // The load comes first, so the form's new font and colour reach a control that is already set
    // up.
    load();
    form->setFormFont(QFont(QStringLiteral("Serif"), 30));
    form->setBackColor(0x00ABCDEF);
    EXPECT_EQ(vb::CLng(ctl->Label曜日()->getMember(QStringLiteral("BackColor"))), 0x00ABCDEF);
    EXPECT_EQ(vb::CLng(ctl->Label1()->getMember(QStringLiteral("BackColor"))), 0x00ABCDEF);
    // CLng gives a signed 32-bit number, and a colour with its top bit set is negative there, so
    // the expected value needs the cast.
    EXPECT_EQ(vb::CLng(ctl->cmb元号()->getMember(QStringLiteral("BackColor"))), int32_t(0x80000005u));
    EXPECT_EQ(ctl->年()->BackColor(), 0x80000005u);
    EXPECT_TRUE(notices.empty());
}

TEST_F(HizukePersistence, MembersByName) {
    load();
    EXPECT_EQ(ctl->typeName(), "ControlHizuke");
    ctl->setMember(QStringLiteral("mydate"), vb::Variant(QStringLiteral("2024/01/05")));
    EXPECT_EQ(vb::CStr(ctl->getMember(QStringLiteral("MyDate"))), "2024/01/05");
    ctl->setMember(QStringLiteral("reki"), vb::Variant(int32_t{1}));
    EXPECT_EQ(era(), "令和");
    // 2024 counted from 2019 as year 1 is 2024 - 2019 + 1 = 6.
    EXPECT_EQ(ctl->年()->Text(), "6");
    ctl->callMember(QStringLiteral("SET白紙"));
    // After SET白紙 the date reads as an empty string, not as the default date.
    EXPECT_EQ(vb::CStr(ctl->getMember(QStringLiteral("mydate"))), "");
    EXPECT_TRUE(ctl->callMember(QStringLiteral("backcolorchange")).isEmpty());
}
