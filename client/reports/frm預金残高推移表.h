#pragma once

#include <QDate>
#include <QPointer>
#include <array>

#include "runtime/forms/Form.h"
#include "runtime/vb/Currency.h"

class frmCSV;
namespace forms {
class FlexGrid;
class Label;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}

// The result of one deposit transition run: a grid of T_預金推移表 with one row per date, counter
// account and side under the carried-forward row 繰越金額, and for each account of the run its
// movement column (money in positive, money out negative) and its running balance from the start
// balance, shown on the rows that move it. The date column shows the day, or "m/d" when the period
// spans months. データ writes the grid as a tab-separated file and shows it in the text viewer.
// The grid is built once, at the first activation; a later run leaves it as it is.
class frm預金残高推移表 : public forms::Form {
public:
    static constexpr int kAccounts = 10;
    explicit frm預金残高推移表(QWidget* parent = nullptr);
    ~frm預金残高推移表() override;

    // Set before the screen is shown: the start balances and names (entries 1 to 科目数), the
    // number of accounts (1 to 10) and the period of the run.
    void set残高(const std::array<vb::Currency, kAccounts + 1>& balances) { 残高_ = balances; }
    void set科目数(int16_t count) { 科目数_ = count; }
    int16_t 科目数() const { return 科目数_; }
    void set科目名(const std::array<QString, kAccounts + 1>& names) { 科目名_ = names; }
    void set期間(const QDate& from, const QDate& to) { from_ = from, to_ = to; }

    void SetMSFlexGrid();
    void SetGrid残高();
    void SetGrid見出し();
    // The tab-separated file of the grid, shown in the text viewer.
    void writeData();

    forms::FlexGrid* grid() const { return grid_; }
    garvent::ControlCmdButton* dataButton() const { return button_; }
    frmCSV* viewer() const;

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void fillDates();

    forms::FlexGrid* grid_ = nullptr;
    forms::Label* title_ = nullptr;
    garvent::ControlCmdButton* button_ = nullptr;
    QPointer<frmCSV> viewer_;
    std::array<vb::Currency, kAccounts + 1> 残高_{};
    std::array<QString, kAccounts + 1> 科目名_{};
    int16_t 科目数_ = 1;
    QDate from_, to_;
    bool activated_ = false;
};
