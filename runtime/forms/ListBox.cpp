#include "runtime/forms/ListBox.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/OleColor.h"
#include "runtime/vb/Convert.h"

namespace forms {

namespace {

// A selected row as the style draws it in the list's palette, in an active window or not.
QImage selectedRow(const QListWidget& list, bool active) {
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 48, 16);
    option.palette = list.palette();
    option.font = list.font();
    option.fontMetrics = list.fontMetrics();
    option.direction = list.layoutDirection();
    option.state =
        QStyle::State_Enabled | QStyle::State_Selected | (active ? QStyle::State_Active : QStyle::State_None);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("Ag");
    option.showDecorationSelected =
        list.style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, &option, &list);
    QImage picture(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(option.palette.color(QPalette::Base));
    QPainter painter(&picture);
    list.style()->drawControl(QStyle::CE_ItemViewItem, &option, &painter, &list);
    return picture;
}

}  // namespace

// Whether the list draws the same pixels in an inactive window as in an active one: its palette
// gives both the same colours and its style draws a selected row the same way in both (drawn once
// each way until the style or palette changes).
bool ListBox::looksTheSameInactive() {
    if (!palette().isEqual(QPalette::Active, QPalette::Inactive)) return false;
    if (!selectedRowsLookTheSameInactive_)
        selectedRowsLookTheSameInactive_ = selectedRow(*this, true) == selectedRow(*this, false);
    return *selectedRowsLookTheSameInactive_;
}

void ListBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        selectedRowsLookTheSameInactive_.reset();
    QListWidget::changeEvent(event);
}

ListBox::ListBox(QWidget* parent) : QListWidget(parent), ListControl(this) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    addColorProperties(syscolor::WindowBackground, syscolor::WindowText, true);
    addMembers();
    connect(this, &QListWidget::currentRowChanged, this, [this] { Click.raise(); });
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

void ListBox::addMembers() {
    addProperty("Text", [this](const Args&) {
        return vb::Variant(currentRow() >= 0 ? currentItem()->text() : QString());
    });
    addProperty(
        "Selected",
        [this](const Args& index) {
            const int i = vb::CLng(argument(index, 0));
            checkIndex(i);
            return vb::Variant(item(i)->isSelected());
        },
        [this](const vb::Variant& v, const Args& index) {
            const int i = vb::CLng(argument(index, 0));
            checkIndex(i);
            item(i)->setSelected(vb::CBool(v));
        });
    addProperty(
        "MultiSelect", [this](const Args&) { return vb::Variant(multiSelect_); },
        [this](const vb::Variant& v, const Args&) {
            multiSelect_ = vb::CInt(v);
            setSelectionMode(multiSelect_ == 0   ? QAbstractItemView::SingleSelection
                             : multiSelect_ == 1 ? QAbstractItemView::MultiSelection
                                                 : QAbstractItemView::ExtendedSelection);
        });
}

// Qt's item views repaint their rows whenever their window is activated or deactivated, for the
// look a style or palette may give rows in an inactive window. A list that looks the same either
// way keeps what it has painted. (A change of focus that comes with the activation repaints it by
// its own event.)
bool ListBox::viewportEvent(QEvent* event) {
    const bool activation =
        event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate;
    if (activation && looksTheSameInactive()) return false;
    return QListWidget::viewportEvent(event);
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
