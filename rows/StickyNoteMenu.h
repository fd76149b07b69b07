#pragma once

#include <QString>
#include <functional>

class QMenu;
class QPoint;
class QWidget;

// The sticky-note pop-up menu of a row: mnuMyPopup (caption "MyPopup", on no menu bar) with the
// submenu mnu付箋 ("付箋") and its items 赤, 青, 赤と青, なし. Choosing an item hands its sticky-note
// value ("1", "2", "3", "0") to the row's handler.
class StickyNoteMenu {
public:
    StickyNoteMenu(QWidget* row, std::function<void(const QString&)> chosen);

    QMenu* mnuMyPopup() const { return popup_; }
    QMenu* mnu付箋() const { return notes_; }

    // Shows the menu at the global position and returns once it has closed; the control that was
    // clicked is disabled meanwhile and gets its focus back afterwards when it had it.
    void show(QWidget* control, const QPoint& globalPos);

private:
    QMenu* popup_;
    QMenu* notes_;
};
