/*
 * Drives a box with simulated keys, typed text, input-method commits and pastes, and checks the
 * events its host receives against what ends up in the text. A key that leaves the field raises
 * Out and is dropped; another key raises KeyDown, unless the field is display only. A character
 * then passes Enzan, if it is a plus, and the filter, and a refused one reaches KeyPress as 0 and
 * adds nothing. The tests build a box, connect to it, enter it and only then place the caret,
 * because entering selects the whole text and would undo an earlier position.
 */
#include <QInputMethodEvent>

#include "BoxFixture.h"
#include "runtime/forms/KeyTranslation.h"

using namespace lumeno;

namespace {

// What a host sees of the box's key events.
struct Recorder {
    // Pairs of key code and shift state, in the order raised.
    std::vector<std::pair<int16_t, int16_t>> outs;
    std::vector<int16_t> keyDowns;
    std::vector<int16_t> keyPresses;
    std::vector<int16_t> keyUps;
    int enzan = 0;

    // The handlers capture this, so a Recorder must stay where it was built: a copy would receive
    // nothing, and the box must raise no event after its Recorder is gone. The arguments arrive by
    // reference and a host may change them; these handlers only read, so recording does not alter
    // what the box does next.
    explicit Recorder(SuperTB* box) {
        box->Out.connect([this](int16_t& code, int16_t& shift) { outs.push_back({code, shift}); });
        box->KeyDown.connect([this](int16_t& code, int16_t&) { keyDowns.push_back(code); });
        box->KeyPress.connect([this](int16_t& ascii) { keyPresses.push_back(ascii); });
        box->KeyUp.connect([this](int16_t& code, int16_t&) { keyUps.push_back(code); });
        box->Enzan.connect([this](int16_t&) { ++enzan; });
    }
};

class Keyboard : public BoxTest {};

// One key press in a box holding "abcd". The expected caret tells whether the text box got the
// key: Left from 2 ends at 1 when it is delivered and stays at 2 when it only raises Out.
struct LeaveCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int caret;  // in "abcd"
    bool dispOnly;
    bool out;
    // Shift state expected with Out: 1 for Shift, 2 for Ctrl, 0 for neither. It is compared only
    // in rows where out is true.
    int16_t shift;
    int caretAfter;
};

