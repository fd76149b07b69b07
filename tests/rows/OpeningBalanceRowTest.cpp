/*
 * Drives one row type inside a live repeater and checks its focus moves, its row-change requests
 * and what it writes to the recordset. The fixture loads four records through RowHost::load, whose
 * relay handlers note a request in events and then move rs if there is a neighbour. Tests pick a
 * record, focus the amount box or the in-use field, send keys and compare the outcome. Leaving the
 * row raises requests too, so events has to be cleared between preparing moves and the step under
 * test.
 */
#include <QAbstractItemView>
#include <QApplication>

#include "RowHost.h"
#include "controls/supertb/SuperTB.h"
#include "rows/DR残高の登録明細.h"
#include "rows/settings/CDRCTSetCol.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Currency.h"

namespace {

vb::Variant s(const char16_t* text) { return vb::Variant(QString::fromUtf16(text)); }

// The opening-balance screen: four sub-accounts, Enabled 1, 5 (no such code), 2 and blank.
class OpeningBalanceRow : public RowHost {
protected:
    // The base SetUp comes first because load needs the form and repeater it builds. Values are
    // matched to fields by position, so both lists must keep the same order.
    void SetUp() override {
        RowHost::SetUp();
        const QString n = QStringLiteral("#######");
        load(QStringLiteral("Belmoro.DR残高の登録明細"),
             {{QStringLiteral("順番"), ado::adInteger, n},
              {QStringLiteral("コード"), ado::adInteger, n},
              {QStringLiteral("副科目名"), ado::adVarWChar, {}},
              {QStringLiteral("期首残高"), ado::adCurrency, QStringLiteral("###,###,##0")},
              {QStringLiteral("Enabled"), ado::adInteger, n}},
             {{1, 101, s(u"普通預金Ａ銀行"), vb::Currency::fromWhole(1250000), 1},
              {2, 102, s(u"普通預金Ｂ銀行"), vb::Currency::fromWhole(0), 5},
              {3, 103, s(u"定期預金"), vb::Currency::fromWhole(-300), 2},
              {4, 104, s(u"別段預金"), vb::Variant::null(), vb::Variant::null()}});
    }
    DR残高の登録明細& row() const { return live<DR残高の登録明細>(); }
    QLineEdit* amount() const { return row().SuperTB1()->Text1(); }
    // Takes a one-based record number. move is relative to the current record, hence the start
    // from the first: record 3 is moveFirst and then move(2).
    void goTo(int record) {
        rs->moveFirst();
        if (record > 1) rs->move(record - 1);
        QCoreApplication::processEvents();
    }
    // Focus is given to the text box; once the pending events have run, the drop-down holds it.
    void enterInUse() {
        row().Text1()->setFocus();
        QCoreApplication::processEvents();
    }
};

TEST_F(OpeningBalanceRow, KeyTable) {
    const struct {
        const char* name;
        int from;    // record
        bool inUse;  // start in the in-use field, else in the amount field
        Qt::Key key;
        QStringList requests;
        int to;           // record afterwards
        bool landsInUse;  // focus in the drop-down, else in the amount field
    } cases[] = {
        {"Left in the in-use field", 2, true, Qt::Key_Left, {}, 2, false},
        {"Right in the in-use field", 2, true, Qt::Key_Right, {"MoveNext"}, 3, false},
        {"Enter in the in-use field", 2, true, Qt::Key_Return, {"MoveNext"}, 3, false},
        {"Down in the in-use field", 2, true, Qt::Key_Down, {"MoveNext"}, 3, true},
        {"Up in the in-use field", 3, true, Qt::Key_Up, {"MovePrevious"}, 2, true},
        {"Enter in the amount field", 2, false, Qt::Key_Return, {}, 2, true},
        {"Down in the amount field", 2, false, Qt::Key_Down, {"MoveNext"}, 3, false},
        {"Up in the amount field", 3, false, Qt::Key_Up, {"MovePrevious"}, 2, false},
        {"Up in the first row", 1, false, Qt::Key_Up, {"MovePrevious"}, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        outside->setFocus();
        goTo(c.from);
        if (c.inUse) {
            enterInUse();
        } else {
            amount()->setFocus();
            amount()->end(false);
        }
        // Leaving the row for the outside box may have logged requests already; only those raised
        // by the key count.
        events.clear();
        key(focused(), c.key);
        EXPECT_EQ(events, c.requests);
        // The first-row case expects a logged MovePrevious yet position 1, because the handler
        // logs before it checks for an earlier record.
        EXPECT_EQ(position(), c.to);
        EXPECT_EQ(focused(), c.landsInUse ? static_cast<QWidget*>(row().Combo1()) : amount());
    }
}

TEST_F(OpeningBalanceRow, OtherKeysInTheClosedDropDownDoNothingAndAltDownOpensIt) {
    goTo(2);
    enterInUse();
    forms::ComboBox* list = row().Combo1();
    ASSERT_EQ(focused(), list);
    // Record 2 holds code 5, which the list shows as index 1; these keys must leave that index
    // alone.
    for (Qt::Key k : {Qt::Key_Home, Qt::Key_PageDown, Qt::Key_Space, Qt::Key_A, Qt::Key_Escape}) {
        key(list, k);
        EXPECT_EQ(focused(), list) << int(k);
        EXPECT_EQ(list->listIndex(), 1) << int(k);
    }
    EXPECT_TRUE(events.isEmpty());
    key(list, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(list->view()->isVisible());
    // These keys go to the popup view: Up goes from index 1 to index 0 and Return accepts it,
    // without a row move being requested.
    QTest::keyClick(list->view(), Qt::Key_Up);
    QTest::keyClick(list->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(events.isEmpty());
    key(list, Qt::Key_Left);  // leaving the list writes the choice back
    EXPECT_EQ(field(QStringLiteral("Enabled")), QStringLiteral("1"));
    EXPECT_EQ(row().Text1()->text(), QStringLiteral("使用"));
}

// A plain leave from the first row logs MoveNext and MovePrevious; after an Up that found no
// earlier record, leaving adds nothing.
TEST_F(OpeningBalanceRow, UpInTheFirstRowAsksOnceAndLeavingThenMovesNothing) {
    amount()->setFocus();
    key(amount(), Qt::Key_Up);
    EXPECT_EQ(events, QStringList{QStringLiteral("MovePrevious")});
    EXPECT_EQ(focused(), amount());
    outside->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(events, QStringList{QStringLiteral("MovePrevious")});
}

TEST_F(OpeningBalanceRow, LeavingTheRowMovesAwayAndBack) {
    amount()->setFocus();
    outside->setFocus();  // first row: next, then back
    QCoreApplication::processEvents();
    EXPECT_EQ(events, (QStringList{QStringLiteral("MoveNext"), QStringLiteral("MovePrevious")}));
    EXPECT_EQ(position(), 1);

    events.clear();
    // The round trip ended on record 1, so this relative move gives record 2, which has neighbours
    // on both sides.
    rs->move(1);
    amount()->setFocus();
    outside->setFocus();  // a middle row: previous, then next
    QCoreApplication::processEvents();
    EXPECT_EQ(events, (QStringList{QStringLiteral("MovePrevious"), QStringLiteral("MoveNext")}));
    EXPECT_EQ(position(), 2);
}

TEST_F(OpeningBalanceRow, InUseCodesAndTheirTexts) {
    const char16_t* shown[] = {u"使用", u"", u"不使用", u""};
    // Codes 1 and 2 have a text, 5 and null show none. The loop ends on record 4, the blank code
    // the steps after it rely on.
    for (int record = 0; record < 4; ++record) {
        goTo(record + 1);
        EXPECT_EQ(row().Text1()->text(), QString::fromUtf16(shown[record])) << record;
    }
    // Entering and leaving the in-use field of a blank code chooses and stores 2.
    enterInUse();
    EXPECT_EQ(row().Combo1()->listIndex(), 1);
    savePng(QStringLiteral("DR残高の登録明細_drop"));
    key(row().Combo1(), Qt::Key_Left);
    EXPECT_EQ(field(QStringLiteral("Enabled")), QStringLiteral("2"));
    EXPECT_EQ(row().Text1()->text(), QStringLiteral("不使用"));
    EXPECT_FALSE(row().Combo1()->isVisible());
    savePng(QStringLiteral("DR残高の登録明細"));
}

// The lock reaches the amount box and the list but not Text1, so the in-use field can still be
// entered. An unlocked row would store 2 for the blank code and hide the list on leaving; here the
// field stays null and the list visible.
TEST_F(OpeningBalanceRow, ALockedRowStillShowsTheDropDownAndWritesNothingBack) {
    forms::Control::Args args{true};
    EXPECT_EQ(vb::CStr(row().callMember(QStringLiteral("sfLocked"), args)), QString());
    EXPECT_TRUE(row().SuperTB1()->Locked());
    EXPECT_TRUE(row().Combo1()->locked());
    EXPECT_FALSE(row().Text1()->isReadOnly());
    goTo(4);  // blank code
    enterInUse();
    EXPECT_TRUE(row().Combo1()->isVisible());
    EXPECT_EQ(focused(), row().Combo1());
    key(row().Combo1(), Qt::Key_Left);
    EXPECT_EQ(focused(), amount());
    EXPECT_TRUE(row().Combo1()->isVisible());
    EXPECT_EQ(field(QStringLiteral("Enabled")), QStringLiteral("Null"));
}

// Both rows are read after the setting is back to false, so the 8 of the first shows its type was
// fixed at construction.
TEST_F(OpeningBalanceRow, DecimalsFollowTheSettingAtCreation) {
    CDRCTSetCol::instance().Setドル表示(true);
    DR残高の登録明細 dollars;
    CDRCTSetCol::instance().Setドル表示(false);
    DR残高の登録明細 yen;
    EXPECT_EQ(dollars.SuperTB1()->FieldType(), 8);
    EXPECT_EQ(yen.SuperTB1()->FieldType(), 6);
}

TEST_F(OpeningBalanceRow, AmountTypedReachesTheFieldAndTheInputMethodIsOffWhileEditing) {
    row().Form状態(vb::Variant(int16_t(2)));
    // Another mode is set first, so that finding オフ after typing proves it was switched.
    row().SuperTB1()->IMEMode(lumeno::全角ひらがな);
    type(amount(), QStringLiteral("-2500"));
    EXPECT_EQ(row().SuperTB1()->IMEMode(), lumeno::オフ);
    EXPECT_EQ(field(QStringLiteral("期首残高")), QStringLiteral("-2500"));
    // The amount stands against the right edge of its box.
    const auto [first, last] = inkColumns(amount());
    // In a box 100 pixels wide the last dark column must be 90 or more and the first beyond 50, so
    // a centred text fails.
    EXPECT_GE(last, amount()->width() - 10);
    EXPECT_GT(first, amount()->width() / 2);
}

}  // namespace
