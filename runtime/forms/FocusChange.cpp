#include "runtime/forms/FocusChange.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace forms {

bool isWindowFocusChange(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

bool isWindowFocusChange(const QFocusEvent& event) { return isWindowFocusChange(event.reason()); }

namespace {
constexpr const char* kChecksFields = "orvantaChecksFields";
}

void setChecksFields(QWidget& command, bool checks) { command.setProperty(kChecksFields, checks); }

bool focusGoesToUncheckedCommand() {
    // Qt names the widget taking the focus before the one losing it hears of the leave.
    const QWidget* next = QApplication::focusWidget();
    if (!next) return false;
    const QVariant checks = next->property(kChecksFields);
    return checks.isValid() && !checks.toBool();
}

}  // namespace forms
