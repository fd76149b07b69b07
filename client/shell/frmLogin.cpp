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
    setCaption(QStringLiteral("名前"));
    setMdiChild(true);
    build();
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { ok(); });
}

void frmLogin::build() {
    m_name = lumeno::SuperTB::fromDesign(this, {{QStringLiteral("Caption"), QStringLiteral("名前")},
                                                {QStringLiteral("Text"), QString()},
                                                {QStringLiteral("BackColor"), kWindowColour},
                                                {QStringLiteral("FieldType"), int32_t(lumeno::文字)}});
    m_name->setName(QStringLiteral("SuperTB1"));
    m_name->setIndex(0);
    placeTwips(m_name, 840, 120, 2895, 495);
    m_password = lumeno::SuperTB::fromDesign(this, {{QStringLiteral("Caption"), QStringLiteral("パスワード")},
                                                    {QStringLiteral("Text"), QString()},
                                                    {QStringLiteral("BackColor"), kWindowColour},
                                                    {QStringLiteral("FieldType"), int32_t(lumeno::文字)},
                                                    {QStringLiteral("PasswordChar"), QStringLiteral("*")}});
    m_password->setName(QStringLiteral("SuperTB1"));
    m_password->setIndex(1);
    placeTwips(m_password, 840, 720, 2895, 495);
    m_remember = new fennick::ControlSPCheck(this);
    m_remember->setName(QStringLiteral("ControlSPCheck1"));
    m_remember->Caption(QStringLiteral("保存する"));
    m_remember->CaptionWidth(2000);
    placeTwips(m_remember, 840, 1320, 2295, 255);
    const char16_t* captions[2] = {u"OK", u"キャンセル"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(static_cast<int16_t>(i));
        button->Caption(QString::fromUtf16(captions[i]));
        placeTwips(button, 840 + 1560 * i, 1800, 1215, 375);
        button->KeyDown.connect([this, button](int16_t& key, int16_t&) { leave(button, key); });
        button->GotFocus.connect([this] { stopTimer(); });
        m_buttons[i] = button;
    }
    m_buttons[0]->Click.connect([this] { ok(); });
    m_buttons[1]->Click.connect([this] { cancel(); });
    for (lumeno::SuperTB* box : {m_name, m_password}) {
        box->Out.connect([this, box](int16_t& key, int16_t&) {
            if (key == kEnter && !m_name->Text().isEmpty())
                ok();
            else
                leave(box, key);
        });
        box->GotFocus.connect([this] { stopTimer(); });
    }
    m_remember->Out.connect([this](int16_t& key) { leave(m_remember, key); });
    m_remember->GotFocus.connect([this] { stopTimer(); });
    int16_t order = 0;
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{m_name, m_password, m_remember, m_buttons[0], m_buttons[1]})
        c->setTabIndex(order++);
    applyTabOrder();
}

void frmLogin::formLoad() {
    setHeight(kHeight);
    setWidth(kWidth);
    m_name->setTag(QStringLiteral("11;CTLName名前;DTstr;"));
    m_password->setTag(QStringLiteral("21"));
    m_remember->setTag(QStringLiteral("31;CTLNameパスワードを保存する;DTint;"));
    m_buttons[0]->setTag(QStringLiteral("41"));
    m_buttons[1]->setTag(QStringLiteral("49"));
}

void frmLogin::formResize() {
    if (height() != kHeight) setHeight(kHeight);
    if (width() != kWidth) setWidth(kWidth);
}

void frmLogin::formActivate() {
    if (m_activated) {
        stopTimer();
        return;
    }
    m_activated = true;
    QSettings settings;
    const bool remembered =
        settings.value(kSave, QStringLiteral("1")).toString().trimmed() == QStringLiteral("1");
    m_remember->Value(remembered ? kTicked : kUnticked);
    if (!remembered) {
        sfFocus(m_name);
        return;
    }
    const QString name = settings.value(kName).toString();
    m_name->Text(name);
    m_password->Text(QString());
    // The focus goes to OK first: a control taking the focus stops the timer.
    sfFocus(m_buttons[0]);
    const bool automatic = !name.isEmpty() && !m_timerOff && m_check && m_check->hasNoPassword(name);
    if (automatic) m_timer.start(kAutomaticOkMs);
}

void frmLogin::stopTimer() { m_timer.stop(); }

void frmLogin::mousePressEvent(QMouseEvent* event) {
    stopTimer();
    m_timerOff = true;
    forms::Form::mousePressEvent(event);
}

void frmLogin::leave(forms::Control* control, int16_t keyCode) { CursorIdou(*this, control, keyCode); }

void frmLogin::ok() {
    stopTimer();
    const QString name = m_name->Text();
    const QString typed = m_password->Text();
    if (m_check) {
        if (const auto id = m_check->verify(name, typed)) {
            m_loggedInId = *id;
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
    m_result = accepted;
    unload();
}

void frmLogin::queryUnload(int16_t& cancel, int16_t unloadMode) {
    if (unloadMode != forms::unloadmode::ControlMenu) return;
    stopTimer();
    gLoginCancel = true;
    gLoginOK = false;
    m_result = false;
}

void frmLogin::formUnload(int16_t& cancel) {
    stopTimer();
    QSettings settings;
    settings.setValue(kSave, QString::number(m_remember->Value()));
    if (m_remember->Value() == kTicked)
        settings.setValue(kName, m_name->Text());
    else
        settings.remove(kName);
    settings.remove(kOldPassword);
    bool result = m_result;
    Out.raise(result);
}
