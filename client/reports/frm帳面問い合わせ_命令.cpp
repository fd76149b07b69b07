// The inquiry's runs: the ledger, the sub-account summary and the ledger-style entry with their
// windows, the condition history and the month picker.
#include <QProgressBar>

#include "client/context/M経理定数_システム科目.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/frm月選択からまで.h"
#include "client/journal/frm仕訳帳.h"
#include "client/ledgerentry/ui/frm帳面入力.h"
#include "client/reports/C部門グループツリー.h"
#include "client/reports/C部門コード欄.h"
#include "client/reports/frm副科目集計表.h"
#include "client/reports/frm帳面問い合わせ.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/frmキャンセル.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Connection.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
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

帳面入力Hook& entryHook() {
    static 帳面入力Hook hook;
    return hook;
}

void say(const QString& text) { forms::msgBox(text, forms::mb::OKOnly); }

QString dateText(const vb::Variant& date) { return vb::Format(date, u"yyyy/mm/dd"_qs); }

}  // namespace

void set帳面入力Hook(帳面入力Hook hook) { entryHook() = std::move(hook); }

void frm帳面問い合わせ::clicked(int index) {
    switch (index) {
        case k月選択:
            openMonthPicker();
            break;
        case k帳面:
        case k表示:
            show帳面();
            break;
        case k閉じる:
        case k閉じる2:
            unload();
            return;
        case k前の条件:
            historyBack();
            break;
        case k次の条件:
            historyForward();
            break;
        case k集計表:
            show集計表();
            break;
        case k入力:
            show入力();
            break;
        default:
            break;
    }
    bar_->setValue(0);
}

QString frm帳面問い合わせ::runEngine(int16_t record, int32_t bar) {
    business_->条件データ(record);
    bar_->setMaximum(bar);
    const QString result = business_->sfデータ作成();
    forms::setMousePointer(forms::pointer::Default);
    return result;
}

void frm帳面問い合わせ::show帳面() {
    if (帳面表示中_) {
        if (ledger_) ledger_->raise();
        return;
    }
    if (dfIsFormLoaded(QStringLiteral("帳面"))) return say(kLedgerOpen);
    forms::setMousePointer(forms::pointer::Hourglass);
    帳面表示中_ = true;
    udt帳面条件.出力種別 = 3;
    if (!sf条件チェック(udt帳面条件)) {
        forms::setMousePointer(forms::pointer::Default);
        帳面表示中_ = false;
        return say(kBadConditions);
    }
    buttons_[k前の条件]->setEnabled(g帳面条件履歴().sf履歴追加(udt帳面条件));
    business_->帳面表示条件 = 3;
    const QString r = runEngine(2, 9);
    if (!r.isEmpty()) {
        帳面表示中_ = false;
        if (r != CB伝票検索::kCancel) say(r == CB伝票検索::kEmpty ? kNone : r);
        return;
    }
    openLedger(2);
}

// The department title of a ledger window, with departments only.
void frm帳面問い合わせ::openLedger(int16_t record) {
    g仕訳帳呼出元 = 2;
    ledger_ = new frm仕訳帳;
    ledger_->setDestroyOnUnload(true);
    ledger_->set仕訳帳条件データ(record);
    if (g会社.部門設定 == 1) {
        if (options_[10]->Value() == 3)
            ledger_->setグループ名(tree_->選択ノード() &&
                                           C部門グループツリー::numberOf(tree_->選択ノード()) > 0
                                       ? tree_->label()->text()
                                       : QStringLiteral("全社"));
        if (options_[10]->Value() == 2 && fields_[0]->Text().isEmpty())
            ledger_->setグループ名(QStringLiteral("全社"));
    }
    ledger_->Out.connect([this] { 帳面表示中_ = false; });
    ledger_->再表示.connect([this] { ledgerRerun(); });
    ledger_->showForm();
}

