/*
 * Presents a Qt push button to scripts, with Click raised from Qt's clicked signal. The mouse, the
 * Escape shortcut set by Cancel and a write to Value all end in that signal.
 */
#include "runtime/forms/CommandButton.h"

#include "runtime/forms/OleColor.h"
#include "runtime/vb/Convert.h"

namespace forms {

CommandButton::CommandButton(QWidget* parent) : QPushButton(parent), Control(this) {
    // Qt makes buttons in a dialog auto-default, so that Enter presses the one with the focus;
    // switched off, this leaves the choice to the Default member.
    setAutoDefault(false);
    initColors(syscolor::ButtonFace, syscolor::ButtonText, false);
    connect(this, &QPushButton::clicked, this, [this] { Click.raise(); });
}

const MemberTable& CommandButton::memberTable() const {
    using Self = CommandButton;
    using V = vb::Variant;
    static const MemberTable table =
        MembersOf<Self>(colorMembers())
            .property(
                "Caption", [](Self& self, const Args&) { return V(self.text()); },
                [](Self& self, const V& v, const Args&) { self.setText(vb::CStr(v)); })
            .property(
                "Default", [](Self& self, const Args&) { return V(self.isDefault()); },
                [](Self& self, const V& v, const Args&) { self.setDefault(vb::CBool(v)); })
            .property(
                "Cancel", [](Self& self, const Args&) { return V(self.cancel_); },
                [](Self& self, const V& v, const Args&) {
                    self.cancel_ = vb::CBool(v);
                    self.setShortcut(self.cancel_ ? QKeySequence(Qt::Key_Escape) : QKeySequence());
                })
            .property(
                "Value", [](Self&, const Args&) { return V(false); },
                [](Self& self, const V& v, const Args&) {
                    // Writing True presses the button, and click() does nothing while it is
                    // disabled. No pressed state is kept, so reading gives False.
                    if (vb::CBool(v)) self.click();
                });
    return table;
}

}  // namespace forms
