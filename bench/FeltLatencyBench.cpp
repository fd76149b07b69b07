// Speed as a user feels it, on a real X display: the bench starts an X server of its own with a window
// manager (Xvfb and openbox, as the end-to-end suite does), the program's frame shows the main menu in
// its workspace, and each key is pressed on the X server's keyboard (XTEST) and timed from the press
// until the screen's last change after it (DAMAGE on the root window: every window's drawing, the
// windows a closing screen uncovers and the window manager's frames included; the screen counts as
// repainted once it has not changed for 100 ms). On slipgen's company files side by side:
//   the slip window (振替伝票) opened by a key of the frame that makes the menu command's call
//   F2 from slip to slip
//   F6 of an edited 5-line slip (F5 and a new day typed untimed)
//   Enter through the fields of a slip's lines
//   登録 of a ledger-entry screen of about 4,000 rows (the least busy account's ledger from the day
//   of its 4,000th latest line) with one new row (the screen opened and the row added untimed)
// p50/p95/p99 of each against p95 <= 16 ms, p99 <= 50 ms, and the larger file within 1.5x of the
// smallest. The host's speed drifts by half over minutes, so the sizes take turns: each round runs
// every size once and a size's figures are taken over the presses of all rounds.
// Then the ledger inquiry's 帳面 (F1): until the ledger window shows its first rows, for the ledger
// of an account of about 4,000 lines (<= 200 ms), and for the busiest account over the year whether
// a progress display shows while a run of over 1 s goes on, with the window データ読込中 painted
// within 100 ms of showing, inside the workspace, and never left unpainted for over 1 s. slipgen's lines fall
// on four busy accounts (the least busy has about 23,000 lines at 100,000), so before the inquiries
// 事務用品費 is given 4,200 of 消耗品費's debit lines, spread over the year: its ledger, from the day of its
// 4,000th latest line, is the 4,000-line account's. The same stretch of the least busy of slipgen's own
// accounts is measured beside it: there the carried balance sums the rest of a year of over 20,000 lines.
//   felt_latency_bench [lines ...] (default 100000 1000000) [--presses N (default 300)]
//                      [--rounds N (default 3; the ledger inquiry is measured in the first)]
//                      [--files DIR (company files kept there, written when missing)]
//                      [--inquiry-only (the ledger inquiry alone, without the key presses)]
//                      [--open-only (only the opening of the slip window)]
//                      [--register-only (only 登録 of the ledger-entry screen)]
//                      [--display N (the X server on display :N; default: one it finds free)]
//                      [--inquiry-runs N (runs of each ledger inquiry, default 5)]
// Each file is measured by a process of its own (felt_latency_bench --file LINES --source PATH) on
// a copy of the company file: the windows and settings of one company never meet the next one's.

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QProcess>
#include <QProgressBar>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Proxy/display/DisplayFormBinding.h"
#include "bench/BareSqlite.h"
#include "bench/ProgramCompany.h"
#include "bench/screen/ScreenProbe.h"
#include "bench/slipgen/SlipGen.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M経理定数_システム科目.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/検索条件DataType.h"
#include "client/journal/CB仕訳帳.h"
#include "client/journal/frm仕訳帳.h"
#include "client/ledgerentry/ui/frm帳面入力.h"
#include "client/reports/frm帳面問い合わせ.h"
#include "client/shell/MDIMain_Kaimo.h"
#include "client/shell/frmMain.h"
#include "client/slips/ui/frm仕訳伝票.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/ui/frmキャンセル.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "rows/Belmoro.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Forms.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/Painting.h"
#include "runtime/forms/TextBox.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/jet/WorkFile.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/repeater/Records.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"
#include "tests/support/display/TestDisplay.h"

