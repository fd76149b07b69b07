#include "runtime/forms/FocusChange.h"

#include <QFocusEvent>

namespace forms {

bool isWindowFocusChange(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

bool isWindowFocusChange(const QFocusEvent& event) { return isWindowFocusChange(event.reason()); }

}  // namespace forms
