#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "runtime/vb/Event.h"

class QWidget;
namespace forms {
class Form;
class ListBox;
class TextBox;
}  // namespace forms
namespace lumeno {
class SuperTB;
}

// One side of the account code fields of the ledger screens: the main-account code box, its name box
// and list, and the sub-account code box, its name box and list. A code is resolved as it is typed:
// its name shown, its list entry selected, the sub-account of an old main account emptied and the
// sub-account list refilled (with "選択しない" first; no list for an account without sub-accounts).
// Clicking a list entry writes its code, "選択しない" an empty code; a list entry selected by the
// fields themselves (for a typed code) writes nothing back. A department given by `department` narrows the
// lists and look-ups to that department's accounts. Enter and the arrow keys move by the Tags.
class C科目コード欄 {
public:
    // Control-array indexes of the six controls.
    struct Indexes {
        int16_t mainCode, subCode, mainName, subName, mainList, subList;
    };
    // `department` answers the department code that narrows the accounts, "" for every account.
    C科目コード欄(forms::Form& form, QWidget* parent, Indexes indexes, std::function<QString()> department);

    void 主科目ListDataSet();
    void 副科目ListDataSet();
    // Empties both codes and names (the department they belonged to has changed), unless restoring.
    void clear();
    // While the screen puts its remembered values back, a changed code keeps the codes below it.
    void setRestoring(bool restoring) { restoring_ = restoring; }

    lumeno::SuperTB* mainCode() const { return mainCode_; }
    lumeno::SuperTB* subCode() const { return subCode_; }
    forms::TextBox* mainName() const { return mainName_; }
    forms::TextBox* subName() const { return subName_; }
    forms::ListBox* mainList() const { return mainList_; }
    forms::ListBox* subList() const { return subList_; }

    // Raised after a typed main account has been resolved and its sub-account list refilled.
    vb::Event<> 主科目変更;

private:
    void mainChanged();
    void subChanged();
    void listClicked(bool main);
    void listKeyDown(forms::ListBox* list, int16_t& keyCode);

    forms::Form& form_;
    std::function<QString()> department_;
    lumeno::SuperTB* mainCode_ = nullptr;
    lumeno::SuperTB* subCode_ = nullptr;
    forms::TextBox* mainName_ = nullptr;
    forms::TextBox* subName_ = nullptr;
    forms::ListBox* mainList_ = nullptr;
    forms::ListBox* subList_ = nullptr;
    bool restoring_ = false;
    bool selecting_ = false;  // a list entry is being selected for a typed code
};
