// The ledger inquiry on the golden company: its keys and Tags, its code fields, its condition
// record, its runs and windows, the condition history and the hand-over to the ledger-style entry.
#include <QApplication>
#include <QProgressBar>
#include <QStyle>
#include <QTest>

#include "client/context/M経理定数_システム科目.h"
#include "client/context/ui/frm検索.h"
#include "client/journal/CB仕訳帳.h"
#include "client/journal/C進捗表示.h"
#include "client/journal/frm仕訳帳.h"
#include "client/ledgerentry/ui/frm帳面入力.h"
#include "client/reports/C部門グループツリー.h"
#include "client/reports/C部門コード欄.h"
#include "client/reports/frm副科目集計表.h"
#include "client/reports/frm帳面問い合わせ.h"
#include "common/ui/frmキャンセル.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/SSTab.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/TreeView.h"
#include "runtime/repeater/Records.h"
#include "runtime/vb/Convert.h"
#include "support/widgets/Screenshot.h"
#include "support/widgets/ShowCounts.h"
#include "tests/client/reports/ReportScreenFixture.h"

namespace {

// Opens the inquiry screen before each test and unloads what the test left open. The two condition
// records and the history are globals that outlive a screen, so SetUp empties them before opening
// one; a run stored by an earlier test in the same process would otherwise be there to step back
// to.
class LedgerInquiry : public ReportScreenTest {
public:
    void SetUp() override {
        ReportScreenTest::SetUp();
        udt帳面条件 = {};
        udt副科目集計条件 = {};
        g帳面条件履歴() = {};
        // Takes the place of the ledger-style entry: it records the ledger handed over, keeps the
        // callback that reports the entry's closing, and answers true. No entry window opens here,
        // so the screen counts the entry as shown until a test calls entryClosed() itself.
        set帳面入力Hook([this](const 帳面入力の帳面& ledger, std::function<void()> closed) {
            handed.push_back(ledger);
            entryClosed = std::move(closed);
            return true;
        });
        open帳面問い合わせ();
        screen = gfrm帳面問い合わせ();
        QApplication::processEvents();
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown,
        // which is why TearDown has to cope with a null screen.
        ASSERT_NE(screen, nullptr);
        // The codes are looked up in the loaded accounts instead of being written into the tests.
        // Element 0 of an entry is compared with the account's ID; element 1 is the code a user
        // types, and that is what the fields are given.
        for (const vb::Variant& e : *gCol主科目) {
            if (vb::CLng(e(0)) == vb::CLng(g現金ID)) cash = vb::CStr(e(1));
            if (vb::CLng(e(0)) == 8) receivable = vb::CStr(e(1));
        }
    }
    void TearDown() override {
        // The hook captures this fixture, so it is emptied first; left in place it would point to
        // a destroyed object once the test is over.
        set帳面入力Hook({});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* ledger = dynamic_cast<frm仕訳帳*>(w)) ledger->unload();
        // Reads through the stored pointer, so a test that closes the screen itself has to set
        // screen to null, as TagsFocusAndKeys does. The next line asks the global accessor again
        // and so skips a screen that is already closed. The ledgers go before both, because the
        // screen refuses its own close button while a ledger is shown.
        if (screen && screen->summary()) screen->summary()->unload();
        if (frm帳面問い合わせ* s = gfrm帳面問い合わせ()) s->unload();
        ReportScreenTest::TearDown();
    }
    // Sends real key events, so that the handling of each keystroke runs, unlike a plain Text()
    // call. The keys go to whatever widget has the focus after setFocus(), which may be an inner
    // editor of the field and not the field itself. The window is activated first because focus is
    // only given in an active window.
    void type(lumeno::SuperTB* field, const QString& text) {
        screen->activateWindow();
        field->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    // Raises Change explicitly after setting the value, so the screen's reaction to the choice
    // does not depend on the setter raising it.
    void choose(int option, int16_t value) {
        screen->option(option)->Value(value);
        screen->option(option)->Change.raise();
    }
    // Keeps Null and Empty apart from an empty string, so that an expected value can say that a
    // condition is unset. An amount of "0", for example, has to come back as "Null" in
    // ConditionRecord.
    static QString text(const vb::Variant& v) {
        return v.isNull() ? u"Null"_qs : v.isEmpty() ? u"Empty"_qs : vb::CStr(v);
    }
    QString lastPrompt() const { return services.prompts().empty() ? QString() : services.prompts().back(); }

    // The pixels of `part` as the window's buffer holds them, beside a fresh rendering of the window.
    static std::pair<QImage, QImage> shownAndRendered(QWidget& part, const QString& picture) {
        // Both images are cut to the same area of the window. The buffer's copy is converted to
        // RGB32 so that its storage format does not count as a difference, and a window without a
        // buffer gives a null first image, which StepBarAndCopyWindowShow asserts against before
        // comparing the bar.
        QWidget& window = *part.window();
        const QRect area = screenshot::areaOf(part, window);
        const QImage rendered = screenshot::save(window, picture).copy(area);
        const QImage* buffer = screenshot::bufferOf(window);
        if (!buffer) return {QImage(), rendered};
        return {buffer->copy(area).convertToFormat(QImage::Format_RGB32), rendered};
    }

    frm帳面問い合わせ* screen = nullptr;
    std::vector<帳面入力の帳面> handed;
    // Empty until an entry has been handed over; calling it before that throws
    // std::bad_function_call.
    std::function<void()> entryClosed;
    QString cash, receivable;
};

TEST_F(LedgerInquiry, TagsFocusAndKeys) {
    // The leading number of a Tag is there only while the control's tab is shown. The first date
    // reads 13;… on tab 0 and starts with a bare semicolon on tab 1, while field 4 goes the other
    // way, from no number to 22. List 0 has only a number, so its Tag becomes empty.
    EXPECT_EQ(screen->date(0)->tag(), u"13;CTLName日付から;DTdate;"_qs);
    EXPECT_EQ(screen->field(1)->tag(), u"42;CTLName基本主科目から;DTint;"_qs);
    EXPECT_EQ(screen->field(4)->tag(), u";CTLName詳細伝票番号から;DTint;"_qs);
    EXPECT_EQ(screen->list(0)->tag(), u"-52"_qs);
    EXPECT_FALSE(screen->button(frm帳面問い合わせ::k印刷)->isEnabled());
    EXPECT_FALSE(screen->button(frm帳面問い合わせ::k前の条件)->isEnabled());
    screen->tabs()->setCurrentIndex(1);
    // setCurrentIndex turns the page; raising Click runs the screen's own handling of a tab click,
    // whose results, the new Tags and the new focus, are checked below.
    screen->tabs()->Click.raise();
    QApplication::processEvents();
    // Tab 1: 21 … 89, the description text kept as text, the focus on the first slip number.
    const std::pair<int, const char16_t*> detail[] = {{4, u"22;CTLName詳細伝票番号から;DTint;"},
                                                      {5, u"29;CTLName詳細伝票番号まで;DTint;"},
                                                      {13, u"69;CTLName詳細摘要文;DTstr;"},
                                                      {15, u"89;CTLName詳細金額まで;DTint;"}};
    for (const auto& [i, tag] : detail) EXPECT_EQ(screen->field(i)->tag(), QString::fromUtf16(tag)) << i;
    EXPECT_EQ(screen->option(3)->tag(), u"71;CTLName詳細摘要条件;DTint;"_qs);
    EXPECT_EQ(screen->date(0)->tag(), u";CTLName日付から;DTdate;"_qs);
    EXPECT_EQ(screen->list(0)->tag(), QString());
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(screen->field(4)->isAncestorOf(focused) || focused == screen->field(4));
    // Tab must not move the focus: the very same widget has to hold it afterwards.
    QTest::keyClick(focused, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), focused);
    // F12 presses the 閉じる of the tab shown.
    QTest::keyClick(focused, Qt::Key_F12);
    EXPECT_EQ(gfrm帳面問い合わせ(), nullptr);
    // The screen has just closed itself, so the pointer is dropped before TearDown would read
    // through it.
    screen = nullptr;
}

