/*
 * Drives the balance screen of a company with departments, where a tree chooses the whole company,
 * a group or one department, and the grids, totals and keys follow that choice. The whole company
 * and groups show sums and cannot be edited; a single department shows its own rows and can. The
 * fixture rebuilds the balance tables, sets a few amounts and hands the screen a department list
 * read from the same database. Tests then click nodes and press keys, and compare the screen with
 * the stored rows. Form状態 is 0 before activation, 1 while browsing and 2 while editing.
 */
#include <QStyledItemDelegate>

#include "Proxy/IProxy.h"
#include "client/balances/frm残高の登録部門別.h"
#include "client/shell/MasterLists.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/TreeView.h"
#include "runtime/repeater/DataRepeater.h"
#include "tests/client/balances/ScreenFixture.h"
#include "tests/support/widgets/Screenshot.h"

namespace {

using Screen = FailingScreen<frm残高の登録部門別>;

// Departments 1 and 2 at the top, the group 3 holding department 5. Balances: department 1 has
// account 2 (借+) 1000 and account 4 (貸+) 400, department 2 account 2 200, department 5 account 2 50.
class DepartmentScreen : public BalanceScreenFixture {
protected:
    // The order matters. Department 5 must exist before the rebuild, so that it gets balance rows
    // too, and the rebuild must come before the amounts, because balance() only updates: without a
    // matching row it would change nothing and report nothing. An empty string from the rebuild
    // means success.
    void SetUp() override {
        BalanceScreenFixture::SetUp();
        company.execute(QStringLiteral(
            "INSERT INTO T_部門 (ID, 順番, グループ, 名, 親の順番) VALUES (5, 5, 0, '部門5', 3)"));
        settings(1);
        CB残高の登録部門別 rebuild;
        ASSERT_EQ(rebuild.sfMake残高テーブル(), QString());
        balance(1, 2, 1000);
        balance(1, 4, 400);
        balance(2, 2, 200);
        balance(5, 2, 50);
    }
    // An edit left open would block closing, so it is undone first, with the simulated display
    // failure switched off so that the undo can succeed.
    void TearDown() override {
        if (screen && screen->isLoaded()) {
            if (screen->Form状態() == 2) {
                screen->failShow = false;
                click(screen->button(7));
            }
            screen->unload();
        }
        screen.reset();
        BalanceScreenFixture::TearDown();
    }
    void balance(int department, int account, int amount) {
        company.execute(
            QStringLiteral("UPDATE T_主科目残高 SET 期首残高 = %3 WHERE 部門ID = %1 AND 主科目ID = %2")
                .arg(department)
                .arg(account)
                .arg(amount));
    }
    // Builds the list the screen takes in its constructor. Entries are keyed by 順番 as text and
    // come in that order, so the group 3 precedes its member 5, whose 親の順番 is 3. It reads the
    // table at the time of the call; later changes to departments do not reach an open screen's
    // list.
    vb::CollectionPtr departments() {
        auto list = std::make_shared<vb::Collection>();
        auto q = company.db().query(
            QStringLiteral("SELECT ID, 順番, 名, グループ, 親の順番 FROM T_部門 ORDER BY 順番"));
        while (q.next()) {
            auto entry = std::make_shared<C部門データタイプ>();
            entry->部門ID = vb::CLng(q.value(0));
            entry->部門の順番 = int16_t(vb::CInt(q.value(1)));
            entry->部門名 = vb::CStr(q.value(2));
            entry->グループ = int16_t(vb::CInt(q.value(3)));
            entry->親部門の順番 = vb::CLng(q.value(4));
            list->add(vb::Variant(entry), QString::number(entry->部門の順番));
        }
        return list;
    }
    void open(int16_t input = 1, int16_t admin = 0) {
        screen = std::make_unique<Screen>(input, admin, departments());
        show(*screen);
    }
    // Keys are the 順番 followed by 番, as in "3番"; the root for the whole company is "0 ID". The
    // node of a group's member exists only after the group has been opened.
    forms::TreeNode* node(const QString& key) { return screen->tree()->nodes().item(key); }
    // The click lands in the middle of the node's rectangle, so the node must be visible in the
    // tree, not inside a closed group.
    void clickNode(const QString& key) {
        forms::TreeNode* target = node(key);
        QTest::mouseClick(screen->tree()->viewport(), Qt::LeftButton, {},
                          screen->tree()->visualItemRect(target).center());
        QApplication::processEvents();
    }
    QString mask() const { return BalanceScreenFixture::mask(*screen); }
    QString shownNumber() const { return screen->LabelData(2)->text(); }
    // The 順番 of the current row of a grid.
    static int gridNumber(forms::DataGrid* grid) {
        return vb::CLng(grid->dataSource()->value(QStringLiteral("順番")));
    }
    // Types the amount into the balance box, over what it shows.
    void typeBalance(const QString& amount) {
        lumeno::SuperTB* box = screen->balanceBox();
        // An account with sub-accounts hides the box, so this stops early when the wrong account
        // is on screen. The assertion leaves this helper only; the calling test goes on.
        ASSERT_TRUE(box->isVisible());
        sfFocus(box);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_End);
        // Enough for amounts of up to twelve characters.
        for (int i = 0; i < 12; ++i) QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, amount);
        QApplication::processEvents();
    }

    std::unique_ptr<Screen> screen;
};