namespace {

using bench::fail;
using bench::msSince;

// Counts every event the application delivers, so that a settle knows when nothing was pending.
class EventCounter : public QObject {
public:
    long long delivered = 0;
    bool eventFilter(QObject*, QEvent*) override {
        ++delivered;
        return false;
    }
};
EventCounter* gEvents = nullptr;

// Processes events until a pass finds none pending: posted events, zero-time timers and the paints
// they schedule. A pass bound keeps a timer that re-arms itself at zero from running for ever.
void settle() {
    for (int pass = 0; pass < 50; ++pass) {
        const long long before = gEvents->delivered;
        QApplication::processEvents();
        if (gEvents->delivered == before) return;
    }
}

// Closed windows are destroyed before the next press: none pays for another's deletion.
void dropClosedWindows() {
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
}

QWidget* focusTarget() {
    QWidget* target = QApplication::focusWidget();
    return target ? target : QApplication::activeWindow();
}

// ---- The screen: keys through the X server, repaints seen there ------------------------------------

ScreenProbe* gProbe = nullptr;
// The program's frame: the workspace every screen opens in, the one window of the program on the
// X display.
QMainWindow* gFrame = nullptr;

// A screen that has had no change for this long has been repainted whole.
constexpr auto kQuiet = std::chrono::milliseconds(100);
// A press that changes nothing on the screen for this long is reported as a failure.
constexpr auto kNoRepaint = std::chrono::seconds(10);

using Clock = ScreenProbe::Clock;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Runs the event loop until the screen has been quiet for kQuiet since `since` and since its latest
// change: the time of that change, or nullopt when nothing changed before `until`.
std::optional<Clock::time_point> runUntilQuiet(Clock::time_point since, long long damagesBefore,
                                               Clock::time_point until) {
    for (;;) {
        QApplication::processEvents();
        const Clock::time_point now = Clock::now();
        const bool changed = gProbe->damages() > damagesBefore;
        const Clock::time_point last = changed ? gProbe->lastDamage() : since;
        if (now - std::max(last, since) >= kQuiet && (changed || now >= until))
            return changed ? std::optional(last) : std::nullopt;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// The frame holds the X input focus (a window of the program's own may have taken it).
void frameFocused() {
    if (QApplication::activeWindow() == gFrame) return;
    gProbe->focus(uint32_t(gFrame->winId()));
    const Clock::time_point until = Clock::now() + kNoRepaint;
    while (QApplication::activeWindow() != gFrame && Clock::now() < until) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (QApplication::activeWindow() != gFrame) fail("focus", u"the frame did not take the X focus"_qs);
}

uint32_t keysym(Qt::Key key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 0xffbe + uint32_t(key - Qt::Key_F1);
    if (key == Qt::Key_Return) return 0xff0d;
    fail("key", u"no keysym for the key"_qs);
}

// One key pressed on the X server's keyboard, from the press to the screen's last change after it:
// milliseconds. The screen is let settle first, so that no earlier change is taken for this one's.
double timedKey(Qt::Key key, bool control = false) {
    frameFocused();
    runUntilQuiet(Clock::now(), gProbe->damages(), Clock::now());
    if (!focusTarget()) fail("key", u"no widget has the focus"_qs);
    const long long before = gProbe->damages();
    const Clock::time_point pressed = gProbe->press(keysym(key), control);
    const std::optional<Clock::time_point> last = runUntilQuiet(pressed, before, pressed + kNoRepaint);
    if (!last) fail("key", u"the press changed nothing on the screen"_qs);
    settle();
    return msBetween(pressed, *last);
}

void key(Qt::Key k) {
    QTest::keyClick(focusTarget(), k);
    settle();
}

void typeDigits(const QString& digits) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : digits) QTest::keyClick(target, char(c.unicode()));
    settle();
}

// ---- Output: one line a command, read by the process that prints the table --------------------------

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const size_t rank = size_t(std::ceil(p * double(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

// Every press's time: the table pools them over the rounds.
void emitPresses(const char* name, const std::vector<double>& ms) {
    std::printf("@press %s", name);
    for (const double m : ms) std::printf(" %.3f", m);
    std::printf("\n");
    std::fflush(stdout);
}

// ---- The company ----------------------------------------------------------------------------------

SlipOperator administrator() {
    SlipOperator op;
    op.id = 1;
    op.name = u"管理者"_qs;
    op.入力権限 = 1;
    op.管理権限 = 1;
    op.passwordMatches = [](const QString&) { return false; };
    op.monthLocks = [] { return std::array<int16_t, 15>{}; };
    return op;
}

// The latest 振替伝票 of five live lines, as the slip-screen bench edits it.
int32_t fiveLineSlip(const QString& company) {
    jet::Database db = jet::Database::open(company);
    jet::Query q = db.query(
        u"SELECT TOP 1 h.ID FROM T_仕訳伝票 AS h INNER JOIN T_仕訳伝票明細 AS d ON h.ID = d.ID "
        u"WHERE h.伝票タイプ = 3 AND h.削除 = 2 AND h.仕訳タイプ = 5 GROUP BY h.ID HAVING "
        u"Count(*) = 5 AND Sum(d.削除) = 10 ORDER BY h.ID DESC"_qs);
    if (!q.next()) fail("five-line slip", u"none"_qs);
    return vb::CLng(q.value(0));
}

struct AccountLines {
    int order = 0;
    long long lines = 0;
};

// The main accounts with live lines of live slips, by their number of lines.
std::vector<AccountLines> accountsByLines(const QString& company) {
    const bench::Bare bare(company);
    sqlite3_stmt* q = bare.prepare(
        u"SELECT a.主科目の順番, count(*) FROM T_仕訳伝票明細 l JOIN T_主科目 a ON a.主科目ID IN "
        u"(l.借方主科目ID, l.貸方主科目ID) WHERE l.削除 = 2 GROUP BY a.主科目の順番 ORDER BY 2"_qs);
    std::vector<AccountLines> accounts;
    while (sqlite3_step(q) == SQLITE_ROW)
        accounts.push_back({sqlite3_column_int(q, 0), sqlite3_column_int64(q, 1)});
    sqlite3_finalize(q);
    if (accounts.empty()) fail("accounts", u"no account has lines"_qs);
    return accounts;
}

// ---- The slip window --------------------------------------------------------------------------------

int32_t shownSlip(const frm仕訳伝票& screen) { return vb::CLng(vb::Val(screen.Text1()->text())); }

// The form's window of the workspace at the front with the keyboard.
void toFront(forms::Form& form) {
    if (!form.subWindow()) fail("workspace", form.name() + u" is not a window of the workspace"_qs);
    forms::mdiWorkspace()->setActiveSubWindow(form.subWindow());
    settle();
}

frm仕訳伝票* focusSlipWindow(frm仕訳伝票* screen) {
    toFront(*screen);
    if (!screen->isAncestorOf(QApplication::focusWidget())) screen->setFocus();
    return screen;
}

// Closed by F12 (untimed), then opened by a key of the frame that makes the menu command's call,
// until painted.
frm仕訳伝票* slipOpenings(int presses, std::vector<double>& ms) {
    const SlipOperator op = administrator();
    frm仕訳伝票* screen = focusSlipWindow(open仕訳伝票(3, op));
    QShortcut command(QKeySequence(Qt::CTRL | Qt::Key_F11), gFrame, [&] { screen = open仕訳伝票(3, op); });
    command.setContext(Qt::ApplicationShortcut);
    for (int i = 0; i < presses; ++i) {
        key(Qt::Key_F12);
        if (gfrm振替伝票 && gfrm振替伝票->isLoaded()) fail("F12", u"the slip window stayed open"_qs);
        dropClosedWindows();
        screen = nullptr;
        ms.push_back(timedKey(Qt::Key_F11, true));
        if (!screen || !screen->isVisible()) fail("open", u"the 振替伝票 window did not open"_qs);
        focusSlipWindow(screen);
    }
    return screen;
}

// Back over the slips untimed (F1), then forward by F2.
void slipSteps(frm仕訳伝票& screen, int presses, std::vector<double>& ms) {
    for (int i = 0; i < presses; ++i) key(Qt::Key_F1);
    for (int i = 0; i < presses; ++i) {
        const int32_t before = shownSlip(screen);
        ms.push_back(timedKey(Qt::Key_F2));
        if (shownSlip(screen) == before) fail("F2", u"the slip did not change"_qs);
        if (screen.DataRepeater1()->dataSource() == nullptr) fail("F2", u"no lines bound"_qs);
    }
}

void toSlip(frm仕訳伝票& screen, int32_t slip) {
    for (int guard = 0; shownSlip(screen) > slip && guard < 100000; ++guard) key(Qt::Key_F1);
    if (shownSlip(screen) != slip) fail("F1", u"the 5-line slip was not reached"_qs);
}

// F5, the day typed (untimed), F6 timed: the slip's date alternates between the 15th and the 16th.
void slipSaves(frm仕訳伝票& screen, int presses, std::vector<double>& ms) {
    for (int i = 0; i < presses; ++i) {
        key(Qt::Key_F5);
        if (screen.Form状態() != 2) fail("F5", u"not editing"_qs);
        screen.ControlHizuke1()->setFocus();
        typeDigits(i % 2 ? u"16"_qs : u"15"_qs);
        ms.push_back(timedKey(Qt::Key_F6));
        if (screen.Form状態() != 1) fail("F6", u"the slip was not saved"_qs);
    }
}

// The focus into the first field of the slip's first line, untimed.
void toFirstLine(frm仕訳伝票& screen) {
    repeater::DataRepeater* lines = screen.DataRepeater1();
    lines->dataSource()->moveFirst();
    lines->forgetLastField();
    lines->focusRow();
    settle();
    if (!lines->isAncestorOf(QApplication::focusWidget()))
        fail("Enter", u"no field of a line has the focus"_qs);
}

// Enter through the fields of the slip's lines while editing it. The walk begins again at the first
// line before the Enter on the last field of the last line, which would add a new line: that field
// is the one the walk left the first line from (each line is shown by the same row of fields). The
// slip is saved unchanged at the end.
void lineWalk(frm仕訳伝票& screen, int presses, std::vector<double>& ms, bool trace) {
    key(Qt::Key_F5);
    if (screen.Form状態() != 2) fail("F5", u"not editing"_qs);
    repeater::DataRepeater* lines = screen.DataRepeater1();
    const auto rows = lines->dataSource();
    const int count = rows->recordCount();
    toFirstLine(screen);
    QWidget* lastField = nullptr;
    int restarts = 0;
    for (int i = 0; i < presses; ++i) {
        if (rows->absolutePosition() == count && QApplication::focusWidget() == lastField) {
            toFirstLine(screen);
            ++restarts;
        }
        QWidget* from = QApplication::focusWidget();
        const int line = rows->absolutePosition();
        ms.push_back(timedKey(Qt::Key_Return));
        QWidget* now = QApplication::focusWidget();
        const int at = rows->absolutePosition();
        if (trace)
            std::printf("# Enter %d: %s in line %d of %d\n", i, now ? now->metaObject()->className() : "-",
                        at, rows->recordCount());
        if (rows->recordCount() != count) fail("Enter", u"the walk added a line"_qs);
        if (!lines->isAncestorOf(now)) fail("Enter", u"the walk left the lines"_qs);
        if (at != line && !lastField) lastField = from;
    }
    std::printf("# Enter: %d lines, the walk began again %d times\n", count, restarts);
    key(Qt::Key_F6);
    if (screen.Form状態() != 1) fail("F6", u"the slip was not saved after the walk"_qs);
}

// ---- The ledger-entry screen ------------------------------------------------------------------------

// The year's last day, the end of every ledger asked for.
const QDate kYearEnd(2020, 3, 31);

struct LedgerSpan {
    int order = 0;
    QDate from;
    long long lines = 0;  // the account's live lines from that day to the year's end
};

// `order`'s ledger from the day of its 4,000th latest live line.
LedgerSpan span4000(const QString& company, int order) {
    LedgerSpan span;
    span.order = order;
    const bench::Bare bare(company);
    const QString lines =
        u"FROM T_仕訳伝票明細 l JOIN T_主科目 a ON a.主科目ID IN (l.借方主科目ID, "
        u"l.貸方主科目ID) WHERE l.削除 = 2 AND a.主科目の順番 = ?1"_qs;
    sqlite3_stmt* day = bare.prepare(u"SELECT substr(l.日付, 1, 10) "_qs + lines +
                                     u" ORDER BY l.日付 DESC LIMIT 1 OFFSET 3999"_qs);
    sqlite3_bind_int(day, 1, span.order);
    span.from =
        sqlite3_step(day) == SQLITE_ROW
            ? QDate::fromString(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(day, 0))),
                                Qt::ISODate)
            : QDate(2019, 4, 1);
    sqlite3_finalize(day);
    sqlite3_stmt* count = bare.prepare(u"SELECT count(*) "_qs + lines + u" AND l.日付 >= ?2"_qs);
    const QByteArray from = span.from.toString(Qt::ISODate).toUtf8();
    sqlite3_bind_int(count, 1, span.order);
    sqlite3_bind_text(count, 2, from.constData(), int(from.size()), SQLITE_TRANSIENT);
    span.lines = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : 0;
    sqlite3_finalize(count);
    return span;
}

long long slipCount(const QString& company) {
    const bench::Bare bare(company);
    sqlite3_stmt* q = bare.prepare(u"SELECT count(*) FROM T_仕訳伝票"_qs);
    const long long n = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int64(q, 0) : -1;
    sqlite3_finalize(q);
    return n;
}

// The screen opened on the account's ledger of its latest 4,000 lines, a row added on the ledger's
// first day and the focus put on 登録 (untimed); Enter on 登録 timed until the screen has closed
// and the windows under it have been repainted.
void ledgerEntries(const QString& company, const LedgerSpan& span, int presses, std::vector<double>& ms) {
    const int order = span.order;
    const double carried = bench::ledgerOpening(order, span.from, kYearEnd);
    const long long before = slipCount(company);
    for (int i = 0; i < presses; ++i) {
        帳面入力の帳面 ledger;
        ledger.主科目の順番 = order;
        ledger.開始日 = vb::Variant::date(span.from);
        ledger.繰越残高 = carried;
        frm帳面入力* screen = open帳面入力(ledger, administrator());
        if (!screen) fail("open", u"the ledger-entry screen did not open"_qs);
        toFront(*screen);
        if (i == 0)
            std::printf("# 登録: the screen shows %d rows\n", screen->business()->rows()->recordCount());
        bench::addLedgerEntryRows(*screen, 1, span.from);
        screen->ControlCmdButton1(0)->setFocus();
        settle();
        if (QApplication::focusWidget() != screen->ControlCmdButton1(0))
            fail("登録", u"the button did not take the focus"_qs);
        const QPointer<frm帳面入力> open(screen);
        ms.push_back(timedKey(Qt::Key_Return));
        if (open && open->isLoaded()) fail("登録", u"the screen stayed open"_qs);
        dropClosedWindows();
    }
    if (slipCount(company) != before + presses) fail("登録", u"not every row was saved as a slip"_qs);
}

// ---- The ledger inquiry --------------------------------------------------------------------------------

// When a progress display was first seen during a run: the inquiry's bar painted with a step, or the
// window "データ読込中" shown.
class ProgressWatch : public QObject {
public:
    QElapsedTimer clock;
    std::optional<double> bar, window;
    // The copy window's own paints: the first after it shows, the longest stretch while it shows
    // without one, and whether it showed inside the frame's workspace.
    std::optional<double> windowPainted;
    double stillest = 0;
    bool inside = true;
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && !bar)
            if (auto* b = qobject_cast<QProgressBar*>(object);
                b && b->objectName() == u"ProgressBar1" && b->value() > b->minimum())
                bar = msSince(clock);
        auto* widget = qobject_cast<QWidget*>(object);
        auto* copying = widget ? dynamic_cast<frmキャンセル*>(widget->window()) : nullptr;
        if (!copying) return false;
        const double now = msSince(clock);
        if (event->type() == QEvent::Show && object == copying) {
            if (!window) window = now;
            lastPaint_ = now;
            inside = inside && insideWorkspace(*copying);
        } else if (event->type() == QEvent::Paint && lastPaint_) {
            if (!windowPainted) windowPainted = now - *window;
            stillest = std::max(stillest, now - *lastPaint_);
            lastPaint_ = now;
        } else if (event->type() == QEvent::Hide && object == copying && lastPaint_) {
            stillest = std::max(stillest, now - *lastPaint_);
            lastPaint_.reset();
        }
        return false;
    }

private:
    static bool insideWorkspace(const QWidget& copying) {
        const QMdiArea* area = forms::mdiWorkspace();
        if (!area) return true;
        const QRect workspace(area->mapToGlobal(QPoint(0, 0)), area->size());
        return workspace.contains(copying.frameGeometry());
    }
    std::optional<double> lastPaint_;
};

