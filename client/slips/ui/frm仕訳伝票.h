#pragma once

#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "client/slips/CB仕訳伝票.h"
#include "runtime/forms/Form.h"
#include "runtime/vb/Event.h"

class CDisplay;
class C伝票印刷;
class DR仕訳明細部門別;
class frm検索;
class frm摘要選択;
class QFrame;
class QMenu;
class QMenuBar;
namespace forms {
class ComboBox;
class Control;
class Label;
class TextBox;
}  // namespace forms
namespace fennick {
class ControlSPCheck;
}
namespace garvent {
class ControlCmdButton;
}
namespace hollin {
class ControlSakujyo;
}
namespace lumeno {
class SuperTB;
}
namespace sorvik {
class ControlHizuke;
}
namespace repeater {
class DataRepeater;
}
namespace ado {
class Recordset;
}

// The operator of the main menu as the slip screen sees it: who saves, the input and
// administration rights (held at 1 or more), and the check of a typed password against the
// operator's stored password.
struct SlipOperator {
    int32_t id = 0;
    QString name;
    int16_t 入力権限 = 0;
    int16_t 管理権限 = 0;
    std::function<bool(const QString&)> passwordMatches;
    // The month locks of the open company (期首, months 1-12, 決算月, 中間決算月; 1 locked).
    std::function<std::array<int16_t, 15>()> monthLocks;
};

// The template picker of the automatic journals: it lists the templates of a slip type and hands
// the chosen template's lines over as a recordset (gRst自動仕訳明細) through RstCopyDone.
class I自動仕訳実行 {
public:
    virtual ~I自動仕訳実行() = default;
    virtual void show(int16_t 伝票タイプ) = 0;
    virtual void bringToFront() = 0;
    vb::Event<const std::shared_ptr<ado::Recordset>&> RstCopyDone;
    vb::Event<> Unload;
};

// The journal-slip entry screen: one slip at a time, its header fields bound by their Tags, its
// lines in a repeater of journal line rows; the command bar << < > >> 新規 編集 保存 中止 削除 コピー
// 行挿削 仕訳 終了 (F1-F12) and 印刷, with its states (1 shown, 2 editing, 3 new, 4 deleted,
// 6 none), masks and locks. The same screen serves the receipt, payment and transfer entry windows
// and the windows of found slips.
class frm仕訳伝票 : public forms::Form, public I仕訳伝票Host {
public:
    // The template pickers the 仕訳 command creates (a new one for each press).
    using PickerFactory = std::function<std::unique_ptr<I自動仕訳実行>()>;

    explicit frm仕訳伝票(SlipOperator op, PickerFactory pickers = {}, QWidget* parent = nullptr);
    ~frm仕訳伝票() override;

    // The operator who works in the window and the template pickers of its 仕訳 command, in place of
    // those it was made with; read from its load on.
    void useOperator(SlipOperator op, PickerFactory pickers);

    // ---- The window's members ----
    void MyCaption(const QString& caption);
    int16_t 伝票タイプ() const { return type_; }
    void 伝票タイプ(int16_t type);
    const QString& Where句() const { return where_; }
    void Where句(const QString& where);
    bool 検索に使用 = false;
    bool 連続検索に使用 = false;
    void 仕訳タイプ(int16_t code);
    void setForm状態(int32_t state) { state_ = state; }
    QString GetTextBoxText() const;
    vb::Variant GetCtl日付() const;
    void updateButtons(const vb::Variant& lockArg = vb::Variant::missing());
    void navigateButtons(const QString& mask);
    void lockTheControls(bool lock);
    void 検索実行(const vb::Variant& 日付From, const vb::Variant& 日付To, const vb::Variant& IDFrom,
                  const vb::Variant& IDTo);
    QString sfRefresh(int32_t ID);
    // The continuous window reads T_仕訳ID again and shows its first slip; it closes when none is left.
    void 連続検索再読込();
    // Runs the command of a button as its click does.
    void cmdButton_Click(int index);

