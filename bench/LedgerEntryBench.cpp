// Ledger-style entry on slipgen's company, each step beside the bare SQLite work of the same result:
//   opening on an account of about 10,000 lines until the rows show their balances
//       <= 3x  DELETE, INSERT ... SELECT with ROW_NUMBER, the window-SUM balances, SELECT
//   leaving an amount in the first row (both balance passes and the repaint)
//       <= 5x  a window UPDATE of the balances
//   登録 of 100 new rows
//       <= 2x  inserting those slips in one transaction
//   the focus into the account field, 50 departments x 300 accounts
//       <= 3x  the SELECT of one department's accounts
//   ledger_entry_bench [lines (default 35000)]

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <optional>

#include "Proxy/display/DisplayFormBinding.h"
#include "bench/BareSqlite.h"
#include "bench/ProgramCompany.h"
#include "bench/slipgen/SlipGen.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M経理定数_システム科目.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/検索条件DataType.h"
#include "client/ledgerentry/ui/frm帳面入力.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "controls/supertb/SuperTB.h"
#include "rows/Belmoro.h"
#include "rows/DR帳面入力.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/Painting.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Functions.h"
#include "runtime/jet/Query.h"
#include "runtime/jet/WorkFile.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"

namespace {

[[noreturn]] void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "ledger_entry_bench: %s: %s\n", what, qPrintable(text));
    std::exit(1);
}

double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// Any message box is a failure of the run.
class Messages : public forms::MessageBoxService {
public:
    int show(const forms::MessageBoxRequest& request) override { fail("message", request.prompt); }
};

void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) fail("bare", QString::fromUtf8(error));
}

int scalar(sqlite3* db, const QString& sql) {
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &q, nullptr);
    const int value = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : 0;
    sqlite3_finalize(q);
    return value;
}

frm帳面入力* openScreen(int department, int order, double carried) {
    帳面入力の帳面 ledger;
    ledger.部門の順番 = department > 0 ? vb::Variant(department) : vb::Variant::null();
    ledger.主科目の順番 = order;
    ledger.開始日 = vb::Variant::date(QDate(2019, 4, 1));
    ledger.繰越残高 = carried;
    SlipOperator op;
    op.id = 1;
    frm帳面入力* screen = open帳面入力(ledger, op);
    if (!screen) fail("open", u"the screen did not open"_qs);
    QApplication::setActiveWindow(screen);
    QApplication::processEvents();
    return screen;
}

// The bare opening: the work table refilled with numbers and balances, then read.
double bareOpening(sqlite3* db, double carried) {
    QElapsedTimer clock;
    clock.start();
    exec(db, "BEGIN");
    exec(db, "DELETE FROM T_帳面入力");
    exec(db,
         "INSERT INTO T_帳面入力 (ID, 順番, 伝票タイプ, 仕訳タイプ, 日付, 借方部門の順番, 借方部門名, "
         "借方主科目の順番, 借方主科目名, 借方副科目のコード, 借方副科目名, 借方入力金額, 貸方入力金額, "
         "既存データ) "
         "SELECT ID, ROW_NUMBER() OVER (ORDER BY 日付, ID, 順番), 伝票タイプ, 仕訳タイプ, 日付, "
         "相手部門の順番, "
         "相手部門, 相手主科目の順番, 相手主科目, 相手副科目のコード, 相手副科目, 借方金額, 貸方金額, 1 FROM "
         "T_帳面表示データ WHERE 行タイプ = 0");
    const QString balances =
        QStringLiteral(
            "UPDATE T_帳面入力 SET 残高 = w.b FROM (SELECT rowid AS r, %1 + SUM(Coalesce(借方入力金額, "
            "0) - Coalesce(貸方入力金額, 0)) OVER (ORDER BY 順番) AS b FROM T_帳面入力) w WHERE "
            "T_帳面入力.rowid = w.r")
            .arg(carried, 0, 'f', 0);
    exec(db, balances.toUtf8().constData());
    exec(db, "COMMIT");
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM T_帳面入力 ORDER BY 順番", -1, &q, nullptr);
    while (sqlite3_step(q) == SQLITE_ROW) {
    }
    sqlite3_finalize(q);
    return msSince(clock);
}

