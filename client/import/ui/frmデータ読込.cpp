/*
 * Lets the user pick a text file, check it and then import it as journal or sub-account data. A
 * clean check stores the file's stamp and line count, enables the import button and locks the
 * kind; that button's state is the only record that the import may run, and an edit of the path
 * takes it back. While run() works, running_ turns the close button and the window's closing into
 * a cancel request, which the import polls through a callback. After an import, finished or not,
 * the screen closes.
 */
#include "client/import/ui/frmデータ読込.h"

#include <QFileInfo>
#include <QProgressBar>
#include <algorithm>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/import/M仕訳データ読込.h"
#include "client/import/M副科目読込.h"
#include "client/yearend/ui/ScreenParts.h"
#include "common/ui/frmキャンセル.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/FileDialogs.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/forms/Yield.h"

namespace {
constexpr int kWidth = 6510;
constexpr int kHeight = 4770;
// The progress window is brought up to date (and a click on キャンセル taken) every so many lines.
constexpr int32_t kLinesPerUpdate = 100;

bool yes(const QString& question) { return forms::msgBox(question, forms::mb::YesNo) == forms::answer::Yes; }

ravisco::ControlSPOption* kindGroup(QWidget* parent) {
    auto* group = new ravisco::ControlSPOption(parent);
    group->setName(QStringLiteral("ControlSPOption1"));
    forms::PropertyBag bag;
    bag.write(QStringLiteral("Caption"), QStringLiteral("データの種類"));
    const QString captions[] = {QStringLiteral("仕訳データ"), QStringLiteral("仕訳データ2"),
                                QStringLiteral("副科目データ")};
    for (int k = 1; k <= 3; ++k) {
        bag.write(QStringLiteral("OP%1Caption").arg(k), captions[k - 1]);
        bag.write(QStringLiteral("OP%1Top").arg(k), int16_t(260));
        // The three options sit at 120, 2040 and 3960.
        bag.write(QStringLiteral("OP%1Left").arg(k), int16_t(120 + 1920 * (k - 1)));
        bag.write(QStringLiteral("OP%1LabelWidth").arg(k), int16_t(1440));
    }
    for (int k = 4; k <= 6; ++k) {
        bag.write(QStringLiteral("OP%1Caption").arg(k), QString());
        bag.write(QStringLiteral("OP%1Visible").arg(k), false);
    }
    group->ReadProperties(bag);
    // Values 1 and 2 are the two journal layouts and 3 the sub-accounts; journalKind, check and
    // run rely on these numbers.
    group->Value(1);
    return group;
}
}  // namespace

frmデータ読込::frmデータ読込(const データ読込権限& rights, QWidget* parent)
    : forms::Form(parent), rights_(rights) {
    setName(QStringLiteral("frmデータ読込"));
    setCaption(QStringLiteral("データ読込"));
    build();
}