void frm帳面問い合わせ::show集計表() {
    if (集計表表示中_) {
        if (summary_) summary_->raise();
        return;
    }
    if (dfIsFormLoaded(QStringLiteral("副科目集計表")))
        return say(QStringLiteral("副科目集計表が開かれています"));
    forms::setMousePointer(forms::pointer::Hourglass);
    集計表表示中_ = true;
    udt副科目集計条件.出力種別 = 5;
    if (!sf条件チェック(udt副科目集計条件)) {
        forms::setMousePointer(forms::pointer::Default);
        集計表表示中_ = false;
        return say(kBadConditions);
    }
    const QString r = runEngine(4, 6);
    if (!r.isEmpty()) {
        集計表表示中_ = false;
        if (r != CB伝票検索::kCancel) say(r == CB伝票検索::kEmpty ? kNone : r);
        return;
    }
    summary_ = new frm副科目集計表;
    summary_->setDestroyOnUnload(true);
    summary_->set対象期間(dateText(vb::CDate(dates_[0]->MyDate())) + u'～' +
                          dateText(vb::CDate(dates_[1]->MyDate())));
    const int16_t target = options_[10]->Value();
    summary_->setタイトル(target == 2   ? names_[6]->text()
                          : target == 3 ? tree_->label()->text()
                                        : QStringLiteral("全社"));
    summary_->set税(options_[1]->Value() == 1 ? QStringLiteral("税抜") : QStringLiteral("税込"));
    if (g会社.部門設定 == 1 && target == 2) summary_->setCol試算表部門(business_->col試算表部門);
    summary_->setゼロ表示(checks_[2]->Value());
    summary_->set集計オプション(checks_[1]->Value() == 1 ? int16_t(vb::Val(fields_[3]->Text())) : int16_t(0));
    summary_->Out.connect([this] { 集計表表示中_ = false; });
    summary_->再表示.connect([this] { summaryRerun(); });
    summary_->帳面表示.connect(
        [this](QString& account, QString& sub, QString&) { summaryRowClicked(account, sub); });
    summary_->showForm();
}

// A ledger opened from the summary is this screen's ledger like any other: while one is open a
// further row is refused, so that each ledger window re-runs the conditions it shows.
void frm帳面問い合わせ::summaryRowClicked(const QString& 主科目の順番, const QString& 副科目のコード) {
    if (帳面表示中_ || dfIsFormLoaded(QStringLiteral("帳面"))) return say(kLedgerOpen);
    forms::setMousePointer(forms::pointer::Hourglass);
    検索条件DataType& r = udt副科目集計条件;
    r.主科目From = r.主科目To = vb::Val(主科目の順番);
    r.副科目From = r.副科目To = vb::Val(副科目のコード);
    r.主副コードFrom = r.主副コードTo =
        vb::Format(vb::Val(主科目の順番), u"0000"_qs) + vb::Format(vb::Val(副科目のコード), u"0000"_qs);
    r.出力種別 = 3;
    const QString result = runEngine(4, 9);
    if (result.isEmpty()) {
        帳面表示中_ = true;
        openLedger(4);
    } else if (result != CB伝票検索::kCancel) {
        say(result == CB伝票検索::kEmpty ? kNone : result);
    }
    bar_->setValue(0);
}

void frm帳面問い合わせ::ledgerRerun() {
    forms::setMousePointer(forms::pointer::Hourglass);
    if (!sf条件チェック(udt帳面条件)) {
        forms::setMousePointer(forms::pointer::Default);
        帳面表示中_ = false;
        return say(kBadConditions);
    }
    udt帳面条件.出力種別 = 3;
    const QString r = runEngine(2, 9);
    if (r.isEmpty() || r == CB伝票検索::kCancel) {
        if (ledger_) ledger_->activateWindow();
        bar_->setValue(0);
        return;
    }
    帳面表示中_ = false;
    say(r == CB伝票検索::kEmpty ? kNone : r);
}

void frm帳面問い合わせ::summaryRerun() {
    forms::setMousePointer(forms::pointer::Hourglass);
    if (!sf条件チェック(udt副科目集計条件)) {
        forms::setMousePointer(forms::pointer::Default);
        集計表表示中_ = false;
        return say(kBadConditions);
    }
    udt副科目集計条件.出力種別 = 5;
    const QString r = runEngine(4, 6);
    if (r.isEmpty() || r == CB伝票検索::kCancel) {
        if (summary_) summary_->activateWindow();
        bar_->setValue(0);
        return;
    }
    集計表表示中_ = false;
    say(r == CB伝票検索::kEmpty ? kNone : r);
}

