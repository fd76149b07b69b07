#include "TemplateFixture.h"
#include "client/templates/frm定時仕訳表.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/FlexGrid.h"

// The chart over slips written straight into the company file; opening a slip is recorded.
class PeriodicChart : public Templates {
protected:
    void TearDown() override {
        if (gfrm定時仕訳表) {
            gfrm定時仕訳表->unload();
            delete gfrm定時仕訳表.data();
        }
        Templates::TearDown();
    }
    // A posted slip of the key with the mark; its ID.
    int32_t posted(const QString& key, int mark, int deleted = 2) {
        file.execute(
            u"INSERT INTO T_仕訳伝票 (伝票タイプ, 仕訳タイプ, 日付, 入力者ID, 削除, 定時仕訳IDTuki, "
            u"定時仕訳印) "
            "VALUES (3, 2, #2019/05/01#, 1, %1, '%2', %3)"_qs.arg(deleted)
                .arg(key)
                .arg(mark));
        return count(u"SELECT Max(ID) FROM T_仕訳伝票"_qs);
    }
    frm定時仕訳表* openChart() {
        QPointer<frm定時仕訳表> chart = open定時仕訳表([this](int32_t ID) { opened.push_back(ID); });
        // The chart builds on its first activation, and closes itself there when there is nothing to show.
        QApplication::setActiveWindow(chart);
        QTest::qWait(50);
        return chart;
    }
    // The current cell moved by arrow keys from the top-left data cell.
    void moveTo(frm定時仕訳表& chart, int row, int col) {
        forms::FlexGrid* grid = chart.MSFlexGrid1();
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        for (int r = 1; r < row; ++r) press(Qt::Key_Down);
        for (int c = 0; c < col; ++c) press(Qt::Key_Right);
    }
    std::vector<int32_t> opened;
};

TEST_F(PeriodicChart, MarksByTemplateAndFiscalMonth) {
    addTemplate(12, u"家賃"_qs, 1, {{87, 4, 3000}});
    addTemplate(13, u"会費"_qs, 1, {{87, 4, 100}});
    addTemplate(14, u"記帳"_qs, 1, {{87, 4, 100}});
    const int32_t april = posted(u"112-4"_qs, 1);
    const int32_t march = posted(u"112-3"_qs, 2);
    posted(u"112-5"_qs, 3);
    posted(u"112-6"_qs, 4);
    posted(u"112-7"_qs, 5);
    posted(u"112-8"_qs, 6);
    const int32_t seven = posted(u"112-9"_qs, 7);
    posted(u"112-10"_qs, 1, 1);  // marked deleted: left out
    posted(u"199-4"_qs, 1);      // its template is gone
    posted(u"113-11"_qs, 1);
    frm定時仕訳表* chart = openChart();
    ASSERT_TRUE(chart->isLoaded());
    forms::FlexGrid* grid = chart->MSFlexGrid1();
    EXPECT_EQ(grid->textMatrix(0, 3), u"4月"_qs);
    EXPECT_EQ(grid->textMatrix(0, 11), u"12月"_qs);
    EXPECT_EQ(grid->textMatrix(0, 14), u"3月"_qs);
    ASSERT_EQ(grid->rows(), 3) << "one row per template with marked slips";
    EXPECT_EQ(grid->textMatrix(1, 1), u"12"_qs);
    EXPECT_EQ(grid->textMatrix(1, 2), u"家賃"_qs);
    QString marks;
    for (int c = 3; c <= 14; ++c)
        marks += grid->textMatrix(1, c).isEmpty() ? u"_"_qs : grid->textMatrix(1, c);
    EXPECT_EQ(marks, u"○□■☆★______●"_qs) << "7 shows nothing, the deleted slip is left out";
    EXPECT_EQ(grid->textMatrix(1, 15).toInt(), april);
    EXPECT_EQ(grid->textMatrix(1, 26).toInt(), march);
    EXPECT_EQ(grid->textMatrix(1, 20).toInt(), seven) << "a mark 7 keeps its slip";
    EXPECT_EQ(grid->textMatrix(2, 10), u"○"_qs) << "template 13 in November";
    screenshot::save(*chart, u"periodic_chart"_qs);
    // Every month column shows whole inside the grid: no column is pushed out of sight.
    const QRect lastMonth(grid->columnViewportPosition(14), 0, grid->columnWidth(14), 1);
    EXPECT_LE(lastMonth.right(), grid->viewport()->width()) << "3月 is in sight";

    moveTo(*chart, 1, 3);
    chart->MSFlexGrid1_DblClick();
    EXPECT_EQ(opened, std::vector<int32_t>{april});
    moveTo(*chart, 1, 8);  // the mark 7: empty and inert
    chart->MSFlexGrid1_DblClick();
    moveTo(*chart, 1, 2);  // the comment
    chart->MSFlexGrid1_DblClick();
    EXPECT_EQ(opened.size(), 1u);
    moveTo(*chart, 1, 14);
    chart->MSFlexGrid1_DblClick();
    EXPECT_EQ(opened, (std::vector<int32_t>{april, march}));
}

TEST_F(PeriodicChart, TheOrderOfTheRows) {
    addTemplate(12, u"あ"_qs, 1, {{87, 4, 3000}});
    addTemplate(13, u"う"_qs, 1, {{87, 4, 100}});
    addTemplate(14, u"い"_qs, 1, {{87, 4, 100}});
    for (const char* key : {"114-4", "112-4", "113-4"}) posted(QString::fromLatin1(key), 1);
    frm定時仕訳表* chart = openChart();
    ASSERT_TRUE(chart->isLoaded());
    const auto numbers = [chart] {
        QStringList list;
        for (int r = 1; r < chart->MSFlexGrid1()->rows(); ++r) list << chart->MSFlexGrid1()->textMatrix(r, 1);
        return list;
    };
    EXPECT_EQ(numbers(), (QStringList{u"12"_qs, u"13"_qs, u"14"_qs}));
    chart->ControlSPOption1()->setFocus();
    press(Qt::Key_Right);
    EXPECT_EQ(numbers(), (QStringList{u"13"_qs, u"14"_qs, u"12"_qs})) << "comments descending";
}

// Nothing to chart is said in plain words, without the procedure's name, and the chart closes.
TEST_F(PeriodicChart, NothingToShowSaysSoAndClosesIt) {
    addTemplate(12, u"家賃"_qs, 1, {{87, 4, 3000}});
    posted(u"112-4"_qs, 0);
    frm定時仕訳表* chart = openChart();
    EXPECT_EQ(lastPrompt(), u"データがありません"_qs);
    EXPECT_FALSE(chart && chart->isLoaded());
}

TEST_F(PeriodicChart, TheFiscalMonthOfAKeyFromAPeriodStartingMidMonth) {
    file.execute(u"UPDATE T_会社情報 SET 会計期間開始日 = #2019/04/15#, 会計期間終了日 = #2020/04/14#"_qs);
    reload();
    const struct {
        const char* key;
        int month;
    } cases[] = {{"12-4", 1}, {"12-3", 12}, {"12-12", 9}, {"12", 0}, {"", 0}, {"12-13", 0}, {"12-x", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(frm定時仕訳表::df会計月番号(vb::Variant(QString::fromLatin1(c.key))), c.month) << c.key;
}
