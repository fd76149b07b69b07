#include "controls/supertb/InnerTextBox.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <algorithm>
#include <limits>

#include "runtime/forms/Clipboard.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Error.h"

namespace lumeno {

namespace {

constexpr int32_t kInvalidPropertyValue = 380;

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

// The box that has been entered and not yet left.
QPointer<InnerTextBox>& enteredBox() {
    static QPointer<InnerTextBox> box;
    return box;
}

}  // namespace

InnerTextBox::InnerTextBox(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (m_handlers.change) m_handlers.change();
    });
}

void InnerTextBox::writeText(const QString& text) {
    if (text == this->text()) return;
    {
        const QSignalBlocker block(this);
        setText(text);
        setCursorPosition(0);
    }
    if (m_handlers.change) m_handlers.change();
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
    if (m_limit <= 0) return std::numeric_limits<int>::max();
    const int kept = static_cast<int>(text().size() - selectedText().size());
    return std::max(m_limit - kept, 0);
}

void InnerTextBox::insertLimited(const QString& text) {
    const QString fitting = text.left(room());
    if (!fitting.isEmpty()) insert(fitting);
}

void InnerTextBox::pasteLimited() {
    if (isReadOnly()) return;
    // A single-line box takes the clipboard's first line.
    const QString pasted =
        forms::clipboard().text().section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
    insertLimited(pasted);
}

void InnerTextBox::keyPressEvent(QKeyEvent* event) {
    const forms::KeyOutcome outcome =
        forms::translateKeyPress(*event, {m_handlers.keyDown, m_handlers.keyPress});
    event->accept();
    if (outcome.swallowed) return;
    if (!outcome.replacement.isEmpty()) {
        if (!isReadOnly()) insertLimited(outcome.replacement);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteLimited();
        return;
    }
    if (insertsText(event) && room() < event->text().size()) return;
    QLineEdit::keyPressEvent(event);
}

void InnerTextBox::keyReleaseEvent(QKeyEvent* event) {
    if (forms::translateKeyRelease(*event, m_handlers.keyUp)) {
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
        if (m_handlers.keyPress) m_handlers.keyPress(ascii);
        if (ascii == 0) continue;
        accepted += ascii == code ? QString(ch) : forms::textOfAnsiCode(ascii);
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(isReadOnly() ? QString() : accepted.left(room()), event->replacementStart(),
                             event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

bool InnerTextBox::isFieldFocusChange(const QFocusEvent* event) {
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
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
    if (m_handlers.gotFocus) m_handlers.gotFocus();
}

void InnerTextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (isFieldFocusChange(event) && enteredBox() == this) leave();
}

void InnerTextBox::leave() {
    enteredBox() = nullptr;
    if (m_handlers.lostFocus) m_handlers.lostFocus();
}

void InnerTextBox::relayMouse(const MouseHandler& handler, QMouseEvent* event) {
    if (!handler) return;
    const bool move = event->type() == QEvent::MouseMove;
    int16_t button = buttonCode(move ? event->buttons() : Qt::MouseButtons(event->button()));
    int16_t shift = forms::shiftMaskOf(event->modifiers());
    float x = static_cast<float>(event->position().x() * forms::kTwipsPerPixel);
    float y = static_cast<float>(event->position().y() * forms::kTwipsPerPixel);
    handler(button, shift, x, y);
}

void InnerTextBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    relayMouse(m_handlers.mouseDown, event);
}

void InnerTextBox::mouseMoveEvent(QMouseEvent* event) {
    QLineEdit::mouseMoveEvent(event);
    relayMouse(m_handlers.mouseMove, event);
}

void InnerTextBox::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    relayMouse(m_handlers.mouseUp, event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_handlers.click)
        m_handlers.click();
}

void InnerTextBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    if (m_handlers.dblClick) m_handlers.dblClick();
}

void InnerTextBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, [this] { pasteLimited(); });
    }
    menu->exec(event->globalPos());
    delete menu;
}

}  // namespace lumeno