void frmデータ読込::build() {
    kind_ = kindGroup(this);
    kind_->setTag(QStringLiteral("11;CTLNameData;DTint;"));
    placeTwips(kind_, 120, 120, 6120, 600);
    yearendui::label(this, QStringLiteral("Label1"), QStringLiteral("フォルダ＋ファイル名"), 120, 900, 3000,
                     300);
    path_ = lumeno::SuperTB::fromDesign(this, {{QStringLiteral("Text"), QString()}});
    path_->setName(QStringLiteral("SuperTB1"));
    path_->FieldType(4);  // 文字: the path as typed
    path_->Caption(QString());
    path_->setTag(QStringLiteral("21;CTLNamePass;DTstr;"));
    placeTwips(path_, 120, 1200, 6120, 400);
    const QString captions[] = {QStringLiteral("参照"), QStringLiteral("検証"), QStringLiteral("閉じる"),
                                QStringLiteral("読込実行")};
    // The index is the button's role, not its place: closing is index 2 but sits rightmost at
    // 4800, and the import, index 3, at 3240. The handlers below and run() use the index.
    const int lefts[] = {120, 1680, 4800, 3240};
    const char* tags[] = {"29", "31", "39", "35"};
    for (int k = 0; k < 4; ++k) {
        buttons_[size_t(k)] =
            yearendui::button(this, QStringLiteral("ControlCmdButton1"), k, captions[k], lefts[k], 1740);
        buttons_[size_t(k)]->setTag(QString::fromLatin1(tags[k]));
    }
    lineNo_ = yearendui::label(this, QStringLiteral("LabelErrRecordNo"), QString(), 120, 2460, 6120, 300);
    lineText_ = yearendui::label(this, QStringLiteral("LabelRecord"), QString(), 120, 2820, 6120, 600);
    progress_ = new QProgressBar(this);
    progress_->setTextVisible(false);
    progress_->setValue(0);
    placeTwips(progress_, 120, 3540, 6120, 300);
    buttons_[0]->Click.connect([this] { browse(); });
    buttons_[1]->Click.connect([this] { check(); });
    buttons_[2]->Click.connect([this] {
        if (running_)
            cancelRequested_ = true;
        else
            unload();
    });
    buttons_[3]->Click.connect([this] { run(); });
    // A clean check holds for one path only, so an edit of the path withdraws it.
    path_->Change.connect([this] { setIdle(); });
    setIdle();
    applyTabOrder();
}

// The import button is enabled only by a clean check, so its state doubles as the flag for one.
bool frmデータ読込::ready() const { return buttons_[3]->Enabled(); }

void frmデータ読込::setIdle() {
    buttons_[3]->Enabled(false);
    kind_->Enabled(true);
}

void frmデータ読込::formLoad() {
    yearendui::restorePosition(this);
    setWidth(kWidth);
    setHeight(kHeight);
}

void frmデータ読込::formActivate() {
    // Activation can come again when the user returns to the window; the guard lets sfSetForm値 run
    // only the first time.
    if (activated_) return;
    activated_ = true;
    setWidth(kWidth);
    setHeight(kHeight);
    const QString restored = sfSetForm値(this);
    if (!restored.isEmpty()) yearendui::warn(restored + QStringLiteral(" | Form_Load sfSetForm値"));
}

void frmデータ読込::formResize() {
    // Only growth is undone; a smaller window is left alone.
    if (heightTwips() > kHeight) setHeight(kHeight);
    if (widthTwips() > kWidth) setWidth(kWidth);
}

void frmデータ読込::formUnload(int16_t& cancel) {
    if (running_) {
        // The screen closes once the import has stopped.
        cancelRequested_ = true;
        // Refuses the close while the import still uses this form; run() closes it itself at the
        // end, after running_ is false.
        cancel = 1;
        return;
    }
    yearendui::storePosition(this);
    const QString saved = sfSaveForm値(this);
    if (!saved.isEmpty())
        yearendui::warn(saved + QStringLiteral(" | Form_Unload sfSaveForm値の呼び出しでエラー"));
}

bool frmデータ読込::journalKind() const { return kind_->Value() == 1 || kind_->Value() == 2; }

QString frmデータ読込::refusal() const {
    // Journal lines need 権限入力, sub-accounts 権限管理.
    const bool allowed = journalKind() ? rights_.権限入力 : rights_.権限管理;
    return allowed ? QString() : QStringLiteral("権限がありません");
}

void frmデータ読込::browse() {
    forms::FileDialogRequest request;
    request.filter = QStringLiteral("仕訳データファイル (*.txt)");
    request.fileName = path_->Text();
    const QString chosen = forms::chooseFile(request);
    // An empty answer leaves the typed path as it is.
    if (!chosen.isEmpty()) path_->Text(chosen);
}

void frmデータ読込::showLine(int32_t lineNo, const QString& text) {
    lineNo_->setText(lineNo > 0 ? QString::number(lineNo) + QStringLiteral("行目のデータ") : QString());
    lineText_->setText(text);
}

