/*
 * Checks that a SuperTB regroups its thousands separators after every edit and puts the caret back
 * in the right place. Tables give a start value, a caret or selection, and the keys to send; a
 * loop plays each entry on a new box and compares the shown text and caret. The value written or
 * read through Text has no separators, whereas caret and selection positions count the separators
 * on screen. The last two tests cover the Change events of a rewrite and an edit that needs none.
 */
#include "BoxFixture.h"

using namespace lumeno;

namespace {

// One keystroke and what the box shows after it.
struct Step {
    Qt::Key key;  // Qt::Key_unknown: type `typed` instead
    // Empty when a named key is pressed.
    const char16_t* typed;
    const char16_t* text;
    // An index into the shown text, separators included: 5 is the end of "1,234".
    int caret;
};

struct Script {
    const char* name;
    int32_t fieldType;
    const char16_t* start;  // the value written through Text before the keys
    // Also counted in the formatted text, so 2 in 12345 lies just before the separator of
    // "12,345".
    int startCaret;
    std::vector<Step> steps;
    const char16_t* value;  // what Text reads at the end
};

// The two builders fill the unused half of a Step, and Qt::Key_unknown tells the loop to send text
// instead of a key.
Step typed(const char16_t* ch, const char16_t* text, int caret) { return {Qt::Key_unknown, ch, text, caret}; }
Step pressed(Qt::Key key, const char16_t* text, int caret) { return {key, u"", text, caret}; }

class Regrouping : public BoxTest {};

// The caret is kept by the digits in front of it, not by its index. Delete at 2 in "12,345" skips
// the separator and takes the 3; 1245 is shown as "1,245", and the caret moves to 3 to stay behind
// the 2.
TEST_F(Regrouping, KeystrokeScriptsKeepTheCaretBehindTheSameDigit) {
    // A point typed at the front of "1,234" gives .1234, which gains a 0 and is cut to "0.12". The
    // caret ends at 2 in the comma float, but at 1 in the plain float field, where "5" becomes
    // "0.5".
    const Script scripts[] = {
        {"digits into an empty comma field",
         カンマ付数値,
         u"",
         0,
         {typed(u"1", u"1", 1), typed(u"2", u"12", 2), typed(u"3", u"123", 3), typed(u"4", u"1,234", 5)},
         u"1234"},
        {"a digit in front of 234", カンマ付数値, u"234", 0, {typed(u"5", u"5,234", 1)}, u"5234"},
        {"Delete in front of a separator takes the digit beyond it",
         カンマ付数値,
         u"12345",
         2,
         {pressed(Qt::Key_Delete, u"1,245", 3)},
         u"1245"},
        {"Delete of the digit before a separator",
         カンマ付数値,
         u"12345",
         1,
         {pressed(Qt::Key_Delete, u"1,345", 1)},
         u"1345"},
        {"Backspace behind a separator takes the digit before it",
         カンマ付数値,
         u"12345",
         3,
         {pressed(Qt::Key_Backspace, u"1,345", 1)},
         u"1345"},
        {"Backspace of a plain digit",
         カンマ付数値,
         u"1234567",
         9,
         {pressed(Qt::Key_Backspace, u"123,456", 7)},
         u"123456"},
        {"growing past a million",
         カンマ付数値,
         u"123456",
         7,
         {typed(u"7", u"1,234,567", 9), typed(u"8", u"12,345,678", 10)},
         u"12345678"},
        {"currency amount with a minus sign",
         通貨,
         u"",
         0,
         {typed(u"-", u"-", 1), typed(u"1", u"-1", 2), typed(u"2", u"-12", 3), typed(u"3", u"-123", 4),
          typed(u"4", u"-1,234", 6)},
         u"-1234"},
        {"the decimal point inside a comma float",
         カンマ付浮動小数点型,
         u"1234",
         3,
         {typed(u".", u"12.34", 3)},
         u"12.34"},
        {"the third decimal is cut at once (comma float)",
         カンマ付浮動小数点型,
         u"1234",
         5,
         {typed(u".", u"1,234.", 6), typed(u"5", u"1,234.5", 7), typed(u"6", u"1,234.56", 8),
          typed(u"7", u"1,234.56", 8), typed(u"8", u"1,234.56", 8)},
         u"1234.56"},
        {"the third decimal is cut at once (float)",
         浮動小数点型,
         u"",
         0,
         {typed(u"1", u"1", 1), typed(u"2", u"12", 2), typed(u".", u"12.", 3), typed(u"3", u"12.3", 4),
          typed(u"4", u"12.34", 5), typed(u"5", u"12.34", 5)},
         u"12.34"},
        {"a leading point gets a 0 and the caret stays behind it",
         カンマ付浮動小数点型,
         u"1234",
         0,
         {typed(u".", u"0.12", 2)},
         u"0.12"},
        {"a leading point in a float field",
         浮動小数点型,
         u"",
         0,
         {typed(u"5", u"5", 1), pressed(Qt::Key_Home, u"5", 0), typed(u".", u"0.5", 1)},
         u"0.5"},
    };
    for (const auto& script : scripts) {
        SCOPED_TRACE(script.name);
        SuperTB* box = makeBox({{"FieldType", script.fieldType}, {"MainasuOK", true}});
        enter(box);
        box->Text(QString::fromUtf16(script.start));
        // Comes after the write of Text because the position refers to the formatted text. With
        // 123456 the caret 7 is the end of "123,456".
        box->SelStart(script.startCaret);
        int n = 0;
        for (const Step& step : script.steps) {
            SCOPED_TRACE(++n);
            if (step.key == Qt::Key_unknown) {
                type(box, QString::fromUtf16(step.typed));
            } else {
                key(box, step.key);
            }
            EXPECT_EQ(shown(box), QString::fromUtf16(step.text));
            EXPECT_EQ(caret(box), step.caret);
        }
        // Text reads the plain value, so "1,234" on screen must come back as 1234.
        EXPECT_EQ(box->Text(), QString::fromUtf16(script.value));
        delete box;
    }
}

// A selection removed by Delete or Backspace goes as a whole, whatever separators it holds or touches;
// the digits left are regrouped and the caret stays where the selection began.
struct SelectionCase {
    const char* name;
    int32_t fieldType;
    const char16_t* value;  // written through Text
    // Position and length count separators too: start 1 and length 3 in "1,234,567" select ",23".
    int selStart;
    int selLength;
    Qt::Key key;
    const char16_t* text;
    int caret;
};

// Removing ",23" from "1,234,567" leaves 14567, shown as "14,567" with the caret at 1. Removing a
// lone separator changes no digit, so regrouping puts it straight back. Taking "234" from position
// 2 leaves the caret at 1, in front of the new separator, while taking "234," leaves it at 2.
TEST_F(Regrouping, DeletingASelectionTakesExactlyTheSelection) {
    const SelectionCase cases[] = {
        {"\",23\" by Delete", カンマ付数値, u"1234567", 1, 3, Qt::Key_Delete, u"14,567", 1},
        {"\",23\" by Backspace", カンマ付数値, u"1234567", 1, 3, Qt::Key_Backspace, u"14,567", 1},
        {"a group between separators", カンマ付数値, u"1234567", 2, 3, Qt::Key_Delete, u"1,567", 1},
        {"a group and the separator behind it", カンマ付数値, u"1234567", 2, 4, Qt::Key_Backspace, u"1,567",
         2},
        {"the first digit and its separator", カンマ付数値, u"1234567", 0, 2, Qt::Key_Delete, u"234,567", 0},
        {"the last group with its separator", カンマ付数値, u"1234567", 5, 4, Qt::Key_Backspace, u"1,234", 5},
        {"across a separator", カンマ付数値, u"1234567", 4, 3, Qt::Key_Delete, u"12,367", 4},
        {"one digit before a separator", カンマ付数値, u"1234567", 0, 1, Qt::Key_Delete, u"234,567", 0},
        {"a separator alone", カンマ付数値, u"1234567", 1, 1, Qt::Key_Delete, u"1,234,567", 1},
        {"everything", カンマ付数値, u"1234567", 0, 9, Qt::Key_Delete, u"", 0},
        {"an amount being edited", 通貨, u"1234567", 1, 3, Qt::Key_Delete, u"14,567", 1},
        {"the whole part of a comma float", カンマ付浮動小数点型, u"1234.5", 1, 3, Qt::Key_Delete, u"14.5",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SuperTB* box = makeBox({{"FieldType", c.fieldType}});
        enter(box);
        box->Text(QString::fromUtf16(c.value));
        box->SelStart(c.selStart);
        // Set after SelStart, since the length is counted from there.
        box->SelLength(c.selLength);
        key(box, c.key);
        EXPECT_EQ(shown(box), QString::fromUtf16(c.text));
        EXPECT_EQ(caret(box), c.caret);
        delete box;
    }
}

TEST_F(Regrouping, ChangeIsRaisedForTheEditAndAgainForTheRewrite) {
    SuperTB* box = makeBox({{"FieldType", カンマ付数値}});
    enter(box);
    type(box, u"123"_qs);
    int changes = 0;
    // Connected after "123" is typed, so only the fourth digit is counted: once for "1234" and
    // once for the rewrite to "1,234".
    box->Change.connect([&] { ++changes; });
    type(box, u"4"_qs);
    EXPECT_EQ(shown(box), u"1,234"_qs);
    EXPECT_EQ(changes, 2);
}

TEST_F(Regrouping, AnUnchangedRegroupingLeavesTheNextKeystrokeToBeRegrouped) {
    SuperTB* box = makeBox({{"FieldType", カンマ付浮動小数点型}});
    enter(box);
    // "123." is already grouped correctly, so there is nothing to rewrite. Any state kept for a
    // pending rewrite must not carry over to the next key.
    type(box, u"123."_qs);
    EXPECT_EQ(shown(box), u"123."_qs);
    key(box, Qt::Key_Home);
    type(box, u"4"_qs);
    // The 4 typed at the front makes "4123.", which must still be regrouped, with the caret
    // staying behind the 4.
    EXPECT_EQ(shown(box), u"4,123."_qs);
    EXPECT_EQ(caret(box), 1);
}

}  // namespace
