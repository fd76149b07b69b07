// The journal import against bare SQLite: slipgen's company of 100,000 lines written as a layout-2
// file and imported into a copy of the company without slips (its masters kept). The same header
// and line rows written by prepared INSERTs in one transaction are the reference. Targets: dry run
// at most 3×, import at most 10×. Each step's peak resident size is printed beside it: an import
// streams its lines, so its memory should not grow with the file's length.
//   bench_import [lines (default 100000) | a slipgen company file to copy]
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "bench/slipgen/SlipGen.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/import/M仕訳データ検証.h"
#include "client/import/M仕訳データ読込.h"
#include "runtime/jet/Database.h"
#include "tests/client/import/JournalExport.h"

namespace {

// A copy of the company file without slips.
QString emptyCopy(const QString& from, const QString& to) {
    QFile::copy(from, to);
    jet::Database db = jet::Database::open(to);
    db.execute(QStringLiteral("DELETE FROM T_仕訳伝票明細"));
    db.execute(QStringLiteral("DELETE FROM T_仕訳伝票"));
    db.close();
    jet::closeUnusedFiles();
    return to;
}

// The rows of a table, as SQLite values, to be written again.
struct Rows {
    int columns = 0;
    std::vector<sqlite3_value*> values;
};

Rows readRows(sqlite3* db, const char* table) {
    Rows rows;
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, (QByteArray("SELECT * FROM ") + table).constData(), -1, &q, nullptr);
    rows.columns = sqlite3_column_count(q);
    while (sqlite3_step(q) == SQLITE_ROW)
        for (int c = 0; c < rows.columns; ++c)
            rows.values.push_back(sqlite3_value_dup(sqlite3_column_value(q, c)));
    sqlite3_finalize(q);
    return rows;
}

void insertRows(sqlite3* db, const char* table, const Rows& rows) {
    QByteArray sql = QByteArray("INSERT INTO ") + table + " VALUES (";
    for (int c = 0; c < rows.columns; ++c) sql += c ? ",?" : "?";
    sql += ")";
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr);
    for (size_t at = 0; at < rows.values.size(); at += size_t(rows.columns)) {
        for (int c = 0; c < rows.columns; ++c) sqlite3_bind_value(insert, c + 1, rows.values[at + size_t(c)]);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
}

double bareSeconds(const QString& source, const QString& target) {
    sqlite3* from = nullptr;
    sqlite3_open(source.toUtf8().constData(), &from);
    const Rows headers = readRows(from, "T_仕訳伝票");
    const Rows lines = readRows(from, "T_仕訳伝票明細");
    sqlite3_close(from);
    sqlite3* to = nullptr;
    sqlite3_open(target.toUtf8().constData(), &to);
    QElapsedTimer t;
    t.start();
    sqlite3_exec(to, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    insertRows(to, "T_仕訳伝票", headers);
    insertRows(to, "T_仕訳伝票明細", lines);
    sqlite3_exec(to, "COMMIT", nullptr, nullptr, nullptr);
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    sqlite3_close(to);
    for (const Rows* rows : {&headers, &lines})
        for (sqlite3_value* v : rows->values) sqlite3_value_free(v);
    return seconds;
}

double statusMb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// Sets the peak resident size back to the size resident now.
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    const QString company = QDir(dir.path()).filePath(QStringLiteral("slips.mdb"));
    const QString given = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    bool isCount = false;
    SlipGenOptions options;
    if (const int lines = given.toInt(&isCount); isCount) options.lines = lines;
    if (given.isEmpty() || isCount)
        generateSlips(company, options);
    else if (!QFile::copy(given, company))
        return 1;
    const QString journal = QDir(dir.path()).filePath(QStringLiteral("journal.txt"));
    {
        jet::Database db = jet::Database::open(company);
        if (const QString failed = exportJournal(db, journal); !failed.isEmpty()) return 1;
        db.close();
        jet::closeUnusedFiles();
    }
    const QString target = emptyCopy(company, QDir(dir.path()).filePath(QStringLiteral("target.mdb")));
    const QString bare = emptyCopy(company, QDir(dir.path()).filePath(QStringLiteral("bare.mdb")));
    gDataBase.M_MDBorSQL_Kaimo = 0;
    gDataBase.M_MDB_Dir_Kaimo = target;
    if (!sfSetUDT().isEmpty()) return 1;

    resetPeak();
    const double before = statusMb("VmRSS");
    QElapsedTimer t;
    t.start();
    C読込リスト lists;
    if (!sf読込リスト作成(target, QString(), g会社.部門設定 == 1, lists).isEmpty()) return 1;
    仕訳読込環境 env;
    env.kind = 仕訳データ種類::仕訳データ2;
    env.部門あり = g会社.部門設定 == 1;
    int questions = 0;
    env.ask = [&](const QString& q) {
        if (++questions <= 3) std::printf("%s\n", q.toUtf8().constData());
        return true;
    };
    const 仕訳検証結果 checked = sf仕訳データ検証(journal, lists, env);
    const double dryRun = double(t.nsecsElapsed()) / 1e9;
    const double dryRunPeak = statusMb("VmHWM");
    resetPeak();
    t.restart();
    const 仕訳読込結果 result = sf仕訳データ読込(journal, checked.stamp, lists, env, target, QString(), 1);
    const double import = double(t.nsecsElapsed()) / 1e9;
    const double importPeak = statusMb("VmHWM");
    const double reference = bareSeconds(company, bare);

    std::printf("lines %d, %s\n", checked.lines, result.message.toUtf8().constData());
    std::printf("bare SQLite prepared INSERTs, one transaction: %.3f s\n", reference);
    std::printf("dry run %.3f s: %.1f× (target ≤ 3×), peak resident %.0f MB (%.0f MB before)\n", dryRun,
                dryRun / reference, dryRunPeak, before);
    std::printf("import  %.3f s: %.1f× (target ≤ 10×), peak resident %.0f MB\n", import, import / reference,
                importPeak);
    return result.ok ? 0 : 1;
}
