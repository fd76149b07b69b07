#pragma once

#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>

#include "client/import/M読込ファイル.h"
#include "runtime/forms/Form.h"

class QProgressBar;
class frmキャンセル;
namespace forms {
class Label;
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

// What the menu hands the screen: the operator's rights and number and the month locks.
struct データ読込権限 {
    bool 権限入力 = false;  // may import journals
    bool 権限管理 = false;  // may import sub-accounts
    int32_t 入力者ID = 0;
    std::array<int16_t, 15> 月ロック{};
};

// Reads a journal file (two layouts) or a sub-account file into the open company in two steps: a check
// that writes nothing, then, only after a clean check of the same kind and file, the import, after
// which the screen closes. Any change of the path returns to the idle state. A running import shows
// the progress window with キャンセル; キャンセル, 閉じる or closing the screen stop it after the line
// being read, and nothing is written.
class frmデータ読込 : public forms::Form {
public:
    explicit frmデータ読込(const データ読込権限& rights, QWidget* parent = nullptr);

    ravisco::ControlSPOption* kind() const { return kind_; }
    lumeno::SuperTB* path() const { return path_; }
    garvent::ControlCmdButton* button(int index) const { return buttons_[size_t(index)]; }
    forms::Label* lineNumber() const { return lineNo_; }
    forms::Label* lineText() const { return lineText_; }
    // 読込実行 is enabled only in the ready state.
    bool ready() const;

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    void setIdle();
    void browse();
    void check();
    void run();
    bool journalKind() const;
    // "" when the operator holds the right the chosen kind needs, else the refusal.
    QString refusal() const;
    void showLine(int32_t lineNo, const QString& text);
    // Labels that name a line are left only by a run that stopped there.
    void clearLine();
    void showProgress(int32_t lineNo);
    void openCancelWindow();
    void closeCancelWindow();

    データ読込権限 rights_;
    ravisco::ControlSPOption* kind_ = nullptr;
    lumeno::SuperTB* path_ = nullptr;
    std::array<garvent::ControlCmdButton*, 4> buttons_{};
    forms::Label* lineNo_ = nullptr;
    forms::Label* lineText_ = nullptr;
    QProgressBar* progress_ = nullptr;
    ファイル印 checked_;        // the file as its clean check saw it
    int32_t checkedLines_ = 0;  // its lines: the progress bar's maximum
    QPointer<frmキャンセル> cancelWindow_;
    bool running_ = false;
    bool cancelRequested_ = false;
    bool activated_ = false;
};
