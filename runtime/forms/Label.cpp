/*
 * A text label that exposes its caption, alignment, sizing, background and border as named
 * properties, and raises events for mouse releases and double clicks. The property setters write
 * into the QLabel state that painting later reads. Painting leaves the work to QLabel unless the
 * caption is too wide or the fitting helpers report that the text needs fitting; then the label
 * draws frame and text itself.
 */
#include "runtime/forms/Label.h"

#include <QPainter>

#include "runtime/forms/FittedText.h"
#include "runtime/forms/OleColor.h"
#include "runtime/vb/Convert.h"

namespace forms {

Label::Label(QWidget* parent) : QLabel(parent), Control(this) {
    initColors(syscolor::ButtonFace, syscolor::ButtonText, false);
}

// One table, built on the first call, serves all labels; its functions receive the label as an
// argument and so hold no state of their own.
const MemberTable& Label::memberTable() const {
    using Self = Label;
    using V = vb::Variant;
    static const MemberTable table =
        MembersOf<Self>(colorMembers())
            .property(
                "Caption", [](Self& self, const Args&) { return V(self.text()); },
                [](Self& self, const V& v, const Args&) {
                    self.setText(vb::CStr(v));
                    // Must follow setText, since the size is computed from the new caption.
                    if (self.autoSize_) self.adjustSize();
                })
            .property(
                "Alignment",
                [](Self& self, const Args&) {
                    const auto a = self.alignment();
                    return V(static_cast<int16_t>(a & Qt::AlignRight ? 1 : a & Qt::AlignHCenter ? 2 : 0));
                },
                [](Self& self, const V& v, const Args&) {
                    const int16_t value = vb::CInt(v);
                    // Values other than 1 and 2 align left and read back as 0. The text stays at
                    // the top in each case.
                    self.setAlignment((value == 1   ? Qt::AlignRight
                                       : value == 2 ? Qt::AlignHCenter
                                                    : Qt::AlignLeft) |
                                      Qt::AlignTop);
                })
            .property(
                "AutoSize", [](Self& self, const Args&) { return V(self.autoSize_); },
                [](Self& self, const V& v, const Args&) {
                    self.autoSize_ = vb::CBool(v);
                    // Switching this off leaves the label at its present size.
                    if (self.autoSize_) self.adjustSize();
                })
            .property(
                "BackStyle",
                [](Self& self, const Args&) {
                    return V(static_cast<int16_t>(self.autoFillBackground() ? 1 : 0));
                },
                [](Self& self, const V& v, const Args&) { self.setAutoFillBackground(vb::CInt(v) != 0); })
            .property(
                "BorderStyle",
                [](Self& self, const Args&) {
                    return V(static_cast<int16_t>(self.frameShape() == QFrame::Box ? 1 : 0));
                },
                [](Self& self, const V& v, const Args&) {
                    self.setFrameShape(vb::CInt(v) == 1 ? QFrame::Box : QFrame::NoFrame);
                });
    return table;
}

// A caption of one line wider than the label: what it shows instead, its beginning up to an
// ellipsis, so that a centred or right-aligned caption does not show its middle or end alone.
QString Label::shownCaption(const QRect& area) const {
    const QString caption = text();
    // Wrapped or multi-line captions are returned whole, as is one that just fits the width.
    if (wordWrap() || caption.contains(u'\n') || fontMetrics().horizontalAdvance(caption) <= area.width())
        return caption;
    return fontMetrics().elidedText(caption, Qt::ElideRight, area.width());
}

void Label::paintEvent(QPaintEvent* event) {
    const QRect area = contentsRect();
    // Rich text is not measured, because its markup would count as visible characters.
    const QString caption = textFormat() == Qt::RichText ? text() : shownCaption(area);
    // Without wrapping, either reason is enough: the height is too small for the font, or
    // shownCaption shortened the text.
    const bool fitted = wordWrap() ? forms::linesNeedFitting(font(), area, caption)
                                   : forms::needsFitting(font(), area.height()) || caption != text();
    if (textFormat() == Qt::RichText || !fitted) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // QLabel's own painting is skipped on this path, so the frame has to be drawn here.
    drawFrame(&painter);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const int flags = static_cast<int>(alignment());
    if (wordWrap())
        drawFittedLines(painter, area, flags, caption);
    else
        drawFittedText(painter, area, flags, caption);
}

// QLabel handles the release first. Qt sends a release after each press of a double click, so
// handlers see Click, DblClick, Click.
void Label::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    Click.raise();
}

void Label::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    DblClick.raise();
}

}  // namespace forms