// The detail fields' own jumps by Up, Down, Right and Enter, per department and company-wide.
TEST_F(LedgerInquiry, DetailFieldsJump) {
    // Fields 6 and 9 take the counter departments, so the company-wide scope jumps over them. Down
    // from field 4 lands on 7 in scope 1 and on 6 in scope 2; Up from field 10 lands on 5 in scope
    // 1 and on 9 in scope 2.
    const struct {
        int scope;  // 集計対象: 1 全社, 2 部門
        int from;
        const char* text;
        Qt::Key key;
        int to;
    } cases[] = {
        {1, 4, "", Qt::Key_Down, 7},    {2, 4, "", Qt::Key_Down, 6},    {1, 5, "", Qt::Key_Down, 10},
        {2, 5, "", Qt::Key_Down, 9},    {2, 9, "", Qt::Key_Return, 7},  {2, 9, "", Qt::Key_Right, 7},
        {1, 7, "", Qt::Key_Up, 4},      {2, 7, "", Qt::Key_Up, 6},      {1, 7, "", Qt::Key_Down, 12},
        {1, 10, "", Qt::Key_Up, 5},     {2, 10, "", Qt::Key_Up, 9},     {1, 10, "", Qt::Key_Down, 12},
        {1, 10, "", Qt::Key_Return, 8}, {1, 11, "", Qt::Key_Return, 12}};
    screen->tabs()->setCurrentIndex(1);
    screen->tabs()->Click.raise();
    QApplication::processEvents();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scope " << c.scope << " field " << c.from << " key " << c.key);
        choose(10, int16_t(c.scope));
        // The field is emptied before the key is pressed, because a code that matches nothing
        // would hold the focus, as the next test shows, and the jump would not take place.
        screen->field(c.from)->Text(QString::fromLatin1(c.text));
        screen->activateWindow();
        screen->field(c.from)->setFocus();
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), c.key);
        QApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(focused == screen->field(c.to) || screen->field(c.to)->isAncestorOf(focused));
    }
}

