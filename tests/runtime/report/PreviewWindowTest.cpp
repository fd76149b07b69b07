#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

#include "TableSource.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/report/PreviewWindow.h"
#include "runtime/report/Report.h"

namespace {

// A layout of one row a page that counts its ends.
class CountingReport : public report::Report {
public:
    CountingReport() {
        caption = QStringLiteral(u"伝票");
        addDetail("Section明細", 240).addTextBox("txt名", {0, 0, 2000, 240}, "名");
        detail()->forcePageBreak = report::PageBreak::After;
    }
    int terminations = 0;

protected:
    void Terminate() override { ++terminations; }
};

std::shared_ptr<TableSource> rows(int count) {
    auto source = std::make_shared<TableSource>(QStringList{"名"});
    for (int i = 1; i <= count; ++i) source->addRow({QString::number(i)});
    return source;
}

class RecordingMessages : public forms::MessageBoxService {
public:
    int show(const forms::MessageBoxRequest& request) override {
        prompts << request.prompt;
        return forms::answer::OK;
    }
    QStringList prompts;
};

class PreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        area_.resize(900, 700);
        area_.show();
        report::PreviewWindow::setWorkspace(&area_);
    }
    void TearDown() override { report::PreviewWindow::setWorkspace(nullptr); }
    // Shows the window and makes it the active one; false when the platform never reports it active.
    static bool activate(QWidget& window) {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    QMdiArea area_;
};

TEST_F(PreviewWindowTest, OpensInTheWorkspaceAndPagesForwardAndBack) {
    auto report = std::make_shared<CountingReport>();
    report->setDataSource(rows(3));
    report->show();
    ASSERT_EQ(area_.subWindowList().size(), 1);
    report::PreviewWindow* preview = report->previewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(area_.subWindowList().front()->windowTitle(), QStringLiteral(u"伝票"));
    EXPECT_EQ(preview->pageCount(), 3);
    EXPECT_EQ(preview->currentPage(), 0);
    EXPECT_FALSE(preview->previousButton()->isEnabled());

    QTest::mouseClick(preview->nextButton(), Qt::LeftButton);
    QTest::mouseClick(preview->nextButton(), Qt::LeftButton);
    EXPECT_EQ(preview->currentPage(), 2);
    EXPECT_FALSE(preview->nextButton()->isEnabled());
    QTest::mouseClick(preview->previousButton(), Qt::LeftButton);
    EXPECT_EQ(preview->currentPage(), 1);

    preview->setZoom(200);
    EXPECT_EQ(preview->zoom(), 200);
    area_.closeAllSubWindows();
    EXPECT_EQ(report->terminations, 1);
}

TEST_F(PreviewWindowTest, OpensWhereTheLayoutPlacesItsWindow) {
    auto report = std::make_shared<CountingReport>();
    report->windowRect = {60, 450, 10275, 6975};
    report->setDataSource(rows(1));
    report->show();
    EXPECT_EQ(area_.subWindowList().front()->geometry(), QRect(4, 30, 685, 465));
    area_.closeAllSubWindows();
}

// The workspace puts a new window where it covers the open ones least, which for one as large as the
// workspace is mostly beyond its edges.
TEST_F(PreviewWindowTest, WithoutAPlaceOfItsOwnFillsTheWorkspaceOverTheOpenWindows) {
    QMdiSubWindow* menu = area_.addSubWindow(new QWidget);
    menu->setGeometry(0, 0, 700, 200);
    menu->show();
    auto report = std::make_shared<CountingReport>();
    report->setDataSource(rows(1));
    report->show();
    QMdiSubWindow* preview = area_.subWindowList().back();
    ASSERT_NE(preview, menu);
    EXPECT_EQ(preview->geometry(), QRect(QPoint(0, 0), area_.viewport()->size()));
    area_.closeAllSubWindows();
}

