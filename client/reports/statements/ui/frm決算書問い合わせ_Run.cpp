// The button bar of the statement screen: the statement run, its appropriation step and its
// continuation, the print, the printer settings and the save and undo buttons of the other tabs.
#include <QPlainTextEdit>
#include <QProgressBar>

#include "client/context/M関数_会社.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/I進捗.h"
#include "client/engine/trialbalance/試算表Globals.h"
#include "client/engine/検索条件DataType.h"
#include "client/reports/C部門グループツリー.h"
#include "client/reports/statements/ui/Report決算書.h"
#include "client/reports/statements/ui/frm決算書問い合わせ.h"
#include "client/reports/statements/利益処分合計.h"
#include "client/reports/statements/決算書会社情報.h"
#include "client/reports/statements/決算書印刷データ.h"
#include "client/reports/statements/決算書報告式.h"
#include "client/reports/statements/決算書日付.h"
#include "client/reports/statements/決算書条件.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "controls/supertb/SuperTBEnums.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/SSTab.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/TreeView.h"
#include "runtime/report/PrinterSetup.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

void showBox(const QString& text) { forms::msgBox(text, forms::mb::OKOnly); }

// The engine's steps on the screen's bar; the copy of the result rows shows no window of its own.
class BarProgress : public I進捗 {
public:
    explicit BarProgress(QProgressBar* bar) : bar_(bar) {}
    // The engine passes an absolute step here, to be read against the maximum of 6 that
    // runStatements gives the bar.
    void SetValue(int32_t step) override { bar_->setValue(step); }
    void copyStarted(std::function<int32_t()>) override {}
    bool copyProgress(int32_t) override { return true; }
    void copyEnded() override {}

private:
    QProgressBar* bar_;
};

}  // namespace

// Cases that end in break fall through to the reset of the progress bar. The run, its continuation
// and the end of a run return directly because they look after the bar themselves.
void frm決算書問い合わせ::buttonClicked(int index) {
    switch (index) {
        case 0:
            Set注記();
            break;
        case 1:
            return runStatements();
        case 2:
            // The saved text is looked up with operator[], so a note with nothing saved yields an
            // empty string and its box is cleared.
            for (const auto& [no, box] : notes_) box->setPlainText(m注記[no]);
            break;
        case 3:
            forms::setMousePointer(forms::pointer::Hourglass);
            unload();
            return;
        case 4:
            // While a run waits on the appropriation tab, saving the proposal is also the signal
            // to go on. The save comes first because continueRun adds rows read back from the
            // stored proposal.
            Set利益処分();
            if (m利益処分入力中) return continueRun();
            break;
        case 5:
            // During a run, undo abandons the run and leaves the typed lines as they are. With no
            // run, the names and amounts go back to the copy held in m利益処分.
            if (m表示中) return endRun(true);
            for (int n = 0; n < k利益処分入力行数; ++n) {
                nameBox(n)->Text(m利益処分[n][0]);
                amountBox(n)->Text(m利益処分[n][1]);
            }
            break;
        case 6:
            return openPrinterSettings();
        case 7:
            if (const QString failed =
                    sf会社情報登録(company_[0]->text(), company_[1]->text(), company_[2]->text());
                !failed.isEmpty())
                showBox(failed + QStringLiteral(" | sf会社情報登録の呼び出しでエラー"));
            break;
    }
    progress_->setValue(0);
}

// The document's own settings; a document without a printer refuses.
bool frm決算書問い合わせ::readPrinterSettings() {
    // A failure to read the settings keeps its own message. The missing printer name is tested
    // after a successful read, since otherwise m印刷設定 says nothing reliable about it.
    QString failed = sfGetFrontEndプリンタ設定(k文書名, m印刷設定);
    if (failed.isEmpty() && m印刷設定.プリンタ名.isEmpty()) failed = report::kNoPrinterText;
    if (failed.isEmpty()) return true;
    showBox(failed);
    return false;
}

