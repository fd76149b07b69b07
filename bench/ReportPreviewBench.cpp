// The printed reports' previews on two company files slipgen made (say 100,000 and 1,000,000 lines),
// side by side in one run. For each report: the time from the screen's プレビュー until the preview
// window shows its first page and until the whole preview is laid out, the span's peak resident size
// (VmHWM, set back before each span), the resident size once the preview and its screen are closed
// (beside the size before the span), and whether the progress and cancel window was shown. The
// 1M/100k ratio of the whole preview should stay within 12 (linear growth with some slack).
//   journal     仕訳帳印刷, the month of the most lines, プレビュー
//   slipsearch  the journal list's print of a slip search of that month (the search run before)
//   ledger      帳面印刷 of the account of the most lines over the year, プレビュー (its engine run
//               included)
//   report_preview_bench <small company> <large company>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <vector>

#include "Proxy/display/DisplayFormBinding.h"
#include "bench/ProgramCompany.h"
#include "client/context/ui/LayoutProgressWindow.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/検索条件DataType.h"
#include "client/journal/Report仕訳日記帳.h"
#include "client/journal/Report仕訳検索.h"
#include "client/journal/frm仕訳帳印刷.h"
#include "client/reports/C科目コード欄.h"
#include "client/reports/frm帳面印刷.h"
#include "common/ui/frmキャンセル.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "rows/Belmoro.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/Painting.h"
#include "runtime/jet/Database.h"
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

struct Figures {
    double firstMs = 0;
    double wholeMs = 0;
    double peakMb = 0;
    double beforeMb = 0;
    double afterMb = 0;
    int pages = 0;
    bool progress = false;
    report::Report* report = nullptr;  // the report shown, while its preview is open
};

// The span of one preview: `open` shows it and answers its window; then the window is closed.
Figures measure(const std::function<report::PreviewWindow*(Figures&)>& open,
                const std::function<void()>& closeScreen) {
    Figures f;
    dropClosedWindows();
    f.beforeMb = statusMb("VmRSS");
    resetPeak();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { f.progress |= progressShown(); });
    watch.start(100);
    QElapsedTimer clock;
    clock.start();
    report::PreviewWindow* window = open(f);
    watch.stop();
    QApplication::processEvents();
    f.wholeMs = msSince(clock);
    if (f.firstMs == 0) f.firstMs = f.wholeMs;
    if (!window || !window->isVisible()) fail("preview", QStringLiteral("no preview window"));
    f.pages = window->pageCount();
    f.peakMb = statusMb("VmHWM");
    if (f.report) dumpPages(*f.report);
    window->window()->close();
    if (auto* sub = window->parentWidget()) sub->close();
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

Figures journal(const QString& path) {
    const QDate month = busiestMonth(path);
    const int button = month.year() * 12 + month.month() - (2019 * 12 + 4);  // slipgen's year: 2019/4-
    frm仕訳帳印刷* screen = nullptr;
    return measure(
        [&](Figures& figures) -> report::PreviewWindow* {
            screen = new frm仕訳帳印刷;
            screen->setDestroyOnUnload(true);
            screen->showForm();
            QApplication::processEvents();
            QTest::mouseClick(screen->monthButton(button), Qt::LeftButton);
            screen->sfプレビュー();
            figures.report = screen->report();
            return figures.report ? figures.report->previewWindow() : nullptr;
        },
        [&] { screen->unload(); });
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

// The slip search of the month of the most lines (the engine's run, before the span) printed from
// the journal list: the month's lines grouped by month and slip, laid out and shown.
Figures slipSearch(const QString& path) {
    const QDate month = busiestMonth(path);
    udt伝票検索条件 = {};
    udt伝票検索条件.出力種別 = 1;
    udt伝票検索条件.貸借選択 = 1;
    udt伝票検索条件.日付From = vb::Variant::date(QDate(month.year(), month.month(), 1));
    udt伝票検索条件.日付To = vb::Variant::date(QDate(month.year(), month.month(), month.daysInMonth()));
    CB伝票検索 engine;
    engine.条件データ(1);
    if (const QString r = engine.sfデータ作成(); !r.isEmpty()) fail("slip search", r);
    return measure(
        [](Figures& figures) -> report::PreviewWindow* {
            std::shared_ptr<ado::Recordset> rows;
            if (const QString r = Report仕訳検索::sf仕訳検索データ(rows); !r.isEmpty()) fail("print data", r);
            auto report = std::make_shared<Report仕訳検索>();
            // The list's own margins, as its printer settings give them (the layout is 9,195 wide).
            report->topMargin = report->bottomMargin = 567;
            report->leftMargin = report->rightMargin = 850;
            report->setDataSource(*rows);
            report->refresh();
            report->show();
            figures.report = report.get();
            return report->previewWindow();
        },
        [] {});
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
        [&](Figures&) -> report::PreviewWindow* {
            open帳面印刷();
            screen = gfrm帳面印刷();
            QApplication::processEvents();
            screen->accounts(0)->mainCode()->Text(QString::number(order));
            screen->clicked(frm帳面印刷::kプレビュー);
            return openPreview();
        },
        [&] { screen->unload(); });
}

struct Case {
    const char* name;
    Figures (*run)(const QString& path);
};

const Case kCases[] = {
    {"journal", journal},
    {"slipsearch", slipSearch},
    {"ledger", ledger},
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
    std::printf("%-10s %-6s %10s %10s %7s %9s %9s %9s %s\n", "report", "file", "first ms", "whole ms",
                "pages", "peak MB", "before MB", "after MB", "progress");
    for (const Case& c : kCases) {
        if (!only.isEmpty() && only != QLatin1String(c.name)) continue;
        Figures figures[2];
        for (int i = 0; i < 2; ++i) {
            openCompany(files[i]);
            figures[i] = c.run(files[i]);
            const Figures& f = figures[i];
            std::printf("%-10s %-6s %10.0f %10.0f %7d %9.0f %9.0f %9.0f %s\n", c.name,
                        i == 0 ? "small" : "large", f.firstMs, f.wholeMs, f.pages, f.peakMb, f.beforeMb,
                        f.afterMb, f.progress ? "yes" : "no");
            std::fflush(stdout);
        }
        std::printf("%-10s ratio large/small: whole %.1f (target <= 12)\n", c.name,
                    figures[1].wholeMs / figures[0].wholeMs);
    }
    gRstForm位置.reset();
    gRstFormControl値.reset();
    gLocalConnection->close();
    return 0;
}
