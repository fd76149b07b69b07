/*
 * Drives the template list and the editor by keys and checks both the screen and the rows left in
 * the file. openOn goes through the list as an administrator; tests of an operator without that
 * right build the editor with op(1, 0) instead. The editor's state decides what a key does: F8
 * deletes while a template is shown but pastes during an edit. F5 starts an edit and takes the
 * lock; a successful F6 or a cancel with F7 frees it. The lock is the column 編集中, 1 when taken and
 * 2 when free.
 */
#include <functional>

#include "TemplateFixture.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/small/pallumo/MultiLineTB.h"
#include "runtime/forms/TextBox.h"
#include "runtime/repeater/DataRepeater.h"

// The template list and the registration-mode editor, driven by keys.
class TemplateEditor : public Templates {
protected:
    // The list as the main menu opens it, the number typed, Enter to 登録・編集.
    frm自動仕訳伝票* openOn(const QString& number) {
        // Three Enters lead from the number box to the list, to the button and into the editor,
        // and the focus is checked before the last one. Returns null when no editor has come up,
        // so callers assert the result.
        frm自動仕訳登録* list = open自動仕訳登録(op());
        activate(list);
        EXPECT_TRUE(list->SuperTB1()->isAncestorOf(QApplication::focusWidget()));
        type(number);
        press(Qt::Key_Return);  // to the list
        press(Qt::Key_Return);  // to 登録・編集
        EXPECT_EQ(QApplication::focusWidget(), list->ControlCmdButton1(0));
        press(Qt::Key_Return);
        frm自動仕訳伝票* editor = gfrm自動仕訳伝票;
        if (editor) activate(editor);
        return editor;
    }
    QString status(const frm自動仕訳伝票& e) const { return e.sbStatus()->text(); }
    // Takes the ID, which is the number plus 100 for templates made by addTemplate: 110 for
    // template 10.
    int lineCount(int templateID) {
        return count(u"SELECT Count(*) FROM T_自動仕訳伝票明細 WHERE ID = %1"_qs.arg(templateID));
    }
};

TEST_F(TemplateEditor, TheListOpensTheEditorOnTheTemplateTyped) {
    addFourTemplates();
    frm自動仕訳登録* list = open自動仕訳登録(op());
    activate(list);
    EXPECT_EQ(entries(list->List1()), (QStringList{u"10売上"_qs, u"11仮払"_qs, u"12家賃"_qs, u"13支払"_qs}));
    type(u"12"_qs);
    ASSERT_GE(list->List1()->listIndex(), 0);
    EXPECT_EQ(list->List1()->currentItem()->text(), u"12家賃"_qs);
    screenshot::save(*list, u"template_list"_qs);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    EXPECT_TRUE(!gfrm自動仕訳登録 || !gfrm自動仕訳登録->isLoaded()) << "the list closes";
    frm自動仕訳伝票* e = gfrm自動仕訳伝票;
    ASSERT_TRUE(e);
    activate(e);
    EXPECT_EQ(e->SuperTB1(0)->Text(), u"12"_qs);
    EXPECT_EQ(e->SuperTB1(2)->Text(), u"家賃"_qs);
    // State 1 shows a template, 2 edits it, 3 is a new one, and 6 means none is left.
    EXPECT_EQ(e->Form状態(), 1);
    EXPECT_EQ(status(*e), u"編集中ではない"_qs);
    EXPECT_EQ(e->伝票タイプ(), 3) << "the list hands over the transfer type";
    EXPECT_TRUE(services.messages.empty());
    screenshot::save(*e, u"template_editor_shown"_qs);
}

