// The inquiry screen in both modes, driven by real key and mouse events on the golden company.
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

#include "InquiryFixture.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/LayoutProgressWindow.h"
#include "client/reports/transition/frm推移表.h"
#include "common/ui/frmキャンセル.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/TreeView.h"
#include "runtime/forms/Twips.h"
#include "runtime/report/LayoutProgress.h"
#include "runtime/vb/Clock.h"

namespace {

using InquiryScreenTest = InquiryTest;

TEST_F(InquiryScreenTest, ModesSetTheirControls) {
    frm問い合わせ* counter = show(frm問い合わせ::k相手科目);
    EXPECT_EQ(counter->caption(), frm問い合わせ::k相手科目);
    EXPECT_EQ(counter->labelキャプション()->text(), frm問い合わせ::k相手科目);
    EXPECT_TRUE(counter->frame対象期間()->isVisible());
    EXPECT_EQ(forms::pixelsToTwips(counter->frame対象期間()->x()),
              forms::pixelsToTwips(forms::twipsToPixels(2640)));
    EXPECT_FALSE(counter->option(3)->isVisible());
    EXPECT_EQ(counter->option(3)->Value(), 1);
    EXPECT_FALSE(counter->button(1)->isVisible()) << "貸借 hidden";
    EXPECT_FALSE(counter->check(1)->isVisible());
    EXPECT_FALSE(counter->list(5)->isVisible());
    EXPECT_EQ(counter->date(0)->MyDate(), u"2024/04/01"_qs) << qPrintable(vb::CStr(g会社.会計期間開始日));
    EXPECT_EQ(counter->date(1)->MyDate(), u"2025/03/31"_qs);
    screenshot::save(*counter, u"inquiry_counter_mode"_qs);

    frm問い合わせ* transition = show(frm問い合わせ::k推移表);
    EXPECT_FALSE(transition->frame対象期間()->isVisible());
    EXPECT_TRUE(transition->check(1)->isVisible());
    EXPECT_TRUE(transition->button(1)->isVisible());
    EXPECT_EQ(transition->button(1)->Caption(), u"貸借"_qs);
    EXPECT_TRUE(transition->option(3)->isVisible());
    screenshot::save(*transition, u"inquiry_transition_mode"_qs);
    // The size is capped.
    transition->setWidth(20000);
    transition->setHeight(12000);
    QApplication::processEvents();
    EXPECT_LE(transition->widthTwips(), 12180);
    EXPECT_LE(transition->heightTwips(), 8250);
}

TEST_F(InquiryScreenTest, AccountListsLeaveTheTaxSuspenseAccountsOut) {
    frm問い合わせ* screen = show(frm問い合わせ::k相手科目);
    const QStringList accounts = texts(screen->list(0));
    EXPECT_GT(accounts.size(), 20);
    for (const QString& a : accounts) {
        EXPECT_FALSE(a.contains(u"仮払消費税"_qs));
        EXPECT_FALSE(a.contains(u"仮受消費税"_qs));
    }
    // 部門 with 東店 (3) and 西店 (4) selected: the accounts of 西店, item data 4 × 10000 + 順番.
    choose(screen->option(10), 2);
    ASSERT_TRUE(screen->list(2)->isVisible());
    click(screen->list(2), u"3 東店"_qs);
    click(screen->list(2), u"4 西店"_qs, Qt::ControlModifier);
    ASSERT_GT(screen->list(0)->count(), 0);
    const int32_t cash = order(u"現金"_qs);
    bool found = false;
    for (int i = 0; i < screen->list(0)->count(); ++i) {
        EXPECT_EQ(screen->list(0)->itemData(i) / 10000, 4);
        found = found || screen->list(0)->itemData(i) == 40000 + cash;
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(screen->選択部門(), (std::vector<int32_t>{3, 4}));
}

TEST_F(InquiryScreenTest, CounterRunOpensTheResultScreen) {
    frm問い合わせ* screen = show(frm問い合わせ::k相手科目);
    // No account: the choice's own refusal, nothing opens.
    press(screen->button(2));
    ASSERT_EQ(services.prompts().size(), 1u);
    EXPECT_EQ(services.prompts()[0], u"主科目が選択されていません"_qs);
    EXPECT_FALSE(frm相手科目集計表::shared()->isVisible());
    EXPECT_EQ(screen->progress()->value(), 0);

    click(screen->list(0), u"現金"_qs);
    press(screen->button(2));
    EXPECT_EQ(services.prompts().size(), 1u) << qPrintable(services.prompts().back());
    frm相手科目集計表* result = frm相手科目集計表::shared();
    ASSERT_TRUE(result->isVisible());
    EXPECT_FALSE(result->combo()->isVisibleTo(result)) << "company-wide: no department choice";
    forms::FlexGrid* grid = result->grid();
    ASSERT_EQ(grid->rows(), 5);  // the heading and four accounts: the 諸口 slip is shared out whole
    EXPECT_EQ(grid->textMatrix(0, 3), u"主科目名"_qs);
    EXPECT_EQ(result->Where句(), screen->counterRun().Where句);
    EXPECT_TRUE(result->Arry諸口伝票ID().empty());
    QStringList names;
    for (int r = 1; r < grid->rows(); ++r) names << grid->textMatrix(r, 3);
    EXPECT_TRUE(names.contains(u"売上高"_qs));
    screenshot::save(*result, u"counter_result_company"_qs);
    EXPECT_EQ(screen->progress()->value(), 0);
}

// A day box emptied leaves no date: the run is refused in plain words before it starts, and
// nothing opens.
TEST_F(InquiryScreenTest, CounterRunWithoutADateIsRefusedInPlainWords) {
    frm問い合わせ* screen = show(frm問い合わせ::k相手科目);
    click(screen->list(0), u"現金"_qs);
    QLineEdit* day = screen->date(1)->日()->Text1();
    QTest::mouseClick(day, Qt::LeftButton);
    QTest::keyClick(day, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(day, Qt::Key_Delete);
    ASSERT_EQ(day->text(), QString());
    press(screen->button(2));
    EXPECT_EQ(services.prompts(), (std::vector<QString>{u"日付が正しくありません"_qs}));
    EXPECT_FALSE(frm相手科目集計表::shared()->isVisible());
    EXPECT_EQ(screen->progress()->value(), 0);
}

TEST_F(InquiryScreenTest, DepartmentsRequiredButNoneRegistered) {
    company.execute(u"DELETE FROM T_部門"_qs);
    open();
    frm問い合わせ* screen = show(frm問い合わせ::k推移表);
    ASSERT_FALSE(services.prompts().empty());
    EXPECT_EQ(services.prompts().back(), u"部門ありの設定ですが、部門が登録されていません"_qs);
    EXPECT_FALSE(screen->isLoaded());
}

TEST_F(InquiryScreenTest, TreeGivesTheDepartmentsBelowTheNode) {
    // 店舗 (10) holds 東店 and 西店 and the sub-group 郊外 (2) with 本社; a 10 before its child rows.
    company.execute(
        u"INSERT INTO T_グループ (ID, 順番, グループ, 親の順番, PulasID, 名) VALUES "
        u"(1, 10, 1, 0, 0, '店舗'), (2, 11, 0, 10, 2, '東店'), (3, 12, 0, 10, 3, '西店'), "
        u"(4, 2, 1, 10, 0, '郊外'), (5, 13, 0, 2, 1, '本社'), (6, 20, 1, 0, 0, '空')"_qs);
    frm問い合わせ* screen = show(frm問い合わせ::k相手科目);
    choose(screen->option(10), 3);
    forms::TreeView* tree = screen->tree();
    ASSERT_TRUE(tree->isVisible());
    forms::TreeNode* root = tree->nodes().find(u"0 ID"_qs);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(), u"  全て"_qs);
    EXPECT_FALSE(screen->部門IDリスト().has_value());
    forms::TreeNode* group = tree->nodes().find(u"10番"_qs);
    ASSERT_NE(group, nullptr);
    // Children sorted by text: 郊外 (2) stands above 東店 (11).
    EXPECT_EQ(group->childAt(0)->key(), u"2番"_qs);
    tree->expandAll();
    QApplication::processEvents();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(group).center());
    QApplication::processEvents();
    ASSERT_TRUE(screen->部門IDリスト().has_value());
    EXPECT_EQ(*screen->部門IDリスト(), (std::vector<int32_t>{2, 3, 1})) << "depth first in row order";
    EXPECT_FALSE(screen->グループ選択中());
    EXPECT_EQ(screen->treeLabel()->text(), group->text());
    forms::TreeNode* leaf = tree->nodes().find(u"12番"_qs);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(leaf).center());
    EXPECT_EQ(*screen->部門IDリスト(), std::vector<int32_t>{3});
    // No label edit.
    QTest::keyClick(tree, Qt::Key_F2);
    EXPECT_EQ(leaf->text(), u"  12 西店"_qs);
    screenshot::save(*screen, u"inquiry_tree"_qs);
    // A group without departments: refused by the run.
    click(screen->list(0), u"現金"_qs);
    forms::TreeNode* empty = tree->nodes().find(u"20番"_qs);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(empty).center());
    press(screen->button(2));
    ASSERT_FALSE(services.prompts().empty());
    EXPECT_EQ(services.prompts().back(), u"条件設定に不備があります"_qs);
    // The root again: no restriction.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(root).center());
    EXPECT_FALSE(screen->部門IDリスト().has_value());
}

