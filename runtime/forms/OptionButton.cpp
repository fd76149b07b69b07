/*
 * Exposes Qt's radio button as a control whose Value and Caption are read and written through a
 * member table. Writing True to Value checks the button, and the toggled signal that follows
 * raises Click, just as a press by the user does.
 */
#include "runtime/forms/OptionButton.h"

#include "runtime/forms/OleColor.h"
#include "runtime/vb/Convert.h"

namespace forms {

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent), Control(this) {
    initColors(syscolor::ButtonFace, syscolor::ButtonText, false);
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        // Qt also emits toggled on the button that loses the choice; without this test it would
        // raise Click too.
        if (on) Click.raise();
    });
}

const MemberTable& OptionButton::memberTable() const {
    using Self = OptionButton;
    using V = vb::Variant;
    static const MemberTable table =
        MembersOf<Self>(colorMembers())
            .property(
                "Value", [](Self& self, const Args&) { return V(self.isChecked()); },
                [](Self& self, const V& v, const Args&) { self.setChecked(vb::CBool(v)); })
            .property(
                "Caption", [](Self& self, const Args&) { return V(self.text()); },
                [](Self& self, const V& v, const Args&) { self.setText(vb::CStr(v)); });
    return table;
}

}  // namespace forms
