#include "rows/TextCell.h"

#include <QFontMetrics>
#include <QPainter>

#include "runtime/forms/FittedText.h"

namespace {

// The room the line edit keeps between its text and its sides.
constexpr int kSideMargin = 2;

}  // namespace

TextCell::TextCell(QWidget* parent) : forms::TextBox(parent) {
    setFrame(false);
    connect(this, &QLineEdit::textChanged, this, [this] { updateTip(); });
}

// Where the text is drawn: inside the line edit's own margins when it fits there, else over the whole
// cell.
QRect TextCell::textArea() const {
    const QRect whole = contentsRect().marginsRemoved(textMargins());
    const QRect inner = whole.adjusted(kSideMargin, 0, -kSideMargin, 0);
    return QFontMetrics(font()).horizontalAdvance(text()) <= inner.width() ? inner : whole;
}

QString TextCell::shownText() const {
    return QFontMetrics(font()).elidedText(text(), Qt::ElideRight, textArea().width());
}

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
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    forms::drawFittedText(painter, textArea(), int(horizontal | Qt::AlignVCenter), shownText());
}
