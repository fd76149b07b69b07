/*
 * Operates the payment method screen as a user would, in an active window and with mouse,
 * keyboard, clipboard and input method, and checks fields, messages, screen state and table rows.
 * Rows are added before open(), which creates and shows the screen anew. Controls are reached by
 * index: in these tests button 2 steps to the next row, 4 starts a new one, 5 edits, 6 saves and 8
 * deletes. The state follows: 1 while browsing, 2 while editing, 3 for a new row and 6 when the
 * table is empty.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QInputMethodEvent>
#include <QTest>

#include "Proxy/display/DisplayFormBinding.h"
#include "client/context/M関数_会社.h"
#include "client/context/ui/LocalDatabase.h"
#include "client/payables/frm支払方法.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/TextBox.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedMessages.h"
#include "tests/support/widgets/TestApp.h"

namespace {

class PaymentMethodScreen : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        installProxyFormBinding();
        const QString path = QDir(company.folder()).filePath(QStringLiteral("payables.mdb"));
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Payables, path);
        db = jet::Database::open(path);
        db.execute(QStringLiteral("DELETE FROM T_支払方法"));
        g取引先MDBPath = path;
    }
    void add(int n, const QString& title, int kind) {
        db.execute(QStringLiteral(
                       "INSERT INTO T_支払方法 (順番, 名称, 支払区分, 手数料主科目) VALUES (%1, '%2', %3, 1)")
                       .arg(n)
                       .arg(title)
                       .arg(kind));
    }
    void open() {
        screen = std::make_unique<frm支払方法>();
        screen->showForm();
        QApplication::setActiveWindow(screen.get());
        // Focus and keys need an active window. A failed ASSERT here leaves only open(), not the
        // test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }
    void press(int index) { QTest::mouseClick(screen->cmdButton(index), Qt::LeftButton, {}, QPoint(5, 5)); }
    // Text committed by the input method into the field's box.
    void commit(lumeno::SuperTB* field, const QString& text) {
        // The control may pass its focus on to an inner box; the event must go to the widget that
        // really has the focus.
        QWidget* box = field->focusProxy() ? field->focusProxy() : field;
        box->setFocus();
        QInputMethodEvent typed;
        typed.setCommitString(text);
        QApplication::sendEvent(QApplication::focusWidget(), &typed);
    }
    int count(const QString& where = QStringLiteral("1=1")) {
        jet::Query q = db.query(QStringLiteral("SELECT Count(*) FROM T_支払方法 WHERE ") + where);
        return q.next() ? vb::CInt(q.value(0)) : -1;
    }

    LocalDatabase local;
    CurrentCompanyFile company;
    jet::Database db;
    InstalledMessages messages;
    // Declared last and so destroyed first, while the database, company and messages still exist.
    std::unique_ptr<frm支払方法> screen;
};

// The accounts and the fixed fee at their widest show whole in their boxes, not cut at the left.
TEST_F(PaymentMethodScreen, TheWidestAccountsAndFixedFeeShowWhole) {
    db.execute(QStringLiteral(
        "INSERT INTO T_支払方法 (順番, 名称, 支払区分, 部門順番, 主科目順番, 副科目コード, 手数料部門, "
        "手数料主科目, 手数料副科目, 手数料金額) VALUES (1, '現金払い', 1, 999, 9999, 9999, 999, 9999, 9999, "
        "99999)"));
    open();
    const QImage picture = screenshot::save(*screen, QStringLiteral("payment_method_widest"));
    for (int index : {26, 27, 28, 30, 31, 32, 33}) {
        const QLineEdit* box = screen->field(index)->Text1();
        SCOPED_TRACE(testing::Message() << "field " << index << " " << box->text().toStdString());
        // Two pixels are cut from each side to leave out the border: an area of 60 by 20 becomes
        // 56 by 16. The corner pixel of the rest then serves as the background colour against
        // which ink is found.
        const QRect inside = screenshot::areaOf(*box, *screen).adjusted(2, 2, -2, -2);
        const QRect ink = screenshot::inkBounds(picture, inside, picture.pixelColor(inside.topLeft()));
        // A pixel either way for the faint edges of the glyphs; a cut text lacks a whole character.
        EXPECT_NEAR(ink.width(), screenshot::uncutInkSize(box->text(), box->font()).width(), 2);
    }
}

// Kind 3 is the transfer. The first row by number is shown on opening, and button 2 moves to the
// second, which must bring up both frames and hide the fixed fee without reopening.
TEST_F(PaymentMethodScreen, ATransferShowsTheBankAndFeeFramesOtherKindsTheFixedFee) {
    add(1, QStringLiteral("現金"), 1);
    add(2, QStringLiteral("振込"), 3);
    open();
    ASSERT_EQ(screen->Form状態(), 1);
    EXPECT_EQ(screen->field(29)->Text(), QStringLiteral("現金"));
    EXPECT_FALSE(screen->bankFrame()->isVisible());
    EXPECT_FALSE(screen->feeFrame()->isVisible());
    EXPECT_TRUE(screen->field(33)->isVisible());
    screenshot::save(*screen, QStringLiteral("payment_method_cash"));
    press(2);
    EXPECT_EQ(screen->field(29)->Text(), QStringLiteral("振込"));
    EXPECT_TRUE(screen->bankFrame()->isVisible());
    EXPECT_TRUE(screen->feeFrame()->isVisible());
    EXPECT_FALSE(screen->field(33)->isVisible());
    screenshot::save(*screen, QStringLiteral("payment_method_transfer"));
}

TEST_F(PaymentMethodScreen, ANewTransferTakesBankKanaFromTheInputMethodAndWarnsOfAUsedNumber) {
    add(1, QStringLiteral("現金"), 1);
    open();
    press(4);
    EXPECT_EQ(screen->field(0)->Text(), QStringLiteral("2"));
    EXPECT_EQ(screen->combo(0)->text(), QStringLiteral("普通預金"));
    EXPECT_EQ(screen->combo(1)->text(), QStringLiteral("総合振込"));
    screen->combo(2)->setListIndex(2);
    EXPECT_TRUE(screen->bankFrame()->isVisible());
    commit(screen->field(29), QStringLiteral("振込みずほ"));
    commit(screen->field(3), QStringLiteral("みずほ"));
    commit(screen->field(31), QStringLiteral("5"));
    screen->field(29)->setFocus();  // leaving the kana field converts it
    EXPECT_EQ(screen->field(3)->Text(), QStringLiteral("ﾐｽﾞﾎ"));
    screenshot::save(*screen, QStringLiteral("payment_method_new_transfer"));
    press(6);
    EXPECT_EQ(screen->Form状態(), 1) << messages.boxes->prompts.join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("順番 = 2 AND 支払区分 = 3 AND 銀行名カナ = 'ﾐｽﾞﾎ'")), 1);

    press(4);
    // Number 1 belongs to the cash row. It is set by code, so the focus is then moved into the
    // field and out again to run the check made on leaving it.
    screen->field(0)->Text(QStringLiteral("1"));
    screen->field(29)->setFocus();
    screen->field(0)->setFocus();
    screen->field(29)->setFocus();
    EXPECT_TRUE(messages.boxes->prompts.contains(QStringLiteral("この番号は、すでに使用されています")));
    // The warning does not end the entry; the save is what refuses the number, and the screen
    // stays in state 3 with the table at two rows.
    screen->combo(2)->setListIndex(0);
    press(6);
    EXPECT_TRUE(messages.boxes->prompts.contains(QStringLiteral("番号が重複しています")));
    EXPECT_EQ(screen->Form状態(), 3);
    EXPECT_EQ(count(), 2);
}

TEST_F(PaymentMethodScreen, AKanaThatATransferCannotCarryIsRefusedNamed) {
    add(1, QStringLiteral("振込"), 3);
    open();
    press(5);
    // The text is refused as a whole, and the message names only its first unusable character.
    commit(screen->field(7), QStringLiteral("山田"));
    EXPECT_EQ(messages.boxes->prompts.value(0), QStringLiteral("「山」は振込データに使えない文字です"));
    EXPECT_EQ(screen->field(7)->Text(), QString());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
    EXPECT_EQ(screen->field(7)->Text(), QStringLiteral("ABC")) << "lower case as it arrives";
    // Set by code instead of typed, so the slash gets as far as the check made on saving.
    screen->field(7)->Text(QStringLiteral("ｶ)ﾔﾏﾀﾞ/"));
    press(6);
    EXPECT_TRUE(messages.boxes->prompts.contains(QStringLiteral("名義カナに使えない文字があります（/）")))
        << messages.boxes->prompts.join(u'|').toStdString();
    EXPECT_EQ(screen->Form状態(), 2);
}

TEST_F(PaymentMethodScreen, DeletingTheLastMethodEndsInStateSix) {
    add(1, QStringLiteral("現金"), 1);
    open();
    // Deletion asks for confirmation; the answer has to be ready before the click.
    messages.boxes->answers = {forms::answer::Yes};
    press(8);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(screen->Form状態(), 6);
    EXPECT_EQ(screen->sbStatus()->text(), QStringLiteral("新規ボタンを押してください"));
}

// A text field takes no more than its column holds, typed or pasted: a paste repeated into a code
// field is cut at its size, and the save meets no value too long for the file.
TEST_F(PaymentMethodScreen, AFieldTakesNoMoreTextThanItsColumnHolds) {
    add(1, QStringLiteral("現金"), 1);
    const struct {
        int field;
        int size;
    } cases[] = {{2, 4}, {5, 3}, {8, 7}, {9, 10}, {3, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        open();
        press(4);
        screen->combo(2)->setListIndex(2);
        QWidget* box = screen->field(c.field)->focusProxy() ? screen->field(c.field)->focusProxy()
                                                            : screen->field(c.field);
        QTest::mouseClick(box, Qt::LeftButton);
        // Nine characters with the tab and line break; four pastes offer 36, or 28 digits, well
        // over the largest limit of 15.
        QGuiApplication::clipboard()->setText(QStringLiteral("1000\t500\n"));
        for (int k = 0; k < 4; ++k)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_LE(screen->field(c.field)->Text().size(), c.size)
            << screen->field(c.field)->Text().toStdString();
        messages.boxes->prompts.clear();
        press(6);
        // Part of the text of ADO's multiple-step error, which a value too long for its column can
        // cause. Other refusals are accepted here, since the entry is incomplete.
        EXPECT_FALSE(messages.boxes->prompts.join(u'|').contains(QStringLiteral("複数ステップ")))
            << messages.boxes->prompts.join(u'|').toStdString();
        // Back to state 1 before closing, so the form does not unload in the middle of a new
        // entry.
        screen->setForm状態(1);
        screen->unload();
        // Removes a row the save may have stored, so the next case again starts with row 1 alone.
        db.execute(QStringLiteral("DELETE FROM T_支払方法 WHERE 順番 <> 1"));
    }
}

}  // namespace
