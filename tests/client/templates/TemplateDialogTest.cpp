/*
 * Tests the template dialog behind a slip window: which templates each slip type lists, how a
 * typed number pastes lines, and when the command is refused. A test opens a slip window, starts a
 * new slip with F4, calls the 仕訳 command and goes on by keys. Results are read back from the
 * slip's recordset rstSub(0) and from the prompts collected in services. Which window is active
 * matters: the dialog is activated before typing, and the slip again before its own F keys.
 */
#include "TemplateFixture.h"

// Slip windows opened by the main menu's way, with the real template dialog behind their 仕訳 command.
class TemplateDialog : public Templates {
protected:
    // Searches all widgets of the application and skips dialogs no longer loaded, as the widget of
    // an unloaded one may still exist. Null means none is open.
    static frm自動仕訳実行* dialog() {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = dynamic_cast<frm自動仕訳実行*>(w); d && d->isLoaded()) return d;
        return nullptr;
    }
    static int openDialogs() {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = dynamic_cast<frm自動仕訳実行*>(w); d && d->isLoaded()) ++n;
        return n;
    }
    // 仕訳: F11 in a transfer window; the receipt and payment windows take no F11, Enter on the button.
    static void pressTemplates(frm仕訳伝票* s) {
        if (s->伝票タイプ() == 3) {
            fkey(11);
            return;
        }
        s->cmdButton(11)->setFocus();
        press(Qt::Key_Return);
    }
    // The slip window as the main menu opens it, with the real dialog behind its 仕訳 command.
    frm仕訳伝票* openSlip(int16_t type) {
        frm仕訳伝票* window = open仕訳伝票(type, op(), new自動仕訳実行);
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        if (!window->isAncestorOf(QApplication::focusWidget())) window->setFocus();
        QApplication::processEvents();
        return window;
    }
    // A new slip in the window of the type, then its 仕訳 command.
    frm自動仕訳実行* openFrom(int16_t type) {
        // The slip member is set even when no dialog comes up; the result is then null, so callers
        // assert it before use.
        frm仕訳伝票* s = openSlip(type);
        slip = s;
        fkey(4);
        EXPECT_EQ(s->Form状態(), 3);
        pressTemplates(s);
        frm自動仕訳実行* d = dialog();
        if (d) {
            QApplication::setActiveWindow(d);
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            QApplication::processEvents();
        }
        return d;
    }
    static QStringList entries(const frm自動仕訳実行& d) { return Templates::entries(d.List1()); }
    // The slip window active again once the dialog is gone, as the window system does it.
    void backToSlip() {
        QApplication::setActiveWindow(slip);
        QApplication::processEvents();
    }
    // Set by openFrom, not by openSlip; null until then, and backToSlip relies on it.
    frm仕訳伝票* slip = nullptr;
};

// Template 11 is not listed for a receipt because its second line debits account 87, and 13
// because its one debit is 87. A payment takes 13, the one template that credits cash; a transfer
// takes all four.
TEST_F(TemplateDialog, TheTemplatesThatFitEachSlipType) {
    addFourTemplates();
    const struct {
        int16_t type;
        QStringList listed;
    } cases[] = {
        {1, {u"10売上"_qs, u"12家賃"_qs}},  // C fits a receipt although it is not periodic
        {2, {u"13支払"_qs}},
        {3, {u"10売上"_qs, u"11仮払"_qs, u"12家賃"_qs, u"13支払"_qs}},
    };
    for (const auto& c : cases) {
        frm自動仕訳実行* d = openFrom(c.type);
        ASSERT_TRUE(d) << c.type;
        EXPECT_EQ(entries(*d), c.listed) << c.type;
        EXPECT_TRUE(services.messages.empty()) << c.type;
        d->unload();
        backToSlip();
        fkey(7);
    }
}