double bareBalanceUpdate(sqlite3* db) {
    QElapsedTimer clock;
    clock.start();
    exec(db,
         "UPDATE T_帳面入力 SET 残高 = w.b FROM (SELECT rowid AS r, SUM(Coalesce(借方入力金額, 0) - "
         "Coalesce(貸方入力金額, 0)) OVER (ORDER BY 順番) AS b FROM T_帳面入力) w WHERE T_帳面入力.rowid = "
         "w.r");
    return msSince(clock);
}

// A copy of the company file page for page (sqlite3_backup keeps every page at its number), so that
// the bare writes into the B-trees exactly as the program found them.
void copyPages(sqlite3* from, const QString& to) {
    sqlite3* copy = nullptr;
    if (sqlite3_open(to.toUtf8().constData(), &copy) != SQLITE_OK) fail("copy", to);
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", from, "main");
    if (!backup || sqlite3_backup_step(backup, -1) != SQLITE_DONE)
        fail("copy", QString::fromUtf8(sqlite3_errmsg(copy)));
    sqlite3_backup_finish(backup);
    sqlite3_close_v2(copy);
}

// The slips 登録 wrote (IDs above `lastBefore`), written again in one transaction into `before`, the
// copy of the company file as 登録 found it: each header with every column and value the program
// stored, then its lines under the header's new ID. Deleting the slips and writing them again in the
// same file would put each index entry back into the room its deletion left, where the program had
// to split pages to make room.
double bareSlips(sqlite3* db, int lastBefore, const QString& before) {
    const auto after = [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 1, lastBefore); };
    const bench::StoredRows headers(db, u"SELECT * FROM T_仕訳伝票 WHERE ID > ?1 ORDER BY ID"_qs, {u"ID"_qs},
                                    after);
    const bench::StoredRows lines(db, u"SELECT * FROM T_仕訳伝票明細 WHERE ID > ?1 ORDER BY ID, 順番"_qs,
                                  {u"明細ID"_qs}, after);
    if (headers.size() != lines.size()) fail("bare", u"登録 wrote slips of more than one line"_qs);
    // Without SQLite's locking of the handle on every call, as the program's handles are opened.
    const bench::Bare copy(before, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    sqlite3* bare = copy.db;
    sqlite3_stmt* header = copy.prepare(headers.insertSql(u"T_仕訳伝票"_qs));
    sqlite3_stmt* line = copy.prepare(lines.insertSql(u"T_仕訳伝票明細"_qs));
    const int slipId = lines.parameter(u"ID"_qs);
    const auto insert = [&] {
        exec(bare, "BEGIN");
        for (int i = 0; i < headers.size(); ++i) {
            headers.bind(header, i);
            sqlite3_step(header);
            sqlite3_reset(header);
            lines.bind(line, i);
            sqlite3_bind_int64(line, slipId, sqlite3_last_insert_rowid(bare));
            sqlite3_step(line);
            sqlite3_reset(line);
        }
    };
    // Untimed, as the program's handle had before its 登録: the pages on the way read once (the
    // rows written and rolled back), and the log begun by a commit of the file's header alone.
    insert();
    exec(bare, "ROLLBACK");
    const QString version = u"PRAGMA user_version = %1"_qs.arg(scalar(bare, u"PRAGMA user_version"_qs));
    exec(bare, "BEGIN");
    exec(bare, version.toUtf8().constData());
    exec(bare, "COMMIT");
    QElapsedTimer clock;
    clock.start();
    insert();
    exec(bare, "COMMIT");
    const double ms = msSince(clock);
    if (scalar(bare, u"SELECT count(*) FROM T_仕訳伝票明細 WHERE ID > %1"_qs.arg(lastBefore)) != lines.size())
        fail("bare", u"the copy did not take the slips"_qs);
    sqlite3_finalize(header);
    sqlite3_finalize(line);
    return ms;
}

