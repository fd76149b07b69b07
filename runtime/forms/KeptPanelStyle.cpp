#include "runtime/forms/KeptPanelStyle.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionFrame>
#include <deque>

#include "runtime/forms/ReadBack.h"

namespace forms {

namespace {

// A screen shows a few dozen framed boxes over a few backgrounds, in two or three states each.
constexpr size_t kKept = 64;

struct Panel {
    QStyleOptionFrame option;
    QFont font;
    QPen pen;
    QBrush brush;
    QPointF brushOrigin;
    QPainter::RenderHints hints;
    QImage before;  // the pixels the panel was drawn over
    QImage after;   // the same pixels once the panel was drawn
};

bool samePanel(const Panel& kept, const QStyleOptionFrame& o, const QPainter& painter) {
    const QStyleOptionFrame& k = kept.option;
    return k.rect == o.rect && k.state == o.state && k.direction == o.direction &&
           k.lineWidth == o.lineWidth && k.midLineWidth == o.midLineWidth && k.features == o.features &&
           k.frameShape == o.frameShape && k.palette == o.palette && kept.hints == painter.renderHints() &&
           kept.brushOrigin == painter.brushOrigin() && kept.pen == painter.pen() &&
           kept.brush == painter.brush() && kept.font == painter.font();
}

std::deque<Panel>& keptPanels() {
    static std::deque<Panel> kept;
    return kept;
}

// A box inside a combo or spin box has its panel drawn by its owner: the style leaves it out.
bool partOfCompound(const QWidget* widget) {
    const QWidget* owner = widget->parentWidget();
    return owner && (qobject_cast<const QComboBox*>(owner) || qobject_cast<const QAbstractSpinBox*>(owner));
}

// The whole place is painted: outside the part being repainted the target still holds the box's
// earlier pixels, which are not what the panel is drawn over.
bool paintsWholePlace(QPainter& painter, const QRect& place) {
    if (painter.hasClipping()) return false;
    const QRegion clip = painter.paintEngine()->systemClip();
    return clip.isEmpty() || (QRegion(place) - clip).isEmpty();
}

}  // namespace

KeptPanelStyle* KeptPanelStyle::shared() {
    static QPointer<KeptPanelStyle> style;
    if (!style) {
        style = new KeptPanelStyle;
        style->setParent(qApp);
    }
    return style;
}

void KeptPanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
    const auto* panel =
        element == PE_PanelLineEdit ? qstyleoption_cast<const QStyleOptionFrame*>(option) : nullptr;
    if (panel && panel->lineWidth > 0 && painter && drawKept(*panel, *painter, widget)) return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

bool KeptPanelStyle::drawKept(const QStyleOptionFrame& panel, QPainter& painter,
                              const QWidget* widget) const {
    if (!widget || widget->testAttribute(Qt::WA_StyleSheet) || partOfCompound(widget) ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
        return false;
    QRect place;
    QImage* target = readableTarget(painter, panel.rect, place);
    if (!target) return false;
    QImage before = target->copy(place);
    std::deque<Panel>& kept = keptPanels();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (!samePanel(*it, panel, painter) || !sameBytes(it->before, before)) continue;
        Panel hit = std::move(*it);
        kept.erase(it);
        kept.push_back(std::move(hit));  // the most recently used are kept longest
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(panel.rect.topLeft(), kept.back().after);
        painter.restore();
        return true;
    }
    QProxyStyle::drawPrimitive(PE_PanelLineEdit, &panel, &painter, widget);
    if (!paintsWholePlace(painter, place)) return true;
    kept.push_back({panel, painter.font(), painter.pen(), painter.brush(), painter.brushOrigin(),
                    painter.renderHints(), std::move(before), target->copy(place)});
    if (kept.size() > kKept) kept.pop_front();
    return true;
}

}  // namespace forms
