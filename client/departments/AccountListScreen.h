#pragma once

#include <QPointer>
#include <array>
#include <memory>
#include <vector>

#include "client/context/ui/Mプリンタ.h"
#include "runtime/forms/Form.h"
#include "runtime/vb/Collection.h"

class Report主科目一覧;
class Report副科目一覧;
class frmプリンタの設定;
class frm検索;
namespace fennick {
class ControlSPCheck;
}
namespace forms {
class Frame;
class Label;
class ListBox;
}  // namespace forms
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
class RowSource;
}

// The main accounts an account-list screen offers: number, name and ID per row, in number order.
class MainAccountRows {
public:
    struct Row {
        int32_t id = 0;
        int32_t number = 0;
        QString name;
    };
    std::vector<Row> rows;
};

// What the two account-list screens share (company-wide and by department): option 1 prints the
// main-account list, option 2 the main accounts with their sub-accounts, chosen in the main list,
// by the number range or all at once; 印刷 prints without a dialog, プレビュー shows the preview,
// 設定 edits the printer settings of the screen's document, 閉じる closes (the close box never does).
//
// The range boxes select the main accounts from..to when one of them is left (9 and 3 become 3 to 9;
// one value alone selects that account); Space in a box opens the account picker, whose choice is
// written into the box. The reports are built anew on every print or preview.
class AccountListScreen : public forms::Form {
public:
    ~AccountListScreen() override;

    bool 目的() const { return 目的_; }
    virtual void set目的(bool value);
    QString sfSetTag();

    // The data of the chosen list: "" ready, "RecordSet is Empty" nothing to print, else a failure.
    virtual QString sfRst印刷データ設定() = 0;
    // The rows offered by the account picker: every main account in number order.
    QString sfSet主科目検索Col(vb::CollectionPtr& col);

    ravisco::ControlSPOption* option() const { return option_; }
    fennick::ControlSPCheck* allAccounts() const { return checks_[0]; }
    fennick::ControlSPCheck* balances() const { return checks_[1]; }
    forms::ListBox* list(int index) const { return lists_[index]; }
    lumeno::SuperTB* box(int index) const { return boxes_[index]; }
    garvent::ControlCmdButton* button(int index) const { return buttons_[index - 1]; }
    forms::Label* title() const { return title_; }
    Report主科目一覧* mainReport() const { return mainReport_.get(); }
    Report副科目一覧* subReport() const { return subReport_.get(); }
    frm検索* picker() const;
    frmプリンタの設定* printerDialog() const;

protected:
    AccountListScreen(const QString& name, const QString& caption, const QString& document, int width,
                      int shift, QWidget* parent);
    void formActivate() override;
    void queryUnload(int16_t& cancel, int16_t unloadMode) override;
    void formUnload(int16_t& cancel) override;

    virtual void optionChanged();
    virtual void mainListClicked();
    // Refusals before the printer is set up (option 2 without a choice).
    virtual bool refusedChoice();
    // Binds the built data to the report and sets the margins.
    virtual void bindMain(Report主科目一覧& report) = 0;
    virtual void bindSub(Report副科目一覧& report) = 0;

    // Fills the main list (number, blank, name; item data the number) and keeps the rows for lookups.
    void fillMainList(MainAccountRows accounts);
    const MainAccountRows& shownAccounts() const { return accounts_; }
    // Whether the picker starts in its name field.
    bool pickerNameFirst_ = true;
    void normalise();
    void selectRange();
    void writeRangeFromSelection();
    // The main account's ID behind the list entry's number, 0 when there is none.
    int32_t mainIdOf(int32_t number) const;
    const プリンタ設定DataType& printerSettings() const { return printer_; }

    forms::Frame* frame(int index) const { return frames_[index]; }

private:
    void build(int shift);
    void command(int index);
    void print(bool preview);
    void openPicker(int index);
    void pickerClosed(int32_t id);
    void openPrinterDialog();
    void boxOut(int index, int16_t key);
    void listKeyDown(int index, int16_t& key);

    const QString document_;
    bool 目的_ = false;
    bool 検索中_ = false;
    bool 検索終了_ = false;
    int 検索元Index_ = 0;
    bool プリンタ設定中_ = false;
    プリンタ設定DataType printer_;
    bool printerNoted_ = false;
    forms::Label* title_ = nullptr;
    std::array<forms::Frame*, 4> frames_{};
    ravisco::ControlSPOption* option_ = nullptr;
    std::array<fennick::ControlSPCheck*, 2> checks_{};
    std::array<garvent::ControlCmdButton*, 4> buttons_{};
    std::array<forms::ListBox*, 2> lists_{};
    std::array<lumeno::SuperTB*, 4> boxes_{};
    std::shared_ptr<Report主科目一覧> mainReport_;
    std::shared_ptr<Report副科目一覧> subReport_;
    QPointer<frm検索> picker_;
    QPointer<frmプリンタの設定> printerDialog_;
    MainAccountRows accounts_;
};
