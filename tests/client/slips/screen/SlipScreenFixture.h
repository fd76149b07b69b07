#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include "Proxy/display/DisplayFormBinding.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/slips/ui/frm仕訳伝票.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "rows/Belmoro.h"
#include "rows/DR仕訳明細部門別.h"
#include "runtime/forms/FormsAhead.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/TextBox.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "tests/client/context/ui/LocalDatabase.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedServices.h"
#include "tests/support/widgets/TestApp.h"

// A template-made company (fiscal year 2019/04/01 to 2020/03/31, without departments unless asked)
// with the slip screen opened on it by an operator of chosen rights; keys go where the focus is.
class SlipScreen : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        installProxyFormBinding();
        registerBelmoroRows();
        file.execute(
            u"UPDATE T_会社情報 SET 会計期間開始日 = #2019/04/01#, 会計期間終了日 = #2020/03/31#, 部門設定 = 2"_qs);
        reload();
    }
    void TearDown() override {
        for (QPointer<frm仕訳伝票>* window : {&gfrm入金伝票, &gfrm出金伝票, &gfrm振替伝票}) {
            if (*window && (*window)->isLoaded()) {
                (*window)->setForm状態(1);
                (*window)->unload();
            }
            delete window->data();
            *window = nullptr;
        }
        gRst伝票一覧.reset();
        locks = {};
    }
    void reload() {
        ASSERT_EQ(sfSetUDT(), QString());
        ASSERT_EQ(sfSetCol(), QString());
    }
    // Departments in use: 1 本社 with every main account.
    void withDepartments() {
        file.execute(u"INSERT INTO T_部門 (ID, 順番, 名, グループ) VALUES (1, 1, '本社', 0)"_qs);
        file.execute(u"INSERT INTO T_主科目残高 (部門ID, 主科目ID) SELECT 1, 主科目ID FROM T_主科目"_qs);
        file.execute(u"UPDATE T_会社情報 SET 部門設定 = 1"_qs);
        reload();
    }
    SlipOperator op(int16_t input = 1, int16_t admin = 1) {
        SlipOperator o;
        o.id = 1;
        o.name = u"管理者"_qs;
        o.入力権限 = input;
        o.管理権限 = admin;
        o.passwordMatches = [](const QString& typed) { return typed == u"Pass1"; };
        o.monthLocks = [this] { return locks; };
        return o;
    }
    frm仕訳伝票* open(int16_t type, const SlipOperator& who) {
        const size_t shownBefore = services.messages.size();
        frm仕訳伝票* window = open仕訳伝票(type, who);
        if (!window || !window->isVisible()) return window;
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        // Keys go to this window from now on, not to one closed before it.
        if (!window->isAncestorOf(QApplication::focusWidget())) window->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(services.messages.size(), shownBefore) << "the window opens without a message";
        return window;
    }
    frm仕訳伝票* open(int16_t type) { return open(type, op()); }
    // Closes the window by its 終了 (F12) and lets the program be idle, as a person takes a moment
    // before the next command: the window is gone and the next one has been made ahead.
    static void closeAndIdle(frm仕訳伝票* window) {
        const QPointer<frm仕訳伝票> closed(window);
        fkey(12);
        for (int i = 0; i < 3 && closed; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ASSERT_TRUE(closed.isNull()) << "the window closed";
        QTest::qWait(forms::kFormAheadDelayMs * 3);
    }
    // The slip window made ahead for the next opening: unloaded, never shown.
    static frm仕訳伝票* windowMadeAhead() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<frm仕訳伝票*>(w); window && !window->isLoaded()) return window;
        return nullptr;
    }
    // A new slip of the type with the cursor in its first line: the day, then Enter through the header.
    frm仕訳伝票* newSlip(int16_t slipType) {
        frm仕訳伝票* screen = open(slipType);
        if (!screen) return nullptr;
        fkey(4);
        type(u"10"_qs);
        for (int i = 0; i < 4; ++i) press(Qt::Key_Return);
        return screen;
    }
    // A key pressed where the focus is.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target =
            QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        QTest::keyClick(target, key, modifiers);
        QApplication::processEvents();
    }
    // Types a text where the focus is, replacing what the box held.
    static void type(const QString& text) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) QTest::keyClick(target, Qt::Key_Backspace);
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(target, char(c.unicode()));
                continue;
            }
            // Text the input method hands over, one character at a time.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &release);
        }
        QApplication::processEvents();
    }
    // Each text typed where the focus is and ended by Enter, as an operator fills a line field after
    // field; "←" presses Left instead.
    static void enter(const std::vector<const char16_t*>& keys) {
        for (const char16_t* key : keys) {
            const QString text = QString::fromUtf16(key);
            if (text == u"←") {
                press(Qt::Key_Left);
                continue;
            }
            type(text);
            press(Qt::Key_Return);
        }
    }
    static void fkey(int n, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        press(Qt::Key(Qt::Key_F1 + n - 1), modifiers);
    }
    // From now on each message box takes the activation from the window while it shows, its OK button
    // the focus, as a box shown for real does. The window gets the activation back only after the
    // command has ended, when the window manager gives it back (windowBack).
    void boxesTakeTheActivation() {
        box = std::make_unique<QPushButton>(u"OK"_qs);
        services.onMessage = [this](const forms::MessageBoxRequest&) {
            box->show();
            QApplication::setActiveWindow(box.get());
            box->setFocus();
            QApplication::processEvents();
            box->hide();
        };
    }
    static void windowBack(QWidget* window) {
        QApplication::setActiveWindow(window);
        QApplication::processEvents();
    }
    QString enabledButtons(const frm仕訳伝票& s) const {
        QString mask;
        for (int i = 0; i < 13; ++i) mask += s.cmdButton(i)->isEnabled() ? u'1' : u'0';
        return mask;
    }
    QString lastPrompt() const {
        const std::vector<QString> p = services.prompts();
        return p.empty() ? QString() : p.back();
    }
    vb::Variant scalar(const QString& sql) { return file.scalar(sql); }
    int32_t count(const QString& sql) { return vb::CLng(file.scalar(sql)); }

    LocalDatabase local;
    CurrentCompanyFile file;
    forms::ScriptedServices services;
    std::unique_ptr<QPushButton> box;  // the stand-in of a message box shown for real
    std::array<int16_t, 15> locks{};
};