TEST_F(InquiryScreenTest, ValuesComeBackPerMode) {
    frm問い合わせ* screen = show(frm問い合わせ::k相手科目);
    screen->option(1)->Value(1);
    screen->date(0)->MyDate(u"2024/06/01"_qs);
    screen->unload();
    QApplication::processEvents();
    frm問い合わせ* transition = show(frm問い合わせ::k推移表);
    EXPECT_EQ(transition->option(1)->Value(), 1) << "税処理 starts at 1 when nothing was kept";
    transition->option(1)->Value(2);
    transition->unload();
    QApplication::processEvents();
    frm問い合わせ* again = show(frm問い合わせ::k相手科目);
    EXPECT_EQ(again->option(1)->Value(), 1);
    EXPECT_EQ(again->date(0)->MyDate(), u"2024/06/01"_qs);
    frm問い合わせ* transitionAgain = show(frm問い合わせ::k推移表);
    EXPECT_EQ(transitionAgain->option(1)->Value(), 2);
}

TEST_F(InquiryScreenTest, TransitionShowOpensTheTransitionScreen) {
    frm問い合わせ* screen = show(frm問い合わせ::k推移表);
    click(screen->list(0), u"現金"_qs);
    press(screen->button(2));
    EXPECT_TRUE(services.prompts().empty())
        << qPrintable(services.prompts().empty() ? QString() : services.prompts()[0]);
    frm推移表* result = frm推移表::shared();
    ASSERT_TRUE(result->isVisible());
    EXPECT_EQ(result->タイトル(), u"推移表"_qs);
    EXPECT_EQ(result->grid()->textMatrix(1, 1), u"現金"_qs);
    EXPECT_EQ(result->grid()->textMatrix(1, 5), u"55,000"_qs);
    // 貸借 switches the same window to the debit and credit list.
    press(screen->button(1));
    EXPECT_EQ(frm推移表::shared(), result);
    EXPECT_EQ(result->タイトル(), u"推移表貸借"_qs);
}

