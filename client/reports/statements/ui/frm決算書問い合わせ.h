#pragma once

#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "client/context/ui/Mプリンタ.h"
#include "client/reports/statements/決算書注記利益処分.h"
#include "runtime/forms/Form.h"
#include "runtime/vb/Variant.h"

class CB伝票検索;
class QPlainTextEdit;
class QProgressBar;
class Report決算書;
class frmプリンタの設定;
namespace ado {
class Recordset;
}
namespace forms {
class ComboBox;
class Frame;
class Label;
class ListBox;
class SSTab;
class TextBox;
class TreeView;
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

// The financial-statements screen: conditions (whole company, a department range or a group; tax;
// annual or interim; notes; appropriation; the memo line of the period's profit), the notes of each
// statement, the appropriation proposal with its running totals and the company details printed on
// the statements. 表示 runs the statements (report engine kind 7), stops on the appropriation tab
// when the proposal is asked for, lays the statements out in report form and shows Report決算書
// with the document "決算書印刷"'s own printer settings. Open it with showForm().
class C部門グループツリー;

class frm決算書問い合わせ : public forms::Form {
public:
    explicit frm決算書問い合わせ(QWidget* parent = nullptr);
    ~frm決算書問い合わせ() override;

    static inline const QString k文書名 = QStringLiteral("決算書印刷");

    int16_t 書式() const { return 書式_; }
    void 書式(int16_t value) { 書式_ = value; }

    // For the tests: the controls by their form names and the run's state.
    forms::SSTab* tabs() const { return tabs_; }
    ravisco::ControlSPOption* option(int i) const { return options_[i]; }
    lumeno::SuperTB* departmentBox(int i) const { return departmentBoxes_[i]; }
    forms::ComboBox* picker(int i) const { return pickers_[i]; }
    lumeno::SuperTB* nameBox(int i) const { return names_[i]; }
    lumeno::SuperTB* amountBox(int i) const { return amounts_[i]; }
    QPlainTextEdit* noteBox(int no) const { return notes_.at(no); }
    forms::TextBox* companyBox(int i) const { return company_[i]; }
    garvent::ControlCmdButton* button(int i) const { return buttons_[i]; }
    forms::Frame* commandFrame() const { return frame1_; }
    bool 表示中() const { return m表示中; }
    bool 利益処分入力中() const { return m利益処分入力中; }
    Report決算書* report() const { return report_.get(); }

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    void buildConditions(QWidget* page);
    void buildNotes(QWidget* page);
    void buildAppropriation(QWidget* page);
    void buildCommands();
    QString sfSetTag();
    void FormControlInit();
    void optionChanged(int index);
    void departmentChanged(int i);
    void openPicker(int i);
    void closePicker(int i);
    void tabClicked();
    void recomputeTotals();
    std::array<QString, k利益処分行数> amountTexts() const;
    void setLine13(const QString& text, bool amount);
    void Get注記();
    void Get利益処分();
    void Set注記();
    void Set利益処分();

    // Buttons and the run (frm決算書問い合わせ_Run.cpp).
    void buttonClicked(int index);
    void runStatements();
    void continueRun();
    void endRun(bool backToUndecided);
    bool readPrinterSettings();
    QString sf印刷();
    void openPrinterSettings();

    std::unique_ptr<CB伝票検索> business_;
    std::shared_ptr<Report決算書> report_;
    std::shared_ptr<ado::Recordset> rst決算書_;
    QPointer<frmプリンタの設定> printerSettings_;
    プリンタ設定DataType m印刷設定;
    利益処分控え m利益処分;
    std::map<int, QString> m注記;
    int16_t 書式_ = 0;
    bool m表示中 = false;
    bool m利益処分入力中 = false;
    bool m印刷設定中 = false;
    bool m初回済 = false;
    bool recomputing_ = false;
    bool reportShown_ = false;  // the last print showed the report

    forms::SSTab* tabs_ = nullptr;
    std::array<ravisco::ControlSPOption*, 7> options_{};
    std::array<lumeno::SuperTB*, 2> departmentBoxes_{};
    std::array<forms::Label*, 2> departmentNames_{};
    std::array<forms::ListBox*, 2> departmentLists_{};
    std::array<forms::ComboBox*, 2> pickers_{};
    forms::Label* labelKara_ = nullptr;
    std::unique_ptr<C部門グループツリー> tree部_;
    std::map<int, QPlainTextEdit*> notes_;
    std::array<lumeno::SuperTB*, k利益処分入力行数> names_{};
    std::array<lumeno::SuperTB*, k利益処分行数> amounts_{};
    std::vector<QWidget*> appropriationParts_;
    std::array<forms::TextBox*, 3> company_{};
    std::array<garvent::ControlCmdButton*, 8> buttons_{};
    forms::Frame* frame1_ = nullptr;
    QProgressBar* progress_ = nullptr;
};
