// The year-end work on slipgen's company (three departments), each beside the bare SQLite
// operation on the same file in the same run:
//   making the next year's file after kind 9 (template)  <= 2x a bare copy made durable (VACUUM INTO,
//                                                            the copy and its folder synced, as every
//                                                            file the year-end makes is)
//   the same from a copy of the closing file             <= 3x the bare durable copy
//   残高を繰越す after kind 9                             <= 2x a bare VACUUM INTO copy
//   backup                                                <= 1.5x the bare durable copy
//   compaction                                            <= 2x a bare VACUUM in place of a copy of the
//                                                            file, under the program's journal settings
//   clearing the slips                                    <= 2x a bare DELETE of the slips
// and the whole 実行 (kind 9 and the file) beside kind 9 alone.
//   yearend_bench [lines (default 100000)]

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "bench/slipgen/SlipGen.h"
#include "client/context/M経理定数_システム科目.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/yearend/FileHandle.h"
#include "client/yearend/Mデータ保守.h"
#include "client/yearend/M次年度データベース.h"
#include "client/yearend/M残高を繰越す.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Functions.h"
#include "runtime/jet/WorkFile.h"
#include "schema/Schema.h"

namespace {

[[noreturn]] void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "yearend_bench: %s: %s\n", what, qPrintable(text));
    std::exit(1);
}

double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

void ratio(const char* what, double ms, double against, const char* other, double target) {
    std::printf("  %-34s %9.1f ms, %-22s %9.1f ms: ratio %6.3f (target <= %g)\n", what, ms, other, against,
                ms / against, target);
}

void bare(const QString& path, const char* sql, const QString& bound = {}) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail("open", path);
    jet::registerJetFunctions(db);
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = bound.toUtf8();
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        fail("prepare", QString::fromUtf8(sqlite3_errmsg(db)));
    if (!bound.isEmpty()) sqlite3_bind_text(stmt, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) != SQLITE_DONE) fail("step", QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
}

// A bare copy of the file: VACUUM INTO a new file.
double bareCopy(const QString& from, const QString& to) {
    jet::closeUnusedFiles();
    QElapsedTimer clock;
    clock.start();
    bare(from, "VACUUM INTO ?1", to);
    return msSince(clock);
}

// The bare copy made durable: VACUUM INTO, then the copy and its folder synced.
double bareDurableCopy(const QString& from, const QString& to) {
    jet::closeUnusedFiles();
    QElapsedTimer clock;
    clock.start();
    bare(from, "VACUUM INTO ?1", to);
    yearend::flushToDisk(to);
    yearend::flushToDisk(QFileInfo(to).absolutePath());
    return msSince(clock);
}