TEST_F(DepartmentScreen, TheFirstOpeningShowsTheWholeCompanyReadOnly) {
    open();
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_EQ(screen->departmentName()->text(), QStringLiteral("   全社"));
    EXPECT_TRUE(screen->groupMark()->isVisible());
    EXPECT_TRUE(screen->groupGrid()->isVisible());
    EXPECT_FALSE(screen->departmentGrid()->isVisible());
    // Counted from 0, position 5 is off, the number of the edit key. The same view of a single
    // department has it on.
    EXPECT_EQ(mask(), QStringLiteral("1111100010101"));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(screen->bulkButton(i)->Enabled());
    EXPECT_EQ(screen->LabelData(0)->text(), QStringLiteral("科目1"));
    // The group list sums every department; totals of the node and of the company.
    EXPECT_EQ(screen->groupGrid()
                  ->model()
                  ->index(1, screen->groupGrid()->columnIndex(QStringLiteral("期首残高")))
                  .data()
                  .toString(),
              QStringLiteral("1,250"));
    EXPECT_EQ(totals(screen->totals()), QStringLiteral("1,250 > 400 850"));
    EXPECT_EQ(totals(screen->companyTotals()), QStringLiteral("1,250 > 400 850"));
    // Groups show their members only once opened.
    EXPECT_EQ(node(QStringLiteral("3番"))->childCount(), 0);
    EXPECT_EQ(screen->statusText(), QStringLiteral("編集中ではない"));
    EXPECT_TRUE(messages->prompts.isEmpty()) << messages->prompts.join(u'\n').toStdString();
    screenshot::save(*screen, QStringLiteral("balance_department_company"));
}

// The whole company's and a group's sums of an account with sub-accounts show as amounts, as the
// departments' rows do.
TEST_F(DepartmentScreen, TheSubAccountSumsOfTheCompanyAndOfAGroupAreFormatted) {
    // Different orders of magnitude make a missing department show in the sum. Sub-account 11
    // belongs to account 1, the one on screen when the screen opens.
    for (const auto& [department, amount] : {std::pair{1, 400000}, std::pair{2, 50000}, std::pair{5, 7000}})
        company.execute(
            QStringLiteral("UPDATE T_副科目残高 SET 期首残高 = %2 WHERE 部門ID = %1 AND 副科目ID = 11")
                .arg(department)
                .arg(amount));
    open();
    ASSERT_EQ(shownNumber(), QStringLiteral("10"));
    // The grid is read afresh at each call, since the node chosen in between changes its rows.
    const auto subSum = [this] {
        forms::DataGrid* grid = screen->groupSubGrid();
        return grid->model()->index(0, grid->columnIndex(QStringLiteral("期首残高"))).data().toString();
    };
    EXPECT_TRUE(screen->groupSubGrid()->isVisible());
    // The account's sum beside 期首残高 and its sub-account's row.
    EXPECT_EQ(screen->LabelData(3)->text(), QStringLiteral("457,000"));  // 400,000 + 50,000 + 7,000
    EXPECT_EQ(subSum(), QStringLiteral("457,000"));
    // Department 5 is the group's one member, so its 7,000 is the whole sum. Going back to the
    // root must bring the full sum again.
    clickNode(QStringLiteral("3番"));
    EXPECT_EQ(screen->LabelData(3)->text(), QStringLiteral("7,000"));
    EXPECT_EQ(subSum(), QStringLiteral("7,000"));
    clickNode(QStringLiteral("0 ID"));
    EXPECT_EQ(screen->LabelData(3)->text(), QStringLiteral("457,000"));
    screenshot::save(*screen, QStringLiteral("balance_department_company_sub_accounts"));
}

