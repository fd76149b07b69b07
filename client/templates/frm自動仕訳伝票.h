#pragma once

#include <QPointer>
#include <array>
#include <cstdint>
#include <memory>

#include "client/slips/CB仕訳伝票.h"
#include "client/slips/ui/frm仕訳伝票.h"
#include "runtime/forms/Form.h"

class CDisplay;
class DR仕訳明細部門別;
class frm検索;
class frm摘要選択;
class QFrame;
namespace forms {
class Label;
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
namespace repeater {
class DataRepeater;
}

// The template editor: one automatic-journal template at a time (number, day, name, memo and its
// debit/credit lines in the slip screen's line rows), with the command bar << < > >> 新規 編集 保存
// 中止 削除/貼付 コピー 行挿削 実行 終了 (F1-F12), its states (1 shown, 2 editing, 3 new, 4 deleted,
// 6 none), masks and locks. Registration mode ("自動仕訳伝票　登録") browses every template and
// marks one periodic; periodic mode ("定時仕訳") browses the periodic ones and posts the one on
// screen into a chosen month (実行, the month panel) as a transfer slip.
class frm自動仕訳伝票 : public forms::Form, public I仕訳伝票Host {
public:
    frm自動仕訳伝票(SlipOperator op, bool 定時, QWidget* parent = nullptr);
    ~frm自動仕訳伝票() override;

    bool 定時() const { return periodic_; }
    int16_t 伝票タイプ() const { return type_; }
    void set伝票タイプ(int16_t type) { type_ = type; }
    void set仕訳タイプ値(int16_t type) { journalType_ = type; }
    void updateButtons(const vb::Variant& lockArg = vb::Variant::missing());
    void navigateButtons(const QString& mask);
    void lockTheControls(bool lock);
    void Set月();
    // Shows the first template whose number is at least 番号From (every template when 0).
    void 検索実行(const vb::Variant& 条件1, const vb::Variant& 条件2, const vb::Variant& 番号From,
                  const vb::Variant& 番号To);
    void cmdButton_Click(int index);

    // ---- I仕訳伝票Host ----
    int32_t Form状態() const override { return state_; }
    void set仕訳タイプ(int16_t) override {}
    void set借方合計セット(vb::Currency total) override;
    void set貸方合計セット(vb::Currency total) override;
    void setHeaderDate(const vb::Variant&) override {}
    QString focusHeaderControl() override;
    QString sfSetDataToFieldFromControl(IProxy& proxy, const QString& dataset) override;
    QString sfDatasetShow(const std::shared_ptr<ado::Recordset>& header, const QString& dataset) override;
    QString sfSet白紙() override;
    I仕訳明細Row* currentRow() override;
    I検索Dialog& frmKensaku() override;
    I摘要選択Dialog& frmTekiyouSentaku() override;
    void setFrm検索表示中(bool shown) override { frm検索表示中_ = shown; }
    void setFrm摘要選択表示中(bool shown) override { frm摘要選択表示中_ = shown; }