void frm帳面問い合わせ::show入力() {
    if (g会社.部門設定 == 1 && options_[10]->Value() != 2) return say(QStringLiteral("部門を選択して下さい"));
    if (lists_[1]->listCount() > 0 && vb::Val(fields_[2]->Text()) == 0)
        return say(QStringLiteral("副科目を選択して下さい"));
    if (帳面入力表示中_) return;
    帳面入力表示中_ = true;
    forms::setMousePointer(forms::pointer::Hourglass);
    const int16_t detail = checks_[0]->Value();
    const int16_t tax = udt帳面条件.税抜税込;
    checks_[0]->Value(2);
    udt帳面条件.出力種別 = 11;
    const bool complete = sf条件チェック(udt帳面条件);
    QString r;
    if (complete) {
        // The entry works on tax-inclusive amounts of every journal type.
        udt帳面条件.仕訳タイプ = 0;
        udt帳面条件.税抜税込 = 2;
        r = runEngine(2, 9);
    }
    checks_[0]->Value(detail);
    udt帳面条件.税抜税込 = tax;
    forms::setMousePointer(forms::pointer::Default);
    if (!complete || (!r.isEmpty() && r != CB伝票検索::kEmpty)) {
        帳面入力表示中_ = false;
        if (!complete) say(kBadConditions);
        if (complete && r != CB伝票検索::kCancel) say(r);
        return;
    }
    帳面入力の帳面 ledger;
    ledger.開始日 = vb::CDate(dates_[1]->MyDate());
    if (g会社.部門設定 == 1) ledger.部門の順番 = vb::Val(fields_[0]->Text());
    ledger.主科目の順番 = vb::Val(fields_[1]->Text());
    if (!fields_[2]->Text().isEmpty()) ledger.副科目のコード = vb::Val(fields_[2]->Text());
    if (!繰越残高と現金(ledger)) {
        帳面入力表示中_ = false;
        return;
    }
    const 帳面入力Hook& hook = entryHook();
    if (!hook) {
        帳面入力表示中_ = false;
        return say(QStringLiteral("帳面入力はこの版では使用できません"));
    }
    if (!hook(ledger, [screen = QPointer<frm帳面問い合わせ>(this)] {
            if (screen) screen->帳面入力表示中_ = false;
        }))
        帳面入力表示中_ = false;
}

// The cash flag and the balance brought forward of the account, from the kind-11 run just made.
// The numbers are bound, never spliced into the statements.
bool frm帳面問い合わせ::繰越残高と現金(帳面入力の帳面& ledger) {
    try {
        jet::Database company = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
        jet::Query cash = company.query(
            QStringLiteral("SELECT T_主科目.主科目の順番 From T_主科目 WHERE T_主科目.主科目ID=?;"));
        cash.bind(1, g現金ID);
        if (cash.next()) ledger.現金 = vb::Val(vb::CStr(cash.value(0))) == vb::Val(fields_[1]->Text());
        QString sql =
            QStringLiteral("SELECT T_残高参照.開始残高 From T_残高参照 WHERE T_残高参照.主科目の順番=?");
        if (g会社.部門設定 == 1) sql += QStringLiteral(" AND T_残高参照.部門の順番=?");
        if (!ledger.副科目のコード.isNull()) sql += QStringLiteral(" AND T_残高参照.副科目のコード=?");
        jet::Query balance =
            gLocalConnection->database().query(sql + QStringLiteral(" AND T_残高参照.帳簿No=11;"));
        int at = 1;
        balance.bind(at++, vb::CDbl(ledger.主科目の順番));
        if (g会社.部門設定 == 1) balance.bind(at++, vb::CDbl(ledger.部門の順番));
        if (!ledger.副科目のコード.isNull()) balance.bind(at++, vb::CDbl(ledger.副科目のコード));
        if (balance.next()) ledger.繰越残高 = vb::CDbl(balance.value(0));
        return true;
    } catch (const vb::Error& e) {
        forms::setMousePointer(forms::pointer::Default);
        say(e.description());
        return false;
    }
}

void frm帳面問い合わせ::openMonthPicker() {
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

void frm帳面問い合わせ::historyBack() {
    C条件履歴<検索条件DataType>& history = g帳面条件履歴();
    history.有効 = true;
    const bool older = history.sf履歴前へ(udt帳面条件);
    sf条件復元(udt帳面条件);
    buttons_[k前の条件]->setEnabled(older);
    buttons_[k次の条件]->setEnabled(true);
}

void frm帳面問い合わせ::historyForward() {
    C条件履歴<検索条件DataType>& history = g帳面条件履歴();
    const bool newer = history.sf履歴次へ(udt帳面条件);
    sf条件復元(udt帳面条件);
    buttons_[k次の条件]->setEnabled(newer);
    buttons_[k前の条件]->setEnabled(true);
}
