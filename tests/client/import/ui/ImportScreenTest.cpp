// The import screen offscreen, driven by real clicks and keys, each state rendered to a PNG under
// the build folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "client/context/ProgramGlobals.h"
#include "client/import/ui/frmデータ読込.h"
#include "common/ui/frmキャンセル.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/Forms.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Cp932.h"
#include "tests/client/context/ui/LocalDatabase.h"
#include "tests/client/import/ImportFixture.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedMessages.h"
#include "tests/support/widgets/ScriptedServices.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// A company without slips whose main account 5 takes sub-accounts, and a clean sub-account file.
class ImportScreen : public ::testing::Test {
public:
    // The order matters: the application must exist before any widget, path must be set before
    // writeFile uses it, and the workspace must be in place before open() shows a screen as its
    // child.
    void SetUp() override {
        testApp();
        subAccountCompany();
        company.makeCurrent();
        gDataBase.DataBaseNo = 1;
        path = company.folder() + QStringLiteral("/sub.txt");
        writeFile({QStringLiteral("5,1,東西銀行,1000")});
        area = new QMdiArea;
        area->resize(800, 500);
        forms::setMdiWorkspace(area);
        area->show();
    }
    // The forms are unloaded and pending events handled while the workspace still exists; only
    // then is it unregistered and deleted.
    void TearDown() override {
        for (forms::Form* f : forms::loadedForms()) f->unload();
        QApplication::processEvents();
        forms::setMdiWorkspace(nullptr);
        delete area;
    }
    // Sets the kind and the path from code, not by typing, and confirms that the path control
    // gives back the same text. The screen destroys itself on unload, so a test must not use the
    // pointer after that.
    frmデータ読込* open(const データ読込権限& rights, int kind) {
        auto* screen = new frmデータ読込(rights);
        screen->setMdiChild(true);
        screen->setDestroyOnUnload(true);
        screen->showForm();
        QApplication::processEvents();
        screen->kind()->Value(int16_t(kind));
        screen->path()->Text(path);
        EXPECT_EQ(screen->path()->Text().toStdString(), path.toStdString());
        return screen;
    }
    static void click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton);
        QApplication::processEvents();
    }
    // No slips, and main account 5 alone, without sub-accounts.
    void subAccountCompany() {
        for (const char* table : {"T_主科目", "T_副科目", "T_仕訳伝票", "T_仕訳伝票明細"})
            company.execute(QStringLiteral("DELETE FROM ") + QString::fromUtf8(table));
        company.execute(
            QStringLiteral("INSERT INTO T_主科目 (主科目ID, 主科目の順番, 主科目名, 副科目設定) VALUES (51, "
                           "5, '普通預金', 1)"));
    }
    // The line edit inside the path control, so that a test can send real keystrokes to it. It is
    // null if there is none, which the callers assert first.
    QLineEdit* editor(frmデータ読込& screen) { return screen.path()->findChild<QLineEdit*>(); }
    // The fixture's journal masters in the company, and the file at the screen's path with these lines.
    void journalFile(const QStringList& lines) {
        setImportCompany();
        putImportMasters(company);
        writeFile(lines);
    }
    void writeFile(const QStringList& lines) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& line : lines) file.write(vb::encodeCp932(line).bytes + "\r\n");
    }
    // Counts slip headers, not lines: a slip with two lines counts once.
    int64_t slips() { return vb::CLng(company.scalar(QStringLiteral("SELECT Count(*) FROM T_仕訳伝票"))); }

    LocalDatabase local;
    CompanyFile company;
    QString path;
    QMdiArea* area = nullptr;
    InstalledMessages messages;
};

// The first flag admits kinds 1 and 2, the journals, and the second admits kind 3, the
// sub-accounts, as EachKindNeedsItsRight shows. This one therefore can check sub-accounts but not
// journals, and kEntry is the reverse.
const データ読込権限 kManager{false, true, 1, {}};
const データ読込権限 kEntry{true, false, 1, {}};
// Backup done, read journals, then 検証終了.
const QList<int> kJournalCheck{forms::answer::Yes, forms::answer::Yes, forms::answer::OK};

