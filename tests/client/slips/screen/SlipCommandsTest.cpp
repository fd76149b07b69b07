#include <QAbstractItemView>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <functional>

#include "Proxy/IProxy.h"
#include "SlipScreenFixture.h"
#include "client/descriptions/Frm摘要登録.h"
#include "client/descriptions/frm摘要選択.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/hollin/ControlSakujyo.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/repeater/DrawingRows.h"

namespace {

class SlipCommands : public SlipScreen {
protected:
    // A stored transfer slip of one line: 消耗品費 (87) against 普通預金 (4), 税込自動 at 10 %.
    int32_t addSlip(const QString& date, int amount = 1000, int16_t deleted = 2, int16_t type = 3) {
        file.execute(
            u"INSERT INTO T_仕訳伝票 (伝票タイプ, 仕訳タイプ, 日付, 入力者ID, 削除, 変更ロック, 編集中) "
            "VALUES (%1, 8, #%2#, 1, %3, 2, 2)"_qs.arg(type)
                .arg(date)
                .arg(deleted));
        const int32_t id = count(u"SELECT Max(ID) FROM T_仕訳伝票"_qs);
        for (int n = 1; n <= lines; ++n)
            file.execute(
                u"INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 伝票タイプ, 仕訳タイプ, 削除, 借方主科目ID, "
                "借方入力金額, 借方税区分ID, 借方税処理, 借方端数計算, 貸方主科目ID, 貸方入力金額, "
                "貸方税処理, 貸方端数計算, 摘要) VALUES (%1, %2, #%3#, %4, 8, 2, 87, %5, 1, 3, 1, 4, %5, 3, "
                "1, '行%2')"_qs.arg(id)
                    .arg(n)
                    .arg(date)
                    .arg(type)
                    .arg(amount));
        return id;
    }
    // Three slips of 5, 2 and 4 lines, the last one's lines varied (tax handling, a separator, sides
    // swapped, a description emptied); returns the last one's ID.
    int32_t addVariedSlips() {
        lines = 5;
        addSlip(u"2019/05/01"_qs, 1000);
        lines = 2;
        addSlip(u"2019/05/02"_qs, 30);
        lines = 4;
        const int32_t varied = addSlip(u"2019/05/03"_qs, 2000);
        for (const char16_t* change :
             {u"UPDATE T_仕訳伝票明細 SET 摘要 = NULL, 借方税処理 = 1, 借方入力金額 = 1500 WHERE 順番 = 2",
              u"UPDATE T_仕訳伝票明細 SET 借方税処理 = 2, 借方端数計算 = 3, 仕訳区切 = 1 WHERE 順番 = 3",
              u"UPDATE T_仕訳伝票明細 SET 貸方主科目ID = 87, 借方主科目ID = 4, 摘要 = '別の行' WHERE 順番 = "
              u"4"})
            file.execute(QString::fromUtf16(change) + u" AND ID = "_qs + QString::number(varied));
        return varied;
    }
    int lines = 1;
    QString shown(frm仕訳伝票* s) const { return s->Text1()->text(); }
};

// ---- Masks and captions ----------------------------------------------------------------------

TEST_F(SlipCommands, MasksAndCaptionsByStateAndSet) {
    addSlip(u"2019/05/01"_qs);
    const struct {
        int32_t state;
        const char* ordinary;
        const char* search;
    } cases[] = {
        {1, "0111110011001", "0111010011001"}, {2, "0111001111110", "0111001111110"},
        {4, "0111100011001", "0111000011001"}, {5, "0111100001001", "0111000001001"},
        {6, "0000100000001", "0000000000001"}, {8, "0000000000001", "0000000000001"},
    };
    frm仕訳伝票* s = open(3);
    ASSERT_TRUE(s);
    for (const auto& c : cases) {
        for (bool search : {false, true}) {
            s->検索に使用 = search;
            s->setForm状態(1);
            s->updateButtons();
            s->setForm状態(c.state);
            s->updateButtons();
            // Button 0 is never visible although the masks enable it; 13 is left by every mask.
            QString mask = enabledButtons(*s);
            mask[0] = s->cmdButton(0)->isVisible() ? u'1' : u'0';
            EXPECT_EQ(mask.toStdString(), search ? c.search : c.ordinary)
                << c.state << (search ? " search" : "");
            EXPECT_TRUE(s->cmdButton(13)->isEnabled());
            const bool editing = c.state == 2;
            EXPECT_EQ(s->cmdButton(1)->Caption(), editing ? u"\u3000税\u3000区分"_qs : u"<"_qs);
            EXPECT_EQ(s->cmdButton(3)->Caption(), editing ? u"\u3000税\u3000端数"_qs : u">>"_qs);
            EXPECT_EQ(s->cmdButton(4)->Caption(), u"新規"_qs);
        }
    }
    // State 3 of the search set changes no button, yet the captions follow; 税計算方法 2 names button 4.
    s->検索に使用 = true;
    s->setForm状態(1);
    s->updateButtons();
    g会社.税計算方法 = 2;
    s->setForm状態(3);
    s->updateButtons();
    EXPECT_EQ(enabledButtons(*s), u"1111010011001"_qs);
    EXPECT_EQ(s->cmdButton(2)->Caption(), u"\u3000税\u3000処理"_qs);
    EXPECT_EQ(s->cmdButton(4)->Caption(), u"事業区分"_qs);
    g会社.税計算方法 = 0;
    s->検索に使用 = false;
    s->setForm状態(1);
    s->updateButtons(true);
    screenshot::save(*s, u"slip_state1"_qs);
}

// ---- Browsing, new slip, rights, copy and paste ------------------------------------------------

TEST_F(SlipCommands, BrowsingPastTheEndsSaysSoAndKeepsTheState) {
    addSlip(u"2019/05/01"_qs);
    addSlip(u"2019/05/02"_qs, 2000, 1);
    frm仕訳伝票* s = open(3);
    EXPECT_EQ(shown(s), u"2"_qs);
    EXPECT_EQ(s->Form状態(), 4);  // the last slip is marked deleted
    fkey(2);
    EXPECT_EQ(lastPrompt(), u"次のデータはありません"_qs);
    EXPECT_EQ(s->Form状態(), 4);
    fkey(1);
    EXPECT_EQ(shown(s), u"1"_qs);
    EXPECT_EQ(s->Form状態(), 1);
    EXPECT_EQ(s->sbStatus()->text(), u"編集中ではない"_qs);
    fkey(1);
    EXPECT_EQ(lastPrompt(), u"前のデータはありません"_qs);
    EXPECT_EQ(shown(s), u"1"_qs);
    EXPECT_EQ(s->Form状態(), 1);
    fkey(3);
    EXPECT_EQ(shown(s), u"2"_qs);
    EXPECT_EQ(s->sbStatus()->text(), u"この伝票は削除されています"_qs);
    screenshot::save(*s, u"slip_state4"_qs);
}

// What the window shows after each step (the picture on screen, only partly repainted) is what a
// full drawing of it shows, every line drawn anew: no part keeps the slip before, nor its deleted
// mark or ticks.
TEST_F(SlipCommands, BrowsingLeavesNothingOfTheSlipBeforeOnScreen) {
    struct Stored {
        int lines;
        int amount;
        int16_t deleted;
        int16_t printed;
        int16_t locked;
    };
    for (const Stored& slip :
         {Stored{3, 1000, 2, 1, 2}, {1, 2000, 1, 1, 1}, {5, 123456, 2, 2, 2}, {2, 70, 2, 2, 1}}) {
        lines = slip.lines;
        const int32_t id = addSlip(u"2019/05/0"_qs + QString::number(slip.lines), slip.amount, slip.deleted);
        file.execute(u"UPDATE T_仕訳伝票 SET 既印刷 = %1, 変更ロック = %2 WHERE ID = %3"_qs.arg(slip.printed)
                         .arg(slip.locked)
                         .arg(id));
    }
    frm仕訳伝票* s = open(3);
    QWidget* window = s->window();
    const auto onScreen = [&] {
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    for (const int key : {1, 1, 1, 2, 2, 2, 1}) {
        fkey(key);
        const QImage seen = onScreen();
        s->DataRepeater1()->refresh();  // every line drawn anew
        const QImage drawn = screenshot::save(*window, u"slip_browse_"_qs + shown(s));
        ASSERT_EQ(seen.size(), drawn.size());
        EXPECT_TRUE(seen == drawn) << "F" << key << " to slip " << shown(s).toStdString();
        if (seen != drawn) seen.save(screenshot::folder() + u"/slip_browse_on_screen.png"_qs);
    }
}

// A save redraws only what it changed: the picture on screen after each save is what a full drawing
// of the window shows, every line drawn anew. The first edit's save computes the tax of every line
// (stored without it), the second changes the date, the third nothing; then the slip's lines are
// pasted into a new slip and saved as one.
TEST_F(SlipCommands, SavingLeavesNothingOfTheEditOnScreen) {
    lines = 3;
    addSlip(u"2019/05/01"_qs, 1000);
    file.execute(
        u"UPDATE T_仕訳伝票明細 SET 借方税区分ID = 3, 借方税率 = 10, 借方税金額 = 0"_qs);  // 課税仕入
    frm仕訳伝票* s = open(3);
    QWidget* window = s->window();
    const auto saveLooksAsDrawn = [&](const QString& what) {
        fkey(6);
        ASSERT_EQ(s->Form状態(), 1) << lastPrompt().toStdString();
        const QImage seen =
            window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        s->DataRepeater1()->refresh();  // every line drawn anew
        const QImage drawn = screenshot::save(*window, u"slip_saved_"_qs + what);
        ASSERT_EQ(seen.size(), drawn.size());
        EXPECT_TRUE(seen == drawn) << "after the save of " << what.toStdString();
        if (seen != drawn) seen.save(screenshot::folder() + u"/slip_saved_on_screen.png"_qs);
    };
    for (const char* day : {"", "15", ""}) {
        fkey(5);
        ASSERT_EQ(s->Form状態(), 2);
        if (*day) {
            s->ControlHizuke1()->setFocus();
            type(QString::fromLatin1(day));
        }
        saveLooksAsDrawn(u"edit_day_"_qs + QString::fromLatin1(day));
    }
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票明細 WHERE 借方税率 = 8 AND 借方税金額 = 74"_qs), 3);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票 WHERE 日付 = #2019/05/15#"_qs), 1);
    fkey(9);  // コピー
    fkey(4);
    fkey(8);  // 貼付
    ASSERT_EQ(s->Form状態(), 3);
    saveLooksAsDrawn(u"new_slip"_qs);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票明細"_qs), 6);
}

