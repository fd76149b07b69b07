#pragma once

#include <array>
#include <memory>

#include "client/accounts/CB勘定科目の登録.h"
#include "runtime/forms/Form.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Event.h"

class CDisplay;
class frm検索;
namespace forms {
class ComboBox;
class FlexGrid;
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

// What the account screen asks of the subsystems that are not here yet: the printed account lists
// (without departments, or by department or group) and the rebuild of the opening-balance rows of
// every department and account when the screen closes in department mode.
class I勘定科目Services {
public:
    virtual ~I勘定科目Services() = default;
    virtual void open科目一覧(bool 無部門) = 0;
    virtual QString sfMake残高テーブル(int16_t mdbOrSql, const QString& path) = 0;
};

// The lists the main menu keeps for the open company: classifications (C科目分類データタイプ), tax
// categories (C税区分データタイプ) and main accounts (C主科目データタイプ).
struct 勘定科目Lists {
    vb::CollectionPtr 科目分類一覧;
    vb::CollectionPtr 税区分一覧;
    vb::CollectionPtr 主科目一覧;
};

// The chart-of-accounts screen: one main account at a time in number order with its sub-account
// rows, the account list beside it, and the command bar << < > >> 新規 編集 保存 中止 削除 検索 行追削
// 終了 (F1-F12) with its states (1 browsing, 2 editing, 3 adding, 6 no accounts), masks and locks.
// System accounts are not deleted; the cash account is edited only in its business kind and
// sub-accounts. The shell creates it with the logged-in operator's administration value.
class frm勘定科目の登録 : public forms::Form, public I勘定科目Host {
public:
    frm勘定科目の登録(int16_t 入力者権限管理, 勘定科目Lists lists, I勘定科目Services& services,
                      QWidget* parent = nullptr);
    ~frm勘定科目の登録() override;

    // I勘定科目Host
    int32_t Form状態() const override { return state_; }
    QString sfSetDataToFieldFromControl(IProxy& proxy, const QString& dataset) override;
    QString sfDatasetShow(const std::shared_ptr<ado::Recordset>& header, const QString& dataset) override;
    QString sfSet白紙() override;
    QString showList(const std::shared_ptr<ado::Recordset>& rows) override;
    void refreshRows() override;
    void focusAboveRows() override;

    QString sfSetTag();
    void updateButtons(const vb::Variant& lock = vb::Variant::missing());
    void lockTheControls(bool lock);
    QString FormControlInitUDTData();
    QString statusText() const;
    // The classification list's text of a name and its section: blanks after names of 2 to 10
    // characters so that the sections line up, 4 more after a name in parentheses.
    static QString classificationText(const QString& name, const QString& section);

    lumeno::SuperTB* box(int index) const { return boxes_[index]; }
    forms::ComboBox* combo(int index) const { return combos_[index]; }
    fennick::ControlSPCheck* check(int index) const { return checks_[index]; }
    garvent::ControlCmdButton* button(int index) const { return buttons_[index]; }
    garvent::ControlCmdButton* printButton() const { return print_; }
    forms::FlexGrid* list() const { return list_; }
    repeater::DataRepeater* rows() const { return rows_; }
    CB勘定科目の登録& business() const { return *business_; }

    vb::Event<> 終了;

protected:
    void formLoad() override;
    void formActivate() override;
    void formKeyDown(int16_t& keyCode, int16_t& shift) override;
    void queryUnload(int16_t& cancel, int16_t unloadMode) override;
    void formUnload(int16_t& cancel) override;
    void formResize() override;

private:
    void build();
    void buildCombos();
    void buildButtons();
    void setComboAndGrid();
    void navigateButtons(const QString& mask);
    void showStatus();
    void buttonClicked(int index);
    bool focusReaches(garvent::ControlCmdButton& button);
    void runCommand(int index);
    void navigate(const QString& kind);
    void newAccount();
    void editAccount();
    void save();
    bool saveChecksPass();
    void afterSave();
    void cancelEdit();
    void restorePage();
    void deleteAccount();
    void openSearch();
    void searchEnded(int32_t number);
    void rowCommand();
    void listClicked();
    void printClicked();
    void subAccountStep();
    void boxEntered(int index);
    void boxLeft(int index);
    void boxOut(int index, int16_t& key);
    void comboClicked(int index);
    void comboEntered(int index);
    void comboKey(int index, int16_t& key, int16_t shift);
    void classificationLeft();
    void rowsLoaded();
    bool nameRefused(const QString& name);
    bool warn(const QString& result, const QString& label = QString());
    bool rebuildCollections();
    void refreshListAndIndex();
    int32_t shownId() const;
    int32_t typedNumber() const;

    int16_t 入力者権限管理_;
    勘定科目Lists lists_;
    I勘定科目Services& services_;
    std::unique_ptr<CB勘定科目の登録> business_;
    std::unique_ptr<CDisplay> display_;
    std::unique_ptr<frm検索> search_;
    std::array<lumeno::SuperTB*, 7> boxes_{};
    std::array<forms::ComboBox*, 7> combos_{};
    std::array<fennick::ControlSPCheck*, 3> checks_{};
    std::array<garvent::ControlCmdButton*, 13> buttons_{};
    std::array<forms::TextBox*, 4> texts_{};
    garvent::ControlCmdButton* print_ = nullptr;
    forms::FlexGrid* list_ = nullptr;
    repeater::DataRepeater* rows_ = nullptr;
    forms::Label* status_ = nullptr;
    QWidget* rest_ = nullptr;
    int32_t state_ = 0;
    int16_t shift_ = 0;
    bool running_ = false;
    bool searching_ = false;
    bool 部分編集中_ = false;
    bool mシステム科目編集 = false;
    bool m科目変更あり = false;
    bool m初回表示済み = false;
    bool m戻り先有効 = false;
    QString m戻り先順番;
};
