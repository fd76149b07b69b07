// The ledger-entry screen driven by keys, on the golden company and a copy without departments:
// opened as the ledger inquiry's 入力 opens it, rows walked and typed, then registered.
#include "LedgerEntryFixture.h"
#include "client/tax/消費税出力.h"
#include "tests/client/tax/TaxFixture.h"

namespace {

const QColor kRed(255, 0, 0);

class LedgerEntryKeys : public LedgerEntryScreen {
protected:
    void SetUp() override {
        LedgerEntryScreen::SetUp();
        goldco.execute(u"INSERT INTO T_摘要 (摘要番号, 摘要文) VALUES (12, '売上代金')"_qs);
        goldco.execute(
            u"INSERT INTO T_摘要登録 (主科目ID, 副科目ID, 摘要番号, Type) VALUES (67, 0, 12, 3)"_qs);
        reload();
    }
    // Types a new line from its date: department (skipped without departments), counter account,
    // sub-account (when given), debit and credit amounts, description number and description; Enter
    // then moves to the date of the next line.
    void typeLine(frm帳面入力& s, const QString& department, const QString& account, const QString& sub,
                  const QString& debit, const QString& credit, const QString& number, const QString& text) {
        ASSERT_TRUE(focusOn(s, 11));
        enter();
        if (!department.isEmpty()) {
            ASSERT_TRUE(focusOn(s, 12));
            type(department);
            enter();
        }
        ASSERT_TRUE(focusOn(s, 13));
        type(account);
        enter();
        if (!sub.isEmpty()) {
            ASSERT_TRUE(focusOn(s, 22));
            type(sub);
            enter();
        }
        ASSERT_TRUE(focusOn(s, 15)) << "the debit amount follows the account";
        if (!debit.isEmpty()) type(debit);
        enter();
        ASSERT_TRUE(focusOn(s, 16));
        if (!credit.isEmpty()) type(credit);
        enter();
        ASSERT_TRUE(focusOn(s, 17));
        if (!number.isEmpty()) type(number);
        enter();
        ASSERT_TRUE(focusOn(s, 18));
        if (!text.isEmpty()) type(row(s).MLTB摘要()->Text() + text);
    }
    // Tab from the description to 登録, Enter.
    void registerByKeys(frm帳面入力& s) {
        press(Qt::Key_Tab);
        ASSERT_EQ(focused(), s.ControlCmdButton1(0));
        enter();
    }
    // A column of the line of the slip saved last but `back`.
    vb::Variant line(const QString& column, int back = 0) {
        return goldco.scalar(
            u"SELECT %1 FROM T_仕訳伝票明細 WHERE ID = (SELECT Max(ID) - %2 FROM T_仕訳伝票)"_qs.arg(column)
                .arg(back));
    }
    vb::Variant header(const QString& column, int back = 0) {
        return goldco.scalar(
            u"SELECT %1 FROM T_仕訳伝票 WHERE ID = (SELECT Max(ID) - %2 FROM T_仕訳伝票)"_qs.arg(column).arg(
                back));
    }
    int32_t number(const QString& column, int back = 0) { return vb::CLng(dfNullToZero(line(column, back))); }
};

// 普通預金 of 本社: the three loaded lines are walked by Down from the first date (locked, with
// the red bar), Down past the last appends a row with the last date; a sale line and a
// credit-only line are typed and registered: one slip each, the ledger account on its side.
TEST_F(LedgerEntryKeys, EntersTwoLinesOnADepartmentsBankAccount) {
    bool out = false;
    frm帳面入力* s = openLedger(u"普通預金"_qs, 1);
    ASSERT_TRUE(s);
    s->Out.connect([&] { out = true; });
    EXPECT_EQ(s->Label科目名()->text(), u"本社/普通預金"_qs);
    EXPECT_TRUE(s->Label科目属性()->text().endsWith(u"借+"_qs)) << s->Label科目属性()->text().toStdString();
    EXPECT_EQ(s->Label繰越金額()->text(), u"1,000,000"_qs);
    const QImage opened = screenshot::save(*s, u"ledger_entry_bank"_qs);
    ASSERT_TRUE(focusOn(*s, 11));
    const auto r = rows(*s);
    for (int line = 1; line <= 3; ++line) {
        EXPECT_EQ(r->absolutePosition(), line);
        EXPECT_EQ(vb::CLng(r->value(u"既存データ"_qs)), 1);
        EXPECT_TRUE(row(*s).SuperTB1(1)->Locked()) << "a loaded line is locked";
        // Every loaded line shows the red bar at its left.
        const QRect bar =
            s->DataRepeater1()->recordRect(line - 1).translated(s->DataRepeater1()->mapTo(s, QPoint(0, 0)));
        EXPECT_GT(screenshot::share(opened, QRect(bar.left(), bar.top(), 10, bar.height()), kRed, 40), 0.2);
        press(Qt::Key_Down);
    }
    ASSERT_EQ(r->recordCount(), 4) << "Down past the last line appends one";
    EXPECT_EQ(vb::CLng(r->value(u"既存データ"_qs)), 2);
    EXPECT_EQ(row(*s).ControlHizuke1()->MyDate(), u"2025/02/20"_qs);
    EXPECT_FALSE(row(*s).SuperTB1(1)->Locked());
    typeLine(*s, u"1"_qs, u"500"_qs, {}, u"5000"_qs, {}, u"12"_qs, u"入金"_qs);
    enter();
    ASSERT_EQ(r->recordCount(), 5);
    EXPECT_EQ(valueOf(*s, 4, u"残高"_qs), 1225000) << "the new line's balance carries on";
    typeLine(*s, u"1"_qs, u"613"_qs, {}, {}, u"2200"_qs, {}, u"文具"_qs);
    screenshot::save(*s, u"ledger_entry_bank_typed"_qs);
    const int before = count(u"SELECT Count(*) FROM T_仕訳伝票"_qs);
    registerByKeys(*s);
    EXPECT_TRUE(prompts().empty()) << prompts().front().toStdString();
    ASSERT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票"_qs), before + 2) << "one slip per new line";
    EXPECT_TRUE(out);
    EXPECT_TRUE(!gfrm帳面入力 || !gfrm帳面入力->isLoaded()) << "the screen closes";
    // The sale: 普通預金 debited, 売上高 credited with the line's tax, 振替伝票.
    EXPECT_EQ(number(u"借方主科目ID"_qs, 1), 4);
    EXPECT_EQ(number(u"借方部門ID"_qs, 1), 1);
    EXPECT_EQ(number(u"借方入力金額"_qs, 1), 5000);
    EXPECT_EQ(number(u"借方税金額"_qs, 1), 0);
    EXPECT_EQ(number(u"貸方主科目ID"_qs, 1), 67);
    EXPECT_EQ(number(u"貸方部門ID"_qs, 1), 1);
    EXPECT_EQ(number(u"貸方入力金額"_qs, 1), 5000);
    EXPECT_EQ(number(u"貸方税金額"_qs, 1), 454);
    EXPECT_EQ(number(u"貸方税処理"_qs, 1), 3);
    EXPECT_EQ(number(u"貸方税抜金額"_qs, 1), 4546);
    EXPECT_EQ(number(u"貸方税込金額"_qs, 1), 5000);
    EXPECT_EQ(number(u"伝票タイプ"_qs, 1), 3);
    EXPECT_EQ(number(u"月度"_qs, 1), 202502);
    EXPECT_EQ(number(u"仕訳タイプ"_qs, 1), 6);
    EXPECT_EQ(number(u"借方の相手主科目ID"_qs, 1), 67);
    EXPECT_EQ(number(u"貸方の相手主科目ID"_qs, 1), 4);
    EXPECT_EQ(number(u"仕訳区切"_qs, 1), 1);
    EXPECT_EQ(vb::CStr(line(u"摘要"_qs, 1)), u"売上代金入金"_qs);
    EXPECT_EQ(vb::CStr(line(u"日付"_qs, 1)), u"2025/02/20"_qs);
    // The header: the operator logged in and the constants of a new slip.
    for (const auto& [column, value] : std::vector<std::pair<QString, int>>{{u"入力者ID"_qs, 7},
                                                                            {u"伝票タイプ"_qs, 3},
                                                                            {u"仕訳タイプ"_qs, 6},
                                                                            {u"既印刷"_qs, 2},
                                                                            {u"削除"_qs, 2},
                                                                            {u"認証"_qs, 0},
                                                                            {u"変更ロック"_qs, 2},
                                                                            {u"編集中"_qs, 2}})
        EXPECT_EQ(vb::CLng(header(column, 1)), value) << column.toStdString();
    {  // stored as whole numbers, and the template key as an empty text, not Null
        jet::Query stored = goldco.db().queryNative(
            u"SELECT typeof(既印刷) || ',' || typeof(削除) || ',' || typeof(認証) || ',' || "
            u"typeof(変更ロック) || ',' || typeof(編集中) || ',' || quote(定時仕訳IDTuki) "
            u"FROM T_仕訳伝票 WHERE ID = (SELECT Max(ID) - 1 FROM T_仕訳伝票)"_qs);
        ASSERT_TRUE(stored.next());
        EXPECT_EQ(vb::CStr(stored.value(0)).toStdString(), "integer,integer,integer,integer,integer,''");
    }
    // The credit-only line is saved too: 消耗品費 debited with its tax, 普通預金 credited.
    EXPECT_EQ(number(u"借方主科目ID"_qs), 87);
    EXPECT_EQ(number(u"借方入力金額"_qs), 2200);
    EXPECT_EQ(number(u"借方税金額"_qs), 200);
    EXPECT_EQ(number(u"貸方主科目ID"_qs), 4);
    EXPECT_EQ(number(u"貸方入力金額"_qs), 2200);
    EXPECT_EQ(vb::CStr(line(u"摘要"_qs)), u"文具"_qs);
}

// A line whose counter account is the ledger's own account would debit and credit it alike: it is
// refused by its number, and nothing is registered.
TEST_F(LedgerEntryKeys, TheLedgersOwnAccountIsRefusedAsTheCounterAccount) {
    frm帳面入力* s = openLedger(u"普通預金"_qs, 1);
    ASSERT_TRUE(s);
    ASSERT_TRUE(focusOn(*s, 11));
    for (int line = 1; line <= 3; ++line) press(Qt::Key_Down);
    ASSERT_EQ(rows(*s)->recordCount(), 4);
    typeLine(*s, u"1"_qs, u"121"_qs, {}, u"5000"_qs, {}, {}, u"振替"_qs);
    const int before = count(u"SELECT Count(*) FROM T_仕訳伝票"_qs);
    registerByKeys(*s);
    ASSERT_FALSE(prompts().empty());
    EXPECT_EQ(prompts().front(), u"4行目の相手科目が帳面の科目と同じです。 4行目"_qs);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票"_qs), before);
    EXPECT_TRUE(s->isLoaded()) << "the screen stays open for the line to be mended";
}

// 現金 of 東店 in cash-book mode: its one loaded line is the 諸口 line; a debit line becomes an
// 入金伝票 and a credit line an 出金伝票; a counter account with sub-accounts takes its code.
TEST_F(LedgerEntryKeys, CashBookLinesBecomeReceiptsAndPayments) {
    frm帳面入力* s = openLedger(u"現金"_qs, 3, 0, true);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Label科目名()->text(), u"東店/現金"_qs);
    ASSERT_EQ(rows(*s)->recordCount(), 1);
    EXPECT_EQ(row(*s).Text1(4)->text(), u"諸口"_qs);
    EXPECT_EQ(valueOf(*s, 1, u"残高"_qs), 56000);
    press(Qt::Key_Down);
    ASSERT_EQ(rows(*s)->recordCount(), 2);
    typeLine(*s, u"3"_qs, u"131"_qs, u"1"_qs, u"3000"_qs, {}, {}, u"回収"_qs);
    enter();
    typeLine(*s, u"3"_qs, u"613"_qs, {}, {}, u"1100"_qs, {}, {});
    registerByKeys(*s);
    EXPECT_TRUE(prompts().empty()) << prompts().front().toStdString();
    EXPECT_EQ(vb::CLng(header(u"伝票タイプ"_qs, 1)), 1);
    EXPECT_EQ(number(u"伝票タイプ"_qs, 1), 1);
    EXPECT_EQ(number(u"借方主科目ID"_qs, 1), 1);
    EXPECT_EQ(number(u"借方部門ID"_qs, 1), 2);
    EXPECT_EQ(number(u"貸方主科目ID"_qs, 1), 8);
    EXPECT_EQ(number(u"貸方副科目ID"_qs, 1), 1);
    EXPECT_EQ(number(u"貸方部門ID"_qs, 1), 2);
    EXPECT_EQ(vb::CStr(line(u"日付"_qs, 1)), u"2024/08/10"_qs);
    EXPECT_EQ(number(u"月度"_qs, 1), 202408);
    EXPECT_EQ(vb::CLng(header(u"伝票タイプ"_qs)), 2);
    EXPECT_EQ(number(u"貸方主科目ID"_qs), 1);
    EXPECT_EQ(number(u"借方主科目ID"_qs), 87);
    EXPECT_EQ(number(u"借方税金額"_qs), 100);
}

