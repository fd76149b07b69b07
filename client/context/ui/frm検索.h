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

    void setColList(const vb::CollectionPtr& rows) { rows_ = rows; }
    QString 検索対象() const { return target_; }
    void set検索対象(const QString& target) { target_ = target; }
    // Input-method mode of the name box; Null leaves it alone.
    vb::Variant NameIME() const { return nameIme_; }
    void setNameIME(const vb::Variant& mode) { nameIme_ = mode; }
    // Null or 1: the number box gets the focus on activation; any other value the name box.
    vb::Variant FocusSet() const { return focusSet_; }
    void setFocusSet(const vb::Variant& which) { focusSet_ = which; }

    // Raised once, when the dialog unloads: the chosen ID (-1 for none) and the caller's key.
    vb::Event<int32_t&, QString&> frm検索終了;

    forms::TextBox* txtNo() const { return txtNo_; }
    forms::TextBox* txtName() const { return txtName_; }
    forms::ListBox* listNo() const { return listNo_; }
    forms::ListBox* listName() const { return listName_; }
    forms::CommandButton* cmdCancel() const { return cancel_; }
    forms::CommandButton* cmdChoose() const { return choose_; }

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

    vb::CollectionPtr rows_;
    QString target_;
    vb::Variant nameIme_ = vb::Variant::null();
    vb::Variant focusSet_ = vb::Variant::null();
    int32_t chosenId_ = -1;
    bool cancelled_ = false;
    bool following_ = false;

    forms::TextBox* txtNo_ = nullptr;
    forms::TextBox* txtName_ = nullptr;
    forms::ListBox* listNo_ = nullptr;
    forms::ListBox* listName_ = nullptr;
    forms::CommandButton* cancel_ = nullptr;
    forms::CommandButton* choose_ = nullptr;
    forms::Label* label1_ = nullptr;
    forms::Label* label2_ = nullptr;
};
