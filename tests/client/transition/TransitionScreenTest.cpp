// The transition screen offscreen, driven by mouse clicks: the grid of T_推移表 and of
// T_推移表貸借, the chart, the export, the printer settings and the layout each case previews.
#include <QFile>
#include <QScrollBar>
#include <QStringEncoder>
#include <QTest>

#include "client/reports/transition/I試算表の推移表.h"
#include "client/reports/transition/Report推移表.h"
#include "client/reports/transition/Report推移表貸借.h"
#include "client/reports/transition/frm推移表.h"
#include "client/transition/TransitionFixture.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Chart.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/report/PreviewWindow.h"
#include "runtime/vb/Convert.h"
#include "support/widgets/Screenshot.h"

namespace {

// Drives the transition screen with real mouse clicks and checks what it shows, stores, exports
// and previews. Each test fills the work tables, opens the screen through open(), clicks its
// buttons by index and reads back the grid, the chart, the files or the messages. Messages are
// collected by the scripted services instead of being shown, and tests that trigger several groups
// of them clear the list in between. A double stands in for the trial balance, whose factory is
// global and is therefore taken out again at the end of the tests that set it.
enum Button { kPrint = 0, kData = 1, kChart = 2, kClose = 3, kSettings = 4, kPreview = 5 };
constexpr uint32_t kRed = 0x000000FFu;

class TransitionScreenTest : public TransitionFixture {
protected:
    // The screen as the inquiry opens it: 税, shown, 月の推移, タイプ, then タイトル.
    frm推移表* open(const QString& title, const QStringList& labels, int16_t type = 1, bool fuku = false) {
        // Destroyed on unload, so a test that looks at the screen after it may have closed has to
        // hold it in a QPointer.
        auto* screen = new frm推移表;
        screen->setDestroyOnUnload(true);
        screen->setFuku(fuku);
        screen->set税(QStringLiteral("税込"));
        screen->showForm();
        screen->set月の推移(periodTable(labels));
        screen->setタイプ(type);
        screen->setタイトル(title);
        QApplication::processEvents();
        return screen;
    }
    void click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton);
        // Lets the events posted by the click run before the caller looks at the result.
        QApplication::processEvents();
    }
    void clickButton(frm推移表* screen, int index) { click(screen->button(index)); }
    // The grid cell's text colour.
    static uint32_t colourOf(forms::FlexGrid* grid, int row, int col) {
        // The colour belongs to the current cell, so asking for it moves the grid's selection. A
        // picture taken afterwards needs the selection cleared first.
        grid->setRow(row);
        grid->setCol(col);
        return grid->cellForeColor();
    }
    std::vector<QString> prompts() const { return services.prompts(); }
};

