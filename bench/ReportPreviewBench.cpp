// The printed reports' previews on two company files slipgen made (say 100,000 and 1,000,000 lines),
// side by side in one run. For each report: the time of the screen's step before the preview where
// it has one (its run), the time from the screen's プレビュー until the preview window shows its
// first page and until the whole preview is laid out, the peak resident size of both (VmHWM, set
// back before them), the resident size before them, after the run, once the preview is closed and
// once its screen is closed as well, and when the progress and cancel window was first seen in the run and
// after プレビュー.
// The 1M/100k ratio of the whole preview should stay within 12 (linear growth with some slack).
//   journal     仕訳帳印刷, the month of the most lines, プレビュー
//   slipsearch  the journal list's print of a slip search of that month (the search run before)
//   ledger      帳面印刷 of the account of the most lines over the year, プレビュー (its engine run
//               included)
//   trial       試算表 of the year, company-wide: 表示 on the inquiry (the run, timed apart), then
//               the result window's プレビュー
//   statements  決算書 of the year, company-wide, tax included: 表示 (run and layout in one click)
//   transition  推移表 of every main account by month: 表示 on the transition inquiry (the run,
//               timed apart), then the table window's プレビュー
//   debitcredit 推移表貸借 of every main account: 貸借 on the same inquiry, then プレビュー
//   counter     相手科目集計表 of the account of the most lines: 表示 on the inquiry (timed apart),
//               then プレビュー
//   counter-compound  the same of the account of the most compound entries (諸口 sides), whose
//               run attributes the most groups
//   pay-sheet, pay-note, pay-stub, pay-letter, pay-receipt, pay-label, expense-sheet
//               the payables transaction screen's 印刷 of a payment (an expense) of as many lines
//               as the company file has lines / 10, each print choice in turn (the screen's
//               loading of the record timed apart)
//   report_preview_bench <small company> <large company> [report]

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "Proxy/display/DisplayFormBinding.h"
#include "bench/ProgramCompany.h"
#include "bench/payablesgen/PayablesGen.h"
#include "client/context/ui/LayoutProgressWindow.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/検索条件DataType.h"
#include "client/journal/Report仕訳日記帳.h"
#include "client/journal/frm仕訳帳.h"
#include "client/journal/frm仕訳帳印刷.h"
#include "client/payables/frm取引.h"
#include "client/reports/C科目コード欄.h"
#include "client/reports/frm帳面印刷.h"
#include "client/reports/frm試算表.h"
#include "client/reports/frm試算表問い合わせ.h"
#include "client/reports/inquiry/Report相手科目集計表.h"
#include "client/reports/inquiry/frm問い合わせ.h"
#include "client/reports/inquiry/frm相手科目集計表.h"
#include "client/reports/statements/ui/Report決算書.h"
#include "client/reports/statements/ui/frm決算書問い合わせ.h"
#include "client/reports/transition/frm推移表.h"
#include "client/shell/PayablesScreens.h"
#include "common/ui/frmキャンセル.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "rows/Belmoro.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/InputBox.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/Painting.h"
#include "runtime/jet/Database.h"
#include "runtime/report/LayoutProgress.h"
#include "runtime/report/PreviewWindow.h"
#include "runtime/report/Report.h"

namespace {

using bench::fail;
using bench::msSince;

double statusMb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) fail("status", status.fileName());
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble() / 1024;
    fail("status", QString::fromLatin1(key));
}

// Sets the peak resident size back to the size resident now.
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) fail("clear_refs", clear.fileName());
}

void dropClosedWindows() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Whether a progress and cancel window is on screen: looked for while the layout runs.
bool progressShown() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (dynamic_cast<frmキャンセル*>(widget) && widget->isVisible()) return true;
    return false;
}

