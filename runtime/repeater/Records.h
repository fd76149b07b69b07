#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/vb/Event.h"
#include "runtime/vb/Variant.h"

namespace ado {
class Recordset;
}

namespace repeater {

// The records a repeater shows, read by their 0-based index as they come into view; one of them may
// be current (the live row shows it). A recordset's rows (RecordsetRecords) or rows read from a
// table one at a time (TableRecords).
class Records {
public:
    virtual ~Records() = default;

    virtual int count() const = 0;
    // The current record; nullopt when there is none.
    virtual std::optional<int> current() const = 0;
    // Makes the record at the index current; raises as the records' source does.
    virtual void setCurrent(int record) = 0;
    // A number that names the record whatever its index.
    virtual uint64_t key(int record) const = 0;
    // The index of the field of that name; -1 when there is none.
    virtual int fieldIndex(const QString& name) const = 0;
    virtual bool isTextField(int field) const = 0;
    // The values of every field of the record at the index; error 9 outside the records.
    virtual std::vector<vb::Variant> values(int record) const = 0;
    // Writes a value into a field of the current record; error -2147217887 when the field cannot
    // take it.
    virtual void write(int field, const vb::Variant& value) = 0;

    // Raised after the records, their order, the current record or a value of it changed.
    vb::Event<> Changed;
};

// The rows of a recordset, as it shows them (under its sort and filter): its current row is the
// current record, the record's key its bookmark. Follows the recordset's Changed event.
class RecordsetRecords : public Records {
public:
    explicit RecordsetRecords(std::shared_ptr<ado::Recordset> recordset);
    ~RecordsetRecords() override;

    int count() const override;
    std::optional<int> current() const override;
    void setCurrent(int record) override;
    uint64_t key(int record) const override;
    int fieldIndex(const QString& name) const override;
    bool isTextField(int field) const override;
    std::vector<vb::Variant> values(int record) const override;
    void write(int field, const vb::Variant& value) override;

private:
    std::shared_ptr<ado::Recordset> recordset_;
    int connection_ = 0;
};

}  // namespace repeater
