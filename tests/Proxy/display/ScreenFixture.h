#pragma once

#include <memory>

#include "Proxy/ProxyFixture.h"
#include "Proxy/display/CDisplay.h"
#include "Proxy/display/DisplayFormBinding.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/hollin/ControlSakujyo.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/forms/TextBox.h"
#include "tests/support/widgets/ScriptedServices.h"
#include "tests/support/widgets/TestApp.h"

// A screen as the business classes build one: a header-and-list proxy on the company file (the
// header a record of T_画面, detail 0 the accounts of T_科目), and a form with one control of every
// kind the display and the write-back serve, each bound by its Tag to its own field. The controls
// are the real ones, created from their stored designs; message boxes are recorded, not shown.
class ScreenFixture : public ProxyFixture {
protected:
    static constexpr const char* kScreen = "T_画面";
    static constexpr const char* kAccounts = "T_科目";

    void SetUp() override;

    // A new form with every control in its freshly loaded state.
    void buildForm();
    // The accounts list first, then the header record, as a screen shows them.
    QString showAll();
    // The form's controls back into the proxy's header record.
    QString writeBack();

    // The header record: one row with a value in every field.
    void fillHeader();
    vb::Variant stored(const QString& field);
    void store(const QString& field, const vb::Variant& value);

    forms::ScriptedServices services;
    std::unique_ptr<forms::Form> form;
    CDisplay display;

    forms::TextBox* txt摘要 = nullptr;
    forms::TextBox* txt数量 = nullptr;
    forms::TextBox* txt金額 = nullptr;
    forms::Label* lbl備考 = nullptr;
    lumeno::SuperTB* stb入力額 = nullptr;  // currency type
    lumeno::SuperTB* stb入力数 = nullptr;  // number with grouping
    sorvik::ControlHizuke* hiz日付 = nullptr;
    sorvik::ControlHizuke* hiz期日 = nullptr;  // in era mode
    ravisco::ControlSPOption* opt区分 = nullptr;
    fennick::ControlSPCheck* chk確認 = nullptr;
    hollin::ControlSakujyo* del削除 = nullptr;
    forms::ComboBox* cbo科目 = nullptr;    // item data into a number field
    forms::ComboBox* cbo科目名 = nullptr;  // entry text into a text field
    forms::ListBox* lst相手 = nullptr;     // item data into a number field
    forms::FlexGrid* grd科目 = nullptr;

private:
    template <class T>
    T* place(T* control, const char* name, const char* tag) {
        control->setName(QString::fromUtf8(name));
        control->setTag(QString::fromUtf8(tag));
        return control;
    }
    void fillAccounts();
};
