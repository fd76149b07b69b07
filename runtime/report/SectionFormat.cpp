/*
 * Keeps the controls hidden and the values set for one printing of a band, after checking that the
 * section has a control of that name.
 */
#include "runtime/report/SectionFormat.h"

#include "runtime/report/Section.h"
#include "runtime/vb/Error.h"

namespace report {

namespace {

// Section ignores case in names, so the keys must too: a value set for "TOTAL" is found for the
// control "Total".
QString keyOf(const QString& name) { return name.toLower(); }

}  // namespace

void SectionFormat::hide(const QString& control) {
    if (!section_.findControl(control)) throw vb::Error(vb::err::kSubscript);
    hidden_[keyOf(control)] = true;
}

void SectionFormat::setValue(const QString& control, const vb::Variant& value) {
    if (!section_.findControl(control)) throw vb::Error(vb::err::kSubscript);
    values_[keyOf(control)] = value;
}

bool SectionFormat::isHidden(const Control& control) const {
    return hidden_.count(keyOf(control.name())) > 0;
}

// Null means that nothing was set; a stored empty Variant still gives a pointer.
const vb::Variant* SectionFormat::valueOf(const Control& control) const {
    const auto found = values_.find(keyOf(control.name()));
    return found == values_.end() ? nullptr : &found->second;
}

}  // namespace report
