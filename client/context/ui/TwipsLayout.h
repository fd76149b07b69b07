#pragma once

#include <QRectF>
#include <QWidget>

#include "runtime/forms/Twips.h"

// Places a widget at a design place in twips (left, top, width, height), relative to its parent.
inline void placeTwips(QWidget* widget, double left, double top, double width, double height) {
    widget->setGeometry(forms::twipsToPixels(QRectF(left, top, width, height)));
}
