// The trial-balance inquiry on the golden company: its condition record, its tree, its keys and its
// result window, driven through the controls.
#include <QApplication>
#include <QTest>

#include "client/reports/C部門グループツリー.h"
#include "client/reports/C部門コード欄.h"
#include "client/reports/frm副科目集計表.h"
#include "client/reports/frm試算表.h"
#include "client/reports/transition/I試算表の推移表.h"
#include "client/reports/transition/frm推移表.h"
#include "client/reports/試算表の推移表.h"
#include "common/ui/frmキャンセル.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/SSTab.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/TreeView.h"
#include "runtime/vb/Convert.h"
#include "support/widgets/Screenshot.h"
#include "tests/client/reports/ReportScreenFixture.h"

namespace {

// Drives the trial-balance inquiry screen through its controls and compares the condition record,
// the tree and the windows it opens with fixed expectations. SetUp opens a new screen for each
// test, and a test that closes and reopens it must reassign the screen pointer, because the
// helpers work through it. sf条件チェック carries control values into the global udt試算表条件, so the record
// is read only after that call has succeeded. Refusals are observed through the prompts collected
// by the fixture's services. Tests that change g会社 or install the transition run put the shared
// state back themselves.
class Inquiry : public ReportScreenTest {
public:
    void SetUp() override {
        ReportScreenTest::SetUp();
        screen = openInquiry();
        ASSERT_NE(screen, nullptr);
    }
    // Searches by item data, not by position, because the number of entries depends on the
    // company's settings. When no entry carries the data, the earlier choice stays.
    void selectType(int list, int32_t data) {
        forms::ListBox* l = screen->typeList(list);
        for (int i = 0; i < l->listCount(); ++i)
            if (l->itemData(i) == data) l->setListIndex(i);
    }
    void clickNode(const QString& key) {
        forms::TreeNode* node = screen->tree()->tree()->nodes().item(key);
        screen->tree()->tree()->NodeClick.raise(node);
    }
    // Chooses an option as a click does.
    void choose(int option, int16_t value) {
        // The value is set first so that handlers of Change, which is raised by hand, already see
        // the new choice.
        screen->option(option)->Value(value);
        screen->option(option)->Change.raise();
    }
    // Null and Empty get names of their own, so an expectation table can tell an absent bound from
    // an empty element.
    static QString text(const vb::Variant& v) {
        return v.isNull() ? u"Null"_qs : v.isEmpty() ? u"Empty"_qs : vb::CStr(v);
    }
    frm試算表問い合わせ* screen = nullptr;
};

TEST_F(Inquiry, DepartmentRanges) {
    struct Case {
        QString from, to, low, high;
    };
    // Reversed bounds are swapped (4 to 3 becomes 3 to 4), a single bound serves as both ends, and
    // two blanks leave Null at both ends.
    const Case cases[] = {{u"4"_qs, u"3"_qs, u"3"_qs, u"4"_qs},
                          {QString(), u"3"_qs, u"3"_qs, u"3"_qs},
                          {u"1"_qs, QString(), u"1"_qs, u"1"_qs},
                          {QString(), QString(), u"Null"_qs, u"Null"_qs}};
    screen->option(4)->Value(2);
    for (const Case& c : cases) {
        screen->departmentField(0).code()->Text(c.from);
        screen->departmentField(1).code()->Text(c.to);
        ASSERT_TRUE(screen->sf条件チェック());
        EXPECT_EQ(text(udt試算表条件.部門From), c.low) << c.from.toStdString() << "-" << c.to.toStdString();
        EXPECT_EQ(text(udt試算表条件.部門To), c.high);
    }
    // Typing a code shows its department; an unknown code empties the name and the list's choice.
    screen->departmentField(0).code()->Text(u"3"_qs);
    EXPECT_EQ(screen->departmentField(0).name()->text(), u"東店"_qs);
    // The list's item data is the department code as a number, so typing "3" has to select the
    // entry carrying 3.
    EXPECT_EQ(screen->departmentField(0).list()->itemData(screen->departmentField(0).list()->listIndex()), 3);
    screen->departmentField(0).code()->Text(u"9"_qs);
    EXPECT_EQ(screen->departmentField(0).name()->text(), QString());
    EXPECT_EQ(screen->departmentField(0).list()->listIndex(), -1);
}

TEST_F(Inquiry, GroupsGiveTheirDepartmentsDepthFirst) {
    screen->option(4)->Value(3);
    struct Case {
        QString key;
        bool usable;
        QStringList list;
        QString label;
    };
    // Each usable list ends with an Empty element, and the root gives nothing but that element. A
    // group without departments makes the check fail. Labels pad the number to four characters:
    // two spaces before 10, three before 5.
    const Case cases[] = {{u"0 ID"_qs, true, {u"Empty"_qs}, u"  全て"_qs},
                          {u"10番"_qs, true, {u"3"_qs, u"4"_qs, u"Empty"_qs}, u"  10 店舗"_qs},
                          {u"11番"_qs, true, {u"4"_qs, u"Empty"_qs}, u"  11 西"_qs},
                          {u"5番"_qs, true, {u"1"_qs, u"Empty"_qs}, u"   5 本社"_qs},
                          {u"20番"_qs, false, {}, u"  20 空"_qs}};
    for (const Case& c : cases) {
        clickNode(c.key);
        EXPECT_EQ(screen->tree()->label()->text(), c.label);
        ASSERT_EQ(screen->sf条件チェック(), c.usable) << c.key.toStdString();
        if (!c.usable) continue;
        QStringList got;
        for (const vb::Variant& v : udt試算表条件.部門リスト) got << text(v);
        EXPECT_EQ(got, c.list) << c.key.toStdString();
        // With a group chosen the department list replaces the range, so the lower bound stays
        // Null.
        EXPECT_TRUE(udt試算表条件.部門From.isNull());
    }
    // Siblings in number order: 西 (11) before 東店 (12) below 店舗.
    forms::TreeNode* shops = screen->tree()->tree()->nodes().item(u"10番"_qs);
    ASSERT_EQ(shops->childCount(), 2);
    EXPECT_EQ(shops->childAt(0)->key(), u"11番"_qs);
    // The empty group refuses 表示 and the next 表示 is free again.
    clickNode(u"20番"_qs);
    screen->clicked(frm試算表問い合わせ::k表示);
    clickNode(u"0 ID"_qs);
    screen->clicked(frm試算表問い合わせ::k表示);
    EXPECT_EQ(services.prompts().front(), u"条件設定に不備があります"_qs);
    EXPECT_NE(screen->result(), nullptr);
}

TEST_F(Inquiry, JournalTypesSetThePeriod) {
    struct Case {
        int32_t first, last;
        QString from, to;
        int16_t type, typeTo;
    };
    // Type 1 pulls a date to the first day of the year and type 7 to the last. Type 8 keeps the
    // entered 2024/08/15 and is stored in the record as 3, so the record's type is not always the
    // list's item data.
    const Case cases[] = {{1, 1, u"2024/04/01"_qs, u"2024/04/01"_qs, 1, 1},
                          {8, 7, u"2024/08/15"_qs, u"2025/03/31"_qs, 3, 7},
                          {7, 7, u"2025/03/31"_qs, u"2025/03/31"_qs, 7, 7}};
    screen->check(2)->Value(1);
    for (const Case& c : cases) {
        // The check writes the adjusted dates back into the controls, so both are entered anew on
        // every pass. Otherwise the second row would start from the first row's 2024/04/01 instead
        // of 2024/08/15.
        screen->date(0)->MyDate(u"2024/08/15"_qs);
        screen->date(1)->MyDate(u"2024/12/31"_qs);
        selectType(0, c.first);
        selectType(1, c.last);
        ASSERT_TRUE(screen->sf条件チェック());
        EXPECT_EQ(screen->date(0)->MyDate(), c.from);
        EXPECT_EQ(screen->date(1)->MyDate(), c.to);
        EXPECT_EQ(vb::toQDate(udt試算表条件.日付From).toString(u"yyyy/MM/dd"_qs), c.from);
        EXPECT_EQ(udt試算表条件.仕訳タイプ, c.type);
        EXPECT_EQ(udt試算表条件.仕訳タイプTo, c.typeTo);
    }
    // No journal type chosen: the conditions cannot be used.
    screen->typeList(0)->setListIndex(-1);
    EXPECT_FALSE(screen->sf条件チェック());
}

// With an interim closing the lists offer five types; 中間決算 to 中間決算 is the last day of the sixth
// month of an April year.
TEST_F(Inquiry, InterimClosingDay) {
    // The screen is closed before the flag changes and opened after it, so that its type lists are
    // built with the interim closing in force.
    screen->unload();
    g会社.中間決算 = 1;
    screen = openInquiry();
    EXPECT_EQ(screen->typeList(0)->listCount(), 5);
    screen->check(2)->Value(1);
    selectType(0, 4);
    selectType(1, 4);
    ASSERT_TRUE(screen->sf条件チェック());
    EXPECT_EQ(screen->date(0)->MyDate(), u"2024/09/30"_qs);
    EXPECT_EQ(screen->date(1)->MyDate(), u"2024/09/30"_qs);
    g会社.中間決算 = 0;
}

TEST_F(Inquiry, TaxExemptTraderAlwaysAsksForThree) {
    // The option stays at 1 throughout and only the trader class changes: class 2 puts 3 into the
    // record, class 1 lets the option's own 1 through. The check therefore works the value out
    // anew at each call.
    g会社.業者区分 = 2;
    screen->option(1)->Value(1);
    ASSERT_TRUE(screen->sf条件チェック());
    EXPECT_EQ(udt試算表条件.税抜税込, 3);
    g会社.業者区分 = 1;
    ASSERT_TRUE(screen->sf条件チェック());
    EXPECT_EQ(udt試算表条件.税抜税込, 1);
}

TEST_F(Inquiry, FunctionKeys) {
    // Key clicks go to the widget that really holds the focus, so the window is activated and
    // pending events are processed before that widget is looked up.
    screen->activateWindow();
    screen->date(0)->setFocus();
    QApplication::processEvents();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, Qt::Key_F5);
    QTest::keyClick(focused, Qt::Key_F1);
    QApplication::processEvents();
    ASSERT_NE(screen->result(), nullptr)
        << (services.prompts().empty() ? std::string() : services.prompts().front().toStdString());
    EXPECT_TRUE(screen->resultShown());
    // F12 does not close the screen while its result window is open; F1 only brings that window up.
    QTest::keyClick(focused, Qt::Key_F12);
    QTest::keyClick(focused, Qt::Key_F1);
    EXPECT_EQ(gfrm試算表問い合わせ(), screen);
    screen->result()->unload();
    EXPECT_FALSE(screen->resultShown());
    // The result window was in front, so activation and focus are set up again before F12 is sent
    // to the current focus widget.
    screen->activateWindow();
    screen->date(0)->setFocus();
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    // The screen is gone from here on, and the screen pointer must not be used any more.
    EXPECT_EQ(gfrm試算表問い合わせ(), nullptr);
    EXPECT_TRUE(services.prompts().empty());
}

