#pragma once

#include <QList>
#include <utility>

#include "runtime/forms/Control.h"

// What list boxes and combo boxes share: entries indexed from 0, each with a text (List) and a
// 32-bit item data (ItemData); ListIndex (-1 = none, other values outside the list raise 380),
// ListCount, NewIndex (index of the entry added last), TopIndex, Sorted, and the methods AddItem
// (text [, index]), RemoveItem (index) and Clear.
namespace forms {

class ListControl : public Control {
public:
    explicit ListControl(QWidget* self);

    virtual int listCount() const = 0;
    virtual QString itemText(int index) const = 0;
    virtual int32_t itemData(int index) const = 0;
    virtual void setItemData(int index, int32_t data) = 0;
    virtual int listIndex() const = 0;
    void setListIndex(int index);
    virtual int topIndex() const = 0;
    void setTopIndex(int index);

    // Adds an entry (at `index`, or at the end, or in sort order when Sorted) and returns its index.
    int addListItem(const QString& text, int index = -1);
    // Adds entries with their item data after the last one (in sort order when Sorted); NewIndex is
    // the last one's index.
    void addListItems(const QList<std::pair<QString, int32_t>>& entries);
    void removeListItem(int index);
    void clearItems();
    int newIndex() const { return newIndex_; }

    bool sorted() const { return sorted_; }
    void setSorted(bool sorted) { sorted_ = sorted; }

protected:
    const MemberTable& memberTable() const override;
    virtual void applyListIndex(int index) = 0;
    virtual void applyTopIndex(int index) = 0;
    virtual void insertEntry(int index, const QString& text) = 0;
    // Entries with their item data after the last one, one at a time unless the control can do better.
    virtual void appendEntries(const QList<std::pair<QString, int32_t>>& entries);
    virtual void removeEntry(int index) = 0;
    virtual void removeAllEntries() = 0;
    virtual void setItemText(int index, const QString& text) = 0;

    void checkIndex(int index) const;

private:
    int sortedPosition(const QString& text) const;

    int newIndex_ = -1;
    bool sorted_ = false;
};

}  // namespace forms
