#pragma once

#include <QFrame>
#include <QPainter>
#include <QStyleOptionFrame>

#include "runtime/forms/PlainlyPainted.h"

// A frame (box, line) that paints nothing but its frame, so that pictures of the rows it stands in
// draw it without a paint event.
namespace forms {

class PlainFrame : public QFrame, public PlainlyPainted {
public:
    explicit PlainFrame(QWidget* parent = nullptr) : QFrame(parent) {}

    // The frame as QFrame draws it.
    void paintOver(QPainter& painter) const override {
        QStyleOptionFrame option;
        initStyleOption(&option);
        style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, this);
    }
    bool paintsOver() const override { return true; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintOver(painter);
    }
};

}  // namespace forms