// A counter code that matches nothing keeps the focus; a matching one lets it go on.
TEST_F(LedgerInquiry, AnUnmatchedCounterCodeKeepsTheFocus) {
    screen->tabs()->setCurrentIndex(1);
    screen->tabs()->Click.raise();
    choose(10, 1);
    for (const auto& [code, stays] : {std::pair{u"9999"_qs, true}, std::pair{cash, false}}) {
        SCOPED_TRACE(code.toStdString());
        screen->field(7)->Text(code);
        screen->activateWindow();
        screen->field(7)->setFocus();
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused == screen->field(7) || screen->field(7)->isAncestorOf(focused), stays);
    }
}

TEST_F(LedgerInquiry, AccountFieldsFollowEachKeystroke) {
    type(screen->field(1), receivable);
    EXPECT_FALSE(screen->name(7)->text().isEmpty());
    // The first entry is 選択しない, so three entries mean two sub-accounts.
    ASSERT_EQ(screen->list(1)->listCount(), 3);
    EXPECT_EQ(screen->list(1)->itemText(0), u"選択しない"_qs);
    EXPECT_TRUE(screen->button(frm帳面問い合わせ::k集計表)->isEnabled());
    type(screen->field(2), u"2"_qs);
    EXPECT_EQ(screen->name(8)->text(), u"乙商店"_qs);
    // Picking 選択しない is how a user takes back a sub-account: the code field has to become empty,
    // not show the entry's text.
    screen->list(1)->setListIndex(0);
    screen->list(1)->Click.raise();
    EXPECT_EQ(screen->field(2)->Text(), QString());
    // A new main account empties the sub-account; cash has none, so 集計表 is off.
    screen->field(1)->Text(cash);
    EXPECT_EQ(screen->list(1)->listCount(), 0);
    EXPECT_FALSE(screen->button(frm帳面問い合わせ::k集計表)->isEnabled());
    // In the 部門 scope the list holds the department's accounts only.
    choose(10, 2);
    const int all = int(gCol主科目->count());
    screen->field(0)->Text(u"4"_qs);
    EXPECT_GT(screen->list(0)->listCount(), 0);
    // The department's list can be at most as long as the list of all main accounts. Each entry's
    // item data holds the department in front of the account, department × 10000 + account, so
    // 40100 would be account 100 of department 4, and the integer division by 10000 gives back 4.
    EXPECT_LE(screen->list(0)->listCount(), all);
    for (int i = 0; i < screen->list(0)->listCount(); ++i)
        EXPECT_EQ(screen->list(0)->itemData(i) / 10000, 4) << i;
    // Codes beyond the key range find nothing and do not fail.
    screen->field(1)->Text(u"99999"_qs);
    EXPECT_EQ(screen->name(7)->text(), QString());
}

