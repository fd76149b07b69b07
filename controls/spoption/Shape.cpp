/*
 * Paints a filled circle centred in its widget; each colour setter asks for a repaint.
 */
#include "controls/spoption/Shape.h"

#include <QPainter>
#include <algorithm>

#include "runtime/forms/OleColor.h"

namespace ravisco {

Shape::Shape(QWidget* parent, uint32_t fillColor, uint32_t borderColor)
    : QWidget(parent), fillColor_(fillColor), borderColor_(borderColor) {
    // Mouse events go to whatever lies beneath, so the mark does not swallow clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void Shape::setFillColor(uint32_t ole) {
    fillColor_ = ole;
    update();
}

void Shape::setBorderColor(uint32_t ole) {
    borderColor_ = ole;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    // One pixel is held back for the outline: a 16 by 20 widget gives diameter 15, drawn at 0, 2.
    const int diameter = std::min(width(), height()) - 1;
    if (diameter <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(forms::oleToQColor(borderColor_));
    painter.setBrush(forms::oleToQColor(fillColor_));
    painter.drawEllipse((width() - diameter) / 2, (height() - diameter) / 2, diameter, diameter);
}

}  // namespace ravisco