// With REPORT_PAGES_DUMP set, every page laid out (each text with its box, each line and box) is
// written to that file, one run after another, for comparing the pages of two builds.
void dumpPages(report::Report& report) {
    const QByteArray path = qgetenv("REPORT_PAGES_DUMP");
    if (path.isEmpty()) return;
    QFile out(QString::fromLocal8Bit(path));
    if (!out.open(QIODevice::Append | QIODevice::Text)) fail("dump", out.fileName());
    QTextStream text(&out);
    const report::Document& document = report.document();
    int number = 0;
    for (const report::Page& page : document.pages) {
        text << "page " << ++number << '\n';
        for (const report::PageText& t : page.texts)
            text << t.rect.x() << ',' << t.rect.y() << ',' << t.rect.width() << ',' << t.rect.height() << ' '
                 << t.font.name << ' ' << t.font.size << ' ' << int(t.alignment) << ' ' << t.text << '\n';
        for (const report::PageLine& l : page.lines)
            text << "line " << l.from.x() << ',' << l.from.y() << ' ' << l.to.x() << ',' << l.to.y() << '\n';
        for (const report::PageBox& b : page.boxes)
            text << "box " << b.rect.x() << ',' << b.rect.y() << ',' << b.rect.width() << '\n';
    }
}

// The milliseconds of a screen's step, the events it posted run.
template <class Step>
double timed(Step&& step) {
    QElapsedTimer clock;
    clock.start();
    step();
    QApplication::processEvents();
    return msSince(clock);
}

// With REPORT_PDF_DIR set, every preview is also written to a PDF file of that folder, named by
// the report and the run (report-1.pdf for the first file, report-2.pdf for the second).
const char* gReport = "";  // the report measured now

void exportPages(report::Report& report, const char* name) {
    const QByteArray folder = qgetenv("REPORT_PDF_DIR");
    if (folder.isEmpty()) return;
    static std::map<QString, int> runs;
    const QString file = QString::fromLatin1(name);
    report.exportPdf(QDir(QString::fromLocal8Bit(folder))
                         .filePath(QStringLiteral("%1-%2.pdf").arg(file).arg(++runs[file])));
}

struct Figures {
    double runMs = 0;  // the screen's run before the preview, where it is a step of its own
    double firstMs = 0;
    double wholeMs = 0;
    double peakMb = 0;
    double beforeMb = 0;
    double loadedMb = 0;  // after the run
    double previewClosedMb = 0;
    double afterMb = 0;
    int pages = 0;
    bool progress = false;
    double progressAtMs = 0;  // when the progress window was first seen
    bool runProgress = false;
    double runProgressAtMs = 0;  // when the progress window was first seen in the run
};

// Watches for the progress window from now on, noting when it is first seen.
class ProgressWatch {
public:
    ProgressWatch(bool& seen, double& atMs) : seen_(seen), atMs_(atMs) {
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (seen_ || !progressShown()) return;
            seen_ = true;
            atMs_ = msSince(clock_);
        });
        timer_.start(50);
    }

private:
    bool& seen_;
    double& atMs_;
    QElapsedTimer clock_;
    QTimer timer_;
};

// One preview: `run`, when there is one, is the screen's step before it (its engine's run, timed
// apart); `open` shows the preview and answers its window; then the window is closed, and then the
// screen. The peak covers both steps; the size before is taken before the run.
Figures measure(const std::function<void()>& run, const std::function<report::PreviewWindow*()>& open,
                const std::function<void()>& closeScreen) {
    Figures f;
    dropClosedWindows();
    f.beforeMb = statusMb("VmRSS");
    resetPeak();
    if (run) {
        const ProgressWatch watch(f.runProgress, f.runProgressAtMs);
        f.runMs = timed(run);
    }
    f.loadedMb = statusMb("VmRSS");
    QElapsedTimer clock;
    clock.start();
    report::PreviewWindow* window = nullptr;
    {
        const ProgressWatch watch(f.progress, f.progressAtMs);
        window = open();
    }
    QApplication::processEvents();
    f.wholeMs = msSince(clock);
    if (f.firstMs == 0) f.firstMs = f.wholeMs;
    if (!window || !window->isVisible()) fail("preview", QStringLiteral("no preview window"));
    f.pages = window->pageCount();
    f.peakMb = statusMb("VmHWM");
    if (window->report()) {
        dumpPages(*window->report());
        exportPages(*window->report(), gReport);
    }
    window->window()->close();
    if (auto* sub = window->parentWidget()) sub->close();
    dropClosedWindows();
    f.previewClosedMb = statusMb("VmRSS");
    closeScreen();
    dropClosedWindows();
    f.afterMb = statusMb("VmRSS");
    return f;
}

