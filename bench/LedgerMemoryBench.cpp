// The peak memory of the ledger of the account with the most lines (or of the account given), on a
// company file slipgen made (1,000,000 lines: about 970,000 ledger rows), in one of two spans:
//   engine    the kind-3 run of the year for the account, as the inquiry's 帳面 runs it
//   inquiry   帳面 on the ledger inquiry, the account typed in, until the ledger window shows its
//             first rows (the engine's run included)
//   print     印刷 on the ledger print screen for the account and the year (the engine's run and the
//             page layout included), each account's pages written as a PDF file through the
//             screen's print job; besides the span's peak it prints the peak up to the end of the
//             engine's run and the peak from there on (the pages and their output)
//   preview   プレビュー on the ledger print screen for the account and the year, until the preview
//             window shows the account's first page; besides the span's peak it prints the peak from
//             the end of the engine's run on and the page count
// It prints the span's time and the process's peak resident size (VmHWM); one span per process, so
// that each peak is the span's own.                                           target < 150 MB
//   ledger_memory_bench <company file> engine|inquiry|print|preview [account]

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

#include "Proxy/display/DisplayFormBinding.h"
#include "bench/ProgramCompany.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/Mプリンタ.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/検索条件DataType.h"
#include "client/journal/CB仕訳帳.h"
#include "client/journal/frm仕訳帳.h"
#include "client/reports/C科目コード欄.h"
#include "client/reports/frm帳面印刷.h"
#include "client/reports/frm帳面問い合わせ.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "rows/Belmoro.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/Painting.h"
#include "runtime/forms/TextBox.h"
#include "runtime/jet/Database.h"
#include "runtime/repeater/Records.h"
#include "runtime/report/PreviewWindow.h"
#include "runtime/report/Report.h"
#include "runtime/vb/Convert.h"

namespace {

[[noreturn]] void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "ledger_memory_bench: %s: %s\n", what, qPrintable(text));
    std::exit(1);
}

// The process's peak resident size in MB.
double peakMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) fail("status", status.fileName());
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    fail("status", QStringLiteral("no VmHWM"));
}

// Sets the peak resident size back to the size resident now.
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) fail("clear_refs", clear.fileName());
}

// The main account with the most live lines of live slips, and their number.
std::pair<int, int> busiestAccount(const QString& path) {
    jet::Database db = jet::Database::open(path);
    jet::Query q = db.queryNative(QStringLiteral(
        "SELECT a.主科目の順番, (SELECT count(*) FROM T_仕訳伝票明細 l WHERE l.削除 = 2 AND l.借方主科目ID = "
        "a.主科目ID) + (SELECT count(*) FROM T_仕訳伝票明細 l WHERE l.削除 = 2 AND l.貸方主科目ID = "
        "a.主科目ID) AS n FROM T_主科目 a ORDER BY n DESC LIMIT 1;"));
    if (!q.next()) fail("account", path);
    return {vb::CLng(q.value(0)), vb::CLng(q.value(1))};
}

double engine(int order) {
    udt帳面条件 = {};
    udt帳面条件.出力種別 = 3;
    udt帳面条件.日付From = g会社.会計期間開始日;
    udt帳面条件.日付To = g会社.会計期間終了日;
    udt帳面条件.貸借選択 = 1;
    udt帳面条件.税抜税込 = 2;
    udt帳面条件.部門リスト.assign(1, vb::Variant());
    udt帳面条件.主科目From = udt帳面条件.主科目To = vb::Variant(order);
    QElapsedTimer clock;
    clock.start();
    CB伝票検索 engine;
    engine.条件データ(2);
    engine.帳面表示条件 = 3;
    if (const QString r = engine.sfデータ作成(); !r.isEmpty()) fail("ledger", r);
    return double(clock.elapsed());
}

double inquiry(int order, int& shown) {
    open帳面問い合わせ();
    frm帳面問い合わせ* form = gfrm帳面問い合わせ();
    QApplication::processEvents();
    form->activateWindow();
    form->field(1)->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), QString::number(order));
    QApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(form->button(frm帳面問い合わせ::k帳面), Qt::LeftButton);
    frm仕訳帳* window = form->ledger();
    if (!window) fail("inquiry", QStringLiteral("no ledger window"));
    QApplication::processEvents();
    const double ms = double(clock.elapsed());
    shown = window->business() && window->business()->rows() ? window->business()->rows()->count() : 0;
    if (!window->isVisible() || shown == 0)
        fail("inquiry", QStringLiteral("the ledger window shows no rows"));
    std::printf("peak resident with the window open: %.0f MB\n", peakMb());
    window->unload();
    form->unload();
    QApplication::processEvents();
    return ms;
}

// The print span's peak up to the end of the engine's run (the peak is reset there), and the size
// resident then.
double gEnginePeak = 0;
double gEngineResident = 0;

