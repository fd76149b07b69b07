#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include "SlipScreenFixture.h"
#include "controls/small/pallumo/InnerTextBox.h"
#include "controls/small/pallumo/MultiLineTB.h"
#include "rows/DR仕訳明細部門別.h"
#include "runtime/repeater/DataRepeater.h"

namespace {

// The company file the other program works on, handed to it by the test that starts it.
const char* const kOtherFile = "ORVANTA_TEST_OTHER_PROGRAMS_FILE";

class SlipTwoPrograms : public SlipScreen {
protected:
    // A stored transfer slip of two lines: 消耗品費 (87) against 普通預金 (4), 1,000 each.
    void addSlip() {
        file.execute(
            u"INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 入力者ID, 削除, 変更ロック, 編集中) "
            "VALUES (1, 3, 8, #2019/05/01#, 1, 2, 2, 2)"_qs);
        for (int n = 1; n <= 2; ++n)
            file.execute(
                u"INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 伝票タイプ, 仕訳タイプ, 削除, 借方主科目ID, "
                "借方入力金額, 借方税区分ID, 借方税処理, 借方端数計算, 貸方主科目ID, 貸方入力金額, "
                "貸方税処理, 貸方端数計算, 摘要) VALUES (1, %1, #2019/05/01#, 3, 8, 2, 87, 1000, 1, 3, 1, 4, "
                "1000, 3, 1, '行%1')"_qs.arg(n));
    }
    // Runs this test program again as the other program, on this test's company file.
    void runTheOtherProgram() {
        QProcess other;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kOtherFile), file.path());
        env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        other.setProcessEnvironment(env);
        other.setProcessChannelMode(QProcess::MergedChannels);
        other.start(QCoreApplication::applicationFilePath(),
                    {u"--gtest_also_run_disabled_tests"_qs,
                     u"--gtest_filter=SlipTwoPrograms.DISABLED_TheOtherProgramEditsTheFirstLine"_qs});
        ASSERT_TRUE(other.waitForFinished(60000));
        ASSERT_EQ(other.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(other.exitCode(), 0) << other.readAll().toStdString();
    }
    QString description(int line) {
        return vb::CStr(scalar(u"SELECT 摘要 FROM T_仕訳伝票明細 WHERE 順番 = "_qs + QString::number(line)));
    }
};

// The other program: edits the slip, types a new description into its first line and saves.
TEST_F(SlipTwoPrograms, DISABLED_TheOtherProgramEditsTheFirstLine) {
    const QString shared = qEnvironmentVariable(kOtherFile);
    if (shared.isEmpty()) GTEST_SKIP() << "started by SlipTwoPrograms tests only";
    gDataBase.M_MDB_Dir_Kaimo = shared;
    reload();
    frm仕訳伝票* s = open(3);
    ASSERT_TRUE(s);
    fkey(5);
    ASSERT_EQ(s->Form状態(), 2) << lastPrompt().toStdString();
    auto* row = dynamic_cast<DR仕訳明細部門別*>(s->DataRepeater1()->repeatedControl());
    ASSERT_TRUE(row);
    QWidget* box = row->MLTB摘要()->Text1();
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), box);
    type(u"他の画面"_qs);
    fkey(6);
    ASSERT_EQ(s->Form状態(), 1) << lastPrompt().toStdString();
}

// A screen that shows a slip another program has saved since does not edit what it shows: 編集 starts
// from the slip as stored, so the other program's change stays beside this one's.
TEST_F(SlipTwoPrograms, AStaleScreenEditsTheSlipAsStored) {
    addSlip();
    frm仕訳伝票* s = open(3);
    ASSERT_TRUE(s);
    runTheOtherProgram();
    ASSERT_EQ(description(1), u"他の画面"_qs);
    fkey(5);
    ASSERT_EQ(s->Form状態(), 2) << lastPrompt().toStdString();
    s->ControlHizuke1()->setFocus();
    type(u"15"_qs);
    screenshot::save(*s, u"slip_edited_after_another_program"_qs);
    fkey(6);
    ASSERT_EQ(s->Form状態(), 1) << lastPrompt().toStdString();
    EXPECT_EQ(description(1), u"他の画面"_qs) << "the other program's change is kept";
    EXPECT_EQ(description(2), u"行2"_qs);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票 WHERE 日付 = #2019/05/15#"_qs), 1);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票明細"_qs), 2);
}

// The slip window made ahead reads the file when it opens: what another program saved after the
// window was made, before its opening, shows in it.
TEST_F(SlipTwoPrograms, AWindowMadeAheadShowsWhatAnotherProgramSavedBeforeItsOpening) {
    addSlip();
    forms::dropFormsMadeAhead();
    closeAndIdle(open(3));
    frm仕訳伝票* ahead = windowMadeAhead();
    ASSERT_TRUE(ahead);
    runTheOtherProgram();
    ASSERT_EQ(description(1), u"他の画面"_qs);
    frm仕訳伝票* s = open(3);
    ASSERT_EQ(s, ahead) << "the opening takes the window made ahead";
    auto* row = dynamic_cast<DR仕訳明細部門別*>(s->DataRepeater1()->repeatedControl());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->MLTB摘要()->Text1()->text(), u"他の画面"_qs);
    forms::dropFormsMadeAhead();
}

// Both programs editing at once: the one that saves second is refused, as before.
TEST_F(SlipTwoPrograms, TheSecondOfTwoEditsIsRefused) {
    addSlip();
    frm仕訳伝票* s = open(3);
    ASSERT_TRUE(s);
    fkey(5);
    ASSERT_EQ(s->Form状態(), 2);
    runTheOtherProgram();
    s->ControlHizuke1()->setFocus();
    type(u"15"_qs);
    fkey(6);
    EXPECT_EQ(lastPrompt(), u"この伝票は他で変更されました。中止してから読み直して下さい。"_qs);
    EXPECT_EQ(s->Form状態(), 2);
    EXPECT_EQ(description(1), u"他の画面"_qs);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票 WHERE 日付 = #2019/05/01#"_qs), 1);
    fkey(7);
}

// The refused screen does as its message says, 中止 and 編集 again: 中止 shows its own older copy, so
// the new edit starts from the slip as stored, and its save keeps the other program's change.
TEST_F(SlipTwoPrograms, AnEditAgainAfterTheRefusalStartsFromTheSlipAsStored) {
    addSlip();
    frm仕訳伝票* s = open(3);
    ASSERT_TRUE(s);
    fkey(5);
    runTheOtherProgram();
    fkey(6);
    ASSERT_EQ(lastPrompt(), u"この伝票は他で変更されました。中止してから読み直して下さい。"_qs);
    fkey(7);
    ASSERT_EQ(s->Form状態(), 1);
    fkey(5);
    ASSERT_EQ(s->Form状態(), 2) << lastPrompt().toStdString();
    auto* row = dynamic_cast<DR仕訳明細部門別*>(s->DataRepeater1()->repeatedControl());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->MLTB摘要()->Text1()->text(), u"他の画面"_qs) << "the edit shows the slip as stored";
    s->ControlHizuke1()->setFocus();
    type(u"15"_qs);
    fkey(6);
    ASSERT_EQ(s->Form状態(), 1) << lastPrompt().toStdString();
    EXPECT_EQ(description(1), u"他の画面"_qs) << "the other program's change is kept";
    EXPECT_EQ(description(2), u"行2"_qs);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票 WHERE 日付 = #2019/05/15#"_qs), 1);
}

}  // namespace
