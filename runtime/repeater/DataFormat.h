#pragma once

#include <QString>

#include "runtime/vb/Variant.h"

// The display format of a binding (a custom data format): how a field's value becomes the text a
// row property shows, and how the text the row hands back becomes the value written to the field.
namespace repeater {

class DataFormat {
public:
    // No format: a value shows as its own text.
    DataFormat() = default;
    // A Format pattern: "#######" (0 shows blank), "######0", "######0.00", "###,###,##0",
    // "###,###,##0.00", "yyyy/mm/dd" ...
    explicit DataFormat(QString pattern) : pattern_(std::move(pattern)) {}

    const QString& pattern() const { return pattern_; }
    bool isNone() const { return pattern_.isEmpty(); }

    // Null and Empty show as ""; other values as Format gives them with the pattern, or as CStr
    // gives them without one.
    QString toText(const vb::Variant& value) const;
    // The value to write for a text: a blank text is Null, except into a text field bound without
    // a format, which takes the text as it stands; any other text is written as it stands and the
    // field reads it by its type ("1,234" into a number field is 1234).
    vb::Variant fromText(const QString& text, bool textField) const;

private:
    QString pattern_;
};

}  // namespace repeater
