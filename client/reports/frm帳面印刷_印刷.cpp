// The ledger print run: the engine's ledgers laid out in pages account by account, then printed one
// account a print job (department by department when the run has several) or one account previewed.
#include <QProgressBar>
#include <algorithm>
#include <set>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/context/ui/frm月選択からまで.h"
#include "client/engine/帳面ページ.h"
#include "client/reports/Report帳面.h"
#include "client/reports/ResultPrint.h"
#include "client/reports/frm帳面印刷.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/report/QueryRows.h"
#include "runtime/report/Report.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

const QString kDocument = QStringLiteral("帳面印刷");
const QString kNone = QStringLiteral("対象データはありません");
const QString kBadConditions = QStringLiteral("条件設定に不備があります");
constexpr int16_t kKind = 6;

std::shared_ptr<ado::Recordset> openLocal(const QString& sql) {
    auto rst = std::make_shared<ado::Recordset>();
    rst->open(sql, gLocalConnection, ado::adOpenDynamic, ado::adLockOptimistic);
    return rst;
}

std::shared_ptr<ado::Recordset> openDepartments() {
    return openLocal(
        QStringLiteral("SELECT T_残高参照.部門の順番 From T_残高参照 Where (((T_残高参照.帳簿No) = %1)) "
                       "GROUP BY T_残高参照.部門の順番;")
            .arg(kKind));
}

std::shared_ptr<ado::Recordset> openAccounts() {
    return openLocal(
        QStringLiteral("SELECT T_残高参照.* From T_残高参照 WHERE T_残高参照.帳簿No=%1;").arg(kKind));
}

// One account's rows of the print in the order they print, read as the pages are laid out: 順番
// alone orders them, since the page layout gave each row of the account a 順番 of its own.
std::shared_ptr<report::QueryRows> openAccountRows(const QString& where) {
    return std::make_shared<report::QueryRows>(
        gLocalConnection,
        u"SELECT T_帳面表示データ.* From T_帳面表示データ WHERE "_qs + where +
            u" ORDER BY T_帳面表示データ.順番, T_帳面表示データ.日付, T_帳面表示データ.行タイプ, "
            "T_帳面表示データ.ID"_qs);
}

QString text(const ado::Recordset& rst, const char16_t* field) {
    return dfNullToStr(rst.value(QString::fromUtf16(field)));
}

}  // namespace

void frm帳面印刷::clicked(int index) {
    try {
        switch (index) {
            case k月選択:
                openMonthPicker();
                break;
            case kプレビュー:
                printOrPreview(true);
                break;
            case k印刷:
                printOrPreview(false);
                break;
            case k閉じる:
                unload();
                return;
            case k設定:
                openPrinterDialog();
                break;
            default:
                break;
        }
    } catch (const vb::Error& e) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
    bar_->setValue(0);
}

// ---- Pages ---------------------------------------------------------------------------------------------

QString frm帳面印刷::sfRst帳面印刷データ設定() {
    const QString name = QStringLiteral("sfRst帳面印刷データ設定 ");
    const QString r = vb::trap(name, [&]() -> QString {
        udt帳面印刷条件.出力種別 = kKind;
        if (!sf条件チェック(udt帳面印刷条件)) return kBadConditions;
        const int i = condition_->listIndex();
        business_->帳面表示条件 = int16_t(i < 0 ? 1 : condition_->itemData(i));
        business_->条件データ(5);
        bar_->setMaximum(11);
        const QString run = business_->sfデータ作成();
        if (run == CB伝票検索::kEmpty) return kNone;
        if (!run.isEmpty()) return run;
        const bool perSub = !udt帳面印刷条件.主副コードFrom.isNull();
        // The pages are laid out by the height the report prints each row in.
        Report帳面 layout;
        sf帳面ページ割付全科目(
            kKind, udt帳面印刷条件.日付From, perSub,
            [this](int k, int n) { bar_->setValue(10 + k / std::max(n, 1)); },
            [&layout](const 帳面行の文字& texts) { return layout.rowsOf(texts); });
        if (vb::CLng(gLocalConnection->execute(u"SELECT Count(*) From T_帳面表示データ;"_qs)->value(0)) == 0)
            return CB伝票検索::kEmpty;
        bar_->setValue(11);
        return QString();
    });
    forms::setMousePointer(forms::pointer::Default);
    return r;
}

// ---- Printing ------------------------------------------------------------------------------------------

