#include "runtime/forms/Frame.h"

#include "runtime/forms/OleColor.h"
#include "runtime/vb/Convert.h"

namespace forms {

Frame::Frame(QWidget* parent) : QGroupBox(parent), Control(this) {
    addColorProperties(syscolor::ButtonFace, syscolor::ButtonText, false);
    addProperty(
        "Caption", [this](const Args&) { return vb::Variant(title()); },
        [this](const vb::Variant& v, const Args&) { setTitle(vb::CStr(v)); });
}

}  // namespace forms