    // ---- I仕訳伝票Host ----
    int32_t Form状態() const override { return state_; }
    void set仕訳タイプ(int16_t listCode) override { 仕訳タイプ(listCode); }
    void set借方合計セット(vb::Currency total) override;
    void set貸方合計セット(vb::Currency total) override;
    void set合計セット(vb::Currency debit, vb::Currency credit) override;
    void setHeaderDate(const vb::Variant& date) override;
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
    forms::TextBox* Text1() const { return number_; }
    lumeno::SuperTB* SuperTB1() const { return department_; }
    forms::TextBox* txt部門名() const { return departmentName_; }
    forms::ComboBox* Combo1(int index) const { return combos_.at(size_t(index)); }
    sorvik::ControlHizuke* ControlHizuke1() const { return date_; }
    fennick::ControlSPCheck* ControlSPCheck1(int index) const { return checks_.at(size_t(index)); }
    hollin::ControlSakujyo* ControlSakujyo1() const { return deleted_; }
    repeater::DataRepeater* DataRepeater1() const { return lines_; }
    DR仕訳明細部門別* line() const;
    forms::TextBox* txt借方合計() const { return totals_[0]; }
    forms::TextBox* txt貸方合計() const { return totals_[1]; }
    forms::Label* Label貸借差額() const { return balance_; }
    forms::Label* Label伝票タイプ() const { return typeLabel_; }
    forms::TextBox* txt入力者() const { return operatorName_; }
    forms::Label* sbStatus() const { return status_; }
    CB仕訳伝票& business() const { return *business_; }
    frm摘要選択& descriptionPicker();
    bool 処理中() const { return running_; }
    C伝票印刷& printing() const { return *printing_; }
    QMenuBar* menuBar() const { return menuBar_; }
    QMenu* mnuMyPopup() const { return popup_; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formKeyDown(int16_t& keyCode, int16_t& shift) override;
    void queryUnload(int16_t& cancel, int16_t unloadMode) override;
    void formUnload(int16_t& cancel) override;
    void formResize() override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void walk(forms::Control* from, int16_t keyCode);
    void enableButton(int index, bool enabled);
    void build();
    void buildHeader();
    void buildFooter();
    void buildButtons();
    void buildMenus();
    void showHelp();
    void chooseColour();
    void copyColourToParts();
    QString sfSetTag();
    void fillTheLists();
    void fillDepartmentList();
    void setCashOrder();
    void firstDisplay();
    bool openFoundSlips();
    void rowsLoaded();
    void rebindLines();
    void showSavedLines();
    void updateStatus();
    void commonExit(int index);
    void fieldJump(int index);
    void runCommand(int index);
    void browse(bool forward);
    void last();
    void newSlip();
    void copySlip();
    void paste();
    void editSlip();
    void saveSlip();
    void cancelSlip();
    void deleteSlip();
    void deleteByAdministrator(int32_t number);
    void markDeleted();
    void lineCommand();
    void openTemplates();
    void closeScreen();
    // 印刷: false when the command ended at once (no common exit).
    bool print伝票();
    void 印刷条件設定();
    bool monthLocked() const;
    bool changeLocked() const;
    bool df仕訳タイプ日付一致() const;
    int16_t journalType() const;
    // What the file holds of a slip: the header with each of its lines, or the text of the failure
    // to read it.
    struct StoredSlip {
        std::vector<std::vector<vb::Variant>> rows;  // none when the header is not stored
        QString failure;
        bool operator==(const StoredSlip& other) const;
    };
    StoredSlip storedSlip(int32_t number) const;
    bool storedSlipUnchanged();
    void showTheSlipAsStored(int32_t number);
    void sf貸借一致表示();
    void dateChanged();
    void journalTypeClicked();
    void departmentChanged();
    void departmentKeyDown(int16_t& keyCode);
    void departmentListLeft();
    void changeLockDblClick(int index);
    void deletedMarkClicked();
    void searchEnded(int32_t ID, const QString& kind);
    void descriptionChosen(const QString& text);
    void templateLines(const std::shared_ptr<ado::Recordset>& rows);
    bool warn(const QString& result, const QString& title = QString());

    SlipOperator operator_;
    PickerFactory pickers_;
    std::unique_ptr<CB仕訳伝票> business_;
    std::unique_ptr<CDisplay> display_;
    std::unique_ptr<frm検索> search_;
    std::unique_ptr<I検索Dialog> searchAdapter_;
    std::unique_ptr<frm摘要選択> descriptions_;
    std::unique_ptr<I仕訳明細Row> rowAdapter_;
    std::unique_ptr<I自動仕訳実行> templates_;
    std::unique_ptr<C伝票印刷> printing_;
    bool templatesOpen_ = false;              // templates_ is shown and has not raised Unload
    std::shared_ptr<ado::Recordset> browse_;  // the found slips (T_仕訳ID) of the continuous window

    forms::Label* typeLabel_ = nullptr;
    forms::TextBox* typeBox_ = nullptr;
    forms::TextBox* number_ = nullptr;
    lumeno::SuperTB* department_ = nullptr;
    forms::TextBox* departmentName_ = nullptr;
    std::array<forms::ComboBox*, 2> combos_{};
    sorvik::ControlHizuke* date_ = nullptr;
    std::array<fennick::ControlSPCheck*, 2> checks_{};
    forms::ComboBox* periodicMark_ = nullptr;
    forms::Label* periodicLabel_ = nullptr;
    hollin::ControlSakujyo* deleted_ = nullptr;
    repeater::DataRepeater* lines_ = nullptr;
    std::array<forms::TextBox*, 2> totals_{};
    forms::Label* balance_ = nullptr;
    forms::TextBox* operatorName_ = nullptr;
    forms::TextBox* memo_ = nullptr;
    std::array<garvent::ControlCmdButton*, 14> buttons_{};
    forms::Label* status_ = nullptr;
    QFrame* picture1_ = nullptr;
    std::array<QWidget*, 3> bars_{};  // Frame2-4: the command bar
    QWidget* totalsFrame_ = nullptr;  // Frame5
    QMenuBar* menuBar_ = nullptr;
    QMenu* popup_ = nullptr;
    int menuHeight_ = 0;

    int16_t type_ = 0;
    QString where_;
    int32_t state_ = 0;
    int32_t previousState_ = 0;
    int16_t shift_ = 0;
    bool running_ = false;
    bool firstShown_ = false;
    bool fKey_ = false;
    bool 明細入力あり_ = false;
    bool frm検索表示中_ = false;
    bool frm摘要選択表示中_ = false;
    StoredSlip shownSnapshot_;   // the stored slip as it was when it was shown
    StoredSlip editedSnapshot_;  // the stored slip as it was when editing began
};

// The entry windows, one of each type at a time (the search windows are the slip search's).
extern QPointer<frm仕訳伝票> gfrm振替伝票;
extern QPointer<frm仕訳伝票> gfrm出金伝票;
extern QPointer<frm仕訳伝票> gfrm入金伝票;
// The lines of the last slip copied (コピー), pasted by 貼付; null until the first copy.
extern std::shared_ptr<ado::Recordset> gRst伝票一覧;

// Opens (or brings forward) the entry window of the slip type (1 入金伝票, 2 出金伝票, 3 振替伝票).
// A new window is the one made ahead when there is one (forms::takeFormMadeAhead), loaded now.
frm仕訳伝票* open仕訳伝票(int16_t 伝票タイプ, const SlipOperator& op,
                          const frm仕訳伝票::PickerFactory& pickers = {});
// Makes the entry windows' next window ahead once the program is idle: for the first opening after
// the program has started.
void makeSlipWindowAhead();