struct InquiryRun {
    double ms = 0;
    int rows = 0;
    std::optional<double> bar, window, windowPainted;
    double stillest = 0;
    bool inside = true;
};

// F1 (帳面) on the inquiry with the dates set and the account typed into its main-account field:
// until the ledger window shows its first rows.
InquiryRun inquiryLedger(int order, const QDate& from, const QDate& to = kYearEnd) {
    open帳面問い合わせ();
    frm帳面問い合わせ* inquiry = gfrm帳面問い合わせ();
    toFront(*inquiry);
    // Tax-exclusive: a ledger of the tax accounts shows the tax lines of the other accounts' lines.
    inquiry->option(1)->Value(1);
    inquiry->option(1)->Change.raise();
    inquiry->date(0)->MyDate(from.toString(u"yyyy/MM/dd"_qs));
    inquiry->date(1)->MyDate(to.toString(u"yyyy/MM/dd"_qs));
    inquiry->field(1)->setFocus();
    settle();
    QTest::keyClicks(QApplication::focusWidget(), QString::number(order));
    settle();
    ProgressWatch watch;
    qApp->installEventFilter(&watch);
    watch.clock.start();
    InquiryRun run;
    run.ms = timedKey(Qt::Key_F1);
    qApp->removeEventFilter(&watch);
    frm仕訳帳* window = inquiry->ledger();
    if (!window) fail("inquiry", u"no ledger window"_qs);
    run.rows = window->business() && window->business()->rows() ? window->business()->rows()->count() : 0;
    if (!window->isVisible() || run.rows == 0) fail("inquiry", u"the ledger window shows no rows"_qs);
    run.bar = watch.bar;
    run.window = watch.window;
    run.windowPainted = watch.windowPainted;
    run.stillest = watch.stillest;
    run.inside = watch.inside;
    window->unload();
    inquiry->unload();
    dropClosedWindows();
    return run;
}