TEST_F(LedgerInquiry, CounterRangesFollowEachKeystroke) {
    choose(10, 2);
    // A From value set while To is empty also fills To, so 3 gives the range 3 to 3. To is then
    // emptied again, so that the 1 typed next is the first key in an empty field and the range
    // would run backwards, from 3 to 1.
    screen->field(6)->Text(u"3"_qs);
    EXPECT_EQ(screen->field(9)->Text(), u"3"_qs);
    screen->field(9)->Text(QString());
    type(screen->field(9), u"1"_qs);
    // The first key of the To field pulls the From field down to 1.
    EXPECT_EQ(screen->field(6)->Text(), u"1"_qs);
    EXPECT_EQ(screen->name(0)->text(), u"本社"_qs);
}

TEST_F(LedgerInquiry, SpaceOpensPickersAndTheSearch) {
    choose(10, 2);
    screen->tabs()->setCurrentIndex(1);
    screen->field(6)->Text(u"1"_qs);
    screen->field(7)->Text(cash);
    type(screen->field(7), u" "_qs);
    forms::ComboBox* mains = screen->combo(7);
    ASSERT_TRUE(mains->isVisible());
    // A department's list: item data 順番 × 10000 + account, the typed account preselected.
    EXPECT_EQ(mains->itemData(mains->listIndex()), 10000 + int32_t(vb::Val(cash)));
    for (int i = 0; i < mains->listCount(); ++i) EXPECT_EQ(mains->itemData(i) / 10000, 1) << i;
    // The space only opens the list; it must not stay behind in the account code.
    EXPECT_EQ(screen->field(7)->Text(), cash);
    // Without the department every main account, preselected by its own number.
    screen->field(6)->Text(QString());
    screen->field(7)->Text(receivable);
    type(screen->field(7), u" "_qs);
    EXPECT_EQ(mains->itemData(mains->listIndex()), int32_t(vb::Val(receivable)));
    // Closing the list and moving the focus away without picking anything hides the list and
    // leaves the typed account as it was.
    mains->hidePopup();
    screen->field(4)->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(mains->isVisible());
    EXPECT_EQ(screen->field(7)->Text(), receivable);
    // Space in the basic main-account field opens the search; its choice fills the field.
    screen->tabs()->setCurrentIndex(0);
    screen->field(0)->Text(QString());
    type(screen->field(1), u" "_qs);
    ASSERT_NE(screen->searchDialog(), nullptr);
    // The search answers with an account ID while the field shows a code. ID 8 is the account
    // whose code SetUp kept in receivable, so the screen has to translate one into the other.
    int32_t id = 8;
    QString target = screen->searchDialog()->検索対象();
    screen->searchDialog()->frm検索終了.raise(id, target);
    EXPECT_EQ(screen->field(1)->Text(), receivable);
    screen->searchDialog()->unload();
}

TEST_F(LedgerInquiry, DescriptionCodeReplacesWhatItAdded) {
    company.execute(u"INSERT INTO T_摘要 (摘要番号, 摘要文) VALUES (1, '家賃')"_qs);
    company.execute(u"INSERT INTO T_摘要 (摘要番号, 摘要文) VALUES (12, '売上代金')"_qs);
    ASSERT_EQ(sfSetCol(), QString());
    screen->tabs()->setCurrentIndex(1);
    screen->field(13)->Text(u"前"_qs);
    // The keys arrive one at a time, so the field first reads 1, which is also a stored code and
    // adds 家賃. The second key makes it 12, and the text has to become 前売上代金, not 前家賃売上代金: each new
    // match takes away what the last one added.
    type(screen->field(12), u"12"_qs);
    EXPECT_EQ(screen->field(13)->Text(), u"前売上代金"_qs);
    // The code now matches neither inserted row, whether the 9 replaces the 12 or is added to it
    // as 129. The text the code had added goes, and the user's own 前 stays.
    type(screen->field(12), u"9"_qs);
    EXPECT_EQ(screen->field(13)->Text(), u"前"_qs);
}

