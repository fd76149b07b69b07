#pragma once

#include <QPointer>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "client/context/ui/Mプリンタ.h"
#include "client/tax/消費税付表.h"
#include "runtime/forms/Form.h"

class frm月選択からまで;
class frmプリンタの設定;
namespace ado {
class Recordset;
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
namespace report {
class Report;
}
namespace sorvik {
class ControlHizuke;
}

// The mixed-rate consumption-tax screen: a period, the deduction method (個別 or 一括) and twelve
// amounts the books cannot supply. 実行 computes 付表1 and 付表2-(2) with a column per rate into
// their work tables and shows their reports, and the listings of tax-included sums by rate,
// category and account for the credit and the debit side, with the printer settings of the
// document "消費税V2印刷".
class frm消費税2 : public forms::Form, private I消費税V2画面 {
public:
    explicit frm消費税2(QWidget* parent = nullptr);
    ~frm消費税2() override;

    // For the tests: the controls by their form names and the reports shown so far.
    sorvik::ControlHizuke* date(int i) const { return dates_[i]; }
    ravisco::ControlSPOption* option(int i) const { return options_[i]; }
    garvent::ControlCmdButton* button(int i) const { return buttons_[i]; }
    lumeno::SuperTB* box(int i) const { return boxes_[i]; }
    const std::vector<std::shared_ptr<report::Report>>& shownReports() const { return reports_; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    // I消費税V2画面
    QString 条件(消費税条件& out) override;
    int 控除方式() override;
    QString 金額欄(int index) override;
    jet::Database& 会社データ() override;
    jet::Database& ワーク() override;

    void build();
    void buildPeriod();
    void buildOptions();
    void buildAmounts();
    void buildButtons();
    QString sfSetTag();
    void FormControlInit();
    void clicked(int index);
    void boxOut(int index, int16_t key);
    void openMonthPicker();
    void openPrinterDialog();
    void 実行();
    QString sfRst印刷データ設定();
    void showReports();

    std::unique_ptr<消費税V2計算> 計算_;
    std::unique_ptr<jet::Database> company_;
    bool activated_ = false;
    プリンタ設定DataType 印刷設定_;

    std::array<sorvik::ControlHizuke*, 2> dates_{};
    std::array<ravisco::ControlSPOption*, 2> options_{};
    std::array<garvent::ControlCmdButton*, 3> buttons_{};
    std::array<lumeno::SuperTB*, 12> boxes_{};
    QPointer<frm月選択からまで> frmTUKISENTAKU;
    QPointer<frmプリンタの設定> frmPrinterSettei;
    // The print data: the rows of 付表1 and 付表2, the credit and the debit listing.
    std::array<std::shared_ptr<ado::Recordset>, 4> rst印刷_;
    std::vector<std::shared_ptr<report::Report>> reports_;
};