// The lines other than the current one are drawn by a second row given each line's values in turn:
// a slip's lines look the same whichever lines that row was given before.
TEST_F(SlipCommands, TheLinesLookTheSameWhicheverSlipWasShownBefore) {
    const int32_t varied = addVariedSlips();
    frm仕訳伝票* s = open(3);
    ASSERT_EQ(shown(s), QString::number(varied));
    const QImage first = screenshot::save(*s->DataRepeater1(), u"slip_lines_first"_qs);
    for (const int key : {1, 1, 2, 2}) fkey(key);
    ASSERT_EQ(shown(s), QString::number(varied));
    EXPECT_TRUE(screenshot::save(*s->DataRepeater1(), u"slip_lines_again"_qs) == first);
}

// The window opened again draws with the row the closed one drew with (after it drew other slips),
// and its lines look as they did in a window whose row was new.
TEST_F(SlipCommands, AWindowOpenedAgainDrawsTheLinesAsTheFirstDid) {
    const int32_t varied = addVariedSlips();
    repeater::forgetDrawingRows();
    frm仕訳伝票* s = open(3);
    ASSERT_EQ(shown(s), QString::number(varied));
    const QImage first = screenshot::save(*s->DataRepeater1(), u"slip_lines_before_reopening"_qs);
    fkey(1);
    fkey(1);
    s->unload();
    s = open(3);
    ASSERT_EQ(shown(s), QString::number(varied));
    EXPECT_TRUE(screenshot::save(*s->DataRepeater1(), u"slip_lines_reopened"_qs) == first);
    s->unload();
}