// A preview asked for from a window outside the workspace (the trial balance's) while another window
// of the workspace holds its focus: when the workspace's window is active again, the preview is still
// the window on top, not the one whose control had the focus.
TEST_F(PreviewWindowTest, StaysOnTopWhenItsWorkspaceIsActivatedAgain) {
    auto* field = new QLineEdit;
    QMdiSubWindow* inquiry = area_.addSubWindow(field);
    inquiry->show();
    ASSERT_TRUE(activate(area_));
    field->setFocus();
    QWidget result;
    ASSERT_TRUE(activate(result));

    auto report = std::make_shared<CountingReport>();
    report->setDataSource(rows(1));
    report->show();
    ASSERT_TRUE(activate(area_));
    QApplication::processEvents();
    QMdiSubWindow* preview = area_.subWindowList(QMdiArea::StackingOrder).back();
    EXPECT_NE(preview, inquiry);
    EXPECT_EQ(preview->widget(), report->previewWindow());
    EXPECT_EQ(area_.activeSubWindow(), preview);
    area_.closeAllSubWindows();
}

// A preview asked for from a window of its own (a ledger's) is shown in the workspace, which raises
// the main window over that window; closing the preview brings the window back on top, active.
TEST_F(PreviewWindowTest, GivesTheActivationBackToTheWindowItWasAskedFromWhenClosed) {
    ASSERT_TRUE(activate(area_));
    QWidget ledger;
    ASSERT_TRUE(activate(ledger));

    auto report = std::make_shared<CountingReport>();
    report->setDataSource(rows(1));
    report->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area_));
    area_.subWindowList().front()->close();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&ledger));
}

TEST_F(PreviewWindowTest, ShowsNewDataInTheSameWindow) {
    auto report = std::make_shared<CountingReport>();
    report->setDataSource(rows(3));
    report->show();
    report->hide();
    EXPECT_FALSE(area_.subWindowList().front()->isVisible());
    report->setDataSource(rows(5));
    report->refresh();
    report->show();
    ASSERT_EQ(area_.subWindowList().size(), 1);
    EXPECT_TRUE(area_.subWindowList().front()->isVisible());
    EXPECT_EQ(report->previewWindow()->pageCount(), 5);
    EXPECT_EQ(report->terminations, 0);
}

TEST_F(PreviewWindowTest, KeepsItsReportAliveUntilClosedAndThenEndsItOnce) {
    auto report = std::make_shared<CountingReport>();
    report->setDataSource(rows(1));
    report->show();
    std::weak_ptr<CountingReport> held = report;
    report.reset();
    ASSERT_FALSE(held.expired());
    held.lock()->show();  // showing again neither opens a second window nor ends the report
    EXPECT_EQ(area_.subWindowList().size(), 1);
    EXPECT_EQ(held.lock()->terminations, 0);
    area_.subWindowList().front()->close();
    EXPECT_TRUE(held.expired());
}

TEST(PreviewWindow, FindsTheWorkspaceOfTheProgramsMainWindow) {
    QMainWindow frame;
    auto* workspace = new QMdiArea;
    frame.setCentralWidget(workspace);
    frame.show();
    auto report = std::make_shared<CountingReport>();
    report->setDataSource(rows(1));
    report->show();
    EXPECT_EQ(workspace->subWindowList().size(), 1);
    workspace->closeAllSubWindows();
    EXPECT_EQ(report->terminations, 1);
}

TEST_F(PreviewWindowTest, TellsWhyItCannotPrint) {
    auto messages = std::make_shared<RecordingMessages>();
    auto previous = forms::setMessageBoxService(messages);
    auto report = std::make_shared<CountingReport>();
    report->setDataSource(rows(1));
    report->show();
    report->previewWindow()->print();
    EXPECT_EQ(messages->prompts, QStringList{QStringLiteral(u"プリンターがありません")});
    forms::setMessageBoxService(previous);
    area_.closeAllSubWindows();
}

}  // namespace
