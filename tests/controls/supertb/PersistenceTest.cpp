/*
 * Checks how a SuperTB loads its properties from a PropertyBag, saves them again and answers reads
 * and writes by its host. Loading fills in a default for an absent key, and saving leaves out
 * values equal to those defaults, so several tests compare the keys of a saved bag. Other tests
 * look at refusals, notifications and access to members by name. User mode is shared state: tests
 * that need design mode switch it off and must switch it on again, as many members answer
 * differently in the two modes.
 */
#include "BoxFixture.h"
#include "runtime/forms/Ambient.h"
#include "runtime/forms/FontValue.h"
#include "runtime/vb/Convert.h"

using namespace lumeno;

namespace {

// Ending of the messages for refusals and overflows raised by the box's own properties. The
// message of a failed load does not carry it.
const QString kInSuperTB = QStringLiteral("In SuperTB");

class Persistence : public BoxTest {
protected:
    // Loads a new box without calling InitProperties, so a key absent from the bag shows the
    // default of loading, which can differ from the value a new instance gets.
    SuperTB* loadBag(const forms::PropertyBag& bag) {
        auto* box = new SuperTB(form.get());
        box->ReadProperties(bag);
        return box;
    }
    // Keeps the bag's order, so comparing two results checks the sequence of the keys as well as
    // their presence.
    static std::vector<QString> keys(const forms::PropertyBag& bag) {
        std::vector<QString> out;
        for (const auto& entry : bag.entries()) out.push_back(entry.key);
        return out;
    }
};

TEST_F(Persistence, AnEmptyStoreLoadsTheDefaults) {
    form->setBackColor(0x00E0E0E0);
    SuperTB* box = loadBag({});
    // This is the default of loading. A new instance set up by InitProperties has 0x80000005
    // instead, and its caption is empty rather than "Label1".
    EXPECT_EQ(box->BackColor(), 0x8000000Fu);
    EXPECT_EQ(box->ForeColor(), 0x80000008u);
    EXPECT_EQ(box->Text1()->text(), u"Text1"_qs);
    EXPECT_EQ(box->Caption(), u"Label1"_qs);
    EXPECT_EQ(box->BorderStyle(), 1);
    EXPECT_EQ(box->Appearance(), 1);
    EXPECT_EQ(box->FieldType(), 0);
    EXPECT_TRUE(box->SelectOnEntry());
    EXPECT_TRUE(box->TrimZeroes());
    EXPECT_FALSE(box->IsDecimal());
    EXPECT_EQ(box->CaptionHeight(), 200);
    EXPECT_EQ(box->CaptionWidth(), 200);
    EXPECT_EQ(box->ChangeColor(), 0xFFFFu);
    EXPECT_TRUE(box->AfterDecimal().identical(vb::Variant(int16_t{2})));
    EXPECT_TRUE(box->Min().isEmpty());
    EXPECT_TRUE(box->Max().isEmpty());
    // Taken from the form's colour set above, unlike the fixed colours around it.
    EXPECT_EQ(box->CaptionBackColor(), 0x00E0E0E0u);
    EXPECT_EQ(box->CaptionForeColor(), 0x80000012u);
    EXPECT_TRUE(box->Enabled());
    EXPECT_FALSE(box->Locked());
    EXPECT_EQ(box->MaxLength(), 0);
    EXPECT_TRUE(services.messages.empty());
    // Reading DispOnly or ZeroToNull at run time raises a message and gives false whatever is
    // stored, so their defaults can be checked only in design mode. The message check comes before
    // the switch.
    forms::setUserMode(false);
    EXPECT_TRUE(box->Cursor());
    EXPECT_FALSE(box->ZeroToNull());
    EXPECT_FALSE(box->DispOnly());
    forms::setUserMode(true);
}

TEST_F(Persistence, AScreenPlacesABoxFromItsStoredDesign) {
    // The cast keeps the bits of a system colour that does not fit a positive int32_t; the getter
    // hands them back unsigned.
    SuperTB* box = SuperTB::fromDesign(form.get(), {{"BackColor", static_cast<int32_t>(0x80000005)},
                                                    {"Caption", "金額"},
                                                    {"Text", ""},
                                                    {"FieldType", カンマ付数値},
                                                    {"Max", "9999"}});
    EXPECT_EQ(box->parentWidget(), form.get());
    EXPECT_EQ(box->BackColor(), 0x80000005u);
    EXPECT_EQ(box->Caption(), u"金額"_qs);
    EXPECT_EQ(box->FieldType(), カンマ付数値);
    EXPECT_TRUE(box->Max().identical(vb::Variant(u"9999"_qs)));
}

TEST_F(Persistence, TheCaptionBackgroundAlwaysComesFromTheHost) {
    form->setBackColor(0x00123456);
    forms::PropertyBag bag;
    bag.write("CaptionBackColor", static_cast<int32_t>(0x00FF0000));
    // The stored 0x00FF0000 is passed over in favour of the form's 0x00123456.
    EXPECT_EQ(loadBag(bag)->CaptionBackColor(), 0x00123456u);
}

TEST_F(Persistence, LimitsKeepTheTypeTheyWereStoredWith) {
    forms::PropertyBag bag;
    bag.write("Max", "9998");
    bag.write("Min", int16_t{1});
    SuperTB* box = loadBag(bag);
    // The digits stay a string, though the field's limit is numeric in meaning; the Min below
    // stays an int16_t in the same way.
    EXPECT_TRUE(box->Max().identical(vb::Variant(u"9998"_qs)));
    EXPECT_TRUE(box->Min().identical(vb::Variant(int16_t{1})));
}

TEST_F(Persistence, ASaveAfterAnEmptyLoadStoresOnlyTheCaptionBackground) {
    SuperTB* plain = loadBag({});
    forms::PropertyBag saved;
    plain->WriteProperties(saved);
    // With the form's colour untouched, even the caption background equals its default, so nothing
    // is written.
    EXPECT_TRUE(saved.isEmpty());

    form->setBackColor(0x00E0E0E0);
    SuperTB* onColouredHost = loadBag({});
    forms::PropertyBag coloured;
    onColouredHost->WriteProperties(coloured);
    // Fatal on a mismatch, because the next line reads the first entry.
    ASSERT_EQ(keys(coloured), std::vector<QString>{u"CaptionBackColor"_qs});
    // Converted first, so the comparison is by number and does not depend on the integer type held
    // in the bag.
    EXPECT_EQ(vb::CLng(coloured.entries()[0].value), 0x00E0E0E0);
}

// Every key with a value other than its default, in the order the stored designs hold them.
forms::PropertyBag everyKey() {
    forms::PropertyBag bag;
    QFont font(u"Noto Sans CJK JP"_qs, 11);
    bag.write("BackColor", static_cast<int32_t>(0x80000005));
    bag.write("ForeColor", static_cast<int32_t>(0x80000012));
    bag.write("Enabled", false);
    bag.write("Font", forms::fontValue(font));
    bag.write("BorderStyle", int16_t{0});
    bag.write("Text", "未確定");
    bag.write("PasswordChar", "*");
    bag.write("OLEDropMode", int16_t{1});
    bag.write("OLEDragMode", int16_t{1});
    bag.write("MousePointer", int16_t{3});
    bag.write("MouseIcon", "icon");
    bag.write("MaxLength", 8);
    bag.write("Locked", true);
    bag.write("Caption", "金額");
    bag.write("Alignment", int16_t{1});
    bag.write("FormatMask", "@@@");
    bag.write("CaptionFont", forms::fontValue(font));
    bag.write("CaptionForeColor", static_cast<int32_t>(0x000000FF));
    // Has to equal the form's colour in the round-trip test, because loading takes the caption
    // background from the host and not from this entry.
    bag.write("CaptionBackColor", static_cast<int32_t>(0x00FFFFFF));
    bag.write("FieldType", 6);
    bag.write("Cursor", false);
    bag.write("SelectOnEntry", false);
    bag.write("Min", "0");
    bag.write("Max", "9999");
    bag.write("TrimZeroes", false);
    bag.write("IsDecimal", true);
    bag.write("CaptionHeight", int16_t{300});
    bag.write("DispOnly", true);
    bag.write("UpDownOrRightLeft", int16_t{1});
    bag.write("CaptionAlignment", int16_t{1});
    bag.write("CaptionWidth", int16_t{1000});
    bag.write("ChangeColor", static_cast<int32_t>(0x00FFFF00));
    bag.write("ChangeColorOk", true);
    bag.write("CaptionTop", int16_t{50});
    bag.write("IMEMode", int16_t{4});
    bag.write("ZeroToNull", true);
    bag.write("Appearance", int16_t{0});
    bag.write("MainasuOK", true);
    bag.write("AfterDecimal", int16_t{3});
    return bag;
}

TEST_F(Persistence, EveryKeyComesBackInItsOrder) {
    // Matches the CaptionBackColor in everyKey; with another form colour that entry would come
    // back changed.
    form->setBackColor(0x00FFFFFF);
    const forms::PropertyBag stored = everyKey();
    SuperTB* box = loadBag(stored);
    EXPECT_TRUE(services.messages.empty());
    forms::PropertyBag saved;
    box->WriteProperties(saved);
    // Equal key lists also mean equal lengths, which the loop needs as it indexes both bags.
    ASSERT_EQ(keys(saved), keys(stored));
    for (size_t i = 0; i < saved.entries().size(); ++i) {
        // Either comparison is enough, so a value may come back under another type as long as it
        // still compares equal.
        EXPECT_TRUE(saved.entries()[i].value.identical(stored.entries()[i].value) ||
                    saved.entries()[i].value == stored.entries()[i].value)
            << keys(saved)[i].toStdString();
    }
}

TEST_F(Persistence, TheLoadStopsAtAFailingKey) {
    forms::PropertyBag bag;
    bag.write("Caption", "金額");
    bag.write("FormatMask", "@");
    // A null cannot be loaded as a font, so reading breaks off here: the two keys before it are
    // applied and FieldType after it is not.
    bag.write("CaptionFont", vb::Variant::null());
    bag.write("FieldType", 6);
    SuperTB* box = loadBag(bag);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_FALSE(services.messages[0].prompt.endsWith(kInSuperTB));
    EXPECT_EQ(box->Caption(), u"金額"_qs);
    EXPECT_EQ(box->FormatMask(), u"@"_qs);
    EXPECT_EQ(box->FieldType(), 0);  // after the failing key: as created
    // An empty store gives true here, but the load never got as far as applying that default, so
    // the value from construction remains.
    EXPECT_FALSE(box->SelectOnEntry());
}

TEST_F(Persistence, ANewInstanceTakesTheHostsValues) {
    form->setBackColor(0x00ABCDEF);
    form->setForeColor(0x00000011);
    auto* box = new SuperTB(form.get());
    std::vector<QString> notified;
    // Connected after construction and before InitProperties, so the list holds just what
    // InitProperties reports.
    box->PropertyChanged.connect([&](const QString& name) { notified.push_back(name); });
    box->InitProperties();
    // ForeColor also ends up with the form's value, yet no notification bears its name.
    EXPECT_EQ(notified, (std::vector<QString>{u"CaptionFont"_qs, u"Font"_qs, u"CaptionForeColor"_qs,
                                              u"CaptionBackColor"_qs}));
    EXPECT_EQ(box->CaptionBackColor(), 0x00ABCDEFu);
    EXPECT_EQ(box->ForeColor(), 0x00000011u);
    EXPECT_EQ(box->BackColor(), 0x80000005u);  // the text box keeps its own design
    EXPECT_EQ(box->Text1()->text(), u"Text1"_qs);
    EXPECT_EQ(box->Caption(), QString());
    EXPECT_TRUE(box->AfterDecimal().identical(vb::Variant(int16_t{2})));
    forms::PropertyBag saved;
    box->WriteProperties(saved);
    // Saving compares with the defaults of loading, not with those of a new instance. BackColor is
    // written because 0x80000005 differs from 0x8000000F, and Caption because it is empty instead
    // of "Label1"; Text still equals "Text1" and is left out.
    EXPECT_EQ(keys(saved), (std::vector<QString>{u"BackColor"_qs, u"ForeColor"_qs, u"Caption"_qs,
                                                 u"CaptionForeColor"_qs, u"CaptionBackColor"_qs}));
}

TEST_F(Persistence, RunTimeRefusalsShowTheErrorBoxAndGiveNothing) {
    SuperTB* box =
        makeBox({{"UpDownOrRightLeft", int16_t{1}}, {"CaptionTop", int16_t{50}}, {"DispOnly", true}});
    // The getters give 0 or false although the box was made with 1, 50 and true: a refused read
    // does not reveal the stored value.
    EXPECT_EQ(box->UpDownOrRightLeft(), 0);
    EXPECT_EQ(box->CaptionTop(), 0);
    EXPECT_FALSE(box->DispOnly());
    EXPECT_FALSE(box->getMember(u"zerotonull"_qs).asBoolean());
    box->ZeroToNull(true);
    box->Cursor(false);
    box->FormattedText(u"x"_qs);
    // Four reads and three writes were refused, with one message each.
    ASSERT_EQ(services.messages.size(), 7u);
    for (const auto& message : services.messages) {
        EXPECT_TRUE(message.prompt.endsWith(kInSuperTB)) << message.prompt.toStdString();
        EXPECT_EQ(message.buttons, 0);
    }
    // Writing these two is allowed at run time even though reading them is not, so the count stays
    // at 7.
    box->UpDownOrRightLeft(0);
    box->CaptionTop(70);
    EXPECT_EQ(services.messages.size(), 7u);
    forms::setUserMode(false);
    EXPECT_EQ(box->UpDownOrRightLeft(), 0);
    EXPECT_EQ(box->CaptionTop(), 70);
    // The refused write of true above was not stored.
    EXPECT_FALSE(box->ZeroToNull());
    // Writing FormattedText is refused in design mode too, which makes the eighth message. Reading
    // it below is allowed and gives an empty string.
    box->FormattedText(u"x"_qs);
    forms::setUserMode(true);
    EXPECT_EQ(services.messages.size(), 8u);
    EXPECT_EQ(box->FormattedText(), QString());
}

TEST_F(Persistence, NarrowingOverflowsLeaveTheOldValue) {
    SuperTB* box = makeBox({{"Alignment", int16_t{2}}});
    // 70000 is beyond the int16_t maximum of 32767, so the write fails before the stored 2 is
    // touched.
    box->Alignment(70000);
    EXPECT_EQ(box->Alignment(), 2);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].prompt, vb::Error(vb::err::kOverflow).description() + kInSuperTB);
}

