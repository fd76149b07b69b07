/*
 * Lays a grid addressed from row 0 over a Qt table that holds the data rows alone: row 0 lives in
 * the horizontal header, row n in table row n - 1. Access by member name goes through a table of
 * lambdas to the same methods that code calls, so both meet the same range checks. Those checks
 * run before cellItem, which translates the row and can make a missing item. The position in row_
 * and col_ is kept in step with Qt's current cell in both directions.
 */
#include "runtime/forms/FlexGrid.h"

#include <QHeaderView>

#include "runtime/forms/OleColor.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace forms {

namespace {
constexpr int kInvalidRow = 30009;
constexpr int kInvalidCol = 30010;
}  // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent), Control(this) {
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is one tab stop: Tab and Shift+Tab go on to the window's next and previous control,
    // the arrows walk the cells.
    setTabKeyNavigation(false);
    // Taken before a column is resized, so that a negative ColWidth can give this width back
    // later.
    defaultWidth_ = horizontalHeader()->defaultSectionSize();
    // One heading row and one data row. The sizing comes before the signal is connected, so the
    // handler below does not see it.
    setRows(2);
    setCols(2);
    // A cell the user clicks or moves to becomes the current cell (Row, Col), as code's moves do.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        // Qt reports -1 when no cell is current, as after setRow(0); the guards then keep row_ and
        // col_ as they are. Otherwise table row 2 becomes row_ 3, while columns need no shift.
        if (row >= 0) row_ = row + 1;
        if (col >= 0) col_ = col;
    });
}

const MemberTable& FlexGrid::memberTable() const {
    using Self = FlexGrid;
    using V = vb::Variant;
    // Built on the first call and shared by all grids, which is why the lambdas take the grid as
    // self and capture nothing.
    static const MemberTable table =
        MembersOf<Self>(Control::memberTable())
            .property(
                "Rows", [](Self& self, const Args&) { return V(static_cast<int32_t>(self.rows())); },
                [](Self& self, const V& v, const Args&) { self.setRows(vb::CLng(v)); })
            .property(
                "Cols", [](Self& self, const Args&) { return V(static_cast<int32_t>(self.cols())); },
                [](Self& self, const V& v, const Args&) { self.setCols(vb::CLng(v)); })
            .property(
                "Row", [](Self& self, const Args&) { return V(static_cast<int32_t>(self.row_)); },
                [](Self& self, const V& v, const Args&) { self.setRow(vb::CLng(v)); })
            .property(
                "Col", [](Self& self, const Args&) { return V(static_cast<int32_t>(self.col_)); },
                [](Self& self, const V& v, const Args&) { self.setCol(vb::CLng(v)); })
            .property(
                "Text", [](Self& self, const Args&) { return V(self.text()); },
                [](Self& self, const V& v, const Args&) { self.setText(vb::CStr(v)); })
            .property(
                "TextMatrix",
                [](Self& self, const Args& at) {
                    return V(self.textMatrix(vb::CLng(argument(at, 0)), vb::CLng(argument(at, 1))));
                },
                [](Self& self, const V& v, const Args& at) {
                    self.setTextMatrix(vb::CLng(argument(at, 0)), vb::CLng(argument(at, 1)), vb::CStr(v));
                })
            .property(
                "ColWidth",
                [](Self& self, const Args& at) {
                    return V(static_cast<int32_t>(self.colWidth(vb::CLng(argument(at, 0)))));
                },
                [](Self& self, const V& v, const Args& at) {
                    self.setColWidth(vb::CLng(argument(at, 0)), vb::CLng(v));
                })
            .property(
                "Redraw", [](Self& self, const Args&) { return V(self.redraw_); },
                [](Self& self, const V& v, const Args&) { self.setRedraw(vb::CBool(v)); })
            .property(
                "ColAlignment",
                [](Self& self, const Args& at) {
                    return V(static_cast<int32_t>(self.colAlignment(vb::CLng(argument(at, 0)))));
                },
                [](Self& self, const V& v, const Args& at) {
                    self.setColAlignment(vb::CLng(argument(at, 0)), vb::CLng(v));
                })
            .property(
                "FixedRows", [](Self& self, const Args&) { return V(static_cast<int32_t>(self.fixedRows_)); },
                [](Self& self, const V& v, const Args&) { self.setFixedRows(vb::CLng(v)); })
            .property(
                "CellForeColor",
                [](Self& self, const Args&) { return V(static_cast<int32_t>(self.cellForeColor())); },
                [](Self& self, const V& v, const Args&) {
                    // A Long is signed: a colour with its top bit set is read out as a negative
                    // number, and this cast brings the same bits back.
                    self.setCellForeColor(static_cast<uint32_t>(vb::CLng(v)));
                })
            .method("Clear", [](Self& self, Args&) {
                self.clearTexts();
                return V();
            });
    return table;
}

