/*
 * Lists a table's rowids once, in order, and reads a row's values from the snapshot only when
 * asked. Written values are held apart by record and field and laid over the stored ones in
 * values(). Both moving the current record and writing to it raise Changed.
 */
#include "runtime/repeater/TableRecords.h"

#include "runtime/ado/Connection.h"
#include "runtime/ado/Errors.h"
#include "runtime/ado/SqlRows.h"
#include "runtime/ado/ValueCoercion.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Error.h"

namespace repeater {

// The WHERE 0=1 query yields the fields without rows. snapshot_ must stay declared before row_,
// because members are initialized in declaration order and row_ is prepared from it.
TableRecords::TableRecords(const std::shared_ptr<ado::Connection>& connection, const QString& table,
                           const QString& order)
    : fields_(ado::readSqlFields(connection, QStringLiteral("SELECT %1.* FROM %1 WHERE 0=1;").arg(table))),
      snapshot_(std::make_unique<jet::Snapshot>(connection->database().path())),
      row_(snapshot_->query(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?1;").arg(table))) {
    jet::Query keys =
        snapshot_->query(QStringLiteral("SELECT rowid FROM %1 ORDER BY %2, rowid;").arg(table, order));
    while (keys.next()) rowids_.push_back(keys.row().integer(0));
    if (!rowids_.empty()) current_ = 0;
}

void TableRecords::check(int record) const {
    if (record < 0 || record >= count()) throw vb::Error(vb::err::kSubscript);
}

void TableRecords::setCurrent(int record) {
    check(record);
    current_ = record;
    Changed.raise();
}

uint64_t TableRecords::key(int record) const {
    check(record);
    return uint64_t(rowids_[size_t(record)]);
}

int TableRecords::fieldIndex(const QString& name) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

bool TableRecords::isTextField(int field) const { return fields_.at(size_t(field)).isText(); }

std::vector<vb::Variant> TableRecords::values(int record) const {
    check(record);
    std::vector<vb::Variant> values;
    // The one prepared query serves every call, so it is bound to the record's rowid here and
    // reset after reading.
    row_.bind(1, vb::Variant(double(rowids_[size_t(record)])));
    // The snapshot holds every row it listed.
    if (row_.next()) row_.readRow(values);
    row_.reset();
    // The map sorts by record, then field: with writes at {2,1}, {2,4} and {3,0}, record 2 takes
    // the first two and stops at the third.
    for (auto it = written_.lower_bound({record, 0}); it != written_.end() && it->first.first == record; ++it)
        values.at(size_t(it->first.second)) = it->second;
    return values;
}

void TableRecords::write(int field, const vb::Variant& value) {
    // There is no current record only when the table listed no rows.
    if (!current_) ado::err::raise(ado::err::kNoCurrentRecord);
    written_[{*current_, field}] = ado::coerceToField(fields_.at(size_t(field)), value);
    Changed.raise();
}

}  // namespace repeater
