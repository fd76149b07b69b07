/*
 * Runs the real registration screen on a company file and checks both what it shows and what it
 * stores. A test opens the screen, fills boxes or clicks list rows, scripts the answers to the
 * coming questions and presses a button; it then compares the prompts, the lists and the tables.
 * The order matters: answers must be set before the press that asks for them, and rows must be in
 * the file before the screen opens if it is to show them. The global description lists are loaded
 * from the same file in SetUp and are shared with the screen.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "Proxy/display/DisplayFormBinding.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/ui/LocalDatabase.h"
#include "client/descriptions/Frm摘要登録.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/vb/Convert.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedMessages.h"
#include "tests/support/widgets/TestApp.h"

namespace {

constexpr int kYes = forms::answer::Yes;
constexpr int kNo = forms::answer::No;
// The values are positions passed to button(), so their order must match the screen's buttons.
enum { kRegister, kDelete, kClose, kUnassign };
// Likewise the positions passed to list(): main accounts, sub-accounts, types, assigned
// descriptions and all descriptions.
enum { kMain, kSub, kType, kAssigned, kAll };

// A company with two main accounts: 100 現金 (ID 1, no sub-accounts) and 200 普通預金 (ID 2, with
// the sub-accounts A銀行 (ID 10) and B銀行 (ID 11)); descriptions 5 売上 and 7 仕入, 5 assigned to
// 現金 as a debit description.
class RegistrationScreen : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        installProxyFormBinding();
        file.execute(u"DELETE FROM T_副科目"_qs);
        file.execute(u"DELETE FROM T_主科目"_qs);
        // The last argument goes into 副科目設定: 2 for the account without sub-accounts, 1 for the one
        // that has them.
        account(1, 100, u"現金"_qs, 2);
        account(2, 200, u"普通預金"_qs, 1);
        file.execute(
            u"INSERT INTO T_副科目 (副科目ID, 順番, コード, 主科目ID, 副科目名, 主副コード) "
            "VALUES (10, 1, 1, 2, 'A銀行', ''), (11, 2, 2, 2, 'B銀行', '')"_qs);
        file.execute(u"DELETE FROM T_摘要登録"_qs);
        file.execute(u"DELETE FROM T_摘要"_qs);
        file.execute(u"INSERT INTO T_摘要 (摘要番号, 摘要文) VALUES (5, '売上'), (7, '仕入')"_qs);
        file.execute(u"INSERT INTO T_摘要登録 (主科目ID, 副科目ID, 摘要番号, Type) VALUES (1, 0, 5, 1)"_qs);
        // The global lists are read from the tables, so this has to follow the inserts above.
        ASSERT_EQ(sfSetCol摘要(), QString());
        ASSERT_EQ(sfSetCol摘要選択(), QString());
    }
    void TearDown() override {
        if (screen && screen->isLoaded()) screen->unload();
        screen.reset();
    }
    void account(int id, int number, const QString& name, int subs) {
        file.execute(
            QStringLiteral("INSERT INTO T_主科目 (主科目ID, 主科目の順番, 主科目名, 小科目分類, 貸借区分, "
                           "副科目設定, 借方税区分, 貸方税区分, 税処理, 端数計算, 事業区分, 編集中) "
                           "VALUES (%1, %2, '%3', 1, '借+', %4, 1, 1, 3, 1, 5, 2)")
                .arg(id)
                .arg(number)
                .arg(name)
                .arg(subs));
    }
    // By default the user has the entry right but not the administration right. Out is connected
    // before the screen is shown, so that outs counts from the start.
    void open(int16_t entry = 1, int16_t admin = 0) {
        screen = std::make_unique<Frm摘要登録>(entry, admin);
        screen->Out.connect([this] { ++outs; });
        screen->showForm();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        QApplication::processEvents();
    }
    // The pending events are handled before returning, so the lists that depend on the choice can
    // be read at once.
    void pick(int list, int row) {
        forms::ListBox* box = screen->list(list);
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(row)).center());
        QApplication::processEvents();
    }
    void press(int button) {
        QTest::mouseClick(screen->button(button), Qt::LeftButton);
        QApplication::processEvents();
    }
    QStringList items(int list) {
        QStringList texts;
        for (int i = 0; i < screen->list(list)->listCount(); ++i) texts << screen->list(list)->itemText(i);
        return texts;
    }
    int32_t stored(const QString& sql) { return vb::CLng(file.scalar(sql)); }

    LocalDatabase local;
    CurrentCompanyFile file;
    // Takes the place of the message boxes: it records each prompt and replies from the answers a
    // test has set, so no dialog waits for a user.
    InstalledMessages messages;
    std::unique_ptr<Frm摘要登録> screen;
    int outs = 0;
};

TEST_F(RegistrationScreen, OpensWithTheAccountsAndEveryDescription) {
    open();
    EXPECT_EQ(screen->caption(), u"摘要登録"_qs);
    EXPECT_EQ(items(kMain), (QStringList{u"100 現金"_qs, u"200 普通預金"_qs}));
    EXPECT_EQ(items(kAll), (QStringList{u"    5 売上"_qs, u"    7 仕入"_qs}));
    EXPECT_EQ(items(kType), (QStringList{u"借方"_qs, u"貸方"_qs, u"共通"_qs}));
    // Debit is preselected, so an assignment can be made without touching the type list.
    EXPECT_EQ(screen->list(kType)->listIndex(), 0);
    EXPECT_EQ(screen->Rst全摘要No(), screen->business()->rstNo(2));
    pick(kMain, 0);
    // An account without sub-accounts leaves that list empty, and its assignments show as soon as
    // it is picked.
    EXPECT_TRUE(items(kSub).isEmpty());
    EXPECT_EQ(items(kAssigned), (QStringList{u"借方     5 売上"_qs}));
    pick(kMain, 1);
    EXPECT_EQ(items(kSub), (QStringList{u"副科目共通"_qs, u"A銀行"_qs, u"B銀行"_qs}));
    // The shared entry 副科目共通 is chosen along with the account; it stands for sub-account 0 in the
    // table.
    EXPECT_EQ(screen->list(kSub)->listIndex(), 0);
    const QImage picture = screenshot::save(*screen, u"description_registration"_qs);
    // The long caption of the last button is not cut: its ink lies inside the button.
    const QRect button = screenshot::areaOf(*screen->button(kUnassign), *screen);
    // Four pixels on each side are left out to skip the frame, and the colour at the button's
    // centre serves as the background that ink must differ from.
    EXPECT_FALSE(
        screenshot::inkBounds(picture, button.adjusted(4, 4, -4, -4), picture.pixelColor(button.center()))
            .isEmpty());
}

TEST_F(RegistrationScreen, TheNumberShowsItsDescription) {
    open();
    screen->box(0)->Text(u"7"_qs);
    EXPECT_EQ(screen->box(1)->Text(), u"仕入"_qs);
    const QImage picture = screenshot::save(*screen, u"description_shown"_qs);
    for (int i = 0; i < 2; ++i) {
        // The number and the text show in their boxes.
        const QRect inside = screenshot::areaOf(*screen->box(i), *screen).adjusted(3, 3, -3, -3);
        EXPECT_FALSE(screenshot::inkBounds(picture, inside, Qt::white).isEmpty()) << i;
    }
    // Number 8 does not exist, so the text of 7 must go and not stay beside a number it does not
    // belong to.
    screen->box(0)->Text(u"8"_qs);
    EXPECT_EQ(screen->box(1)->Text(), QString());
}

TEST_F(RegistrationScreen, RegisterWithoutANumberTakesTheNextOne) {
    open();
    screen->box(1)->Text(u"交通費"_qs);
    messages.boxes->answers = {kYes};
    // The number box is empty and 7 is the highest number in use, so the new description gets 8.
    press(kRegister);
    // No account is chosen: only the first question is asked.
    EXPECT_EQ(messages.boxes->prompts, (QStringList{u"摘要を登録しますか"_qs}));
    EXPECT_EQ(stored(u"SELECT Count(*) FROM T_摘要 WHERE 摘要番号 = 8 AND 摘要文 = '交通費'"_qs), 1);
    EXPECT_EQ(screen->box(0)->Text(), u"8"_qs);
    EXPECT_EQ(screen->box(1)->Text(), u"交通費"_qs);
    EXPECT_EQ(items(kAll).last(), u"    8 交通費"_qs);
    // The combo, the list and the global collection must all pick up the new row, or other screens
    // would go on offering the old two.
    EXPECT_EQ(screen->combo()->listCount(), 3);
    EXPECT_EQ(gCol摘要->count(), 3);
}

TEST_F(RegistrationScreen, AnExistingNumberIsAnEdit) {
    open();
    screen->box(0)->Text(u"5"_qs);
    // The text is set after the number, because setting the number loads the stored text and would
    // overwrite it.
    screen->box(1)->Text(u"売上高"_qs);
    messages.boxes->answers = {kYes};
    press(kRegister);
    EXPECT_EQ(stored(u"SELECT Count(*) FROM T_摘要 WHERE 摘要番号 = 5"_qs), 1);
    EXPECT_EQ(vb::CStr(file.scalar(u"SELECT 摘要文 FROM T_摘要 WHERE 摘要番号 = 5"_qs)), u"売上高"_qs);
}

TEST_F(RegistrationScreen, ABlankTextDoesNothing) {
    open();
    pick(kMain, 0);
    screen->box(0)->Text(u"9"_qs);
    // Two spaces count as blank. An account and a number are set as well, to show that the text
    // alone stops the command before the first question.
    screen->box(1)->Text(u"  "_qs);
    press(kRegister);
    EXPECT_TRUE(messages.boxes->prompts.isEmpty());
    EXPECT_EQ(stored(u"SELECT Count(*) FROM T_摘要"_qs), 2);
}

TEST_F(RegistrationScreen, AssigningAgainChangesOnlyTheType) {
    open();
    pick(kMain, 1);  // 副科目共通 is chosen with it
    screen->box(0)->Text(u"7"_qs);
    pick(kType, 1);
    // No to the first question leaves the description itself alone, and Yes to the second stores
    // only the assignment.
    messages.boxes->answers = {kNo, kYes};
    press(kRegister);
    EXPECT_EQ(messages.boxes->prompts,
              (QStringList{u"摘要を登録しますか"_qs, u"摘要を科目に登録しますか"_qs}));
    // The stored type is the list row plus one: row 1, 貸方, is saved as 2.
    EXPECT_EQ(stored(u"SELECT Count(*) FROM T_摘要登録 WHERE 主科目ID = 2 AND 副科目ID = 0 AND 摘要番号 = 7 "
                     "AND Type = 2"_qs),
              1);
    EXPECT_EQ(items(kAssigned), (QStringList{u"貸方     7 仕入"_qs}));
    pick(kType, 2);
    messages.boxes->answers = {kNo, kYes};
    press(kRegister);
    EXPECT_EQ(stored(u"SELECT Count(*) FROM T_摘要登録 WHERE 摘要番号 = 7"_qs), 1);
    EXPECT_EQ(items(kAssigned), (QStringList{u"共通     7 仕入"_qs}));
    // A sub-account of its own keeps its own assignments.
    pick(kSub, 2);
    EXPECT_TRUE(items(kAssigned).isEmpty());
}

TEST_F(RegistrationScreen, NoToTheAccountQuestionDropsTheChoice) {
    open();
    pick(kMain, 1);
    screen->box(0)->Text(u"7"_qs);
    // Two refusals clear the main account, and the sub-account list empties with it. The one
    // assignment left in the table is the one from SetUp.
    messages.boxes->answers = {kNo, kNo};
    press(kRegister);
    EXPECT_EQ(screen->list(kMain)->listIndex(), -1);
    EXPECT_TRUE(items(kSub).isEmpty());
    EXPECT_EQ(stored(u"SELECT Count(*) FROM T_摘要登録"_qs), 1);
}

TEST_F(RegistrationScreen, DeleteRemovesTheDescriptionFromEveryAccount) {
    // This second assignment hangs on a sub-account of the other main account, so deleting while
    // 現金 is chosen shows that the choice does not limit the delete.
    file.execute(u"INSERT INTO T_摘要登録 (主科目ID, 副科目ID, 摘要番号, Type) VALUES (2, 10, 5, 3)"_qs);
    open();
    pick(kMain, 0);
    screen->box(0)->Text(u"5"_qs);
    messages.boxes->answers = {kYes};
    press(kDelete);
    EXPECT_EQ(stored(u"SELECT Count(*) FROM T_摘要 WHERE 摘要番号 = 5"_qs), 0);
    EXPECT_EQ(stored(u"SELECT Count(*) FROM T_摘要登録"_qs), 0);
    EXPECT_EQ(screen->box(0)->Text(), QString());
    EXPECT_EQ(screen->box(1)->Text(), QString());
    EXPECT_EQ(items(kAll), (QStringList{u"    7 仕入"_qs}));
    EXPECT_TRUE(items(kAssigned).isEmpty());
    // Only description 7 is left to offer.
    EXPECT_EQ(screen->combo()->listCount(), 1);
}

TEST_F(RegistrationScreen, RemovingAnAssignmentNeedsTheWholeChoice) {
    file.execute(u"INSERT INTO T_摘要登録 (主科目ID, 副科目ID, 摘要番号, Type) VALUES (2, 10, 7, 3)"_qs);
    // The global assignment list was loaded in SetUp, before the row above existed, so it is
    // loaded again.
    sfSetCol摘要選択();
    open();
    pick(kMain, 1);
    pick(kSub, 1);
    ASSERT_EQ(items(kAssigned), (QStringList{u"共通     7 仕入"_qs}));
    pick(kAssigned, 0);
    // Up on the first sub-account leaves none chosen: the command does nothing.
    screen->list(kSub)->setFocus();
    // A銀行 sits in row 1, so it takes two presses: the first goes to row 0 and the second to no
    // row, -1.
    QTest::keyClick(screen->list(kSub), Qt::Key_Up);
    QTest::keyClick(screen->list(kSub), Qt::Key_Up);
    EXPECT_EQ(screen->list(kSub)->listIndex(), -1);
    press(kUnassign);
    EXPECT_TRUE(messages.boxes->prompts.isEmpty());
    // With sub-account and assignment chosen again, the same button asks its question and deletes
    // the row.
    pick(kSub, 1);
    pick(kAssigned, 0);
    messages.boxes->answers = {kYes};
    press(kUnassign);
    EXPECT_EQ(messages.boxes->prompts, (QStringList{u"科目への登録を削除しますか"_qs}));
    EXPECT_EQ(stored(u"SELECT Count(*) FROM T_摘要登録 WHERE 主科目ID = 2"_qs), 0);
    EXPECT_TRUE(items(kAssigned).isEmpty());
}

TEST_F(RegistrationScreen, UpOnTheFirstAccountEmptiesTheOtherLists) {
    open();
    pick(kMain, 0);
    ASSERT_FALSE(items(kAssigned).isEmpty());
    // From row 0 Up takes the choice away altogether, and the assignments shown for that account
    // must go with it.
    QTest::keyClick(screen->list(kMain), Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(screen->list(kMain)->listIndex(), -1);
    EXPECT_TRUE(items(kAssigned).isEmpty());
}

// Either right alone is enough. Without both, the refusal appears in place of the question and the
// row stays.
TEST_F(RegistrationScreen, ChangesNeedTheEntryOrAdministrationRight) {
    struct Case {
        int16_t entry, admin;
        bool allowed;
    };
    for (const Case c : {Case{0, 0, false}, Case{1, 0, true}, Case{0, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.entry << c.admin);
        open(c.entry, c.admin);
        // Prompts pile up over the cases, and first() below must see the one from this case.
        messages.boxes->prompts.clear();
        messages.boxes->answers = {kYes};
        screen->box(0)->Text(u"7"_qs);
        press(kDelete);
        EXPECT_EQ(messages.boxes->prompts.first(),
                  c.allowed ? u"摘要を削除しますか"_qs : u"権限がありません"_qs);
        EXPECT_EQ(stored(u"SELECT Count(*) FROM T_摘要 WHERE 摘要番号 = 7"_qs), c.allowed ? 0 : 1);
        // Puts description 7 back for the next case whether or not it was deleted; removing it
        // first avoids inserting its number twice.
        file.execute(u"DELETE FROM T_摘要 WHERE 摘要番号 = 7"_qs);
        file.execute(u"INSERT INTO T_摘要 (摘要番号, 摘要文) VALUES (7, '仕入')"_qs);
        // The next open() replaces the screen object, so this one is unloaded first, as TearDown
        // does for the last.
        screen->unload();
    }
}

TEST_F(RegistrationScreen, SpaceInTheNumberOffersTheDescriptions) {
    open();
    screen->box(0)->setFocus();
    // The box is a composite control, so the key goes to whichever inner widget really has the
    // focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QApplication::processEvents();
    ASSERT_TRUE(screen->combo()->isVisible());
    EXPECT_EQ(screen->combo()->listCount(), 2);
    screen->combo()->hidePopup();
    screen->combo()->setListIndex(1);
    // Moving the focus to another list ends the choice: the combo is hidden, and row 1,
    // description 7, stands in both boxes.
    screen->list(kAll)->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(screen->combo()->isVisible());
    EXPECT_EQ(screen->box(0)->Text(), u"7"_qs);
    EXPECT_EQ(screen->box(1)->Text(), u"仕入"_qs);
    // In the text Space is a character like any other.
    screen->box(1)->setFocus();
    // End puts the cursor behind the loaded text, so the typed characters are added to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), u" daikin"_qs);
    EXPECT_EQ(screen->box(1)->Text(), u"仕入 daikin"_qs);
    EXPECT_FALSE(screen->combo()->isVisible());
}

TEST_F(RegistrationScreen, KeepsItsWidthAndLeastHeightAndSaysWhenItCloses) {
    open();
    // A height of 3000 is below the least and is raised to 5325, while the width of 20000 falls
    // back to the fixed 12945.
    screen->setHeight(3000);
    screen->setWidth(20000);
    QApplication::processEvents();
    EXPECT_EQ(screen->heightTwips(), 5325);
    EXPECT_EQ(screen->widthTwips(), 12945);
    press(kClose);
    EXPECT_FALSE(screen->isLoaded());
    EXPECT_EQ(outs, 1);
}

}  // namespace

namespace {

// The description takes no more characters than 摘要文 holds (255): typing stops at the box, and the
// registration meets no text its column would refuse.
TEST_F(RegistrationScreen, TheDescriptionTakesNoMoreThanItsColumnHolds) {
    open();
    // The keys go to the inner line edit, because the limit under test is the one met while
    // typing.
    QLineEdit* text = screen->box(1)->Text1();
    text->setFocus();
    // Of the 260 characters typed, the last five are dropped, and the remaining 255 are stored in
    // full.
    QTest::keyClicks(text, QString(260, u'x'));
    QApplication::processEvents();
    EXPECT_EQ(screen->box(1)->Text().size(), 255);
    messages.boxes->answers = {kYes};
    press(kRegister);
    EXPECT_EQ(messages.boxes->prompts, (QStringList{u"摘要を登録しますか"_qs}));
    EXPECT_EQ(stored(u"SELECT Count(*) FROM T_摘要 WHERE Len(摘要文) = 255"_qs), 1);
}

}  // namespace
