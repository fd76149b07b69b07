// The inquiry's runs: the trial balance and its window, the transition table, the month picker, and
// the drill-downs from the result windows into the ledgers and the sub-account summary.
#include <QProgressBar>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/frm月選択からまで.h"
#include "client/engine/検索条件DataType.h"
#include "client/journal/C進捗表示.h"
#include "client/journal/frm仕訳帳.h"
#include "client/reports/C部門グループツリー.h"
#include "client/reports/C部門コード欄.h"
#include "client/reports/frm副科目集計表.h"
#include "client/reports/frm試算表.h"
#include "client/reports/frm試算表問い合わせ.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/frmキャンセル.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Connection.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/TextBox.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

const QString kNone = QStringLiteral("対象データはありません");
const QString kBadConditions = QStringLiteral("条件設定に不備があります");
const QString kLedgerOpen = QStringLiteral("帳面が開かれています");

// One hook for the whole program, kept in a local static and returned by reference so that setting
// and calling it reach the same object. Until set推移表Hook is called, both of its functions are
// empty.
推移表Hook& transitionHook() {
    static 推移表Hook hook;
    return hook;
}

QString dateText(const vb::Variant& date) { return vb::Format(date, u"yyyy/mm/dd"_qs); }

// Answers a run that opened no window: "Cancel" silently, no data and errors with a message.
void answer(const QString& result) {
    if (result == CB伝票検索::kEmpty)
        forms::msgBox(kNone, forms::mb::OKOnly);
    else if (result != CB伝票検索::kCancel)
        forms::msgBox(result, forms::mb::OKOnly);
}

}  // namespace

void set推移表Hook(推移表Hook hook) { transitionHook() = std::move(hook); }

// Common entry for the buttons and for the F1 and F12 keys. The index is the position in buttons_,
// and an unknown one is ignored.
void frm試算表問い合わせ::clicked(int index) {
    switch (index) {
        case k月選択:
            return openMonthPicker();
        case k表示:
            return show試算表();
        case k推移表:
            return show推移表();
        case k閉じる:
            unload();
            return;
        default:
            return;
    }
}

// Runs the engine on the shared record, which the caller must have filled. The callers pass kind 4
// with a bar of 6 steps for the trial balance, and kind 3 with 9 steps for a ledger. The result is
// empty on success; otherwise it is kEmpty, kCancel or an error text, which answer can turn into a
// message.
QString frm試算表問い合わせ::runEngine(int16_t kind, int32_t bar) {
    udt試算表条件.出力種別 = kind;
    business_->条件データ(3);
    // The aggregation range of option 2 matters to the trial balance only, so a ledger run leaves
    // the engine's setting as it was.
    if (kind == 4) business_->集計範囲の選択 = options_[2]->Value();
    bar_->setMaximum(bar);
    const QString result = business_->sfデータ作成();
    forms::setMousePointer(forms::pointer::Default);
    return result;
}