int FlexGrid::rows() const { return rowCount() + 1; }

void FlexGrid::setRows(int rows) {
    if (rows < 1) throw vb::Error(kInvalidRow, QStringLiteral("Invalid Row value"));
    // The heading is no table row: Rows 5 makes 4 table rows. Rows 1 leaves the heading alone, and
    // the next line then pulls row_ back to 0.
    setRowCount(rows - 1);
    if (row_ >= rows) row_ = rows - 1;
}

int FlexGrid::cols() const { return columnCount(); }

void FlexGrid::setCols(int cols) {
    if (cols < 1) throw vb::Error(kInvalidCol, QStringLiteral("Invalid Col value"));
    const int before = columnCount();
    setColumnCount(cols);
    // Kept as long as the column count, since applyAlignment and colAlignment index it directly.
    // Columns that stay keep their alignment; new ones start as general.
    alignments_.resize(cols, AlignGeneral);
    // Without an item of its own a header section shows its number, so new columns get an empty
    // heading. When the count shrinks the loop does not run.
    for (int c = before; c < cols; ++c) setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    if (col_ >= cols) col_ = cols - 1;
}

void FlexGrid::setRow(int row) {
    checkRow(row);
    // Stored before Qt is told: for row 0 the signal carries -1, and its handler would not store
    // the 0.
    row_ = row;
    // The fixed row is no cell of the table: no cell is current then, so none is scrolled to when a
    // grid filled while hidden is shown.
    if (row > 0)
        setCurrentCell(row - 1, col_);
    else
        setCurrentIndex(QModelIndex());
}

void FlexGrid::setCol(int col) {
    checkCol(col);
    col_ = col;
    // With the heading row current there is no table cell to select, so col_ alone records the
    // move.
    if (row_ > 0) setCurrentCell(row_ - 1, col);
}

QString FlexGrid::textMatrix(int row, int col) const {
    checkRow(row);
    checkCol(col);
    const QTableWidgetItem* item = cellItem(row, col);
    // A cell never written has no item and reads as empty text; reading does not create one.
    return item ? item->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    checkRow(row);
    checkCol(col);
    QTableWidgetItem* cell = cellItem(row, col, true);
    cell->setText(text);
    // General alignment depends on the text, so it is worked out again at each write.
    if (row > 0) applyAlignment(cell, col);
}

int FlexGrid::colWidth(int col) const {
    checkCol(col);
    return isColumnHidden(col) ? 0 : pixelsToTwips(columnWidth(col));
}

void FlexGrid::setColWidth(int col, int twips) {
    checkCol(col);
    if (twips == 0) {
        setColumnHidden(col, true);
        return;
    }
    setColumnHidden(col, false);
    // Any negative width, not just -1, restores the default; 0 has already returned above.
    setColumnWidth(col, twips < 0 ? defaultWidth_ : twipsToPixels(twips));
}

int FlexGrid::colAlignment(int col) const {
    checkCol(col);
    return alignments_[col];
}

