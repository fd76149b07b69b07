#include <gtest/gtest.h>

#include <QProgressBar>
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

    int counted = 0;
    progress.copyStarted([&] {
        ++counted;
        return 200;
    });
    frmキャンセル* window = progress.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("データ読込中"));
    EXPECT_EQ(window->Label経過->text(), QStringLiteral("0%"));
    // Once the copy has run a while, the rows are counted once and the fraction is shown.
    QTest::qWait(250);
    EXPECT_TRUE(progress.copyProgress(50));
    EXPECT_EQ(window->Label経過->text(), QStringLiteral("25%"));
    EXPECT_EQ(window->ProgressBar->value(), 25);
    QTest::qWait(30);
    EXPECT_TRUE(progress.copyProgress(100));
    EXPECT_EQ(window->Label経過->text(), QStringLiteral("50%"));
    EXPECT_EQ(counted, 1);

    QTest::mouseClick(window->Command1, Qt::LeftButton);
    EXPECT_FALSE(progress.copyProgress(101));
    progress.copyEnded();
    EXPECT_EQ(progress.window(), nullptr);

    // The next copy starts without the old cancel; one that ends at once is never counted.
    int recounted = 0;
    progress.copyStarted([&] {
        ++recounted;
        return 1;
    });
    EXPECT_TRUE(progress.copyProgress(1));
    progress.copyEnded();
    EXPECT_EQ(recounted, 0);
}

}  // namespace
