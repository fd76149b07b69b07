#pragma once

#include <QTableWidget>

#include "runtime/forms/Control.h"

// The grid of the report and inquiry screens, addressed as they address it: row 0 is the heading
// row (shown as the table's header), data rows count from 1, and one current cell (Row, Col) is
// read and written through Text. Invalid rows and columns raise vb::Error 30009 and 30010. As a
// control its type name is "MSFlexGrid", with the members Rows, Cols, Row, Col, Text (default),
// TextMatrix(row, col), ColWidth(col), Redraw and Clear.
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

    // False suspends painting until it is set true again.
    bool redraw() const { return redraw_; }
    void setRedraw(bool on);

    // Empties every cell's text, the headings included; the size stays.
    void clearTexts();

protected:
    QString defaultMemberName() const override { return QStringLiteral("Text"); }

private:
    void addMembers();
    void checkRow(int row) const;
    void checkCol(int col) const;
    QTableWidgetItem* cellItem(int row, int col, bool create);
    const QTableWidgetItem* cellItem(int row, int col) const;

    int row_ = 1;
    int col_ = 0;
    bool redraw_ = true;
    int defaultWidth_ = 0;
};

}  // namespace forms