// F12 closes the window from inside its own key handling: the window is gone once the events that
// follow have run, and nothing of it is touched after (the sanitizer build sees every touch).
TEST_F(SlipCommands, F12ClosesTheWindowAndNothingOfItIsTouchedAfter) {
    addVariedSlips();
    QPointer<frm仕訳伝票> s = open(3);
    ASSERT_TRUE(s);
    fkey(12);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s; }, 2000)) << "the closed window is destroyed";
}

TEST_F(SlipCommands, WithoutSlipsTheWindowWaitsForANewOne) {
    frm仕訳伝票* s = open(2);
    EXPECT_EQ(s->Form状態(), 6);
    EXPECT_EQ(s->ControlHizuke1()->MyDate(), u"2019/04/01"_qs);
    EXPECT_EQ(s->sbStatus()->text(), u"編集中ではない"_qs) << "the first display's text until a command runs";
    screenshot::save(*s, u"slip_state6"_qs);
}

TEST_F(SlipCommands, NewSlipNeedsARight) {
    addSlip(u"2019/05/01"_qs);
    frm仕訳伝票* s = open(3, op(0, 0));
    fkey(4);
    EXPECT_EQ(lastPrompt(), u"権限がありません"_qs);
    EXPECT_EQ(s->Form状態(), 1);
    EXPECT_EQ(shown(s), u"1"_qs);
}

// 貼付 before any コピー has nothing to paste: it says so in the system's words, and the new
// slip keeps its lines.
TEST_F(SlipCommands, PasteBeforeAnyCopySaysThereIsNoData) {
    gRst伝票一覧.reset();
    frm仕訳伝票* s = open(3);
    fkey(4);
    ASSERT_EQ(s->Form状態(), 3);
    const int before = s->business().ProxyHS->rstSub(0)->recordCount();
    fkey(8);  // 貼付
    EXPECT_EQ(lastPrompt(), u"データがありません"_qs);
    EXPECT_EQ(s->business().ProxyHS->rstSub(0)->recordCount(), before);
    EXPECT_EQ(s->Form状態(), 3);
}

TEST_F(SlipCommands, CopyNewPasteTakesTheLinesButTheirSlipFields) {
    lines = 3;
    addSlip(u"2019/05/01"_qs, 700);
    lines = 1;
    frm仕訳伝票* s = open(3);
    fkey(9);  // コピー
    fkey(4);
    ASSERT_EQ(s->Form状態(), 3);
    EXPECT_EQ(s->cmdButton(8)->Caption(), u"貼付"_qs);
    fkey(8);  // 貼付
    auto slipLines = s->business().ProxyHS->rstSub(0);
    EXPECT_EQ(slipLines->recordCount(), 3);
    slipLines->moveFirst();
    EXPECT_TRUE(slipLines->value(u"ID"_qs).isNull()) << "the copied slip's number is left out";
    EXPECT_EQ(vb::CStr(slipLines->value(u"摘要"_qs)), u"行1"_qs);
    EXPECT_EQ(s->txt借方合計()->text(), u"2,100"_qs);
    s->ControlHizuke1()->MyDate(u"2019/05/03"_qs);
    fkey(6);
    EXPECT_EQ(s->Form状態(), 1) << lastPrompt().toStdString();
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票明細 WHERE ID = 2 AND 日付 = #2019/05/03#"_qs), 3);
    // A copy of one line pasted over three: the surplus lines go.
    addSlip(u"2019/05/04"_qs);
    fkey(3);
    fkey(9);
    fkey(4);
    fkey(10);
    fkey(10);
    ASSERT_EQ(s->business().ProxyHS->rstSub(0)->recordCount(), 3);
    fkey(8);
    EXPECT_EQ(s->business().ProxyHS->rstSub(0)->recordCount(), 1);
    fkey(7);
}

TEST_F(SlipCommands, ShiftF10RemovesOrMarksTheLine) {
    lines = 2;
    addSlip(u"2019/05/01"_qs);
    for (const int16_t admin : {1, 0}) {
        frm仕訳伝票* s = open(3, op(1, admin));
        fkey(5);
        ASSERT_EQ(s->Form状態(), 2);
        s->DataRepeater1()->focusRow();
        fkey(10, Qt::ShiftModifier);
        auto slipLines = s->business().ProxyHS->rstSub(0);
        if (admin) {
            EXPECT_EQ(slipLines->recordCount(), 1);
        } else {
            EXPECT_EQ(slipLines->recordCount(), 2);
            EXPECT_EQ(vb::CStr(slipLines->value(u"削除"_qs)), u"1"_qs);
        }
        fkey(10);  // without Shift: a line is inserted
        EXPECT_EQ(slipLines->recordCount(), admin ? 2 : 3);
        fkey(7);
        EXPECT_EQ(s->Form状態(), 1);
        s->unload();
    }
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票明細"_qs), 2) << "nothing saved";
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票 WHERE 編集中 = 1"_qs), 0);
}

// コピー (F9) copies the lines and leaves the current line where it stood: a line inserted (F10) or
// removed (Shift+F10) after it, from the header or from a line, works on that line without a message.
TEST_F(SlipCommands, TheLineCommandsWorkAfterACopy) {
    lines = 3;
    addSlip(u"2019/05/01"_qs);
    frm仕訳伝票* s = open(3);
    fkey(5);
    ASSERT_EQ(s->Form状態(), 2);
    auto slipLines = s->business().ProxyHS->rstSub(0);
    const struct {
        const char* name;
        bool inLine;                      // the command given from the current line, not the header
        Qt::KeyboardModifiers modifiers;  // Shift: remove
        int linesAfter;
    } cases[] = {
        {"insert from the header", false, Qt::NoModifier, 4},
        {"remove from the header", false, Qt::ShiftModifier, 3},
        {"insert from a line", true, Qt::NoModifier, 4},
        {"remove from a line", true, Qt::ShiftModifier, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.inLine) s->DataRepeater1()->focusRow();
        services.messages.clear();
        fkey(9);
        fkey(10, c.modifiers);
        EXPECT_TRUE(services.prompts().empty()) << lastPrompt().toStdString();
        EXPECT_EQ(slipLines->recordCount(), c.linesAfter);
        EXPECT_FALSE(slipLines->eof() || slipLines->bof()) << "a line stays current";
    }
    fkey(7);
}

