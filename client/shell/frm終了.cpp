/*
 * Shows a fixed-size notice at the top left corner and records that it was shown; nothing in this
 * code closes it.
 */
#include "client/shell/frm終了.h"

#include "client/context/ui/TwipsLayout.h"
#include "runtime/forms/Label.h"

namespace {

constexpr int kHeight = 1080;
constexpr int kWidth = 8340;
bool shown = false;

}  // namespace

frm終了::frm終了(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm終了"));
    setCaption(QStringLiteral("終了"));
    setMdiChild(true);
    auto* text = new forms::Label(this);
    text->setName(QStringLiteral("Label1"));
    text->setText(QStringLiteral("データベースの最適化実行中　終了までしばらくお待ち下さい。"));
    QFont f = text->font();
    f.setPointSizeF(14.25);
    text->setFont(f);
    // Leaves a margin of 120 twips on each side, which makes the label 8100 by 840.
    placeTwips(text, 120, 120, kWidth - 240, kHeight - 240);
}

void frm終了::formLoad() {
    setHeight(kHeight);
    setWidth(kWidth);
    setTop(0);
    setLeft(0);
}

void frm終了::formResize() {
    if (heightTwips() != kHeight) setHeight(kHeight);
    if (widthTwips() != kWidth) setWidth(kWidth);
}

void show終了Notice() {
    auto* notice = new frm終了;
    // No pointer to the notice is kept, so it has to free itself when it is unloaded.
    notice->setDestroyOnUnload(true);
    notice->showForm();
    shown = true;
}

bool 終了NoticeShown() { return shown; }
