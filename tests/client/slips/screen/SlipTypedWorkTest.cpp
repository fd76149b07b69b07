#include <QClipboard>

#include "Proxy/IProxy.h"
#include "SlipScreenFixture.h"
#include "rows/DR仕訳明細部門別.h"
#include "rows/TextCell.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/repeater/DataRepeater.h"

namespace {

using SlipTypedWork = SlipScreen;

// A line is left out of the save only when nothing was typed into it: a line with amounts, or with a
// description, but no account is refused with its line's message, and nothing is stored.
TEST_F(SlipTypedWork, ALineWithoutAccountsButTypedIntoIsRefused) {
    const struct {
        const char* name;
        std::vector<const char16_t*> secondLine;
        const char16_t* message;
    } cases[] = {
        {"amounts on two codes that are no account",
         {u"9998", u"500", u"9999", u"500"},
         u"2 行目の借方金額が不正です"},
        {"two codes that are no account", {u"9998", u"", u"9999", u""}, u"2 行目の貸借の科目が空です"},
        {"a description only", {u"", u"", u"", u"", u"", u"メモ"}, u"2 行目の貸借の科目が空です"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frm仕訳伝票* s = newSlip(3);
        ASSERT_TRUE(s);
        enter({u"613", u"1000", u"100", u"1000", u"", u"文房具"});
        enter(c.secondLine);
        services.messages.clear();
        fkey(6);
        EXPECT_EQ(lastPrompt(), QString::fromUtf16(c.message));
        EXPECT_EQ(s->Form状態(), 3);
        EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票"_qs), 0);
        EXPECT_EQ(s->business().ProxyHS->rstSub(0)->recordCount(), 2) << "the typed line stays on screen";
        fkey(7);
        s->unload();
    }
}

// Lines nobody typed into are still left out: the slip saves with its one filled line.
TEST_F(SlipTypedWork, ALineNobodyTypedIntoIsLeftOut) {
    frm仕訳伝票* s = newSlip(3);
    ASSERT_TRUE(s);
    enter({u"613", u"1000", u"100", u"1000", u"", u"文房具"});
    fkey(6);
    EXPECT_EQ(lastPrompt(), QString());
    EXPECT_EQ(s->Form状態(), 1);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票明細"_qs), 1);
}

// A line marked deleted by an operator without the administrator's right weighs in neither the totals
// shown nor the save's balance: both count the same lines, the marked line's amounts left out.
TEST_F(SlipTypedWork, AMarkedLineIsLeftOutOfTheTotalsAndOfTheBalance) {
    const struct {
        const char* name;
        int debit[3], credit[3];  // the lines' amounts, 87 消耗品費 against 4 普通預金 (0: no account)
        const char16_t *debitTotal, *creditTotal;  // with line 1 marked: lines 2 and 3 summed by hand
        bool saves;
    } cases[] = {
        {"each line balanced", {1000, 2000, 600}, {1000, 2000, 600}, u"2,600", u"2,600", true},
        {"the marked line held the debit", {3600, 0, 0}, {0, 1800, 1800}, u"0", u"3,600", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        file.execute(u"DELETE FROM T_仕訳伝票明細"_qs);
        file.execute(u"DELETE FROM T_仕訳伝票"_qs);
        file.execute(
            u"INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 入力者ID, 削除, 変更ロック, 編集中) "
            "VALUES (1, 3, 8, #2019/05/01#, 1, 2, 2, 2)"_qs);
        for (int n = 0; n < 3; ++n)
            file.execute(
                u"INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 伝票タイプ, 仕訳タイプ, 削除, 借方主科目ID, "
                "借方入力金額, 借方税区分ID, 借方税処理, 借方端数計算, 貸方主科目ID, 貸方入力金額, "
                "貸方税区分ID, "
                "貸方税処理, 貸方端数計算) VALUES (1, %1, #2019/05/01#, 3, 8, 2, %2, %3, 1, 3, 1, %4, %5, 1, "
                "3, "
                "1)"_qs.arg(n + 1)
                    .arg(c.debit[n] ? u"87"_qs : u"Null"_qs)
                    .arg(c.debit[n])
                    .arg(c.credit[n] ? u"4"_qs : u"Null"_qs)
                    .arg(c.credit[n]));
        frm仕訳伝票* s = open(3, op(1, 0));
        ASSERT_TRUE(s);
        fkey(5);
        ASSERT_EQ(s->Form状態(), 2);
        s->DataRepeater1()->focusRow();
        fkey(10, Qt::ShiftModifier);
        ASSERT_EQ(vb::CStr(s->business().ProxyHS->rstSub(0)->value(u"削除"_qs)), u"1"_qs);
        EXPECT_EQ(s->txt借方合計()->text(), QString::fromUtf16(c.debitTotal));
        EXPECT_EQ(s->txt貸方合計()->text(), QString::fromUtf16(c.creditTotal));
        screenshot::save(*s, u"slip_line_marked_"_qs + QString::fromLatin1(c.name).replace(u' ', u'_'));
        services.messages.clear();
        fkey(6);
        if (c.saves) {
            EXPECT_EQ(lastPrompt(), QString());
            EXPECT_EQ(s->Form状態(), 1);
            EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票明細 WHERE 削除 = 1 AND 順番 = 1"_qs), 1);
        } else {
            EXPECT_EQ(lastPrompt(), u"貸借金額が不正です"_qs);
            EXPECT_EQ(s->Form状態(), 2);
            fkey(7);
        }
        s->unload();
    }
}

// 入力者 shows the slip's operator when the slip is shown, and again after an edit is cancelled by 中止,
// with or without changes made, also for a slip saved in this window.
TEST_F(SlipTypedWork, TheOperatorStaysShownAfterCancel) {
    file.execute(u"INSERT INTO T_社員 (ID, 順番, 氏名) VALUES (1, 1, '管理者')"_qs);
    frm仕訳伝票* s = newSlip(3);
    ASSERT_TRUE(s);
    auto* shown = s->findChild<forms::TextBox*>(u"txt入力者"_qs);
    ASSERT_TRUE(shown);
    enter({u"613", u"1000", u"100", u"1000", u"", u"文房具"});
    fkey(6);
    ASSERT_EQ(s->Form状態(), 1) << lastPrompt().toStdString();
    EXPECT_EQ(shown->text(), u"管理者"_qs);
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change ? "after a change" : "unchanged");
        fkey(5);
        ASSERT_EQ(s->Form状態(), 2);
        if (change) {
            s->ControlHizuke1()->setFocus();
            type(u"15"_qs);
        }
        services.answers = {forms::answer::Yes, forms::answer::Yes};
        fkey(7);
        ASSERT_EQ(s->Form状態(), 1) << lastPrompt().toStdString();
        EXPECT_EQ(shown->text(), u"管理者"_qs);
        screenshot::save(*s, change ? u"slip_cancelled_after_change"_qs : u"slip_cancelled"_qs);
    }
    fkey(1);  // to the slip before: none, the same one stays
    EXPECT_EQ(shown->text(), u"管理者"_qs);
}

// An amount longer than the line can hold is refused as it is typed: the box keeps 11 digits, their tax
// and the totals come out right (figures worked by hand) and the slip saves without a message.
TEST_F(SlipTypedWork, AnAmountTooLongIsRefusedAsItIsTyped) {
    frm仕訳伝票* s = newSlip(3);
    ASSERT_TRUE(s);
    enter({u"613"});
    type(u"99999999999999999999"_qs);
    EXPECT_EQ(QApplication::focusWidget()->property("text").toString(), u"99,999,999,999"_qs);
    press(Qt::Key_Return);
    enter({u"100", u"99999999999999999999", u"", u"大口"});
    screenshot::save(*s, u"slip_amount_at_its_limit"_qs);
    EXPECT_TRUE(services.messages.empty()) << lastPrompt().toStdString();
    EXPECT_EQ(s->txt借方合計()->text(), u"99,999,999,999"_qs);
    EXPECT_EQ(s->txt貸方合計()->text(), u"99,999,999,999"_qs);
    fkey(6);
    EXPECT_EQ(lastPrompt(), QString());
    ASSERT_EQ(s->Form状態(), 1);
    // 課税売上対応仕入 at 8 %, tax included, cut: 99,999,999,999 × 8 / 108 = 7,407,407,407.33…
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票明細 WHERE 借方入力金額 = 99999999999 AND 借方税金額 = "
                    u"7407407407 AND 貸方入力金額 = 99999999999"_qs),
              1);
}

