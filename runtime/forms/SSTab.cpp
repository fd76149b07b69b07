/*
 * Exposes Qt's tab widget as a control whose Tab and Tabs go through a member table. A write to
 * Tab is checked first, then changes the page, and Qt's currentChanged signal raises Click.
 */
#include "runtime/forms/SSTab.h"

#include "runtime/forms/OleColor.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace forms {

SSTab::SSTab(QWidget* parent) : QTabWidget(parent), Control(this) {
    initColors(syscolor::ButtonFace, syscolor::ButtonText, false);
    connect(this, &QTabWidget::currentChanged, this, [this] { Click.raise(); });
}

const MemberTable& SSTab::memberTable() const {
    using Self = SSTab;
    using V = vb::Variant;
    static const MemberTable table =
        MembersOf<Self>(colorMembers())
            .property(
                "Tab", [](Self& self, const Args&) { return V(static_cast<int16_t>(self.currentIndex())); },
                [](Self& self, const V& v, const Args&) {
                    const int16_t tab = vb::CInt(v);
                    // With three tabs 0 to 2 pass. An empty strip reads as -1 and refuses every
                    // write.
                    if (tab < 0 || tab >= self.count())
                        throw vb::Error(380, QStringLiteral("Invalid property value"));
                    self.setCurrentIndex(tab);
                })
            .property("Tabs", [](Self& self, const Args&) { return V(static_cast<int16_t>(self.count())); });
    return table;
}

}  // namespace forms
