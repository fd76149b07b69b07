/*
 * Asks for confirmation and then compacts one of two databases. choice_ picks the path handed to
 * yearend::sf最適化, and the returned text is shown only when it is not empty, so a success ends
 * without a message.
 */
#include "client/yearend/ui/frm最適化.h"

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/yearend/Mデータ保守.h"
#include "client/yearend/ui/ScreenParts.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"

namespace {
constexpr int kWidth = 4860;
constexpr int kHeight = 2775;
}  // namespace

frm最適化::frm最適化(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm最適化"));
    setCaption(QStringLiteral("最適化"));
    choice_ =
        yearendui::options(this, QStringLiteral("データベースの種類"), QStringLiteral("会計データベース"),
                           QStringLiteral("支払業務データ"), 120, 240, 1560);
    run_ =
        yearendui::button(this, QStringLiteral("ControlCmdButton1"), 0, QStringLiteral("実行"), 1560, 1200);
    run_->Click.connect([this] { runClicked(); });
    applyTabOrder();
}

void frm最適化::formActivate() { choice_->Value(1); }

void frm最適化::runClicked() {
    // Any answer but Yes leaves before the cursor changes or a path is chosen.
    if (forms::msgBox(QStringLiteral("今現在誰もこのデータベースを使っていないことを確認できましたか。"),
                      forms::mb::YesNo) != forms::answer::Yes)
        return;
    forms::setMousePointer(forms::pointer::Hourglass);
    const QString result =
        yearend::sf最適化(choice_->Value() == 1 ? gDataBase.M_MDB_Dir_Kaimo : g取引先MDBPath);
    // Restored before the message box, so the operator does not answer it under an hourglass.
    forms::setMousePointer(forms::pointer::Default);
    if (!result.isEmpty()) forms::msgBox(result);
}

void frm最適化::formResize() {
    setWidth(kWidth);
    setHeight(kHeight);
}
