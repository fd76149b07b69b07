/*
 * Posts periodic templates into slips through the editor's keys and reads the outcome back from
 * the company file by SQL. The path is the same in most tests: change the file, open the editor
 * while answering its reset question, press F11, pick a month and execute, then check the slip,
 * its lines and the template's 今月の処理. That flag is 1 once a template is posted in the current
 * cycle and 2 while it is still open. Changes to company or account data are followed by reload()
 * before the editor opens, and closePeriodic() must run before the editor is opened again within a
 * test.
 */
#include "TemplateFixture.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/TextBox.h"

// The periodic-mode editor as the main menu opens it, posting by keys.
class PeriodicPosting : public Templates {
protected:
    // Template number 10 is stored under ID 110 and 11 under 111; the SQL uses the IDs, the screen
    // shows the numbers. Only the first is periodic. Its day 31 forces the posting date to be
    // fitted to shorter months.
    void SetUp() override {
        Templates::SetUp();
        addTemplate(10, u"家賃"_qs, 1, {{87, 4, 3000}}, 31);
        addTemplate(11, u"登録のみ"_qs, 2, {{87, 4, 100}});
    }
    // The answer goes to the question whether to clear the month's flags: Yes sets them all to 2,
    // No leaves them. The result is null when the reset fails, hence the check before activating.
    frm自動仕訳伝票* openPeriodic(int answer = forms::answer::Yes) {
        services.answers = {answer};
        frm自動仕訳伝票* e = open定時仕訳(op());
        if (e) activate(e);
        return e;
    }
    void closePeriodic() {
        gfrm定時仕訳->unload();
        delete gfrm定時仕訳.data();
        gfrm定時仕訳 = nullptr;
    }
    // F11, the month button by keyboard, then the panel's 実行.
    void postInto(frm自動仕訳伝票& e, int monthButton) {
        // The panel must appear, so this helper suits only templates that F11 accepts. A refusal
        // at F11 itself has to be tested with a bare fkey(11).
        fkey(11);
        ASSERT_TRUE(e.Frame月選択()->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), e.cmdButton(13)) << "the panel's 実行 takes the focus";
        // Month buttons count from the month in which the fiscal year starts. With an April start
        // button 0 is April, 2 is June and 9 is January; with an October start button 7 is May.
        e.ControlCmdButton1(monthButton)->setFocus();
        press(Qt::Key_Return);
        e.cmdButton(13)->setFocus();
        press(Qt::Key_Return);
    }
    // There is no WHERE, so the result is definite only while the file holds a single slip.
    QString slipDate() { return vb::CStr(scalar(u"SELECT Format(日付, 'yyyy/mm/dd') FROM T_仕訳伝票"_qs)); }
};