TEST_F(SlipCommands, F11OnlyInATransferWindowAndAnFKeyRunsItsButtonOnce) {
    addSlip(u"2019/05/01"_qs, 1000, 2, 1);
    int pickers = 0;
    struct Picker : I自動仕訳実行 {
        explicit Picker(int& n) : shown(n) {}
        void show(int16_t) override { ++shown; }
        void bringToFront() override {}
        int& shown;
    };
    frm仕訳伝票* receipt = open仕訳伝票(1, op(), [&] { return std::make_unique<Picker>(pickers); });
    QApplication::setActiveWindow(receipt);
    QApplication::processEvents();
    fkey(5);
    ASSERT_EQ(receipt->Form状態(), 2);
    fkey(11);
    EXPECT_EQ(pickers, 0);
    fkey(7);
    frm仕訳伝票* transfer = open仕訳伝票(3, op(), [&] { return std::make_unique<Picker>(pickers); });
    QApplication::setActiveWindow(transfer);
    QApplication::processEvents();
    fkey(4);
    fkey(11);
    EXPECT_EQ(pickers, 1);
    fkey(7);
    transfer->unload();
    // An F-key presses its button once: F2 on the only receipt slip says so once.
    QApplication::setActiveWindow(receipt);
    QApplication::processEvents();
    receipt->cmdButton(5)->setFocus();
    services.messages.clear();
    fkey(2);
    EXPECT_EQ(services.prompts(), std::vector<QString>{u"次のデータはありません"_qs});
    // F12 pressed while a command is still running (here: while its message shows) closes nothing.
    services.onMessage = [](const forms::MessageBoxRequest&) { fkey(12); };
    fkey(2);
    services.onMessage = nullptr;
    EXPECT_TRUE(receipt->isLoaded());
    EXPECT_EQ(receipt->Form状態(), 1);
    const QPointer<frm仕訳伝票> closing(receipt);
    fkey(12);
    EXPECT_TRUE(!closing || !closing->isLoaded()) << "once the command has ended, F12 closes";
}

// A command that ends early with its message leaves the focus where every command leaves it: its
// F-key runs it again, and after a refused save typed digits reach the date. The message box takes
// the window's activation; the window gets it back only after the command has ended.
TEST_F(SlipCommands, AnFKeyRunsItsCommandAgainAfterTheCommandsMessage) {
    addSlip(u"2019/05/01"_qs);
    addSlip(u"2019/05/02"_qs);
    const struct {
        const char* name;
        std::function<void(frm仕訳伝票&)> before;  // brings the window to where the command ends early
        int key;
        const char16_t* message;
        bool atTheDate;  // left in state 2 or 3, where the focus goes to the date
    } cases[] = {
        {"前 before the first slip", [](frm仕訳伝票&) { fkey(1); }, 1, u"前のデータはありません", false},
        {"次 past the last slip", [](frm仕訳伝票&) {}, 2, u"次のデータはありません", false},
        {"保存 of a new slip dated after the period",
         [](frm仕訳伝票& s) {
             fkey(4);
             s.ControlHizuke1()->MyDate(u"2020/04/01"_qs);
         },
         6, u"日付が不正です", true},
        {"保存 with unequal totals",
         [](frm仕訳伝票& s) {
             fkey(5);
             s.txt貸方合計()->setText(u"1,001"_qs);
         },
         6, u"貸借金額が不正です", true},
        {"編集 in a locked month", [this](frm仕訳伝票&) { locks[5] = 1; }, 5, u"この月は、ロックされています",
         false},
        {"削除 of a slip held elsewhere",
         [this](frm仕訳伝票&) { file.execute(u"UPDATE T_仕訳伝票 SET 編集中 = 1"_qs); }, 8, u"他で編集中です",
         false},
    };
    boxesTakeTheActivation();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frm仕訳伝票* s = open(3);
        c.before(*s);
        services.messages.clear();
        for (int press = 1; press <= 2; ++press) {
            fkey(c.key);
            windowBack(s);
            EXPECT_EQ(services.prompts(), std::vector<QString>(size_t(press), QString::fromUtf16(c.message)))
                << "press " << press;
        }
        EXPECT_FALSE(s->cmdButton(c.key)->focusRectShown());
        if (c.atTheDate) {
            ASSERT_TRUE(s->ControlHizuke1()->isAncestorOf(QApplication::focusWidget()));
            screenshot::save(*s, u"slip_focus_after_refused_save"_qs);
            type(u"10"_qs);
            EXPECT_TRUE(s->ControlHizuke1()->MyDate().endsWith(u"/10"))
                << "the digits reach the date's day: " << s->ControlHizuke1()->MyDate().toStdString();
        } else {
            EXPECT_EQ(QApplication::focusWidget(), s->findChild<QWidget*>(u"Picture1"_qs));
        }
        locks = {};
        file.execute(u"UPDATE T_仕訳伝票 SET 編集中 = 2"_qs);
        s->setForm状態(1);
        s->unload();
    }
}

// ---- Save checks, in order ------------------------------------------------------------------

