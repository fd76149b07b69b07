/*
 * Builds the carry screen and runs the copying of balances into a file the operator names.
 * runClicked first has the name checked, then raises running_, hides the other windows through
 * hidden_ and calls yearend::sf残高を繰越す; each step reports by a text that is empty on success.
 * formUnload uses the same two members to decide whether the screen may close, so running_ is
 * lowered before unload.
 */
#include "client/yearend/ui/frm残高を繰越す.h"

#include <QProgressBar>

#include "client/context/ui/TwipsLayout.h"
#include "client/yearend/M残高を繰越す.h"
#include "client/yearend/ui/ScreenParts.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/FileDialogs.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/TextBox.h"

namespace {
constexpr int kWidth = 5000;
constexpr int kHeight = 4005;
}  // namespace

frm残高を繰越す::frm残高を繰越す(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm残高を繰越す"));
    setCaption(QStringLiteral("残高を繰越す"));
    build();
}

void frm残高を繰越す::build() {
    auto* frame = new forms::Frame(this);
    frame->setName(QStringLiteral("Frame2"));
    frame->setTitle(QStringLiteral("次のファイルに現在の残高をコピーする"));
    placeTwips(frame, 120, 120, 4640, 900);
    yearendui::label(frame, QStringLiteral("Label1"), QStringLiteral("ファイル名"), 120, 420, 1020, 300);
    fileName_ = new forms::TextBox(frame);
    fileName_->setName(QStringLiteral("txtMdbFileName"));
    placeTwips(fileName_, 1170, 390, 2460, 330);
    browse_ = yearendui::button(this, QStringLiteral("cmd参照"), 0, QStringLiteral("参照"), 3840, 480);
    // The button belongs to the form but lies over the frame, and is created after it so that Qt
    // stacks it on top. The text box ends at 120 + 1170 + 2460 = 3750, 90 short of the button.
    placeTwips(browse_, 3840, 480, 840, 390);
    reset_ = new fennick::ControlSPCheck(this);
    reset_->setName(QStringLiteral("ControlSPCheck1"));
    reset_->Caption(QStringLiteral("全ての残高を0にリセットしてから繰り越す"));
    reset_->CaptionWidth(4000);
    placeTwips(reset_, 240, 1140, 4500, 330);
    yearendui::label(
        this, QStringLiteral("Label2"),
        QStringLiteral("部門が設定されていれば、部門の番号・部門名、そして主科目の番号・主科目名、副科目が"
                       "あれば副科目のコード・副科目名全てが一致した残高のみが繰り越されます。"),
        240, 1500, 4500, 1020);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 5);
    progress_->setValue(0);
    placeTwips(progress_, 240, 2580, 4500, 240);
    run_ = yearendui::button(this, QStringLiteral("cmd実行"), 0, QStringLiteral("実行"), 1080, 2940);
    cancel_ =
        yearendui::button(this, QStringLiteral("cmdキャンセル"), 0, QStringLiteral("キャンセル"), 2640, 2940);
    browse_->Click.connect([this] {
        forms::FileDialogRequest request;
        request.filter = QStringLiteral("データベースファイル (*.mdb)");
        const QString chosen = forms::chooseFile(request);
        // An empty choice leaves the name already in the box alone.
        if (!chosen.isEmpty()) fileName_->setText(chosen);
    });
    run_->Click.connect([this] { runClicked(); });
    cancel_->Click.connect([this] {
        if (!running_) unload();
    });
    applyTabOrder();
}

void frm残高を繰越す::formLoad() {
    setWidth(kWidth);
    setHeight(kHeight);
    yearendui::restorePosition(this);
    // runClicked takes only Value 1 as a wish to reset, so 2 opens the screen with the reset off.
    reset_->Value(2);
}

void frm残高を繰越す::runClicked() {
    if (running_) return;
    // Read once, so the file that was checked is also the one carried to, even if the box changes
    // during the run.
    const QString target = fileName_->text();
    const QString checked = yearend::sfファイル検証(target);
    // Refused before any state changes: no button, cursor or hidden window has to be put back on
    // this way out.
    if (!checked.isEmpty()) {
        forms::msgBox(checked);
        return;
    }
    running_ = true;
    run_->Enabled(false);
    cancel_->Enabled(false);
    forms::setMousePointer(forms::pointer::Hourglass);
    hidden_.hideOthers(this);
    progress_->setValue(1);
    const QString result = yearend::sf残高を繰越す(target, reset_->Value() == 1);
    forms::setMousePointer(forms::pointer::Default);
    // Must precede the unload below, as formUnload passes this flag to the helper that can refuse
    // the close.
    running_ = false;
    run_->Enabled(true);
    cancel_->Enabled(true);
    // Reset for success and failure alike; the screen then closes only on success.
    progress_->setValue(0);
    if (!result.isEmpty()) {
        forms::msgBox(result);
        return;
    }
    forms::msgBox(QStringLiteral("繰り越し終了"));
    unload();
}

void frm残高を繰越す::formResize() {
    setWidth(kWidth);
    setHeight(kHeight);
}

void frm残高を繰越す::formUnload(int16_t& cancel) {
    if (yearendui::refuseOrCloseStatementScreen(this, running_, hidden_)) cancel = 1;
}