// A description longer than its column is cut to what the column holds as it is pasted or typed: the
// save stores the text the box shows, never the line's earlier description without a word.
TEST_F(SlipTypedWork, ADescriptionTooLongIsCutToWhatItsColumnHolds) {
    frm仕訳伝票* s = newSlip(3);
    ASSERT_TRUE(s);
    enter({u"613", u"1000", u"100", u"1000", u""});
    type(u"文房具"_qs);
    QWidget* box = QApplication::focusWidget();
    ASSERT_TRUE(box);
    QGuiApplication::clipboard()->setText(QString(300, u'あ'));
    press(Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, 'x');
    EXPECT_EQ(box->property("plainText").toString(), u"文房具"_qs + QString(252, u'あ'));
    fkey(6);
    EXPECT_EQ(lastPrompt(), QString());
    ASSERT_EQ(s->Form状態(), 1);
    EXPECT_EQ(vb::CStr(scalar(u"SELECT 摘要 FROM T_仕訳伝票明細"_qs)), u"文房具"_qs + QString(252, u'あ'));
}

// A tax category's name wider than its cell shows its start and "…", and the whole name is the cell's
// tip; a name that fits shows whole, without a tip. Lines drawn beside the live one look the same.
TEST_F(SlipTypedWork, ATaxCategoryNameTooWideShowsThatItGoesOn) {
    file.execute(
        u"INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 入力者ID, 削除, 変更ロック, 編集中) "
        "VALUES (1, 3, 8, #2019/05/01#, 1, 2, 2, 2)"_qs);
    for (int n = 1; n <= 2; ++n)
        file.execute(
            u"INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 伝票タイプ, 仕訳タイプ, 削除, 借方主科目ID, "
            u"借方入力金額, "
            "借方税区分ID, 借方税率, 借方税処理, 借方端数計算, 貸方主科目ID, 貸方入力金額, 貸方税区分ID, "
            "貸方税処理, "
            "貸方端数計算) VALUES (1, %1, #2019/05/01#, 3, 8, 2, 87, 1080, 15, 8, 3, 1, 4, 1080, 1, 3, 1)"_qs
                .arg(n));
    frm仕訳伝票* s = open(3);
    ASSERT_TRUE(s);
    auto& row = *static_cast<DR仕訳明細部門別*>(s->DataRepeater1()->repeatedControl());
    TextCell* category = nullptr;
    TextCell* counterCategory = nullptr;
    for (forms::TextBox* box : row.findChildren<forms::TextBox*>()) {
        auto* cell = dynamic_cast<TextCell*>(box);
        if (!cell) continue;
        if (cell->text() == u"課税売上対応仕入(旧税)") category = cell;
        if (cell->text() == u"対象外") counterCategory = cell;
    }
    ASSERT_TRUE(category);
    ASSERT_TRUE(counterCategory);
    EXPECT_TRUE(category->shownText().endsWith(u'…')) << category->shownText().toStdString();
    EXPECT_TRUE(u"課税売上対応仕入(旧税)"_qs.startsWith(category->shownText().chopped(1)));
    EXPECT_EQ(category->toolTip(), u"課税売上対応仕入(旧税)"_qs);
    EXPECT_EQ(counterCategory->shownText(), u"対象外"_qs);
    EXPECT_EQ(counterCategory->toolTip(), QString());
    screenshot::save(*s->DataRepeater1(), u"slip_long_tax_category"_qs);
}

}  // namespace

