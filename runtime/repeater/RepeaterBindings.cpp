/*
 * Keeps the bindings and, in a parallel list, the field index each one resolves to, so that
 * showing a record needs no lookup by name. Values are first collected in binding order by
 * valuesAt and then turned into text and set on a row by show. Both lists must change together, as
 * one index serves for both.
 */
#include "runtime/repeater/RepeaterBindings.h"

#include "runtime/ado/Errors.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/repeater/Records.h"
#include "runtime/repeater/RowControl.h"
#include "runtime/vb/Error.h"

namespace repeater {

const RepeaterBinding& RepeaterBindings::item(int index) const {
    if (index < 0 || index >= count()) throw vb::Error(vb::err::kSubscript);
    return items_[size_t(index)];
}

void RepeaterBindings::add(const QString& propertyName, const QString& dataField,
                           const DataFormat& dataFormat, const QString& key) {
    const RowControl* row = owner_.repeatedControl();
    // Without a row the property name goes unchecked here.
    if (row && !row->hasMember(propertyName)) throw vb::Error(vb::err::kNotSupported);
    const std::shared_ptr<Records>& records = owner_.records();
    const int field = records ? records->fieldIndex(dataField) : -1;
    // Both checks come before the lists are touched, so a refused binding leaves them as they
    // were.
    if (records && field < 0) ado::err::raise(ado::err::kItemNotFound);
    items_.push_back({propertyName, dataField, dataFormat, key});
    fields_.push_back(field);
    owner_.bindingAdded(count() - 1);
}

void RepeaterBindings::remove(int index) {
    // Called only for its range check, which throws before anything is erased.
    item(index);
    items_.erase(items_.begin() + index);
    fields_.erase(fields_.begin() + index);
    owner_.bindingsChanged();
}

void RepeaterBindings::clear() {
    items_.clear();
    fields_.clear();
    owner_.bindingsChanged();
}

void RepeaterBindings::resolve(const Records* records) {
    // Built aside and swapped in at the end, so a missing field leaves the earlier indexes in
    // place.
    std::vector<int> fields;
    for (const RepeaterBinding& binding : items_) {
        const int field = records ? records->fieldIndex(binding.dataField) : -1;
        if (records && field < 0) ado::err::raise(ado::err::kItemNotFound);
        fields.push_back(field);
    }
    fields_ = std::move(fields);
}

std::vector<vb::Variant> RepeaterBindings::valuesAt(const Records& records, int row) const {
    std::vector<vb::Variant> values;
    if (fields_.empty()) return values;
    const std::vector<vb::Variant> record = records.values(row);
    values.reserve(fields_.size());
    // With fields_ {2, 0, -1} and a record {a, b, c} the result is {c, a, Null}; -1 stands for a
    // binding resolved without records.
    for (const int field : fields_)
        values.push_back(field >= 0 ? record[size_t(field)] : vb::Variant::null());
    return values;
}

void RepeaterBindings::show(RowControl& row, const std::vector<vb::Variant>& values,
                            const std::vector<vb::Variant>* changedFrom) const {
    for (size_t i = 0; i < items_.size() && i < values.size(); ++i) {
        // changedFrom must be at least as long as the values shown, since at() throws past its
        // end.
        if (changedFrom && values[i].identical(changedFrom->at(i))) continue;
        row.setMember(items_[i].propertyName, items_[i].dataFormat.toText(values[i]));
    }
}

std::vector<int> RepeaterBindings::bindingsOf(const QString& propertyName) const {
    std::vector<int> found;
    for (size_t i = 0; i < items_.size(); ++i) {
        // A property may be bound more than once, so every match is collected.
        if (items_[i].propertyName.compare(propertyName, Qt::CaseInsensitive) == 0) found.push_back(int(i));
    }
    return found;
}

}  // namespace repeater