TEST_F(Inquiry, PeriodOutsideTheYearIsRefused) {
    // One day past the end of the year, which runs to 2025/03/31.
    screen->date(0)->MyDate(u"2025/04/01"_qs);
    int16_t no = 5;
    screen->date(0)->エラー.raise(no);
    EXPECT_EQ(services.prompts(), std::vector<QString>{u"日付エラー　会計期間外です"_qs});
}

TEST_F(Inquiry, ValuesComeBackAtTheNextOpening) {
    screen->option(2)->Value(3);
    screen->check(0)->Value(1);
    screen->option(4)->Value(2);
    screen->departmentField(0).code()->Text(u"3"_qs);
    screen->clicked(frm試算表問い合わせ::k閉じる);
    QApplication::processEvents();
    screen = openInquiry();
    EXPECT_EQ(screen->option(2)->Value(), 3);
    EXPECT_EQ(screen->check(0)->Value(), 1);
    EXPECT_EQ(screen->option(4)->Value(), 2);
    EXPECT_EQ(screen->departmentField(0).code()->Text(), u"3"_qs);
    // The restored option must also be applied to the layout, since the department fields belong
    // to choice 2.
    EXPECT_TRUE(screen->departmentField(0).code()->isVisible());
}

TEST_F(Inquiry, LooksRight) {
    choose(4, 3);
    QApplication::processEvents();
    const QImage shot = screenshot::save(*screen, u"inquiry_group"_qs);
    // Visibility is asked relative to the screen, so the answer does not depend on the screen
    // itself being shown.
    EXPECT_TRUE(screen->tree()->tree()->isVisibleTo(screen));
    choose(4, 2);
    screen->check(2)->Value(1);
    screen->check(2)->Change.raise();
    QApplication::processEvents();
    EXPECT_TRUE(screen->departmentField(0).code()->isVisibleTo(screen));
    EXPECT_TRUE(screen->typeList(0)->isVisibleTo(screen));
    screenshot::save(*screen, u"inquiry_departments"_qs);
    // Nothing covers the buttons.
    for (int i : {1, 2, 3})
        EXPECT_EQ(screenshot::widgetAtCentreOf(*screen->button(i)), screen->button(i)) << i;
}

}  // namespace

