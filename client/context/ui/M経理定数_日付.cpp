/*
 * Clamps a control's MyDate text to the period held in two program globals, comparing date serials
 * rather than text and writing only when the date is empty or outside the period.
 */
#include "client/context/ui/M経理定数_日付.h"

#include "client/context/ProgramGlobals.h"
#include "runtime/forms/Control.h"
#include "runtime/vb/Convert.h"

void sf日付を会計期間内に(forms::Control* control) {
    const QString myDate = QStringLiteral("MyDate");
    const QString shown = vb::CStr(control->getMember(myDate));
    if (shown.isEmpty()) {
        control->setMember(myDate, vb::CStr(g入力期間開始日));
        return;
    }
    const double date = vb::CDate(shown).asDateSerial();
    if (date < vb::CDate(g入力期間開始日).asDateSerial())
        control->setMember(myDate, vb::CStr(g入力期間開始日));
    else if (date > vb::CDate(g入力期間終了日).asDateSerial())
        control->setMember(myDate, vb::CStr(g入力期間終了日));
}
