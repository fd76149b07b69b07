#include <QFontInfo>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QTextLayout>
#include <algorithm>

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

// The key of the picture of the button's look: everything its painting reads, as text. The colours
// are those of the surface, the bars, the caption and the focus rectangle; the caption is laid out
// in its font within its label, and the focus rectangle is drawn only when shown.
QString ControlCmdButton::lookKey(qreal pixelRatio) const {
    const auto twips = [](const QRectF& r) {
        return QStringLiteral("%1,%2 %3x%4")
            .arg(r.x(), 0, 'g', 9)
            .arg(r.y(), 0, 'g', 9)
            .arg(r.width(), 0, 'g', 9)
            .arg(r.height(), 0, 'g', 9);
    };
    return QStringLiteral(
               "ControlCmdButton %1x%2 ratio %3 %4 surface %5 bars %6 %7 caption %8 \"%9\" font %10 in %11")
               .arg(width())
               .arg(height())
               .arg(pixelRatio)
               .arg(layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr"))
               .arg(forms::oleToQColor(forms::syscolor::ButtonFace).name(), kLightBar.name(), kDarkBar.name(),
                    forms::oleToQColor(captionColor_).name(), caption_, captionFont_.key(),
                    twips(captionRect_)) +
           (focusShown_ ? QStringLiteral(" focus %1 at %2")
                              .arg(forms::oleToQColor(forms::syscolor::WindowText).name(), twips(focusRect_))
                        : QString());
}

// The button paints every pixel of its rectangle from its own state alone, so a look painted once is
// kept as a picture and copied while the button shows it again: a command bar switches its buttons
// between the same few looks after every command, and laying out a caption costs far more than
// copying it.
void ControlCmdButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal pixelRatio = painter.device()->devicePixelRatio();
    const QString look = lookKey(pixelRatio);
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
