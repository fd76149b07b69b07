/*
 * Checks which characters text boxes accept. Tables of box kinds and key chords are crossed, so
 * that each chord is sent to a fresh box of each kind between two plain digits. The remaining
 * tests look at the program's own text box, whose key events, paste and input method commits must
 * yield clean text, and at enterableText, the function that turns a given string into what a box
 * may hold.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <memory>

#include "runtime/forms/TextBox.h"
#include "runtime/forms/TextInput.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// One kind of box under test. The maker hands the new box to its parent, which deletes it, and the
// reader casts without checking, so both must name the same class.
struct Box {
    const char* name;
    std::function<QWidget*(QWidget*)> make;
    std::function<QString(QWidget*)> text;
};

QString lineText(QWidget* w) { return static_cast<QLineEdit*>(w)->text(); }

const Box kBoxes[] = {
    {"forms::TextBox", [](QWidget* p) { return new forms::TextBox(p); }, lineText},
    {"QLineEdit", [](QWidget* p) { return new QLineEdit(p); }, lineText},
    {"QPlainTextEdit", [](QWidget* p) { return new QPlainTextEdit(p); },
     [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); }},
    {"QSpinBox",
     [](QWidget* p) {
         auto* spin = new QSpinBox(p);
         spin->setRange(0, 100000);
         spin->setValue(0);
         // Empties the shown 0; otherwise the typed digits would join it and the text would not
         // read "1" and then "17".
         spin->clear();
         return spin;
     },
     [](QWidget* w) { return static_cast<QSpinBox*>(w)->cleanText(); }},
    {"editable QComboBox",
     [](QWidget* p) {
         auto* combo = new QComboBox(p);
         combo->setEditable(true);
         return combo;
     },
     [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); }},
};

// A key press whose event carries a printable character although Alt or Ctrl is held, so a box
// that goes by the text alone would insert it.
struct Chord {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;  // what the key event carries, as the window system gives it
};

const Chord kChords[] = {
    {"Alt+2", Qt::Key_2, Qt::AltModifier, "2"},
    {"Alt+Shift+3", Qt::Key_NumberSign, Qt::AltModifier | Qt::ShiftModifier, "#"},
    {"Alt+a", Qt::Key_A, Qt::AltModifier, "a"},
    {"Ctrl+keypad 2", Qt::Key_2, Qt::ControlModifier | Qt::KeypadModifier, "2"},
    {"Ctrl+Alt+q", Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "@"},
};

// Builds the events by hand so that they carry the chord's text exactly as the table gives it.
void sendChord(QWidget* target, const Chord& chord) {
    QKeyEvent press(QEvent::KeyPress, chord.key, chord.modifiers, chord.text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, chord.key, chord.modifiers, chord.text);
    QApplication::sendEvent(target, &release);
}

// An editable combo box keeps its text in an inner line edit, so the keys must go there; another
// box gets them itself unless it names a focus proxy.
QWidget* keyTarget(QWidget* box) {
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->lineEdit();
    return box->focusProxy() ? box->focusProxy() : box;
}

}  // namespace

// A key held with Alt or Ctrl types nothing in any kind of box; the plain digit still does.
TEST(TextInput, KeysWithAltOrCtrlTypeNothing) {
    testApp();
    for (const Box& kind : kBoxes) {
        for (const Chord& chord : kChords) {
            // A new window for each pair, so that nothing one chord leaves behind reaches the
            // next.
            QWidget window;
            QWidget* box = kind.make(&window);
            window.show();
            box->setFocus();
            QWidget* target = keyTarget(box);
            QTest::keyClick(target, Qt::Key_1);
            sendChord(target, chord);
            const std::string what = std::string(kind.name) + " " + chord.name;
            EXPECT_EQ(kind.text(box), QStringLiteral("1")) << what;
            // The second digit shows that the chord neither replaced the first one nor stopped the
            // box from taking plain keys.
            QTest::keyClick(target, Qt::Key_7);
            EXPECT_EQ(kind.text(box), QStringLiteral("17")) << what;
        }
    }
}

// The key itself still reaches the box: its KeyDown phase sees Alt+2, and Ctrl+A still selects.
TEST(TextInput, TheKeyStillActs) {
    testApp();
    QWidget window;
    auto* box = new forms::TextBox(&window);
    window.show();
    std::vector<std::pair<int16_t, int16_t>> downs;
    box->KeyDown.connect([&](int16_t& code, int16_t& shift) { downs.emplace_back(code, shift); });
    sendChord(box, kChords[0]);
    // One call of the handler: 50 is the code of the digit 2, and 4 stands for Alt.
    EXPECT_EQ(downs, (std::vector<std::pair<int16_t, int16_t>>{{50, 4}}));
    QTest::keyClicks(box, "123");
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // With everything selected the 9 replaces "123"; had Ctrl+A done nothing, the text would be
    // "1239".
    QTest::keyClick(box, Qt::Key_9);
    EXPECT_EQ(box->text(), QStringLiteral("9"));
}

// The program's text box takes no control character by any route: typing, a paste, an input method.
TEST(TextInput, TheTextBoxTakesNoControlCharacter) {
    testApp();
    QWidget window;
    auto* box = new forms::TextBox(&window);
    window.show();
    box->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\r\nc") + QChar(1) + QChar(0) +
                                          QStringLiteral("d"));
    QTest::keyClicks(box, "x");
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(box, "y");
    // The tab becomes one blank, the CR LF pair also one, and characters 1 and 0 vanish: "a b cd"
    // between x and y, eight characters with the cursor behind the last.
    EXPECT_EQ(box->text(), QStringLiteral("xa b cdy"));
    EXPECT_EQ(box->cursorPosition(), 8);
    box->clear();
    // Committed text arrives without key presses or a paste, so it needs the same filtering on its
    // own path.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("名\t前") + QChar(7));
    QApplication::sendEvent(box, &commit);
    EXPECT_EQ(box->text(), QStringLiteral("名 前"));
    // A key event with no key code, just a control character as its text.
    QKeyEvent bell(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(7)));
    QApplication::sendEvent(box, &bell);
    EXPECT_EQ(box->text(), QStringLiteral("名 前"));
}

// On one line each break becomes a single blank, CR LF counting as one. With true as second
// argument breaks stay and are made CR LF: "a\nb\rc" gives "a\r\nb\r\nc". Tabs become blanks
// either way, and other control characters, 0x7f included, are dropped.
TEST(TextInput, EnterableText) {
    struct Case {
        QString given;
        QString oneLine;
        QString multiLine;
    };
    const Case cases[] = {
        {"abc", "abc", "abc"},
        {"a\tb", "a b", "a b"},
        {"a\r\nb", "a b", "a\r\nb"},
        {"a\nb\rc", "a b c", "a\r\nb\r\nc"},
        {QString("x") + QChar(1) + QChar(7) + QChar(27) + QChar(0) + "y", "xy", "xy"},
        {QString("del") + QChar(0x7f), "del", "del"},
        {"全角　スペース", "全角　スペース", "全角　スペース"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(forms::enterableText(c.given), c.oneLine) << c.given.toStdString();
        EXPECT_EQ(forms::enterableText(c.given, true), c.multiLine) << c.given.toStdString();
    }
}