// Number 20 leaves a gap after 13, so the new number must be 21, not 14. The copy carries lines
// and no header: the saved template is not periodic, though template 10 is.
TEST_F(TemplateEditor, ANewTemplateFromCopiedLinesIsSavedWithItsHeader) {
    addFourTemplates();
    addTemplate(20, u"飛び"_qs, 1, {{1, 4, 10}});
    frm自動仕訳伝票* e = openOn(u"10"_qs);
    ASSERT_TRUE(e);
    fkey(1);
    EXPECT_EQ(lastPrompt(), u"前のデータはありません"_qs) << "F1 on the first";
    // The copy comes before F4, since that replaces the shown lines with those of the new
    // template.
    fkey(9);  // コピー
    fkey(4);
    ASSERT_EQ(e->Form状態(), 3);
    EXPECT_EQ(e->SuperTB1(0)->Text(), u"21"_qs) << "largest number plus one, gaps ignored";
    EXPECT_EQ(e->cmdButton(8)->Caption(), u"貼付"_qs);
    fkey(8);
    EXPECT_EQ(e->business().ProxyHS->rstSub(0)->recordCount(), 3);
    e->SuperTB1(2)->setFocus();
    type(u"給与"_qs);
    e->txtメモ()->setFocus();
    type(u"memo"_qs);
    screenshot::save(*e, u"template_editor_new"_qs);
    services.messages.clear();
    fkey(6);
    EXPECT_TRUE(services.messages.empty()) << lastPrompt().toStdString();
    EXPECT_EQ(e->Form状態(), 1);
    ASSERT_EQ(count(u"SELECT Count(*) FROM T_自動仕訳伝票 WHERE 順番 = 21"_qs), 1)
        << vb::CStr(scalar(u"SELECT Max(ID) & ':' & Max(順番) & ':' & Count(*) FROM T_自動仕訳伝票"_qs))
               .toStdString();
    const int id = count(u"SELECT ID FROM T_自動仕訳伝票 WHERE 順番 = 21"_qs);
    ASSERT_GT(id, 0);
    EXPECT_EQ(vb::CStr(scalar(u"SELECT コメント FROM T_自動仕訳伝票 WHERE ID = %1"_qs.arg(id))), u"給与"_qs);
    EXPECT_EQ(vb::CStr(scalar(u"SELECT メモ FROM T_自動仕訳伝票 WHERE ID = %1"_qs.arg(id))), u"memo"_qs);
    EXPECT_EQ(
        vb::CStr(scalar(u"SELECT 日 & ':' & 編集中 & ':' & 削除 & ':' & 定時仕訳 & ':' & 今月の処理 FROM "
                        "T_自動仕訳伝票 WHERE ID = %1"_qs.arg(id))),
        u"1:2:2:2:2"_qs)
        << "an empty day is stored 1; not locked, live, not periodic, not posted";
    EXPECT_EQ(lineCount(id), 3);
    // Template 10's third line has no debit side and credits 50 to account 87; its description
    // still says 売上 although the new comment is 給与.
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_自動仕訳伝票明細 WHERE ID = %1 AND 摘要 = '売上-3' AND "
                    u"貸方主科目ID = 87 "
                    "AND 貸方入力金額 = 50"_qs.arg(id)),
              1);
    EXPECT_EQ(lineCount(110), 3) << "the copied template keeps its lines";
}

// Checks the lock in the file itself: 編集中 goes from 2 to 1 at F5 and back at F7, and the changed
// comment is dropped.
TEST_F(TemplateEditor, EditCancelRestoresAndTheLockIsFreed) {
    addFourTemplates();
    frm自動仕訳伝票* e = openOn(u"12"_qs);
    ASSERT_TRUE(e);
    fkey(5);
    ASSERT_EQ(e->Form状態(), 2);
    EXPECT_EQ(count(u"SELECT 編集中 FROM T_自動仕訳伝票 WHERE 順番 = 12"_qs), 1);
    e->SuperTB1(2)->setFocus();
    type(u"変更"_qs);
    fkey(7);
    EXPECT_EQ(e->Form状態(), 1);
    EXPECT_EQ(e->SuperTB1(2)->Text(), u"家賃"_qs);
    EXPECT_EQ(count(u"SELECT 編集中 FROM T_自動仕訳伝票 WHERE 順番 = 12"_qs), 2);
    // Locked elsewhere: refused for an operator without the administration right.
    file.execute(u"UPDATE T_自動仕訳伝票 SET 編集中 = 1 WHERE 順番 = 12"_qs);
    // The tests reach the editor through one global pointer, so the administrator's window is
    // removed before one without the right takes its place.
    e->unload();
    delete gfrm自動仕訳伝票.data();
    gfrm自動仕訳伝票 = nullptr;
    gfrm自動仕訳伝票 = new frm自動仕訳伝票(op(1, 0), false);
    gfrm自動仕訳伝票->showForm();
    e = gfrm自動仕訳伝票;
    activate(e);
    e->検索実行(QString(), QString(), 12, QString());
    services.messages.clear();
    fkey(5);
    EXPECT_EQ(lastPrompt(), u"他で編集中です"_qs);
    EXPECT_EQ(e->Form状態(), 1);
}

