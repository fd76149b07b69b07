/*
 * Drives the balance screen of a company without departments through its function keys, grid and
 * balance box, and checks what it shows, what it asks and what it stores. The fixture writes the
 * opening balances straight into the account table; a test then picks settings, opens the screen
 * and presses keys. Form状態 is 1 while browsing and 2 while editing, and most checks turn on that
 * state, the key mask and the totals line. Key numbers used here are 1 previous, 2 next, 3 last, 5
 * edit, 6 save and 7 undo.
 */
#include "client/balances/frm残高の登録無部門.h"
#include "client/context/M関数_会社.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/TextBox.h"
#include "runtime/repeater/DataRepeater.h"
#include "tests/client/balances/ScreenFixture.h"
#include "tests/support/widgets/Screenshot.h"

namespace {

using Screen = FailingScreen<frm残高の登録無部門>;

// A company without departments: accounts 1 (借+, sub-account 11) to 4 (貸+) with the balances of the
// chart itself; account 2 (借+) 1000 and account 4 (貸+) 400.
class CompanyScreen : public BalanceScreenFixture {
protected:
    // Balances are zeroed before accounts 2 and 4 get theirs, so the totals depend on these two
    // amounts alone: 1,000 debit against 400 credit leaves 600. The rows must be in place before
    // open(), which loads them.
    void SetUp() override {
        BalanceScreenFixture::SetUp();
        company.execute(QStringLiteral("UPDATE T_主科目 SET 期首残高 = 0, Enabled = 1"));
        company.execute(QStringLiteral("UPDATE T_副科目 SET 期首残高 = 0, Enabled = 1"));
        company.execute(QStringLiteral("UPDATE T_主科目 SET 期首残高 = 1000 WHERE 主科目ID = 2"));
        company.execute(QStringLiteral("UPDATE T_主科目 SET 期首残高 = 400 WHERE 主科目ID = 4"));
    }
    // A screen in state 2 refuses to close, so an edit left open by a test is undone first.
    // failShow has to be off by then, or the undo would fail and the state would stay 2. The
    // dollar display is a global and would otherwise carry over into the next test.
    void TearDown() override {
        gドル表示 = false;
        if (screen && screen->isLoaded()) {
            screen->failShow = false;
            if (screen->Form状態() == 2) click(screen->button(7));
            screen->unload();
        }
        screen.reset();
        BalanceScreenFixture::TearDown();
    }
    // A screen from an earlier open() is destroyed by the assignment, so a test that opens twice
    // unloads the first one itself.
    void open(int16_t input = 1, int16_t admin = 0) {
        screen = std::make_unique<Screen>(input, admin);
        show(*screen);
    }
    QString shownNumber() const { return screen->LabelData(2)->text(); }
    int gridNumber() const { return vb::CLng(screen->grid()->dataSource()->value(QStringLiteral("順番"))); }
    QString mask() const { return BalanceScreenFixture::mask(*screen); }
    QString totals() const { return BalanceScreenFixture::totals(screen->totals()); }
    // Replaces the amount by keystrokes, so the box's own input checks take part. The keys go to
    // the widget that holds the focus after sfFocus, which need not be the box itself. Twelve
    // backspaces clear at most twelve characters; a longer amount would leave digits in front of
    // the new one.
    void typeBalance(const QString& amount) {
        sfFocus(screen->balanceBox());
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_End);
        for (int i = 0; i < 12; ++i) QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, amount);
        QApplication::processEvents();
    }

    std::unique_ptr<Screen> screen;
};

// The single expected prompt also proves that no second message follows while the screen closes
// itself.
TEST_F(CompanyScreen, ACompanyWithoutAccountsSaysSoAndCloses) {
    settings(2);
    company.execute(QStringLiteral("DELETE FROM T_主科目"));
    screen = std::make_unique<Screen>(1, 0);
    screen->showForm();
    QApplication::processEvents();
    EXPECT_EQ(messages->prompts, QStringList{QStringLiteral("科目データがありません")});
    EXPECT_FALSE(screen->isLoaded());
}