// The month of the file's year with the most live lines of live slips.
QDate busiestMonth(const QString& path) {
    bench::Bare bare(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(bare.db,
                       "SELECT substr(s.日付, 1, 7) FROM T_仕訳伝票 s JOIN T_仕訳伝票明細 l ON l.ID = s.ID "
                       "WHERE s.削除 = 2 AND l.削除 = 2 GROUP BY 1 ORDER BY count(*) DESC LIMIT 1",
                       -1, &q, nullptr);
    if (sqlite3_step(q) != SQLITE_ROW) fail("month", QString::fromUtf8(sqlite3_errmsg(bare.db)));
    const QString month = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
    sqlite3_finalize(q);
    return QDate::fromString(month + u"-15"_qs, u"yyyy-MM-dd"_qs);
}

// The preview window open now, wherever it was placed.
report::PreviewWindow* openPreview() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* preview = qobject_cast<report::PreviewWindow*>(widget); preview && preview->isVisible())
            return preview;
        if (auto* preview = widget->findChild<report::PreviewWindow*>(); preview && preview->isVisible())
            return preview;
    }
    return nullptr;
}

Figures journal(const QString& path) {
    const QDate month = busiestMonth(path);
    const int button = month.year() * 12 + month.month() - (2019 * 12 + 4);  // slipgen's year: 2019/4-
    frm仕訳帳印刷* screen = nullptr;
    return measure(
        {},
        [&]() -> report::PreviewWindow* {
            screen = new frm仕訳帳印刷;
            screen->setDestroyOnUnload(true);
            screen->showForm();
            QApplication::processEvents();
            QTest::mouseClick(screen->monthButton(button), Qt::LeftButton);
            screen->sfプレビュー();
            return openPreview();
        },
        [&] { screen->unload(); });
}

// The slip search of the month of the most lines (the engine's run and the journal list it opens
// on its result, before the span), printed from the list's プレビュー: the month's lines grouped by
// month and slip, laid out and shown.
Figures slipSearch(const QString& path) {
    const QDate month = busiestMonth(path);
    udt伝票検索条件 = {};
    udt伝票検索条件.出力種別 = 1;
    udt伝票検索条件.貸借選択 = 1;
    udt伝票検索条件.日付From = vb::Variant::date(QDate(month.year(), month.month(), 1));
    udt伝票検索条件.日付To = vb::Variant::date(QDate(month.year(), month.month(), month.daysInMonth()));
    std::unique_ptr<frm仕訳帳> list;
    return measure(
        [&] {
            CB伝票検索 engine;
            engine.条件データ(1);
            if (const QString r = engine.sfデータ作成(); !r.isEmpty()) fail("slip search", r);
            g仕訳帳呼出元 = 1;
            list = std::make_unique<frm仕訳帳>();
            list->set仕訳帳条件データ(1);
            list->showForm();
        },
        [&]() -> report::PreviewWindow* {
            QTest::keyClick(list->button(frm仕訳帳::kPreview), Qt::Key_Return);
            return openPreview();
        },
        [&] {
            list->unload();
            list.reset();
        });
}

