#include "controls/supertb/InnerTextBox.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/forms/Clipboard.h"
#include "runtime/forms/FocusChange.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/TextInput.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Error.h"

namespace lumeno {

namespace {

constexpr int32_t kInvalidPropertyValue = 380;
// The character the paste key (Ctrl+V) gives in the KeyPress phase.
constexpr int16_t kPasteKey = 22;

int16_t buttonCode(Qt::MouseButtons buttons) {
    int16_t code = 0;
    if (buttons & Qt::LeftButton) code |= 1;
    if (buttons & Qt::RightButton) code |= 2;
    if (buttons & Qt::MiddleButton) code |= 4;
    return code;
}

bool insertsText(const QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const QString text = event->text();
    return !text.isEmpty() && text.front().isPrint();
}

// System colours of the frame.
constexpr uint32_t kWindowFrame = 0x80000006u;
constexpr uint32_t kButtonShadow = 0x80000010u;
constexpr uint32_t kButtonHighlight = 0x80000014u;
constexpr uint32_t kDarkShadow = 0x80000015u;
constexpr uint32_t kLight = 0x80000016u;

// The painter moves what it draws by whole device pixels only, and draws aliased.
bool onWholePixels(const QPainter& painter) {
    const QTransform& device = painter.deviceTransform();
    return device.type() <= QTransform::TxTranslate && device.dx() == std::floor(device.dx()) &&
           device.dy() == std::floor(device.dy()) && !painter.testRenderHint(QPainter::Antialiasing);
}

// One ring of a frame as a one-pixel pen draws it: one colour on the top and left edges, another on
// the bottom and right, each edge a line from corner to corner.
void drawRingLines(QPainter& painter, const QRect& ring, const QColor& topLeft, const QColor& bottomRight) {
    painter.setPen(topLeft);
    painter.drawLine(ring.topLeft(), ring.topRight());
    painter.drawLine(ring.topLeft(), ring.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(ring.bottomLeft(), ring.bottomRight());
    painter.drawLine(ring.topRight(), ring.bottomRight());
}

// One ring of a frame. On whole pixels its edges are filled as one-pixel rectangles covering exactly
// the pixels of the lines, in the same order: the raster engine fills far more cheaply than it strokes,
// and every box of every row draws four or eight rings.
void drawRing(QPainter& painter, const QRect& ring, uint32_t topLeft, uint32_t bottomRight) {
    const QColor first = forms::oleToQColor(topLeft);
    const QColor second = forms::oleToQColor(bottomRight);
    if (!onWholePixels(painter) || ring.width() < 2 || ring.height() < 2) {
        drawRingLines(painter, ring, first, second);
        return;
    }
    painter.fillRect(QRect(ring.left(), ring.top(), ring.width(), 1), first);
    painter.fillRect(QRect(ring.left(), ring.top(), 1, ring.height()), first);
    painter.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), second);
    painter.fillRect(QRect(ring.right(), ring.top(), 1, ring.height()), second);
}

// The box that has been entered and not yet left.
QPointer<InnerTextBox>& enteredBox() {
    static QPointer<InnerTextBox> box;
    return box;
}

}  // namespace

InnerTextBox::InnerTextBox(QWidget* parent) : QLineEdit(parent), designFont_(font()) {
    setBorder(borderStyle_, appearance_);
    connect(this, &QLineEdit::textChanged, this, [this] {
        fitFont();
        Change.raise();
    });
}

void InnerTextBox::setDesignFont(const QFont& font) {
    designFont_ = font;
    fitFont();
}

void InnerTextBox::setFitsText(bool fits) {
    fitsText_ = fits;
    fitFont();
}

// The room the line edit gives its text, and what it takes of it: the advance, one pixel for the caret
// and the right bearing the font may reach out by. A text within it stands whole at its aligned place.
bool InnerTextBox::textFits(const QFont& font) const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    constexpr int kLineEditMargin = 2;  // the line edit's own, at each side
    const int room = style()
                         ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                         .marginsRemoved(textMargins())
                         .width() -
                     2 * kLineEditMargin;
    const QFontMetricsF metrics(font);
    const qreal used =
        std::round(metrics.horizontalAdvance(displayText())) + 1 + std::max(0.0, -metrics.minRightBearing());
    return used <= room;
}

