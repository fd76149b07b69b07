#include "runtime/forms/Label.h"

#include <QPainter>

#include "runtime/forms/FittedText.h"
#include "runtime/forms/OleColor.h"
#include "runtime/vb/Convert.h"

namespace forms {

Label::Label(QWidget* parent) : QLabel(parent), Control(this) {
    addColorProperties(syscolor::ButtonFace, syscolor::ButtonText, false);
    addMembers();
}

void Label::addMembers() {
    addProperty(
        "Caption", [this](const Args&) { return vb::Variant(text()); },
        [this](const vb::Variant& v, const Args&) {
            setText(vb::CStr(v));
            if (autoSize_) adjustSize();
        });
    addProperty(
        "Alignment",
        [this](const Args&) {
            const auto a = alignment();
            return vb::Variant(static_cast<int16_t>(a & Qt::AlignRight ? 1 : a & Qt::AlignHCenter ? 2 : 0));
        },
        [this](const vb::Variant& v, const Args&) {
            const int16_t value = vb::CInt(v);
            setAlignment((value == 1   ? Qt::AlignRight
                          : value == 2 ? Qt::AlignHCenter
                                       : Qt::AlignLeft) |
                         Qt::AlignTop);
        });
    addProperty(
        "AutoSize", [this](const Args&) { return vb::Variant(autoSize_); },
        [this](const vb::Variant& v, const Args&) {
            autoSize_ = vb::CBool(v);
            if (autoSize_) adjustSize();
        });
    addProperty(
        "BackStyle",
        [this](const Args&) { return vb::Variant(static_cast<int16_t>(autoFillBackground() ? 1 : 0)); },
        [this](const vb::Variant& v, const Args&) { setAutoFillBackground(vb::CInt(v) != 0); });
    addProperty(
        "BorderStyle",
        [this](const Args&) {
            return vb::Variant(static_cast<int16_t>(frameShape() == QFrame::Box ? 1 : 0));
        },
        [this](const vb::Variant& v, const Args&) {
            setFrameShape(vb::CInt(v) == 1 ? QFrame::Box : QFrame::NoFrame);
        });
}

void Label::paintEvent(QPaintEvent* event) {
    const QRect area = contentsRect();
    if (wordWrap() || textFormat() == Qt::RichText || !forms::needsFitting(font(), area.height())) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    drawFittedText(painter, area, static_cast<int>(alignment()), text());
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    Click.raise();
}

void Label::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    DblClick.raise();
}

}  // namespace forms
