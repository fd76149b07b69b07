// A preview's layout that runs past a second shows the program's progress and stops when it is
// cancelled. The clock is pinned and moved on by the rows' own Format event, so that the test does
// not depend on how fast the machine lays them out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QMdiArea>

#include "TableSource.h"
#include "runtime/ado/ReadSteps.h"
#include "runtime/report/LayoutProgress.h"
#include "runtime/report/PreviewWindow.h"
#include "runtime/report/Report.h"
#include "runtime/report/SectionFormat.h"
#include "runtime/vb/Clock.h"

namespace {

const QDateTime kStart(QDate(2024, 6, 1), QTime(9, 0));

// Each row takes `msPerRow` of the pinned clock to lay out.
std::shared_ptr<report::Report> slowReport(int rows, int msPerRow) {
    auto report = std::make_shared<report::Report>();
    report->caption = QStringLiteral(u"仕訳帳");
    auto& line = report->addDetail(QStringLiteral("Line"), 240);
    line.addTextBox(QStringLiteral("txt名"), {0, 0, 2000, 240}, QStringLiteral("名"));
    line.format = [msPerRow](report::SectionFormat&) {
        vb::Clock::setFixed(vb::Clock::now().addMSecs(msPerRow));
    };
    auto source = std::make_shared<TableSource>(QStringList{"名"});
    for (int i = 1; i <= rows; ++i) source->addRow({QString::number(i)});
    report->setDataSource(source);
    return report;
}

// Records what the layout told it; answers "stop" from the given call on.
struct Told {
    QStringList captions;
    std::vector<double> fractions;
    size_t stopAt = SIZE_MAX;
};

class RecordedProgress : public report::LayoutProgress {
public:
    explicit RecordedProgress(Told& told) : told_(told) {}
    bool advance(double fraction) override {
        told_.fractions.push_back(fraction);
        return told_.fractions.size() < told_.stopAt;
    }

private:
    Told& told_;
};

class LayoutProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        vb::Clock::setFixed(kStart);
        area_.resize(900, 700);
        area_.show();
        report::PreviewWindow::setWorkspace(&area_);
        report::setLayoutProgress([this](const QString& caption) {
            told_.captions << caption;
            return std::make_unique<RecordedProgress>(told_);
        });
    }
    void TearDown() override {
        report::setLayoutProgress({});
        report::PreviewWindow::setWorkspace(nullptr);
        vb::Clock::reset();
    }

    Told told_;
    QMdiArea area_;
};

TEST_F(LayoutProgressTest, ALayoutWithinASecondShowsNoProgress) {
    auto report = slowReport(200, 4);  // 0.8 s
    report->refresh();
    report->show();
    EXPECT_TRUE(told_.captions.isEmpty());
    ASSERT_NE(report->previewWindow(), nullptr);
    EXPECT_GT(report->pageCount(), 1);
    report->previewWindow()->parentWidget()->close();
}

TEST_F(LayoutProgressTest, ALongLayoutTellsItsProgressAfterASecondAndRunsToItsEnd) {
    auto report = slowReport(600, 10);  // 6 s
    report->refresh();
    ASSERT_EQ(told_.captions, QStringList{QStringLiteral(u"仕訳帳")}) << "one progress, made once";
    ASSERT_GT(told_.fractions.size(), 10u);
    // Not before a second: at 10 ms a row, the first fraction told is past row 100 of 600.
    EXPECT_GE(told_.fractions.front(), 100.0 / 600);
    EXPECT_TRUE(std::is_sorted(told_.fractions.begin(), told_.fractions.end()));
    EXPECT_LT(told_.fractions.back(), 1.0);
    EXPECT_GT(told_.fractions.back(), 0.9);
    report->show();
    ASSERT_NE(report->previewWindow(), nullptr);
    EXPECT_TRUE(report->previewWindow()->isVisible());
    EXPECT_FALSE(report->cancelled());
    report->previewWindow()->parentWidget()->close();
}

