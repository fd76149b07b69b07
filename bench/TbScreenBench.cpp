// The trial-balance screens on slipgen's company (three departments): 表示 of the inquiry until the
// result window's grids show, company-wide and over the range of all departments, beside the
// engine alone (the run 表示 makes) and the bare SQLite GROUP BY of the same sums on the same file,
// measured in one run. Target: the screen <= 12x the bare query.
//   tb_screen_bench [lines (default 100000)]

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/ProgramCompany.h"
#include "bench/slipgen/SlipGen.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/trialbalance/試算表Globals.h"
#include "client/engine/検索条件DataType.h"
#include "client/reports/C部門コード欄.h"
#include "client/reports/frm試算表.h"
#include "client/reports/frm試算表問い合わせ.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/Painting.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Functions.h"
#include "runtime/vb/Convert.h"

namespace {

// Exits with status 1, so callers need no error path of their own; being noreturn, it also lets
// them use a result straight after checking it.
[[noreturn]] void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "tb_screen_bench: %s: %s\n", what, qPrintable(text));
    std::exit(1);
}

// Nanoseconds keep the fraction that whole milliseconds would lose: 1,500,000 ns gives 1.5. The
// bare times are divisors in the ratios, so a short query must not round to 0.
double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// The signed movements of the live lines by account (and department), as the bare query.
double bareMs(const QString& path, bool byDepartment) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail("open", path);
    // SQLite keeps added functions per connection, so this handle gets its own registration before
    // a statement is prepared on it.
    jet::registerJetFunctions(db);
    // The trailing comma lets the key sit ahead of the account name in both SELECT and GROUP BY;
    // empty, it leaves the sums company-wide.
    const QString keys = byDepartment ? QStringLiteral("b.順番,") : QString();
    // %1 is the side, %2 the department key and %3 the sign. The LEFT JOIN keeps lines without a
    // department, grouped under NULL, while a line with no matching account on that side drops
    // out.
    const QString side = QStringLiteral(
        "SELECT %2 m.主科目名, %3 SUM(d.%1税込金額) FROM T_仕訳伝票明細 d JOIN T_仕訳伝票 h ON h.ID = d.ID "
        "JOIN T_主科目 m ON m.主科目ID = d.%1主科目ID LEFT JOIN T_部門 b ON b.ID = d.%1部門ID "
        "WHERE d.削除 = 2 AND h.削除 = 2 GROUP BY %2 m.主科目名");
    // UNION ALL keeps both sides' rows even when they are equal. An account with 1000 debit and
    // 300 credit gives two rows, 1000 and -300, not one net row.
    const QString sql = side.arg(QStringLiteral("借方"), keys, QString()) + QStringLiteral(" UNION ALL ") +
                        side.arg(QStringLiteral("貸方"), keys, QStringLiteral("-1 *"));
    QElapsedTimer clock;
    clock.start();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        fail("prepare", QString::fromUtf8(sqlite3_errmsg(db)));
    // SQLite does the grouping while it is stepped, so every row must be fetched for the time to
    // count; the row number also shows below that the query found something.
    long long rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) ++rows;
    sqlite3_finalize(stmt);
    const double ms = msSince(clock);
    sqlite3_close_v2(db);
    if (rows == 0) fail("bare", QStringLiteral("no rows"));
    return ms;
}

// The conditions reach the engine through the global udt試算表条件, not through an argument, so they
// are stored before the engine is built. An empty string from sfデータ作成 means success.
double engineMs(const QDate& first, const QDate& last, int departments) {
    検索条件DataType r;
    r.出力種別 = 4;
    r.日付From = vb::Variant::date(first);
    r.日付To = vb::Variant::date(last);
    // With 0 departments the range keeps its defaults, for the company-wide run; with 3 it becomes
    // 1 to 3.
    if (departments > 0) {
        r.部門From = 1;
        r.部門To = departments;
    }
    udt試算表条件 = r;
    QElapsedTimer clock;
    clock.start();
    CB伝票検索 engine;
    engine.条件データ(3);
    engine.集計範囲の選択 = 1;
    if (const QString result = engine.sfデータ作成(); !result.isEmpty()) fail("engine", result);
    return msSince(clock);
}

