#pragma once

#include <QPointer>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "client/context/ui/Mプリンタ.h"
#include "runtime/forms/Form.h"
#include "runtime/vb/Event.h"
#include "runtime/vb/Variant.h"

namespace ado {
class Recordset;
}
namespace forms {
class ComboBox;
class FlexGrid;
class Frame;
class Label;
class SSTab;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}
namespace report {
class Report;
}
class frmCSV;
class frmプリンタの設定;

// The amount format of the trial balance on screen and in print: whole numbers when the inquiry
// converts by a positive company rate, else the company's amount format.
QString df試算表金額Format();

// The result window of a trial-balance run: the rows of T_試算表 (local database) in three statement
// grids on tabs (balance sheet, profit and loss, manufacturing cost), company-wide or for the
// department chosen in its list. Subtotal rows show blue without number, sub-account rows orange,
// negative amounts red. Before the first display of a run the table is tidied: 貸借区分 cleared but
// on blank rows, zero rows deleted on request (ゼロ表示 2), the net-income classification subtotal
// deleted and the balance-sheet spacer rows inserted once.
//
// データ writes the listed rows as tab-separated text and shows them; プレビュー shows the printed
// trial balance (with or without sub-accounts) and 印刷 prints it on the document "試算表印刷"'s
// printer; 設定 edits that document's printer; 再集計 asks the owner for fresh figures (再表示)
// and fills again. A click on a row with an account number raises 帳面表示. Out follows the unload.
class frm試算表 : public forms::Form {
public:
    explicit frm試算表(QWidget* parent = nullptr);
    ~frm試算表() override;

    enum { k印刷, kデータ, k再集計, k閉じる, k設定, kプレビュー };

    void set副科目印刷しない(int16_t value) { 副科目印刷しない_ = value; }
    void setゼロ表示(int16_t value) { ゼロ表示_ = value; }
    void setタイトル(const QString& text);
    void set税(const QString& text);
    void set対象期間(const QString& text);
    // The departments (順番) of a department run; fills the department list and the grids.
    void setCol試算表部門(const std::vector<int32_t>& departments);
    const std::optional<std::vector<int32_t>>& col試算表部門() const { return departments_; }

    vb::Event<> Out;
    vb::Event<> 再表示;
    // 主科目の順番, 副科目のコード, 部門の順番 (Null company-wide), 見出し, 表示区分 (1: the only row
    // of the account, 2: several).
    vb::Event<QString&, QString&, vb::Variant&, QString&, int16_t&> 帳面表示;

    void SetMSFlexGrid();
    // The shaped print data: departments, their statements and the lines.
    QString sfRst試算表印刷データ設定();
    void clicked(int index);
    void gridClicked(int grid, int row);

    forms::FlexGrid* grid(int i) const { return grids_[size_t(i)]; }
    forms::SSTab* tabs() const { return tabs_; }
    forms::ComboBox* departmentList() const { return combo_; }
    forms::Label* titleLabel() const { return title_; }
    garvent::ControlCmdButton* button(int i) const { return buttons_[size_t(i)]; }
    const QString& csvSql() const { return csvSql_; }
    QString dataFileName() const;
    const std::shared_ptr<ado::Recordset>& printData() const { return print_; }
    report::Report* shownReport() const { return report_.get(); }
    frmCSV* viewer() const;
    frmプリンタの設定* printerDialog() const;

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    QString sfSetTag();
    bool departmentMode() const;
    int32_t chosenDepartment() const;
    int32_t accountRows(bool perDepartment, const vb::Variant& department, const QString& account);
    void tidy();
    void fillGrid(int index, const QString& where);
    void formatRows(forms::FlexGrid* grid);
    void fitAmountColumns();
    void applyAmountWidths();
    void layout();
    bool preparePrint();
    // Shows the printed trial balance, or prints it on the document's printer.
    void output(bool preview);
    void writeData();
    void openPrinterDialog();

    int16_t 副科目印刷しない_ = 0;
    int16_t ゼロ表示_ = 0;
    std::optional<std::vector<int32_t>> departments_;
    bool spacersInserted_ = false;
    bool activated_ = false;
    bool filling_ = false;
    QString csvSql_;
    プリンタ設定DataType printer_;
    std::shared_ptr<ado::Recordset> print_;
    std::shared_ptr<report::Report> report_;

    forms::Label* title_ = nullptr;
    forms::Label* tax_ = nullptr;
    forms::Label* period_ = nullptr;
    forms::Label* departmentCaption_ = nullptr;
    forms::ComboBox* combo_ = nullptr;
    forms::SSTab* tabs_ = nullptr;
    forms::Frame* frame_ = nullptr;
    std::array<forms::FlexGrid*, 3> grids_{};
    // The amount columns' widths in twips: the design's share of the window, and the widest figure's.
    int spreadAmountTwips_ = 0;
    int fittedAmountTwips_ = 0;
    std::array<garvent::ControlCmdButton*, 6> buttons_{};
    QPointer<frmCSV> viewer_;
    QPointer<frmプリンタの設定> printerDialog_;
};