QString seen(const std::optional<double>& at) {
    return at ? QString::number(*at, 'f', 0) + u" ms"_qs : u"never"_qs;
}

// 事務用品費 given 4,200 of 消耗品費's debit lines, evenly spread over the file (the credit side's
// counter account with them): an account of a few thousand lines among slipgen's four busy ones.
void quietAccount(const QString& company) {
    const bench::Bare bare(company);
    bare.exec(
        "WITH a(from_id, to_id) AS (SELECT (SELECT 主科目ID FROM T_主科目 WHERE 主科目の順番 = 613), "
        "(SELECT 主科目ID FROM T_主科目 WHERE 主科目の順番 = 614)), "
        "numbered(id, n, total) AS (SELECT 明細ID, row_number() OVER (ORDER BY 明細ID), count(*) OVER () "
        "FROM T_仕訳伝票明細 WHERE 借方主科目ID = (SELECT from_id FROM a)) "
        "UPDATE T_仕訳伝票明細 SET 借方主科目ID = (SELECT to_id FROM a), 貸方の相手主科目ID = CASE WHEN "
        "貸方の相手主科目ID = (SELECT from_id FROM a) THEN (SELECT to_id FROM a) ELSE 貸方の相手主科目ID END "
        "WHERE 明細ID IN (SELECT id FROM numbered WHERE n * 4200 % total < 4200)");
    bare.foldLog();
}