void report(const char* what, double ours, double bare, double target) {
    std::printf("%s: %.1f ms; bare %.1f ms; ratio %.2f (target <= %.0f)\n", what, ours, bare, ours / bare,
                target);
}

// Opening, an amount left and 登録 on the account of about 10,000 lines.
void entrySteps(const QString& path, const QString& localPath) {
    // The bare handles take the program's journal and synchronous settings.
    const bench::Bare companyFile(path);
    sqlite3* company = companyFile.db;
    int order = 121, lines = 0, nearest = 1 << 30, fewest = 121, fewestLines = 1 << 30;
    for (int candidate : {121, 613, 500, 301}) {
        const int n = scalar(
            company,
            u"SELECT count(*) FROM T_仕訳伝票明細 l JOIN T_主科目 a ON a.主科目ID IN "
            u"(l.借方主科目ID, l.貸方主科目ID) WHERE a.主科目の順番 = %1 AND l.削除 = 2"_qs.arg(candidate));
        if (std::abs(n - 10000) < nearest) nearest = std::abs(n - 10000), order = candidate, lines = n;
        if (n > 0 && n < fewestLines) fewestLines = n, fewest = candidate;
    }
    // The screen is opened from the inquiry, whose widgets have been made and shown before: the
    // toolkit's first use of its controls and fonts is not part of the opening. The screen is opened
    // and closed once on the account with the fewest lines before the timed opening, and one row is
    // registered there: the timed 登録 is then an operator's second in the program, whose first
    // prepared the slip statements and began the company file's log (the bare begins the log of its
    // copy untimed; the first write after the log was emptied also syncs its header).
    frm帳面入力* first =
        openScreen(0, fewest, bench::ledgerOpening(fewest, QDate(2019, 4, 1), QDate(2020, 3, 31)));
    bench::addLedgerEntryRows(*first, 1, QDate(2019, 6, 10));
    if (const QString r = first->business()->sf仕訳データ検証(); !r.isEmpty()) fail("first check", r);
    if (const QString r = first->business()->sf仕訳データ登録(); !r.isEmpty()) fail("first save", r);
    first->unload();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double carried = bench::ledgerOpening(order, QDate(2019, 4, 1), QDate(2020, 3, 31));
    QElapsedTimer clock;
    clock.start();
    frm帳面入力* screen = openScreen(0, order, carried);
    const double opening = msSince(clock);
    const int shown = screen->business()->rows()->recordCount();
    std::optional<bench::Bare> localFile(std::in_place, localPath);
    sqlite3* local = localFile->db;
    std::printf("account %d: %d lines, %d rows shown\n", order, lines, shown);
    // The bare steps run on the table the screen has filled and read already.
    report("opening until the balances show", opening, bareOpening(local, carried), 3);

    // A new first row, its debit amount typed and left.
    screen->business()->rows()->moveFirst();
    screen->ControlCmdButton1_Click(3);
    DR帳面入力& row = *dynamic_cast<DR帳面入力*>(screen->DataRepeater1()->repeatedControl());
    row.SuperTB1(3)->Text1()->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(row.SuperTB1(3)->Text1(), u"1000"_qs);
    clock.restart();
    QTest::keyClick(row.SuperTB1(3)->Text1(), Qt::Key_Return);
    QApplication::processEvents();
    const double left = msSince(clock);
    report("an amount left in the first row", left, bareBalanceUpdate(local), 5);

    localFile.reset();

    screen->business()->sf行削除();  // the row typed above has no counter account
    bench::addLedgerEntryRows(*screen, 100, QDate(2019, 6, 10));
    const int lastBefore = scalar(company, u"SELECT max(ID) FROM T_仕訳伝票"_qs);
    const QString before = QFileInfo(path).dir().filePath(u"before.mdb"_qs);
    copyPages(company, before);
    clock.restart();
    if (const QString r = screen->business()->sf仕訳データ検証(); !r.isEmpty()) fail("check", r);
    if (const QString r = screen->business()->sf仕訳データ登録(); !r.isEmpty()) fail("save", r);
    const double saved = msSince(clock);
    report("登録 of 100 rows", saved, bareSlips(company, lastBefore, before), 2);
    screen->unload();
}

