/*
 * Drives the operator register screen with real clicks and keys and compares what it shows with
 * what reaches T_社員. Each test fills the table first, opens the screen, works its buttons and then
 * reads the state number, the prompts and the stored rows. Message boxes are answered from a
 * scripted list, and their texts collect in the order shown. The fixture owns the company file and
 * the screen, and closes the screen before the file goes away.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "Proxy/display/DisplayFormBinding.h"
#include "client/company/frmオペレータ.h"
#include "client/context/ui/LocalDatabase.h"
#include "common/PasswordHash.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/small/hollin/ControlSakujyo.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/Label.h"
#include "runtime/vb/Convert.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedMessages.h"
#include "tests/support/widgets/TestApp.h"

namespace {

constexpr int kYes = forms::answer::Yes;
constexpr int kNo = forms::answer::No;

class OperatorScreen : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        installProxyFormBinding();
    }
    // Closing can be refused while no administrator is registered, so the remaining rows are all
    // given the right before the screen is unloaded. An assertion that stops a test halfway
    // therefore still leaves a screen that has an administrator to close with.
    void TearDown() override {
        if (screen && screen->isLoaded()) {
            file.execute(QStringLiteral("UPDATE T_社員 SET 権限管理 = 1"));
            screen->unload();
        }
        screen.reset();
    }

    // An operator row: number, name, rights as stored, deleted mark.
    void addOperator(int id, int number, const QString& name, int admin, int deleted = 2) {
        // The password is stored empty and 権限入力 as 1, 権限資料 as 0, which the navigation test reads
        // back as options 2 and 1. A 削除 of 2 is a live row, 1 a deleted one.
        file.execute(
            QStringLiteral(
                "INSERT INTO T_社員 (ID, 順番, 氏名, パスワード, 権限入力, 権限資料, 権限管理, 削除) "
                "VALUES (%1, %2, '%3', '', 1, 0, %4, %5)")
                .arg(id)
                .arg(number)
                .arg(name)
                .arg(admin)
                .arg(deleted));
    }
    // Rows must be added before this call if the screen is to start on them. The window has to be
    // active because key() and type() send to the widget with the focus. A failed ASSERT here
    // leaves only this helper; the test itself runs on.
    void open(int16_t loggedInAdministration = 1) {
        screen = std::make_unique<frmオペレータ>(loggedInAdministration);
        screen->showForm();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        QApplication::processEvents();
    }
    // Buttons as the tests use them: 1 previous, 2 next, 4 new, 5 edit, 6 save, 7 cancel, 8 delete
    // or revive.
    void press(int button) { QTest::mouseClick(screen->button(button), Qt::LeftButton); }
    // There must be a focused widget, so a test sets the focus or calls type() first.
    void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    // Types ASCII text key by key; other text (entered through the input method) is set.
    void type(lumeno::SuperTB* box, const QString& text) {
        box->setFocus();
        // Emptied first, so that the keys replace the old content instead of adding to it.
        box->Text(QString());
        bool ascii = true;
        // One character outside ASCII is enough to have the whole text set at once, without key
        // events.
        for (QChar c : text) ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(QApplication::focusWidget(), text);
        else
            box->Text(text);
    }
    QString number() const { return screen->box(0)->Text(); }
    // The list grows through the whole test, so value(1) is the second prompt since the start, not
    // the second of the latest action. Reading past the end with value() gives an empty text,
    // which fails the comparison without a crash.
    QStringList& prompts() { return messages.boxes->prompts; }
    vb::Variant stored(const QString& sql) { return file.scalar(sql); }

    LocalDatabase local;
    CurrentCompanyFile file;
    InstalledMessages messages;
    // Declared last, so it would also be destroyed before the file and the messages it works with.
    std::unique_ptr<frmオペレータ> screen;
};

TEST_F(OperatorScreen, AnEmptyRegisterOpensForANewOperatorOnlyAndCannotBeLeftWithoutAnAdministrator) {
    open();
    // The state numbers met in these tests: 6 empty register, 1 browsing, 2 editing, 3 adding, 4
    // showing a row marked deleted.
    EXPECT_EQ(screen->state(), 6);
    EXPECT_EQ(screen->statusText(), QStringLiteral("新規ボタンを押してください"));
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10}) EXPECT_FALSE(screen->button(i)->isEnabled()) << i;
    EXPECT_TRUE(screen->button(4)->isEnabled());
    EXPECT_TRUE(screen->button(12)->isEnabled());
    screenshot::save(*screen, QStringLiteral("operator_empty"));

    // With no row at all there is no administrator either, so closing from the window menu is
    // refused.
    EXPECT_FALSE(screen->unload(forms::unloadmode::ControlMenu));
    EXPECT_EQ(prompts().value(0), QStringLiteral("管理者最低1名必要です。"));

    // F6 (編集) on a disabled button does nothing; F5 starts a new operator numbered 1.
    screen->button(12)->setFocus();
    key(Qt::Key_F6);
    EXPECT_EQ(screen->state(), 6);
    key(Qt::Key_F5);
    EXPECT_EQ(screen->state(), 3);
    EXPECT_EQ(number(), QStringLiteral("1"));
    EXPECT_EQ(screen->rights(2)->Value(), 1) << "a blank page shows every right as not granted";
    type(screen->box(1), QStringLiteral("山田"));
    type(screen->box(2), QStringLiteral("secret"));
    // Option 2 means granted and is stored as 1; option 1 is stored as 0. The queries below
    // therefore expect 権限管理 1 and, for the untouched 権限入力, 0.
    screen->rights(2)->Value(2);
    screenshot::save(*screen, QStringLiteral("operator_adding"));
    // F7 saves the new operator, which takes the screen from state 3 to 1.
    key(Qt::Key_F7);
    EXPECT_EQ(screen->state(), 1);
    EXPECT_EQ(vb::CLng(stored(QStringLiteral("SELECT 権限管理 FROM T_社員 WHERE 氏名='山田'"))), 1);
    EXPECT_EQ(vb::CLng(stored(QStringLiteral("SELECT 権限入力 FROM T_社員 WHERE 氏名='山田'"))), 0);
    EXPECT_EQ(vb::CLng(stored(QStringLiteral("SELECT ID FROM T_社員 WHERE 氏名='山田'"))), 1);
    const QString hash = vb::CStr(stored(QStringLiteral("SELECT パスワード FROM T_社員 WHERE 氏名='山田'")));
    EXPECT_TRUE(password::verify(QStringLiteral("secret"), hash)) << "stored as a hash";
    EXPECT_NE(hash, QStringLiteral("secret"));
    EXPECT_TRUE(screen->box(2)->Text().isEmpty()) << "the password box never shows the stored value";
    EXPECT_EQ(screen->box(2)->PasswordChar(), QStringLiteral("*"));
    EXPECT_EQ(screen->changedLabel()->text(), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
}

TEST_F(OperatorScreen, NumbersFollowTheHighestAndNavigationStopsAtBothEnds) {
    addOperator(1, 3, QStringLiteral("佐藤"), 1);
    addOperator(2, 7, QStringLiteral("鈴木"), 0);
    open();
    EXPECT_EQ(screen->state(), 1);
    EXPECT_EQ(number(), QStringLiteral("3"));
    EXPECT_EQ(screen->rights(0)->Value(), 2) << "stored 1 shows as option 2";
    EXPECT_EQ(screen->rights(1)->Value(), 1) << "stored 0 shows as option 1";
    screenshot::save(*screen, QStringLiteral("operator_browsing"));
    // At the first operator this only prompts; the number shown stays 3.
    press(1);
    EXPECT_EQ(prompts().value(0), QStringLiteral("前のデータはありません"));
    press(2);
    EXPECT_EQ(number(), QStringLiteral("7"));
    press(2);
    EXPECT_EQ(prompts().value(1), QStringLiteral("次のデータはありません"));
    EXPECT_EQ(number(), QStringLiteral("7"));
    EXPECT_EQ(screen->state(), 1);

    // The new number is the highest plus one, 7 + 1 = 8; the gap between 3 and 7 is not filled.
    press(4);
    EXPECT_EQ(number(), QStringLiteral("8"));
    press(7);  // 中止 returns to the operator shown before
    EXPECT_EQ(screen->state(), 1);
    EXPECT_EQ(number(), QStringLiteral("7"));
}

TEST_F(OperatorScreen, TheLastAdministratorCanNeitherBeDemotedNorDeleted) {
    addOperator(1, 1, QStringLiteral("佐藤"), 1);
    addOperator(2, 2, QStringLiteral("鈴木"), 1, 1);  // marked deleted: no administrator any more
    open();
    press(5);
    EXPECT_EQ(screen->state(), 2);
    // Takes the administration right from 佐藤, the only live operator who has it.
    screen->rights(2)->Value(1);
    press(6);
    EXPECT_EQ(prompts().value(0), QStringLiteral("管理者は最低1名必要です"));
    // The refused save leaves the edit open, so it is cancelled below before deleting is tried.
    EXPECT_EQ(screen->state(), 2);
    press(7);
    press(8);
    EXPECT_EQ(prompts().value(1), QStringLiteral("管理者は最低1名必要です"));
    // Both rows remain, since the count includes the one marked deleted.
    EXPECT_EQ(vb::CLng(stored(QStringLiteral("SELECT Count(*) FROM T_社員"))), 2);
}

TEST_F(OperatorScreen, AnOperatorWhoEnteredSlipsIsNotDeletedAndNoKeepsTheRow) {
    addOperator(1, 1, QStringLiteral("佐藤"), 1);
    addOperator(2, 2, QStringLiteral("鈴木"), 0);
    // 入力者ID 2 is the ID of 鈴木. He has no administration right, so the rule about the last
    // administrator does not hide the one tested here.
    file.execute(
        QStringLiteral("INSERT INTO T_仕訳伝票 (伝票タイプ, 仕訳タイプ, 入力者ID) VALUES (1, 2, 2)"));
    open();
    press(2);
    // Refused before the confirming question is asked, so no answer has to be scripted.
    press(8);
    EXPECT_EQ(prompts().value(0), QStringLiteral("伝票入力者は削除できません"));
    // With the slip gone, the same button gets as far as the question.
    file.execute(QStringLiteral("DELETE FROM T_仕訳伝票"));
    messages.boxes->answers = {kNo};
    press(8);
    EXPECT_EQ(prompts().value(1), QStringLiteral("この社員を削除してもよろしいですか"));
    EXPECT_EQ(vb::CLng(stored(QStringLiteral("SELECT Count(*) FROM T_社員"))), 2);
    messages.boxes->answers = {kYes};
    press(8);
    // A screen opened with the administration right removes the row itself; without it the row is
    // only marked, as the last test shows.
    EXPECT_EQ(vb::CLng(stored(QStringLiteral("SELECT Count(*) FROM T_社員"))), 1);
    EXPECT_EQ(number(), QStringLiteral("1")) << "the last operator is shown after the removed one";
    EXPECT_EQ(screen->state(), 1);
}

TEST_F(OperatorScreen, ANumberAnotherOperatorHasIsRefusedAlsoWhenSavedAfterTheScreenOpened) {
    addOperator(1, 1, QStringLiteral("佐藤"), 1);
    open();
    // The screen opened when 5 was still free, so the refusal shows that the number is checked
    // against the table as it is now.
    addOperator(2, 5, QStringLiteral("鈴木"), 0);  // saved elsewhere after opening
    press(4);
    type(screen->box(0), QStringLiteral("5"));
    key(Qt::Key_Return);
    EXPECT_EQ(prompts().value(0), QStringLiteral("この番号は、すでに使用されています"));
    // The refused number is cleared from the box, not put back to the proposed one.
    EXPECT_TRUE(number().isEmpty());
    press(7);
    press(5);
    type(screen->box(0), QStringLiteral("1"));  // its own number is accepted
    key(Qt::Key_Return);
    // Still only the prompt from the first attempt.
    EXPECT_EQ(prompts().size(), 1);
}

TEST_F(OperatorScreen, ABlankPasswordKeepsTheStoredOneAndEditingIsRefusedOnClosing) {
    addOperator(1, 1, QStringLiteral("佐藤"), 1);
    const QString hash = password::hash(QStringLiteral("pw"));
    // Needs no WHERE, as there is just one row.
    file.execute(QStringLiteral("UPDATE T_社員 SET パスワード = '%1'").arg(hash));
    open();
    press(5);
    // An administrator exists here, so it is the open edit alone that prevents closing.
    EXPECT_FALSE(screen->unload(forms::unloadmode::ControlMenu));
    EXPECT_EQ(prompts().value(0), QStringLiteral("カレントレコードの編集作業を終了してください。"));
    type(screen->box(1), QStringLiteral("佐藤一郎"));
    press(6);
    // The password box was never touched, and saving it blank must not overwrite the stored hash
    // while the name does change.
    EXPECT_EQ(vb::CStr(stored(QStringLiteral("SELECT パスワード FROM T_社員"))), hash);
    EXPECT_EQ(vb::CStr(stored(QStringLiteral("SELECT 氏名 FROM T_社員"))), QStringLiteral("佐藤一郎"));
}

TEST_F(OperatorScreen, WithoutTheAdministrationRightDeleteMarksAndRevives) {
    addOperator(1, 1, QStringLiteral("佐藤"), 1);
    addOperator(2, 2, QStringLiteral("鈴木"), 0);
    // 0 opens the screen for someone without the administration right.
    open(0);
    press(2);
    messages.boxes->answers = {kYes};
    press(8);
    EXPECT_EQ(screen->state(), 4);
    EXPECT_EQ(screen->statusText(), QStringLiteral("この伝票は削除されています"));
    EXPECT_EQ(vb::CLng(stored(QStringLiteral("SELECT 削除 FROM T_社員 WHERE ID=2"))), 1);
    EXPECT_TRUE(screen->deletedMark()->isVisible());
    screenshot::save(*screen, QStringLiteral("operator_marked_deleted"));
    messages.boxes->answers = {kYes};
    // The same button now offers to revive, because the row on screen is marked deleted. Yes sets
    // 削除 back from 1 to 2 and the state from 4 to 1.
    press(8);
    EXPECT_EQ(prompts().value(1), QStringLiteral("この社員を復活してもよろしいですか"));
    EXPECT_EQ(screen->state(), 1);
    EXPECT_EQ(vb::CLng(stored(QStringLiteral("SELECT 削除 FROM T_社員 WHERE ID=2"))), 2);
}

}  // namespace