// 表示 on the inquiry until the result window's grids are filled.
double screenMs(int departments) {
    open試算表問い合わせ();
    frm試算表問い合わせ* inquiry = gfrm試算表問い合わせ();
    // Events left over from opening the window are handled here, before the clock starts.
    QApplication::processEvents();
    // The option and the two code fields must agree: 2 goes with the codes 1 and the department
    // count, 1 with both fields cleared.
    inquiry->option(4)->Value(departments > 0 ? 2 : 1);
    inquiry->departmentField(0).code()->Text(departments > 0 ? QStringLiteral("1") : QString());
    inquiry->departmentField(1).code()->Text(departments > 0 ? QString::number(departments) : QString());
    QElapsedTimer clock;
    clock.start();
    inquiry->clicked(frm試算表問い合わせ::k表示);
    frm試算表* result = inquiry->result();
    if (!result) fail("screen", QStringLiteral("no result window"));
    result->activateWindow();
    // Activation and the queued events fall inside the timed span, so work the window leaves to
    // them is counted.
    QApplication::processEvents();
    const double ms = msSince(clock);
    // The grid is checked after the clock is read but before unload, while the window is still
    // there to ask.
    if (result->grid(0)->rows() < 2) fail("screen", QStringLiteral("empty grid"));
    result->unload();
    inquiry->unload();
    QApplication::processEvents();
    return ms;
}

void ratio(const char* what, double ms, double against, double target) {
    std::printf("  %-40s %9.1f ms, bare GROUP BY %8.1f ms: ratio %6.2f (target <= %g)\n", what, ms, against,
                ms / against, target);
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::setUpPainting();
    forms::setMessageBoxService(std::make_shared<bench::NoMessages>());
    SlipGenOptions options;
    options.departments = 3;
    if (argc > 1) options.lines = std::atoi(argv[1]);
    QTemporaryDir dir;
    qputenv("ORVANTA_HOME", dir.path().toUtf8());
    const QString path = dir.filePath(QStringLiteral("company.mdb"));
    {
        // The block destroys the generator before the client opens the same file, so its counts
        // are printed inside.
        SlipGen gen(path, options);
        gen.writeAll();
        std::printf("slipgen: %d lines in %d slips, %d departments\n", gen.lines(), gen.slipCount(),
                    options.departments);
    }
    const QString local = dir.filePath(QStringLiteral("local.mdb"));
    bench::openLocal(local);
    gDataBase.M_MDBorSQL_Kaimo = 0;
    gDataBase.M_MDB_Dir_Kaimo = path;
    if (const QString r = sfSetUDT(); !r.isEmpty()) fail("company", r);
    if (const QString r = sfSetCol(); !r.isEmpty()) fail("lists", r);
    const QDate first = vb::toQDate(g会社.会計期間開始日), last = vb::toQDate(g会社.会計期間終了日);

    // The first run reads the lines and keeps their sums; the runs after it (those measured, as an
    // operator's 表示 after the first) read the kept sums.
    const double engineCold = engineMs(first, last, 0);
    const double engineYear = engineMs(first, last, 0);
    const double engineRange = engineMs(first, last, options.departments);
    // This result is dropped: the first opening of the windows carries one-time costs that the two
    // measured runs should not include.
    screenMs(0);
    const double screenYear = screenMs(0);
    const double screenRange = screenMs(options.departments);
    // The bare queries come last, when the engine and the screens have already read the file, so
    // they are not charged for a cold one.
    const double bareYear = bareMs(path, false);
    const double bareRange = bareMs(path, true);

    std::printf("times (one run):\n");
    ratio("engine alone, first run of the file", engineCold, bareYear, 10);
    ratio("engine alone, company-wide", engineYear, bareYear, 10);
    ratio("engine alone, all departments", engineRange, bareRange, 10);
    ratio("表示 until the grids show, company-wide", screenYear, bareYear, 12);
    ratio("表示 until the grids show, all departments", screenRange, bareRange, 12);
    // The global recordsets go before their connection closes, and all of them while the
    // application object and the temporary directory still exist.
    gRstForm位置.reset();
    gRstFormControl値.reset();
    gLocalConnection->close();
    gLocalConnection.reset();
    return 0;
}