TEST_F(DepartmentScreen, ADepartmentClickKeepsTheAccountAndOpensItsRowsForEditing) {
    open();
    // The move to account 2 comes before the click, so that the check afterwards can tell a kept
    // account from a reset to the first one.
    fkey(*screen, 2);  // 次
    ASSERT_EQ(shownNumber(), QStringLiteral("20"));
    clickNode(QStringLiteral("1番"));
    EXPECT_EQ(screen->departmentName()->text(), QStringLiteral("   1 部門1"));
    EXPECT_FALSE(screen->groupMark()->isVisible());
    EXPECT_TRUE(screen->departmentGrid()->isVisible());
    EXPECT_FALSE(screen->groupGrid()->isVisible());
    EXPECT_EQ(shownNumber(), QStringLiteral("20"));
    EXPECT_EQ(gridNumber(screen->departmentGrid()), 20);
    EXPECT_EQ(screen->LabelData(5)->text(), QStringLiteral("1"));
    // The box holds the plain number, without the thousands separators of the grids and totals.
    EXPECT_EQ(screen->balanceBox()->Text(), QStringLiteral("1000"));
    EXPECT_EQ(totals(screen->totals()), QStringLiteral("1,000 > 400 600"));
    EXPECT_EQ(mask(), QStringLiteral("1111110010101"));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(screen->bulkButton(i)->Enabled());
    // The use column shows its list's words.
    forms::DataGrid* grid = screen->departmentGrid();
    const int use = grid->columnIndex(QStringLiteral("Enabled"));
    // The cell itself holds the stored number; the column's delegate turns it into the word. The
    // text is therefore asked of the delegate rather than of the model.
    EXPECT_EQ(static_cast<QStyledItemDelegate*>(grid->itemDelegateForColumn(use))
                  ->displayText(grid->model()->index(0, use).data(), QLocale()),
              QStringLiteral("使用"));
    screenshot::save(*screen, QStringLiteral("balance_department_one"));

    // An account with sub-accounts shows their rows instead of the balance box.
    fkey(*screen, 0);
    EXPECT_EQ(shownNumber(), QStringLiteral("10"));
    EXPECT_EQ(gridNumber(screen->departmentGrid()), 10);
    EXPECT_TRUE(screen->rows()->isVisible());
    EXPECT_FALSE(screen->balanceBox()->isVisible());
    // Already on the first account, so the key gives a message and the state stays 1.
    fkey(*screen, 1);
    EXPECT_EQ(messages->last(), QStringLiteral("前のデータはありません"));
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_FALSE(screen->rows()->isVisible());
    screenshot::save(*screen, QStringLiteral("balance_department_first"));
}

TEST_F(DepartmentScreen, AGroupFillsItselfWhenOpenedAndShowsItsMembersSums) {
    open();
    // The same click selects the group and fills it: before it the node had no children.
    clickNode(QStringLiteral("3番"));
    ASSERT_EQ(node(QStringLiteral("3番"))->childCount(), 1);
    EXPECT_EQ(node(QStringLiteral("5番"))->text(), QStringLiteral("   5 部門5"));
    EXPECT_TRUE(screen->groupMark()->isVisible());
    EXPECT_EQ(mask(), QStringLiteral("1111100010101"));
    EXPECT_EQ(totals(screen->totals()), QStringLiteral("50 > 0 50"));
    // The bulk buttons do nothing for a group: no question is asked.
    click(screen->bulkButton(1));
    EXPECT_TRUE(messages->prompts.isEmpty());
    // Right in the tree goes to the grid in view, Left there back to the tree.
    sfFocus(screen->tree());
    QTest::keyClick(screen->tree(), Qt::Key_Right);
    EXPECT_TRUE(screen->groupGrid()->hasFocus());
    QTest::keyClick(screen->groupGrid(), Qt::Key_Left);
    EXPECT_TRUE(screen->tree()->hasFocus());
}

