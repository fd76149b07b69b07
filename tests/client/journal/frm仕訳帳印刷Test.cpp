// The journal daybook screen by keyboard and mouse, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "client/context/ContextFixture.h"
#include "client/context/ui/LayoutProgressWindow.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/journal/Report仕訳日記帳.h"
#include "client/journal/frm仕訳帳印刷.h"
#include "common/ui/frmキャンセル.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/Label.h"
#include "runtime/report/LayoutProgress.h"
#include "runtime/report/PreviewWindow.h"
#include "runtime/vb/Clock.h"
#include "support/widgets/Screenshot.h"
#include "support/widgets/ScriptedServices.h"
#include "support/widgets/TestApp.h"

namespace {

class DaybookScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        company.makeCurrent();
        g会社.会計期間開始日 = vb::Variant::date(QDate(2024, 4, 1));
        g会社.会計期間終了日 = vb::Variant::date(QDate(2025, 3, 31));
        vb::Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        company.execute(QStringLiteral(
            "INSERT INTO T_仕訳伝票 (伝票タイプ, 仕訳タイプ, 日付) VALUES (3, 3, #2024/06/12#);"));
        company.execute(
            QStringLiteral("INSERT INTO T_仕訳伝票明細 (ID, 順番, 摘要, 借方主科目ID, 貸方主科目ID, "
                           "借方入力金額, 貸方入力金額) VALUES (1, 1, "
                           "'六月の取引', 1, 1, 4321, 4321);"));
    }
    void TearDown() override {
        vb::Clock::reset();
        jet::closeUnusedFiles();
    }
    // More slips in June than the reading of their lines asks of the file at once.
    void addJuneSlips(int count) {
        for (int i = 0; i < count; ++i)
            company.execute(QStringLiteral(
                "INSERT INTO T_仕訳伝票 (伝票タイプ, 仕訳タイプ, 日付) VALUES (3, 3, #2024/06/20#);"));
        company.execute(
            QStringLiteral("INSERT INTO T_仕訳伝票明細 (ID, 順番, 摘要, 借方主科目ID, 貸方主科目ID, "
                           "借方入力金額, 貸方入力金額) SELECT ID, 1, '月末', 1, 1, 10, 10 FROM T_仕訳伝票 "
                           "WHERE ID > 1;"));
    }
    CompanyFile company;
    forms::ScriptedServices services;
};

frmキャンセル* shownProgress() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<frmキャンセル*>(widget); window && window->isVisible()) return window;
    return nullptr;
}

TEST_F(DaybookScreenTest, MonthsFromTheFiscalStartTodaysChosenAndPreviewByKeyboard) {
    frm仕訳帳印刷 form;
    form.showForm();
    QApplication::processEvents();
    const char* months[12] = {"4月",  "5月",  "6月",  "7月", "8月", "9月",
                              "10月", "11月", "12月", "1月", "2月", "3月"};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(form.monthButton(i)->Caption(), QString::fromUtf8(months[i]));
    EXPECT_EQ(form.selectedLabel()->text(), QStringLiteral("6月を選択"));
    screenshot::save(form, QStringLiteral("frm仕訳帳印刷"));

    QTest::keyClick(form.commandButton(0), Qt::Key_Return);
    ASSERT_NE(form.report(), nullptr);
    EXPECT_TRUE(services.prompts().empty());
    EXPECT_EQ(form.report()->pageCount(), 1);
    ASSERT_NE(form.report()->previewWindow(), nullptr);
    EXPECT_TRUE(form.report()->previewWindow()->isVisible());

    // A month without slips, chosen with the mouse.
    QTest::mouseClick(form.monthButton(4), Qt::LeftButton);
    EXPECT_EQ(form.selectedLabel()->text(), QStringLiteral("8月を選択"));
    QTest::keyClick(form.commandButton(0), Qt::Key_Return);
    ASSERT_EQ(services.prompts().size(), 1u);
    EXPECT_EQ(services.prompts()[0], QStringLiteral("データがありません"));
    form.report()->hide();

    // 設定 opens the document's printer settings once.
    QTest::mouseClick(form.commandButton(1), Qt::LeftButton);
    frmプリンタの設定* dialog = form.printerDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(form.commandButton(1), Qt::LeftButton);
    EXPECT_EQ(form.printerDialog(), dialog);
    dialog->unload();
}

