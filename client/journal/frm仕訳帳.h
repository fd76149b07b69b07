#pragma once

#include <QPointer>
#include <array>
#include <memory>

#include "client/context/ui/Mプリンタ.h"
#include "client/engine/検索条件DataType.h"
#include "runtime/forms/Form.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Event.h"

namespace forms {
class Frame;
class Label;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}
namespace repeater {
class DataRepeater;
}
namespace report {
class LayoutCommand;
}
namespace ado {
class Recordset;
}
class CB仕訳帳;
class Report仕訳検索;
class Report帳面;
class frmCSV;
class frmプリンタの設定;

// Who opened the journal list, read by the list when it loads: 1 the slip search (journal mode:
// the lines of T_仕訳データ), 2 the trial-balance or ledger inquiry (ledger mode: the rows of
// T_帳面表示データ with a tick box each).
extern int16_t g仕訳帳呼出元;

// The journal list: the result of a report run in the mode g仕訳帳呼出元 gave it at load; a row
// opens its slip, ticked ledger rows are totalled, 再集計 asks the opener to run the report again
// (再表示) and reloads, プレビュー prints through the list's report, データ writes the rows as
// tab-separated text (CP932, CR LF, no heading) and shows them in the text viewer. Raises Out when
// it unloads.
class frm仕訳帳 : public forms::Form {
public:
    explicit frm仕訳帳(QWidget* parent = nullptr);
    ~frm仕訳帳() override;

    static constexpr int kPreview = 5;

    // The tick totals, shown in the tick-total labels.
    vb::Currency 借方金額() const { return 借方金額_; }
    void set借方金額(vb::Currency value);
    vb::Currency 貸方金額() const { return 貸方金額_; }
    void set貸方金額(vb::Currency value);
    // Copies condition record n (1 slip search, 2 ledger, 3 trial balance, 4 sub-account summary).
    void set仕訳帳条件データ(int16_t n);
    void setグループ名(const QString& name) { グループ名_ = name; }

    // The ledger rows rewritten into pages with carried-forward rows, once per load.
    QString sfRst帳面印刷データ設定();
    QString sfRst仕訳印刷データ設定();
    QString sfLabel表示();

    vb::Event<> Out;
    vb::Event<> 再表示;

    repeater::DataRepeater* rows() const { return rows_; }
    garvent::ControlCmdButton* button(int index) const { return buttons_[index]; }
    forms::Label* label(const QString& name) const;
    CB仕訳帳* business() const { return business_.get(); }
    // The report of the preview open now; nullptr when none is open.
    Report仕訳検索* journalReport() const { return journalReport_.lock().get(); }
    Report帳面* ledgerReport() const { return ledgerReport_.lock().get(); }
    frmCSV* viewer() const;
    frmプリンタの設定* printerDialog() const;
    const std::shared_ptr<ado::Recordset>& ledgerPrintData() const { return ledgerPrint_; }
    // The text file データ writes.
    QString dataFileName() const;

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    QString sfSetTag();
    bool journalMode() const { return mode_ == 1; }
    // Creates the business object and loads; false when the screen has to stop (closed, or a
    // failure shown).
    bool loadList();
    void clicked(int index);
    // Reads the print data for the command; false when there is nothing to print, the reading
    // failed (told) or the operator stopped it.
    bool preparePrint(const report::LayoutCommand& command);
    void preview();
    void writeData();
    void reload();
    void openPrinterDialog();
    QString rewriteLedger();

    std::unique_ptr<CB仕訳帳> business_;
    repeater::DataRepeater* rows_ = nullptr;
    forms::Label* heading_ = nullptr;
    forms::Frame* frame1_ = nullptr;
    forms::Frame* tickFrame_ = nullptr;
    std::array<garvent::ControlCmdButton*, 6> buttons_{};
    int16_t mode_ = 1;
    QString グループ名_;
    検索条件DataType 条件_;
    vb::Currency 借方金額_;
    vb::Currency 貸方金額_;
    プリンタ設定DataType printer_;
    bool printDataBuilt_ = false;
    bool activated_ = false;
    std::shared_ptr<ado::Recordset> journalPrint_;
    std::shared_ptr<ado::Recordset> ledgerPrint_;
    // A report lives as long as its preview: closing the preview lets its rows and pages go.
    std::weak_ptr<Report仕訳検索> journalReport_;
    std::weak_ptr<Report帳面> ledgerReport_;
    QPointer<frmCSV> viewer_;
    QPointer<frmプリンタの設定> printerDialog_;
};