TEST_F(TransitionScreenTest, MonthlyGridHidesUnusedPeriodsAndFormatsAmounts) {
    const QStringList labels = periodLabels(12);
    fillTransitionTable(labels);
    frm推移表* screen = open(QStringLiteral("推移表"), labels);
    ASSERT_TRUE(screen->isVisible());
    EXPECT_TRUE(prompts().empty());
    forms::FlexGrid* grid = screen->grid();
    EXPECT_EQ(screen->labelタイトル()->text(), QStringLiteral("推移表"));
    ASSERT_EQ(grid->rows(), 7);
    // Three leading columns, room for the widest table of 15 periods, and the total: 3 + 15 + 1 =
    // 19. Narrower tables keep the same layout, so the total stays in column 18.
    ASSERT_EQ(grid->cols(), 19);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(grid->textMatrix(0, 3 + i), labels[i]);
        EXPECT_GT(grid->colWidth(3 + i), 0);
    }
    // Twelve periods use columns 3 to 14; the three left over have no width and no heading.
    for (int col = 15; col <= 17; ++col) {
        EXPECT_EQ(grid->colWidth(col), 0) << col;
        EXPECT_EQ(grid->textMatrix(0, col), QString()) << col;
    }
    EXPECT_EQ(grid->textMatrix(0, 18), QStringLiteral("合計金額"));

    struct Cell {
        int row, col;
        const char16_t* text;
        bool red;
    };
    // The fourth period of cash is Null and must stay empty, while a stored zero in the second
    // shows as 0. The total rows show no code although 10000 is stored for them. Red belongs to
    // the negative amounts alone.
    const Cell cells[] = {
        {1, 0, u"100", false},     {1, 1, u"現金", false},      {1, 2, u"発生", false},
        {1, 3, u"400,000", false}, {1, 4, u"0", false},         {1, 5, u"-250,000", true},
        {1, 6, u"", false},        {1, 18, u"450,000", false},  {2, 2, u"累計", false},
        {2, 3, u"900,000", false}, {3, 3, u"1,234,567", false}, {5, 0, u"", false},
        {5, 1, u"合計", false},    {5, 2, u"発生", false},      {5, 5, u"-250,000", true},
        {6, 0, u"", false},        {6, 2, u"累計", false},      {6, 18, u"2,184,567", false},
    };
    for (const Cell& c : cells) {
        EXPECT_EQ(grid->textMatrix(c.row, c.col), QString::fromUtf16(c.text)) << c.row << "," << c.col;
        EXPECT_EQ(colourOf(grid, c.row, c.col) == kRed, c.red) << c.row << "," << c.col;
    }

    // What a person sees: the negative amount in red ink, right-aligned in its cell.
    grid->setCurrentCell(-1, -1);
    // Columns may be scrolled after the walk over the cells; starting from the left edge brings
    // the negative amount into the picture.
    grid->horizontalScrollBar()->setValue(0);
    const QImage picture = screenshot::save(*screen, QStringLiteral("frm推移表_月次"));
    // The heading row is not among the items, so item row 0 is grid row 1. The rectangle is
    // relative to the viewport and is moved into the coordinates of the screen picture.
    const QRect negative =
        grid->visualItemRect(grid->item(0, 5)).translated(grid->viewport()->mapTo(screen, QPoint()));
    EXPECT_GT(screenshot::share(picture, negative, QColor(255, 0, 0), 60), 0.01);
    // Two pixels are cut off each side so the grid lines do not count as ink. The text is
    // right-aligned when more space is left on its left than on its right.
    const QRect ink = screenshot::inkBounds(picture, negative.adjusted(2, 2, -2, -2), Qt::white);
    EXPECT_GT(ink.left() - negative.left(), negative.right() - ink.right());
    screen->unload();
}