// The daybook's rows live as long as its preview: closing the preview lets them go.
TEST_F(DaybookScreenTest, ClosingThePreviewLetsItsReportAndRowsGo) {
    frm仕訳帳印刷 form;
    form.showForm();
    QApplication::processEvents();
    QTest::keyClick(form.commandButton(0), Qt::Key_Return);
    ASSERT_NE(form.report(), nullptr);
    const std::weak_ptr<const report::RowSource> rows = form.report()->dataSource();
    report::PreviewWindow* preview = form.report()->previewWindow();
    ASSERT_NE(preview, nullptr);
    preview->window()->close();
    if (QWidget* frame = preview->parentWidget()) frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form.report(), nullptr);
    EXPECT_TRUE(rows.expired()) << "the slips and their lines are let go";

    // プレビュー again shows the month anew.
    QTest::keyClick(form.commandButton(0), Qt::Key_Return);
    ASSERT_NE(form.report(), nullptr);
    EXPECT_EQ(form.report()->pageCount(), 1);
    form.report()->hide();
}

// Closed by its close box while its preview is open, the screen closes the preview, and the
// report and its rows go with them.
TEST_F(DaybookScreenTest, ClosingTheScreenClosesItsPreviewAndLetsTheReportGo) {
    QPointer<frm仕訳帳印刷> form = new frm仕訳帳印刷;
    form->setDestroyOnUnload(true);
    form->showForm();
    QApplication::processEvents();
    QTest::keyClick(form->commandButton(0), Qt::Key_Return);
    ASSERT_NE(form->report(), nullptr);
    const std::weak_ptr<report::Report> report = form->report()->shared_from_this();
    const std::weak_ptr<const report::RowSource> rows = form->report()->dataSource();
    const QPointer<report::PreviewWindow> preview = form->report()->previewWindow();
    ASSERT_TRUE(preview && preview->isVisible());
    form->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(report.expired()) << "no hidden preview keeps the report";
    EXPECT_TRUE(rows.expired());
    EXPECT_TRUE(preview.isNull());
}

// The month's rows read past the second show the program's progress and cancel window while they
// are read; キャンセル pressed there stops the reading: no report, no preview, no message, and the
// screen previews the month as before.
TEST_F(DaybookScreenTest, CancelPressedWhileTheMonthIsReadStopsThePreview) {
    addJuneSlips(1100);
    installLayoutProgress();
    frm仕訳帳印刷 form;
    form.showForm();
    QApplication::processEvents();
    bool pressed = false;
    bool readingWhenPressed = false;
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        frmキャンセル* progress = shownProgress();
        if (!progress || pressed) return;
        pressed = true;
        readingWhenPressed = form.report() == nullptr;  // the report is made once the rows are read
        QTest::mouseClick(progress->Command1, Qt::LeftButton);
    });
    press.start(0);
    {
        // The operator's command has run its quiet second when the month's reading begins.
        const report::LayoutCommand command(QStringLiteral("仕訳帳"));
        vb::Clock::setFixed(vb::Clock::now().addSecs(2));
        QTest::keyClick(form.commandButton(0), Qt::Key_Return);
        EXPECT_TRUE(command.cancelled());
    }
    press.stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pressed) << "the progress was shown while the rows were read";
    EXPECT_TRUE(readingWhenPressed);
    EXPECT_EQ(form.report(), nullptr);
    EXPECT_EQ(shownProgress(), nullptr);
    EXPECT_TRUE(services.prompts().empty()) << "a stop is no failure";

    QTest::keyClick(form.commandButton(0), Qt::Key_Return);
    ASSERT_NE(form.report(), nullptr);
    // 1,101 slips of one line: 2 pages at least, the daybook's total 10 x 1,100 + 4,321 on the last.
    EXPECT_GT(form.report()->pageCount(), 1);
    EXPECT_TRUE(form.report()->previewWindow()->isVisible());
    form.report()->hide();
    report::setLayoutProgress({});
}

}  // namespace