// Every row of a local table, in their order, as text.
QString rowsOf(const QString& table) {
    QStringList rows;
    const auto rs = gLocalConnection->execute(u"SELECT * FROM "_qs + table);
    for (; !rs->eof(); rs->moveNext()) {
        QStringList values;
        for (const vb::Variant& v : rs->currentValues()) values << (v.isNull() ? u"Null"_qs : vb::CStr(v));
        rows << values.join(u',');
    }
    return rows.join(u'\n');
}

// Presses 表示 inside an operator's command that has run its quiet second, and キャンセル on the
// progress window as soon as it shows (its picture saved under the name given): true when the
// window was shown during the run and the command stopped.
bool runCancelledAtItsProgress(frm問い合わせ* screen, const QString& caption, const QString& picture = {}) {
    installLayoutProgress();
    bool pressed = false;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = dynamic_cast<frmキャンセル*>(widget);
                progress && progress->isVisible() && !std::exchange(pressed, true)) {
                if (!picture.isEmpty()) screenshot::save(*progress, picture);
                QTest::mouseClick(progress->Command1, Qt::LeftButton);
            }
    });
    cancel.start(0);
    vb::Clock::setFixed(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    bool cancelled = false;
    {
        const report::LayoutCommand command(caption);
        vb::Clock::setFixed(vb::Clock::now().addSecs(2));
        QTest::mouseClick(screen->button(2), Qt::LeftButton);
        cancelled = command.cancelled();
    }
    cancel.stop();
    vb::Clock::reset();
    report::setLayoutProgress({});
    return pressed && cancelled;
}

