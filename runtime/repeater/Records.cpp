/*
 * Adapts an ado::Recordset to the Records interface by passing each call on, converting between
 * 0-based indexes and the recordset's positions and bookmarks. It shares ownership of the
 * recordset and re-raises its Changed event as its own.
 */
#include "runtime/repeater/Records.h"

#include <algorithm>

#include "runtime/ado/FieldDef.h"
#include "runtime/ado/Recordset.h"

namespace repeater {

RecordsetRecords::RecordsetRecords(std::shared_ptr<ado::Recordset> recordset)
    : recordset_(std::move(recordset)) {
    // The handler captures this, and the recordset may outlive this object, so the destructor has
    // to disconnect it.
    connection_ = recordset_->Changed.connect([this] { Changed.raise(); });
}

RecordsetRecords::~RecordsetRecords() { recordset_->Changed.disconnect(connection_); }

int RecordsetRecords::count() const {
    return recordset_->isOpen() ? std::max(recordset_->recordCount(), 0) : 0;
}

std::optional<int> RecordsetRecords::current() const {
    if (!recordset_->isOpen()) return std::nullopt;
    const int position = recordset_->absolutePosition();
    // Positions count from 1: position 3 becomes index 2, and anything below 1 means no current
    // record.
    if (position < 1) return std::nullopt;
    return position - 1;
}

void RecordsetRecords::setCurrent(int record) { recordset_->setBookmark(recordset_->bookmarkAt(record)); }

uint64_t RecordsetRecords::key(int record) const {
    // The bookmark passes through a double, which holds whole numbers exactly only up to 2^53.
    return uint64_t(recordset_->bookmarkAt(record).asDouble());
}

int RecordsetRecords::fieldIndex(const QString& name) const { return recordset_->fields().indexOf(name); }

bool RecordsetRecords::isTextField(int field) const {
    return ado::isTextType(recordset_->fields()[field].type());
}

std::vector<vb::Variant> RecordsetRecords::values(int record) const { return recordset_->valuesAt(record); }

void RecordsetRecords::write(int field, const vb::Variant& value) { recordset_->setValue(field, value); }

}  // namespace repeater
