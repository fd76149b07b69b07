/*
 * Turns Qt key events into numeric key codes, shift masks and character codes, and turns changed
 * character codes back into text. A press runs through translateKeyPress: it works out code and
 * mask, hands them to the first handler by reference, then works out the character from the event
 * itself and hands that to the second. Comparing the values before and after each handler tells
 * whether the key was swallowed or its character replaced. A release takes the first half of that
 * path only. Nothing is remembered between two events.
 */
#include "runtime/forms/KeyTranslation.h"

#include <QKeyEvent>
#include <QStringDecoder>
#include <QStringEncoder>
#include <unordered_map>

namespace forms {

namespace {

// Encoding and decoding both name this codec, so a code made by ansiCodeOf is read back through
// the same table in textOfAnsiCode.
const char* const kAnsiCodec = "windows-31j";

// Keys whose code does not follow from their Qt value by a range.
const std::unordered_map<int, int16_t>& fixedCodes() {
    // Built on the first call and then shared. Several Qt keys may give one code, because Qt
    // reports the sign typed and the code stands for the key: Shift+1 arrives as Key_Exclam and
    // gives 49, as Key_1 does.
    static const std::unordered_map<int, int16_t> codes = {
        {Qt::Key_Backspace, 8},
        {Qt::Key_Tab, 9},
        {Qt::Key_Backtab, 9},
        {Qt::Key_Clear, 12},
        {Qt::Key_Return, 13},
        {Qt::Key_Enter, 13},
        {Qt::Key_Shift, 16},
        {Qt::Key_Control, 17},
        {Qt::Key_Alt, 18},
        {Qt::Key_Pause, 19},
        {Qt::Key_CapsLock, 20},
        {Qt::Key_Escape, 27},
        {Qt::Key_Space, 32},
        {Qt::Key_PageUp, 33},
        {Qt::Key_PageDown, 34},
        {Qt::Key_End, 35},
        {Qt::Key_Home, 36},
        {Qt::Key_Left, 37},
        {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},
        {Qt::Key_Down, 40},
        {Qt::Key_Print, 44},
        {Qt::Key_Insert, 45},
        {Qt::Key_Delete, 46},
        {Qt::Key_Help, 47},
        {Qt::Key_Menu, 93},
        {Qt::Key_NumLock, 144},
        {Qt::Key_ScrollLock, 145},
        // Shifted digits of the US layout arrive as their symbols.
        {Qt::Key_ParenRight, 48},
        {Qt::Key_Exclam, 49},
        {Qt::Key_At, 50},
        {Qt::Key_NumberSign, 51},
        {Qt::Key_Dollar, 52},
        {Qt::Key_Percent, 53},
        {Qt::Key_AsciiCircum, 54},
        {Qt::Key_Ampersand, 55},
        {Qt::Key_Asterisk, 56},
        {Qt::Key_ParenLeft, 57},
        // Punctuation keys, by the key that carries both signs.
        {Qt::Key_Semicolon, 186},
        {Qt::Key_Colon, 186},
        {Qt::Key_Equal, 187},
        {Qt::Key_Plus, 187},
        {Qt::Key_Comma, 188},
        {Qt::Key_Less, 188},
        {Qt::Key_Minus, 189},
        {Qt::Key_Underscore, 189},
        {Qt::Key_Period, 190},
        {Qt::Key_Greater, 190},
        {Qt::Key_Slash, 191},
        {Qt::Key_Question, 191},
        {Qt::Key_QuoteLeft, 192},
        {Qt::Key_AsciiTilde, 192},
        {Qt::Key_BracketLeft, 219},
        {Qt::Key_BraceLeft, 219},
        {Qt::Key_Backslash, 220},
        {Qt::Key_Bar, 220},
        {Qt::Key_yen, 220},
        {Qt::Key_BracketRight, 221},
        {Qt::Key_BraceRight, 221},
        {Qt::Key_Apostrophe, 222},
        {Qt::Key_QuoteDbl, 222},
    };
    return codes;
}

// Keypad keys other than the digits.
int16_t keypadCode(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
            return 110;
        case Qt::Key_Slash:
            return 111;
        // 0 sends keyCodeOf on to its general rules, so the keypad's Enter still gets 13 and its
        // Home 36.
        default:
            return 0;
    }
}

// The unsigned step keeps the bit pattern, and a lead byte of 0x80 or more makes the result
// negative: 0x82 and 0xA0 join to 0x82A0, 33440, which is stored as -32096.
int16_t fromTwoBytes(unsigned char lead, unsigned char trail) {
    return static_cast<int16_t>(static_cast<uint16_t>((lead << 8) | trail));
}

}  // namespace

// The keypad is tested first, since its keys carry the same Qt values as the main ones: an
// asterisk is 106 from the keypad and 56 otherwise.
int16_t keyCodeOf(int qtKey, bool keypad) {
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<int16_t>(96 + qtKey - Qt::Key_0);
        if (const int16_t code = keypadCode(qtKey)) return code;
    }
    // Qt's values for letters and digits already equal the codes (Key_A is 65, Key_0 is 48), so
    // they pass unchanged.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<int16_t>(qtKey);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<int16_t>(qtKey);
    // F5 lies four after F1 and gives 116; the range runs on to F24, 135.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<int16_t>(112 + qtKey - Qt::Key_F1);
    const auto& codes = fixedCodes();
    const auto it = codes.find(qtKey);
    return it == codes.end() ? int16_t{0} : it->second;
}

