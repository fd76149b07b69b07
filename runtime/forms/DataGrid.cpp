/*
 * Shows an ADO recordset in a Qt table view and keeps both on the same row. The model reads values
 * from the recordset when cells are painted and writes an edited cell back to it. The recordset's
 * Changed event runs follow(), which refreshes the rows and moves the grid to the recordset's
 * position; currentChanged carries the operator's moves the other way, and following_ stops the
 * one from setting off the other. An edit passes from edit() through the delegate's editor to the
 * model's setData, with events on the way that can refuse it.
 */
#include "runtime/forms/DataGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <algorithm>

#include "runtime/ado/Recordset.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace forms {

namespace {
constexpr int kForwardOnly = 7004;
constexpr int kNoSuchColumn = 6147;
constexpr int kInvalidRow = 6148;

// Picks the fields that refuse text that is no number. Other types, dates and booleans among them,
// answer false, and their text goes to the recordset as typed.
bool isNumberType(int32_t type) {
    switch (type) {
        case ado::adSmallInt:
        case ado::adInteger:
        case ado::adSingle:
        case ado::adDouble:
        case ado::adCurrency:
        case ado::adDecimal:
        case ado::adTinyInt:
        case ado::adUnsignedTinyInt:
        case ado::adUnsignedSmallInt:
        case ado::adUnsignedInt:
        case ado::adBigInt:
        case ado::adUnsignedBigInt:
        case ado::adNumeric:
            return true;
        default:
            return false;
    }
}

// Serves two rules: a text field stores a blank as typed instead of Null, and its editor is
// limited to the field's size.
bool isTextType(int32_t type) {
    switch (type) {
        case ado::adBSTR:
        case ado::adChar:
        case ado::adWChar:
        case ado::adVarChar:
        case ado::adLongVarChar:
        case ado::adVarWChar:
        case ado::adLongVarWChar:
            return true;
        default:
            return false;
    }
}

// Bookmarks are compared as whole numbers, so a selected row is found by plain equality whatever
// numeric type the Variant holds. The step through Double is exact up to 2^53.
uint64_t bookmarkKey(const vb::Variant& bookmark) { return uint64_t(vb::CDbl(bookmark)); }
}  // namespace

// The rows of the recordset as a table: values read in place, only for the cells painted.
class DataGridModel : public QAbstractTableModel {
public:
    // `columns` and `selected` are the grid's own vectors, held by reference, so the model sees a
    // change in them without being given a copy.
    DataGridModel(DataGrid& grid, const std::vector<DataGridColumn>& columns,
                  const std::vector<uint64_t>& selected)
        : grid_(grid), columns_(columns), selected_(selected) {}

    void setSource(std::shared_ptr<ado::Recordset> source) {
        beginResetModel();
        source_ = std::move(source);
        // Counted inside the reset, so the view never meets the new source with the old row count.
        rows_ = sourceRows();
        endResetModel();
    }
    const std::shared_ptr<ado::Recordset>& source() const { return source_; }

    // After a change of the recordset: a new row count rebuilds the table (nothing is read until
    // painted); otherwise the cells in view are painted again.
    void sourceChanged() {
        const int rows = sourceRows();
        if (rows != rows_) {
            beginResetModel();
            rows_ = rows;
            endResetModel();
        } else if (rows_ > 0 && !columns_.empty()) {
            emit dataChanged(index(0, 0), index(rows_ - 1, int(columns_.size()) - 1));
        }
    }
    void columnsChanged() {
        beginResetModel();
        endResetModel();
    }

