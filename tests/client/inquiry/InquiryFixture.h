#pragma once

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "client/context/M経理定数_Collections.h"
#include "client/context/M経理定数_システム科目.h"
#include "client/context/ui/LocalDatabase.h"
#include "client/context/ui/M関数_Form.h"
#include "client/counter/CounterFixture.h"
#include "client/reports/inquiry/frm問い合わせ.h"
#include "client/reports/inquiry/frm相手科目集計表.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/forms/ListBox.h"
#include "support/widgets/Screenshot.h"
#include "support/widgets/ScriptedServices.h"
#include "support/widgets/TestApp.h"
#include "tests/support/Goldco.h"

// The golden company open with its master lists, counter accounts as the slip save pass writes them,
// the settings recordsets of the local database, and the screens driven by real events.
class InquiryTest : public CounterTest {
public:
    void SetUp() override {
        testApp();
        CounterTest::SetUp();
        qputenv("ORVANTA_HOME", localDir.path().toUtf8());
        LocalDatabase::reopenSettings();
        company.execute(u"UPDATE T_仕訳伝票明細 SET グループ順番 = 1"_qs);
        company.execute(
            u"UPDATE T_仕訳伝票明細 SET 借方の相手主科目ID = 貸方主科目ID, 貸方の相手主科目ID = 借方主科目ID "
            u"WHERE 借方主科目ID <> 0 AND 貸方主科目ID <> 0"_qs);
        open();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = dynamic_cast<forms::Form*>(w); form && form->isLoaded()) form->unload();
        QApplication::processEvents();
        gRstForm位置.reset();
        gRstFormControl値.reset();
        CounterTest::TearDown();
    }
    // Opens the company as the main menu does: its record and master lists.
    void open() {
        company.makeCurrent();
        ASSERT_EQ(sfSetUDT(), QString());
        sfSetTシステム科目ID();
        ASSERT_EQ(sfSetCol(), QString());
        g入力期間開始日 = g会社.会計期間開始日;
        g入力期間終了日 = g会社.会計期間終了日;
    }
    // Moves the option group to the choice with the Right key, as the operator does.
    static void choose(ravisco::ControlSPOption* option, int16_t value) {
        option->setFocus();
        for (int i = 0; i < 3 && option->Value() != value; ++i) QTest::keyClick(option, Qt::Key_Right);
        QApplication::processEvents();
        EXPECT_EQ(option->Value(), value);
    }
    frm問い合わせ* show(const QString& mode) {
        auto* screen = new frm問い合わせ;
        screen->setDestroyOnUnload(true);
        screen->キャプション(mode);
        screen->showForm();
        QApplication::processEvents();
        return screen;
    }
    // Clicks the entry whose text contains `text` (with Ctrl: added to the selection).
    static void click(QListWidget* list, const QString& text, Qt::KeyboardModifiers keys = {}) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().contains(text)) {
                list->scrollToItem(list->item(i));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, keys,
                                  list->visualItemRect(list->item(i)).center());
                return;
            }
        ADD_FAILURE() << "no entry " << qPrintable(text);
    }
    static QStringList texts(const QListWidget* list) {
        QStringList all;
        for (int i = 0; i < list->count(); ++i) all << list->item(i)->text();
        return all;
    }
    static void press(garvent::ControlCmdButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    Goldco company;
    forms::ScriptedServices services;
};