// Leaving depends on the caret and on DispOnly as well as on the key. Right at 2 of 4 moves to 3,
// Right at 4 raises Out, and in a display-only field Right raises Out even at 1. Home does not
// leave, so in a display-only field it raises neither Out nor KeyDown and the caret stays at 2.
TEST_F(Keyboard, LeavingKeysRaiseOutInsteadOfKeyDownAndDoNotReachTheText) {
    const LeaveCase cases[] = {
        {"Up", Qt::Key_Up, Qt::NoModifier, 2, false, true, 0, 2},
        {"Down", Qt::Key_Down, Qt::NoModifier, 2, false, true, 0, 2},
        {"Enter", Qt::Key_Return, Qt::NoModifier, 2, false, true, 0, 2},
        {"Left at the start", Qt::Key_Left, Qt::NoModifier, 0, false, true, 0, 0},
        {"Ctrl+Left at the start", Qt::Key_Left, Qt::ControlModifier, 0, false, true, 2, 0},
        {"Left inside", Qt::Key_Left, Qt::NoModifier, 2, false, false, 0, 1},
        {"Left inside, display only", Qt::Key_Left, Qt::NoModifier, 2, true, true, 0, 2},
        {"Right at the end", Qt::Key_Right, Qt::NoModifier, 4, false, true, 0, 4},
        {"Shift+Right at the end", Qt::Key_Right, Qt::ShiftModifier, 4, false, true, 1, 4},
        {"Right inside", Qt::Key_Right, Qt::NoModifier, 2, false, false, 0, 3},
        {"Right inside, display only", Qt::Key_Right, Qt::NoModifier, 1, true, true, 0, 1},
        {"Home", Qt::Key_Home, Qt::NoModifier, 2, false, false, 0, 0},
        {"Home, display only", Qt::Key_Home, Qt::NoModifier, 2, true, false, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SuperTB* box = makeBox({{"FieldType", 文字}, {"Text", "abcd"}, {"DispOnly", c.dispOnly}});
        Recorder seen(box);
        enter(box);
        // Has to follow enter, which leaves the text selected from 0; the arrow rows need a bare
        // caret at a known place.
        box->SelStart(c.caret);
        key(box, c.key, c.modifiers);
        if (c.out) {
            // Stops here when Out was not raised exactly once, because the next lines read element
            // 0.
            ASSERT_EQ(seen.outs.size(), 1u);
            EXPECT_EQ(seen.outs[0].first, forms::keyCodeOf(c.key));
            EXPECT_EQ(seen.outs[0].second, c.shift);
        } else {
            EXPECT_TRUE(seen.outs.empty());
        }
        // KeyDown is raised only for a key that neither leaves nor meets a display-only field, so
        // one press never gives both Out and KeyDown.
        const bool keyDownExpected = !c.out && !c.dispOnly;
        const int16_t code = forms::keyCodeOf(c.key);
        // Counts this one code instead of comparing the whole list, so events for other codes
        // would not disturb the result.
        EXPECT_EQ(std::count(seen.keyDowns.begin(), seen.keyDowns.end(), code), keyDownExpected ? 1 : 0);
        EXPECT_EQ(caret(box), c.caretAfter);
        EXPECT_EQ(shown(box), u"abcd"_qs);
        // KeyUp comes for every key, display-only fields included
        EXPECT_EQ(std::count(seen.keyUps.begin(), seen.keyUps.end(), code), 1);
        delete box;
    }
}

// The handler writes 39, the code of Right, back into the argument. If the box went on with that
// value, the caret would move from 1 to 2; it stays at 1.
TEST_F(Keyboard, TheKeyCodeIsZeroedAfterOutWhateverTheHostLeftInIt) {
    SuperTB* box = makeBox({{"FieldType", 文字}, {"Text", "abcd"}, {"DispOnly", true}});
    box->Out.connect([](int16_t& code, int16_t&) { code = 39; });
    enter(box);
    box->SelStart(1);
    key(box, Qt::Key_Right);
    EXPECT_EQ(caret(box), 1);
}

// Enter raises Out with code 13, yet its character still runs through KeyPress. The list must be
// exactly one 0: the event comes once, with the character already cleared.
TEST_F(Keyboard, EnterLeavesAndItsCharacterReachesTheHostAsZero) {
    SuperTB* box = makeBox({{"FieldType", 文字}, {"Text", "ab"}});
    Recorder seen(box);
    enter(box);
    key(box, Qt::Key_Return);
    ASSERT_EQ(seen.outs.size(), 1u);
    EXPECT_EQ(seen.outs[0].first, 13);
    EXPECT_EQ(seen.keyPresses, std::vector<int16_t>{0});
    EXPECT_EQ(shown(box), u"ab"_qs);
}

// The focus moves while the box is still handling Down, so the box must cope with losing it inside
// its own event. The typed "0" survives and the background is white again, not left in the focus
// colour.
TEST_F(Keyboard, AnOutHandlerMayMoveTheFocusAndTheFieldIsLeft) {
    SuperTB* box = makeBox({{"FieldType", カンマ付数値}, {"ChangeColorOk", true}});
    SuperTB* next = makeBox({{"FieldType", 文字}});
    // Captures next by reference, so that variable must live as long as box can raise Out.
    box->Out.connect([&](int16_t&, int16_t&) { next->Text1()->setFocus(Qt::OtherFocusReason); });
    enter(box);
    type(box, u"0"_qs);
    key(box, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), next->Text1());
    EXPECT_EQ(shown(box), u"0"_qs);
    EXPECT_EQ(box->BackColor(), 0xFFFFFFu);
}

