/*
 * Takes a slip print from the search to the preview window. The printer settings must be read into
 * settings_ first, since run does not load them; run then searches, fills pages_ and lines_, and
 * gives pages_ to a new report. printing_ bars a second run and outlasts run itself: once the
 * preview is shown, it stays set until the report's Rclose fires.
 */
#include "client/slips/ui/C伝票印刷.h"

#include "client/slips/ui/Report仕訳伝票.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/report/PrinterSetup.h"
#include "runtime/vb/Error.h"

namespace {
// Matched as a whole against the result strings, so a differing text would be shown as an ordinary
// error instead of kNone.
const QString kEmpty = QStringLiteral("RecordSet is Empty");
const QString kNone = QStringLiteral("対象データはありません");
}  // namespace

C伝票印刷::C伝票印刷() = default;

C伝票印刷::~C伝票印刷() {
    // The report is shared through ReportDenpyou and may outlive this object, which its Rclose
    // handler captures.
    if (report_) report_->Rclose.disconnectAll();
}

QString C伝票印刷::sfプリンタ設定() {
    if (const QString r = sfGetFrontEndプリンタ設定(k文書名, settings_); !r.isEmpty()) return r;
    if (settings_.プリンタ名.isEmpty()) return report::kNoPrinterText;
    return QString();
}

C伝票印刷::Outcome C伝票印刷::run(const std::function<QString()>& search) {
    if (printing_) return Outcome::Ended;
    const bool onePerSheet =
        forms::msgBox(QStringLiteral("紙1枚に1伝票づつ印刷しますか"), forms::mb::YesNo) == forms::answer::Yes;
    forms::setMousePointer(forms::pointer::Hourglass);
    printing_ = true;
    const QString result = search();
    forms::setMousePointer(forms::pointer::Default);
    // Clears printing_, without which the next run would return at once; an empty message, as for
    // "Cancel", shows no box.
    auto fail = [this](const QString& message) {
        if (!message.isEmpty()) forms::msgBox(message, forms::mb::OKOnly);
        printing_ = false;
        return Outcome::Failed;
    };
    if (result == kEmpty) return fail(kNone);
    if (result == QStringLiteral("Cancel")) return fail(QString());
    if (!result.isEmpty()) return fail(result);
    if (const QString r = sf伝票連続印刷データ取得(); !r.isEmpty())
        return fail(r + QStringLiteral(" | enumCmdButton伝票印刷 でエラー"));
    const QString r = sfRst伝票印刷データ設定(pages_, lines_);
    if (r == kEmpty) return fail(kNone);
    // This error is shown but does not end the run: whether pages_ holds rows decides that below.
    if (!r.isEmpty())
        forms::msgBox(r + QStringLiteral(" | ControlCmdButton1_Click sfRst印刷データ設定の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    if (!pages_ || dfIsEmptyRst(vb::Variant(pages_))) {
        printing_ = false;
        return Outcome::Ended;
    }
    try {
        showPreview(onePerSheet);
    } catch (const vb::Error& e) {
        // A layout the document's paper cannot hold, or a printer the system does not have.
        return fail(e.description());
    }
    return Outcome::Ended;
}

void C伝票印刷::showPreview(bool onePerSheet) {
    // A late close of the previous report must not clear printing_ for the new run.
    if (report_) report_->Rclose.disconnectAll();
    report_ = std::make_shared<Report仕訳伝票>();
    report_->Rclose.connect([this] { printing_ = false; });
    report_->setPrinterSetup(report::PrinterSetup{
        settings_.プリンタ名, settings_.サイズ, settings_.印刷の向き, settings_.給紙方法,
        settings_.Topマージン, settings_.Leftマージン, settings_.Bottomマージン, settings_.Rightマージン});
    report_->topMargin = settings_.Topマージン;
    report_->leftMargin = settings_.Leftマージン;
    report_->bottomMargin = settings_.Bottomマージン;
    report_->rightMargin = settings_.Rightマージン;
    report_->Page1(onePerSheet);
    report_->setDataSource(*pages_);
    report_->refresh();
    report_->show();
}
