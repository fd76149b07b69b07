#pragma once

#include <array>
#include <memory>

#include "runtime/forms/Form.h"
#include "runtime/vb/Event.h"

class IProxy;
class frm税区分;
namespace forms {
class DataGrid;
}
namespace garvent {
class ControlCmdButton;
}
namespace lumeno {
class SuperTB;
}
namespace ravisco {
class ControlSPOption;
}

// The company's eight consumption-tax settings as the company screen holds them until it is saved.
struct 消費税設定 {
    int16_t 税計算方法 = 0;
    int16_t 控除方法 = 0;
    int16_t 事業区分 = 0;
    int16_t 売上の消費税積上計算 = 0;
    int16_t 仕入の消費税積上計算 = 0;
    int16_t 税処理 = 0;
    int16_t 端数計算 = 0;
    int16_t 消費税率 = 0;
};

// The company screen that opens the tax settings: it hands them over and takes them back.
class I消費税設定元 {
public:
    virtual ~I消費税設定元() = default;
    virtual 消費税設定 get消費税設定() const = 0;
    virtual void set消費税設定(const 消費税設定& settings) = 0;
};

// The consumption-tax basic settings: seven option groups and the rate, read from the company
// screen at the first activation and handed back by 登録; the tax-rate history T_税率 in a grid with
// a save of its own; and the tax-category table. The company screen calls companyClosed() when it
// closes: these settings belong to it and close with it.
class frm消費税基本登録 : public forms::Form {
public:
    explicit frm消費税基本登録(I消費税設定元& company, QWidget* parent = nullptr);
    ~frm消費税基本登録() override;

    // Checks and saves the rate history, then reloads it: "" or the refusal or failure text.
    QString sfSave税率表();
    void companyClosed();
    // The rate as handed back: the leading number of the text, halves to even; 0 without one.
    static int16_t rateOf(const QString& text);

    ravisco::ControlSPOption* option(int index) const { return options_[index]; }
    lumeno::SuperTB* rateBox() const { return rate_; }
    forms::DataGrid* grid() const { return grid_; }
    garvent::ControlCmdButton* button(int index) const { return buttons_[index]; }
    garvent::ControlCmdButton* saveRatesButton() const { return saveRates_; }
    frm税区分* categories() const { return categories_.get(); }

    vb::Event<> 終了;

protected:
    void formLoad() override;
    void formActivate() override;
    void formUnload(int16_t& cancel) override;
    void formResize() override;

private:
    void build();
    QString sfDataGrid1表示();
    QString sfInspect_保存(int16_t& flag);
    void clicked(int index);

    I消費税設定元* company_;
    std::shared_ptr<IProxy> proxy_;
    std::unique_ptr<frm税区分> categories_;
    std::array<ravisco::ControlSPOption*, 7> options_{};
    std::array<garvent::ControlCmdButton*, 3> buttons_{};
    garvent::ControlCmdButton* saveRates_ = nullptr;
    lumeno::SuperTB* rate_ = nullptr;
    forms::DataGrid* grid_ = nullptr;
    bool activated_ = false;
    bool gridCreated_ = false;
    bool 事業区分未確定_ = false;
};
