#include "runtime/forms/KeptProgressBar.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <deque>

#include "runtime/forms/ReadBack.h"

namespace forms {

namespace {

// The bars of a screen and of its progress window go through about a dozen values each.
constexpr size_t kKept = 32;

struct Painting {
    const QStyle* style;
    QStyleOptionProgressBar option;
    QFont font;
    QImage before;  // the pixels the bar was drawn over
    QImage after;   // the same pixels once the bar was drawn
};

// Everything the style draws the bar from, but the object it would animate (a busy bar, never kept).
bool sameBar(const Painting& kept, const QStyle* style, const QStyleOptionProgressBar& o, const QFont& font) {
    const QStyleOptionProgressBar& k = kept.option;
    return kept.style == style && k.rect == o.rect && k.state == o.state && k.direction == o.direction &&
           k.minimum == o.minimum && k.maximum == o.maximum && k.progress == o.progress &&
           k.textVisible == o.textVisible && k.text == o.text && k.textAlignment == o.textAlignment &&
           k.invertedAppearance == o.invertedAppearance && k.bottomToTop == o.bottomToTop &&
           k.palette == o.palette && kept.font == font;
}

std::deque<Painting>& keptPaintings() {
    static std::deque<Painting> kept;
    return kept;
}

}  // namespace

void KeptProgressBar::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    const bool keepable = option.minimum < option.maximum && !testAttribute(Qt::WA_StyleSheet);
    QRect place;
    QImage* target = keepable ? readableTarget(painter, rect(), place) : nullptr;
    if (!target) {
        style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
        return;
    }
    QImage before = target->copy(place);
    std::deque<Painting>& kept = keptPaintings();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (!sameBar(*it, style(), option, font()) || !sameBytes(it->before, before)) continue;
        Painting hit = std::move(*it);
        kept.erase(it);
        kept.push_back(std::move(hit));  // the most recently used are kept longest
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(rect().topLeft(), kept.back().after);
        return;
    }
    style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
    // Only a painting of the whole bar is kept: outside a partial update the target still holds
    // the bar's earlier pixels.
    if (!(QRegion(rect()) - event->region()).isEmpty()) return;
    kept.push_back({style(), option, font(), std::move(before), target->copy(place)});
    if (kept.size() > kKept) kept.pop_front();
}

}  // namespace forms
