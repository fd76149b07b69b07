#pragma once

#include <array>

#include "client/context/ui/Mプリンタ.h"
#include "runtime/forms/Form.h"
#include "runtime/report/PrinterSetup.h"
#include "runtime/vb/Event.h"

namespace forms {
class ComboBox;
class Frame;
class Label;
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

// The printer settings of one document: printer, paper, bin, orientation and the four margins. OK
// makes them the current printer's at once and stores them as the document's row; キャンセル and
// the close box store nothing. Its window place is kept under the caption the screen gives it.
class frmプリンタの設定 : public forms::Form {
public:
    explicit frmプリンタの設定(QWidget* parent = nullptr);

    void set伝票名(const QString& documentName) { document_ = documentName; }

    // Raised when OK has stored the settings, and again whenever the dialog closes.
    vb::Event<> Out;

    forms::ListBox* printerList() const { return printers_; }
    forms::ComboBox* paperList() const { return papers_; }
    forms::ComboBox* binList() const { return bins_; }
    ravisco::ControlSPOption* orientation() const { return orientation_; }
    // Margins: 0 left, 1 top, 2 bottom, 3 right.
    lumeno::SuperTB* margin(int index) const { return margins_[index]; }
    garvent::ControlCmdButton* okButton() const { return buttons_[0]; }
    garvent::ControlCmdButton* cancelButton() const { return buttons_[1]; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    report::PrinterSetup shownPrinter() const;
    QString fillControls();
    void printerClicked();
    void refillPaperAndBin(const vb::Variant& device);
    void accept();

    QString document_;
    プリンタ設定DataType settings_;
    report::PrinterSetup shown_;  // the printer, paper and bin the dialog opened with
    bool loaded_ = false;
    forms::ListBox* printers_ = nullptr;
    forms::ComboBox* papers_ = nullptr;
    forms::ComboBox* bins_ = nullptr;
    ravisco::ControlSPOption* orientation_ = nullptr;
    std::array<lumeno::SuperTB*, 4> margins_{};
    std::array<garvent::ControlCmdButton*, 2> buttons_{};
};
