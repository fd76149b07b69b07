// The journal list opened on a year of journal lines (the result of a year's slip search): the
// screen loads the local work table through its proxy and binds the first rows to the list, beside
// bare SQLite reading the same rows in the same order in the same run. Target: within 5x.
//   bench_journal_list [lines]

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "Proxy/display/DisplayFormBinding.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/検索条件DataType.h"
#include "client/journal/CB仕訳帳.h"
#include "client/journal/frm仕訳帳.h"
#include "rows/Belmoro.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Painting.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/WorkFile.h"
#include "runtime/repeater/Records.h"
#include "schema/Schema.h"

namespace {

constexpr double kTarget = 5;

// Five lines a slip over the fiscal year from 2024-04-01, both sides named, a description each.
void fillJournalLines(const QString& localPath, int lines) {
    jet::Database db = jet::Database::open(localPath);
    db.executeNative(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
            "INSERT INTO T_仕訳データ (ID, 順番, 日付, 月度, 伝票タイプ, 仕訳タイプ, 借方部門の順番, "
            "借方部門名, "
            "借方主科目の順番, 借方主科目名, 借方副科目のコード, 借方副科目名, 借方入力金額, 借方の税金額, "
            "貸方部門の順番, 貸方部門名, 貸方主科目の順番, 貸方主科目名, 貸方入力金額, 貸方の税金額, 摘要) "
            "SELECT i / 5 + 1, i % 5 + 1, date('2024-04-01', '+' || (i * 365 / %1) || ' days'), "
            "(i * 12 / %1) + 1, 1 + (i / 5) % 3, 2, 1, '本社', 100 + i % 40, '科目' || (i % 40), i % 7, "
            "'取引先' || (i % 7), 1000 + i % 997, 80, 2, '支店', 500 + i % 30, '相手科目' || (i % 30), "
            "1000 + i % 997, 80, '摘要 ' || (i % 997) FROM n;")
            .arg(lines));
}

// Times preparing, sorting and reading on a connection of its own; opening and closing the file
// stay outside the clock.
double bareRead(const QString& localPath) {
    sqlite3* db = nullptr;
    sqlite3_open(localPath.toUtf8().constData(), &db);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM T_仕訳データ ORDER BY 日付, ID, 順番;", -1, &st, nullptr);
    int64_t bytes = 0;
    // Asking for a column's size makes SQLite convert numbers to text, so every value is really
    // read and not just stepped over.
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c) bytes += sqlite3_column_bytes(st, c);
    sqlite3_finalize(st);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    sqlite3_close(db);
    // The sum is never negative, so this returns the time; using it keeps the reads tied to the
    // result.
    return bytes >= 0 ? ms : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when the application object is constructed, so this must come first.
    // The offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::setUpPainting();
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    qputenv("ORVANTA_HOME", dir.path().toUtf8());
    const QString localPath = QDir(dir.path()).filePath(QStringLiteral("local.mdb"));
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, localPath);
    std::printf("generating %d journal lines...\n", lines);
    fillJournalLines(localPath, lines);
    gLocalConnection = std::make_shared<ado::Connection>();
    gLocalConnection->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + localPath);
    jet::markWorkFile(gLocalConnection->database());
    // Both recordsets are opened as updatable keyset cursors before the form exists and are
    // released only after it is gone.
    for (auto [rst, table] : {std::pair{&gRstForm位置, QStringLiteral("T_Form位置")},
                              {&gRstFormControl値, QStringLiteral("T_FormControl値")}}) {
        *rst = std::make_shared<ado::Recordset>();
        (*rst)->open(QStringLiteral("SELECT %1.* From %1;").arg(table), gLocalConnection, ado::adOpenKeyset,
                     ado::adLockOptimistic);
    }
    installProxyFormBinding();
    registerBelmoroRows();

    const double bare = bareRead(localPath);
    g仕訳帳呼出元 = 1;
    QElapsedTimer t;
    // The clock covers constructing the form, handing it its conditions and showing it, up to the
    // end of the pending events, so work that showing the form puts into the event queue is
    // counted too.
    t.start();
    auto form = std::make_unique<frm仕訳帳>();
    form->set仕訳帳条件データ(1);
    form->showForm();
    QApplication::processEvents();
    const double ours = double(t.nsecsElapsed()) / 1e6;
    // A form without its business object or rows counts as 0 rows, which fails the check below
    // unless no lines were asked for.
    const int rows = form->business() && form->business()->rows() ? form->business()->rows()->count() : 0;
    const double ratio = ours / std::max(bare, 0.001);
    // Speed alone isn't enough: a list that loaded 99,999 of 100,000 lines misses the target
    // however fast it was.
    const bool met = rows == lines && ratio <= kTarget;
    std::printf(
        "journal list, the year  %7d rows  screen %9.1f ms  bare %8.1f ms  ratio %5.1f (target %.0f) %s\n",
        rows, ours, bare, ratio, kTarget, met ? "ok" : "MISSED");
    // Torn down in reverse order of use: first the form, then the recordsets, and last the
    // connection they were opened on.
    form.reset();
    gRstForm位置.reset();
    gRstFormControl値.reset();
    gLocalConnection->close();
    return met ? 0 : 1;
}
