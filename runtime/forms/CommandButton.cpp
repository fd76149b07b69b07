#include "runtime/forms/CommandButton.h"

#include "runtime/forms/OleColor.h"
#include "runtime/vb/Convert.h"

namespace forms {

CommandButton::CommandButton(QWidget* parent) : QPushButton(parent), Control(this) {
    setAutoDefault(false);
    initColors(syscolor::ButtonFace, syscolor::ButtonText, false);
    connect(this, &QPushButton::clicked, this, [this] { Click.raise(); });
}

const MemberTable& CommandButton::memberTable() const {
    static const MemberTable table =
        MembersOf<CommandButton>(colorMembers())
            .property(
                "Caption", [](CommandButton& self, const Args&) { return vb::Variant(self.text()); },
                [](CommandButton& self, const vb::Variant& v, const Args&) { self.setText(vb::CStr(v)); })
            .property(
                "Default", [](CommandButton& self, const Args&) { return vb::Variant(self.isDefault()); },
                [](CommandButton& self, const vb::Variant& v, const Args&) { self.setDefault(vb::CBool(v)); })
            .property(
                "Cancel", [](CommandButton& self, const Args&) { return vb::Variant(self.cancel_); },
                [](CommandButton& self, const vb::Variant& v, const Args&) {
                    self.cancel_ = vb::CBool(v);
                    self.setShortcut(self.cancel_ ? QKeySequence(Qt::Key_Escape) : QKeySequence());
                })
            .property(
                "Value", [](CommandButton&, const Args&) { return vb::Variant(false); },
                [](CommandButton& self, const vb::Variant& v, const Args&) {
                    if (vb::CBool(v)) self.click();
                });
    return table;
}

}  // namespace forms