// The sub-account 甲商事 of 売掛金 in 東店: the header names all three; the saved line carries the
// ledger's sub-account on its side.
TEST_F(LedgerEntryKeys, SubAccountLedgerSavesItsSubAccount) {
    frm帳面入力* s = openLedger(u"売掛金"_qs, 3, 1);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Label科目名()->text(), u"東店/売掛金/甲商事"_qs);
    EXPECT_EQ(s->Label繰越金額()->text(), u"30,000"_qs);
    ASSERT_EQ(rows(*s)->recordCount(), 2);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_EQ(rows(*s)->recordCount(), 3);
    typeLine(*s, u"1"_qs, u"121"_qs, {}, {}, u"20000"_qs, {}, {});
    registerByKeys(*s);
    EXPECT_TRUE(prompts().empty()) << prompts().front().toStdString();
    EXPECT_EQ(number(u"貸方主科目ID"_qs), 8);
    EXPECT_EQ(number(u"貸方副科目ID"_qs), 1);
    EXPECT_EQ(number(u"貸方部門ID"_qs), 2);
    EXPECT_EQ(number(u"借方主科目ID"_qs), 4);
    EXPECT_EQ(number(u"借方部門ID"_qs), 1);
    EXPECT_EQ(number(u"借方副科目ID"_qs), 0);
    EXPECT_EQ(number(u"貸方入力金額"_qs), 20000);
}

