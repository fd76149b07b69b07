#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class IProxy;
namespace forms {
class Form;
class Label;
class ListBox;
}  // namespace forms
namespace lumeno {
class SuperTB;
}
namespace ravisco {
class ControlSPOption;
}

// What the template list and the template dialog share: the heading, the order (番号順 or
// コメント順), the number box and the list of templates ("12家賃", the number as item data), kept in
// step with each other. The rows are read once through the screen's proxy and re-sorted on an order
// change; Up on the first entry, Down on the last and Enter leave the list by the focus numbers.
class TemplateChooser {
public:
    // Builds the parts on the form: the order at focus number 11, the number box at 21, the list at
    // 31, the list's place given in twips.
    TemplateChooser(forms::Form& form, int listLeft, int listTop, int listWidth, int listHeight);

    // Reads the templates (once) and fills the list with those `accept` takes, sorted by number or by
    // comment: "" done, "Recordset is Empty" when the file holds no template, else the failure line.
    QString fill(IProxy& proxy, bool 番号順, const std::function<bool(int32_t)>& accept);
    // Whether the list holds the template number.
    bool listed(int32_t number) const;
    // The number typed or picked (0 for none).
    int32_t number() const;
    // The number box's leading number, 0 for none or a text beyond 32 bits.
    static int32_t numberOf(const QString& text);

    ravisco::ControlSPOption* order() const { return order_; }
    lumeno::SuperTB* numberBox() const { return number_; }
    forms::ListBox* list() const { return list_; }

private:
    void listClicked();
    void numberChanged();
    void listKeyDown(int16_t& keyCode);

    forms::Form& form_;
    forms::Label* label_ = nullptr;
    ravisco::ControlSPOption* order_ = nullptr;
    lumeno::SuperTB* number_ = nullptr;
    forms::ListBox* list_ = nullptr;
    bool loaded_ = false;
    int32_t firstNumber_ = 0;
    int32_t lastNumber_ = 0;
    bool listClicking_ = false;
    bool numberChanging_ = false;
};
