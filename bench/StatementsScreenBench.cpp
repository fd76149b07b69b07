// The financial-statements screen on slipgen's company: 表示 pressed on frm決算書問い合わせ (the whole
// company, tax included, no appropriation step) until the report's pages are laid out, beside the
// bare SQLite GROUP BY of the same account sums on the same file, in one run:
//   statements 表示 (run, report form, print data, pages)   <= 12x bare GROUP BY
// Offscreen; the company's figures are checked against the bare sums first.
//   statements_screen_bench [lines (default 100000)]

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <map>

#include "bench/ProgramCompany.h"
#include "bench/slipgen/SlipGen.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/Mプリンタ.h"
#include "client/reports/statements/ui/Report決算書.h"
#include "client/reports/statements/ui/frm決算書問い合わせ.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Painting.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Functions.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"

namespace {

[[noreturn]] void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "statements_screen_bench: %s: %s\n", what, qPrintable(text));
    std::exit(1);
}

double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// The year's debit and credit sums of the live lines per account, in whole yen, by bare SQLite.
std::map<QString, long long> bareSums(const QString& path, double& ms) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail("open", path);
    jet::registerJetFunctions(db);
    const char* sql =
        "SELECT m.主科目名, SUM(x.amount) FROM (SELECT d.借方主科目ID AS id, d.借方税込金額 AS amount FROM "
        "T_仕訳伝票明細 d JOIN T_仕訳伝票 h ON h.ID = d.ID WHERE d.削除 = 2 AND h.削除 = 2 UNION ALL SELECT "
        "d.貸方主科目ID, -d.貸方税込金額 FROM T_仕訳伝票明細 d JOIN T_仕訳伝票 h ON h.ID = d.ID WHERE d.削除 "
        "= 2 "
        "AND h.削除 = 2) x JOIN T_主科目 m ON m.主科目ID = x.id GROUP BY m.主科目名";
    QElapsedTimer clock;
    clock.start();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        fail("prepare", QString::fromUtf8(sqlite3_errmsg(db)));
    std::map<QString, long long> sums;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        sums[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)))] =
            sqlite3_column_int64(stmt, 1);
    sqlite3_finalize(stmt);
    ms = msSince(clock);
    sqlite3_close_v2(db);
    return sums;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::setUpPainting();
    SlipGenOptions options;
    if (argc > 1) options.lines = std::atoi(argv[1]);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("company.mdb"));
    {
        SlipGen gen(path, options);
        gen.writeAll();
        std::printf("slipgen: %d lines in %d slips\n", gen.lines(), gen.slipCount());
    }
    const QString local = dir.filePath(QStringLiteral("local.mdb"));
    bench::openLocal(local);
    gDataBase.M_MDBorSQL_Kaimo = 0;
    gDataBase.M_MDB_Dir_Kaimo = path;
    if (const QString r = sfSetUDT(); !r.isEmpty()) fail("company", r);
    if (const QString r = sfSetCol(); !r.isEmpty()) fail("lists", r);
    プリンタ設定DataType printer;
    printer.プリンタ名 = QStringLiteral("bench");
    printer.サイズ = 9;
    printer.印刷の向き = 1;
    if (const QString r = sfSetFrontEndプリンタ設定(frm決算書問い合わせ::k文書名, printer); !r.isEmpty())
        fail("printer", r);

    auto* form = new frm決算書問い合わせ;
    form->showForm();
    form->option(4)->Value(2);
    form->option(1)->Value(2);  // tax included, as the bare sums
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(form->button(1), Qt::LeftButton);
    if (!form->report()) fail("表示", QStringLiteral("no report"));
    const int pages = form->report()->pageCount();
    const double screenMs = msSince(clock);

    double bareMs = 0;
    const auto sums = bareSums(path, bareMs);
    // The sales account's balance on the statements is the bare credit sum.
    jet::Query sales = gLocalConnection->database().query(
        QStringLiteral("SELECT 残高 FROM T_決算書 WHERE 主科目の順番 = 500 AND Type = 2;"));
    if (!sales.next() || std::llround(vb::CDbl(sales.value(0))) != -sums.at(QStringLiteral("売上高")))
        fail("agreement", QStringLiteral("売上高 %1 differs from the bare sum %2")
                              .arg(sales.value(0).isNull() ? QString() : vb::CStr(sales.value(0)))
                              .arg(-sums.at(QStringLiteral("売上高"))));
    std::printf("agreement: 売上高 %lld\n", -sums.at(QStringLiteral("売上高")));
    std::printf("times (one run):\n");
    std::printf("  %-44s %9.1f ms (%d pages)\n", "statements 表示 until the pages are laid out", screenMs,
                pages);
    std::printf("  %-44s %9.1f ms\n", "bare GROUP BY account", bareMs);
    const double ratio = screenMs / bareMs;
    std::printf("  ratio %.1fx (target <= 12x): %s\n", ratio, ratio <= 12 ? "met" : "NOT met");
    form->report()->hide();
    form->unload();
    delete form;
    gRstForm位置.reset();
    gRstFormControl値.reset();
    gLocalConnection->close();
    gLocalConnection.reset();
    return 0;
}