TEST_F(PeriodicPosting, PostedOnceAPerCycleAndOverwrittenAfterTheQuestion) {
    // Both templates get the flag, the non-periodic one too, which is why the count after the
    // reset is 2.
    file.execute(u"UPDATE T_自動仕訳伝票 SET 今月の処理 = 1"_qs);
    frm自動仕訳伝票* e = openPeriodic();
    ASSERT_TRUE(e);
    EXPECT_EQ(services.prompts(), std::vector<QString>{u"今月の処理をクリアーしますか"_qs});
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_自動仕訳伝票 WHERE 今月の処理 = 2"_qs), 2)
        << "Yes resets every flag";
    EXPECT_EQ(e->SuperTB1(0)->Text(), u"10"_qs) << "periodic templates only";
    EXPECT_EQ(e->cmdButton(0)->Caption(), u"<<"_qs);
    EXPECT_EQ(e->ControlCmdButton1(0)->Caption(), u"4月"_qs);
    EXPECT_EQ(e->ControlCmdButton1(11)->Caption(), u"3月"_qs);
    services.messages.clear();
    postInto(*e, 2);  // June
    EXPECT_TRUE(services.messages.empty()) << (services.messages.empty() ? "" : lastPrompt().toStdString());
    EXPECT_FALSE(e->Frame月選択()->isVisible());
    ASSERT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票"_qs), 1);
    // The key joins the template's ID and the calendar month, so June is 6 although it is the
    // third month of the fiscal year. It is how a later posting finds the slip to overwrite.
    EXPECT_EQ(vb::CStr(scalar(u"SELECT 定時仕訳IDTuki FROM T_仕訳伝票"_qs)), u"110-6"_qs);
    EXPECT_EQ(count(u"SELECT 定時仕訳印 FROM T_仕訳伝票"_qs), 1);
    EXPECT_EQ(count(u"SELECT 仕訳タイプ FROM T_仕訳伝票"_qs), 2) << "the first quarter";
    EXPECT_EQ(count(u"SELECT 入力者ID FROM T_仕訳伝票"_qs), 1);
    EXPECT_EQ(slipDate(), u"2019/06/30"_qs) << "day 31 in a 30-day month";
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票明細 WHERE 定時仕訳ID = 110 AND 定時仕訳月 = 6"_qs), 1);
    EXPECT_EQ(e->ControlSPCheck1(1)->Value(), 1);
    EXPECT_EQ(count(u"SELECT 今月の処理 FROM T_自動仕訳伝票 WHERE ID = 110"_qs), 1);
    EXPECT_EQ(count(u"SELECT 編集中 FROM T_自動仕訳伝票 WHERE ID = 110"_qs), 2);
    screenshot::save(*e, u"periodic_editor_posted"_qs);
    // The flag is now 1, so F11 refuses a second posting in the same cycle.
    fkey(11);
    EXPECT_EQ(lastPrompt(), u"今月の処理は済んでいます"_qs);
    closePeriodic();

    // The next cycle, the same month: No changes nothing, Yes replaces lines and date, keeping the mark.
    file.execute(u"UPDATE T_仕訳伝票 SET 定時仕訳印 = 3"_qs);
    // Day and amount both differ from the first posting, so that an overwrite can be told from a
    // slip left alone. The mark 3 likewise differs from the 1 that a new slip gets.
    file.execute(u"UPDATE T_自動仕訳伝票 SET 日 = 15 WHERE ID = 110"_qs);
    file.execute(u"UPDATE T_自動仕訳伝票明細 SET 借方入力金額 = 3300, 貸方入力金額 = 3300 WHERE ID = 110"_qs);
    // The default Yes sets the flag back to 2. Without that F11 would stop at the message above
    // and never reach the overwrite question.
    e = openPeriodic();
    ASSERT_TRUE(e);
    services.messages.clear();
    services.answers = {forms::answer::No};
    postInto(*e, 2);
    EXPECT_EQ(services.prompts(),
              std::vector<QString>{u"この仕訳は、指定の月にすでにあります。上書きしてもよろしいですか"_qs});
    EXPECT_EQ(slipDate(), u"2019/06/30"_qs);
    // Declining leaves the template unposted for this cycle, so the same editor can try again
    // below.
    EXPECT_EQ(count(u"SELECT 今月の処理 FROM T_自動仕訳伝票 WHERE ID = 110"_qs), 2);
    services.answers = {forms::answer::Yes};
    postInto(*e, 2);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票"_qs), 1);
    EXPECT_EQ(slipDate(), u"2019/06/15"_qs);
    EXPECT_EQ(count(u"SELECT 借方入力金額 FROM T_仕訳伝票明細"_qs), 3300);
    EXPECT_EQ(count(u"SELECT 定時仕訳印 FROM T_仕訳伝票"_qs), 3) << "the mark is kept";
    EXPECT_EQ(count(u"SELECT 今月の処理 FROM T_自動仕訳伝票 WHERE ID = 110"_qs), 1);
}

