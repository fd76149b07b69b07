/*
 * Remembers the pointer value last set and shows it as Qt's application-wide override cursor. Qt
 * stacks such cursors, so g_overridden records whether one was pushed here. The first non-default
 * value pushes a cursor, later ones change it in place, and the default pops it.
 */
#include "runtime/forms/MousePointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace forms {

namespace {

int16_t g_pointer = pointer::Default;
bool g_overridden = false;

Qt::CursorShape shapeOf(int16_t value) {
    switch (value) {
        case pointer::Cross:
            return Qt::CrossCursor;
        case pointer::IBeam:
            return Qt::IBeamCursor;
        case pointer::Hourglass:
            return Qt::WaitCursor;
        case pointer::NoDrop:
            return Qt::ForbiddenCursor;
        case pointer::ArrowHourglass:
            return Qt::BusyCursor;
        case pointer::ArrowQuestion:
            return Qt::WhatsThisCursor;
        default:
            return Qt::ArrowCursor;
    }
}

}  // namespace

void setMousePointer(int16_t value) {
    g_pointer = value;
    // Without a GUI application there is no cursor to change; the value is still kept for
    // mousePointer() to return.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (value == pointer::Default) {
        if (g_overridden) QGuiApplication::restoreOverrideCursor();
        g_overridden = false;
    } else if (g_overridden) {
        QGuiApplication::changeOverrideCursor(QCursor(shapeOf(value)));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shapeOf(value)));
        g_overridden = true;
    }
}

int16_t mousePointer() { return g_pointer; }

}  // namespace forms
