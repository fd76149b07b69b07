#include "runtime/forms/SSTab.h"

#include "runtime/forms/OleColor.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace forms {

SSTab::SSTab(QWidget* parent) : QTabWidget(parent), Control(this) {
    addColorProperties(syscolor::ButtonFace, syscolor::ButtonText, false);
    addProperty(
        "Tab", [this](const Args&) { return vb::Variant(static_cast<int16_t>(currentIndex())); },
        [this](const vb::Variant& v, const Args&) {
            const int16_t tab = vb::CInt(v);
            if (tab < 0 || tab >= count()) throw vb::Error(380, QStringLiteral("Invalid property value"));
            setCurrentIndex(tab);
        });
    addProperty("Tabs", [this](const Args&) { return vb::Variant(static_cast<int16_t>(count())); });
    connect(this, &QTabWidget::currentChanged, this, [this] { Click.raise(); });
}

}  // namespace forms
