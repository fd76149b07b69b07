#include <gtest/gtest.h>

#include <QTest>

#include "client/journal/C進捗表示.h"
#include "common/ui/frmキャンセル.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/Label.h"
#include "tests/support/widgets/TestApp.h"

namespace {

TEST(ProgressTest, CopyWindowShowsThePercentageAndTakesTheCancel) {
    testApp();
    QProgressBar bar;
    bar.setMaximum(5);
    C進捗表示 progress(&bar);
    progress.SetValue(3);
    EXPECT_EQ(bar.value(), 3);

    progress.copyStarted(200);
    frmキャンセル* window = progress.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("データ読込中"));
    EXPECT_EQ(window->Label経過->text(), QStringLiteral("0%"));
    EXPECT_TRUE(progress.copyProgress(50, 200));
    EXPECT_EQ(window->Label経過->text(), QStringLiteral("25%"));

    QTest::mouseClick(window->Command1, Qt::LeftButton);
    EXPECT_FALSE(progress.copyProgress(51, 200));
    progress.copyEnded();
    EXPECT_EQ(progress.window(), nullptr);

    // The next copy starts without the old cancel.
    progress.copyStarted(1);
    EXPECT_TRUE(progress.copyProgress(1, 1));
    progress.copyEnded();
}

}  // namespace
