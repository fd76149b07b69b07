#pragma once

#include <QString>
#include <functional>
#include <map>

#include "runtime/vb/Variant.h"

namespace report {

class Control;
class Section;

// What a band's Format event receives for one printing of the band: the columns of the row being
// printed, and the means to hide the band or some of its controls, or to put a value in a control,
// for this printing only.
class SectionFormat {
public:
    using FieldReader = std::function<vb::Variant(const QString&)>;

    SectionFormat(const Section& section, FieldReader reader)
        : section_(section), reader_(std::move(reader)) {}

    const Section& section() const { return section_; }
    // The column of the current row (error 3265 when no level around the band has it).
    vb::Variant field(const QString& name) const { return reader_(name); }

    // The whole band.
    bool visible = true;
    // This printing ends its page: whatever follows starts the next one.
    bool endsPage = false;
    // A spacer between rows: left out where it would be the first band on a page.
    bool spacer = false;
    void hide(const QString& control);
    // The value the control prints instead of its field or caption (its format handler still runs).
    void setValue(const QString& control, const vb::Variant& value);

    bool isHidden(const Control& control) const;
    const vb::Variant* valueOf(const Control& control) const;

private:
    const Section& section_;
    FieldReader reader_;
    std::map<QString, bool> hidden_;
    std::map<QString, vb::Variant> values_;
};

}  // namespace report