void frmデータ読込::clearLine() { showLine(0, QString()); }

void frmデータ読込::check() {
    if (const QString refused = refusal(); !refused.isEmpty()) {
        forms::msgBox(refused);
        return;
    }
    if (path_->Text().trimmed().isEmpty()) {
        forms::msgBox(QStringLiteral("ファイルの指定がありません"));
        return;
    }
    // A path typed wrong is the user's slip, said in plain words before any question.
    if (!QFileInfo(path_->Text()).isFile()) {
        forms::msgBox(QStringLiteral("ファイルが見つかりません。"));
        return;
    }
    if (!yes(QStringLiteral("会計データのバックアップをしましたか"))) return;
    const auto ask = [](const QString& question) { return yes(question); };
    const auto progress = [this](int32_t lineNo, const QString& text) { showLine(lineNo, text); };
    const QString db = gDataBase.M_MDB_Dir_Kaimo;
    if (journalKind()) {
        if (!yes(QStringLiteral("仕訳データの読込をします"))) return;
        forms::setMousePointer(forms::pointer::Hourglass);
        C読込リスト lists;
        // The check runs only when the lists could be read, and either failure ends up in the same
        // variable.
        QString failure = sf読込リスト作成(db, gDBPassword, g会社.部門設定 == 1, lists);
        仕訳検証結果 result;
        if (failure.isEmpty()) {
            仕訳読込環境 env{kind_->Value() == 1 ? 仕訳データ種類::仕訳データ : 仕訳データ種類::仕訳データ2,
                             g会社.部門設定 == 1,
                             rights_.月ロック,
                             ask,
                             progress,
                             {}};
            result = sf仕訳データ検証(path_->Text(), lists, env);
            failure = result.failure;
        }
        // Restored before the warning, so that the message box does not appear under the
        // hourglass.
        forms::setMousePointer(forms::pointer::Default);
        if (!failure.isEmpty()) {
            yearendui::warn(failure + QStringLiteral(" | sf仕訳データ検証の呼び出しでエラー"));
            return;
        }
        // After a stop, the line the user answered No to stays on view.
        if (result.reachedEnd()) clearLine();
        if (result.clean()) {
            // The import later compares this stamp with the file and sizes its bar by the line
            // count. The kind is locked so that run() imports what was checked.
            checked_ = result.stamp;
            checkedLines_ = result.lines;
            buttons_[3]->Enabled(true);
            kind_->Enabled(false);
        }
    } else {
        副科目読込リスト lists;
        const QString failure = sf副科目リスト作成(db, gDBPassword, lists);
        if (!failure.isEmpty()) {
            yearendui::warn(failure + QStringLiteral(" | sf副科目データ検証の呼び出しでエラー"));
            return;
        }
        // Tested here so that the user hears of it before the question below; sf副科目データ検証 would
        // refuse it as well, but as a failure.
        if (lists.仕訳あり) {
            forms::msgBox(QStringLiteral("仕訳が入力されていると副科目のデータ取得は出来ません"));
            return;
        }
        if (!yes(QStringLiteral("副科目設定データの読込をします"))) return;
        forms::setMousePointer(forms::pointer::Hourglass);
        // The empty last field is the cancel callback: this check can be stopped only by answering
        // No.
        const 副科目検証結果 result =
            sf副科目データ検証(path_->Text(), lists, {g会社.部門設定, ask, progress, {}});
        forms::setMousePointer(forms::pointer::Default);
        if (!result.failure.isEmpty()) {
            yearendui::warn(result.failure + QStringLiteral(" | sf副科目データ検証の呼び出しでエラー"));
            return;
        }
        if (result.reachedEnd()) clearLine();
        if (result.clean()) {
            checked_ = result.stamp;
            checkedLines_ = result.lines;
            buttons_[3]->Enabled(true);
            kind_->Enabled(false);
        }
    }
    // Also shown after a check that reported lines or was stopped.
    forms::msgBox(QStringLiteral("検証終了"));
}

