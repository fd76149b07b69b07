/*
 * Keeps unwanted characters out of text fields by two routes. An application-wide event filter
 * strips the character from keys held with Alt or Ctrl before a text widget sees them, and a
 * validator cleans whatever text reaches a line edit through enterableText.
 */
#include "runtime/forms/TextInput.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace forms {

namespace {

bool isLineBreak(QChar ch) { return ch == u'\r' || ch == u'\n'; }

bool isControl(QChar ch) { return ch.unicode() < 0x20 || ch.unicode() == 0x7f; }

// Widgets that turn the character of a key press into text of their own.
bool takesTypedText(const QObject* target) {
    return qobject_cast<const QLineEdit*>(target) || qobject_cast<const QPlainTextEdit*>(target) ||
           qobject_cast<const QTextEdit*>(target) || qobject_cast<const QAbstractSpinBox*>(target) ||
           qobject_cast<const QComboBox*>(target) || qobject_cast<const QAbstractItemView*>(target);
}

bool typesWithModifier(const QKeyEvent& key) {
    // A key without text gives false, which also lets the filter's own stripped copy pass when it
    // comes through here again.
    return (key.modifiers() & (Qt::AltModifier | Qt::ControlModifier)) && !key.text().isEmpty();
}

// Hands a key held with Alt or Ctrl on without its character. The copy goes through the whole
// delivery (its propagation to the parents included), so the original ends here.
class ModifiedKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!typesWithModifier(*key) || !takesTypedText(watched)) return false;
        QKeyEvent bare(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                       key->nativeVirtualKey(), key->nativeModifiers(), QString(), key->isAutoRepeat(),
                       key->count());
        // This enters the application's filters a second time; the copy's empty text keeps that
        // from repeating endlessly.
        QCoreApplication::sendEvent(watched, &bare);
        key->accept();
        return true;
    }
};

}  // namespace

QString enterableText(const QString& text, bool multiLine) {
    QString kept;
    kept.reserve(text.size());
    // "a", tab, "b", CR, LF, "c" becomes "a b c" on one line. With multiLine the tab is still a
    // space, and a lone CR or LF is written as CR LF, so cleaning a cleaned text changes nothing.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (!isControl(ch)) {
            kept += ch;
        } else if (isLineBreak(ch)) {
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            kept += multiLine ? QStringLiteral("\r\n") : QStringLiteral(" ");
        } else if (ch == u'\t') {
            kept += u' ';
        }
    }
    return kept;
}

QValidator::State EnterableTextValidator::validate(QString& input, int& pos) const {
    const QString before = input.left(pos);
    const QString kept = enterableText(input);
    if (kept != input) {
        // The cursor moves by what was lost before it: after "a", CR, LF it stood at 3, and the
        // cleaned "a " puts it at 2.
        pos = static_cast<int>(enterableText(before).size());
        input = kept;
    }
    // Input is corrected, never refused, so an edit is not rejected as a whole for one bad
    // character.
    return Acceptable;
}

void setUpTextInput() {
    static ModifiedKeyFilter* const filter = [] {
        // Needs the application object to exist, which also owns the filter.
        auto* made = new ModifiedKeyFilter(qApp);
        qApp->installEventFilter(made);
        return made;
    }();
    (void)filter;
}

}  // namespace forms
