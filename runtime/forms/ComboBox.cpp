/*
 * Turns a Qt combo box into a script control with styles, a lock and event objects. The line
 * editor exists in every style but 2, so the text and selection members test lineEdit() and
 * otherwise use the current entry or do nothing. setStyle adds or removes the editor, and
 * connectEditor then gives it the lock and the Change signal. Keys pass through translateKeyPress
 * first, so the KeyDown and KeyPress handlers run before Qt acts on them.
 */
#include "runtime/forms/ComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>

#include "runtime/forms/FocusChange.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/OleColor.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace forms {

ComboBox::ComboBox(QWidget* parent, int16_t style) : QComboBox(parent), ListControl(this) {
    setStyle(style);
    // By default Qt adds typed text to the list when Enter is pressed; here only code adds
    // entries.
    setInsertPolicy(QComboBox::NoInsert);
    initColors(syscolor::WindowBackground, syscolor::WindowText, true);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { Click.raise(); });
}

// An entry without data yields an invalid QVariant, which converts to 0.
int32_t ComboBox::itemData(int index) const { return QComboBox::itemData(index).toInt(); }

void ComboBox::setItemData(int index, int32_t data) { QComboBox::setItemData(index, data); }

// The entries go into the list's model as one insertion with their data already set: the box and its
// drop-down follow once instead of twice per entry.
void ComboBox::appendEntries(const QList<std::pair<QString, int32_t>>& entries) {
    auto* items = qobject_cast<QStandardItemModel*>(model());
    // Another kind of model cannot take ready-made items, so the entries go the general way.
    if (!items) {
        ListControl::appendEntries(entries);
        return;
    }
    QList<QStandardItem*> rows;
    rows.reserve(entries.size());
    for (const auto& [text, data] : entries) {
        auto* row = new QStandardItem(text);
        // This is the role that QComboBox::itemData reads by default, so itemData finds the
        // number.
        row->setData(data, Qt::UserRole);
        rows.append(row);
    }
    // The model takes ownership of the items.
    items->invisibleRootItem()->appendRows(rows);
}

void ComboBox::setStyle(int16_t style) {
    style_ = style;
    // The editor a drop-down list gives up is deleted later, and a widget deleted while it stands
    // for the focused box (its focus proxy) takes the focus away from the box: it must let go first.
    if (QLineEdit* editor = lineEdit(); editor && style == 2) editor->setFocusProxy(nullptr);
    setEditable(style != 2);
    // Has to follow setEditable, which may just have created an editor that knows neither the lock
    // nor the Change signal.
    connectEditor();
}

void ComboBox::connectEditor() {
    if (QLineEdit* editor = lineEdit()) {
        editor->setReadOnly(locked_);
        // Qt refuses a unique connection to a lambda, so an earlier one is dropped first.
        disconnect(editor, &QLineEdit::textEdited, this, nullptr);
        // textEdited reports edits by the user but not setText, which is why ComboBox::setText
        // raises Change itself.
        connect(editor, &QLineEdit::textEdited, this, [this] { Change.raise(); });
    }
}

void ComboBox::setLocked(bool locked) {
    // The flag also stops the popup, the wheel and the keys in the handlers below; the read-only
    // editor alone would still let the selection change.
    locked_ = locked;
    if (QLineEdit* editor = lineEdit()) editor->setReadOnly(locked);
}

QString ComboBox::text() const { return lineEdit() ? lineEdit()->text() : currentText(); }

void ComboBox::setText(const QString& text) {
    if (!lineEdit()) {
        // The match is exact and respects case, so "abc" does not find "ABC". With duplicate
        // entries the first one is selected.
        const int found = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found < 0) throw vb::Error(383, QStringLiteral("'Text' property is read-only"));
        setCurrentIndex(found);
        return;
    }
    // Writing the same text again raises no Change.
    if (lineEdit()->text() == text) return;
    lineEdit()->setText(text);
    Change.raise();
}

int ComboBox::findPrefix(const QString& prefix) const { return findText(prefix, Qt::MatchStartsWith); }

void ComboBox::showPopup() {
    if (!locked_) QComboBox::showPopup();
}