TEST_F(SlipCommands, SaveChecksRefuseAndWriteNothing) {
    addSlip(u"2019/05/01"_qs);
    file.execute(u"UPDATE T_会社情報 SET 中間決算 = 1"_qs);
    reload();
    frm仕訳伝票* s = open(3);
    const struct {
        const char* name;
        const char16_t* date;
        int journal;  // item data of the journal type
        int lockedElement;
        const char16_t* credit;  // the credit total shown
        const char16_t* message;
    } cases[] = {
        {"期中 in a locked month", u"2019/05/01", 8, 5, nullptr, u"この月は、ロックされています"},
        {"期首 in a locked calendar month", u"2019/04/01", 1, 4, nullptr, u"この月は、ロックされています"},
        {"the day before the period", u"2019/03/31", 8, -1, nullptr, u"日付が不正です"},
        {"the day after the period", u"2020/04/01", 8, -1, nullptr, u"日付が不正です"},
        {"totals 1,000 against 1,001", u"2019/05/01", 8, -1, u"1,001", u"貸借金額が不正です"},
        {"中間決算 not on 30 September", u"2019/09/29", 4, -1, nullptr, u"仕訳タイプと日付が不一致です"},
        {"期首 not on the first day", u"2019/04/02", 1, -1, nullptr, u"仕訳タイプと日付が不一致です"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fkey(5);
        ASSERT_EQ(s->Form状態(), 2);
        locks = {};
        if (c.lockedElement >= 0) locks[size_t(c.lockedElement)] = 1;
        s->ControlHizuke1()->MyDate(QString::fromUtf16(c.date));
        for (int i = 0; i < s->Combo1(1)->listCount(); ++i)
            if (s->Combo1(1)->itemData(i) == c.journal) s->Combo1(1)->setListIndex(i);
        s->ControlHizuke1()->MyDate(QString::fromUtf16(c.date));
        if (c.credit) s->txt貸方合計()->setText(QString::fromUtf16(c.credit));
        services.messages.clear();
        fkey(6);
        EXPECT_EQ(lastPrompt(), QString::fromUtf16(c.message));
        EXPECT_EQ(s->Form状態(), 2);
        EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票 WHERE 日付 = #2019/05/01#"_qs), 1);
        locks = {};
        fkey(7);
        ASSERT_EQ(s->Form状態(), 1);
    }
    // The period's own ends pass, and 30 September is the interim closing day of an April year.
    for (const char16_t* date : {u"2019/04/01", u"2020/03/31"}) {
        fkey(5);
        s->ControlHizuke1()->MyDate(QString::fromUtf16(date));
        fkey(6);
        EXPECT_EQ(s->Form状態(), 1) << lastPrompt().toStdString();
    }
    fkey(5);
    for (int i = 0; i < s->Combo1(1)->listCount(); ++i)
        if (s->Combo1(1)->itemData(i) == 4) s->Combo1(1)->setListIndex(i);
    EXPECT_EQ(s->ControlHizuke1()->MyDate(), u"2019/09/30"_qs) << "choosing 中間決算 sets its day";
    fkey(6);
    EXPECT_EQ(s->Form状態(), 1) << lastPrompt().toStdString();
}

TEST_F(SlipCommands, ASlipDeletedElsewhereIsStoredAsNewOnYes) {
    addSlip(u"2019/05/01"_qs);
    frm仕訳伝票* s = open(3);
    fkey(5);
    file.execute(u"DELETE FROM T_仕訳伝票明細"_qs);
    file.execute(u"DELETE FROM T_仕訳伝票"_qs);
    services.answers.push_back(forms::answer::No);
    fkey(6);
    EXPECT_EQ(lastPrompt(), u"この伝票は他で削除された可能性があります。このまま保存しますか。"_qs);
    EXPECT_EQ(s->Form状態(), 2);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票"_qs), 0);
    services.answers.push_back(forms::answer::Yes);
    fkey(6);
    EXPECT_EQ(s->Form状態(), 1) << lastPrompt().toStdString();
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票"_qs), 1);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票明細"_qs), 1);
}

// What another screen did to the slip between 編集 and 保存 decides the save: a slip changed in any
// way is refused, a deleted one asks, an untouched one saves.
TEST_F(SlipCommands, AnEditIsSavedOnlyOverTheSlipAsStoredWhenItBegan) {
    const char16_t* changed = u"この伝票は他で変更されました。中止してから読み直して下さい。";
    const char16_t* deleted = u"この伝票は他で削除された可能性があります。このまま保存しますか。";
    const struct {
        const char* name;
        const char16_t* elsewhere;
        const char16_t* message;  // none: saved
    } cases[] = {
        {"nothing done", nullptr, nullptr},
        {"the memo changed", u"UPDATE T_仕訳伝票 SET メモ = '他の画面'", changed},
        // A change that leaves the values' texts as they were is a change too: the slip was once
        // compared as the text of its values, where Null read "<null>".
        {"the memo, Null, given a text that reads as Null", u"UPDATE T_仕訳伝票 SET メモ = '<null>'",
         changed},
        {"a line's amount changed", u"UPDATE T_仕訳伝票明細 SET 借方入力金額 = 2000 WHERE 順番 = 2", changed},
        {"a line added", u"INSERT INTO T_仕訳伝票明細 (ID, 順番, 削除) SELECT ID, 3, 2 FROM T_仕訳伝票",
         changed},
        {"a line removed", u"DELETE FROM T_仕訳伝票明細 WHERE 順番 = 2", changed},
        {"every line removed", u"DELETE FROM T_仕訳伝票明細", changed},
        {"the edit mark given back", u"UPDATE T_仕訳伝票 SET 編集中 = 2", changed},
        {"the slip deleted", u"DELETE FROM T_仕訳伝票", deleted},
    };
    lines = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        file.execute(u"DELETE FROM T_仕訳伝票明細"_qs);
        file.execute(u"DELETE FROM T_仕訳伝票"_qs);
        addSlip(u"2019/05/01"_qs);
        frm仕訳伝票* s = open(3);
        fkey(5);
        ASSERT_EQ(s->Form状態(), 2);
        if (c.elsewhere) file.execute(QString::fromUtf16(c.elsewhere));
        services.messages.clear();
        services.answers = {forms::answer::No};
        fkey(6);
        if (c.message) {
            EXPECT_EQ(lastPrompt(), QString::fromUtf16(c.message));
            EXPECT_EQ(s->Form状態(), 2);
        } else {
            EXPECT_TRUE(services.messages.empty()) << lastPrompt().toStdString();
            EXPECT_EQ(s->Form状態(), 1);
        }
        services.answers.clear();
        s->setForm状態(1);
        s->unload();
    }
}

// ---- Two screens on one slip, delete, mark and restore ----------------------------------------

TEST_F(SlipCommands, TheEditMarkKeepsTwoScreensApart) {
    addSlip(u"2019/05/01"_qs);
    file.execute(u"UPDATE T_仕訳伝票 SET 編集中 = 1"_qs);  // held by another screen
    frm仕訳伝票* s = open(3, op(1, 0));
    fkey(5);
    EXPECT_EQ(lastPrompt(), u"他で編集中です"_qs);
    EXPECT_EQ(s->Form状態(), 1);
    s->unload();
    s = open(3, op(1, 1));
    fkey(5);
    EXPECT_EQ(lastPrompt(), u"他でも編集中です"_qs);
    EXPECT_EQ(s->Form状態(), 2);
    // The other screen saves meanwhile: this one's save would undo that change and is refused.
    file.execute(u"UPDATE T_仕訳伝票明細 SET 摘要 = '他の画面'"_qs);
    fkey(6);
    EXPECT_EQ(lastPrompt(), u"この伝票は他で変更されました。中止してから読み直して下さい。"_qs);
    EXPECT_EQ(s->Form状態(), 2);
    EXPECT_EQ(vb::CStr(scalar(u"SELECT 摘要 FROM T_仕訳伝票明細"_qs)), u"他の画面"_qs);
    fkey(7);
    // Without a change elsewhere the administrator's edit over a stale mark saves.
    fkey(5);
    fkey(6);
    EXPECT_EQ(s->Form状態(), 1) << lastPrompt().toStdString();
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票 WHERE 編集中 = 2 AND 伝票タイプ = 3"_qs), 1);
}