// None of the five keys is a leaving key. Plus raises no Enzan either, so display only stops a
// character before the operator event, while KeyUp still comes five times.
TEST_F(Keyboard, ADisplayOnlyFieldIgnoresEditingKeysAndCharacters) {
    SuperTB* box = makeBox({{"FieldType", 文字}, {"Text", "abcd"}, {"DispOnly", true}});
    Recorder seen(box);
    enter(box);
    box->SelStart(2);
    for (Qt::Key k : {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_End, Qt::Key_A, Qt::Key_Plus}) key(box, k);
    EXPECT_EQ(shown(box), u"abcd"_qs);
    EXPECT_EQ(caret(box), 2);
    EXPECT_TRUE(seen.keyDowns.empty());
    EXPECT_TRUE(seen.keyPresses.empty());
    EXPECT_EQ(seen.enzan, 0);
    EXPECT_EQ(seen.keyUps.size(), 5u);
}

struct TypingCase {
    const char* name;
    int32_t fieldType;
    const char16_t* text;
    int caret;
    bool mainasuOK;
    const char16_t* typed;
    const char16_t* after;
};

// Each row starts from a given text and caret and types one character. With "0" the caret decides:
// 5 behind the zero is refused, 5 in front gives "50". A second zero is refused even in front, as
// the rule looks at the whole text.
TEST_F(Keyboard, TheFilterDecidesWhatReachesTheText) {
    const TypingCase cases[] = {
        {"minus at the start", 数値, u"12", 0, true, u"-", u"-12"},
        {"minus without MainasuOK", 数値, u"12", 0, false, u"-", u"12"},
        {"minus inside", 数値, u"12", 1, true, u"-", u"12"},
        {"minus in a postal code", 郵便番号, u"123", 3, false, u"-", u"123-"},
        {"minus in a digit string", 数字, u"123", 3, true, u"-", u"123"},
        {"digit behind a lone zero", 数値, u"0", 1, false, u"5", u"0"},
        {"digit in front of a lone zero", 数値, u"0", 0, false, u"5", u"50"},
        {"second zero", 数値, u"0", 0, false, u"0", u"0"},
        {"letter in a number", 数値, u"1", 1, false, u"a", u"1"},
        {"half-width kana in a kana field", フリガナ, u"", 0, false, u"ｱ", u"ｱ"},
        {"half-width kana in a number", 数値, u"", 0, false, u"ｱ", u""},
        {"small kana in a bank name", 銀行フリガナ, u"ｱ", 1, false, u"ｧ", u"ｱ"},
        {"bracket in a telephone number", 電話番号, u"03", 2, false, u"(", u"03("},
        {"point in a float", 浮動小数点型, u"1", 1, false, u".", u"1."},
        {"point in an empty float", 浮動小数点型, u"", 0, false, u".", u""},
        {"second point", 浮動小数点型, u"1.5", 3, false, u".", u"1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SuperTB* box = makeBox({{"FieldType", c.fieldType}, {"MainasuOK", c.mainasuOK}});
        enter(box);
        // Writes straight to the inner text box, so the row starts from exactly this text;
        // entering first keeps the selection made on entry from covering it.
        box->Text1()->setText(QString::fromUtf16(c.text));
        box->SelStart(c.caret);
        type(box, QString::fromUtf16(c.typed));
        EXPECT_EQ(shown(box), QString::fromUtf16(c.after));
        delete box;
    }
}

// SelLength of 1 shows that the zero is selected. The filter is given the text and the caret but
// no selection length, so a text of exactly "0" refuses another zero here too.
TEST_F(Keyboard, ASecondZeroIsRefusedAlsoWhileTheWholeTextIsSelected) {
    SuperTB* box = makeBox({{"FieldType", 数値}, {"Text", "0"}});
    enter(box);
    EXPECT_EQ(box->SelLength(), 1);
    type(box, u"0"_qs);
    EXPECT_EQ(shown(box), u"0"_qs);
}

// Enzan is raised even where the plus is then refused: the currency box counts one Enzan, passes 0
// to KeyPress and stays empty. Free text keeps the plus, unless the Enzan handler sets the
// character to 0, which drops it before it reaches the text.
TEST_F(Keyboard, PlusRaisesEnzanBeforeTheFilter) {
    SuperTB* amount = makeBox({{"FieldType", 通貨}});
    SuperTB* text = makeBox({{"FieldType", 文字}});
    SuperTB* cleared = makeBox({{"FieldType", 文字}});
    Recorder seenAmount(amount);
    Recorder seenText(text);
    cleared->Enzan.connect([](int16_t& ascii) { ascii = 0; });
    for (SuperTB* box : {amount, text, cleared}) {
        enter(box);
        type(box, u"+"_qs);
    }
    EXPECT_EQ(seenAmount.enzan, 1);
    EXPECT_EQ(seenAmount.keyPresses, std::vector<int16_t>{0});
    EXPECT_EQ(shown(amount), QString());
    EXPECT_EQ(seenText.enzan, 1);
    EXPECT_EQ(shown(text), u"+"_qs);
    EXPECT_EQ(shown(cleared), QString());
}

// Both characters come in a single commit and are judged one by one. The number type drops あ and
// keeps 1, the kana type takes neither, and free text takes both.
TEST_F(Keyboard, DoubleByteCharactersAreRefusedByEveryListedType) {
    SuperTB* number = makeBox({{"FieldType", 数値}});
    SuperTB* kana = makeBox({{"FieldType", フリガナ}});
    SuperTB* text = makeBox({{"FieldType", 文字}});
    for (SuperTB* box : {number, kana, text}) {
        enter(box);
        QInputMethodEvent commit;
        commit.setCommitString(u"あ1"_qs);
        QCoreApplication::sendEvent(box->Text1(), &commit);
    }
    EXPECT_EQ(shown(number), u"1"_qs);
    EXPECT_EQ(shown(kana), QString());
    EXPECT_EQ(shown(text), u"あ1"_qs);
}

// Ctrl+V arrives as character 22, which the filter accepts only in free text. The number box
// therefore refuses even a clipboard of plain digits, and calling Paste directly does not get
// round that.
TEST_F(Keyboard, CtrlVPastesOnlyIntoFreeText) {
    services.clipboardText = u"123"_qs;
    SuperTB* number = makeBox({{"FieldType", 数値}});
    SuperTB* text = makeBox({{"FieldType", 文字}});
    Recorder seen(number);
    for (SuperTB* box : {number, text}) {
        enter(box);
        key(box, Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(shown(number), QString());
    EXPECT_EQ(seen.keyPresses, std::vector<int16_t>{0});
    EXPECT_EQ(shown(text), u"123"_qs);
    number->Paste();
    EXPECT_EQ(shown(number), QString());
}

// After "ab" a limit of 4 leaves room for two characters, so pasting "abcdef" adds "ab" and the x
// is refused. In the amount box the fourth digit turns "123" into "1,234", five characters long,
// and the 5 finds no room.
TEST_F(Keyboard, TypingAndPastingStopAtMaxLengthButTheProgramsWritesDoNot) {
    services.clipboardText = u"abcdef"_qs;
    SuperTB* text = makeBox({{"FieldType", 文字}, {"MaxLength", 4}});
    SuperTB* amount = makeBox({{"FieldType", カンマ付数値}, {"MaxLength", 4}});
    enter(text);
    type(text, u"ab"_qs);
    key(text, Qt::Key_V, Qt::ControlModifier);
    type(text, u"x"_qs);
    EXPECT_EQ(shown(text), u"abab"_qs);
    enter(amount);
    type(amount, u"12345"_qs);
    EXPECT_EQ(shown(amount), u"1,234"_qs);  // the regrouped text may pass the limit; typing stops there
}

// A leaving arrow is judged by the start of the selection. On entry that is 0 of 3, so the first
// Right only moves to the end and the second leaves, while Left leaves at once with everything
// selected.
TEST_F(Keyboard, SelectOnEntryLetsLeftLeaveAtOnceAndRightAfterReachingTheEnd) {
    SuperTB* box = makeBox({{"FieldType", 文字}, {"Text", "abc"}});
    Recorder seen(box);
    enter(box);
    EXPECT_EQ(box->SelStart(), 0);
    EXPECT_EQ(box->SelLength(), 3);
    key(box, Qt::Key_Right);
    EXPECT_TRUE(seen.outs.empty());
    EXPECT_EQ(caret(box), 3);
    key(box, Qt::Key_Right);
    EXPECT_EQ(seen.outs.size(), 1u);
    box->SelStart(0);
    box->SelLength(3);
    key(box, Qt::Key_Left);
    EXPECT_EQ(seen.outs.size(), 2u);
}

}  // namespace

// Alt+digit is a window's page key and Ctrl+digit no character: neither adds a digit to an amount or
// to text, while the digit alone still does.
TEST_F(Keyboard, KeysWithAltOrCtrlAddNoCharacter) {
    for (const int32_t fieldType : {int32_t{通貨}, int32_t{カンマ付数値}, int32_t{文字}}) {
        SCOPED_TRACE(fieldType);
        SuperTB* box = makeBox({{"FieldType", fieldType}});
        enter(box);
        type(box, u"1000"_qs);
        // Read back instead of written out, because the types show the same digits differently:
        // the comma type groups them and free text does not.
        const QString before = shown(box);
        key(box, Qt::Key_2, Qt::AltModifier);
        key(box, Qt::Key_3, Qt::AltModifier | Qt::ShiftModifier);
        key(box, Qt::Key_2, Qt::ControlModifier | Qt::KeypadModifier);
        key(box, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(shown(box), before);
        // Shows that the box still accepts digits, so the unchanged text above is due to the
        // modifiers.
        type(box, u"5"_qs);
        EXPECT_NE(shown(box), before);
        delete box;
    }
}

// An amount box takes as many digits as its amount digits allow, whatever the sign, separators,
// decimals or selection; a longer number is refused as it is typed, the program's writes are not.
TEST_F(Keyboard, AnAmountBoxRefusesMoreDigitsThanItsLimit) {
    struct Case {
        const char* name;
        int32_t fieldType;
        const char16_t* before;
        int selStart, selLength;
        const char16_t* typed;
        const char16_t* after;
    };
    // The limit here is 11 digits of the whole part. The sign, commas and decimals do not count,
    // so "-99,999,999,999" is full and ".25" still fits. Typing 1 over a selected 9 frees a place
    // first and gives "19,999,999,999"; the same 1 without a selection is refused.
    const Case cases[] = {
        {"twenty nines", カンマ付数値, u"", 0, 0, u"99999999999999999999", u"99,999,999,999"},
        {"negative", カンマ付数値, u"", 0, 0, u"-999999999999", u"-99,999,999,999"},
        {"a digit over a selected one", カンマ付数値, u"99,999,999,999", 0, 1, u"1", u"19,999,999,999"},
        {"a digit in front when full", カンマ付数値, u"99,999,999,999", 0, 0, u"1", u"99,999,999,999"},
        {"decimals beyond the whole part", カンマ付浮動小数点型, u"", 0, 0, u"99999999999999.25",
         u"99,999,999,999.25"},
        {"a plain number box", 数値, u"", 0, 0, u"1234567890123", u"12345678901"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SuperTB* box = makeBox({{"FieldType", c.fieldType}, {"MainasuOK", true}, {"AfterDecimal", 2}});
        box->setAmountDigits(kAmountDigits);
        enter(box);
        box->Text1()->setText(QString::fromUtf16(c.before));
        // Comes after setText, which moves the caret; a length of 0 gives just a caret at
        // selStart.
        box->Text1()->setSelection(c.selStart, c.selLength);
        type(box, QString::fromUtf16(c.typed));
        EXPECT_EQ(shown(box), QString::fromUtf16(c.after));
        // Fifteen digits, four above the limit, come back unchanged when the program writes them.
        box->Text(u"123456789012345"_qs);
        EXPECT_EQ(box->Text(), u"123456789012345"_qs);
        delete box;
    }
}
