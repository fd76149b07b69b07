/*
 * Checks sfShowGrid, which writes the records of a recordset into the grid columns whose headings
 * in row 0 equal the field names. It sizes the grid to one heading row, the requested extra rows
 * and one row per record, and leaves the recordset at its end. Unsuitable input gives an error
 * line and leaves grid and recordset alone.
 */
#include <gtest/gtest.h>

#include "common/ui/M安全なプロシージャ_Grid.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/TextBox.h"
#include "tests/support/MemoryRecordset.h"
#include "tests/support/widgets/TestApp.h"

namespace {

std::unique_ptr<forms::FlexGrid> gridHeaded(const std::vector<QString>& headings) {
    auto grid = std::make_unique<forms::FlexGrid>();
    grid->setCols(static_cast<int>(headings.size()));
    for (size_t c = 0; c < headings.size(); ++c) grid->setTextMatrix(0, static_cast<int>(c), headings[c]);
    return grid;
}

const std::vector<std::vector<vb::Variant>> kThreeRows = {
    {QStringLiteral("現金"), QStringLiteral("100")},
    {QStringLiteral("預金"), vb::Variant::null()},
    {QStringLiteral("売掛金"), QStringLiteral("300")},
};

TEST(sfShowGrid, FillsTheColumnsHeadedByTheFieldNames) {
    testApp();
    auto grid = gridHeaded({"金額", "科目", "金額"});
    auto rst = textRecordset({"科目", "金額", "摘要"}, kThreeRows);
    EXPECT_EQ(sfShowGrid(grid.get(), rst, 0), QString());
    // One heading row, no extra rows and three records make 4.
    EXPECT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->textMatrix(1, 1), QStringLiteral("現金"));
    EXPECT_EQ(grid->textMatrix(1, 0), QStringLiteral("100"));
    EXPECT_EQ(grid->textMatrix(1, 2), QString());  // only the first column of a heading
    EXPECT_EQ(grid->textMatrix(3, 1), QStringLiteral("売掛金"));
    EXPECT_EQ(grid->row(), 0);
    EXPECT_TRUE(grid->redraw());
    EXPECT_TRUE(rst->eof());
}

TEST(sfShowGrid, ExtraRowsComeBeforeTheRecordsAndNullLeavesOldText) {
    testApp();
    auto grid = gridHeaded({"科目", "金額"});
    // Enlarged beforehand so that row 4 exists and can hold the old text.
    grid->setRows(6);
    grid->setTextMatrix(4, 1, QStringLiteral("old"));
    EXPECT_EQ(sfShowGrid(grid.get(), textRecordset({"科目", "金額"}, kThreeRows), 2), QString());
    EXPECT_EQ(grid->rows(), 6);
    // Records start below the heading and the two extra rows, at row 3. The Null amount of 預金
    // falls on row 4 and does not overwrite "old".
    EXPECT_EQ(grid->textMatrix(3, 0), QStringLiteral("現金"));
    EXPECT_EQ(grid->textMatrix(4, 1), QStringLiteral("old"));
    EXPECT_EQ(grid->textMatrix(5, 0), QStringLiteral("売掛金"));
}

TEST(sfShowGrid, RefusesAnEmptyRecordsetAndOtherControls) {
    testApp();
    auto grid = gridHeaded({"科目"});
    grid->setTextMatrix(1, 0, QStringLiteral("keep"));
    EXPECT_EQ(sfShowGrid(grid.get(), textRecordset({"科目"}, {}), 0),
              QStringLiteral("sfShowGrid\t-1\tRecordsetEmpty\n"));
    EXPECT_EQ(grid->textMatrix(1, 0), QStringLiteral("keep"));
    EXPECT_EQ(sfShowGrid(grid.get(), nullptr, 0), QStringLiteral("sfShowGrid\t-1\tRecordsetEmpty\n"));
    forms::TextBox box;
    auto rst = textRecordset({"科目"}, {{QStringLiteral("現金")}});
    // Moved past its single row first: had sfShowGrid gone to the first record before checking the
    // control, eof() would be false below.
    rst->moveNext();
    EXPECT_EQ(sfShowGrid(&box, rst, 0), QStringLiteral("sfShowGrid\t-1\tNot MSFlexGrid\n"));
    EXPECT_TRUE(rst->eof());  // the recordset was not touched
}

}  // namespace
