#pragma once

#include <QString>

#include "runtime/vb/Variant.h"

namespace forms {
class Form;
}

// Each screen comes back the way the operator left it: its window place, size and (for two screens)
// background colour, per form caption and data-source number, in T_Form位置; and the values of the
// controls whose Tag carries ";CTLName" + name + ";" and ";DT" + type + ";" (type "str", "int" or
// "date") in T_FormControl値. The procedures work on gRstForm位置 and gRstFormControl値 and always
// leave their filter cleared.

// Restores the form's stored place and size (and colour), keeping the window on the screen.
QString sfSetForm位置(forms::Form* form);
// Stores the place and size (twips) under the form's caption; the colour only when given.
QString sfSaveForm位置(const QString& formName, const vb::Variant& top, const vb::Variant& left,
                       const vb::Variant& height, const vb::Variant& width,
                       const vb::Variant& color = vb::Variant::missing());
// Restores the marked controls' values. A value a control no longer takes (a list entry that is
// gone) is skipped and the other controls are restored all the same.
QString sfSetForm値(forms::Form* form);
// Stores the marked controls' values.
QString sfSaveForm値(forms::Form* form);

// The persistence items of a control's Tag: name and type, both empty when an item is missing, not
// closed by ";" or empty.
struct PersistenceTag {
    QString name;
    QString type;
    bool valid() const { return !name.isEmpty() && !type.isEmpty(); }
};
PersistenceTag persistenceTagOf(const QString& tag);
