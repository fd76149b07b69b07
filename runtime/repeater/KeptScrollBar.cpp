/*
 * Paints a scroll bar from stored pictures when the mouse plays no part, and through QScrollBar
 * otherwise. A paint turns the style option into a Look, searches the hash for it and, on a miss,
 * has the style paint into an image that is checked pixel by pixel. The result is stored even when
 * it is null, which sends later paints of that look straight to QScrollBar.
 */
#include "runtime/repeater/KeptScrollBar.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace repeater {

namespace {

// Looks kept; beyond this many they are all dropped.
constexpr qsizetype kMaxLooks = 32;

bool opaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        // Reading pixels as QRgb needs a 32-bit format, which painted() provides.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255) return false;
    }
    return true;
}

}  // namespace

bool KeptScrollBar::Look::operator==(const Look& other) const {
    return style == other.style && size == other.size && pixelRatio == other.pixelRatio &&
           palette == other.palette && state == other.state && direction == other.direction &&
           orientation == other.orientation && minimum == other.minimum && maximum == other.maximum &&
           position == other.position && value == other.value && singleStep == other.singleStep &&
           pageStep == other.pageStep && upsideDown == other.upsideDown;
}

// Leaves out pixelRatio, singleStep and upsideDown; looks that differ only in these share a hash
// and are told apart by operator==. A field hashed here must also be compared there, or equal
// looks could hash differently.
size_t qHash(const KeptScrollBar::Look& look, size_t seed) {
    return qHashMulti(seed, look.style, look.size.width(), look.size.height(), look.palette, look.state,
                      look.direction, look.orientation, look.minimum, look.maximum, look.position, look.value,
                      look.pageStep);
}

KeptScrollBar::KeptScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

void KeptScrollBar::paintEvent(QPaintEvent* event) {
    // mouseButtons() covers a button held anywhere in the application, not just over this bar.
    if (underMouse() || isSliderDown() || QGuiApplication::mouseButtons() != Qt::NoButton) {
        QScrollBar::paintEvent(event);
        return;
    }
    // The option as QScrollBar gives it to its style with no part under the mouse or pressed.
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    const Look look = lookOf(option);
    auto kept = pictures_.constFind(look);
    if (kept == pictures_.cend()) {
        // With 32 looks stored, the next new one empties the hash and is then its only entry.
        // Clearing invalidates iterators, so it has to come before the insert that sets kept
        // again.
        if (pictures_.size() >= kMaxLooks) pictures_.clear();
        kept = pictures_.insert(look, painted(option));
    }
    if (kept->isNull()) {
        QScrollBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, *kept);
}

KeptScrollBar::Look KeptScrollBar::lookOf(const QStyleOptionSlider& option) const {
    Look look;
    look.style = style();
    look.size = size();
    look.pixelRatio = devicePixelRatio();
    look.palette = option.palette.cacheKey();
    look.state = int(option.state);
    look.direction = int(option.direction);
    look.orientation = int(option.orientation);
    look.minimum = option.minimum;
    look.maximum = option.maximum;
    look.position = option.sliderPosition;
    look.value = option.sliderValue;
    look.singleStep = option.singleStep;
    look.pageStep = option.pageStep;
    look.upsideDown = option.upsideDown;
    return look;
}

QPixmap KeptScrollBar::painted(const QStyleOptionSlider& option) const {
    const qreal ratio = devicePixelRatio();
    // The image is sized in device pixels: a bar of 16 by 200 at ratio 1.5 gets 24 by 300. Setting
    // the ratio on the image lets the style go on painting in widget coordinates.
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage has undefined contents; starting at alpha 0 makes a pixel the style leaves out
    // fail the opaque test.
    image.fill(Qt::transparent);
    {
        // The painter as the widget's own paint handler starts it.
        QPainter painter(&image);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.setBrush(palette().brush(backgroundRole()));
        painter.setLayoutDirection(layoutDirection());
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
    }
    if (!opaque(image)) return {};
    // With every alpha at 255 the channel carries nothing, so dropping it loses no colour.
    return QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB32));
}

}  // namespace repeater