TEST_F(CompanyScreen, BrowsingMovesTheGridWithTheAccountAndStopsAtTheEnds) {
    settings(2);
    open();
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_EQ(mask(), QStringLiteral("1111110011001"));
    EXPECT_EQ(screen->statusText(), QStringLiteral("編集中ではない"));
    EXPECT_EQ(totals(), QStringLiteral("1,000 > 400 600"));
    EXPECT_TRUE(screen->rows()->isVisible());  // account 1 has sub-accounts
    EXPECT_FALSE(screen->balanceBox()->isVisible());
    screenshot::save(*screen, QStringLiteral("balance_company_browsing"));
    // Account numbers are the ID times 10, so 20 is account 2. It has no sub-account rows to show,
    // and the balance box appears in their place.
    fkey(*screen, 2);
    EXPECT_EQ(shownNumber(), QStringLiteral("20"));
    EXPECT_EQ(gridNumber(), 20);
    EXPECT_TRUE(screen->balanceBox()->isVisible());
    fkey(*screen, 3);
    EXPECT_EQ(gridNumber(), 40);
    // Account 4 is the last, so the key gives a message and leaves both the state and the account
    // as they were.
    fkey(*screen, 2);
    EXPECT_EQ(messages->last(), QStringLiteral("次のデータはありません"));
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_EQ(shownNumber(), QStringLiteral("40"));
    // A click on a grid row shows its account.
    forms::DataGrid* grid = screen->grid();
    // Row 1 is the second row, account 2.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(1, 1)).center());
    QApplication::processEvents();
    EXPECT_EQ(shownNumber(), QStringLiteral("20"));
    EXPECT_EQ(screen->LabelData(0)->text(), QStringLiteral("科目2"));
}

TEST_F(CompanyScreen, AnAccountOutsideTheListIsShownWhileTheGridStaysWhereItWas) {
    // With the second setting at 2, an account of classification 39 drops out of the grid and the
    // totals: three rows remain and the credit side falls from 400 to 0. The keys still reach it.
    company.execute(QStringLiteral("UPDATE T_主科目 SET 小科目分類 = 39 WHERE 主科目ID = 4"));
    settings(2, 2);
    open();
    EXPECT_EQ(screen->grid()->dataSource()->recordCount(), 3);
    EXPECT_EQ(totals(), QStringLiteral("1,000 > 0 1,000"));
    fkey(*screen, 3);
    EXPECT_EQ(shownNumber(), QStringLiteral("40"));
    // The grid has no row for account 4 and stays on its first row, 10. One step back leads to
    // account 3, which is listed, and the two agree again.
    EXPECT_EQ(gridNumber(), 10);
    fkey(*screen, 1);
    EXPECT_EQ(shownNumber(), QStringLiteral("30"));
    EXPECT_EQ(gridNumber(), 30);
}

TEST_F(CompanyScreen, SavingTakesDecimalsAndNegativeBalancesWithTheirSign) {
    settings(2);
    // Set before the screen opens; the totals then carry two decimals.
    gドル表示 = true;
    open();
    fkey(*screen, 2);
    fkey(*screen, 5);
    ASSERT_EQ(screen->Form状態(), 2);
    EXPECT_EQ(mask(), QStringLiteral("0000001100100"));
    EXPECT_FALSE(screen->grid()->isEnabled());
    typeBalance(QStringLiteral("-1234.5"));
    screenshot::save(*screen, QStringLiteral("balance_company_editing"));
    // Cleared just before the save, so a true value afterwards can come only from the save.
    g残高変更フラグ = false;
    fkey(*screen, 6);
    EXPECT_TRUE(messages->prompts.isEmpty()) << messages->prompts.join(u'\n').toStdString();
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_TRUE(g残高変更フラグ);
    EXPECT_DOUBLE_EQ(
        vb::CDbl(company.scalar(QStringLiteral("SELECT 期首残高 FROM T_主科目 WHERE 主科目ID = 2"))),
        -1234.5);
    // The difference is shown without a sign and the mark between the sides tells which is larger:
    // 400 - (-1,234.50) = 1,634.50, with the debit side smaller.
    EXPECT_EQ(totals(), QStringLiteral("-1,234.50 < 400.00 1,634.50"));
    screenshot::save(*screen, QStringLiteral("balance_company_saved"));
}