void InnerTextBox::fitFont() {
    QFont fitted = designFont_;
    if (fitsText_) {
        // Half points down from the design size; pixel-sized fonts a pixel at a time.
        const bool points = fitted.pointSizeF() > 0;
        for (qreal size = points ? fitted.pointSizeF() : fitted.pixelSize(); size > 1 && !textFits(fitted);) {
            size -= points ? 0.5 : 1;
            if (points)
                fitted.setPointSizeF(size);
            else
                fitted.setPixelSize(int(size));
        }
    }
    if (fitted != font()) setFont(fitted);
}

void InnerTextBox::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    fitFont();
}

// The line edit keeps two pixels between its text and its margins of its own; the margins here give
// the text one pixel inside the frame on the left and let it reach the frame on the right, so that a
// box as narrow as the designs make it (a four-digit year in 500 twips) shows its whole text.
void InnerTextBox::setBorder(int16_t borderStyle, int16_t appearance) {
    borderStyle_ = borderStyle;
    appearance_ = appearance;
    setFrame(false);
    const int frame = borderStyle == 0 ? 0 : appearance == 0 ? 1 : 2;
    setTextMargins(frame - 1, frame - 1, frame - 2, frame - 1);
    fitFont();
    update();
}

void InnerTextBox::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    paintOver(painter);
}

void InnerTextBox::paintOver(QPainter& painter) const {
    if (borderStyle_ == 0) return;
    const QRect outer = rect();
    if (appearance_ == 0) {
        drawRing(painter, outer, kWindowFrame, kWindowFrame);
        return;
    }
    drawRing(painter, outer, kButtonShadow, kButtonHighlight);
    drawRing(painter, outer.adjusted(1, 1, -1, -1), kDarkShadow, kLight);
}

void InnerTextBox::writeText(const QString& text) {
    if (text == this->text()) return;
    {
        const QSignalBlocker block(this);
        setText(text);
        setCursorPosition(0);
    }
    fitFont();
    Change.raise();
}

