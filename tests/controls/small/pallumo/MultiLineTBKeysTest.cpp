/*
 * Sends keys, input method text and pastes to the inner text box of a MultiLineTB and checks which
 * of them the box handles and which leave it through Out. A key passes the host's KeyDown first,
 * then a filter that either raises Out or lets the box act, and KeyPress comes last for
 * characters. The fixture records Out's arguments in outs and the order of the events in log. Most
 * cases follow one pattern: place sets text and caret, press sends the key, then text, caret and
 * records are compared.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextCursor>

#include "controls/small/SmallTestSupport.h"
#include "controls/small/pallumo/InnerTextBox.h"
#include "controls/small/pallumo/MultiLineTB.h"
#include "runtime/vb/Error.h"
#include "tests/support/widgets/ScriptedServices.h"

namespace {

using pallumo::MultiLineTB;

// Holds copies of the arguments, because Out passes references that are gone once the event is
// over.
struct OutRecord {
    int16_t keyCode;
    int16_t shift;
};

class MultiLineTBKeys : public ::testing::Test {
protected:
    MultiLineTBKeys() {
        box.Out.connect([this](int16_t& code, int16_t& shift) {
            outs.push_back({code, shift});
            log << QStringLiteral("Out:%1").arg(code);
        });
        box.KeyDown.connect(
            [this](int16_t& code, int16_t&) { log << QStringLiteral("KeyDown:%1").arg(code); });
        box.KeyPress.connect([this](int16_t& ascii) { log << QStringLiteral("KeyPress:%1").arg(ascii); });
    }

    // Writes the text, then selects from anchor to position with the caret at position; equal
    // values give a bare caret. The text must come first, as the positions refer to it.
    void place(const QString& text, int anchor, int position) {
        box.Text(text);
        QTextCursor cursor = box.Text1()->textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        box.Text1()->setTextCursor(cursor);
    }
    int caret() const { return box.Text1()->textCursor().position(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(box.Text1(), key, modifiers);
    }

    QApplication& app = testApp();
    forms::ScriptedServices services;
    MultiLineTB box;
    std::vector<OutRecord> outs;
    QStringList log;
};

// One key press: the state before it, the Out expected, and the text and caret after it. The caret
// matters as much as the text, since it shows whether the box also acted on a key that left.
struct KeyCase {
    const char* name;
    bool dispOnly;
    QString text;
    int anchor;
    int position;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int16_t outCode;  // 0: no Out
    int16_t outShift;
    QString textAfter;
    int caretAfter;
};

// The document counts a line break as one caret position although Text has two characters for it.
// Position 4 is therefore between c and d: a and b take 0 to 2, the break leads to 3, and c to 4.
const QString kThreeLines = QStringLiteral("ab\r\ncd\r\nef");

// With a selection, its start decides whether Left leaves, not the caret: from 0 to 2 the key
// leaves and the caret stays at 2, while from 3 back to 1 the box collapses the selection to 1.
// Right leaves only at the end of the whole text, so at the end of an earlier line it steps over
// the break, from 2 to 3. In display-only mode the arrows leave from inside the text too, and keys
// that would edit or move do nothing.
const std::vector<KeyCase> kKeyCases = {
    {"EnterLeaves", false, "abc", 1, 1, Qt::Key_Return, Qt::NoModifier, 13, 0, "abc", 1},
    {"ShiftEnterLeavesWithShift", false, "abc", 1, 1, Qt::Key_Return, Qt::ShiftModifier, 13, 1, "abc", 1},
    {"CtrlEnterLeavesWithCtrl", false, "abc", 1, 1, Qt::Key_Return, Qt::ControlModifier, 13, 2, "abc", 1},
    {"KeypadEnterLeaves", false, "abc", 1, 1, Qt::Key_Enter, Qt::KeypadModifier, 13, 0, "abc", 1},
    {"UpLeavesFromMiddleLine", false, kThreeLines, 4, 4, Qt::Key_Up, Qt::NoModifier, 38, 0, kThreeLines, 4},
    {"DownLeavesFromMiddleLine", false, kThreeLines, 4, 4, Qt::Key_Down, Qt::NoModifier, 40, 0, kThreeLines,
     4},
    {"ShiftUpLeavesWithShift", false, kThreeLines, 4, 4, Qt::Key_Up, Qt::ShiftModifier, 38, 1, kThreeLines,
     4},
    {"LeftAtStartLeaves", false, "abc", 0, 0, Qt::Key_Left, Qt::NoModifier, 37, 0, "abc", 0},
    {"LeftInsidePasses", false, "abc", 2, 2, Qt::Key_Left, Qt::NoModifier, 0, 0, "abc", 1},
    {"LeftWithSelectionFromStartLeaves", false, "abc", 0, 2, Qt::Key_Left, Qt::NoModifier, 37, 0, "abc", 2},
    {"LeftWithSelectionInsidePasses", false, "abc", 3, 1, Qt::Key_Left, Qt::NoModifier, 0, 0, "abc", 1},
    {"RightAtEndLeaves", false, "abc", 3, 3, Qt::Key_Right, Qt::NoModifier, 39, 0, "abc", 3},
    {"RightAtEndOfEarlierLinePasses", false, "ab\r\ncd", 2, 2, Qt::Key_Right, Qt::NoModifier, 0, 0,
     "ab\r\ncd", 3},
    {"LeftOnEmptyTextLeaves", false, "", 0, 0, Qt::Key_Left, Qt::NoModifier, 37, 0, "", 0},
    {"RightOnEmptyTextLeaves", false, "", 0, 0, Qt::Key_Right, Qt::NoModifier, 39, 0, "", 0},
    {"LetterIsTyped", false, "abc", 3, 3, Qt::Key_X, Qt::NoModifier, 0, 0, "abcx", 4},
    {"HomePasses", false, "abc", 2, 2, Qt::Key_Home, Qt::NoModifier, 0, 0, "abc", 0},
    {"DispOnlyLeftInsideLeaves", true, "abc", 2, 2, Qt::Key_Left, Qt::NoModifier, 37, 0, "abc", 2},
    {"DispOnlyRightInsideLeaves", true, "abc", 0, 0, Qt::Key_Right, Qt::NoModifier, 39, 0, "abc", 0},
    {"DispOnlyEnterLeaves", true, "abc", 1, 1, Qt::Key_Return, Qt::NoModifier, 13, 0, "abc", 1},
    {"DispOnlyLetterIsSwallowed", true, "abc", 3, 3, Qt::Key_X, Qt::NoModifier, 0, 0, "abc", 3},
    {"DispOnlyDeleteIsSwallowed", true, "abc", 0, 0, Qt::Key_Delete, Qt::NoModifier, 0, 0, "abc", 0},
    {"DispOnlyBackspaceIsSwallowed", true, "abc", 3, 3, Qt::Key_Backspace, Qt::NoModifier, 0, 0, "abc", 3},
    {"DispOnlyHomeIsSwallowed", true, "abc", 2, 2, Qt::Key_Home, Qt::NoModifier, 0, 0, "abc", 2},
};

TEST_F(MultiLineTBKeys, KeyTable) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        // The rows share one box, so the records of the row before must go, or the count of one
        // Out would fail.
        outs.clear();
        box.DispOnly(c.dispOnly);
        // Runs after DispOnly is set, so the display-only rows also rely on a program's write to
        // Text still getting through.
        place(c.text, c.anchor, c.position);
        press(c.key, c.modifiers);
        if (c.outCode == 0) {
            EXPECT_TRUE(outs.empty());
        } else {
            ASSERT_EQ(outs.size(), 1u);
            EXPECT_EQ(outs[0].keyCode, c.outCode);
            EXPECT_EQ(outs[0].shift, c.outShift);
        }
        EXPECT_EQ(box.Text(), c.textAfter);
        EXPECT_EQ(caret(), c.caretAfter);
    }
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(MultiLineTBKeys, KeyDownComesBeforeTheFilterAndOutBeforeTheCharacter) {
    place("abc", 1, 1);
    press(Qt::Key_Return);
    // KeyPress is raised for Enter even though Out has already reported it; only the line break is
    // kept out of the text.
    EXPECT_EQ(log, QStringList({"KeyDown:13", "Out:13", "KeyPress:13"}));
    EXPECT_EQ(box.Text(), "abc");
}

TEST_F(MultiLineTBKeys, HostKeyDownDecidesTheKeyTheFilterSees) {
    struct Case {
        const char* name;
        Qt::Key key;
        int16_t hostSets;
        int16_t outCode;
    } cases[] = {
        {"LetterTurnedIntoEnterLeaves", Qt::Key_A, 13, 13},
        {"EnterTurnedIntoZeroStays", Qt::Key_Return, 0, 0},
        {"UpTurnedIntoZeroStays", Qt::Key_Up, 0, 0},
    };
    // The handler is connected once and reads this variable by reference, so each row changes what
    // it answers without adding another handler.
    int16_t hostSets = 0;
    box.KeyDown.connect([&](int16_t& code, int16_t&) { code = hostSets; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outs.clear();
        hostSets = c.hostSets;
        // The caret stands on the middle line, where Up would have somewhere to go if it reached
        // the box.
        place(kThreeLines, 4, 4);
        press(c.key);
        if (c.outCode == 0) {
            EXPECT_TRUE(outs.empty());
        } else {
            ASSERT_EQ(outs.size(), 1u);
            EXPECT_EQ(outs[0].keyCode, c.outCode);
        }
        EXPECT_EQ(box.Text(), kThreeLines);  // nothing reaches the box: no letter, no line break
    }
}

TEST_F(MultiLineTBKeys, OutHandlerCannotGiveTheKeyBackToTheBox) {
    // 65 is the code of the A key. The new code is ignored: the caret stays at 4, where an Up that
    // reached the box would take it to 1.
    box.Out.connect([](int16_t& code, int16_t&) { code = 65; });
    place(kThreeLines, 4, 4);
    press(Qt::Key_Up);
    EXPECT_EQ(caret(), 4);
}

TEST_F(MultiLineTBKeys, CharacterFilterDropsCarriageReturnOnlyOutsideDisplayOnly) {
    std::vector<int16_t> seen;
    box.KeyPress.connect([&](int16_t& ascii) { seen.push_back(ascii); });
    place("", 0, 0);
    press(Qt::Key_B);
    press(Qt::Key_Space);
    EXPECT_EQ(box.Text(), "b ");
    box.DispOnly(true);
    press(Qt::Key_C);
    EXPECT_EQ(box.Text(), "b ");
    // The codes are those of the characters, lower case without Shift, not of the keys: 98 for b
    // where the key code would be 66. 99 is there too, so KeyPress is raised in display-only mode
    // before the character is refused.
    EXPECT_EQ(seen, (std::vector<int16_t>{98, 32, 99}));
}

TEST_F(MultiLineTBKeys, FailingKeyDownHandlerIsReportedAndTheKeyPasses) {
    // The error ends the key's handling before the filter: no Out is raised, the message carries
    // the handler's text followed by the control's name, and the key goes on to the box as usual.
    box.KeyDown.connect([](int16_t&, int16_t&) { throw vb::Error(5, QStringLiteral("失敗")); });
    place(kThreeLines, 4, 4);
    press(Qt::Key_Up);
    EXPECT_TRUE(outs.empty());
    EXPECT_EQ(caret(), 1);  // the filter did not run, so the box moved the caret up
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].prompt, QStringLiteral("失敗In MultiLineTB"));
    EXPECT_EQ(services.messages[0].buttons, 0);
}

TEST_F(MultiLineTBKeys, InputMethodTextPassesTheCharacterFilter) {
    std::vector<int16_t> seen;
    box.KeyPress.connect([&](int16_t& ascii) { seen.push_back(ascii); });
    // Sends a commit straight to the inner box, as an input method would, with no key events
    // around it.
    auto commit = [&](const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(box.Text1(), &event);
    };
    place("", 0, 0);
    commit(QStringLiteral("あい"));
    EXPECT_EQ(box.Text(), QStringLiteral("あい"));
    box.DispOnly(true);
    commit(QStringLiteral("う"));
    EXPECT_EQ(box.Text(), QStringLiteral("あい"));
    // KeyPress comes once per character, with its Shift JIS code squeezed into sixteen signed
    // bits: 0x82A0 is 33440 and arrives as -32096. The third code is from the text that
    // display-only mode then refused.
    EXPECT_EQ(seen, (std::vector<int16_t>{int16_t(0x82A0), int16_t(0x82A2), int16_t(0x82A4)}));
}

TEST_F(MultiLineTBKeys, KeyUpIsRelayed) {
    std::vector<int16_t> ups;
    box.KeyUp.connect([&](int16_t& code, int16_t&) { ups.push_back(code); });
    place("abc", 1, 1);
    press(Qt::Key_Left);
    press(Qt::Key_Return);
    // Left moves the caret inside the text and Return leaves through Out, yet both releases are
    // reported.
    EXPECT_EQ(ups, (std::vector<int16_t>{37, 13}));
}

}  // namespace

// A paste keeps its line breaks but no other control character: a tab becomes a space, the rest
// (SOH, BEL, ESC, NUL) are dropped; an input method's text the same.
TEST_F(MultiLineTBKeys, PastedAndCommittedTextTakesNoControlCharacters) {
    const QString dirty = QStringLiteral("a\tb") + QChar(1) + QChar(7) + QStringLiteral("c\r\nd") +
                          QChar(27) + QChar(0) + QStringLiteral("e");
    QGuiApplication::clipboard()->setText(dirty);
    place("", 0, 0);
    // Pastes through the keyboard shortcut, so the key filter has to let Ctrl+V pass as well.
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), QStringLiteral("a bc\r\nde"));
    place("", 0, 0);
    QInputMethodEvent event;
    event.setCommitString(QStringLiteral("x\ty") + QChar(7));
    QApplication::sendEvent(box.Text1(), &event);
    EXPECT_EQ(box.Text(), QStringLiteral("x y"));
}

// A length limit counts Text as the field stores it, a line break as its CR LF: a paste or a commit is
// cut where the next character would pass it, a typed character past it is refused, a selection's
// characters make room, and the editing keys still work in a full box.
TEST_F(MultiLineTBKeys, ALengthLimitCutsWhatIsPastedTypedOrCommitted) {
    box.setMaxLength(6);
    QGuiApplication::clipboard()->setText(QStringLiteral("ab\r\ncdefg"));
    place("", 0, 0);
    press(Qt::Key_V, Qt::ControlModifier);
    // Two letters, CR LF and two more letters make 6, so e, f and g of the clipboard are cut.
    EXPECT_EQ(box.Text(), QStringLiteral("ab\r\ncd"));
    QTest::keyClick(box.Text1(), 'x');
    EXPECT_EQ(box.Text(), QStringLiteral("ab\r\ncd"));
    // Backspace takes the full box down to 5, which leaves room for exactly one typed character.
    press(Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), QStringLiteral("ab\r\nc"));
    QTest::keyClick(box.Text1(), 'x');
    EXPECT_EQ(box.Text(), QStringLiteral("ab\r\ncx"));
    // The text is full at 6, but the selected b and c give way: 4 characters remain, so only u and
    // v of the commit fit.
    place("abcdef", 1, 3);
    QInputMethodEvent event;
    event.setCommitString(QStringLiteral("uvwxyz"));
    QApplication::sendEvent(box.Text1(), &event);
    EXPECT_EQ(box.Text(), QStringLiteral("auvdef"));
    box.Text(QStringLiteral("a program's own write is not cut"));
    EXPECT_EQ(box.Text(), QStringLiteral("a program's own write is not cut"));
}
