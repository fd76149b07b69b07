#pragma once

#include <QRect>
#include <QString>

class QWidget;
namespace forms {
class Label;
}

// A label of a form's design: its name, its text and its place in twips relative to its parent
// (left, top, width, height; one line high when no height is given).
forms::Label* placeLabel(QWidget* parent, const QString& name, const QString& text, double left, double top,
                         double width, double height = 255);
forms::Label* placeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& twips);