int InnerTextBox::selStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void InnerTextBox::setSelStart(int start) {
    if (start < 0) throw vb::Error(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
    deselect();
    setCursorPosition(std::min(start, static_cast<int>(text().size())));
}

int InnerTextBox::selLength() const { return static_cast<int>(selectedText().size()); }

void InnerTextBox::setSelLength(int length) {
    if (length < 0) throw vb::Error(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
    const int start = selStart();
    setSelection(start, std::min(length, static_cast<int>(text().size()) - start));
}

void InnerTextBox::setSelText(const QString& text) { insert(text); }

int InnerTextBox::room() const {
    if (limit_ <= 0) return std::numeric_limits<int>::max();
    const int kept = static_cast<int>(text().size() - selectedText().size());
    return std::max(limit_ - kept, 0);
}

void InnerTextBox::insertLimited(const QString& text) {
    const QString fitting = forms::enterableText(text).left(room());
    if (!fitting.isEmpty()) insert(fitting);
}

bool InnerTextBox::pasteAccepted() {
    int16_t ascii = kPasteKey;
    KeyPress.raise(ascii);
    return ascii != 0;
}

void InnerTextBox::pasteLimited(const QString& text) {
    if (!isReadOnly()) insertLimited(text);
}

void InnerTextBox::keyPressEvent(QKeyEvent* event) {
    const forms::KeyOutcome outcome = forms::translateKeyPress(
        *event, {[this](int16_t& code, int16_t& shift) { KeyDown.raise(code, shift); },
                 [this](int16_t& ascii) { KeyPress.raise(ascii); }});
    event->accept();
    if (outcome.swallowed) return;
    if (!outcome.replacement.isEmpty()) {
        if (!isReadOnly()) insertLimited(outcome.replacement);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // Ctrl+V has passed the KeyPress phase already; the other paste keys have none of their own.
        if (outcome.keyAscii == kPasteKey || pasteAccepted()) pasteLimited(forms::clipboard().text());
        return;
    }
    if (insertsText(event) && room() < event->text().size()) return;
    QLineEdit::keyPressEvent(event);
}

void InnerTextBox::keyReleaseEvent(QKeyEvent* event) {
    if (forms::translateKeyRelease(*event,
                                   [this](int16_t& code, int16_t& shift) { KeyUp.raise(code, shift); })) {
        event->accept();
        return;
    }
    QLineEdit::keyReleaseEvent(event);
}

void InnerTextBox::inputMethodEvent(QInputMethodEvent* event) {
    const QString committed = event->commitString();
    if (committed.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Committed characters reach the box one by one through the KeyPress phase, as typed ones do.
    QString accepted;
    for (const QChar ch : committed) {
        const int16_t code = forms::ansiCodeOf(ch);
        int16_t ascii = code;
        KeyPress.raise(ascii);
        if (ascii == 0) continue;
        accepted += ascii == code ? QString(ch) : forms::textOfAnsiCode(ascii);
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(isReadOnly() ? QString() : forms::enterableText(accepted).left(room()),
                             event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

void InnerTextBox::focusInEvent(QFocusEvent* event) {
    // Entering by the keyboard keeps the selection the box had; selecting all is the entry handler's choice.
    const bool selected = hasSelectedText();
    const int start = selStart();
    const int length = selLength();
    const int cursor = cursorPosition();
    QLineEdit::focusInEvent(event);
    if (enteredBox() == this) return;
    if (enteredBox()) enteredBox()->leave();
    enteredBox() = this;
    const auto reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason) {
        if (selected) {
            setSelection(start, length);
        } else {
            deselect();
            setCursorPosition(cursor);
        }
    }
    GotFocus.raise();
}

void InnerTextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!forms::isWindowFocusChange(*event) && enteredBox() == this) leave();
}

void InnerTextBox::leave() {
    enteredBox() = nullptr;
    LostFocus.raise();
}

void InnerTextBox::relayMouse(const vb::Event<int16_t&, int16_t&, float&, float&>& event,
                              QMouseEvent* mouse) {
    const bool move = mouse->type() == QEvent::MouseMove;
    int16_t button = buttonCode(move ? mouse->buttons() : Qt::MouseButtons(mouse->button()));
    int16_t shift = forms::shiftMaskOf(mouse->modifiers());
    float x = static_cast<float>(mouse->position().x() * forms::kTwipsPerPixel);
    float y = static_cast<float>(mouse->position().y() * forms::kTwipsPerPixel);
    event.raise(button, shift, x, y);
}

void InnerTextBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    relayMouse(MouseDown, event);
}

void InnerTextBox::mouseMoveEvent(QMouseEvent* event) {
    QLineEdit::mouseMoveEvent(event);
    relayMouse(MouseMove, event);
}

// The middle button pastes the selection, through the same judgement as every paste.
void InnerTextBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        if (pasteAccepted()) pasteLimited(forms::clipboard().selectionText());
    } else {
        QLineEdit::mouseReleaseEvent(event);
    }
    relayMouse(MouseUp, event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Click.raise();
}

void InnerTextBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    DblClick.raise();
}

// The edit menu of a text box, with the clipboard of the program's service; its paste takes the same
// road as every other paste.
void InnerTextBox::contextMenuEvent(QContextMenuEvent* event) {
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText() && echoMode() == QLineEdit::Normal;
    QMenu menu;
    auto add = [&menu](const QString& caption, bool enabled, auto&& action) {
        menu.addAction(caption, action)->setEnabled(enabled);
    };
    add(QStringLiteral("元に戻す(&U)"), editable && isUndoAvailable(), [this] { undo(); });
    menu.addSeparator();
    add(QStringLiteral("切り取り(&T)"), editable && selected, [this] {
        forms::clipboard().setText(selectedText());
        del();
    });
    add(QStringLiteral("コピー(&C)"), selected, [this] { forms::clipboard().setText(selectedText()); });
    add(QStringLiteral("貼り付け(&P)"), editable && !forms::clipboard().text().isEmpty(), [this] {
        if (pasteAccepted()) pasteLimited(forms::clipboard().text());
    });
    add(QStringLiteral("削除(&D)"), editable && selected, [this] { del(); });
    menu.addSeparator();
    add(QStringLiteral("すべて選択(&A)"), !text().isEmpty(), [this] { selectAll(); });
    menu.exec(event->globalPos());
}

// Text dropped from elsewhere is pasted where it is dropped; a move inside the box is the box's own.
void InnerTextBox::dropEvent(QDropEvent* event) {
    if (isReadOnly() || !event->mimeData()->hasText() || !pasteAccepted()) {
        event->ignore();
        return;
    }
    if (event->source() == this) {
        QLineEdit::dropEvent(event);
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    pasteLimited(event->mimeData()->text());
    event->acceptProposedAction();
}

}  // namespace lumeno
