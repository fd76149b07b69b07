// The slip search's commands, the windows they open and the found slips' slip screen.
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/context/ui/frm月選択からまで.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/検索条件DataType.h"
#include "client/journal/I仕訳伝票画面.h"
#include "client/journal/frm仕訳帳.h"
#include "client/journal/frm伝票検索.h"
#include "client/slips/ui/C伝票印刷.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {
// Turns the buttons of the slip search into work: clicked leads to a reset, a window or one of the
// search commands. The commands share search, which refills the condition record, runs the engine
// for one output kind and returns a text. The callers read an empty text as success, kEmpty as
// nothing found and kCancel as a stopped run; other text is shown to the user as it is. The
// windows opened here are held in QPointer members, which turn null once a window is destroyed,
// and they report back through signals.
const QString kEmpty = QStringLiteral("RecordSet is Empty");
const QString kCancel = QStringLiteral("Cancel");
const QString kNone = QStringLiteral("対象データはありません");

}  // namespace

void frm伝票検索::clicked(int index) {
    switch (index) {
        case k初期化:
            sf条件初期化();
            sfFocus(buttons_[k初期化]);
            return;
        case k月選択:
            return openMonthPicker();
        case k伝票表示:
            return show伝票();
        case k仕訳表示:
            return show仕訳();
        case k伝票プレビュー:
            return preview伝票();
        case k印刷設定:
            return openPrinterDialog();
        case k閉じる:
            unload();
            return;
        default:
            return;
    }
}

QString frm伝票検索::search(int16_t kind) {
    sf条件データ設定();
    // The kind has to be written after sf条件データ設定, which starts by emptying the whole record; set
    // before it, the kind would be lost.
    udt伝票検索条件.出力種別 = kind;
    集計中表示(1);
    business_->条件データ(1);
    const QString result = business_->sfデータ作成();
    // The pointer goes back to normal here, before the callers look at the result, so their
    // message boxes do not appear under the hourglass.
    forms::setMousePointer(forms::pointer::Default);
    集計中表示(0);
    return result;
}

void frm伝票検索::show伝票() {
    forms::setMousePointer(forms::pointer::Hourglass);
    const QString result = search(2);
    // A cancelled run matches none of these branches and ends without a message.
    if (result == kEmpty)
        forms::msgBox(kNone, forms::mb::OKOnly);
    else if (result.isEmpty())
        連続検索画面表示();
    else if (result != kCancel)
        forms::msgBox(result, forms::mb::OKOnly);
}

void frm伝票検索::show仕訳() {
    if (journalListShown_) {
        // The flag can be true while the pointer is still null, because it is set before the
        // search and the window is created only after it.
        if (journalList_) journalList_->raise();
        return;
    }
    forms::setMousePointer(forms::pointer::Hourglass);
    // Set before the run, so that a second click arriving during the search returns above instead
    // of starting another one. The failure branch below takes it back.
    journalListShown_ = true;
    const QString result = search(1);
    if (!result.isEmpty()) {
        journalListShown_ = false;
        if (result == kEmpty)
            forms::msgBox(kNone, forms::mb::OKOnly);
        else if (result != kCancel)
            forms::msgBox(result, forms::mb::OKOnly);
        return;
    }
    g仕訳帳呼出元 = 1;
    journalList_ = new frm仕訳帳;
    journalList_->setDestroyOnUnload(true);
    journalList_->set仕訳帳条件データ(1);
    // Leaving the list frees the flag; without this the command would return at its first test
    // from then on.
    journalList_->Out.connect([this] { journalListShown_ = false; });
    journalList_->再表示.connect([this] { journalListRerun(); });
    journalList_->showForm();
}

void frm伝票検索::journalListRerun() {
    forms::setMousePointer(forms::pointer::Hourglass);
    // The conditions are read from the screen again, so changes made since the list was opened
    // count in this run. If nothing is found, the open list stays and only the message appears.
    const QString result = search(1);
    if (result == kEmpty)
        forms::msgBox(kNone, forms::mb::OKOnly);
    else if (!result.isEmpty() && result != kCancel)
        forms::msgBox(result, forms::mb::OKOnly);
    else if (journalList_)
        journalList_->activateWindow();
    forms::setMousePointer(forms::pointer::Default);
}

void frm伝票検索::preview伝票() {
    // The printer setup comes first: if it returns a message, that is shown and no search is run.
    if (const QString r = slipPrint_->sfプリンタ設定(); !r.isEmpty()) {
        forms::msgBox(r, forms::mb::OKOnly);
        return;
    }
    slipPrint_->run([this] { return search(10); });
}

void frm伝票検索::openMonthPicker() {
    // An earlier picker may still be open. Cutting its handler leaves the newest picker as the one
    // that can set the dates.
    if (monthPicker_) monthPicker_->月決定.disconnectAll();
    monthPicker_ = new frm月選択からまで;
    monthPicker_->setDestroyOnUnload(true);
    monthPicker_->月決定.connect([this](vb::Variant& from, vb::Variant& to) {
        g入力期間開始日 = from;
        g入力期間終了日 = to;
        // The two globals have taken the picker's values by now, even empty ones; a missing start
        // leaves the date fields as they were.
        if (from.isNull() || from.isEmpty()) return;
        dates_[0]->MyDate(vb::CStr(from));
        dates_[1]->MyDate(vb::CStr(to));
    });
    monthPicker_->showForm();
}

void frm伝票検索::openPrinterDialog() {
    // One dialog at a time: the pointer is null again once the dialog has been destroyed, and then
    // a new one can open.
    if (printerDialog_) return;
    printerDialog_ = new frmプリンタの設定;
    printerDialog_->setDestroyOnUnload(true);
    printerDialog_->setCaption(QStringLiteral("伝票印刷"));
    printerDialog_->set伝票名(QStringLiteral("伝票印刷"));
    printerDialog_->showForm();
}

void frm伝票検索::集計中表示(int16_t 表示) {
    status_->setText(表示 == 1 ? QStringLiteral("集計しています。しばらくお待ちください...") : QString());
    // repaint draws at once. A plain update would wait for the event loop, which may not run
    // before the search that follows has kept the thread busy.
    status_->repaint();
}

// The found slips are in T_仕訳ID. A continuous-search slip screen that is still open shows them
// (it reads the table again); otherwise a new one opens on them.
void frm伝票検索::連続検索画面表示() {
    // Guards against re-entry: a call that arrives while the slip screen is being shown or created
    // returns at once.
    if (連続検索表示中) return;
    連続検索表示中 = true;
    try {
        forms::Form* open = gfrm伝票連続検索中 ? gfrm伝票連続検索中->form() : nullptr;
        if (open && dfIsFormLoaded(df検索中Caption())) {
            open->show();
            open->activateWindow();
            open->setFocus();
            gfrm伝票連続検索中->連続検索再読込();
        } else {
            gfrm伝票連続検索中 = new仕訳伝票画面(df連続検索中Caption(), true);
        }
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
    // The catch above ends a vb::Error here, so the guard is released after a failure as well as
    // after a success.
    連続検索表示中 = false;
}
