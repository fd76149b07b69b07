/*
 * Drives the text viewer with simulated clicks and keys through searching, copying, saving and
 * closing, and asks the folder chooser for a folder. A viewer test writes a CP932 file into a
 * temporary folder, opens a viewer on it and reads the outcome from the widgets, the disk and the
 * scripted services, which answer dialogs and record prompts and the clipboard. Opening takes the
 * written file away, so a path from write() serves one viewer.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include "UiTestSupport.h"
#include "client/context/ui/frmCSV.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Cp932.h"
#include "tests/support/widgets/ScriptedServices.h"

namespace {

class TextViewer : public ::testing::Test {
protected:
    void SetUp() override { testApp(); }

    QString write(const QString& text, const QString& name = u"Brelmar試算表.csv"_qs) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(vb::encodeCp932(text).bytes);
        return path;
    }
    // The viewer is set to be destroyed on unload, so callers hold it in a QPointer, which turns
    // null instead of dangling. Waiting for activation lets the clicks and keys that follow reach
    // a window that is ready for input.
    frmCSV* open(const QString& path) {
        auto* viewer = new frmCSV;
        viewer->setDestroyOnUnload(true);
        viewer->setCsvFileName(path);
        viewer->showForm();
        viewer->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(viewer));
        QCoreApplication::processEvents();
        return viewer;
    }
    static void click(forms::CommandButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    QTemporaryDir folder;
    // Nothing passes this object to the viewer: its existence during the test is enough for
    // dialogs, prompts and clipboard writes to arrive here.
    forms::ScriptedServices services;
};

TEST_F(TextViewer, SearchWalksThroughTheOccurrencesExactly) {
    QPointer<frmCSV> viewer =
        open(write(u"普通預金\t1,000\r\n定期預金\t2,000\r\nＡＢ預金\t3\r\nab預金\t4\r\n"_qs));
    EXPECT_EQ(viewer->textBox()->toPlainText().count(u"預金"_qs), 4);
    EXPECT_FALSE(viewer->cmdFind()->isEnabled());
    EXPECT_FALSE(viewer->cmdCopy()->isEnabled());
    renderPng(viewer, u"text-viewer"_qs);

    typeText(viewer->txtFind(), u"預金"_qs);
    EXPECT_TRUE(viewer->cmdFind()->isEnabled());
    QStringList lines;
    // Each line holds the word once, so four clicks must select it in blocks 0, 1, 2 and 3.
    for (int i = 0; i < 4; ++i) {
        click(viewer->cmdFind());
        const QTextCursor cursor = viewer->textBox()->textCursor();
        EXPECT_EQ(cursor.selectedText(), u"預金"_qs);
        lines.append(QString::number(cursor.blockNumber()));
    }
    EXPECT_EQ(lines, (QStringList{u"0"_qs, u"1"_qs, u"2"_qs, u"3"_qs}));
    EXPECT_TRUE(viewer->cmdCopy()->isEnabled());
    // The search does not wrap: a fifth click, with the last match selected, only brings the
    // message.
    click(viewer->cmdFind());
    EXPECT_EQ(services.prompts(), std::vector<QString>{u"検索文字列が見つかりません。"_qs});

    viewer->txtFind()->clear();
    QTest::keyClicks(viewer->txtFind(), u"ab"_qs);  // case and width count
    // The cursor still stands behind the "ab" of the last line, so the search must restart from
    // the top. Block 3 then proves that the full-width ＡＢ in block 2 was passed over.
    viewer->textBox()->moveCursor(QTextCursor::Start);
    click(viewer->cmdFind());
    EXPECT_EQ(viewer->textBox()->textCursor().blockNumber(), 3);
    viewer->close();
}

TEST_F(TextViewer, CopyAllTakesEverythingAndClosingRemovesTheFile) {
    QString big;
    for (int i = 0; i < 120000; ++i) big += u"12345678\t"_qs;  // over a million characters
    const QString path = write(big);
    QPointer<frmCSV> viewer = open(path);
    EXPECT_FALSE(QFile::exists(path));  // taken over by the viewer
    // Read while the viewer lives, since closing may delete it.
    const QString shown = viewer->shownFile();
    EXPECT_TRUE(QFile::exists(shown));
    click(viewer->cmdAllCopy());
    // 120,000 × 9 = 1,080,000 characters, without line breaks, so no line-end conversion can
    // change the size.
    EXPECT_EQ(services.clipboardText.size(), big.size());
    EXPECT_TRUE(closed(viewer));
    EXPECT_FALSE(QFile::exists(shown));
}

TEST_F(TextViewer, ASecondViewerOfTheSameNameLeavesTheFirstAlone) {
    QPointer<frmCSV> first = open(write(u"一つ目\r\n"_qs));
    // Same name and folder as the first file, which is free again because the first viewer has
    // already taken its file over.
    QPointer<frmCSV> second = open(write(u"二つ目\r\n"_qs));
    EXPECT_NE(first->shownFile(), second->shownFile());
    second->close();
    QCoreApplication::processEvents();
    first->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(first));
    EXPECT_EQ(first->textBox()->toPlainText(), u"一つ目\n"_qs);
    EXPECT_TRUE(QFile::exists(first->shownFile()));
    first->close();
}

TEST_F(TextViewer, SaveAsWritesTheTextAndCancelWritesNothing) {
    QPointer<frmCSV> viewer = open(write(u"摘要\t金額\r\n家賃\t100,000\r\n"_qs));
    const QString target = folder.filePath(u"控え.txt"_qs);
    // One answer is queued for two saves: the first click uses it up, and the second finds none,
    // which counts as cancelling.
    services.fileAnswers.push_back(target);
    click(viewer->cmdSaveFile());
    ASSERT_EQ(services.fileDialogs.size(), 1u);
    EXPECT_EQ(services.fileDialogs[0].kind, forms::FileDialogRequest::Kind::Save);
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(vb::decodeCp932(saved.readAll()).text, u"摘要\t金額\n家賃\t100,000\n"_qs);
    saved.close();
    // Without this the check after the cancelled save would find the first save's file.
    QFile::remove(target);

    click(viewer->cmdSaveFile());  // cancelled
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(services.prompts().empty());
    EXPECT_TRUE(viewer);
    viewer->close();
}

TEST_F(TextViewer, TheWindowKeepsItsSize) {
    QPointer<frmCSV> viewer = open(write(u"x\r\n"_qs));
    const QSize size = viewer->size();
    viewer->resize(300, 200);
    EXPECT_EQ(viewer->size(), size);
    viewer->close();
}

// Has no fixture, so it starts the application and creates the services itself. The single queued
// answer serves the first call; the second gets an empty string.
TEST(FolderChooser, AnswersTheChosenFolderOrNothing) {
    testApp();
    forms::ScriptedServices services;
    services.fileAnswers.push_back(u"/home/kaimo/zengin"_qs);
    EXPECT_EQ(sfBrowseForFolder(), u"/home/kaimo/zengin"_qs);
    EXPECT_EQ(services.fileDialogs[0].kind, forms::FileDialogRequest::Kind::Folder);
    EXPECT_EQ(services.fileDialogs[0].title, u"Choose a folder"_qs);
    EXPECT_EQ(sfBrowseForFolder(), QString());
}

}  // namespace