TEST_F(TransitionScreenTest, ChartInThousandsWithGapsByOptionAndTotalCheck) {
    const QStringList labels = periodLabels(12);
    fillTransitionTable(labels);
    frm推移表* screen = open(QStringLiteral("推移表"), labels);
    forms::Chart* chart = screen->chart();
    clickButton(screen, kChart);
    ASSERT_TRUE(chart->isVisible());
    EXPECT_TRUE(screen->option()->isVisible());
    EXPECT_TRUE(screen->check()->isVisible());
    EXPECT_EQ(screen->button(kChart)->Caption(), QStringLiteral("表"));
    // The chart takes the place of the grid, so both must have the same rectangle.
    EXPECT_EQ(chart->geometry(), screen->grid()->geometry());
    // 発生 rows without the totals: one series per account.
    ASSERT_EQ(chart->columnCount(), 2);
    EXPECT_EQ(chart->columnLabel(1), QStringLiteral("現金 発生"));
    EXPECT_EQ(chart->columnLabel(2), QStringLiteral("売上高 発生"));
    ASSERT_EQ(chart->rowCount(), 12);
    EXPECT_EQ(chart->rowLabel(0), labels[0]);
    // Amounts are drawn in thousands: 400,000 becomes 400.0 and 1,234,567 becomes 1234.567. Rows
    // count from 0 and series from 1.
    EXPECT_EQ(chart->value(0, 1), 400.0);
    EXPECT_EQ(chart->value(2, 1), -250.0);
    // Null has no value in the chart, as opposed to 0, so the line is broken there instead of
    // dropping to the axis.
    EXPECT_EQ(chart->value(3, 1), std::nullopt);
    EXPECT_EQ(chart->value(0, 2), 1234.567);
    EXPECT_EQ(chart->footnoteText(), QStringLiteral("単位 千円"));

    // 累計 by the mouse: the running totals only.
    click(screen->option()->Label2(1));
    // The option's labels count from 0 but its value from 1, so the second label gives 2.
    EXPECT_EQ(screen->option()->Value(), 2);
    ASSERT_EQ(chart->columnCount(), 2);
    EXPECT_EQ(chart->columnLabel(1), QStringLiteral("現金 累計"));
    EXPECT_EQ(chart->value(1, 1), 900.0);
    // 合計表示: the total row of the chosen type comes last.
    click(screen->check());
    EXPECT_EQ(screen->check()->Value(), 1);
    ASSERT_EQ(chart->columnCount(), 3);
    EXPECT_EQ(chart->columnLabel(3), QStringLiteral("合計 累計"));
    // The third period of the total's 累計 row, 1,884,567, in thousands.
    EXPECT_EQ(chart->value(2, 3), 1884.567);

    // The picture: each series drawn in its colour; the 現金 line stops where its value is Null.
    click(screen->option()->Label2(0));
    // Back to 発生 with the total check still on, so three series are drawn.
    const QImage picture = screenshot::save(*screen, QStringLiteral("frm推移表_グラフ"));
    const QRect area = screenshot::areaOf(*chart, *screen);
    for (int series = 1; series <= 3; ++series)
        EXPECT_GT(screenshot::share(picture, area, forms::Chart::seriesColor(series), 40), 0.0005) << series;
    // Rows 2 and 4 are the neighbours of the Null in row 3. Between their points no pixel may have
    // the colour of series 1.
    const QPointF before = chart->pointOf(2, *chart->value(2, 1));
    const QPointF after = chart->pointOf(4, *chart->value(4, 1));
    // Five pixels are left out at either end so the line ends and markers at the two points do not
    // count. The points are relative to the chart, so the strip is shifted by the chart's left
    // edge; top and bottom already come from the area in the picture.
    const QRect gap =
        QRect(QPoint(int(before.x()) + 5, area.top()), QPoint(int(after.x()) - 5, area.bottom()))
            .translated(area.left(), 0)
            .intersected(area);
    EXPECT_EQ(screenshot::share(picture, gap, forms::Chart::seriesColor(1), 30), 0.0);

    // The same button leads back: its caption names the view the next click will show.
    clickButton(screen, kChart);
    EXPECT_FALSE(chart->isVisible());
    EXPECT_FALSE(screen->option()->isVisible());
    EXPECT_EQ(screen->button(kChart)->Caption(), QStringLiteral("グラフ"));
    screen->unload();
}