// A ledger's runs under `tag`: the account, its lines shown and the ledger's rows, the runs'
// minimum, median, 95th percentile and maximum, the ledger's first day and the account's lines.
void printRuns(const char* tag, int order, long long lines, int rows, const std::vector<double>& ms,
               const QDate& from, long long accountLines) {
    std::printf("@%s %d %lld %d %.1f %.1f %.1f %s %lld %.1f %zu\n", tag, order, lines, rows,
                *std::min_element(ms.begin(), ms.end()), percentile(ms, 0.5),
                *std::max_element(ms.begin(), ms.end()), qPrintable(from.toString(Qt::ISODate)), accountLines,
                percentile(ms, 0.95), ms.size());
    std::fflush(stdout);
}

// Runs of the ledger from the day of the account's 4,000th latest line, printed under `tag`.
void inquiries4000(const QString& company, const AccountLines& account, const char* tag, int runs) {
    const LedgerSpan near = span4000(company, account.order);
    std::vector<double> ms;
    int rows = 0;
    for (int i = 0; i < runs; ++i) {
        const InquiryRun run = inquiryLedger(near.order, near.from);
        ms.push_back(run.ms);
        rows = run.rows;
    }
    printRuns(tag, near.order, near.lines, rows, ms, near.from, account.lines);
}

// 仮払消費税's ledger over the year's last month: its rows are the input tax of the month's taxed
// lines (about 3,800 at 100,000 lines), copied after the account's own lines.
void inquiriesTax(const QString& company, int runs) {
    const bench::Bare bare(company);
    sqlite3_stmt* q = bare.prepare(u"SELECT 主科目の順番 FROM T_主科目 WHERE 主科目名 = '仮払消費税'"_qs);
    const int order = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : -1;
    sqlite3_finalize(q);
    if (order < 0) fail("inquiry", u"no account 仮払消費税"_qs);
    const QDate from = kYearEnd.addDays(1).addMonths(-1);
    std::vector<double> ms;
    int rows = 0;
    for (int i = 0; i < runs; ++i) {
        const InquiryRun run = inquiryLedger(order, from);
        ms.push_back(run.ms);
        rows = run.rows;
    }
    printRuns("inquiryTax", order, rows, rows, ms, from, rows);
}

