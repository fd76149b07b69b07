#pragma once

#include <QTableWidget>
#include <vector>

#include "runtime/forms/Control.h"

// The grid of the report and inquiry screens, addressed as they address it: row 0 is the heading
// row (shown as the table's header), data rows count from 1, and one current cell (Row, Col) is
// read and written through Text. Invalid rows and columns raise vb::Error 30009 and 30010. As a
// control its type name is "MSFlexGrid", with the members Rows, Cols, Row, Col, Text (default),
// TextMatrix(row, col), ColWidth(col), ColAlignment(col), FixedRows, CellForeColor, Redraw and Clear.
namespace forms {

class FlexGrid : public QTableWidget, public Control {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    QString typeName() const override { return QStringLiteral("MSFlexGrid"); }

    // Number of rows, the heading row included (at least 1).
    int rows() const;
    void setRows(int rows);
    int cols() const;
    void setCols(int cols);

    // The current cell. Row 0 is the heading row.
    int row() const { return row_; }
    void setRow(int row);
    int col() const { return col_; }
    void setCol(int col);

    // Text of the current cell.
    QString text() const { return textMatrix(row_, col_); }
    void setText(const QString& text) { setTextMatrix(row_, col_, text); }

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    // Column width in twips; 0 hides the column, -1 gives the default width back.
    int colWidth(int col) const;
    void setColWidth(int col, int twips);

    // Alignment of a column's data cells (flexAlign values: 1 left, 4 centre, 7 right, 9 general:
    // numbers right, text left). The heading row is always centred.
    enum Alignment : int { AlignLeft = 1, AlignCenter = 4, AlignRight = 7, AlignGeneral = 9 };
    int colAlignment(int col) const;
    void setColAlignment(int col, int alignment);

    // Fixed (heading) rows: 1 shows row 0 as the heading, 0 hides it; other values raise 30009.
    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int rows);

    // Text colour (OLE colour) of the current cell; a data cell only (row 0 is the heading).
    uint32_t cellForeColor() const;
    void setCellForeColor(uint32_t ole);

    // False suspends painting until it is set true again.
    bool redraw() const { return redraw_; }
    void setRedraw(bool on);

    // Empties every cell's text, the headings included; the size stays.
    void clearTexts();

protected:
    const MemberTable& memberTable() const override;
    QString defaultMemberName() const override { return QStringLiteral("Text"); }

private:
    void checkRow(int row) const;
    void checkCol(int col) const;
    QTableWidgetItem* cellItem(int row, int col, bool create);
    const QTableWidgetItem* cellItem(int row, int col) const;

    void applyAlignment(QTableWidgetItem* item, int col) const;

    std::vector<int> alignments_;
    int fixedRows_ = 1;
    int row_ = 1;
    int col_ = 0;
    bool redraw_ = true;
    int defaultWidth_ = 0;
};

}  // namespace forms