void FlexGrid::setColAlignment(int col, int alignment) {
    checkCol(col);
    alignments_[col] = alignment;
    // Restyles the cells that have an item. The others take the column's alignment when text is
    // first written to them.
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* cell = QTableWidget::item(r, col)) applyAlignment(cell, col);
}

void FlexGrid::setFixedRows(int rows) {
    if (rows < 0 || rows > 1) throw vb::Error(kInvalidRow, QStringLiteral("Invalid Row value"));
    fixedRows_ = rows;
    // Hiding the header changes no addresses: row 0 still counts in rows() and can still be read
    // and written.
    horizontalHeader()->setVisible(rows == 1);
}

uint32_t FlexGrid::cellForeColor() const {
    // On the heading row, or where the cell has no item or no colour of its own, the answer is the
    // system's window text colour.
    const QTableWidgetItem* cell = row_ > 0 ? cellItem(row_, col_) : nullptr;
    return cell && cell->foreground().style() != Qt::NoBrush ? qColorToOle(cell->foreground().color())
                                                             : syscolor::WindowText;
}

void FlexGrid::setCellForeColor(uint32_t ole) {
    // A write while the heading row is current is ignored without an error.
    if (row_ == 0) return;
    cellItem(row_, col_, true)->setForeground(oleToQColor(ole));
}

// Maps the column's value to Qt flags: 3 to 5 centre, 6 to 8 right, 9 by content, and anything
// else left, since setColAlignment stores values unchecked. The vertical position is centred in
// each case.
void FlexGrid::applyAlignment(QTableWidgetItem* item, int col) const {
    const int alignment = alignments_[col];
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (alignment >= 3 && alignment <= 5) horizontal = Qt::AlignHCenter;
    if (alignment >= 6 && alignment <= 8) horizontal = Qt::AlignRight;
    if (alignment == AlignGeneral) {
        bool number = false;
        QString text = item->text();
        // Works on a copy with the thousands separators taken out: "1,234" parses as 1234 and goes
        // right, while "12-A" and empty text do not parse and go left.
        text.remove(u',').toDouble(&number);
        horizontal = number ? Qt::AlignRight : Qt::AlignLeft;
    }
    item->setTextAlignment(horizontal | Qt::AlignVCenter);
}

void FlexGrid::setRedraw(bool on) {
    redraw_ = on;
    setUpdatesEnabled(on);
    if (on) viewport()->update();
}

void FlexGrid::clearTexts() {
    // Both loops use the grid's own addresses, so row 0 clears the headings too. Items stay in
    // place with their colour and alignment; just the text goes.
    for (int c = 0; c < cols(); ++c)
        for (int r = 0; r < rows(); ++r)
            if (QTableWidgetItem* item = cellItem(r, c, false)) item->setText(QString());
}

void FlexGrid::checkRow(int row) const {
    if (row < 0 || row >= rows()) throw vb::Error(kInvalidRow, QStringLiteral("Invalid Row value"));
}

void FlexGrid::checkCol(int col) const {
    if (col < 0 || col >= cols()) throw vb::Error(kInvalidCol, QStringLiteral("Invalid Col value"));
}

// Finds the item behind a grid address, or null if there is none and create is false. Callers
// check row and column first. A new item is handed to the table, which owns and deletes it, so the
// returned pointer must not be deleted or kept past a resize.
QTableWidgetItem* FlexGrid::cellItem(int row, int col, bool create) {
    QTableWidgetItem* item = row == 0 ? horizontalHeaderItem(col) : QTableWidget::item(row - 1, col);
    if (item || !create) return item;
    item = new QTableWidgetItem();
    if (row == 0) {
        setHorizontalHeaderItem(col, item);
    } else {
        setItem(row - 1, col, item);
    }
    return item;
}

const QTableWidgetItem* FlexGrid::cellItem(int row, int col) const {
    return row == 0 ? horizontalHeaderItem(col) : QTableWidget::item(row - 1, col);
}

}  // namespace forms