TEST_F(TransitionScreenTest, EmptyTableOrBrokenTableClosesTheScreen) {
    struct Case {
        const char* name;
        bool createTable;
        bool errorText;
    };
    const Case cases[] = {{"empty", true, false}, {"missing table", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one services object, so messages of the case before would spoil the
        // count.
        services.messages.clear();
        dropTransitionTable();
        if (c.createTable) createTransitionTable(periodLabels(12));
        // The screen may close and delete itself while it is opening. QPointer then turns null
        // instead of dangling, and either outcome, gone or hidden, is accepted.
        QPointer<frm推移表> screen = open(QStringLiteral("推移表"), periodLabels(12));
        QApplication::processEvents();
        EXPECT_TRUE(screen.isNull() || !screen->isVisible());
        ASSERT_EQ(prompts().size(), 1u);
        // An error is shown as itself, not as an empty table.
        if (c.errorText) {
            // An error message starts with the name of the procedure that failed, followed by a
            // tab.
            EXPECT_TRUE(prompts()[0].startsWith(QStringLiteral("sfSetGrid推移表\t")))
                << prompts()[0].toStdString();
        } else {
            EXPECT_EQ(prompts()[0], QStringLiteral("データがありません"));
        }
    }
    // The debit and credit table stays in place and is merely emptied, since here the case is no
    // rows, not a missing table.
    execute(QStringLiteral("DELETE FROM T_推移表貸借;"));
    services.messages.clear();
    QPointer<frm推移表> screen = open(QStringLiteral("推移表貸借"), periodLabels(12));
    EXPECT_TRUE(screen.isNull() || !screen->isVisible());
    ASSERT_EQ(prompts().size(), 1u);
    EXPECT_EQ(prompts()[0], QStringLiteral("データがありません"));
}

TEST_F(TransitionScreenTest, ExportWritesShiftJisTabText) {
    const QStringList labels = periodLabels(12);
    fillTransitionTable(labels);
    frm推移表* screen = open(QStringLiteral("推移表"), labels);
    clickButton(screen, kData);
    ASSERT_NE(screen->viewer(), nullptr);
    QFile file(screen->viewer()->shownFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Exported amounts have no thousands separators, a zero is written as 0, and the Null of the
    // fourth period leaves an empty field, hence the two tabs in a row.
    QString first = QStringLiteral("100\t現金\t発生\t400000\t0\t-250000\t\t300000");
    // The fixture names five amounts for this row; the other seven of the twelve periods are
    // stored as 0.
    for (int i = 5; i < 12; ++i) first += QStringLiteral("\t0");
    first += QStringLiteral("\t450000\r\n");
    QStringEncoder cp932("Shift_JIS");
    const QByteArray expected = cp932.encode(first);
    EXPECT_TRUE(bytes.startsWith(expected)) << bytes.left(80).toHex().toStdString();
    // 現金 in Shift-JIS, and the total rows' empty number.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("8cbb8be0")));
    // The line break in front pins the match to the start of a line: the code field of a total row
    // is empty, so the line begins with a tab.
    EXPECT_TRUE(bytes.contains(QByteArray(cp932.encode(QStringLiteral("\r\n\t合計\t発生\t")))));
    // Two rows each for 現金, 売上高 and 合計, and no heading line, as the file starts with the first
    // data row.
    EXPECT_EQ(bytes.count("\r\n"), 6);
    screen->viewer()->unload();
    screen->unload();
}

TEST_F(TransitionScreenTest, DebitCreditGridNumbersRowsAndShowsNamesOnFirstPeriods) {
    const QStringList labels = periodLabels(12);
    // The rows go in with account 500 first and the periods backwards, so the order checked below
    // cannot come from the order of insertion.
    fillDebitCreditTable(labels);
    frm推移表* screen = open(QStringLiteral("推移表貸借"), labels);
    ASSERT_TRUE(screen->isVisible());
    // The debit and credit table has no chart, so its button is disabled.
    EXPECT_FALSE(screen->button(kChart)->Enabled());
    forms::FlexGrid* grid = screen->grid();
    // One heading row plus 2 accounts × 12 periods.
    ASSERT_EQ(grid->rows(), 25);
    EXPECT_EQ(grid->textMatrix(0, 1), QStringLiteral("番号"));
    EXPECT_EQ(grid->textMatrix(0, 3), QStringLiteral("コード"));
    // The sub-account columns are hidden: the fixture's rows have code 0 and no sub-account name.
    EXPECT_EQ(grid->colWidth(3), 0);
    EXPECT_EQ(grid->colWidth(4), 0);
    EXPECT_EQ(grid->textMatrix(1, 0), labels[0]);
    EXPECT_EQ(grid->textMatrix(1, 1), QStringLiteral("100"));
    EXPECT_EQ(grid->textMatrix(1, 2), QStringLiteral("現金"));
    EXPECT_EQ(grid->textMatrix(2, 1), QString());
    EXPECT_EQ(grid->textMatrix(2, 2), QString());
    // May of cash: 6,000 less the credit of 8,000 is -2,000, shown in red like a negative amount
    // in the other grid.
    EXPECT_EQ(grid->textMatrix(2, 7), QStringLiteral("8,000"));
    EXPECT_EQ(grid->textMatrix(2, 8), QStringLiteral("-2,000"));
    EXPECT_EQ(colourOf(grid, 2, 8), kRed);
    // Row 13 is the first period of the second account, so the name shows again, and its opening
    // balance is written as 0.
    EXPECT_EQ(grid->textMatrix(13, 2), QStringLiteral("売上高"));
    EXPECT_EQ(grid->textMatrix(13, 5), QStringLiteral("0"));

    // The display order written as NO, 1, 2, 3 …
    ado::Recordset rst;
    rst.open(QStringLiteral("SELECT NO, 年月, 主科目の順番, 主科目名 FROM T_推移表貸借 ORDER BY NO;"),
             gLocalConnection);
    // Numbers 1 to 12 are account 100 and 13 to 24 account 500, each running through the twelve
    // months; for number 13, (13 - 1) % 12 is 0, April again.
    for (int number = 1; number <= 24; ++number, rst.moveNext()) {
        ASSERT_FALSE(rst.eof());
        EXPECT_EQ(vb::CLng(rst.value(QStringLiteral("NO"))), number);
        EXPECT_EQ(vb::CLng(rst.value(QStringLiteral("主科目の順番"))), number <= 12 ? 100 : 500);
        EXPECT_EQ(vb::CStr(rst.value(QStringLiteral("年月"))), labels[(number - 1) % 12]);
    }
    screenshot::save(*screen, QStringLiteral("frm推移表_貸借"));

    // Preview, then the export: the table keeps the names on every row.
    clickButton(screen, kPreview);
    ASSERT_NE(dynamic_cast<Report推移表貸借*>(screen->shownReport().get()), nullptr);
    // The export comes after the preview on purpose: the layout prints each name once, and the
    // file must still have it on all 12 rows of the account.
    clickButton(screen, kData);
    ASSERT_NE(screen->viewer(), nullptr);
    QFile file(screen->viewer()->shownFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QStringDecoder("Shift_JIS").decode(file.readAll());
    EXPECT_EQ(text.count(QStringLiteral("現金")), 12);
    EXPECT_EQ(text.count(QStringLiteral("売上高")), 12);
    screen->viewer()->unload();
    screen->unload();
}

// The month-stepped trial balance, standing in for its own grid and layouts.
class TrialBalanceDouble : public I試算表の推移表 {
public:
    // Leaves the grid as it is; the tests that use this double look at the buttons, the list and
    // the report, not at the cells.
    void sfSetGrid試算表の推移表(frm推移表&) override {}
    // An empty answer stands for success, as it does below for a chosen row.
    QString sfListデータ設定_試算表の推移表(frm推移表&) override { return {}; }
    // Answers "No Selected" while the list has no chosen row.
    QString sfグラフデータ設定_FromList(frm推移表& screen) override {
        // The answer depends on the selection alone, so a test can steer the screen's OK button by
        // selecting a row in the list.
        return screen.list()->selectedItems().isEmpty() ? QStringLiteral("No Selected") : QString();
    }
    std::shared_ptr<report::Report> newReport(int periods, const QString&, const vb::Variant&) override {
        auto made = std::make_shared<report::Report>();
        // Puts the number of periods into the caption, so a test can see which width the screen
        // asked for, for example 試算表の推移表14.
        made->caption = QStringLiteral("試算表の推移表%1").arg(periods);
        return made;
    }
};

TEST_F(TransitionScreenTest, PreviewChoosesTheLayoutByKindTypeAndInterimClosing) {
    // The factory hands out a new double whenever the screen asks for a trial balance.
    set試算表の推移表([] { return std::make_unique<TrialBalanceDouble>(); });
    execute(QStringLiteral(
        "CREATE TABLE T_推移表of試算表 (部門の順番 LONG, 集計No LONG, 部番号 LONG, 科目分類 LONG, 小科目分類 "
        "LONG, "
        "主科目の順番 LONG, Type LONG, 副科目のコード LONG, 貸借区分 TEXT(10), 副科目表示 LONG);"));
    execute(
        QStringLiteral("INSERT INTO T_推移表of試算表 (主科目の順番, Type, 副科目表示) VALUES (100, 2, 0);"));
    struct Case {
        const char16_t* title;
        int16_t type;
        int16_t interim;
        int periods;  // the layout's period columns; 0 for the debit and credit layout
        const char16_t* caption;
    };
    // The interim flag counts only together with type 2: types 0 and 1 give 12 periods even with
    // the flag set, type 2 gives 14 without it and 15 with it. A title that goes on after 試算表の推移表
    // still chooses the trial balance, and the debit and credit layout has no period columns to
    // choose.
    const Case cases[] = {
        {u"推移表", 0, 1, 12, u"推移表"},
        {u"推移表", 1, 0, 12, u"推移表"},
        {u"推移表", 2, 0, 14, u"推移表"},
        {u"推移表", 2, 1, 15, u"推移表"},
        {u"試算表の推移表", 0, 1, 12, u"試算表の推移表12"},
        {u"試算表の推移表部門", 2, 0, 14, u"試算表の推移表14"},
        {u"試算表の推移表", 2, 1, 15, u"試算表の推移表15"},
        {u"推移表貸借", 2, 1, 0, u"DataReport1"},
    };
    for (const Case& c : cases) {
        const QString title = QString::fromUtf16(c.title);
        SCOPED_TRACE(title.toStdString() + " " + std::to_string(c.type) + " " + std::to_string(c.interim));
        // Set before the screen opens, so the whole life of the screen sees the same value.
        g会社.中間決算 = c.interim;
        const QStringList labels = periodLabels(c.type == 2 ? (c.interim == 1 ? 15 : 14) : 12);
        fillTransitionTable(labels);
        // fillDebitCreditTable() just inserts, so the rows of the case before are deleted first.
        // T_推移表 needs no such step because it is dropped and created again.
        execute(QStringLiteral("DELETE FROM T_推移表貸借;"));
        fillDebitCreditTable(labels);
        services.messages.clear();
        frm推移表* screen = open(title, labels, c.type);
        clickButton(screen, kPreview);
        EXPECT_TRUE(prompts().empty()) << (prompts().empty() ? "" : prompts()[0].toStdString());
        ASSERT_NE(screen->shownReport(), nullptr);
        EXPECT_EQ(screen->shownReport()->caption, QString::fromUtf16(c.caption));
        // The cast succeeds for the transition table's layouts alone, which is how the trial
        // balance and the debit and credit report are told apart from them.
        auto* family = dynamic_cast<Report推移表Type*>(screen->shownReport().get());
        if (title == QStringLiteral("推移表")) {
            ASSERT_NE(family, nullptr);
            EXPECT_EQ(family->periods(), c.periods);
        } else {
            EXPECT_EQ(family, nullptr);
        }
        ASSERT_NE(screen->shownReport()->previewWindow(), nullptr);
        EXPECT_TRUE(screen->shownReport()->previewWindow()->isVisible());
        // The document's own paper for this job: A3 landscape for the transition table.
        if (title == QStringLiteral("推移表")) {
            // 8 is A3 in the fixture's printer catalogue.
            EXPECT_EQ(screen->shownReport()->printerSetup().サイズ, 8);
        }
        screen->unload();
    }
    set試算表の推移表(nullptr);
}

TEST_F(TransitionScreenTest, TrialBalanceChartGoesThroughTheListOfRows) {
    set試算表の推移表([] { return std::make_unique<TrialBalanceDouble>(); });
    const QStringList labels = periodLabels(12);
    frm推移表* screen = open(QStringLiteral("試算表の推移表"), labels);
    // Joins the captions of the two buttons, which change together and tell which of the three
    // views is on: grid, list of rows or chart.
    const auto state = [&] {
        return (screen->button(kChart)->Caption() + u'/' + screen->button(kClose)->Caption()).toStdString();
    };
    // True when the four commands are all enabled. A false result therefore says that at least one
    // is disabled, not that each of them is.
    const auto commandsEnabled = [&] {
        return screen->button(kPrint)->Enabled() && screen->button(kPreview)->Enabled() &&
               screen->button(kSettings)->Enabled() && screen->button(kData)->Enabled();
    };
    // The trial balance does not go straight to the chart: the first click shows the list and
    // turns the two buttons into OK and キャンセル.
    clickButton(screen, kChart);
    EXPECT_EQ(state(), "OK/キャンセル");
    EXPECT_TRUE(screen->list()->isVisible());
    // The commands are blocked while the list or the chart covers the grid.
    EXPECT_FALSE(commandsEnabled());
    // OK with no row chosen: the list stays.
    clickButton(screen, kChart);
    EXPECT_EQ(state(), "OK/キャンセル");
    EXPECT_TRUE(screen->list()->isVisible());
    // The double puts nothing into the list, so the test adds and selects a row itself; the next
    // click on OK is then accepted.
    screen->list()->addItem(QStringLiteral("現金"));
    screen->list()->item(0)->setSelected(true);
    clickButton(screen, kChart);
    EXPECT_EQ(state(), "表/戻る");
    EXPECT_TRUE(screen->chart()->isVisible());
    EXPECT_FALSE(screen->list()->isVisible());
    EXPECT_FALSE(commandsEnabled());
    // 戻る: back to the list; キャンセル: back to the grid, every command enabled.
    clickButton(screen, kClose);
    EXPECT_EQ(state(), "OK/キャンセル");
    EXPECT_TRUE(screen->list()->isVisible());
    clickButton(screen, kClose);
    EXPECT_EQ(state(), "グラフ/閉じる");
    EXPECT_FALSE(screen->list()->isVisible());
    EXPECT_FALSE(screen->chart()->isVisible());
    EXPECT_TRUE(commandsEnabled());
    EXPECT_TRUE(screen->isVisible());
    clickButton(screen, kClose);
    EXPECT_FALSE(screen->isVisible());
    set試算表の推移表(nullptr);
}

TEST_F(TransitionScreenTest, PrintingRefusalsAndTheWideLayoutMessage) {
    const QStringList labels = periodLabels(15);
    // The interim closing, type 2 and 15 labels belong together and lead to the widest layout.
    g会社.中間決算 = 1;
    fillTransitionTable(labels);
    frm推移表* screen = open(QStringLiteral("推移表"), labels, 2);

    // A layout wider than the paper: the runtime's text, then the hint.
    execute(QStringLiteral("UPDATE T_印刷の設定 SET サイズ = 9 WHERE 文書名 = '推移表印刷';"));
    clickButton(screen, kPreview);
    ASSERT_EQ(prompts().size(), 2u);
    EXPECT_EQ(prompts()[0], QStringLiteral("レポートの幅が用紙の幅を超えています。"));
    EXPECT_EQ(prompts()[1], QStringLiteral("大きい用紙にしてみて下さい"));

    // No printer stored for the document.
    services.messages.clear();
    // Printing and previewing each refuse with one message, which makes two.
    setPrinter(QStringLiteral("推移表印刷"), QString());
    clickButton(screen, kPrint);
    clickButton(screen, kPreview);
    ASSERT_EQ(prompts().size(), 2u);
    EXPECT_EQ(prompts()[0], QStringLiteral("プリンターがありません"));
    EXPECT_EQ(prompts()[1], QStringLiteral("プリンターがありません"));

    // 印刷 lays the layout out for the document's printer and prints it without a preview: the
    // printer named here is not on this machine, which the print job reports.
    services.messages.clear();
    // Back to A3 and a named printer, so neither of the two refusals above stops the job before it
    // reaches the printer.
    execute(QStringLiteral("UPDATE T_印刷の設定 SET サイズ = 8 WHERE 文書名 = '推移表印刷';"));
    setPrinter(QStringLiteral("推移表印刷"), QStringLiteral("テストプリンタ"));
    clickButton(screen, kPrint);
    ASSERT_NE(screen->shownReport(), nullptr);
    // The report exists and is laid out on one page, but no preview window was made for it.
    EXPECT_EQ(screen->shownReport()->previewWindow(), nullptr);
    EXPECT_EQ(screen->shownReport()->pageCount(), 1);
    EXPECT_EQ(prompts().size(), 1u);
    screen->unload();
}

// 設定's dialog lives on by itself: the screen closed and gone first, the dialog's キャンセル then
// reaches nothing of it.
TEST_F(TransitionScreenTest, PrinterDialogClosedAfterTheScreenIsGone) {
    const QStringList labels = periodLabels(12);
    fillTransitionTable(labels);
    QPointer<frm推移表> screen = open(QStringLiteral("推移表"), labels);
    clickButton(screen, kSettings);
    QPointer<frmプリンタの設定> dialog = screen->printerDialog();
    ASSERT_FALSE(dialog.isNull());
    clickButton(screen, kClose);
    QApplication::processEvents();
    // Carries out pending deleteLater() calls now, so the null check below tests that the screen
    // is really deleted and not merely closed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(screen.isNull());
    ASSERT_FALSE(dialog.isNull());
    // The dialog was opened by a screen that no longer exists; its キャンセル must work without
    // touching that screen and then delete the dialog as well.
    click(dialog->cancelButton());
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(TransitionScreenTest, SettingsTwiceOpensOneDialogAndClosingAlwaysSavesAndRaisesOut) {
    const QStringList labels = periodLabels(12);
    fillTransitionTable(labels);
    frm推移表* screen = open(QStringLiteral("推移表"), labels);
    clickButton(screen, kSettings);
    QPointer<frmプリンタの設定> first = screen->printerDialog();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->caption(), QStringLiteral("推移表印刷設定"));
    // A second click while the dialog is open must find the one already there, not make another.
    clickButton(screen, kSettings);
    EXPECT_EQ(screen->printerDialog(), first.data());
    // After the dialog is closed, the next click has to make a new one instead of handing back the
    // old.
    first->unload();
    QApplication::processEvents();
    clickButton(screen, kSettings);
    ASSERT_NE(screen->printerDialog(), nullptr);
    EXPECT_NE(screen->printerDialog(), first.data());
    screen->printerDialog()->unload();
    QApplication::processEvents();

    // The chart settings and the place are stored and Out is raised on every close.
    clickButton(screen, kChart);
    // Chooses 累計, value 2, which the screen opened again further down must bring back.
    click(screen->option()->Label2(1));
    int outs = 0;
    // Connected before the close, as Out is raised during it. Counting shows that it is raised
    // exactly once.
    screen->Out.connect([&outs] { ++outs; });
    // For the transition table one click closes the screen even while the chart is shown, unlike
    // the trial balance, which goes back step by step.
    clickButton(screen, kClose);
    QApplication::processEvents();
    EXPECT_EQ(outs, 1);
    ado::Recordset rst;
    rst.open(QStringLiteral("SELECT * FROM T_Form位置 WHERE FormName = '推移表';"), gLocalConnection);
    EXPECT_FALSE(rst.eof());
    frm推移表* again = open(QStringLiteral("推移表"), labels);
    // A newly made screen starts with the stored choice.
    EXPECT_EQ(again->option()->Value(), 2);
    again->unload();

    frm推移表* debitCredit = [&] {
        fillDebitCreditTable(labels);
        return open(QStringLiteral("推移表貸借"), labels);
    }();
    clickButton(debitCredit, kSettings);
    ASSERT_NE(debitCredit->printerDialog(), nullptr);
    // The caption follows the document of the shown table, so this screen edits the settings of
    // 推移表貸借印刷.
    EXPECT_EQ(debitCredit->printerDialog()->caption(), QStringLiteral("推移表貸借印刷設定"));
    debitCredit->printerDialog()->unload();
    debitCredit->unload();
}

TEST_F(TransitionScreenTest, ResizingBelowTheSmallestSizeSnapsBack) {
    const QStringList labels = periodLabels(12);
    fillTransitionTable(labels);
    frm推移表* screen = open(QStringLiteral("推移表"), labels);
    // Both values are below the smallest size of 12315 × 7350 twips that the screen must return
    // to.
    screen->setWidth(6000);
    screen->setHeight(4000);
    QApplication::processEvents();
    // One pixel is 15 twips at 96 dpi, so the tolerance allows for rounding to whole pixels.
    EXPECT_GE(screen->widthTwips(), 12315 - 15);
    EXPECT_GE(screen->heightTwips(), 7350 - 15);
    screen->unload();
}

}  // namespace
