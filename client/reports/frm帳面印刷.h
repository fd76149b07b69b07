#pragma once

#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "client/context/ui/Mプリンタ.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/検索条件DataType.h"
#include "runtime/forms/Form.h"

class QProgressBar;
class C進捗表示;
class C部門グループツリー;
class C部門コード欄;
class C科目コード欄;
class Report帳面;
class frm月選択からまで;
class frmプリンタの設定;
namespace ado {
class Recordset;
}
namespace forms {
class ComboBox;
class Label;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}
namespace ravisco {
class ControlSPOption;
}
namespace report {
class Report;
class RowSource;
}  // namespace report
namespace sorvik {
class ControlHizuke;
}

// The ledger print screen: the period, the date style, the tax view, the counter-account display,
// the print condition and the ranges of departments (or one group of the department tree), main
// accounts and sub-accounts. 印刷 has the ledger engine build the ledgers of condition record 5,
// lays every account's rows out as pages of 28 lines and prints each account as a print job of its
// own on the printer of the document "帳面印刷" (top margin 0), department by department when the
// run has several; プレビュー shows the first account with more than one page row.
class frm帳面印刷 : public forms::Form {
public:
    explicit frm帳面印刷(QWidget* parent = nullptr);
    ~frm帳面印刷() override;

    // Indexes of ControlCmdButton1.
    enum { k月選択 = 0, kプレビュー = 1, k印刷 = 2, k閉じる = 3, k設定 = 4, kButtons = 5 };

    // How one account's ledger leaves the screen when printed: by default a print job on the
    // document's printer; "" or the printer's refusal.
    using PrintJob = std::function<QString(report::Report& report, const QString& title)>;
    void setPrintJob(PrintJob job) { printJob_ = std::move(job); }

    void clicked(int index);
    // Fills `r` from the screen; false when no main account is given or a group holds no department.
    bool sf条件チェック(検索条件DataType& r);
    // Runs the ledger engine for the screen's conditions and lays every account out in pages; "" or
    // the reason (see the print command).
    QString sfRst帳面印刷データ設定();

    // Controls by the names of the design.
    sorvik::ControlHizuke* date(int i) const { return dates_[size_t(i)]; }
    ravisco::ControlSPOption* option(int i) const;
    garvent::ControlCmdButton* button(int i) const { return buttons_[size_t(i)]; }
    forms::ComboBox* condition() const { return condition_; }
    C部門コード欄* department(int side) const { return departments_[size_t(side)].get(); }
    C科目コード欄* accounts(int side) const { return accounts_[size_t(side)].get(); }
    C部門グループツリー* tree() const { return tree_.get(); }
    forms::Label* departmentTo() const { return label4_; }
    QProgressBar* progressBar() const { return bar_; }
    CB伝票検索* business() const { return business_.get(); }
    std::shared_ptr<Report帳面> report() const { return report_; }
    frmプリンタの設定* printerDialog() const;

protected:
    void formLoad() override;
    void formActivate() override;
    void formUnload(int16_t& cancel) override;
    void formKeyDown(int16_t& keyCode, int16_t& shift) override;

private:
    void build();
    void buildRange(QWidget* frame);
    QString sfSetTag();
    void FormControlInit();
    void firstActivation();
    void dateFormatChanged();
    void targetChanged();
    void refillAccountLists();
    QString departmentOf(int side) const;

    // The print run (frm帳面印刷_印刷.cpp).
    void printOrPreview(bool preview);
    void printAccounts(bool perSub, bool preview, const プリンタ設定DataType& settings);
    void outputAccount(ado::Recordset& account, std::shared_ptr<const report::RowSource> rows,
                       bool byDepartment, bool preview, const プリンタ設定DataType& settings);
    void openMonthPicker();
    void openPrinterDialog();

    std::unique_ptr<CB伝票検索> business_;
    std::unique_ptr<C進捗表示> progress_;
    std::unique_ptr<C部門グループツリー> tree_;
    std::array<std::unique_ptr<C部門コード欄>, 2> departments_;
    std::array<std::unique_ptr<C科目コード欄>, 2> accounts_;
    std::array<sorvik::ControlHizuke*, 2> dates_{};
    std::array<ravisco::ControlSPOption*, 4> options_{};  // 日付の書式, 税処理, 相手科目個別表示, 集計対象
    std::array<garvent::ControlCmdButton*, kButtons> buttons_{};
    forms::ComboBox* condition_ = nullptr;
    forms::Label* label4_ = nullptr;
    QProgressBar* bar_ = nullptr;

    bool activated_ = false;
    PrintJob printJob_;
    std::shared_ptr<Report帳面> report_;
    QPointer<frm月選択からまで> monthPicker_;
    QPointer<frmプリンタの設定> printerDialog_;
};

// The open ledger print screen, nullptr while none is open.
frm帳面印刷* gfrm帳面印刷();
// Shows the ledger print screen, opening it when none is open; a company that keeps departments but
// has none registered is told so instead.
void open帳面印刷();
