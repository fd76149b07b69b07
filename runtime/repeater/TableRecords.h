#pragma once

#include <map>
#include <memory>
#include <utility>

#include "runtime/ado/FieldDef.h"
#include "runtime/jet/Query.h"
#include "runtime/jet/Snapshot.h"
#include "runtime/repeater/Records.h"

namespace ado {
class Connection;
}

namespace repeater {

// The rows of one table of a data file in a given order, each read from the file when the
// repeater shows it, as the file stood when the records were made (jet::Snapshot): what is
// written, added or deleted later, by this program or another, is not seen. Only the rowids of the
// rows are held, in their order, so that the memory held does not grow with the rows' values. A
// value written into the current record stays with the records and is read back in place of the
// stored one; the table itself is never written. The first record is current, as the first row is
// on a recordset just opened.
class TableRecords : public Records {
public:
    // The rows of the table on the connection's file, in the order of the ORDER BY terms given (in
    // SQLite's dialect; rows equal in them keep the order they were written in), with the fields
    // a recordset opened on the table would have.
    TableRecords(const std::shared_ptr<ado::Connection>& connection, const QString& table,
                 const QString& order);

    int count() const override { return int(rowids_.size()); }
    std::optional<int> current() const override { return current_; }
    void setCurrent(int record) override;
    uint64_t key(int record) const override;
    int fieldIndex(const QString& name) const override;
    bool isTextField(int field) const override;
    std::vector<vb::Variant> values(int record) const override;
    void write(int field, const vb::Variant& value) override;

private:
    void check(int record) const;

    std::vector<ado::FieldDef> fields_;
    std::unique_ptr<jet::Snapshot> snapshot_;
    mutable jet::Query row_;
    std::vector<int64_t> rowids_;
    std::optional<int> current_;
    std::map<std::pair<int, int>, vb::Variant> written_;  // by record and field
};

}  // namespace repeater