// The counts follow from the slip's own line: a receipt keeps it and gains template 12's one line,
// 1 + 1 = 2, while a transfer drops its blank line and holds just template 10's three.
TEST_F(TemplateDialog, PastedByKeyboardIntoANewSlipOfEveryWindow) {
    addFourTemplates();
    const struct {
        int16_t type;
        const char* number;
        int lines;
        QString lastDescription;
    } cases[] = {
        // The new receipt and payment slips' own line holds the cash account: it stays.
        {1, "12", 2, u"家賃-1"_qs},
        {2, "13", 2, u"支払-1"_qs},
        {3, "10", 3, u"売上-3"_qs},  // the blank line of a new transfer slip goes
    };
    for (const auto& c : cases) {
        frm自動仕訳実行* d = openFrom(c.type);
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->SuperTB1()->isAncestorOf(QApplication::focusWidget()))
            << "the number box has the focus";
        type(QString::fromLatin1(c.number));
        ASSERT_GE(d->List1()->listIndex(), 0) << "the typed number selects its entry";
        // The item data is the template's number, not its ID: typing 12 selects an entry with data
        // 12, though the row's ID is 112.
        EXPECT_EQ(d->List1()->itemData(d->List1()->listIndex()), QString::fromLatin1(c.number).toInt());
        if (c.type == 3) screenshot::save(*d, u"template_dialog_transfer"_qs);
        press(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d->ControlCmdButton1(0)) << "Enter leaves the box for 実行";
        press(Qt::Key_Return);
        EXPECT_FALSE(d->isLoaded());
        auto slipLines = slip->business().ProxyHS->rstSub(0);
        ASSERT_EQ(slipLines->recordCount(), c.lines) << c.type;
        slipLines->moveFirst();
        for (int n = 1; n <= c.lines; ++n, slipLines->moveNext())
            EXPECT_EQ(vb::CLng(slipLines->value(u"順番"_qs)), n) << "numbered on";
        // The loop has moved past the last line, so the recordset needs a current row again before
        // a value is read.
        slipLines->moveLast();
        EXPECT_EQ(vb::CStr(slipLines->value(u"摘要"_qs)), c.lastDescription) << c.type;
        // Asks the slip window for its own focus widget, as the window has not been made active
        // again yet.
        EXPECT_TRUE(slip->ControlHizuke1()->isAncestorOf(slip->focusWidget())) << "focus on the date";
        EXPECT_TRUE(services.messages.empty());
        backToSlip();
        fkey(7);
    }
}

// Template 12's line is stored as number 1 but must become 4 behind the three already pasted,
// while its description 家賃-1 comes over unchanged.
TEST_F(TemplateDialog, LinesAreAppendedAfterTheSlipsOwnAndNumberedOn) {
    addFourTemplates();
    frm自動仕訳実行* d = openFrom(3);
    ASSERT_TRUE(d);
    type(u"10"_qs);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    ASSERT_EQ(slip->business().ProxyHS->rstSub(0)->recordCount(), 3);
    backToSlip();
    // The same new slip is still being edited, so the second paste needs no F4.
    fkey(11);
    d = dialog();
    ASSERT_TRUE(d);
    QApplication::setActiveWindow(d);
    QApplication::processEvents();
    type(u"12"_qs);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    auto slipLines = slip->business().ProxyHS->rstSub(0);
    ASSERT_EQ(slipLines->recordCount(), 4);
    QStringList order;
    for (slipLines->moveFirst(); !slipLines->eof(); slipLines->moveNext())
        order << vb::CStr(slipLines->value(u"順番"_qs)) + u':' + vb::CStr(slipLines->value(u"摘要"_qs));
    EXPECT_EQ(order, (QStringList{u"1:売上-1"_qs, u"2:売上-2"_qs, u"3:売上-3"_qs, u"4:家賃-1"_qs}));
    backToSlip();
    fkey(7);
}

// Number 11 exists but does not fit a receipt, 99 does not exist, and the empty string types
// nothing; all three leave the list without a selection and get the same prompt.
TEST_F(TemplateDialog, ANumberNotListedIsRefusedAndTheDialogStays) {
    addFourTemplates();
    for (const char* typed : {"11", "99", ""}) {
        frm自動仕訳実行* d = openFrom(1);
        ASSERT_TRUE(d);
        services.messages.clear();
        type(QString::fromLatin1(typed));
        EXPECT_EQ(d->List1()->listIndex(), -1) << typed;
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        EXPECT_EQ(services.prompts(), std::vector<QString>{u"一覧にある番号を入力して下さい"_qs}) << typed;
        EXPECT_TRUE(d->isLoaded()) << typed;
        EXPECT_EQ(slip->business().ProxyHS->rstSub(0)->recordCount(), 1) << "nothing pasted";
        d->ControlCmdButton1(1)->setFocus();
        press(Qt::Key_Return);  // キャンセル
        EXPECT_FALSE(d->isLoaded());
        backToSlip();
        fkey(7);
    }
}

