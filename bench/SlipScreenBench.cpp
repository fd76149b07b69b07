// The journal-slip entry screen (振替伝票 window) driven offscreen by keys on slipgen's company file:
//   F2 from slip to slip, each until the next slip's lines are bound, beside the bare SQLite select
//   of the same header and joined lines                                              <= 50x bare
//   F6 of an edited 5-line slip (F5, a new day typed into the date, F6 timed) beside the same
//   writes in one bare transaction under the same journal and synchronous settings, printed without
//   a bound: F6 as a user feels it is felt_latency_bench's
//   Each timed span of writes starts on a folded log and ends by folding back its own writes.
//   slip_screen_bench [lines (default 100000)] [slips stepped (default 300)] [saves (default 100)]

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <optional>

#include "Proxy/display/DisplayFormBinding.h"
#include "bench/BareSqlite.h"
#include "bench/ProgramCompany.h"
#include "bench/slipgen/SlipGen.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/slips/ui/frm仕訳伝票.h"
#include "controls/hizuke/ControlHizuke.h"
#include "rows/Belmoro.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/Painting.h"
#include "runtime/forms/TextBox.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Functions.h"
#include "runtime/jet/Query.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/vb/Convert.h"

namespace {

using bench::Bare;
using bench::drain;
using bench::fail;
using bench::msSince;

void report(const char* what, double ms, double bare, int count, std::optional<double> bound) {
    const double ratio = ms / bare;
    std::printf("  %-44s %8.3f ms each, bare %8.3f ms: %6.2fx", what, ms / count, bare / count, ratio);
    if (bound) std::printf(" (bound %.0fx) %s", *bound, ratio <= *bound ? "ok" : "OVER");
    std::printf("\n");
}

// A key where the focus is, its events handled.
void press(Qt::Key key) {
    QWidget* target =
        QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QTest::keyClick(target, key);
    QApplication::processEvents();
}

void typeDigits(const QString& digits) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : digits) QTest::keyClick(target, char(c.unicode()));
    QApplication::processEvents();
}

int32_t shownSlip(const frm仕訳伝票& screen) { return vb::CLng(vb::Val(screen.Text1()->text())); }

// The header and the lines with their names, as the screen shows them, for each slip.
double bareReads(const Bare& bare, const std::vector<int32_t>& ids) {
    sqlite3_stmt* head =
        bare.prepare(QStringLiteral("SELECT T_仕訳伝票.*, CASE WHEN 仕訳タイプ IN (2,3,5,6) THEN 8 ELSE "
                                    "仕訳タイプ END AS 変換後仕訳タイプ, "
                                    "T_社員.氏名 FROM T_仕訳伝票 LEFT JOIN T_社員 ON T_仕訳伝票.入力者ID = "
                                    "T_社員.ID WHERE T_仕訳伝票.ID = ?1"));
    sqlite3_stmt* body = bare.prepare(QStringLiteral(
        "SELECT d.*, m1.主科目の順番, m1.主科目名, s1.コード, s1.副科目名, m2.主科目の順番, m2.主科目名, "
        "s2.コード, s2.副科目名, t1.税区分名, p1.処理名, r1.端数計算名, t2.税区分名, p2.処理名, "
        "r2.端数計算名, "
        "b1.順番, b1.名, b2.順番, b2.名 FROM T_仕訳伝票明細 d LEFT JOIN T_主科目 m1 ON d.借方主科目ID = "
        "m1.主科目ID LEFT JOIN T_主科目 m2 ON d.貸方主科目ID = m2.主科目ID LEFT JOIN T_副科目 s1 ON "
        "d.借方副科目ID = s1.副科目ID LEFT JOIN T_副科目 s2 ON d.貸方副科目ID = s2.副科目ID LEFT JOIN T_部門 "
        "b1 "
        "ON d.借方部門ID = b1.ID LEFT JOIN T_部門 b2 ON d.貸方部門ID = b2.ID LEFT JOIN T_税区分 t1 ON "
        "d.借方税区分ID = t1.ID LEFT JOIN T_税区分 t2 ON d.貸方税区分ID = t2.ID LEFT JOIN T_税処理 p1 ON "
        "d.借方税処理 = p1.ID LEFT JOIN T_税処理 p2 ON d.貸方税処理 = p2.ID LEFT JOIN T_端数計算 r1 ON "
        "d.借方端数計算 = r1.ID LEFT JOIN T_端数計算 r2 ON d.貸方端数計算 = r2.ID WHERE d.ID = ?1 ORDER BY "
        "d.順番"));
    double best = 0;
    for (int pass = 0; pass < 2; ++pass) {  // the better of a cold and a warm pass
        QElapsedTimer clock;
        clock.start();
        int values = 0;
        for (const int32_t id : ids) {
            sqlite3_bind_int(head, 1, id);
            values += drain(head);
            sqlite3_bind_int(body, 1, id);
            values += drain(body);
        }
        const double ms = msSince(clock);
        best = pass == 0 ? ms : std::min(best, ms);
        if (values == 0) fail("bare reads", QStringLiteral("no values"));
    }
    sqlite3_finalize(head);
    sqlite3_finalize(body);
    return best;
}