TEST_F(TemplateEditor, DeletingByAdministratorAndByOthers) {
    addTemplate(10, u"売上"_qs, 1, {{1, 4, 1000}});
    frm自動仕訳伝票* e = openOn(u"10"_qs);
    ASSERT_TRUE(e);
    // No: the template stays and is unlocked.
    services.answers = {forms::answer::No};
    // F8 asks before it deletes; services.answers supplies the reply, so the same key is tried
    // with No and then with Yes.
    fkey(8);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_自動仕訳伝票"_qs), 1);
    EXPECT_EQ(count(u"SELECT 編集中 FROM T_自動仕訳伝票"_qs), 2);
    services.answers = {forms::answer::Yes};
    fkey(8);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_自動仕訳伝票"_qs), 0);
    EXPECT_EQ(lineCount(110), 0);
    EXPECT_EQ(e->Form状態(), 6) << "the last template deleted";
    EXPECT_EQ(status(*e), u"新規ボタンを押してください"_qs);
}

// F12 closes the editor from inside its own key handling: the window is gone once the events that
// follow have run, and nothing of it is touched after (the sanitizer build sees every touch).
TEST_F(TemplateEditor, F12ClosesTheEditorAndNothingOfItIsTouchedAfter) {
    addTemplate(10, u"売上"_qs, 1, {{1, 0, 1050}, {0, 4, 1000}, {0, 87, 50}});
    // A QPointer turns null when the window is destroyed; a plain pointer would dangle and could
    // not show it. The destruction may come later than the key, hence the wait of up to 2000 ms.
    QPointer<frm自動仕訳伝票> e = openOn(u"10"_qs);
    ASSERT_TRUE(e);
    fkey(12);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !e; }, 2000)) << "the closed editor is destroyed";
}

// Two empty cases differ: with nothing copied, F8 prompts and keeps the three lines; after copying
// template 11, which has no lines, F8 pastes that emptiness and the three lines go.
TEST_F(TemplateEditor, PastingBeforeAnyCopyAndAnEmptyClipboard) {
    addTemplate(10, u"売上"_qs, 1, {{1, 0, 1050}, {0, 4, 1000}, {0, 87, 50}});
    addTemplate(11, u"空"_qs, 1, {});
    frm自動仕訳伝票* e = openOn(u"10"_qs);
    ASSERT_TRUE(e);
    fkey(5);
    services.messages.clear();
    fkey(8);
    EXPECT_EQ(lastPrompt(), u"データがありません"_qs);
    EXPECT_EQ(e->business().ProxyHS->rstSub(0)->recordCount(), 3) << "the lines as they were";
    fkey(7);
    fkey(2);
    ASSERT_EQ(e->SuperTB1(0)->Text(), u"11"_qs);
    fkey(9);  // the lines of a template without lines
    fkey(1);
    fkey(5);
    fkey(8);
    // A template without lines holds one empty row: pasting it leaves no line of the old ones.
    auto lines = e->business().ProxyHS->rstSub(0);
    // No row and one empty row both count as an empty template; in the second case the account and
    // description must be Null.
    ASSERT_LE(lines->recordCount(), 1);
    if (lines->recordCount() == 1) {
        lines->moveFirst();
        EXPECT_TRUE(lines->value(u"借方主科目ID"_qs).isNull());
        EXPECT_TRUE(lines->value(u"摘要"_qs).isNull());
    }
    fkey(7);
}

// The slip's key '120-4' still carries ID 120 after that template is deleted. The largest ID left
// among the templates is 110, yet the new one gets 121, so the old slip's key cannot match it.
TEST_F(TemplateEditor, ANewTemplateNeverTakesTheIDOfADeletedOneWithPostedSlips) {
    addTemplate(10, u"売上"_qs, 1, {{87, 4, 1000}});
    addTemplate(20, u"家賃"_qs, 1, {{87, 4, 1000}});
    file.execute(
        u"INSERT INTO T_仕訳伝票 (伝票タイプ, 日付, 定時仕訳IDTuki, 定時仕訳印) VALUES (3, #2019/04/01#, '120-4', 1)"_qs);
    frm自動仕訳伝票* e = openOn(u"10"_qs);
    ASSERT_TRUE(e);
    fkey(3);
    ASSERT_EQ(e->SuperTB1(0)->Text(), u"20"_qs);
    services.answers = {forms::answer::Yes};
    fkey(8);
    ASSERT_EQ(count(u"SELECT Count(*) FROM T_自動仕訳伝票 WHERE ID = 120"_qs), 0);
    ASSERT_EQ(e->SuperTB1(0)->Text(), u"10"_qs);
    {
        auto l = e->business().ProxyHS->rstSub(0);
        l->moveFirst();
        ASSERT_EQ(vb::CStr(l->value(u"摘要"_qs)), u"売上-1"_qs) << l->recordCount();
    }
    fkey(9);
    fkey(4);
    fkey(8);
    e->SuperTB1(2)->setFocus();
    type(u"新"_qs);
    services.messages.clear();
    fkey(6);
    EXPECT_TRUE(services.messages.empty()) << lastPrompt().toStdString();
    EXPECT_EQ(count(u"SELECT ID FROM T_自動仕訳伝票 WHERE コメント = '新'"_qs), 121)
        << "120 had a posted slip";
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_自動仕訳伝票明細 WHERE ID = 121"_qs), 1);
}