TEST_F(Persistence, WritesNotifyUnderTheirOwnNamesBeforeTheirExtraSteps) {
    SuperTB* box = makeBox({});
    std::vector<QString> notified;
    box->PropertyChanged.connect([&](const QString& name) { notified.push_back(name); });
    // Members are addressed in lower case here, but the notifications below carry the declared
    // spelling.
    box->setMember(u"text"_qs, u"abc"_qs);
    box->setMember(u"caption"_qs, u"名前"_qs);
    box->setMember(u"selstart"_qs, 1);
    box->setMember(u"afterdecimal"_qs, 3);
    // This call and the next add a single notification between them, and it is named Text.
    box->Text_(u"x"_qs);
    box->FormattedText(u"x"_qs);
    EXPECT_EQ(notified, (std::vector<QString>{u"Text"_qs, u"Caption"_qs, u"SelStart"_qs, u"AfterDecimal"_qs,
                                              u"Text"_qs}));
}

TEST_F(Persistence, SelChangeIsRaisedOnceForAMovedSelection) {
    SuperTB* box = makeBox({{"Text", "abcdef"}});
    int raised = 0;
    box->SelChange.connect([&] {
        ++raised;
        // On the second event the handler moves the caret from 3 to 5 itself, which must not raise
        // a third event from inside the handler.
        if (raised == 2) box->Text1()->setCursorPosition(5);
    });
    box->SelStart(0);  // where the caret already is: nothing to report
    EXPECT_EQ(raised, 0);
    box->SelStart(2);
    EXPECT_EQ(raised, 1);
    box->SelStart(3);  // the handler moves it again; that is not reported twice
    EXPECT_EQ(raised, 2);
    // The handler has already put the caret at 5, so this write moves nothing.
    box->SelStart(5);
    EXPECT_EQ(raised, 2);
    forms::setUserMode(false);
    // The caret does move from 5 to 1, but in design mode no event is raised.
    box->SelStart(1);
    forms::setUserMode(true);
    EXPECT_EQ(raised, 2);
}

