#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QTest>

#include "Proxy/display/DisplayFormBinding.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/検索条件DataType.h"
#include "client/ledgerentry/ui/frm帳面入力.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/ui/ToolkitMessageBox.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/small/pallumo/MultiLineTB.h"
#include "controls/supertb/SuperTB.h"
#include "rows/Belmoro.h"
#include "rows/DR帳面入力.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/TextBox.h"
#include "runtime/jet/Query.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/vb/Convert.h"
#include "tests/client/context/ui/LocalDatabase.h"
#include "tests/support/Goldco.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedServices.h"
#include "tests/support/widgets/TestApp.h"

// The golden company open as the program's company (or a copy without departments), the local
// database, and the ledger-entry screen opened as the ledger inquiry's 入力 opens it: after a run
// of the ledger display rows (output kind 11) for one account over the fiscal year, with the
// balance the run carried in. Keys go where the focus is; message boxes are recorded.
class LedgerEntryScreen : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        installProxyFormBinding();
        registerBelmoroRows();
        installToolkitMessageBox();
        goldco.makeCurrent();
        reload();
    }
    void TearDown() override {
        if (gfrm帳面入力) {
            if (gfrm帳面入力->isLoaded()) gfrm帳面入力->unload();
            delete gfrm帳面入力.data();
        }
        QApplication::processEvents();
        locks = {};
    }
    void reload() {
        ASSERT_EQ(sfSetUDT(), QString());
        ASSERT_EQ(sfSetCol(), QString());
    }
    void withoutDepartments() {
        goldco.execute(u"UPDATE T_会社情報 SET 部門設定 = 2"_qs);
        reload();
    }
    SlipOperator op() {
        SlipOperator o;
        o.id = 7;
        o.name = u"経理"_qs;
        o.入力権限 = 1;
        o.管理権限 = 1;
        o.monthLocks = [this] { return locks; };
        return o;
    }
    int orderOf(const QString& name) {
        return vb::CLng(
            goldco.scalar(u"SELECT 主科目の順番 FROM T_主科目 WHERE 主科目名 = '%1'"_qs.arg(name)));
    }
    // The ledger of the account (department 順番 0: none, sub-account code 0: none) over the year.
    void runLedger(const QString& account, int department, int sub) {
        const int order = orderOf(account);
        検索条件DataType r;
        r.出力種別 = 11;
        r.日付From = vb::Variant::date(QDate(2024, 4, 1));
        r.日付To = vb::Variant::date(QDate(2025, 3, 31));
        r.貸借選択 = 1;
        r.主科目From = r.主科目To = vb::Variant(order);
        if (sub != 0) {
            r.副科目From = r.副科目To = vb::Variant(sub);
            const QString code = u"%1%2"_qs.arg(order, 4, 10, QChar(u'0')).arg(sub, 4, 10, QChar(u'0'));
            r.主副コードFrom = r.主副コードTo = vb::Variant(code);
        }
        if (department != 0) r.部門From = r.部門To = vb::Variant(department);
        udt帳面条件 = r;
        CB伝票検索 engine;
        engine.条件データ(2);
        engine.帳面表示条件 = 3;
        ASSERT_EQ(engine.sfデータ作成(), QString());
    }
    double carriedIn() {
        jet::Query q = gLocalConnection->database().query(u"SELECT 開始残高 FROM T_残高参照"_qs);
        return q.next() ? vb::CDbl(q.value(0)) : 0.0;
    }
    frm帳面入力* open(const 帳面入力の帳面& ledger) {
        frm帳面入力* screen = open帳面入力(ledger, op());
        if (!screen || !screen->isVisible()) return screen;
        QApplication::setActiveWindow(screen);
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
        QApplication::processEvents();
        return screen;
    }
    // Runs the account's ledger and opens the entry screen on it, as the inquiry's 入力 does.
    frm帳面入力* openLedger(const QString& account, int department, int sub = 0, bool cash = false) {
        runLedger(account, department, sub);
        帳面入力の帳面 l;
        l.部門の順番 = department != 0 ? vb::Variant(department) : vb::Variant::null();
        l.主科目の順番 = orderOf(account);
        l.副科目のコード = sub != 0 ? vb::Variant(sub) : vb::Variant::null();
        l.現金 = cash;
        l.開始日 = vb::Variant::date(QDate(2024, 4, 1));
        l.繰越残高 = carriedIn();
        return open(l);
    }

    DR帳面入力& row(frm帳面入力& s) {
        return *dynamic_cast<DR帳面入力*>(s.DataRepeater1()->repeatedControl());
    }
    std::shared_ptr<ado::Recordset> rows(frm帳面入力& s) { return s.business()->rows(); }
    // A column of the row numbered n (順番), Null as -0.5.
    double valueOf(frm帳面入力& s, int n, const QString& column) {
        auto clone = rows(s)->clone();
        for (clone->moveFirst(); !clone->eof(); clone->moveNext())
            if (vb::CLng(clone->value(u"順番"_qs)) == n)
                return clone->value(column).isNull() ? -0.5 : vb::CDbl(clone->value(column));
        return -1;
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = focused() ? focused() : QApplication::activeWindow();
        QTest::keyClick(target, key, modifiers);
        QApplication::processEvents();
    }
    // Types a text where the focus is, replacing what the box held.
    static void type(const QString& text) {
        QWidget* target = focused();
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) QTest::keyClick(target, Qt::Key_Backspace);
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(target, char(c.unicode()));
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &release);
        }
        QApplication::processEvents();
    }
    static void enter() { press(Qt::Key_Return); }
    // The row field whose focus number is `tag` holds the focus.
    bool focusOn(frm帳面入力& s, int tag) {
        QWidget* now = focused();
        for (QWidget* w = now; w && w != &s; w = w->parentWidget())
            if (auto* c = dynamic_cast<forms::Control*>(w)) {
                if (vb::Val(c->tag()) == tag) return true;
            }
        return false;
    }
    int32_t count(const QString& sql) { return vb::CLng(goldco.scalar(sql)); }
    std::vector<QString> prompts() const { return services.prompts(); }

    LocalDatabase local;
    Goldco goldco;
    forms::ScriptedServices services;
    std::array<int16_t, 15> locks{};
};
