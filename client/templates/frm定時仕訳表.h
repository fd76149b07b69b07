#pragma once

#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>

#include "runtime/forms/Form.h"
#include "runtime/vb/Variant.h"

namespace forms {
class FlexGrid;
class Label;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}
namespace ravisco {
class ControlSPOption;
}

// The periodic-journal chart ("定時仕訳表"): one row per periodic template that has live posted
// slips, twelve month columns headed by the calendar months of the fiscal year showing each slip's
// mark (○●□■☆★). A mark opens its slip in the search window of the slip screen. The chart is
// rebuilt from the company file into the local work table T_定時仕訳表 on opening and on 再表示.
class frm定時仕訳表 : public forms::Form {
public:
    // Opens the found slip of the ID in the slip screen's search window.
    using SlipOpener = std::function<void(int32_t ID)>;
    explicit frm定時仕訳表(SlipOpener openSlip, QWidget* parent = nullptr);
    ~frm定時仕訳表() override;

    // Builds the work table and the grid: "" done, "データがありません" when no slip is marked.
    QString sfSetMSFlexGrid();
    // The fiscal month (1-12) of a key "template-month", 0 for a key without one.
    static int16_t df会計月番号(const vb::Variant& key);
    // The double-click on the current cell: a mark opens its slip.
    void MSFlexGrid1_DblClick();

    // ---- Parts, for the tests ----
    forms::FlexGrid* MSFlexGrid1() const { return grid_; }
    ravisco::ControlSPOption* ControlSPOption1() const { return order_; }
    garvent::ControlCmdButton* ControlCmdButton1(int index) const { return buttons_.at(size_t(index)); }

protected:
    void formLoad() override;
    void formActivate() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    bool rebuild();
    void applyOrder();
    void sf定時仕訳伝票表示(int32_t ID);

    SlipOpener openSlip_;
    forms::Label* label_ = nullptr;
    ravisco::ControlSPOption* order_ = nullptr;
    std::array<garvent::ControlCmdButton*, 2> buttons_{};
    forms::FlexGrid* grid_ = nullptr;
    bool activated_ = false;
    bool opening_ = false;
};

// The open chart; null while it is closed.
extern QPointer<frm定時仕訳表> gfrm定時仕訳表;

// The main menu's 定時仕訳一覧表: shows the chart (created when absent).
frm定時仕訳表* open定時仕訳表(frm定時仕訳表::SlipOpener openSlip);