// Inside the operator's command, the second counts from the command's start: after a reading of the
// rows of 0.9 s, a layout of 0.3 s shows the progress once the command has run a second, and a
// command of the same layout alone shows none. Cancelled there, it stops.
TEST_F(LayoutProgressTest, TheSecondCountsFromTheCommandThatReadTheRows) {
    const struct {
        int readingMs;
        bool shown;
    } cases[] = {{900, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.readingMs);
        told_ = {};
        told_.stopAt = 2;
        report::LayoutCommand command(QStringLiteral(u"仕訳帳"));
        vb::Clock::setFixed(vb::Clock::now().addMSecs(c.readingMs));
        auto report = slowReport(100, 3);
        report->refresh();
        EXPECT_EQ(!told_.captions.isEmpty(), c.shown);
        EXPECT_EQ(report->cancelled(), c.shown);
        if (c.shown) {
            ASSERT_FALSE(told_.fractions.empty());
            EXPECT_LE(told_.fractions.front(), 0.5) << "told as soon as the second is up";
        }
    }
    // The command over, a layout counts its second from its own start again.
    told_ = {};
    vb::Clock::setFixed(vb::Clock::now().addMSecs(5000));
    auto report = slowReport(100, 3);
    report->refresh();
    EXPECT_TRUE(told_.captions.isEmpty());
}

// The bar while rows are read in steps: a report's command keeps it at the start for its layout; a
// run whose reading is its whole work shows the share read.
TEST_F(LayoutProgressTest, AReadingThatIsTheWholeWorkShowsTheShareRead) {
    const struct {
        report::LayoutCommand::Reading reading;
        double shown;
    } cases[] = {{report::LayoutCommand::Reading::BeforeLayout, 0.0},
                 {report::LayoutCommand::Reading::WholeWork, 0.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        told_ = {};
        report::LayoutCommand command(QStringLiteral(u"推移表"), c.reading);
        vb::Clock::setFixed(vb::Clock::now().addMSecs(1500));
        ado::ReadSteps::step(0.4);
        ASSERT_EQ(told_.fractions.size(), 1u);
        EXPECT_DOUBLE_EQ(told_.fractions.front(), c.shown);
    }
}

// The command's progress shown while the rows were copied for the layout, and キャンセル pressed
// there: the layout stops at its first row, however few rows it has, and shows no preview.
TEST_F(LayoutProgressTest, ACancelPressedBeforeTheLayoutStopsItAtItsFirstRow) {
    told_.stopAt = 1;
    report::LayoutCommand command(QStringLiteral(u"仕訳帳"));
    vb::Clock::setFixed(vb::Clock::now().addMSecs(1500));
    report::commandStep();
    ASSERT_EQ(told_.fractions.size(), 1u);
    EXPECT_TRUE(command.cancelled());
    auto report = slowReport(5, 1);
    report->refresh();
    EXPECT_TRUE(report->cancelled());
    EXPECT_EQ(told_.fractions.size(), 1u) << "the layout asks nothing more";
    report->show();
    EXPECT_EQ(report->previewWindow(), nullptr);
}

TEST_F(LayoutProgressTest, ACancelledLayoutLeavesNoPagesAndShowsNoPreview) {
    auto report = slowReport(600, 10);
    told_.stopAt = 3;
    report->refresh();
    EXPECT_EQ(told_.fractions.size(), 3u) << "the layout stops at the answer";
    EXPECT_TRUE(report->cancelled());
    report->show();
    EXPECT_EQ(report->previewWindow(), nullptr);

    told_ = {};
    told_.stopAt = 1;
    report->refresh();
    // A report without a printer refuses to print, but a cancelled one prints nothing silently.
    EXPECT_EQ(report->printReport(), QString());

    // Asked again, it lays the pages out anew.
    told_ = {};
    report->show();
    ASSERT_NE(report->previewWindow(), nullptr);
    EXPECT_GT(report->pageCount(), 10);
    report->previewWindow()->parentWidget()->close();
}

TEST_F(LayoutProgressTest, ACancelledLayoutPutsAwayThePreviewOfTheEarlierPages) {
    auto report = slowReport(600, 10);
    report->show();
    report::PreviewWindow* window = report->previewWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    told_ = {};
    told_.stopAt = 1;
    report->refresh();
    EXPECT_TRUE(report->cancelled());
    EXPECT_FALSE(window->parentWidget()->isVisible());
    window->parentWidget()->close();
}

}  // namespace
