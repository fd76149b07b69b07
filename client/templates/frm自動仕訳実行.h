#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/slips/ui/frm仕訳伝票.h"
#include "runtime/forms/Form.h"

class IProxy;
class TemplateChooser;
namespace forms {
class ListBox;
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

// The template dialog of the slip screen ("自動仕訳　実行"): it lists the templates that fit the
// slip type of the screen that opened it (receipt: every line debits cash or nothing, and one debits
// cash; payment: the same on the credit side; transfer: every template), by number or by comment;
// 実行 reads the lines of the listed template whose number is in the number box into
// gRst自動仕訳明細 and hands them over through RstCopyDone; the dialog then closes and raises Unload.
// A number that is not listed is refused and the dialog stays open.
class frm自動仕訳実行 : public forms::Form, public I自動仕訳実行 {
public:
    explicit frm自動仕訳実行(QWidget* parent = nullptr);
    ~frm自動仕訳実行() override;

    // ---- I自動仕訳実行 ----
    void show(int16_t 伝票タイプ) override;
    void bringToFront() override {
        if (isLoaded()) showForm();
    }

    void set伝票タイプ(int16_t type) { type_ = type; }
    // Whether a template fits the slip type (a cash account is needed for every type).
    bool df伝票タイプに合致したデータがあるか();
    // Fills the list, sorted by number (else by comment); "Recordset is Empty" when there is no template.
    QString sfGetListData(bool 番号順);
    // Reads the template's lines into gRst自動仕訳明細 and raises RstCopyDone; "Recordset is Empty"
    // when the template has no line (nothing is handed over).
    QString sfGet自動仕訳明細Data(int32_t 番号);

    // ---- Parts, for the tests ----
    ravisco::ControlSPOption* ControlSPOption1() const;
    garvent::ControlCmdButton* ControlCmdButton1(int index) const { return buttons_.at(size_t(index)); }
    lumeno::SuperTB* SuperTB1() const;
    forms::ListBox* List1() const;

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    struct Candidate {
        int32_t number = 0;
        bool fits = false;
    };

    void execute();
    bool fitsSlipType(int32_t number) const;

    int16_t type_ = 0;
    std::shared_ptr<IProxy> proxy_;
    std::vector<Candidate> candidates_;
    bool activated_ = false;
    std::unique_ptr<TemplateChooser> chooser_;
    std::array<garvent::ControlCmdButton*, 2> buttons_{};
};

// The template picker the slip windows create for their 仕訳 command: its show() opens a new template
// dialog, which it reaches only while the dialog is open.
std::unique_ptr<I自動仕訳実行> new自動仕訳実行();
