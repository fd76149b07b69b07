#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "runtime/forms/CommandButton.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/Form.h"
#include "tests/support/widgets/TestApp.h"

namespace {

class GridForm : public forms::Form {};

// The grid is one tab stop of its window: Tab and Shift+Tab leave it for the next and the previous
// control wherever its current cell is, as they leave any other control; its cells are walked by the
// arrows. (A grid whose cells took the Tab kept the keyboard for as many presses as it has cells.)
TEST(FlexGrid, TabAndShiftTabLeaveTheGridForTheNextAndPreviousControl) {
    testApp();
    GridForm form;
    auto* before = new forms::CommandButton(&form);
    auto* grid = new forms::FlexGrid(&form);
    auto* after = new forms::CommandButton(&form);
    before->setGeometry(10, 10, 80, 24);
    grid->setGeometry(10, 40, 300, 120);
    after->setGeometry(10, 170, 80, 24);
    grid->setRows(4);
    grid->setCols(3);
    form.showForm();
    QApplication::setActiveWindow(&form);

    const struct {
        const char* what;
        int row, col;  // the grid's current cell when the key comes
        Qt::Key key;
        QWidget* expected;
    } cases[] = {
        {"Tab from the first cell", 1, 0, Qt::Key_Tab, after},
        {"Tab from a middle cell", 2, 1, Qt::Key_Tab, after},
        {"Shift+Tab from a middle cell", 2, 1, Qt::Key_Backtab, before},
        {"Shift+Tab from the last cell", 3, 2, Qt::Key_Backtab, before},
    };
    for (const auto& c : cases) {
        grid->setFocus();
        grid->setCurrentCell(c.row - 1, c.col);
        QApplication::processEvents();
        ASSERT_TRUE(grid->hasFocus()) << c.what;
        QTest::keyClick(grid, c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.expected) << c.what;
    }
    form.unload();
}

}  // namespace
