#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "Proxy/display/DisplayFormBinding.h"
#include "client/balances/BalanceScreenParts.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/LocalDatabase.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "rows/Belmoro.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/TextBox.h"
#include "tests/client/balances/BalanceFixture.h"
#include "tests/support/widgets/TestApp.h"

// Message boxes answered by script, with their titles and icons.
class BalanceMessages : public forms::MessageBoxService {
public:
    int show(const forms::MessageBoxRequest& request) override {
        prompts << request.prompt;
        titles << request.title;
        if (answers.isEmpty()) return request.defaultAnswer();
        return answers.takeFirst();
    }
    QString last() const { return prompts.isEmpty() ? QString() : prompts.last(); }
    QStringList prompts, titles;
    QList<int> answers;
};

// A balance screen with a display that can be made to fail, as a failed undo would leave it.
template <class BalanceScreen>
class FailingScreen : public BalanceScreen {
public:
    using BalanceScreen::BalanceScreen;
    QString sfDatasetShow(const std::shared_ptr<ado::Recordset>& header,
                          const std::shared_ptr<ado::Recordset>& rows) override {
        if (failShow) return QStringLiteral("表示できません");
        return BalanceScreen::sfDatasetShow(header, rows);
    }
    bool failShow = false;
};

// What the balance screens need around them: the local settings database, the company file of
// BalanceCompany as the open company (its settings and master lists loaded), the rows of the row
// library and scripted message boxes. Account 3 is the system account 現金, account 4 the
// 前期繰越利益 that takes no opening balance.
class BalanceScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        installProxyFormBinding();
        registerBelmoroRows();
        previous_ = forms::setMessageBoxService(messages);
        company.account(4, 0, QStringLiteral("貸+"));
        company.execute(QStringLiteral("UPDATE T_システム科目 SET 主科目ID = 0"));
        company.execute(QStringLiteral("UPDATE T_システム科目 SET 主科目ID = 3 WHERE ID = 1"));
        company.execute(QStringLiteral("UPDATE T_システム科目 SET 主科目ID = 4 WHERE ID = 5"));
        company.execute(QStringLiteral("UPDATE T_副科目 SET 主副コード = 'K' & 副科目ID"));
        company.execute(QStringLiteral("DELETE FROM T_仕訳伝票明細"));
        g仕訳伝票数 = 0;
    }
    void TearDown() override { forms::setMessageBoxService(previous_); }

    // Loads the company's settings with 部門設定 and 業種区分 as given, and its master lists.
    void settings(int 部門設定, int 業種区分 = 1) {
        company.execute(
            QStringLiteral("UPDATE T_会社情報 SET 部門設定 = %1, 業種区分 = %2").arg(部門設定).arg(業種区分));
        ASSERT_EQ(sfSetUDT().toStdString(), "");
        ASSERT_EQ(sfSetCol().toStdString(), "");
    }
    void show(forms::Form& screen) {
        screen.showForm();
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        QApplication::processEvents();
    }
    static void click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The F-key of a command button, pressed on the widget with the focus.
    static void fkey(forms::Form& screen, int index) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &screen;
        QTest::keyClick(target, Qt::Key(Qt::Key_F1 + (index == 12 ? 11 : index)));
        QApplication::processEvents();
    }
    // The command bar's enabled buttons, "1" for each enabled one.
    template <class BalanceScreen>
    static QString mask(const BalanceScreen& screen) {
        QString m;
        for (int i = 0; i < 13; ++i) m += screen.button(i) && screen.button(i)->Enabled() ? u'1' : u'0';
        return m;
    }
    // Totals as "debit sign credit difference".
    static QString totals(const TotalsView& view) {
        return view.debit->text() + u' ' + view.sign->text() + u' ' + view.credit->text() + u' ' +
               view.difference->text();
    }
    int32_t stored(const QString& sql) { return vb::CLng(company.scalar(sql)); }

    LocalDatabase local;
    BalanceCompany company;
    std::shared_ptr<BalanceMessages> messages = std::make_shared<BalanceMessages>();

private:
    std::shared_ptr<forms::MessageBoxService> previous_;
};