TEST_F(LedgerInquiry, ConditionRecord) {
    screen->field(1)->Text(u"1"_qs);
    screen->field(2)->Text(u"2"_qs);
    screen->check(0)->Value(1);
    // The counter accounts are given in the wrong order, 0300 to 0100, and the record has to hold
    // them in ascending order with their leading zeros. Of the two counter sub-accounts only one
    // is set, after both were emptied, and the record has to hold 0002 at both ends.
    screen->field(7)->Text(u"0300"_qs);
    screen->field(10)->Text(u"0100"_qs);
    screen->field(11)->Text(QString());
    screen->field(8)->Text(QString());
    screen->field(11)->Text(u"0002"_qs);
    screen->field(14)->Text(u"0"_qs);
    screen->field(15)->Text(u"50000"_qs);
    udt帳面条件.出力種別 = 3;
    ASSERT_TRUE(screen->sf条件チェック(udt帳面条件));
    const 検索条件DataType& r = udt帳面条件;
    struct Case {
        const char* field;
        vb::Variant value;
        QString expected;
    };
    // Each value is copied into the table here, so the later checks, which fill the same global
    // record again, do not affect it. The combined code pads both parts to four digits: main
    // account 1 and sub-account 2 give 00010002. The amount 0 reads as Null, that is, as no lower
    // limit.
    const Case cases[] = {{"相手主科目From", r.相手主科目From, u"0100"_qs},
                          {"相手主科目To", r.相手主科目To, u"0300"_qs},
                          {"相手副科目From", r.相手副科目From, u"0002"_qs},
                          {"相手副科目To", r.相手副科目To, u"0002"_qs},
                          {"金額From", r.金額From, u"Null"_qs},
                          {"金額To", r.金額To, u"50000"_qs},
                          {"主副コードFrom", r.主副コードFrom, u"00010002"_qs},
                          {"主科目From", r.主科目From, u"1"_qs},
                          {"相手部門From", r.相手部門From, u"Null"_qs}};
    for (const Case& c : cases) EXPECT_EQ(text(c.value), c.expected) << c.field;
    g会社.業者区分 = 2;
    ASSERT_TRUE(screen->sf条件チェック(udt帳面条件));
    EXPECT_EQ(udt帳面条件.税抜税込, 3);
    g会社.業者区分 = 1;
    // Kind 5 needs a main account with sub-accounts.
    screen->field(1)->Text(cash);
    udt副科目集計条件.出力種別 = 5;
    EXPECT_FALSE(screen->sf条件チェック(udt副科目集計条件));
    // The root of the tree: the whole company, key "0 ID".
    choose(10, 3);
    screen->tree()->tree()->NodeClick.raise(screen->tree()->tree()->nodes().item(u"0 ID"_qs));
    ASSERT_TRUE(screen->sf条件チェック(udt帳面条件));
    EXPECT_EQ(udt帳面条件.部門ツリーキー, u"0 ID"_qs);
    // The whole company appears as a single entry in the department list, not as one entry for
    // each department.
    EXPECT_EQ(udt帳面条件.部門リスト.size(), 1u);
    // A group without departments is refused rather than read as the whole company.
    screen->tree()->tree()->NodeClick.raise(screen->tree()->tree()->nodes().item(u"20番"_qs));
    EXPECT_FALSE(screen->sf条件チェック(udt帳面条件));
}

TEST_F(LedgerInquiry, LedgerWindowOnePerKind) {
    screen->field(1)->Text(cash);
    screen->clicked(frm帳面問い合わせ::k帳面);
    ASSERT_NE(screen->ledger(), nullptr) << lastPrompt().toStdString();
    EXPECT_TRUE(screen->ledgerShown());
    frm仕訳帳* first = screen->ledger();
    // A second press with the ledger still open has to come back to the same window, which the
    // comparison of the two pointers shows.
    screen->clicked(frm帳面問い合わせ::k帳面);
    EXPECT_EQ(screen->ledger(), first);
    // Closing is refused while the ledger is shown.
    screen->clicked(frm帳面問い合わせ::k閉じる);
    EXPECT_EQ(lastPrompt(), u"帳面表示中"_qs);
    EXPECT_EQ(gfrm帳面問い合わせ(), screen);
    first->unload();
    EXPECT_FALSE(screen->ledgerShown());
    // The refused close is the only message of the whole test, so neither the two runs nor the
    // unloading asked the user anything.
    EXPECT_TRUE(services.prompts().size() == 1u);
}