// The 4,000-line account (the one nearest 4,000 lines among those with at least as many), the next
// busier one over as many of its lines, and the busiest account's year.
void inquiries(const QString& company, const std::vector<AccountLines>& accounts, int runs) {
    const auto near =
        std::find_if(accounts.begin(), accounts.end(), [](const auto& a) { return a.lines >= 4000; });
    if (near == accounts.end() || near + 1 == accounts.end()) fail("inquiry", u"no 4,000-line account"_qs);
    inquiries4000(company, *near, "inquiry4000", runs);
    inquiries4000(company, *(near + 1), "inquiryStretch", runs);
    inquiriesTax(company, runs);
    const AccountLines& busiest = accounts.back();
    const InquiryRun run = inquiryLedger(busiest.order, QDate(2019, 4, 1));
    std::printf("@inquiryBusiest %d %lld %d %.1f %s %s %s %.0f %s\n", busiest.order, busiest.lines, run.rows,
                run.ms, qPrintable(seen(run.bar).replace(u' ', u'_')),
                qPrintable(seen(run.window).replace(u' ', u'_')),
                qPrintable(seen(run.windowPainted).replace(u' ', u'_')), run.stillest,
                run.inside ? "inside" : "outside");
    std::fflush(stdout);
}

// ---- One company file, measured ------------------------------------------------------------------------

// The runs of each ledger inquiry (--inquiry-runs).
int gInquiryRuns = 5;

// The company file at `source`, written there when missing, copied to `company`.
void companyCopy(const QString& source, const QString& company, int lines) {
    if (!QFileInfo::exists(source)) {
        SlipGenOptions options;
        options.lines = lines;
        QElapsedTimer made;
        made.start();
        generateSlips(source, options);
        jet::closeUnusedFiles();
        std::printf("# %d lines written in %.0f s\n", lines, msSince(made) / 1000);
    }
    if (!QFile::copy(source, company)) fail("copy", source);
}

// What a run measures: everything, or one part alone.
enum class Only { Nothing, Opening, Inquiry, Presses, Register };

// The slip window's presses on the company (the opening alone for Only::Opening).
void slipPresses(int32_t edited, int presses, Only only) {
    std::vector<double> opening, stepping, saving, walking;
    frm仕訳伝票* screen = slipOpenings(presses, opening);
    emitPresses("open", opening);
    if (only == Only::Opening) {
        screen->unload();
        dropClosedWindows();
        return;
    }
    slipSteps(*screen, presses, stepping);
    emitPresses("F2", stepping);
    toSlip(*screen, edited);
    slipSaves(*screen, presses, saving);
    emitPresses("F6", saving);
    lineWalk(*screen, presses, walking, qEnvironmentVariableIsSet("FELT_TRACE"));
    emitPresses("Enter", walking);
    screen->unload();
    dropClosedWindows();
}

// The slip window's and the ledger-entry screen's presses on the company (the slip window's
// opening alone for Only::Opening, 登録 alone for Only::Register).
void measurePresses(const QString& company, const std::vector<AccountLines>& accounts, int32_t edited,
                    int presses, Only only) {
    if (only != Only::Register) slipPresses(edited, presses, only);
    if (only == Only::Opening) return;
    std::vector<double> registering;
    // The least busy account but 500, the counter account of the rows added: a row may not have the
    // ledger's own account on its other side.
    const auto entered =
        std::find_if(accounts.begin(), accounts.end(), [](const auto& a) { return a.order != 500; });
    if (entered == accounts.end()) fail("登録", u"no account for the ledger"_qs);
    const LedgerSpan span = span4000(company, entered->order);
    std::printf("# 登録 on account %d (%lld lines in the year), its ledger of %s to %s (%lld lines)\n",
                span.order, entered->lines, qPrintable(span.from.toString(Qt::ISODate)),
                qPrintable(kYearEnd.toString(Qt::ISODate)), span.lines);
    ledgerEntries(company, span, presses, registering);
    emitPresses("登録", registering);
}

int measureFile(int lines, const QString& source, int presses, Only only) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    forms::setMessageBoxService(std::make_shared<bench::NoMessages>());
    installProxyFormBinding();
    registerBelmoroRows();
    forms::setUpPainting();
    QTemporaryDir dir;
    qputenv("ORVANTA_HOME", dir.path().toUtf8());  // the windows' text files
    const QString company = QDir(dir.path()).filePath(u"slipgen.mdb"_qs);
    companyCopy(source, company, lines);
    const int32_t edited = fiveLineSlip(company);
    const std::vector<AccountLines> accounts = accountsByLines(company);
    bench::openLocal(QDir(dir.path()).filePath(u"local.mdb"_qs));
    bench::useCompany(company);
    g入力期間開始日 = g会社.会計期間開始日;
    g入力期間終了日 = g会社.会計期間終了日;
    // No caret blinks: a screen left alone does not change.
    QApplication::setCursorFlashTime(0);
    std::unique_ptr<ScreenProbe> probe;
    try {
        probe = std::make_unique<ScreenProbe>();
    } catch (const std::runtime_error& e) {
        fail("screen", QString::fromUtf8(e.what()));
    }
    gProbe = probe.get();
    MDIMain_Kaimo frame;
    gFrame = &frame;
    frame.show();
    // The main menu lies under every screen, as in the program after its login: a screen that
    // closes uncovers it.
    auto* menu = new frmMain;
    menu->setDestroyOnUnload(true);
    menu->showForm();
    menu->決算期();
    menu->会計期間();
    frameFocused();

    if (only != Only::Inquiry) measurePresses(company, accounts, edited, presses, only);
    if (only == Only::Nothing || only == Only::Inquiry) {
        quietAccount(company);
        inquiries(company, accountsByLines(company), gInquiryRuns);
    }

    gRstForm位置.reset();
    gRstFormControl値.reset();
    gLocalConnection->close();
    gFrame = nullptr;
    gProbe = nullptr;
    return 0;
}

