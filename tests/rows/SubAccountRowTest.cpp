/*
 * Drives one sub-account row through key presses, clicks and focus changes, and checks the
 * messages it raises, the recordset fields it writes and where the focus lands. Each test starts
 * with loadLines, which supplies three lines and fills the row's lists. When a code is left, the
 * row raises コードの重複検証; answer then searches the lines and hands its verdict back through the
 * shared CDRCTSetCol instance, because the handler itself returns nothing. The last tests measure
 * text and list geometry instead of behaviour.
 */
#include <QApplication>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <cstdlib>

#include "RowHost.h"
#include "controls/supertb/SuperTB.h"
#include "rows/DR勘定科目明細.h"
#include "rows/settings/CDRCTSetCol.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"

namespace {

const QString kProgId = QStringLiteral("Belmoro.DR勘定科目明細");

vb::Variant s(const char16_t* text) { return vb::Variant(QString::fromUtf16(text)); }

// The chart-of-accounts host: the row's lists come from its tax categories, and it answers the
// duplicate question from its lines unless told to stay silent.
class SubAccountRow : public RowHost {
protected:
    // With answers false the signal stays unconnected, so no verdict is ever set for the row.
    void loadLines(bool answers = true) {
        taxCategories = makeRecords(
            {{QStringLiteral("ID"), ado::adInteger, {}}, {QStringLiteral("税区分名"), ado::adVarWChar, {}}},
            {{1, s(u"課税売上")}, {2, s(u"課税仕入")}, {3, s(u"対象外")}});
        // Assigned before load is called, so that the lists and the connection are in place once
        // the row is live. The flag is copied because the handler is kept in a member beyond this
        // scope.
        onLoaded = [this, answers] {
            DR勘定科目明細& row = live<DR勘定科目明細>();
            Args args{vb::Variant(taxCategories)};
            // An empty result means the lists were filled; a failure comes back as text.
            EXPECT_EQ(vb::CStr(row.callMember(QStringLiteral("sfSetRstCombo"), args)), QString());
            if (answers)
                row.relay().コードの重複検証.connect(
                    [this](int32_t& code, int16_t& order) { answer(code, order); });
        };
        const QString n = QStringLiteral("#######");
        load(kProgId,
             {{QStringLiteral("順番"), ado::adInteger, n},
              {QStringLiteral("コード"), ado::adInteger, n},
              {QStringLiteral("副科目名"), ado::adVarWChar, {}},
              {QStringLiteral("借方税区分"), ado::adInteger, n},
              {QStringLiteral("借方税区分名"), ado::adVarWChar, {}},
              {QStringLiteral("貸方税区分"), ado::adInteger, n},
              {QStringLiteral("貸方税区分名"), ado::adVarWChar, {}},
              {QStringLiteral("税処理"), ado::adInteger, n},
              {QStringLiteral("端数計算"), ado::adInteger, n},
              {QStringLiteral("事業区分"), ado::adInteger, n}},
             {{1, 5, s(u"普通預金"), 1, s(u"課税売上"), 2, s(u"課税仕入"), 1, 1, 2},
              {2, 6, s(u"当座預金"), 1, s(u"課税売上"), 2, s(u"課税仕入"), 2, 2, 3},
              {3, 7, vb::Variant(), 1, s(u"課税売上"), 2, s(u"課税仕入"), 3, 3, 1}});
    }

    void answer(int32_t code, int16_t order) {
        events << QStringLiteral("コードの重複検証 %1 %2").arg(code).arg(order);
        // The search walks a clone so that the recordset the row is bound to stays on its current
        // line.
        auto copy = rs->clone();
        bool duplicate = false;
        for (copy->moveFirst(); !copy->eof(); copy->moveNext()) {
            // A Null code counts as 0, so it clashes with a 0 asked for another line.
            const vb::Variant other = copy->value(QStringLiteral("コード"));
            duplicate = duplicate || ((other.isNull() ? 0 : vb::CLng(other)) == code &&
                                      vb::CInt(copy->value(QStringLiteral("順番"))) != order);
        }
        // The flag means that the code passed, hence the negation: true for a free code, false for
        // a duplicate.
        CDRCTSetCol::instance().Setコードの重複検証結果(!duplicate);
    }

    using Args = forms::Control::Args;
    DR勘定科目明細& row() const { return live<DR勘定科目明細>(); }
    QLineEdit* codeBox() const { return row().SuperTB1(0)->Text1(); }
    QLineEdit* nameBox() const { return row().SuperTB1(1)->Text1(); }

