// The rows of ledger-style entry: the work table as the ledger display rows fill it, the running
// balance by the account's sign, and the rows inserted and deleted by the commands.
#include <QClipboard>

#include "LedgerEntryFixture.h"
#include "rows/settings/CDRCTSetCol.h"

namespace {

// A ledger display row: 行タイプ, date, slip ID, line order, debit, credit.
struct Shown {
    int type = 0;
    QDate date;
    int id = 0, order = 1;
    double debit = 0, credit = 0;
};

class LedgerEntryRows : public LedgerEntryScreen {
protected:
    // The ledger display rows of 普通預金 in 本社, then the screen on them with the sign given to
    // the account and the balance brought forward.
    frm帳面入力* openOn(const std::vector<Shown>& shown, const QString& sign, double carried = 10000) {
        jet::Database& db = gLocalConnection->database();
        db.execute(u"DELETE FROM T_帳面表示データ"_qs);
        for (const Shown& r : shown)
            db.execute(
                u"INSERT INTO T_帳面表示データ (行タイプ, 日付, ID, 順番, 借方金額, 貸方金額, 主科目の順番) "
                u"VALUES (%1, #%2#, %3, %4, %5, %6, 121)"_qs.arg(r.type)
                    .arg(r.date.toString(u"yyyy/MM/dd"_qs))
                    .arg(r.id)
                    .arg(r.order)
                    .arg(r.debit)
                    .arg(r.credit));
        goldco.execute(u"UPDATE T_主科目 SET 貸借区分 = '%1' WHERE 主科目ID = 4"_qs.arg(sign));
        reload();
        帳面入力の帳面 l;
        l.部門の順番 = 1;
        l.主科目の順番 = 121;
        l.開始日 = vb::Variant::date(QDate(2024, 4, 1));
        l.繰越残高 = carried;
        return open(l);
    }
    static std::vector<Shown> example() {
        return {{0, QDate(2024, 4, 5), 1, 1, 3000, 0},
                {0, QDate(2024, 4, 6), 2, 1, 0, 1000},
                {0, QDate(2024, 4, 7), 3, 1, 500, 0}};
    }
    std::vector<double> balances(frm帳面入力& s) {
        std::vector<double> found;
        for (int n = 1; n <= rows(s)->recordCount(); ++n) found.push_back(valueOf(s, n, u"残高"_qs));
        return found;
    }
    // Presses the command button by keys: focus on it, Enter.
    void command(frm帳面入力& s, int index) {
        s.ControlCmdButton1(index)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        enter();
    }
    // 行追加 on the second row, then day 1 and counter account 500: the cursor stands in the new line's
    // first amount.
    void newLineOnTheSecondRow(frm帳面入力& s) {
        press(Qt::Key_Down);
        command(s, 3);
        ASSERT_TRUE(focusOn(s, 11));
        enter();
        type(u"1"_qs);
        enter();
        type(u"500"_qs);
        enter();
    }
};

// 繰越残高 10,000 with debit 3,000, credit 1,000, debit 500: the four signs, an empty one and an
// unknown one. The screen's first pass writes 繰越残高 into every row for the last two.
TEST_F(LedgerEntryRows, RunningBalanceBySign) {
    const struct {
        const char16_t* sign;
        std::vector<double> expected;
    } cases[] = {
        {u"借+", {13000, 12000, 12500}}, {u"貸-", {13000, 12000, 12500}}, {u"貸+", {7000, 8000, 7500}},
        {u"借-", {7000, 8000, 7500}},    {u"", {10000, 10000, 10000}},    {u"借", {10000, 10000, 10000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.sign).toStdString());
        frm帳面入力* s = openOn(example(), QString::fromUtf16(c.sign));
        ASSERT_TRUE(s);
        EXPECT_EQ(balances(*s), c.expected);
        s->unload();
    }
}

// With an empty sign the class leaves the balances as they are: a row inserted gets none.
TEST_F(LedgerEntryRows, AnEmptySignLeavesTheBalancesToTheClass) {
    frm帳面入力* s = openOn(example(), {});
    ASSERT_TRUE(s);
    command(*s, 3);
    EXPECT_EQ(balances(*s), (std::vector<double>{-0.5, 10000, 10000, 10000}));
}

// Under 借方税処理 1 each side's tax counts; other rows move by their amounts alone.
TEST_F(LedgerEntryRows, TaxEnteredByHandCountsInTheBalance) {
    frm帳面入力* s = openOn(example(), u"借+"_qs);
    ASSERT_TRUE(s);
    auto r = rows(*s);
    r->moveFirst();
    r->setValue(u"借方税処理"_qs, 1);
    r->setValue(u"借方税金額"_qs, 300);
    r->update();
    r->moveNext();
    r->setValue(u"借方税処理"_qs, 1);
    r->setValue(u"貸方税金額"_qs, 100);
    r->update();
    r->moveNext();
    r->setValue(u"借方税処理"_qs, 3);
    r->setValue(u"借方税金額"_qs, 50);
    r->update();
    s->business()->残高計算(vb::Currency(10000), u"借+"_qs, true);
    EXPECT_EQ(balances(*s), (std::vector<double>{13300, 12200, 12700}));
}

// Only journal lines (行タイプ 0) are copied, numbered by date and slip ID; they are loaded lines.
TEST_F(LedgerEntryRows, WorkTableHoldsTheJournalLinesInOrder) {
    frm帳面入力* s = openOn({{0, QDate(2024, 5, 1), 9, 1, 100, 0},
                             {1, QDate(2024, 4, 30), 0, 1, 999, 0},
                             {0, QDate(2024, 4, 10), 12, 1, 200, 0},
                             {0, QDate(2024, 4, 10), 3, 2, 300, 0},
                             {2, QDate(2024, 5, 31), 0, 1, 999, 0}},
                            u"借+"_qs, 0);
    ASSERT_TRUE(s);
    ASSERT_EQ(rows(*s)->recordCount(), 3);
    EXPECT_EQ(valueOf(*s, 1, u"ID"_qs), 3);
    EXPECT_EQ(valueOf(*s, 2, u"ID"_qs), 12);
    EXPECT_EQ(valueOf(*s, 3, u"ID"_qs), 9);
    EXPECT_EQ(valueOf(*s, 3, u"既存データ"_qs), 1);
    EXPECT_EQ(balances(*s), (std::vector<double>{300, 500, 600}));
}

// An empty ledger opens with one undated new row holding the balance brought forward; deleting
// the only row empties the table.
TEST_F(LedgerEntryRows, EmptyLedgerOpensWithOneUndatedRow) {
    frm帳面入力* s = openOn({}, u"借+"_qs, 4321);
    ASSERT_TRUE(s);
    ASSERT_EQ(rows(*s)->recordCount(), 1);
    EXPECT_EQ(valueOf(*s, 1, u"既存データ"_qs), 2);
    EXPECT_EQ(valueOf(*s, 1, u"借方入力金額"_qs), 0);
    EXPECT_EQ(valueOf(*s, 1, u"日付"_qs), -0.5);
    EXPECT_EQ(valueOf(*s, 1, u"残高"_qs), 4321);
    EXPECT_TRUE(focusOn(*s, 11));
    screenshot::save(*s, u"ledger_entry_empty"_qs);
    command(*s, 1);
    EXPECT_EQ(rows(*s)->recordCount(), 0);
    EXPECT_TRUE(prompts().empty());
}

// 行挿入 takes the nearest dated row's date above (above the first row: that row's date), the
// balances follow 行挿入, an amount left and 行削除; a loaded line cannot be deleted.
TEST_F(LedgerEntryRows, InsertDeleteAndAmountsKeepTheBalance) {
    frm帳面入力* s = openOn(example(), u"借+"_qs);
    ASSERT_TRUE(s);
    press(Qt::Key_Down);
    command(*s, 3);
    ASSERT_EQ(rows(*s)->recordCount(), 4);
    EXPECT_EQ(vb::CLng(rows(*s)->value(u"順番"_qs)), 2);
    EXPECT_EQ(vb::CStr(rows(*s)->value(u"日付"_qs)), u"2024/04/05"_qs);
    EXPECT_EQ(balances(*s), (std::vector<double>{13000, 13000, 12000, 12500}));
    ASSERT_TRUE(focusOn(*s, 11));
    enter();
    type(u"1"_qs);
    enter();
    type(u"500"_qs);
    enter();
    ASSERT_TRUE(focusOn(*s, 15));
    type(u"2000"_qs);
    enter();
    EXPECT_EQ(balances(*s), (std::vector<double>{13000, 15000, 14000, 14500})) << "an amount left";
    command(*s, 1);
    EXPECT_EQ(balances(*s), (std::vector<double>{13000, 12000, 12500})) << "the new row deleted";
    rows(*s)->moveFirst();
    command(*s, 1);
    EXPECT_EQ(prompts(), std::vector<QString>{u"既存データは削除できません"_qs});
    EXPECT_EQ(rows(*s)->recordCount(), 3);
    command(*s, 3);
    EXPECT_EQ(vb::CLng(rows(*s)->value(u"順番"_qs)), 1);
    EXPECT_EQ(vb::CStr(rows(*s)->value(u"日付"_qs)), u"2024/04/05"_qs);
    EXPECT_EQ(balances(*s), (std::vector<double>{10000, 13000, 12000, 12500}));
}

// An amount longer than the books hold is refused as it is typed: the box keeps 11 digits and the
// running balance takes them without a message.
TEST_F(LedgerEntryRows, AnAmountTooLongIsRefusedAsItIsTyped) {
    frm帳面入力* s = openOn(example(), u"借+"_qs);
    ASSERT_TRUE(s);
    newLineOnTheSecondRow(*s);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(focusOn(*s, 15));
    type(u"99999999999999999999"_qs);
    EXPECT_EQ(focused()->property("text").toString(), u"99,999,999,999"_qs);
    enter();
    EXPECT_TRUE(prompts().empty()) << prompts().front().toStdString();
    // 13,000 brought to the new row, then 99,999,999,999 more.
    EXPECT_EQ(balances(*s), (std::vector<double>{13000, 100000012999.0, 100000011999.0, 100000012499.0}));
}

// A description longer than its column is cut to what the column holds as it is pasted: the row holds
// the text the box shows, never its earlier description without a word.
TEST_F(LedgerEntryRows, ADescriptionTooLongIsCutToWhatItsColumnHolds) {
    frm帳面入力* s = openOn(example(), u"借+"_qs);
    ASSERT_TRUE(s);
    newLineOnTheSecondRow(*s);
    if (HasFatalFailure()) return;
    type(u"2000"_qs);
    for (int i = 0; i < 4 && !focusOn(*s, 18); ++i) enter();
    ASSERT_TRUE(focusOn(*s, 18));
    QGuiApplication::clipboard()->setText(QString(300, u'あ'));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(focused()->property("plainText").toString(), QString(255, u'あ'));
    EXPECT_EQ(vb::CStr(rows(*s)->value(u"摘要"_qs)), QString(255, u'あ'));
}

// A company that keeps cents: the balance brought forward and the balances keep them on screen.
TEST_F(LedgerEntryRows, CentsAreShown) {
    gドル表示 = true;
    CDRCTSetCol::instance().Setドル表示(true);
    frm帳面入力* s = openOn({{0, QDate(2024, 4, 5), 1, 1, 0.25, 0}}, u"借+"_qs, 10.5);
    gドル表示 = false;
    CDRCTSetCol::instance().Setドル表示(false);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Label繰越金額()->text(), u"10.50"_qs);
    EXPECT_EQ(balances(*s), (std::vector<double>{10.75}));
    EXPECT_EQ(vb::CStr(row(*s).getMember(u"残高"_qs)), u"10.75"_qs);
}

}  // namespace
