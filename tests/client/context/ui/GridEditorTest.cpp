/*
 * Tests the drop-down that edits a grid cell in place. The fixture builds a form with a grid of 20
 * rows and one drop-down for the 使用 column. The tests move the current cell or scroll the grid and
 * then call sfDataGridShowCell, which places or hides the drop-down to suit.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "UiTestSupport.h"
#include "client/context/ui/M関数_Grid.h"
#include "runtime/ado/Constants.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/forms/Form.h"
#include "tests/support/MemoryRecordset.h"
#include "tests/support/widgets/ScriptedServices.h"

namespace {

// A grid of sub-accounts with their 使用 column (1 in use, 2 not), and the drop-down that edits it.
class GridEditor : public ::testing::Test {
protected:
    void SetUp() override {
        form.resize(520, 200);
        grid = new forms::DataGrid(&form);
        grid->setGeometry(10, 20, 400, 160);
        std::vector<std::vector<vb::Variant>> rows;
        // Odd rows hold 1 and even rows 2, so the second row shows 不使用.
        for (int i = 1; i <= 20; ++i) rows.push_back({QStringLiteral("副科目%1").arg(i), i % 2 == 0 ? 2 : 1});
        grid->setDataSource(memoryRecordset(
            {{QStringLiteral("副科目名"), ado::adVarWChar}, {QStringLiteral("使用"), ado::adInteger}}, rows));
        use = new forms::ComboBox(&form);
        use->setStyle(2);
        use->addListItem(QStringLiteral("使用"));
        // The item data ties a list entry to the column's value: 2 in the cell selects entry 1.
        use->setItemData(0, 1);
        use->addListItem(QStringLiteral("不使用"));
        use->setItemData(1, 2);
        use->setGeometry(0, 0, 60, 22);
        use->hide();
        form.show();
        QApplication::setActiveWindow(&form);
        // Without an active window no widget has the focus, and the check on hasFocus() would
        // fail.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    void show() {
        sfDataGridShowCell(grid, {QStringLiteral("使用")}, {use});
        QApplication::processEvents();
    }

    // Stands first because members are built in order and widgets need a QApplication.
    QApplication& app = testApp();
    forms::ScriptedServices services;
    forms::Form form;
    forms::DataGrid* grid = nullptr;
    forms::ComboBox* use = nullptr;
};

TEST_F(GridEditor, TheDropDownStandsOverTheCurrentUseCellWithItsValue) {
    grid->setCol(1);
    grid->setBookmark(grid->dataSource()->bookmark());  // the first row
    QTest::keyClick(grid, Qt::Key_Down);                // the second row: 不使用
    show();
    ASSERT_TRUE(use->isVisible());
    // The cell's rectangle is in viewport coordinates, while the drop-down is a child of the form,
    // so the rectangle is moved into the form's.
    const QRect cell =
        grid->visualRect(grid->currentIndex()).translated(grid->viewport()->mapTo(&form, QPoint()));
    EXPECT_EQ(use->pos(), cell.topLeft());
    EXPECT_EQ(use->width(), 2 * grid->columnWidth(1));
    EXPECT_EQ(use->height(), 22);
    EXPECT_EQ(use->listIndex(), 1);
    EXPECT_TRUE(use->hasFocus());
    renderPng(&form, QStringLiteral("grid-editor"));
}

TEST_F(GridEditor, AnotherColumnOrACellOutOfViewHidesTheDropDown) {
    grid->setCol(1);
    show();
    ASSERT_TRUE(use->isVisible());
    grid->setCol(0);
    show();
    EXPECT_FALSE(use->isVisible());
    grid->setCol(1);
    show();
    ASSERT_TRUE(use->isVisible());
    // Twenty rows do not fit into the grid's height, so scrolling to the end takes the current
    // cell out of view.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    QApplication::processEvents();
    sfDataGridShowCell(grid, {QStringLiteral("使用")}, {use});
    EXPECT_FALSE(use->isVisible());
    // Anything but a data grid is passed over.
    sfDataGridShowCell(use, {QStringLiteral("使用")}, {use});
    EXPECT_FALSE(use->isVisible());
}

}  // namespace
