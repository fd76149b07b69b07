/*
 * Clears the slips, the opening balances or both in the open company file, as ticked in two boxes.
 * 実行 reads the boxes, guards the deletion of slips with a check and a question, and hands both
 * choices to yearend::sf初期化 in one call. After success the boxes are unticked and the screen stays
 * open.
 */
#include "client/yearend/ui/frm初期化.h"

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/yearend/Mデータ保守.h"
#include "client/yearend/ui/ScreenParts.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/Forms.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"

namespace {
constexpr int kWidth = 6900;
constexpr int kHeight = 5190;

// A slip entry screen (transfer, receipt or payment slip) is loaded.
bool slipScreenOpen() {
    // Slip screens are recognised by this part of their caption, full-width space included. A slip
    // screen captioned differently would slip past the guard.
    for (const forms::Form* form : forms::loadedForms())
        if (form->caption().contains(QStringLiteral("伝票　入力"))) return true;
    return false;
}
}  // namespace

frm初期化::frm初期化(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm初期化"));
    setCaption(QStringLiteral("初期化"));
    build();
}

void frm初期化::build() {
    yearendui::label(this, QStringLiteral("Label1"), QStringLiteral("初期化"), 480, 240, 3000, 360);
    const char16_t* captions[2] = {u"仕訳伝票をすべて削除する", u"期首残高を 0 にする"};
    for (int i = 0; i < 2; ++i) {
        auto* box = new fennick::ControlSPCheck(this);
        // Both boxes share one name and are told apart by index: 0 stands for the slips, 1 for the
        // balances, the order runClicked relies on.
        box->setName(QStringLiteral("ControlSPCheck1"));
        box->setIndex(int16_t(i));
        box->Caption(QString::fromUtf16(captions[i]));
        box->CaptionWidth(4200);
        placeTwips(box, 960, 1080 + 720 * i, 4800, 360);
        boxes_[i] = box;
    }
    const char16_t* buttonCaptions[2] = {u"実行", u"閉じる"};
    for (int i = 0; i < 2; ++i) {
        buttons_[i] = yearendui::button(this, QStringLiteral("ControlCmdButton1"), i,
                                        QString::fromUtf16(buttonCaptions[i]), 1800 + 1800 * i, 3360);
    }
    buttons_[0]->Click.connect([this] { runClicked(); });
    buttons_[1]->Click.connect([this] { unload(); });
    applyTabOrder();
}

void frm初期化::formLoad() {
    setWidth(kWidth);
    setHeight(kHeight);
    yearendui::restorePosition(this);
    // Value 2 is unticked and 1 is ticked, so nothing is selected for deletion when the screen
    // opens.
    for (auto* box : boxes_) box->Value(2);
    boxes_[0]->setFocus();
}

void frm初期化::runClicked() {
    const bool slips = boxes_[0]->Value() == 1, balances = boxes_[1]->Value() == 1;
    // Only the slips need the check and the question; clearing the balances alone starts at once.
    // A No leaves both undone, even if the balances box is ticked too.
    if (slips) {
        if (slipScreenOpen()) {
            forms::msgBox(QStringLiteral("振替伝票を閉じてください"));
            return;
        }
        const QString question = g会社.会社名 + QStringLiteral(" 第") + QString::number(g会社.決算期) +
                                 QStringLiteral("期の仕訳伝票をすべて削除します。よろしいですか");
        if (forms::msgBox(question, forms::mb::YesNo | forms::mb::Question | forms::mb::DefaultButton2) !=
            forms::answer::Yes)
            return;
    }
    forms::setMousePointer(forms::pointer::Hourglass);
    const QString result = yearend::sf初期化(gDataBase.M_MDB_Dir_Kaimo, slips, balances);
    forms::setMousePointer(forms::pointer::Default);
    if (!result.isEmpty()) {
        yearendui::warn(result + QStringLiteral(" | ControlCmdButton1_Click sf初期化の呼び出しでエラー"));
        return;
    }
    // The slip count held in memory must follow the file, so it is reset only once the deletion
    // has succeeded.
    if (slips) g仕訳伝票数 = 0;
    for (auto* box : boxes_) box->Value(2);
    forms::msgBox(QStringLiteral("処理終了"));
}

void frm初期化::formResize() {
    // Both dimensions are forced back, so this screen can be neither enlarged nor shrunk.
    setWidth(kWidth);
    setHeight(kHeight);
}

void frm初期化::formUnload(int16_t&) { yearendui::storePosition(this); }
