#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/ado/Constants.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/RowView.h"
#include "runtime/vb/Event.h"
#include "runtime/vb/Object.h"
#include "runtime/vb/Variant.h"

namespace ado {

class Connection;

// The recordset of the data-access layer, with the members and behaviour the program relies on.
// Create it with std::make_shared<Recordset>(); a Variant holds it as an object.
//
// Kinds of recordset, by how it is opened:
// - built in memory: Fields().append(...) then open() without source and connection. Every field
//   holds Null and can be written; lock type is batch optimistic unless set before, cursor static.
// - opened on SQL: open(sql, connection, cursorType, lockType). The rows are read fully at open.
//   A recordset reading one table (its fields being that table's columns) writes every Update,
//   AddNew and Delete through to the table at once (batch optimistic: kept in memory only); an
//   update of a row that another connection changed or deleted since it was read raises
//   -2147217864, a duplicate key -2147467259. A table or view name alone opens all its rows.
// - a file saved with save(): open(path, ...) with adCmdFile (or a path and no connection).
// - a parent/child set: open("SHAPE {...} AS p APPEND ({...} AS c RELATE 'a' TO 'b') AS c", cn):
//   the chapter field c of each parent row holds a recordset of its related child rows.
//
// Position: bof()/eof(); moves raise 3021 when they start outside the rows (MoveNext at EOF,
// MovePrevious at BOF, MoveFirst/MoveLast of an empty recordset). A forward-only recordset
// (cursor type 0) cannot move back (error -2147217884) and reports recordCount() -1.
//
// Editing: writing a field starts an edit of the current row; update() saves it, cancelUpdate()
// undoes it, and every move, addNew(), a new Sort or Filter, find() and save() save it first, so
// moving away never loses an edit. Values are written into the shared rows at once, so clones see them
// before the update. addNew() appends a row (all fields Null) and makes it current; deleteRecord()
// deletes the current row, which stays "current" (no field can be read, bof() and eof() false)
// until the next move, which goes to the row that followed it.
//
// Views: clone() shares the rows, with its own position, sort and filter (a clone starts without
// sort or filter, on the first row); writes through either are seen by both. setSort("a, b DESC")
// orders the rows and keeps them ordered: a row whose sort value is updated moves to its new place
// (the current row stays current). setFilter("[f]='x' and [g]=3") shows the matching rows;
// recordCount(), the moves and deleteRecord() act on the rows shown; "" or 0 shows all again.
// Setting Sort or Filter moves to the first row. Bookmarks identify rows across sorts, filters and
// clones of the same rows.
//
// A view that shows many rows at once (the repeated-row view) reads the rows shown by index without
// moving, and follows the recordset through its Changed event.
class Recordset : public vb::Object {
    // Only clone() makes a recordset on rows it shares.
    struct SharedRows {
        explicit SharedRows() = default;
    };

public:
    Recordset();
    // A recordset about to be opened on the store's rows, as clone() opens it: it makes no rows of
    // its own first.
    Recordset(SharedRows, std::shared_ptr<RowStore> store);
    ~Recordset() override;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    QString typeName() const override { return QStringLiteral("Recordset"); }

    // The child rows of a parent/child set: a read-only recordset over the given rows of the store.
    static std::shared_ptr<Recordset> openChapter(std::shared_ptr<RowStore> store,
                                                  std::unordered_set<uint64_t> rows);

    // ---- Opening and closing ----------------------------------------------------------------
    Fields& fields() { return *fields_; }
    const Fields& fields() const { return *fields_; }

    // Source: Missing, Empty or "" (in memory), an SQL text, a table or view name, a SHAPE command,
    // or a file path (options adCmdFile, or no connection). Cursor and lock types -1 keep the values
    // set before. Raises 3705 when already open, 3709 for a connection that is not open.
    void open(const vb::Variant& source = vb::Variant(), std::shared_ptr<Connection> connection = nullptr,
              int32_t cursorType = adOpenUnspecified, int32_t lockType = adLockUnspecified,
              int32_t options = adCmdUnspecified);
    // Closes the recordset. A pending edit of a recordset that writes to a table raises 3219 (update
    // or cancel it first); one of a recordset in memory is dropped with its rows. A recordset built
    // in memory keeps its fields and can be opened again, empty; one opened on a source loses them.
    void close();
    int32_t state() const { return state_; }
    bool isOpen() const { return state_ == adStateOpen; }
    // Reads the source again (SQL or SHAPE); the filter and sort stay, the position goes to the first
    // row. Clones keep the rows they had. A recordset built in memory keeps its rows.
    void requery();

    std::shared_ptr<Connection> activeConnection() const { return connection_; }
    // Only null (disconnecting) is accepted on an open recordset: changes then stay in memory.
    void setActiveConnection(std::shared_ptr<Connection> connection);
    QString source() const { return source_; }

