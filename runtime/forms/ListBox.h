#pragma once

#include <QListWidget>

#include "runtime/forms/ListControl.h"
#include "runtime/vb/Event.h"

// The list box: the list members of ListControl, Text (default member: the selected entry's text),
// Selected(i), MultiSelect (0 none, 1 simple, 2 extended). Click is raised whenever the current
// entry changes, also by code.
namespace forms {

class ListBox : public QListWidget, public ListControl {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);
    QString typeName() const override { return QStringLiteral("ListBox"); }

    int listCount() const override { return count(); }
    QString itemText(int index) const override;
    int32_t itemData(int index) const override;
    void setItemData(int index, int32_t data) override;
    int listIndex() const override { return currentRow(); }
    int topIndex() const override;

    vb::Event<> Click;
    vb::Event<> DblClick;
    vb::Event<int16_t&, int16_t&> KeyDown;
    vb::Event<int16_t&> KeyPress;

protected:
    const MemberTable& memberTable() const override;
    QString defaultMemberName() const override { return QStringLiteral("Text"); }
    void applyListIndex(int index) override;
    void applyTopIndex(int index) override;
    void insertEntry(int index, const QString& text) override { insertItem(index, text); }
    void removeEntry(int index) override { delete takeItem(index); }
    void removeAllEntries() override { QListWidget::clear(); }
    void setItemText(int index, const QString& text) override { item(index)->setText(text); }
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int16_t multiSelect_ = 0;
    bool pressing_ = false;
};

}  // namespace forms
