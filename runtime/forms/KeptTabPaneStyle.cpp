#include "runtime/forms/KeptTabPaneStyle.h"

#include <QApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionTabWidgetFrame>
#include <deque>

#include "runtime/forms/ReadBack.h"

namespace forms {

namespace {

// A screen's pane is painted again under a few controls, each in a few states.
constexpr size_t kKept = 32;

struct PanePart {
    QStyleOptionTabWidgetFrame option;
    QRect part;  // the part painted, in the pixels painted on
    QFont font;
    QPen pen;
    QBrush brush;
    QPointF brushOrigin;
    QPainter::RenderHints hints;
    QImage before;  // the part's pixels the pane was drawn over
    QImage after;   // the same pixels once the pane was drawn
};

bool samePart(const PanePart& kept, const QStyleOptionTabWidgetFrame& o, const QRect& part,
              const QPainter& painter) {
    const QStyleOptionTabWidgetFrame& k = kept.option;
    return kept.part == part && k.rect == o.rect && k.state == o.state && k.direction == o.direction &&
           k.lineWidth == o.lineWidth && k.midLineWidth == o.midLineWidth && k.shape == o.shape &&
           k.tabBarSize == o.tabBarSize && k.rightCornerWidgetSize == o.rightCornerWidgetSize &&
           k.leftCornerWidgetSize == o.leftCornerWidgetSize && k.tabBarRect == o.tabBarRect &&
           k.selectedTabRect == o.selectedTabRect && k.palette == o.palette &&
           kept.hints == painter.renderHints() && kept.brushOrigin == painter.brushOrigin() &&
           kept.pen == painter.pen() && kept.brush == painter.brush() && kept.font == painter.font();
}

std::deque<PanePart>& keptParts() {
    static std::deque<PanePart> kept;
    return kept;
}

// The part of the pane's place that is painted now, when one rectangle bounds exactly what is
// painted and it is a strip of the pane (the screen repaints one control's rectangle); empty
// otherwise: a painting of the pane or of much of it is drawn, once, when the screen is painted.
QRect paintedPart(QPainter& painter, const QRect& place) {
    if (painter.hasClipping()) return {};
    const QRegion clip = painter.paintEngine()->systemClip();
    if (clip.rectCount() != 1) return {};
    const QRect part = clip.boundingRect() & place;
    const qint64 partArea = qint64(part.width()) * part.height();
    return partArea * 4 <= qint64(place.width()) * place.height() ? part : QRect();
}

}  // namespace

KeptTabPaneStyle* KeptTabPaneStyle::shared() {
    static QPointer<KeptTabPaneStyle> style;
    if (!style) {
        style = new KeptTabPaneStyle;
        style->setParent(qApp);
    }
    return style;
}

void KeptTabPaneStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
    const auto* pane =
        element == PE_FrameTabWidget ? qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option) : nullptr;
    if (pane && painter && drawKept(*pane, *painter, widget)) return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

bool KeptTabPaneStyle::drawKept(const QStyleOptionTabWidgetFrame& pane, QPainter& painter,
                                const QWidget* widget) const {
    if (!widget || widget->testAttribute(Qt::WA_StyleSheet) ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
        return false;
    QRect place;
    QImage* target = readableTarget(painter, pane.rect, place);
    if (!target) return false;
    const QRect part = paintedPart(painter, place);
    if (part.isEmpty()) return false;
    QImage before = target->copy(part);
    std::deque<PanePart>& kept = keptParts();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (!samePart(*it, pane, part, painter) || !sameBytes(it->before, before)) continue;
        PanePart hit = std::move(*it);
        kept.erase(it);
        kept.push_back(std::move(hit));  // the most recently used are kept longest
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(part.topLeft() - place.topLeft() + pane.rect.topLeft(), kept.back().after);
        painter.restore();
        return true;
    }
    QProxyStyle::drawPrimitive(PE_FrameTabWidget, &pane, &painter, widget);
    kept.push_back({pane, part, painter.font(), painter.pen(), painter.brush(), painter.brushOrigin(),
                    painter.renderHints(), std::move(before), target->copy(part)});
    if (kept.size() > kKept) kept.pop_front();
    return true;
}

}  // namespace forms
