// The month-stepped trial balance on the transition screen, offscreen and driven by clicks: the
// grid of T_推移表of試算表 with and without departments, the list of its rows and the chart of the
// chosen ones.
#include <QDir>
#include <QTest>

#include "client/reports/transition/frm推移表.h"
#include "client/reports/試算表の推移表表示.h"
#include "client/transition/TransitionFixture.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Chart.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/ListBox.h"
#include "runtime/report/Report.h"
#include "support/widgets/Screenshot.h"
#include "tests/runtime/report/PdfText.h"

namespace {

// Builds a small trial-balance table in the local database by hand, then checks what the grid, the
// list, the chart and the PDF make of it. SetUp registers the display and gives the table one
// amount column per entry of labels_; fill writes six rows through row, and open then shows a
// screen that reads them, so fill comes before open. The report test leaves the screen out: it
// rebuilds the table for each period count and hands a recordset straight to the report. Row, the
// table's columns and the period table share labels_, so it must change together with the table.
enum Button { kChart = 2, kClose = 3 };
// Red sits in the lowest byte and blue in the third, the reverse of the usual RRGGBB order.
constexpr uint32_t kRed = 0x000000FFu, kGreen = 0x0000FF00u, kBlue = 0x00FF0000u;
constexpr uint32_t kPlain = 0x80000008u;  // the window text colour

class SteppedDisplayTest : public TransitionFixture {
protected:
    void SetUp() override {
        // Read before the base SetUp, which points the variable at its own folder; read later, the
        // value to restore would be lost.
        home_ = qgetenv("ORVANTA_HOME");
        TransitionFixture::SetUp();
        set試算表の推移表([] { return std::make_unique<C試算表の推移表表示>(); });
        labels_ = periodLabels(12);
        // The copy supplies the fixed columns only. The row counts below hold because it brings no
        // rows of its own.
        QString sql = QStringLiteral(
            "SELECT T_推移表of試算表元データ.* INTO T_推移表of試算表 FROM T_推移表of試算表元データ;");
        execute(sql);
        for (const QString& label : labels_)
            execute(QStringLiteral("ALTER TABLE T_推移表of試算表 ADD COLUMN [%1] CURRENCY;").arg(label));
    }
    // Takes the display factory out again and puts the environment back, so that later tests in
    // the process see neither. An empty saved value counts as unset.
    void TearDown() override {
        set試算表の推移表(nullptr);
        TransitionFixture::TearDown();
        // The fixture's program folder goes with it.
        if (home_.isEmpty())
            qunsetenv("ORVANTA_HOME");
        else
            qputenv("ORVANTA_HOME", home_);
    }
    QByteArray home_;
    // A row: Type, department, code, names, sub-account code and its flag, 貸借区分, then the first amounts.
    void row(int type, int department, int code, const QString& name, int sub, const QString& subName,
             int shows, const QString& side, const QStringList& amounts) {
        QString columns = QStringLiteral(
            "Type, 部門の順番, 部門名, 主科目の順番, 主科目名, 副科目のコード, 副科目名, 副科目表示, "
            "貸借区分");
        // Department 0 gets an empty name and any other number 本店. The side is quoted here, inside
        // the value, so that an empty one can become a real Null instead of the text 'Null'.
        QString values = QStringLiteral("%1, %2, '%3', %4, '%5', %6, '%7', %8, %9")
                             .arg(type)
                             .arg(department)
                             .arg(department == 0 ? QString() : QStringLiteral("本店"))
                             .arg(code)
                             .arg(name)
                             .arg(sub)
                             .arg(subName)
                             .arg(shows)
                             .arg(side.isEmpty() ? QStringLiteral("Null") : u'\'' + side + u'\'');
        for (int i = 0; i < labels_.size(); ++i) {
            columns += QStringLiteral(", [%1]").arg(labels_[i]);
            // Amounts go into the SQL as written, which is how "Null" makes an empty cell. Periods
            // past the end of the list get 0, not Null: {1000} fills the first period and leaves
            // eleven zeros.
            values += QStringLiteral(", ") + (i < amounts.size() ? amounts[i] : QStringLiteral("0"));
        }
        execute(QStringLiteral("INSERT INTO T_推移表of試算表 (%1) VALUES (%2);").arg(columns, values));
    }
    // One row for each case the display tells apart: a plain account, a shown sub-account with its
    // subtotal, a hidden sub-account, a total and a spacer. The tests address rows by position, so
    // a row added here shifts their indexes.
    void fill(int department) {
        // The first five periods try a large amount, a negative one, zero, a fraction that rounds
        // to 0, and Null.
        row(2, department, 100, QStringLiteral("現金"), 0, QString(), 2, QString(),
            {u"1234567"_qs, u"-1500"_qs, u"0"_qs, u"0.4"_qs, u"Null"_qs});
        row(1, department, 121, QStringLiteral("普通預金"), 1, QStringLiteral("A銀行"), 1, QString(),
            {u"1000"_qs});
        row(2, department, 121, QStringLiteral("普通預金"), 0, QStringLiteral("小  計"), 1, QString(),
            {u"1000"_qs});
        // Type 1 with flag 2 is the hidden combination. 現金 also has flag 2 but is Type 2, and it
        // is shown.
        row(1, department, 150, QStringLiteral("商品"), 1, QStringLiteral("隠れ"), 2, QString(), {u"7"_qs});
        row(2, department, 10025, QStringLiteral("流動資産合計"), 0, QString(), 2, QString(),
            {u"1235567"_qs});
        row(2, department, 10026, QString(), 0, QString(), 2, QStringLiteral("空白"), {});
    }
    // The screen deletes itself on unload, so each test ends with unload and must not use the
    // pointer afterwards.
    frm推移表* open(const QString& title) {
        auto* screen = new frm推移表;
        screen->setDestroyOnUnload(true);
        screen->set税(QStringLiteral("税込"));
        screen->showForm();
        screen->set月の推移(periodTable(labels_));
        screen->setタイプ(0);
        screen->setタイトル(title);
        QApplication::processEvents();
        return screen;
    }
    // The grid gives the colour of its current cell only, so reading one moves the selection.
    static uint32_t colourOf(forms::FlexGrid* grid, int row, int col) {
        grid->setRow(row);
        grid->setCol(col);
        return grid->cellForeColor();
    }
    void clickButton(frm推移表* screen, int index) {
        QTest::mouseClick(screen->button(index), Qt::LeftButton);
        QApplication::processEvents();
    }
};

TEST_F(SteppedDisplayTest, GridWithoutDepartments) {
    fill(0);
    frm推移表* screen = open(QStringLiteral("試算表の推移表"));
    forms::FlexGrid* grid = screen->grid();
    // Three leading columns and twelve periods take 0 to 14; the four after them make 19. Columns
    // 15 and 18, checked below, have no width.
    ASSERT_EQ(grid->cols(), 19);
    ASSERT_EQ(grid->rows(), 6) << "the hidden sub-account row is not read";
    EXPECT_EQ(grid->textMatrix(0, 0), u"主科目の順番"_qs);
    EXPECT_EQ(grid->textMatrix(0, 3), labels_[0]);
    EXPECT_EQ(grid->colWidth(3), 1800);
    EXPECT_EQ(grid->colWidth(15), 0);
    EXPECT_EQ(grid->colWidth(18), 0);
    struct Cell {
        int row, col;
        const char16_t* text;
        uint32_t colour;
    };
    // The sign wins over the plain colour, 0.4 shows as 0 and Null as nothing. The total and the
    // spacer lose their codes 10025 and 10026, and the spacer shows no amount although its table
    // row holds zeros.
    const Cell cells[] = {
        {1, 0, u"100", kPlain},
        {1, 3, u"1,234,567", kPlain},
        {1, 4, u"-1,500", kRed},
        {1, 5, u"0", kPlain},
        {1, 6, u"0", kPlain},
        {1, 7, u"", kPlain},
        {2, 2, u"A銀行", kGreen},
        {2, 3, u"1,000", kGreen},
        {3, 2, u"小  計", kPlain},
        {4, 0, u"", kPlain},
        {4, 1, u"流動資産合計", kBlue},
        {4, 3, u"1,235,567", kBlue},
        {5, 0, u"", kPlain},
        {5, 3, u"", kBlue},
    };
    for (const Cell& c : cells) {
        EXPECT_EQ(grid->textMatrix(c.row, c.col), QString::fromUtf16(c.text)) << c.row << "," << c.col;
        EXPECT_EQ(colourOf(grid, c.row, c.col), c.colour) << c.row << "," << c.col;
    }
    // Clears the selection that colourOf left, so that it does not show in the picture.
    grid->setCurrentCell(-1, -1);
    const QImage picture = screenshot::save(*screen, QStringLiteral("stepped_grid"));
    EXPECT_FALSE(picture.isNull());
    screen->unload();
}

TEST_F(SteppedDisplayTest, GridWithDepartments) {
    fill(1);
    frm推移表* screen = open(QStringLiteral("試算表の推移表部門"));
    forms::FlexGrid* grid = screen->grid();
    // The department name takes column 0 and moves everything one to the right: the code is now in
    // column 1 and the first period in column 4.
    ASSERT_EQ(grid->cols(), 20);
    EXPECT_EQ(grid->textMatrix(0, 0), u"部門名"_qs);
    EXPECT_EQ(grid->colWidth(4), 1500);
    EXPECT_EQ(grid->textMatrix(5, 0), u"本店"_qs) << "a spacer row keeps its department";
    EXPECT_EQ(grid->textMatrix(5, 2), QString());
    screen->unload();
}

TEST_F(SteppedDisplayTest, ListAndChartOfChosenRows) {
    fill(0);
    frm推移表* screen = open(QStringLiteral("試算表の推移表"));
    clickButton(screen, kChart);
    forms::ListBox* list = screen->list();
    // The same five rows as the grid without its heading. Unlike the grid, the list keeps the
    // codes of totals and spacers.
    ASSERT_EQ(list->count(), 5);
    // The department name stands before the bar and is empty here, hence the leading blank.
    EXPECT_EQ(list->item(0)->text(), u" | 100現金"_qs);
    EXPECT_EQ(list->item(1)->text(), u" | 121普通預金A銀行"_qs);
    EXPECT_EQ(list->item(4)->text(), u" | 10026"_qs);
    clickButton(screen, kChart);  // nothing chosen: the list stays
    EXPECT_TRUE(list->isVisible());
    list->item(0)->setSelected(true);
    list->item(3)->setSelected(true);
    clickButton(screen, kChart);
    forms::Chart* chart = screen->chart();
    ASSERT_TRUE(chart->isVisible());
    ASSERT_EQ(chart->columnCount(), 2);
    EXPECT_EQ(chart->rowCount(), 12);
    EXPECT_EQ(chart->columnLabel(1), u" 現金"_qs);
    EXPECT_EQ(chart->columnLabel(2), u" 流動資産合計"_qs);
    // The chart plots thousands: 1234567 becomes 1234.567 and -1500 becomes -1.5. Value counts
    // periods from 0 but series from 1, so (4, 1) is the fifth period of 現金, the Null one.
    EXPECT_DOUBLE_EQ(*chart->value(0, 1), 1234.567);
    EXPECT_DOUBLE_EQ(*chart->value(1, 1), -1.5);
    EXPECT_FALSE(chart->value(4, 1).has_value()) << "an empty cell is a gap";
    const QImage picture = screenshot::save(*screen, QStringLiteral("stepped_chart"));
    EXPECT_FALSE(picture.isNull());
    clickButton(screen, kClose);  // 戻る
    clickButton(screen, kClose);  // キャンセル
    EXPECT_FALSE(chart->isVisible());
    screen->unload();
}

}  // namespace