// Collects the conditions, lets the engine fill the result table, then lays it out and prints.
// m表示中 is set before the work starts and cleared on the exits that leave no report open. The exit
// to the appropriation tab keeps it set, because continueRun or endRun finishes that run.
void frm決算書問い合わせ::runStatements() {
    if (!readPrinterSettings()) return;
    // A second press while a report is open brings that report back instead of calculating again.
    // While the run is still waiting for the proposal, the press does nothing if no earlier report
    // exists.
    if (m表示中) {
        if (report_) report_->show();
        return;
    }
    forms::setMousePointer(forms::pointer::Hourglass);
    m表示中 = true;
    決算書画面条件 screen;
    screen.集計対象 = options_[0]->Value();
    screen.税処理 = options_[1]->Value();
    screen.決算選択 = options_[5]->Value();
    screen.部門から = departmentBoxes_[0]->Text();
    screen.部門まで = departmentBoxes_[1]->Text();
    // Without a selected node both the key and the group IDs keep their initial values. The IDs
    // are repacked as a variant array because the condition field is a variant.
    if (const forms::TreeNode* node = tree部_->選択ノード()) {
        screen.ノードキー = node->key();
        if (const auto& ids = tree部_->選択グループID()) {
            std::vector<vb::Variant> values(ids->begin(), ids->end());
            screen.選択グループID = vb::Variant(vb::Array::of(values));
        }
    }
    if (!sf決算書条件チェック(screen, udt決算書条件)) {
        forms::setMousePointer(forms::pointer::Default);
        showBox(QStringLiteral("条件設定に不備があります"));
        m表示中 = false;
        return;
    }
    // Set after the check, which takes the same global conditions as its second argument.
    udt決算書条件.出力種別 = 7;
    business_->条件データ(6);
    business_->集計範囲の選択 = 1;
    progress_->setMaximum(6);
    BarProgress bar(progress_);
    // The engine gets a pointer to a local object, so it must be taken back right after the
    // calculation, before bar goes out of scope.
    business_->setProgressBar(&bar);
    const QString result = business_->sfデータ作成();
    business_->setProgressBar(nullptr);
    forms::setMousePointer(forms::pointer::Default);
    // Clearing m表示中 lets the user start again. The empty case is searched for inside the text
    // because callers may have added their own parts to it, while a cancel is compared whole and
    // ends without a message.
    if (!result.isEmpty()) {
        m表示中 = false;
        // No data (the engine's chain carries it when its copy step found nothing): the screen stays
        // open with everything typed on it.
        if (result.contains(CB伝票検索::kEmpty))
            showBox(QStringLiteral("対象データはありません"));
        else if (result != CB伝票検索::kCancel)
            showBox(result);
        progress_->setValue(0);
        return;
    }
    if (options_[0]->Value() == 1 && options_[4]->Value() == 1) {
        tabs_->setCurrentIndex(2);
        frame1_->hide();
        m利益処分入力中 = true;
        setLine13(vb::CStr(vb::Variant(g主科目40007残高)), true);
        return;
    }
    forms::setMousePointer(forms::pointer::Hourglass);
    if (書式_ == 1)
        if (const QString failed = sf報告式(options_[6]->Value()); !failed.isEmpty()) showBox(failed);
    // Notes are written after the report-form rewrite because that rewrite inserts rows, and these
    // must carry the same notes as the other rows of their statement.
    if (options_[0]->Value() == 1 && options_[3]->Value() == 1)
        if (const QString failed = sf注記(); !failed.isEmpty()) {
            forms::setMousePointer(forms::pointer::Default);
            showBox(failed);
            m表示中 = false;
            progress_->setValue(0);
            return;
        }
    const QString printed = sf印刷();
    forms::setMousePointer(forms::pointer::Default);
    if (!printed.isEmpty()) showBox(printed);
    // An empty result can also mean that there was nothing to print. The flag therefore stays set
    // just when a report is really on screen, and closing that report clears it.
    if (!printed.isEmpty() || !reportShown_) m表示中 = false;
    progress_->setValue(0);
}