void frmデータ読込::showProgress(int32_t lineNo) {
    progress_->setValue(std::min(lineNo, progress_->maximum()));
    // With 250 lines the window is updated at 100, 200 and 250; the last line is added so that the
    // display reaches the end.
    if (lineNo % kLinesPerUpdate != 0 && lineNo != checkedLines_) return;
    if (!cancelWindow_) {
        forms::doEvents();
        return;
    }
    const double fraction = std::min(1.0, double(lineNo) / progress_->maximum());
    cancelWindow_->setLabel経過Caption(QString::number(qRound(fraction * 100)) + QStringLiteral("%"));
    cancelWindow_->setProgressBar値(float(fraction));
}

void frmデータ読込::openCancelWindow() {
    cancelWindow_ = new frmキャンセル;
    cancelWindow_->setDestroyOnUnload(true);
    cancelWindow_->キャンセルボタンクリック.connect([this] { cancelRequested_ = true; });
    cancelWindow_->setCaption(QStringLiteral("データ読込中"));
    cancelWindow_->showForm();
    cancelWindow_->setLabel経過Caption(QStringLiteral("0%"));
}

void frmデータ読込::closeCancelWindow() {
    if (!cancelWindow_) return;
    // Disconnected first, so nothing the unload raises can set cancelRequested_.
    cancelWindow_->キャンセルボタンクリック.disconnectAll();
    cancelWindow_->unload();
}

void frmデータ読込::run() {
    if (!ready()) return;
    // The check counted the lines: the bar fills as the import reaches the last of them.
    progress_->setRange(0, std::max(checkedLines_, 1));
    progress_->setValue(0);
    const auto ask = [](const QString& question) { return yes(question); };
    const auto progress = [this](int32_t lineNo, const QString& text) {
        showLine(lineNo, text);
        showProgress(lineNo);
    };
    const auto cancelled = [this] { return cancelRequested_; };
    // Cleared before the cancel window opens, so a request left from earlier does not stop this
    // run.
    cancelRequested_ = false;
    running_ = true;
    // The close button stays usable, as it is now a way to cancel.
    for (auto* button : buttons_)
        if (button != buttons_[2]) button->Enabled(false);
    openCancelWindow();
    const QString db = gDataBase.M_MDB_Dir_Kaimo;
    forms::setMousePointer(forms::pointer::Hourglass);
    QString message;
    bool complete = false;  // the whole file was imported
    if (journalKind()) {
        C読込リスト lists;
        // Built anew and not kept from the check, since the company file may have changed in
        // between.
        message = sf読込リスト作成(db, gDBPassword, g会社.部門設定 == 1, lists);
        if (message.isEmpty()) {
            仕訳読込環境 env{kind_->Value() == 1 ? 仕訳データ種類::仕訳データ : 仕訳データ種類::仕訳データ2,
                             g会社.部門設定 == 1,
                             rights_.月ロック,
                             ask,
                             progress,
                             cancelled};
            const 仕訳読込結果 result =
                sf仕訳データ読込(path_->Text(), checked_, lists, env, db, gDBPassword, rights_.入力者ID);
            message = result.message;
            complete = result.ok;
        }
    } else {
        // Needs no lists from here; it loads its own inside its transaction.
        const 副科目読込結果 result = sf副科目データ読込(
            path_->Text(), checked_, {g会社.部門設定, ask, progress, cancelled}, db, gDBPassword);
        message = result.message;
        complete = result.ok;
    }
    forms::setMousePointer(forms::pointer::Default);
    closeCancelWindow();
    // Must fall before unload(), or formUnload would take the close for a cancel request and
    // refuse it.
    running_ = false;
    progress_->setValue(0);
    // After a failure or cancel the line reached stays on view behind the message.
    if (complete) clearLine();
    forms::msgBox(message);
    // The buttons disabled above are not enabled again: the screen closes whatever the outcome.
    unload();
}
