// The transition run on slipgen's company (three departments) beside the bare SQLite GROUP BY of the
// same sums on the same file (account × month, both sides, live lines of live slips). One run prints
// the times and ratios:
//   every account to T_推移表 with its totals, 全社, months         <= 3x bare
//   every account, periods (期首/期中/決算), all departments          <= 3x bare
//   the debit/credit table after the first run                      <= 0.5x bare
//   transition_bench [lines (default 100000)]

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "bench/slipgen/SlipGen.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/transition/C推移表作成.h"
#include "client/engine/transition/I推移問い合わせ.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Functions.h"
#include "runtime/jet/Query.h"
#include "runtime/jet/WorkFile.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"

namespace {

// Setup and runs all end here on an error, so no ratio is printed from a run that failed.
[[noreturn]] void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "transition_bench: %s: %s\n", what, qPrintable(text));
    std::exit(1);
}

double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// Every main account chosen, company-wide or all departments, months or periods.
class Screen : public I推移問い合わせ {
public:
    // 1 and 2 are the first run, company-wide by months; main swaps them to 2 and 1 for all
    // departments by periods.
    int16_t target = 1, periods = 2;
    // Holds values of 主科目の順番, not account IDs; main fills it before the engine is built.
    std::vector<int32_t> accounts;
    int16_t 集計対象() const override { return target; }
    int16_t 主科目副科目() const override { return 1; }
    int16_t 期間ごとに集計する() const override { return periods; }
    int16_t 税処理() const override { return 2; }
    std::vector<int32_t> 選択部門() const override { return {}; }
    std::vector<int32_t> 選択主科目() const override { return accounts; }
    std::vector<int32_t> 選択副科目() const override { return {}; }
    std::optional<std::vector<int32_t>> 部門IDリスト() const override { return std::nullopt; }
    // There is no window to show progress in, so both calls do nothing and add next to nothing to
    // the times.
    void SetProgressMax(int32_t) override {}
    void SetProgressValue(int32_t) override {}
};

// The bare statements: both sides' sums per account and month over the live lines of live slips.
double bareMs(const QString& path, long long& total) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail("open", path);
    jet::registerJetFunctions(db);
    QElapsedTimer clock;
    clock.start();
    total = 0;
    // Column names cannot be bound as SQL parameters, so the side is spliced into the text: 借方
    // gives d.借方税込金額, d.借方税抜金額 and d.借方主科目ID. Each side is a statement of its own, and one clock
    // covers both.
    for (const char* side : {"借方", "貸方"}) {
        const QByteArray sql = QStringLiteral(
                                   "SELECT m.主科目の順番, d.月度, SUM(d.%1税込金額), SUM(d.%1税抜金額) FROM "
                                   "T_仕訳伝票明細 d JOIN T_仕訳伝票 h ON h.ID = d.ID JOIN T_主科目 m ON "
                                   "m.主科目ID = d.%1主科目ID WHERE d.削除 = 2 AND h.削除 = 2 GROUP BY "
                                   "m.主科目の順番, d.月度")
                                   .arg(QString::fromUtf8(side))
                                   .toUtf8();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            fail("prepare", QString::fromUtf8(sqlite3_errmsg(db)));
        while (sqlite3_step(stmt) == SQLITE_ROW) total += sqlite3_column_int64(stmt, 2);
        sqlite3_finalize(stmt);
    }
    // Read before the close, so opening and closing the file stay out of the time, while preparing
    // both statements is in it.
    const double ms = msSince(clock);
    sqlite3_close_v2(db);
    return ms;
}

// A ratio equal to the bound still passes. With bare at 100 ms, 250 ms is 2.50x: ok under 3, OVER
// under 0.5. The verdict is only printed; the exit status stays 0.
void report(const char* what, double ms, double bare, double bound) {
    const double ratio = ms / bare;
    std::printf("  %-52s %9.1f ms  %5.2fx bare  (bound %.1fx) %s\n", what, ms, ratio, bound,
                ratio <= bound ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString company = QDir(dir.path()).filePath(QStringLiteral("slipgen.mdb"));
    const QString local = QDir(dir.path()).filePath(QStringLiteral("local.mdb"));
    std::printf("writing %d lines...\n", lines);
    SlipGenOptions options;
    options.lines = lines;
    options.departments = 3;
    generateSlips(company, options);
    jet::closeUnusedFiles();

    // The order matters: the local file is created with its tables, then opened, and only an open
    // connection has the database that is marked as a work file.
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, local);
    gLocalConnection = std::make_shared<ado::Connection>();
    gLocalConnection->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + local);
    jet::markWorkFile(gLocalConnection->database());
    gDataBase.M_MDBorSQL_Kaimo = 0;
    // The company path has to be in place before sfSetUDT is called.
    gDataBase.M_MDB_Dir_Kaimo = company;
    if (const QString r = sfSetUDT(); !r.isEmpty()) fail("sfSetUDT", r);

    Screen screen;
    {
        jet::Database db = jet::Database::open(company);
        jet::Query q = db.query(QStringLiteral("SELECT 主科目の順番 FROM T_主科目"));
        while (q.next()) screen.accounts.push_back(vb::CLng(q.value(0)));
    }
    C推移表作成 engine(screen);

    long long bareTotal = 0;
    double bare = bareMs(company, bareTotal);
    // The lower of the two times becomes the divisor, which makes the bounds stricter: 120 ms and
    // then 80 ms gives 80.
    bare = std::min(bare, bareMs(company, bareTotal));  // the second run reads a warm file
    std::printf("bare GROUP BY account, month (both sides): %.1f ms\n", bare);

    // Captures by reference, so each call uses the engine and the bare time as they then stand.
    // Only sf推移データ作成 is timed, and an error text from it ends the bench.
    const auto timed = [&](const char* what, double bound) {
        int16_t sub = 0;
        QElapsedTimer clock;
        clock.start();
        if (const QString r = engine.sf推移データ作成(sub); !r.isEmpty()) fail(what, r);
        report(what, msSince(clock), bare, bound);
    };
    timed("every account to T_推移表 with totals (全社, months)", 3);
    {
        jet::Query q = gLocalConnection->database().query(
            QStringLiteral("SELECT Count(*) FROM T_推移表 WHERE コード <> 10000 AND Type = 1"));
        // Count(*) without GROUP BY returns exactly one row, so a single step is enough even when
        // the table is empty.
        q.next();
        std::printf("  (%d accounts)\n", vb::CLng(q.value(0)));
    }
    QElapsedTimer clock;
    clock.start();
    // Belongs between the two timed runs: it is measured on what the first run left, and the
    // selection must not have changed yet.
    if (const QString r = engine.sf推移貸借データ作成(0); !r.isEmpty()) fail("貸借", r);
    report("the debit/credit table", msSince(clock), bare, 0.5);

    // The engine is not rebuilt, so the second run gets its selection only through this object;
    // that relies on the engine asking the screen again on each run.
    screen.target = 2;
    screen.periods = 1;
    timed("every account, periods, all departments", 3);
    // The connection is global and would outlive the temporary directory, so it is closed before
    // that directory is removed on return.
    gLocalConnection->close();
    return 0;
}
