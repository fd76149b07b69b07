/*
 * Edits a recordset one record at a time. A write changes the shared row in place, while
 * editSaved_ holds the values from before the edit, so cancelling copies them back and saving
 * compares against them. editMode_, editRow_, editSaved_ and assigned_ describe the single pending
 * edit, and finishEdit resets them together. update saves it on request; a write to another row,
 * addNew or the deletion of another row saves it first through commitPending.
 */
#include "runtime/ado/Errors.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/SourceTable.h"
#include "runtime/ado/ValueCoercion.h"

// Writing fields, AddNew, Update, CancelUpdate and Delete of Recordset.

namespace ado {

void Recordset::requireUpdatable() const {
    if (lockType_ == adLockReadOnly) err::raise(err::kNotSupported);
}

// Changes of a recordset on a table go to the table at once, except in batch mode.
static bool writesThrough(const RowStore& store, int32_t lockType) {
    return store.source() && lockType != adLockBatchOptimistic;
}

void Recordset::writeField(int index, const vb::Variant& value) {
    requireOpen();
    requireUpdatable();
    const std::shared_ptr<Row> row = currentRow();
    // Converted before the edit begins, so if the conversion raises, no edit is opened and no
    // other row is saved.
    vb::Variant converted = keptValue(index, value);
    beginFieldEdit(row);
    storeField(*row, index, std::move(converted));
    announceChange();
}

void Recordset::beginFieldEdit(const std::shared_ptr<Row>& row) {
    if (editMode_ != adEditNone && editRow_ != row) commitPending();
    // Further writes to the same row keep the first snapshot: 1 set to 2 and then to 3 still
    // cancels back to 1.
    if (editMode_ != adEditNone) return;
    editMode_ = adEditInProgress;
    editRow_ = row;
    editSaved_ = row->values;
}

void Recordset::storeField(Row& row, int index, vb::Variant converted) {
    store_->write(row, size_t(index), std::move(converted));
    // Only an insert needs to know which fields were set; for an edit, saveEdit works out the
    // changes from editSaved_.
    if (editMode_ == adEditAdd) assigned_[size_t(index)] = true;
}

vb::Variant Recordset::keptValue(int index, const vb::Variant& value) const {
    return keptByField(fieldDef(index), value);
}

void Recordset::addNew() {
    requireOpen();
    requireUpdatable();
    commitPending();
    const std::shared_ptr<Row> before = view_.current();
    bookmarkBeforeAdd_ = before ? vb::Variant(double(before->id)) : vb::Variant();
    const std::shared_ptr<Row> row = store_->append({});
    view_.include(*row);
    view_.moveTo(view_.indexOf(row.get()));
    editMode_ = adEditAdd;
    editRow_ = row;
    editSaved_ = row->values;
    assigned_.assign(store_->fields().size(), false);
    announceChange();
}

void Recordset::update() {
    requireOpen();
    if (editMode_ == adEditNone) return;
    saveEdit();
    announceChange();
}

void Recordset::saveEdit() {
    Row& row = *editRow_;
    if (writesThrough(*store_, lockType_)) {
        if (editMode_ == adEditAdd) {
            // If the source raises here or in updateRow, finishEdit is not reached and the edit
            // stays pending.
            store_->source()->insertRow(row, store_->fields(), assigned_);
        } else {
            std::vector<bool> changed(row.values.size());
            bool any = false;
            for (size_t i = 0; i < changed.size(); ++i) {
                changed[i] = !row.values[i].identical(editSaved_[i]);
                any = any || changed[i];
            }
            if (any) store_->source()->updateRow(row, store_->fields(), changed);
        }
    }
    store_->valuesChanged(row);
    finishEdit();
}

void Recordset::cancelUpdate() {
    requireOpen();
    if (editMode_ == adEditNone) return;
    const std::shared_ptr<Row> row = editRow_;
    const bool added = editMode_ == adEditAdd;
    if (!added) {
        row->values = editSaved_;
        finishEdit();
        store_->valuesChanged(*row);
        announceChange();
        return;
    }
    finishEdit();
    store_->remove(row.get());
    const std::shared_ptr<Row> before =
        bookmarkBeforeAdd_.isEmpty() ? nullptr : store_->find(uint64_t(bookmarkBeforeAdd_.asDouble()));
    const int index = before ? view_.indexOf(before.get()) : -1;
    // The earlier row may be gone or outside the view; the position then goes past the last row.
    view_.moveTo(index >= 0 ? index : view_.count());
    announceChange();
}

void Recordset::deleteRecord() {
    requireOpen();
    requireUpdatable();
    const std::shared_ptr<Row> row = currentRow();
    // Taken before finishEdit clears the mode. A row still being added has not been inserted in
    // the source, so there is nothing to delete there.
    const bool pendingAdd = editMode_ == adEditAdd && editRow_ == row;
    if (editMode_ != adEditNone && editRow_ == row) {
        row->values = editSaved_;
        finishEdit();
    } else {
        commitPending();
    }
    if (!pendingAdd && writesThrough(*store_, lockType_)) store_->source()->deleteRow(*row, store_->fields());
    view_.markCurrentDeleted();
    store_->remove(row.get());
    announceChange();
}

void Recordset::commitPending() {
    if (editMode_ != adEditNone) saveEdit();
}

void Recordset::finishEdit() {
    editMode_ = adEditNone;
    editRow_.reset();
    editSaved_.clear();
    assigned_.clear();
}

}  // namespace ado
