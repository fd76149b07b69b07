/*
 * Drives the hosted ledger line by keys, mouse and property writes and checks what it shows,
 * stores and asks of its host. Nearly every test calls open, prepares the line through setMember
 * or typeInto, clears events or messages, triggers one action and compares. Whether a value is
 * typed or written by name matters: typing computes the tax and zeroes the other side, a bound
 * amount does not. Pop-ups are served by timers that must be started before the action that opens
 * them. The last test needs no row and checks the calculator's answer on a bare box.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QMenu>
#include <QTimer>

#include "LedgerEntryRow.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/pallumo/MultiLineTB.h"
#include "controls/supertb/SuperTB.h"
#include "rows/CalculatorField.h"
#include "rows/frm電卓.h"
#include "rows/settings/CDRCTSetCol.h"
#include "rows/settings/MDRCTKaimo定数.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"

using namespace Qt::StringLiterals;

namespace {

using LedgerLine = LedgerEntryRow;

// ---- Tax while typing ----------------------------------------------------------------------------

TEST_F(LedgerLine, TaxWhileTyping) {
    // The three expected columns are for rounding 1, 2 and 3. 1,000 with tax included at 8 % holds
    // 1000 × 8 / 108 = 74.07, so 74, 74 and 75. 1,234 without tax at 8 % gives 98.72, so 98, 99
    // and 99. 5 gives 0.4, which just rounding up turns into 1.
    const struct {
        const char16_t* amount;
        const char16_t* treatment;  // 借方税処理: 2 税別自動, 3 税込自動
        const char16_t* rate;
        const char16_t* down;
        const char16_t* half;
        const char16_t* up;
    } cases[] = {
        {u"1000", u"3", u"8", u"74", u"74", u"75"}, {u"1080", u"3", u"8", u"80", u"80", u"80"},
        {u"1234", u"2", u"8", u"98", u"99", u"99"}, {u"1234", u"3", u"10", u"112", u"112", u"113"},
        {u"5", u"2", u"8", u"", u"", u"1"},  // a tax of 0 shows empty
    };
    for (const auto& c : cases) {
        for (const char16_t* rounding : {u"1", u"2", u"3"}) {
            // A fresh line for each rounding, so no amount or tax of the previous pass is left in
            // the boxes.
            open({.departments = false}, {{}});
            row().setMember(u"借方税率"_qs, vb::Variant(QString::fromUtf16(c.rate)));
            row().setMember(u"借方税処理"_qs, vb::Variant(QString::fromUtf16(c.treatment)));
            row().setMember(u"借方端数計算"_qs, vb::Variant(QString::fromUtf16(rounding)));
            row().setMember(u"借方税区分名"_qs, vb::Variant(u"課税仕入"_qs));
            // Puts 300 on the credit side, so that its fall to 0 can be seen when the debit amount
            // is typed.
            row().setMember(u"貸方入力金額"_qs, vb::Variant(u"300"_qs));
            // Rounding 2 goes through the credit boxes 8 and 9, roundings 1 and 3 through the
            // debit boxes 3 and 4. Both sides read the same 借方 settings.
            const bool debit = rounding[0] != u'2';  // the credit side too, from the same settings
            typeInto(debit ? 3 : 8, QString::fromUtf16(c.amount));
            const char16_t* expected = rounding[0] == u'1' ? c.down : rounding[0] == u'2' ? c.half : c.up;
            EXPECT_EQ(text(debit ? 4 : 9), QString::fromUtf16(expected))
                << QString::fromUtf16(c.amount).toStdString() << " "
                << QString::fromUtf16(rounding).toStdString();
            // The other side is zeroed, its tax with it.
            EXPECT_EQ(vb::Val(text(debit ? 8 : 3)), 0);
            // The zeroed side's tax box is empty, while the record below holds "0" for its amount.
            EXPECT_EQ(text(debit ? 9 : 4), QString());
            EXPECT_EQ(field(debit ? u"貸方入力金額"_qs : u"借方入力金額"_qs), u"0"_qs);
        }
    }
}

TEST_F(LedgerLine, TaxRulesBesideTheComputation) {
    // One line is kept through the whole test, so each step starts from the settings and the tax
    // the step before it left. The taxes 77 and 55 are planted to tell a tax that was kept from
    // one that was emptied.
    open({.departments = false}, {{}});
    auto set = [this](const char16_t* name, const char16_t* value) {
        row().setMember(QString::fromUtf16(name), vb::Variant(QString::fromUtf16(value)));
    };
    set(u"借方税率", u"8");
    set(u"借方税処理", u"3");
    set(u"借方端数計算", u"1");
    set(u"借方税区分名", u"課税仕入");
    set(u"借方入力金額", u"1080");  // bound: nothing is taxed
    EXPECT_EQ(text(4), QString());
    set(u"借方税処理", u"1");
    set(u"借方税金額", u"77");
    typeInto(3, u"2000"_qs);  // 税別入力: the typed tax stays
    EXPECT_EQ(text(4), u"77"_qs);
    set(u"借方税処理", u"3");
    set(u"借方税区分名", u"対象外");
    // 対象外 wins over the treatment and the rate: the 77 left from the step above is emptied, not
    // kept.
    typeInto(3, u"1080"_qs);
    EXPECT_EQ(text(4), QString());
    set(u"借方税区分名", u"課税仕入");
    set(u"借方税率", u"");
    set(u"借方税金額", u"55");
    // An empty rate counts as no tax and empties the 55, unlike the rate "x" below, which keeps
    // it.
    typeInto(3, u"1080"_qs);
    EXPECT_EQ(text(4), QString());
    set(u"借方税率", u"x");  // a rate that is no number: a message, the tax kept
    set(u"借方税金額", u"55");
    typeInto(3, u"5"_qs);
    EXPECT_EQ(text(4), u"55"_qs);
    // Exactly one message for the whole test: the empty rate before it raised none.
    EXPECT_EQ(messages.size(), 1) << messages.join(u"|"_qs).toStdString();
    EXPECT_TRUE(messages.value(0).startsWith(u"借方消費税計算"_qs)) << messages.value(0).toStdString();
}

TEST_F(LedgerLine, TaxReadsTheAmountsValue) {
    // Two decimals are typed as such; the tax is computed on 12.50, not on 1250.
    open({.departments = false, .dollars = true}, {{}});
    // 10 % on top, rounded up. 12.50 gives 1.25, which goes up to the whole unit 2 and is shown as
    // 2.00; 1250 would have given 125.00.
    row().setMember(u"借方税率"_qs, vb::Variant(u"10"_qs));
    row().setMember(u"借方税処理"_qs, vb::Variant(u"2"_qs));
    row().setMember(u"借方端数計算"_qs, vb::Variant(u"3"_qs));
    typeInto(3, u"12.50"_qs);
    EXPECT_EQ(text(3), u"12.50"_qs);
    EXPECT_EQ(text(4), u"2.00"_qs);
    // A stored minus amount keeps its sign in the tax.
    row().SuperTB1(3)->MainasuOK(true);
    // -1100 at 10 % is exactly -110, so the rounding mode plays no part and the sign is what is
    // tested.
    typeInto(3, u"-1100"_qs);
    EXPECT_EQ(text(4), u"-110.00"_qs);
}

// The counter account stands on the other side of the ledger's column: credited for a debit amount,
// debited for a credit amount; the line takes the account's tax category of that side and is taxed
// again (仕入高 and its sub-account 仕入A have 対象外, ID 0, on their credit side). A category chosen
// from the list, or brought by the record, stays.
TEST_F(LedgerLine, TheCounterAccountTakesTheCategoryOfItsSide) {
    open({.departments = false}, {{}});
    // With no amount on either side the account's own category 31 is taken.
    typeInto(1, u"5"_qs);
    EXPECT_EQ(holder(4), u"31"_qs);
    // A debit amount credits the account, so its credit category 0 replaces 31 and the tax
    // disappears. The credit amount typed further down brings 31 back.
    typeInto(3, u"1100"_qs);
    EXPECT_EQ(holder(4), u"0"_qs);
    EXPECT_EQ(cell(6), u"対象外"_qs);
    EXPECT_EQ(text(4), QString());
    EXPECT_EQ(field(u"借方税区分ID"_qs), u"0"_qs);
    typeInto(8, u"1100"_qs);
    EXPECT_EQ(holder(4), u"31"_qs);
    EXPECT_EQ(cell(6), u"課税仕入"_qs);
    EXPECT_EQ(cell(7), u"10"_qs);   // the rate in force on the line's date
    EXPECT_EQ(text(9), u"100"_qs);  // 1,100 税込 at 10 %, 切捨
    // The sub-account's credit side, with the main account's amount already in the debit column.
    typeInto(3, u"2000"_qs);
    // The sub-account is typed while 2,000 stands in the debit column, so its credit category 0 is
    // taken at once; its own category 32 follows with the credit amount.
    typeInto(2, u"1"_qs);
    EXPECT_EQ(holder(3), u"9001"_qs);
    EXPECT_EQ(holder(4), u"0"_qs);
    typeInto(8, u"1000"_qs);
    EXPECT_EQ(holder(4), u"32"_qs);
    EXPECT_EQ(text(9), u"100"_qs);  // 税別自動 at 10 %

    // Chosen by hand: the list's 課税仕入10 stays when the amount changes columns.
    open({.departments = false}, {{}});
    typeInto(1, u"5"_qs);
    row().sfSetFocus(vb::Variant(-14));
    // Index 1 is the second category of the list, ID 32.
    row().Combo1(3)->setListIndex(1);
    // The list has to be closed first: Return on the closed list is what writes the choice and
    // leaves it.
    row().Combo1(3)->hidePopup();
    press(Qt::Key_Return);
    EXPECT_EQ(holder(4), u"32"_qs);
    typeInto(3, u"1100"_qs);
    EXPECT_EQ(holder(4), u"32"_qs);
    EXPECT_EQ(text(4), u"100"_qs);  // 1,100 税込 at 10 %

    // A record's own category, none of the account's: it stays.
    open({.departments = false}, {{.mainAccount = u"5"}});
    // 35 is neither the account's own 31 nor its credit side's 0, so the row cannot take it for a
    // value the account brought, and the typed amount leaves it alone.
    row().setMember(u"借方税区分ID"_qs, vb::Variant(u"35"_qs));
    typeInto(3, u"1100"_qs);
    EXPECT_EQ(holder(4), u"35"_qs);
}

// ---- Relay --------------------------------------------------------------------------------------

TEST_F(LedgerLine, RelayRaisesOnlyItsExactWordsAndTheSidesTotals) {
    open({}, {{}});
    CEvent帳面入力& relay = *row().Event処理クラス実体();
    // The first three raise nothing: wrong case, a trailing space and an empty word. The "+" asks
    // for a copy with field 0 and no account, since no box sent it.
    const QString words[] = {u"movenext"_qs,   u"MoveNext "_qs,  QString(),
                             u"上に行移動"_qs, u"下に行移動"_qs, u"+"_qs};
    for (const QString& word : words) relay.FireControlCange(word);
    EXPECT_EQ(events, QStringList({u"上に行移動"_qs, u"下に行移動"_qs, u"上からコピー 0/"_qs}));
    events.clear();
    relay.Event合計計算実行(u"借方"_qs, u"1"_qs, u"2"_qs, u"税別入力"_qs);
    relay.Event合計計算実行(u"貸方"_qs, u"3"_qs, u"4"_qs, QString());
    // An empty side is reported as the credit side.
    relay.Event合計計算実行(QString(), u"5"_qs, u"6"_qs, QString());
    EXPECT_EQ(events, QStringList({u"借方合計 1/2/税別入力"_qs, u"貸方合計 3/4/"_qs, u"貸方合計 5/6/"_qs}));
}

TEST_F(LedgerLine, LeavingAnAmountAsksForTotalsAndTheBalanceTwice) {
    // The second of two lines is current, which makes the line number in the balance event 2 and
    // not the 1 of a first line.
    open({.departments = false}, {{}, {}}, 2);
    row().setMember(u"借方税処理名"_qs, vb::Variant(u"税別自動"_qs));
    typeInto(8, u"500"_qs);
    // Typing may raise events of its own; dropping them leaves those caused by leaving the box.
    events.clear();
    box(10)->setFocus();
    EXPECT_EQ(events, QStringList({u"貸方合計 500//税別自動"_qs, u"残高計算 2"_qs, u"残高計算 2"_qs}));
    events.clear();
    typeInto(3, u"700"_qs);
    outside->setFocus();
    // No rate was set, so the tax between the two slashes is empty. The size of 3 below stands for
    // the total and the two balance requests.
    EXPECT_EQ(events.value(0), u"借方合計 700//税別自動"_qs);
    EXPECT_EQ(events.size(), 3);
}

TEST_F(LedgerLine, SpaceInAListAsksForTheSearch) {
    // typed goes in by keys and is looked up, so department 1 becomes ID 101 and account 5 becomes
    // ID 501. written sets a property directly, which allows an ID the lists do not contain: 40000
    // lies above the 16-bit limit of 32767.
    const struct {
        const char* name;
        bool departments;
        std::vector<std::pair<int, const char16_t*>> typed;
        std::vector<std::pair<const char16_t*, const char16_t*>> written;
        int list;
        const char16_t* event;
    } cases[] = {
        {"department", true, {}, {}, 0, u"部門検索 借方"},
        {"account without department", true, {}, {}, 1, u"主科目検索 借方/0"},
        {"account", true, {{0, u"1"}}, {}, 1, u"主科目検索 借方/101"},
        {"32-bit department ID", true, {}, {{u"借方部門ID", u"40000"}}, 1, u"主科目検索 借方/40000"},
        {"sub-account", false, {{1, u"5"}}, {}, 2, u"副科目検索 借方/0/501"},
    };
    for (const auto& c : cases) {
        open({.departments = c.departments}, {{}});
        for (const auto& [index, code] : c.typed) typeInto(index, QString::fromUtf16(code));
        for (const auto& [name, value] : c.written)
            row().setMember(QString::fromUtf16(name), vb::Variant(QString::fromUtf16(value)));
        // The focus moves before events are cleared, so nothing raised by leaving the earlier box
        // counts.
        box(c.list)->setFocus();
        events.clear();
        press(Qt::Key_Space);  // opens the list, dropped down
        forms::ComboBox* list = row().Combo1(c.list);
        EXPECT_TRUE(list->isVisible()) << c.name;
        // While the list is dropped down, the focus may be on its popup view instead of the combo
        // box itself.
        EXPECT_TRUE(hasFocus(list) || focused() == list->view()) << c.name;
        list->hidePopup();
        // The first Space opened the list; this one reaches the closed list, which still has the
        // focus, and asks for the search.
        press(Qt::Key_Space);
        EXPECT_EQ(events.join(u","_qs).toStdString(), QString::fromUtf16(c.event).toStdString()) << c.name;
    }
}

TEST_F(LedgerLine, PlusAsksForTheNearestEarlierValue) {
    // The account box sends no account with its request, while the sub-account box sends the 5
    // typed before. The amount boxes 3 and 8 ask for nothing and stay empty. An empty answer
    // leaves the 5 in place, and an answer for box 10 is added behind the description: 前の and 代金
    // give 前の代金.
    const struct {
        int box;
        const char16_t* answer;
        const char16_t* event;  // "" none
        const char16_t* text;   // the box's text afterwards (the description for 10)
    } cases[] = {
        {0, u"2", u"上からコピー 0/", u"2"},
        {1, u"7", u"上からコピー 1/", u"7"},
        {2, u"1", u"上からコピー 2/5", u"1"},
        {10, u"代金", u"上からコピー 10/", u"前の代金"},
        {3, u"9", u"", u""},
        {8, u"9", u"", u""},
        {1, u"", u"上からコピー 1/", u"5"},
    };
    for (const auto& c : cases) {
        open({}, {{.description = u"前の"}});
        typeInto(0, u"1"_qs);
        typeInto(1, u"5"_qs);
        // Set after the typing and before the "+", since the relay handler returns it within the
        // key press.
        copyAnswer = QString::fromUtf16(c.answer);
        box(c.box)->setFocus();
        events.clear();
        QTest::keyClick(box(c.box), '+');
        // value(0) gives an empty string when no event came, which matches the "" of the amount
        // boxes.
        EXPECT_EQ(events.value(0), QString::fromUtf16(c.event)) << c.box;
        const QString shown = c.box == 10 ? row().MLTB摘要()->Text() : text(c.box);
        EXPECT_EQ(shown, QString::fromUtf16(c.text)) << c.box;
    }
}

TEST_F(LedgerLine, ADescriptionNumberLeftWithTextIsLookedUpAndEmptied) {
    open({.departments = false}, {{.description = u"x"}});
    // The number stays in box 10 until the box is left; Return leaves it and starts the lookup.
    // The host answers 12 by calling sfSet摘要文, which adds the text behind the x.
    typeInto(10, u"12"_qs);
    events.clear();
    press(Qt::Key_Return);
    EXPECT_EQ(events.value(0), u"摘要番号 12"_qs);
    EXPECT_EQ(text(10), QString());
    EXPECT_EQ(row().MLTB摘要()->Text(), u"x売上代金"_qs);
    EXPECT_EQ(field(u"摘要"_qs), u"x売上代金"_qs);
    typeInto(10, u"99"_qs);  // registered nowhere: only emptied
    outside->setFocus();
    EXPECT_EQ(text(10), QString());
    EXPECT_EQ(row().MLTB摘要()->Text(), u"x売上代金"_qs);
    box(10)->setFocus();
    events.clear();
    press(Qt::Key_Space);
    // Neither an account nor a sub-account was entered, so all four parts are empty and three
    // slashes remain.
    EXPECT_EQ(events.value(0), u"摘要選択 ///"_qs);
}

// Presses the calculator keys by mouse once it is up.
void pressCalculator(const QString& keys, int tries = 50) {
    // The key press that opens the calculator may not return until it closes, so the clicks have
    // to come from a timer started beforehand. A calculator that is not visible yet is looked for
    // again every 10 ms, and after 50 further tries the search ends without a click.
    QTimer::singleShot(10, [keys, tries] {
        frm電卓* calc = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = dynamic_cast<frm電卓*>(w); c && c->isVisible()) calc = c;
        if (!calc) {
            if (tries > 0) pressCalculator(keys, tries - 1);
            return;
        }
        for (const QChar k : keys) {
            forms::CommandButton* button = nullptr;
            if (k.isDigit()) button = calc->Number(k.digitValue());
            // The position in this string is the operator's index: / is 0, + is 1, X is 2, - is 3
            // and = is 4. Digits, the point and C are not in it and give -1.
            const int op = QStringLiteral("/+X-=").indexOf(k);
            if (op >= 0) button = calc->Operator(op);
            if (k == u'.') button = calc->Decimal();
            if (k == u'C') button = calc->Cancel();
            if (button) QTest::mouseClick(button, Qt::LeftButton);
        }
        // Closes a calculator that the keys left open, so that the waiting test can go on.
        if (calc->isVisible()) calc->close();
    });
}

TEST_F(LedgerLine, TheCalculatorsAnswerCountsAsTyped) {
    // 1000 + 80 gives 1,080, which holds 1080 × 8 / 108 = 80 of tax. 10 / 4 is 2.5 and 5 - 8 is
    // -3: both are refused, the 300 stays and a message appears. 5 holds 0.37, rounded down to 0
    // and shown empty.
    const struct {
        const char* name;
        bool doubleClick;
        const char16_t* keys;
        const char16_t* amount;
        const char16_t* tax;
        bool message;
    } cases[] = {
        {"Space, =", false, u"C1000+80=", u"1,080", u"80", false},
        {"double click (mend: taxed too)", true, u"C1000+80=", u"1,080", u"80", false},
        {"a fraction the box cannot hold", false, u"C10/4=", u"300", u"", true},
        {"a sign the box refuses", false, u"C5-8=", u"300", u"", true},
        {"a whole number shown with its point", false, u"C5=", u"5", u"", false},
    };
    for (const auto& c : cases) {
        open({.departments = false}, {{}});
        row().setMember(u"借方税率"_qs, vb::Variant(u"8"_qs));
        row().setMember(u"借方税処理"_qs, vb::Variant(u"3"_qs));
        row().setMember(u"借方端数計算"_qs, vb::Variant(u"1"_qs));
        // A written amount is not taxed, so the tax box is still empty when an answer is refused.
        // The 400 on the other side shows whether an accepted answer zeroes it.
        row().setMember(u"借方入力金額"_qs, vb::Variant(u"300"_qs));
        row().setMember(u"貸方入力金額"_qs, vb::Variant(u"400"_qs));
        messages.clear();
        box(3)->setFocus();
        // Must come before the click or key below, which opens the calculator.
        pressCalculator(QString::fromUtf16(c.keys));
        if (c.doubleClick)
            QTest::mouseDClick(box(3), Qt::LeftButton);
        else
            press(Qt::Key_Space);
        // Compares the inner edit's own text, which has the thousands comma, as in 1,080.
        EXPECT_EQ(box(3)->text(), QString::fromUtf16(c.amount)) << c.name;
        EXPECT_EQ(text(4), QString::fromUtf16(c.tax)) << c.name;
        EXPECT_EQ(messages.size(), c.message ? 1 : 0) << c.name;
        if (!c.message) {
            EXPECT_EQ(field(u"貸方入力金額"_qs), u"0"_qs) << c.name;
        }
    }
}

// ---- Display ---------------------------------------------------------------------------------

TEST_F(LedgerLine, DerivedDisplay) {
    open({}, {{}});
    auto set = [this](const char16_t* name, const char16_t* value) {
        row().setMember(QString::fromUtf16(name), vb::Variant(QString::fromUtf16(value)));
    };
    // The notes 1, 3 and 5 all show the red star, 3 and 5 the blue one too, and an empty note
    // shows neither. The empty case stands last because the check after the loop expects its
    // holder to read 0.
    const struct {
        const char16_t* note;
        const char16_t* red;
        const char16_t* blue;
    } notes[] = {{u"1", u"★", u""}, {u"3", u"★", u"★"}, {u"5", u"★", u"★"}, {u"", u"", u""}};
    for (const auto& n : notes) {
        set(u"付箋", n.note);
        EXPECT_EQ(cell(1), QString::fromUtf16(n.red)) << QString::fromUtf16(n.note).toStdString();
        EXPECT_EQ(cell(2), QString::fromUtf16(n.blue)) << QString::fromUtf16(n.note).toStdString();
    }
    EXPECT_EQ(holder(0), u"0"_qs);
    set(u"借方事業区分", u"2");
    EXPECT_EQ(cell(19), u"卸"_qs);
    set(u"借方事業区分", u"7");
    // 7 has no short name and changes nothing: the 卸 of kind 2 is still shown. Kind 0 empties the
    // cell.
    EXPECT_EQ(cell(19), u"卸"_qs);
    set(u"借方事業区分", u"0");
    EXPECT_EQ(cell(19), QString());
    set(u"借方税処理", u"3");
    // Cells 10 and 18 appear with treatment 3; treatment 2 hides cell 10 again.
    EXPECT_FALSE(row().Text1(10)->isHidden());
    EXPECT_FALSE(row().Text1(18)->isHidden());
    set(u"借方税処理", u"2");
    EXPECT_TRUE(row().Text1(10)->isHidden());
    set(u"借方税区分ID", u"");
    EXPECT_EQ(holder(4), u"0"_qs);
    // The date: the start date while empty, a zero date changes nothing.
    row().ControlHizuke1()->Set白紙();
    // Compares date serials, so the type and the text form of the value do not matter.
    EXPECT_EQ(row().日付().asDateSerial(), vb::Variant::date(QDate(2024, 4, 1)).asDateSerial());
    row().日付(vb::Variant(u"2024/07/07"_qs));
    row().日付(vb::Variant::date(0.0));
    row().日付(vb::Variant(u"x"_qs));
    // The zero date and the text "x" were both ignored, so the last valid date remains.
    EXPECT_EQ(row().ControlHizuke1()->MyDate(), u"2024/07/07"_qs);
}

TEST_F(LedgerLine, ALoadedLineIsLockedWholeAndMarked) {
    // 既存データ "1" makes the first line a stored one; the second keeps the default "2" and stays open
    // for entry. One repeater shows both, so the lock has to follow the record.
    open({}, {{.existing = u"1", .mainAccount = u"5"}, {}});
    EXPECT_FALSE(row().Shape1()->isHidden());
    for (int i : {0, 1, 2, 3, 4, 8, 9, 10}) EXPECT_TRUE(row().SuperTB1(i)->Locked()) << i;
    EXPECT_TRUE(row().ControlHizuke1()->Locked());
    EXPECT_TRUE(row().Combo1(3)->locked());
    savePng(u"DR帳面入力_既存"_qs);
    row().sfSetFocus(vb::Variant(-14));  // focuses the name, opens nothing
    EXPECT_EQ(focused(), row().Text1(6));
    EXPECT_TRUE(row().Combo1(3)->isHidden());
    rs->moveNext();
    // Lets pending events run after the move, before the unlocked state is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(row().Shape1()->isHidden());
    for (int i : {0, 1, 2, 3, 4, 8, 9, 10}) EXPECT_FALSE(row().SuperTB1(i)->Locked()) << i;
    EXPECT_FALSE(row().ControlHizuke1()->Locked());
    EXPECT_FALSE(row().MLTB摘要()->Locked());
}

// Chooses an item of the sticky-note menu once it is up.
void chooseNote(const QString& caption, int tries = 50) {
    // Works like pressCalculator: the menu holds up the click that opens it, so the choice is
    // timed beforehand. The popup is closed in any case, even when no entry carries the caption,
    // because the click would otherwise wait on.
    QTimer::singleShot(10, [caption, tries] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) {
            if (tries > 0) chooseNote(caption, tries - 1);
            return;
        }
        if (auto* notes = popup->findChild<QMenu*>(u"mnu付箋"_qs))
            for (QAction* a : notes->actions())
                if (a->text() == caption) a->trigger();
        popup->close();
    });
}

TEST_F(LedgerLine, TheStickyNoteMenuIsInertWhileTheRowIsLocked) {
    open({}, {{}});
    // Scheduled before the right click, since the click opens the menu. The stored numbers are 3
    // for both colours and 2 for blue.
    chooseNote(u"赤と青"_qs);
    QTest::mouseClick(box(3), Qt::RightButton);
    EXPECT_EQ(holder(0), u"3"_qs);
    EXPECT_EQ(field(u"付箋"_qs), u"3"_qs);
    // The right click must not leave the box disabled once the menu is gone.
    EXPECT_TRUE(row().SuperTB1(3)->isEnabled());
    chooseNote(u"青"_qs);
    QTest::mouseClick(row().Text1(4), Qt::RightButton);
    EXPECT_EQ(holder(0), u"2"_qs);
    row().sfLocked(true);
    EXPECT_FALSE(row().Text1(4)->isReadOnly() == false);  // text boxes keep their own state
    chooseNote(u"赤"_qs);
    QTest::mouseClick(row().Text1(4), Qt::RightButton);
    // The blue note 2 is still there: the 赤 chosen on the locked row had no effect.
    EXPECT_EQ(holder(0), u"2"_qs);
}

// ---- Public methods ----------------------------------------------------------------------------

TEST_F(LedgerLine, FocusByNumber) {
    // The tags are the row's own numbers and not box indexes: 12 is the department box 0, 13 the
    // account box 1 and 22 the sub-account box 2. A company without departments has no box for 12,
    // and the focus stays where it was.
    const struct {
        bool departments;
        double tag;
        int part;  // SuperTB1 index, 11 date, 18 description, -14 the tax-category list, -1 unchanged
    } cases[] = {{true, 11, 11}, {true, 12, 0}, {false, 12, -1}, {true, 13, 1},
                 {true, 18, 18}, {true, 22, 2}, {true, -14, -14}};
    for (const auto& c : cases) {
        open({.departments = c.departments}, {{}});
        // Gives the category list something to select: ID 32 is its second entry, hence the index
        // 1 checked below.
        row().setMember(u"借方税区分ID"_qs, vb::Variant(u"32"_qs));
        // Takes the focus out of the row, so that -1, unchanged, can be told from a part that
        // already had it.
        outside->setFocus();
        EXPECT_EQ(row().sfSetFocus(vb::Variant(c.tag)), QString());
        QWidget* expected = c.part == 11    ? static_cast<QWidget*>(row().ControlHizuke1())
                            : c.part == 18  ? static_cast<QWidget*>(row().MLTB摘要())
                            : c.part == -14 ? static_cast<QWidget*>(row().Combo1(3))
                            : c.part == -1  ? static_cast<QWidget*>(outside)
                                            : static_cast<QWidget*>(row().SuperTB1(c.part));
        // A list drops down: its drop-down part holds the focus.
        const bool listFocused = c.part == -14 && focused() == row().Combo1(3)->view();
        EXPECT_TRUE(hasFocus(expected) || listFocused)
            << c.tag << " " << focused()->metaObject()->className();
        if (c.part == -14) {
            EXPECT_EQ(row().Combo1(3)->listIndex(), 1);
            // Closes the dropped-down list before the next case builds a new repeater.
            row().Combo1(3)->hidePopup();
        }
    }
}

TEST_F(LedgerLine, BlankingAndTheHostsWrites) {
    open({}, {{.mainAccount = u"5", .debit = u"1000", .description = u"xyz"}});
    // The department set here outlives the blanking: box 0 shows 3 afterwards, while the other
    // boxes are emptied.
    row().設定部門順番(3);
    row().Combo1(4)->setListIndex(1);
    EXPECT_EQ(row().sfSet白紙(), QString());
    EXPECT_EQ(text(0), u"3"_qs);
    for (int i : {1, 2, 3, 4, 8, 9, 10}) EXPECT_EQ(text(i), QString()) << i;
    EXPECT_EQ(row().MLTB摘要()->Text(), QString());
    EXPECT_EQ(row().Combo1(4)->listIndex(), -1);
    EXPECT_EQ(row().ControlHizuke1()->MyDate(), QString());
    row().MLTB摘要()->Text(u"xyz"_qs);
    EXPECT_EQ(row().sfSet摘要文(u"abc"_qs), QString());
    // The host's text goes behind the existing one, and the focus moves to the description.
    EXPECT_EQ(row().MLTB摘要()->Text(), u"xyzabc"_qs);
    EXPECT_TRUE(hasFocus(row().MLTB摘要()));
    // Written by name as the host does; the code is looked up as if typed.
    vb::Variant order(int32_t(1));
    // Called by name with an argument list, the department order first and then the side. Order 1
    // is looked up and gives the name 本社.
    forms::Control::Args args{order, vb::Variant(u"借方"_qs)};
    row().callMember(u"sfSet部門の順番"_qs, args);
    EXPECT_EQ(cell(3), u"本社"_qs);
    EXPECT_TRUE(hasFocus(row().SuperTB1(0)));
    // 40000 is above 32767, and no sub-account has this code; it is shown all the same.
    EXPECT_EQ(row().sfSet副科目のコード(40000, u"借方"_qs), QString());  // no 16-bit limit
    EXPECT_EQ(text(2), u"40000"_qs);
    // The setter answers with a text when it refuses: the side 貸方 is not accepted here, 借方 is.
    EXPECT_NE(row().sfSet主科目の順番(5, u"貸方"_qs), QString());
    EXPECT_EQ(row().sfSet主科目の順番(5, u"借方"_qs), QString());
    EXPECT_EQ(cell(4), u"仕入高"_qs);
}

TEST_F(LedgerLine, SlipTypeOneLocksTheAccountAndTheDebitAmountOnly) {
    open({}, {{}});
    row().伝票タイプ(1);
    // Both states are checked because they are separate: the account and the debit amount are
    // locked and disabled, the boxes in the next loop neither.
    for (int i : {1, 3}) {
        EXPECT_TRUE(row().SuperTB1(i)->Locked()) << i;
        EXPECT_FALSE(row().SuperTB1(i)->Enabled()) << i;
    }
    for (int i : {0, 2, 8, 10}) {
        EXPECT_TRUE(row().SuperTB1(i)->Enabled()) << i;
        EXPECT_FALSE(row().SuperTB1(i)->Locked()) << i;
    }
}

// ---- Layout --------------------------------------------------------------------------------------

TEST_F(LedgerLine, LayoutByCompany) {
    struct Place {
        int box;  // SuperTB1 index; 100 + i for Text1(i); 200 the description
        float left, width;
    };
    // Two shifts that add up. Without departments the account boxes move left by 720, from 3795 to
    // 3075, and the names grow wider. A tax-exempt company loses the tax columns, so the amounts
    // and the description move left by 1560: 7395 becomes 5835, and the description grows from
    // 1455 to 3015, keeping its right end at 11010.
    const struct {
        const char* name;
        Company company;
        std::vector<Place> places;
    } cases[] = {
        {"design",
         {},
         {{0, 3075, 735},
          {1, 3795, 495},
          {2, 3795, 495},
          {104, 4275, 1575},
          {3, 7395, 1095},
          {8, 8475, 1095},
          {200, 9555, 1455}}},
        {"no departments",
         {.departments = false},
         {{1, 3075, 495}, {2, 3075, 495}, {104, 3560, 2310}, {105, 3560, 2310}}},
        {"tax-exempt",
         {.exempt = true},
         {{3, 5835, 1095}, {8, 6915, 1095}, {10, 7995, 495}, {200, 7995, 3015}}},
        {"both",
         {.departments = false, .exempt = true},
         {{1, 3075, 495}, {3, 5835, 1095}, {200, 7995, 3015}}},
    };
    for (const auto& c : cases) {
        open(c.company, {{.mainAccount = u"5", .debit = u"1234567", .description = u"仕入代金の支払"},
                         {.date = u"2024/12/28"}});
        EXPECT_TRUE(messages.isEmpty()) << c.name << messages.join(u"|"_qs).toStdString();
        for (const Place& p : c.places) {
            QWidget* part = p.box == 200   ? static_cast<QWidget*>(row().MLTB摘要())
                            : p.box >= 100 ? static_cast<QWidget*>(row().Text1(p.box - 100))
                                           : static_cast<QWidget*>(row().SuperTB1(p.box));
            EXPECT_EQ(row().placement(part).left(), p.left) << c.name << " " << p.box;
            EXPECT_EQ(row().placement(part).width(), p.width) << c.name << " " << p.box;
        }
        // Without departments the box is hidden and has no tag either.
        EXPECT_EQ(row().SuperTB1(0)->tag().isEmpty(), !c.company.departments) << c.name;
        EXPECT_EQ(row().SuperTB1(0)->isHidden(), !c.company.departments) << c.name;
        // The category, rate and treatment cells and the two tax boxes are hidden just when the
        // company is exempt.
        for (int i : {6, 7, 8, 9}) EXPECT_EQ(row().Text1(i)->isHidden(), c.company.exempt) << c.name << i;
        for (int i : {4, 9}) EXPECT_EQ(row().SuperTB1(i)->isHidden(), c.company.exempt) << c.name << i;
        // The date is read whole: its last digit stands inside the control.
        const auto [first, last] = inkColumns(row().ControlHizuke1());
        EXPECT_GT(first, 0) << c.name;
        // Each of the four layouts gets its own picture name; the last one is DR帳面入力_部門なし_免税.
        QString png = u"DR帳面入力"_qs;
        if (!c.company.departments) png += u"_部門なし"_qs;
        if (c.company.exempt) png += u"_免税"_qs;
        // The department comes before the account, because choosing a department empties the
        // account.
        if (c.company.departments) typeInto(0, u"1"_qs);
        typeInto(1, u"5"_qs);
        typeInto(2, u"1"_qs);
        // Written after the accounts, which bring a treatment of their own and would replace this
        // one.
        row().setMember(u"借方税処理"_qs, vb::Variant(u"3"_qs));
        row().setMember(u"付箋"_qs, vb::Variant(u"3"_qs));
        row().setMember(u"残高"_qs, vb::Variant(u"-12,345,678"_qs));
        typeInto(3, u"1234567"_qs);
        savePng(png);
        // The amount stands at the right of its box, whole.
        const auto [amountFirst, amountLast] = inkColumns(row().SuperTB1(3));
        // Ink starting at the very edge would mean that the first digits are cut off; the end of
        // the number must lie within 8 pixels of the right edge.
        EXPECT_GT(amountFirst, 2) << c.name;
        EXPECT_GE(amountLast, row().SuperTB1(3)->width() - 8) << c.name;
    }
}

}  // namespace

namespace {

// ---- Lists --------------------------------------------------------------------------------------

TEST_F(LedgerLine, AChoiceFromAListIsWrittenWhenTheListIsLeft) {
    open({.departments = false}, {{.date = u"2019/09/30"}});
    typeInto(1, u"5"_qs);
    // Written, not typed, so no tax exists until the category chosen from the list has it
    // computed.
    row().setMember(u"借方入力金額"_qs, vb::Variant(u"1100"_qs));
    // The tax category: Enter on the closed list writes it and goes to the debit amount.
    row().sfSetFocus(vb::Variant(-14));
    forms::ComboBox* categories = row().Combo1(3);
    EXPECT_EQ(categories->listIndex(), 0);  // the line's category 31
    categories->setListIndex(1);
    categories->hidePopup();
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), box(3));
    EXPECT_TRUE(categories->isHidden());
    EXPECT_EQ(cell(6), u"課税仕入10"_qs);
    EXPECT_EQ(holder(4), u"32"_qs);
    EXPECT_EQ(cell(7), u"8"_qs);   // the rate in force on 2019/09/30
    EXPECT_EQ(text(4), u"81"_qs);  // 1,100 税込 8 % rounded down, the tax refreshed
    // 税処理: Left on the closed list writes it and goes to the main account.
    row().sfSetFocus(vb::Variant(-23));
    forms::ComboBox* treatments = row().Combo1(4);
    // Index 1 is 税別自動, stored as 2. The tax now comes on top: 1,100 at 8 % is 88 instead of the 81
    // contained in it.
    treatments->setListIndex(1);
    treatments->hidePopup();
    press(Qt::Key_Left);
    EXPECT_EQ(focused(), box(1));
    EXPECT_EQ(cell(8), u"税別自動"_qs);
    EXPECT_EQ(holder(5), u"2"_qs);
    EXPECT_EQ(text(4), u"88"_qs);
    EXPECT_EQ(field(u"借方税処理"_qs), u"2"_qs);
}

TEST_F(LedgerLine, AMainAccountChosenFromItsListMovesOnAsRight) {
    open({.departments = false}, {{}});
    box(1)->setFocus();
    press(Qt::Key_Space);
    forms::ComboBox* list = row().Combo1(1);
    ASSERT_EQ(list->listCount(), 5);
    // The items stand in the order of the account list, so index 2 is the third account, 7.
    EXPECT_EQ(list->itemText(2), u"7 支払手数料"_qs);
    list->setListIndex(2);
    list->hidePopup();
    press(Qt::Key_Return);
    EXPECT_EQ(text(1), u"7"_qs);
    EXPECT_EQ(cell(4), u"支払手数料"_qs);
    // Account 7 has no sub-accounts, and the focus lands on the debit amount, past box 2.
    EXPECT_EQ(focused(), box(3));
    // Only the sub-accounts of the line's account are listed.
    typeInto(1, u"5"_qs);
    box(2)->setFocus();
    EXPECT_EQ(row().Combo1(2)->listCount(), 1);
    // The item's number is account and sub-account joined, 5 and 0001, the same digits as the key
    // 00050001.
    EXPECT_EQ(row().Combo1(2)->itemData(0), 50001);
}

TEST_F(LedgerLine, TheMainListHoldsTheLineDepartmentsAccountsOfTheListHandedOver) {
    open({}, {{}});
    typeInto(0, u"1"_qs);
    // Leaving for the department box and coming back enters the account box anew, which is when
    // its list is brought up to date.
    auto listed = [&] {
        box(0)->setFocus();
        box(1)->setFocus();
        QStringList shown;
        for (int i = 0; i < row().Combo1(1)->listCount(); ++i)
            shown << row().Combo1(1)->itemText(i) + u'=' + QString::number(row().Combo1(1)->itemData(i));
        return shown;
    };
    EXPECT_EQ(listed(), QStringList({u"5 仕入高=10005"_qs, u"6 null科目=10006"_qs, u"7 支払手数料=10007"_qs,
                                     u"8 旧仕入=10008"_qs, u"9 過去仕入=10009"_qs}));
    // A new list of the same length: the second and fourth accounts move to department 2, one renamed.
    auto moved = std::make_shared<vb::Collection>();
    int n = 0;
    // Changes copies and puts them into a new collection. Element 15 is the department and 3 the
    // display text; n counts from 1, so accounts 6 and 8 move and account 7 is renamed. The length
    // stays five, so a check of the length alone would miss the change.
    for (const vb::Variant& entry : *gDRCol主科目) {
        vb::Variant copy = entry;
        if (++n % 2 == 0) copy(15) = 2;
        if (n == 3) copy(3) = u"7 手数料"_qs;
        moved->add(copy, QString::number(n));
    }
    gDRCol主科目 = moved;
    EXPECT_EQ(listed(), QStringList({u"5 仕入高=10005"_qs, u"7 手数料=10007"_qs, u"9 過去仕入=10009"_qs}));
    typeInto(0, u"2"_qs);
    // The item number is department × 10000 + order: 2 and 6 give 20006, although the entry still
    // carries 10006 in element 17.
    EXPECT_EQ(listed(), QStringList({u"6 null科目=20006"_qs, u"8 旧仕入=20008"_qs}));
}

TEST_F(LedgerLine, TheMainListOfTheSameDepartmentIsKeptWithItsFirstEntrySelected) {
    open({}, {{}});
    typeInto(0, u"1"_qs);
    forms::ComboBox* list = row().Combo1(1);
    auto listed = [&] {
        box(0)->setFocus();
        box(1)->setFocus();
        QStringList shown;
        for (int i = 0; i < list->listCount(); ++i)
            shown << list->itemText(i) + u'=' + QString::number(list->itemData(i));
        return shown;
    };
    const QStringList first = listed();
    ASSERT_EQ(first.size(), 5);
    // A selection other than the first, to show that entering the box again returns it to index 0
    // while the items stay.
    list->setListIndex(3);
    EXPECT_EQ(listed(), first);
    EXPECT_EQ(list->listIndex(), 0);
    // A list changed from outside is made again.
    list->removeListItem(4);
    EXPECT_EQ(listed(), first);
    typeInto(0, u"2"_qs);
    // No account belongs to department 2 here, so the list differs; going back to 1 must bring the
    // first one back.
    EXPECT_NE(listed(), first);
    typeInto(0, u"1"_qs);
    EXPECT_EQ(listed(), first);
}

TEST_F(LedgerLine, TheSameDepartmentChosenAgainEmptiesTheAccount) {
    open({}, {{}});
    typeInto(0, u"1"_qs);
    typeInto(1, u"5"_qs);
    ASSERT_EQ(cell(4), u"仕入高"_qs);
    box(0)->setFocus();
    press(Qt::Key_Space);
    forms::ComboBox* list = row().Combo1(0);
    EXPECT_EQ(list->listIndex(), 0);
    list->hidePopup();
    // Return confirms department 1 although it is already the line's own. The choice still counts
    // as a new one and clears the account and its name.
    press(Qt::Key_Return);
    EXPECT_EQ(text(0), u"1"_qs);
    EXPECT_EQ(text(1), QString());
    EXPECT_EQ(cell(4), QString());
}

TEST_F(LedgerLine, LockingAndFocusPreparation) {
    open({}, {{}});
    row().sfSuperTBLocked();
    for (int i : {0, 1, 3, 9}) EXPECT_TRUE(row().SuperTB1(i)->Locked()) << i;
    // Undoes the lock of sfSuperTBLocked, though that was set through another method.
    row().sfLocked(false);
    for (int i : {0, 1, 3, 9}) EXPECT_FALSE(row().SuperTB1(i)->Locked()) << i;
    EXPECT_TRUE(row().MLTB摘要()->Locked() == false);
    // Each of these calls must answer with an empty text, even though no field has been entered
    // and there is nothing to undo.
    EXPECT_EQ(row().sfGotFocusByNo(), QString());  // the department field, never entered yet
    EXPECT_EQ(row().sfLostFocusALL(), QString());
    EXPECT_EQ(row().sfUndo(), QString());
    row().sfRefresh();
    EXPECT_EQ(focused(), row().Text1(0));
}

TEST(CalculatorAnswer, TheBoxsNumberForm) {
    // This test has no fixture to set up the application, and widgets cannot be created without
    // one.
    testApp();
    // The point of "5." is dropped and 1.5E+3 is written out as 1500. 12.5 fits just the type with
    // decimals, and 12.125 has one decimal too many even for that. -3 needs MainasuOK. A lone
    // sign, an empty readout and 1E+20, too large for the box, give no answer.
    const struct {
        const char16_t* readout;
        int32_t fieldType;
        bool minus;
        const char16_t* answer;  // nullptr: the box cannot hold it
    } cases[] = {
        {u"1080", lumeno::カンマ付数値, false, u"1080"},
        {u"5.", lumeno::カンマ付数値, false, u"5"},
        {u"1.5E+3", lumeno::カンマ付数値, false, u"1500"},
        {u"12.5", lumeno::カンマ付数値, false, nullptr},
        {u"12.5", lumeno::カンマ付浮動小数点型, false, u"12.5"},
        {u"12.125", lumeno::カンマ付浮動小数点型, false, nullptr},
        {u"-3", lumeno::カンマ付数値, false, nullptr},
        {u"-3", lumeno::カンマ付数値, true, u"-3"},
        {u"-", lumeno::カンマ付数値, true, nullptr},
        {u"1E+20", lumeno::カンマ付数値, false, nullptr},
        {u"", lumeno::カンマ付数値, false, nullptr},
    };
    for (const auto& c : cases) {
        lumeno::SuperTB box;
        box.InitProperties();
        box.FieldType(c.fieldType);
        box.MainasuOK(c.minus);
        const auto answer = calculatorfield::answerFor(&box, QString::fromUtf16(c.readout));
        EXPECT_EQ(answer.has_value(), c.answer != nullptr) << QString::fromUtf16(c.readout).toStdString();
        // Reads the answer only when there is one; a wrong presence has already been reported by
        // the check above.
        if (answer && c.answer) {
            EXPECT_EQ(*answer, QString::fromUtf16(c.answer)) << QString::fromUtf16(c.readout).toStdString();
        }
    }
}

}  // namespace
