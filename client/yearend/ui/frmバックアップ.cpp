/*
 * Lets the user copy the open company file under a chosen name. Loading restores the position, and
 * the first activation sets the size and fills in the company, the source path and the proposed
 * name. 実行 then checks the name, asks its questions, copies and closes the screen. Every refusal
 * returns before the copy starts, leaving the typed name in the box for another try.
 */
#include "client/yearend/ui/frmバックアップ.h"

#include <QFileInfo>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/yearend/Mデータ保守.h"
#include "client/yearend/ui/ScreenParts.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/FileDialogs.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/TextBox.h"

namespace {
constexpr int kWidth = 8445;
constexpr int kHeight = 4230;

// The second button, No, is the default, so pressing Enter without reading does not confirm a
// replacement.
bool yes(const QString& question) {
    return forms::msgBox(question, forms::mb::YesNo | forms::mb::DefaultButton2) == forms::answer::Yes;
}
}  // namespace

frmバックアップ::frmバックアップ(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frmバックアップ"));
    setCaption(QStringLiteral("バックアップ"));
    build();
}

void frmバックアップ::build() {
    title_ = yearendui::label(this, QStringLiteral("Label1"), QString(), 360, 240, 7600, 360);
    source_ = yearendui::label(this, QStringLiteral("LabelPath"), QString(), 360, 720, 7600, 600);
    fileName_ = new forms::TextBox(this);
    fileName_->setName(QStringLiteral("txtMdbFileName"));
    placeTwips(fileName_, 360, 1560, 6400, 360);
    browse_ = yearendui::button(this, QStringLiteral("cmd参照"), 0, QStringLiteral("参照"), 6960, 1500);
    // Placed again because the shared builder gives every button 1335 by 495, too large for its
    // place beside the name box.
    placeTwips(browse_, 6960, 1500, 1000, 450);
    run_ =
        yearendui::button(this, QStringLiteral("ControlCmdButton1"), 0, QStringLiteral("実行"), 2640, 2520);
    cancel_ = yearendui::button(this, QStringLiteral("ControlCmdButton1"), 1, QStringLiteral("キャンセル"),
                                4440, 2520);
    browse_->Click.connect([this] {
        forms::FileDialogRequest request;
        request.filter = QStringLiteral("データベースファイル (*.mdb)");
        request.fileName = fileName_->text();
        const QString chosen = forms::chooseFile(request);
        // An empty choice leaves the name already in the box untouched.
        if (!chosen.isEmpty()) fileName_->setText(chosen);
    });
    run_->Click.connect([this] { runClicked(); });
    cancel_->Click.connect([this] { unload(); });
    applyTabOrder();
}

void frmバックアップ::formLoad() {
    yearendui::restorePosition(this);
    // The size is set after restoring, so the fixed size wins over a stored one.
    setWidth(kWidth);
    setHeight(kHeight);
}

void frmバックアップ::formActivate() {
    // Activation also comes when the user returns from another window; without this flag
    // FormControlInit would replace a name already typed with the proposed one.
    if (activated_) return;
    activated_ = true;
    // The window takes its size once it is in the workspace; later resizes only cap it.
    setWidth(kWidth);
    setHeight(kHeight);
    FormControlInit();
}

void frmバックアップ::FormControlInit() {
    title_->setText(g会社.会社名 + u' ' + QString::number(g会社.決算期) +
                    QStringLiteral("期のデータを下記のファイル名でコピーします"));
    fileName_->setText(yearend::backupPath(gDataBase.DataBaseNo));
    source_->setText(gDataBase.M_MDB_Dir_Kaimo);
}

void frmバックアップ::runClicked() {
    const QString name = fileName_->text().trimmed();
    if (name.isEmpty()) {
        forms::msgBox(QStringLiteral("ファイルの指定がありません"));
        return;
    }
    // Names that cannot be used are refused before any question, so the user is not asked about a
    // file that could not be written anyway.
    if (const QString problem = yearend::backupPathProblem(name); !problem.isEmpty()) {
        forms::msgBox(problem);
        return;
    }
    if (yearend::needsExtensionQuestion(name) &&
        !yes(QStringLiteral("拡張子は、mdbを推奨しますが、このままでよいですか")))
        return;
    // Asked last, just before the copy. The trimmed name is used here and for the copy, so the
    // file asked about is the one replaced.
    if (QFileInfo::exists(name) && !yes(name + QStringLiteral(" は既にあります。置き換えますか"))) return;
    forms::setMousePointer(forms::pointer::Hourglass);
    const QString result = yearend::sfバックアップ(gDataBase.M_MDB_Dir_Kaimo, name, gDataBase.DataBaseNo);
    forms::setMousePointer(forms::pointer::Default);
    if (!result.isEmpty()) {
        forms::msgBox(QStringLiteral("コピーに失敗しました | ") + result);
        return;
    }
    unload();
}

void frmバックアップ::formResize() {
    if (heightTwips() > kHeight) setHeight(kHeight);
    if (widthTwips() > kWidth) setWidth(kWidth);
}

void frmバックアップ::formUnload(int16_t&) { yearendui::storePosition(this); }