// The focus into the account field of a new row with 50 departments of 300 accounts each.
void accountField(const QString& folder, const QString& localPath) {
    const QString path = QDir(folder).filePath(u"departments.mdb"_qs);
    SlipGenOptions options;
    options.lines = 100;
    options.departments = 50;
    generateSlips(path, options);
    jet::closeUnusedFiles();
    sqlite3* company = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &company, SQLITE_OPEN_READWRITE, nullptr);
    jet::registerJetFunctions(company);
    exec(company, "BEGIN");
    const int existing = scalar(company, u"SELECT count(*) FROM T_主科目"_qs);
    for (int i = existing; i < 300; ++i) {
        const QString sql =
            u"INSERT INTO T_主科目 (主科目ID, 主科目の順番, 主科目名, 小科目分類, 貸借区分, 副科目設定, "
            u"借方税区分, 貸方税区分, 税処理, 端数計算, Enabled, 非表示科目) VALUES (%1, %2, '科目%1', 32, "
            u"'借+', 2, 3, 6, 3, 1, 1, 0)"_qs.arg(5000 + i)
                .arg(7000 + i);
        exec(company, sql.toUtf8().constData());
    }
    exec(company,
         "INSERT INTO T_主科目残高 (部門ID, 主科目ID, 期首残高, 期末残高, Enabled) SELECT T_部門.ID, "
         "T_主科目.主科目ID, 0, 0, 1 FROM T_部門, T_主科目 WHERE T_主科目.主科目ID >= 5000");
    exec(company, "COMMIT");
    bench::useCompany(path);
    jet::Database& localDb = gLocalConnection->database();
    localDb.execute(u"DELETE FROM T_帳面表示データ"_qs);
    frm帳面入力* screen = openScreen(1, 121, 0);
    DR帳面入力& row = *dynamic_cast<DR帳面入力*>(screen->DataRepeater1()->repeatedControl());
    row.SuperTB1(0)->Text1()->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(row.SuperTB1(0)->Text1(), u"1"_qs);
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(row.SuperTB1(0)->Text1(), Qt::Key_Return);  // into the account field
    QApplication::processEvents();
    const double focus = msSince(clock);
    clock.restart();
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(
        company,
        "SELECT a.主科目ID, a.主科目の順番, a.主科目名 FROM T_主科目残高 b JOIN T_主科目 a ON a.主科目ID = "
        "b.主科目ID WHERE b.部門ID = 1 ORDER BY a.主科目の順番",
        -1, &q, nullptr);
    int accounts = 0;
    while (sqlite3_step(q) == SQLITE_ROW) ++accounts;
    sqlite3_finalize(q);
    const double bare = msSince(clock);
    std::printf("50 departments, %d accounts in department 1\n", accounts);
    report("focus into the account field", focus, bare, 3);
    screen->unload();
    sqlite3_close_v2(company);
    (void)localPath;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::setUpPainting();
    forms::setMessageBoxService(std::make_shared<Messages>());
    installProxyFormBinding();
    registerBelmoroRows();
    SlipGenOptions options;
    options.lines = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 35000;
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(u"slipgen.mdb"_qs);
    const QString local = QDir(dir.path()).filePath(u"local.mdb"_qs);
    std::printf("ledger_entry_bench: writing %d lines...\n", options.lines);
    generateSlips(path, options);
    jet::closeUnusedFiles();
    bench::openLocal(local);
    bench::useCompany(path);
    entrySteps(path, local);
    accountField(dir.path(), local);
    gRstForm位置.reset();
    gRstFormControl値.reset();
    gLocalConnection->close();
    return 0;
}