TEST_F(LedgerInquiry, SummaryDrillDownRefusedWhileALedgerIsOpen) {
    screen->field(1)->Text(receivable);
    screen->clicked(frm帳面問い合わせ::k集計表);
    ASSERT_NE(screen->summary(), nullptr) << lastPrompt().toStdString();
    QString account = receivable, sub = u"1"_qs, title;
    // The first drill-down opens a ledger for sub-account 1. The second one, for sub-account 2,
    // has to be refused with a message and leave the first window in place, so a ledger being read
    // is not replaced from the summary.
    screen->summary()->帳面表示.raise(account, sub, title);
    ASSERT_NE(screen->ledger(), nullptr) << lastPrompt().toStdString();
    frm仕訳帳* first = screen->ledger();
    sub = u"2"_qs;
    screen->summary()->帳面表示.raise(account, sub, title);
    EXPECT_EQ(lastPrompt(), u"帳面が開かれています"_qs);
    EXPECT_EQ(screen->ledger(), first);
}

TEST_F(LedgerInquiry, EntryHandsOverTheAccount) {
    // The entry needs one definite ledger. The whole company is refused for want of a department,
    // then an account with sub-accounts for want of a sub-account; cash has none, so department 1
    // with cash is enough and is handed over.
    choose(10, 1);
    screen->field(1)->Text(cash);
    screen->clicked(frm帳面問い合わせ::k入力);
    EXPECT_EQ(lastPrompt(), u"部門を選択して下さい"_qs);
    choose(10, 2);
    screen->field(0)->Text(u"1"_qs);
    screen->field(1)->Text(receivable);
    screen->clicked(frm帳面問い合わせ::k入力);
    EXPECT_EQ(lastPrompt(), u"副科目を選択して下さい"_qs);
    screen->field(1)->Text(cash);
    screen->check(0)->Value(1);
    screen->clicked(frm帳面問い合わせ::k入力);
    ASSERT_EQ(handed.size(), 1u) << lastPrompt().toStdString();
    EXPECT_TRUE(handed[0].現金);
    EXPECT_EQ(vb::CDbl(handed[0].部門の順番), 1);
    EXPECT_DOUBLE_EQ(handed[0].繰越残高, 300000);
    EXPECT_EQ(screen->check(0)->Value(), 1);
    EXPECT_TRUE(screen->entryShown());
    // While the entry is shown another press hands nothing over. The state ends only when the
    // entry reports its closing through the stored callback.
    screen->clicked(frm帳面問い合わせ::k入力);
    EXPECT_EQ(handed.size(), 1u);
    entryClosed();
    EXPECT_FALSE(screen->entryShown());
}

TEST_F(LedgerInquiry, HistoryBackAndForward) {
    choose(10, 2);
    screen->field(0)->Text(u"3"_qs);
    screen->field(1)->Text(cash);
    screen->clicked(frm帳面問い合わせ::k帳面);
    ASSERT_NE(screen->ledger(), nullptr) << lastPrompt().toStdString();
    // Closed before the next run, because a press while the ledger is open keeps the window of the
    // first run.
    screen->ledger()->unload();
    choose(10, 3);
    screen->tree()->tree()->NodeClick.raise(screen->tree()->tree()->nodes().item(u"10番"_qs));
    screen->clicked(frm帳面問い合わせ::k帳面);
    ASSERT_NE(screen->ledger(), nullptr) << lastPrompt().toStdString();
    screen->ledger()->unload();
    choose(10, 1);
    screen->clicked(frm帳面問い合わせ::k帳面);
    ASSERT_NE(screen->ledger(), nullptr) << lastPrompt().toStdString();
    screen->ledger()->unload();
    EXPECT_TRUE(screen->button(frm帳面問い合わせ::k前の条件)->isEnabled());
    // The three runs stored department 3, group 10番 and the whole company, in that order, and the
    // screen stands on the last. Two steps back therefore give scope 3 and then 2, two steps
    // forward lead to scope 1 again, and the button of a direction goes off when its end is
    // reached.
    screen->clicked(frm帳面問い合わせ::k前の条件);
    EXPECT_EQ(screen->option(10)->Value(), 3);
    EXPECT_EQ(screen->tree()->選択ノード()->key(), u"10番"_qs);
    screen->clicked(frm帳面問い合わせ::k前の条件);
    EXPECT_EQ(screen->option(10)->Value(), 2);
    EXPECT_EQ(screen->field(0)->Text(), u"3"_qs);
    EXPECT_FALSE(screen->button(frm帳面問い合わせ::k前の条件)->isEnabled());
    EXPECT_TRUE(screen->button(frm帳面問い合わせ::k次の条件)->isEnabled());
    screen->clicked(frm帳面問い合わせ::k次の条件);
    screen->clicked(frm帳面問い合わせ::k次の条件);
    EXPECT_EQ(screen->option(10)->Value(), 1);
    EXPECT_FALSE(screen->button(frm帳面問い合わせ::k次の条件)->isEnabled());
}