TEST_F(TemplateEditor, DeletingIsRefusedWithoutTheAdministrationRight) {
    addTemplate(10, u"売上"_qs, 1, {{87, 4, 1000}});
    // Built directly with right 0, because openOn uses an administrator.
    gfrm自動仕訳伝票 = new frm自動仕訳伝票(op(1, 0), false);
    gfrm自動仕訳伝票->showForm();
    frm自動仕訳伝票* e = gfrm自動仕訳伝票;
    activate(e);
    fkey(8);
    EXPECT_EQ(lastPrompt(), u"権限がありません"_qs);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_自動仕訳伝票"_qs), 1);
    EXPECT_EQ(count(u"SELECT 編集中 FROM T_自動仕訳伝票"_qs), 2) << "the lock is freed";
}

// Template 10 is there to show a wrong reread: after the refused save, cancel must go back to 12
// and its stored comment, not to another template.
TEST_F(TemplateEditor, CancelAfterAFailedSaveReadsTheEditedTemplateAgain) {
    addTemplate(10, u"売上"_qs, 1, {{87, 4, 1000}});
    addTemplate(12, u"家賃"_qs, 1, {{87, 4, 1000}});
    // A line with a debit amount and no debit account: the save refuses it.
    file.execute(u"UPDATE T_自動仕訳伝票明細 SET 借方主科目ID = Null WHERE ID = 112"_qs);
    frm自動仕訳伝票* e = openOn(u"12"_qs);
    ASSERT_TRUE(e);
    fkey(5);
    e->SuperTB1(2)->setFocus();
    type(u"変更"_qs);
    services.messages.clear();
    fkey(6);
    EXPECT_EQ(lastPrompt(), u"1 行目の借方金額が不正です"_qs);
    EXPECT_EQ(e->Form状態(), 2) << "the operator may correct and save again";
    services.messages.clear();
    fkey(7);
    EXPECT_TRUE(services.messages.empty()) << lastPrompt().toStdString();
    EXPECT_EQ(e->Form状態(), 1);
    EXPECT_EQ(e->SuperTB1(0)->Text(), u"12"_qs) << "the edited template, not the one of the last 新規";
    EXPECT_EQ(e->SuperTB1(2)->Text(), u"家賃"_qs);
    EXPECT_EQ(count(u"SELECT 編集中 FROM T_自動仕訳伝票 WHERE ID = 112"_qs), 2) << "the lock is freed";
}

// The template is marked locked in the file first, as if by another window. The administrator's F5
// passes over the mark, and the save sets it to 2.
TEST_F(TemplateEditor, LocksAnAdministratorOverridesAndASaveFrees) {
    addTemplate(12, u"家賃"_qs, 1, {{87, 4, 1000}});
    file.execute(u"UPDATE T_自動仕訳伝票 SET 編集中 = 1"_qs);
    frm自動仕訳伝票* e = openOn(u"12"_qs);
    ASSERT_TRUE(e);
    services.messages.clear();
    fkey(5);
    EXPECT_TRUE(services.messages.empty()) << "an administrator edits a template locked elsewhere";
    ASSERT_EQ(e->Form状態(), 2);
    fkey(6);
    EXPECT_EQ(e->Form状態(), 1);
    EXPECT_EQ(count(u"SELECT 編集中 FROM T_自動仕訳伝票"_qs), 2) << "the save frees the lock";
}

