// What the result screens ask of the flex grid beyond its texts: column alignment, the heading row
// shown or hidden, and a data cell's text colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>

#include "runtime/forms/FlexGrid.h"
#include "runtime/vb/Error.h"
#include "support/widgets/TestApp.h"

namespace {

class FlexGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The heading row counts as row 0, which leaves data rows 1 and 2.
        grid.setRows(3);
        grid.setCols(3);
    }
    Qt::Alignment alignmentOf(int row, int col) const {
        // item() counts data rows alone, hence row - 1, and row 0 must not be passed. The mask
        // drops the vertical part of the alignment.
        return Qt::Alignment(grid.item(row - 1, col)->textAlignment()) & Qt::AlignHorizontal_Mask;
    }
    QApplication& app = testApp();  // before the grid
    forms::FlexGrid grid;
};

TEST_F(FlexGridTest, GeneralAlignmentPutsNumbersRightAndTextLeft) {
    struct Case {
        int alignment;
        const char16_t* text;
        Qt::Alignment expected;
    };
    const Case cases[] = {
        {forms::FlexGrid::AlignGeneral, u"-1,234,567", Qt::AlignRight},
        {forms::FlexGrid::AlignGeneral, u"現金", Qt::AlignLeft},
        {forms::FlexGrid::AlignGeneral, u"", Qt::AlignLeft},
        {forms::FlexGrid::AlignCenter, u"年月", Qt::AlignHCenter},
        {forms::FlexGrid::AlignLeft, u"100", Qt::AlignLeft},
        {forms::FlexGrid::AlignRight, u"合計", Qt::AlignRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        grid.setColAlignment(1, c.alignment);
        grid.setTextMatrix(1, 1, QString::fromUtf16(c.text));
        EXPECT_EQ(alignmentOf(1, 1), c.expected);
        // The column answers with the setting it was given, not with the side that general
        // alignment chose for the text.
        EXPECT_EQ(grid.colAlignment(1), c.alignment);
    }
    // A new alignment reaches the cells already written.
    grid.setTextMatrix(2, 2, QStringLiteral("5"));
    grid.setColAlignment(2, forms::FlexGrid::AlignCenter);
    EXPECT_EQ(alignmentOf(2, 2), Qt::AlignHCenter);
    // Three columns run from 0 to 2, so 3 is the first out of range.
    EXPECT_THROW(grid.setColAlignment(3, 1), vb::Error);
}

TEST_F(FlexGridTest, FixedRowsShowOrHideTheHeadingRow) {
    EXPECT_EQ(grid.fixedRows(), 1);
    grid.setFixedRows(0);
    EXPECT_TRUE(grid.horizontalHeader()->isHidden());
    grid.setFixedRows(1);
    EXPECT_FALSE(grid.horizontalHeader()->isHidden());
    // Caught by hand because the error's number matters here as well as its type.
    try {
        grid.setFixedRows(2);
        FAIL() << "two fixed rows taken";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 30009);
    }
}

TEST_F(FlexGridTest, CellForeColorIsTheCurrentDataCells) {
    grid.setTextMatrix(2, 1, QStringLiteral("-5"));
    grid.setRow(2);
    grid.setCol(1);
    grid.setCellForeColor(0x000000FFu);
    EXPECT_EQ(grid.cellForeColor(), 0x000000FFu);
    // The lowest byte of the colour is red, so 0xFF becomes QColor(255, 0, 0); grid row 2 is item
    // row 1.
    EXPECT_EQ(grid.item(1, 1)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(grid.item(1, 1)->text(), QStringLiteral("-5"));
    grid.setCol(2);
    // The neighbour in the same row still answers the default, so the colour belongs to one cell
    // alone.
    EXPECT_EQ(grid.cellForeColor(), 0x80000008u);
    // The heading row keeps its colour.
    grid.setRow(0);
    grid.setCellForeColor(0x000000FFu);
    // Setting the colour on row 0 raises no error but leaves the heading item without a brush of
    // its own.
    EXPECT_EQ(grid.horizontalHeaderItem(2)->foreground().style(), Qt::NoBrush);
}

}  // namespace