// Without departments: the header starts with the account, the rows have no department field, and
// the saved slip has none.
TEST_F(LedgerEntryKeys, WithoutDepartmentsNoDepartmentIsAskedOrSaved) {
    withoutDepartments();
    frm帳面入力* s = openLedger(u"普通預金"_qs, 0);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Label科目名()->text(), u"普通預金"_qs);
    ASSERT_EQ(rows(*s)->recordCount(), 3);
    for (int i = 0; i < 3; ++i) press(Qt::Key_Down);
    typeLine(*s, {}, u"500"_qs, {}, u"1100"_qs, {}, {}, u"現金売上"_qs);
    screenshot::save(*s, u"ledger_entry_without_departments"_qs);
    registerByKeys(*s);
    EXPECT_TRUE(prompts().empty()) << prompts().front().toStdString();
    EXPECT_EQ(number(u"借方部門ID"_qs), 0);
    EXPECT_EQ(number(u"貸方部門ID"_qs), 0);
    EXPECT_EQ(number(u"貸方主科目ID"_qs), 67);
    EXPECT_EQ(number(u"貸方税金額"_qs), 100);
}

// The counter account takes the tax category of the side it stands on: 売上高 credited for an
// amount in the ledger's debit column (課税売上), debited for one in its credit column (売上返還).
// The return over the two lines' months then counts, by hand at 7.8 % of the net amounts:
// 課税標準額 220,000 / 1.1 = 200,000 with 15,600 of tax; the return of 11,000 is 10,000 net, 780.
TEST_F(LedgerEntryKeys, CounterAccountTakesTheTaxCategoryOfItsSide) {
    frm帳面入力* s = openLedger(u"普通預金"_qs, 1);
    ASSERT_TRUE(s);
    for (int i = 0; i < 3; ++i) press(Qt::Key_Down);
    typeLine(*s, u"1"_qs, u"500"_qs, {}, u"220000"_qs, {}, {}, u"売上"_qs);
    enter();
    typeLine(*s, u"1"_qs, u"500"_qs, {}, {}, u"11000"_qs, {}, u"返品"_qs);
    registerByKeys(*s);
    EXPECT_TRUE(prompts().empty()) << prompts().front().toStdString();
    EXPECT_EQ(number(u"貸方主科目ID"_qs, 1), 67);
    EXPECT_EQ(number(u"貸方税区分ID"_qs, 1), 7) << "課税売上";
    EXPECT_EQ(number(u"貸方税率"_qs, 1), 10);
    EXPECT_EQ(number(u"貸方税金額"_qs, 1), 20000);
    EXPECT_EQ(number(u"借方税区分ID"_qs, 1), 1) << "the bank side keeps its own category";
    EXPECT_EQ(number(u"借方主科目ID"_qs), 67);
    EXPECT_EQ(number(u"借方税区分ID"_qs), 8) << "売上返還";
    EXPECT_EQ(number(u"借方税金額"_qs), 1000);

    QTemporaryDir dir;
    const auto work = openWorkTables(dir);
    FakeTaxScreen screen(goldco.db(), *work, QDate(2025, 2, 1), QDate(2025, 3, 31), 控除設定{2, 2});
    消費税計算 tax(screen);
    ASSERT_EQ(tax.sf消費税計算書(), QString());
    EXPECT_EQ(tax.totals().課税標準額合計.toDouble(), 200000);
    EXPECT_EQ(tax.totals().消費税額合計.toDouble(), 15600);
    EXPECT_EQ(tax.totals().返還等対価に係る税額.toDouble(), 780);
}

}  // namespace
