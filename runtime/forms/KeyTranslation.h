#pragma once

#include <QString>
#include <Qt>
#include <cstdint>
#include <functional>

class QKeyEvent;

// Keyboard input as the screens and controls see it: a Qt key press becomes a KeyDown phase
// (key code and shift mask) followed, for keys that produce a character, by a KeyPress phase
// (character code). A handler that sets the code to 0 swallows the key.
namespace forms {

// Shift mask bits of the KeyDown phase.
inline constexpr int16_t kShiftMask = 1;
inline constexpr int16_t kCtrlMask = 2;
inline constexpr int16_t kAltMask = 4;

// Key codes the screens test for by number.
namespace keys {
inline constexpr int16_t Back = 8;
inline constexpr int16_t Tab = 9;
inline constexpr int16_t Return = 13;
inline constexpr int16_t Escape = 27;
inline constexpr int16_t Space = 32;
inline constexpr int16_t PageUp = 33;
inline constexpr int16_t PageDown = 34;
inline constexpr int16_t End = 35;
inline constexpr int16_t Home = 36;
inline constexpr int16_t Left = 37;
inline constexpr int16_t Up = 38;
inline constexpr int16_t Right = 39;
inline constexpr int16_t Down = 40;
inline constexpr int16_t Insert = 45;
inline constexpr int16_t Delete = 46;
inline constexpr int16_t F1 = 112;
inline constexpr int16_t F12 = 123;
}  // namespace keys

// Key code of a Qt key (letters 65-90, digits 48-57, the keypad 96-111 when `keypad` is set,
// F1-F12 112-123 ...); 0 for a key that has none.
int16_t keyCodeOf(int qtKey, bool keypad = false);

// Shift mask of Qt modifiers: 1 Shift, 2 Ctrl, 4 Alt.
int16_t shiftMaskOf(Qt::KeyboardModifiers modifiers);

// Character code of the KeyPress phase, or 0 when the key produces no character (Delete, the
// arrows, F-keys, Alt combinations). Ctrl+letter gives 1-26 (Ctrl+V 22); other characters give
// their code in the Japanese ANSI code page (double-byte characters as a negative 16-bit value).
int16_t keyAsciiOf(const QKeyEvent& event);

// Code page 932 code of one character, as the KeyPress phase reports it; 63 ("?") when the
// character has none.
int16_t ansiCodeOf(QChar ch);

// The text a character code stands for; empty for 0 and for codes that are no character.
QString textOfAnsiCode(int16_t code);

// Handlers of the two phases; either may be empty.
struct KeyHandlers {
    std::function<void(int16_t& keyCode, int16_t& shift)> keyDown;
    std::function<void(int16_t& keyAscii)> keyPress;
};

// What the widget that received the key should do with it after the two phases.
struct KeyOutcome {
    bool swallowed = false;  // a phase set its code to 0: the widget must not act on the key
    QString replacement;     // KeyPress changed the character: insert this text instead
    int16_t keyCode = 0;     // the phases' final values, for callers that want them
    int16_t shift = 0;
    int16_t keyAscii = 0;
};

// Runs KeyDown and, when the key produces a character, KeyPress (also after KeyDown set its code
// to 0, as the controls rely on). The key is swallowed when either phase leaves 0.
KeyOutcome translateKeyPress(const QKeyEvent& event, const KeyHandlers& handlers);

// Runs the KeyUp phase (same arguments as KeyDown); true when the handler swallowed it.
bool translateKeyRelease(const QKeyEvent& event,
                         const std::function<void(int16_t& keyCode, int16_t& shift)>& keyUp);

}  // namespace forms