TEST_F(DepartmentScreen, EditingBySaveWritesTheBalanceAndRefreshesTheTotals) {
    open();
    fkey(*screen, 2);
    clickNode(QStringLiteral("1番"));
    fkey(*screen, 5);  // 編集
    ASSERT_EQ(screen->Form状態(), 2);
    // Positions 6 and 7, save and undo, are the two left on while editing.
    EXPECT_EQ(mask(), QStringLiteral("0000001100000"));
    EXPECT_TRUE(screen->balanceBox()->Enabled());
    EXPECT_EQ(screen->statusText(), QStringLiteral("編集中"));
    typeBalance(QStringLiteral("1500"));
    screenshot::save(*screen, QStringLiteral("balance_department_editing"));
    // Cleared here so that the later check proves the save set it.
    g残高変更フラグ = false;
    fkey(*screen, 6);  // 保存
    EXPECT_TRUE(messages->prompts.isEmpty()) << messages->prompts.join(u'\n').toStdString();
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_TRUE(g残高変更フラグ);
    EXPECT_FALSE(screen->balanceBox()->Enabled());
    EXPECT_EQ(stored(QStringLiteral("SELECT 期首残高 FROM T_主科目残高 WHERE 部門ID = 1 AND 主科目ID = 2")),
              1500);
    // The department now has 1,500 - 400 = 1,100. The company adds 200 and 50 from the others:
    // 1,750 - 400 = 1,350. Both lines must follow the save without a new selection.
    EXPECT_EQ(totals(screen->totals()), QStringLiteral("1,500 > 400 1,100"));
    EXPECT_EQ(totals(screen->companyTotals()), QStringLiteral("1,750 > 400 1,350"));
}