void frm帳面印刷::printOrPreview(bool preview) {
    プリンタ設定DataType settings;
    if (const QString r = readDocumentPrinter(kDocument, settings); !r.isEmpty()) {
        forms::msgBox(r, forms::mb::OKOnly);
        return;
    }
    settings.Topマージン = Report帳面::kTopMargin;
    const QString r = sfRst帳面印刷データ設定();
    if (r == CB伝票検索::kCancel) return;
    if (r == kNone) {
        forms::msgBox(r, forms::mb::OKOnly);
        return;
    }
    if (!r.isEmpty()) {
        forms::msgBox(
            r + QStringLiteral(" | ControlCmdButton1_Click sfRst帳面印刷データ設定の呼び出しでエラー"),
            forms::mb::OKOnly | forms::mb::Exclamation);
        return;
    }
    const bool perSub = !udt帳面印刷条件.主副コードFrom.isNull();
    // A failure in the walk stops it where it is: the accounts already printed are not printed again.
    // Paper too narrow for the ledger is the printer settings' fault, said in plain words.
    QString tooNarrow;
    const QString walked = vb::trap(QStringLiteral("ControlCmdButton1_Click "), [&] {
        try {
            printAccounts(perSub, preview, settings);
        } catch (const vb::Error& e) {
            if (e.number() != report::kReportWiderThanPaper) throw;
            tooNarrow = e.description();
        }
        return QString();
    });
    if (!tooNarrow.isEmpty()) {
        forms::msgBox(tooNarrow, forms::mb::OKOnly);
        forms::msgBox(QStringLiteral("大きい用紙にしてみて下さい"), forms::mb::OKOnly);
    }
    if (!walked.isEmpty()) forms::msgBox(walked, forms::mb::OKOnly | forms::mb::Exclamation);
}

// Prints (or shows) each account of the conditions, department by department; a preview shows the
// first account with rows.
void frm帳面印刷::printAccounts(bool perSub, bool preview, const プリンタ設定DataType& settings) {
    auto departments = openDepartments();
    auto accounts = openAccounts();
    const bool byDepartment = departments->recordCount() > 1;
    std::set<QString> printed;
    for (; !departments->eof(); departments->moveNext()) {
        if (byDepartment) accounts->setFilter(u"[部門の順番]="_qs + dfNullToStr(departments->value(0)));
        report_ = std::make_shared<Report帳面>();
        for (; !accounts->eof(); accounts->moveNext()) {
            const QString where = sf帳面科目条件(*accounts, perSub, byDepartment);
            if (!printed.insert(where).second) continue;
            const auto rows = openAccountRows(where);
            if (rows->rowCount() <= 1) continue;
            outputAccount(*accounts, rows, byDepartment, preview, settings);
            if (preview) return;
        }
        if (!byDepartment || preview) break;
    }
}

// Prints (or shows) the account's rows on the current report. A print lays the pages out as it
// prints them; a preview keeps the account's pages.
void frm帳面印刷::outputAccount(ado::Recordset& account, std::shared_ptr<const report::RowSource> rows,
                                bool byDepartment, bool preview, const プリンタ設定DataType& settings) {
    QString title = text(account, u"主科目の順番") + u'/' + text(account, u"主科目名") + u'/' +
                    text(account, u"副科目のコード") + u'/' + text(account, u"副科目名");
    if (byDepartment) title = text(account, u"部門の順番") + u'/' + text(account, u"部門名") + u'/' + title;
    // Only the title: the printed ledger's company-name and tax-mode places stay blank.
    report_->set科目名(title);
    applyDocumentPrinter(*report_, settings);
    report_->setDataSource(std::move(rows));
    if (preview) {
        report_->show();
        return;
    }
    const QString refused = printJob_ ? printJob_(*report_, title) : report_->printReport();
    if (!refused.isEmpty()) throw vb::Error(-1, refused);
}

// ---- Dialogs -------------------------------------------------------------------------------------------

void frm帳面印刷::openMonthPicker() {
    if (monthPicker_) monthPicker_->月決定.disconnectAll();
    monthPicker_ = new frm月選択からまで;
    monthPicker_->setDestroyOnUnload(true);
    monthPicker_->月決定.connect([this](vb::Variant& from, vb::Variant& to) {
        g入力期間開始日 = from;
        g入力期間終了日 = to;
        if (from.isNull() || from.isEmpty()) return;
        dates_[0]->MyDate(vb::CStr(from));
        dates_[1]->MyDate(vb::CStr(to));
    });
    monthPicker_->showForm();
}

void frm帳面印刷::openPrinterDialog() {
    if (printerDialog_) return;
    printerDialog_ = new frmプリンタの設定;
    printerDialog_->setDestroyOnUnload(true);
    printerDialog_->setCaption(QStringLiteral("帳面印刷設定"));
    printerDialog_->set伝票名(kDocument);
    printerDialog_->Out.connect([this] {
        printerDialog_ = nullptr;
        activateWindow();
    });
    printerDialog_->showForm();
}

frmプリンタの設定* frm帳面印刷::printerDialog() const { return printerDialog_; }