// The printed layouts: 12 full headings, 14 and 15 without the year; amounts, zero and fractions.
TEST_F(SteppedDisplayTest, ReportsReadBackFromPdf) {
    struct Case {
        int periods;
        const char16_t* first;
        const char16_t* interim;  // a heading only the layout shows, or null
    };
    const Case cases[] = {
        {12, u"2023年04月", nullptr}, {14, u"04月期首", u"03月決算"}, {15, u"04月期首", u"09月中間"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.periods);
        // The amount columns are named after the labels, so each period count needs a new table.
        // The first pass drops the one SetUp made; SELECT INTO would fail on an existing table.
        execute(QStringLiteral("DROP TABLE T_推移表of試算表;"));
        // Must be set before the columns are added and before fill, since both take their column
        // names from it.
        labels_ = periodLabels(c.periods);
        execute(QStringLiteral(
            "SELECT T_推移表of試算表元データ.* INTO T_推移表of試算表 FROM T_推移表of試算表元データ;"));
        for (const QString& label : labels_)
            execute(QStringLiteral("ALTER TABLE T_推移表of試算表 ADD COLUMN [%1] CURRENCY;").arg(label));
        fill(0);
        // Opened after fill, so that it finds the rows and this pass's period columns.
        ado::Recordset rst;
        rst.open(C試算表の推移表表示::query(), gLocalConnection);
        C試算表の推移表表示 display;
        const auto made = display.newReport(c.periods, QStringLiteral("税込"), periodTable(labels_));
        ASSERT_NE(made, nullptr);
        made->setDataSource(rst);
        report::PrinterSetup a3;
        a3.プリンタ名 = QStringLiteral("テストプリンタ");
        a3.サイズ = 8;
        a3.印刷の向き = 2;
        made->setPrinterSetup(a3);
        made->leftMargin = made->rightMargin = made->topMargin = made->bottomMargin = 720;
        // The period count in the name keeps the three PDFs from overwriting one another.
        const QString path =
            QDir(screenshot::folder()).filePath(QStringLiteral("試算表の推移表%1.pdf").arg(c.periods));
        made->exportPdf(path);
        const PdfText pdf = PdfText::read(path);
        ASSERT_EQ(pdf.pageCount, 1);
        // With the blanks gone, neighbouring cells run together, so one search checks both the
        // values and their order: 100, 現金, 1,234,567 and -1,500 read as a single string.
        const QString page = PdfText::withoutBlanks(pdf.rawPages.value(0));
        EXPECT_TRUE(page.contains(QString::fromUtf16(c.first))) << page.toStdString();
        if (c.periods != 12) {
            EXPECT_FALSE(page.contains(u"2023年04月期首"_qs)) << "the year is left out";
        }
        if (c.interim) {
            EXPECT_TRUE(page.contains(QString::fromUtf16(c.interim)));
        }
        EXPECT_TRUE(page.contains(u"税込"_qs));
        EXPECT_TRUE(page.contains(u"100現金1,234,567-1,500"_qs)) << page.toStdString();
        EXPECT_TRUE(page.contains(u"流動資産合計1,235,567"_qs)) << "a total row prints without code";
        // The name alone would also match a line with its code in front, so the code's absence is
        // checked separately.
        EXPECT_FALSE(page.contains(u"10025"_qs));
        EXPECT_FALSE(page.contains(u"隠れ"_qs));
    }
}