TEST_F(SlipCommands, AnAdministratorDeletesTheLastAndThenTheOnlySlip) {
    addSlip(u"2019/05/01"_qs);
    addSlip(u"2019/05/02"_qs);
    frm仕訳伝票* s = open(3);
    services.answers = {forms::answer::Yes, forms::answer::Yes};
    fkey(8);
    EXPECT_EQ(lastPrompt(), u"この伝票データを削除してもよろしいですか"_qs);
    EXPECT_EQ(shown(s), u"1"_qs);
    EXPECT_EQ(s->Form状態(), 1);
    fkey(8);
    EXPECT_EQ(s->Form状態(), 6);
    EXPECT_EQ(shown(s), QString());
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票"_qs) + count(u"SELECT Count(*) FROM T_仕訳伝票明細"_qs),
              0);
    EXPECT_EQ(s->sbStatus()->text(), u"新規ボタンを押してください"_qs);
}

TEST_F(SlipCommands, OtherOperatorsMarkAndRestore) {
    addSlip(u"2019/05/01"_qs);
    frm仕訳伝票* s = open(3, op(1, 0));
    services.answers = {forms::answer::Yes};
    fkey(8);
    EXPECT_EQ(lastPrompt(), u"この伝票を削除してもよろしいですか"_qs);
    EXPECT_EQ(s->Form状態(), 4);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票 WHERE 削除 = 1 AND 編集中 = 2"_qs), 1);
    services.answers = {forms::answer::Yes};
    fkey(8);
    EXPECT_EQ(lastPrompt(), u"この伝票を復活してもよろしいですか"_qs);
    EXPECT_EQ(s->Form状態(), 1);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票 WHERE 削除 = 2 AND 編集中 = 2"_qs), 1);
    // Without the input right: refused, and the edit mark given back.
    s->unload();
    s = open(3, op(0, 0));
    fkey(8);
    EXPECT_EQ(lastPrompt(), u"権限がありません"_qs);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票 WHERE 編集中 = 2"_qs), 1);
}

// ---- The change lock, closing, the balance label, the search ---------------------------------------

TEST_F(SlipCommands, TheChangeLockIsReleasedOnlyWithTheOperatorsPassword) {
    addSlip(u"2019/05/01"_qs);
    file.execute(u"UPDATE T_仕訳伝票 SET 変更ロック = 1"_qs);
    frm仕訳伝票* s = open(3);
    fkey(5);
    EXPECT_EQ(lastPrompt(), u"この伝票は、ロックされています"_qs);
    EXPECT_EQ(s->Form状態(), 1);
    fennick::ControlSPCheck* lock = s->ControlSPCheck1(1);
    for (const char16_t* typed : {u"", u"pass1", u"Pass1"}) {
        services.inputAnswers.push_back(QString::fromUtf16(typed));
        lock->DblClick.raise();
    }
    ASSERT_EQ(services.inputs.size(), size_t(3));
    EXPECT_TRUE(services.inputs[0].masked);
    EXPECT_EQ(services.inputs[0].prompt, u"パスワードを入力してください"_qs);
    EXPECT_EQ(lock->Value(), 2) << "released by the third answer only";
}

TEST_F(SlipCommands, ClosingIsRefusedWhileASlipIsEdited) {
    addSlip(u"2019/05/01"_qs);
    frm仕訳伝票* s = open(3);
    fkey(5);
    s->unload();
    EXPECT_TRUE(s->isLoaded());
    EXPECT_EQ(lastPrompt(), u"カレントレコードの編集作業を終了してください。"_qs);
    fkey(7);
    fkey(4);
    s->unload();
    EXPECT_EQ(lastPrompt(), u"カレントレコードの追加作業を終了してください。"_qs);
    fkey(7);
    fkey(12);
    EXPECT_FALSE(gfrm振替伝票 && gfrm振替伝票->isLoaded());
}

TEST_F(SlipCommands, DepartmentsOnButNoneDefinedCloseTheWindow) {
    file.execute(u"UPDATE T_会社情報 SET 部門設定 = 1"_qs);
    reload();
    frm仕訳伝票* s = open仕訳伝票(3, op());
    QApplication::setActiveWindow(s);
    QApplication::processEvents();
    EXPECT_EQ(lastPrompt(), u"部門ありの設定ですが、部門が登録されていません"_qs);
    EXPECT_FALSE(gfrm振替伝票 && gfrm振替伝票->isLoaded());
}

TEST_F(SlipCommands, BalanceLabelInYenAndDollars) {
    frm仕訳伝票* s = open(3);
    s->set借方合計セット(1500);
    s->set貸方合計セット(1000);
    EXPECT_EQ(s->Label貸借差額()->text(), u"貸借合計が不一致\u3000500 円借方が多いです。"_qs);
    EXPECT_TRUE(s->Label貸借差額()->styleSheet().contains(u"255, 0, 0"_qs));
    screenshot::save(*s, u"slip_balance_differs"_qs);
    gドル表示 = true;
    s->set借方合計セット(vb::Currency::fromDouble(1000));
    s->set貸方合計セット(vb::Currency::fromDouble(2234.5));
    EXPECT_EQ(s->Label貸借差額()->text(), u"貸借合計が不一致\u30001,234.50 ドル貸方が多いです。"_qs);
    gドル表示 = false;
    s->set貸方合計セット(vb::Currency::fromDouble(1000));
    EXPECT_EQ(s->Label貸借差額()->text(), u"貸借合計一致\u3000OK"_qs);
    EXPECT_TRUE(s->Label貸借差額()->styleSheet().contains(u"0, 0, 255"_qs));
    // Both totals set as a pair show the same label as each set in turn.
    s->set合計セット(vb::Currency(700), vb::Currency(1200));
    EXPECT_EQ(s->txt借方合計()->text(), u"700"_qs);
    EXPECT_EQ(s->txt貸方合計()->text(), u"1,200"_qs);
    EXPECT_EQ(s->Label貸借差額()->text(), u"貸借合計が不一致\u3000500 円貸方が多いです。"_qs);
    EXPECT_TRUE(s->Label貸借差額()->styleSheet().contains(u"255, 0, 0"_qs));
    s->set合計セット(vb::Currency(1200), vb::Currency(1200));
    EXPECT_EQ(s->Label貸借差額()->text(), u"貸借合計一致\u3000OK"_qs);
    EXPECT_TRUE(s->Label貸借差額()->styleSheet().contains(u"0, 0, 255"_qs));
}

