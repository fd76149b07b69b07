/*
 * Works the supplier screen frm取引先 by clicks, keys and input-method events and checks what it
 * shows, what it asks and what it stores. Each test fills T_名簿, opens the screen and presses its
 * buttons, while a second connection to the same file reads the result or plays another program
 * changing rows. The tests follow Form状態: 1 is a partner shown, 2 one being edited, 3 a new one, 4
 * one out of use and 6 an empty table. Message boxes are recorded and answered from a list, so an
 * answer must be set before the press that asks. A second fixture adds the codes database for
 * banks, branches and postcodes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include "Proxy/display/DisplayFormBinding.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/LocalDatabase.h"
#include "client/context/ui/frm検索.h"
#include "client/payables/frm取引先.h"
#include "client/payables/frm履歴.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/small/hollin/ControlSakujyo.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Connection.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/forms/Forms.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/TextBox.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "schema/CodesData.h"
#include "schema/Schema.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedMessages.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// The values are the indexes handed to cmdButton, First being 0 and Search 9, so the order must
// stay that of the buttons on the screen.
enum Button { First, Previous, Next, Last, New, Edit, Save, Cancel, Delete, Search };

// A payables file beside the company file (chart of accounts of the template, departments off),
// and the supplier screen opened on it.
class SupplierScreen : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        installProxyFormBinding();
        // Written before sfSetUDT and sfSetCol, so that whatever they take from the company file
        // already has departments off.
        company.execute(QStringLiteral("UPDATE T_会社情報 SET 部門設定 = 2"));
        ASSERT_EQ(sfSetUDT(), QString());
        ASSERT_EQ(sfSetCol(), QString());
        const QString path = QDir(company.folder()).filePath(QStringLiteral("payables.mdb"));
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Payables, path);
        db = jet::Database::open(path);
        // Tests count the rows and expect state 6 on an empty table, so no row may be left from
        // the creation.
        db.execute(QStringLiteral("DELETE FROM T_名簿"));
        g取引先MDBPath = path;
    }
    void TearDown() override {
        // A test may have dropped the screen itself, or SetUp may have ended before one was
        // opened.
        if (screen) screen->unload();
    }
    // Stores a partner that nobody is editing (編集中 2); out is 2 for one in use and 1 for one out
    // of use. The ID is given by the database and need not equal the number n, so it is read back
    // by the number, which must therefore be unique within a test.
    int add(int n, const QString& title, int out = 2) {
        db.execute(
            QStringLiteral("INSERT INTO T_名簿 (順番, 取引先名, 削除, 編集中) VALUES (%1, '%2', %3, 2)")
                .arg(n)
                .arg(title)
                .arg(out));
        return vb::CInt(scalar(QStringLiteral("SELECT 取引先ID FROM T_名簿 WHERE 順番 = %1").arg(n)));
    }
    // Keys reach a widget only in the active window, so this waits for activation. The screen
    // reads its first partner while opening: rows must be added before.
    void open() {
        screen = std::make_unique<frm取引先>();
        screen->showForm();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }
    void press(int index) { QTest::mouseClick(screen->cmdButton(index), Qt::LeftButton, {}, QPoint(5, 5)); }
    // The field may pass its focus to an inner editor. Keys sent to the outer control would miss
    // it, so the focus proxy is used where there is one.
    QWidget* box(lumeno::SuperTB* field) { return field->focusProxy() ? field->focusProxy() : field; }
    // Adds the text without clearing the field first; tests that replace a text press Ctrl+A
    // before.
    void type(lumeno::SuperTB* field, const QString& text) {
        box(field)->setFocus();
        QTest::keyClicks(box(field), text);
    }
    // Text committed by the input method into the field's box.
    void commit(lumeno::SuperTB* field, const QString& text) {
        box(field)->setFocus();
        // The event goes to the widget that has the focus, and sendEvent handles it before it
        // returns, so the field can be checked right after.
        QInputMethodEvent typed;
        typed.setCommitString(text);
        QApplication::sendEvent(QApplication::focusWidget(), &typed);
    }
    // Key presses that carry each character, as the window system delivers them without an input
    // method.
    void keys(lumeno::SuperTB* field, const QString& text) {
        box(field)->setFocus();
        for (const QChar c : text) {
            // The key code is unknown and only the text names the character, so a field that
            // filtered by key code would not see what was typed.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &release);
        }
    }
    void space(lumeno::SuperTB* field) {
        box(field)->setFocus();
        QTest::keyClick(box(field), Qt::Key_Space);
    }
    // Types the code into the picker's number box and chooses the row of that ID with its button.
    void choose(int32_t id) {
        // The row is matched by its item data, not by the text shown, and chosen with the button
        // as a user would. Which number that data is depends on the search: a partner's number, an
        // account code, or a bank code without leading zeros. The search must be open already. A
        // missing row is reported but does not stop the test.
        frm検索* picker = screen->picker();
        picker->txtNo()->clear();
        QTest::keyClicks(picker->txtNo(), QString::number(id));
        forms::ListBox* list = picker->listNo();
        for (int i = 0; i < list->listCount(); ++i) {
            if (list->itemData(i) != id) continue;
            list->setListIndex(i);
            QTest::mouseClick(picker->cmdChoose(), Qt::LeftButton, {}, QPoint(5, 5));
            return;
        }
        ADD_FAILURE() << "no row " << id;
    }
    // The first column of the first row, or an empty value when the query finds nothing.
    vb::Variant scalar(const QString& sql) {
        jet::Query q = db.query(sql);
        return q.next() ? q.value(0) : vb::Variant();
    }
    int count(const QString& where = QStringLiteral("1=1")) {
        return vb::CInt(scalar(QStringLiteral("SELECT Count(*) FROM T_名簿 WHERE ") + where));
    }
    // Joins the recorded prompts with a bar, so one comparison covers both texts and order, and an
    // empty result means that nothing was said.
    QString prompts() const { return messages.boxes->prompts.join(u'|'); }

    // Members are destroyed in reverse order, so the screen, declared last, goes first while
    // messages, database and company file still exist.
    LocalDatabase local;
    CurrentCompanyFile company;
    jet::Database db;
    InstalledMessages messages;
    std::unique_ptr<frm取引先> screen;
};

TEST_F(SupplierScreen, BrowsingSkipsPartnersOutOfUseUnlessShowAllIsTicked) {
    add(1, QStringLiteral("青山商事"));
    add(2, QStringLiteral("旧取引先"), 1);
    add(3, QStringLiteral("川口工業"));
    open();
    EXPECT_EQ(screen->field(2)->Text(), QStringLiteral("青山商事"));
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_EQ(screen->sbStatus()->text(), QStringLiteral("編集中ではない"));
    screenshot::save(*screen, QStringLiteral("supplier_browse"));
    // Number 2 is out of use, so the step goes from 1 to 3. The next press finds nothing further
    // and says so without leaving the partner.
    press(Next);
    EXPECT_EQ(screen->field(2)->Text(), QStringLiteral("川口工業"));
    press(Next);
    EXPECT_EQ(screen->field(2)->Text(), QStringLiteral("川口工業")) << "the partner stays";
    EXPECT_TRUE(prompts().contains(QStringLiteral("次のデータはありません")));

    // With check 6 ticked the rows out of use take part in browsing: going back from 3 now stops
    // at 2, in state 4, with the mark shown and editing locked. One step more reaches 1 and lifts
    // both.
    QTest::mouseClick(screen->check(6), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_EQ(screen->check(6)->Value(), 1);
    press(Previous);
    EXPECT_EQ(screen->field(2)->Text(), QStringLiteral("旧取引先"));
    EXPECT_EQ(screen->Form状態(), 4);
    EXPECT_TRUE(screen->mark()->isVisible());
    EXPECT_EQ(screen->sbStatus()->text(), QStringLiteral("この伝票は削除されています"));
    EXPECT_FALSE(screen->cmdButton(Edit)->isEnabled());
    screenshot::save(*screen, QStringLiteral("supplier_out_of_use"));
    press(Previous);
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_FALSE(screen->mark()->isVisible());
}

TEST_F(SupplierScreen, DeleteMarksOutOfUseAndRestoresNeverRemovingTheRow) {
    const int id = add(1, QStringLiteral("青山商事"));
    open();
    // The same button works both ways. On a partner in use it sets 削除 to 1, on one out of use it
    // asks about restoring and sets it back to 2.
    messages.boxes->answers = {forms::answer::Yes};
    press(Delete);
    EXPECT_EQ(screen->Form状態(), 4);
    EXPECT_TRUE(screen->mark()->isVisible());
    EXPECT_EQ(count(QStringLiteral("削除 = 1")), 1);
    messages.boxes->answers = {forms::answer::Yes};
    press(Delete);
    EXPECT_EQ(messages.boxes->prompts.last(), QStringLiteral("このデータを復活してもよろしいですか"));
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_EQ(count(QStringLiteral("削除 = 2")), 1);

    // Marked out of use again, to restore it by the second way: a click on the mark, which puts
    // the question in slightly different words.
    messages.boxes->answers = {forms::answer::Yes};
    press(Delete);
    messages.boxes->answers = {forms::answer::Yes};
    screen->mark()->Click.raise();
    EXPECT_EQ(messages.boxes->prompts.last(), QStringLiteral("この伝票を復活してもよろしいですか"));
    EXPECT_EQ(screen->Form状態(), 1);
    // Looked up by the ID from the start, so a row deleted and written anew would not pass for the
    // restored one.
    EXPECT_EQ(count(QStringLiteral("削除 = 2 AND 取引先ID = %1").arg(id)), 1);
    EXPECT_EQ(count(), 1) << "no row is ever removed";
}

TEST_F(SupplierScreen, NewProposesTheNextNumberAndSavesThePartnerWithAContact) {
    // The seventh partner is out of use. The number proposed must still be 8, because a number
    // taken by such a partner is not free.
    for (int n = 1; n <= 7; ++n) add(n, QStringLiteral("取引先%1").arg(n), n == 7 ? 1 : 2);
    open();
    press(New);
    EXPECT_EQ(screen->Form状態(), 3);
    EXPECT_EQ(screen->field(0)->Text(), QStringLiteral("8"));
    EXPECT_EQ(screen->combo(4)->text(), QStringLiteral("御中"));
    EXPECT_EQ(screen->field(2)->Text(), QString());
    type(screen->field(2), QStringLiteral("Shinki"));
    type(screen->field(1), QStringLiteral("shinki"));
    EXPECT_EQ(screen->field(1)->Text(), QStringLiteral("SHINKI")) << "bank kana in capitals as typed";
    // The focus leaves the kana field before the grid is used, so that the field has finished its
    // editing.
    box(screen->field(2))->setFocus();
    screen->contacts()->setFocus();
    QTest::keyClick(screen->contacts(), Qt::Key_Insert);
    ASSERT_EQ(screen->contacts()->dataSource()->recordCount(), 1);
    // The name is put into the recordset behind the grid; update() ends the editing of that row
    // before the second one is added.
    screen->contacts()->dataSource()->setValue(QStringLiteral("担当者名"), QStringLiteral("田中"));
    screen->contacts()->dataSource()->update();
    QTest::keyClick(screen->contacts(), Qt::Key_Insert);  // a second contact left without a name
    screenshot::save(*screen, QStringLiteral("supplier_new"));
    press(Save);
    ASSERT_EQ(screen->Form状態(), 1) << prompts().toStdString();
    // Besides the typed texts the row carries what the screen fills in for a new partner: the
    // title 御中 as 敬称ID 1, 手数料負担 1 and 削除 2.
    EXPECT_EQ(
        count(QStringLiteral("順番 = 8 AND 取引先名 = 'Shinki' AND 取引先名ｶﾅ = 'SHINKI' AND 敬称ID = 1 "
                             "AND 削除 = 2 AND 手数料負担 = 1")),
        1);
    const int id = vb::CInt(scalar(QStringLiteral("SELECT 取引先ID FROM T_名簿 WHERE 順番 = 8")));
    // Two contacts were added and one is stored: the one without a name is left out and does not
    // hold up the save. The ID is read back by the number because the database gave it during the
    // save.
    EXPECT_EQ(
        vb::CInt(scalar(QStringLiteral("SELECT Count(*) FROM T_取引先担当者 WHERE 取引先ID = %1").arg(id))),
        1);
    EXPECT_TRUE(g科目変更フラグ);
}

// The first partner of an empty table, once saved, is held by nobody: 編集 takes its mark without a
// word.
TEST_F(SupplierScreen, TheFirstPartnerSavedIsHeldByNobody) {
    open();
    ASSERT_EQ(screen->Form状態(), 6);
    press(New);
    type(screen->field(2), QStringLiteral("Aoyama"));
    press(Save);
    ASSERT_EQ(screen->Form状態(), 1) << prompts().toStdString();
    // The stored mark must be 2, since a row left at 1 would make the next 編集 ask whether to go on
    // although nobody else holds it.
    EXPECT_EQ(count(QStringLiteral("取引先名 = 'Aoyama' AND 編集中 = 2")), 1);
    messages.boxes->prompts.clear();
    press(Edit);
    EXPECT_EQ(screen->Form状態(), 2);
    EXPECT_TRUE(messages.boxes->prompts.isEmpty()) << prompts().toStdString();
}

// Space opens a picker only in the code fields: a name or its kana takes the space as typed.
TEST_F(SupplierScreen, ANameTakesTheSpaceTyped) {
    open();
    press(New);
    // The blank arrives as a Space key, the same key that opens a picker in a code field, so this
    // also shows that the field decides what the key does.
    type(screen->field(2), QStringLiteral("Aoyama Shoji"));
    type(screen->field(1), QStringLiteral("aoyama shoji"));
    EXPECT_EQ(screen->field(2)->Text(), QStringLiteral("Aoyama Shoji"));
    EXPECT_EQ(screen->field(1)->Text(), QStringLiteral("AOYAMA SHOJI"));
    EXPECT_TRUE(messages.boxes->prompts.isEmpty()) << prompts().toStdString();
}

TEST_F(SupplierScreen, CancellingANewPartnerOnAnEmptyTableEndsInStateSix) {
    open();
    EXPECT_EQ(screen->Form状態(), 6);
    EXPECT_EQ(screen->sbStatus()->text(), QStringLiteral("新規ボタンを押して科目を登録してください"));
    press(New);
    EXPECT_EQ(screen->field(0)->Text(), QStringLiteral("1"));
    // Cancelling has no partner to return to, so the screen goes back to the state of an empty
    // table and the proposed number 1 leaves no row behind.
    press(Cancel);
    EXPECT_EQ(screen->Form状態(), 6);
    EXPECT_EQ(count(), 0);
}

TEST_F(SupplierScreen, AUsedNumberIsWarnedRefusedAndCancelShowsThePartnerAgain) {
    add(1, QStringLiteral("青山商事"));
    add(2, QStringLiteral("川口工業"));
    open();
    press(Edit);
    ASSERT_EQ(screen->Form状態(), 2);
    // Setting the text alone is not enough: the number is checked when the field is left, so the
    // focus goes into field 0 and on to field 2.
    screen->field(0)->Text(QStringLiteral("2"));
    box(screen->field(0))->setFocus();
    box(screen->field(2))->setFocus();
    EXPECT_TRUE(prompts().contains(QStringLiteral("この番号は、すでに使用されています")));
    // The warning does not block the field. The save checks the number again, refuses it and stays
    // in editing with the row unchanged.
    press(Save);
    EXPECT_TRUE(prompts().contains(QStringLiteral("番号が重複しています")));
    EXPECT_EQ(screen->Form状態(), 2);
    EXPECT_EQ(count(QStringLiteral("順番 = 1 AND 取引先名 = '青山商事'")), 1) << "nothing written";
    press(Cancel);
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_EQ(screen->field(0)->Text(), QStringLiteral("1")) << "shown again by its former number";
    EXPECT_EQ(screen->field(2)->Text(), QStringLiteral("青山商事"));
}

// 中止 after a refused save reads the partner again by its former number. When another program
// deleted it meanwhile, the user is told so in plain words and the screen shows a stored partner
// (the last), or a blank screen in state 6 when none is left.
TEST_F(SupplierScreen, CancelAfterTheFormerPartnerWasDeletedElsewhereSaysSo) {
    const struct {
        const char* name;
        const char* deletedMeanwhile;
        const char* shown;  // the name shown after 中止 ("" for a blank screen)
        int state;
    } cases[] = {
        {"the edited partner deleted", "順番 = 1", "川口工業", 1},
        {"every partner deleted", "True", "", 6},
    };
    // Each round builds the table anew, has a save refused for a duplicate number and then deletes
    // rows through the second connection. With only number 1 deleted, 中止 must fall back to 川口工業;
    // with the condition True the whole table is emptied and the screen ends blank in state 6.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute(QStringLiteral("DELETE FROM T_名簿"));
        add(1, QStringLiteral("青山商事"));
        add(2, QStringLiteral("川口工業"));
        open();
        press(First);
        ASSERT_EQ(screen->field(2)->Text(), QStringLiteral("青山商事"));
        press(Edit);
        ASSERT_EQ(screen->Form状態(), 2);
        screen->field(0)->Text(QStringLiteral("2"));
        box(screen->field(0))->setFocus();
        box(screen->field(2))->setFocus();
        press(Save);
        ASSERT_TRUE(prompts().contains(QStringLiteral("番号が重複しています")));
        db.execute(QStringLiteral("DELETE FROM T_名簿 WHERE ") + QString::fromUtf8(c.deletedMeanwhile));
        // Cleared here, so that the comparison below covers what 中止 says and not the earlier
        // refusals.
        messages.boxes->prompts.clear();
        press(Cancel);
        EXPECT_EQ(prompts(), QStringLiteral("このデータは他で削除された可能性があります。"));
        EXPECT_EQ(screen->Form状態(), c.state);
        EXPECT_EQ(screen->field(2)->Text(), QString::fromUtf8(c.shown));
        // A blank screen offers no editing, but a new partner can be entered in both cases.
        EXPECT_EQ(screen->cmdButton(Edit)->isEnabled(), c.state == 1);
        EXPECT_TRUE(screen->cmdButton(New)->isEnabled());
        screenshot::save(*screen, QStringLiteral("supplier_cancel_") + QString::number(c.state));
        // The next round opens a screen of its own, so this one is closed properly before it is
        // dropped.
        screen->unload();
        screen.reset();
    }
}

TEST_F(SupplierScreen, APartnerHeldElsewhereIsEditedOnlyWhenTheOperatorSaysSo) {
    add(1, QStringLiteral("青山商事"));
    open();
    // The mark is set after the screen has read the partner, so 編集 must look into the table again
    // to notice it.
    db.execute(QStringLiteral("UPDATE T_名簿 SET 編集中 = 1"));
    messages.boxes->answers = {forms::answer::No};
    press(Edit);
    EXPECT_EQ(messages.boxes->prompts.value(0), QStringLiteral("他でも編集中です。このまま編集しますか。"));
    EXPECT_EQ(screen->Form状態(), 1);

    messages.boxes->answers = {forms::answer::Yes};
    press(Edit);
    ASSERT_EQ(screen->Form状態(), 2);
    screenshot::save(*screen, QStringLiteral("supplier_edit"));
    // Another program changes the row while it is being edited. The save must notice that the row
    // is no longer the one read, stay in state 2 and leave the other's name in place.
    db.execute(QStringLiteral("UPDATE T_名簿 SET 取引先名 = '他で変更'"));
    screen->field(2)->Text(QStringLiteral("私の変更"));
    press(Save);
    EXPECT_EQ(screen->Form状態(), 2) << "the save over a changed row is refused";
    EXPECT_EQ(count(QStringLiteral("取引先名 = '他で変更'")), 1);
    press(Cancel);
    // The mark was there before this screen began to edit, so cancelling leaves it for the one who
    // set it.
    EXPECT_EQ(count(QStringLiteral("編集中 = 1")), 1) << "a mark this screen did not take is not released";
}

TEST_F(SupplierScreen, TheEditMarkTakenIsReleasedByCancel) {
    add(1, QStringLiteral("青山商事"));
    open();
    press(Edit);
    // Here the mark was free, so 編集 sets it to 1 and 中止 puts it back to 2.
    EXPECT_EQ(count(QStringLiteral("編集中 = 1")), 1);
    press(Cancel);
    EXPECT_EQ(count(QStringLiteral("編集中 = 2")), 1);
}

TEST_F(SupplierScreen, SpaceInASubAccountFieldNeedsItsMainAccount) {
    add(1, QStringLiteral("青山商事"));
    // The chart of accounts must have come with the company file; the first main account is then
    // used as the one that owns sub-accounts.
    ASSERT_GT(gCol主科目->count(), 1);
    const int mainAccount = vb::CInt(gCol主科目->item(1)(1));
    // Sub-accounts 101 and 102 of the main account, 201 of another.
    gCol副科目 = std::make_shared<vb::Collection>();
    for (const auto& [id, main, code] :
         {std::tuple{1, mainAccount, 101}, {2, mainAccount, 102}, {3, mainAccount + 1, 201}}) {
        vb::Array row({{0, 4}});
        // The row holds ID, name, main account, a zero and the code. ID and code differ (2 and
        // 102), so the test shows which of them the picker uses.
        row(0) = id;
        row(1) = QStringLiteral("副科目%1").arg(code);
        row(2) = main;
        row(3) = 0;
        row(4) = code;
        gCol副科目->add(vb::Variant(row));
    }
    open();
    press(Edit);
    // Without a main account there is no set of sub-accounts to choose from, so the key opens
    // nothing and says nothing. A typed 0 counts as none.
    space(screen->field(22));
    EXPECT_FALSE(screen->picker()->isVisible()) << "no main account";
    screen->field(21)->Text(QStringLiteral("0"));
    space(screen->field(22));
    EXPECT_FALSE(screen->picker()->isVisible()) << "main account 0";
    space(screen->field(20));
    EXPECT_FALSE(screen->picker()->isVisible()) << "no departments in this company";
    EXPECT_TRUE(messages.boxes->prompts.isEmpty());

    screen->field(21)->Text(QString::number(mainAccount));
    space(screen->field(22));
    ASSERT_TRUE(screen->picker()->isVisible());
    EXPECT_EQ(screen->picker()->検索対象(), QStringLiteral("費用科目借方副科目"));
    // Alt+Down opens the list of the number box. It holds 101 and 102; the third sub-account hangs
    // on the following main account.
    QTest::keyClick(screen->picker()->txtNo(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(screen->picker()->listNo()->listCount(), 2) << "201 belongs to another main account";
    // The picker returns the code 102, not the ID 2 of that row, and the code is what the field
    // takes.
    choose(102);
    EXPECT_EQ(screen->field(22)->Text(), QStringLiteral("102"));

    // The same picker serves another field next, so its search target must change with the field
    // that called it.
    space(screen->field(24));
    ASSERT_TRUE(screen->picker()->isVisible());
    EXPECT_EQ(screen->picker()->検索対象(), QStringLiteral("費用科目貸方主科目"));
    choose(mainAccount);
    EXPECT_EQ(screen->field(24)->Text(), QString::number(mainAccount));
}

TEST_F(SupplierScreen, TheSearchButtonShowsThePartnerChosen) {
    add(1, QStringLiteral("青山商事"));
    add(5, QStringLiteral("旧取引先"), 1);
    open();
    press(Search);
    ASSERT_TRUE(screen->picker()->isVisible());
    // The 5 is the partner's number. The search finds it although it is out of use and show-all is
    // not ticked, and the screen then stands in state 4.
    choose(5);
    EXPECT_EQ(screen->field(2)->Text(), QStringLiteral("旧取引先"));
    EXPECT_EQ(screen->Form状態(), 4);
    press(Search);
    EXPECT_TRUE(screen->picker()->isVisible()) << "a cancelled or finished search opens again";
}

// In the program the screen stands in the frame's workspace, below the frame's title bar and menu:
// its search dialog, a window of its own, opens inside that workspace, each time it is opened.
TEST_F(SupplierScreen, TheSearchDialogOpensInsideTheWorkspace) {
    add(1, QStringLiteral("青山商事"));
    QMainWindow frame;
    frame.menuBar()->addMenu(QStringLiteral("ファイル"));
    auto* area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    // The frame stands away from the corner of the desktop, so a position taken within the frame
    // differs from one on the desktop and mixing them up would show.
    frame.setGeometry(60, 40, 1200, 760);
    frame.show();
    // Set before the screen is opened as a child window, so that it is placed in this area. The
    // area belongs to the frame.
    forms::setMdiWorkspace(area);
    screen = std::make_unique<frm取引先>();
    screen->setMdiChild(true);
    screen->showForm();
    // The dialog is a window of its own with a position on the desktop, so the area is converted
    // to desktop coordinates before the two are compared.
    const QRect workspace(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        press(Search);
        frm検索* dialog = screen->picker();
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_TRUE(workspace.contains(dialog->frameGeometry()))
            << dialog->frameGeometry().x() << "," << dialog->frameGeometry().y() << " in " << workspace.x()
            << "," << workspace.y();
        screenshot::save(frame, QStringLiteral("supplier_search_in_workspace"));
        // Unloaded between the rounds, so the second opening has to find its place again.
        dialog->unload();
    }
    // The screen goes first and then the global reference to the area, both before the frame, a
    // local object, is destroyed with the area in it.
    screen->unload();
    screen.reset();
    forms::setMdiWorkspace(nullptr);
}

TEST_F(SupplierScreen, TheHistoryButtonsOpenOneWindowEachClosedWithTheScreen) {
    add(1, QStringLiteral("青山商事"));
    open();
    QTest::mouseClick(screen->historyButton(0), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_NE(screen->history(0), nullptr);
    frm履歴* first = screen->history(0);
    // A second click must bring back the window already open, so the pointer stays the same.
    QTest::mouseClick(screen->historyButton(0), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(screen->history(0), first);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("費用履歴"));
    // Unloading the screen closes its history window too. The screen object is still there, so it
    // can be asked and must answer with no window.
    screen->unload();
    EXPECT_EQ(screen->history(0), nullptr);
    screen.reset();
}

TEST_F(SupplierScreen, DoubleClickingThePrintCellChoosesItsMark) {
    const int id = add(1, QStringLiteral("青山商事"));
    db.execute(QStringLiteral(
                   "INSERT INTO T_取引先担当者 (取引先ID, 順番, 担当者名, 印刷) VALUES (%1, 1, '田中', 2)")
                   .arg(id));
    open();
    press(Edit);
    forms::DataGrid* grid = screen->contacts();
    // Column 4 is the cell for 印刷, stored as 2 for this contact. The cell's rectangle is taken
    // after the column is made current.
    grid->setCol(4);
    const QRect cell = grid->visualRect(grid->currentIndex());
    // A double click: press and release, then the second press.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(screen->printCombo()->isVisible());
    EXPECT_EQ(screen->printCombo()->text(), QString());
    // The first entry stands for the value 1.
    screen->printCombo()->setListIndex(0);
    screenshot::save(*screen, QStringLiteral("supplier_print_combo"));
    // Leaving the combo box hides it and writes the choice into the grid's recordset; the table in
    // the file gets it with 保存.
    box(screen->field(2))->setFocus();
    EXPECT_FALSE(screen->printCombo()->isVisible());
    EXPECT_EQ(vb::CInt(grid->dataSource()->value(QStringLiteral("印刷"))), 1);
    press(Save);
    EXPECT_EQ(vb::CInt(scalar(QStringLiteral("SELECT 印刷 FROM T_取引先担当者"))), 1)
        << prompts().toStdString();
}

// The codes database built from the public code lists that setup.sh fetches.
class SupplierLookups : public SupplierScreen {
protected:
    // Built once for all tests of the fixture. When the lists are not there, folder_ stays null,
    // and that is the sign by which SetUp skips each test.
    static void SetUpTestSuite() {
        const auto lists = orvanta::schema::CodesData::inFolder(orvanta::schema::CodesData::defaultFolder());
        if (!lists.present()) return;
        folder_ = new QTemporaryDir;
        const QString path = QDir(folder_->path()).filePath(orvanta::schema::kCodesFile);
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Codes, path, {{}, lists});
        ASSERT_EQ(sfGetConnect(gCodeConnection, path), QString());
    }
    static void TearDownTestSuite() {
        // The connection is closed before the folder is deleted, since the open database file lies
        // in it.
        if (gCodeConnection) gCodeConnection->close();
        gCodeConnection.reset();
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        // The skip returns before the base SetUp, and TearDown runs all the same, which is why it
        // must cope with a screen that was not opened.
        if (!folder_) GTEST_SKIP() << "code lists not fetched (setup.sh puts them into data/codes)";
        SupplierScreen::SetUp();
    }
    static inline QTemporaryDir* folder_ = nullptr;
};

TEST_F(SupplierLookups, PickedBankAndBranchAreZeroPaddedAndNamed) {
    add(1, QStringLiteral("青山商事"));
    open();
    press(Edit);
    // A branch belongs to a bank, so the branch field opens nothing until a bank code is entered.
    space(screen->field(10));
    EXPECT_FALSE(screen->picker()->isVisible()) << "no bank code yet";
    space(screen->field(9));
    ASSERT_TRUE(screen->picker()->isVisible());
    // The picker works with plain numbers and the field pads them: bank 5 becomes 0005 with four
    // digits, branch 12 below becomes 012 with three.
    choose(5);
    EXPECT_EQ(screen->field(9)->Text(), QStringLiteral("0005"));
    EXPECT_EQ(screen->bankName()->text(), QStringLiteral("三菱ＵＦＪ"));
    space(screen->field(10));
    ASSERT_TRUE(screen->picker()->isVisible());
    choose(12);
    EXPECT_EQ(screen->field(10)->Text(), QStringLiteral("012"));
    EXPECT_EQ(screen->branchName()->text(), QStringLiteral("伊勢"));
    screenshot::save(*screen, QStringLiteral("supplier_bank"));
}

TEST_F(SupplierLookups, APostcodeFillsOnlyTheEmptyAddressFields) {
    add(1, QStringLiteral("青山商事"));
    add(2, QStringLiteral("川口工業"));
    db.execute(QStringLiteral("UPDATE T_名簿 SET 住所2 = '3階' WHERE 順番 = 2"));
    open();
    press(Edit);
    // The seventh digit completes the postcode, and the address appears without leaving the field
    // or saving.
    type(screen->field(5), QStringLiteral("1000001"));
    EXPECT_EQ(screen->field(6)->Text(), QStringLiteral("東京都千代田区千代田"));
    screenshot::save(*screen, QStringLiteral("supplier_postcode"));
    // Cancelled and not saved, so the second partner is reached by browsing from an unchanged
    // first one.
    press(Cancel);
    press(Next);
    press(Edit);
    // Field 6 now has a text entered by hand and field 7 one from the table. The same postcode
    // must leave both as they are.
    screen->field(6)->Text(QStringLiteral("大阪市北区"));
    type(screen->field(5), QStringLiteral("1000001"));
    EXPECT_EQ(screen->field(6)->Text(), QStringLiteral("大阪市北区"));
    EXPECT_EQ(screen->field(7)->Text(), QStringLiteral("3階"));
}

}  // namespace

namespace {

// With partners in the table, the first 保存 of a new or edited one stores it, whatever contacts
// it was given (none, one left without a name, a named one).
TEST_F(SupplierScreen, TheFirstSaveStoresThePartnerWithPartnersInTheTable) {
    add(1, QStringLiteral("青山商事"));
    struct Case {
        const char* label;
        bool edit;
        int unnamedContacts;
    };
    const Case cases[] = {{"new", false, 0},
                          {"new, a contact without a name", false, 1},
                          {"edit", true, 0},
                          {"edit, two contacts without a name", true, 2}};
    // One screen serves all cases, so each save must leave it ready for the next press. The two
    // edits therefore work on the second new partner, which is the one shown after its save.
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        messages.boxes->prompts.clear();
        press(c.edit ? Edit : New);
        ASSERT_EQ(screen->Form状態(), c.edit ? 2 : 3);
        box(screen->field(2))->setFocus();
        // An edited partner already has a name, so it is selected first and typed over.
        QTest::keyClick(box(screen->field(2)), Qt::Key_A, Qt::ControlModifier);
        // The label up to its comma picks the name, so both new cases type Shinki and both edit
        // cases Henshu.
        type(screen->field(2),
             QString::fromUtf8(c.label).section(u',', 0, 0) == u"new" ? u"Shinki"_qs : u"Henshu"_qs);
        // Contacts are added without a name and must neither stop the save nor cause a prompt.
        for (int i = 0; i < c.unnamedContacts; ++i) {
            screen->contacts()->setFocus();
            QTest::keyClick(screen->contacts(), Qt::Key_Insert);
        }
        press(Save);
        EXPECT_EQ(screen->Form状態(), 1) << prompts().toStdString();
        EXPECT_EQ(prompts(), QString());
    }
    // Two new partners, the second of them then renamed twice.
    EXPECT_EQ(count(QStringLiteral("取引先名 = 'Shinki'")), 1);
    EXPECT_EQ(count(QStringLiteral("取引先名 = 'Henshu'")), 1);
    // 青山商事 plus two new partners make three; the edits rename a row and add none.
    EXPECT_EQ(count(), 3);
}

}  // namespace

namespace {

// A kana field keeps what a transfer record can carry: hiragana typed become half-width kana, and a
// character it cannot carry (a kanji) is refused with a word naming it, not dropped unseen.
TEST_F(SupplierScreen, AKanaFieldSaysWhyItRefusesACharacter) {
    add(1, QStringLiteral("青山商事"));
    open();
    press(Edit);
    box(screen->field(1))->setFocus();
    // The field is emptied first, so that the comparisons below see only what this test enters.
    QTest::keyClick(box(screen->field(1)), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box(screen->field(1)), Qt::Key_Delete);
    // As the input method commits them, and as keys that carry the character (a keyboard or a
    // tool typing without an input method).
    commit(screen->field(1), QStringLiteral("あお"));
    EXPECT_EQ(screen->field(1)->Text(), QStringLiteral("ｱｵ"));
    // The same conversion must work for characters that come as keys: やま is appended as ﾔﾏ to what
    // the input method has committed.
    keys(screen->field(1), QStringLiteral("やま"));
    EXPECT_EQ(screen->field(1)->Text(), QStringLiteral("ｱｵﾔﾏ"));
    EXPECT_EQ(prompts(), QString());
    // One kanji by each way of input. The field stays as it was, and each refusal gives one prompt
    // naming its character.
    commit(screen->field(1), QStringLiteral("山"));
    keys(screen->field(1), QStringLiteral("田"));
    EXPECT_EQ(screen->field(1)->Text(), QStringLiteral("ｱｵﾔﾏ"));
    EXPECT_EQ(prompts(),
              QStringLiteral("「山」は振込データに使えない文字です|「田」は振込データに使えない文字です"));
    press(Cancel);
}

// The account number holds 7 digits: the field takes no 8th as it is typed, and saving says nothing.
TEST_F(SupplierScreen, TheAccountNumberFieldTakesSevenDigits) {
    add(1, QStringLiteral("青山商事"));
    open();
    press(Edit);
    // Eight digits are typed and the first seven stay. The bank code below holds four in the same
    // way: of 00051 the last digit is dropped.
    type(screen->field(12), QStringLiteral("12345678"));
    EXPECT_EQ(screen->field(12)->Text(), QStringLiteral("1234567"));
    type(screen->field(9), QStringLiteral("00051"));
    EXPECT_EQ(screen->field(9)->Text(), QStringLiteral("0005"));
    // The shortened number is what reaches the table, and the save ends in state 1.
    press(Save);
    EXPECT_EQ(screen->Form状態(), 1) << prompts().toStdString();
    EXPECT_EQ(count(QStringLiteral("口座番号 = '1234567'")), 1);
}

}  // namespace

namespace {

// A bank or branch code the codes database does not hold is said so where its name would stand;
// the clerk may still save it.
TEST_F(SupplierLookups, ACodeTheCodesDatabaseDoesNotHoldIsSaidSo) {
    add(1, QStringLiteral("青山商事"));
    open();
    press(Edit);
    // Four digits complete the bank code, so the lookup runs while typing and its answer stands in
    // the label; no message box is involved.
    type(screen->field(9), QStringLiteral("9999"));
    EXPECT_EQ(screen->bankName()->text(), QStringLiteral("「9999」は登録されていません"));
    // The wrong code is selected and typed over, after which the label must change from the notice
    // to the bank's name.
    box(screen->field(9))->setFocus();
    QTest::keyClick(box(screen->field(9)), Qt::Key_A, Qt::ControlModifier);
    type(screen->field(9), QStringLiteral("0005"));
    EXPECT_EQ(screen->bankName()->text(), QStringLiteral("三菱ＵＦＪ"));
    // The branch is looked up under bank 0005, so a known bank with an unknown branch gives the
    // notice for the branch alone.
    type(screen->field(10), QStringLiteral("999"));
    EXPECT_EQ(screen->branchName()->text(), QStringLiteral("「999」は登録されていません"));
    screenshot::save(*screen, QStringLiteral("supplier_unknown_branch"));
    press(Save);
    EXPECT_EQ(screen->Form状態(), 1) << prompts().toStdString();
    // Both codes are stored as typed, with their leading zeros, although the branch is unknown.
    EXPECT_EQ(count(QStringLiteral("銀行NO = '0005' AND 支店NO = '999'")), 1);
    EXPECT_EQ(screen->branchName()->text(), QStringLiteral("「999」は登録されていません"))
        << "also as the saved partner is shown";
}

}  // namespace
