/*
 * Sorts controls into kinds by type name, so that several types can share one treatment: ListBox
 * and ComboBox both become List. The table is built on the first call and only read afterwards.
 */
#include "Proxy/display/ControlKind.h"

#include <QHash>

#include "runtime/forms/Control.h"

ControlKind controlKindOf(const forms::Control& control) {
    static const QHash<QString, ControlKind> kinds = {
        {QStringLiteral("TextBox"), ControlKind::TextBox},
        {QStringLiteral("Label"), ControlKind::Label},
        {QStringLiteral("ListBox"), ControlKind::List},
        {QStringLiteral("ComboBox"), ControlKind::List},
        {QStringLiteral("SuperTB"), ControlKind::SuperTB},
        {QStringLiteral("ControlOption"), ControlKind::OptionGroup},
        {QStringLiteral("ControlSPOption"), ControlKind::OptionGroup},
        {QStringLiteral("ControlHizuke"), ControlKind::DateInput},
        {QStringLiteral("Control日付"), ControlKind::DateInput},
        {QStringLiteral("ControlCheck"), ControlKind::CheckBox},
        {QStringLiteral("ControlSPCheck"), ControlKind::CheckBox},
        {QStringLiteral("ControlSakujyo"), ControlKind::DeletedMark},
        {QStringLiteral("Control削除"), ControlKind::DeletedMark},
        {QStringLiteral("MSFlexGrid"), ControlKind::Grid},
    };
    // The name must match exactly, including case. Any name not in the table becomes Other, which
    // the display and the write-back leave alone.
    return kinds.value(control.typeName(), ControlKind::Other);
}
