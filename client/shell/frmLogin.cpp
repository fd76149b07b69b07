/*
 * Runs the operator login dialog and reports its outcome. build() makes the controls and wires
 * their events; the first formActivate() fills in the remembered name, puts the focus on the next
 * thing to do and may start a timer that presses OK. ok(), cancel() and the close box write the
 * login globals and result_ before the form unloads, and formUnload() then saves the settings and
 * raises Out, so a handler of Out finds the outcome complete. setOperators() has to come before
 * the dialog is shown, as the first activation already asks the operator list.
 */
#include "client/shell/frmLogin.h"

#include <QMouseEvent>
#include <QSettings>

#include "client/context/ui/TwipsLayout.h"
#include "client/shell/ILoginCheck.h"
#include "client/shell/ShellGlobals.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "controls/supertb/SuperTBEnums.h"
#include "runtime/forms/MessageBox.h"

namespace {

constexpr int kHeight = 2865;
constexpr int kWidth = 4800;
constexpr int kAutomaticOkMs = 1000;
constexpr int16_t kEnter = 13;
constexpr int16_t kTicked = 1;
constexpr int16_t kUnticked = 2;
const int32_t kWindowColour = static_cast<int32_t>(0x80000005u);

const QString kSave = QStringLiteral("Kaimo/LoginSave");
const QString kName = QStringLiteral("Kaimo/LoginName");
// Where earlier versions kept the password in clear; removed whenever the dialog closes.
const QString kOldPassword = QStringLiteral("Kaimo/LoginPass");

}  // namespace

frmLogin::frmLogin(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frmLogin"));
    setCaption(QStringLiteral("ログイン"));
    setMdiChild(true);
    build();
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { ok(); });
}

void frmLogin::build() {
    name_ = lumeno::SuperTB::fromDesign(this, {{QStringLiteral("Caption"), QStringLiteral("名前")},
                                               {QStringLiteral("Text"), QString()},
                                               {QStringLiteral("BackColor"), kWindowColour},
                                               {QStringLiteral("FieldType"), int32_t(lumeno::文字)}});
    name_->setName(QStringLiteral("SuperTB1"));
    name_->setIndex(0);
    placeTwips(name_, 840, 120, 2895, 495);
    password_ = lumeno::SuperTB::fromDesign(this, {{QStringLiteral("Caption"), QStringLiteral("パスワード")},
                                                   {QStringLiteral("Text"), QString()},
                                                   {QStringLiteral("BackColor"), kWindowColour},
                                                   {QStringLiteral("FieldType"), int32_t(lumeno::文字)},
                                                   {QStringLiteral("PasswordChar"), QStringLiteral("*")}});
    // Both boxes bear the same name and differ in their index, 0 for the name and 1 for the
    // password.
    password_->setName(QStringLiteral("SuperTB1"));
    password_->setIndex(1);
    placeTwips(password_, 840, 720, 2895, 495);
    remember_ = new fennick::ControlSPCheck(this);
    remember_->setName(QStringLiteral("ControlSPCheck1"));
    remember_->Caption(QStringLiteral("保存する"));
    remember_->CaptionWidth(2000);
    placeTwips(remember_, 840, 1320, 2295, 255);
    const char16_t* captions[2] = {u"OK", u"キャンセル"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(static_cast<int16_t>(i));
        button->Caption(QString::fromUtf16(captions[i]));
        placeTwips(button, 840 + 1560 * i, 1800, 1215, 375);
        button->KeyDown.connect([this, button](int16_t& key, int16_t&) { leave(button, key); });
        button->GotFocus.connect([this] { stopTimer(); });
        buttons_[i] = button;
    }
    buttons_[0]->Click.connect([this] { ok(); });
    buttons_[1]->Click.connect([this] { cancel(); });
    for (lumeno::SuperTB* box : {name_, password_}) {
        // Enter in the name or password box acts as OK once a name is typed; with an empty name,
        // and for other keys, it goes to leave() and so to CursorIdou.
        box->Out.connect([this, box](int16_t& key, int16_t&) {
            if (key == kEnter && !name_->Text().isEmpty())
                ok();
            else
                leave(box, key);
        });
        box->GotFocus.connect([this] { stopTimer(); });
    }
    remember_->Out.connect([this](int16_t& key) { leave(remember_, key); });
    // All five controls stop the timer on focus, so an operator who moves about the dialog is not
    // logged in by the clock.
    remember_->GotFocus.connect([this] { stopTimer(); });
    int16_t order = 0;
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{name_, password_, remember_, buttons_[0], buttons_[1]})
        c->setTabIndex(order++);
    applyTabOrder();
}