TEST_F(Persistence, MembersByNameCoverTheInterface) {
    SuperTB* box = makeBox({});
    const char* members[] = {"BackColor",
                             "ForeColor",
                             "Enabled",
                             "Font",
                             "BorderStyle",
                             "Refresh",
                             "Text",
                             "SelText",
                             "SelStart",
                             "SelLength",
                             "PasswordChar",
                             "OLEDropMode",
                             "OLEDragMode",
                             "OLEDrag",
                             "MousePointer",
                             "MouseIcon",
                             "MaxLength",
                             "Locked",
                             "hWnd",
                             "Caption",
                             "Alignment",
                             "FormatMask",
                             "FormattedText",
                             "CaptionFont",
                             "CaptionForeColor",
                             "CaptionBackColor",
                             "Copy",
                             "Clear",
                             "cut",
                             "Paste",
                             "Text_",
                             "FieldType",
                             "Cursor",
                             "SelectOnEntry",
                             "Min",
                             "Max",
                             "TrimZeroes",
                             "IsDecimal",
                             "CaptionHeight",
                             "DispOnly",
                             "UpDownOrRightLeft",
                             "CaptionAlignment",
                             "CaptionWidth",
                             "ChangeColor",
                             "BackColorChange",
                             "ChangeColorOk",
                             "CaptionTop",
                             "IMEMode",
                             "ZeroToNull",
                             "Appearance",
                             "SetBackColor",
                             "AboutBox",
                             "MainasuOK",
                             "AfterDecimal"};
    // Guards the table itself: an entry dropped by mistake would otherwise go unnoticed by the
    // loop.
    EXPECT_EQ(std::size(members), 54u);
    for (const char* name : members) EXPECT_TRUE(box->hasMember(QString::fromLatin1(name).toLower())) << name;
    EXPECT_EQ(box->typeName(), u"SuperTB"_qs);
    forms::Control::Args flag{vb::Variant(true)};
    box->ChangeColor(0x00FF00);
    // With a true argument the box takes its ChangeColor as BackColor.
    box->callMember(u"SetBackColor"_qs, flag);
    EXPECT_EQ(box->BackColor(), 0x00FF00u);
    EXPECT_FALSE(box->callMember(u"AboutBox"_qs).asBoolean());
    box->setMember(u"Enabled"_qs, false);
    // Disabling reaches the inner text box but leaves the label enabled.
    EXPECT_FALSE(box->Text1()->isEnabled());
    EXPECT_TRUE(box->Label1()->isEnabled());
}

}  // namespace