// The year is the one that puts the date inside the accounting period, and a day past the month's
// end becomes its last day. In a year from 2019/04/15, April 10 of 2019 comes too early, so
// 2020/04/10 is taken. For the period 2019/10/01 to 2020/03/31 no May fits, and the posting is
// refused.
TEST_F(PeriodicPosting, TheDateOfEachMonth) {
    const struct {
        const char* label;
        const char* start;
        const char* end;
        int day;
        int monthButton;
        QString date;  // "" when refused
    } cases[] = {
        {"31 in June", "2019/04/01", "2020/03/31", 31, 2, u"2019/06/30"_qs},
        {"30 in a leap February", "2019/04/01", "2020/03/31", 30, 10, u"2020/02/29"_qs},
        {"30 in February", "2020/04/01", "2021/03/31", 30, 10, u"2021/02/28"_qs},
        {"January of an April year", "2019/04/01", "2020/03/31", 10, 9, u"2020/01/10"_qs},
        {"April 10 of a year from April 15", "2019/04/15", "2020/04/14", 10, 0, u"2020/04/10"_qs},
        {"May of a short first year", "2019/10/01", "2020/03/31", 10, 7, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // An existing slip for the month would bring up the overwrite question, and a flag of 1
        // would block F11, so each case starts without slips and with the flag at 2.
        file.execute(u"DELETE FROM T_仕訳伝票"_qs);
        file.execute(u"DELETE FROM T_仕訳伝票明細"_qs);
        file.execute(u"UPDATE T_会社情報 SET 会計期間開始日 = #%1#, 会計期間終了日 = #%2#"_qs.arg(
            QString::fromLatin1(c.start), QString::fromLatin1(c.end)));
        file.execute(u"UPDATE T_自動仕訳伝票 SET 日 = %1, 今月の処理 = 2"_qs.arg(c.day));
        reload();
        frm自動仕訳伝票* e = openPeriodic(forms::answer::No);
        ASSERT_TRUE(e);
        services.messages.clear();
        postInto(*e, c.monthButton);
        if (c.date.isEmpty()) {
            EXPECT_EQ(lastPrompt(), u"日付が不正です"_qs);
            EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票"_qs), 0);
            EXPECT_EQ(count(u"SELECT 今月の処理 FROM T_自動仕訳伝票 WHERE ID = 110"_qs), 2);
        } else {
            EXPECT_TRUE(services.messages.empty()) << lastPrompt().toStdString();
            EXPECT_EQ(slipDate(), c.date);
        }
        closePeriodic();
    }
}

// The missing day is refused at F11, before the month panel opens; the two amount checks come
// after a month is chosen. Zero on both sides would balance, so it needs its own check apart from
// the unbalanced case, where a debit of 10 meets a credit of 3000.
TEST_F(PeriodicPosting, RefusalsBeforeAnythingIsWritten) {
    const struct {
        const char* label;
        const char* change;
        QString message;
    } cases[] = {
        // The first template shown gets day 1 on screen; a later one keeps its empty day.
        {"no day", "UPDATE T_自動仕訳伝票 SET 日 = 0, 定時仕訳 = 1 WHERE ID = 111", u"日付が違います"_qs},
        {"no amount", "UPDATE T_自動仕訳伝票明細 SET 借方入力金額 = 0, 貸方入力金額 = 0",
         u"金額があるものでなければ出来ません"_qs},
        {"unbalanced", "UPDATE T_自動仕訳伝票明細 SET 借方入力金額 = 10", u"貸借金額が不正です"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        file.execute(QString::fromUtf8(c.change));
        frm自動仕訳伝票* e = openPeriodic(forms::answer::No);
        ASSERT_TRUE(e);
        services.messages.clear();
        if (QString::fromUtf8(c.label) == u"no day") {
            // F3 moves on to template 11, which this case has made periodic.
            fkey(3);
            ASSERT_EQ(e->SuperTB1(0)->Text(), u"11"_qs);
            fkey(11);
            EXPECT_FALSE(e->Frame月選択()->isVisible());
        } else {
            postInto(*e, 2);
        }
        EXPECT_EQ(lastPrompt(), c.message);
        EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票"_qs), 0);
        closePeriodic();
        // The file outlives the case, so its changes are undone here: only ID 110 is periodic
        // again, and both sides of each line are equal and above zero.
        file.execute(u"UPDATE T_自動仕訳伝票 SET 日 = 31, 定時仕訳 = IIf(ID = 110, 1, 2)"_qs);
        file.execute(u"UPDATE T_自動仕訳伝票明細 SET 借方入力金額 = 3000, 貸方入力金額 = 3000"_qs);
    }
}

TEST_F(PeriodicPosting, AFailedResetOfTheMonthMarksSaysSoAndOpensNothing) {
    file.execute(u"UPDATE T_自動仕訳伝票 SET 今月の処理 = 1"_qs);
    // The trigger makes each UPDATE of the table fail, and ABORT takes back what the statement had
    // already changed. The reset therefore fails as a whole and both flags stay at 1.
    file.db().executeNative(
        u"CREATE TRIGGER refuse BEFORE UPDATE ON T_自動仕訳伝票 BEGIN SELECT RAISE(ABORT, 'locked'); END"_qs);
    EXPECT_EQ(openPeriodic(), nullptr);
    // The first prompt is the reset question, the second the error report.
    ASSERT_EQ(services.prompts().size(), 2u);
    EXPECT_TRUE(services.prompts()[1].contains(u"cmd定時仕訳_Click"_qs))
        << services.prompts()[1].toStdString();
    EXPECT_TRUE(services.prompts()[1].contains(u"sfCnExecute の呼び出しでエラー"_qs));
    EXPECT_FALSE(gfrm定時仕訳);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_自動仕訳伝票 WHERE 今月の処理 = 1"_qs), 2)
        << "every mark unchanged";
}

// Every posted line carries 月度 (the posting date's year × 100 + month) and the template's ID, also
// for a template posted straight after it was saved as new.
TEST_F(PeriodicPosting, LinesCarryTheirMonthAndTemplate) {
    frm自動仕訳伝票* e = openPeriodic(forms::answer::No);
    ASSERT_TRUE(e);
    services.messages.clear();
    postInto(*e, 2);  // June 2019
    // 2019 × 100 + 6 gives 201906.
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票明細 WHERE 月度 = 201906 AND 定時仕訳ID = 110"_qs), 1);

    fkey(9);  // copy the lines, then a new template with them
    fkey(4);
    fkey(8);
    e->SuperTB1(2)->setFocus();
    type(u"新"_qs);
    fkey(6);
    EXPECT_TRUE(services.messages.empty()) << lastPrompt().toStdString();
    const int id = count(u"SELECT ID FROM T_自動仕訳伝票 WHERE コメント = '新'"_qs);
    // The new template gets the next ID after 110 and 111. The editor stays open from saving to
    // posting, so the ID must reach the lines without the template being loaded afresh.
    ASSERT_EQ(id, 112);
    postInto(*e, 9);  // January 2020
    EXPECT_TRUE(services.messages.empty()) << lastPrompt().toStdString();
    // The June slip of template 110 is still in the file, so the key's prefix singles out the new
    // one.
    EXPECT_EQ(
        vb::CStr(scalar(u"SELECT Max(定時仕訳IDTuki) FROM T_仕訳伝票 WHERE 定時仕訳IDTuki LIKE '112-%'"_qs)),
        u"112-1"_qs);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票明細 WHERE 月度 = 202001 AND 定時仕訳ID = 112"_qs), 1);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票明細 WHERE 月度 IS NULL OR 定時仕訳ID IS NULL"_qs), 0);
}