    // ---- Parts, for the tests ----
    garvent::ControlCmdButton* cmdButton(int index) const { return buttons_.at(size_t(index)); }
    garvent::ControlCmdButton* ControlCmdButton1(int index) const { return months_.at(size_t(index)); }
    forms::TextBox* Text1() const { return id_; }
    lumeno::SuperTB* SuperTB1(int index) const { return boxes_.at(size_t(index)); }
    fennick::ControlSPCheck* ControlSPCheck1(int index) const { return checks_.at(size_t(index)); }
    forms::TextBox* txtメモ() const { return memo_; }
    repeater::DataRepeater* DataRepeater1() const { return lines_; }
    DR仕訳明細部門別* line() const;
    forms::TextBox* txt借方合計() const { return totals_[0]; }
    forms::TextBox* txt貸方合計() const { return totals_[1]; }
    forms::Label* Label貸借差額() const { return balance_; }
    forms::Label* sbStatus() const { return status_; }
    QWidget* Frame月選択() const { return monthPanel_; }
    CB仕訳伝票& business() const { return *business_; }
    bool 処理中() const { return running_; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formKeyDown(int16_t& keyCode, int16_t& shift) override;
    void queryUnload(int16_t& cancel, int16_t unloadMode) override;
    void formUnload(int16_t& cancel) override;
    void formResize() override;

private:
    void build();
    void buildHeader();
    void buildFooter();
    void buildButtons();
    void buildMonthPanel();
    QString sfSetTag();
    void firstActivation();
    void rowsLoaded();
    void rebindLines();
    void updateStatus();
    bool warn(const QString& result);
    void walk(forms::Control* from, int16_t keyCode);
    void enableButton(int index, bool enabled);
    void numberEntered();
    void numberLeft();

    // Commands (frm自動仕訳伝票_コマンド.cpp).
    void runCommand(int index);
    void commonExit(int index);
    void fieldJump(int index);
    void browse(int index);
    void newTemplate();
    void editTemplate();
    void saveTemplate();
    void cancelTemplate();
    void deleteTemplate();
    void copyLines();
    void pasteLines();
    void lineCommand();
    bool reread(const vb::Variant& number);

    // Periodic posting (frm自動仕訳伝票_定時.cpp).
    bool postingRefused();
    void openMonthPanel();
    void closeMonthPanel();
    void chooseMonth(int index);
    void post();

    void searchEnded(int32_t ID, const QString& kind);
    void descriptionChosen(const QString& text);

    SlipOperator operator_;
    bool periodic_ = false;
    std::unique_ptr<CB仕訳伝票> business_;
    std::unique_ptr<CDisplay> display_;
    std::unique_ptr<frm検索> search_;
    std::unique_ptr<I検索Dialog> searchAdapter_;
    std::unique_ptr<frm摘要選択> descriptions_;
    std::unique_ptr<I仕訳明細Row> rowAdapter_;

    forms::TextBox* id_ = nullptr;
    std::array<lumeno::SuperTB*, 4> boxes_{};
    std::array<fennick::ControlSPCheck*, 2> checks_{};
    forms::Label* dayLabel_ = nullptr;
    forms::TextBox* memo_ = nullptr;
    repeater::DataRepeater* lines_ = nullptr;
    std::array<forms::TextBox*, 2> totals_{};
    forms::Label* balance_ = nullptr;
    QWidget* totalsFrame_ = nullptr;
    std::array<QWidget*, 3> bars_{};
    std::array<garvent::ControlCmdButton*, 15> buttons_{};
    QWidget* monthPanel_ = nullptr;
    std::array<garvent::ControlCmdButton*, 12> months_{};
    QFrame* picture1_ = nullptr;
    forms::Label* status_ = nullptr;

    int16_t type_ = 0;
    int16_t journalType_ = 0;
    int32_t state_ = 0;
    int16_t shift_ = 0;
    bool running_ = false;
    bool fKey_ = false;
    bool firstShown_ = false;
    bool saveFailed_ = false;
    bool 明細入力あり_ = false;
    bool frm検索表示中_ = false;
    bool frm摘要選択表示中_ = false;
    QString keptNumber_;  // the number and name shown when 新規 was pressed
    QString keptName_;
    QString loadedNumber_;  // the number of the template being edited, read again after a failed save
};

// The registration-mode editor, opened from the template list; null while it is closed.
extern QPointer<frm自動仕訳伝票> gfrm自動仕訳伝票;
// The periodic-mode editor of the main menu; null while it is closed.
extern QPointer<frm自動仕訳伝票> gfrm定時仕訳;

// Shows the registration-mode editor (created when absent) for the operator.
frm自動仕訳伝票* open自動仕訳伝票(const SlipOperator& op);
// The main menu's 定時仕訳: asks whether this cycle's posting flags are to be cleared, clears them on
// Yes, then shows the periodic-mode editor (brought forward when it is open). Nothing opens when the
// flags cannot be cleared.
frm自動仕訳伝票* open定時仕訳(const SlipOperator& op);
