/*
 * Drives frm取引 with mouse and key events against a generated payables file and compares what the
 * screen shows with what the file stores. A test first changes tables through db, then opens the
 * screen in a mode, presses buttons and types into grid cells. Message boxes are answered from a
 * script and their texts collected, so a test can also prove that none appeared. The form's state
 * runs through the tests: 1 is browsing, 2 editing, 3 adding and 6 an empty table. PaymentsTyped
 * adds helpers that enter whole payments and pick templates.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "Proxy/IProxy.h"
#include "Proxy/display/DisplayFormBinding.h"
#include "bench/payablesgen/PayablesGen.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/LocalDatabase.h"
#include "client/payables/frm事前登録選択.h"
#include "client/payables/frm取引.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/TextBox.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "tests/support/Goldco.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedMessages.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// The values are the indexes handed to cmdButton(), so the order has to follow the form's buttons:
// First is 0, New is 4 and Template is 10. A name inserted in the middle would shift all later
// presses to another button.
enum Button { First, Previous, Next, Last, New, Edit, Save, Cancel, Delete, Search, Template };

// Goldco as the company and a payablesgen file (20 suppliers, 10 expenses and payments of 3 lines)
// with a bill method 4 whose fee accounts are set and a transfer method 3 that makes the transfer
// file; the transaction screen opened on it in one mode.
class TransactionScreen : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        installProxyFormBinding();
        company.makeCurrent();
        ASSERT_EQ(sfSetUDT(), QString());
        ASSERT_EQ(sfSetCol(), QString());
        const QString path = QDir(company.folder()).filePath(QStringLiteral("payables.mdb"));
        generatePayables(path, PayablesSize{20, 4, 10, 3, 3}, 7);
        db = jet::Database::open(path);
        db.execute(QStringLiteral("UPDATE T_支払方法 SET 全銀コード作成 = 1 WHERE ID = 3"));
        // Without a WHERE every supplier gets the same setting, so the fee expected in a test
        // depends on the method and the amount and not on how the supplier was generated.
        db.execute(QStringLiteral("UPDATE T_名簿 SET 手数料負担 = 2"));
        db.execute(QStringLiteral(
            "UPDATE T_支払方法 SET 手数料部門 = 1, 手数料主科目 = 8311, 手数料副科目 = 2 WHERE ID = 4"));
        // Supplier 5 is the one with a full address and bank account. The double-click test reads
        // these values back in one box, where the 1 of 預金区分 is shown as 普通.
        db.execute(
            QStringLiteral("UPDATE T_名簿 SET 郵便番号 = '100-0001', 住所1 = '千代田区', 住所2 = "
                           "'一丁目', 取引先名ｶﾅ = 'ｺｳｼｮｳｼﾞ', 銀行NO = '0005', 支店NO = '012', 預金区分 = "
                           "1, 口座番号 = '1234567' WHERE 順番 = 5"));
        // No screen exists yet at this point; open() creates it. A test can therefore still change
        // suppliers, methods or records through db and have the screen load them.
        g取引先MDBPath = path;
    }
    // The screen refuses to unload while a record is being added, and a test that stops at a
    // failed ASSERT can leave it in that state. Setting state 1 first lets the unload go through.
    // Tests that unloaded the screen themselves are skipped by isLoaded().
    void TearDown() override {
        if (screen && screen->isLoaded()) {
            screen->setForm状態(1);
            screen->unload();
        }
    }
    // The mode is passed as the caption and has to be set before showForm(). The window must be
    // active before keys are sent, because setFocus() gives the keyboard focus only in an active
    // window. A failed ASSERT here leaves open() alone, not the calling test.
    void open(const QString& mode) {
        screen = std::make_unique<frm取引>();
        screen->setキャプション(mode);
        screen->showForm();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }
    void press(int index) { QTest::mouseClick(screen->cmdButton(index), Qt::LeftButton, {}, QPoint(5, 5)); }
    forms::DataGrid* grid() { return screen->grid(); }
    // Whether a cell editor of the grid has the focus.
    bool editing() {
        QWidget* focused = QApplication::focusWidget();
        // A line edit counts only when it lies inside the grid, so focus in a text box of the
        // header is not taken for an open cell.
        return qobject_cast<QLineEdit*>(focused) && grid()->isAncestorOf(focused);
    }
    // Types into the grid's cell of the current line and commits with Enter.
    void typeCell(int column, const QString& text) {
        grid()->setFocus();
        grid()->setCol(column);
        QTest::keyClick(grid(), Qt::Key_F2);
        ASSERT_TRUE(editing()) << "column " << column;
        // The editor is the widget that F2 gave the focus to. All keys go to it directly, since
        // the grid itself would treat them as navigation or as a new start of editing.
        QWidget* editor = QApplication::focusWidget();
        // Select all first, so that the typed text replaces the cell's old content and is not
        // added to it. For an empty text the Delete key then clears the selection, which is how a
        // test empties an amount.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) {
            QTest::keyClick(editor, Qt::Key_Delete);
        } else {
            for (const QChar c : text) {  // kana come as key events with their text alone
                if (c.unicode() < 0x80)
                    QTest::keyClick(editor, c.toLatin1());
                else
                    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), {});
            }
        }
        // Return asks for the commit, but a cell may refuse the text and keep its editor open.
        // Tests that expect a refusal therefore check editing() and press Escape before they go
        // on.
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();  // the editor commits through the event loop
    }
    // Tries whether F2 opens the cell. An editor that did open is closed with Escape, which drops
    // the edit, so several columns can be tried one after the other without changing the line.
    bool opensEditor(int column) {
        grid()->setFocus();
        grid()->setCol(column);
        QTest::keyClick(grid(), Qt::Key_F2);
        const bool opened = editing();
        if (opened) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        return opened;
    }
    // Reads the current record of the grid's recordset and not the text on display, so a value
    // typed into a cell is seen here only after its commit.
    vb::Variant line(const QString& field) { return grid()->dataSource()->value(field); }
    // A query without a row gives an empty Variant, the same as one whose first value holds
    // nothing. The tests pass SQL that yields one value, such as a Sum or a Count, and only the
    // first column of the first row is used.
    vb::Variant scalar(const QString& sql) {
        jet::Query q = db.query(sql);
        return q.next() ? q.value(0) : vb::Variant();
    }
    int count(const QString& sql) { return vb::CInt(scalar(sql)); }
    // All box texts since the last clear, joined by a bar. A comparison with one whole text thus
    // also proves that exactly one box came, and an empty result that none did.
    QString prompts() const { return messages.boxes->prompts.join(u'|'); }
    bool inSupplierList(const QString& name) { return screen->supplierList()->findText(name) >= 0; }
    void typeDate(const QString& date) { screen->date()->MyDate(date); }

    LocalDatabase local;
    Goldco company;
    jet::Database db;
    InstalledMessages messages;
    // Declared last, so destroyed first: the screen goes while the message script, the database
    // and the company it was opened on still exist.
    std::unique_ptr<frm取引> screen;
};

TEST_F(TransactionScreen, EachModeShowsItsTablesTitleTagsFramesAndSuppliers) {
    // One supplier stands for each reason to be left out: 2 has no account for expenses, 3 none
    // for payments and 4 is deleted. Supplier 1 is untouched and has to appear in every mode.
    db.execute(QStringLiteral("UPDATE T_名簿 SET 費用発生時貸方主科目 = 0 WHERE 順番 = 2"));
    db.execute(QStringLiteral("UPDATE T_名簿 SET 支払時借方主科目 = 0 WHERE 順番 = 3"));
    db.execute(QStringLiteral("UPDATE T_名簿 SET 削除 = 1 WHERE 順番 = 4"));
    // One row per mode. An empty button10 means that the button is hidden. The header flag stands
    // for more than the frame: the two modes that have it also lock the number field and open on a
    // stored record.
    struct Case {
        QString mode, title, keyTag, numberTag;
        bool header, fees, toolbar;
        QString button10;
        bool expenseAccounts;
    };
    const Case cases[] = {
        {u"費用"_qs, u"費用(掛)登録"_qs, u";ONET_費用;FN費用ID;"_qs, u"21;ONET_費用;FN順番;"_qs, true, false,
         true, u"登録"_qs, true},
        {u"支払"_qs, u"支払登録"_qs, u";ONET_支払;FN支払ID;"_qs, u"21;ONET_支払;FN順番;"_qs, true, true, true,
         u"登録"_qs, false},
        {u"費用事前登録"_qs, u"費用事前登録"_qs, u";ONET_登録費用;FN登録費用ID;"_qs,
         u"21;ONET_登録費用;FN順番;"_qs, false, false, false, QString(), true},
        {u"支払事前登録"_qs, u"支払事前登録"_qs, u";ONET_登録支払;FN登録支払ID;"_qs,
         u"21;ONET_登録支払;FN順番;"_qs, false, false, false, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        open(c.mode);
        EXPECT_EQ(screen->caption(), c.mode);
        EXPECT_EQ(screen->title()->text(), c.title);
        EXPECT_EQ(screen->key(0)->tag(), c.keyTag);
        EXPECT_EQ(screen->field(0)->tag(), c.numberTag);
        EXPECT_EQ(screen->headerFrame()->isVisible(), c.header);
        EXPECT_EQ(screen->feeFrame()->isVisible(), c.fees);
        EXPECT_EQ(screen->toolbarButton(0)->isVisible(), c.toolbar);
        EXPECT_TRUE(screen->toolbarButton(7)->isVisible()) << "最新のデータ in every mode";
        EXPECT_EQ(screen->cmdButton(Template)->isVisible(), !c.button10.isEmpty());
        if (!c.button10.isEmpty()) {
            EXPECT_EQ(screen->cmdButton(Template)->text(), c.button10);
        }
        EXPECT_EQ(screen->field(0)->Locked(), c.header) << "the number is typed only in the template modes";
        EXPECT_TRUE(inSupplierList(QStringLiteral("取引先1")));
        EXPECT_FALSE(inSupplierList(QStringLiteral("取引先4"))) << "a deleted supplier";
        // The two lines are mirror images. In 支払 expenseAccounts is false, so supplier 2 is listed
        // and supplier 3 is not; in 費用 it is the other way round.
        EXPECT_EQ(inSupplierList(QStringLiteral("取引先2")), !c.expenseAccounts);
        EXPECT_EQ(inSupplierList(QStringLiteral("取引先3")), c.expenseAccounts);
        // The ordinary modes open on the last of the 10 records in state 1. The template modes
        // find no template in the generated file and open in state 6, so number and line count are
        // checked only for the former.
        EXPECT_EQ(screen->Form状態(), c.header ? 1 : 6);
        if (c.header) {
            EXPECT_EQ(screen->field(0)->Text(), QStringLiteral("10")) << "the last record";
            EXPECT_EQ(screen->件数(), 3);
        }
        if (c.mode == u"支払") {
            EXPECT_EQ(screen->toolbarButton(2)->Caption(), QStringLiteral("振込データ作成"));
        }
        screenshot::save(*screen, QStringLiteral("transaction_mode_") + c.mode);
        screen->unload();
    }
}

TEST_F(TransactionScreen, ShowsTheRecordsLinesWithTotalsAndBrowsesStayingAtTheEnds) {
    open(QStringLiteral("費用"));
    const int total =
        vb::CLng(scalar(QStringLiteral("SELECT Sum(支払金額) FROM T_費用明細 WHERE 費用ID = 10")));
    EXPECT_EQ(screen->合計金額(), vb::Currency::fromWhole(total));
    EXPECT_EQ(screen->sbStatus()->text(), QStringLiteral("編集中ではない"));
    EXPECT_FALSE(grid()->isColumnHidden(5));
    EXPECT_TRUE(grid()->isColumnHidden(6));
    // The screen has opened on the last record, 10. Next from there has to show a box and stay,
    // and only then do Previous and First move to 9 and 1.
    press(Next);
    EXPECT_TRUE(prompts().contains(QStringLiteral("次のデータはありません")));
    EXPECT_EQ(screen->field(0)->Text(), QStringLiteral("10"));
    press(Previous);
    EXPECT_EQ(screen->field(0)->Text(), QStringLiteral("9"));
    press(First);
    EXPECT_EQ(screen->field(0)->Text(), QStringLiteral("1"));
    const QImage picture = screenshot::save(*screen, QStringLiteral("transaction_expense_browse"));
    EXPECT_FALSE(picture.isNull());
}

// The lock stops both buttons before they do anything: the state stays 1, no question is asked and
// the record is still stored. The check box is tested first, because without a loaded lock the
// rest would say nothing about it.
TEST_F(TransactionScreen, AChangeLockedRecordIgnoresEditAndDelete) {
    db.execute(QStringLiteral("UPDATE T_費用 SET 変更ロック = 1 WHERE 順番 = 10"));
    open(QStringLiteral("費用"));
    ASSERT_EQ(screen->check(2)->Value(), 1);
    press(Edit);
    EXPECT_EQ(screen->Form状態(), 1);
    press(Delete);
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_TRUE(messages.boxes->prompts.isEmpty()) << prompts().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_費用 WHERE 順番 = 10")), 1);
}

TEST_F(TransactionScreen, EditingARecordHeldElsewhereAsksAndNoKeepsBrowsing) {
    // A mark of 1 says that the record is being edited, and here it is set before the screen
    // opens. Answering No leaves state 1 and Yes enters state 2 in spite of the mark. 中止 then has
    // to leave the 1 in place.
    db.execute(QStringLiteral("UPDATE T_費用 SET 編集中 = 1 WHERE 順番 = 10"));
    open(QStringLiteral("費用"));
    messages.boxes->answers = {forms::answer::OK, forms::answer::No};
    press(Edit);
    EXPECT_TRUE(prompts().contains(QStringLiteral("他でも編集中です。このまま編集しますか。")));
    EXPECT_EQ(screen->Form状態(), 1);
    messages.boxes->answers = {forms::answer::OK, forms::answer::Yes};
    press(Edit);
    EXPECT_EQ(screen->Form状態(), 2);
    press(Cancel);
    EXPECT_EQ(count(QStringLiteral("SELECT 編集中 FROM T_費用 WHERE 順番 = 10")), 1)
        << "the other operator's mark stays";
}

// 中止 after a failed save of a new record goes back to the record shown before 新規. When another
// program deleted that record meanwhile, the user is told so in plain words and the screen shows a
// record that is stored (the last), or a blank screen in state 6 when none is left: never the
// unsaved entry as if it were stored.
TEST_F(TransactionScreen, AFailedNewSaveThenCancelReadsTheFormerRecordOrTellsItIsGone) {
    struct Case {
        const char* name;
        const char* deletedMeanwhile;  // the expenses another program deletes before 中止
        const char* shown;             // the number shown after 中止 ("" for a blank screen)
        int state;
    };
    // The cases build on one another, as the file is not restored between them. The second deletes
    // record 10, so the third starts from 9 and then deletes all that is left; True as a condition
    // matches every row. A new case has to allow for what the earlier ones removed.
    const Case cases[] = {
        {"former record kept", nullptr, "10", 1},
        {"former record deleted, others left", "費用ID = 10", "9", 1},
        {"every record deleted", "True", "", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(QStringLiteral("費用"));
        press(Last);
        const QString former = screen->field(0)->Text();
        press(New);
        ASSERT_EQ(screen->Form状態(), 3);
        typeDate(QStringLiteral("2024/05/01"));
        ASSERT_GT(grid()->dataSource()->recordCount(), 0);
        // No supplier has the code 999, so the save fails although the date and the amount are
        // filled in. The failure leaves state 3, from which 中止 is pressed.
        typeCell(1, QStringLiteral("999"));
        typeCell(3, QStringLiteral("1000"));
        press(Save);
        EXPECT_TRUE(prompts().contains(QStringLiteral("保存できません  /取引先エラー")))
            << prompts().toStdString();
        EXPECT_EQ(screen->Form状態(), 3);
        if (c.deletedMeanwhile) {
            const QString where = QString::fromUtf8(c.deletedMeanwhile);
            db.execute(QStringLiteral("DELETE FROM T_費用明細 WHERE ") + where);
            db.execute(QStringLiteral("DELETE FROM T_費用 WHERE ") + where);
        }
        // The refusal of the save has left its text in the list. It is cleared so that the
        // comparison below sees only what 中止 says.
        messages.boxes->prompts.clear();
        press(Cancel);
        if (c.deletedMeanwhile) {
            EXPECT_EQ(prompts(), QStringLiteral("このデータは他で削除された可能性があります。"));
        } else {
            EXPECT_EQ(prompts(), QString());
            EXPECT_EQ(screen->field(0)->Text(), former);
        }
        EXPECT_EQ(screen->Form状態(), c.state);
        const QString shown = QString::fromUtf8(c.shown);
        if (!shown.isEmpty()) {
            EXPECT_EQ(screen->field(0)->Text(), shown);
            // The shown number is used as 費用ID as well, since both agree in the generated file.
            // The total on the screen must match the stored lines; the 1000 typed for the unsaved
            // record must not be left in it.
            const int total = vb::CLng(
                scalar(QStringLiteral("SELECT Sum(支払金額) FROM T_費用明細 WHERE 費用ID = ") + shown));
            EXPECT_EQ(screen->合計金額(), vb::Currency::fromWhole(total)) << "the stored record's lines";
            EXPECT_TRUE(screen->cmdButton(Edit)->isEnabled());
        } else {
            EXPECT_TRUE(screen->cmdButton(New)->isEnabled());
            EXPECT_FALSE(screen->cmdButton(Edit)->isEnabled());
            EXPECT_EQ(dfNullToStr(line(QStringLiteral("支払金額"))), QString())
                << "no line of the unsaved entry is left";
            EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_費用")), 0);
        }
        // The distance of the case from the start of the array is its index, so the pictures are
        // numbered 0 to 2.
        screenshot::save(*screen, QStringLiteral("transaction_cancel_") + QString::number(&c - cases));
        messages.boxes->prompts.clear();
        screen->unload();
    }
}

TEST_F(TransactionScreen, ANewExpenseIsSavedWithItsLinesByTypedCodesAndAmounts) {
    open(QStringLiteral("費用"));
    press(New);
    // Saving at once must fail on the missing date and keep state 3, so that the entry can go on
    // in the same record.
    press(Save);
    EXPECT_TRUE(prompts().contains(QStringLiteral("日付が空です")));
    EXPECT_EQ(screen->Form状態(), 3);
    typeDate(QStringLiteral("2024/06/10"));
    typeCell(1, QStringLiteral("5"));
    EXPECT_EQ(dfNullToStr(line(QStringLiteral("取引先名"))), QStringLiteral("取引先5"));
    EXPECT_EQ(vb::CInt(line(QStringLiteral("取引先ID"))), 5);
    // An amount may be typed with thousands separators: 12,000 is taken as 12000. The total and
    // the line count follow each commit, before anything is saved.
    typeCell(3, QStringLiteral("12,000"));
    EXPECT_EQ(screen->合計金額(), vb::Currency::fromWhole(12000));
    EXPECT_EQ(screen->件数(), 1);
    // Down on the last line appends a new one. The assertion stops the test if none came, as the
    // next two cells would otherwise overwrite the first line.
    QTest::keyClick(grid(), Qt::Key_Down);  // a second line
    ASSERT_EQ(grid()->dataSource()->recordCount(), 2);
    typeCell(1, QStringLiteral("6"));
    typeCell(3, QStringLiteral("3000"));
    EXPECT_EQ(screen->合計金額(), vb::Currency::fromWhole(15000));
    EXPECT_EQ(screen->件数(), 2);
    screenshot::save(*screen, QStringLiteral("transaction_expense_new"));
    press(Save);
    ASSERT_EQ(screen->Form状態(), 1) << prompts().toStdString();
    // The join returns the two lines only when their header carries the total 12000 + 3000 = 15000
    // and the count 2, so one query checks header and lines together.
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_費用明細 INNER JOIN T_費用 ON T_費用明細.費用ID = "
                                   "T_費用.費用ID WHERE T_費用.合計金額 = 15000 AND T_費用.件数 = 2")),
              2);
}

// The first record of a table starts with a line to type into, as every later one does.
TEST_F(TransactionScreen, TheFirstPaymentOfAnEmptyTableStartsWithABlankLine) {
    db.execute(QStringLiteral("DELETE FROM T_支払明細"));
    db.execute(QStringLiteral("DELETE FROM T_支払"));
    open(QStringLiteral("支払"));
    ASSERT_EQ(screen->Form状態(), 6);
    press(New);
    // Counts the rows of the grid's model, that is, what the user can type into, and not the
    // records behind it.
    ASSERT_EQ(grid()->model()->rowCount(), 1) << "a line to type into";
    typeDate(QStringLiteral("2024/06/10"));
    typeCell(1, QStringLiteral("5"));
    typeCell(3, QStringLiteral("8000"));
    EXPECT_EQ(dfNullToStr(line(QStringLiteral("取引先名"))), QStringLiteral("取引先5"));
    press(Save);
    ASSERT_EQ(screen->Form状態(), 1) << prompts().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_支払明細 INNER JOIN T_支払 ON T_支払明細.支払ID = "
                                   "T_支払.支払ID WHERE T_支払明細.順番 = 1 AND T_支払.合計金額 = 8000")),
              1);
}

TEST_F(TransactionScreen, GridRefusesColumnsOutsideOneToSixAndTheNameColumnsAreChosenInLists) {
    open(QStringLiteral("費用"));
    press(Edit);
    ASSERT_EQ(screen->Form状態(), 2);
    EXPECT_FALSE(opensEditor(0));
    // Of the columns tried here, 1 and 3 take typed text. Column 2 is within the range but opens
    // no editor: a letter typed there brings up the supplier list.
    EXPECT_TRUE(opensEditor(1));
    EXPECT_FALSE(opensEditor(2)) << "the name is chosen in the supplier list";
    EXPECT_TRUE(opensEditor(3));
    EXPECT_FALSE(opensEditor(7));
    grid()->setFocus();
    grid()->setCol(2);
    QTest::keyClick(grid(), Qt::Key_A);
    ASSERT_TRUE(screen->supplierList()->isVisible());
    screenshot::save(*screen, QStringLiteral("transaction_supplier_list"));
    // The popup is closed first so that the Return below goes to the list itself. It is this key
    // that takes the choice; setting the index only moves the selection.
    screen->supplierList()->hidePopup();
    screen->supplierList()->setListIndex(screen->supplierList()->findText(QStringLiteral("取引先7")));
    QTest::keyClick(screen->supplierList(), Qt::Key_Return);
    EXPECT_FALSE(screen->supplierList()->isVisible());
    EXPECT_EQ(dfNullToStr(line(QStringLiteral("取引先名"))), QStringLiteral("取引先7"));
    EXPECT_EQ(vb::CInt(line(QStringLiteral("コード"))), 7);
    EXPECT_EQ(vb::CInt(line(QStringLiteral("取引先ID"))), 7);
    press(Cancel);
}

TEST_F(TransactionScreen, TheTotalCountsTheTypedAmountOnlyForTheEditedLine) {
    open(QStringLiteral("費用"));
    press(Edit);
    const int all =
        vb::CLng(scalar(QStringLiteral("SELECT Sum(支払金額) FROM T_費用明細 WHERE 費用ID = 10")));
    // Worked out before typing, because line() would afterwards give the new amount. The rest of
    // the record then stays fixed, and the total must be 100 plus this rest: the stored amount of
    // the edited line may not be counted in addition.
    const int others = all - vb::CLng(line(QStringLiteral("支払金額")));
    typeCell(3, QStringLiteral("100"));
    EXPECT_EQ(screen->合計金額(), vb::Currency::fromWhole(100 + others));
    // A supplier chosen on another line recomputes with the stored amounts only.
    QTest::keyClick(grid(), Qt::Key_Down);
    grid()->setCol(2);
    QTest::keyClick(grid(), Qt::Key_A);
    screen->supplierList()->hidePopup();
    QTest::keyClick(screen->supplierList(), Qt::Key_Return);
    EXPECT_EQ(screen->合計金額(), vb::Currency::fromWhole(100 + others));
    press(Cancel);
}

// Another program changes the lines alone while this screen edits the record, so the header reads as
// loaded: this screen's save of its older lines is refused and the other change stays.
TEST_F(TransactionScreen, LinesChangedElsewhereAreNotOverwrittenByTheOlderLines) {
    open(QStringLiteral("費用"));
    press(Edit);
    ASSERT_EQ(screen->Form状態(), 2);
    // The change touches all three lines of record 10 but not the header, so only a comparison of
    // the lines themselves can notice it.
    db.execute(QStringLiteral("UPDATE T_費用明細 SET 備考 = '他の画面' WHERE 費用ID = 10"));
    typeCell(3, QStringLiteral("100"));
    press(Save);
    EXPECT_TRUE(prompts().contains(QStringLiteral("他で変更されています。表示し直してから編集して下さい")))
        << prompts().toStdString();
    EXPECT_EQ(screen->Form状態(), 2);
    EXPECT_EQ(
        count(QStringLiteral("SELECT Count(*) FROM T_費用明細 WHERE 費用ID = 10 AND 備考 = '他の画面'")), 3);
    // No line may hold the typed 100. Together with the three changed notes this shows that the
    // refused save wrote nothing, not even a part of its lines.
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_費用明細 WHERE 費用ID = 10 AND 支払金額 = 100")),
              0);
    press(Cancel);
}

TEST_F(TransactionScreen, APaymentMethodSetsFeeAccountsBillFrameAndTransferButton) {
    open(QStringLiteral("支払"));
    press(New);
    // Walks the list with the arrow keys until the entry with this ID is selected. The limit of 8
    // steps ends the loop when the ID is not in the list, and the assertion then reports it. The
    // lambda can only leave itself on failure, not the test.
    auto choose = [&](int id) {
        forms::ComboBox* combo = screen->methodCombo();
        combo->setFocus();
        for (int step = 0; step < 8 && combo->itemData(combo->listIndex()) != id; ++step)
            QTest::keyClick(combo, combo->itemData(combo->listIndex()) > id ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(combo->itemData(combo->listIndex()), id);
    };
    // Method 4 has its fee accounts from SetUp, 8311 and 2, and they have to arrive in the fields
    // 4 and 5. Method 3 is the one marked there to make the transfer file, so the toolbar button
    // is off here and on after the next choice.
    choose(4);
    EXPECT_TRUE(screen->billFrame()->isVisible());
    EXPECT_TRUE(screen->feeFrame()->isVisible());
    EXPECT_EQ(screen->field(4)->Text(), QStringLiteral("8311"));
    EXPECT_EQ(screen->field(5)->Text(), QStringLiteral("2"));
    EXPECT_FALSE(screen->toolbarButton(2)->isEnabled());
    screenshot::save(*screen, QStringLiteral("transaction_payment_bill"));
    choose(3);
    EXPECT_FALSE(screen->billFrame()->isVisible());
    EXPECT_TRUE(screen->toolbarButton(2)->isEnabled());
    EXPECT_EQ(screen->field(4)->Text(), QString()) << "empty fee accounts are 0, shown empty";
    press(Cancel);
}

TEST_F(TransactionScreen, APaymentLineTakesTheFeeByTheRuleAndTheNetFollows) {
    open(QStringLiteral("支払"));
    press(Edit);
    forms::ComboBox* combo = screen->methodCombo();
    combo->setFocus();
    // Goes down only, so the record's own method has to stand at 3 or above it in the list. If it
    // stood below, the steps would run out and the assertion would stop the test.
    for (int step = 0; step < 8 && combo->itemData(combo->listIndex()) != 3; ++step)
        QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->itemData(combo->listIndex()), 3);
    typeCell(3, QStringLiteral("20000"));
    EXPECT_EQ(vb::CCur(line(QStringLiteral("手数料"))), vb::Currency::fromWhole(440))
        << "other bank, below 以上1";
    EXPECT_EQ(vb::CCur(line(QStringLiteral("差引金額"))), vb::Currency::fromWhole(19560));
    // Column 4 is the fee. A fee typed by hand replaces the computed one and the net follows:
    // 20000 - 300 = 19700. Emptying the amount then takes both back to 0, the typed fee included.
    typeCell(4, QStringLiteral("300"));
    EXPECT_EQ(vb::CCur(line(QStringLiteral("差引金額"))), vb::Currency::fromWhole(19700));
    typeCell(3, QString());
    EXPECT_EQ(vb::CCur(line(QStringLiteral("手数料"))), vb::Currency());
    EXPECT_EQ(vb::CCur(line(QStringLiteral("差引金額"))), vb::Currency());
    screenshot::save(*screen, QStringLiteral("transaction_payment_line"));
    press(Cancel);
}

TEST_F(TransactionScreen, DoubleClickOnACodeShowsTheSuppliersAddressAndBank) {
    open(QStringLiteral("費用"));
    press(Edit);
    grid()->setFocus();
    typeCell(1, QStringLiteral("5"));
    // Column 1 is selected again after the commit, so that the rectangle taken from the current
    // index is that of the code cell, where the double-click has to land.
    grid()->setCol(1);
    const QRect cell = grid()->visualRect(grid()->currentIndex());
    // As a mouse delivers it: press, release, double-click press, release.
    QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    // value() returns an empty text for an index outside the list. If no box came at all, the
    // checks below fail with a message and nothing is read out of range.
    const QString shown = messages.boxes->prompts.value(messages.boxes->prompts.size() - 1);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("100-0001 千代田区 一丁目 ｺｳｼｮｳｼﾞ 0005 ")))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(" 普通 1234567"))) << shown.toStdString();
    if (QApplication::focusWidget() && editing())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    press(Cancel);
}

TEST_F(TransactionScreen, TemplatesOpenOnePickerAndTheChosenLinesReplaceTheBlankLine) {
    db.execute(
        QStringLiteral("INSERT INTO T_登録費用 (登録費用ID, 順番, 編集中, メモ) VALUES (1, 1, 2, '月末')"));
    db.execute(QStringLiteral(
        "INSERT INTO T_登録費用明細 (登録費用ID, 順番, コード, 取引先ID, 取引先名, "
        "支払金額, 支払方法ID, 支払方法名称) VALUES (1, 1, 8, 8, '取引先8', 2500, 1, '支払方法1')"));
    open(QStringLiteral("費用"));
    press(New);
    press(Template);
    frm事前登録選択* picker = screen->picker();
    ASSERT_TRUE(picker && picker->isVisible());
    EXPECT_EQ(picker->caption(), QStringLiteral("費用事前登録選択"));
    // A second press while the picker is open must not create another one. The pointer is
    // compared, so a new form in the place of the old would fail too.
    press(Template);
    EXPECT_EQ(screen->picker(), picker) << "a second 登録 fronts the open picker";
    picker->numberBox()->setFocus();
    // The number box is a control built of several widgets. Keys must go to the inner widget that
    // takes its focus, if it has one; otherwise the control itself receives them.
    QTest::keyClicks(
        picker->numberBox()->focusProxy() ? picker->numberBox()->focusProxy() : picker->numberBox(),
        QStringLiteral("1"));
    QTest::mouseClick(picker->button(0), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(picker->isVisible());
    ASSERT_EQ(grid()->dataSource()->recordCount(), 1) << "the blank line was replaced";
    // The copy may leave the recordset on any line, and line() reads the current one, so the
    // position is set before the values are compared.
    grid()->dataSource()->moveFirst();
    EXPECT_EQ(dfNullToStr(line(QStringLiteral("取引先名"))), QStringLiteral("取引先8"));
    EXPECT_EQ(screen->件数(), 1);
    press(Cancel);
    screen->unload();
    EXPECT_TRUE(messages.boxes->prompts.isEmpty()) << prompts().toStdString();
}

TEST_F(TransactionScreen, ThePickerClosesWithTheScreen) {
    db.execute(
        QStringLiteral("INSERT INTO T_登録支払 (登録支払ID, 順番, 編集中, メモ) VALUES (1, 1, 2, 'a')"));
    open(QStringLiteral("支払"));
    press(New);
    press(Template);
    ASSERT_TRUE(screen->picker()->isVisible());
    // 中止 comes first because the screen refuses to close while a record is being added. The picker
    // is left open on purpose: the unload of the screen has to take it along.
    press(Cancel);
    screen->unload();
    EXPECT_FALSE(screen->picker()->isLoaded());
}

TEST_F(TransactionScreen, ATemplateNumberInUseIsToldWhenTheBoxIsLeft) {
    db.execute(
        QStringLiteral("INSERT INTO T_登録支払 (登録支払ID, 順番, 編集中, メモ) VALUES (1, 1, 2, 'a')"));
    db.execute(
        QStringLiteral("INSERT INTO T_登録支払 (登録支払ID, 順番, 編集中, メモ) VALUES (2, 2, 2, 'b')"));
    // The screen opens on the last template, number 2. Typing 1 therefore collides with the other
    // template and not with the record's own number.
    open(QStringLiteral("支払事前登録"));
    press(Edit);
    ASSERT_EQ(screen->Form状態(), 2);
    QWidget* box = screen->field(0)->focusProxy() ? screen->field(0)->focusProxy() : screen->field(0);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("1"));
    // Tab leaves the box and so triggers the first check, which only informs. The save checks
    // again by itself and refuses, since the number can stay in the box after the first message.
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(prompts().contains(QStringLiteral("この番号は、すでに使用されています")))
        << prompts().toStdString();
    press(Save);
    EXPECT_TRUE(prompts().contains(QStringLiteral("番号が重複しています")));
    EXPECT_EQ(screen->Form状態(), 2);
    press(Cancel);
    EXPECT_EQ(screen->field(0)->Text(), QStringLiteral("2")) << "中止 reads the record as it was";
}

TEST_F(TransactionScreen, DeletingAPostedRecordSaysItsSlipsStayAndAsks) {
    // Marks one slip in the company's own file as coming from expense 10; the mark is the mode's
    // title, a hyphen and the ID. Min(ID) picks a single slip, hence the 1件 in the question.
    company.execute(
        QStringLiteral("UPDATE T_仕訳伝票 SET 定時仕訳IDTuki = '費用(掛)登録-10' WHERE ID = (SELECT "
                       "Min(ID) FROM T_仕訳伝票)"));
    open(QStringLiteral("費用"));
    messages.boxes->answers = {forms::answer::OK, forms::answer::No};
    press(Delete);
    EXPECT_TRUE(prompts().contains(QStringLiteral("（1件）は削除されません"))) << prompts().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_費用 WHERE 費用ID = 10")), 1);
    messages.boxes->answers = {forms::answer::OK, forms::answer::Yes};
    // After Yes both the header and its lines are gone. The slip is not part of the deletion,
    // which is what the question has announced.
    press(Delete);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_費用 WHERE 費用ID = 10")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_費用明細 WHERE 費用ID = 10")), 0);
    EXPECT_EQ(screen->field(0)->Text(), QStringLiteral("9")) << "the new last record";
}

TEST_F(TransactionScreen, DeletingTheOnlyRecordLeavesStateSixAndClosingWhileEditingIsRefused) {
    // Leaves record 10 as the only header. The lines of the others stay in the file but belong to
    // no record, so deleting record 10 empties the table for the screen.
    db.execute(QStringLiteral("DELETE FROM T_費用 WHERE 費用ID < 10"));
    open(QStringLiteral("費用"));
    messages.boxes->answers = {forms::answer::OK, forms::answer::Yes};
    press(Delete);
    EXPECT_EQ(screen->Form状態(), 6);
    EXPECT_EQ(screen->sbStatus()->text(), QStringLiteral("新規ボタンを押して科目を登録してください"));
    press(New);
    // unload() returns false and the form stays open while the new record is unfinished. Only
    // after 中止, which leads back to state 6 as there is no record to return to, does it return
    // true.
    EXPECT_FALSE(screen->unload());
    EXPECT_TRUE(prompts().contains(QStringLiteral("カレントレコードの追加作業を終了してください。")));
    press(Cancel);
    EXPECT_EQ(screen->Form状態(), 6);
    EXPECT_TRUE(screen->unload());
}

TEST_F(TransactionScreen, TheLatestDataButtonReadsTheListsAgainKeepingTheChosenMethod) {
    open(QStringLiteral("支払"));
    ASSERT_GT(screen->methodCombo()->count(), 2);
    // An entry other than the first is chosen, so a reading that fell back to the start of the
    // list would be noticed.
    screen->methodCombo()->setListIndex(2);
    const QString chosen = screen->methodCombo()->text();
    // Inserted after the screen has loaded its lists, so the name is missing until the button is
    // pressed. With 削除 at 2 and an account for payments the supplier is one that this mode admits,
    // and the collection grows from 20 to 21.
    db.execute(
        QStringLiteral("INSERT INTO T_名簿 (取引先ID, 順番, 取引先名, 削除, 編集中, 支払時借方主科目) VALUES "
                       "(21, 21, '新しい取引先', 2, 2, 1)"));
    EXPECT_FALSE(inSupplierList(QStringLiteral("新しい取引先")));
    QTest::mouseClick(screen->toolbarButton(7), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(inSupplierList(QStringLiteral("新しい取引先")));
    EXPECT_EQ(screen->methodCombo()->text(), chosen);
    EXPECT_EQ(screen->col取引先()->count(), 21);
}

}  // namespace

namespace {

// A payment typed on the screen: its date and one line per (code, amount), then 保存.
class PaymentsTyped : public TransactionScreen {
protected:
    // 新規 already supplies one blank line, so Down is pressed only before the second and later
    // lines. The entry is left open in state 3: the caller decides whether to save it, cancel it
    // or type on.
    void typePayment(const QString& date, const std::vector<std::pair<QString, QString>>& lines) {
        press(New);
        ASSERT_EQ(screen->Form状態(), 3);
        typeDate(date);
        bool first = true;
        for (const auto& [code, amount] : lines) {
            if (!first) QTest::keyClick(grid(), Qt::Key_Down);
            first = false;
            typeCell(1, code);
            typeCell(3, amount);
        }
    }
    // Steps towards the ID one key at a time: from 1 to 3 it takes two presses of Down. The choice
    // of direction relies on IDs that rise from top to bottom of the list.
    void chooseMethod(int id) {
        forms::ComboBox* combo = screen->methodCombo();
        combo->setFocus();
        for (int step = 0; step < 8 && combo->itemData(combo->listIndex()) != id; ++step)
            QTest::keyClick(combo, combo->itemData(combo->listIndex()) > id ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(combo->itemData(combo->listIndex()), id);
    }
    // 登録 opens the template picker; the number is typed and 実行 clicked.
    void pickTemplate(const QString& number) {
        press(Template);
        frm事前登録選択* picker = screen->picker();
        // A failure here ends only this helper. Tests that would go on to read the picked lines
        // ask HasFatalFailure() after the call and return.
        ASSERT_TRUE(picker && picker->isVisible());
        QWidget* box =
            picker->numberBox()->focusProxy() ? picker->numberBox()->focusProxy() : picker->numberBox();
        box->setFocus();
        QTest::keyClicks(box, number);
        QTest::mouseClick(picker->button(0), Qt::LeftButton, {}, QPoint(5, 5));
    }
    // Gives the first column of every row as text, in the order the SQL asks for. A Null becomes
    // the word Null, so a missing value cannot pass for an empty text or a 0.
    QStringList stored(const QString& sql) {
        QStringList out;
        jet::Query q = db.query(sql);
        while (q.next()) out << (q.value(0).isNull() ? QStringLiteral("Null") : vb::CStr(q.value(0)));
        return out;
    }
};

// The first payments of an empty table keep their edit mark 2, so closing the screen numbers them
// by date and neither closing nor opening it again shows a box.
TEST_F(PaymentsTyped, NewPaymentsKeepTheirEditMarkAndAreNumberedByDateWithoutABox) {
    db.execute(QStringLiteral("DELETE FROM T_支払明細"));
    db.execute(QStringLiteral("DELETE FROM T_支払"));
    open(QStringLiteral("支払"));
    // The later date is entered first. By ID the amounts read 8000, 3000; after the screen is
    // closed, 順番 must follow the dates and give 3000, 8000.
    typePayment(QStringLiteral("2024/06/20"), {{QStringLiteral("5"), QStringLiteral("8000")}});
    press(Save);
    ASSERT_EQ(screen->Form状態(), 1) << prompts().toStdString();
    typePayment(QStringLiteral("2024/06/10"), {{QStringLiteral("6"), QStringLiteral("3000")}});
    press(Save);
    ASSERT_EQ(screen->Form状態(), 1) << prompts().toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT 編集中 FROM T_支払 ORDER BY 支払ID")), QStringList({"2", "2"}));
    EXPECT_TRUE(screen->unload());
    EXPECT_EQ(prompts(), QString());
    EXPECT_EQ(stored(QStringLiteral("SELECT 合計金額 FROM T_支払 ORDER BY 順番")),
              QStringList({"3000", "8000"}))
        << "numbered by date";
    open(QStringLiteral("支払"));
    EXPECT_TRUE(screen->unload());
    EXPECT_EQ(prompts(), QString());
}

// A file written before new rows kept their defaults holds a payment whose edit mark is Null: it
// is edited as any other, and numbered by date with the others.
TEST_F(PaymentsTyped, APaymentStoredWithANullEditMarkIsEditedAndNumberedAsTheOthers) {
    db.executeNative(QStringLiteral("UPDATE T_支払 SET 編集中 = NULL WHERE 支払ID = 10"));
    // The date lies before all others. Record 10 still shows as number 10 when the screen opens,
    // and the numbering at closing has to move it to 1, which proves that the Null mark does not
    // keep it out.
    db.executeNative(QStringLiteral("UPDATE T_支払 SET 日付 = '2000-01-01' WHERE 支払ID = 10"));
    open(QStringLiteral("支払"));
    press(Last);
    ASSERT_EQ(screen->field(0)->Text(), QStringLiteral("10"));
    messages.boxes->prompts.clear();
    press(Edit);
    EXPECT_EQ(screen->Form状態(), 2) << prompts().toStdString();
    EXPECT_FALSE(prompts().contains(QStringLiteral("他でも編集中です"))) << prompts().toStdString();
    press(Cancel);
    messages.boxes->prompts.clear();  // the date's own warning (過日データです)
    EXPECT_TRUE(screen->unload());
    EXPECT_EQ(prompts(), QString()) << prompts().toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT 順番 FROM T_支払 WHERE 支払ID = 10")), QStringList({"1"}));
}

// Typed lines re-sort by code: the header's totals count each line once, the edited one as typed.
TEST_F(PaymentsTyped, TotalsFollowTheLinesWhileTheyReSortByCode) {
    open(QStringLiteral("支払"));
    // The codes are typed in falling order, so the second line moves above the first while it is
    // being edited. Counting the moved line twice would give 5000 and losing it 1000; the right
    // total is 3000.
    typePayment(QStringLiteral("2024/06/10"), {{QStringLiteral("3"), QStringLiteral("1,000")},
                                               {QStringLiteral("1"), QStringLiteral("2,000")}});
    EXPECT_EQ(screen->件数(), 2);
    EXPECT_EQ(screen->合計金額(), vb::Currency::fromWhole(3000));
    press(Cancel);
}

// A fee above the line's amount would pay a negative net: the save is refused, naming the line.
TEST_F(PaymentsTyped, AFeeAboveTheAmountIsRefusedNamingTheLine) {
    db.execute(QStringLiteral("UPDATE T_支払方法 SET 手数料金額 = 500 WHERE ID = 1"));
    db.execute(QStringLiteral("DELETE FROM T_支払明細"));
    db.execute(QStringLiteral("DELETE FROM T_支払"));
    open(QStringLiteral("支払"));
    press(New);
    chooseMethod(1);
    typeDate(QStringLiteral("2024/06/10"));
    typeCell(1, QStringLiteral("5"));
    typeCell(3, QStringLiteral("300"));
    ASSERT_EQ(vb::CCur(line(QStringLiteral("手数料"))), vb::Currency::fromWhole(500));
    press(Save);
    EXPECT_TRUE(
        prompts().contains(QStringLiteral("1行目（コード 5 取引先5）: 手数料が支払金額を超えています")))
        << prompts().toStdString();
    EXPECT_EQ(screen->Form状態(), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_支払")), 0);
    // The limit itself is allowed: 500 - 500 leaves a net of 0 and the save succeeds. The fee was
    // not retyped; only the amount has changed.
    typeCell(3, QStringLiteral("500"));
    press(Save);
    EXPECT_EQ(screen->Form状態(), 1) << "a fee equal to the amount pays nothing, and is taken";
}

// A payment template's lines carry no fee, and a note where a payment has its fee: typed and saved,
// they are stored as typed.
TEST_F(PaymentsTyped, APaymentTemplateTypedIsSaved) {
    open(QStringLiteral("支払事前登録"));
    press(New);
    ASSERT_EQ(screen->Form状態(), 3);
    typeCell(1, QStringLiteral("5"));
    typeCell(3, QStringLiteral("10000"));
    QTest::keyClick(grid(), Qt::Key_Down);
    typeCell(1, QStringLiteral("6"));
    typeCell(3, QStringLiteral("20000"));
    // The fifth column of a template is its note: a long number there is no amount.
    typeCell(4, QStringLiteral("20261205000123 INV"));
    press(Save);
    EXPECT_EQ(screen->Form状態(), 1) << prompts().toStdString();
    EXPECT_EQ(prompts().toStdString(), "");
    // In Jet the & operator joins a Null as empty text, so the line without a note ends in a bare
    // colon. The note of the other line must come back digit for digit, not turned into an amount.
    EXPECT_EQ(stored(QStringLiteral("SELECT コード & ':' & 支払金額 & ':' & 備考 FROM T_登録支払明細 WHERE "
                                    "登録支払ID = (SELECT Max(登録支払ID) FROM T_登録支払) ORDER BY 順番")),
              QStringList({"5:10000:", "6:20000:20261205000123 INV"}));
}

// A line whose supplier the mode does not admit is refused with the line and what is missing.
TEST_F(PaymentsTyped, ASupplierRefusalNamesTheLineAndTheMissingSetting) {
    db.execute(QStringLiteral("UPDATE T_名簿 SET 支払時借方主科目 = 0 WHERE 順番 = 3"));
    db.execute(QStringLiteral("UPDATE T_名簿 SET 削除 = 1 WHERE 順番 = 4"));
    struct Case {
        QString code, said;
    };
    const Case cases[] = {
        {u"3"_qs, u"2行目（コード 3）: 取引先登録の支払時借方主科目が設定されていません"_qs},
        {u"4"_qs, u"2行目（コード 4）: 削除された取引先です"_qs},
        {u"999"_qs, u"2行目（コード 999）: 取引先が登録されていません"_qs},
    };
    open(QStringLiteral("支払"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        messages.boxes->prompts.clear();
        typePayment(QStringLiteral("2024/06/10"),
                    {{QStringLiteral("1"), QStringLiteral("1000")}, {c.code, QStringLiteral("2000")}});
        press(Save);
        EXPECT_TRUE(prompts().contains(QStringLiteral("保存できません  /取引先エラー  ") + c.said))
            << prompts().toStdString();
        EXPECT_EQ(screen->Form状態(), 3);
        // Each refusal leaves the screen in state 3. 中止 takes it back to browsing, where the next
        // round can press 新規 again.
        press(Cancel);
    }
}

// The transfer file holds 10 digits: an amount of 11 is refused in its cell, and the cell keeps
// what it held.
TEST_F(PaymentsTyped, AnAmountOfElevenDigitsIsRefusedInItsCell) {
    open(QStringLiteral("支払"));
    typePayment(QStringLiteral("2024/06/10"), {{QStringLiteral("5"), QStringLiteral("1000")}});
    typeCell(3, QStringLiteral("12,345,678,901"));
    EXPECT_TRUE(prompts().contains(QStringLiteral("金額は10桁（9,999,999,999）までです")))
        << prompts().toStdString();
    if (QApplication::focusWidget() && editing())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The refused text must not reach the record: line and total still show the 1000 from before.
    // Escape has closed the editor by now, so the cell can be edited again.
    EXPECT_EQ(vb::CCur(line(QStringLiteral("支払金額"))), vb::Currency::fromWhole(1000));
    EXPECT_EQ(screen->合計金額(), vb::Currency::fromWhole(1000));
    messages.boxes->prompts.clear();
    // The greatest amount of 10 digits is accepted without a box. It is beyond a 32-bit integer,
    // hence the LL literal and the comparison as currency.
    typeCell(3, QStringLiteral("9,999,999,999"));
    EXPECT_EQ(prompts(), QString());
    EXPECT_EQ(vb::CCur(line(QStringLiteral("支払金額"))), vb::Currency::fromWhole(9999999999LL));
    press(Cancel);
}

// A picked template shows all its lines in the grid at once, beside the totals.
TEST_F(PaymentsTyped, APickedTemplateShowsAllItsLinesAtOnce) {
    db.execute(QStringLiteral("INSERT INTO T_登録支払 (登録支払ID, 順番, メモ) VALUES (1, 1, '月末')"));
    for (int i = 1; i <= 3; ++i)
        db.execute(QStringLiteral("INSERT INTO T_登録支払明細 (登録支払ID, 順番, コード, 取引先ID, 取引先名, "
                                  "支払金額) VALUES (1, %1, %2, %2, '取引先%2', %3)")
                       .arg(i)
                       .arg(i + 4)
                       .arg(i == 1 ? 40000 : 20000));
    open(QStringLiteral("支払"));
    press(New);
    chooseMethod(3);  // a transfer: the template's fees are worked out and its totals shown
    pickTemplate(QStringLiteral("1"));
    if (HasFatalFailure()) return;
    EXPECT_EQ(screen->件数(), 3);
    EXPECT_EQ(screen->合計金額(), vb::Currency::fromWhole(80000));
    // The totals could be right while the grid still shows only the former blank line, so the rows
    // of its model are counted as well.
    EXPECT_EQ(grid()->model()->rowCount(), 3);
    screenshot::save(*screen, QStringLiteral("transaction_payment_template_lines"));
    press(Cancel);
}

// A template keeps no fees: picked into a payment, its lines get the fee the payment's method gives
// a typed line and the amount less it as their net, with the totals shown at once, for every method.
TEST_F(PaymentsTyped, APickedTemplateGetsTheMethodsFeesAndIsSavedWithItsNets) {
    db.execute(QStringLiteral("INSERT INTO T_登録支払 (登録支払ID, 順番, メモ) VALUES (1, 1, '月末')"));
    const int amounts[] = {10000, 20000, 50000};
    for (int i = 0; i < 3; ++i)
        db.execute(QStringLiteral("INSERT INTO T_登録支払明細 (登録支払ID, 順番, コード, 取引先ID, 取引先名, "
                                  "支払金額) VALUES (1, %1, 1, 1, '取引先1', %2)")
                       .arg(i + 1)
                       .arg(amounts[i]));
    // Supplier 1 has no bank: a transfer to it costs the other-bank cells, 440 below 30,000 and 660
    // from it.
    db.execute(QStringLiteral("UPDATE T_支払方法 SET 他行以上1 = 660 WHERE ID = 3"));
    db.execute(QStringLiteral("UPDATE T_支払方法 SET 手数料金額 = 330 WHERE ID = 2"));
    struct Case {
        int method;
        const char* name;
        QStringList fees, nets;
    };
    // Each net is the amount less the fee. For the transfer, 10000 - 440 = 9560 and 50000 - 660 =
    // 49340, because only the third amount reaches 30,000. Methods 1 and 4 have no flat fee and
    // are no transfers, so they pay the whole amounts.
    const Case cases[] = {
        {1, "現金払い without a fee", {"0", "0", "0"}, {"10000", "20000", "50000"}},
        {2, "a flat fee of 330", {"330", "330", "330"}, {"9670", "19670", "49670"}},
        {3, "a bank transfer", {"440", "440", "660"}, {"9560", "19560", "49340"}},
        {4, "a bill", {"0", "0", "0"}, {"10000", "20000", "50000"}},
    };
    open(QStringLiteral("支払"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from empty payment tables. The queries below name no payment, so lines
        // left from the case before would mix with the new ones.
        db.execute(QStringLiteral("DELETE FROM T_支払明細"));
        db.execute(QStringLiteral("DELETE FROM T_支払"));
        press(New);
        ASSERT_EQ(screen->Form状態(), 3);
        // The method is chosen before the template is picked, so the fees have to come from the
        // copy itself and not from a later change of method.
        chooseMethod(c.method);
        typeDate(QStringLiteral("2024/06/10"));
        pickTemplate(QStringLiteral("1"));
        if (HasFatalFailure()) return;
        EXPECT_EQ(screen->件数(), 3);
        EXPECT_EQ(screen->合計金額(), vb::Currency::fromWhole(10000 + 20000 + 50000));
        if (c.method == 2) screenshot::save(*screen, QStringLiteral("transaction_payment_template_fees"));
        press(Save);
        ASSERT_EQ(screen->Form状態(), 1) << prompts().toStdString();
        // All three queries sort by amount, which differs from line to line. The fee and the net
        // at one position therefore belong to the amount at the same position.
        EXPECT_EQ(stored(QStringLiteral("SELECT 支払金額 FROM T_支払明細 ORDER BY 支払金額")),
                  QStringList({"10000", "20000", "50000"}));
        EXPECT_EQ(stored(QStringLiteral("SELECT 手数料 FROM T_支払明細 ORDER BY 支払金額")), c.fees);
        EXPECT_EQ(stored(QStringLiteral("SELECT 差引金額 FROM T_支払明細 ORDER BY 支払金額")), c.nets);
        EXPECT_EQ(stored(QStringLiteral("SELECT 合計金額 & ':' & 件数 FROM T_支払")),
                  QStringList({"80000:3"}));
    }
}

}  // namespace

namespace {

// Maximising the screen, with records or on an empty table, lays it out without a box.
TEST_F(TransactionScreen, MaximisingTheScreenShowsNoBox) {
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty table" : "records");
        if (empty) {
            db.execute(QStringLiteral("DELETE FROM T_支払明細"));
            db.execute(QStringLiteral("DELETE FROM T_支払"));
        }
        open(QStringLiteral("支払"));
        screen->showMaximized();
        // Resizing reaches the form through events. They are processed here and again after
        // showNormal(), so that a box raised by the new layout would be in the list before it is
        // read.
        QApplication::processEvents();
        screen->showNormal();
        QApplication::processEvents();
        EXPECT_EQ(prompts(), QString()) << prompts().toStdString();
        screen->unload();
        messages.boxes->prompts.clear();
    }
}

}  // namespace

// A code or an amount cell holds a number: typed text that is none (letters, kana, a code beyond
// the field) is refused in its cell with a word on the field, and the line keeps what it held.
TEST_F(PaymentsTyped, TextThatIsNoNumberIsRefusedInTheCodeAndAmountCells) {
    struct Case {
        int column;
        QString typed, said;
    };
    // Columns 3, 4 and 5 are amount, fee and net, and all three call their content 金額 in the
    // refusal. The code of eleven nines consists of digits only but is too large for the field, so
    // it is refused with the same words as a letter.
    const Case cases[] = {
        {1, u"R"_qs, u"取引先番号「R」が数字ではありません。"_qs},
        {1, u"ｶﾞ"_qs, u"取引先番号「ｶﾞ」が数字ではありません。"_qs},
        {1, u"99999999999"_qs, u"取引先番号「99999999999」が数字ではありません。"_qs},
        {3, u"E"_qs, u"金額「E」が数字ではありません。"_qs},
        {3, u"ア4"_qs, u"金額「ア4」が数字ではありません。"_qs},
        {4, u"D"_qs, u"金額「D」が数字ではありません。"_qs},
        {5, u"x1"_qs, u"金額「x1」が数字ではありません。"_qs},
    };
    open(QStringLiteral("支払"));
    typePayment(QStringLiteral("2024/06/10"), {{QStringLiteral("5"), QStringLiteral("1000")}});
    // Fee and net are taken before the first refusal. They are compared after every case, because
    // a refused amount must not start the computation that derives them either.
    const vb::Variant fee = line(QStringLiteral("手数料"));
    const vb::Variant net = line(QStringLiteral("差引金額"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        messages.boxes->prompts.clear();
        typeCell(c.column, c.typed);
        EXPECT_EQ(prompts().toStdString(), c.said.toStdString());
        // A refused text can keep its editor open. Escape drops it, so that the next typeCell()
        // starts from a closed cell and line() is not read in the middle of an edit.
        if (QApplication::focusWidget() && editing())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(vb::CLng(line(QStringLiteral("コード"))), 5);
        EXPECT_EQ(vb::CCur(line(QStringLiteral("支払金額"))), vb::Currency::fromWhole(1000));
        EXPECT_EQ(vb::CCur(line(QStringLiteral("手数料"))), vb::CCur(fee));
        EXPECT_EQ(vb::CCur(line(QStringLiteral("差引金額"))), vb::CCur(net));
        EXPECT_EQ(screen->合計金額(), vb::Currency::fromWhole(1000));
    }
    screenshot::save(*screen, QStringLiteral("transaction_number_refused"));
    messages.boxes->prompts.clear();
    // After seven refusals the same cells still have to take valid text. The stored line shows
    // both new values, code 6 and 2000, so nothing of the refused texts was kept back.
    typeCell(3, QStringLiteral("2,000"));
    typeCell(1, QStringLiteral("6"));
    EXPECT_EQ(prompts(), QString());
    press(Save);
    EXPECT_EQ(screen->Form状態(), 1) << prompts().toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT コード & ':' & 支払金額 FROM T_支払明細 WHERE 支払ID = (SELECT "
                                    "Max(支払ID) FROM T_支払)")),
              QStringList({"6:2000"}));
}

namespace {

// The memo box of each mode stands whole inside its control and inside the window: its right
// border is not cut off (in 費用 it stands at the window's right edge).
TEST_F(TransactionScreen, TheMemoBoxStandsWholeInsideTheWindowInEachMode) {
    for (const QString& mode : {u"費用"_qs, u"支払"_qs, u"費用事前登録"_qs}) {
        SCOPED_TRACE(mode.toStdString());
        open(mode);
        lumeno::SuperTB* memo = screen->field(6);
        QLineEdit* box = memo->Text1();
        const QRect inControl = box->geometry();
        // The box is placed relative to the control around it. Its corner is mapped to the
        // window's coordinates before the comparison, since a box that fits its control can still
        // reach beyond the window when the control itself does.
        const QRect inWindow(box->mapTo(screen.get(), QPoint(0, 0)), box->size());
        EXPECT_TRUE(memo->rect().contains(inControl));
        EXPECT_TRUE(screen->rect().contains(inWindow));
        screenshot::save(*screen, QStringLiteral("transaction_memo_") + mode);
        screen->unload();
    }
}

}  // namespace