// A template whose account was deleted since is refused as a saved slip would be, by its name and
// line; nothing is written, not even the month's flag.
TEST_F(PeriodicPosting, AnAccountDeletedSinceRefusesTheTemplate) {
    file.execute(u"DELETE FROM T_主科目 WHERE 主科目ID = 87"_qs);
    file.execute(u"DELETE FROM T_主科目残高 WHERE 主科目ID = 87"_qs);
    // The editor must open on account data that no longer has account 87, the debit account of the
    // template's line. The message names the template by its number 10, not by its ID 110.
    reload();
    frm自動仕訳伝票* e = openPeriodic(forms::answer::No);
    ASSERT_TRUE(e);
    services.messages.clear();
    postInto(*e, 2);
    EXPECT_EQ(lastPrompt(), u"自動仕訳 10 家賃 は記帳できません。1 行目の借方主科目がが不正です"_qs);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票"_qs), 0);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票明細"_qs), 0);
    EXPECT_EQ(count(u"SELECT 今月の処理 FROM T_自動仕訳伝票 WHERE ID = 110"_qs), 2);
}

// The same for the sub-accounts: an account given sub-accounts since the template (its line names
// none) and a line whose sub-account was deleted since are refused by the template's name and line.
TEST_F(PeriodicPosting, ASubAccountMissingOrDeletedSinceRefusesTheTemplate) {
    // In the first pass the account requires a sub-account and the line has 0. In the second the
    // line names sub-account 5, whose row is then deleted. Both end in the same message.
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted);
        file.execute(u"UPDATE T_主科目 SET 副科目設定 = 1, 副科目表示 = 1 WHERE 主科目ID = 87"_qs);
        file.execute(
            u"INSERT INTO T_副科目 (副科目ID, 主科目ID, コード, 主副コード, 副科目名) SELECT 5, 87, 1, "
            u"Format(主科目の順番, '0000') & '0001', '新聞' FROM T_主科目 WHERE 主科目ID = 87"_qs);
        if (deleted) {
            file.execute(u"UPDATE T_自動仕訳伝票明細 SET 借方副科目ID = 5 WHERE ID = 110"_qs);
            file.execute(u"DELETE FROM T_副科目 WHERE 副科目ID = 5"_qs);
        }
        reload();
        frm自動仕訳伝票* e = openPeriodic(forms::answer::No);
        ASSERT_TRUE(e);
        services.messages.clear();
        postInto(*e, 2);
        EXPECT_EQ(lastPrompt(), u"自動仕訳 10 家賃 は記帳できません。1 行目の借方副科目が不正です"_qs);
        EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票"_qs), 0);
        EXPECT_EQ(count(u"SELECT 今月の処理 FROM T_自動仕訳伝票 WHERE ID = 110"_qs), 2);
        closePeriodic();
        // The first pass leaves sub-account 5 in the file, and the second inserts the same ID
        // again, so it is removed here. Setting the line back to 0 makes it name no sub-account.
        file.execute(u"DELETE FROM T_副科目"_qs);
        file.execute(u"UPDATE T_自動仕訳伝票明細 SET 借方副科目ID = 0"_qs);
    }
}