    // Kept as a member because a test deletes a record from the recordset the row's lists were
    // filled from.
    std::shared_ptr<ado::Recordset> taxCategories;
};

// A refused code holds the focus but is not rolled back: the field already has the 5. Typing a
// free code afterwards lets Return move on to the name.
TEST_F(SubAccountRow, ACodeOfAnotherLineIsRefusedWithTheFocusBackInTheCode) {
    loadLines();
    rs->moveNext();  // line 2, code 6
    type(codeBox(), QStringLiteral("5"));
    key(codeBox(), Qt::Key_Return);
    EXPECT_EQ(messages, QStringList{QStringLiteral("コード5 が重複しています")});
    EXPECT_EQ(focused(), codeBox());
    EXPECT_EQ(field(QStringLiteral("コード")), QStringLiteral("5"));  // kept as typed

    // Messages accumulate, so the first refusal must go before the second attempt can be checked
    // for silence.
    messages.clear();
    type(codeBox(), QStringLiteral("8"));
    key(codeBox(), Qt::Key_Return);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(focused(), nameBox());
    EXPECT_TRUE(events.contains(QStringLiteral("コードの重複検証 8 2")));
    savePng(QStringLiteral("DR勘定科目明細"));
}

// The box is left by moving the focus, not by a key, and the question still goes out, with 0 for
// the empty text and 1 for the line's 順番. No line holds code 0, so no message follows.
TEST_F(SubAccountRow, AnEmptyCodeIsAskedAboutAsZeroWhenTheBoxIsLeft) {
    loadLines();
    type(codeBox(), QString());
    outside->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(events.contains(QStringLiteral("コードの重複検証 0 1")));
    EXPECT_TRUE(messages.isEmpty());
}

// No line has code 9, so the refusal comes purely from the absent answer. The verdict lives in a
// shared instance, so a pass left there by an earlier test must not count.
TEST_F(SubAccountRow, AHostThatNeverAnswersMakesEveryCodeADuplicate) {
    loadLines(false);
    type(codeBox(), QStringLiteral("9"));
    key(codeBox(), Qt::Key_Return);
    EXPECT_EQ(messages, QStringList{QStringLiteral("コード9 が重複しています")});
    EXPECT_EQ(focused(), codeBox());
}

TEST_F(SubAccountRow, NameChecks) {
    loadLines();
    const QString reserved = QStringLiteral("副科目名　%1 は、システム予約語です");
    const QString characters =
        QStringLiteral("副科目名には、コーテーション、ダブルコーテーション、カンマ、空白は使えません");
    // An empty message stands for an accepted name. The names with a space inside 未定 also break
    // the character rule, yet give the reserved-word message, so that check takes precedence.
    const struct {
        const char16_t* name;
        QString message;
    } cases[] = {
        {u"未 定", reserved.arg(QStringLiteral("未 定"))},
        {u"未　定", reserved.arg(QStringLiteral("未　定"))},
        {u"未定口座", {}},
        {u"A\u201CB", {}},
        {u"A\u2018B", {}},
        {u"A\u201DB", characters},
        {u"A\u2019B", characters},
        {u"A\uFF0CB", characters},
        {u"A\u3000B", characters},
        {u"A,B", characters},
        {u"", {}},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        messages.clear();
        row().SuperTB1(1)->Text(name);
        // An accepted name sends the focus onward, so each round has to bring it back before
        // pressing Return.
        nameBox()->setFocus();
        key(nameBox(), Qt::Key_Return);
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(focused() == nameBox(), !c.message.isEmpty());
    }
}

TEST_F(SubAccountRow, BusinessKindZeroAndOneShowUndecidedSevenLeavesTheText) {
    loadLines();
    // The order matters, as all steps act on the same row: 7 must follow 3 to show that 小売業 is
    // left standing, and 0 and 1 each follow another text so that 未確定 is a visible change.
    const struct {
        const char16_t* code;
        const char16_t* shown;
    } steps[] = {{u"3", u"小売業"}, {u"0", u"未確定"}, {u"6", u"サービス業等"}, {u"1", u"未確定"},
                 {u"3", u"小売業"}, {u"7", u"小売業"}, {u"", u"未確定"}};
    for (const auto& step : steps) {
        row().setMember(QStringLiteral("事業区分"), s(step.code));
        EXPECT_EQ(row().Text1(5)->text(), QString::fromUtf16(step.shown))
            << QString::fromUtf16(step.code).toStdString();
    }
}

TEST_F(SubAccountRow, AChosenTaxCategoryNoLongerInTheRecordsetEmptiesNameAndId) {
    loadLines();
    // Focusing the text opens the list lying over it, and the list takes the focus.
    row().Text1(1)->setFocus();
    QCoreApplication::processEvents();
    forms::ComboBox* debit = row().Combo1(0);
    ASSERT_TRUE(debit->isVisible());
    EXPECT_EQ(focused(), debit);
    EXPECT_EQ(debit->listIndex(), 0);  // ID 1 of the line

    // Find searches from the current record onward, so it starts from the first one.
    taxCategories->moveFirst();
    taxCategories->find(QStringLiteral("[ID] = 2"));
    taxCategories->deleteRecord();
    // The list was filled before the deletion and still offers the entry; the missing record only
    // shows when the list is left.
    debit->setListIndex(1);  // 課税仕入, ID 2
    key(debit, Qt::Key_Right);
    EXPECT_FALSE(debit->isVisible());
    EXPECT_EQ(row().Text1(1)->text(), QString());
    EXPECT_EQ(row().Label1(0)->text(), QString());
    // The ID becomes Null, while the name reads back as empty text.
    EXPECT_EQ(field(QStringLiteral("借方税区分")), QStringLiteral("Null"));
    EXPECT_EQ(field(QStringLiteral("借方税区分名")), QString());

    // A category still there is taken with its name.
    forms::ComboBox* credit = row().Combo1(1);
    EXPECT_EQ(focused(), credit);
    credit->setListIndex(2);
    key(credit, Qt::Key_Right);
    EXPECT_EQ(row().Text1(2)->text(), QStringLiteral("対象外"));
    EXPECT_EQ(field(QStringLiteral("貸方税区分")), QStringLiteral("3"));
}

// Only moving down is held back by the missing name; moving up from the same line works.
TEST_F(SubAccountRow, MoveNextIsRefusedSilentlyWhileAFieldIsEmpty) {
    loadLines();
    rs->move(2);  // line 3 has no name
    codeBox()->setFocus();
    key(codeBox(), Qt::Key_Down);
    EXPECT_FALSE(events.contains(QStringLiteral("MoveNext")));
    EXPECT_TRUE(messages.isEmpty());
    key(codeBox(), Qt::Key_Up);
    EXPECT_TRUE(events.contains(QStringLiteral("MovePrevious")));
    EXPECT_EQ(position(), 2);

    key(codeBox(), Qt::Key_Down, Qt::ShiftModifier);
    key(codeBox(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_TRUE(events.contains(QStringLiteral("下に行移動")));
    EXPECT_TRUE(events.contains(QStringLiteral("上に行移動")));
    key(codeBox(), Qt::Key_Down);
    EXPECT_EQ(position(), 3);
    // One MoveNext in the whole test: neither the refused press nor the shifted one raised it.
    EXPECT_EQ(events.filter(QStringLiteral("MoveNext")).size(), 1);
}

TEST_F(SubAccountRow, LeftAndRightInTheLists) {
    loadLines();
    row().Text1(1)->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(focused(), row().Combo1(0));
    // Right stops at the fifth list, while Left from the first list goes back to the name. Each
    // key goes to whatever holds the focus, so every step builds on the one before.
    const struct {
        Qt::Key key;
        QWidget* landsOn;
    } steps[] = {
        {Qt::Key_Right, row().Combo1(1)}, {Qt::Key_Right, row().Combo1(2)}, {Qt::Key_Right, row().Combo1(3)},
        {Qt::Key_Right, row().Combo1(4)}, {Qt::Key_Right, row().Combo1(4)}, {Qt::Key_Left, row().Combo1(3)},
        {Qt::Key_Left, row().Combo1(2)},  {Qt::Key_Left, row().Combo1(1)},  {Qt::Key_Left, row().Combo1(0)},
        {Qt::Key_Left, nameBox()},
    };
    int i = 0;
    for (const auto& step : steps) {
        key(focused(), step.key);
        EXPECT_EQ(focused(), step.landsOn) << "step " << i++;
    }
    EXPECT_EQ(row().Text1(3)->text(), QStringLiteral("税別入力"));  // leaving a list keeps its choice
    EXPECT_EQ(field(QStringLiteral("税処理")), QStringLiteral("1"));
}

TEST_F(SubAccountRow, InputMethodFollowsTheFieldWhileTheHostEdits) {
    loadLines();
    const struct {
        int16_t state;
        int16_t code, name;
    } cases[] = {{2, lumeno::オフ, lumeno::全角ひらがな}, {3, lumeno::オフ, lumeno::全角ひらがな}, {1, 7, 7}};
    // Both boxes are primed with 7 in each round, so a mode the row leaves alone can be
    // recognised. In state 1 the 7 survives entering either box, yet the code box is still
    // switched off on leaving: that reset does not depend on the state.
    for (const auto& c : cases) {
        row().setMember(QStringLiteral("Form状態"), vb::Variant(c.state));
        outside->setFocus();
        row().SuperTB1(0)->IMEMode(7);
        row().SuperTB1(1)->IMEMode(7);
        codeBox()->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(row().SuperTB1(0)->IMEMode(), c.code) << c.state;
        key(codeBox(), Qt::Key_Return);
        EXPECT_EQ(focused(), nameBox());
        EXPECT_EQ(row().SuperTB1(1)->IMEMode(), c.name) << c.state;
        EXPECT_EQ(row().SuperTB1(0)->IMEMode(), lumeno::オフ);  // off again on leaving
    }
}

TEST_F(SubAccountRow, ATaxCategoryWithoutANameFailsTheListFilling) {
    loadLines();
    auto broken = makeRecords(
        {{QStringLiteral("ID"), ado::adInteger, {}}, {QStringLiteral("税区分名"), ado::adVarWChar, {}}},
        {{4, s(u"免税")}, {5, vb::Variant::null()}});
    const QString failed = row().sfSetRstCombo(broken);
    // The result carries the failing function, the error number and more, separated by tabs. 94 is
    // Visual Basic's invalid use of Null, raised here by the nameless record 5.
    EXPECT_TRUE(failed.startsWith(QStringLiteral("sfSetRstCombo\t94\t"))) << failed.toStdString();
    EXPECT_EQ(row().Combo1(0)->listCount(), 1);  // filled up to the record that failed
    // This recordset has no 税区分名 column, which does not matter as there is no record to read.
    EXPECT_EQ(row().sfSetRstCombo(makeRecords({{QStringLiteral("ID"), ado::adInteger, {}}}, {})), QString());
    EXPECT_EQ(row().Combo1(0)->listCount(), 1);  // an empty recordset keeps the tax-category items
    EXPECT_EQ(row().Combo1(4)->listCount(), 6);
}

}  // namespace

namespace {

// The texts of the line stand clear of their boxes' borders: a name's ink keeps a margin above and
// below it inside its box.
TEST_F(SubAccountRow, TheTextsStandClearOfTheBoxBorders) {
    loadLines();
    QLineEdit* boxes[] = {nameBox(), row().Text1(1)};
    for (QLineEdit* box : boxes) {
        SCOPED_TRACE(box->text().toStdString());
        const auto [above, below] = inkMargins(box);
        EXPECT_GE(above, 3);
        EXPECT_GE(below, 3);
        // Margins of 4 and 6 pass, 3 and 6 do not: the text may sit at most 2 off centre.
        EXPECT_LE(std::abs(above - below), 2) << above << " above, " << below << " below";
    }
}

}  // namespace

namespace {

// The lists of fixed entries show each entry whole while they are open over their column.
TEST_F(SubAccountRow, TheFixedListsShowTheirEntriesWhole) {
    loadLines();
    // Lists 0 and 1 are left out because their entries come from the tax-category recordset.
    for (int index : {2, 3, 4}) {
        forms::ComboBox* list = row().Combo1(index);
        const QFontMetrics metrics(list->font());
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = list->isEditable();
        // The edit field is the part of the box left beside the arrow, so it is the width an entry
        // really has. The cast selects QWidget's style() whatever ComboBox declares under that
        // name.
        const QRect field = static_cast<QWidget*>(list)->style()->subControlRect(
            QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        for (int i = 0; i < list->listCount(); ++i)
            EXPECT_GE(field.width(), metrics.horizontalAdvance(list->itemText(i)))
                << list->itemText(i).toStdString();
    }
    rs->moveNext();  // 四捨五入, 小売業
    // Opened over their texts, the last list ending at the row's edge.
    for (int index : {3, 4}) {
        // The text at index + 1 belongs to the list at index: clicking Text1(4) opens Combo1(3).
        QTest::mouseClick(row().Text1(index + 1), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(row().Combo1(index)->isVisible()) << index;
        // QRect::right() is the last column inside the rectangle: a list at 100 that is 50 wide
        // ends at 149, which just fits a row 150 wide.
        EXPECT_LE(row().Combo1(index)->geometry().right(), row().width() - 1) << index;
    }
    // The loop ended on list 4, so list 3 is opened again for the picture.
    QTest::mouseClick(row().Text1(4), Qt::LeftButton);
    QCoreApplication::processEvents();
    savePng(QStringLiteral("DR勘定科目明細_端数計算"));
}

}  // namespace