    int32_t cursorType() const { return cursorType_; }
    int32_t lockType() const { return lockType_; }
    // Error 3705 when open.
    void setCursorType(int32_t cursorType);
    void setLockType(int32_t lockType);

    // ---- Position ---------------------------------------------------------------------------
    bool bof() const;
    bool eof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // Moves n rows from the current row, or from a bookmark or adBookmarkFirst/Last given as start.
    void move(int32_t rows, const vb::Variant& start = vb::Variant());
    // Rows shown (under the filter); -1 for a forward-only recordset.
    int32_t recordCount() const;
    // 1-based index of the current row; adPosBOF, adPosEOF or adPosUnknown (deleted row) otherwise.
    int32_t absolutePosition() const;
    void setAbsolutePosition(int32_t position);
    // A Double naming the current row (error 3021 without one).
    vb::Variant bookmark() const;
    // Makes the row of the bookmark current (error 3001 when this recordset does not show it).
    void setBookmark(const vb::Variant& bookmark);

    // ---- Values -----------------------------------------------------------------------------
    Field& field(const vb::Variant& nameOrIndex) const { return fields_->item(nameOrIndex); }
    vb::Variant value(const vb::Variant& nameOrIndex) const { return field(nameOrIndex).value(); }
    // The values of every field of the current row, as value() of each field gives them.
    std::vector<vb::Variant> currentValues() const;
    // The same values read in place, without a copy (as valuesInPlace reads a row shown): valid while
    // the rows are not changed.
    const std::vector<vb::Variant>& currentValuesInPlace() const;
    void setValue(const vb::Variant& nameOrIndex, const vb::Variant& value) {
        field(nameOrIndex).setValue(value);
    }

    // ---- Editing ----------------------------------------------------------------------------
    void addNew();
    void update();
    void cancelUpdate();
    void deleteRecord();
    int32_t editMode() const { return editMode_; }
    // True when every option of the mask is served (adAddNew, adDelete, adUpdate, adMovePrevious,
    // adBookmark, adFind, adUpdateBatch ...).
    bool supports(int32_t options) const;

    // ---- Views ------------------------------------------------------------------------------
    QString sort() const { return sortText_; }
    void setSort(const QString& sort);
    // A criteria text (Criteria.h), or adFilterNone (0) / "" for all rows.
    vb::Variant filter() const { return filterValue_; }
    void setFilter(const vb::Variant& filter);
    // Searches the rows shown for the first row matching the criteria, starting at `start` (the
    // current row when Empty or adBookmarkCurrent, adBookmarkFirst, adBookmarkLast or a bookmark)
    // after skipping `skipRecords` rows; forward or backward. Not found: EOF (forward) or BOF.
    // Note that a sorted row whose sort value was just updated has moved (and is still current):
    // to search all rows from the top, pass adBookmarkFirst or move first.
    void find(const QString& criteria, int32_t skipRecords = 0, int32_t direction = adSearchForward,
              const vb::Variant& start = vb::Variant());
    // A recordset over the same rows (error 3251 for a forward-only one). With adLockReadOnly the
    // clone cannot write; otherwise it has this recordset's lock type.
    std::shared_ptr<Recordset> clone(int32_t lockType = adLockUnspecified) const;