const MemberTable& ComboBox::memberTable() const {
    using Self = ComboBox;
    using V = vb::Variant;
    static const MemberTable table =
        MembersOf<Self>(ListControl::memberTable())
            .property(
                "Text", [](Self& self, const Args&) { return V(self.text()); },
                [](Self& self, const V& v, const Args&) { self.setText(vb::CStr(v)); })
            .property(
                "Style", [](Self& self, const Args&) { return V(self.style_); },
                [](Self& self, const V& v, const Args&) { self.setStyle(vb::CInt(v)); })
            .property(
                "Locked", [](Self& self, const Args&) { return V(self.locked_); },
                [](Self& self, const V& v, const Args&) { self.setLocked(vb::CBool(v)); })
            .property(
                "SelStart",
                [](Self& self, const Args&) {
                    QLineEdit* e = self.lineEdit();
                    // With a selection the cursor may stand at its end: with "bcd" marked in
                    // "abcde" the start is 1 while the cursor can be at 4.
                    return V(static_cast<int32_t>(!e                     ? 0
                                                  : e->hasSelectedText() ? e->selectionStart()
                                                                         : e->cursorPosition()));
                },
                [](Self& self, const V& v, const Args&) {
                    if (QLineEdit* e = self.lineEdit()) {
                        // Writing SelStart drops the selection, so a script sets SelStart first
                        // and SelLength after it.
                        e->deselect();
                        e->setCursorPosition(vb::CLng(v));
                    }
                })
            .property(
                "SelLength",
                [](Self& self, const Args&) {
                    return V(
                        static_cast<int32_t>(self.lineEdit() ? self.lineEdit()->selectedText().size() : 0));
                },
                [](Self& self, const V& v, const Args&) {
                    if (QLineEdit* e = self.lineEdit()) {
                        const int start = e->cursorPosition();
                        // Counts from the cursor, where SelStart put it, and is cut at the end of
                        // the text: start 3 and length 10 in a text of 5 select 2 characters.
                        const int length =
                            std::min<int>(vb::CLng(v), static_cast<int>(e->text().size()) - start);
                        if (length > 0) e->setSelection(start, length);
                    }
                })
            .property(
                "SelText",
                [](Self& self, const Args&) {
                    return V(self.lineEdit() ? self.lineEdit()->selectedText() : QString());
                },
                [](Self& self, const V& v, const Args&) {
                    // Replaces the selected text, or inserts at the cursor if nothing is selected.
                    if (QLineEdit* e = self.lineEdit()) e->insert(vb::CStr(v));
                });
    return table;
}

void ComboBox::keyPressEvent(QKeyEvent* event) {
    const KeyOutcome outcome =
        translateKeyPress(*event, {[this](int16_t& code, int16_t& shift) { KeyDown.raise(code, shift); },
                                   [this](int16_t& ascii) { KeyPress.raise(ascii); }});
    // The lock is tested after the translation, so handlers still see the keys of a locked box.
    // Tab is let through so that the user can leave it.
    if (outcome.swallowed || (locked_ && event->key() != Qt::Key_Tab)) {
        event->accept();
    } else if (!outcome.replacement.isEmpty() && lineEdit()) {
        // The replacement goes in instead of the typed character, so the event must not reach Qt
        // as well.
        lineEdit()->insert(outcome.replacement);
        event->accept();
    } else {
        QComboBox::keyPressEvent(event);
    }
}

void ComboBox::wheelEvent(QWheelEvent* event) {
    // Qt would otherwise step through the entries with the wheel and change the selection.
    if (locked_) return;
    QComboBox::wheelEvent(event);
}

// The box's own list opening or closing, or its window being deactivated and activated again, moves
// the focus without leaving or entering the box.
void ComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    if (!isWindowFocusChange(*event)) GotFocus.raise();
}

void ComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // Qt has already set the new focus widget at this point; it is null when no widget of the
    // application has the focus, which is not taken for the box's own list.
    QWidget* now = QApplication::focusWidget();
    const bool intoOwnList = now && (now == view() || view()->isAncestorOf(now));
    if (!isWindowFocusChange(*event) && !intoOwnList) LostFocus.raise();
}

}  // namespace forms
