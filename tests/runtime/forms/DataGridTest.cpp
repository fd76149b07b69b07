/*
 * Drives a data grid bound to a recordset built in code, with simulated keys and clicks, and
 * checks that the two stay in step. The fixture shows a small form holding the grid; bind() hands
 * it the rows made by companies() and dresses the columns, and has to run before a test touches
 * cells. Rows are counted in three ways: from 0 in the model, from 1 in absolutePosition, and from
 * the first row in view in the grid's row(). Prompts of message boxes gather in a list, and
 * pictures of the form serve to judge alignment and highlight.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "runtime/ado/Recordset.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Error.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedMessages.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// Companies as the registry lists them: 会社名, 決算期, 金額 and a hidden path, `count` rows.
std::shared_ptr<ado::Recordset> companies(int count) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->fields().append(QStringLiteral("会社名"), ado::adVarWChar, 50);
    rs->fields().append(QStringLiteral("決算期"), ado::adInteger);
    rs->fields().append(QStringLiteral("資本金"), ado::adCurrency);
    rs->fields().append(QStringLiteral("Path"), ado::adVarWChar, 255);
    rs->setCursorType(ado::adOpenStatic);
    rs->setLockType(ado::adLockBatchOptimistic);
    rs->open();
    for (int i = 0; i < count; ++i) {
        rs->addNew();
        rs->setValue(QStringLiteral("会社名"), QStringLiteral("東西商事%1").arg(i + 1));
        rs->setValue(QStringLiteral("決算期"), i + 1);
        // The product is made in 64 bits: from row 2148 on it passes what 32 bits hold, and the
        // largest test goes up to 100,000 rows.
        rs->setValue(QStringLiteral("資本金"), vb::Currency::fromWhole(int64_t(i + 1) * 1000000));
        rs->setValue(QStringLiteral("Path"), QStringLiteral("/data/%1.mdb").arg(i + 1));
        rs->update();
    }
    // Adding leaves the last row current. Back on the first, a test's move(n) lands on model row
    // n; an empty recordset has no row to go to.
    if (count > 0) rs->moveFirst();
    return rs;
}

// The form owns the line edit and the grid, so both plain pointers dangle once TearDown has reset
// it. The recordset is shared with the test and outlives the grid.
class DataGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is made.
        testApp();
        form = std::make_unique<QWidget>();
        form->resize(520, 260);
        outside = new QLineEdit(form.get());
        outside->setGeometry(8, 8, 120, 24);
        grid = new forms::DataGrid(form.get());
        grid->setGeometry(8, 40, 500, 210);
        form->show();
        QApplication::setActiveWindow(form.get());
        // QApplication::focusWidget() names a widget only while its window is active, and the
        // editing tests send their keys there.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override { form.reset(); }

    // Columns are looked up by field name, so the data source has to be set before they are
    // dressed.
    void bind(std::shared_ptr<ado::Recordset> records) {
        rs = std::move(records);
        grid->setDataSource(rs);
        set(QStringLiteral("会社名"), QStringLiteral("会社名"), 3000, true);
        set(QStringLiteral("決算期"), QStringLiteral("期"), 900, false);
        set(QStringLiteral("資本金"), QStringLiteral("資本金"), 1800, true, QStringLiteral("###,###,##0"));
        // Written in lower case here and as the field has it below: the lookup must find the same
        // column for both.
        forms::DataGridColumn path = grid->column(grid->columnIndex(QStringLiteral("path")));
        path.visible = false;
        grid->setColumn(grid->columnIndex(QStringLiteral("Path")), path);
    }
    void set(const QString& field, const QString& caption, int width, bool locked,
             const QString& format = {}) {
        // Works on a copy of the column, which counts only once setColumn hands it back. What is
        // not set here, such as visible, is kept, but leaving out the format clears an earlier
        // one.
        forms::DataGridColumn c = grid->column(grid->columnIndex(field));
        c.caption = caption;
        c.width = width;
        c.locked = locked;
        c.dataFormat = format;
        grid->setColumn(grid->columnIndex(field), c);
    }
    QRect cellRect(int row, int column) const {
        // visualRect answers in the viewport's coordinates; the shift turns them into the grid's.
        // Tests that look into a picture of the form add grid->pos() as well.
        return grid->visualRect(grid->model()->index(row, column)).translated(grid->viewport()->pos());
    }
    void clickRow(int row) {
        // The viewport receives the mouse in a scrolling view, so visualRect needs no shift here.
        // The row has to be in view for the click to hit it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 0)).center());
    }
    QString cell(int row, int column) const { return grid->model()->index(row, column).data().toString(); }

    std::unique_ptr<QWidget> form;
    QLineEdit* outside = nullptr;
    forms::DataGrid* grid = nullptr;
    std::shared_ptr<ado::Recordset> rs;
    InstalledMessages shown;
    // Bound while the fixture is constructed, so it must stay declared after shown.
    QStringList& messages = shown.boxes->prompts;
};

TEST_F(DataGridTest, ColumnsFollowTheirFieldsWithCaptionsWidthsFormatsAndHiddenColumns) {
    bind(companies(3));
    ASSERT_EQ(grid->columnCount(), 4);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("期"));
    // At 15 twips to the pixel, 3000 / 15 = 200.
    EXPECT_EQ(grid->columnWidth(0), 200);  // 3000 twips
    EXPECT_TRUE(grid->isColumnHidden(3));
    EXPECT_EQ(cell(1, 0), QStringLiteral("東西商事2"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("2,000,000"));
    // An unknown name answers -1, while an index past the last column, here 4 with columns 0 to 3,
    // raises an error.
    EXPECT_EQ(grid->columnIndex(QStringLiteral("なし")), -1);
    EXPECT_THROW(grid->column(4), vb::Error);

    const QImage picture = screenshot::save(*form, QStringLiteral("datagrid_companies"));
    // The amount stands at the right of its cell, the name at the left of its own.
    const QRect amount = cellRect(0, 2).translated(grid->pos());
    // The cell is drawn in by a pixel on each side to keep the grid lines out, and a pixel near
    // its top edge, above the digits, gives the background to compare with.
    const QRect ink = screenshot::inkBounds(picture, amount.adjusted(1, 1, -1, -1),
                                            picture.pixelColor(amount.center().x(), amount.top() + 2));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.right(), amount.right() - 12);
    // The column is 1800 twips, about 120 pixels, so the digits must start beyond pixel 40; text
    // set at the left would fail here.
    EXPECT_GT(ink.left(), amount.left() + amount.width() / 3);
}

TEST_F(DataGridTest, TheCurrentRowFollowsTheRecordsetAndTheRecordsetFollowsTheGrid) {
    bind(companies(30));
    EXPECT_EQ(grid->currentIndex().row(), 0);
    rs->move(4);
    EXPECT_EQ(grid->currentIndex().row(), 4);
    rs->moveLast();
    EXPECT_EQ(grid->currentIndex().row(), 29);
    // rowAt(0) is the model row at the top of the viewport. Were it row 20, the last row, 29,
    // would be row() 9.
    EXPECT_EQ(grid->row(), 29 - grid->rowAt(0));  // scrolled into view

    grid->setFocus();
    rs->moveFirst();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(rs->absolutePosition(), 2);
    QTest::keyClick(grid, Qt::Key_PageDown);
    // How far a page goes depends on the height of the rows, so only a lower bound is checked.
    EXPECT_GT(rs->absolutePosition(), 5);
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(rs->absolutePosition(), 30);
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(rs->absolutePosition(), 1);
    // Ctrl+Home has scrolled back to the top, so model row 3 is in view; it is position 4.
    clickRow(3);
    EXPECT_EQ(rs->absolutePosition(), 4);
    EXPECT_EQ(vb::CStr(rs->value(QStringLiteral("会社名"))), QStringLiteral("東西商事4"));
}

TEST_F(DataGridTest, RowCountsFromTheFirstRowInViewAndBookmarkNamesTheCurrentRow) {
    bind(companies(40));
    const int inView = grid->visibleRows();
    EXPECT_GT(inView, 3);
    EXPECT_LT(inView, 40);
    rs->move(20);  // row 21 scrolls into view
    const int top = grid->rowAt(0);
    EXPECT_GT(top, 0);
    EXPECT_EQ(grid->row(), 20 - top);
    // bookmarkAt counts from 0 like the model, so the top row's index can be passed as it is.
    EXPECT_EQ(vb::CDbl(grid->firstRow()), vb::CDbl(rs->bookmarkAt(top)));
    EXPECT_EQ(vb::CDbl(grid->bookmark()), vb::CDbl(rs->bookmark()));

    grid->setRow(0);
    // Row 0 is the top row in view and not the first record: with top at 12 the recordset would
    // stand at position 13.
    EXPECT_EQ(rs->absolutePosition(), top + 1);
    // Valid rows run from 0 to inView - 1, so inView is the first one refused.
    EXPECT_THROW(grid->setRow(inView), vb::Error);

    const vb::Variant tenth = rs->bookmarkAt(9);
    grid->setBookmark(tenth);
    EXPECT_EQ(rs->absolutePosition(), 10);
    // The same property reached by its name, here in lower case, must agree with the direct call.
    EXPECT_EQ(vb::CLng(grid->getMember(QStringLiteral("row"))), grid->row());
}

TEST_F(DataGridTest, AGridOverAHundredThousandRowsOpensAndReachesItsLastRow) {
    auto rs100k = companies(100000);
    bind(rs100k);
    EXPECT_EQ(grid->model()->rowCount(), 100000);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(rs->absolutePosition(), 100000);
    EXPECT_EQ(cell(99999, 0), QStringLiteral("東西商事100000"));
    screenshot::save(*form, QStringLiteral("datagrid_100000_last"));
}

TEST_F(DataGridTest, RowsAddedOrDeletedThroughTheRecordsetShowAtOnce) {
    bind(companies(3));
    rs->addNew();
    rs->setValue(QStringLiteral("会社名"), QStringLiteral("南北物産"));
    rs->update();
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(grid->currentIndex().row(), 3);
    rs->moveFirst();
    rs->deleteRecord();
    // As in ADO, a deleted record stays current until the recordset moves, so the counts are
    // checked after the move. Four rows become three, and the second company comes up to row 0.
    rs->moveNext();
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(cell(0, 0), QStringLiteral("東西商事2"));
    EXPECT_EQ(grid->currentIndex().row(), 0);
}

TEST_F(DataGridTest, AnUnlockedCellIsEditedInPlaceAndALockedOneIsNot) {
    bind(companies(3));
    grid->setFocus();
    rs->move(1);
    grid->setCol(1);
    // The first key both opens the editor and replaces the old text: 2 becomes 7 and not 27. The
    // editor then holds the focus, so Return is sent to the focus widget.
    QTest::keyClicks(grid, QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();  // the editor's text is committed after the key
    EXPECT_EQ(vb::CLng(rs->value(QStringLiteral("決算期"))), 7);
    EXPECT_EQ(rs->absolutePosition(), 2);

    grid->setCol(0);
    QTest::keyClicks(grid, QStringLiteral("X"));
    // The focus still on the grid shows that no editor was opened.
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(vb::CStr(rs->value(QStringLiteral("会社名"))), QStringLiteral("東西商事2"));
}

// BeforeColEdit may keep a cell from editing; Change follows the typed text; BeforeColUpdate sees the
// row, the former value and the typed text, may write other fields with it, or keep the former value.
TEST_F(DataGridTest, TheEditEventsMayRefuseAnEditOrACommitAndSeeTheTypedText) {
    bind(companies(3));
    set(QStringLiteral("会社名"), QStringLiteral("会社名"), 3000, false);
    QList<int16_t> asked;
    // Column 0 was unlocked just above, so its refusal below can come only from this handler.
    grid->BeforeColEdit.connect([&](int16_t column, int16_t& cancel) {
        asked << column;
        if (column == 0) cancel = 1;
    });
    QStringList typed;
    grid->Change.connect([&] { typed << grid->text(); });
    // Captured by reference, so the test can let the first commit through and refuse the second
    // with the same handler.
    int16_t refuse = 0;
    QString former;
    grid->BeforeColUpdate.connect([&](int16_t column, const vb::Variant& old, int16_t& cancel) {
        former = vb::CStr(old);
        if (column == 1) rs->setValue(QStringLiteral("会社名"), QStringLiteral("期 ") + grid->text());
        cancel = refuse;
    });
    grid->setFocus();
    rs->move(1);
    grid->setCol(0);
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_EQ(QApplication::focusWidget(), grid) << "column 0 refused";
    grid->setCol(1);
    QTest::keyClick(grid, Qt::Key_1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    // Asked once for each attempt to edit, not for each key: the 2 typed into the open editor adds
    // nothing.
    EXPECT_EQ(asked, (QList<int16_t>{0, 1}));
    EXPECT_EQ(typed, (QStringList{QStringLiteral("1"), QStringLiteral("12")}));
    EXPECT_EQ(vb::CLng(rs->value(QStringLiteral("決算期"))), 12);
    EXPECT_EQ(vb::CStr(rs->value(QStringLiteral("会社名"))), QStringLiteral("期 12"));
    EXPECT_EQ(former, QStringLiteral("2"));

    refuse = 1;
    QTest::keyClicks(grid, QStringLiteral("5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(vb::CLng(rs->value(QStringLiteral("決算期"))), 12) << "the former value is kept";
    // The handler writes 期 5 into this field before it cancels, yet 期 12 is expected: a refused
    // commit also takes back what the handler wrote elsewhere.
    EXPECT_EQ(vb::CStr(rs->value(QStringLiteral("会社名"))), QStringLiteral("期 12"));
}

// Typed text that is no number does not go into a number cell: the user is told which column,
// in plain words, and the cell keeps its value; a number, and blank (no value), are taken.
TEST_F(DataGridTest, ANumberCellRefusesTextThatIsNoNumber) {
    bind(companies(3));
    const struct {
        const char* typed;
        const char* refusal;  // "" when taken
        vb::Variant stored;
    } cases[] = {
        {"R", "期「R」が数字ではありません。", 2},
        {"1a", "期「1a」が数字ではありません。", 2},
        {"9", "", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        grid->setFocus();
        rs->moveFirst();
        // Counted from the first row, so each case starts on the second company wherever the last
        // one ended.
        rs->move(1);
        grid->setCol(1);
        const QString typed = QString::fromUtf8(c.typed);
        QTest::keyClicks(grid, typed.left(1));  // the first key opens the cell's editor
        QTest::keyClicks(QApplication::focusWidget(), typed.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        // Joined, no prompt at all equals the empty refusal, and a second prompt would show as a
        // difference. The text names the column by its caption 期, not by its field.
        EXPECT_EQ(messages.join(u'|'), QString::fromUtf8(c.refusal));
        rs->moveFirst();
        rs->move(1);
        EXPECT_EQ(vb::CLng(rs->value(QStringLiteral("決算期"))), vb::CLng(c.stored));
        // Puts the starting value back, so that a case does not depend on what the one before it
        // stored.
        rs->setValue(QStringLiteral("決算期"), 2);
        rs->update();
    }
}

// A text cell takes no more than its field holds: the rest of a long typing is not taken.
TEST_F(DataGridTest, ATextCellTakesNoMoreThanItsFieldHolds) {
    bind(companies(3));
    set(QStringLiteral("会社名"), QStringLiteral("会社名"), 3000, false);
    grid->setFocus();
    rs->moveFirst();
    grid->setCol(0);
    // Ten characters more than the 50 that companies() gives the field; the surplus is dropped
    // without a prompt.
    const QString typed = QString(60, u'A');
    QTest::keyClicks(grid, typed.left(1));
    QTest::keyClicks(QApplication::focusWidget(), typed.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    rs->moveFirst();
    EXPECT_EQ(vb::CStr(rs->value(QStringLiteral("会社名"))), QString(50, u'A'));
}

TEST_F(DataGridTest, KeyDownMayKeepAKeyFromTheGrid) {
    bind(companies(3));
    grid->setFocus();
    grid->setCol(0);
    QList<int16_t> codes;
    grid->KeyDown.connect([&](int16_t& code, int16_t&) {
        codes << code;
        // The code is passed by reference, and setting it to 0 keeps the key from the grid. It is
        // noted first, so the swallowed 39 (Right) still stands in the list beside 40 (Down).
        if (code == 39) code = 0;
    });
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->col(), 0);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(rs->absolutePosition(), 2);
    EXPECT_EQ(codes, (QList<int16_t>{39, 40}));
}

TEST_F(DataGridTest, SelectedRowsAreHighlightedByBookmark) {
    bind(companies(5));
    int changes = 0;
    grid->RowColChange.connect([&] { ++changes; });
    rs->move(2);
    // One move over two rows is one change, not one for each row passed.
    EXPECT_EQ(changes, 1);
    grid->addSelBookmark(rs->bookmark());
    // Adding a bookmark a second time must not make a second entry.
    grid->addSelBookmark(rs->bookmark());
    EXPECT_EQ(grid->selBookmarks().size(), 1u);
    const QImage picture = screenshot::save(*form, QStringLiteral("datagrid_selected_row"));
    const QColor highlight = grid->palette().color(QPalette::Highlight);
    const QRect selected = cellRect(2, 1).translated(grid->pos());
    const QRect other = cellRect(1, 1).translated(grid->pos());
    // Half the cell is enough, since its text covers part of the highlight; the row above serves
    // as the unselected one.
    EXPECT_GT(screenshot::share(picture, selected, highlight, 20), 0.5);
    EXPECT_LT(screenshot::share(picture, other, highlight, 20), 0.1);
    grid->clearSelBookmarks();
    EXPECT_TRUE(grid->selBookmarks().empty());
}

}  // namespace