TEST_F(TemplateEditor, ShiftF10DeletesALineOrMarksIt) {
    addTemplate(12, u"家賃"_qs, 1, {{87, 4, 1000}, {87, 4, 500}});
    // Both passes need two lines: the administrator's deletion touches the edited copy only and F7
    // drops it, so the operator's pass finds the second line again.
    for (const int16_t admin : {1, 0}) {
        SCOPED_TRACE(admin ? "administrator" : "operator");
        gfrm自動仕訳伝票 = new frm自動仕訳伝票(op(1, admin), false);
        gfrm自動仕訳伝票->showForm();
        frm自動仕訳伝票* e = gfrm自動仕訳伝票;
        activate(e);
        fkey(5);
        ASSERT_EQ(e->Form状態(), 2);
        auto lines = e->business().ProxyHS->rstSub(0);
        lines->moveLast();
        fkey(10, Qt::ShiftModifier);
        if (admin) {
            EXPECT_EQ(lines->recordCount(), 1) << "deleted";
        } else {
            EXPECT_EQ(lines->recordCount(), 2);
            lines->moveLast();
            EXPECT_EQ(vb::CLng(lines->value(u"削除"_qs)), 1) << "marked";
        }
        fkey(7);
        e->unload();
        delete gfrm自動仕訳伝票.data();
        gfrm自動仕訳伝票 = nullptr;
    }
}

// コピー (F9) leaves the current line where it stood: a line inserted (F10) or removed (Shift+F10)
// after it needs no message.
TEST_F(TemplateEditor, TheLineCommandsWorkAfterACopy) {
    addTemplate(12, u"家賃"_qs, 1, {{87, 4, 1000}, {87, 4, 500}});
    frm自動仕訳伝票* e = openOn(u"12"_qs);
    ASSERT_TRUE(e);
    fkey(5);
    ASSERT_EQ(e->Form状態(), 2);
    auto lines = e->business().ProxyHS->rstSub(0);
    // The counts run on within one edit: the insertion makes 2 + 1 = 3 lines, then the removal 3 -
    // 1 = 2. The line is deleted and not just marked because openOn uses an administrator.
    for (const auto& [modifiers, linesAfter] :
         {std::pair{Qt::NoModifier, 3}, std::pair{Qt::ShiftModifier, 2}}) {
        services.messages.clear();
        fkey(9);
        fkey(10, modifiers);
        EXPECT_TRUE(services.messages.empty()) << lastPrompt().toStdString();
        EXPECT_EQ(lines->recordCount(), linesAfter);
        EXPECT_FALSE(lines->eof() || lines->bof()) << "a line stays current";
    }
    fkey(7);
}

// A save refused for its balance has first taken its blank lines out: a line stays current, so
// that the line commands and moving on from a line need no message.
TEST_F(TemplateEditor, TheLinesWorkOnAfterASaveRefusedForItsBalance) {
    addTemplate(12, u"家賃"_qs, 1, {{87, 4, 1000}, {87, 4, 500}});
    file.execute(u"UPDATE T_自動仕訳伝票明細 SET 貸方入力金額 = 400 WHERE ID = 112 AND 順番 = 2"_qs);
    frm自動仕訳伝票* e = openOn(u"12"_qs);
    ASSERT_TRUE(e);
    auto lines = e->business().ProxyHS->rstSub(0);
    // Each entry runs after its own refused save; F7 at the end of the pass brings back the two
    // stored lines, so the cases do not build on each other.
    const struct {
        const char* name;
        std::function<void()> keys;
    } cases[] = {
        {"F10 inserting a line", [] { fkey(10); }},
        {"Shift+F10 on the current line", [] { fkey(10, Qt::ShiftModifier); }},
        {"Down in the description",
         [e] {
             auto& row = *static_cast<DR仕訳明細部門別*>(e->DataRepeater1()->repeatedControl());
             row.MLTB摘要()->setFocus(Qt::TabFocusReason);
             press(Qt::Key_Down);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fkey(5);
        ASSERT_EQ(e->Form状態(), 2);
        fkey(10);  // a blank line
        ASSERT_EQ(lines->recordCount(), 3);
        services.messages.clear();
        fkey(6);
        EXPECT_EQ(lastPrompt(), u"貸借金額が不正です"_qs);
        EXPECT_EQ(e->Form状態(), 2);
        EXPECT_EQ(lines->recordCount(), 2) << "the blank line taken out";
        EXPECT_FALSE(lines->eof() || lines->bof()) << "a line stays current";
        services.messages.clear();
        c.keys();
        EXPECT_TRUE(services.messages.empty()) << lastPrompt().toStdString();
        fkey(7);
        ASSERT_EQ(e->Form状態(), 1);
    }
    // Counted in the file: neither the inserted lines nor the refused saves reached it.
    EXPECT_EQ(lineCount(112), 2) << "the stored template is as it was";
}
