/*
 * Presents a Qt check box to scripts with the members Value and Caption. A write to Value ends in
 * setCheckState, and a tick by the user changes the same state, so both reach Click through one
 * signal.
 */
#include "runtime/forms/CheckBox.h"

#include "runtime/forms/OleColor.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace forms {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent), Control(this) {
    initColors(syscolor::ButtonFace, syscolor::ButtonText, false);
    // Bound to the change of state, so writing the value the box already has raises no Click.
    connect(this, &QCheckBox::stateChanged, this, [this] { Click.raise(); });
}

const MemberTable& CheckBox::memberTable() const {
    using Self = CheckBox;
    using V = vb::Variant;
    static const MemberTable table =
        MembersOf<Self>(colorMembers())
            .property(
                "Value",
                [](Self& self, const Args&) {
                    const auto state = self.checkState();
                    return V(static_cast<int16_t>(state == Qt::Checked            ? 1
                                                  : state == Qt::PartiallyChecked ? 2
                                                                                  : 0));
                },
                [](Self& self, const V& v, const Args&) {
                    const int16_t value = vb::CInt(v);
                    // Checked before anything is touched, so a refused value leaves the box as it
                    // was.
                    if (value < 0 || value > 2)
                        throw vb::Error(380, QStringLiteral("Invalid property value"));
                    // The third state is switched on only when 2 is written and stays on
                    // afterwards, so later clicks by the user pass through the greyed state as
                    // well.
                    if (value == 2) self.setTristate(true);
                    self.setCheckState(value == 1   ? Qt::Checked
                                       : value == 2 ? Qt::PartiallyChecked
                                                    : Qt::Unchecked);
                })
            .property(
                "Caption", [](Self& self, const Args&) { return V(self.text()); },
                [](Self& self, const V& v, const Args&) { self.setText(vb::CStr(v)); });
    return table;
}

}  // namespace forms
