// Periodic journals on a generated company file (slipgen's slips plus 50 periodic templates of 4
// lines and 150 other templates): posting the year (600 postings: the key lookup, the slip saved by
// the slip class's posting, the template's flag) beside the same writes in bare SQLite, a
// transaction each; the chart over the posted slips beside one bare pivot query and its insert into
// the work table; the template dialog's fit test over the 200 templates beside one bare query.
// Targets: posting <= 2x, chart <= 5x, fit test <= 3x.
//   bench_templates [lines (default 100000)]

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "Proxy/IProxy.h"
#include "bench/BareSqlite.h"
#include "bench/slipgen/SlipGen.h"
#include "client/context/ProgramGlobals.h"
#include "client/slips/CB仕訳伝票.h"
#include "client/templates/frm定時仕訳表.h"
#include "client/templates/frm自動仕訳実行.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Functions.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"
#include "schema/Schema.h"

namespace {

using bench::Bare;
using bench::fail;
using bench::msSince;

constexpr int kPeriodic = 50;
constexpr int kTemplates = 200;

void run(sqlite3_stmt* stmt) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt);
}

// Templates 1-200 (ID = number): the first 50 periodic, 4 balanced lines each, cash on the debit
// side of every other template.
void addTemplates(const QString& path) {
    Bare bare(path);
    bare.exec("BEGIN");
    sqlite3_stmt* head = bare.prepare(QStringLiteral(
        "INSERT INTO T_自動仕訳伝票 (ID, 順番, 日, コメント, 今月の処理, 定時仕訳, 伝票タイプ, "
        "仕訳タイプ, 削除, 編集中) VALUES (?1, ?1, 10, 'テンプレート' || ?1, 2, ?2, 3, 0, 2, 2)"));
    sqlite3_stmt* line = bare.prepare(QStringLiteral(
        "INSERT INTO T_自動仕訳伝票明細 (ID, 順番, 伝票タイプ, 削除, 借方主科目ID, 借方入力金額, "
        "借方税処理, 借方端数計算, 貸方主科目ID, 貸方入力金額, 貸方税処理, 貸方端数計算, 摘要) "
        "VALUES (?1, ?2, 3, 2, ?3, 1000, 3, 1, 4, 1000, 3, 1, '定時')"));
    for (int t = 1; t <= kTemplates; ++t) {
        sqlite3_bind_int(head, 1, t);
        sqlite3_bind_int(head, 2, t <= kPeriodic ? 1 : 2);
        run(head);
        for (int n = 1; n <= 4; ++n) {
            sqlite3_bind_int(line, 1, t);
            sqlite3_bind_int(line, 2, n);
            sqlite3_bind_int(line, 3, t % 2 == 0 ? 1 : 87);
            run(line);
        }
    }
    sqlite3_finalize(head);
    sqlite3_finalize(line);
    bare.exec("COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SlipGenOptions options;
    if (argc > 1) options.lines = std::atoi(argv[1]);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("company.mdb"));
    SlipGen gen(path, options);
    gen.writeAll();
    addTemplates(path);
    const QString local = QDir(dir.path()).filePath(orvanta::schema::kLocalFile);
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, local);
    if (const QString r = sfGetConnect(gLocalConnection, local); !r.isEmpty()) fail("local", r);
    // A session has written its local file before anyone opens the chart (the log file exists):
    // one write here keeps that once-a-session cost out of both the chart and its bare insert.
    gLocalConnection->execute(QStringLiteral("DELETE T_定時仕訳表.* FROM T_定時仕訳表;"));
    std::printf("generated %d lines in %d slips, %d templates (%d periodic)\n", gen.lines(), gen.slipCount(),
                kTemplates, kPeriodic);

    // Posting the year: each periodic template into each month, as the editor's 実行 does it.
    CB仕訳伝票 cb;
    cb.set自動仕訳(-1);
    cb.setAutoNumberIsMyAutoNumber(-1);
    cb.set入力者ID(1);
    if (const QString r = cb.sfSetDBPath(0, path); !r.isEmpty()) fail("template class", r);
    double posting = 0;
    QElapsedTimer clock;
    for (int t = 1; t <= kPeriodic; ++t) {
        int32_t state = 1;
        if (const QString r = cb.sfHSMainTable表示(QStringLiteral("GoToZero"), t, state); !r.isEmpty())
            fail("template", r);
        for (int m = 1; m <= 12; ++m) {
            const int year = m >= 4 ? 2019 : 2020;
            const QString key = QString::number(t) + u'-' + QString::number(m);
            clock.restart();
            int16_t found = 0;
            if (const QString r = cb.sf定時仕訳GetTarget(key, found); !r.isEmpty()) fail("target", r);
            const QString r =
                cb.sf定時仕訳Save(key, found > 0 ? QStringLiteral("編集") : QStringLiteral("新規"),
                                  vb::Variant::date(vb::DateSerial(year, m, 10)));
            if (!r.isEmpty()) fail("post", r);
            posting += msSince(clock);
        }
    }
    const int postings = kPeriodic * 12;
    {
        // The posting ticks its template's flag in the same transaction as the slip.
        Bare check(path);
        if (bench::countRows(check.db, "SELECT ID FROM T_自動仕訳伝票 WHERE 今月の処理 = 1") != kPeriodic)
            fail("flag", QStringLiteral("the posting did not tick every template's flag"));
    }

    double barePosting = 0;
    {
        Bare bare(path);
        sqlite3_stmt* lookup =
            bare.prepare(QStringLiteral("SELECT ID FROM T_仕訳伝票 WHERE 定時仕訳IDTuki = ?1"));
        // The slips and lines the postings stored, in posting order, written again with every column
        // and value; each under a key of its own so that the lookup finds no slip, as for the postings.
        const bench::StoredRows heads(
            bare.db, QStringLiteral("SELECT * FROM T_仕訳伝票 WHERE 定時仕訳IDTuki <> '' ORDER BY ID"),
            {QStringLiteral("ID")});
        const bench::StoredRows lines(
            bare.db,
            QStringLiteral("SELECT d.* FROM T_仕訳伝票明細 d INNER JOIN T_仕訳伝票 h ON "
                           "d.ID = h.ID WHERE h.定時仕訳IDTuki <> '' ORDER BY d.ID, d.順番"),
            {QStringLiteral("明細ID")});
        if (heads.size() != postings || lines.size() != 4 * postings)
            fail("bare posting",
                 QStringLiteral("%1 slips of %2 lines posted").arg(heads.size()).arg(lines.size()));
        sqlite3_stmt* head = bare.prepare(heads.insertSql(QStringLiteral("T_仕訳伝票")));
        sqlite3_stmt* line = bare.prepare(lines.insertSql(QStringLiteral("T_仕訳伝票明細")));
        const int headKey = heads.parameter(QStringLiteral("定時仕訳IDTuki"));
        const int lineSlip = lines.parameter(QStringLiteral("ID"));
        const int lineTemplate = lines.parameter(QStringLiteral("定時仕訳ID"));
        sqlite3_stmt* flag =
            bare.prepare(QStringLiteral("UPDATE T_自動仕訳伝票 SET 今月の処理 = 1 WHERE ID = ?1"));
        clock.restart();
        for (int p = 0; p < postings; ++p) {
            const int t = 1000 + p;
            const QByteArray key = (QString::number(t) + QStringLiteral("-6")).toUtf8();
            bare.exec("BEGIN IMMEDIATE");
            sqlite3_bind_text(lookup, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            run(lookup);
            heads.bind(head, p);
            sqlite3_bind_text(head, headKey, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            run(head);
            const sqlite3_int64 id = sqlite3_last_insert_rowid(bare.db);
            for (int n = 4 * p; n < 4 * p + 4; ++n) {
                lines.bind(line, n);
                sqlite3_bind_int64(line, lineSlip, id);
                sqlite3_bind_int(line, lineTemplate, t);
                run(line);
            }
            sqlite3_bind_int(flag, 1, p % kPeriodic + 1);
            run(flag);
            bare.exec("COMMIT");
        }
        barePosting = msSince(clock);
        bare.exec("DELETE FROM T_仕訳伝票明細 WHERE 定時仕訳ID >= 1000");
        bare.exec(
            "DELETE FROM T_仕訳伝票 WHERE CAST(substr(定時仕訳IDTuki, 1, instr(定時仕訳IDTuki, '-') - 1) AS "
            "INTEGER) >= 1000");
        for (sqlite3_stmt* s : {lookup, head, line, flag}) sqlite3_finalize(s);
    }

    // The chart over the posted slips.
    frm定時仕訳表 chart({});
    clock.restart();
    if (const QString r = chart.sfSetMSFlexGrid(); !r.isEmpty()) fail("chart", r);
    const double charted = msSince(clock);
    double bareChart = 0;
    {
        Bare company(path);
        Bare work(local);
        sqlite3_stmt* pivot = company.prepare(QStringLiteral(
            "SELECT q.定時仕訳ID, a.順番, a.コメント, q.定時仕訳IDTuki, q.定時仕訳印, q.ID FROM "
            "T_自動仕訳伝票 a "
            "INNER JOIN (SELECT CAST(substr(定時仕訳IDTuki, 1, instr(定時仕訳IDTuki, '-') - 1) AS INTEGER) "
            "AS 定時仕訳ID, 定時仕訳IDTuki, 定時仕訳印, ID FROM "
            "T_仕訳伝票 "
            "WHERE 定時仕訳印 >= 1 AND (削除 IS NULL OR 削除 <> 1)) q ON a.ID = q.定時仕訳ID ORDER BY q.ID"));
        QStringList names{QStringLiteral("定時仕訳ID"), QStringLiteral("順番"), QStringLiteral("コメント")};
        QStringList marks;
        for (int n = 1; n <= 12; ++n) names << QStringLiteral("第%1月").arg(n);
        for (int n = 1; n <= 12; ++n) names << QStringLiteral("第%1月伝票ID").arg(n);
        for (int c = 1; c <= 27; ++c) marks << QStringLiteral("?%1").arg(c);
        sqlite3_stmt* insert = work.prepare(QStringLiteral("INSERT INTO T_定時仕訳表 (") + names.join(u',') +
                                            QStringLiteral(") VALUES (") + marks.join(u',') + u')');
        clock.restart();
        struct Row {
            int number = 0;
            QByteArray comment;
            int marks[12] = {};
            sqlite3_int64 slips[12] = {};
        };
        QMap<sqlite3_int64, Row> rows;
        while (sqlite3_step(pivot) == SQLITE_ROW) {
            Row& row = rows[sqlite3_column_int64(pivot, 0)];
            row.number = sqlite3_column_int(pivot, 1);
            row.comment = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(pivot, 2)));
            const int month = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(pivot, 3)))
                                  .section(u'-', 1)
                                  .toInt();
            const int n = (month + 12 - 4) % 12;
            row.marks[n] = sqlite3_column_int(pivot, 4);
            row.slips[n] = sqlite3_column_int64(pivot, 5);
        }
        sqlite3_reset(pivot);
        work.exec("BEGIN IMMEDIATE");
        work.exec("DELETE FROM T_定時仕訳表");
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            sqlite3_bind_int64(insert, 1, it.key());
            sqlite3_bind_int(insert, 2, it->number);
            sqlite3_bind_text(insert, 3, it->comment.constData(), int(it->comment.size()), SQLITE_TRANSIENT);
            for (int n = 0; n < 12; ++n) {
                sqlite3_bind_int(insert, 4 + n, it->marks[n]);
                sqlite3_bind_int64(insert, 16 + n, it->slips[n]);
            }
            run(insert);
        }
        work.exec("COMMIT");
        bareChart = msSince(clock);
        sqlite3_finalize(pivot);
        sqlite3_finalize(insert);
    }

    // The fit test of a receipt slip over the 200 templates.
    frm自動仕訳実行 dialog;
    dialog.set伝票タイプ(1);
    const int fits = 20;
    clock.restart();
    for (int i = 0; i < fits; ++i)
        if (!dialog.df伝票タイプに合致したデータがあるか()) fail("fit", QStringLiteral("no template fits"));
    const double fitted = msSince(clock) / fits;
    double bareFit = 0;
    {
        Bare bare(path);
        sqlite3_stmt* side =
            bare.prepare(QStringLiteral("SELECT a.順番, d.借方主科目ID FROM T_自動仕訳伝票明細 d INNER JOIN "
                                        "T_自動仕訳伝票 a ON d.ID = a.ID "
                                        "ORDER BY a.順番, d.順番"));
        clock.restart();
        for (int i = 0; i < fits; ++i) run(side);
        bareFit = msSince(clock) / fits;
        sqlite3_finalize(side);
    }

    std::printf("posting      %8.3f ms a posting, bare %8.3f ms: ratio %.2f (target <= 2)\n",
                posting / postings, barePosting / postings, posting / barePosting);
    std::printf("chart        %8.3f ms, bare pivot and insert %8.3f ms: ratio %.2f (target <= 5)\n", charted,
                bareChart, charted / bareChart);
    std::printf("fit test     %8.3f ms, bare query %8.3f ms: ratio %.2f (target <= 3)\n", fitted, bareFit,
                fitted / bareFit);
    gLocalConnection->close();
    return 0;
}
