// The journal-slip class on a generated company file: loading a slip (Move0 of random slips, header
// and lines into the proxy) beside the bare SQLite select of the same header and joined lines, and
// saving an edited slip of 5 lines (sfDatasetSave "編集") beside the same writes in one bare
// transaction under the same journal and synchronous settings (WAL, NORMAL): the save leaves the
// header as it is, deletes the stored lines by their keys and inserts the lines sent, and so do the
// bare writes. The file is the seeded company of slipgen, written by the class's own save pass. The
// saves are timed in five rounds, each followed by as many bare writes, and the median of the rounds'
// ratios is the figure. Every timed span of writes starts on a file whose log is folded back and ends
// by folding back what it wrote: each pays for its own writes' checkpoint, none for the generator's or
// the other side's.
// Targets: load <= 10x, save <= 1.5x.
//   bench_slips [lines (default 100000)] [saves (default 1000, five rounds of 200)]

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

#include "Proxy/IProxy.h"
#include "bench/BareSqlite.h"
#include "bench/slipgen/SlipGen.h"
#include "client/slips/CB仕訳伝票.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Functions.h"
#include "runtime/vb/Convert.h"

namespace {

using bench::Bare;
using bench::drain;
using bench::fail;
using bench::msSince;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SlipGenOptions options;
    if (argc > 1) options.lines = std::atoi(argv[1]);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("company.mdb"));
    SlipGen gen(path, options);
    CB仕訳伝票& cb = gen.slips();
    std::mt19937& rng = gen.rng();
    int32_t state = 1;
    QElapsedTimer clock;
    clock.start();
    gen.writeAll();
    const int slips = gen.slipCount();
    std::printf("generated %d lines in %d slips through the save pass: %.0f ms\n", gen.lines(), slips,
                msSince(clock));

    // Loads of random slips.
    const int loads = 1000;
    std::uniform_int_distribution<int> anySlip(1, slips);
    std::vector<int> ids(loads);
    for (int& id : ids) id = anySlip(rng);
    clock.restart();
    for (int id : ids)
        if (const QString r = cb.sfHSMainTable表示(QStringLiteral("Move0"), id, state); !r.isEmpty())
            fail("load", r);
    const double load = msSince(clock);

    // Saves of a 5-line slip, edited: one untimed, as the bare statements are prepared untimed.
    gen.writeSlip(5);
    const int edited = vb::CLng(cb.ProxyHS->rstHeader()->value(QStringLiteral("ID")));
    const int saves = argc > 2 ? std::atoi(argv[2]) : 1000;
    int saved = 0;
    auto saveEdited = [&] {
        const auto rst = cb.ProxyHS->rstSub(0);
        rst->moveFirst();
        rst->setValue(QStringLiteral("摘要"), QStringLiteral("編集 %1").arg(saved++));
        rst->update();
        QString how = QStringLiteral("編集");
        if (const QString r = cb.sfDatasetSave(how); !r.isEmpty()) fail("edit", r);
    };
    saveEdited();
    Bare bare(path);

    sqlite3_stmt* head =
        bare.prepare(QStringLiteral("SELECT T_仕訳伝票.*, CASE WHEN 仕訳タイプ IN (2,3,5,6) THEN 8 ELSE "
                                    "仕訳タイプ END AS 変換後仕訳タイプ, "
                                    "T_社員.氏名 FROM T_仕訳伝票 LEFT JOIN T_社員 ON T_仕訳伝票.入力者ID = "
                                    "T_社員.ID WHERE T_仕訳伝票.ID = ?1"));
    sqlite3_stmt* body =
        bare.prepare(QStringLiteral("SELECT d.*, m1.主科目の順番, m1.主科目名, s1.コード, s1.副科目名, "
                                    "m2.主科目の順番, m2.主科目名, s2.コード, "
                                    "s2.副科目名, t1.税区分名, p1.処理名, r1.端数計算名, t2.税区分名, "
                                    "p2.処理名, r2.端数計算名, b1.順番, b1.名, "
                                    "b2.順番, b2.名 FROM T_仕訳伝票明細 d LEFT JOIN T_主科目 m1 ON "
                                    "d.借方主科目ID = m1.主科目ID LEFT JOIN T_主科目 "
                                    "m2 ON d.貸方主科目ID = m2.主科目ID LEFT JOIN T_副科目 s1 ON "
                                    "d.借方副科目ID = s1.副科目ID LEFT JOIN T_副科目 "
                                    "s2 ON d.貸方副科目ID = s2.副科目ID LEFT JOIN T_部門 b1 ON d.借方部門ID "
                                    "= b1.ID LEFT JOIN T_部門 b2 ON "
                                    "d.貸方部門ID = b2.ID LEFT JOIN T_税区分 t1 ON d.借方税区分ID = t1.ID "
                                    "LEFT JOIN T_税区分 t2 ON d.貸方税区分ID = "
                                    "t2.ID LEFT JOIN T_税処理 p1 ON d.借方税処理 = p1.ID LEFT JOIN T_税処理 "
                                    "p2 ON d.貸方税処理 = p2.ID LEFT JOIN "
                                    "T_端数計算 r1 ON d.借方端数計算 = r1.ID LEFT JOIN T_端数計算 r2 ON "
                                    "d.貸方端数計算 = r2.ID WHERE d.ID = ?1 "
                                    "ORDER BY d.順番"));
    clock.restart();
    int values = 0;
    for (int id : ids) {
        sqlite3_bind_int(head, 1, id);
        values += drain(head);
        sqlite3_bind_int(body, 1, id);
        values += drain(body);
    }
    const double select = msSince(clock);

    // The lines as the program's saves stored them, written again with every column and value.
    const bench::StoredRows lines(
        bare.db, QStringLiteral("SELECT * FROM T_仕訳伝票明細 WHERE ID = ?1 ORDER BY 順番"),
        {QStringLiteral("明細ID")}, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 1, edited); });
    if (lines.size() != 5)
        fail("bare writes", QStringLiteral("the edited slip has %1 lines").arg(lines.size()));
    const int note = lines.parameter(QStringLiteral("摘要"));
    sqlite3_stmt* keysOf = bare.prepare(QStringLiteral("SELECT 明細ID FROM T_仕訳伝票明細 WHERE ID = ?1"));
    sqlite3_stmt* remove =
        bare.prepare(QStringLiteral("DELETE FROM T_仕訳伝票明細 WHERE 明細ID IN (?1, ?2, ?3, ?4, ?5)"));
    sqlite3_stmt* insert = bare.prepare(lines.insertSql(QStringLiteral("T_仕訳伝票明細")));
    // The keys of the stored lines: read before a span of bare writes, as the saves before it
    // replaced them, and then those of the lines each write inserts.
    std::vector<sqlite3_int64> keys;
    auto readKeys = [&] {
        keys.clear();
        sqlite3_bind_int(keysOf, 1, edited);
        while (sqlite3_step(keysOf) == SQLITE_ROW) keys.push_back(sqlite3_column_int64(keysOf, 0));
        sqlite3_reset(keysOf);
        if (keys.size() != 5)
            fail("bare writes", QStringLiteral("the edited slip has %1 lines").arg(keys.size()));
    };
    int written = 0;
    auto writeBare = [&] {
        bare.exec("BEGIN IMMEDIATE");
        for (int k = 0; k < 5; ++k) sqlite3_bind_int64(remove, k + 1, keys[size_t(k)]);
        sqlite3_step(remove), sqlite3_reset(remove);
        const QByteArray text = QStringLiteral("編集 %1").arg(written++).toUtf8();
        for (int n = 0; n < lines.size(); ++n) {
            lines.bind(insert, n);
            if (n == 0) sqlite3_bind_text(insert, note, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert), sqlite3_reset(insert);
            keys[size_t(n)] = sqlite3_last_insert_rowid(bare.db);
        }
        bare.exec("COMMIT");
    };
    // Rounds of saves, each followed by as many bare writes; every span starts on a folded log and
    // ends by folding back its own writes.
    auto span = [&](const std::function<void()>& write, int count) {
        bare.foldLog();
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < count; ++i) write();
        bare.foldLog();
        return msSince(timer);
    };
    constexpr int kRounds = 5;
    const int perRound = std::max(1, saves / kRounds);
    double save = 0, write = 0;
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        const double ours = span(saveEdited, perRound);
        readKeys();
        const double theirs = span(writeBare, perRound);
        save += ours, write += theirs;
        ratios.push_back(ours / theirs);
    }
    for (sqlite3_stmt* s : {head, body, keysOf, remove, insert}) sqlite3_finalize(s);
    std::sort(ratios.begin(), ratios.end());
    const int timedSaves = kRounds * perRound;

    std::printf(
        "load (Move0)  %8.3f ms a slip, bare select %8.3f ms (%d values): ratio %.2f (target <= 10)\n",
        load / loads, select / loads, values, load / select);
    std::printf(
        "save (編集)   %8.3f ms a slip, bare writes %8.3f ms: ratio %.2f; rounds of %d: %.2f %.2f %.2f %.2f "
        "%.2f, median %.2f (target <= 1.5)\n",
        save / timedSaves, write / timedSaves, save / write, perRound, ratios[0], ratios[1], ratios[2],
        ratios[3], ratios[4], ratios[kRounds / 2]);
    return 0;
}
