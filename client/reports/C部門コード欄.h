#pragma once

#include <cstdint>

class QWidget;
namespace forms {
class ComboBox;
class Form;
class ListBox;
class TextBox;
}  // namespace forms
namespace lumeno {
class SuperTB;
}

// One side (From or To, control index 0 or 1) of the department code fields of the report condition
// screens: the code box SuperTB1 (a department's 順番), the name box Text1, the department list
// List1 and the pop-up list Combo1 that Space opens over the code box. Typing a code shows its name
// and selects it in the list (an unknown code empties the name and leaves the list without
// selection); clicking the list writes the entry's code; choosing in the pop-up writes the code back
// and moves on as Right would. Enter and the arrow keys move through the form by the Tags.
class C部門コード欄 {
public:
    C部門コード欄(forms::Form& form, QWidget* parent, int16_t index);

    // Fills both lists with the departments of gCol部門 (text: the display text, item data: 順番)
    // and selects their first entries.
    void fill();
    void setVisible(bool visible);

    lumeno::SuperTB* code() const { return code_; }
    forms::TextBox* name() const { return name_; }
    forms::ListBox* list() const { return list_; }
    forms::ComboBox* picker() const { return picker_; }

private:
    void codeChanged();
    void codeKeyDown(int16_t& keyCode);
    void listKeyDown(int16_t& keyCode);
    void pickerKeyDown(int16_t& keyCode, int16_t shift);
    void pickerLeft();

    forms::Form& form_;
    lumeno::SuperTB* code_ = nullptr;
    forms::TextBox* name_ = nullptr;
    forms::ListBox* list_ = nullptr;
    forms::ComboBox* picker_ = nullptr;
};