TEST_F(DepartmentScreen, RefusalsKeepTheStateAndWriteNothing) {
    // The two slip lines use department 1 from both sides: account 2 as debit, account 1 with its
    // sub-account 11 as credit. Use on either side has to block taking the account out of use.
    company.execute(QStringLiteral(
        "INSERT INTO T_仕訳伝票明細 (ID, 借方部門ID, 借方主科目ID, 借方副科目ID) VALUES (1, 1, 2, 0)"));
    company.execute(QStringLiteral(
        "INSERT INTO T_仕訳伝票明細 (ID, 貸方部門ID, 貸方主科目ID, 貸方副科目ID) VALUES (2, 1, 1, 11)"));
    // A refusal can come at two points. With state 1 the edit key itself is refused; with state 2
    // the edit begins and the save is refused, leaving it open.
    struct Case {
        const char* what;
        int moves;  // presses of 次 from the department's first account
        QString message;
        int32_t state;
    };
    const Case cases[] = {
        {"前期繰越利益", 3, QStringLiteral("開始残高入力不可科目です。"), 1},
        {"system account", 2, QStringLiteral("システム科目のため不使用には出来ません"), 2},
        {"used account", 1,
         QStringLiteral("この主科目は、この部門で既に仕訳に使用しているので不使用には出来ません"), 2},
    };
    open();
    clickNode(QStringLiteral("1番"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the first account, so moves counts from there: 3 leads to
        // account 4, 2 to account 3, 1 to account 2.
        fkey(*screen, 0);
        for (int i = 0; i < c.moves; ++i) fkey(*screen, 2);
        // Cleared after the moves, so the first prompt belongs to the edit or the save. value(0)
        // gives an empty string when there is none, which fails the comparison instead of
        // crashing.
        messages->prompts.clear();
        fkey(*screen, 5);
        if (c.state == 2) {
            ASSERT_EQ(screen->Form状態(), 2);
            screen->useList()->setListIndex(1);  // 不使用
            fkey(*screen, 6);
        }
        EXPECT_EQ(messages->prompts.value(0), c.message);
        EXPECT_EQ(screen->Form状態(), c.state);
        // The undo is needed because the next case begins by moving to another account.
        if (c.state == 2) fkey(*screen, 7);
    }
    // One sub-account set 不使用 under an account in use: refused by the sub-account's name.
    fkey(*screen, 0);
    fkey(*screen, 5);
    ASSERT_EQ(screen->Form状態(), 2);
    // The value is set in the recordset behind the sub-account rows, without going through their
    // controls. The account itself stays in use, so the refusal can only come from the
    // sub-account.
    const auto rows = screen->business().ProxyHS項目()->rstSub(0);
    rows->moveFirst();
    rows->setValue(QStringLiteral("Enabled"), 2);
    rows->update();
    messages->prompts.clear();
    fkey(*screen, 6);
    EXPECT_EQ(messages->prompts.value(0),
              QStringLiteral("副科目 補助11 は、この部門で既に仕訳で使用しているので不使用には出来ません"));
    EXPECT_EQ(screen->Form状態(), 2);
    fkey(*screen, 7);
    // After the refused saves and the undos, no account or sub-account may have left the value 1.
    EXPECT_EQ(stored(QStringLiteral("SELECT Count(*) FROM T_主科目残高 WHERE Enabled <> 1")), 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT Count(*) FROM T_副科目残高 WHERE Enabled <> 1")), 0);
}

TEST_F(DepartmentScreen, WithoutTheRightToEnterNothingCanBeChanged) {
    open(0, 0);
    clickNode(QStringLiteral("1番"));
    fkey(*screen, 5);
    EXPECT_EQ(messages->last(), QStringLiteral("権限がありません"));
    EXPECT_EQ(screen->Form状態(), 1);
    messages->prompts.clear();
    // Comparing the whole list shows that the right is checked before the question: the refusal is
    // the one prompt.
    click(screen->bulkButton(1));
    EXPECT_EQ(messages->prompts, QStringList{QStringLiteral("権限がありません")});
    EXPECT_EQ(stored(QStringLiteral("SELECT Count(*) FROM T_主科目残高 WHERE Enabled <> 1")), 0);
}

TEST_F(DepartmentScreen, TheBulkButtonsChangeOneDepartmentAfterAskingAndHideOnceASlipExists) {
    open();
    clickNode(QStringLiteral("1番"));
    // The answer is set before the click because the question is asked during it. No must leave
    // the table untouched.
    messages->answers = {forms::answer::No};
    click(screen->bulkButton(1));
    EXPECT_EQ(messages->last(), QStringLiteral("変更を実行します"));
    EXPECT_EQ(stored(QStringLiteral("SELECT Count(*) FROM T_主科目残高 WHERE Enabled = 2")), 0);
    messages->answers = {forms::answer::Yes};
    click(screen->bulkButton(1));
    // Four rows, one for each account of department 1; the next check makes sure no other
    // department was touched.
    EXPECT_EQ(stored(QStringLiteral("SELECT Count(*) FROM T_主科目残高 WHERE Enabled = 2")), 4);
    EXPECT_EQ(stored(QStringLiteral("SELECT Count(*) FROM T_主科目残高 WHERE Enabled = 2 AND 部門ID <> 1")),
              0);
    forms::DataGrid* grid = screen->departmentGrid();
    const int use = grid->columnIndex(QStringLiteral("Enabled"));
    EXPECT_EQ(static_cast<QStyledItemDelegate*>(grid->itemDelegateForColumn(use))
                  ->displayText(grid->model()->index(0, use).data(), QLocale()),
              QStringLiteral("不使用"));
    // Accounts out of use do not count in the totals. Department 1 drops to zero on both sides,
    // and the company keeps 200 + 50 = 250 from departments 2 and 5.
    EXPECT_EQ(totals(screen->totals()), QStringLiteral("0 = 0 0"));
    EXPECT_EQ(totals(screen->companyTotals()), QStringLiteral("250 > 0 250"));
    screenshot::save(*screen, QStringLiteral("balance_department_out_of_use"));
    // The first screen is unloaded before the slip count changes, and the second one is opened
    // with the new count.
    screen->unload();

    g仕訳伝票数 = 1;
    open();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(screen->bulkButton(i)->isVisible());
}

TEST_F(DepartmentScreen, AFailedUndoStaysEditingAndClosingWhileEditingIsRefused) {
    open();
    clickNode(QStringLiteral("1番"));
    fkey(*screen, 2);
    fkey(*screen, 5);
    ASSERT_EQ(screen->Form状態(), 2);
    // With the display failing, the undo cannot show the stored record, so the edit must remain
    // fully usable: state, keys and box as before.
    screen->failShow = true;
    fkey(*screen, 7);  // 中止
    EXPECT_TRUE(messages->last().startsWith(QStringLiteral("表示できません")));
    EXPECT_EQ(screen->Form状態(), 2);
    EXPECT_EQ(mask(), QStringLiteral("0000001100000"));
    EXPECT_TRUE(screen->balanceBox()->Enabled());

    // Cleared so that the refusal to close is the one prompt compared.
    messages->prompts.clear();
    screen->close();
    EXPECT_TRUE(screen->isLoaded());
    EXPECT_EQ(messages->prompts,
              QStringList{QStringLiteral("カレントレコードの編集作業を終了してください。")});
    EXPECT_EQ(messages->titles.last(), QStringLiteral("Dadozuvedu"));
    // Once showing works again, the same key ends the edit, and key 12 may then close the screen.
    screen->failShow = false;
    fkey(*screen, 7);
    EXPECT_EQ(screen->Form状態(), 1);
    fkey(*screen, 12);
    EXPECT_FALSE(screen->isLoaded());
}

TEST_F(DepartmentScreen, KeysGoFromTheUseListIntoTheSubAccountRowsAndBackFromTheFirstRow) {
    company.execute(QStringLiteral("UPDATE T_副科目 SET 順番 = 1 WHERE 副科目ID = 11"));
    open();
    clickNode(QStringLiteral("1番"));
    fkey(*screen, 0);  // account 1, with sub-account 11
    fkey(*screen, 5);
    ASSERT_EQ(screen->Form状態(), 2);
    ASSERT_TRUE(screen->useList()->hasFocus());
    // In a list, Down would normally choose the next entry. Here it has to move the focus and
    // leave the choice alone.
    QTest::keyClick(screen->useList(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(screen->useList()->text(), QStringLiteral("使用"));  // the key chose nothing
    QWidget* inRow = QApplication::focusWidget();
    ASSERT_NE(inRow, nullptr);
    // The focus goes to a control inside a row, so the test asks for an ancestor instead of
    // comparing with the repeater itself.
    EXPECT_TRUE(screen->rows()->isAncestorOf(inRow));
    QTest::keyClick(inRow, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_TRUE(screen->useList()->hasFocus());
}

TEST_F(DepartmentScreen, PrintOpensTheAccountListsByDepartmentWhileBrowsingOnly) {
    open();
    std::vector<bool> opened;
    // The callback takes the place of the account lists and records its argument; false stands for
    // the lists by department. It refers to a local vector that is gone by TearDown, which presses
    // the undo key and not print.
    screen->set科目一覧([&](bool 無部門) { opened.push_back(無部門); });
    fkey(*screen, 10);  // 印刷 F11
    EXPECT_EQ(opened, std::vector<bool>{false});

    fkey(*screen, 2);
    clickNode(QStringLiteral("1番"));
    fkey(*screen, 5);  // 編集
    ASSERT_EQ(screen->Form状態(), 2);
    // One entry is still the count from browsing: while editing, the key must not reach the
    // callback.
    fkey(*screen, 10);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(DepartmentScreen, AnyButtonPressedBeforeTheScreenIsReadyClosesIt) {
    // open() is avoided because it brings the screen to state 1. No events are processed between
    // showing and clicking, so the state is still 0.
    screen = std::make_unique<Screen>(1, 0, departments());
    screen->showForm();  // shown, not yet activated
    ASSERT_EQ(screen->Form状態(), 0);
    QTest::mouseClick(screen->button(5), Qt::LeftButton);
    EXPECT_FALSE(screen->isLoaded());
    // The edit button closes the screen without a message and without starting its own action.
    EXPECT_TRUE(messages->prompts.isEmpty());
}

TEST_F(DepartmentScreen, ARebuildFailureIsShownAndTheScreenStillOpens) {
    // SetUp has already rebuilt the tables with a filled collection, so this empty one affects the
    // rebuild that runs while the screen loads. The rows from SetUp are still there for the screen
    // to show. The message must carry both the cause and, at its end, the place of the failure.
    gCol主科目 = std::make_shared<vb::Collection>();
    open();
    ASSERT_FALSE(messages->prompts.isEmpty());
    EXPECT_TRUE(messages->prompts.first().contains(QStringLiteral("col主科目.Count <= 0")));
    EXPECT_TRUE(
        messages->prompts.first().endsWith(QStringLiteral(" | Form_Load Business.sfMake残高テーブル")));
    EXPECT_EQ(screen->Form状態(), 1);
}

}  // namespace
