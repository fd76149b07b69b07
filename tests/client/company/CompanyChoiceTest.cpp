/*
 * Drives the company choice screen as a user would: listing companies, opening one after the
 * operator check, deleting one, and creating or registering one in the wizard. The fixture
 * provides a temporary program folder with a template file, the local database that holds the
 * registry of companies, and scripted answers for message boxes. Companies are made first, then
 * the screen is opened, and buttons are pressed by index. Results are read from the registry, the
 * global data of the open company, the prompts shown and the counters fed by the screen's signals.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "Proxy/display/DisplayFormBinding.h"
#include "client/company/M新規データベース.h"
#include "client/company/frm会社選択.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/LocalDatabase.h"
#include "common/PasswordHash.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/TextBox.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedMessages.h"
#include "tests/support/widgets/TestApp.h"

namespace {

constexpr int kYes = forms::answer::Yes;
constexpr int kNo = forms::answer::No;

class CompanyChoice : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        installProxyFormBinding();
        programFolder = folder.path();
        // New companies are made from this template, so it has to be in the program folder before
        // make is called.
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Company,
                                        programFolder + u'/' + orvanta::schema::kTemplateFile);
        // The data of the open company is global; resetting it keeps a previous test from
        // appearing as the company in use.
        gDataBase = DataBaseData();
        loginCancel = false;
        name = QStringLiteral("山田");
        password = QStringLiteral("pw");
    }
    void TearDown() override {
        // The screen goes first so that the files it used are no longer in use when they are
        // closed, and before the temporary folder is removed.
        screen.reset();
        jet::closeUnusedFiles();
    }

    // A company made from the template with 山田/pw as its administrator.
    QString make(const QString& company, const QString& period) {
        newcompany::Request request;
        request.会社名 = company;
        request.決算期 = period;
        request.開始日 = QDate(2025, 4, 1);
        request.入力者名 = QStringLiteral("山田");
        // The request carries the hash, while the screen is given the plain password by the
        // credentials callback.
        request.入力者パスワード = password::hash(QStringLiteral("pw"));
        QString path;
        int number = 0;
        // Checked with EXPECT because ASSERT cannot be used in a function that returns a value. A
        // failure is recorded and the path is returned anyway.
        EXPECT_EQ(newcompany::sf新規データベース作成(request, programFolder, path, number), QString());
        return path;
    }
    void open() {
        CompanyChoiceHost host;
        host.programFolder = programFolder;
        // The screen writes through this pointer, so the tests can watch it change while the
        // screen is open.
        host.loginCancel = &loginCancel;
        // Reads name and password when the screen asks, not when it is built. A test can therefore
        // change them between two presses on the same screen.
        host.credentials = [this](QString& n, QString& p) {
            n = name;
            p = password;
            return true;
        };
        screen = std::make_unique<frm会社選択>(host);
        // Connected before the form is shown, so that a signal sent during loading is counted as
        // well.
        screen->会社を開いた.connect([this] { ++opened; });
        screen->ログイン要求.connect([this] { ++loginRequests; });
        screen->showForm();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }
    // On the list, 0 opens the current company, 1 starts the wizard and 2 deletes. Inside the
    // wizard, 1 goes on to the next step and 3 cancels.
    void press(int index) { QTest::mouseClick(screen->button(index), Qt::LeftButton); }
    QString currentName() { return vb::CStr(screen->list()->value(QStringLiteral("会社名"))); }
    // Counts the registered companies. A company can leave the registry while its file stays on
    // disk, so tests check the two separately.
    int registryRows() {
        return vb::CLng(
            gLocalConnection->execute(QStringLiteral("SELECT Count(*) FROM T_Brelmar_KaimoDataBase"))
                ->value(0));
    }

    LocalDatabase local;
    QTemporaryDir folder;
    QString programFolder;
    InstalledMessages messages;
    bool loginCancel = false;
    QString name, password;
    int opened = 0;
    int loginRequests = 0;
    std::unique_ptr<frm会社選択> screen;
};

// Numbers are given in the order of creation, so 3 is 東西商事 with period 2. It must be both the
// current row and the first one: ordering by period alone would put 南北物産 with its 3 on top.
TEST_F(CompanyChoice, TheListIsOrderedByNameWithTheLatestPeriodFirstOnTheCompanyInUse) {
    make(QStringLiteral("南北物産"), QStringLiteral("3"));
    make(QStringLiteral("東西商事"), QStringLiteral("1"));
    make(QStringLiteral("東西商事"), QStringLiteral("2"));
    // Set before opening, because the screen chooses its current row while it loads.
    gDataBase.DataBaseNo = 3;
    open();
    ASSERT_EQ(screen->list()->recordCount(), 3);
    EXPECT_EQ(vb::CLng(screen->list()->value(QStringLiteral("DataBaseNo"))), 3) << "the company in use";
    EXPECT_EQ(
        vb::CLng(screen->list()->valueAt(0, screen->list()->fields().indexOf(QStringLiteral("決算期")))), 2);
    int shown = 0;
    // The recordset has more fields than the user sees, DataBaseNo among them, so the columns that
    // are not hidden are counted.
    for (int i = 0; i < screen->grid()->columnCount(); ++i) shown += !screen->grid()->isColumnHidden(i);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(screen->grid()->selBookmarks().size(), 1u);
    screenshot::save(*screen, QStringLiteral("company_choice_list"));
    screen->grid()->setFocus();
    QTest::keyClick(screen->grid(), Qt::Key_Down);
    EXPECT_EQ(screen->grid()->selBookmarks().size(), 1u) << "one highlighted row follows the current one";
    EXPECT_EQ(vb::CDbl(screen->grid()->selBookmarks()[0]), vb::CDbl(screen->list()->bookmark()));
}

TEST_F(CompanyChoice, OpeningChecksTheOperatorAgainstTheChosenFile) {
    const QString path = make(QStringLiteral("東西商事"), QStringLiteral("1"));
    open();
    password = QStringLiteral("wrong");
    // One answer per box, in order: the first closes the refusal, and the Yes accepts the offer to
    // show the login.
    messages.boxes->answers = {kNo, kYes};
    press(0);
    EXPECT_EQ(messages.boxes->prompts.value(0), QStringLiteral("認証がとれません"));
    EXPECT_EQ(messages.boxes->prompts.value(1), QStringLiteral("ログインを表示しますか"));
    EXPECT_EQ(loginRequests, 1);
    EXPECT_EQ(opened, 0);
    // A refused operator must leave no company open, not even partly.
    EXPECT_TRUE(gDataBase.M_MDB_Dir_Kaimo.isEmpty());
    password = QStringLiteral("pw");
    // The same screen accepts a second attempt. When that succeeds, it fills the global data and
    // unloads itself.
    press(0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(gDataBase.M_MDB_Dir_Kaimo, path);
    EXPECT_EQ(gDataBase.DataBaseNo, 1);
    EXPECT_FALSE(screen->isLoaded());
}

// The compaction choice is the opened company's own: the one of the company open before goes.
TEST_F(CompanyChoice, OpeningTakesTheChosenCompanysCompactionChoice) {
    make(QStringLiteral("東西商事"), QStringLiteral("1"));
    // Pairs of the stored value and the one expected after opening. Null counts as 0.
    const std::pair<const char*, int> cases[] = {{"2", 2}, {"Null", 0}, {"1", 1}};
    for (const auto& [stored, expected] : cases) {
        gLocalConnection->execute(QStringLiteral("UPDATE T_Brelmar_KaimoDataBase SET CompactDatabase = ") +
                                  QString::fromLatin1(stored));
        // Presets a value that differs from the expected one, 2 where 1 is expected and 1
        // otherwise, so a leftover setting cannot pass the test.
        gDataBase.CompactDatabase = expected == 1 ? 2 : 1;
        // A new screen is needed for each case because a successful opening unloads the previous
        // one.
        open();
        press(0);
        EXPECT_EQ(gDataBase.CompactDatabase, expected) << stored;
    }
}

TEST_F(CompanyChoice, AMarkedDeletedOperatorCannotOpenAndAMissingFileIsReported) {
    const QString path = make(QStringLiteral("東西商事"), QStringLiteral("1"));
    {
        // The inner block ends this handle before the screen opens the same file.
        jet::Database db = jet::Database::open(path);
        db.execute(QStringLiteral("UPDATE T_社員 SET 削除 = 1"));
    }
    open();
    press(0);
    EXPECT_EQ(messages.boxes->prompts.value(0),
              QStringLiteral("正しいデータファイルではありません(社員登録がありません)"));
    // Releases files that are kept open after use, so that the file can be removed and the next
    // press has to connect again.
    jet::closeUnusedFiles();
    QFile::remove(path);
    press(0);
    EXPECT_EQ(messages.boxes->prompts.value(1), QStringLiteral("データベースに接続出来ません"));
    EXPECT_EQ(opened, 0);
}

TEST_F(CompanyChoice, DeletingNeedsTheAdministrationRightAndNoKeepsTheFile) {
    const QString path = make(QStringLiteral("東西商事"), QStringLiteral("1"));
    make(QStringLiteral("南北物産"), QStringLiteral("1"));
    gDataBase.DataBaseNo = 1;
    // A stored window position of company 1, which has to disappear together with its
    // registration.
    gLocalConnection->execute(
        QStringLiteral("INSERT INTO T_Form位置 (FormName, DataBaseNo, FTop, FLeft, FHeight, FWidth) VALUES "
                       "('会社情報', 1, 1, 2, 3, 4)"));
    open();
    messages.boxes->answers = {kNo};
    press(2);
    EXPECT_EQ(registryRows(), 2) << "No keeps everything";

    name = QStringLiteral("鈴木");
    // Yes confirms the deletion, but 鈴木 does not have the right. The refusal is prompt 2 because
    // the question was asked in both attempts, as prompts 0 and 1.
    messages.boxes->answers = {kYes};
    press(2);
    EXPECT_EQ(messages.boxes->prompts.value(2), QStringLiteral("権限がありません"));
    EXPECT_EQ(registryRows(), 2);

    name = QStringLiteral("山田");
    // The first answer confirms the deletion, the second keeps the file. The company therefore
    // leaves the registry while its file remains on disk.
    messages.boxes->answers = {kYes, kNo};
    ASSERT_EQ(currentName(), QStringLiteral("東西商事"));
    press(2);
    EXPECT_EQ(registryRows(), 1);
    EXPECT_TRUE(QFile::exists(path)) << "the file stays on No";
    EXPECT_EQ(vb::CLng(gLocalConnection
                           ->execute(QStringLiteral("SELECT Count(*) FROM T_Form位置 WHERE DataBaseNo=1"))
                           ->value(0)),
              0);
    EXPECT_TRUE(loginCancel) << "the company in use is gone: another must be opened with its check";
    EXPECT_EQ(currentName(), QStringLiteral("南北物産"));
    EXPECT_EQ(opened, 0);
    // Opening the remaining company passes the operator check, which clears the flag again.
    press(0);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(loginCancel);
}

TEST_F(CompanyChoice, YesRemovesTheFileAndTheLastCompanyLeadsIntoTheWizard) {
    const QString path = make(QStringLiteral("東西商事"), QStringLiteral("1"));
    open();
    // Yes to both questions removes the registration and the file. With no company left, the
    // screen moves to the first step of the wizard by itself.
    messages.boxes->answers = {kYes, kYes};
    press(2);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(registryRows(), 0);
    EXPECT_EQ(screen->新規作成状態(), 1);
    EXPECT_TRUE(loginCancel);
    int ends = 0;
    bool quitting = false;
    screen->プログラム終了.connect([&] { ++ends; });
    screen->閉じた.connect([&](bool q) { quitting = q; });
    press(3);  // no company can be used: キャンセル ends the program
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(quitting);
    EXPECT_FALSE(screen->isLoaded());
}

// Follows the path for a new company through states 1, 3, 4 and back to 0, the list. State 2
// belongs to registering an existing file.
TEST_F(CompanyChoice, TheWizardMakesTheFirstCompanyAndListsIt) {
    open();
    EXPECT_EQ(screen->新規作成状態(), 1) << "an empty registry opens the wizard";
    EXPECT_TRUE(loginCancel);
    screenshot::save(*screen, QStringLiteral("company_choice_wizard_1"));
    press(1);
    EXPECT_EQ(screen->新規作成状態(), 3);
    press(1);
    EXPECT_EQ(screen->新規作成状態(), 3) << "an empty name does nothing";
    screen->wizardBox(0)->Text(QStringLiteral("東西商事"));
    screenshot::save(*screen, QStringLiteral("company_choice_wizard_3"));
    press(1);
    ASSERT_EQ(screen->新規作成状態(), 4) << messages.boxes->prompts.join(u'|').toStdString();
    // The file name contains the number 1, the next free one in an empty registry, and the company
    // name typed in the step before.
    EXPECT_TRUE(screen->newFileLabel()->text().endsWith(QStringLiteral("Brelmar_Kaimo_No1_東西商事_1.mdb")));
    EXPECT_FALSE(screen->button(3)->isEnabled());
    screenshot::save(*screen, QStringLiteral("company_choice_wizard_4"));
    press(1);
    // Finishing returns to the list with the new company as the current row and lifts the flag
    // that was set while there was none to open.
    EXPECT_EQ(screen->新規作成状態(), 0);
    EXPECT_FALSE(loginCancel);
    EXPECT_EQ(currentName(), QStringLiteral("東西商事"));
}

TEST_F(CompanyChoice, AnExistingFileIsRegisteredUnderTheOperatorCheck) {
    const QString path = make(QStringLiteral("東西商事"), QStringLiteral("1"));
    open();
    press(1);
    // Option 2 selects an existing file, so the next press leads to state 2 and not to the name
    // entry.
    screen->wizardOption(0)->Value(2);
    press(1);
    ASSERT_EQ(screen->新規作成状態(), 2);
    screen->fileNameBox()->setText(path);
    password = QStringLiteral("wrong");
    // Both boxes, the refusal and the offer of the login, are answered with No. The wizard stays
    // where it is and nothing is registered.
    messages.boxes->answers = {kNo, kNo};
    press(1);
    EXPECT_EQ(messages.boxes->prompts.value(0), QStringLiteral("認証がとれません"));
    EXPECT_EQ(registryRows(), 1);
    password = QStringLiteral("pw");
    press(1);
    EXPECT_EQ(screen->新規作成状態(), 0);
    // The file was already registered by make, so registering it again adds a second row for it.
    EXPECT_EQ(registryRows(), 2);
}

}  // namespace
