#pragma once

#include <QPointer>
#include <array>
#include <memory>

#include "runtime/forms/Form.h"

namespace forms {
class Frame;
class Label;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}
namespace ravisco {
class ControlSPOption;
}
class Report仕訳日記帳;
class frmプリンタの設定;

// The journal daybook screen: twelve month buttons from the fiscal-year start (today's month
// chosen), プレビュー showing the daybook of the chosen month, 設定 editing the printer settings
// of the document "仕訳帳" (stored in its row of T_印刷の設定, with which the daybook prints; the
// program's other printing is not touched), 閉じる.
class frm仕訳帳印刷 : public forms::Form {
public:
    explicit frm仕訳帳印刷(QWidget* parent = nullptr);
    ~frm仕訳帳印刷() override;

    static inline const QString k文書名 = QStringLiteral("仕訳帳");

    // Builds the month's data and shows the report; the messages are the screen's own.
    void sfプレビュー();
    garvent::ControlCmdButton* monthButton(int i) const { return months_[i]; }
    garvent::ControlCmdButton* commandButton(int i) const { return commands_[i]; }
    forms::Label* selectedLabel() const { return selected_; }
    // The report of the preview open now; nullptr when none is open.
    Report仕訳日記帳* report() const { return report_.lock().get(); }
    frmプリンタの設定* printerDialog() const;

protected:
    void formLoad() override;
    void formActivate() override;

private:
    void build();
    void Set月();
    void monthClicked(int i);
    void commandClicked(int i);
    // The index of the chosen month's button, -1 when none is chosen.
    int chosenMonth() const;

    std::array<garvent::ControlCmdButton*, 12> months_{};
    std::array<garvent::ControlCmdButton*, 3> commands_{};
    forms::Frame* frame_ = nullptr;
    ravisco::ControlSPOption* option_ = nullptr;
    forms::Label* title_ = nullptr;
    forms::Label* selected_ = nullptr;
    std::weak_ptr<Report仕訳日記帳> report_;
    QPointer<frmプリンタの設定> printerDialog_;
};