void frmLogin::formLoad() {
    setHeight(kHeight);
    setWidth(kWidth);
    name_->setTag(QStringLiteral("11;CTLName名前;DTstr;"));
    password_->setTag(QStringLiteral("21"));
    remember_->setTag(QStringLiteral("31;CTLNameパスワードを保存する;DTint;"));
    buttons_[0]->setTag(QStringLiteral("41"));
    buttons_[1]->setTag(QStringLiteral("49"));
}

void frmLogin::formResize() {
    if (heightTwips() != kHeight) setHeight(kHeight);
    if (widthTwips() != kWidth) setWidth(kWidth);
}

void frmLogin::formActivate() {
    // Coming back to the dialog, for instance from ok()'s message box, must not overwrite what has
    // been typed, so the filling in is done on the first activation alone.
    if (activated_) {
        stopTimer();
        return;
    }
    activated_ = true;
    QSettings settings;
    // With nothing stored yet the name counts as one to be remembered, so the box starts ticked.
    const bool remembered =
        settings.value(kSave, QStringLiteral("1")).toString().trimmed() == QStringLiteral("1");
    remember_->Value(remembered ? kTicked : kUnticked);
    if (!remembered) {
        sfFocus(name_);
        return;
    }
    const QString name = settings.value(kName).toString();
    name_->Text(name);
    password_->Text(QString());
    // A dialog without an operator list fills in the name but waits for OK: the timer needs check_
    // and its word that the name has no password.
    const bool automatic = !name.isEmpty() && !timerOff_ && check_ && check_->hasNoPassword(name);
    // The focus goes to the first box still to be typed: OK has it for a remembered operator who
    // needs no password. The focus moves first: a control taking the focus stops the timer.
    if (name.isEmpty()) {
        sfFocus(name_);
    } else if (!check_ || check_->hasNoPassword(name)) {
        sfFocus(buttons_[0]);
    } else {
        sfFocus(password_);
    }
    if (automatic) timer_.start(kAutomaticOkMs);
}

void frmLogin::stopTimer() { timer_.stop(); }

void frmLogin::mousePressEvent(QMouseEvent* event) {
    stopTimer();
    timerOff_ = true;
    forms::Form::mousePressEvent(event);
}

void frmLogin::leave(forms::Control* control, int16_t keyCode) { CursorIdou(*this, control, keyCode); }

void frmLogin::ok() {
    stopTimer();
    const QString name = name_->Text();
    const QString typed = password_->Text();
    if (check_) {
        // The optional tells success, not the number in it: an ID of 0 would still be a login.
        // Without an operator list loggedInId_ stays 0.
        if (const auto id = check_->verify(name, typed)) {
            loggedInId_ = *id;
            g入力者名 = name;
            gLoginOK = true;
            finish(true);
            return;
        }
    } else if (!name.isEmpty()) {
        g入力者名 = name;
        gLoginOK = true;
        finish(true);
        return;
    }
    // Yes and Cancel close the dialog with their own flag, other data or abandoned; No changes
    // nothing and leaves it open for another try.
    switch (forms::msgBox(QStringLiteral("ログインできません。たのデータで試しますか。"),
                          forms::mb::YesNoCancel)) {
        case forms::answer::Yes:
            g入力者名 = name;
            gLoginOK = false;
            gLoginOtherData = true;
            finish(false);
            return;
        case forms::answer::Cancel:
            gLoginOK = false;
            gLoginCancel = true;
            finish(false);
            return;
        default:
            return;
    }
}

void frmLogin::cancel() {
    stopTimer();
    gLoginOK = false;
    gLoginCancel = true;
    finish(false);
}

void frmLogin::finish(bool accepted) {
    // formUnload() hands result_ to Out, so it has to be set before unload().
    result_ = accepted;
    unload();
}

void frmLogin::queryUnload(int16_t& cancel, int16_t unloadMode) {
    // Unloads begun by finish() have their outcome already and must keep it; closing by the
    // window's own control counts as abandoning the login.
    if (unloadMode != forms::unloadmode::ControlMenu) return;
    stopTimer();
    gLoginCancel = true;
    gLoginOK = false;
    result_ = false;
}

void frmLogin::formUnload(int16_t& cancel) {
    stopTimer();
    QSettings settings;
    // Saved however the dialog ends, a cancelled login included; an unticked box also removes the
    // name kept earlier.
    settings.setValue(kSave, QString::number(remember_->Value()));
    if (remember_->Value() == kTicked)
        settings.setValue(kName, name_->Text());
    else
        settings.remove(kName);
    settings.remove(kOldPassword);
    // Out passes its argument by reference, so handlers get a copy and cannot change result_.
    bool result = result_;
    Out.raise(result);
}
