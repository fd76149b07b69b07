#pragma once

#include "runtime/forms/Form.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Event.h"
#include "runtime/vb/Variant.h"

namespace forms {
class CommandButton;
class Label;
class ListBox;
class TextBox;
}  // namespace forms

// The search dialog every screen borrows to choose a record by code or name. The caller hands it
// rows (C検索データタイプ) and a key of its own; the operator narrows the rows by the start of the code
// (number box, on every change) or by a part of the name (name box, Enter), and the chosen row's ID
// comes back in frm検索終了 when the dialog closes: -1 when it was closed without a choice.
class frm検索 : public forms::Form {
public:
    explicit frm検索(QWidget* parent = nullptr);

    void setColList(const vb::CollectionPtr& rows) { m_rows = rows; }
    QString 検索対象() const { return m_target; }
    void set検索対象(const QString& target) { m_target = target; }
    // Input-method mode of the name box; Null leaves it alone.
    vb::Variant NameIME() const { return m_nameIme; }
    void setNameIME(const vb::Variant& mode) { m_nameIme = mode; }
    // Null or 1: the number box gets the focus on activation; any other value the name box.
    vb::Variant FocusSet() const { return m_focusSet; }
    void setFocusSet(const vb::Variant& which) { m_focusSet = which; }

    // Raised once, when the dialog unloads: the chosen ID (-1 for none) and the caller's key.
    vb::Event<int32_t&, QString&> frm検索終了;

    forms::TextBox* txtNo() const { return m_txtNo; }
    forms::TextBox* txtName() const { return m_txtName; }
    forms::ListBox* listNo() const { return m_listNo; }
    forms::ListBox* listName() const { return m_listName; }
    forms::CommandButton* cmdCancel() const { return m_cancel; }
    forms::CommandButton* cmdChoose() const { return m_choose; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void connectBoxes();
    void connectLists();
    void listAll();
    void numberSearch();
    void nameSearch();
    void clearLists();
    void addRow(const QString& no, const QString& name, int32_t id);
    void follow(forms::ListBox* from, forms::ListBox* to);
    void listKeyDown(forms::ListBox* list, forms::TextBox* box, int16_t& keyCode, int16_t shift);
    void focus(QWidget* widget);

    vb::CollectionPtr m_rows;
    QString m_target;
    vb::Variant m_nameIme = vb::Variant::null();
    vb::Variant m_focusSet = vb::Variant::null();
    int32_t m_chosenId = -1;
    bool m_cancelled = false;
    bool m_following = false;

    forms::TextBox* m_txtNo = nullptr;
    forms::TextBox* m_txtName = nullptr;
    forms::ListBox* m_listNo = nullptr;
    forms::ListBox* m_listName = nullptr;
    forms::CommandButton* m_cancel = nullptr;
    forms::CommandButton* m_choose = nullptr;
    forms::Label* m_label1 = nullptr;
    forms::Label* m_label2 = nullptr;
};