// The bits add up, so Shift with Ctrl gives 3. Other modifiers, the keypad flag among them, leave
// no trace in the mask.
int16_t shiftMaskOf(Qt::KeyboardModifiers modifiers) {
    int16_t mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= kShiftMask;
    if (modifiers & Qt::ControlModifier) mask |= kCtrlMask;
    if (modifiers & Qt::AltModifier) mask |= kAltMask;
    return mask;
}

int16_t keyAsciiOf(const QKeyEvent& event) {
    const auto modifiers = event.modifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    // Alt together with Ctrl goes on and is handled as Ctrl.
    if (alt && !ctrl) return 0;
    const int key = event.key();
    // These keys are settled by key value, because the control characters in their text would be
    // turned into 0 by the test further down.
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return ctrl ? 10 : 13;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return ctrl ? 0 : 9;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Backspace:
            return ctrl ? 127 : 8;
        default:
            break;
    }
    if (ctrl) {
        // Ctrl+V: 86 - 65 + 1 = 22.
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<int16_t>(key - Qt::Key_A + 1);
        if (key == Qt::Key_BracketLeft) return 27;
        if (key == Qt::Key_Backslash) return 28;
        if (key == Qt::Key_BracketRight) return 29;
        return 0;
    }
    // The text, unlike the key value, tells "a" from "A" and follows the keyboard layout. Only its
    // first UTF-16 unit is used.
    const QString text = event.text();
    if (text.isEmpty()) return 0;
    const QChar ch = text.front();
    if (ch.unicode() < 0x20 || ch.unicode() == 0x7f) return 0;  // Delete and friends carry no character
    return ansiCodeOf(ch);
}

int16_t ansiCodeOf(QChar ch) {
    if (ch.unicode() < 0x80) return static_cast<int16_t>(ch.unicode());
    QStringEncoder encoder(kAnsiCodec);
    const QByteArray bytes = encoder(QString(ch));
    if (encoder.hasError()) return 63;
    // Going through unsigned char keeps a single byte positive: half-width katakana 0xB1 gives
    // 177, where a signed char would give -79 and pass for a double-byte code.
    if (bytes.size() == 1) return static_cast<int16_t>(static_cast<unsigned char>(bytes[0]));
    if (bytes.size() == 2)
        return fromTwoBytes(static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1]));
    return 63;
}

QString textOfAnsiCode(int16_t code) {
    if (code == 0) return {};
    if (code > 0 && code < 0x80) return QString(QChar(code));
    QByteArray bytes;
    // Undoes the sign of a double-byte code: -32096 becomes 0x82A0 again, split below into 0x82
    // and 0xA0, lead byte first.
    const auto value = static_cast<uint16_t>(code);
    if (value > 0xff) {
        bytes.append(static_cast<char>(value >> 8));
        bytes.append(static_cast<char>(value & 0xff));
    } else {
        bytes.append(static_cast<char>(value));
    }
    QStringDecoder decoder(kAnsiCodec);
    const QString text = decoder(bytes);
    if (decoder.hasError() || text.size() != 1 || text.front() == QChar::ReplacementCharacter) return {};
    return text;
}

KeyOutcome translateKeyPress(const QKeyEvent& event, const KeyHandlers& handlers) {
    KeyOutcome outcome;
    outcome.keyCode = keyCodeOf(event.key(), event.modifiers() & Qt::KeypadModifier);
    outcome.shift = shiftMaskOf(event.modifiers());
    // The handler may overwrite the code, so the first value is kept: only a change from non-zero
    // to 0 swallows, and a key that had no code to begin with does not count.
    const int16_t originalCode = outcome.keyCode;
    if (handlers.keyDown) handlers.keyDown(outcome.keyCode, outcome.shift);
    if (originalCode != 0 && outcome.keyCode == 0) outcome.swallowed = true;

    // Taken from the event, not from the code the handler left, so changing the key code does not
    // change the character.
    const int16_t originalAscii = keyAsciiOf(event);
    outcome.keyAscii = originalAscii;
    // Returns with whatever the first phase decided; a swallowed mark set there is not cleared
    // later either.
    if (originalAscii == 0) return outcome;
    if (handlers.keyPress) handlers.keyPress(outcome.keyAscii);
    if (outcome.keyAscii == 0) {
        outcome.swallowed = true;
    } else if (outcome.keyAscii != originalAscii) {
        // A handler that turns 97 into 65 gets "A" here; an unchanged code leaves the replacement
        // empty.
        outcome.replacement = textOfAnsiCode(outcome.keyAscii);
    }
    return outcome;
}

// The handler works on local copies: only a code set to 0 reaches the caller, and a changed mask
// is dropped.
bool translateKeyRelease(const QKeyEvent& event,
                         const std::function<void(int16_t& keyCode, int16_t& shift)>& keyUp) {
    int16_t code = keyCodeOf(event.key(), event.modifiers() & Qt::KeypadModifier);
    int16_t shift = shiftMaskOf(event.modifiers());
    const int16_t original = code;
    if (keyUp) keyUp(code, shift);
    return original != 0 && code == 0;
}

}  // namespace forms