TEST_F(CompanyScreen, RefusalsRightsAndAFailedUndoKeepTheEdit) {
    // This slip line uses account 2 on the debit side, which is what later blocks setting the
    // account out of use.
    company.execute(QStringLiteral(
        "INSERT INTO T_仕訳伝票明細 (ID, 借方部門ID, 借方主科目ID, 借方副科目ID) VALUES (1, 0, 2, 0)"));
    settings(2);
    open(0, 0);
    fkey(*screen, 5);
    EXPECT_EQ(messages->last(), QStringLiteral("権限がありません"));
    EXPECT_EQ(screen->Form状態(), 1);
    screen->unload();

    // Without the right to enter but with the administrator flag, the edit key gets past the
    // refusal seen above and the account's own rules decide.
    open(0, 1);
    fkey(*screen, 3);  // 前期繰越利益
    fkey(*screen, 5);
    EXPECT_EQ(messages->last(), QStringLiteral("開始残高入力不可科目です。"));
    EXPECT_EQ(screen->Form状態(), 1);
    // Two steps back from account 4 lead over 30 to 20.
    fkey(*screen, 1);
    fkey(*screen, 1);
    ASSERT_EQ(shownNumber(), QStringLiteral("20"));
    fkey(*screen, 5);
    ASSERT_EQ(screen->Form状態(), 2);
    // Index 1 is 不使用. The save is refused as a whole: the edit stays open and the stored value
    // remains 1.
    screen->useList()->setListIndex(1);
    fkey(*screen, 6);
    EXPECT_EQ(messages->last(),
              QStringLiteral("この主科目は、既に仕訳に使用しているので不使用には出来ません"));
    EXPECT_EQ(screen->Form状態(), 2);
    EXPECT_EQ(stored(QStringLiteral("SELECT Enabled FROM T_主科目 WHERE 主科目ID = 2")), 1);

    // The undo has to show the stored record again. When that fails, the screen must stay in the
    // editing state with its keys and box unchanged, and closing stays refused.
    screen->failShow = true;
    fkey(*screen, 7);
    EXPECT_TRUE(messages->last().startsWith(QStringLiteral("表示できません")));
    EXPECT_EQ(screen->Form状態(), 2);
    EXPECT_EQ(mask(), QStringLiteral("0000001100100"));
    EXPECT_TRUE(screen->balanceBox()->Enabled());
    screen->close();
    EXPECT_TRUE(screen->isLoaded());
    EXPECT_EQ(messages->last(), QStringLiteral("カレントレコードの編集作業を終了してください。"));
    EXPECT_EQ(messages->titles.last(), QStringLiteral("Dadozuvedu"));
}

}  // namespace

namespace {

// An opening balance longer than the books can hold is refused as it is typed; the balance kept
// saves without a message and the totals come out as worked by hand.
TEST_F(CompanyScreen, ABalanceTooLongIsRefusedAsItIsTyped) {
    settings(2);
    open();
    fkey(*screen, 2);
    fkey(*screen, 5);
    ASSERT_EQ(screen->Form状態(), 2);
    // Twenty digits are typed and the box keeps eleven. What is saved is therefore the amount the
    // user sees.
    typeBalance(QStringLiteral("99999999999999999999"));
    EXPECT_EQ(screen->balanceBox()->Text(), QStringLiteral("99999999999"));
    fkey(*screen, 6);
    EXPECT_TRUE(messages->prompts.isEmpty()) << messages->prompts.join(u'\n').toStdString();
    EXPECT_EQ(screen->Form状態(), 1);
    // The amount does not fit in 32 bits, so it is compared as a currency value. The difference is
    // 99,999,999,999 - 400 = 99,999,999,599.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT 期首残高 FROM T_主科目 WHERE 主科目ID = 2")),
              vb::Variant(vb::Currency::fromWhole(99999999999LL)));
    EXPECT_EQ(totals(), QStringLiteral("99,999,999,999 > 400 99,999,999,599"));
}

// Balances stored at the largest amount the file holds add up beyond what one amount holds: the
// totals are right, never wrapped round to a negative figure.
TEST_F(CompanyScreen, TotalsOfTheLargestBalancesAreRight) {
    // This is the largest whole amount of a currency value, which is a 64-bit integer counting
    // ten-thousandths. Two of them on the debit side already exceed it.
    company.execute(
        QStringLiteral("UPDATE T_主科目 SET 期首残高 = 922337203685477 WHERE 主科目ID IN (2, 4)"));
    company.execute(QStringLiteral("UPDATE T_主科目 SET 期首残高 = 922337203685477 WHERE 主科目ID = 3"));
    settings(2);
    open();
    screenshot::save(*screen, QStringLiteral("balance_company_largest_totals"));
    EXPECT_TRUE(messages->prompts.isEmpty()) << messages->prompts.join(u'\n').toStdString();
    // Debit 2 and 3, credit 4: 2 × 922,337,203,685,477 = 1,844,674,407,370,954.
    EXPECT_EQ(totals(), QStringLiteral("1,844,674,407,370,954 > 922,337,203,685,477 922,337,203,685,477"));
}

}  // namespace