TEST_F(ImportScreen, NoToTheBackupQuestionReadsNothing) {
    frmデータ読込* screen = open(kManager, 3);
    messages.boxes->answers = {forms::answer::No};
    // The buttons are addressed by index throughout: 0 browses for a file, 1 checks it, 2 closes
    // the screen and 3 runs the import.
    click(screen->button(1));
    EXPECT_EQ(messages.boxes->prompts, QStringList{QStringLiteral("会計データのバックアップをしましたか")});
    EXPECT_EQ(screen->lineNumber()->text(), QString());
    EXPECT_FALSE(screen->ready());
    screenshot::save(*screen, QStringLiteral("import_idle"));
}

TEST_F(ImportScreen, CleanCheckMakesReadyAndATypedCharacterFreesTheKind) {
    frmデータ読込* screen = open(kManager, 3);
    messages.boxes->answers = {forms::answer::Yes, forms::answer::Yes, forms::answer::OK};
    click(screen->button(1));
    EXPECT_EQ(messages.boxes->prompts.last().toStdString(), "検証終了");
    ASSERT_TRUE(screen->ready());
    // The kind is locked while the screen is ready, because the check just made holds for that
    // kind alone.
    EXPECT_FALSE(screen->kind()->Enabled());
    screenshot::save(*screen, QStringLiteral("import_ready"));

    QLineEdit* box = editor(*screen);
    ASSERT_NE(box, nullptr);
    box->setFocus();
    // End puts the caret behind the path, so the typed character is appended to it. One keystroke
    // is enough to drop the ready state and free the kind again.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, QStringLiteral("x"));
    QApplication::processEvents();
    EXPECT_FALSE(screen->ready());
    EXPECT_TRUE(screen->kind()->Enabled());
}

// A path that names no file (typed, or a file gone since) is said in plain words before any
// question, for each kind; nothing is read and the screen stays idle.
TEST_F(ImportScreen, APathWithoutAFileIsSaidBeforeAnyQuestion) {
    // The file does exist at the screen's path; the x typed below turns the name into sub.txtx,
    // which names no file.
    journalFile({journalLine({})});
    for (const int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        // Both rights are granted, so a missing right cannot be what stops any of the three kinds.
        frmデータ読込* screen = open({true, true, 1, {}}, kind);
        QLineEdit* box = editor(*screen);
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, QStringLiteral("x"));
        messages.boxes->prompts.clear();
        // Answers are supplied although none should be needed: a question asked too early would
        // then appear as an extra prompt in the comparison below.
        messages.boxes->answers = kJournalCheck;
        click(screen->button(1));
        EXPECT_EQ(messages.boxes->prompts, QStringList{QStringLiteral("ファイルが見つかりません。")});
        EXPECT_FALSE(screen->ready());
        EXPECT_TRUE(screen->kind()->Enabled());
        screen->unload();
        QApplication::processEvents();
    }
}

