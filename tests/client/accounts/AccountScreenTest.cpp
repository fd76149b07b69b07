/*
 * Drives the real account screen by keys and clicks and checks its form state, its messages and
 * the company file. SetUp prepares the file and puts a scripted message box in place; a test
 * changes the file where it needs to, calls open(), gives commands with fkey or press and reads
 * results with stored. The form state is 1 while browsing, 2 while editing, 3 while adding and 6
 * when there is no account. The file has to be ready before open(), because the lists handed to
 * the screen are read at that moment.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "AccountFixture.h"
#include "Proxy/display/DisplayFormBinding.h"
#include "client/accounts/frm勘定科目の登録.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/ui/LocalDatabase.h"
#include "client/context/ui/frm検索.h"
#include "client/shell/MasterLists.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "rows/Belmoro.h"
#include "rows/DR勘定科目明細.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/Twips.h"
#include "runtime/jet/Query.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/vb/Convert.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/TestApp.h"

namespace {

constexpr int kYes = forms::answer::Yes;
constexpr int kNo = forms::answer::No;

// Takes the place of the message box so that no test waits for a user. Each prompt is recorded,
// and answers are used up from the front; once none are left, the box's own default answer is
// returned.
class ScriptedMessages : public forms::MessageBoxService {
public:
    int show(const forms::MessageBoxRequest& request) override {
        prompts << request.prompt;
        titles << request.title;
        if (answers.isEmpty()) return request.defaultAnswer();
        return answers.takeFirst();
    }
    QStringList prompts, titles;
    QList<int> answers;
};

// Records what the screen asks of the rest of the program. opened gets a 1 for the account list
// without departments and a 2 for the one with them.
class ServicesDouble : public I勘定科目Services {
public:
    void open科目一覧(bool 無部門) override { opened << (無部門 ? 1 : 2); }
    QString sfMake残高テーブル(int16_t, const QString&) override { return ++rebuilt, QString(); }
    QList<int> opened;
    int rebuilt = 0;
};

class AccountScreen : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        installProxyFormBinding();
        registerBelmoroRows();
        // The service is shared by the whole process, so the one replaced is kept for TearDown to
        // put back.
        previous = forms::setMessageBoxService(messages);
        // A second system account, numbered between 現金 (100) and 売掛金 (200). Unlike 現金 it cannot be
        // edited at all.
        file.account(5, 150, QStringLiteral("仮払消費税"), 5);
        file.execute(QStringLiteral("UPDATE T_システム科目 SET 主科目ID = 5 WHERE 勘定科目 = '仮払消費税'"));
        reload();
    }
    // Also called by tests that open the screen several times. The screen refuses to close while
    // editing or adding, so the edit is cancelled with button 7 before the unload. Afterwards the
    // former message box is back, so a test that goes on has to install its own again.
    void TearDown() override {
        if (screen && screen->isLoaded()) {
            file.execute(QStringLiteral("UPDATE T_主科目 SET 編集中 = 2"));
            if (screen->Form状態() == 2 || screen->Form状態() == 3) press(7);
            screen->unload();
        }
        screen.reset();
        forms::setMessageBoxService(previous);
    }
    void reload() {
        ASSERT_EQ(sfSetUDT(), QString());
        ASSERT_EQ(sfSetCol(), QString());
    }
    // Builds the collections the screen is constructed with from the file as it stands now. Later
    // changes to the file do not reach them. Classifications end at 43, so the 44 of account 400
    // is not offered.
    勘定科目Lists lists() {
        勘定科目Lists l{std::make_shared<vb::Collection>(), std::make_shared<vb::Collection>(),
                        std::make_shared<vb::Collection>()};
        jet::Query kinds =
            file.db().query(QStringLiteral("SELECT 小科目分類, 小科目分類名, 部 FROM T_科目分類 WHERE "
                                           "小科目分類 <= 43 ORDER BY 小科目分類"));
        while (kinds.next()) {
            auto kind = std::make_shared<C科目分類データタイプ>();
            kind->小科目分類 = int16_t(vb::CInt(kinds.value(0)));
            kind->小科目分類名 = vb::CStr(kinds.value(1));
            kind->部 = vb::CStr(kinds.value(2));
            l.科目分類一覧->add(vb::Variant(kind));
        }
        jet::Query taxes =
            file.db().query(QStringLiteral("SELECT ID, 税区分名 FROM T_税区分 ORDER BY コード"));
        while (taxes.next()) {
            auto tax = std::make_shared<C税区分データタイプ>();
            tax->ID = int16_t(vb::CInt(taxes.value(0)));
            tax->税区分名 = vb::CStr(taxes.value(1));
            l.税区分一覧->add(vb::Variant(tax));
        }
        jet::Query accounts = file.db().query(
            QStringLiteral("SELECT 主科目ID, 主科目の順番, 主科目名 FROM T_主科目 ORDER BY 主科目の順番"));
        while (accounts.next()) {
            auto account = std::make_shared<C主科目データタイプ>();
            account->主科目ID = vb::CLng(accounts.value(0));
            account->主科目の順番 = int16_t(vb::CInt(accounts.value(1)));
            account->主科目名 = vb::CStr(accounts.value(2));
            l.主科目一覧->add(vb::Variant(account));
        }
        return l;
    }
    // right decides what happens when another program holds the lock: 0 refuses the edit, 1 warns
    // and goes on. The window must become active before a test continues, as key presses are sent
    // to the widget with the focus.
    void open(int16_t right = 1) {
        screen = std::make_unique<frm勘定科目の登録>(right, lists(), services);
        screen->showForm();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        QApplication::processEvents();
    }
    // A command by its F-key, pressed on the screen.
    void fkey(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The key goes to the focused widget, as a user's would, so leaving a field is part of the
        // command. Index n is F(n+1), but 12 is F12: fkey(3) presses F4. By index: 1 前, 2 次, 3
        // last account, 4 new, 5 edit, 6 save, 7 cancel, 8 delete, 9 search, 10 add a row or, with
        // Shift, remove one, 12 close.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : screen.get();
        QTest::keyClick(target, Qt::Key(Qt::Key_F1 + (index == 12 ? 11 : index)), modifiers);
        QApplication::processEvents();
    }
    void press(int index) {
        QTest::mouseClick(screen->button(index), Qt::LeftButton);
        QApplication::processEvents();
    }
    // One character for each of the indexes 0 to 12, 1 for enabled; an index without a button
    // gives 0. In 1111110011001 the indexes 6, 7, 10 and 11 are off.
    QString enabledButtons() {
        QString mask;
        for (int i = 0; i < 13; ++i)
            mask += screen->button(i) && screen->button(i)->isEnabled() ? u'1' : u'0';
        return mask;
    }
    QString number() { return screen->box(0)->Text(); }
    QString lastPrompt() { return messages->prompts.isEmpty() ? QString() : messages->prompts.last(); }
    int32_t stored(const QString& sql) { return vb::CLng(file.scalar(sql)); }
    void typeDuplicateCode();

    LocalDatabase local;
    AccountCompany file;
    ServicesDouble services;
    std::shared_ptr<ScriptedMessages> messages = std::make_shared<ScriptedMessages>();
    std::shared_ptr<forms::MessageBoxService> previous;
    // Declared last and so destroyed first, while the services it was given still exist.
    std::unique_ptr<frm勘定科目の登録> screen;
};

TEST_F(AccountScreen, OpensBrowsingTheFirstAccount) {
    open();
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_EQ(number(), u"100"_qs);
    EXPECT_EQ(enabledButtons(), u"1111110011001"_qs);
    EXPECT_FALSE(screen->box(1)->Enabled());
    EXPECT_EQ(screen->list()->textMatrix(1, 1), u"現金"_qs);
    const QImage picture = screenshot::save(*screen, QStringLiteral("account_browsing"));
    for (int index : {6, 7})  // 保存 and 中止, disabled while browsing, look it
        EXPECT_EQ(screen->button(index)->captionColor(), garvent::ControlCmdButton::kDisabledCaption)
            << index;
    for (int index : {8, 9}) {
        // The captions 削除 and 検索 show whole in their buttons.
        garvent::ControlCmdButton* button = screen->button(index);
        // The picture is of the whole screen, so the caption's rectangle is turned from twips into
        // pixels and moved from the button's coordinates to the screen's.
        const QRect label =
            forms::twipsToPixels(button->captionRect()).translated(button->mapTo(screen.get(), QPoint()));
        const QRect ink =
            screenshot::inkBounds(picture, label, forms::oleToQColor(forms::syscolor::ButtonFace));
        // The ink found inside the caption's rectangle is as large as the same text drawn with no
        // limit, so no part of the caption is cut off.
        EXPECT_EQ(ink.size(), screenshot::uncutInkSize(button->Caption(), button->Font())) << index;
    }
}

TEST_F(AccountScreen, BrowsingPastTheEndsSaysSoAndKeepsThePage) {
    open();
    fkey(1);
    EXPECT_EQ(lastPrompt(), u"前のデータはありません"_qs);
    EXPECT_EQ(number(), u"100"_qs);
    fkey(3);
    EXPECT_EQ(number(), u"200"_qs);
    fkey(2);
    EXPECT_EQ(lastPrompt(), u"次のデータはありません"_qs);
    EXPECT_EQ(number(), u"200"_qs);
}

TEST_F(AccountScreen, AnEmptyChartOpensWaitingForANewAccount) {
    file.execute(u"DELETE FROM T_主科目"_qs);
    open();
    EXPECT_EQ(screen->Form状態(), 6);
    EXPECT_EQ(screen->statusText(), u"新規ボタンを押して科目を登録してください"_qs);
    EXPECT_EQ(enabledButtons(), u"0000100000001"_qs);
}

TEST_F(AccountScreen, NewAccountIsSavedAndShown) {
    open();
    fkey(4);
    ASSERT_EQ(screen->Form状態(), 3);
    EXPECT_EQ(enabledButtons(), u"0000001100100"_qs);
    // Number and name are all the test types; the values the screen fills in for a new account
    // have to be enough for a save.
    screen->box(0)->Text(u"160"_qs);
    screen->box(1)->Text(u"小口現金"_qs);
    screenshot::save(*screen, QStringLiteral("account_adding"));
    fkey(6);
    EXPECT_EQ(messages->prompts.join(u"\n"_qs).toStdString(), "");
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_EQ(stored(u"SELECT Count(*) FROM T_主科目 WHERE 主科目名 = '小口現金' AND 主科目の順番 = 160"_qs),
              1);
    EXPECT_EQ(number(), u"160"_qs);
    EXPECT_TRUE(g科目変更フラグ);
}

TEST_F(AccountScreen, NameRefusalsOfANewAccount) {
    struct Case {
        QString name;
        QString message;
    };
    const Case cases[] = {
        {u"現金"_qs, u"この科目名は、システム科目と重複します"_qs},
        {u"未定"_qs, u"科目名　未定 は、システム予約語です"_qs},
        {u"（うち当期損益）"_qs, u"科目名　（うち当期損益） は、システム予約語です"_qs},
        {u"売上，値引"_qs, u"科目名には、コーテーション、ダブルコーテーション、カンマ、空白は使えません"_qs}};
    open();
    fkey(4);
    screen->box(0)->Text(u"160"_qs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Cleared for each name so that first() is this name's message. The refusal leaves the
        // screen adding, so the next name can be typed straight away.
        messages->prompts.clear();
        screen->box(1)->Text(c.name);
        press(6);
        ASSERT_FALSE(messages->prompts.isEmpty());
        EXPECT_EQ(messages->prompts.first(), c.message);
        EXPECT_EQ(screen->Form状態(), 3);
    }
    EXPECT_EQ(stored(u"SELECT Count(*) FROM T_主科目 WHERE 主科目の順番 = 160"_qs), 0);
}

// 現金 is a system account that may be edited in part: its number, name and combo 1 stay closed,
// while the business kind (combo 4) and the sub-account setting (check 0) are open.
TEST_F(AccountScreen, EditingTheCashAccountOpensOnlyItsKindAndSubAccounts) {
    open();
    fkey(5);
    ASSERT_EQ(screen->Form状態(), 2);
    EXPECT_FALSE(screen->box(0)->Enabled());
    EXPECT_FALSE(screen->box(1)->Enabled());
    EXPECT_FALSE(screen->combo(1)->isEnabled());
    EXPECT_TRUE(screen->combo(4)->isEnabled());
    EXPECT_TRUE(screen->check(0)->Enabled());
    EXPECT_FALSE(screen->check(1)->Enabled());
    EXPECT_TRUE(screen->check(2)->Enabled());
    screenshot::save(*screen, QStringLiteral("account_cash_edit"));
    // The restricted edit ends with the command: a new account is checked in full again.
    press(7);
    fkey(4);
    screen->box(0)->Text(u"160"_qs);
    screen->box(1)->Text(u"未定"_qs);
    press(6);
    EXPECT_TRUE(messages->prompts.contains(u"科目名　未定 は、システム予約語です"_qs));
}

// The cash account edited under its own name is saved: its business kind, and its cash boxes.
TEST_F(AccountScreen, TheCashAccountIsSavedAfterItsEdit) {
    open();
    fkey(5);
    ASSERT_EQ(screen->Form状態(), 2);
    // The business kind picked in its list: a click opens it, a key moves to the entry before and
    // Enter takes it.
    QTest::mouseClick(screen->combo(4), Qt::LeftButton);
    QApplication::processEvents();
    QTest::keyClick(screen->combo(4)->view(), Qt::Key_Up);
    QTest::keyClick(screen->combo(4)->view(), Qt::Key_Return);
    QApplication::processEvents();
    const int32_t chosen = screen->combo(4)->itemData(screen->combo(4)->listIndex());
    // The fixture stores 5. If the key had not moved the choice, the comparison after the save
    // would hold even with nothing written.
    ASSERT_NE(chosen, 5) << "the business kind changed";
    fkey(6);
    EXPECT_EQ(messages->prompts.join(u"\n"_qs).toStdString(), "");
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_EQ(stored(u"SELECT 事業区分 FROM T_主科目 WHERE 主科目ID = 1"_qs), chosen);

    fkey(5);
    // Turns sub-accounts on, which stores 副科目設定 1 and opens the rows for a name to be typed.
    QTest::mouseClick(screen->check(0), Qt::LeftButton);
    QApplication::processEvents();
    // The repeater's control for the current row; its SuperTB1(0) is the code box and SuperTB1(1)
    // the name box.
    auto* row = dynamic_cast<DR勘定科目明細*>(screen->rows()->repeatedControl());
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row->SuperTB1(1)->Text1(), Qt::LeftButton);
    QInputMethodEvent typed;  // the name as the input method commits it
    typed.setCommitString(u"金庫"_qs);
    QApplication::sendEvent(QApplication::focusWidget(), &typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    fkey(6);
    EXPECT_EQ(messages->prompts.join(u"\n"_qs).toStdString(), "");
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_EQ(stored(u"SELECT 副科目設定 FROM T_主科目 WHERE 主科目ID = 1"_qs), 1);
    EXPECT_EQ(stored(u"SELECT Count(*) FROM T_副科目 WHERE 主科目ID = 1 AND 副科目名 = '金庫'"_qs), 1);
}

// Every other system account's name is refused for a new account, and its account stays closed to
// editing.
TEST_F(AccountScreen, TheOtherSystemAccountsNamesAreRefusedForANewAccount) {
    jet::Query names = file.db().query(u"SELECT 勘定科目 FROM T_システム科目 WHERE 勘定科目 <> '現金'"_qs);
    QStringList systemNames;
    while (names.next()) systemNames << vb::CStr(names.value(0));
    // With no names the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(systemNames.isEmpty());
    open();
    fkey(4);
    screen->box(0)->Text(u"160"_qs);
    for (const QString& name : systemNames) {
        SCOPED_TRACE(name.toStdString());
        messages->prompts.clear();
        screen->box(1)->Text(name);
        press(6);
        ASSERT_FALSE(messages->prompts.isEmpty());
        EXPECT_EQ(messages->prompts.first(), u"この科目名は、システム科目と重複します"_qs);
    }
    EXPECT_EQ(stored(u"SELECT Count(*) FROM T_主科目 WHERE 主科目の順番 = 160"_qs), 0);
}

TEST_F(AccountScreen, OtherSystemAccountsCannotBeEdited) {
    open();
    fkey(3);
    ASSERT_EQ(number(), u"200"_qs);
    g会社.業種区分 = 2;
    // One step back from 200 is 150, the system account added in SetUp.
    fkey(1);
    ASSERT_EQ(number(), u"150"_qs);
    fkey(5);
    EXPECT_EQ(lastPrompt(), u"システム科目のため変更不可"_qs);
    EXPECT_EQ(screen->Form状態(), 1);
}

TEST_F(AccountScreen, ALockHeldElsewhere) {
    struct Case {
        int16_t right;
        QString message;
        int32_t state;
    };
    // Without the right the lock keeps the screen browsing; with it the message is a warning and
    // the edit starts all the same.
    for (const Case& c : {Case{0, u"他で編集中です"_qs, 1}, Case{1, u"他でも編集中です"_qs, 2}}) {
        SCOPED_TRACE(c.right);
        file.execute(u"UPDATE T_主科目 SET 編集中 = 1 WHERE 主科目ID = 2"_qs);
        open(c.right);
        fkey(3);
        fkey(5);
        EXPECT_EQ(lastPrompt(), c.message);
        EXPECT_EQ(screen->Form状態(), c.state);
        // Ends the edit and closes the screen before the next round opens its own. It also frees
        // the lock for every account, which is why each round sets it again.
        TearDown();
        messages->prompts.clear();
        previous = forms::setMessageBoxService(messages);
    }
}

TEST_F(AccountScreen, SavingAnAccountDeletedElsewhereAsks) {
    open();
    fkey(3);
    fkey(5);
    ASSERT_EQ(screen->Form状態(), 2);
    file.execute(u"DELETE FROM T_主科目 WHERE 主科目ID = 2"_qs);
    // No leaves the screen in the edit with nothing saved, so the same save can be tried again;
    // Yes then writes the account back into the file.
    messages->answers = {kNo};
    fkey(6);
    EXPECT_EQ(lastPrompt(), u"この科目は他で削除された可能性があります。このまま保存しますか。"_qs);
    EXPECT_EQ(screen->Form状態(), 2);
    messages->answers = {kYes};
    fkey(6);
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_EQ(stored(u"SELECT Count(*) FROM T_主科目 WHERE 主科目名 = '売掛金' AND 主科目の順番 = 200"_qs),
              1);
}

// Another program saves the account after this screen showed it: this screen's save of its older copy
// is refused, also for a change of the sub-accounts alone, and the other change stays.
TEST_F(AccountScreen, AnAccountChangedElsewhereIsNotOverwrittenByTheOlderCopy) {
    for (const QString& change : {u"UPDATE T_主科目 SET 主科目名 = '他の画面' WHERE 主科目ID = 2"_qs,
                                  u"UPDATE T_副科目 SET 副科目名 = '他の画面' WHERE 主科目ID = 2"_qs}) {
        SCOPED_TRACE(change.toStdString());
        // Both rounds use the same file, so the first round's rows and changed name are put back
        // to a known start.
        file.execute(u"DELETE FROM T_副科目"_qs);
        file.execute(u"UPDATE T_主科目 SET 主科目名 = '売掛金', 副科目設定 = 1 WHERE 主科目ID = 2"_qs);
        file.sub(1, 2, 1, 1, u"甲社"_qs);
        open();
        fkey(3);
        ASSERT_EQ(number(), u"200"_qs);
        // The change falls between showing the account and starting the edit. The edit still
        // opens, and the older copy is noticed at the save, which leaves the screen in state 2.
        file.execute(change);
        fkey(5);
        ASSERT_EQ(screen->Form状態(), 2);
        fkey(6);
        EXPECT_EQ(lastPrompt(), u"他で変更されています。表示し直してから編集して下さい"_qs);
        EXPECT_EQ(screen->Form状態(), 2);
        // Each change touches one of the two tables, so the two counts add up to 1 as long as the
        // other program's name is still there.
        EXPECT_EQ(stored(u"SELECT Count(*) FROM T_主科目 WHERE 主科目名 = '他の画面'"_qs) +
                      stored(u"SELECT Count(*) FROM T_副科目 WHERE 副科目名 = '他の画面'"_qs),
                  1);
        TearDown();
        messages->prompts.clear();
        previous = forms::setMessageBoxService(messages);
    }
}

TEST_F(AccountScreen, DeleteRefusalsAndTheLastAccount) {
    file.execute(
        u"INSERT INTO T_仕訳伝票明細 (明細ID, ID, 借方主科目ID, 貸方主科目ID) VALUES (1, 1, 2, 4)"_qs);
    open();
    fkey(8);  // 現金
    EXPECT_EQ(lastPrompt(), u"この科目はシステム科目なので削除できません"_qs);
    fkey(3);  // 売掛金, used by a journal line
    fkey(8);
    EXPECT_EQ(lastPrompt(), u"この科目は既に仕訳で使用されていますので削除出来ません"_qs);
    file.execute(u"DELETE FROM T_仕訳伝票明細"_qs);
    // An account that may be deleted is asked about first; with No it has to stay in the file.
    messages->answers = {kNo};
    fkey(8);
    EXPECT_EQ(stored(u"SELECT Count(*) FROM T_主科目 WHERE 主科目ID = 2"_qs), 1);
    file.execute(u"DELETE FROM T_システム科目"_qs);
    // Leaves 売掛金 as the last account, so that deleting it empties the chart and the screen ends in
    // the state of one opened on an empty chart.
    file.execute(u"DELETE FROM T_主科目 WHERE 主科目ID <> 2"_qs);
    messages->answers = {kYes};
    fkey(8);
    EXPECT_EQ(stored(u"SELECT Count(*) FROM T_主科目"_qs), 0);
    EXPECT_EQ(screen->Form状態(), 6);
    EXPECT_EQ(screen->check(0)->Value(), 2);
    EXPECT_EQ(enabledButtons(), u"0000100000001"_qs);
}

TEST_F(AccountScreen, ClosingIsRefusedWhileEditingOrAdding) {
    open();
    fkey(4);
    screen->close();
    EXPECT_EQ(lastPrompt(), u"カレントレコードの追加作業を終了してください。"_qs);
    EXPECT_EQ(messages->titles.last(), u"Dadozuvedu"_qs);
    EXPECT_TRUE(screen->isLoaded());
    // Cancelling the addition brings the screen back to browsing, where the close command is
    // accepted. No account was saved in between, and the balance tables are not rebuilt.
    press(7);
    EXPECT_EQ(screen->Form状態(), 1);
    fkey(12);
    EXPECT_FALSE(screen->isLoaded());
    EXPECT_EQ(services.rebuilt, 0);
}

TEST_F(AccountScreen, DepartmentModeWithoutDepartmentsClosesAtOnce) {
    file.execute(u"UPDATE T_会社情報 SET 部門設定 = 1"_qs);
    file.execute(u"DELETE FROM T_部門"_qs);
    reload();
    // Built here rather than by open(), which insists that the window becomes active; this screen
    // closes by itself.
    screen = std::make_unique<frm勘定科目の登録>(1, lists(), services);
    screen->showForm();
    QApplication::setActiveWindow(screen.get());
    // Gives the event loop time to show the message and close the screen.
    QTest::qWait(200);
    EXPECT_TRUE(messages->prompts.contains(u"部門ありの設定ですが、部門が登録されていません"_qs));
    EXPECT_FALSE(screen->isLoaded());
    EXPECT_EQ(services.rebuilt, 1);
    // Puts the department setting back and loads it again, so that the client does not keep the
    // setting of this test.
    file.execute(u"UPDATE T_会社情報 SET 部門設定 = 2"_qs);
    reload();
}

TEST_F(AccountScreen, PrintOpensTheListWithoutDepartmentsWhileBrowsing) {
    open();
    QTest::mouseClick(screen->printButton(), Qt::LeftButton);
    EXPECT_EQ(services.opened, QList<int>{1});
    fkey(4);
    QTest::mouseClick(screen->printButton(), Qt::LeftButton);
    // Still the single entry from before: while an account is being added the print button opens
    // nothing.
    EXPECT_EQ(services.opened, QList<int>{1});
}

TEST_F(AccountScreen, ClickingTheAccountListShowsThatAccountWhileBrowsing) {
    open();
    forms::FlexGrid* list = screen->list();
    // textMatrix counts the heading as row 0, while the items start below it, so row 3 of the grid
    // is item row 2. The rows are 100, 150 and 200 in that order.
    const auto clickRow = [&](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row - 1, 1)).center());
        QApplication::processEvents();
    };
    ASSERT_EQ(list->textMatrix(3, 1), u"売掛金"_qs);
    clickRow(3);
    EXPECT_EQ(number(), u"200"_qs);
    EXPECT_EQ(screen->box(1)->Text(), u"売掛金"_qs);
    // While editing, the list does not move the page.
    fkey(5);
    ASSERT_EQ(screen->Form状態(), 2);
    clickRow(1);
    EXPECT_EQ(number(), u"200"_qs);
}

TEST_F(AccountScreen, SearchByNameShowsTheChosenAccount) {
    open();
    fkey(9);
    frm検索* dialog = nullptr;
    // The search window is a top-level window of its own, so it is looked for among all of them;
    // hidden ones are passed over.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = dynamic_cast<frm検索*>(w); found && found->isVisible()) dialog = found;
    ASSERT_NE(dialog, nullptr);
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    ASSERT_EQ(QApplication::focusWidget(), dialog->txtName());
    dialog->txtName()->setText(u"売掛"_qs);
    QTest::keyClick(dialog->txtName(), Qt::Key_Return);
    // 売掛 is just the beginning of the name, so the search also finds names by a part of them.
    ASSERT_EQ(dialog->listName()->listCount(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // to 選択
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_EQ(number(), u"200"_qs);
    EXPECT_EQ(screen->Form状態(), 1);
}

TEST_F(AccountScreen, ShiftF11RefusesAUsedSubAccountAndRemovesAnUnusedOne) {
    file.execute(u"UPDATE T_主科目 SET 副科目設定 = 1 WHERE 主科目ID = 2"_qs);
    file.sub(10, 2, 1, 1, u"A社"_qs);
    file.sub(11, 2, 2, 2, u"B社"_qs);
    // The journal line uses A社 (ID 10) on its debit side and leaves B社 unused.
    file.execute(
        u"INSERT INTO T_仕訳伝票明細 (明細ID, ID, 借方主科目ID, 借方副科目ID) VALUES (1, 1, 2, 10)"_qs);
    open();
    fkey(3);
    fkey(5);
    ASSERT_EQ(screen->Form状態(), 2);
    // This is the recordset the screen itself works on, so moving its position chooses the row
    // that the key press below acts on.
    const auto rows = screen->business().rows();
    ASSERT_EQ(rows->recordCount(), 2);
    rows->moveFirst();
    fkey(10, Qt::ShiftModifier);
    EXPECT_EQ(lastPrompt(), u"この副科目は既に仕訳で使用されていますので削除出来ません"_qs);
    EXPECT_EQ(rows->recordCount(), 2);
    rows->moveLast();
    messages->prompts.clear();
    fkey(10, Qt::ShiftModifier);
    EXPECT_TRUE(messages->prompts.isEmpty());
    EXPECT_EQ(rows->recordCount(), 1);
    rows->moveFirst();
    EXPECT_EQ(vb::CStr(rows->value(u"副科目名"_qs)), u"A社"_qs);
    // F11 without Shift adds a row.
    fkey(10);
    EXPECT_EQ(rows->recordCount(), 2);
}

// A box that runs its own modal loop, as the program's box does. The user lets go of the mouse
// button while it is up (a press that opened it gets its release no more), then answers it.
class ModalMessages : public forms::MessageBoxService {
public:
    int show(const forms::MessageBoxRequest& request) override {
        prompts << request.prompt;
        QMessageBox box(QMessageBox::NoIcon, request.title, request.prompt, QMessageBox::Ok);
        // The timer fires once exec() runs its event loop, so the answer comes while the box is
        // up. With the box as its context the call is dropped if the box is gone by then.
        QTimer::singleShot(0, &box, [this, &box] {
            if (pressed) {  // as the window system brings it: to the pressed widget's window
                QWidget* window = pressed->window();
                QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {},
                                    pressed->mapTo(window, pressed->rect().center()));
            }
            // Emptied to tell the test that the release was already sent; otherwise the test sends
            // it itself.
            pressed = nullptr;
            QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
        });
        box.exec();
        return forms::answer::OK;
    }
    QStringList prompts;
    // A QPointer turns null by itself if the button is deleted while the box is open.
    QPointer<QWidget> pressed;
};

// Account 200 with the sub-accounts A社 (code 10) and B社 (code 11) in 編集, B社's code typed over
// with 10; the focus stays in the code box.
void AccountScreen::typeDuplicateCode() {
    file.execute(u"UPDATE T_主科目 SET 副科目設定 = 1 WHERE 主科目ID = 2"_qs);
    file.sub(10, 2, 1, 10, u"A社"_qs);
    file.sub(11, 2, 2, 11, u"B社"_qs);
    open();
    fkey(3);
    fkey(5);
    ASSERT_EQ(screen->Form状態(), 2);
    // Makes B社 the current row, so that the repeater's control taken next is the one showing it.
    screen->business().rows()->moveLast();
    auto* row = dynamic_cast<DR勘定科目明細*>(screen->rows()->repeatedControl());
    ASSERT_NE(row, nullptr);
    QLineEdit* code = row->SuperTB1(0)->Text1();
    QTest::mouseClick(code, Qt::LeftButton);
    code->selectAll();
    QTest::keyClicks(code, u"10"_qs);
    QApplication::processEvents();
    // The code has to be still in the box being edited, so that the command each test gives next
    // is the first thing to meet it.
    ASSERT_EQ(QApplication::focusWidget(), code);
    // From here on the list holds just the messages that the command under test brings.
    messages->prompts.clear();
}

// A code another sub-account has, then 中止 by its key: the edit is undone, and a code the undo
// throws away is not asked about.
TEST_F(AccountScreen, ADuplicateSubAccountCodeIsNotAskedAboutWhenTheEditIsCancelled) {
    typeDuplicateCode();
    fkey(7);
    EXPECT_EQ(messages->prompts, QStringList{});
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_EQ(stored(u"SELECT コード FROM T_副科目 WHERE 副科目ID = 11"_qs), 11);
}

// The same by a click on 中止, the boxes shown as the program shows them: modal, while the button
// is still held down. The click reaches the command.
TEST_F(AccountScreen, AClickOnCancelUndoesAnEditWithADuplicateSubAccountCode) {
    typeDuplicateCode();
    auto modal = std::make_shared<ModalMessages>();
    forms::setMessageBoxService(modal);
    // Tells the modal box which button is being held down, so that it can deliver the release
    // while it is up.
    modal->pressed = screen->button(7);
    QTest::mousePress(screen->button(7), Qt::LeftButton);
    if (modal->pressed) QTest::mouseRelease(screen->button(7), Qt::LeftButton);  // no box came
    QApplication::processEvents();
    forms::setMessageBoxService(messages);
    // An empty list means that no box came between the press and the release, so the click on 中止
    // was a whole one.
    EXPECT_EQ(modal->prompts, QStringList{});
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_EQ(stored(u"SELECT コード FROM T_副科目 WHERE 副科目ID = 11"_qs), 11);
}

// 保存 by its key in the code box of a duplicate code: the duplicate is told once, nothing is saved
// and the focus is back in the code.
TEST_F(AccountScreen, SavingADuplicateSubAccountCodeTellsItOnce) {
    typeDuplicateCode();
    fkey(6);
    // The whole list is compared, so a second message for the same code, one from leaving the box
    // and one from the save, would fail here.
    EXPECT_EQ(messages->prompts, QStringList{u"コード10 が重複しています"_qs});
    EXPECT_EQ(screen->Form状態(), 2);
    EXPECT_EQ(stored(u"SELECT コード FROM T_副科目 WHERE 副科目ID = 11"_qs), 11);
}

// A sub-account's name takes no more characters than 副科目名 holds (255), and the save meets no
// name its column would refuse.
TEST_F(AccountScreen, ASubAccountNameTakesNoMoreThanItsColumnHolds) {
    file.execute(u"UPDATE T_主科目 SET 副科目設定 = 1 WHERE 主科目ID = 2"_qs);
    file.sub(10, 2, 1, 10, u"A社"_qs);
    open();
    fkey(3);
    fkey(5);
    auto* row = dynamic_cast<DR勘定科目明細*>(screen->rows()->repeatedControl());
    ASSERT_NE(row, nullptr);
    QLineEdit* name = row->SuperTB1(1)->Text1();
    QTest::mouseClick(name, Qt::LeftButton);
    name->selectAll();
    // Five characters more than the column holds; the box has to drop them while they are typed,
    // before a save can meet them.
    QTest::keyClicks(name, QString(260, u'x'));
    QApplication::processEvents();
    EXPECT_EQ(row->SuperTB1(1)->Text().size(), 255);
    messages->prompts.clear();
    fkey(6);
    EXPECT_EQ(messages->prompts.join(u"\n"_qs).toStdString(), "");
    EXPECT_EQ(stored(u"SELECT Len(副科目名) FROM T_副科目 WHERE 副科目ID = 10"_qs), 255);
}

// The sub-account row is wider than its repeater: Enter and Left walking the row's fields bring each
// field the focus reaches into view, the last columns included.
TEST_F(AccountScreen, AFieldOfASubAccountRowTheFocusReachesIsScrolledIntoView) {
    file.execute(u"UPDATE T_主科目 SET 副科目設定 = 1 WHERE 主科目ID = 2"_qs);
    file.sub(10, 2, 1, 1, u"A社"_qs);
    open();
    fkey(3);
    fkey(5);
    ASSERT_EQ(screen->Form状態(), 2);
    repeater::DataRepeater* rows = screen->rows();
    auto* row = dynamic_cast<DR勘定科目明細*>(rows->repeatedControl());
    ASSERT_NE(row, nullptr);
    // If the whole row fitted, no field would need scrolling and the checks below would prove
    // nothing.
    ASSERT_GT(row->width(), rows->viewport()->width());
    // The focus is often in an inner widget, such as the line edit of a SuperTB, so this climbs to
    // the field that is a direct child of the row. It gives null when the focus has left the row.
    const auto focusedField = [row]() -> QWidget* {
        QWidget* field = QApplication::focusWidget();
        while (field && field->parentWidget() != row) field = field->parentWidget();
        return field;
    };
    // The field's rectangle is taken in the viewport's coordinates and must lie wholly inside; a
    // field cut at the edge does not count as in view.
    const auto inView = [rows](const QWidget* field) {
        return rows->viewport()->rect().contains(
            QRect(field->mapTo(rows->viewport(), QPoint()), field->size()));
    };
    const auto key = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    };
    QTest::mouseClick(row->SuperTB1(1)->Text1(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(focusedField(), row->SuperTB1(1));
    // Five presses lead from the name to the last column, Combo1(4). The view is checked after
    // each one, so a field skipped over on the way is noticed too.
    for (int step = 0; step < 5; ++step) {
        key(Qt::Key_Return);
        ASSERT_NE(focusedField(), nullptr) << step;
        EXPECT_TRUE(inView(focusedField())) << step;
    }
    EXPECT_EQ(focusedField(), row->Combo1(4)) << "the last column, 事業区分";
    EXPECT_GT(rows->horizontalScrollBar()->value(), 0);
    // What the window shows: its buffer, as the repaints after the scroll left it.
    QApplication::processEvents();
    // bufferOf can give null, and then no picture is written; the checks do not depend on it.
    if (QImage* shown = screenshot::bufferOf(*screen))
        shown->save(screenshot::folder() + u"/account_sub_account_last_column.png"_qs);
    // The same five steps back, where the row has to scroll the other way to bring the name into
    // view again.
    for (int step = 0; step < 5; ++step) {
        key(Qt::Key_Left);
        ASSERT_NE(focusedField(), nullptr) << step;
        EXPECT_TRUE(inView(focusedField())) << step;
    }
    EXPECT_EQ(focusedField(), row->SuperTB1(1));
    EXPECT_TRUE(messages->prompts.isEmpty()) << messages->prompts.join(u'/').toStdString();
}

TEST_F(AccountScreen, TheClassificationListsKeys) {
    open();
    fkey(4);
    ASSERT_EQ(screen->Form状態(), 3);
    forms::ComboBox* kinds = screen->combo(5);
    // Giving the classification box the focus opens the list, combo 5, and the list takes the
    // focus over, so the keys below go to the list.
    screen->box(2)->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(kinds->isVisible());
    ASSERT_TRUE(kinds->hasFocus());
    const QString chosen = screen->box(2)->Text();
    // Up goes back to the number and leaves the classification as it was.
    QTest::keyClick(kinds, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_FALSE(kinds->isVisible());
    // The focus sits in the edit inside the number box, not in the box itself, so the box is
    // checked as its ancestor.
    EXPECT_TRUE(screen->box(0)->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(screen->box(2)->Text(), chosen);
    // Enter moves on to 貸借区分 with the classification written into the two boxes.
    screen->box(2)->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(kinds->hasFocus());
    // The first entry has to differ from the classification a new account starts with, or the
    // comparison with chosen below could not show that Enter wrote it.
    kinds->setListIndex(0);
    QTest::keyClick(kinds, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(kinds->isVisible());
    EXPECT_TRUE(screen->combo(0)->hasFocus());
    EXPECT_FALSE(screen->box(2)->Text().isEmpty());
    EXPECT_NE(screen->box(2)->Text(), chosen);
    EXPECT_FALSE(screen->box(3)->Text().isEmpty());
}

TEST(AccountScreenText, ClassificationPadding) {
    struct Case {
        QString name;
        int blanks;
    };
    // Two full-width characters leave 25 blanks and four leave 19, three fewer for each character,
    // as in 31 - 3 * length. Eleven would give 31 - 33, below zero, so there are none. A single
    // half-width letter gets none either, and the name with two half-width brackets gets 4 more
    // than the 19 of its four characters.
    const Case cases[] = {{u"預金"_qs, 25},
                          {u"棚卸資産"_qs, 19},
                          {u"a"_qs, 0},
                          {u"あいうえおかきくけこさ"_qs, 0},
                          {u"(製)材"_qs, 19 + 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(frm勘定科目の登録::classificationText(c.name, u"部"_qs),
                  c.name + QString(c.blanks, u' ') + u"部"_qs);
    }
}

}  // namespace
