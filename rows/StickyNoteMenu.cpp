/*
 * Builds a pop-up menu with one submenu of four choices and runs it modally beside a disabled
 * control. Each choice carries its own value to the handler, which runs before show returns.
 */
#include "rows/StickyNoteMenu.h"

#include <QApplication>
#include <QMenu>

StickyNoteMenu::StickyNoteMenu(QWidget* row, std::function<void(const QString&)> chosen)
    : popup_(new QMenu(QStringLiteral("MyPopup"), row)) {
    popup_->setObjectName(QStringLiteral("mnuMyPopup"));
    notes_ = popup_->addMenu(QStringLiteral("付箋"));
    notes_->setObjectName(QStringLiteral("mnu付箋"));
    const struct {
        const char16_t* name;
        const char16_t* caption;
        const char16_t* value;
    } items[] = {{u"mnu付箋赤", u"赤", u"1"},
                 {u"mnu付箋青", u"青", u"2"},
                 {u"mnu付箋赤と青", u"赤と青", u"3"},
                 {u"mnu付箋なし", u"なし", u"0"}};
    for (const auto& item : items) {
        QAction* action = notes_->addAction(QString::fromUtf16(item.caption));
        action->setObjectName(QString::fromUtf16(item.name));
        const QString value = QString::fromUtf16(item.value);
        // With the row as context the connection ends with it; handler and value are held as
        // copies.
        QObject::connect(action, &QAction::triggered, row, [chosen, value] { chosen(value); });
    }
}

void StickyNoteMenu::show(QWidget* control, const QPoint& globalPos) {
    // Read before disabling, which takes the focus away; an inner widget's focus counts too,
    // though the control itself gets it back.
    const bool hadFocus = control->hasFocus() || control->isAncestorOf(QApplication::focusWidget());
    control->setEnabled(false);
    popup_->exec(globalPos);
    control->setEnabled(true);
    if (hadFocus) control->setFocus();
}