// A transition run of several accounts past its second shows the progress and cancel window between
// the accounts' sums; キャンセル there stops the run: no message, the work tables and the table
// window as the last run left them.
TEST_F(InquiryScreenTest, TransitionRunStopsWhenItsCancelIsPressed) {
    frm問い合わせ* screen = show(frm問い合わせ::k推移表);
    click(screen->list(0), u"現金"_qs);
    press(screen->button(2));
    frm推移表* result = frm推移表::shared();
    ASSERT_TRUE(result->isVisible());
    const QString sums = rowsOf(u"T_推移"_qs), table = rowsOf(u"T_推移表"_qs);
    ASSERT_TRUE(table.contains(u"現金"_qs));

    click(screen->list(0), u"売掛金"_qs, Qt::ControlModifier);
    EXPECT_TRUE(runCancelledAtItsProgress(screen, u"推移表"_qs));
    EXPECT_TRUE(services.prompts().empty()) << "a stop is no failure";
    EXPECT_EQ(rowsOf(u"T_推移"_qs), sums);
    EXPECT_EQ(rowsOf(u"T_推移表"_qs), table);
    EXPECT_EQ(result->grid()->textMatrix(1, 1), u"現金"_qs);
    EXPECT_EQ(result->grid()->textMatrix(1, 5), u"55,000"_qs);

    // Run again to its end, the two accounts are in the table.
    press(screen->button(2));
    EXPECT_TRUE(rowsOf(u"T_推移表"_qs).contains(u"売掛金"_qs));
}

// Every cell of a grid, row by row.
QString cellsOf(const forms::FlexGrid* grid) {
    QStringList rows;
    for (int r = 0; r < grid->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->cols(); ++c) cells << grid->textMatrix(r, c);
        rows << cells.join(u'|');
    }
    return rows.join(u'\n');
}

// A counter-account run past its second shows the progress and cancel window between two reads of
// its slips; キャンセル there stops the run: no message, T_相手科目集計 and the result window as the
// last run left them.
TEST_F(InquiryScreenTest, CounterRunStopsWhenItsCancelIsPressed) {
    frm問い合わせ* screen = show(frm問い合わせ::k相手科目);
    click(screen->list(0), u"現金"_qs);
    press(screen->button(2));
    frm相手科目集計表* result = frm相手科目集計表::shared();
    ASSERT_TRUE(result->isVisible());
    const QString rows = rowsOf(u"T_相手科目集計"_qs), cells = cellsOf(result->grid());
    ASSERT_TRUE(cells.contains(u"売上高"_qs));

    click(screen->list(0), u"売掛金"_qs, Qt::ControlModifier);
    EXPECT_TRUE(runCancelledAtItsProgress(screen, u"相手科目集計"_qs, u"counter_run_progress"_qs));
    EXPECT_TRUE(services.prompts().empty()) << "a stop is no failure";
    EXPECT_EQ(rowsOf(u"T_相手科目集計"_qs), rows);
    EXPECT_EQ(cellsOf(result->grid()), cells);
    EXPECT_EQ(screen->progress()->value(), 0);

    // Run again to its end: the two accounts' counter accounts are in the table.
    press(screen->button(2));
    EXPECT_TRUE(services.prompts().empty());
    EXPECT_NE(rowsOf(u"T_相手科目集計"_qs), rows);
    EXPECT_NE(cellsOf(result->grid()), cells);
}

