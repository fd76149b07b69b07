/*
 * Triggers the frame's help entry with and without a help file in the program folder, while a
 * handler for file URLs, installed once the frame is built and removed before it is torn down,
 * collects the opened addresses instead of letting a viewer start.
 */
#include <QDesktopServices>
#include <QFile>
#include <QMenuBar>
#include <QUrl>

#include "FrameFixture.h"
#include "OpenedUrls.h"
#include "client/shell/Help.h"

namespace {

class Help : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    }
    void TearDown() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        FrameTest::TearDown();
    }
    // The frame's menu entry ヘルプ / ヘルプの表示.
    void showFromTheMenu() {
        auto* entry = frame->findChild<QAction*>(QStringLiteral("mnuヘルプの表示"));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text(), QStringLiteral("ヘルプの表示"));
        entry->trigger();
    }
    OpenedUrls opened;
};

TEST_F(Help, AMissingHelpFileIsToldAndNothingOpens) {
    showFromTheMenu();
    ASSERT_EQ(services.prompts().size(), 1u);
    EXPECT_TRUE(services.prompts().front().startsWith(QStringLiteral("ヘルプファイルがありません")));
    EXPECT_TRUE(services.prompts().front().contains(QStringLiteral("orvantahlp.chm")));
    EXPECT_TRUE(opened.urls.isEmpty());
}

TEST_F(Help, TheHelpFileOfTheProgramFolderIsOpened) {
    // An empty file will do: the expectations concern the missing-file message and the URL handed
    // over, not the contents.
    QFile file(helpFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    showFromTheMenu();
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(helpFilePath())});
}

}  // namespace
