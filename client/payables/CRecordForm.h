#pragma once

#include <QString>
#include <array>
#include <optional>

#include "runtime/forms/Form.h"
#include "runtime/vb/Variant.h"

namespace forms {
class CommandButton;
class Label;
}  // namespace forms
namespace lumeno {
class SuperTB;
}

// What the record-form pattern asks of a screen's business class. Every operation returns a result
// string; "Recordset is Empty" says that no row was found.
class IRecordBusiness {
public:
    virtual ~IRecordBusiness() = default;
    // "先頭", "前", "次", "最後" or "GoToZero" from the number given.
    virtual QString show(const QString& word, const vb::Variant& number) = 0;
    virtual QString blank(vb::Variant& next) = 0;
    // "新規" inserts, "編集" updates.
    virtual QString save(const QString& mode) = 0;
    virtual QString undo() = 0;
    virtual QString refreshNumbers() = 0;
    // 0 when the last load found nothing.
    virtual int32_t recordCount() const = 0;
    // Whether the record with this ID is still stored; a failing query is a failure, not "gone".
    virtual QString exists(const vb::Variant& id, bool& stored) = 0;
};

// The master screens of the payables data: one record at a time in Tag-bound controls, a screen
// state Form状態 (0 load failed, 1 browsing, 2 editing, 3 adding, 4 marked deleted, 5 change-locked,
// 6 no record), the command bar cmdButton (<< < > >> 新規 編集 保存 中止 削除 検索 行追削 - 終了)
// enabled by a mask per state, the input controls locked outside editing, and the state named in the
// status line. A screen gives its settings and business class and fills the hooks.
class CRecordForm : public forms::Form {
public:
    struct Settings {
        QString editMask;         // the buttons of states 2 and 3
        QString emptyText;        // the status text of state 6
        QString closeTitle;       // title of the refusal to close while editing
        QString deletedQuestion;  // asked when the record edited was deleted elsewhere
        QString table;            // the table and its ID column, for the existence test
        QString idColumn;
    };

    CRecordForm(Settings settings, QWidget* parent = nullptr);

    int32_t Form状態() const { return state_; }
    void setForm状態(int32_t state) { state_ = state; }

    void lockTheControls(bool locked);
    void navigateButtons(const QString& mask);
    // The mask and the lock of the current state; in state 1 the controls are locked or unlocked only
    // when `lock` is given.
    void updateButtons(std::optional<bool> lock = std::nullopt);
    void showFormState();
    void cmdButton_Click(int index);

    forms::CommandButton* cmdButton(int index) const { return buttons_[index]; }
    forms::Label* sbStatus() const { return status_; }
    QWidget* picture1() const { return picture_; }

protected:
    // The command bar, status line and focus box, then the number field the commands read and write.
    void buildPattern(lumeno::SuperTB* numberField);
    virtual IRecordBusiness& business() = 0;
    // The ID of the record shown (its hidden ID field).
    virtual vb::Variant currentID() = 0;

    // Hooks of the commands.
    virtual void setDefaults() {}
    // False keeps the record out of editing.
    virtual bool beforeEdit() { return true; }
    // After 中止 has shown the record again (wasAdding: it came from state 3).
    virtual void afterCancel(bool wasAdding) {}
    // A non-empty text stops the save and is shown.
    virtual QString checkBeforeSave() { return {}; }
    // 削除: by default asks the delete question and, on Yes, runs deleteRecord.
    virtual void deleteCommand();
    virtual void deleteRecord() {}
    virtual void search() {}
    virtual void rows() {}
    // Called after a business-class failure the pattern would show; true when the screen handled it.
    virtual bool handleFailure(const QString& failure) { return false; }

    void formActivate() override;
    void queryUnload(int16_t& cancel, int16_t unloadMode) override;

    lumeno::SuperTB* numberField() const { return number_; }
    // True while a record command runs.
    bool busy() const { return busy_; }

private:
    bool runCommand(int index);
    bool showFailure(const QString& failure);
    bool saveCommand();
    bool newCommand();
    void cancelCommand();
    void move(const QString& word, const QString& emptyMessage);

    Settings settings_;
    int32_t state_ = 0;
    bool busy_ = false;
    bool activated_ = false;
    std::array<forms::CommandButton*, 13> buttons_{};
    forms::Label* status_ = nullptr;
    QWidget* picture_ = nullptr;
    lumeno::SuperTB* number_ = nullptr;
};
