// The journal import against bare SQLite: slipgen's company of 100,000 lines written as a layout-2
// file and imported into a copy of the company without slips (its masters kept). The same header
// and line rows written by prepared INSERTs in one transaction are the reference. Targets: dry run
// at most 3×, import at most 10×.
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

}  // namespace

int main() {
    QTemporaryDir dir;
    const QString company = QDir(dir.path()).filePath(QStringLiteral("slips.mdb"));
    generateSlips(company, SlipGenOptions{});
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
    t.restart();
    const 仕訳読込結果 result = sf仕訳データ読込(journal, checked.stamp, lists, env, target, QString(), 1);
    const double import = double(t.nsecsElapsed()) / 1e9;
    const double reference = bareSeconds(company, bare);

    std::printf("lines %d, %s\n", checked.lines, result.message.toUtf8().constData());
    std::printf("bare SQLite prepared INSERTs, one transaction: %.3f s\n", reference);
    std::printf("dry run %.3f s: %.1f× (target ≤ 3×)\n", dryRun, dryRun / reference);
    std::printf("import  %.3f s: %.1f× (target ≤ 10×)\n", import, import / reference);
    return result.ok ? 0 : 1;
}
