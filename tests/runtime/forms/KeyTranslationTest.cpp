/*
 * Sends Qt key events through the translation to KeyDown and KeyPress handlers and checks the
 * codes they see and what becomes of the key. A table of keys covers the codes, with handlers that
 * only record. Further tests let a handler write to its argument, where zero swallows the key and
 * another character replaces it. The last one types into a real text box with both handlers
 * connected.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/TextBox.h"
#include "tests/support/widgets/TestApp.h"

namespace {

struct KeyCase {
    const char* label;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    int16_t keyCode;
    // A sum of bits: in the table Shift is 1, Ctrl 2 and Alt 4.
    int16_t shift;
    // Zero in a row means that no KeyPress is expected for the key.
    int16_t keyAscii;
};

// GoogleTest finds this by its name and prints the label for a failed case instead of the raw
// bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.label; }

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, GivesKeyDownAndKeyPressCodes) {
    const KeyCase& c = GetParam();
    QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
    int16_t seenCode = -1, seenShift = -1, seenAscii = -1;
    forms::translateKeyPress(event, {[&](int16_t& code, int16_t& shift) {
                                         seenCode = code;
                                         seenShift = shift;
                                     },
                                     [&](int16_t& ascii) { seenAscii = ascii; }});
    EXPECT_EQ(seenCode, c.keyCode);
    EXPECT_EQ(seenShift, c.shift);
    // -1: the KeyPress phase did not run at all.
    EXPECT_EQ(seenAscii, c.keyAscii == 0 ? -1 : c.keyAscii);
}

const auto none = Qt::NoModifier;

// The event's text alone does not settle KeyPress: Delete and Alt+X carry text but get none, while
// Ctrl+C has no text and still gives 3, its letter's 67 less 64. The keypad modifier alone tells
// 101 from 53 for the digit 5. Characters outside ASCII arrive as code page 932 codes; the
// two-byte 0x82A0 does not fit a positive int16_t and is seen as -32096. The labels become test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    ::testing::Values(
        KeyCase{"Enter", Qt::Key_Return, none, "\r", 13, 0, 13},
        KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, "\r", 13, 0, 13},
        KeyCase{"Tab", Qt::Key_Tab, none, "\t", 9, 0, 9},
        KeyCase{"ShiftTab", Qt::Key_Backtab, Qt::ShiftModifier, "", 9, 1, 9},
        KeyCase{"Esc", Qt::Key_Escape, none, "\x1b", 27, 0, 27},
        KeyCase{"Backspace", Qt::Key_Backspace, none, "\b", 8, 0, 8},
        KeyCase{"Delete", Qt::Key_Delete, none, "\x7f", 46, 0, 0},
        KeyCase{"Left", Qt::Key_Left, none, "", 37, 0, 0}, KeyCase{"Up", Qt::Key_Up, none, "", 38, 0, 0},
        KeyCase{"Right", Qt::Key_Right, none, "", 39, 0, 0},
        KeyCase{"Down", Qt::Key_Down, none, "", 40, 0, 0},
        KeyCase{"CtrlLeft", Qt::Key_Left, Qt::ControlModifier, "", 37, 2, 0},
        KeyCase{"Home", Qt::Key_Home, none, "", 36, 0, 0}, KeyCase{"End", Qt::Key_End, none, "", 35, 0, 0},
        KeyCase{"F1", Qt::Key_F1, none, "", 112, 0, 0}, KeyCase{"F12", Qt::Key_F12, none, "", 123, 0, 0},
        KeyCase{"ShiftF5", Qt::Key_F5, Qt::ShiftModifier, "", 116, 1, 0},
        KeyCase{"CtrlV", Qt::Key_V, Qt::ControlModifier, "\x16", 86, 2, 22},
        KeyCase{"CtrlC", Qt::Key_C, Qt::ControlModifier, "", 67, 2, 3},
        KeyCase{"AltX", Qt::Key_X, Qt::AltModifier, "x", 88, 4, 0},
        KeyCase{"LetterA", Qt::Key_A, none, "a", 65, 0, 97},
        KeyCase{"ShiftA", Qt::Key_A, Qt::ShiftModifier, "A", 65, 1, 65},
        KeyCase{"Digit5", Qt::Key_5, none, "5", 53, 0, 53},
        KeyCase{"Keypad5", Qt::Key_5, Qt::KeypadModifier, "5", 101, 0, 53},
        KeyCase{"Plus", Qt::Key_Plus, Qt::ShiftModifier, "+", 187, 1, 43},
        KeyCase{"KeypadMinus", Qt::Key_Minus, Qt::KeypadModifier, "-", 109, 0, 45},
        KeyCase{"Space", Qt::Key_Space, none, " ", 32, 0, 32},
        KeyCase{"HalfWidthKanaA", Qt::Key_unknown, none, QStringLiteral("ｱ"), 0, 0, 177},
        KeyCase{"Hiragana", Qt::Key_unknown, none, QStringLiteral("あ"), 0, 0,
                static_cast<int16_t>(static_cast<uint16_t>(0x82A0))}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(KeyTranslation, ZeroInKeyDownSwallowsButKeyPressStillRuns) {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    int16_t pressed = -1;
    const auto outcome = forms::translateKeyPress(
        enter, {[](int16_t& code, int16_t&) { code = 0; }, [&](int16_t& ascii) { pressed = ascii; }});
    // The key counts as swallowed although the KeyPress handler ran afterwards and left its 13
    // alone.
    EXPECT_TRUE(outcome.swallowed);
    EXPECT_EQ(pressed, 13);
}

TEST(KeyTranslation, ZeroInKeyPressSwallows) {
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
    // The KeyDown handler is left empty, so the translation has to work with only one of the two.
    const auto outcome = forms::translateKeyPress(digit, {{}, [](int16_t& ascii) { ascii = 0; }});
    EXPECT_TRUE(outcome.swallowed);
}

TEST(KeyTranslation, ChangedCharacterBecomesReplacement) {
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
    // 177 is the half-width ｱ in code page 932, so the replacement must be decoded from that code
    // page, not taken as a Unicode number.
    const auto outcome = forms::translateKeyPress(letter, {{}, [](int16_t& ascii) { ascii = 177; }});
    EXPECT_FALSE(outcome.swallowed);
    EXPECT_EQ(outcome.replacement, QStringLiteral("ｱ"));
}

TEST(KeyTranslation, AnsiCodesRoundTrip) {
    for (const QString& text :
         {QStringLiteral("A"), QStringLiteral("ｱ"), QStringLiteral("漢"), QStringLiteral("～")}) {
        EXPECT_EQ(forms::textOfAnsiCode(forms::ansiCodeOf(text.front())), text) << text.toStdString();
    }
    // 63 is the question mark, which stands in for a character that cannot be encoded.
    EXPECT_EQ(forms::ansiCodeOf(QChar(0x00E9)), 63);  // no code page 932 character
    // Code 0 gives no text at all, not a string holding a null character.
    EXPECT_TRUE(forms::textOfAnsiCode(0).isEmpty());
}

TEST(KeyTranslation, TextBoxActsOnTheKeysItsHandlersLeave) {
    testApp();
    forms::TextBox box;
    // For "ab1c" the letters go from 97, 98 and 99 to 65, 66 and 67, and the digit becomes 0 and
    // is dropped. Backspace, with code 8, falls in neither range and passes unchanged.
    box.KeyPress.connect([](int16_t& ascii) {
        if (ascii >= 'a' && ascii <= 'z') ascii = static_cast<int16_t>(ascii - 32);
        if (ascii >= '0' && ascii <= '9') ascii = 0;
    });
    box.KeyDown.connect([](int16_t& code, int16_t&) {
        if (code == forms::keys::Delete) code = 0;
    });
    QTest::keyClicks(&box, "ab1c");
    EXPECT_EQ(box.text(), QStringLiteral("ABC"));
    // With the cursor before the A, a Delete that got through would remove it and the next check
    // would fail.
    box.setCursorPosition(0);
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.text(), QStringLiteral("ABC"));
    // Moves the cursor behind the C, as Backspace at position 0 would have nothing to remove.
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("AB"));
}

}  // namespace
