/*
 * Checks what a box does as the focus comes and goes, and how its colour and clipboard members
 * behave. makeBox loads each box from stored values, enter puts the focus on its inner Text1, and
 * leaveTo moves it to a second box, so a test that leaves a box needs another one on the form.
 * Copied text is read from the scripted services.
 */
#include "BoxFixture.h"

using namespace lumeno;

namespace {

// These are OLE colours with red in the lowest byte, so 0xFFFF is red plus green, which is yellow.
// A set top bit marks a system colour instead.
constexpr uint32_t kWindowBackground = 0x80000005u;
constexpr uint32_t kYellow = 0xFFFFu;
constexpr uint32_t kWhite = 0xFFFFFFu;

class Focus : public BoxTest {};

struct EntryCase {
    const char* name;
    bool changeColorOk;
    bool dispOnly;
    bool locked;
    uint32_t whileFocused;
};

TEST_F(Focus, EntryColourDependsOnTheFlagsAndLeavingMakesEveryFieldWhite) {
    // Yellow needs ChangeColorOk with neither DispOnly nor Locked; in the other rows the stored
    // background stays until the box is left.
    const EntryCase cases[] = {
        {"focus colour on", true, false, false, kYellow},
        {"focus colour off", false, false, false, kWindowBackground},
        {"display only", true, true, false, kWindowBackground},
        {"locked", true, false, true, kWindowBackground},
    };
    SuperTB* elsewhere = makeBox({{"FieldType", 文字}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SuperTB* box = makeBox({{"BackColor", static_cast<int32_t>(kWindowBackground)},
                                {"ChangeColorOk", c.changeColorOk},
                                {"DispOnly", c.dispOnly},
                                {"Locked", c.locked}});
        int changes = 0;
        box->Change.connect([&] { ++changes; });
        enter(box);
        EXPECT_EQ(box->BackColor(), c.whileFocused);
        leaveTo(elsewhere);
        EXPECT_EQ(box->BackColor(), kWhite);
        EXPECT_EQ(changes, 0);
        // Ends the box together with the counter its Change handler refers to.
        delete box;
    }
}

TEST_F(Focus, EnteringAnAmountRemovesTheYenSignWithoutAChange) {
    SuperTB* box = makeBox({{"FieldType", 通貨}, {"MainasuOK", true}});
    SuperTB* elsewhere = makeBox({{"FieldType", 文字}});
    enter(box);
    type(box, u"-1234"_qs);
    leaveTo(elsewhere);
    EXPECT_EQ(shown(box), u"-\u00A51,234"_qs);  // the currency sign shows as the yen sign
    EXPECT_EQ(box->Text(), u"-1234"_qs);
    // Counting starts after the typing, so it covers just the second entry, which strips the yen
    // sign but keeps the separator.
    int changes = 0;
    box->Change.connect([&] { ++changes; });
    enter(box);
    EXPECT_EQ(shown(box), u"-1,234"_qs);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(box->Text(), u"-1234"_qs);
}

TEST_F(Focus, TheHostsFocusEventsFollowTheBoxsOwnHandling) {
    SuperTB* box = makeBox({{"FieldType", カンマ付数値}, {"ChangeColorOk", true}});
    SuperTB* elsewhere = makeBox({{"FieldType", 文字}});
    std::vector<QString> seen;
    // Each handler records the box as it is at that moment: "got ffff" shows the focus colour was
    // already set, and "lost 0" shows the typed 00 had already become 0.
    box->GotFocus.connect([&] { seen.push_back(u"got "_qs + QString::number(box->BackColor(), 16)); });
    box->LostFocus.connect([&] { seen.push_back(u"lost "_qs + shown(box)); });
    enter(box);
    type(box, u"00"_qs);
    QWidget other;  // another window taking the focus does not leave the field
    other.show();
    other.activateWindow();
    QCoreApplication::processEvents();
    form->activateWindow();
    QCoreApplication::processEvents();
    leaveTo(elsewhere);
    EXPECT_EQ(seen, (std::vector<QString>{u"got ffff"_qs, u"lost 0"_qs}));
}

TEST_F(Focus, ADisplayOnlyAmountKeepsItsYenSignButIsStillSelected) {
    SuperTB* box = makeBox({{"FieldType", 通貨}, {"DispOnly", true}});
    box->Text(u"500"_qs);
    enter(box);
    EXPECT_EQ(shown(box), u"\u00A5500"_qs);
    // The selection covers the yen sign and the three digits.
    EXPECT_EQ(box->SelLength(), 4);
}

TEST_F(Focus, SetBackColorAndBackColorChange) {
    SuperTB* box = makeBox({{"ChangeColor", 0x00FF00}});
    bool on = true;
    box->SetBackColor(on);
    EXPECT_EQ(box->BackColor(), 0x00FF00u);
    on = false;
    box->SetBackColor(on);
    EXPECT_EQ(box->BackColor(), kWhite);
    // A locked box ignores the request for the focus colour and stays white.
    box->Locked(true);
    on = true;
    box->SetBackColor(on);
    EXPECT_EQ(box->BackColor(), kWhite);

    SuperTB* fresh = makeBox({{"BackColor", 0x123456}, {"ChangeColor", 0x00FF00}});
    bool flag = false;
    fresh->BackColorChange(flag);
    EXPECT_EQ(fresh->BackColor(), 0u);  // nothing saved yet: black
    // The call above turned the box black, so the colour is set again. Switching on then saves
    // 0x123456 and shows ChangeColor; switching off brings 0x123456 back.
    fresh->BackColor(0x123456);
    flag = true;
    fresh->BackColorChange(flag);
    EXPECT_EQ(fresh->BackColor(), 0x00FF00u);
    flag = false;
    fresh->BackColorChange(flag);
    EXPECT_EQ(fresh->BackColor(), 0x123456u);
}

TEST_F(Focus, ClipboardMethodsUseTheSelectionOrTheValue) {
    SuperTB* box = makeBox({{"FieldType", カンマ付数値}});
    box->Text(u"12345"_qs);
    box->SelStart(0);
    // With nothing selected, the whole value is copied, without the thousands separator.
    box->Copy();
    EXPECT_EQ(services.clipboardText, u"12345"_qs);
    box->SelStart(0);
    box->SelLength(2);
    box->Copy();
    EXPECT_EQ(services.clipboardText, u"12"_qs);
    // Setting SelStart again drops the selection of two characters, so cut takes the whole value.
    box->SelStart(0);
    box->cut();
    EXPECT_EQ(services.clipboardText, u"12345"_qs);
    EXPECT_EQ(shown(box), QString());
    // One clear for each of the two copies and the cut.
    EXPECT_EQ(services.clipboardClears, 3);

    SuperTB* text = makeBox({{"FieldType", 文字}, {"Text", "abcdef"}});
    text->SelStart(1);
    text->SelLength(2);
    text->cut();
    EXPECT_EQ(services.clipboardText, u"bc"_qs);
    EXPECT_EQ(shown(text), u"adef"_qs);
    text->SelStart(0);
    text->SelLength(1);
    // Clear removes the selected "a"; without a selection, as in the next call, it empties the
    // box.
    text->Clear();
    EXPECT_EQ(shown(text), u"def"_qs);
    text->SelStart(0);
    text->Clear();
    EXPECT_EQ(shown(text), QString());
}

TEST_F(Focus, TheHostsBackgroundAndForegroundFollowAmbientChanges) {
    SuperTB* box = makeBox({{"BackColor", static_cast<int32_t>(kWindowBackground)}, {"Caption", "名前"}});
    // The form's background reaches the caption but not the box's own field, whereas its
    // foreground reaches both.
    form->setBackColor(0x00C0C0C0);
    EXPECT_EQ(box->CaptionBackColor(), 0x00C0C0C0u);
    EXPECT_EQ(box->BackColor(), kWindowBackground);
    form->setForeColor(0x00000080);
    EXPECT_EQ(box->CaptionForeColor(), 0x00000080u);
    EXPECT_EQ(box->ForeColor(), 0x00000080u);
}

}  // namespace
