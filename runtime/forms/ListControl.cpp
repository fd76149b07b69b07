#include "runtime/forms/ListControl.h"

#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace forms {

namespace {
constexpr int32_t kInvalidValue = 380;
constexpr int32_t kInvalidIndex = 381;
}  // namespace

ListControl::ListControl(QWidget* self) : Control(self) { addListMembers(); }

void ListControl::checkIndex(int index) const {
    if (index < 0 || index >= listCount())
        throw vb::Error(kInvalidIndex, QStringLiteral("Invalid property array index"));
}

void ListControl::setListIndex(int index) {
    if (index < -1 || index >= listCount())
        throw vb::Error(kInvalidValue, QStringLiteral("Invalid property value"));
    applyListIndex(index);
}

void ListControl::setTopIndex(int index) {
    // -1 (what a cleared selection reads) leaves the scrolling as it is.
    if (index == -1) return;
    if (index < 0 || index >= listCount())
        throw vb::Error(kInvalidValue, QStringLiteral("Invalid property value"));
    applyTopIndex(index);
}

int ListControl::sortedPosition(const QString& text) const {
    int position = 0;
    while (position < listCount() && QString::compare(itemText(position), text, Qt::CaseInsensitive) <= 0)
        ++position;
    return position;
}

int ListControl::addListItem(const QString& text, int index) {
    if (index < -1 || index > listCount()) throw vb::Error(vb::err::kInvalidCall);
    const int position = index >= 0 ? index : (sorted_ ? sortedPosition(text) : listCount());
    insertEntry(position, text);
    setItemData(position, 0);
    newIndex_ = position;
    return position;
}

void ListControl::addListItems(const QList<std::pair<QString, int32_t>>& entries) {
    if (entries.isEmpty()) return;
    if (sorted_) {
        for (const auto& [text, data] : entries) setItemData(addListItem(text), data);
        return;
    }
    appendEntries(entries);
    newIndex_ = listCount() - 1;
}

void ListControl::appendEntries(const QList<std::pair<QString, int32_t>>& entries) {
    for (const auto& [text, data] : entries) {
        insertEntry(listCount(), text);
        setItemData(listCount() - 1, data);
    }
}

void ListControl::removeListItem(int index) {
    if (index < 0 || index >= listCount()) throw vb::Error(vb::err::kInvalidCall);
    removeEntry(index);
    newIndex_ = -1;
}

void ListControl::clearItems() {
    removeAllEntries();
    newIndex_ = -1;
}

void ListControl::addListMembers() {
    addProperty(
        "List",
        [this](const Args& index) {
            const int i = vb::CLng(argument(index, 0));
            return vb::Variant(i >= 0 && i < listCount() ? itemText(i) : QString());
        },
        [this](const vb::Variant& v, const Args& index) {
            const int i = vb::CLng(argument(index, 0));
            checkIndex(i);
            setItemText(i, vb::CStr(v));
        });
    addProperty(
        "ItemData",
        [this](const Args& index) {
            const int i = vb::CLng(argument(index, 0));
            checkIndex(i);
            return vb::Variant(itemData(i));
        },
        [this](const vb::Variant& v, const Args& index) {
            const int i = vb::CLng(argument(index, 0));
            checkIndex(i);
            setItemData(i, vb::CLng(v));
        });
    addProperty(
        "ListIndex", [this](const Args&) { return vb::Variant(static_cast<int16_t>(listIndex())); },
        [this](const vb::Variant& v, const Args&) { setListIndex(vb::CLng(v)); });
    addProperty("ListCount", [this](const Args&) { return vb::Variant(static_cast<int16_t>(listCount())); });
    addProperty("NewIndex", [this](const Args&) { return vb::Variant(static_cast<int16_t>(newIndex_)); });
    addProperty(
        "TopIndex", [this](const Args&) { return vb::Variant(static_cast<int16_t>(topIndex())); },
        [this](const vb::Variant& v, const Args&) { setTopIndex(vb::CLng(v)); });
    addProperty(
        "Sorted", [this](const Args&) { return vb::Variant(sorted_); },
        [this](const vb::Variant& v, const Args&) { sorted_ = vb::CBool(v); });
    addMethod("AddItem", [this](Args& args) {
        const bool at = args.size() > 1 && !args[1].isMissing();
        addListItem(vb::CStr(argument(args, 0)), at ? vb::CLng(args[1]) : -1);
        return vb::Variant();
    });
    addMethod("RemoveItem", [this](Args& args) {
        removeListItem(vb::CLng(argument(args, 0)));
        return vb::Variant();
    });
    addMethod("Clear", [this](Args&) {
        clearItems();
        return vb::Variant();
    });
}

}  // namespace forms
