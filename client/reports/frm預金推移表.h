#pragma once

#include <QPointer>
#include <array>
#include <memory>

#include "client/engine/deposit/C預金推移データ.h"
#include "runtime/forms/Form.h"

class CB伝票検索;
class C進捗表示;
class QProgressBar;
class frm月選択からまで;
class frm預金残高推移表;
namespace forms {
class ListBox;
class TextBox;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}
namespace lumeno {
class SuperTB;
}
namespace sorvik {
class ControlHizuke;
}

// The deposit transition screen: a period, a deposit main account (the list holds the accounts of
// classification 2) or some of its sub-accounts, and the counter accounts to be broken down by
// sub-account. 実行 runs the deposit transition and opens a new balance screen on its result. The
// code boxes and the lists keep each other in step; the dates, codes and counter list are kept per
// company and come back at the next opening.
class frm預金推移表 : public forms::Form, private I預金推移Host {
public:
    explicit frm預金推移表(QWidget* parent = nullptr);
    ~frm預金推移表() override;

    enum { k月選択 = 0, k実行 = 1, k閉じる = 2 };

    void clicked(int index);

    sorvik::ControlHizuke* date(int i) const { return dates_[size_t(i)]; }
    lumeno::SuperTB* field(int i) const { return fields_[size_t(i)]; }
    forms::TextBox* name(int i) const { return names_[size_t(i)]; }
    forms::ListBox* list(int i) const { return lists_[size_t(i)]; }
    garvent::ControlCmdButton* button(int i) const { return buttons_[size_t(i)]; }
    QProgressBar* progressBar(int i) const { return bars_[size_t(i)]; }
    C預金推移データ& run() { return *run_; }
    // The balance screen the last successful run opened.
    frm預金残高推移表* balanceScreen() const;

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    QString sfSetTag();
    void FormControlInit();
    void FormControl値復元();
    QString 主科目ListDataSet();
    QString 副科目ListDataSet();
    void mainChanged();
    void subChanged();
    void listClicked(int index);
    bool 入力中() const;
    void openMonthPicker();
    void execute();

    // I預金推移Host
    QString 日付から() const override;
    QString 日付まで() const override;
    QString 主科目() const override;
    QString 副科目() const override;
    QString 副科目表示リスト() const override;
    QString 主科目名() const override;
    std::vector<選択副科目> df選択副科目取得() override;
    void setProgressMaximum(int32_t maximum) override;
    void setProgressValue(int32_t value) override;

    std::unique_ptr<CB伝票検索> engine_;
    std::unique_ptr<C進捗表示> progress_;
    std::unique_ptr<C預金推移データ> run_;
    std::array<sorvik::ControlHizuke*, 2> dates_{};
    std::array<lumeno::SuperTB*, 3> fields_{};
    std::array<forms::TextBox*, 2> names_{};
    std::array<forms::ListBox*, 2> lists_{};
    std::array<garvent::ControlCmdButton*, 3> buttons_{};
    std::array<QProgressBar*, 2> bars_{};
    QPointer<frm月選択からまで> monthPicker_;
    QPointer<frm預金残高推移表> balance_;
    bool activated_ = false;
    bool 値復元中_ = false;
};

// The open deposit transition screen, nullptr while none is open.
frm預金推移表* gfrm預金推移表();
// Shows the screen, opening it when none is open. Refused with "帳面が開かれています" while a ledger
// window is open, since the screen's runs rewrite the rows that window reads.
void open預金推移表();