void frm決算書問い合わせ::continueRun() {
    const auto fail = [this](const QString& text) {
        showBox(text);
        endRun(false);
    };
    if (書式_ == 1)
        if (const QString failed = sf報告式(options_[6]->Value()); !failed.isEmpty()) return fail(failed);
    if (const QString failed = sf利益処分行追加(); !failed.isEmpty()) return fail(failed);
    if (options_[3]->Value() == 1)
        if (const QString failed = sf注記(); !failed.isEmpty()) return fail(failed);
    m利益処分入力中 = false;
    frame1_->show();
    const QString printed = sf印刷();
    if (!printed.isEmpty()) showBox(printed);
    if (!printed.isEmpty() || !reportShown_) m表示中 = false;
    progress_->setValue(0);
}

void frm決算書問い合わせ::endRun(bool backToUndecided) {
    m表示中 = false;
    m利益処分入力中 = false;
    frame1_->show();
    if (backToUndecided) setLine13(k未確定, false);
    progress_->setValue(0);
}

// Builds the print set and opens a new report on it. An empty return does not prove that a report
// was shown, so callers read reportShown_ as well.
QString frm決算書問い合わせ::sf印刷() {
    reportShown_ = false;
    return vb::trap(QStringLiteral("sf印刷 "), [&] {
        sf副科目名消去();
        const QString built = sfRst決算書印刷データ設定(rst決算書_);
        // The message is given here and an empty string returned, so that the caller does not
        // report the same thing as an error.
        if (built == CB伝票検索::kEmpty) {
            showBox(QStringLiteral("データがありません"));
            return QString();
        }
        if (!built.isEmpty()) return built + QStringLiteral(" | sfRst決算書印刷データ設定の呼び出しでエラー");
        // The set stays null when the company data are not a data file; that case ends quietly.
        if (!rst決算書_ || (rst決算書_->bof() && rst決算書_->eof())) return QString();
        // The old report's close handler is removed before it is hidden, so that its closing
        // cannot clear m表示中 for the run now being printed.
        if (report_) {
            report_->Rclose.disconnectAll();
            report_->hide();
        }
        report_ = std::make_shared<Report決算書>();
        report_->set会社名(g決算書会社名);
        report_->set自(df表紙日付(QStringLiteral("自 "), vb::toQDate(g会社.会計期間開始日)));
        report_->set至(df表紙日付(QStringLiteral("至 "), vb::toQDate(g会社.会計期間終了日)));
        report_->set期(QStringLiteral("第 %1 期").arg(g会社.決算期));
        report_->set住所1(g決算書住所1);
        report_->set住所2(g決算書住所2);
        report_->set税(options_[1]->Value() == 1 ? QStringLiteral("税抜") : QStringLiteral("税込"));
        report_->Rclose.connect([this] { m表示中 = false; });
        report_->setDataSource(*rst決算書_);
        report_->setPrinterSetup(report::PrinterSetup{m印刷設定.プリンタ名, m印刷設定.サイズ,
                                                      m印刷設定.印刷の向き, m印刷設定.給紙方法,
                                                      m印刷設定.Topマージン, m印刷設定.Leftマージン,
                                                      m印刷設定.Bottomマージン, m印刷設定.Rightマージン});
        report_->topMargin = m印刷設定.Topマージン;
        report_->leftMargin = m印刷設定.Leftマージン;
        report_->bottomMargin = m印刷設定.Bottomマージン;
        report_->rightMargin = m印刷設定.Rightマージン;
        report_->refresh();
        report_->show();
        reportShown_ = true;
        return QString();
    });
}

void frm決算書問い合わせ::openPrinterSettings() {
    // One settings window at a time: the flag is raised before the window is created and lowered
    // by its Out event.
    if (m印刷設定中) return;
    m印刷設定中 = true;
    printerSettings_ = new frmプリンタの設定;
    printerSettings_->setDestroyOnUnload(true);
    printerSettings_->setCaption(QStringLiteral("決算書印刷設定"));
    printerSettings_->set伝票名(k文書名);
    printerSettings_->Out.connect([this] { m印刷設定中 = false; });
    printerSettings_->showForm();
}