void frm試算表問い合わせ::show試算表() {
    // Only one result window at a time: while the flag is set, the button just brings that window
    // forward and starts no run.
    if (試算表表示中_) {
        if (result_) result_->raise();
        bar_->setValue(0);
        return;
    }
    forms::setMousePointer(forms::pointer::Hourglass);
    // Set before the check and the run, so a second call during the run ends in the branch above
    // and F12 does not close the screen. Each exit without a window has to clear it again, or the
    // button would stay blocked.
    試算表表示中_ = true;
    if (!sf条件チェック()) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(kBadConditions, forms::mb::OKOnly);
        試算表表示中_ = false;
        bar_->setValue(0);
        return;
    }
    const QString r = runEngine(4, 6);
    if (!r.isEmpty()) {
        試算表表示中_ = false;
        answer(r);
        bar_->setValue(0);
        return;
    }
    result_ = new frm試算表;
    result_->setDestroyOnUnload(true);
    // Read from the date fields after the check, which may have replaced the typed dates with the
    // period of the chosen journal types.
    result_->set対象期間(dateText(vb::CDate(dates_[0]->MyDate())) + u'～' +
                         dateText(vb::CDate(dates_[1]->MyDate())));
    switch (options_[4]->Value()) {
        case 1:
            result_->setタイトル(QStringLiteral("全社"));
            break;
        case 2:
            result_->setタイトル(codes_[0]->name()->text() + u'～' + codes_[1]->name()->text());
            break;
        case 3:
            result_->setタイトル(tree_->label()->text());
            break;
        default:
            break;
    }
    if (options_[1]->Value() == 1) result_->set税(QStringLiteral("税抜"));
    if (options_[1]->Value() == 2) result_->set税(QStringLiteral("税込"));
    // The department collection of the run is passed on only for a department range; the whole
    // company and a tree group do without it.
    if (g会社.部門設定 == 1 && options_[4]->Value() == 2) result_->setCol試算表部門(business_->col試算表部門);
    result_->setゼロ表示(checks_[0]->Value());
    result_->set副科目印刷しない(checks_[3]->Value());
    // When the result window reports Out, the flag is released and 表示 can start a new run.
    result_->Out.connect([this] { 試算表表示中_ = false; });
    result_->再表示.connect([this] { resultRerun(); });
    result_->帳面表示.connect(
        [this](QString& account, QString& sub, vb::Variant& department, QString& title, int16_t& kind) {
            resultRowClicked(account, sub, department, title, kind);
        });
    result_->showForm();
    bar_->setValue(0);
}

void frm試算表問い合わせ::show推移表() {
    if (!推移表処理中_) {
        推移表処理中_ = true;
        const 推移表Hook& hook = transitionHook();
        // The flag above is meant for the time the hook is running. A text returned by run is
        // shown as a message. An empty one leads on to show, if that is set, and by the hook's
        // contract a cancelled run is empty too.
        if (!hook.run) {
            forms::msgBox(QStringLiteral("推移表はこの版では使用できません"), forms::mb::OKOnly);
        } else {
            forms::setMousePointer(forms::pointer::Hourglass);
            const QString r = hook.run(*this);
            forms::setMousePointer(forms::pointer::Default);
            if (!r.isEmpty())
                forms::msgBox(r, forms::mb::OKOnly);
            else if (hook.show)
                hook.show(*this);
        }
    }
    推移表処理中_ = false;
    bar_->setValue(0);
}

void frm試算表問い合わせ::openMonthPicker() {
    // An earlier picker may still exist. It is disconnected so that a choice made there can no
    // longer change the dates of this screen.
    if (monthPicker_) monthPicker_->月決定.disconnectAll();
    monthPicker_ = new frm月選択からまで;
    monthPicker_->setDestroyOnUnload(true);
    monthPicker_->月決定.connect([this](vb::Variant& from, vb::Variant& to) {
        g入力期間開始日 = from;
        g入力期間終了日 = to;
        // An empty start means no month was chosen. The two globals have taken over the empty
        // values by then, but the date fields keep their dates.
        if (from.isNull() || from.isEmpty()) return;
        dates_[0]->MyDate(vb::CStr(from));
        dates_[1]->MyDate(vb::CStr(to));
    });
    monthPicker_->showForm();
}

// ---- The result window's events ------------------------------------------------------------------------

void frm試算表問い合わせ::resultRerun() {
    forms::setMousePointer(forms::pointer::Hourglass);
    // A rerun reads the screen again, so it uses the conditions as they stand now, and it clears
    // the account a drill-down left in the record.
    if (!sf条件チェック()) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(kBadConditions, forms::mb::OKOnly);
        試算表表示中_ = false;
        return;
    }
    const QString r = runEngine(4, 6);
    // A cancelled rerun is treated like a finished one: the window comes forward and the flag
    // stays set, because the result is still on display.
    if (r.isEmpty() || r == CB伝票検索::kCancel) {
        if (result_) result_->activateWindow();
        return;
    }
    answer(r);
    試算表表示中_ = false;
}

