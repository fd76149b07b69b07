#include "rows/TextCell.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// The room the line edit keeps between its text and its sides.
constexpr int kSideMargin = 2;

}  // namespace

TextCell::TextCell(QWidget* parent) : forms::TextBox(parent) {
    setFrame(false);
    connect(this, &QLineEdit::textChanged, this, [this] { updateTip(); });
}

// The text is drawn inside the line edit's own margins when it fits there, else over the whole cell;
// a text wider than that ends in "…".
const TextCell::Fitted& TextCell::fitted() const {
    const QString whole = text();
    const QRect room = contentsRect().marginsRemoved(textMargins());
    if (fitted_ && fitted_->text == whole && fitted_->room == room && fitted_->font == font())
        return *fitted_;
    const QFontMetrics metrics(font());
    const QRect inner = room.adjusted(kSideMargin, 0, -kSideMargin, 0);
    const QRect area = metrics.horizontalAdvance(whole) <= inner.width() ? inner : room;
    fitted_ = Fitted{whole, font(), room, area, metrics.elidedText(whole, Qt::ElideRight, area.width())};
    return *fitted_;
}

QString TextCell::shownText() const { return fitted().shown; }

void TextCell::updateTip() { setToolTip(shownText() == text() ? QString() : text()); }

void TextCell::resizeEvent(QResizeEvent* event) {
    forms::TextBox::resizeEvent(event);
    updateTip();
}

void TextCell::paintEvent(QPaintEvent* event) {
    if (hasFocus() || echoMode() != QLineEdit::Normal) {
        forms::TextBox::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), palette().brush(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    const Fitted& shown = fitted();
    const int flags = int((alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    if (!drawn_ || !drawn_->isFor(painter.font(), shown.area, flags, shown.shown))
        drawn_ = std::make_unique<forms::FittedLine>(painter.font(), shown.area, flags, shown.shown);
    drawn_->draw(painter);
}
