#pragma once

#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "client/context/M経理定数_履歴.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/検索条件DataType.h"
#include "runtime/forms/Form.h"

class QProgressBar;
struct 帳面入力の帳面;
namespace forms {
class ComboBox;
class Label;
class ListBox;
class SSTab;
class TextBox;
}  // namespace forms
namespace fennick {
class ControlSPCheck;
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
namespace sorvik {
class ControlHizuke;
}
class C進捗表示;
class C部門グループツリー;
class C部門コード欄;
class C科目コード欄;
class frm仕訳帳;
class frm月選択からまで;
class frm副科目集計表;

// The ledger-style entry the inquiry's 入力 opens, reached through this hook because the entry
// screens belong to another part of the program: opens the entry window on the ledger just built
// and calls `closed` when that window unloads; false when the window could not open (the reason
// already shown). Without a hook 入力 says that the entry is not available.
using 帳面入力Hook = std::function<bool(const 帳面入力の帳面&, std::function<void()> closed)>;
void set帳面入力Hook(帳面入力Hook hook);

// The history of the ledger conditions: the last four ledger runs of the program.
C条件履歴<検索条件DataType>& g帳面条件履歴();

// The ledger inquiry: the period, the tax treatment, the aggregation scope (whole company, a
// department or a group of the department tree) and the account, with detailed slip conditions on a
// second tab. 帳面 builds condition record 2 and opens the ledger window, 集計表 the sub-account
// summary of the main account (record 4), 入力 the ledger-style entry of the account. One window of
// each kind per screen; the ledger runs enter the condition history that 前の条件 and 次の条件 walk.
// F1 runs 帳面, F12 presses the 閉じる of the tab shown; Tab does nothing at form level.
class frm帳面問い合わせ : public forms::Form {
public:
    explicit frm帳面問い合わせ(QWidget* parent = nullptr);
    ~frm帳面問い合わせ() override;

    // Indexes of ControlCmdButton1.
    enum {
        k月選択 = 0,
        k帳面 = 1,
        k印刷 = 2,
        k閉じる = 3,
        k表示 = 4,
        k印刷2 = 5,
        k初期化 = 6,
        k閉じる2 = 7,
        k前の条件 = 8,
        k次の条件 = 9,
        k前の条件2 = 10,
        k次の条件2 = 11,
        k集計表 = 12,
        k入力 = 13,
        kButtons = 14
    };

    // Fills `r` from the controls (出力種別 set by the caller); false when the conditions are
    // incomplete. Shows nothing.
    bool sf条件チェック(検索条件DataType& r);
    // Shows a stored ledger condition on the controls.
    bool sf条件復元(const 検索条件DataType& r);
    void clicked(int index);

    // Controls by the names of the design.
    forms::SSTab* tabs() const { return tabs_; }
    sorvik::ControlHizuke* date(int i) const { return dates_[size_t(i)]; }
    ravisco::ControlSPOption* option(int i) const { return options_[size_t(i)]; }
    fennick::ControlSPCheck* check(int i) const { return checks_[size_t(i)]; }
    garvent::ControlCmdButton* button(int i) const { return buttons_[size_t(i)]; }
    lumeno::SuperTB* field(int i) const { return fields_[size_t(i)]; }
    forms::TextBox* name(int i) const { return names_[size_t(i)]; }
    forms::ListBox* list(int i) const { return lists_[size_t(i)]; }
    forms::ComboBox* combo(int i) const { return combos_[size_t(i)]; }
    C部門グループツリー* tree() const { return tree_.get(); }
    QProgressBar* progressBar() const { return bar_; }
    CB伝票検索* business() const { return business_.get(); }

    frm仕訳帳* ledger() const;
    class frm検索* searchDialog() const;
    frm副科目集計表* summary() const;
    bool ledgerShown() const { return 帳面表示中_; }
    bool summaryShown() const { return 集計表表示中_; }
    bool entryShown() const { return 帳面入力表示中_; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;
    void formKeyDown(int16_t& keyCode, int16_t& shift) override;

private:
    void build();
    void buildBasic(QWidget* page);
    void buildDetail(QWidget* page);
    void buildButtons(QWidget* page);
    lumeno::SuperTB* addField(QWidget* parent, int index, QRect twips, int type);
    QString sfSetTag();
    void FormControlInit();
    void firstActivation();
    void dateFormatChanged();
    void targetChanged();
    void detailChanged();

    // The code fields (frm帳面問い合わせ_欄.cpp).
    void fieldChanged(int index);
    void counterChanged(int index);
    void counterLeft(int index);
    void fieldOut(int index, int16_t& keyCode);
    void fieldKeyDown(int index, int16_t& keyCode);
    void openPicker(int index);
    void pickerLeft(int combo);
    void openSearch(int index);
    void searchDone(int32_t id, const QString& target);

    // The runs (frm帳面問い合わせ_命令.cpp).
    QString runEngine(int16_t record, int32_t bar);
    void show帳面();
    void show集計表();
    void show入力();
    void openMonthPicker();
    void historyBack();
    void historyForward();
    void ledgerRerun();
    void summaryRerun();
    void summaryRowClicked(const QString& 主科目の順番, const QString& 副科目のコード);
    void openLedger(int16_t record);
    bool 繰越残高と現金(帳面入力の帳面& ledger);

    std::unique_ptr<CB伝票検索> business_;
    std::unique_ptr<C進捗表示> progress_;
    std::unique_ptr<C部門グループツリー> tree_;
    std::unique_ptr<C部門コード欄> department_;
    std::unique_ptr<C科目コード欄> account_;
    forms::SSTab* tabs_ = nullptr;
    std::array<sorvik::ControlHizuke*, 2> dates_{};
    std::array<ravisco::ControlSPOption*, 11> options_{};
    std::array<fennick::ControlSPCheck*, 4> checks_{};
    std::array<garvent::ControlCmdButton*, kButtons> buttons_{};
    std::array<lumeno::SuperTB*, 16> fields_{};
    std::array<forms::TextBox*, 9> names_{};
    std::array<forms::ListBox*, 3> lists_{};
    std::array<forms::ComboBox*, 13> combos_{};
    forms::Label* noBalance_ = nullptr;
    QProgressBar* bar_ = nullptr;

    bool activated_ = false;
    bool 帳面表示中_ = false;
    bool 集計表表示中_ = false;
    bool 帳面入力表示中_ = false;
    bool 復元中_ = false;
    QString 摘要追加_;  // the description text the description code added last
    QPointer<frm仕訳帳> ledger_;
    QPointer<frm副科目集計表> summary_;
    QPointer<frm月選択からまで> monthPicker_;
    QPointer<class frm検索> search_;
    int 選択先_ = 0;  // the code field the open picker list serves
};

// The open inquiry screen, nullptr while none is open.
frm帳面問い合わせ* gfrm帳面問い合わせ();
// Shows the inquiry screen, opening it when none is open.
void open帳面問い合わせ();
