#pragma once

#include <QString>
#include <vector>

#include "runtime/repeater/DataFormat.h"
#include "runtime/vb/Variant.h"

// The property-to-field bindings of a repeater, in the order they were added: each ties a property
// of the row control to a field of the records by name, with a display format. Showing a record
// calls the bound setters in this order.
namespace repeater {

class DataRepeater;
class Records;
class RowControl;
class RowPictures;

struct RepeaterBinding {
    QString propertyName;
    QString dataField;
    DataFormat dataFormat;
    QString key;
};

class RepeaterBindings {
public:
    RepeaterBindings(const RepeaterBindings&) = delete;
    RepeaterBindings& operator=(const RepeaterBindings&) = delete;

    int count() const { return int(items_.size()); }
    // The binding at the 0-based index; error 9 outside.
    const RepeaterBinding& item(int index) const;
    // Adds a binding and shows the current record's field in the property at once. Error 438 when
    // the row has no such property, 3265 when the records have no such field.
    void add(const QString& propertyName, const QString& dataField, const DataFormat& dataFormat = {},
             const QString& key = {});
    void remove(int index);
    void clear();

private:
    friend class DataRepeater;
    friend class RowPictures;
    explicit RepeaterBindings(DataRepeater& owner) : owner_(owner) {}

    // Finds the field of each binding in the records; error 3265 for a field they lack.
    void resolve(const Records* records);
    // The bound field values of the record at the 0-based index, in binding order.
    std::vector<vb::Variant> valuesAt(const Records& records, int row) const;
    // Calls the setter of each binding, in order, with its value's text; with `changedFrom`, only
    // the setters whose value differs from the one given there.
    void show(RowControl& row, const std::vector<vb::Variant>& values,
              const std::vector<vb::Variant>* changedFrom = nullptr) const;
    // Indexes of the bindings of the property.
    std::vector<int> bindingsOf(const QString& propertyName) const;
    int fieldOf(int binding) const { return fields_.at(size_t(binding)); }

    DataRepeater& owner_;
    std::vector<RepeaterBinding> items_;
    std::vector<int> fields_;
};

}  // namespace repeater
