#pragma once

#include <QApplication>
#include <QTest>

#include "CompanyFixture.h"
#include "ShellFixture.h"
#include "client/context/M関数_会社.h"
#include "client/shell/ICompanyScreens.h"
#include "client/shell/MDIMain_Kaimo.h"
#include "client/shell/frmLogin.h"
#include "client/shell/frmMain.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Connection.h"

// The company choice as the companies subsystem will offer it, reduced to what the start-up needs:
// its new-company wizard makes a company from the template, registers it as data source 1 with one
// administrator, and restarts the frame's start-up.
class NewCompanyWizard : public ICompanyScreens {
public:
    explicit NewCompanyWizard(QString folder) : folder_(std::move(folder)) {}
    void openCompanyChoice() override {
        ++choices;
        if (!makeCompany) return;
        company = std::make_unique<TestCompany>(folder_, QStringLiteral("テスト商事.mdb"));
        company->execute(
            QStringLiteral("UPDATE T_会社情報 SET 会社名='テスト商事', 会計期間開始日=#2026/04/01#, "
                           "会計期間終了日=#2027/03/31#, 決算期=5, 部門設定=2;"));
        company->addOperator(1, QStringLiteral("kanri"), QStringLiteral("Pass1"), 1, 1, 1);
        if (afterCreate) afterCreate(*company);
        gLocalConnection->execute(
            QStringLiteral("INSERT INTO T_Brelmar_KaimoDataBase (DataBaseNo, DataBaseType, M_MDB_Dir_Kaimo, "
                           "M_ConnectionString_Kaimo, CompactDatabase) VALUES (1, 'A', '%1', "
                           "'Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1', 2);")
                .arg(company->path));
        MDIMain_Kaimo::instance()->MDIForm_Load();
    }
    void openOperators(int16_t) override { ++operators; }
    void openCompanyInformation() override { ++information; }
    void openMonthLocks() override { ++locks; }

    bool makeCompany = true;
    std::function<void(const TestCompany&)> afterCreate;
    int choices = 0, operators = 0, information = 0, locks = 0;
    std::unique_ptr<TestCompany> company;

private:
    QString folder_;
};

// A program folder of its own, the frame built on it, and the company screens replaced by the wizard.
class FrameTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        qputenv("ORVANTA_HOME", folder.toUtf8());
        wizard = std::make_shared<NewCompanyWizard>(folder);
        setCompanyScreens(wizard);
        newRun();
    }
    void TearDown() override {
        endRun();
        setCompanyScreens(nullptr);
        qunsetenv("ORVANTA_HOME");
        ShellTest::TearDown();
    }
    // What a new run of the program starts from.
    void newRun() {
        gLoginOK = gLoginCancel = gLoginOtherData = false;
        g入力者名.clear();
        g入力者ID = 0;
        g入力者会社.clear();
        gConnectOK.clear();
        gDataBase = DataBaseData{};
        g会社 = 会社DataType{};
        frame = std::make_unique<MDIMain_Kaimo>();
        frame->show();
    }
    void endRun() {
        if (!frame) return;
        frame->close();
        frame.reset();
        QApplication::processEvents();
    }
    frmLogin* activeLogin() const {
        QApplication::processEvents();
        if (frame->mainMenu() && frame->mainMenu()->loginDialog() &&
            frame->mainMenu()->loginDialog()->isVisible())
            return frame->mainMenu()->loginDialog();
        if (frame->ownLogin() && frame->ownLogin()->isVisible()) return frame->ownLogin();
        return nullptr;
    }
    // Logs in through the dialog shown, by keyboard: the name, Down, the password, Enter.
    void logInByKeyboard(const QString& name, const QString& password) {
        frmLogin* login = activeLogin();
        ASSERT_NE(login, nullptr);
        login->activateWindow();
        QApplication::processEvents();
        login->nameBox()->setFocus();
        QApplication::processEvents();
        QWidget* box = QApplication::focusWidget();
        ASSERT_TRUE(login->nameBox()->isAncestorOf(box));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, name);
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClicks(QApplication::focusWidget(), password);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }
    frmMain* menu() const { return frame->mainMenu(); }

    std::shared_ptr<NewCompanyWizard> wizard;
    std::unique_ptr<MDIMain_Kaimo> frame;
};
