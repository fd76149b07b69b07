/*
 * Drives one ledger entry row with keys, clicks, typed codes and bound writes, then compares
 * focus, box texts, record fields and logged events with what is expected. Each test opens its own
 * ledger lines through the fixture, with an optional line to start on, so no test relies on
 * another's data. Typing a code runs the look-ups that fill names, ids and tax defaults, while a
 * bound write through setMember stores the value without them. Tests that need a special state
 * therefore type first and write afterwards. Table-driven tests reopen the row for each case and
 * put the case into the failure message.
 */
#include <QApplication>
#include <QTimer>

#include "LedgerEntryRow.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/pallumo/MultiLineTB.h"
#include "controls/supertb/SuperTB.h"
#include "rows/settings/CDRCTSetCol.h"
#include "rows/settings/MDRCTKaimo定数.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"

using namespace Qt::StringLiterals;

namespace {

using LedgerLine = LedgerEntryRow;

// ---- Keyboard walk ----------------------------------------------------------------------------

struct Walk {
    const char* name;
    // Decides whether box 0 takes part in the walk: Enter in the date goes to box 0 with
    // departments and straight to box 1 without them.
    bool departments;
    const char16_t* treatment;  // 借方税処理 of the line
    // Pairs of box index and code, typed in this order. Account 5 has sub-accounts and account 7
    // has none, which is why Down from box 1 stops at box 2 for the one and leaves the line for
    // the other.
    std::vector<std::pair<int, const char16_t*>> typed;
    // In the table 0 is the department, 1 the main account, 2 the sub-account, 3 and 4 the debit
    // amount and its tax, 8 and 9 the same for credit, and 10 the description number.
    int from;  // a SuperTB1 index, 11 the date, 18 the description
    Qt::Key key;
    int to;  // where the focus is afterwards (same codes)
    // The move the key must ask for; an empty string means that no move may be logged at all.
    const char* event;
};

TEST_F(LedgerLine, KeyboardWalk) {
    // The treatment decides whether the tax boxes are stops. With 1, Down in box 3 goes to box 4
    // and the line stays; with 2 the same key logs MoveNext and lands in box 3 again.
    const Walk walks[] = {
        {"date Enter, departments", true, u"", {}, 11, Qt::Key_Return, 0, ""},
        {"date Enter, no departments", false, u"", {}, 11, Qt::Key_Return, 1, ""},
        {"main Left, departments", true, u"", {{0, u"1"}}, 1, Qt::Key_Left, 0, ""},
        {"main Left, no departments", false, u"", {}, 1, Qt::Key_Left, 11, ""},
        {"main Down with a sub-account", false, u"", {{1, u"5"}, {2, u"1"}}, 1, Qt::Key_Down, 2, ""},
        {"main Down without one", false, u"", {{1, u"7"}}, 1, Qt::Key_Down, 1, "MoveNext"},
        {"sub Enter goes on as from the main account",
         false,
         u"",
         {{1, u"5"}, {2, u"1"}},
         2,
         Qt::Key_Return,
         3,
         ""},
        {"sub Down lands on the next line's main account",
         false,
         u"",
         {{1, u"5"}, {2, u"1"}},
         2,
         Qt::Key_Down,
         1,
         "MoveNext"},
        {"debit Enter", false, u"", {{1, u"7"}}, 3, Qt::Key_Return, 8, ""},
        {"debit Down under 税別入力", false, u"1", {{1, u"7"}}, 3, Qt::Key_Down, 4, ""},
        {"debit Down otherwise", false, u"2", {{1, u"7"}}, 3, Qt::Key_Down, 3, "MoveNext"},
        {"credit Down under 税別入力", false, u"1", {{1, u"7"}}, 8, Qt::Key_Down, 9, ""},
        {"credit tax Enter", false, u"1", {{1, u"7"}}, 9, Qt::Key_Return, 10, ""},
        {"credit tax Left", false, u"1", {{1, u"7"}}, 9, Qt::Key_Left, 1, ""},
        {"credit Enter", false, u"", {{1, u"7"}}, 8, Qt::Key_Return, 10, ""},
        {"description number Enter", false, u"", {{1, u"7"}}, 10, Qt::Key_Return, 18, ""},
        {"date Up", false, u"", {}, 11, Qt::Key_Up, 11, "MovePrevious"},
        {"Tab moves nothing", false, u"", {{1, u"7"}}, 3, Qt::Key_Tab, 3, ""},
        {"Tab in the date moves nothing", false, u"", {}, 11, Qt::Key_Tab, 11, ""},
    };
    for (const Walk& w : walks) {
        // Starts on the second of three lines, so that both MoveNext and MovePrevious have a line
        // to go to.
        open({.departments = w.departments}, {{}, {}, {}}, 2);
        for (const auto& [index, code] : w.typed) typeInto(index, QString::fromUtf16(code));
        // Has to follow the typing: an account code brings its own tax defaults, which would
        // replace a treatment written earlier.
        row().setMember(u"借方税処理"_qs, vb::Variant(QString::fromUtf16(w.treatment)));
        // The return type is spelled out because the branches yield pointers to different widget
        // classes, from which the lambda could not deduce a common one.
        auto part = [this](int code) -> QWidget* {
            if (code == 11) return row().ControlHizuke1();
            if (code == 18) return row().MLTB摘要();
            return row().SuperTB1(code);
        };
        if (w.from == 11)
            row().dfSetFocusHizuke();
        else if (w.from == 9)
            row().sfSetFocus(vb::Variant(-28));
        else
            box(w.from)->setFocus();
        // With the caret at the start there is no character left to step over, so Left has to
        // leave the box instead of moving inside the text.
        if (w.key == Qt::Key_Left && w.from != 11) box(w.from)->home(false);
        // Drops whatever opening, typing and focusing logged, so that only the key under test
        // counts.
        events.clear();
        press(w.key);
        EXPECT_TRUE(hasFocus(part(w.to))) << w.name << ": " << focused()->metaObject()->className();
        // Joining the matches also catches a doubled move: two steps would read MoveNext,MoveNext
        // and fail against MoveNext.
        const QStringList moves = events.filter(u"Move"_qs);
        EXPECT_EQ(moves.join(u","_qs).toStdString(), std::string(w.event)) << w.name;
        // Focus alone is not enough for the two tax boxes; they must also accept typing once the
        // cursor gets there.
        if (w.to == 4 || w.to == 9) {
            EXPECT_FALSE(row().SuperTB1(w.to)->Locked()) << w.name;
        }
    }
}

// The same click on box 4 is tried under both treatments: with 2 the cursor ends up in box 3, with
// 1 it stays in box 4.
TEST_F(LedgerLine, TheDebitTaxTakesTheCursorOnlyUnderTaxTypedByHand) {
    open({.departments = false}, {{}});
    row().setMember(u"借方税処理"_qs, vb::Variant(u"2"_qs));
    QTest::mouseClick(box(4), Qt::LeftButton);
    EXPECT_EQ(focused(), box(3));
    row().setMember(u"借方税処理"_qs, vb::Variant(u"1"_qs));
    QTest::mouseClick(box(4), Qt::LeftButton);
    EXPECT_EQ(focused(), box(4));
}

TEST_F(LedgerLine, EnterInTheLastDescriptionAppendsALineThatStartsAtItsDate) {
    open({.departments = false}, {{}, {.date = u"2024/05/20", .mainAccount = u"7"}}, 2);
    row().sfSetFocus(vb::Variant(18));
    press(Qt::Key_Return);
    EXPECT_EQ(events, QStringList({u"MoveNext"_qs}));
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(position(), 3);
    EXPECT_TRUE(hasFocus(row().ControlHizuke1()));
    EXPECT_EQ(row().ControlHizuke1()->MyDate(), u"2024/05/20"_qs);
    EXPECT_EQ(vb::CStr(rs->value(u"既存データ"_qs)), u"2"_qs);
    // Both sides are turned into date serials, so the comparison does not hang on how the record
    // formats the date.
    EXPECT_EQ(vb::CDate(rs->value(u"日付"_qs)).asDateSerial(),
              vb::Variant::date(QDate(2024, 5, 20)).asDateSerial());
    EXPECT_TRUE(row().Shape1()->isHidden());
}

TEST_F(LedgerLine, DownInAMiddleDescriptionKeepsTheColumn) {
    open({.departments = false}, {{.mainAccount = u"7"}, {.mainAccount = u"7"}, {}}, 1);
    row().sfSetFocus(vb::Variant(18));
    press(Qt::Key_Down);
    EXPECT_EQ(position(), 2);
    EXPECT_TRUE(hasFocus(row().MLTB摘要()));
    press(Qt::Key_Up);  // the caret stands at the start of the empty text: back to line 1
    EXPECT_EQ(position(), 1);
    EXPECT_TRUE(hasFocus(row().MLTB摘要()));
}

// The row only reports the wish to move a line: the three requests are logged in key order, from
// an amount box as well as from the description, while the position stays at 2.
TEST_F(LedgerLine, ShiftArrowsAskToMoveTheLineAndAClickBesideTheFieldsIsRelayed) {
    open({.departments = false}, {{.mainAccount = u"7"}, {.mainAccount = u"7"}}, 2);
    box(3)->setFocus();
    press(Qt::Key_Up, Qt::ShiftModifier);
    press(Qt::Key_Down, Qt::ShiftModifier);
    row().sfSetFocus(vb::Variant(18));
    press(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(events.filter(u"行移動"_qs),
              QStringList({u"上に行移動"_qs, u"下に行移動"_qs, u"上に行移動"_qs}));
    EXPECT_EQ(position(), 2);
    EXPECT_TRUE(hasFocus(row().MLTB摘要()));
    events.clear();
    // Two pixels in from the lower right corner lies outside the entry fields, so the click
    // reaches the row itself and must be logged exactly once.
    QTest::mouseClick(&row(), Qt::LeftButton, Qt::NoModifier, QPoint(row().width() - 2, row().height() - 2));
    EXPECT_EQ(events, QStringList({u"Click"_qs}));
}

// ---- Account check ----------------------------------------------------------------------------

struct Check {
    const char* name;
    bool departments;
    std::vector<std::pair<int, const char16_t*>> typed;
    std::vector<std::pair<const char16_t*, const char16_t*>> written;  // bound writes after typing
    // 0 means the entry fits, 1 points to the department, 2 to the main account and 3 to the
    // sub-account. The box that gets the focus is this number less one, so 3 leads to box 2.
    int retVal;
    int focused;  // the box focused by Enter in the main account, -1 none of the three
    // Turns to -22 in the case where the entry fits and the account has no sub-accounts; the other
    // cases expect 22.
    const char16_t* subTag;
};

TEST_F(LedgerLine, AccountCheck) {
    const Check checks[] = {
        {"all empty", true, {}, {}, 0, -1, u"22"},
        {"department and account fit, account without sub-accounts",
         true,
         {{0, u"1"}, {1, u"7"}},
         {},
         0,
         -1,
         u"-22"},
        {"account typed without a department (mend)", true, {{1, u"7"}}, {}, 1, 0, u"22"},
        {"department unknown", true, {{0, u"1"}, {1, u"7"}}, {{u"借方部門ID", u"999"}}, 1, 0, u"22"},
        {"sub-account without main account", false, {}, {{u"借方副科目ID", u"9001"}}, 2, 1, u"22"},
        {"main account named by no entry",
         true,
         {{0, u"1"}, {1, u"7"}},
         {{u"借方部門の順番", u"2"}},
         2,
         1,
         u"22"},
        {"sub-account required", false, {{1, u"5"}}, {}, 3, 2, u"22"},
        {"sub-account not allowed", false, {{1, u"7"}}, {{u"借方副科目ID", u"9001"}}, 3, 2, u"22"},
        {"sub-account given", false, {{1, u"5"}, {2, u"1"}}, {}, 0, -1, u"22"},
    };
    for (const Check& c : checks) {
        open({.departments = c.departments}, {{}});
        for (const auto& [index, code] : c.typed) typeInto(index, QString::fromUtf16(code));
        // Bound writes are not looked up, so they can build combinations that typing would clear,
        // such as sub-account 9001 under account 7, which has none.
        for (const auto& [name, value] : c.written)
            row().setMember(QString::fromUtf16(name), vb::Variant(QString::fromUtf16(value)));
        vb::Variant retVal = false;
        EXPECT_EQ(row().sfInspect_SuperTB1借方(retVal), QString()) << c.name;
        EXPECT_EQ(vb::CInt(retVal), c.retVal) << c.name;
        EXPECT_EQ(row().SuperTB1(2)->tag(), QString::fromUtf16(c.subTag)) << c.name;
        // Enter is pressed in the debit amount, which normally leads on to box 8; a failed check
        // must pull the cursor back to the box at fault instead.
        box(3)->setFocus();
        press(Qt::Key_Return);
        // For -1 the focus is not compared here; the keyboard walk covers where Enter goes from a
        // line that fits.
        if (c.focused >= 0) {
            EXPECT_EQ(focused(), box(c.focused)) << c.name;
        }
    }
    open({}, {{}});
    // The value passed in matters on the debit side. On this empty line False would come back as
    // 0, but True comes back as True, and the tag is only put back from -22 to 22. The credit
    // side, given True, still answers 0.
    vb::Variant skip = true;
    row().SuperTB1(2)->setTag(u"-22"_qs);
    EXPECT_EQ(row().sfInspect_SuperTB1借方(skip), QString());
    EXPECT_TRUE(vb::CBool(skip));
    EXPECT_EQ(row().SuperTB1(2)->tag(), u"22"_qs);
    vb::Variant credit = true;
    EXPECT_EQ(row().sfInspect_SuperTB1貸方(credit), QString());
    EXPECT_EQ(vb::CInt(credit), 0);
}

// ---- Move gate ----------------------------------------------------------------------------------

TEST_F(LedgerLine, MoveGate) {
    open({.departments = false}, {{}, {.mainAccount = u"7"}});
    vb::Variant retVal;
    // A new line without main account stays; the cursor goes back into the field.
    box(3)->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(position(), 1);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(focused(), box(3));
    // A refusal for a missing main account is silent: the answer is empty and only the False in
    // retVal tells that nothing moved.
    EXPECT_EQ(row().sfInspect_スクロール(u"MoveNext"_qs, retVal), QString());
    EXPECT_FALSE(vb::CBool(retVal));
    // An empty date answers 日付エラー and moves nothing.
    typeInto(1, u"7"_qs);
    // The account was filled just before, so the empty date is the only thing left to stop the
    // move.
    row().ControlHizuke1()->Set白紙();
    // Raised before the call so that the False expected below shows the failed move took it down
    // again.
    CDRCTSetCol::instance().Set帳面入力AddNew(true);
    EXPECT_EQ(row().sfInspect_スクロール(u"MoveNext"_qs, retVal), u"日付エラー"_qs);
    EXPECT_TRUE(vb::CBool(retVal));
    EXPECT_FALSE(gDR帳面入力AddNew);
    EXPECT_EQ(position(), 1);
    // Past the last line: appended with the date carried.
    row().日付(vb::Variant(u"2024/06/30"_qs));
    EXPECT_EQ(row().sfInspect_スクロール(u"MoveNext"_qs, retVal), QString());
    EXPECT_EQ(position(), 2);
    EXPECT_EQ(row().sfInspect_スクロール(u"MoveNext"_qs, retVal), u"NewLine"_qs);
    EXPECT_EQ(position(), 3);
    EXPECT_EQ(holder(8), u"2"_qs);
    EXPECT_EQ(field(u"既存データ"_qs), u"2"_qs);
    EXPECT_EQ(row().ControlHizuke1()->MyDate(), u"2024/04/01"_qs);
    EXPECT_EQ(row().sfInspect_スクロール(u"MovePrevious"_qs, retVal), QString());
    EXPECT_EQ(position(), 2);
}

// Counterpart to the first step of MoveGate: there an empty main account holds the cursor on a new
// line, here existing = 1 lets Down through.
TEST_F(LedgerLine, ALoadedCompoundLineLetsTheCursorDown) {
    // Loaded lines of a compound entry have no counter account; the lines below stay reachable.
    open({}, {{.existing = u"1"}, {.existing = u"1", .mainAccount = u"7"}});
    row().dfSetFocusHizuke();
    press(Qt::Key_Down);
    EXPECT_EQ(position(), 2);
    EXPECT_EQ(events, QStringList({u"MoveNext"_qs}));
}

// ---- Look-ups ---------------------------------------------------------------------------------

// The largest amount the boxes take and the tax 10 % included in it, 99,999,999,999 × 10 / 110 =
// 9,090,909,090.9 cut to 9,090,909,090: both figures show whole in their boxes.
TEST_F(LedgerLine, TheLargestAmountAndItsTaxShowWhole) {
    open({}, {{.date = u"2024/04/01"}});
    typeInto(0, u"1"_qs);
    typeInto(1, u"5"_qs);
    // A line has one amount: each side in turn.
    for (int amount : {3, 8}) {
        typeInto(amount, u"99999999999"_qs);
        // The thousands separators are expected once the box has lost the focus, and the pending
        // events are processed so that the display is settled before it is read.
        outside->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(box(amount)->displayText(), u"99,999,999,999"_qs) << "box " << amount;
        EXPECT_TRUE(showsWhole(box(amount))) << "box " << amount;
        if (amount == 3) {
            row().setMember(u"借方税金額"_qs, vb::Variant(u"9090909090"_qs));
            EXPECT_EQ(box(4)->displayText(), u"9090909090"_qs);  // a plain number box
            EXPECT_TRUE(showsWhole(box(4)));
        }
        savePng(u"DR帳面入力_最大金額_"_qs + QString::number(amount));
    }
}

TEST_F(LedgerLine, AnAccountCodeFillsItsTaxDefaultsOnTheLinesDate) {
    open({}, {{.date = u"2024/04/01"}});
    typeInto(0, u"1"_qs);
    EXPECT_EQ(holder(1), u"101"_qs);
    EXPECT_EQ(cell(3), u"本社"_qs);
    // Filled beforehand so that the empty box 2 expected below proves that typing a main account
    // clears the old sub-account code.
    row().setMember(u"借方副科目のコード"_qs, vb::Variant(u"3"_qs));
    typeInto(1, u"5"_qs);
    EXPECT_EQ(cell(4), u"仕入高"_qs);
    EXPECT_EQ(holder(2), u"501"_qs);
    EXPECT_EQ(holder(4), u"31"_qs);
    EXPECT_EQ(cell(6), u"課税仕入"_qs);
    EXPECT_EQ(cell(7), u"10"_qs);  // the newest rate row in force
    EXPECT_EQ(holder(5), u"3"_qs);
    EXPECT_EQ(cell(8), u"税込自動"_qs);
    EXPECT_EQ(holder(6), u"1"_qs);
    EXPECT_EQ(cell(9), u"切捨"_qs);
    EXPECT_EQ(holder(14), u"3"_qs);
    EXPECT_EQ(cell(19), u"小"_qs);
    EXPECT_EQ(text(2), QString());
    EXPECT_EQ(field(u"借方主科目ID"_qs), u"501"_qs);
    EXPECT_EQ(field(u"借方税率"_qs), u"10"_qs);
    // A sub-account can bring its own tax category: code 1 replaces 課税仕入, set by the account, with
    // 課税仕入10.
    typeInto(2, u"1"_qs);
    EXPECT_EQ(cell(5), u"仕入A"_qs);
    EXPECT_EQ(cell(6), u"課税仕入10"_qs);
    EXPECT_EQ(cell(19), u"サ"_qs);
    typeInto(2, u"2"_qs);  // another account's code: the account's tax stays
    // Code 2 does not belong to account 5, so name and id are emptied. The category keeps its last
    // value, 課税仕入10 from code 1, and does not go back to 課税仕入.
    EXPECT_EQ(cell(5), QString());
    EXPECT_EQ(holder(3), QString());
    EXPECT_EQ(cell(6), u"課税仕入10"_qs);
    typeInto(1, u"55"_qs);  // unknown: emptied without a message
    EXPECT_EQ(cell(4), QString());
    EXPECT_EQ(cell(6), QString());
    EXPECT_EQ(holder(5), QString());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LedgerLine, RateOnTheLinesDate) {
    // The rate follows the line's date, not today's. For account 5 the last day of September 2019
    // still gives 8 and the first of October gives 10, so the starting day belongs to the new
    // rate.
    const struct {
        const char16_t* account;
        const char16_t* date;
        const char16_t* rate;
    } cases[] = {
        {u"5", u"2019/09/30", u"8"}, {u"5", u"2019/10/01", u"10"}, {u"5", u"2010/01/01", u"8"},
        {u"8", u"2024/04/01", u"8"}, {u"8", u"2019/09/30", u"5"},  {u"9", u"2024/04/01", u"3"},
        {u"7", u"2024/04/01", u"0"},
    };
    for (const auto& c : cases) {
        open({.departments = false}, {{.date = c.date}});
        typeInto(1, QString::fromUtf16(c.account));
        EXPECT_EQ(cell(7), QString::fromUtf16(c.rate))
            << QString::fromUtf16(c.account).toStdString() << " " << QString::fromUtf16(c.date).toStdString();
    }
}

// Account 6 points to a category that no longer exists. The name stays empty and the rate becomes
// 0, yet the treatment that follows is still filled, so the gap neither stops the look-up nor
// raises a message.
TEST_F(LedgerLine, ADeletedTaxCategoryIsWrittenEmptyAndTheRuleFinishes) {
    open({.departments = false}, {{}});
    typeInto(1, u"6"_qs);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u"|"_qs).toStdString();
    EXPECT_EQ(cell(4), u"null科目"_qs);
    EXPECT_EQ(cell(6), QString());
    EXPECT_EQ(cell(7), u"0"_qs);
    EXPECT_EQ(cell(8), u"税別自動"_qs);
    EXPECT_EQ(field(u"借方主科目の順番"_qs), u"6"_qs);
}

TEST_F(LedgerLine, ADepartmentChangeEmptiesTheAccountAndTax) {
    open({}, {{}});
    typeInto(0, u"1"_qs);
    typeInto(1, u"5"_qs);
    typeInto(2, u"1"_qs);
    // Stops the test here if the sub-account was never filled, since the checks for empty cells
    // below would then pass without proving anything.
    ASSERT_EQ(cell(5), u"仕入A"_qs);
    typeInto(0, u"2"_qs);
    EXPECT_EQ(cell(3), u"支店"_qs);
    EXPECT_EQ(holder(1), u"102"_qs);
    for (int i : {1, 2}) EXPECT_EQ(text(i), QString()) << i;
    for (int i : {4, 5, 6, 7, 8, 9, 19}) EXPECT_EQ(cell(i), QString()) << i;
    for (int i : {2, 3, 4, 5, 6, 14}) EXPECT_EQ(holder(i), QString()) << i;
    // The box shows an empty text, but the record must hold Null and not an empty string.
    EXPECT_EQ(field(u"借方主科目の順番"_qs), u"Null"_qs);
}

TEST_F(LedgerLine, BoundCodesAreNotLookedUpTheSameCodeTypedIs) {
    open({.departments = false}, {{}});
    row().setMember(u"借方主科目名"_qs, vb::Variant(u"記録の名"_qs));
    // The blanks around the 5 are trimmed for display, and the name written just before survives
    // because a bound code starts no look-up.
    row().setMember(u"借方主科目の順番"_qs, vb::Variant(u" 5 "_qs));
    EXPECT_EQ(text(1), u"5"_qs);
    EXPECT_EQ(cell(4), u"記録の名"_qs);
    // The box already shows 5, so the text does not change; typing it must still run the look-up
    // and replace the recorded name with the account's own.
    typeInto(1, u"5"_qs);
    EXPECT_EQ(cell(4), u"仕入高"_qs);
}

}  // namespace
