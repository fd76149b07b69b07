#pragma once

#include <QComboBox>

#include "runtime/forms/ListControl.h"
#include "runtime/vb/Event.h"

// The combo box: the list members of ListControl, Text (default member; with Style 2, the drop-down
// list, only an entry's text may be written and it selects that entry, any other raises 383),
// Style (0 drop-down combo, 1 simple, 2 drop-down list), Locked, SelStart, SelLength, SelText.
// Click is raised whenever the selection changes, also by code; Change when the text is edited or
// written. A box made as a drop-down list (style 2) never builds the editor the other styles need.
namespace forms {

class ComboBox : public QComboBox, public ListControl {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr, int16_t style = 0);
    QString typeName() const override { return QStringLiteral("ComboBox"); }

    int listCount() const override { return count(); }
    QString itemText(int index) const override { return QComboBox::itemText(index); }
    int32_t itemData(int index) const override;
    void setItemData(int index, int32_t data) override;
    int listIndex() const override { return currentIndex(); }
    int topIndex() const override { return topIndex_; }

    int16_t style() const { return style_; }
    void setStyle(int16_t style);
    bool locked() const { return locked_; }
    void setLocked(bool locked);
    QString text() const;
    void setText(const QString& text);
    // Index of the first entry whose text begins with `prefix`, without regard to case; -1 if none.
    int findPrefix(const QString& prefix) const;

    vb::Event<> Click;
    vb::Event<> Change;
    vb::Event<int16_t&, int16_t&> KeyDown;
    vb::Event<int16_t&> KeyPress;
    vb::Event<> GotFocus;
    vb::Event<> LostFocus;

    void showPopup() override;

protected:
    const MemberTable& memberTable() const override;
    QString defaultMemberName() const override { return QStringLiteral("Text"); }
    void applyListIndex(int index) override { setCurrentIndex(index); }
    void applyTopIndex(int index) override { topIndex_ = index; }
    void insertEntry(int index, const QString& text) override { insertItem(index, text); }
    void appendEntries(const QList<std::pair<QString, int32_t>>& entries) override;
    void removeEntry(int index) override { QComboBox::removeItem(index); }
    void removeAllEntries() override { QComboBox::clear(); }
    void setItemText(int index, const QString& text) override { QComboBox::setItemText(index, text); }
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void connectEditor();

    int16_t style_ = 0;
    bool locked_ = false;
    int topIndex_ = 0;
};

}  // namespace forms