namespace {

// A line's tax rate is the one its account or tax category gives: the rate cell takes no typing, and
// the tax of the amount typed after a try follows that rate without a message (the 8 % of the slip's
// date, 税込自動, 切り捨て: 1,080 holds 80).
TEST_F(SlipTypedWork, TheTaxRateCellTakesNoTypingAndTheTaxFollowsItsRate) {
    const struct {
        const char* name;
        int code, rate, amount, tax;  // the side's account code box, rate cell, amount and tax boxes
    } sides[] = {{"debit", 1, 7, 3, 4}, {"credit", 6, 15, 8, 9}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.name);
        frm仕訳伝票* s = newSlip(3);
        ASSERT_TRUE(s);
        auto& row = *static_cast<DR仕訳明細部門別*>(s->DataRepeater1()->repeatedControl());
        auto clickInto = [](QWidget* w) {
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
            QApplication::processEvents();
        };
        clickInto(row.SuperTB1(side.code)->Text1());
        enter({u"613"});
        ASSERT_EQ(row.Text1(side.rate)->text(), u"8"_qs);
        clickInto(row.Text1(side.rate));
        QTest::keyClicks(QApplication::focusWidget(), u"y5"_qs);
        EXPECT_EQ(row.Text1(side.rate)->text(), u"8"_qs);
        services.messages.clear();
        clickInto(row.SuperTB1(side.amount)->Text1());
        enter({u"1080"});
        EXPECT_TRUE(services.messages.empty()) << lastPrompt().toStdString();
        EXPECT_EQ(row.SuperTB1(side.tax)->Text(), u"80"_qs);
        screenshot::save(*s->DataRepeater1(), u"slip_rate_typed_"_qs + QString::fromLatin1(side.name));
        fkey(7);
        s->unload();
    }
}

}  // namespace