// The ledger print screen for the account and the year, printing as the bench's PDF printer.
frm帳面印刷* printScreen(int order) {
    プリンタ設定DataType printer;
    printer.プリンタ名 = QStringLiteral("PDF");
    printer.サイズ = 9;
    printer.印刷の向き = 1;
    if (const QString r = sfSetFrontEndプリンタ設定(QStringLiteral("帳面印刷"), printer); !r.isEmpty())
        fail("printer", r);
    // The period the program's input screens start from: the year.
    g入力期間開始日 = g会社.会計期間開始日;
    g入力期間終了日 = g会社.会計期間終了日;
    open帳面印刷();
    frm帳面印刷* screen = gfrm帳面印刷();
    QApplication::processEvents();
    screen->accounts(0)->mainCode()->Text(QString::number(order));
    // The engine's run ends where the page layout takes the bar past 10 of its 11 steps.
    QObject::connect(screen->progressBar(), &QProgressBar::valueChanged, [](int value) {
        if (value < 10 || gEnginePeak > 0) return;
        gEnginePeak = peakMb();
        resetPeak();
        gEngineResident = peakMb();
    });
    return screen;
}

double print(int order, const QString& folder) {
    frm帳面印刷* screen = printScreen(order);
    int jobs = 0;
    qint64 bytes = 0;
    screen->setPrintJob([&](report::Report& report, const QString&) {
        const QString path = QDir(folder).filePath(QStringLiteral("job%1.pdf").arg(++jobs));
        report.exportPdf(path);
        bytes += QFileInfo(path).size();
        QFile::remove(path);
        return QString();
    });
    QElapsedTimer clock;
    clock.start();
    screen->clicked(frm帳面印刷::k印刷);
    const double ms = double(clock.elapsed());
    if (jobs == 0) fail("print", QStringLiteral("no print job"));
    std::printf(
        "%d print job(s), %.1f MB of PDF; peak resident through the engine %.0f MB (%.0f MB resident at "
        "its end), from the pages on %.0f MB\n",
        jobs, double(bytes) / 1e6, gEnginePeak, gEngineResident, peakMb());
    screen->unload();
    QApplication::processEvents();
    return ms;
}

double preview(int order) {
    frm帳面印刷* screen = printScreen(order);
    QElapsedTimer clock;
    clock.start();
    screen->clicked(frm帳面印刷::kプレビュー);
    QApplication::processEvents();
    const double ms = double(clock.elapsed());
    const auto previews = QApplication::topLevelWidgets();
    report::PreviewWindow* shown = nullptr;
    for (QWidget* w : previews)
        if (!shown) shown = w->findChild<report::PreviewWindow*>();
    for (QWidget* w : previews)
        if (!shown) shown = qobject_cast<report::PreviewWindow*>(w);
    if (!shown || shown->pageCount() == 0) fail("preview", QStringLiteral("no preview"));
    std::printf(
        "%d page(s) previewed; peak resident through the engine %.0f MB (%.0f MB resident at its end), "
        "from the pages on %.0f MB\n",
        shown->pageCount(), gEnginePeak, gEngineResident, peakMb());
    shown->close();
    screen->unload();
    QApplication::processEvents();
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::setUpPainting();
    if (argc < 3 || argc > 4 ||
        (qstrcmp(argv[2], "engine") != 0 && qstrcmp(argv[2], "inquiry") != 0 &&
         qstrcmp(argv[2], "print") != 0 && qstrcmp(argv[2], "preview") != 0)) {
        std::fprintf(stderr,
                     "usage: ledger_memory_bench <company file> engine|inquiry|print|preview [account]\n");
        return 2;
    }
    const QString span = QString::fromLatin1(argv[2]);
    forms::setMessageBoxService(std::make_shared<bench::NoMessages>());
    installProxyFormBinding();
    registerBelmoroRows();
    QTemporaryDir dir;
    qputenv("ORVANTA_HOME", dir.path().toUtf8());
    // The company is a copy, so that the runs leave the file they were given as it was.
    const QString path = QDir(dir.path()).filePath(u"company.mdb"_qs);
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), path)) fail("copy", QString::fromLocal8Bit(argv[1]));
    const auto [order, lines] = argc == 4 ? std::pair{std::atoi(argv[3]), 0} : busiestAccount(path);
    jet::closeUnusedFiles();
    const QString local = QDir(dir.path()).filePath(u"local.mdb"_qs);
    bench::openLocal(local);
    gDataBase.M_MDBorSQL_Kaimo = 0;
    gDataBase.M_MDB_Dir_Kaimo = path;
    if (const QString r = sfSetUDT(); !r.isEmpty()) fail("sfSetUDT", r);
    if (const QString r = sfSetCol(); !r.isEmpty()) fail("sfSetCol", r);
    const double before = peakMb();
    int shown = 0;
    const double ms = span == u"engine"    ? engine(order)
                      : span == u"inquiry" ? inquiry(order, shown)
                      : span == u"print"   ? print(order, dir.path())
                                           : preview(order);
    std::printf("%s, account %d%s%s: %.0f ms; peak resident %.0f MB (%.0f MB before the span)\n",
                qPrintable(span), order, lines ? qPrintable(QStringLiteral(" (%1 lines)").arg(lines)) : "",
                shown ? qPrintable(QStringLiteral(", %1 rows shown").arg(shown)) : "", ms,
                std::max(peakMb(), gEnginePeak), before);
    gRstForm位置.reset();
    gRstFormControl値.reset();
    gLocalConnection->close();
    return 0;
}
