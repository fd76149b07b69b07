#include "runtime/forms/CheckBox.h"

#include "runtime/forms/OleColor.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace forms {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent), Control(this) {
    addColorProperties(syscolor::ButtonFace, syscolor::ButtonText, false);
    addProperty(
        "Value",
        [this](const Args&) {
            const auto state = checkState();
            return vb::Variant(static_cast<int16_t>(state == Qt::Checked            ? 1
                                                    : state == Qt::PartiallyChecked ? 2
                                                                                    : 0));
        },
        [this](const vb::Variant& v, const Args&) {
            const int16_t value = vb::CInt(v);
            if (value < 0 || value > 2) throw vb::Error(380, QStringLiteral("Invalid property value"));
            if (value == 2) setTristate(true);
            setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        });
    addProperty(
        "Caption", [this](const Args&) { return vb::Variant(text()); },
        [this](const vb::Variant& v, const Args&) { setText(vb::CStr(v)); });
    connect(this, &QCheckBox::stateChanged, this, [this] { Click.raise(); });
}

}  // namespace forms