// ---- The table ----------------------------------------------------------------------------------------

struct Presses {
    double p50 = 0, p95 = 0, p99 = 0;
    int count = 0;
};

Presses summary(const std::vector<double>& ms) {
    return {percentile(ms, 0.50), percentile(ms, 0.95), percentile(ms, 0.99), int(ms.size())};
}

struct FileResult {
    int lines = 0;
    std::map<QString, std::vector<double>> presses;  // every round's
    QStringList inquiry4000, inquiryStretch, inquiryTax, inquiryBusiest;
};

// One round on a file: its presses are added to the earlier rounds'.
void runFile(const QString& program, const QDir& files, int presses, Only only, FileResult& result) {
    const int lines = result.lines;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString source = files.filePath(u"slipgen-%1.mdb"_qs.arg(lines));
    QStringList arguments = {u"--file"_qs, QString::number(lines), u"--source"_qs,
                             source,       u"--presses"_qs,        QString::number(presses)};
    arguments << u"--inquiry-runs"_qs << QString::number(gInquiryRuns);
    if (only == Only::Inquiry) arguments << u"--inquiry-only"_qs;
    if (only == Only::Opening) arguments << u"--open-only"_qs;
    if (only == Only::Presses) arguments << u"--presses-only"_qs;
    if (only == Only::Register) arguments << u"--register-only"_qs;
    child.start(program, arguments);
    if (!child.waitForStarted()) fail("run", program);
    while (child.state() != QProcess::NotRunning || child.canReadLine()) {
        if (!child.canReadLine() && !child.waitForReadyRead(-1) && child.state() == QProcess::NotRunning &&
            !child.canReadLine())
            break;
        while (child.canReadLine()) {
            const QString line = QString::fromUtf8(child.readLine()).trimmed();
            const QStringList f = line.split(u' ');
            if (f.value(0) == u"@press" && f.size() > 2) {
                std::vector<double>& pooled = result.presses[f[1]];
                for (const QString& ms : f.mid(2)) pooled.push_back(ms.toDouble());
            } else if (f.value(0) == u"@inquiry4000")
                result.inquiry4000 = f.mid(1);
            else if (f.value(0) == u"@inquiryStretch")
                result.inquiryStretch = f.mid(1);
            else if (f.value(0) == u"@inquiryTax")
                result.inquiryTax = f.mid(1);
            else if (f.value(0) == u"@inquiryBusiest")
                result.inquiryBusiest = f.mid(1);
            else
                std::printf("%8d %s\n", lines, qPrintable(line));
            std::fflush(stdout);
        }
    }
    child.waitForFinished(-1);
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        fail("run", u"the run on %1 lines failed"_qs.arg(lines));
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

void printPresses(const std::vector<FileResult>& files) {
    const FileResult& base = files.front();
    std::printf(
        "\nkey press to repainted screen, ms (p95 <= 16, p99 <= 50, larger files within 1.5x of %d lines)\n",
        base.lines);
    std::printf("%-8s", "command");
    for (const FileResult& f : files) std::printf(" | %7d: %7s %7s %7s", f.lines, "p50", "p95", "p99");
    std::printf(" | p95<=16 p99<=50 ratio p50/p95/p99\n");
    for (const char* name : {"open", "F2", "F6", "Enter", "登録"}) {
        const QString command = QString::fromUtf8(name);
        if (!base.presses.contains(command)) continue;
        // Padded by the columns the name takes on a terminal (two for each kanji).
        std::printf("%s%*s", name, int(8 - command.size() * (command.at(0).unicode() > 0x7f ? 2 : 1)), "");
        bool p95 = true, p99 = true, ratio = true;
        for (const FileResult& f : files) {
            const Presses p = summary(f.presses.at(command));
            std::printf(" | %7d: %7.2f %7.2f %7.2f", p.count, p.p50, p.p95, p.p99);
            p95 = p95 && p.p95 <= 16;
            p99 = p99 && p.p99 <= 50;
        }
        const Presses b = summary(base.presses.at(command));
        QStringList ratios;
        for (size_t i = 1; i < files.size(); ++i) {
            const Presses p = summary(files[i].presses.at(command));
            ratios << u"%1/%2/%3"_qs.arg(p.p50 / b.p50, 0, 'f', 2)
                          .arg(p.p95 / b.p95, 0, 'f', 2)
                          .arg(p.p99 / b.p99, 0, 'f', 2);
            ratio = ratio && p.p50 <= 1.5 * b.p50 && p.p95 <= 1.5 * b.p95 && p.p99 <= 1.5 * b.p99;
        }
        std::printf(" | %-7s %-7s %s %s\n", verdict(p95), verdict(p99), qPrintable(ratios.join(u' ')),
                    files.size() > 1 ? verdict(ratio) : "");
    }
}

void printInquiries(const std::vector<FileResult>& files) {
    std::printf("\nledger inquiry 帳面 (F1) to the first rows on screen\n");
    for (const FileResult& f : files) {
        const QStringList& a = f.inquiry4000;
        const QStringList& s = f.inquiryStretch;
        const QStringList& t = f.inquiryTax;
        const QStringList& b = f.inquiryBusiest;
        if (a.size() < 10 || s.size() < 10 || t.size() < 10 || b.size() < 9)
            fail("inquiry", u"no result for %1 lines"_qs.arg(f.lines));
        for (const QStringList* r : {&a, &s}) {
            const QStringList& c = *r;
            std::printf(
                "%8d lines: account %s (%s lines) from %s (%s lines, %s rows): %s runs min %s / median %s / "
                "p95 %s / max %s ms (%s <= 200): %s\n",
                f.lines, qPrintable(c[0]), qPrintable(c[7]), qPrintable(c[6]), qPrintable(c[1]),
                qPrintable(c[2]), qPrintable(c[9]), qPrintable(c[3]), qPrintable(c[4]), qPrintable(c[8]),
                qPrintable(c[5]), r == &a ? "target" : "beside it, against", verdict(c[5].toDouble() <= 200));
        }
        std::printf(
            "%8d lines: tax account %s from %s, tax-exclusive (%s rows): %s runs min %s / median %s / p95 %s "
            "/ max %s ms\n",
            f.lines, qPrintable(t[0]), qPrintable(t[6]), qPrintable(t[2]), qPrintable(t[9]), qPrintable(t[3]),
            qPrintable(t[4]), qPrintable(t[8]), qPrintable(t[5]));
        const double ms = b[3].toDouble();
        const bool shown = b[4] != u"never" || b[5] != u"never";
        std::printf(
            "%8d lines: busiest account %s (%s lines, %s rows): %.0f ms; progress bar stepped at %s, "
            "window データ読込中 at %s: %s\n",
            f.lines, qPrintable(b[0]), qPrintable(b[1]), qPrintable(b[2]), ms,
            qPrintable(QString(b[4]).replace(u'_', u' ')), qPrintable(QString(b[5]).replace(u'_', u' ')),
            ms <= 1000 ? "run within 1 s" : verdict(shown));
        std::printf(
            "%8d lines: window データ読込中 first painted %s after it showed (<= 100 ms), %s the workspace; "
            "longest stretch shown without a paint %s ms (<= 1000): %s\n",
            f.lines, qPrintable(QString(b[6]).replace(u'_', u' ')), qPrintable(b[8]), qPrintable(b[7]),
            verdict(b[6] != u"never" && b[6].chopped(3).toDouble() <= 100 && b[8] == u"inside" &&
                    b[7].toDouble() <= 1000));
    }
}

void printTable(const std::vector<FileResult>& files) {
    const FileResult& base = files.front();
    if (!base.presses.empty()) printPresses(files);
    if (!base.inquiry4000.isEmpty()) printInquiries(files);
}

}  // namespace