namespace {

// The cells that show what a line's codes give (the names, the 付箋 and 事業区分 marks) are no place
// to type: what is typed there is neither stored with the slip nor written into the lists the names
// come from.
TEST_F(SlipTypedWork, TextTypedIntoTheNameAndMarkCellsIsNotStored) {
    frm仕訳伝票* s = newSlip(3);
    ASSERT_TRUE(s);
    enter({u"613", u"1000", u"100", u"1000"});
    auto& row = *static_cast<DR仕訳明細部門別*>(s->DataRepeater1()->repeatedControl());
    const QString debitName = row.Text1(4)->text();
    const QString creditName = row.Text1(12)->text();
    ASSERT_FALSE(debitName.isEmpty());
    for (int cell : {1, 2, 3, 4, 5, 11, 12, 13, 19, 20}) {
        SCOPED_TRACE(cell);
        QWidget* w = row.Text1(cell);
        if (!w->isVisible()) continue;
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        QApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), u"ZZ"_qs);
    }
    ASSERT_EQ(row.Text1(4)->text(), debitName + u"ZZ"_qs) << "the cell takes typing";
    screenshot::save(*s->DataRepeater1(), u"slip_name_cells_typed"_qs);
    fkey(6);
    EXPECT_EQ(lastPrompt(), QString());
    ASSERT_EQ(s->Form状態(), 1);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_主科目 WHERE 主科目名 LIKE '%ZZ%'"_qs), 0);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_副科目 WHERE 副科目名 LIKE '%ZZ%'"_qs), 0);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_部門 WHERE 名 LIKE '%ZZ%'"_qs), 0);
    EXPECT_EQ(
        count(u"SELECT Count(*) FROM T_仕訳伝票明細 WHERE 借方入力金額 = 1000 AND 貸方入力金額 = 1000 "_qs),
        1);
    // No mark chosen, the company's 事業区分 on both sides, the accounts of the codes typed.
    const QString trade = vb::CStr(scalar(u"SELECT 事業区分 FROM T_会社情報"_qs));
    const QString accounts = vb::CStr(scalar(
        u"SELECT a.主科目ID & ':' & b.主科目ID FROM T_主科目 AS a, T_主科目 AS b WHERE a.主科目の順番 = 613 "
        u"AND b.主科目の順番 = 100"_qs));
    EXPECT_EQ(vb::CStr(scalar(u"SELECT Nz(付箋, 'Null') & ':' & Nz(借方事業区分, 'Null') & ':' & "
                              u"Nz(貸方事業区分, 'Null') & ':' & 借方主科目ID & ':' & 貸方主科目ID FROM "
                              u"T_仕訳伝票明細"_qs)),
              u"0:%1:%1:%2"_qs.arg(trade, accounts));
    s->unload();
    frm仕訳伝票* again = open(3);
    ASSERT_TRUE(again);
    auto& shown = *static_cast<DR仕訳明細部門別*>(again->DataRepeater1()->repeatedControl());
    EXPECT_EQ(shown.Text1(4)->text(), debitName);
    EXPECT_EQ(shown.Text1(12)->text(), creditName);
}

}  // namespace
