#pragma once

#include <QString>
#include <memory>

namespace vb {

class Variant;

// Base of everything a Variant can hold as an object: collections, recordsets, fields, controls.
class Object {
public:
    virtual ~Object() = default;
    // The class name TypeName reports ("Collection", "Recordset", "TextBox" ...).
    virtual QString typeName() const = 0;
    // The default member read when an object is used as a value (a field's Value, a text box's Text);
    // raises error 438 for objects that have none.
    virtual Variant defaultValue() const;
};

using ObjectPtr = std::shared_ptr<Object>;

}  // namespace vb
