/*
 * Puts a layer between Qt's plain text edit and the event model of the control around it. Key
 * presses, input-method commits and pastes are caught before the base class inserts anything; keys
 * and commits first go through the KeyDown or KeyPress handlers, which may alter or drop them, and
 * printable text is then cut to the room left under maxLength_. Inside the box a line break is one
 * line feed, while text() and the limit count it as CR LF, so lengths of the two kinds must not be
 * mixed. Change is raised by comparing with lastText_, and entered_ and afterDoubleClick_ carry
 * state from one focus or mouse event to the next.
 */
#include "controls/small/pallumo/InnerTextBox.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>

#include "runtime/forms/FocusChange.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/TextInput.h"

namespace pallumo {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The box holds its line breaks as single line feeds.
QString plainLines(QString text) { return text.replace(kCrLf, QStringLiteral("\n")); }

// The characters a character of the box takes in Text: a line break is a CR LF there.
int lengthInText(QChar ch) { return ch == u'\n' || ch == u'\r' || ch == QChar::ParagraphSeparator ? 2 : 1; }

// A key whose text the box would insert; editing keys (Backspace, Delete, moves) insert none.
bool typesText(const QKeyEvent& key) { return !key.text().isEmpty() && key.text().front().isPrint(); }

// Example: "ab\ncd" has 5 characters in the box and counts 6 here.
int lengthInText(const QString& text) {
    int length = 0;
    for (const QChar ch : text) length += lengthInText(ch);
    return length;
}

}  // namespace

// The first setText comes before the connect, so the initial text raises no Change.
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

// Both sides are compared with line feeds; comparing the CR LF form with the box's own text would
// make every text of several lines look different.
void InnerTextBox::setText(const QString& text) {
    QString plain = text;
    plain.replace(kCrLf, QStringLiteral("\n"));
    if (plain == toPlainText()) return;
    setPlainText(plain);
}

int InnerTextBox::selStart() const { return textCursor().selectionStart(); }

// A line break counts once here, unlike in the length limit, so the result can be compared with
// selStart().
int InnerTextBox::textLength() const { return static_cast<int>(toPlainText().size()); }

// setReadOnly replaces the interaction flags, so the flags for a locked box have to be set after
// it. Unlocking needs no such step, because setReadOnly(false) brings back the full editing flags.
void InnerTextBox::setLocked(bool locked) {
    setReadOnly(locked);
    // A locked box still shows its caret and lets the keys move it.
    if (locked) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

// The OLE number is kept beside the palette so that backColor() returns exactly what was written,
// not the colour it was resolved to.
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

// Border style 0 wins over the appearance; the appearance only chooses between a flat line and a
// sunken frame once there is a border.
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

// Qt can also signal textChanged when only formatting changed, which the comparison filters out.
// lastText_ is updated before the event is raised, so a handler that writes the text again is
// compared with the current value.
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
        // insertPlainText also works on a read-only box, so the lock has to be tested here. The
        // key counts as handled either way.
        if (!isReadOnly()) insertPlainText(fitting(outcome.replacement));
        event->accept();
    } else if (typesText(*event) && fitting(event->text()).size() < event->text().size()) {
        // A printable key that no longer fits is dropped. Without the typesText test a full box
        // would swallow Backspace too, since its control character would not fit either.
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

// KeyPress runs for each character before the limit is applied, so handlers also see characters
// that are cut off afterwards. A code left unchanged keeps the original character; only a changed
// code is turned back into text.
QString InnerTextBox::filteredCommit(const QString& commit) {
    QString kept;
    for (const QChar ch : commit) {
        const int16_t original = forms::ansiCodeOf(ch);
        int16_t code = original;
        KeyPress.raise(code);
        if (code == 0) continue;
        kept += code == original ? QString(ch) : forms::textOfAnsiCode(code);
    }
    return fitting(plainLines(forms::enterableText(kept, true)));
}

QString InnerTextBox::fitting(const QString& text) const {
    if (maxLength_ <= 0) return text;
    // The selection is about to be replaced, so its length is given back. Qt separates selected
    // lines with a paragraph separator, which therefore counts 2 as well. Example: limit 10 and
    // "abc\ndef" (8) with nothing selected leave room 2; of "x\ny" the x fits (1 left), the break
    // does not (-1), and "x" is returned. A text already over the limit takes nothing more.
    int room = maxLength_ - lengthInText(toPlainText()) + lengthInText(textCursor().selectedText());
    qsizetype fits = 0;
    while (fits < text.size() && (room -= lengthInText(text[fits])) >= 0) ++fits;
    return text.left(fits);
}

void InnerTextBox::insertFromMimeData(const QMimeData* source) {
    if (source->hasText()) insertPlainText(fitting(plainLines(forms::enterableText(source->text(), true))));
}

void InnerTextBox::inputMethodEvent(QInputMethodEvent* event) {
    // Without committed text this is only composition in progress, which raises no KeyPress.
    if (event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // Committed characters are typed characters: they pass the KeyPress phase one by one.
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(filteredCommit(event->commitString()), event->replacementStart(),
                             event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&filtered);
    // The base class handled the copy, so the original event has to be accepted separately.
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
    // entered_ stays true when the window loses the focus, so the focus coming back raises no
    // second GotFocus.
    if (!entered_ || forms::isWindowFocusChange(*event)) return;
    entered_ = false;
    LostFocus.raise();
}

void InnerTextBox::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    // The release that ends a double click is part of it, not a click of its own.
    const bool secondOfDouble = afterDoubleClick_;
    // Qt sends press, release, double click, release: the first release raises Click, the double
    // click raises DblClick, and the last release only clears the flag. A release outside the
    // viewport is no click.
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
