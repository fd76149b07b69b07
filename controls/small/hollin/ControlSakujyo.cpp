#include "controls/small/hollin/ControlSakujyo.h"

#include <QMouseEvent>
#include <algorithm>

#include "controls/small/hollin/Trap.h"

namespace hollin {

ControlSakujyo::ControlSakujyo(QWidget* parent) : QWidget(parent), Control(this) {
    setFocusPolicy(Qt::NoFocus);
    captionFont_ = QFont(QStringLiteral("ＭＳ Ｐゴシック"));
    captionFont_.setPointSize(18);
    captionFont_.setBold(true);
    layOut();
}

void ControlSakujyo::notify(const QString& property) { PropertyChanged.raise(property); }

// The mark lies over other controls and is drawn through: each repaint of it repaints everything
// under it, so it is repainted only when what it shows changed.
void ControlSakujyo::Caption(const QString& caption) {
    trap([&] {
        if (caption_ != caption) update();
        caption_ = caption;
        notify(QStringLiteral("Caption"));
    });
}

void ControlSakujyo::Hyoji(bool shown) {
    trap([&] {
        const std::array<bool, 4> before = shown_;
        for (Element element : {FirstLine, SecondLine, RedCaption, WhiteCaption}) shown_[element] = shown;
        // The mark lies over the record's controls: showing nothing, it lets their clicks through.
        setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
        if (shown_ != before) update();
    });
}

void ControlSakujyo::ZOrderZero() {
    trap([&] {
        const std::vector<Element> before = order_;
        for (Element element : {WhiteCaption, RedCaption, FirstLine, SecondLine}) bringToFront(element);
        if (order_ != before) update();
    });
}

void ControlSakujyo::bringToFront(Element element) {
    std::erase(order_, element);
    order_.insert(order_.begin(), element);
}

void ControlSakujyo::Visible(bool visible) {
    trap([&] {
        visible_ = visible;
        notify(QStringLiteral("Visible"));
        Hyoji(visible);
    });
}

void ControlSakujyo::Value(int16_t value) {
    trap([&] {
        value_ = value;
        notify(QStringLiteral("Value"));
        if (value == 1) {
            Hyoji(true);
            ZOrderZero();
        } else {
            Hyoji(false);
        }
    });
}

// A click on a caption, or a release of any button on a painted line. Hidden elements take no mouse.
void ControlSakujyo::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (!rect().contains(at)) return;
    trap([&] {
        if (onShownCaption(at)) {
            if (event->button() == Qt::LeftButton) Click.raise();
        } else if (onPaintedLine(at)) {
            Click.raise();
        }
    });
}

}  // namespace hollin