// Each case grants just the right that its kind does not need. The refusal must be the sole
// prompt, so the right is tested before the backup question.
TEST_F(ImportScreen, EachKindNeedsItsRight) {
    struct Case {
        const char* name;
        データ読込権限 rights;
        int kind;
    } cases[] = {
        {"journal without 権限入力", {false, true, 1, {}}, 1},
        {"layout 2 without 権限入力", {false, true, 1, {}}, 2},
        {"sub-accounts without 権限管理", {true, false, 1, {}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmデータ読込* screen = open(c.rights, c.kind);
        messages.boxes->prompts.clear();
        click(screen->button(1));
        EXPECT_EQ(messages.boxes->prompts, QStringList{QStringLiteral("権限がありません")});
        EXPECT_FALSE(screen->ready());
        screen->unload();
        QApplication::processEvents();
    }
}

TEST_F(ImportScreen, JournalCheckListsEachRefusalAndStaysIdle) {
    // Three slips of one line each: the first is good, the second names main account 999, and the
    // third has its credit amount changed to 900.
    journalFile(
        {journalLine({}), journalLine({{f1::借方主科目, "999"}}), journalLine({{f1::貸方入力金額, "900"}})});
    frmデータ読込* screen = open(kEntry, 1);
    messages.boxes->answers = {forms::answer::Yes, forms::answer::Yes, forms::answer::Yes, forms::answer::Yes,
                               forms::answer::OK};
    click(screen->button(1));
    const QStringList& prompts = messages.boxes->prompts;
    ASSERT_EQ(prompts.size(), 5) << prompts.join(u'\n').toStdString();
    EXPECT_EQ(prompts[2].toStdString(),
              "借方 2行目の主科目データが不正です。 このデータを、読み飛ばして先を続けますか");
    // The amounts are judged per slip, so this message counts slips and not lines. The slip
    // refused before it is counted as well, which makes this one number 3.
    EXPECT_TRUE(prompts[3].startsWith(QStringLiteral("3番目の伝票の金額が不正です。")))
        << prompts[3].toStdString();
    EXPECT_EQ(prompts[4].toStdString(), "検証終了");
    // The operator went on to the end of the file, so the labels no longer name a line.
    EXPECT_EQ(screen->lineNumber()->text(), QString());
    EXPECT_FALSE(screen->ready());
    EXPECT_TRUE(screen->kind()->Enabled());
    screenshot::save(*screen, QStringLiteral("import_journal_refused"));
}

TEST_F(ImportScreen, RunWritesTheCheckedSlipsAndNamesHowMany) {
    // The empty 区切り joins the second line to the slip of the first, and the third line starts a
    // new one, so three lines make two slips.
    journalFile({journalLine({}),
                 journalLine({{f1::区切り, ""}, {f1::借方主科目, "400"}, {f1::借方副科目, "1"}}),
                 journalLine({{f1::日付, "2024/06/01"}})});
    frmデータ読込* screen = open(kEntry, 1);
    messages.boxes->answers = kJournalCheck;
    click(screen->button(1));
    ASSERT_TRUE(screen->ready()) << messages.boxes->prompts.join(u'\n').toStdString();
    // The check alone writes nothing; the slips appear after button 3.
    EXPECT_EQ(slips(), 0);
    messages.boxes->prompts.clear();
    click(screen->button(3));
    EXPECT_EQ(messages.boxes->prompts, QStringList{QStringLiteral("2枚の伝票を読込ました")});
    EXPECT_EQ(slips(), 2);
    // A completed import closes the screen by itself.
    EXPECT_TRUE(forms::loadedForms().empty());
}

// A long import: its bar runs up to the lines the check counted, and the progress window's キャンセル or
// the screen's 閉じる stops it with nothing written.
TEST_F(ImportScreen, ARunningImportShowsItsShareOfTheCheckedLinesAndCanBeCancelled) {
    QStringList lines;
    // With 1000 lines the import is still running when the first progress update comes, which
    // leaves time to stop it.
    for (int i = 0; i < 1000; ++i) lines << journalLine({});
    journalFile(lines);
    const struct {
        const char* what;
        std::function<QWidget*(frmデータ読込&, frmキャンセル&)> stop;
    } cases[] = {
        {"キャンセル", [](frmデータ読込&, frmキャンセル& window) -> QWidget* { return window.Command1; }},
        {"閉じる", [](frmデータ読込& screen, frmキャンセル&) -> QWidget* { return screen.button(2); }},
    };
    for (const auto& c : cases) {
        frmデータ読込* screen = open(kEntry, 1);
        messages.boxes->answers = kJournalCheck;
        click(screen->button(1));
        ASSERT_TRUE(screen->ready()) << messages.boxes->prompts.join(u'\n').toStdString();
        messages.boxes->prompts.clear();
        auto* bar = screen->findChild<QProgressBar*>();
        // These stay at 0 and false if the timer never fires during the import, so the
        // expectations below fail instead of passing unnoticed.
        int maximum = 0, value = 0;
        bool windowShown = false;
        // Queued before the click, because the click does not return until the import has ended.
        // The callback runs when the import lets events through, and it copies the bar's figures
        // at once since the screen and its bar are gone afterwards.
        QTimer::singleShot(0, [&] {
            maximum = bar->maximum();
            value = bar->value();
            frmキャンセル* window = nullptr;
            // The progress window is found by its name among the loaded forms, and that name is
            // what justifies the static_cast.
            for (forms::Form* form : forms::loadedForms())
                if (form->name() == QStringLiteral("frmキャンセル"))
                    window = static_cast<frmキャンセル*>(form);
            windowShown = window && window->isVisible();
            if (windowShown) {
                screenshot::save(*window, QStringLiteral("import_cancel_window"));
                QTest::mouseClick(c.stop(*screen, *window), Qt::LeftButton);
            }
        });
        click(screen->button(3));
        EXPECT_TRUE(windowShown) << c.what << ": the progress window with キャンセル";
        EXPECT_EQ(maximum, 1000) << c.what << ": the checked lines";
        // The bar stands at 100 of 1000 when the events are first handled, so the stop arrives
        // with most of the file still unread.
        EXPECT_EQ(value, 100) << c.what << ": the first update";
        ASSERT_EQ(messages.boxes->prompts.size(), 1) << c.what;
        EXPECT_TRUE(messages.boxes->prompts[0].startsWith(QStringLiteral("読込はキャンセルされました。")))
            << messages.boxes->prompts[0].toStdString();
        EXPECT_TRUE(messages.boxes->prompts[0].contains(QStringLiteral("伝票は1枚も読込まれていません")));
        EXPECT_EQ(slips(), 0) << c.what << ": all or nothing";
        // Either way of stopping closes both the progress window and the screen.
        EXPECT_TRUE(forms::loadedForms().empty()) << c.what;
    }
}

TEST_F(ImportScreen, LabelsAreEmptyAtTheEndOfTheFileAndKeepTheLineOfAStop) {
    const QString first = journalLine({});
    const QString second = journalLine({{f1::区切り, ""}, {f1::借方主科目, "400"}, {f1::借方副科目, "1"}});
    const QString third = journalLine({{f1::日付, "2024/06/01"}});
    const QStringList journal{first, second, third};
    const QStringList journalRefused{first, journalLine({{f1::借方主科目, "999"}}), third};
    const QStringList subAccounts{QStringLiteral("5,1,東西銀行,1000"), QStringLiteral("5,2,南北銀行,0"),
                                  QStringLiteral("5,3,中央銀行,0")};
    const QStringList subAccountsRefused{subAccounts[0], QStringLiteral("5,2"), subAccounts[2]};
    // Backup done and read the file, then: nothing to answer, Yes or No at the one refusal; 検証終了.
    const QList<int> clean{forms::answer::Yes, forms::answer::Yes, forms::answer::OK};
    const QList<int> goOn{forms::answer::Yes, forms::answer::Yes, forms::answer::Yes, forms::answer::OK};
    const QList<int> stop{forms::answer::Yes, forms::answer::Yes, forms::answer::No, forms::answer::OK};
    // Changes between a clean check and 読込実行 that make the import refuse line 2.
    const char* sub41Gone = "UPDATE T_副科目 SET Enabled = 0 WHERE 副科目ID = 41";
    const char* code2Taken =
        "INSERT INTO T_副科目 (副科目ID, 順番, コード, 主科目ID, 副科目名) VALUES (60, 2, 2, 51, '西銀行')";
    struct Case {
        const char* name;
        int kind;
        QStringList lines;
        QList<int> answers;     // to the check
        const char* beforeRun;  // nullptr: no 読込実行; else run first in the company ("" nothing)
        const char* lastBox;    // the start of the last message box
        int keptLine;           // the line the labels show as that box is shown; 0: both empty
    } cases[] = {
        {"journal: clean check", 1, journal, clean, nullptr, "検証終了", 0},
        {"journal: refusal gone on to the end", 1, journalRefused, goOn, nullptr, "検証終了", 0},
        {"journal: check stopped", 1, journalRefused, stop, nullptr, "検証終了", 2},
        {"journal: complete import", 1, journal, clean, "", "2枚の伝票を読込ました", 0},
        {"journal: import stopped", 1, journal, clean, sub41Gone, "借方 2行目の副科目データが不正です。", 2},
        {"sub-accounts: clean check", 3, subAccounts, clean, nullptr, "検証終了", 0},
        {"sub-accounts: check stopped", 3, subAccountsRefused, stop, nullptr, "検証終了", 2},
        {"sub-accounts: complete import", 3, subAccounts, clean, "", "3件の副科目を読込ました", 0},
        {"sub-accounts: import stopped", 3, subAccounts, clean, code2Taken, "2行目の副科目が不正です。", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The company is shared by all cases, so its masters are set up again for each. For
        // sub-accounts this also deletes the slips that the journal cases have imported.
        if (c.kind == 3) {
            subAccountCompany();
            writeFile(c.lines);
        } else {
            journalFile(c.lines);
        }
        frmデータ読込* screen = open({true, true, 1, {}}, c.kind);
        forms::ScriptedServices services;
        services.answers.assign(c.answers.begin(), c.answers.end());
        QString number;
        QString text;
        // The labels are read while a box is showing, because the screen may be gone once the run
        // is over. Each box overwrites the values of the one before, so what remains belongs to
        // the last box.
        services.onMessage = [&](const forms::MessageBoxRequest&) {
            number = screen->lineNumber()->text();
            text = screen->lineText()->text();
        };
        click(screen->button(1));
        // A null pointer ends the case after the check. An empty string runs the import on an
        // unchanged company, and other text is executed as SQL first.
        if (c.beforeRun) {
            ASSERT_TRUE(screen->ready()) << services.prompts().back().toStdString();
            if (*c.beforeRun) company.execute(QString::fromUtf8(c.beforeRun));
            // The answers given to the check are used up by now, so the box of the run gets no
            // scripted answer.
            click(screen->button(3));
        } else if (&c == &cases[0]) {
            screenshot::save(*screen, QStringLiteral("import_journal_checked"));
        }
        ASSERT_FALSE(services.prompts().empty());
        EXPECT_TRUE(services.prompts().back().startsWith(QString::fromUtf8(c.lastBox)))
            << services.prompts().back().toStdString();
        // For keptLine 2 the labels must read 2行目のデータ and hold the text of lines[1]; for 0 both
        // must be empty.
        EXPECT_EQ(number.toStdString(), c.keptLine ? std::to_string(c.keptLine) + "行目のデータ" : "");
        EXPECT_EQ(text.toStdString(), c.keptLine ? c.lines[c.keptLine - 1].toStdString() : "");
        // A case that ends with the check leaves its screen open, and it must go before the next
        // case opens its own.
        for (forms::Form* f : forms::loadedForms()) f->unload();
        QApplication::processEvents();
    }
}

TEST_F(ImportScreen, RunRefusesAFileChangedSinceItsCheck) {
    journalFile({journalLine({})});
    frmデータ読込* screen = open(kEntry, 1);
    messages.boxes->answers = kJournalCheck;
    click(screen->button(1));
    ASSERT_TRUE(screen->ready()) << messages.boxes->prompts.join(u'\n').toStdString();
    // Both lines are valid and the screen is not touched, so it still counts as ready. The run
    // itself has to notice that the file is no longer the one it checked.
    writeFile({journalLine({}), journalLine({})});
    messages.boxes->prompts.clear();
    click(screen->button(3));
    ASSERT_EQ(messages.boxes->prompts.size(), 1);
    EXPECT_TRUE(
        messages.boxes->prompts[0].startsWith(QStringLiteral("ファイルが検証の後に変更されています。")))
        << messages.boxes->prompts[0].toStdString();
    EXPECT_EQ(slips(), 0);
}

TEST_F(ImportScreen, BrowseCancelledChangesNothingAndAChosenFileReturnsToIdle) {
    frmデータ読込* screen = open(kManager, 3);
    // From here on these services take the message boxes as well as the file dialogs, so the
    // answers to the check are scripted here and not in messages.
    forms::ScriptedServices services;
    services.answers = {forms::answer::Yes, forms::answer::Yes, forms::answer::OK};
    click(screen->button(1));
    ASSERT_TRUE(screen->ready());

    click(screen->button(0));  // cancelled: no answer scripted
    ASSERT_EQ(services.fileDialogs.size(), 1u);
    // The dialog starts from the path now on the screen. Cancelling it keeps that path, the ready
    // state and the locked kind.
    EXPECT_EQ(services.fileDialogs[0].fileName.toStdString(), path.toStdString());
    EXPECT_EQ(services.fileDialogs[0].filter.toStdString(), "仕訳データファイル (*.txt)");
    EXPECT_EQ(screen->path()->Text().toStdString(), path.toStdString());
    EXPECT_TRUE(screen->ready());
    EXPECT_FALSE(screen->kind()->Enabled());

    // This file is never created: choosing a path is enough to return the screen to idle, and the
    // file itself matters at the next check.
    const QString other = company.folder() + QStringLiteral("/other.txt");
    services.fileAnswers = {other};
    click(screen->button(0));
    EXPECT_EQ(screen->path()->Text().toStdString(), other.toStdString());
    EXPECT_FALSE(screen->ready());
    EXPECT_TRUE(screen->kind()->Enabled());
}

}  // namespace