// While a run shows its progress the screen's events run: 表示 and 貸借 pressed then start no run
// inside the first, which goes on to its end with its own choices, without a message.
TEST_F(InquiryScreenTest, ShowPressedDuringARunStartsNoSecondRun) {
    for (const QString& mode : {frm問い合わせ::k相手科目, frm問い合わせ::k推移表}) {
        SCOPED_TRACE(qPrintable(mode));
        frm問い合わせ* screen = show(mode);
        click(screen->list(0), u"現金"_qs);
        click(screen->list(0), u"売掛金"_qs, Qt::ControlModifier);
        const QString table = mode == frm問い合わせ::k相手科目 ? u"T_相手科目集計"_qs : u"T_推移表"_qs;
        press(screen->button(2));
        const QString alone = rowsOf(table);

        installLayoutProgress();
        bool pressedAgain = false;
        QTimer again;
        QObject::connect(&again, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* progress = dynamic_cast<frmキャンセル*>(widget);
                    progress && progress->isVisible() && !std::exchange(pressedAgain, true)) {
                    // The second press chooses one account only: a run of it would mix its choice
                    // into the first run's.
                    click(screen->list(0), u"売掛金"_qs);
                    QTest::mouseClick(screen->button(2), Qt::LeftButton);
                    if (screen->button(1)->isVisible()) QTest::mouseClick(screen->button(1), Qt::LeftButton);
                }
        });
        again.start(0);
        vb::Clock::setFixed(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
        {
            const report::LayoutCommand command(mode);
            vb::Clock::setFixed(vb::Clock::now().addSecs(2));
            QTest::mouseClick(screen->button(2), Qt::LeftButton);
            EXPECT_FALSE(command.cancelled());
        }
        again.stop();
        vb::Clock::reset();
        report::setLayoutProgress({});
        EXPECT_TRUE(pressedAgain) << "pressed while the progress showed";
        EXPECT_TRUE(services.prompts().empty()) << qPrintable(services.prompts().front());
        EXPECT_EQ(rowsOf(table), alone);
        screen->unload();
        QApplication::processEvents();
    }
}

TEST_F(InquiryScreenTest, TransitionRefusalAndSubAccounts) {
    frm問い合わせ* screen = show(frm問い合わせ::k推移表);
    // No account at either level, by either command: the choice's own refusal, nothing opens.
    press(screen->button(2));
    press(screen->button(1));
    choose(screen->option(3), 2);
    press(screen->button(2));
    EXPECT_EQ(services.prompts(),
              (std::vector<QString>{u"主科目が選択されていません"_qs, u"主科目が選択されていません"_qs,
                                    u"副科目が選択されていません"_qs}));
    EXPECT_FALSE(frm推移表::shared()->isVisible());
    // Sub-accounts: 売掛金 offers its two; with one left it offers none.
    choose(screen->option(3), 2);
    ASSERT_TRUE(screen->list(4)->isVisible());
    click(screen->list(4), u"売掛金"_qs);
    EXPECT_EQ(texts(screen->list(5)).size(), 2);
    company.execute(u"DELETE FROM T_副科目 WHERE 副科目ID = 2"_qs);
    open();
    click(screen->list(4), u"売掛金"_qs);
    EXPECT_TRUE(texts(screen->list(5)).isEmpty());
}

TEST_F(InquiryScreenTest, CompanyWithoutDepartmentsStaysCompanyWide) {
    company.execute(u"UPDATE T_会社情報 SET 部門設定 = 2"_qs);
    open();
    frm問い合わせ* screen = show(frm問い合わせ::k相手科目);
    EXPECT_EQ(screen->option(10)->Value(), 1);
    EXPECT_FALSE(screen->option(10)->Enabled());
    EXPECT_FALSE(screen->list(2)->isVisible());
    EXPECT_FALSE(screen->tree()->isVisible());
}

TEST_F(InquiryScreenTest, MonthDialogFillsTheDates) {
    frm問い合わせ* screen = show(frm問い合わせ::k相手科目);
    press(screen->button(0));
    ASSERT_NE(screen->monthPicker(), nullptr);
    vb::Variant from = vb::Variant::date(QDate(2024, 7, 1)), to = vb::Variant::date(QDate(2024, 9, 30));
    screen->monthPicker()->月決定.raise(from, to);
    EXPECT_EQ(screen->date(0)->MyDate(), u"2024/07/01"_qs);
    EXPECT_EQ(screen->date(1)->MyDate(), u"2024/09/30"_qs);
    EXPECT_EQ(screen->日付から(), QDate(2024, 7, 1));
}

}  // namespace
