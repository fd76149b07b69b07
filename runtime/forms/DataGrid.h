#pragma once

#include <QTableView>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/forms/Control.h"
#include "runtime/vb/Event.h"

namespace ado {
class Recordset;
}

// The grid bound to a recordset: one column per field of the data source, each found by its
// DataField, with a caption (the field name until set), a width in twips, a Locked flag against
// editing, a Visible flag and a DataFormat (a Format pattern; empty shows the value as its text).
// Numbers stand right-aligned.
//
// Rows are read from the recordset only when they are painted (valueAt), so a grid over any
// number of rows opens at once. The grid's current row is the recordset's current row: moving the
// recordset moves the grid's row (the recordset's Changed event), and moving in the grid (keys,
// clicks, Row, Bookmark) moves the recordset. An unlocked cell is edited in place and written to
// the current record with Update; a refused write shows its message and keeps the stored value.
//
// Row is the current row counted from the first row in view (0 for the top row; -1 when there is
// no current row or it is out of view); VisibleRows the rows in view, whole or partly; Bookmark
// the current row's bookmark (Null without one); FirstRow the bookmark of the top row in view.
// Selected rows are kept by bookmark (SelBookmarks) and highlighted; they are the host's to set.
//
// Keys: the arrows, Page Up/Down, Home/End (Ctrl for the first and last row) move as a table view
// does; Tab leaves the grid. Every key is first offered to KeyDown, where a handler that sets the
// code to 0 keeps it from the grid, then (a key that types a character) to KeyPress. RowColChange
// follows every change of the current cell.
//
// Editing a cell: BeforeColEdit (column, cancel) before the editor opens, where a non-zero cancel
// keeps the cell from editing; Change whenever the operator changes the editor's text; and
// BeforeColUpdate (column, former value, cancel) before the typed text is written, with the
// recordset on the edited row and text() giving the typed text, where a non-zero cancel keeps the
// former value. A handler may write other fields of the row; they are stored with the cell.
namespace forms {

struct DataGridColumn {
    QString dataField;
    QString caption;
    int width = -1;  // twips; -1 for the default width
    bool locked = false;
    bool visible = true;
    QString dataFormat;
};

class DataGridModel;

class DataGrid : public QTableView, public Control {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;
    QString typeName() const override { return QStringLiteral("DataGrid"); }

    const std::shared_ptr<ado::Recordset>& dataSource() const;
    // Binds the grid to the recordset (nullptr unbinds it): one column per field, in field order,
    // captioned by the field name. Error 7004 for a forward-only recordset.
    void setDataSource(std::shared_ptr<ado::Recordset> recordset);

    int columnCount() const;
    const DataGridColumn& column(int index) const;
    // Applies a column's settings (its DataField stays the field it was bound to). Error 6147 for a
    // column that does not exist.
    void setColumn(int index, const DataGridColumn& settings);
    // Index of the column bound to the field (the name compared without regard to case); -1 when none.
    int columnIndex(const QString& dataField) const;

    int row() const;
    // Makes the row at that place in view current; error 6148 outside the rows in view.
    void setRow(int row);
    int col() const;
    void setCol(int col);
    int visibleRows() const;
    vb::Variant bookmark() const;
    // Makes the row of the bookmark current (moves the recordset there).
    void setBookmark(const vb::Variant& bookmark);
    vb::Variant firstRow() const;

    // The text of the cell being edited (as typed so far), else the current cell's text.
    QString text() const;
    // Places in twips from the grid's top-left corner: the top of a row in view (counted as Row
    // counts) and the left edge of a column as it is scrolled.
    int rowTop(int row) const;
    int columnLeft(int column) const;
    // Whether the current cell is in view.
    bool currentCellVisible() const;

    std::vector<vb::Variant> selBookmarks() const;
    void addSelBookmark(const vb::Variant& bookmark);
    void clearSelBookmarks();

    vb::Event<int16_t&, int16_t&> KeyDown;
    vb::Event<int16_t&> KeyPress;
    vb::Event<> RowColChange;
    vb::Event<int16_t, int16_t&> BeforeColEdit;
    vb::Event<int16_t, const vb::Variant&, int16_t&> BeforeColUpdate;
    vb::Event<> Change;

protected:
    const MemberTable& memberTable() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class DataGridModel;
    friend class DataGridDelegate;
    void follow();
    void applyColumn(int index);
    void showSelection();
    void checkColumn(int index) const;

    std::vector<DataGridColumn> columns_;
    std::vector<uint64_t> selected_;
    std::unique_ptr<DataGridModel> model_;
    int sourceConnection_ = 0;
    bool following_ = false;
    bool editing_ = false;
    QString editText_;
};

}  // namespace forms
