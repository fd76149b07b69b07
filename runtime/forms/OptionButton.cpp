#include "runtime/forms/OptionButton.h"

#include "runtime/forms/OleColor.h"
#include "runtime/vb/Convert.h"

namespace forms {

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent), Control(this) {
    initColors(syscolor::ButtonFace, syscolor::ButtonText, false);
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Click.raise();
    });
}

const MemberTable& OptionButton::memberTable() const {
    static const MemberTable table =
        MembersOf<OptionButton>(colorMembers())
            .property(
                "Value", [](OptionButton& self, const Args&) { return vb::Variant(self.isChecked()); },
                [](OptionButton& self, const vb::Variant& v, const Args&) { self.setChecked(vb::CBool(v)); })
            .property(
                "Caption", [](OptionButton& self, const Args&) { return vb::Variant(self.text()); },
                [](OptionButton& self, const vb::Variant& v, const Args&) { self.setText(vb::CStr(v)); });
    return table;
}

}  // namespace forms