    // Answers the count last announced to the view, not the recordset's present one: Qt expects a
    // model's row count to change only between the begin and end calls.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(columns_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        // The recordset can shrink before the view hears of it, so the live count decides. With
        // rows_ still 10 and 8 records left, rows 8 and 9 come out blank. A missing or closed
        // source counts 0, which also keeps source_ from being used when null.
        if (!index.isValid() || index.row() >= sourceRows()) return {};
        if (role == Qt::BackgroundRole || role == Qt::ForegroundRole)
            return selectionColor(index.row(), role);
        if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole) return {};
        try {
            const vb::Variant value = source_->valueAt(index.row(), fieldOf(index.column()));
            if (role == Qt::TextAlignmentRole) {
                // The side follows the value in the cell, not the type of the field.
                const Qt::Alignment side = value.isNumber() ? Qt::AlignRight : Qt::AlignLeft;
                return QVariant::fromValue(side | Qt::AlignVCenter);
            }
            // Editing starts from the plain value: with the pattern "#,##0.00" a cell shows
            // 1,234.50 but opens as 1234.5.
            return textOf(value, role == Qt::EditRole ? QString() : columns_[index.column()].dataFormat);
        } catch (const vb::Error&) {
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        if (section < 0 || section >= int(columns_.size())) return {};
        return columns_[section].caption;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // edit() tests the editable flag before it raises BeforeColEdit, so a locked column or a
        // source that cannot update never raises that event.
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.isValid() && !columns_[index.column()].locked && source_ &&
            source_->supports(ado::adUpdate))
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    // Writes the typed text into the field of that row (blank is Null except in a text field) unless
    // the grid's BeforeColUpdate refuses it; text that is no number is refused by a number field in
    // plain words, naming the column.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || !index.isValid()) return false;
        const int field = fieldOf(index.column());
        const QString text = value.toString();
        try {
            // value, setValue and update below work on the recordset's current record, so the
            // edited row has to be made current first.
            source_->setBookmark(source_->bookmarkAt(index.row()));
            // Set before the event, so that a BeforeColUpdate handler reading the grid's text gets
            // the new entry.
            grid_.editText_ = text;
            int16_t cancel = 0;
            // Nothing has been written yet, so the handler receives the field's old value. It
            // refuses the edit by setting `cancel` to anything but 0.
            grid_.BeforeColUpdate.raise(int16_t(index.column()), source_->value(field), cancel);
            if (cancel != 0) {
                cancelEdit();
                return false;
            }
            const int32_t type = source_->field(field).type();
            // Blank text passes this test because it is stored as Null further down: "12a" is
            // refused, "" is not.
            if (isNumberType(type) && !text.trimmed().isEmpty() &&
                !vb::IsNumeric(vb::Variant(text.trimmed()))) {
                cancelEdit();
                msgBox(QStringLiteral("%1「%2」が数字ではありません。")
                           .arg(columns_[index.column()].caption, text),
                       mb::OKOnly | mb::Exclamation);
                return false;
            }
            // Two spaces typed into a number or date field become Null; in a text field they are
            // stored as two spaces.
            const bool textField = isTextType(type);
            source_->setValue(
                field, textField || !text.trimmed().isEmpty() ? vb::Variant(text) : vb::Variant::null());
            // Each cell is saved at once, so a successful edit leaves nothing pending when the
            // operator moves on. An error here reaches the catch below, which drops the pending
            // change and shows the description.
            source_->update();
            return true;
        } catch (const vb::Error& e) {
            cancelEdit();
            msgBox(e.description(), mb::OKOnly | mb::Exclamation);
            return false;
        }
    }

private:
    int sourceRows() const {
        if (!source_ || !source_->isOpen()) return 0;
        // ADO reports -1 when it cannot tell the number of records; that counts as no rows.
        return std::max(source_->recordCount(), 0);
    }
    // Bound by field name, not by position. DataGrid::setColumn keeps dataField fixed, so the link
    // survives any change of a column's settings.
    int fieldOf(int column) const { return source_->fields().item(columns_[column].dataField).index(); }

    QVariant selectionColor(int row, int role) const {
        // Asked for each cell painted, so with nothing selected it returns before reading a
        // bookmark.
        if (selected_.empty()) return {};
        const uint64_t key = bookmarkKey(source_->bookmarkAt(row));
        if (std::find(selected_.begin(), selected_.end(), key) == selected_.end()) return {};
        const QPalette palette;
        return role == Qt::BackgroundRole ? QVariant(palette.color(QPalette::Highlight))
                                          : QVariant(palette.color(QPalette::HighlightedText));
    }

    static QString textOf(const vb::Variant& value, const QString& pattern) {
        if (value.isNull() || value.isEmpty()) return {};
        return pattern.isEmpty() ? vb::CStr(value) : vb::Format(value, pattern);
    }

    // Runs when an edit is refused and from setData's catch block, so it reports its own error
    // instead of letting it escape into Qt, which called setData.
    void cancelEdit() const {
        try {
            if (source_->editMode() != ado::adEditNone) source_->cancelUpdate();
        } catch (const vb::Error& e) {
            msgBox(e.description(), mb::OKOnly | mb::Exclamation);
        }
    }

    DataGrid& grid_;
    const std::vector<DataGridColumn>& columns_;
    const std::vector<uint64_t>& selected_;
    std::shared_ptr<ado::Recordset> source_;
    int rows_ = 0;
};