TEST_F(TemplateDialog, OneDialogPerSlipWindow) {
    addFourTemplates();
    frm自動仕訳実行* first = openFrom(3);
    ASSERT_TRUE(first);
    QApplication::setActiveWindow(slip);
    QApplication::processEvents();
    fkey(11);
    EXPECT_EQ(openDialogs(), 1);
    EXPECT_EQ(dialog(), first) << "the open dialog comes forward";
    QApplication::setActiveWindow(first);
    QApplication::processEvents();
    first->SuperTB1()->setFocus();
    type(u"12"_qs);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    EXPECT_EQ(vb::CStr(slip->business().ProxyHS->rstSub(0)->value(u"摘要"_qs)), u"家賃-1"_qs);
    backToSlip();
    fkey(7);
}

// Each case gives the prompts in order and whether the dialog remains. Without the cash account
// even a transfer slip, which otherwise takes all templates, gets two prompts and no dialog; with
// no template stored at all the dialog stays open.
TEST_F(TemplateDialog, RefusalsWhenNothingCanBeOffered) {
    const struct {
        const char* label;
        bool templates;
        bool cash;
        int16_t type;
        std::vector<QString> prompts;
        bool stays;
    } cases[] = {
        {"no cash account",
         true,
         false,
         3,
         {u"エラー　現金科目がありません"_qs, u"この伝票に適合する仕訳が登録されていません"_qs},
         false},
        {"no fitting template", true, true, 2, {u"この伝票に適合する仕訳が登録されていません"_qs}, false},
        {"no template at all", false, true, 3, {u"自動仕訳が１件も登録されていません"_qs}, true},
    };
    for (const auto& c : cases) {
        // Starts each case from empty template tables. Template 10, where added, debits cash and
        // credits account 4, so it does not fit the payment slip of the second case.
        file.execute(u"DELETE FROM T_自動仕訳伝票"_qs);
        file.execute(u"DELETE FROM T_自動仕訳伝票明細"_qs);
        if (c.templates) addTemplate(10, u"売上"_qs, 1, {{1, 4, 1000}});
        // Renames the system account, so a search for 現金 finds nothing. The update after the
        // checks puts the name back and matches no row where it was not changed.
        if (!c.cash) file.execute(u"UPDATE T_システム科目 SET 勘定科目 = '現金X' WHERE 勘定科目 = '現金'"_qs);
        services.messages.clear();
        frm仕訳伝票* s = openSlip(c.type);
        fkey(4);
        pressTemplates(s);
        EXPECT_EQ(services.prompts(), c.prompts) << c.label;
        frm自動仕訳実行* d = dialog();
        EXPECT_EQ(d != nullptr, c.stays) << c.label;
        if (d) {
            EXPECT_FALSE(d->ControlCmdButton1(0)->Enabled()) << "実行 disabled";
            screenshot::save(*d, u"template_dialog_empty"_qs);
            d->unload();
        }
        EXPECT_TRUE(s->ControlHizuke1()->isAncestorOf(s->focusWidget())) << c.label;
        file.execute(u"UPDATE T_システム科目 SET 勘定科目 = '現金' WHERE 勘定科目 = '現金X'"_qs);
        QApplication::setActiveWindow(s);
        fkey(7);
        s->unload();
    }
}

TEST_F(TemplateDialog, TheListByCommentAndItsKeys) {
    addFourTemplates();
    frm自動仕訳実行* d = openFrom(3);
    ASSERT_TRUE(d);
    d->ControlSPOption1()->setFocus();
    press(Qt::Key_Right);
    // The comments start with the Shift-JIS codes 89BC, 89C6, 8E78 and 9484. Unicode order would
    // put 売上 second, so a plain string comparison would fail here.
    EXPECT_EQ(entries(*d), (QStringList{u"11仮払"_qs, u"12家賃"_qs, u"13支払"_qs, u"10売上"_qs}))
        << "the comments in Shift-JIS order";
    press(Qt::Key_Left);
    EXPECT_EQ(entries(*d), (QStringList{u"10売上"_qs, u"11仮払"_qs, u"12家賃"_qs, u"13支払"_qs}));
    d->List1()->setFocus();
    d->List1()->setCurrentRow(0);
    press(Qt::Key_Down);
    EXPECT_EQ(d->SuperTB1()->Text(), u"11"_qs) << "moving in the list writes the number";
    press(Qt::Key_Up);
    EXPECT_EQ(d->SuperTB1()->Text(), u"10"_qs);
    press(Qt::Key_Up);
    EXPECT_FALSE(d->List1()->hasFocus()) << "Up on the first entry leaves the list";
    screenshot::save(*d, u"template_dialog_keys"_qs);
    d->unload();
    backToSlip();
    fkey(7);
}
