#pragma once

#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "client/engine/CB伝票検索.h"
#include "client/engine/trialbalance/試算表Globals.h"
#include "runtime/forms/Form.h"

class QProgressBar;
namespace forms {
class Label;
class ListBox;
}  // namespace forms
namespace fennick {
class ControlSPCheck;
}
namespace garvent {
class ControlCmdButton;
}
namespace ravisco {
class ControlSPOption;
}
namespace sorvik {
class ControlHizuke;
}
class C進捗表示;
class C部門グループツリー;
class C部門コード欄;
class frm仕訳帳;
class frm月選択からまで;
class frm副科目集計表;
class frm試算表;

// The month-by-month transition table of the trial balance, reached through this hook because its
// screens belong to another part of the program: the run over the inquiry screen's conditions
// (an error text, or "" when done or cancelled) and the window that shows its result. Without a
// hook the 推移表 button says that the table is not available.
struct 推移表Hook {
    std::function<QString(class frm試算表問い合わせ&)> run;
    std::function<void(frm試算表問い合わせ&)> show;
};
void set推移表Hook(推移表Hook hook);

// The trial-balance inquiry: the period (dates, months or journal types), the aggregation range,
// the target (whole company, a department range or a group of the department tree), the tax
// treatment and the output options. 表示 checks the conditions into condition record 3, runs the
// trial balance and opens its result window; rows of that window open the ledger of an account or
// the sub-account summary of a main account, and the summary's rows their ledgers. One instance at
// a time (gfrm試算表問い合わせ); closing it drops the per-run work tables of its runs. F1 runs 表示,
// F12 closes the screen while no result window of it is open; other function keys and Tab do
// nothing at form level. The conditions come back at the next opening.
class frm試算表問い合わせ : public forms::Form, public I試算表Host {
public:
    explicit frm試算表問い合わせ(QWidget* parent = nullptr);
    ~frm試算表問い合わせ() override;

    enum { k月選択, k表示, k推移表, k閉じる };

    // 1: the amounts are converted by the company rate; 2: not.
    int16_t レート変換する() const override;
    bool 集計中断() const override { return g集計中断 != 0; }

    // Fills condition record 3 from the controls; false when the conditions cannot be used.
    bool sf条件チェック();
    void clicked(int index);

    // Controls by the names of the design.
    sorvik::ControlHizuke* date(int i) const { return dates_[size_t(i)]; }
    ravisco::ControlSPOption* option(int i) const { return options_[size_t(i)]; }
    fennick::ControlSPCheck* check(int i) const { return checks_[size_t(i)]; }
    garvent::ControlCmdButton* button(int i) const { return buttons_[size_t(i)]; }
    forms::ListBox* typeList(int i) const { return typeLists_[size_t(i)]; }
    C部門コード欄& departmentField(int i) const { return *codes_[size_t(i)]; }
    C部門グループツリー* tree() const { return tree_.get(); }
    QProgressBar* progressBar() const { return bar_; }
    CB伝票検索* business() const { return business_.get(); }

    frm試算表* result() const;
    frm副科目集計表* summary() const;
    frm仕訳帳* ledger() const;
    frm月選択からまで* monthPicker() const;
    bool resultShown() const { return 試算表表示中_; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;
    void formKeyDown(int16_t& keyCode, int16_t& shift) override;

private:
    void build();
    void buildPeriod();
    void buildOptions();
    void buildTargets();
    void buildButtons();
    QString sfSetTag();
    void FormControlInit();
    void firstActivation();
    void dateFormatChanged();
    void targetChanged();
    void typeBoxChanged();
    void typeListClicked(int index);

    // The runs (frm試算表問い合わせ_命令.cpp).
    void show試算表();
    void show推移表();
    void openMonthPicker();
    QString runEngine(int16_t kind, int32_t bar);
    void resultRerun();
    void resultRowClicked(const QString& 主科目の順番, const QString& 副科目のコード,
                          const vb::Variant& 部門の順番, const QString& 見出し, int16_t 表示区分);
    void summaryRowClicked(const QString& 主科目の順番, const QString& 副科目のコード, const QString& 見出し);
    void openSummary(const QString& 主科目の順番, const vb::Variant& 部門の順番, const QString& 見出し);
    void setAccount(const QString& 主科目の順番, const QString& 副科目のコード);
    // The ledger run of record 3 and its window; true when the window opened.
    bool openLedger(const QString& title);
    void ledgerRerun();

    std::unique_ptr<CB伝票検索> business_;
    std::unique_ptr<C進捗表示> progress_;
    std::unique_ptr<C部門グループツリー> tree_;
    std::array<std::unique_ptr<C部門コード欄>, 2> codes_;
    std::array<sorvik::ControlHizuke*, 2> dates_{};
    std::array<ravisco::ControlSPOption*, 5> options_{};
    std::array<fennick::ControlSPCheck*, 5> checks_{};
    std::array<garvent::ControlCmdButton*, 4> buttons_{};
    std::array<forms::ListBox*, 2> typeLists_{};
    forms::Label* typeTilde_ = nullptr;
    forms::Label* departmentTilde_ = nullptr;
    QProgressBar* bar_ = nullptr;

    bool activated_ = false;
    bool 試算表表示中_ = false;
    bool 帳面表示中_ = false;
    bool 推移表処理中_ = false;
    QPointer<frm試算表> result_;
    QPointer<frm副科目集計表> summary_;
    QPointer<frm仕訳帳> ledger_;
    QPointer<frm月選択からまで> monthPicker_;
};

// The open inquiry screen, nullptr while none is open.
frm試算表問い合わせ* gfrm試算表問い合わせ();
// Shows the inquiry screen, opening it when none is open.
void open試算表問い合わせ();