TEST_F(LedgerInquiry, CompanyWithoutDepartments) {
    screen->unload();
    QApplication::processEvents();
    // Set between closing the old screen and opening the new one, so that the new screen is built
    // for a company without departments. The test puts the global back to 1 at its end.
    g会社.部門設定 = 2;
    open帳面問い合わせ();
    screen = gfrm帳面問い合わせ();
    QApplication::processEvents();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->option(10)->Value(), 1);
    EXPECT_FALSE(screen->option(10)->Enabled());
    EXPECT_FALSE(screen->tree()->tree()->isVisibleTo(screen));
    for (int i : {0, 6, 9}) EXPECT_FALSE(screen->field(i)->isVisibleTo(screen)) << i;
    screen->field(1)->Text(cash);
    udt帳面条件.出力種別 = 3;
    ASSERT_TRUE(screen->sf条件チェック(udt帳面条件));
    EXPECT_TRUE(udt帳面条件.部門From.isNull());
    g会社.部門設定 = 1;
}

// A stored run whose tree node is gone comes back as the whole company of the tree.
TEST_F(LedgerInquiry, HistoryNodeGoneRestoresTheRoot) {
    // Starts from the emptied global record and sets just the dates, the tax mode, the line
    // display and the tree key. The key 99番 names no node, so the root has to be selected instead,
    // while the group scope and the stored dates still come back.
    検索条件DataType stored = udt帳面条件;
    stored.日付From = vb::CDate(u"2024/05/01"_qs);
    stored.日付To = vb::CDate(u"2024/06/30"_qs);
    stored.税抜税込 = 1;
    stored.個別表示 = 1;
    stored.部門ツリーキー = u"99番"_qs;
    screen->sf条件復元(stored);
    EXPECT_EQ(screen->option(10)->Value(), 3);
    ASSERT_NE(screen->tree()->選択ノード(), nullptr);
    EXPECT_EQ(screen->tree()->選択ノード()->key(), u"0 ID"_qs);
    EXPECT_EQ(screen->date(0)->MyDate(), u"2024/05/01"_qs);
}

// The run's steps on the screen's bar and the copy window: the screen shows each step as a rendering
// of the screen draws it, also the second time through, and the bar fills step by step.
TEST_F(LedgerInquiry, StepBarAndCopyWindowShow) {
    QProgressBar* bar = screen->progressBar();
    bar->setMaximum(9);
    C進捗表示 progress(bar);
    // The style fills the bar a chunk at a time, inside its frame.
    const int chunk = bar->style()->pixelMetric(QStyle::PM_ProgressBarChunkWidth, nullptr, bar);
    QImage empty;
    // The second round begins with a full bar, so its step 0 also checks that the bar is drawn
    // empty again.
    for (int round = 0; round < 2; ++round) {
        // Starts below zero so that step 0, where no pixel differs from the empty bar, passes the
        // same strictly-greater check as the later steps.
        int filled = -1;
        for (int step = 0; step <= 9; ++step) {
            progress.SetValue(step);
            QApplication::processEvents();
            const auto [shown, rendered] =
                shownAndRendered(*bar, u"ledger_inquiry_step_"_qs + QString::number(step));
            ASSERT_FALSE(shown.isNull());
            EXPECT_EQ(shown, rendered) << "round " << round << ", step " << step;
            if (step == 0) empty = rendered;
            int changed = 0;
            for (int x = 0; x < rendered.width(); ++x)
                changed += rendered.pixel(x, rendered.height() / 2) != empty.pixel(x, rendered.height() / 2);
            EXPECT_GT(changed, filled) << step;
            // The filled width is counted along the middle row as pixels that differ from step 0.
            // On a bar 180 pixels wide step 3 should have changed about 60, and one chunk of the
            // style is allowed either way.
            EXPECT_NEAR(changed, rendered.width() * step / 9, chunk) << step;
            filled = changed;
        }
    }
    progress.copyStarted([] { return 100; });
    frmキャンセル* window = progress.window();
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    const auto [shown, rendered] = shownAndRendered(*window->ProgressBar, u"copy_window"_qs);
    EXPECT_EQ(shown, rendered);
    EXPECT_EQ(window->windowTitle(), u"データ読込中"_qs);
    EXPECT_EQ(window->Label経過->text(), u"0%"_qs);
    progress.copyEnded();
}

