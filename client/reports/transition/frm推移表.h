#pragma once

#include <QPointer>
#include <QString>
#include <array>
#include <memory>

#include "client/context/ui/Mプリンタ.h"
#include "client/context/ui/frmCSV.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "runtime/forms/Form.h"
#include "runtime/vb/Event.h"
#include "runtime/vb/Variant.h"

class I試算表の推移表;
namespace ado {
class Recordset;
}
namespace fennick {
class ControlSPCheck;
}
namespace forms {
class Chart;
class FlexGrid;
class Frame;
class Label;
class ListBox;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}
namespace ravisco {
class ControlSPOption;
}
namespace report {
class Report;
}

// The result screen of the transition tables ("推移表"). Its kind, set through タイトル, is one of
// "推移表" (T_推移表: per account a 発生 and a 累計 row, one amount column per period), "推移表貸借"
// (T_推移表貸借: per account and period the balance brought forward, debits, credits and closing
// balance) or "試算表の推移表"/"試算表の推移表部門" (the month-stepped trial balance, shown through
// I試算表の推移表). Setting タイトル fills the grid, so 月の推移 (and fuku) are set before it. The
// button bar prints or previews the kind's layout with the document's own printer settings (the
// program's current printer is never changed), writes the table as tab-separated text, toggles the
// chart, opens the printer settings and closes; closing always stores the window place and the
// chart settings and raises Out.
class frm推移表 : public forms::Form {
public:
    explicit frm推移表(QWidget* parent = nullptr);
    ~frm推移表() override;

    // The one screen the transition inquiry shows: the open one, or a new one when none is open.
    // It is released when it unloads.
    static frm推移表* shared();

    // ---- Properties, written by the screen that opens this one ----
    void set税(const QString& text);
    void setFuku(bool bySubAccount) { fuku_ = bySubAccount; }
    void setタイプ(int16_t type) { タイプ_ = type; }
    // The period table: a two-dimensional array whose element (i, 0), i = 0 to 14, is the label of
    // period i (Empty where no period stands); a copy is kept.
    void set月の推移(const vb::Variant& periods);
    void setタイトル(const QString& title);

    // Raised while the screen unloads.
    vb::Event<> Out;

    // ---- What the procedures of each kind use ----
    QString タイトル() const { return タイトル_; }
    bool 部門フラグ() const { return 部門フラグ_; }
    bool fuku() const { return fuku_; }
    int16_t タイプ() const { return タイプ_; }
    const vb::Variant& 月の推移() const { return 月の推移_; }
    // Label of period i ("" where no period stands) and the number of periods in use.
    QString periodLabel(int i) const;
    int periodCount() const;
    QString labelText税() const;
    const std::shared_ptr<ado::Recordset>& rst印刷() const { return rst印刷_; }
    QString strSQL() const { return strSQL_; }

    forms::Label* labelタイトル() const { return labelTitle_; }
    forms::Label* label税() const { return labelTax_; }
    forms::FlexGrid* grid() const { return grid_; }
    forms::Chart* chart() const { return chart_; }
    forms::ListBox* list() const { return list_; }
    ravisco::ControlSPOption* option() const { return option_; }
    fennick::ControlSPCheck* check() const { return check_; }
    garvent::ControlCmdButton* button(int index) const { return buttons_[index]; }
    frmCSV* viewer() const { return viewer_; }
    frmプリンタの設定* printerDialog() const { return printerDialog_; }
    // The report last opened by プレビュー or 印刷.
    const std::shared_ptr<report::Report>& shownReport() const { return report_; }

    // ---- The transition table (T_推移表) ----
    void sfSetGrid推移表();
    QString sfグラフデータ設定();
    // The print data of the transition table and of the month-stepped trial balance.
    QString sfRst推移表印刷データ設定();

    // ---- The debit and credit transition (T_推移表貸借) ----
    void sfSetGrid推移表貸借();
    QString sfRst推移表貸借印刷データ設定();

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    void buildChartControls();
    QString sfSetTag();
    void clicked(int index);
    bool preparePrint();
    std::shared_ptr<report::Report> newReport();
    void print(bool preview);
    void writeData();
    void toggleChart();
    void toggleTrialBalanceChart();
    void closeOrBack();
    void openPrinterDialog();
    void setCommandsEnabled(bool on);
    void placeOverGrid(QWidget* widget);
    // A grid that cannot be shown: the message, then the screen closes.
    void gridFailed(const QString& message);
    void formatAmountCell(int row, int col);
    // Shows the filled grid from its first row and column, no cell current.
    void showGrid();
    QString documentName() const;

    QString 税_;
    bool fuku_ = false;
    int16_t タイプ_ = 0;
    vb::Variant 月の推移_;
    QString タイトル_;
    bool 部門フラグ_ = false;
    QString strSQL_;
    std::shared_ptr<ado::Recordset> rst印刷_;
    プリンタ設定DataType 印刷設定_;
    bool グラフ表示フラグ_ = false;
    bool プリンタ設定中_ = false;
    bool activated_ = false;
    std::unique_ptr<I試算表の推移表> trialBalance_;

    forms::Label* labelTitle_ = nullptr;
    forms::Label* labelTax_ = nullptr;
    forms::FlexGrid* grid_ = nullptr;
    forms::Chart* chart_ = nullptr;
    forms::ListBox* list_ = nullptr;
    ravisco::ControlSPOption* option_ = nullptr;
    fennick::ControlSPCheck* check_ = nullptr;
    forms::Frame* frame_ = nullptr;
    std::array<garvent::ControlCmdButton*, 6> buttons_{};
    QPointer<frmCSV> viewer_;
    QPointer<frmプリンタの設定> printerDialog_;
    std::shared_ptr<report::Report> report_;
};