TEST_F(SlipCommands, SearchShowsTheFirstSlipOfItsRange) {
    addSlip(u"2019/05/01"_qs);
    addSlip(u"2019/06/01"_qs);
    frm仕訳伝票* s = open(3);
    s->検索実行(vb::Variant::null(), vb::Variant::null(), vb::Variant(1.0), vb::Variant(1.0));
    EXPECT_EQ(s->business().Where句(), u"(T_仕訳伝票.ID >= 1  and T_仕訳伝票.ID <= 1 )"_qs);
    EXPECT_EQ(shown(s), u"1"_qs);
    s->検索実行(vb::CDate(u"2000/01/01"_qs), vb::CDate(u"2019/05/31"_qs), vb::Variant::null(),
                vb::Variant::null());
    EXPECT_EQ(s->business().Where句(), u" T_仕訳伝票.日付 Between #2019/04/01# And #2019/05/31# "_qs);
    s->検索実行(vb::Variant::null(), vb::Variant::null(), vb::Variant(9.0), vb::Variant(9.0));
    EXPECT_EQ(s->Form状態(), 6);
    EXPECT_EQ(s->sfRefresh(5), QString()) << "another slip's refresh changes nothing";
}

TEST_F(SlipCommands, JournalTypesSetTheirClosingDates) {
    addSlip(u"2019/05/01"_qs);
    frm仕訳伝票* s = open(3);
    fkey(5);
    const std::pair<int, const char16_t*> choices[] = {
        {8, u"2019/05/01"}, {1, u"2019/04/01"}, {7, u"2020/03/31"}, {8, u"2020/03/31"}};
    for (const auto& [code, date] : choices) {
        for (int i = 0; i < s->Combo1(1)->listCount(); ++i)
            if (s->Combo1(1)->itemData(i) == code) s->Combo1(1)->setListIndex(i);
        EXPECT_EQ(s->ControlHizuke1()->MyDate(), QString::fromUtf16(date)) << code;
    }
    // Without interim closings the list has no "3 中間決算仕訳"; the numbers are not renumbered.
    QStringList texts;
    for (int i = 0; i < s->Combo1(1)->listCount(); ++i) texts << s->Combo1(1)->itemText(i);
    EXPECT_EQ(texts, QStringList({u"1 期首仕訳"_qs, u"2 期中仕訳"_qs, u"4 決算仕訳"_qs}));
    fkey(7);
}

TEST_F(SlipCommands, TheHeaderDepartmentIsPickedOrTyped) {
    withDepartments();
    frm仕訳伝票* s = open(3);
    EXPECT_EQ(s->caption(), u"振替伝票\u3000入力(部門)"_qs);
    fkey(4);
    s->SuperTB1()->Text1()->setFocus();
    QApplication::processEvents();
    QTest::keyClick(s->SuperTB1()->Text1(), Qt::Key_Space);
    forms::ComboBox* list = s->Combo1(0);
    ASSERT_TRUE(list->isVisible());
    QTest::keyClick(list->view(), Qt::Key_Return);
    s->ControlHizuke1()->setFocus();  // leaving the list takes the department
    QApplication::processEvents();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(s->SuperTB1()->Text(), u"1"_qs);
    EXPECT_EQ(s->txt部門名()->text(), u"本社"_qs);
    EXPECT_EQ(s->business().設定部門(), 1);
    s->SuperTB1()->Text(u"9"_qs);
    EXPECT_EQ(s->txt部門名()->text(), u"設定しない"_qs);
    fkey(7);
}

TEST_F(SlipCommands, TemplateLinesArePastedThroughThePicker) {
    lines = 2;
    const int32_t model = addSlip(u"2019/05/01"_qs, 700);
    file.execute(u"UPDATE T_仕訳伝票明細 SET 借方税処理 = 1, 借方税金額 = 55 WHERE 順番 = 2"_qs);
    file.execute(u"UPDATE T_仕訳伝票明細 SET 借方税区分ID = 3, 借方税率 = 10 WHERE ID = %1"_qs.arg(model));
    struct Picker : I自動仕訳実行 {
        void show(int16_t) override { RstCopyDone.raise(gRst伝票一覧); }
        void bringToFront() override {}
    };
    frm仕訳伝票* s = open仕訳伝票(3, op(), [] { return std::make_unique<Picker>(); });
    QApplication::setActiveWindow(s);
    QApplication::processEvents();
    fkey(9);  // the stored lines become the template's
    fkey(4);
    fkey(11);
    auto slipLines = s->business().ProxyHS->rstSub(0);
    ASSERT_EQ(slipLines->recordCount(), 2) << "the blank line of the new slip is gone";
    slipLines->moveFirst();
    EXPECT_EQ(vb::CStr(slipLines->value(u"摘要"_qs)), u"行1"_qs);
    EXPECT_EQ(vb::CLng(slipLines->value(u"順番"_qs)), 1) << "numbered again once the blank line went";
    slipLines->moveNext();
    EXPECT_EQ(vb::CLng(slipLines->value(u"順番"_qs)), 2);
    EXPECT_EQ(vb::CStr(slipLines->value(u"借方税金額"_qs)), u"55"_qs) << "税別入力 keeps the typed tax";
    EXPECT_EQ(s->txt借方合計()->text(), u"1,455"_qs);
    fkey(7);
}