    // ---- Rows shown, read in place ---------------------------------------------------------
    // The value of a field of the row shown at the 0-based index (under the sort and filter), and
    // that row's bookmark, read without moving; error 9 outside the rows shown.
    vb::Variant valueAt(int row, int field) const;
    // The values of every field of the row shown at the index, as valueAt of each field gives them.
    std::vector<vb::Variant> valuesAt(int row) const;
    // The same values read in place, without a copy: the row's own, a chapter field's child
    // recordset made into the row as reading the field on the row makes it. Valid while the rows
    // are not changed (no write, row added or removed, requery or close).
    const std::vector<vb::Variant>& valuesInPlace(int row) const;
    // The values of every row a new clone would show, in its order (the rows as they were added,
    // without this recordset's sort and filter; a chapter's rows only), each row as valuesAt gives
    // it: what reading a clone row by row gives, without making the clone. The errors are those of
    // clone() (3251 for a forward-only recordset).
    std::vector<std::vector<vb::Variant>> storedRowValues() const;
    vb::Variant bookmarkAt(int row) const;
    // Calls visit(index, value) for each row shown, in order, with the field's value as valueAt gives
    // it, read in place: a pass over many rows without a copy of each value. The visit must not
    // change the rows; an error it raises ends the pass.
    template <class Visit>
    void scanField(int field, Visit&& visit) const {
        requireOpen();
        const bool chapter = fieldDef(field).chapter != nullptr;
        view_.forEachRow([&](int row, const Row& shown) {
            if (chapter)
                visit(row, valueAt(row, field));
            else
                visit(row, shown.values[size_t(field)]);
        });
    }
    // As scanField, for the rows whose value passes the test only: the rows shared with the clones
    // keep, for the field and test, which rows pass from the first such scan on (which reads every
    // row; watchField begins it before the rows come), so that a scan for a few rows among many
    // reads those few. The test is a plain function of the value alone.
    template <class Visit>
    void scanFieldWhere(int field, RowStore::ValueTest test, Visit&& visit) const {
        requireOpen();
        if (fieldDef(field).chapter) {
            scanField(field, [&](int row, const vb::Variant& value) {
                if (test(value)) visit(row, value);
            });
            return;
        }
        for (const int row : view_.indexesOf(store_->watched(size_t(field), test)))
            visit(row, std::as_const(*view_.at(row)).values[size_t(field)]);
    }
    // Has the rows keep which of them pass the test in the field from now on (scanFieldWhere).
    void watchField(int field, RowStore::ValueTest test);
    // Count of writes to the rows this recordset shares with its clones (RowStore::revision): while
    // the recordset keeps its rows (no open, close or requery) and the count stays the same, so do the
    // rows and their values.
    uint64_t revision() const { return store_->revision(); }
    // Raised after an operation of this recordset moved it, changed the rows it shows or their
    // order, or wrote a value of its current row. Changes made through a clone are not announced
    // here (the clone raises its own).
    vb::Event<> Changed;
    // While a ChangesHeld of the recordset lives, Changed is not raised after each operation but
    // once when the last one ends, if anything changed meanwhile (a program refilling many rows
    // spares the views that follow the recordset a redraw per row).
    class ChangesHeld {
    public:
        explicit ChangesHeld(Recordset& rs);
        ~ChangesHeld();
        ChangesHeld(const ChangesHeld&) = delete;
        ChangesHeld& operator=(const ChangesHeld&) = delete;

    private:
        Recordset& rs_;
    };

    // ---- Persistence ------------------------------------------------------------------------
    // Writes the rows shown, in their order, as an XML rowset file (adPersistXML; adPersistADTG is
    // not served). An existing file is not replaced: error -2147286816.
    void save(const QString& path, int32_t persistFormat = adPersistXML);

private:
    friend class Field;
    friend class Fields;

    // Raises Changed, or keeps it for the end of the changes held.
    void announceChange();
    void requireOpen() const;
    void requireClosed() const;
    void requireUpdatable() const;
    void requireBackward() const;
    std::shared_ptr<Row> currentRow() const;
    const FieldDef& fieldDef(int index) const { return store_->fields().at(size_t(index)); }
    vb::Variant readField(int index) const;
    void writeField(int index, const vb::Variant& value);
    // The value as the field would keep it when written (error kMultipleStep when it cannot).
    vb::Variant keptValue(int index, const vb::Variant& value) const;
    // The first write to a row begins its edit (committing a pending edit of another row first).
    void beginFieldEdit(const std::shared_ptr<Row>& row);
    void storeField(Row& row, int index, vb::Variant converted);
    void appendField(FieldDef def);

    void openInMemory();
    // Shows the store's rows, or only the given ones (a chapter's, a chapter clone's).
    void openRows(std::shared_ptr<RowStore> store,
                  std::optional<std::unordered_set<uint64_t>> base = std::nullopt);
    void openOnConnection(const QString& source, int32_t options);
    void commitPending();
    void saveEdit();
    void finishEdit();
    const std::shared_ptr<Row>& shownRow(int row) const;
    // Sets into the values of the row (read whole) the child recordset of each chapter field.
    void readChapters(const Row& row, std::vector<vb::Variant>& values) const;
    // The row's own values, a chapter field's child recordset made into the row as reading the field
    // on the row makes it.
    const std::vector<vb::Variant>& valuesOf(Row& row) const;
    int startIndex(const vb::Variant& start) const;
    std::optional<Criteria> criteriaOf(const vb::Variant& filter) const;

    std::unique_ptr<Fields> fields_;
    mutable RowView view_;
    std::shared_ptr<RowStore> store_;
    std::shared_ptr<Connection> connection_;
    int32_t state_ = adStateClosed;
    int32_t cursorType_ = adOpenForwardOnly;
    int32_t lockType_ = adLockReadOnly;
    bool lockTypeSet_ = false;
    QString source_;
    int32_t options_ = adCmdUnspecified;
    bool onConnection_ = false;
    QString sortText_;
    vb::Variant filterValue_ = int32_t{adFilterNone};

    int32_t editMode_ = adEditNone;
    std::shared_ptr<Row> editRow_;
    std::vector<vb::Variant> editSaved_;
    std::vector<bool> assigned_;
    vb::Variant bookmarkBeforeAdd_;
    int changesHeld_ = 0;
    bool changePending_ = false;
};

}  // namespace ado
