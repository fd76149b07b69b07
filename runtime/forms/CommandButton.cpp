#include "runtime/forms/CommandButton.h"

#include "runtime/forms/OleColor.h"
#include "runtime/vb/Convert.h"

namespace forms {

CommandButton::CommandButton(QWidget* parent) : QPushButton(parent), Control(this) {
    setAutoDefault(false);
    addColorProperties(syscolor::ButtonFace, syscolor::ButtonText, false);
    addProperty(
        "Caption", [this](const Args&) { return vb::Variant(text()); },
        [this](const vb::Variant& v, const Args&) { setText(vb::CStr(v)); });
    addProperty(
        "Default", [this](const Args&) { return vb::Variant(isDefault()); },
        [this](const vb::Variant& v, const Args&) { setDefault(vb::CBool(v)); });
    addProperty(
        "Cancel", [this](const Args&) { return vb::Variant(cancel_); },
        [this](const vb::Variant& v, const Args&) {
            cancel_ = vb::CBool(v);
            setShortcut(cancel_ ? QKeySequence(Qt::Key_Escape) : QKeySequence());
        });
    addProperty(
        "Value", [](const Args&) { return vb::Variant(false); },
        [this](const vb::Variant& v, const Args&) {
            if (vb::CBool(v)) click();
        });
    connect(this, &QPushButton::clicked, this, [this] { Click.raise(); });
}

}  // namespace forms
