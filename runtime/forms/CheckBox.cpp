#include "runtime/forms/CheckBox.h"

#include "runtime/forms/OleColor.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace forms {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent), Control(this) {
    initColors(syscolor::ButtonFace, syscolor::ButtonText, false);
    connect(this, &QCheckBox::stateChanged, this, [this] { Click.raise(); });
}

const MemberTable& CheckBox::memberTable() const {
    static const MemberTable table =
        MembersOf<CheckBox>(colorMembers())
            .property(
                "Value",
                [](CheckBox& self, const Args&) {
                    const auto state = self.checkState();
                    return vb::Variant(static_cast<int16_t>(state == Qt::Checked            ? 1
                                                            : state == Qt::PartiallyChecked ? 2
                                                                                            : 0));
                },
                [](CheckBox& self, const vb::Variant& v, const Args&) {
                    const int16_t value = vb::CInt(v);
                    if (value < 0 || value > 2)
                        throw vb::Error(380, QStringLiteral("Invalid property value"));
                    if (value == 2) self.setTristate(true);
                    self.setCheckState(value == 1   ? Qt::Checked
                                       : value == 2 ? Qt::PartiallyChecked
                                                    : Qt::Unchecked);
                })
            .property(
                "Caption", [](CheckBox& self, const Args&) { return vb::Variant(self.text()); },
                [](CheckBox& self, const vb::Variant& v, const Args&) { self.setText(vb::CStr(v)); });
    return table;
}

}  // namespace forms
