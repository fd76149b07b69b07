#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "runtime/forms/Form.h"
#include "runtime/vb/Event.h"

class IProxy;
namespace ado {
class Recordset;
}
namespace forms {
class DataGrid;
class Frame;
class Label;
class TextBox;
}  // namespace forms
namespace lumeno {
class SuperTB;
}
namespace ravisco {
class ControlSPOption;
}
namespace sorvik {
class ControlHizuke;
}
namespace garvent {
class ControlCmdButton;
}

// What the company choice screen needs of the application shell.
struct CompanyChoiceHost {
    QString programFolder;
    // gLoginCancel: true while no company can be used (the list is empty, a login was cancelled, or
    // the company in use was deleted); キャンセル then ends the program.
    bool* loginCancel = nullptr;
    // The name and password of the operator logged in, for a check against a company file; false
    // when the operator gave none (the shell asks for the password, or answers from the new login
    // that ログイン要求 made).
    std::function<bool(QString& name, QString& password)> credentials;
    // Writes the record of the company in use into its row of the registry, before another company
    // takes its place in gDataBase: what was chosen for it in this run is kept.
    std::function<void()> keepCurrent;
};

// The company choice screen: the companies of the data-source registry in a DataGrid (by name,
// the latest 決算期 first), 選択 to open the current one after the operator check, 新規作成 for the
// four-step wizard (a new file from the template, or an existing file registered), 削除 (for an
// operator with the administration right in that company) and キャンセル.
class frm会社選択 : public forms::Form {
public:
    frm会社選択(CompanyChoiceHost host, QWidget* parent = nullptr);
    ~frm会社選択() override;

    void setDBType(const QString& type) { dbType_ = type; }
    int 新規作成状態() const { return state_; }

    forms::DataGrid* grid() const { return grid_; }
    garvent::ControlCmdButton* button(int index) const { return buttons_[index]; }
    lumeno::SuperTB* wizardBox(int index) const { return wizardBoxes_[index]; }
    sorvik::ControlHizuke* wizardDate() const { return wizardDate_; }
    ravisco::ControlSPOption* wizardOption(int index) const { return wizardOptions_[index]; }
    forms::TextBox* fileNameBox() const { return fileName_; }
    forms::Label* newFileLabel() const { return newFile_; }
    std::shared_ptr<ado::Recordset> list() const;

    // The company was opened: gDataBase holds it; the shell starts the main menu for it.
    vb::Event<> 会社を開いた;
    // The chosen company has no connection string: the shell shows the data-source dialog.
    vb::Event<> データソース指定;
    // The operator asked to log in again (after a refused check); 選択 then repeats the check.
    vb::Event<> ログイン要求;
    // キャンセル while no company can be used: the program ends.
    vb::Event<> プログラム終了;
    // Raised as the screen closes, whichever way; the argument is true when キャンセル ends the
    // program. The shell carries on from here (the main menu for the company in gDataBase, its
    // start-up again while no company can be used, or the notice to restart).
    vb::Event<bool> 閉じた;

protected:
    void formLoad() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    void connectKeys();
    bool refreshList();
    void selectCurrentRow();
    void choose();
    void deleteCompany();
    void cancel();
    void wizardClicked();
    void showPanel(int panel);
    void registerExisting();
    void createNew();
    void finishWizard();
    bool checked(int16_t mdbOrSql, const QString& path, bool administrator);

    CompanyChoiceHost host_;
    QString dbType_ = QStringLiteral("経理");
    std::shared_ptr<IProxy> proxy_;
    bool datasetCreated_ = false;
    int state_ = 0;
    bool quitting_ = false;
    forms::DataGrid* grid_ = nullptr;
    std::array<garvent::ControlCmdButton*, 5> buttons_{};
    std::array<forms::Frame*, 4> frames_{};
    std::array<lumeno::SuperTB*, 2> wizardBoxes_{};
    std::array<ravisco::ControlSPOption*, 2> wizardOptions_{};
    sorvik::ControlHizuke* wizardDate_ = nullptr;
    forms::TextBox* fileName_ = nullptr;
    forms::Label* newFile_ = nullptr;
};