// On a company without slips, slips saved with the journal type left at its preselected "2 期中仕訳"
// are stored as 期中 (2, the code of the first quarter), whether their lines were typed, pasted from
// a copy or taken from a template.
TEST_F(SlipCommands, TheJournalTypeLeftAtItsPreselectionIsStoredOnEveryPath) {
    struct Picker : I自動仕訳実行 {
        void show(int16_t) override { RstCopyDone.raise(gRst伝票一覧); }
        void bringToFront() override {}
    };
    frm仕訳伝票* s = open仕訳伝票(3, op(), [] { return std::make_unique<Picker>(); });
    QApplication::setActiveWindow(s);
    QApplication::processEvents();
    ASSERT_EQ(s->Form状態(), 6);
    const auto nothing = [] {};
    const struct {
        const char* name;
        std::function<void()> before;  // on the slip shown
        std::function<void()> lines;   // on the new slip
    } paths[] = {
        {"typed", nothing,
         [] {
             type(u"10"_qs);  // the day of 2019/04/01
             press(Qt::Key_Down);
             for (const char16_t* key : {u"613", u"1100", u"121", u"1100", u"", u"文房具"}) {
                 type(QString::fromUtf16(key));
                 press(Qt::Key_Return);
             }
         }},
        {"pasted", [] { fkey(9); }, [] { fkey(8); }},
        {"from a template", nothing, [] { fkey(11); }},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        path.before();
        fkey(4);
        ASSERT_EQ(s->Form状態(), 3);
        forms::ComboBox* types = s->Combo1(1);
        EXPECT_EQ(types->itemText(types->listIndex()), u"2 期中仕訳"_qs);
        path.lines();
        fkey(6);
        ASSERT_EQ(s->Form状態(), 1) << lastPrompt().toStdString();
        const int32_t id = count(u"SELECT Max(ID) FROM T_仕訳伝票"_qs);
        EXPECT_EQ(count(u"SELECT 仕訳タイプ FROM T_仕訳伝票 WHERE ID = %1"_qs.arg(id)), 2);
        EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票明細 WHERE ID = %1 AND 仕訳タイプ = 2"_qs.arg(id)),
                  count(u"SELECT Count(*) FROM T_仕訳伝票明細 WHERE ID = %1"_qs.arg(id)));
    }
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票"_qs), 3);
}

// Enter walks the header of a new slip field by field into the lines: the hidden 定時仕訳印 between
// 変更ロック and the lines does not stop it.
TEST_F(SlipCommands, EnterWalksTheHeaderIntoTheLinesPastTheHiddenPeriodicMark) {
    frm仕訳伝票* screen = open(3);
    ASSERT_TRUE(screen);
    fkey(4);
    ASSERT_EQ(screen->Form状態(), 3);
    const auto focusIn = [](QWidget* part) {
        QWidget* focused = QApplication::focusWidget();
        return focused && (focused == part || part->isAncestorOf(focused));
    };
    ASSERT_TRUE(focusIn(screen->ControlHizuke1()));
    type(u"10"_qs);
    press(Qt::Key_Return);
    EXPECT_TRUE(focusIn(screen->Combo1(1))) << "仕訳タイプ";
    press(Qt::Key_Return);
    EXPECT_TRUE(focusIn(screen->ControlSPCheck1(0))) << "既印刷";
    press(Qt::Key_Return);
    EXPECT_TRUE(focusIn(screen->ControlSPCheck1(1))) << "変更ロック";
    press(Qt::Key_Return);
    EXPECT_TRUE(focusIn(screen->DataRepeater1())) << "the lines";
    EXPECT_EQ(lastPrompt(), QString());
}

TEST_F(SlipCommands, TheSlipNumberIsShownNeverTyped) {
    addSlip(u"2019/05/01"_qs);
    frm仕訳伝票* s = open(3);
    fkey(5);
    EXPECT_TRUE(s->Text1()->isReadOnly());
    EXPECT_EQ(s->Text1()->focusPolicy(), Qt::NoFocus);
    QTest::keyClicks(s->Text1(), "99");
    EXPECT_EQ(s->Text1()->text(), u"1"_qs);
    fkey(6);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票 WHERE ID = 1"_qs), 1);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票"_qs), 1);
}

TEST_F(SlipCommands, AFailedMarkPutsTheScreenBack) {
    addSlip(u"2019/05/01"_qs);
    file.execute(u"UPDATE T_仕訳伝票明細 SET 借方主科目ID = 9999"_qs);  // an account removed meanwhile
    frm仕訳伝票* s = open(3, op(1, 0));
    services.answers = {forms::answer::Yes};
    fkey(8);
    EXPECT_NE(lastPrompt(), u"この伝票を削除してもよろしいですか"_qs) << "the save's refusal is shown";
    EXPECT_EQ(s->Form状態(), 1);
    EXPECT_EQ(s->ControlSakujyo1()->Value(), 2);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票 WHERE 削除 = 2 AND 編集中 = 2"_qs), 1);
}

TEST_F(SlipCommands, HelpSaysWhenItsDocumentIsMissing) {
    frm仕訳伝票* s = open(3);
    ASSERT_TRUE(s->menuBar());
    QAction* help = nullptr;
    for (QAction* menu : s->menuBar()->actions())
        if (menu->text() == u"ヘルプ") help = menu->menu()->actions().value(0);
    ASSERT_TRUE(help);
    EXPECT_EQ(help->text(), u"ヘルプの表示"_qs);
    help->trigger();
    EXPECT_EQ(lastPrompt(), u"ヘルプファイル（orvantahlp.chm）が見つかりません。"_qs);
}

}  // namespace

TEST_F(SlipCommands, TheDescriptionPickersRegisterButtonOpensTheDescriptionRegister) {
    frm仕訳伝票* screen = open(3);
    ASSERT_TRUE(screen);
    frm摘要選択* picker = &screen->descriptionPicker();
    QTest::mouseClick(picker->button(2), Qt::LeftButton);
    QApplication::processEvents();
    Frm摘要登録* registration = nullptr;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* form = dynamic_cast<Frm摘要登録*>(widget); form && form->isLoaded()) registration = form;
    ASSERT_NE(registration, nullptr);
    EXPECT_EQ(registration->caption(), u"摘要登録(伝票より)"_qs);
    registration->unload();
}
