#pragma once

#include <cstdint>

#include "runtime/forms/Form.h"
#include "runtime/vb/Event.h"

class TreeEntries;
namespace forms {
class ComboBox;
class Label;
class TextBox;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}
namespace lumeno {
class SuperTB;
}
namespace ravisco {
class ControlSPOption;
}

// What a node dialog hands back to the tree editor that opened it.
class ITreeViewAnswers {
public:
    virtual ~ITreeViewAnswers() = default;
    virtual void set登録(bool value) = 0;
    virtual void set種類(int16_t value) = 0;
    virtual void set番号(int16_t value) = 0;
    virtual void set名前(const QString& value) = 0;
    virtual void setPulasID(int32_t value) = 0;
};

// The dialog that registers (Form状態 1), deletes (2) or edits (3) one node of the department tree;
// frmTreeViewSubPulas is its twin for the group tree, whose items stand for departments. The
// dialog changes no list: it checks the input, hands the answers to its Parent and, as it closes in
// whatever way, raises sub部門終了 with its state.
//
// OK hands over only after every check passed, and only then sets 登録 True: a number already in
// the tree (compared as a number, "05" being 5; 0 is the root's), also for an edit unless it is the
// node's own; the reserved name "未定" (department dialog, blanks ignored); a number that is no
// integer. A refused OK leaves the dialog open and hands nothing over. Cancel sets 登録 False.
class frmTreeViewSub : public forms::Form {
public:
    explicit frmTreeViewSub(QWidget* parent = nullptr) : frmTreeViewSub(false, parent) {}

    int16_t Form状態() const { return state_; }
    void setForm状態(int16_t state) { state_ = state; }
    void setParent(ITreeViewAnswers* parent) { parent_ = parent; }
    void setCle部門(const TreeEntries* entries) { entries_ = entries; }
    void setClePulas(const TreeEntries* departments) { departments_ = departments; }
    void set種類(int16_t kind) { kind_ = kind; }
    void set番号(const QString& number) { number_ = number; }
    void set名前(const QString& name) { name_ = name; }
    // Edit of a group item: the department it stands for, preselected and kept unless changed.
    void setPulasID(int32_t id) { pulasId_ = id; }

    vb::Event<int16_t&> sub部門終了;

    // Controls, for the editor's focus hand-back and for tests.
    ravisco::ControlSPOption* option() const { return option_; }
    lumeno::SuperTB* numberBox() const { return boxes_[0]; }
    lumeno::SuperTB* nameBox() const { return boxes_[1]; }
    forms::TextBox* departmentNumber() const { return departmentNumber_; }
    forms::ComboBox* departments() const { return combo_; }
    garvent::ControlCmdButton* button(int index) const { return buttons_[index]; }
    forms::Label* notice() const { return notice_; }

protected:
    frmTreeViewSub(bool pulas, QWidget* parent);
    void formLoad() override;
    void formActivate() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    void open();
    void applyKindLayout();
    void takeDepartment();
    void okClicked();
    void cancelClicked();
    bool refusedName();
    bool refusedNumber(int16_t number);
    void comboKeyDown(int16_t& key, int16_t& shift);

    const bool pulas_;
    int16_t state_ = 1;
    ITreeViewAnswers* parent_ = nullptr;
    const TreeEntries* entries_ = nullptr;
    const TreeEntries* departments_ = nullptr;
    int16_t kind_ = 0;
    QString number_;
    QString name_;
    int32_t pulasId_ = 0;
    bool opened_ = false;
    forms::Label* notice_ = nullptr;
    ravisco::ControlSPOption* option_ = nullptr;
    lumeno::SuperTB* boxes_[2] = {};
    forms::Label* departmentLabel_ = nullptr;
    forms::TextBox* departmentNumber_ = nullptr;
    forms::ComboBox* combo_ = nullptr;
    garvent::ControlCmdButton* buttons_[2] = {};
};

// The node dialog of the group tree.
class frmTreeViewSubPulas : public frmTreeViewSub {
public:
    explicit frmTreeViewSubPulas(QWidget* parent = nullptr) : frmTreeViewSub(true, parent) {}
};
