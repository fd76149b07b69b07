/*
 * Makes a named label with its text, places it in twips relative to its parent and returns it; the
 * parent owns the label, and the QRect overload only unpacks its four numbers.
 */
#include "client/context/ui/TwipsLabel.h"

#include "client/context/ui/TwipsLayout.h"
#include "runtime/forms/Label.h"

forms::Label* placeLabel(QWidget* parent, const QString& name, const QString& text, double left, double top,
                         double width, double height) {
    auto* label = new forms::Label(parent);
    label->setName(name);
    label->setText(text);
    placeTwips(label, left, top, width, height);
    return label;
}

forms::Label* placeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& twips) {
    return placeLabel(parent, name, text, twips.x(), twips.y(), twips.width(), twips.height());
}