// 帳面 (F1) shows the copy window once for the whole run: a tax-exclusive ledger of 仮払消費税,
// whose period lines and tax lines are copied one after the other, shows it once, with the lines
// one by one or not; a ledger whose counted copy finds no line shows it not at all.
TEST_F(LedgerInquiry, ARunShowsTheCopyWindowOnceAndNoneForAnEmptyCopy) {
    QString input;
    for (const vb::Variant& e : *gCol主科目)
        if (vb::CLng(e(0)) == vb::CLng(g仮払消費税ID)) input = vb::CStr(e(1));
    ASSERT_FALSE(input.isEmpty());
    struct Case {
        QString account;
        int16_t oneByOne;  // 相手科目個別表示: 1 する, 2 しない
        QString from, to;
        int shown;
        int rows;  // the ledger's rows
    };
    // The input tax of 5 July and 10 August shows as three rows, with three month rows and the
    // cumulative row; 305 shows its three zero months.
    const Case cases[] = {{input, 1, u"2024/07/01"_qs, u"2024/09/30"_qs, 1, 7},
                          {input, 2, u"2024/07/01"_qs, u"2024/09/30"_qs, 1, 7},
                          {u"305"_qs, 2, u"2024/04/01"_qs, u"2024/06/30"_qs, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.account + u' ' + QString::number(c.oneByOne)));
        choose(1, 1);  // 税抜
        choose(2, c.oneByOne);
        screen->date(0)->MyDate(c.from);
        screen->date(1)->MyDate(c.to);
        // Emptied first, since the code is typed key by key and would otherwise meet the account
        // of the case before.
        screen->field(1)->Text(QString());
        type(screen->field(1), c.account);
        // Created right before the key is pressed, so it counts the copy windows of this run
        // alone. Equal numbers of shows and hides mean that none is left open when the run ends.
        ShowCounts<frmキャンセル> shows;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        ASSERT_NE(screen->ledger(), nullptr) << lastPrompt().toStdString();
        EXPECT_EQ(shows.shown, c.shown);
        EXPECT_EQ(shows.hidden, c.shown);
        EXPECT_EQ(screen->ledger()->business()->rows()->count(), c.rows);
        screen->ledger()->unload();
        QApplication::processEvents();
    }
}

TEST_F(LedgerInquiry, LooksRight) {
    choose(10, 2);
    screen->field(0)->Text(u"1"_qs);
    screen->field(1)->Text(receivable);
    QApplication::processEvents();
    screenshot::save(*screen, u"ledger_inquiry_basic"_qs);
    // Each button has to be the widget found at its own centre, so a control laid over it fails
    // the test even though the button itself is visible.
    for (int i : {frm帳面問い合わせ::k帳面, frm帳面問い合わせ::k入力, frm帳面問い合わせ::k閉じる})
        EXPECT_EQ(screenshot::widgetAtCentreOf(*screen->button(i)), screen->button(i)) << i;
    screen->tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    screenshot::save(*screen, u"ledger_inquiry_detail"_qs);
    EXPECT_EQ(screenshot::widgetAtCentreOf(*screen->button(frm帳面問い合わせ::k表示)),
              screen->button(frm帳面問い合わせ::k表示));
}

}  // namespace