void frm試算表問い合わせ::setAccount(const QString& 主科目の順番, const QString& 副科目のコード) {
    検索条件DataType& r = udt試算表条件;
    r.主科目From = r.主科目To = vb::Val(主科目の順番);
    // A row without a sub-account stands for the whole main account. The four fields are cleared
    // so that the sub-account of an earlier click does not remain in the record.
    if (副科目のコード.isEmpty()) {
        r.副科目From = r.副科目To = r.主副コードFrom = r.主副コードTo = vb::Variant::null();
        return;
    }
    r.副科目From = r.副科目To = vb::Val(副科目のコード);
    // The combined code is two blocks of four digits. Main account 12 with sub-account 3 gives
    // "00120003".
    r.主副コードFrom = r.主副コードTo =
        vb::Format(vb::Val(主科目の順番), u"0000"_qs) + vb::Format(vb::Val(副科目のコード), u"0000"_qs);
}

void frm試算表問い合わせ::resultRowClicked(const QString& 主科目の順番, const QString& 副科目のコード,
                                           const vb::Variant& 部門の順番, const QString& 見出し,
                                           int16_t 表示区分) {
    try {
        検索条件DataType& r = udt試算表条件;
        // Set before the choice between ledger and summary, because both need it. Rows clicked
        // later in the summary change only the account, so their ledger still uses the department
        // stored here.
        r.部門From = r.部門To = 部門の順番.isNull() ? vb::Variant::null() : 部門の順番;
        setAccount(主科目の順番, 副科目のコード);
        // A sub-account has no further breakdown, so its row leads to the ledger whatever kind the
        // window sent. Any kind other than 1 opens the summary.
        if (!副科目のコード.isEmpty()) 表示区分 = 1;
        if (表示区分 != 1) return openSummary(主科目の順番, 部門の順番, 見出し);
        if (帳面表示中_) {
            forms::msgBox(kLedgerOpen, forms::mb::OKOnly);
            return;
        }
        帳面表示中_ = true;
        // The flag covers the ledger opened from a result row; this looks for a loaded form of
        // that name, wherever it was opened. The flag is taken back on this path since no ledger
        // of this call exists.
        if (dfIsFormLoaded(QStringLiteral("帳面"))) {
            forms::msgBox(kLedgerOpen, forms::mb::OKOnly);
            帳面表示中_ = false;
            return;
        }
        if (!openLedger(見出し)) 帳面表示中_ = false;
    } catch (const vb::Error& e) {
        forms::msgBox(
            dfSemCreate(QStringLiteral("MSFlexGrid1_Click"), e.number(), e.description(), QString()),
            forms::mb::OKOnly);
    }
}

