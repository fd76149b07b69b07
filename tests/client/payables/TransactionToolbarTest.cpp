/*
 * Presses the transaction screen's toolbar with simulated mouse clicks and checks what each button
 * asks, opens, writes or leaves alone. The fixture builds a payables file, publishes its path in a
 * global, and opens the screen in 費用 or 支払 mode once a test has adjusted the data. Message boxes,
 * input boxes and file dialogs go to a script: a test queues answers, presses a button, then
 * compares the recorded prompts with the expected text. Results are read back from the database,
 * the screen's own controls and the files written to the company folder.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

#include "Proxy/IProxy.h"
#include "Proxy/display/DisplayFormBinding.h"
#include "bench/payablesgen/PayablesGen.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ui/LocalDatabase.h"
#include "client/context/ui/PrinterCatalog.h"
#include "client/context/ui/frmCSV.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/payables/frm取引.h"
#include "client/payables/frm履歴.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Cp932.h"
#include "tests/support/Goldco.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedServices.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// One printer, so that the printer settings open.
class OnePrinter : public PrinterCatalog {
public:
    QStringList printerNames() const override { return {u"Office Laser"_qs}; }
    QList<PrinterChoice> papers(const QString&) const override { return {{u"A4"_qs, 9}}; }
    QList<PrinterChoice> bins(const QString&) const override { return {{u"上段"_qs, 1}}; }
};

// The values are the indices given to toolbarButton(), so their order has to follow the toolbar.
// The last test casts 0 to 7 back to this type to reach each button.
enum Toolbar { Post, Import, Payments, Print, Settings, History, Text, Reload };
// An index for cmdButton(), which numbers a different row of buttons from Toolbar: 5 is the edit
// button here but History there. Pressing it takes the screen from state 1 (browsing) to state 2
// (editing).
constexpr int kEdit = 5;

// Goldco and a payablesgen file (20 suppliers, 10 expenses and payments of 3 lines); the transaction
// screen opened in one mode on its last record, the dialogs answered by script.
class TransactionToolbar : public ::testing::Test {
protected:
    // The order matters: the application must exist before any widget, the company must be current
    // before its settings are loaded, and the payables file must be generated before it is opened.
    // The screen is not created here, so that a test can still change rows that the screen will
    // load.
    void SetUp() override {
        testApp();
        installProxyFormBinding();
        company.makeCurrent();
        // Both loaders return an empty string on success and otherwise a text. A failure here ends
        // SetUp, and googletest then skips the test body.
        ASSERT_EQ(sfSetUDT(), QString());
        ASSERT_EQ(sfSetCol(), QString());
        path = QDir(company.folder()).filePath(QStringLiteral("payables.mdb"));
        // The tests lean on these sizes: record 10 is the last one and so the one shown on
        // opening, and its three lines explain the 3 expected in the text output and in the
        // payments made from it.
        generatePayables(path, PayablesSize{20, 4, 10, 3, 3}, 7);
        db = jet::Database::open(path);
        g取引先MDBPath = path;
        setPrinterCatalog(std::make_shared<OnePrinter>());
    }
    void TearDown() override {
        setPrinterCatalog(nullptr);
        // googletest runs TearDown even when SetUp failed, so there may be no screen yet; a test
        // may also have unloaded it itself. One that stopped in the middle of an edit is put back
        // to state 1 before the unload.
        if (screen && screen->isLoaded()) {
            screen->setForm状態(1);
            screen->unload();
        }
    }
    void open(const QString& mode) {
        screen = std::make_unique<frm取引>();
        // The mode is set before the form is shown. It is the exact word 費用 or 支払, which later
        // also appears in the captions of the windows opened from the toolbar.
        screen->setキャプション(mode);
        screen->showForm();
        QApplication::setActiveWindow(screen.get());
        // Clicks and focus changes depend on an active window, so the test waits for the window
        // system to activate it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }
    void click(QWidget* button) {
        // The point is relative to the button's top left corner. Qt delivers no click to a
        // disabled button, so tests that rely on an effect check isEnabled() first where that is
        // in doubt.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        // Lets queued events run, so that windows and grid changes set off by the click are in
        // place when the caller checks them.
        QApplication::processEvents();
    }
    void tool(Toolbar index) { click(screen->toolbarButton(index)); }
    // Joins the recorded messages in the order they appeared, so a single comparison covers their
    // texts, number and order. An empty result stands for no message.
    QString prompts() const {
        QStringList all;
        for (const QString& p : services.prompts()) all << p;
        return all.join(u'|');
    }
    // Returns the first cell of the first row, so it serves for a sum or a single field such as
    // the lock as well as for a count. Without a row it returns -1, which differs from a genuine
    // 0.
    int count(const QString& sql) {
        jet::Query q = db.query(sql);
        return q.next() ? vb::CLng(q.value(0)) : -1;
    }
    // The lines of the record shown as "code:amount".
    QStringList lines() {
        QStringList out;
        // The walk runs on a clone, which has a position of its own, so reading the lines does not
        // move the current line of the screen.
        auto walk = screen->transactions().Proxy().rstSub(0)->clone();
        for (; !walk->eof(); walk->moveNext())
            out << dfNullToStr(walk->value(QStringLiteral("コード"))) + u':' +
                       dfNullToStr(walk->value(QStringLiteral("支払金額")));
        return out;
    }
    // The text is written as CP932 bytes and without newline translation, so the caller supplies
    // the \r\n itself. The file is closed when the local QFile goes out of scope, before the
    // caller uses the returned path.
    QString importFile(const QString& text) {
        const QString name = QDir(company.folder()).filePath(QStringLiteral("登録データ.txt"));
        QFile out(name);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(vb::encodeCp932(text).bytes);
        return name;
    }
    static int openSettingsWindows() {
        int n = 0;
        // A closed window can still be among the top level widgets for a while, so visible ones
        // alone are counted.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<frmプリンタの設定*>(w) && w->isVisible()) ++n;
        return n;
    }
    // Looks through nested children too, but the label's text has to match exactly, spaces
    // included.
    static bool showsText(QWidget* window, const QString& text) {
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->text() == text) return true;
        return false;
    }

    // Members are destroyed in reverse order: the screen goes first, while the scripted services,
    // the database and the company folder still exist.
    LocalDatabase local;
    Goldco company;
    QString path;
    jet::Database db;
    forms::ScriptedServices services;
    std::unique_ptr<frm取引> screen;
};

TEST_F(TransactionToolbar, RefusalsByStateAreToldOrSilent) {
    // Prepares two odd records before the screen loads them: the lines of expense 9 stay but name
    // no supplier, and expense 8 has no lines at all. Expense 10 stays normal.
    db.execute(QStringLiteral("UPDATE T_費用明細 SET 取引先ID = 0, コード = 0 WHERE 費用ID = 9"));
    db.execute(QStringLiteral("DELETE FROM T_費用明細 WHERE 費用ID = 8"));
    open(QStringLiteral("費用"));
    // Taken before the clicks and compared at the end, to show that the refused Payments press
    // added no payment.
    const int payments = count(QStringLiteral("SELECT Count(*) FROM T_支払"));
    struct Case {
        const char* name;
        int record;  // 順番 shown
        bool editing;
        Toolbar button;
        QString told;  // empty: nothing at all
    };
    // The first three are refused with one message, the last three silently. For example, the
    // first case goes to record 10, presses edit to reach state 2, and Post then yields 編集中です and
    // nothing else.
    const Case cases[] = {
        {"posting while editing", 10, true, Post, u"編集中です"_qs},
        {"posting without a supplier line", 9, false, Post, u"明細データがありません"_qs},
        {"import while browsing", 10, false, Import, u"編集中にして下さい"_qs},
        {"payments while editing", 10, true, Payments, {}},
        {"history on a line without supplier", 9, false, History, {}},
        {"text of a record without lines", 8, false, Text, {}},
    };
    for (const Case& c : cases) {
        screen->transactions().sf取引表示(QStringLiteral("GoToZero"), c.record);
        if (c.editing) click(screen->cmdButton(kEdit));
        // Confirms the starting state, since a refusal proves nothing if the screen was not in the
        // state the case is about.
        ASSERT_EQ(screen->Form状態(), c.editing ? 2 : 1) << c.name;
        services.messages.clear();  // 過日データです on editing
        tool(c.button);
        EXPECT_EQ(prompts(), c.told) << c.name;
        // A silent refusal must not open an input box or file dialog either, and these do not show
        // up in prompts().
        EXPECT_TRUE(services.inputs.empty() && services.fileDialogs.empty()) << c.name;
        EXPECT_EQ(screen->historyWindow(), nullptr) << c.name;
        EXPECT_EQ(screen->textViewer(), nullptr) << c.name;
        // Ends the edit, because a following browsing case expects to find state 1.
        if (c.editing) click(screen->cmdButton(7));  // 中止
    }
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_支払")), payments);
}

TEST_F(TransactionToolbar, PostingAsksBeforeReplacingSlipsAndNeedsTheRight) {
    // Makes one existing slip look as if it came from posting expense 10: the key is the posting's
    // name followed by the record number. Expense 10 is the record shown on opening, so Post finds
    // this slip and has to ask.
    company.execute(
        QStringLiteral("UPDATE T_仕訳伝票 SET 定時仕訳IDTuki = '費用(掛)登録-10' WHERE ID = (SELECT "
                       "Min(ID) FROM T_仕訳伝票)"));
    open(QStringLiteral("費用"));
    struct Case {
        const char* name;
        std::deque<int> answers;
        QString told;
    };
    // Answers are used up in the order of the questions. No ends after the first question, still
    // with the closing message. Yes to both gets as far as the check of the right, which fails and
    // is reported as an error.
    const Case cases[] = {
        {"No to replacing the earlier slips",
         {forms::answer::No},
         u"すでに仕訳伝票が作成されています。続けますか?|仕訳データ作成終了"_qs},
        {"Yes twice without the right",
         {forms::answer::Yes, forms::answer::Yes},
         u"すでに仕訳伝票が作成されています。続けますか?|仕訳伝票は上書きされます。|権限がありません | "
         u"sf仕訳データ作成 でエラー"_qs},
    };
    for (const Case& c : cases) {
        services.messages.clear();
        services.answers = c.answers;
        tool(Post);
        EXPECT_EQ(prompts(), c.told) << c.name;
    }
    // Still exactly one slip with this key: neither run removed the earlier slip or added another
    // beside it.
    EXPECT_EQ(vb::CLng(company.scalar(
                  u"SELECT Count(*) FROM T_仕訳伝票 WHERE 定時仕訳IDTuki = '費用(掛)登録-10'"_qs)),
              1);
}

TEST_F(TransactionToolbar, ImportStopsAtEveryNoOrCancelAndOtherwiseReplacesTheLines) {
    open(QStringLiteral("費用"));
    // Import is refused while browsing, so the record is put into editing first.
    click(screen->cmdButton(kEdit));
    ASSERT_EQ(screen->Form状態(), 2);
    services.messages.clear();
    const QStringList before = lines();
    // The first line carries the date; each further line starts with the supplier code and the
    // amount. So 12,50000,1 is expected to come back from lines() as 12:50000.
    const QString file = importFile(QStringLiteral("2024/04/30,,\r\n12,50000,1\r\n15,8000,2\r\n"));
    struct Case {
        const char* name;
        std::deque<int> answers;
        std::deque<QString> files;
        size_t dialogs;
    };
    // The dialog count shows how far each run got. The first case queues a file that must not be
    // asked for, hence 0. In the second an empty queue acts as cancelling the dialog. In the third
    // the file is chosen and the No comes afterwards.
    const Case cases[] = {
        {"No to the first question", {forms::answer::No}, {file}, 0},
        {"the file dialog cancelled", {forms::answer::Yes}, {}, 1},
        {"No to clearing the lines", {forms::answer::Yes, forms::answer::No}, {file}, 1},
    };
    for (const Case& c : cases) {
        // Both queues are replaced for each case, so an unused answer or file cannot leak into the
        // next one.
        services.answers = c.answers;
        services.fileAnswers = c.files;
        services.fileDialogs.clear();
        tool(Import);
        EXPECT_EQ(services.fileDialogs.size(), c.dialogs) << c.name;
        EXPECT_EQ(lines(), before) << c.name;
    }
    // The messages are not cleared inside the loop, so the front is the first question of the
    // first case and the back is the last question of the third.
    EXPECT_EQ(services.prompts().front(), QStringLiteral("費用(掛)登録データの読込をします"));
    EXPECT_EQ(services.prompts().back(), QStringLiteral("現在の登録データは消去します"));

    services.messages.clear();
    services.answers = {forms::answer::Yes, forms::answer::Yes};
    services.fileAnswers = {file};
    tool(Import);
    EXPECT_EQ(
        prompts(),
        u"費用(掛)登録データの読込をします|現在の登録データは消去します|データ読込終了 保存して下さい。"_qs);
    // The file's two lines stand in place of the three generated ones; had they been appended,
    // there would be five. The date and the count on screen come from the file as well.
    EXPECT_EQ(lines(), (QStringList{u"12:50000"_qs, u"15:8000"_qs}));
    EXPECT_EQ(screen->date()->MyDate(), QStringLiteral("2024/04/30"));
    EXPECT_EQ(screen->件数(), 2);
}

TEST_F(TransactionToolbar, PaymentsFromTheExpenseShownAreMadeAndTold) {
    open(QStringLiteral("費用"));
    services.inputAnswers = {QStringLiteral("2024/06/10")};
    services.answers = {forms::answer::Yes, forms::answer::Yes};  // payablesgen made one already
    tool(Payments);
    // Just the ending is compared, as the questions before it are not what this test is about.
    EXPECT_TRUE(prompts().endsWith(QStringLiteral("支払データ作成終了"))) << prompts().toStdString();
    ASSERT_EQ(services.inputs.size(), 1u);
    EXPECT_EQ(services.inputs[0].prompt, QStringLiteral("支払日は ?"));
    // The sum covers all payments of expense 10, so lines of an earlier payment left beside the
    // new one would be counted too. Three is the number of lines in the expense.
    EXPECT_EQ(count(QStringLiteral("SELECT Sum(件数) FROM T_支払 WHERE 費用ID = 10")), 3);
}

// Payment 10 paid by 総合振込 to payees with accounts: 1,000,000, 284,000 and 568 yen.
TEST_F(TransactionToolbar, TheTransferFileLocksThePaymentOnScreenAndAsksBeforeWritingItAgain) {
    // Turns payment method 1 into a 総合振込 (type 2) with a complete sender account. This and the
    // following updates come before open(), so the screen loads the changed data.
    db.execute(QStringLiteral(
        "UPDATE T_支払方法 SET 振込TYPE = 2, 全銀コード作成 = 1, 銀行コード = '0005', 銀行名カナ = 'ﾐﾂﾋﾞｼ', "
        "支店コード = '193', 支店名カナ = 'ｺﾏｻﾞﾜ', 預金区分 = 1, 口座番号 = '1234567', 口座名義 = 'ｵﾙﾊﾞﾝﾀ' "
        "WHERE ID = 1"));
    db.execute(QStringLiteral(
        "UPDATE T_名簿 SET 銀行NO = '0009', 支店NO = '001', 預金区分 = 1, 口座番号 = '1111111'"));
    const int nets[] = {1000000, 284000, 568};
    // Orders start at 1 and the array at 0. The fee is 0, so gross and net are equal, and the
    // total is 1,000,000 + 284,000 + 568 = 1,284,568, the figure expected in the message.
    for (int order = 1; order <= 3; ++order)
        db.execute(
            QStringLiteral("UPDATE T_支払明細 SET 支払金額 = %1, 手数料 = 0, 差引金額 = %1 WHERE 支払ID = 10 "
                           "AND 順番 = %2")
                .arg(nets[order - 1])
                .arg(order));
    g全銀データPath = company.folder();
    const QString file = QDir(company.folder()).filePath(QStringLiteral("全銀協データ支払.txt"));
    open(QStringLiteral("支払"));
    ASSERT_TRUE(screen->toolbarButton(Payments)->isEnabled());
    // The check control shows the stored lock value: 2 is unlocked and 1 is locked.
    ASSERT_EQ(screen->check(2)->Value(), 2);
    const QString date = screen->date()->MyDate();

    tool(Payments);
    EXPECT_EQ(prompts(), date + QStringLiteral("で処理します|振込データを作成しました(3件 1,284,568円)。"
                                               "この支払は変更ロックしました|振込データ作成終了"))
        << prompts().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT 変更ロック FROM T_支払 WHERE 支払ID = 10")), 1);
    EXPECT_EQ(screen->check(2)->Value(), 1) << "the lock is shown as soon as it is set";
    screenshot::save(*screen, QStringLiteral("transaction_payment_transferred"));
    // Removing it proves that the first press wrote the file, and makes any file found later the
    // work of a later press.
    ASSERT_TRUE(QFile::remove(file));

    // Again: the question, with No preselected; No (the default) writes nothing.
    services.messages.clear();
    tool(Payments);
    ASSERT_EQ(services.messages.size(), 2u);
    // A reference into the recorded messages, so it may be used only until they are cleared below.
    const forms::MessageBoxRequest& again = services.messages[0];
    EXPECT_EQ(again.prompt, QStringLiteral("この支払は振込データを作成済みです。もう一度作成しますか"));
    EXPECT_EQ(again.buttonSet(), forms::mb::YesNo);
    EXPECT_EQ(again.defaultAnswer(), forms::answer::No);
    EXPECT_EQ(services.messages[1].prompt, QStringLiteral("振込データは作成しませんでした"))
        << "nothing was made";
    EXPECT_FALSE(QFile::exists(file));

    services.messages.clear();
    // Yes answers the question about making the file again, OK the date question that follows it.
    services.answers = {forms::answer::Yes, forms::answer::OK};
    tool(Payments);
    EXPECT_TRUE(QFile::exists(file)) << prompts().toStdString();
    // The folder is a global that outlives the fixture and TearDown leaves it alone. It is emptied
    // here because the next test has a case that needs no folder to be set.
    g全銀データPath.clear();
}

// A file stopped by the setup (no folder to write to, a method that is no 総合振込) is told why, and
// not told finished.
TEST_F(TransactionToolbar, ATransferFileTheSetupStopsIsToldWhyAndNotFinished) {
    struct Case {
        const char* name;
        int transferType;
        bool folder;
        QString told;  // after the date's question when one is asked
    };
    const Case cases[] = {
        {"no folder", 2, false, QStringLiteral("ファイルを保存するフォルダーが登録されていません")},
        {"no bank transfer", 1, true, QStringLiteral("振込TYPEが違います")},
    };
    db.execute(QStringLiteral(
        "UPDATE T_名簿 SET 銀行NO = '0009', 支店NO = '001', 預金区分 = 1, 口座番号 = '1111111'"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The type is changed before the screen is opened, so each case runs on a fresh screen
        // with its own method.
        db.execute(QStringLiteral("UPDATE T_支払方法 SET 振込TYPE = %1 WHERE ID = 1").arg(c.transferType));
        if (c.folder) g全銀データPath = company.folder();
        open(QStringLiteral("支払"));
        ASSERT_TRUE(screen->toolbarButton(Payments)->isEnabled());
        // The two refusals come at different points. A missing folder is found before the date is
        // asked, so its message stands alone; a wrong type is found after the date was confirmed,
        // so the date question precedes it.
        const QString asked =
            c.folder ? screen->date()->MyDate() + QStringLiteral("で処理します|") : QString();
        services.messages.clear();
        tool(Payments);
        EXPECT_EQ(prompts().toStdString(), (asked + c.told).toStdString());
        EXPECT_FALSE(QFile::exists(QDir(company.folder()).filePath(QStringLiteral("全銀協データ支払.txt"))));
        // The payment must stay unlocked (2) when no file was made, or it could no longer be
        // changed although nothing was sent.
        EXPECT_EQ(count(QStringLiteral("SELECT 変更ロック FROM T_支払 WHERE 支払ID = 10")), 2);
        screen->unload();
        g全銀データPath.clear();
    }
}

TEST_F(TransactionToolbar, SettingsOpensOneWindowAndAfterItClosesANewOne) {
    open(QStringLiteral("費用"));
    tool(Settings);
    frmプリンタの設定* first = screen->printerSettings();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->caption(), QStringLiteral("取引費用印刷設定"));
    tool(Settings);
    // The second press must give back the window already open. The count on the next line catches
    // an extra window that the screen does not report.
    EXPECT_EQ(screen->printerSettings(), first);
    EXPECT_EQ(openSettingsWindows(), 1);
    screenshot::save(*first, QStringLiteral("payables_toolbar_settings"));
    click(first->cancelButton());
    EXPECT_EQ(openSettingsWindows(), 0);
    tool(Settings);
    // The old pointer is only compared here, not followed, since its window has been closed.
    EXPECT_NE(screen->printerSettings(), first);
    EXPECT_EQ(openSettingsWindows(), 1);
}

TEST_F(TransactionToolbar, TheHistoryFollowsTheGridsCurrentLine) {
    open(QStringLiteral("支払"));
    forms::DataGrid* grid = screen->grid();
    // The grid and the test share this recordset, so its current record is the grid's current
    // line: moving it selects a line, and a click in the grid moves it.
    const std::shared_ptr<ado::Recordset> shown = grid->dataSource();
    shown->moveFirst();
    // Reads the current record at the time of each call, so the same lambda gives the first line
    // now and the second one after the click. The two spaces belong to the label's format, which
    // is matched exactly.
    const auto supplierText = [&] {
        return dfNullToStr(shown->value(QStringLiteral("コード"))) + QStringLiteral("  ") +
               dfNullToStr(shown->value(QStringLiteral("取引先名")));
    };
    const QString firstLine = supplierText();
    tool(History);
    frm履歴* history = screen->historyWindow();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->caption(), QStringLiteral("支払履歴"));
    EXPECT_TRUE(showsText(history, firstLine)) << firstLine.toStdString();
    tool(History);
    EXPECT_EQ(screen->historyWindow(), history) << "a second press while it is open does nothing";

    // The history window may have taken the activation, so the screen is made active again before
    // it is clicked.
    QApplication::setActiveWindow(screen.get());
    click(screen->cmdButton(kEdit));  // the grid moves while the record is edited
    ASSERT_EQ(screen->Form状態(), 2);
    // Row 1 is the second line, as rows count from 0. The rectangle is in viewport coordinates,
    // which is why the click goes to the viewport and not to the grid.
    const QRect second = grid->visualRect(grid->model()->index(1, 3));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second.center());
    QApplication::processEvents();
    const QString secondLine = supplierText();
    // Guards the next check: if both lines showed the same supplier, a history that did not follow
    // would pass too.
    ASSERT_NE(secondLine, firstLine);
    EXPECT_TRUE(showsText(history, secondLine)) << secondLine.toStdString();
    screenshot::save(*screen, QStringLiteral("payables_toolbar_screen"));
    screenshot::save(*history, QStringLiteral("payables_toolbar_history"));
}

TEST_F(TransactionToolbar, EachTextOutputHasAViewerAndAFileOfItsOwn) {
    open(QStringLiteral("費用"));
    tool(Text);
    // A QPointer turns null when the viewer is destroyed, so the later check can tell a viewer
    // that is gone from one still open.
    QPointer<frmCSV> first = screen->textViewer();
    ASSERT_NE(first, nullptr);
    const QString firstFile = first->shownFile();
    QFile written(firstFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray firstText = written.readAll();
    EXPECT_EQ(firstText.count('\n'), 3) << "one line per detail line";
    // Closed so that the same QFile, which still names the first file, can be opened again after
    // the second output.
    written.close();

    screen->transactions().sf取引表示(QStringLiteral("GoToZero"), 9);
    tool(Text);
    ASSERT_NE(screen->textViewer(), nullptr);
    EXPECT_NE(screen->textViewer(), first.data());
    EXPECT_TRUE(first && first->isVisible()) << "the earlier viewer stays open";
    EXPECT_NE(screen->textViewer()->shownFile(), firstFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), firstText) << "the earlier viewer's file is untouched";
    EXPECT_FALSE(QFile::exists(QDir(QCoreApplication::applicationDirPath()).filePath(u"Brelmar取引.csv"_qs)));
    // Viewers are windows of their own and TearDown unloads just the screen, so both are unloaded
    // here.
    first->unload();
    screen->textViewer()->unload();
}

TEST_F(TransactionToolbar, WithoutATitleNoButtonDoesAnything) {
    open(QStringLiteral("費用"));
    int printed = 0;
    // The print command is replaced by a counter, so nothing is sent to a printer. One press while
    // the title is present shows that the counter works, which gives the unchanged 1 at the end
    // its meaning.
    screen->setPrintCommand([&] { ++printed; });
    tool(Print);
    EXPECT_EQ(printed, 1) << "印刷 runs the print command";
    screen->title()->setText(QString());
    click(screen->cmdButton(kEdit));
    // Drops whatever the edit button reported, so that the messages checked below come from the
    // toolbar alone.
    services.messages.clear();
    for (int i = 0; i < 8; ++i) tool(Toolbar(i));
    EXPECT_EQ(prompts(), QString());
    EXPECT_TRUE(services.inputs.empty() && services.fileDialogs.empty());
    EXPECT_EQ(screen->printerSettings(), nullptr);
    EXPECT_EQ(screen->textViewer(), nullptr);
    EXPECT_EQ(printed, 1);
}

}  // namespace
