#pragma once

#include <array>
#include <memory>

#include "client/payables/M資料せん.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/OpenedForm.h"

class CB伝票検索;
class QProgressBar;
class frmCSV;
namespace forms {
class FlexGrid;
}
namespace sorvik {
class ControlHizuke;
}
namespace lumeno {
class SuperTB;
}
namespace ravisco {
class ControlSPOption;
}
namespace garvent {
class ControlCmdButton;
}

// The supplier statement (資料せん): a period, a main account, a smallest amount and the side; 実行
// lists the account's journal lines with the supplier of each line's sub-account code; データ shows
// the list as text in a viewer with a file of its own. The shell creates one and calls showForm().
class frm資料せん : public forms::Form {
public:
    explicit frm資料せん(QWidget* parent = nullptr);
    ~frm資料せん() override;

    QString sfSetTag();
    // The build of 実行: the empty text also when it was refused or found no line (both said here).
    QString sfデータ作成();
    void SetMSFlexGrid();

    sorvik::ControlHizuke* date(int index) const { return dates_[index]; }
    lumeno::SuperTB* field(int index) const { return fields_[index]; }
    ravisco::ControlSPOption* side() const { return side_; }
    garvent::ControlCmdButton* button(int index) const { return buttons_[index]; }
    forms::FlexGrid* grid() const { return grid_; }
    QProgressBar* progressBar() const { return progress_; }
    // The viewer of the last データ while it is open, else nullptr.
    frmCSV* viewer() const;

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    statement::Conditions conditions() const;
    void exportList();

    std::array<sorvik::ControlHizuke*, 2> dates_{};
    std::array<lumeno::SuperTB*, 2> fields_{};
    ravisco::ControlSPOption* side_ = nullptr;
    std::array<garvent::ControlCmdButton*, 2> buttons_{};
    forms::FlexGrid* grid_ = nullptr;
    QProgressBar* progress_ = nullptr;
    std::unique_ptr<CB伝票検索> business_;
    forms::OpenedForm<frmCSV> viewer_;  // each データ opens a viewer of its own
    bool activated_ = false;
};