// The summary of one main account shows the rows the last trial balance made for it (and the
// department); the main-account row is named "合計". The numbers are bound, never spliced.
void frm試算表問い合わせ::openSummary(const QString& 主科目の順番, const vb::Variant& 部門の順番,
                                      const QString& 見出し) {
    if (dfIsFormLoaded(QStringLiteral("副科目集計表"))) {
        forms::msgBox(QStringLiteral("副科目集計表が開かれています"), forms::mb::OKOnly);
        return;
    }
    jet::Database& local = gLocalConnection->database();
    // The work table is emptied first, otherwise the rows of the previous summary would appear
    // together with the new ones.
    local.execute(QStringLiteral("DELETE T_副科目集計表.* FROM T_副科目集計表;"));
    const QString where =
        部門の順番.isNull()
            ? QStringLiteral("WHERE (((T_試算表.主科目の順番)=?));")
            : QStringLiteral("WHERE (((T_試算表.部門の順番)=?) AND ((T_試算表.主科目の順番)=?));");
    jet::Query insert = local.query(
        QStringLiteral(
            "INSERT INTO T_副科目集計表 ( Type, 部門の順番, 部門名, 主科目ID, 主科目の順番, 主科目名, "
            "副科目のコード, "
            "主副コード, 副科目名, 小科目分類, 科目分類, 部番号, 集計No, 貸借区分, 前月残高, 借方, 貸方, "
            "当月残高, 残高, "
            "副科目集計, 副科目表示 ) "
            "SELECT T_試算表.Type, T_試算表.部門の順番, T_試算表.部門名, T_試算表.主科目ID, "
            "T_試算表.主科目の順番, "
            "T_試算表.主科目名, T_試算表.副科目のコード, T_試算表.主副コード, "
            "IIf([副科目名]='','合計',[副科目名]) AS 式1, "
            "T_試算表.小科目分類, T_試算表.科目分類, T_試算表.部番号, T_試算表.集計No, T_試算表.貸借区分, "
            "T_試算表.前月残高, T_試算表.借方, T_試算表.貸方, T_試算表.当月残高, T_試算表.残高, "
            "T_試算表.副科目集計, "
            "T_試算表.副科目表示 From T_試算表 ") +
        where);
    int at = 1;
    // The binding follows the order of the question marks. With a department it is number 1 and
    // the main account number 2; without one the main account is number 1.
    if (!部門の順番.isNull()) insert.bind(at++, vb::CLng(部門の順番));
    insert.bind(at, int32_t(vb::Val(主科目の順番)));
    // The statement is carried out by this step, so both values must be bound before it and the
    // summary window opened after it.
    insert.next();
    const 検索条件DataType& r = udt試算表条件;
    summary_ = new frm副科目集計表;
    summary_->setDestroyOnUnload(true);
    // Taken from the record and not from the date fields, which the user may have changed since
    // the run that produced these rows.
    summary_->set対象期間(dateText(r.日付From) + u'～' + dateText(r.日付To));
    summary_->setタイトル(見出し);
    // Only 1 and 2 have a label. For the value 3, set for 業者区分 2, the summary shows no tax text
    // from here.
    if (r.税抜税込 == 1) summary_->set税(QStringLiteral("税抜"));
    if (r.税抜税込 == 2) summary_->set税(QStringLiteral("税込"));
    summary_->setゼロ表示(2);
    summary_->set集計オプション(0);
    summary_->帳面表示.connect(
        [this](QString& account, QString& sub, QString& title) { summaryRowClicked(account, sub, title); });
    forms::setMousePointer(forms::pointer::Default);
    summary_->showForm();
}

void frm試算表問い合わせ::summaryRowClicked(const QString& 主科目の順番, const QString& 副科目のコード,
                                            const QString& 見出し) {
    if (dfIsFormLoaded(QStringLiteral("帳面"))) {
        forms::msgBox(kLedgerOpen, forms::mb::OKOnly);
        return;
    }
    forms::setMousePointer(forms::pointer::Hourglass);
    // Replaces only the account in the record. Period, tax treatment and department stay as the
    // trial balance and the clicked result row left them.
    setAccount(主科目の順番, 副科目のコード);
    openLedger(見出し);
}

bool frm試算表問い合わせ::openLedger(const QString& title) {
    // The ledger reads the lines of the account on either side.
    udt試算表条件.貸借選択 = 1;
    const QString r = runEngine(3, 9);
    bool opened = false;
    if (r.isEmpty()) {
        g仕訳帳呼出元 = 2;
        ledger_ = new frm仕訳帳;
        ledger_->setDestroyOnUnload(true);
        // The window is pointed at the same record number 3 that runEngine used, so it describes
        // the run just made.
        ledger_->set仕訳帳条件データ(3);
        ledger_->setグループ名(title);
        // Closing the ledger releases the flag that resultRowClicked tests before opening another.
        ledger_->Out.connect([this] { 帳面表示中_ = false; });
        ledger_->再表示.connect([this] { ledgerRerun(); });
        ledger_->showForm();
        opened = true;
    } else {
        answer(r);
    }
    bar_->setValue(0);
    return opened;
}

void frm試算表問い合わせ::ledgerRerun() {
    forms::setMousePointer(forms::pointer::Hourglass);
    // Runs on the record as it stands, without sf条件チェック, because that check would clear the
    // account the ledger was opened for.
    const QString r = runEngine(3, 9);
    if (r.isEmpty() || r == CB伝票検索::kCancel) {
        if (ledger_) ledger_->activateWindow();
        bar_->setValue(0);
        return;
    }
    answer(r);
}
