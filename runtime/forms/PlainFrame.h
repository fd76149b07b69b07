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
    // The style draws the frame from its shape, shadow and widths on the frame's rectangle; a frame
    // rectangle other than the widget's own leaves it to be painted each time.
    std::optional<quint64> paintOverState() const override {
        if (frameRect() != rect()) return std::nullopt;
        return quint64(uint32_t(frameStyle())) << 32 | quint64(uint16_t(lineWidth())) << 16 |
               uint16_t(midLineWidth());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintOver(painter);
    }
};

}  // namespace forms
