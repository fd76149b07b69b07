/*
 * Drives the search dialog by keyboard and mouse over six fixed rows and checks which ID it hands
 * back. The code box searches by prefix while typing, and the name box searches for contained text
 * on Enter. Two lists show the matches side by side and share one selection. The dialog reports
 * through frm検索終了, with the ID of the chosen row or -1 when it ends without a choice. Each opening
 * creates a new dialog, while the results pile up for the whole test.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "UiTestSupport.h"
#include "client/context/C検索データタイプ.h"
#include "client/context/ui/frm検索.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/TextBox.h"
#include "tests/support/widgets/ScriptedServices.h"

namespace {

class SearchDialog : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        rows = std::make_shared<vb::Collection>();
        add(u"101"_qs, u"現金"_qs, 1);
        add(u"111"_qs, u"普通預金"_qs, 2);
        add(u"112"_qs, u"定期預金"_qs, 3);
        add(u"211"_qs, u"買掛金"_qs, 4);
        add(u"211"_qs, u"買掛金"_qs, 5);  // same code and name, another ID
        // Mixed case in the code and full-width letters in the name, for the checks that neither
        // is folded when comparing.
        add(u"Ab1"_qs, u"ＡＢ商事"_qs, 6);
    }
    void add(const QString& no, const QString& name, int32_t id) {
        rows->add(vb::Variant(std::make_shared<C検索データタイプ>(no, name, id)));
    }
    // Null puts the focus in the code box at the start, 2 puts it in the name box.
    void open(const vb::Variant& focusSet = vb::Variant::null()) {
        dialog = new frm検索;
        dialog->setDestroyOnUnload(true);
        // The rows, the target and the starting focus are handed over before showForm(), because
        // the dialog opens with them.
        dialog->setColList(rows);
        dialog->set検索対象(u"主科目の順番"_qs);
        dialog->setNameIME(int16_t{4});
        dialog->setFocusSet(focusSet);
        dialog->frm検索終了.connect([this](int32_t& id, QString& target) {
            // Both arguments are references, so their values are copied into the lists and stay
            // readable after the dialog is gone.
            results.push_back(id);
            targets.push_back(target);
        });
        dialog->showForm();
        dialog->activateWindow();
        // A failed assertion here leaves just this helper and not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // The key goes to whichever widget has the focus, as with a real keyboard. A wrong step in
        // the focus order therefore makes the following keys miss.
        QTest::keyClick(QApplication::focusWidget(), k, m);
    }
    static QStringList entries(forms::ListBox* list) {
        QStringList out;
        for (int i = 0; i < list->listCount(); ++i) out.append(list->itemText(i));
        return out;
    }

    forms::ScriptedServices services;
    vb::CollectionPtr rows;
    QPointer<frm検索> dialog;
    std::vector<int32_t> results;
    std::vector<QString> targets;
};

TEST_F(SearchDialog, PrefixSearchOnTheCodeByKeyboardOnly) {
    open();
    ASSERT_EQ(QApplication::focusWidget(), dialog->txtNo());
    QTest::keyClicks(dialog->txtNo(), u"11"_qs);
    // 111 and 112 start with 11, while 211 merely contains it and stays out.
    EXPECT_EQ(entries(dialog->listNo()), (QStringList{u"111"_qs, u"112"_qs}));
    EXPECT_EQ(entries(dialog->listName()), (QStringList{u"普通預金"_qs, u"定期預金"_qs}));
    EXPECT_EQ(dialog->listNo()->listIndex(), -1);
    renderPng(dialog, u"search-prefix"_qs);
    key(Qt::Key_Down);  // into the code list
    ASSERT_EQ(QApplication::focusWidget(), dialog->listNo());
    // The Down before this one moved the focus without selecting. These two select row 0 and then
    // row 1.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(dialog->listNo()->listIndex(), 1);
    EXPECT_EQ(dialog->listName()->listIndex(), 1);  // the other list follows
    key(Qt::Key_Return);                            // to 選択
    ASSERT_EQ(QApplication::focusWidget(), dialog->cmdChoose());
    key(Qt::Key_Space);
    // Row 1 of the matches is code 112, whose ID is 3. The ID is returned, not the row number.
    EXPECT_EQ(results, std::vector<int32_t>{3});
    EXPECT_EQ(targets, std::vector<QString>{u"主科目の順番"_qs});
}

TEST_F(SearchDialog, ContainsSearchOnTheNameByKeyboardOnly) {
    open(int16_t{2});
    ASSERT_EQ(QApplication::focusWidget(), dialog->txtName());
    typeText(dialog->txtName(), u"預金"_qs);
    key(Qt::Key_Return);
    // The text stands at the end of both names, so a prefix search would find neither.
    EXPECT_EQ(entries(dialog->listName()), (QStringList{u"普通預金"_qs, u"定期預金"_qs}));
    ASSERT_EQ(QApplication::focusWidget(), dialog->listName());
    // Enter moves into the list with the first match already selected, unlike Down from the code
    // box, so one more Enter reaches the button.
    EXPECT_EQ(dialog->listName()->listIndex(), 0);
    EXPECT_EQ(dialog->txtName()->text(), u"預金"_qs);  // Enter itself is not typed
    renderPng(dialog, u"search-name"_qs);
    key(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), dialog->cmdChoose());
    key(Qt::Key_Return);
    EXPECT_EQ(results, std::vector<int32_t>{2});
}

TEST_F(SearchDialog, SearchesCompareExactlyAndListAllOnRequest) {
    open();
    QTest::keyClicks(dialog->txtNo(), u"ab"_qs);  // case counts
    EXPECT_EQ(dialog->listNo()->listCount(), 0);
    dialog->txtNo()->clear();
    // Emptying the box does not count as a search for everything: the lists stay empty until that
    // is asked for.
    EXPECT_EQ(dialog->listNo()->listCount(), 0);
    key(Qt::Key_Return);  // Enter in the empty number box lists every row
    EXPECT_EQ(dialog->listNo()->listCount(), 6);
    QTest::keyClicks(dialog->txtNo(), u"2"_qs);
    EXPECT_EQ(entries(dialog->listNo()), (QStringList{u"211"_qs, u"211"_qs}));
    key(Qt::Key_Return);  // with text in it: nothing
    EXPECT_EQ(dialog->listNo()->listCount(), 2);
    // Lists every row although the box still holds "2", where a plain Enter did nothing.
    key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(dialog->listNo()->listCount(), 6);
    key(Qt::Key_Right);  // caret at the end: to the name box
    ASSERT_EQ(QApplication::focusWidget(), dialog->txtName());
    QTest::keyClicks(dialog->txtName(), u"ab"_qs);  // typing into the empty name box clears the lists
    EXPECT_EQ(dialog->listNo()->listCount(), 0);
    EXPECT_EQ(dialog->txtName()->text(), u"ab"_qs);
    key(Qt::Key_Return);  // full-width ＡＢ is not ab
    EXPECT_EQ(dialog->listName()->listCount(), 0);
    key(Qt::Key_Up);  // from the empty list back to the name box
    EXPECT_EQ(QApplication::focusWidget(), dialog->txtName());
}

TEST_F(SearchDialog, TwoRowsWithOneCodeAndTheOneSelectedIsReturned) {
    open();
    QTest::keyClicks(dialog->txtNo(), u"211"_qs);
    auto* list = dialog->listName();
    const QRect second = list->visualItemRect(list->item(1));
    // Both rows read the same, so the position clicked is the one thing that tells them apart. A
    // lookup by code would find ID 4 first.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(dialog->listNo()->listIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), dialog->cmdChoose());
    QTest::mouseClick(dialog->cmdChoose(), Qt::LeftButton);
    EXPECT_EQ(results, std::vector<int32_t>{5});
}

TEST_F(SearchDialog, EscapeClearsAndClosingWithoutChoiceGivesMinusOne) {
    open();
    QTest::keyClicks(dialog->txtNo(), u"1"_qs);
    key(Qt::Key_Down);
    // Pressed inside the list, Escape empties the search and returns to the code box without
    // closing the dialog.
    key(Qt::Key_Escape);
    EXPECT_EQ(dialog->txtNo()->text(), QString());
    EXPECT_EQ(dialog->listNo()->listCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), dialog->txtNo());
    dialog->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(results, std::vector<int32_t>{-1});

    open();
    // The button ends the dialog even without a selection and then reports -1.
    QTest::mouseClick(dialog->cmdChoose(), Qt::LeftButton);  // nothing selected
    open();
    QTest::keyClicks(dialog->txtNo(), u"1"_qs);
    QTest::mouseClick(dialog->cmdCancel(), Qt::LeftButton);
    // One -1 each for closing the window, choosing nothing and cancelling.
    EXPECT_EQ(results, (std::vector<int32_t>{-1, -1, -1}));
}

TEST_F(SearchDialog, ResizeKeepsTheMinimumAndSharesTheWidth) {
    open();
    // Far below the minimum, so the dialog has to push the size back up.
    dialog->resize(100, 60);
    QCoreApplication::processEvents();
    EXPECT_GE(dialog->widthTwips(), 6075);
    EXPECT_GE(dialog->heightTwips(), 3570);
    // Measured after the minimum took hold, so the differences below come from the second resize
    // alone.
    const int numberBefore = dialog->listNo()->width();
    const int nameBefore = dialog->listName()->width();
    // Asks the Qt base class for its width and height, since resize() counts in pixels.
    dialog->resize(dialog->QWidget::width() + 200, dialog->QWidget::height());
    QCoreApplication::processEvents();
    // The 200 extra pixels are split evenly between the lists, with 2 pixels allowed for rounding.
    EXPECT_NEAR(dialog->listNo()->width() - numberBefore, 100, 2);
    EXPECT_NEAR(dialog->listName()->width() - nameBefore, 100, 2);
    EXPECT_GT(dialog->cmdChoose()->x(), dialog->listName()->geometry().right());
    renderPng(dialog, u"search-wide"_qs);
}

}  // namespace