int main(int argc, char** argv) {
    // The measuring processes show their windows on the X display this one starts; this one shows
    // none.
    const bool measuring =
        std::any_of(argv + 1, argv + argc, [](const char* a) { return !std::strcmp(a, "--file"); });
    if (!measuring) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    EventCounter events;
    gEvents = &events;
    app.installEventFilter(&events);
    const QStringList args = app.arguments().mid(1);
    int presses = 300;
    int rounds = 3;
    Only only = Only::Nothing;
    std::optional<int> file;
    QString source, kept;
    std::optional<int> displayNumber;
    std::vector<int> sizes;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--presses" && i + 1 < args.size())
            presses = args[++i].toInt();
        else if (args[i] == u"--file" && i + 1 < args.size())
            file = args[++i].toInt();
        else if (args[i] == u"--source" && i + 1 < args.size())
            source = args[++i];
        else if (args[i] == u"--inquiry-only")
            only = Only::Inquiry;
        else if (args[i] == u"--open-only")
            only = Only::Opening;
        else if (args[i] == u"--presses-only")
            only = Only::Presses;
        else if (args[i] == u"--register-only")
            only = Only::Register;
        else if (args[i] == u"--rounds" && i + 1 < args.size())
            rounds = std::max(args[++i].toInt(), 1);
        else if (args[i] == u"--files" && i + 1 < args.size())
            kept = args[++i];
        else if (args[i] == u"--inquiry-runs" && i + 1 < args.size())
            gInquiryRuns = std::max(args[++i].toInt(), 1);
        else if (args[i] == u"--display" && i + 1 < args.size())
            displayNumber = args[++i].toInt();
        else
            sizes.push_back(args[i].toInt());
    }
    if (file) return measureFile(*file, source, presses, only);
    if (sizes.empty()) sizes = {100000, 1000000};
    QTemporaryDir scratch;
    QString failure;
    // Static: a failed run ends by exit(), which stops the X server and window manager only so.
    static const std::unique_ptr<TestDisplay> display =
        TestDisplay::openX11(scratch.path(), failure, displayNumber);
    if (!display) fail("display", failure);
    const QDir folder(kept.isEmpty() ? scratch.path() : kept);
    if (!folder.exists()) fail("files", folder.path());
    std::vector<FileResult> files;
    for (const int lines : sizes) files.push_back(FileResult{lines, {}, {}, {}, {}, {}});
    // The ledger inquiry, long and read from a cold process, is measured in the first round alone.
    const int turns = only == Only::Inquiry ? 1 : rounds;
    for (int round = 0; round < turns; ++round) {
        const Only part = round > 0 && only == Only::Nothing ? Only::Presses : only;
        for (FileResult& file : files) runFile(app.applicationFilePath(), folder, presses, part, file);
    }
    printTable(files);
    return 0;
}
