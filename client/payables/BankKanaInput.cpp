/*
 * Converts text to bank kana on its way into a line editor. An event filter sits on each editor of
 * a field, converts what a key or the input method brings, swallows the event if a character is
 * refused, and otherwise sends changed text on as a new event. That event passes the same filter
 * again, so converted text has to convert to itself.
 */
#include "client/payables/BankKanaInput.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "common/BankKana.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/MessageBox.h"

namespace {

bool refused(const QString& text) {
    const QChar outside = dfFirstNonBankKana(text);
    if (outside.isNull()) return false;
    forms::msgBox(QStringLiteral("「") + outside + QStringLiteral("」は振込データに使えない文字です"),
                  forms::mb::OKOnly);
    return true;
}

}  // namespace

void BankKanaInput::install(lumeno::SuperTB* field) {
    // Reaches the editors the field has at this moment; each filter is owned by the field and goes
    // with it.
    for (QLineEdit* editor : field->findChildren<QLineEdit*>())
        editor->installEventFilter(new BankKanaInput(field));
}

bool BankKanaInput::eventFilter(QObject* target, QEvent* event) {
    if (event->type() == QEvent::InputMethod) {
        auto* typed = static_cast<QInputMethodEvent*>(event);
        // A composition in progress commits nothing yet and passes untouched.
        if (typed->commitString().isEmpty()) return false;
        const QString converted = dfToBankKana(typed->commitString());
        if (converted == typed->commitString()) return refused(converted);
        if (refused(converted)) return true;
        QInputMethodEvent replaced(typed->preeditString(), typed->attributes());
        replaced.setCommitString(converted, typed->replacementStart(), typed->replacementLength());
        QCoreApplication::sendEvent(target, &replaced);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys with Ctrl or Alt and keys of no character (arrows, Delete, Enter) go on as they are.
        if (text.isEmpty() || !text[0].isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QString converted = dfToBankKana(text);
        if (refused(converted)) return true;
        if (converted == text) return false;
        // Judged on the typed text: a letter a to z that the conversion changed is resent with
        // Shift, its key code unchanged.
        const bool letter = text.size() == 1 && text[0] >= u'a' && text[0] <= u'z';
        QKeyEvent replaced(QEvent::KeyPress, key->key(),
                           key->modifiers() | (letter ? Qt::ShiftModifier : Qt::NoModifier), converted);
        QCoreApplication::sendEvent(target, &replaced);
        return true;
    }
    return false;
}