namespace {

// The 推移表 button: the month-stepped run over the screen's conditions, then the transition screen
// with its grid; the progress dialog is gone afterwards.
TEST_F(Inquiry, SteppedTrialBalanceOpensTheTransitionScreen) {
    // The run must be in place before the button is pressed; it is taken out again at the end
    // because it outlives the screen.
    install試算表の推移表();
    screen->check(2)->Value(2);
    QTest::mouseClick(screen->button(frm試算表問い合わせ::k推移表), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(services.prompts().empty()) << services.prompts().front().toStdString();
    frm推移表* shown = nullptr;
    // The transition screen is a window of its own, so it is looked for by type among the
    // top-level widgets. A progress dialog that still exists but is hidden is accepted.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* s = dynamic_cast<frm推移表*>(w); s && s->isVisible()) shown = s;
        EXPECT_FALSE(dynamic_cast<frmキャンセル*>(w) && w->isVisible()) << "the progress dialog is closed";
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->periodCount(), 12);
    EXPECT_EQ(shown->periodLabel(0), u"2024年04月"_qs);
    EXPECT_EQ(shown->grid()->cols(), 19);
    EXPECT_GT(shown->grid()->rows(), 10);
    // Row 0 holds the headings, and period 0 stands in column 3, so period and column numbers
    // differ.
    EXPECT_EQ(shown->grid()->textMatrix(0, 3), u"2024年04月"_qs);
    shown->unload();
    set推移表Hook({});
    set試算表の推移表(nullptr);
}

}  // namespace