// A bare VACUUM of the file where it is, under the journal settings the program opens company files
// with (write-ahead log, synchronous NORMAL); the log is folded into the file when the handle closes.
double bareVacuumInPlace(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail("open", path);
    jet::registerJetFunctions(db);
    QElapsedTimer clock;
    clock.start();
    for (const char* sql :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA temp_store=MEMORY", "VACUUM"})
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql, QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_close_v2(db);
    return msSince(clock);
}

double statements() {
    QElapsedTimer clock;
    clock.start();
    if (const QString r = yearend::runStatements(1); !r.isEmpty()) fail("kind 9", r);
    return msSince(clock);
}

double timed(const char* what, const std::function<QString()>& work) {
    QElapsedTimer clock;
    clock.start();
    if (const QString r = work(); !r.isEmpty()) fail(what, r);
    return msSince(clock);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SlipGenOptions options;
    options.departments = 3;
    if (argc > 1) options.lines = std::atoi(argv[1]);
    QTemporaryDir program, data;
    const QString path = data.filePath(QStringLiteral("company.mdb"));
    {
        QElapsedTimer clock;
        clock.start();
        SlipGen gen(path, options);
        gen.writeAll();
        std::printf("slipgen: %d lines in %d slips: %.0f ms\n", gen.lines(), gen.slipCount(), msSince(clock));
    }
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Company,
                                    QDir(program.path()).filePath(orvanta::schema::kTemplateFile));
    const QString local = QDir(program.path()).filePath(orvanta::schema::kLocalFile);
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, local);
    gLocalConnection = std::make_shared<ado::Connection>();
    gLocalConnection->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + local);
    jet::markWorkFile(gLocalConnection->database());
    gLocalConnection->database().executeNative(
        QStringLiteral("INSERT INTO T_Brelmar_KaimoDataBase (DataBaseNo, M_MDB_Dir_Kaimo, 会社名, 決算期) "
                       "VALUES (1, '%1', "
                       "'bench', 1)")
            .arg(path));
    gDataBase.DataBaseNo = 1;
    gDataBase.M_MDB_Dir_Kaimo = path;
    if (const QString r = sfSetUDT(); !r.isEmpty()) fail("company", r);
    if (const QString r = sfSetTシステム科目ID(); !r.isEmpty()) fail("system accounts", r);

    const double copy = bareCopy(path, data.filePath(QStringLiteral("bare-copy.mdb")));
    const double durableCopy = bareDurableCopy(path, data.filePath(QStringLiteral("bare-durable.mdb")));
    const double kind9 = statements();
    yearend::NextYearResult made;
    const double fromTemplate = timed("next year (template)", [&] {
        return yearend::sf次年度データベース作成2({program.path(), u"2"_qs}, made);
    });
    const QString target = made.path;
    statements();
    const double fromCopy = timed("next year (copy)", [&] {
        return yearend::sf次年度データベース作成2({QString(), u"3"_qs}, made);
    });
    gLocalConnection->database().executeNative(
        QStringLiteral("UPDATE T_Brelmar_KaimoDataBase SET 決算期 = 9 WHERE 決算期 = 3"));
    statements();
    const double carry = timed("carry", [&] { return yearend::sf次年度へ繰り越す(target, true); });
    const double backup = timed("backup", [&] {
        return yearend::sfバックアップ(path, data.filePath(QStringLiteral("backup.mdb")), 1);
    });
    // Compaction on a copy: the company file stays open in the engine's lists here.
    const QString compacted = data.filePath(QStringLiteral("compact.mdb"));
    bareCopy(path, compacted);
    const double compaction = timed("compaction", [&] { return yearend::sf最適化(compacted); });
    const QString bareCompacted = data.filePath(QStringLiteral("bare-compact.mdb"));
    bareCopy(path, bareCompacted);
    const double bareVacuum = bareVacuumInPlace(bareCompacted);

    const QString cleared = data.filePath(QStringLiteral("clear-a.mdb")),
                  bareCleared = data.filePath(QStringLiteral("clear-b.mdb"));
    bareCopy(path, cleared);
    bareCopy(path, bareCleared);
    QElapsedTimer clock;
    clock.start();
    bare(bareCleared, "DELETE FROM T_仕訳伝票明細");
    bare(bareCleared, "DELETE FROM T_仕訳伝票");
    const double bareDelete = msSince(clock);
    const double clearing = timed("clearing", [&] { return yearend::sf初期化(cleared, true, false); });
    gLocalConnection->database().executeNative(
        QStringLiteral("DELETE FROM T_Brelmar_KaimoDataBase WHERE DataBaseNo > 1"));
    const double whole = timed("実行", [&] {
        return yearend::sf年度繰越処理({program.path(), u"2"_qs}, 1, made);
    });

    std::printf("yearend_bench (bare VACUUM INTO copy %.1f ms, kind 9 %.1f ms):\n", copy, kind9);
    ratio("next year's file after kind 9", fromTemplate, durableCopy, "bare durable copy", 2);
    ratio("next year's file, copy case", fromCopy, durableCopy, "bare durable copy", 3);
    ratio("残高を繰越す after kind 9", carry, copy, "bare VACUUM INTO", 2);
    ratio("backup", backup, durableCopy, "bare durable copy", 1.5);
    ratio("compaction", compaction, bareVacuum, "bare VACUUM in place", 2);
    ratio("clearing the slips", clearing, bareDelete, "bare DELETE", 2);
    std::printf("  %-34s %9.1f ms, kind 9 alone %9.1f ms\n", "the whole 実行", whole, kind9);
    gLocalConnection->close();
    return 0;
}
