#include "runtime/forms/OptionButton.h"

#include "runtime/forms/OleColor.h"
#include "runtime/vb/Convert.h"

namespace forms {

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent), Control(this) {
    addColorProperties(syscolor::ButtonFace, syscolor::ButtonText, false);
    addProperty(
        "Value", [this](const Args&) { return vb::Variant(isChecked()); },
        [this](const vb::Variant& v, const Args&) { setChecked(vb::CBool(v)); });
    addProperty(
        "Caption", [this](const Args&) { return vb::Variant(text()); },
        [this](const vb::Variant& v, const Args&) { setText(vb::CStr(v)); });
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Click.raise();
    });
}

}  // namespace forms