// The main account with the most live lines of live slips.
int busiestAccount(const QString& path) {
    bench::Bare bare(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(
        bare.db,
        "SELECT a.主科目の順番 FROM T_主科目 a ORDER BY (SELECT count(*) FROM T_仕訳伝票明細 l "
        "WHERE l.削除 = 2 AND (l.借方主科目ID = a.主科目ID OR l.貸方主科目ID = a.主科目ID)) DESC "
        "LIMIT 1",
        -1, &q, nullptr);
    if (sqlite3_step(q) != SQLITE_ROW) fail("account", QString::fromUtf8(sqlite3_errmsg(bare.db)));
    const int order = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    return order;
}

// The ledger print screen's プレビュー for the busiest account over the year: the engine's run and
// the page layout of the account.
Figures ledger(const QString& path) {
    const int order = busiestAccount(path);
    g入力期間開始日 = g会社.会計期間開始日;
    g入力期間終了日 = g会社.会計期間終了日;
    frm帳面印刷* screen = nullptr;
    return measure(
        {},
        [&]() -> report::PreviewWindow* {
            open帳面印刷();
            screen = gfrm帳面印刷();
            QApplication::processEvents();
            screen->accounts(0)->mainCode()->Text(QString::number(order));
            screen->clicked(frm帳面印刷::kプレビュー);
            return openPreview();
        },
        [&] { screen->unload(); });
}

void yearAsInputPeriod() {
    g入力期間開始日 = g会社.会計期間開始日;
    g入力期間終了日 = g会社.会計期間終了日;
}

// 試算表: the inquiry's 表示 over the year company-wide (the run), then the result's プレビュー.
Figures trialBalance(const QString&) {
    yearAsInputPeriod();
    open試算表問い合わせ();
    frm試算表問い合わせ* inquiry = gfrm試算表問い合わせ();
    QApplication::processEvents();
    inquiry->option(4)->Value(1);
    frm試算表* result = nullptr;
    return measure(
        [&] {
            inquiry->clicked(frm試算表問い合わせ::k表示);
            result = inquiry->result();
            if (!result) fail("trial balance", QStringLiteral("no result window"));
        },
        [&]() -> report::PreviewWindow* {
            QTest::mouseClick(result->button(frm試算表::kプレビュー), Qt::LeftButton);
            return openPreview();
        },
        [&] {
            result->unload();
            inquiry->unload();
        });
}

// 決算書: 表示 runs the statements and shows their preview in one click.
Figures statements(const QString&) {
    auto* form = new frm決算書問い合わせ;
    form->showForm();
    QApplication::processEvents();
    form->option(4)->Value(2);
    form->option(1)->Value(2);
    return measure(
        {},
        [&]() -> report::PreviewWindow* {
            QTest::mouseClick(form->button(1), Qt::LeftButton);
            return openPreview();
        },
        [&] {
            form->unload();
            delete form;
        });
}

// The inquiry of two modes, shown, with the main accounts whose order passes the test chosen.
frm問い合わせ* openInquiry(const QString& mode, const std::function<bool(int order)>& choose) {
    yearAsInputPeriod();
    auto* inquiry = new frm問い合わせ;
    inquiry->キャプション(mode);
    inquiry->showForm();
    QApplication::processEvents();
    forms::ListBox* accounts = inquiry->list(0);
    int chosen = 0;
    for (int i = 0; i < accounts->count(); ++i) {
        const bool on = choose(accounts->itemData(i) % 10000);
        accounts->item(i)->setSelected(on);
        chosen += on;
    }
    if (chosen == 0) fail("inquiry", QStringLiteral("no account chosen"));
    return inquiry;
}

// 推移表 (or 推移表貸借) of every main account: the inquiry's run, then the table's プレビュー.
Figures transitionOf(bool debitCredit) {
    frm問い合わせ* inquiry = openInquiry(frm問い合わせ::k推移表, [](int) { return true; });
    frm推移表* table = nullptr;
    constexpr int kPreview = 5;
    return measure(
        [&] {
            QTest::mouseClick(inquiry->button(debitCredit ? 1 : 2), Qt::LeftButton);
            table = frm推移表::shared();
            if (!table->grid()->isVisible()) fail("transition", QStringLiteral("no table shown"));
        },
        [&]() -> report::PreviewWindow* {
            QTest::mouseClick(table->button(kPreview), Qt::LeftButton);
            return openPreview();
        },
        [&] {
            table->unload();
            inquiry->unload();
            delete inquiry;
        });
}

Figures transition(const QString&) { return transitionOf(false); }
Figures debitCredit(const QString&) { return transitionOf(true); }

// The account with the most sides without a counter account (compound entries, 諸口), whose counter
// run attributes the most groups.
int compoundAccount(const QString& path) {
    bench::Bare bare(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(
        bare.db,
        "SELECT a.主科目の順番 FROM T_主科目 a ORDER BY (SELECT count(*) FROM T_仕訳伝票明細 l "
        "WHERE l.削除 = 2 AND ((l.借方主科目ID = a.主科目ID AND NOT EXISTS (SELECT 1 FROM T_主科目 c WHERE "
        "c.主科目ID = l.借方の相手主科目ID)) OR (l.貸方主科目ID = a.主科目ID AND NOT EXISTS (SELECT 1 FROM "
        "T_主科目 c WHERE c.主科目ID = l.貸方の相手主科目ID)))) DESC LIMIT 1",
        -1, &q, nullptr);
    if (sqlite3_step(q) != SQLITE_ROW) fail("account", QString::fromUtf8(sqlite3_errmsg(bare.db)));
    const int order = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    return order;
}

// 相手科目集計表 of the account: 表示, then プレビュー.
Figures counterOf(int account) {
    frm問い合わせ* inquiry =
        openInquiry(frm問い合わせ::k相手科目, [account](int order) { return order == account; });
    frm相手科目集計表* result = nullptr;
    constexpr int kPreview = 5;
    return measure(
        [&] {
            QTest::mouseClick(inquiry->button(2), Qt::LeftButton);
            result = frm相手科目集計表::shared();
            if (!result->grid()->isVisible()) fail("counter", QStringLiteral("no result shown"));
        },
        [&]() -> report::PreviewWindow* {
            QTest::mouseClick(result->button(kPreview), Qt::LeftButton);
            return openPreview();
        },
        [&] {
            result->unload();
            inquiry->unload();
            delete inquiry;
        });
}

// Of the account of the most lines over the year, and of the account of the most compound entries.
Figures counter(const QString& path) { return counterOf(busiestAccount(path)); }
Figures counterCompound(const QString& path) { return counterOf(compoundAccount(path)); }

// The date prompts of the notes and the letter answered with the dates proposed.
class ProposedDates : public forms::InputBoxService {
public:
    QString show(const forms::InputBoxRequest& request) override { return request.defaultText; }
};

// The payables file of a company file: one expense and its payment of as many lines as the company
// has lines / 10, made once per run.
QString payablesOf(const QString& company) {
    static QTemporaryDir folder;
    static std::map<QString, QString> made;
    if (auto found = made.find(company); found != made.end()) return found->second;
    int lines = 0;
    {
        bench::Bare bare(company, SQLITE_OPEN_READONLY);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(bare.db, "SELECT count(*) FROM T_仕訳伝票明細", -1, &q, nullptr);
        if (sqlite3_step(q) == SQLITE_ROW) lines = sqlite3_column_int(q, 0);
        sqlite3_finalize(q);
    }
    const QString path = folder.filePath(QStringLiteral("payables-%1.mdb").arg(made.size()));
    generatePayables(path, PayablesSize{1200, 4, 1, std::max(lines / 10, 1), 0}, 11);
    return made[company] = path;
}

// The transaction screen of the mode as the main menu opens it, showing the payables file's one
// record (the opening timed apart), then its 印刷 with the print choice (1 to 5; 0 in the expense
// mode) and 耳印刷 (1 on, 2 off).
Figures payables(const QString& company, const QString& mode, int choice, int16_t stub) {
    g取引先MDBPath = payablesOf(company);
    const auto previous = forms::setInputBoxService(std::make_shared<ProposedDates>());
    QPointer<frm取引> screen;
    Figures figures = measure(
        [&] {
            openTransactionScreen(mode, 1, true);
            QApplication::processEvents();
            for (QWidget* widget : QApplication::allWidgets())
                if (auto* found = dynamic_cast<frm取引*>(widget); found && found->isVisible()) screen = found;
            if (!screen || screen->Form状態() != 1) fail("payables", QStringLiteral("no record shown"));
            if (choice > 0) screen->printChoice()->setCurrentIndex(choice - 1);
            screen->check(1)->Value(stub);
        },
        [&]() -> report::PreviewWindow* {
            QTest::mouseClick(screen->toolbarButton(3), Qt::LeftButton, {}, QPoint(5, 5));
            return openPreview();
        },
        [&] {
            screen->setForm状態(1);
            screen->unload();
        });
    forms::setInputBoxService(previous);
    return figures;
}

Figures paySheet(const QString& path) { return payables(path, QStringLiteral("支払"), 1, 2); }
Figures payNote(const QString& path) { return payables(path, QStringLiteral("支払"), 2, 2); }
Figures payStub(const QString& path) { return payables(path, QStringLiteral("支払"), 2, 1); }
Figures payLetter(const QString& path) { return payables(path, QStringLiteral("支払"), 3, 2); }
Figures payReceipt(const QString& path) { return payables(path, QStringLiteral("支払"), 4, 2); }
Figures payLabel(const QString& path) { return payables(path, QStringLiteral("支払"), 5, 2); }
Figures expenseSheet(const QString& path) { return payables(path, QStringLiteral("費用"), 0, 2); }

QString seenAt(bool seen, double atMs) { return seen ? QString::number(qRound(atMs)) : u"none"_qs; }

struct Case {
    const char* name;
    Figures (*run)(const QString& path);
};

const Case kCases[] = {
    {"journal", journal},
    {"slipsearch", slipSearch},
    {"ledger", ledger},
    {"trial", trialBalance},
    {"statements", statements},
    {"transition", transition},
    {"debitcredit", debitCredit},
    {"counter", counter},
    {"pay-sheet", paySheet},
    {"pay-note", payNote},
    {"pay-stub", payStub},
    {"pay-letter", payLetter},
    {"pay-receipt", payReceipt},
    {"pay-label", payLabel},
    {"expense-sheet", expenseSheet},
    {"counter-compound", counterCompound},
};

void openCompany(const QString& path) {
    jet::closeUnusedFiles();
    bench::useCompany(path);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 3) {
        std::fprintf(stderr, "usage: report_preview_bench <small company> <large company> [report]\n");
        return 2;
    }
    QApplication app(argc, argv);
    forms::setUpPainting();
    forms::setMessageBoxService(std::make_shared<bench::NoMessages>());
    installProxyFormBinding();
    registerBelmoroRows();
    installLayoutProgress();
    QTemporaryDir dir;
    qputenv("ORVANTA_HOME", dir.path().toUtf8());
    bench::openLocal(QDir(dir.path()).filePath(u"local.mdb"_qs));
    const QString files[2] = {QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])};
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    std::printf("%-13s %-6s %8s %9s %9s %7s %8s %9s %9s %10s %9s %s\n", "report", "file", "run ms",
                "first ms", "whole ms", "pages", "peak MB", "before MB", "run MB", "preview MB", "after MB",
                "progress at ms (run, preview)");
    for (const Case& c : kCases) {
        if (!only.isEmpty() && only != QLatin1String(c.name)) continue;
        Figures figures[2];
        for (int i = 0; i < 2; ++i) {
            openCompany(files[i]);
            gReport = c.name;
            figures[i] = c.run(files[i]);
            const Figures& f = figures[i];
            std::printf("%-13s %-6s %8.0f %9.0f %9.0f %7d %8.0f %9.0f %9.0f %10.0f %9.0f %s\n", c.name,
                        i == 0 ? "small" : "large", f.runMs, f.firstMs, f.wholeMs, f.pages, f.peakMb,
                        f.beforeMb, f.loadedMb, f.previewClosedMb, f.afterMb,
                        qPrintable(seenAt(f.runProgress, f.runProgressAtMs) + u", "_qs +
                                   seenAt(f.progress, f.progressAtMs)));
            std::fflush(stdout);
        }
        std::printf("%-13s ratio large/small: whole %.1f, run and whole %.1f (target <= 12)\n", c.name,
                    figures[1].wholeMs / figures[0].wholeMs,
                    (figures[1].runMs + figures[1].wholeMs) / (figures[0].runMs + figures[0].wholeMs));
    }
    gRstForm位置.reset();
    gRstFormControl値.reset();
    gLocalConnection->close();
    return 0;
}