// The cell editor: each change the operator makes is kept as the grid's text and raises Change.
class DataGridDelegate : public QStyledItemDelegate {
public:
    explicit DataGridDelegate(DataGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The model hands out text for editing, so Qt's default editor is a line edit. An editor
        // of another kind would get neither the length limit nor the Change event.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // A text field takes no more than its size, typed or pasted.
            if (const int size = textSize(index.column()); size > 0) line->setMaxLength(size);
            // textEdited fires for the operator's changes only, not when the editor is filled on
            // opening, so opening a cell raises no Change. With the grid as context the connection
            // ends when the grid does.
            QObject::connect(line, &QLineEdit::textEdited, &grid_, [this](const QString& text) {
                grid_.editText_ = text;
                grid_.Change.raise();
            });
        }
        return editor;
    }

private:
    // 0 means no limit, the answer for fields that are not text and for a column outside the grid.
    int textSize(int column) const {
        const std::shared_ptr<ado::Recordset>& source = grid_.dataSource();
        if (!source || column < 0 || column >= grid_.columnCount()) return 0;
        const ado::Field& field = source->field(grid_.column(column).dataField);
        return isTextType(field.type()) ? field.definedSize() : 0;
    }

    DataGrid& grid_;
};

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent), Control(this), model_(std::make_unique<DataGridModel>(*this, columns_, selected_)) {
    // The view does not take ownership: the model belongs to model_, while the delegate below is a
    // child of the grid and is deleted with it.
    setModel(model_.get());
    setItemDelegate(new DataGridDelegate(*this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Qt's own selection stays off because the selected rows are the bookmarks in selected_, which
    // the model colours. The current cell works without it.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Tab leaves the grid for the next control instead of stepping through the cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
}

DataGrid::~DataGrid() {
    // The recordset is shared and may outlive the grid; without this its Changed event would call
    // into a destroyed object.
    if (dataSource()) dataSource()->Changed.disconnect(sourceConnection_);
}

const MemberTable& DataGrid::memberTable() const {
    using Self = DataGrid;
    using V = vb::Variant;
    static const MemberTable table =
        MembersOf<Self>(Control::memberTable())
            .property(
                "Row", [](Self& self, const Args&) { return V(int16_t(self.row())); },
                [](Self& self, const V& v, const Args&) { self.setRow(vb::CInt(v)); })
            .property(
                "Col", [](Self& self, const Args&) { return V(int16_t(self.col())); },
                [](Self& self, const V& v, const Args&) { self.setCol(vb::CInt(v)); })
            .property("VisibleRows", [](Self& self, const Args&) { return V(int32_t(self.visibleRows())); })
            .property(
                "Bookmark", [](Self& self, const Args&) { return self.bookmark(); },
                [](Self& self, const V& v, const Args&) { self.setBookmark(v); })
            .property("FirstRow", [](Self& self, const Args&) { return self.firstRow(); });
    return table;
}

const std::shared_ptr<ado::Recordset>& DataGrid::dataSource() const { return model_->source(); }

void DataGrid::setDataSource(std::shared_ptr<ado::Recordset> recordset) {
    // Tested before anything is touched, so a refused recordset leaves the old source and its
    // columns in place.
    if (recordset && recordset->isOpen() && recordset->cursorType() == ado::adOpenForwardOnly)
        throw vb::Error(kForwardOnly, QStringLiteral("Rowset is not bookmarkable"));
    // Must come while dataSource() still answers the old recordset, the one sourceConnection_
    // belongs to. The selected bookmarks go too, since they name rows of that recordset.
    if (dataSource()) dataSource()->Changed.disconnect(sourceConnection_);
    selected_.clear();
    columns_.clear();
    if (recordset && recordset->isOpen()) {
        // One column per field, in field order, captioned with the field's name; earlier captions,
        // widths and formats are gone. A recordset that is null or not open gives no columns.
        for (int i = 0; i < recordset->fields().count(); ++i) {
            const QString name = recordset->fields().item(i).name();
            DataGridColumn column;
            column.dataField = name;
            column.caption = name;
            columns_.push_back(column);
        }
    }
    model_->setSource(recordset);
    // Hiding and sizing act on header sections, which exist only once the model has been reset
    // with the new columns.
    for (int i = 0; i < columnCount(); ++i) applyColumn(i);
    if (recordset) sourceConnection_ = recordset->Changed.connect([this] { follow(); });
    // Takes up the recordset's current row now rather than at its next change.
    follow();
}

int DataGrid::columnCount() const { return int(columns_.size()); }

void DataGrid::checkColumn(int index) const {
    if (index < 0 || index >= columnCount())
        throw vb::Error(kNoSuchColumn, QStringLiteral("Column not found"));
}

const DataGridColumn& DataGrid::column(int index) const {
    checkColumn(index);
    return columns_[index];
}

void DataGrid::setColumn(int index, const DataGridColumn& settings) {
    checkColumn(index);
    // The binding is not the caller's to change: the column keeps its field, whatever `settings`
    // carries in dataField.
    const QString field = columns_[index].dataField;
    columns_[index] = settings;
    columns_[index].dataField = field;
    applyColumn(index);
    // The header fetches its caption again only when told; the cells just need repainting for a
    // new format.
    model_->headerDataChanged(Qt::Horizontal, index, index);
    viewport()->update();
}

int DataGrid::columnIndex(const QString& dataField) const {
    for (int i = 0; i < columnCount(); ++i) {
        if (columns_[i].dataField.compare(dataField, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

void DataGrid::applyColumn(int index) {
    const DataGridColumn& c = columns_[index];
    setColumnHidden(index, !c.visible);
    // A negative width leaves the section as wide as it is.
    if (c.width >= 0) QTableView::setColumnWidth(index, twipsToPixels(c.width));
}

// ---- The current row ------------------------------------------------------------------------------

int DataGrid::row() const {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return -1;
    // Rows are counted from the top one in view: with model row 12 at the top and row 15 current
    // the answer is 3. A current row scrolled out of view gives -1.
    const int top = rowAt(0);
    const int place = current.row() - top;
    return place >= 0 && place < visibleRows() ? place : -1;
}

void DataGrid::setRow(int row) {
    // Takes the same count from the top row in view as row() gives, so only rows in view can be
    // reached. With no current column the move goes to the first.
    if (row < 0 || row >= visibleRows()) throw vb::Error(kInvalidRow, QStringLiteral("Invalid row number"));
    setCurrentIndex(model_->index(rowAt(0) + row, std::max(col(), 0)));
}

int DataGrid::col() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

void DataGrid::setCol(int col) {
    checkColumn(col);
    setCurrentIndex(model_->index(std::max(currentIndex().row(), 0), col));
}

int DataGrid::visibleRows() const {
    const int rows = model_->rowCount();
    if (rows == 0) return 0;
    const int top = rowAt(0);
    // rowAt gives -1 when the rows end above the bottom of the viewport; the last row then stands
    // in. Five rows, all in view: 4 - 0 + 1 = 5. A row partly in view counts.
    const int bottom = rowAt(viewport()->height() - 1);
    return (bottom < 0 ? rows - 1 : bottom) - top + 1;
}

vb::Variant DataGrid::bookmark() const {
    const QModelIndex current = currentIndex();
    // A valid index also means there is a source, since without one the model has no rows.
    if (!current.isValid()) return vb::Variant::null();
    return dataSource()->bookmarkAt(current.row());
}

void DataGrid::setBookmark(const vb::Variant& bookmark) {
    if (!dataSource()) throw vb::Error(kInvalidRow, QStringLiteral("Invalid row number"));
    // Moves the recordset only; the grid comes along when the recordset raises Changed and
    // follow() runs.
    dataSource()->setBookmark(bookmark);
}

vb::Variant DataGrid::firstRow() const {
    if (model_->rowCount() == 0) return vb::Variant::null();
    return dataSource()->bookmarkAt(rowAt(0));
}

// The grid moves to the recordset's current row (keeping its column) and paints the rows again.
void DataGrid::follow() {
    // Without this flag the setCurrentIndex calls below would reach currentChanged and set the
    // bookmark of a recordset that has just moved. The rollback restores the former value on every
    // way out, an exception included.
    QScopedValueRollback<bool> following(following_, true);
    model_->sourceChanged();
    const std::shared_ptr<ado::Recordset>& source = dataSource();
    // absolutePosition counts from 1, so position 3 is model row 2. ADO uses negative values for
    // before the first record, after the last and unknown; for those no cell is current.
    const int position = source && source->isOpen() ? source->absolutePosition() : -1;
    if (position < 1) {
        setCurrentIndex({});
    } else {
        const QModelIndex target = model_->index(position - 1, std::max(col(), 0));
        if (target != currentIndex()) setCurrentIndex(target);
        scrollTo(target);
    }
    showSelection();
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Only a move to another row concerns the recordset; a change of column does not. While
    // follow() runs, the recordset is already on the row.
    if (!following_ && current.isValid() && current.row() != previous.row()) {
        try {
            dataSource()->setBookmark(dataSource()->bookmarkAt(current.row()));
        } catch (const vb::Error& e) {
            msgBox(e.description(), mb::OKOnly | mb::Exclamation);
            // The recordset did not take the move, so the grid goes back to the recordset's row.
            // The return skips the RowColChange of the refused move.
            follow();
            return;
        }
    }
    // Raised for moves from either side, those made by follow() included.
    if (current != previous) RowColChange.raise();
}

// A cell opens its editor only when BeforeColEdit lets it; the editor starts with the cell's text.
bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Makes the tests QTableView::edit would make, but ahead of it, so that BeforeColEdit is not
    // raised for a key or click that opens nothing. AllEditTriggers is what Qt passes when code
    // asks for the edit.
    const bool opens = index.isValid() && state() != EditingState &&
                       (model_->flags(index) & Qt::ItemIsEditable) &&
                       (trigger == AllEditTriggers || (trigger & editTriggers()));
    if (opens) {
        int16_t cancel = 0;
        BeforeColEdit.raise(int16_t(index.column()), cancel);
        if (cancel != 0) return false;
        // The editor may take its first key while it opens: the text is the cell's until then.
        editing_ = true;
        editText_ = model_->data(index, Qt::EditRole).toString();
    }
    if (QTableView::edit(index, trigger, event)) return true;
    // The base class can still decline; left set, the flag would make text() go on answering
    // editText_ instead of the cell.
    if (opens) editing_ = false;
    return false;
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Reached whether the edit was committed or abandoned; from here text() answers the cell's
    // value again.
    editing_ = false;
    QTableView::closeEditor(editor, hint);
}

QString DataGrid::text() const {
    if (editing_) return editText_;
    // With no current cell the index is invalid and the result is an empty string.
    return model_->data(currentIndex(), Qt::DisplayRole).toString();
}

int DataGrid::rowTop(int row) const {
    // `row` counts from the top row in view. Mapping from the viewport to the grid adds the
    // header's height, so row 0 lies below the header rather than at 0; a row past the end is
    // given the viewport's top edge.
    const QModelIndex at = model_->index(rowAt(0) + row, 0);
    const int y = at.isValid() ? visualRect(at).top() : 0;
    return pixelsToTwips(viewport()->mapTo(this, QPoint(0, y)).y());
}

int DataGrid::columnLeft(int column) const {
    checkColumn(column);
    // Measured from the grid's own left edge; a column scrolled out to the left gives a negative
    // value.
    return pixelsToTwips(viewport()->mapTo(this, QPoint(columnViewportPosition(column), 0)).x());
}

bool DataGrid::currentCellVisible() const {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || isColumnHidden(current.column())) return false;
    // A cell that is only partly in view counts as visible.
    return viewport()->rect().intersects(visualRect(current));
}

// ---- Selected rows --------------------------------------------------------------------------------

std::vector<vb::Variant> DataGrid::selBookmarks() const {
    std::vector<vb::Variant> bookmarks;
    // Given out as Doubles, which bookmarkKey turns back into the same keys, in the order the rows
    // were selected.
    for (uint64_t key : selected_) bookmarks.emplace_back(double(key));
    return bookmarks;
}

void DataGrid::addSelBookmark(const vb::Variant& bookmark) {
    const uint64_t key = bookmarkKey(bookmark);
    // A bookmark is kept once; adding it again changes nothing.
    if (std::find(selected_.begin(), selected_.end(), key) == selected_.end()) selected_.push_back(key);
    showSelection();
}

void DataGrid::clearSelBookmarks() {
    selected_.clear();
    showSelection();
}

// The selected rows are drawn highlighted as they are painted (the model asks for each row).
void DataGrid::showSelection() { viewport()->update(); }

// ---- Keys -------------------------------------------------------------------------------------------

void DataGrid::keyPressEvent(QKeyEvent* event) {
    // The grid's events see the key before the view does. A swallowed key never reaches
    // QTableView, so it neither moves the current cell nor opens an editor.
    KeyHandlers handlers;
    handlers.keyDown = [this](int16_t& keyCode, int16_t& shift) { KeyDown.raise(keyCode, shift); };
    handlers.keyPress = [this](int16_t& keyAscii) { KeyPress.raise(keyAscii); };
    if (translateKeyPress(*event, handlers).swallowed) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

}  // namespace forms
