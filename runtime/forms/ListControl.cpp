/*
 * Carries out the entry operations that list boxes and combo boxes have in common and offers them
 * as members looked up by name. Selecting, scrolling, adding and removing check the index first,
 * so a refused call changes nothing, and then pass the change to virtual hooks that the concrete
 * control implements. The entries stay in that control; only the sorted flag and the index of the
 * latest addition are kept here. Entries inserted or removed without going through these methods
 * leave NewIndex out of date.
 */
#include "runtime/forms/ListControl.h"

#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace forms {

namespace {
constexpr int32_t kInvalidValue = 380;
constexpr int32_t kInvalidIndex = 381;
}  // namespace

ListControl::ListControl(QWidget* self) : Control(self) {}

// The members that address one entry raise 381 through this, where ListIndex and TopIndex raise
// 380.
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
    // On an empty list even 0 is refused, so only -1 gets through.
    if (index < 0 || index >= listCount())
        throw vb::Error(kInvalidValue, QStringLiteral("Invalid property value"));
    applyTopIndex(index);
}

// Walks past the entries that compare less or equal without regard to case, so a duplicate lands
// after its equals: "b" added to a, B, c gives 2. This relies on the entries being in order
// already; turning Sorted on does not reorder those present.
int ListControl::sortedPosition(const QString& text) const {
    int position = 0;
    while (position < listCount() && QString::compare(itemText(position), text, Qt::CaseInsensitive) <= 0)
        ++position;
    return position;
}

int ListControl::addListItem(const QString& text, int index) {
    // An index equal to the count is valid and appends; -1 leaves the choice of place to the next
    // line. An explicit index wins over Sorted.
    if (index < -1 || index > listCount()) throw vb::Error(vb::err::kInvalidCall);
    const int position = index >= 0 ? index : (sorted_ ? sortedPosition(text) : listCount());
    insertEntry(position, text);
    // insertEntry takes only the text, so the item data is given its starting value here, once the
    // entry exists.
    setItemData(position, 0);
    newIndex_ = position;
    return position;
}

void ListControl::addListItems(const QList<std::pair<QString, int32_t>>& entries) {
    if (entries.isEmpty()) return;
    if (sorted_) {
        // Each place depends on the entries inserted before it, so they go in one by one. The data
        // is set at once, while the returned index still points at the new entry.
        for (const auto& [text, data] : entries) setItemData(addListItem(text), data);
        return;
    }
    appendEntries(entries);
    // appendEntries does not touch newIndex_, so a control that overrides it need not either.
    newIndex_ = listCount() - 1;
}

void ListControl::appendEntries(const QList<std::pair<QString, int32_t>>& entries) {
    for (const auto& [text, data] : entries) {
        insertEntry(listCount(), text);
        // The count has grown by one since the insertion, so the new entry is at the count less
        // one.
        setItemData(listCount() - 1, data);
    }
}

void ListControl::removeListItem(int index) {
    if (index < 0 || index >= listCount()) throw vb::Error(vb::err::kInvalidCall);
    removeEntry(index);
    // Reset whichever entry was removed, since the entries after it have moved down.
    newIndex_ = -1;
}

void ListControl::clearItems() {
    removeAllEntries();
    newIndex_ = -1;
}

const MemberTable& ListControl::memberTable() const {
    using Self = ListControl;
    using V = vb::Variant;
    static const MemberTable table =
        MembersOf<Self>(colorMembers())
            .property(
                "List",
                [](Self& self, const Args& index) {
                    const int i = vb::CLng(argument(index, 0));
                    // Reading outside the list gives an empty string, while writing there raises
                    // 381.
                    return V(i >= 0 && i < self.listCount() ? self.itemText(i) : QString());
                },
                [](Self& self, const V& v, const Args& index) {
                    const int i = vb::CLng(argument(index, 0));
                    self.checkIndex(i);
                    self.setItemText(i, vb::CStr(v));
                })
            .property(
                "ItemData",
                [](Self& self, const Args& index) {
                    const int i = vb::CLng(argument(index, 0));
                    self.checkIndex(i);
                    return V(self.itemData(i));
                },
                [](Self& self, const V& v, const Args& index) {
                    const int i = vb::CLng(argument(index, 0));
                    self.checkIndex(i);
                    self.setItemData(i, vb::CLng(v));
                })
            .property(
                "ListIndex",
                [](Self& self, const Args&) { return V(static_cast<int16_t>(self.listIndex())); },
                [](Self& self, const V& v, const Args&) { self.setListIndex(vb::CLng(v)); })
            .property("ListCount",
                      [](Self& self, const Args&) { return V(static_cast<int16_t>(self.listCount())); })
            .property("NewIndex",
                      [](Self& self, const Args&) { return V(static_cast<int16_t>(self.newIndex_)); })
            .property(
                "TopIndex", [](Self& self, const Args&) { return V(static_cast<int16_t>(self.topIndex())); },
                [](Self& self, const V& v, const Args&) { self.setTopIndex(vb::CLng(v)); })
            .property(
                "Sorted", [](Self& self, const Args&) { return V(self.sorted_); },
                [](Self& self, const V& v, const Args&) { self.sorted_ = vb::CBool(v); })
            .method("AddItem",
                    [](Self& self, Args& args) {
                        // An index left out, or passed as missing, becomes -1, so that addListItem
                        // picks the place.
                        const bool at = args.size() > 1 && !args[1].isMissing();
                        self.addListItem(vb::CStr(argument(args, 0)), at ? vb::CLng(args[1]) : -1);
                        return V();
                    })
            .method("RemoveItem",
                    [](Self& self, Args& args) {
                        self.removeListItem(vb::CLng(argument(args, 0)));
                        return V();
                    })
            .method("Clear", [](Self& self, Args&) {
                self.clearItems();
                return V();
            });
    return table;
}

}  // namespace forms
