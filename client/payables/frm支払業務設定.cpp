/*
 * Builds a fixed-size dialog with two masked password boxes and two buttons, and hands what is
 * typed to payables_password. The stored values are read on the first activation, not on load, and
 * that reading decides which box takes input. Button 0 saves and closes the form on success;
 * button 1 closes it at once. The payables_password calls that can fail report it as text, and an
 * empty text means success.
 */
#include "client/payables/frm支払業務設定.h"

#include <QFont>
#include <QFontMetrics>

#include "client/context/M関数_会社.h"
#include "client/context/ui/TwipsLayout.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Error.h"

namespace {
constexpr int kWidth = 4800;
constexpr int kHeight = 3090;

forms::Label* label(forms::Form* form, const char* name, const QString& caption) {
    auto* l = new forms::Label(form);
    l->setName(QString::fromUtf8(name));
    l->setText(caption);
    return l;
}
}  // namespace

frm支払業務設定::frm支払業務設定(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm支払業務設定"));
    setCaption(QStringLiteral("支払業務設定"));
    build();
}

void frm支払業務設定::build() {
    forms::Label* title = label(this, "Label1", QStringLiteral("支払業務パスワード"));
    title->setAlignment(Qt::AlignCenter);
    title->setFrameShape(QFrame::Box);
    title->setMargin(0);
    placeTwips(title, 240, 0, 4215, 495);
    // 20.25 points, smaller where the screen's fonts would not fit the title's height.
    QFont font = title->font();
    font.setPointSizeF(20.25);
    // Asks, in whole numbers, whether the line height exceeds three quarters of the title's
    // height. The title must already be placed, as its height is read here. At most fifteen steps
    // of 0.75 lead from 20.25 down to exactly 9, where the loop ends even if the text is still too
    // tall.
    while (QFontMetrics(font).height() * 4 > title->height() * 3 && font.pointSizeF() > 9) {
        font.setPointSizeF(font.pointSizeF() - 0.75);
    }
    title->setFont(font);
    placeTwips(label(this, "Label3", QStringLiteral("パスワード1")), 240, 840, 1095, 255);
    placeTwips(label(this, "Label2", QStringLiteral("パスワード2")), 240, 1320, 1095, 255);
    // The buttons take 2 and 3, so the tab order runs first box, 登録, キャンセル, second box.
    const int16_t boxOrder[2] = {1, 4};
    for (int i = 0; i < 2; ++i) {
        auto* box = new forms::TextBox(this);
        box->setName(QStringLiteral("Text1"));
        box->setIndex(int16_t(i));
        box->setTabIndex(boxOrder[i]);
        box->setEchoMode(QLineEdit::Password);
        placeTwips(box, 1320, 840 + 480 * i, 2895, 270);
        boxes_[i] = box;
    }
    // Locked until FormControlInit has read the stored values; a failed read returns before the
    // unlocking, so the box then stays locked.
    boxes_[0]->setReadOnly(true);
    const char16_t* captions[2] = {u"登録", u"キャンセル"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(i));
        button->setTabIndex(int16_t(2 + i));
        button->Caption(QString::fromUtf16(captions[i]));
        placeTwips(button, 240 + 2160 * i, 1800, 1815, 495);
        button->Click.connect([this, i] { buttonClicked(i); });
        buttons_[i] = button;
    }
    applyTabOrder();
}

QString frm支払業務設定::sfSetTag() { return {}; }

void frm支払業務設定::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    setWidth(kWidth);
    setHeight(kHeight);
    sfSetTag();
    forms::setMousePointer(forms::pointer::Default);
}

void frm支払業務設定::formActivate() {
    if (activated_) return;
    // Set before the call, so that an activation caused by a message box inside FormControlInit
    // does not start it again.
    activated_ = true;
    FormControlInit();
}

void frm支払業務設定::FormControlInit() {
    // The offer is made only when the path is blank; a refusal or a failed creation closes the
    // form, as there is no file to read.
    if (g取引先MDBPath.trimmed().isEmpty() && !offerPayablesFile()) {
        unload();
        return;
    }
    payables_password::Stored stored;
    if (const QString failed = payables_password::sfRead(stored); !failed.isEmpty()) {
        forms::msgBox(failed + QStringLiteral("  in  FormControlInit"), forms::mb::OKOnly);
        return;
    }
    // The stored values are hashes and are never shown: the boxes start empty.
    boxes_[0]->setReadOnly(payables_password::needsPairing(stored));
    sfFocus(boxes_[0]->isReadOnly() ? boxes_[1] : boxes_[0]);
}

// A company without a payables data file is offered one beside its own file.
bool frm支払業務設定::offerPayablesFile() {
    if (forms::msgBox(
            QStringLiteral("支払業務データファイルが設定されていません。会社のデータファイルと同じフォルダに"
                           "作成しますか。"),
            forms::mb::YesNo | forms::mb::Question) != forms::answer::Yes)
        return false;
    if (const QString failed = payables_password::sfCreatePayablesFile(); !failed.isEmpty()) {
        forms::msgBox(failed + QStringLiteral(" | 支払業務データファイルを作成できませんでした"),
                      forms::mb::OKOnly);
        return false;
    }
    return true;
}

QString frm支払業務設定::sfSetパスワード() {
    const QString result = payables_password::sfSetパスワード(boxes_[0]->text(), boxes_[1]->text());
    // Only success is announced here; a failure goes back as text for buttonClicked to show.
    if (result.isEmpty()) forms::msgBox(QStringLiteral("保存終了"), forms::mb::OKOnly);
    return result;
}

void frm支払業務設定::buttonClicked(int index) {
    if (index == 1) {
        unload();
        return;
    }
    const QString result = sfSetパスワード();
    // After a failure the form stays open, so the operator can correct the boxes and try again.
    if (!result.isEmpty()) {
        forms::msgBox(result, forms::mb::OKOnly);
        return;
    }
    unload();
}

void frm支払業務設定::formResize() {
    try {
        setWidth(kWidth);
        setHeight(kHeight);
    } catch (const vb::Error&) {
        // A minimised window cannot take a size; it gets it back when restored.
        return;
    }
}
