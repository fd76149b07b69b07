#include "controls/small/pallumo/InnerTextBox.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextCursor>
#include <cmath>

#include "runtime/forms/FocusChange.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/OleColor.h"

namespace pallumo {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

InnerTextBox::InnerTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("Text1"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    document()->setDocumentMargin(1);
    setBackColor(forms::syscolor::WindowBackground);
    applyFrame();
    setText(QStringLiteral("Text1"));
    connect(this, &QPlainTextEdit::textChanged, this, [this] { textChangedByBox(); });
}

QString InnerTextBox::text() const { return toPlainText().replace(u'\n', kCrLf); }

void InnerTextBox::setText(const QString& text) {
    QString plain = text;
    plain.replace(kCrLf, QStringLiteral("\n"));
    if (plain == toPlainText()) return;
    setPlainText(plain);
}

int InnerTextBox::selStart() const { return textCursor().selectionStart(); }

int InnerTextBox::textLength() const { return static_cast<int>(toPlainText().size()); }

void InnerTextBox::setLocked(bool locked) {
    setReadOnly(locked);
    // A locked box still shows its caret and lets the keys move it.
    if (locked) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void InnerTextBox::setBackColor(uint32_t ole) {
    backColor_ = ole;
    QPalette p = palette();
    p.setColor(QPalette::Base, forms::oleToQColor(ole));
    setPalette(p);
}

void InnerTextBox::setAppearance(int16_t appearance) {
    appearance_ = appearance;
    applyFrame();
}

void InnerTextBox::setBorderStyle(int16_t style) {
    borderStyle_ = style;
    applyFrame();
}

void InnerTextBox::applyFrame() {
    if (borderStyle_ == 0) {
        setFrameStyle(QFrame::NoFrame);
    } else if (appearance_ == 0) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    }
}

bool InnerTextBox::event(QEvent* event) {
    if (event->type() == QEvent::Paint && paintPlainBox(static_cast<const QPaintEvent&>(*event))) return true;
    return QPlainTextEdit::event(event);
}

// The Fusion style paints a plain box as the outline of the frame rectangle stroked with a one-pixel
// pen in the frame's colour, through the general stroker: several times the cost of filling the same
// pixels, on every repaint of the box. Filled edges cover exactly those pixels when nothing can
// blend or place them differently: an opaque colour painted over, no antialiasing and whole device
// pixels, nothing styled by a sheet, no scroll-bar corner to paint, and the whole box to be painted
// (a stroke cut short by the clip can leave out the pixel where two edges meet). Other styles draw
// their own.
bool InnerTextBox::paintPlainBox(const QPaintEvent& event) {
    if (frameShape() != QFrame::Box || frameShadow() != QFrame::Plain || lineWidth() != 1 ||
        verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff ||
        horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff || style()->inherits("QStyleSheetStyle") ||
        style()->name().compare(u"fusion", Qt::CaseInsensitive) != 0)
        return false;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect box = option.rect;
    const QColor colour = option.palette.color(foregroundRole());
    if (box.width() < 3 || box.height() < 3 || colour.alpha() != 255) return false;
    const QRegion edges = QRegion(box).subtracted(QRegion(box.adjusted(1, 1, -1, -1)));
    if (!edges.subtracted(event.region()).isEmpty()) return false;
    QPainter painter(this);
    const QTransform& placed = painter.deviceTransform();
    if (painter.device()->devicePixelRatio() != 1 || placed.type() > QTransform::TxTranslate ||
        placed.dx() != std::round(placed.dx()) || placed.dy() != std::round(placed.dy()) ||
        painter.testRenderHint(QPainter::Antialiasing) || painter.opacity() != 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        painter.end();
        return false;
    }
    painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), colour);
    painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), colour);
    painter.fillRect(QRect(box.left(), box.top() + 1, 1, box.height() - 2), colour);
    painter.fillRect(QRect(box.right(), box.top() + 1, 1, box.height() - 2), colour);
    return true;
}

void InnerTextBox::textChangedByBox() {
    const QString current = toPlainText();
    if (current == lastText_) return;
    lastText_ = current;
    Change.raise();
}

void InnerTextBox::keyPressEvent(QKeyEvent* event) {
    const forms::KeyOutcome outcome = forms::translateKeyPress(
        *event, {[this](int16_t& code, int16_t& shift) { KeyDown.raise(code, shift); },
                 [this](int16_t& ascii) { KeyPress.raise(ascii); }});
    if (outcome.swallowed) {
        event->accept();
    } else if (!outcome.replacement.isEmpty()) {
        if (!isReadOnly()) insertPlainText(outcome.replacement);
        event->accept();
    } else {
        QPlainTextEdit::keyPressEvent(event);
    }
}

void InnerTextBox::keyReleaseEvent(QKeyEvent* event) {
    const bool swallowed = forms::translateKeyRelease(
        *event, [this](int16_t& code, int16_t& shift) { KeyUp.raise(code, shift); });
    if (swallowed) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyReleaseEvent(event);
}

QString InnerTextBox::filteredCommit(const QString& commit) {
    QString kept;
    for (const QChar ch : commit) {
        const int16_t original = forms::ansiCodeOf(ch);
        int16_t code = original;
        KeyPress.raise(code);
        if (code == 0) continue;
        kept += code == original ? QString(ch) : forms::textOfAnsiCode(code);
    }
    return kept;
}

void InnerTextBox::inputMethodEvent(QInputMethodEvent* event) {
    if (event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // Committed characters are typed characters: they pass the KeyPress phase one by one.
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(filteredCommit(event->commitString()), event->replacementStart(),
                             event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&filtered);
    event->accept();
}

void InnerTextBox::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    if (entered_) return;
    entered_ = true;
    GotFocus.raise();
}

void InnerTextBox::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    if (!entered_ || forms::isWindowFocusChange(*event)) return;
    entered_ = false;
    LostFocus.raise();
}

void InnerTextBox::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    // The release that ends a double click is part of it, not a click of its own.
    const bool secondOfDouble = afterDoubleClick_;
    afterDoubleClick_ = false;
    if (event->button() == Qt::LeftButton && !secondOfDouble &&
        viewport()->rect().contains(event->position().toPoint()))
        Click.raise();
}

void InnerTextBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    afterDoubleClick_ = true;
    DblClick.raise();
}

}  // namespace pallumo
