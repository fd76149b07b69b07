/*
 * Drives the program's screens through the refusal of a company file with a higher version number
 * and on to a company that opens. The first case makes the file, registers it, is refused twice
 * and ends the program while that file is the one in use. It then starts this same test executable
 * as a child process for the second case, which goes on from the state the first one left behind.
 * The expected box is announced to services before each step that brings it up.
 */
#include <QAbstractItemModel>
#include <QDir>
#include <QProcess>
#include <QTest>

#include "CompanyChoiceCase.h"
#include "E2E.h"
#include "client/shell/MDIMain_Kaimo.h"
#include "client/shell/frmLogin.h"
#include "client/shell/frmMain.h"
#include "client/version/fixtures/OlderLayouts.h"
#include "common/PasswordHash.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/Forms.h"
#include "runtime/forms/Label.h"
#include "runtime/jet/Database.h"

namespace e2e {

namespace {

const QString kNewerName = QStringLiteral("新版商事");
const QString kNewerBox = QStringLiteral("このプログラムより新しいバージョンのもの");

// A company file whose layout is newer than the program's, with the case's administrator.
QString makeNewerCompany(const Company& company) {
    const QString folder = QDir(homeFolder()).filePath(QStringLiteral("newer"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("新版商事.mdb"));
    // The file is made at 1.35 and then only its recorded number is raised to 1.41, so the tables
    // stay as they were made and the number alone makes it newer.
    version_fixtures::makeCompanyFile(path, 1.35);
    jet::Database db = jet::Database::open(path);
    db.execute(QStringLiteral("UPDATE カイモ SET 対応バージョン = 1.41;"));
    // Emptied first, so that the row inserted next is the only one and the file has a single name
    // and period.
    db.execute(QStringLiteral("DELETE FROM T_会社情報;"));
    db.execute(
        QStringLiteral("INSERT INTO T_会社情報 (会社名, 会計期間開始日, 会計期間終了日, 決算期) VALUES "
                       "('%1', #2030/04/01#, #2031/03/31#, 3);")
            .arg(kNewerName));
    // The password goes in as its hash, so the file knows the same administrator as the first
    // company.
    db.execute(
        QStringLiteral("INSERT INTO T_社員 (ID, 順番, 氏名, パスワード, 権限入力, 権限資料, 権限管理, 削除) "
                       "VALUES (1, 1, '%1', '%2', 1, 1, 1, 2);")
            .arg(company.admin, password::hash(company.password)));
    return path;
}

}  // namespace

// A company file newer than the program is refused; the user then chooses another company, in the
// run that met it and at the next start, which begins with the refused one.
class NewerCompanyFile : public CompanyChoiceCase {};

TEST_F(NewerCompanyFile, TheRefusalLeadsToTheCompanyChoiceInThisRunAndAtTheNextStart) {
    firstStartToMainMenu();
    expectNoUnexpectedBoxes(QStringLiteral("the first start"));
    registerFile(makeNewerCompany(company));
    forms::Form* choice = shownChoice();
    ASSERT_NE(choice, nullptr);
    services->expect(kNewerBox);
    open(choice, kNewerName);
    choice = waitForChoice();
    ASSERT_NE(choice, nullptr) << "after the refusal the company choice is shown again";
    screenshot(QStringLiteral("newer-refused-choice"));
    // With no boxes this loop checks nothing; the takeUnmet check below is what catches a refusal
    // that never came.
    for (const Box& box : services->takeBoxes())
        EXPECT_EQ(box.title, frame().windowTitle())
            << "one name on the frame and the box: " << box.prompt.toStdString();
    expectNoUnexpectedBoxes(QStringLiteral("the refused file"));
    EXPECT_TRUE(services->takeUnmet().isEmpty()) << "the refusal was said";

    open(choice, company.name);
    enterCompany();
    EXPECT_EQ(valueOf(byName(menu(), QStringLiteral("Label会社名"))),
              company.name + QStringLiteral("  第1期"));

    // The refused file left as the one in use: the program ends from the choice.
    bringMenuForward();
    choice = openFromMenu(1, 1);
    ASSERT_NE(choice, nullptr);
    services->expect(kNewerBox);
    open(choice, kNewerName);
    choice = waitForChoice();
    ASSERT_NE(choice, nullptr);
    click(byCaption(choice, QStringLiteral("キャンセル")));
    EXPECT_TRUE(waitForEnd()) << "キャンセル ends the program while no company is in use";
    expectNoUnexpectedBoxes(QStringLiteral("the end from the choice"));
    endProgram();

    // The child runs only the case named in the filter, which must match the fixture and case
    // names below to the letter: with no match gtest by default still exits with 0. Its output is
    // forwarded into this one's, and it has 120000 ms, two minutes, to end.
    QProcess next;
    next.setProcessChannelMode(QProcess::ForwardedChannels);
    next.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=NextStartAfterRefusal.TheRefusedNewerFileLeadsToTheCompanyChoice")});
    ASSERT_TRUE(next.waitForFinished(120000));
    EXPECT_EQ(next.exitCode(), 0) << "the next start (its output is above)";
}

// Run by the case above: the start finds the refused file in use.
class NextStartAfterRefusal : public NewerCompanyFile {};

TEST_F(NextStartAfterRefusal, TheRefusedNewerFileLeadsToTheCompanyChoice) {
    // Announced before the start, since the refusal has to be said by the time the login is
    // visible.
    services->expect(kNewerBox);
    startProgram();
    // The pointer is tested first, as the wait may ask before the frame has a login of its own.
    ASSERT_TRUE(waitFor([this] { return frame().ownLogin() && frame().ownLogin()->isVisible(); }))
        << "after the refusal the frame's own login leads on";
    EXPECT_TRUE(services->takeUnmet().isEmpty()) << "the refusal was said";
    click(frame().ownLogin()->nameBox());
    // Only the name and Enter are given to this login; the company choice must follow without a
    // password typed here.
    type(company.admin);
    key(Qt::Key_Return);
    forms::Form* choice = waitForChoice();
    ASSERT_NE(choice, nullptr) << "the company choice";
    screenshot(QStringLiteral("newer-next-start-choice"));
    open(choice, company.name);
    enterCompany();
    expectNoUnexpectedBoxes(QStringLiteral("the next start"));
}

}  // namespace e2e
