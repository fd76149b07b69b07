#include "runtime/forms/ListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/OleColor.h"
#include "runtime/vb/Convert.h"

namespace forms {

ListBox::ListBox(QWidget* parent) : QListWidget(parent), ListControl(this) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    initColors(syscolor::WindowBackground, syscolor::WindowText, true);
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (!pressing_) Click.raise();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { DblClick.raise(); });
}

QString ListBox::itemText(int index) const { return item(index)->text(); }

int32_t ListBox::itemData(int index) const { return item(index)->data(Qt::UserRole).toInt(); }

void ListBox::setItemData(int index, int32_t data) { item(index)->setData(Qt::UserRole, data); }

int ListBox::topIndex() const {
    if (count() == 0) return 0;
    const QModelIndex top = indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void ListBox::applyListIndex(int index) {
    setCurrentRow(index);
    if (index < 0) clearSelection();
}

void ListBox::applyTopIndex(int index) { scrollToItem(item(index), QAbstractItemView::PositionAtTop); }

const MemberTable& ListBox::memberTable() const {
    using Self = ListBox;
    using V = vb::Variant;
    static const MemberTable table =
        MembersOf<Self>(ListControl::memberTable())
            .property("Text",
                      [](Self& self, const Args&) {
                          return V(self.currentRow() >= 0 ? self.currentItem()->text() : QString());
                      })
            .property(
                "Selected",
                [](Self& self, const Args& index) {
                    const int i = vb::CLng(argument(index, 0));
                    self.checkIndex(i);
                    return V(self.item(i)->isSelected());
                },
                [](Self& self, const V& v, const Args& index) {
                    const int i = vb::CLng(argument(index, 0));
                    self.checkIndex(i);
                    self.item(i)->setSelected(vb::CBool(v));
                })
            .property(
                "MultiSelect", [](Self& self, const Args&) { return V(self.multiSelect_); },
                [](Self& self, const V& v, const Args&) {
                    self.multiSelect_ = vb::CInt(v);
                    self.setSelectionMode(self.multiSelect_ == 0   ? QAbstractItemView::SingleSelection
                                          : self.multiSelect_ == 1 ? QAbstractItemView::MultiSelection
                                                                   : QAbstractItemView::ExtendedSelection);
                });
    return table;
}

// A press raises its Click once Qt has finished the press. Qt makes the pressed entry current first
// and selects it after, by where it lies then: a handler that scrolled the list in between (a
// TopIndex set) would have the entry that came under the pointer selected instead.
void ListBox::mousePressEvent(QMouseEvent* event) {
    const int before = currentRow();
    {
        const QScopedValueRollback<bool> pressing(pressing_, true);
        QListWidget::mousePressEvent(event);
    }
    if (currentRow() != before) Click.raise();
}

// The focus arriving chooses nothing: a list without a chosen entry keeps none (Qt would make its
// first entry current), until a key or a click chooses one.
void ListBox::focusInEvent(QFocusEvent* event) {
    const bool noneChosen = currentRow() < 0;
    QListWidget::focusInEvent(event);
    // Qt's own choice is current without being selected; a handler's choice is selected too.
    if (!noneChosen || !currentItem() || currentItem()->isSelected()) return;
    const QSignalBlocker quiet(this);
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    const KeyOutcome outcome =
        translateKeyPress(*event, {[this](int16_t& code, int16_t& shift) { KeyDown.raise(code, shift); },
                                   [this](int16_t& ascii) { KeyPress.raise(ascii); }});
    if (outcome.swallowed) {
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

}  // namespace forms
