#include <QFontInfo>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <bit>

#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/small/garvent/Trap.h"
#include "runtime/forms/FittedText.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/Twips.h"

namespace garvent {

namespace {

constexpr float kBar = 50;
constexpr float kCaptionInset = 50;
constexpr float kFocusInset = 100;
constexpr float kFocusShrink = 220;

const QColor kLightBar(255, 255, 255);
const QColor kDarkBar(64, 0, 64);

}  // namespace

// Single-precision twips, as the button always computed them: the caption's top keeps its half twip.
void ControlCmdButton::layOut() {
    Resize.raise();
    const float w = static_cast<float>(forms::pixelsToTwips(width()));
    const float h = static_cast<float>(forms::pixelsToTwips(height()));
    bars_[Hidari] = QRectF(0, 0, kBar, h);
    bars_[Ue] = QRectF(0, 0, w, kBar);
    bars_[Sita] = QRectF(0, h - kBar, w, kBar);
    bars_[MIgi] = QRectF(w - kBar, 0, kBar, h);
    const float labelHeight = static_cast<float>(captionRect_.height());
    captionRect_ = QRectF(kCaptionInset, (h - labelHeight) / 2, w - 2 * kCaptionInset, labelHeight);
    focusRect_ = QRectF(kFocusInset, kFocusInset, w - kFocusShrink, h - kFocusShrink);
    update();
}

void ControlCmdButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    trap([&] { layOut(); });
}

// The button paints every pixel of its rectangle from its own state alone, so a look painted once is
// kept as a picture and copied while the button shows it again: a command bar switches its buttons
// between the same few looks after every command, and laying out a caption costs far more than
// copying it. The picture is found by the button and everything its painting reads.
void ControlCmdButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal pixelRatio = painter.device()->devicePixelRatio();
    // The numbers as the key's first characters; the caption's length tells it from the font's key.
    const std::array<quint64, 16> numbers = {quintptr(this),
                                             quint64(width()),
                                             quint64(height()),
                                             std::bit_cast<quint64>(pixelRatio),
                                             captionColor_,
                                             quint64(focusShown_),
                                             quint64(layoutDirection()),
                                             std::bit_cast<quint64>(captionRect_.x()),
                                             std::bit_cast<quint64>(captionRect_.y()),
                                             std::bit_cast<quint64>(captionRect_.width()),
                                             std::bit_cast<quint64>(captionRect_.height()),
                                             std::bit_cast<quint64>(focusRect_.x()),
                                             std::bit_cast<quint64>(focusRect_.y()),
                                             std::bit_cast<quint64>(focusRect_.width()),
                                             std::bit_cast<quint64>(focusRect_.height()),
                                             quint64(caption_.size())};
    const QString look = QStringView(reinterpret_cast<const QChar*>(numbers.data()),
                                     qsizetype(sizeof(numbers) / sizeof(QChar)))
                             .toString() +
                         captionFont_.key() + caption_;
    QPixmap picture;
    if (QPixmapCache::find(look, &picture)) {
        painter.drawPixmap(0, 0, picture);
        return;
    }
    picture = QPixmap(size() * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    {
        // Back to front: the surface, the left, top, bottom and right bars, the caption, the focus
        // rectangle.
        QPainter onPicture(&picture);
        onPicture.setLayoutDirection(layoutDirection());
        onPicture.fillRect(rect(), forms::oleToQColor(forms::syscolor::ButtonFace));
        onPicture.fillRect(forms::twipsToPixels(bars_[Hidari]), kLightBar);
        onPicture.fillRect(forms::twipsToPixels(bars_[Ue]), kLightBar);
        onPicture.fillRect(forms::twipsToPixels(bars_[Sita]), kDarkBar);
        onPicture.fillRect(forms::twipsToPixels(bars_[MIgi]), kDarkBar);
        paintCaption(onPicture);
        if (focusShown_) {
            const QRect focus = forms::twipsToPixels(focusRect_);
            onPicture.setPen(QPen(forms::oleToQColor(forms::syscolor::WindowText), 1, Qt::DotLine));
            onPicture.setBrush(Qt::NoBrush);
            onPicture.drawRect(focus.adjusted(0, 0, -1, -1));
        }
    }
    QPixmapCache::insert(look, picture);
    painter.drawPixmap(0, 0, picture);
}

// A caption that wraps onto more lines than the label holds (a screen's two-word caption on a
// narrow button) would show only its first line. Such a caption is laid out as lines little more
// than one em apart, as the Japanese faces set them, in a block centred on the label over the face inside the
// bars. Every other caption starts at the label's top.
QList<QTextLine> ControlCmdButton::wrappedCaption(QTextLayout& layout, const QRect& label) const {
    layout.setFont(captionFont_);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<QTextLine> lines;
    const qreal em = QFontInfo(captionFont_).pixelSize();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label.width());
        lines.append(line);
    }
    layout.endLayout();
    if (lines.size() < 2 || lines.size() * em <= label.height()) return {};
    const qreal face = height() - 2 * forms::twipsToPixels(kBar);
    const qreal step = std::max(em, std::min(1.2 * em, face / qreal(lines.size())));
    const qreal top = label.center().y() + 0.5 - (lines.size() - 1) * step / 2 - em / 2;
    for (qsizetype i = 0; i < lines.size(); ++i)
        lines[i].setPosition(QPointF(label.left(), top + i * step + 0.88 * em - lines[i].ascent()));
    return lines;
}

void ControlCmdButton::paintCaption(QPainter& painter) const {
    const QRect label = forms::twipsToPixels(captionRect_);
    if (label.isEmpty()) return;
    QTextLayout layout(caption_);
    const QList<QTextLine> lines = wrappedCaption(layout, label);
    painter.save();
    painter.setPen(forms::oleToQColor(captionColor_));
    painter.setFont(captionFont_);
    if (lines.isEmpty()) {
        painter.setClipRect(label);
        painter.fillRect(label, forms::oleToQColor(forms::syscolor::ButtonFace));
        forms::drawFittedText(painter, label, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, caption_);
    } else {
        const int bar = forms::twipsToPixels(kBar);
        painter.setClipRect(rect().adjusted(bar, bar, -bar, -bar));
        for (const QTextLine& line : lines) line.draw(&painter, QPointF());
    }
    painter.restore();
}

}  // namespace garvent
