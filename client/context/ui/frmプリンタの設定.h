#pragma once

#include <array>

#include "client/context/ui/Mプリンタ.h"
#include "runtime/forms/Form.h"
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

    void set伝票名(const QString& documentName) { m_document = documentName; }

    // Raised when OK has stored the settings, and again whenever the dialog closes.
    vb::Event<> Out;

    forms::ListBox* printerList() const { return m_printers; }
    forms::ComboBox* paperList() const { return m_papers; }
    forms::ComboBox* binList() const { return m_bins; }
    ravisco::ControlSPOption* orientation() const { return m_orientation; }
    // Margins: 0 left, 1 top, 2 bottom, 3 right.
    lumeno::SuperTB* margin(int index) const { return m_margins[index]; }
    garvent::ControlCmdButton* okButton() const { return m_buttons[0]; }
    garvent::ControlCmdButton* cancelButton() const { return m_buttons[1]; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    QString fillControls();
    void printerClicked();
    void refillPaperAndBin(const vb::Variant& device);
    void accept();

    QString m_document;
    プリンタ設定DataType m_settings;
    bool m_loaded = false;
    forms::ListBox* m_printers = nullptr;
    forms::ComboBox* m_papers = nullptr;
    forms::ComboBox* m_bins = nullptr;
    ravisco::ControlSPOption* m_orientation = nullptr;
    std::array<lumeno::SuperTB*, 4> m_margins{};
    std::array<garvent::ControlCmdButton*, 2> m_buttons{};
};
