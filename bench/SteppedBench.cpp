// The month-stepped trial balance on slipgen's company: the twelve monthly periods of the year until
// the work table is tidied, beside the bare SQLite GROUP BY account, month of the same sums on the
// same file; the copies and the tidy are timed apart (run again on the last period's result).
//   stepped_bench [lines (default 100000)]
//     run until tidied   <= 10x bare GROUP BY account, month
//     copies and tidy    <= 1/10 of the run

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/BareSqlite.h"
#include "bench/slipgen/SlipGen.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/stepped/C試算表推移データ.h"
#include "client/engine/検索条件DataType.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Functions.h"
#include "runtime/jet/WorkFile.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"

namespace {

[[noreturn]] void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "stepped_bench: %s: %s\n", what, qPrintable(text));
    std::exit(1);
}

double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// The inquiry's conditions: the year, all journal types, monthly periods, zero rows kept.
class Conditions : public I試算表推移Host {
public:
    Conditions(QDate from, QDate to) : from_(from), to_(to) {}
    bool sf条件チェック() override {
        udt試算表条件 = {};
        udt試算表条件.出力種別 = 8;
        udt試算表条件.日付From = vb::Variant::date(from_);
        udt試算表条件.日付To = vb::Variant::date(to_);
        return true;
    }
    int16_t 仕訳期間を選択する() const override { return 2; }
    int16_t 金額が０の科目も表示() const override { return 1; }
    int16_t 選択() const override { return 1; }
    int16_t 推移表() const override { return 1; }
    void setLabel推移(const QString&) override {}
    void openProgress() override {}
    void setProgress(const QString&, float) override {}
    void closeProgress() override {}

private:
    QDate from_, to_;
};

// The bare statement: the signed movement of the live lines per account and month.
double bareMs(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail("open", path);
    jet::registerJetFunctions(db);
    const char* sql =
        "SELECT a, m, SUM(v) FROM (SELECT d.借方主科目ID AS a, d.月度 AS m, d.借方税込金額 AS v FROM "
        "T_仕訳伝票明細 d JOIN T_仕訳伝票 h ON h.ID = d.ID WHERE d.削除 = 2 AND h.削除 = 2 UNION ALL SELECT "
        "d.貸方主科目ID, d.月度, -d.貸方税込金額 FROM T_仕訳伝票明細 d JOIN T_仕訳伝票 h ON h.ID = d.ID "
        "WHERE "
        "d.削除 = 2 AND h.削除 = 2) GROUP BY a, m";
    QElapsedTimer clock;
    clock.start();
    const int rows = bench::countRows(db, sql);
    const double ms = msSince(clock);
    sqlite3_close_v2(db);
    std::printf("bare GROUP BY account, month: %d sums\n", rows);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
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
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, local);
    gLocalConnection = std::make_shared<ado::Connection>();
    gLocalConnection->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + local);
    jet::markWorkFile(gLocalConnection->database());
    gDataBase.M_MDBorSQL_Kaimo = 0;
    gDataBase.M_MDB_Dir_Kaimo = path;
    if (const QString r = sfSetUDT(); !r.isEmpty()) fail("company", r);
    const QDate first = vb::toQDate(g会社.会計期間開始日), last = vb::toQDate(g会社.会計期間終了日);

    Conditions conditions(first, last);
    CB伝票検索 engine;
    C試算表推移データ stepped(conditions, engine);
    // A first run reads the file; the measured one is an operator's second request.
    if (const QString r = stepped.sf推移データ作成(); !r.isEmpty()) fail("first run", r);
    QElapsedTimer clock;
    clock.start();
    if (const QString r = stepped.sf推移データ作成(); !r.isEmpty()) fail("run", r);
    const double run = msSince(clock);
    clock.restart();
    for (int i = 0; i < 12; ++i)
        if (const QString r = stepped.sf推移データ作成Sub_データコピー(i); !r.isEmpty()) fail("copy", r);
    const double copyOnly = msSince(clock);
    clock.restart();
    if (const QString r = stepped.sf推移データ作成Sub_データ整頓(); !r.isEmpty()) fail("tidy", r);
    const double tidy = msSince(clock);
    const double copies = copyOnly + tidy;
    const double bare = bareMs(path);

    std::printf("times (one run):\n");
    std::printf(
        "  twelve periods until tidied %9.1f ms, bare GROUP BY %8.1f ms: ratio %6.2f (target <= 10)\n", run,
        bare, run / bare);
    std::printf("  copies and tidy             %9.1f ms of the run: share %6.3f (target <= 0.1)\n", copies,
                copies / run);
    std::printf("    of which the 12 copies %9.1f ms, the tidy %9.1f ms\n", copyOnly, tidy);
    gLocalConnection->close();
    gLocalConnection.reset();
    return 0;
}
