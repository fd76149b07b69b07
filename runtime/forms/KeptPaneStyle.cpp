#include "runtime/forms/KeptPaneStyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionFrame>
#include <QStyleOptionTabWidgetFrame>
#include <deque>

#include "runtime/forms/ReadBack.h"

namespace forms {

namespace {

// A screen's panes are painted again under a few controls each, in a few states.
constexpr size_t kKept = 32;

// What a part of a pane is drawn from besides its option and the pixels under it.
struct Drawing {
    QRegion painted;  // the part painted, in the pixels painted on
    bool titled;      // a frame leaves room for a title above it
    QFont font;       // the widget's, whose metrics the option holds
    QPen pen;
    QBrush brush;
    QPointF brushOrigin;
    QPainter::RenderHints hints;

    bool operator==(const Drawing&) const = default;
};

template <class Option>
struct KeptPart {
    Option option;
    Drawing drawing;
    QImage before;  // the pixels the pane was drawn over, around the part painted
    QImage after;   // the same pixels once the pane was drawn
};

bool sameOption(const QStyleOption& k, const QStyleOption& o) {
    return k.rect == o.rect && k.state == o.state && k.direction == o.direction && k.palette == o.palette;
}

bool sameOption(const QStyleOptionTabWidgetFrame& k, const QStyleOptionTabWidgetFrame& o) {
    return sameOption(static_cast<const QStyleOption&>(k), o) && k.lineWidth == o.lineWidth &&
           k.midLineWidth == o.midLineWidth && k.shape == o.shape && k.tabBarSize == o.tabBarSize &&
           k.rightCornerWidgetSize == o.rightCornerWidgetSize &&
           k.leftCornerWidgetSize == o.leftCornerWidgetSize && k.tabBarRect == o.tabBarRect &&
           k.selectedTabRect == o.selectedTabRect;
}

bool sameOption(const QStyleOptionFrame& k, const QStyleOptionFrame& o) {
    return sameOption(static_cast<const QStyleOption&>(k), o) && k.lineWidth == o.lineWidth &&
           k.midLineWidth == o.midLineWidth && k.features == o.features && k.frameShape == o.frameShape;
}

template <class Option>
std::deque<KeptPart<Option>>& keptParts() {
    static std::deque<KeptPart<Option>> kept;
    return kept;
}

// The part of the pane's place that is painted now, when it is at most a quarter of the pane (the
// screen repaints the rectangles of a few controls); empty otherwise: a painting of the pane or of much
// of it is drawn, once, when the screen is painted.
QRegion paintedPart(QPainter& painter, const QRect& place) {
    const QRegion clip = painter.paintEngine()->systemClip();
    if (painter.hasClipping() || clip.isEmpty()) return {};
    const QRegion painted = clip & place;
    qint64 area = 0;
    for (const QRect& rect : painted) area += qint64(rect.width()) * rect.height();
    return area * 4 <= qint64(place.width()) * place.height() ? painted : QRegion();
}

Drawing drawingOf(const QPainter& painter, const QRegion& painted, bool titled) {
    return {painted,
            titled,
            painter.font(),
            painter.pen(),
            painter.brush(),
            painter.brushOrigin(),
            painter.renderHints()};
}

// A group box's frame is drawn lower when a title or a check box stands above it.
bool titled(const QWidget* widget) {
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    return !box || box->isCheckable() || !box->title().isEmpty();
}

// Draws the part of the pane being painted from a kept painting, or has `draw` draw it and keeps it;
// false: it cannot be read back, nothing was drawn.
template <class Option, class Draw>
bool drawKept(const Option& pane, bool titledPane, QPainter& painter, const QWidget* widget, Draw draw) {
    if (!widget || widget->testAttribute(Qt::WA_StyleSheet) ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
        return false;
    QRect place;
    QImage* target = readableTarget(painter, pane.rect, place);
    if (!target) return false;
    const Drawing drawing = drawingOf(painter, paintedPart(painter, place), titledPane);
    if (drawing.painted.isEmpty()) return false;
    // The pixels are taken around the part painted: those outside it are compared too, and the clip
    // keeps them from being copied.
    const QRect around = drawing.painted.boundingRect();
    QImage before = target->copy(around);
    std::deque<KeptPart<Option>>& kept = keptParts<Option>();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (!(it->drawing == drawing) || !sameOption(it->option, pane) || !sameBytes(it->before, before))
            continue;
        KeptPart<Option> hit = std::move(*it);
        kept.erase(it);
        kept.push_back(std::move(hit));  // the most recently used are kept longest
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(around.topLeft() - place.topLeft() + pane.rect.topLeft(), kept.back().after);
        painter.restore();
        return true;
    }
    draw();
    kept.push_back({pane, drawing, std::move(before), target->copy(around)});
    if (kept.size() > kKept) kept.pop_front();
    return true;
}

}  // namespace

KeptPaneStyle* KeptPaneStyle::shared() {
    static QPointer<KeptPaneStyle> style;
    if (!style) {
        style = new KeptPaneStyle;
        style->setParent(qApp);
    }
    return style;
}

void KeptPaneStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
    const auto drawn = [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); };
    if (painter && element == PE_FrameTabWidget) {
        if (const auto* pane = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option))
            if (drawKept(*pane, false, *painter, widget, drawn)) return;
    }
    if (painter && element == PE_FrameGroupBox) {
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option))
            if (drawKept(*frame, titled(widget), *painter, widget, drawn)) return;
    }
    drawn();
}

}  // namespace forms