// A stored date text with its day replaced, in the stored form ("2019-10-16 ..." -> "2019-10-15 ...").
QByteArray withDay(const QByteArray& stored, int day) {
    return stored.left(8) + QByteArray::number(day).rightJustified(2, '0') + stored.mid(10);
}

// The writes of a 5-line save: the header, its lines replaced, one transaction each. The lines are
// the ones the screen's saves stored, written again with every column and value; only the date
// alternates between the 15th and the 16th as the screen's saves do.
double bareWrites(const Bare& bare, int32_t id, int saves) {
    const bench::StoredRows lines(
        bare.db, QStringLiteral("SELECT * FROM T_仕訳伝票明細 WHERE ID = ?1 ORDER BY 順番"),
        {QStringLiteral("明細ID")}, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 1, id); });
    if (lines.size() != 5) fail("bare writes", QStringLiteral("the slip has %1 lines").arg(lines.size()));
    sqlite3_stmt* update = bare.prepare(
        QStringLiteral("UPDATE T_仕訳伝票 SET 日付 = ?2, 入力者ID = 0, 編集中 = 2 WHERE ID = ?1"));
    sqlite3_stmt* remove = bare.prepare(QStringLiteral("DELETE FROM T_仕訳伝票明細 WHERE ID = ?1"));
    sqlite3_stmt* insert = bare.prepare(lines.insertSql(QStringLiteral("T_仕訳伝票明細")));
    const int dateParameter = lines.parameter(QStringLiteral("日付"));
    QByteArray stored;
    {
        sqlite3_stmt* date = bare.prepare(QStringLiteral("SELECT 日付 FROM T_仕訳伝票 WHERE ID = ?1"));
        sqlite3_bind_int(date, 1, id);
        if (sqlite3_step(date) == SQLITE_ROW)
            stored = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(date, 0)));
        sqlite3_finalize(date);
    }
    bare.foldLog();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < saves; ++i) {
        const QByteArray date = withDay(stored, i % 2 ? 16 : 15);
        bare.exec("BEGIN IMMEDIATE");
        sqlite3_bind_int(update, 1, id);
        sqlite3_bind_text(update, 2, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        sqlite3_step(update), sqlite3_reset(update);
        sqlite3_bind_int(remove, 1, id);
        sqlite3_step(remove), sqlite3_reset(remove);
        for (int n = 0; n < lines.size(); ++n) {
            lines.bind(insert, n);
            sqlite3_bind_text(insert, dateParameter, date.constData(), int(date.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert), sqlite3_reset(insert);
        }
        bare.exec("COMMIT");
    }
    bare.foldLog();
    const double ms = msSince(clock);
    for (sqlite3_stmt* s : {update, remove, insert}) sqlite3_finalize(s);
    return ms;
}

// The latest 振替伝票 of five live lines dated in one month, the window's 最後 its own last slip.
int32_t fiveLineSlip(const QString& company) {
    jet::Database db = jet::Database::open(company);
    jet::Query q =
        db.query(QStringLiteral("SELECT TOP 1 h.ID FROM T_仕訳伝票 AS h INNER JOIN T_仕訳伝票明細 AS d ON "
                                "h.ID = d.ID WHERE h.伝票タイプ = 3 "
                                "AND h.削除 = 2 AND h.仕訳タイプ = 5 GROUP BY h.ID HAVING Count(*) = 5 AND "
                                "Sum(d.削除) = 10 ORDER BY h.ID "
                                "DESC"));
    if (!q.next()) fail("five-line slip", QStringLiteral("none"));
    return vb::CLng(q.value(0));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::setUpPainting();
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int steps = argc > 2 ? std::atoi(argv[2]) : 300;
    const int saves = argc > 3 ? std::atoi(argv[3]) : 100;
    QTemporaryDir dir;
    const QString company = QDir(dir.path()).filePath(QStringLiteral("slipgen.mdb"));
    const QString local = QDir(dir.path()).filePath(QStringLiteral("local.mdb"));
    std::printf("writing %d lines...\n", lines);
    SlipGenOptions options;
    options.lines = lines;
    generateSlips(company, options);
    jet::closeUnusedFiles();
    const int32_t edited = fiveLineSlip(company);

    bench::openLocal(local);
    gDataBase.M_MDBorSQL_Kaimo = 0;
    gDataBase.M_MDB_Dir_Kaimo = company;
    installProxyFormBinding();
    registerBelmoroRows();
    if (const QString r = sfSetUDT(); !r.isEmpty()) fail("sfSetUDT", r);
    if (const QString r = sfSetCol(); !r.isEmpty()) fail("sfSetCol", r);
    g入力期間開始日 = g会社.会計期間開始日;
    g入力期間終了日 = g会社.会計期間終了日;
    forms::setMessageBoxService(std::make_shared<bench::NoMessages>());

    SlipOperator op;
    op.id = 1;
    op.name = QStringLiteral("管理者");
    op.入力権限 = 1;
    op.管理権限 = 1;
    op.passwordMatches = [](const QString&) { return false; };
    op.monthLocks = [] { return std::array<int16_t, 15>{}; };
    frm仕訳伝票* screen = open仕訳伝票(3, op);
    if (!screen || !screen->isVisible()) fail("open", QStringLiteral("the 振替伝票 window did not open"));
    QApplication::setActiveWindow(screen);
    QApplication::processEvents();
    if (!screen->isAncestorOf(QApplication::focusWidget())) screen->setFocus();

    // Back over the slips untimed (F1), then forward over them by F2, each until its lines are bound.
    for (int i = 0; i < steps; ++i) press(Qt::Key_F1);
    std::vector<int32_t> ids;
    double stepping = 0;
    for (int i = 0; i < steps; ++i) {
        const int32_t before = shownSlip(*screen);
        QElapsedTimer clock;
        clock.start();
        press(Qt::Key_F2);
        stepping += msSince(clock);
        if (shownSlip(*screen) == before) fail("F2", QStringLiteral("the slip did not change"));
        if (screen->DataRepeater1()->dataSource() == nullptr) fail("F2", QStringLiteral("no lines bound"));
        ids.push_back(shownSlip(*screen));
    }

    // Back to the 5-line slip, then edits of its date saved by F6.
    for (int guard = 0; shownSlip(*screen) > edited && guard < 100000; ++guard) press(Qt::Key_F1);
    if (shownSlip(*screen) != edited) fail("F1", QStringLiteral("the 5-line slip was not reached"));
    // The saves pay for their own log's checkpoint (the F5 marks' included), none for the generator's.
    const Bare bare(company);
    bare.foldLog();
    double saving = 0;
    for (int i = 0; i < saves; ++i) {
        press(Qt::Key_F5);
        if (screen->Form状態() != 2) fail("F5", QStringLiteral("not editing"));
        screen->ControlHizuke1()->setFocus();
        typeDigits(i % 2 ? QStringLiteral("16") : QStringLiteral("15"));
        QElapsedTimer clock;
        clock.start();
        press(Qt::Key_F6);
        saving += msSince(clock);
        if (screen->Form状態() != 1) fail("F6", QStringLiteral("the slip was not saved"));
    }
    {
        QElapsedTimer clock;
        clock.start();
        bare.foldLog();
        saving += msSince(clock);
    }

    const double bareRead = bareReads(bare, ids);
    const double bareWrite = bareWrites(bare, edited, saves);
    std::printf("%d slips stepped, slip %d saved %d times\n", steps, edited, saves);
    report("F2 until the next slip's lines are bound", stepping, bareRead, steps, 50);
    report("F6 of an edited 5-line slip", saving, bareWrite, saves, std::nullopt);

    screen->setForm状態(1);
    screen->unload();
    gRstForm位置.reset();
    gRstFormControl値.reset();
    gLocalConnection->close();
    return 0;
}
