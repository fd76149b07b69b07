// The report engine's journal kinds on a generated company of 100,000 slip lines (20,000 slips of
// five lines over one fiscal year), beside bare SQLite writing the same rows into the same local
// tables in the same run (one connection, the company file attached, INSERT ... SELECT in one
// transaction). Targets: each run within 5x the bare statement, one slip within 10x.
// Then the supplier statement's (資料せん) 実行 on one account's lines, each given a sub-account whose
// code is a supplier's number in a payables file of 10,000 suppliers: the roster copied into the
// local T_名簿, the engine's lines, and the list's rows read to their last value, within 5x bare
// SQLite copying the roster, writing the same lines and reading the same join.
//   bench_journal [slips]

#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "bench/payablesgen/PayablesGen.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/payables/M資料せん.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Collation.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/WorkFile.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"

namespace {

// main also multiplies by this to print the line total, and generate numbers its lines with it, so
// the two stay in step.
constexpr int kLinesPerSlip = 5;
// The year's last day, 2025-03-31, stands as a literal in the conditions and in the bare SQL, so
// moving this date means moving those as well.
const QDate kStart(2024, 4, 1);

// The generated company: three departments, the template's accounts, slips of every type.
void generate(const QString& path, int slips) {
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Company, path);
    jet::Database db = jet::Database::open(path);
    std::vector<int> accounts;
    // At most 40 accounts are taken, in the same order as prepareStatementAccount reads them, so
    // its fifth account is accounts[4] here. The list must not be empty, because its size is the
    // divisor that picks the accounts below.
    auto q = db.queryNative(QStringLiteral("SELECT 主科目ID FROM T_主科目 ORDER BY 主科目の順番 LIMIT 40;"));
    while (q.next()) accounts.push_back(vb::CLng(q.value(0)));
    // One transaction spans the departments and all slips; without it every INSERT would be a
    // commit of its own and generating would take far longer.
    jet::Transaction tx(db);
    // IDs 11 to 13 with order numbers 1 to 3. The lines below refer to these IDs through 11 + n %
    // 3.
    for (int d = 1; d <= 3; ++d)
        db.executeNative(
            QStringLiteral("INSERT INTO T_部門 (ID, 順番, 名, グループ) VALUES (%1, %2, '部門%2', 0);")
                .arg(10 + d)
                .arg(d));
    auto header = db.queryNative(
        QStringLiteral("INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付) VALUES (?, ?, ?, ?);"));
    // 23 placeholders for 26 columns: 削除 is fixed at 2, the value that the live filters look for,
    // and both tax class IDs at 1. A column added here needs its value at the same place in the
    // array below.
    auto line =
        db.queryNative(QStringLiteral("INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 月度, 伝票タイプ, "
                                      "仕訳タイプ, 削除, 摘要, 借方部門ID, 貸方部門ID, 借方主科目ID, "
                                      "貸方主科目ID, 借方税区分ID, 貸方税区分ID, 借方税処理, 貸方税処理, "
                                      "借方入力金額, 貸方入力金額, 借方税金額, 貸方税金額, 借方税抜金額, "
                                      "貸方税抜金額, 借方税込金額, 貸方税込金額, 借方の相手主科目ID, "
                                      "貸方の相手主科目ID) VALUES (?, ?, ?, ?, ?, ?, 2, ?, ?, ?, ?, ?, 1, 1, "
                                      "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"));
    for (int s = 1; s <= slips; ++s) {
        // Spreads the slips evenly over 365 days. Dividing by slips + 1 keeps the offset at 364 or
        // less: with 20,000 slips the last one gets 7,300,000 / 20,001 = 364, which is 2025-03-31.
        // The long long constant keeps the product from overflowing for large slip counts.
        const QDate date = kStart.addDays((s * 365LL) / (slips + 1));
        const int type = 1 + s % 3;
        header.reset();
        for (const auto& [i, v] : {std::pair{1, vb::Variant(s)},
                                   {2, vb::Variant(type)},
                                   {3, vb::Variant(2)},
                                   {4, vb::Variant(date.toString(Qt::ISODate))}})
            header.bind(i, v);
        header.next();
        for (int l = 1; l <= kLinesPerSlip; ++l) {
            // A number that runs on without gaps across slips: slip 1 has 6 to 10, slip 2 starts
            // at 11. All varying values of a line derive from it, so each run generates the same
            // data.
            const int n = s * kLinesPerSlip + l;
            // With 40 accounts the two indexes can't meet, since n and 7n + 3 always differ in
            // parity. For n = 6 the debit is account 6 and the credit is 45 % 40 = 5.
            const int debit = accounts[size_t(n % accounts.size())],
                      credit = accounts[size_t((n * 7 + 3) % accounts.size())];
            // Amounts run from 100 to 9,099, and every fourth line carries a tax of a tenth,
            // rounded down: n = 8 gives 108 and 10.
            const int amount = 100 + n % 9000, tax = (n % 4 == 0) ? amount / 10 : 0;
            // In placeholder order, which skips the three fixed columns. For n = 8 the debit side
            // holds 108 before tax, 10 tax and 118 with tax, while the credit side stays at 108
            // without tax. The first line of each slip has -1 as the debit's counter-account,
            // which the list shows as 諸口.
            const vb::Variant values[] = {s,
                                          l,
                                          date.toString(Qt::ISODate),
                                          date.year() * 100 + date.month(),
                                          type,
                                          2,
                                          QStringLiteral("摘要 %1 取引先%2").arg(n % 997).arg(n % 31),
                                          11 + n % 3,
                                          11 + (n + 1) % 3,
                                          debit,
                                          credit,
                                          n % 4 == 0 ? 1 : 0,
                                          0,
                                          amount,
                                          amount,
                                          tax,
                                          0,
                                          amount,
                                          amount,
                                          amount + tax,
                                          amount,
                                          l == 1 ? -1 : credit,
                                          debit};
            line.reset();
            // The array counts from 0, the placeholders from 1.
            for (int i = 0; i < int(std::size(values)); ++i) line.bind(i + 1, values[i]);
            line.next();
        }
    }
    tx.commit();
}

// The 44 columns of the journal list in bare SQLite over the attached company file.
const char* kJournalColumns =
    "明細ID, ID, 月度, 順番, 伝票タイプ, 仕訳タイプ, 日付, 借方主科目の順番, 借方主科目名, "
    "借方副科目のコード, 借方副科目名, "
    "貸方主科目の順番, 貸方主科目名, 貸方副科目のコード, 貸方副科目名, 借方部門の順番, 借方部門名, "
    "貸方部門の順番, 貸方部門名, 摘要, "
    "借方入力金額, 借方税抜金額, 借方税込金額, 借方の税金額, 貸方入力金額, 貸方税抜金額, 貸方税込金額, "
    "貸方の税金額, 借方カッコ, "
    "貸方カッコ, 借方金額, 貸方金額, 借方相手科目, 貸方相手科目, 借方税区分コード, 貸方税区分コード, "
    "借方事業区分, 貸方事業区分, 付箋赤, "
    "付箋青, 借方主副コード, 貸方主副コード, 借方税処理, 貸方税処理";
// The expressions match kJournalColumns by position, so both lists must change together. A zero
// tax becomes NULL; tax handling 3 puts the amount in brackets and leaves the tax out of it, while
// any other handling adds it, so 108 with tax 10 gives 118. The print case in main cuts the
// counter-account and tax handling columns out of both texts by exact match, so even a changed
// space here would leave them in.
const char* kJournalSelect =
    "SELECT d.明細ID, d.ID, d.月度, d.順番, d.伝票タイプ, d.仕訳タイプ, d.日付, m.主科目の順番, m.主科目名, "
    "s.コード, s.副科目名, "
    "m1.主科目の順番, m1.主科目名, s1.コード, s1.副科目名, b.順番, b.名, b1.順番, b1.名, d.摘要, "
    "d.借方入力金額, d.借方税抜金額, "
    "d.借方税込金額, NULLIF(d.借方税金額, 0), d.貸方入力金額, d.貸方税抜金額, d.貸方税込金額, "
    "NULLIF(d.貸方税金額, 0), "
    "CASE WHEN d.借方税処理=3 THEN '(' ELSE '' END, CASE WHEN d.貸方税処理=3 THEN '(' ELSE '' END, "
    "CASE WHEN d.借方税処理=3 THEN d.借方入力金額 ELSE d.借方入力金額+d.借方税金額 END, "
    "CASE WHEN d.貸方税処理=3 THEN d.貸方入力金額 ELSE d.貸方入力金額+d.貸方税金額 END, "
    "CASE WHEN d.借方の相手主科目ID=-1 THEN '諸口' ELSE m2.主科目名 END, CASE WHEN d.貸方の相手主科目ID=-1 "
    "THEN '諸口' ELSE "
    "m3.主科目名 END, t.コード, t1.コード, d.借方事業区分, d.貸方事業区分, CASE WHEN d.付箋 IN (1,3) THEN "
    "'★' ELSE '' END, "
    "CASE WHEN d.付箋 IN (2,3) THEN '★' ELSE '' END, CASE WHEN s.主副コード<>'' THEN s.主副コード ELSE '' "
    "END, "
    "CASE WHEN s1.主副コード<>'' THEN s1.主副コード ELSE '' END, NULLIF(d.借方税処理, 0), "
    "NULLIF(d.貸方税処理, 0) ";
// Aliases without a digit belong to the debit side and those with 1 to the credit side, while m2
// and m3 name the counter-accounts. LEFT JOIN keeps a line that has no sub-account or department;
// a line without a slip drops out only through the h.削除=2 of the callers. The text ends in a space
// because the callers append WHERE directly.
const char* kJoin =
    "FROM c.T_仕訳伝票明細 d LEFT JOIN c.T_主科目 m ON d.借方主科目ID=m.主科目ID LEFT JOIN c.T_主科目 m1 ON "
    "d.貸方主科目ID=m1.主科目ID LEFT JOIN c.T_副科目 s ON d.借方副科目ID=s.副科目ID LEFT JOIN c.T_副科目 s1 "
    "ON "
    "d.貸方副科目ID=s1.副科目ID LEFT JOIN c.T_部門 b ON b.ID=d.借方部門ID LEFT JOIN c.T_部門 b1 ON "
    "d.貸方部門ID=b1.ID "
    "LEFT JOIN c.T_主科目 m2 ON m2.主科目ID=d.借方の相手主科目ID LEFT JOIN c.T_主科目 m3 ON "
    "d.貸方の相手主科目ID=m3.主科目ID "
    "LEFT JOIN c.T_税区分 t ON d.借方税区分ID=t.ID LEFT JOIN c.T_税区分 t1 ON d.貸方税区分ID=t1.ID LEFT JOIN "
    "c.T_仕訳伝票 h ON "
    "h.ID=d.ID ";

// A plain SQLite connection with the local file as main and the company file attached as c. It
// owns the handle from constructor to destructor and is handed on by reference. It works on the
// same files as the engine's connection, so it can also count what the engine has committed.
struct Bare {
    sqlite3* db = nullptr;
    Bare(const QString& local, const QString& company) {
        // Opened without the create flag, so the local file must exist before a Bare is
        // constructed.
        sqlite3_open_v2(local.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // The files' text columns name the program's collation.
        sqlite3_create_collation(
            db, "JETTEXT", SQLITE_UTF8, nullptr, [](void*, int n1, const void* a, int n2, const void* b) {
                // SQLite passes pointers with byte lengths and no terminating zero, hence the
                // views with explicit sizes. The order has to be the one the program uses, because
                // indexes on these columns were built with it.
                return jet::collationCompareUtf8(QByteArrayView(static_cast<const char*>(a), n1),
                                                 QByteArrayView(static_cast<const char*>(b), n2));
            });
        run(QStringLiteral("ATTACH '%1' AS c;").arg(company));
    }
    // sqlite3_close refuses while a prepared statement is left, so count and readAll finalize
    // theirs before they return.
    ~Bare() { sqlite3_close(db); }
    // Takes several statements in one string and stops at the first that fails. An error is
    // printed and the benchmark goes on; the bare row count in the report then shows whether the
    // work was done.
    void run(const QString& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::fprintf(stderr, "bare: %s\n", message);
            sqlite3_free(message);
        }
    }
    // The state each timed run starts from, the same for both sides: the result tables empty (neither
    // side pays for removing the rows that the other side or the previous case left in them), and the
    // write-ahead logs of the local and the company file copied into the files and emptied (no run pays
    // the checkpoint that the writes before it left behind).
    void settle() {
        // The deletes come before the checkpoint because they write to the log themselves.
        // Unqualified names resolve to main, the local file, so the company's own tables stay
        // untouched. T_名簿 is not among them; the supplier statement clears it within its own
        // timing.
        run(
            QStringLiteral("DELETE FROM T_仕訳データ; DELETE FROM T_仕訳ID; DELETE FROM T_印刷仕訳伝票; "
                           "DELETE FROM T_印刷仕訳伝票明細;"));
        for (const char* schema : {"main", "c"}) {
            // TRUNCATE must wait for other connections to leave the log, so it can fail while the
            // engine still has a read or write open. That is reported, since the next timing would
            // then start from a different state.
            const int rc =
                sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
            if (rc != SQLITE_OK) std::fprintf(stderr, "checkpoint %s: %s\n", schema, sqlite3_errmsg(db));
        }
    }
    int count(const QString& table) {
        sqlite3_stmt* st = nullptr;
        // A table name can't be bound as a parameter, so it goes into the text. Count(*) yields
        // exactly one row, even for an empty table, so a single step is enough.
        sqlite3_prepare_v2(db, QStringLiteral("SELECT Count(*) FROM %1;").arg(table).toUtf8().constData(), -1,
                           &st, nullptr);
        sqlite3_step(st);
        const int n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return n;
    }
};

double msOf(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    // Nanoseconds to milliseconds with the fraction kept, as the shortest runs take little time:
    // 2,500,000 ns gives 2.5.
    return double(t.nsecsElapsed()) / 1e6;
}

// The statement's account: the fifth of the generated accounts, each of its debit lines given a
// sub-account of its own among 2,000, coded 1 … 2,000 (supplier numbers of the payables file).
int prepareStatementAccount(const QString& company) {
    jet::Database db = jet::Database::open(company);
    // Both keys of the account are needed: the ID for the rows written below, and the order
    // number, which is returned because the search conditions and the bare SQL select accounts by
    // it.
    jet::Query q = db.queryNative(QStringLiteral(
        "SELECT 主科目ID, 主科目の順番 FROM T_主科目 ORDER BY 主科目の順番 LIMIT 1 OFFSET 4;"));
    q.next();
    const QString account = vb::CStr(q.value(0));
    const int number = vb::CLng(q.value(1));
    jet::Transaction tx(db);
    // Sub-account IDs 900001 to 902000, each with its offset as code, so 900005 has code 5. The
    // code is what later joins to 順番 in the supplier roster.
    db.executeNative(
        QStringLiteral("WITH RECURSIVE n(c) AS (SELECT 1 UNION ALL SELECT c + 1 FROM n WHERE c < "
                       "2000) INSERT INTO T_副科目 (副科目ID, 順番, コード, 主科目ID, 副科目名) SELECT "
                       "900000 + c, c, c, %1, '取引先' || c FROM n;")
            .arg(account));
    db.executeNative(QStringLiteral("UPDATE T_仕訳伝票明細 SET 借方副科目ID = 900001 + 明細ID % 2000 WHERE "
                                    "借方主科目ID = %1;")
                         .arg(account));
    tx.commit();
    return number;
}

// The list's rows read to their last value, as the grid shows them.
int readAll(ado::Recordset& rows) {
    int count = 0;
    // Turning each value into text makes the recordset deliver it; moving through the rows alone
    // could leave the fetching of values out of the timing.
    for (; !rows.eof(); rows.moveNext(), ++count)
        for (int f = 0; f < rows.fields().count(); ++f) static_cast<void>(vb::CStr(rows.value(f)));
    return count;
}

int readAll(sqlite3* db, const QString& sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    int count = 0;
    // Asking for text makes SQLite decode each column and convert the numbers, the counterpart of
    // the CStr calls in the other overload.
    for (; sqlite3_step(st) == SQLITE_ROW; ++count)
        for (int f = 0; f < sqlite3_column_count(st); ++f) static_cast<void>(sqlite3_column_text(st, f));
    sqlite3_finalize(st);
    return count;
}

// 資料せん 実行 on the debit side over the year, amounts of 1,000 and more, beside bare SQLite.
bool supplierStatement(Bare& bare, CB伝票検索& engine, int account, const QString& payables) {
    // The account goes in as the text of its order number, not its ID, and the amount is text as
    // well. These values must stay equal to the literals of the bare WHERE below, or the two sides
    // would select different lines.
    statement::Conditions conditions;
    conditions.from = vb::Variant::date(kStart);
    conditions.to = vb::Variant::date(QDate(2025, 3, 31));
    conditions.account = QString::number(account);
    conditions.amount = QStringLiteral("1000");
    conditions.side = 1;
    bare.settle();
    QString result;
    int rows = 0;
    const double ours = msOf([&] {
        // An empty text means success, so the rows are asked for only when the data was made.
        // After a failure the list stays null, rows stays 0 and the message ends up in the printed
        // line.
        result = statement::sfデータ作成(conditions, engine);
        std::shared_ptr<ado::Recordset> list;
        if (result.isEmpty()) result = statement::sfRows(conditions, list);
        if (list) rows = readAll(*list);
    });
    bare.settle();
    // Attached before the clock starts, so opening the payables file is not charged to the bare
    // side.
    bare.run(QStringLiteral("ATTACH '%1' AS p;").arg(payables));
    int bareRows = 0;
    const double base = msOf([&] {
        // The transaction opened here is closed by the COMMIT at the end of the next run call, so
        // the roster and the lines are written in one commit.
        bare.run(
            QStringLiteral("BEGIN; DELETE FROM T_名簿; INSERT INTO T_名簿 (順番, 取引先名, 住所1, 住所2) "
                           "SELECT 順番, 取引先名, 住所1, 住所2 FROM p.T_名簿; DELETE FROM T_仕訳データ;"));
        // The limit applies to the amount before tax on the side where the account stands: 950
        // with 95 tax is left out although it totals 1,045. Credit lines of the account are
        // written too, but the read below takes only the debit ones, so bareRows can be lower than
        // the number of lines inserted.
        bare.run(
            QStringLiteral("INSERT INTO T_仕訳データ (%1) %2%3WHERE d.日付 BETWEEN '2024-04-01' AND "
                           "'2025-03-31' AND d.削除=2 AND h.削除=2 AND ((m.主科目の順番 = %4 AND "
                           "d.借方税抜金額 >= 1000) OR (m1.主科目の順番 = %4 AND d.貸方税抜金額 >= 1000)); "
                           "COMMIT;")
                .arg(QString::fromUtf8(kJournalColumns), QString::fromUtf8(kJournalSelect),
                     QString::fromUtf8(kJoin))
                .arg(account));
        // LEFT JOIN keeps a line whose sub-account code has no supplier in the roster; its name
        // and address come back as NULL.
        bareRows = readAll(
            bare.db,
            QStringLiteral(
                "SELECT j.借方副科目のコード AS コード, j.日付, n.取引先名, j.借方税抜金額 AS 税抜金額, "
                "j.借方の税金額 AS 税額, j.借方主科目の順番 AS 主科目の順番, n.住所1 || n.住所2 AS 住所, "
                "j.借方主科目名 AS 主科目名, j.借方副科目名 AS 副科目名, j.借方相手科目 AS 相手主科目名 "
                "FROM T_仕訳データ j LEFT JOIN T_名簿 n ON j.借方副科目のコード = n.順番 WHERE "
                "j.借方主科目の順番 = %1 ORDER BY j.日付, j.借方副科目のコード, n.取引先名;")
                .arg(account));
    });
    // Comes after the COMMIT and the finalized read, because SQLite won't detach a database that
    // is still in use.
    bare.run(QStringLiteral("DETACH p;"));
    // The floor of a microsecond avoids a division by zero. 50 ms against 10 ms gives 5.0, which
    // still meets the target.
    const double ratio = ours / std::max(base, 0.001);
    const bool met = ratio <= 5;
    std::printf("%-24s %7d rows (bare %7d)  program %8.1f ms  bare %8.1f ms  ratio %5.1f (target 5) %s %s\n",
                "資料せん 実行", rows, bareRows, ours, base, ratio, met ? "ok" : "MISSED",
                qPrintable(result.left(40)));
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    const int slips = argc > 1 ? std::atoi(argv[1]) : 20000;
    // Declared ahead of the bare connection and the engine, so it is destroyed after them and
    // removes the files once they are closed.
    QTemporaryDir dir;
    const QString company = QDir(dir.path()).filePath(QStringLiteral("company.mdb"));
    const QString localPath = QDir(dir.path()).filePath(QStringLiteral("local.mdb"));
    std::printf("generating %d lines...\n", slips * kLinesPerSlip);
    generate(company, slips);
    const int statementAccount = prepareStatementAccount(company);
    const QString payables = QDir(dir.path()).filePath(QStringLiteral("payables.mdb"));
    // Few expenses and history lines are enough, since the bare side reads only the supplier
    // roster; the number of suppliers stays at the generator's default.
    generatePayables(payables, PayablesSize{.expenses = 200, .historyLines = 100}, 1);
    g取引先MDBPath = payables;
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, localPath);
    // The engine takes its files from globals, not from arguments: the company path here and the
    // local connection below. Both must be set before the first case runs.
    gDataBase.M_MDB_Dir_Kaimo = company;
    gLocalConnection = std::make_shared<ado::Connection>();
    gLocalConnection->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + localPath);
    jet::markWorkFile(gLocalConnection->database());
    g会社.会計期間開始日 = vb::Variant::date(kStart);
    CB伝票検索 engine;

    // One search stated twice: fill sets the engine's conditions and bareWhere the same selection
    // in SQL, so a change to one needs the other. Rows are counted in table for both sides, and
    // target is the highest ratio that passes.
    struct Case {
        const char* name;
        int16_t kind;
        std::function<void(検索条件DataType&)> fill;
        QString bareWhere;  // the same lines in bare SQLite
        QString table;
        double target;
    };
    auto month = [](検索条件DataType& r) {
        r.日付From = vb::Variant::date(QDate(2024, 6, 1));
        r.日付To = vb::Variant::date(QDate(2024, 6, 30));
    };
    // Line and slip must both be live. The text starts with AND because it is appended to a
    // condition that is already there.
    const QString live = QStringLiteral(" AND d.削除=2 AND h.削除=2");
    const QString june = QStringLiteral("d.日付 BETWEEN '2024-06-01' AND '2024-06-30'") + live;
    // A slip from the middle of the year: with 20,000 slips it is number 10,000, dated 2024-09-30.
    const int oneSlip = slips / 2;
    const Case cases[] = {
        {"kind 1, June", 1, month, june, QStringLiteral("T_仕訳データ"), 5},
        {"kind 1, the year", 1, [](検索条件DataType&) {},
         QStringLiteral("d.日付 BETWEEN '2024-04-01' AND '2025-03-31'") + live,
         QStringLiteral("T_仕訳データ"), 5},
        {"kind 1, description", 1,
         [](検索条件DataType& r) {
             // The trailing space matters: it finds 摘要 77 but not 摘要 770 to 779, as the generated
             // text has a space after the number.
             r.摘要文 = QStringLiteral("摘要 77 ");
             r.摘要条件 = 1;
         },
         QStringLiteral("d.摘要 LIKE '%摘要 77 %'") + live, QStringLiteral("T_仕訳データ"), 5},
        {"kind 1, account range", 1,
         [](検索条件DataType& r) {
             // Order numbers, not account IDs. A line counts when either side falls in the range,
             // hence the OR in the bare condition.
             r.主科目From = 100;
             r.主科目To = 130;
         },
         QStringLiteral("(m.主科目の順番 BETWEEN 100 AND 130 OR m1.主科目の順番 BETWEEN 100 AND 130)") + live,
         QStringLiteral("T_仕訳データ"), 5},
        {"kind 2, June", 2, month, june, QStringLiteral("T_仕訳ID"), 5},
        {"kind 10, one slip", 10,
         [&](検索条件DataType& r) {
             r.伝票番号From = oneSlip;
             r.伝票番号To = oneSlip;
         },
         QStringLiteral("d.ID = %1").arg(oneSlip) + live, QStringLiteral("T_印刷仕訳伝票明細"), 10},
        {"kind 10, June", 10, month, june, QStringLiteral("T_印刷仕訳伝票明細"), 5},
    };
    Bare bare(localPath, company);
    bool allMet = true;
    for (const Case& c : cases) {
        // The conditions are one global structure, so it is cleared first to keep a field of the
        // previous case from narrowing this one. The whole year is the default, which fill may
        // replace, as the June cases do.
        udt伝票検索条件 = {};
        udt伝票検索条件.出力種別 = c.kind;
        udt伝票検索条件.貸借選択 = 1;
        udt伝票検索条件.日付From = vb::Variant::date(kStart);
        udt伝票検索条件.日付To = vb::Variant::date(QDate(2025, 3, 31));
        c.fill(udt伝票検索条件);
        QString result;
        // Each side starts from the same state, whatever the previous case or side left.
        bare.settle();
        const double ours = msOf([&] {
            engine.条件データ(1);
            result = engine.sfデータ作成();
        });
        // Counted after the clock has stopped and before the next settle, which empties the table.
        const int rows = bare.count(c.table);
        bare.settle();
        const double base = msOf([&] {
            bare.run(QStringLiteral("BEGIN;"));
            if (c.kind == 1) {
                bare.run(QStringLiteral("DELETE FROM T_仕訳データ;"));
                // All four texts go into one arg call, so the percent signs of a LIKE condition
                // are not read as placeholders.
                bare.run(QStringLiteral("INSERT INTO T_仕訳データ (%1) %2%3WHERE %4;")
                             .arg(QString::fromUtf8(kJournalColumns), QString::fromUtf8(kJournalSelect),
                                  QString::fromUtf8(kJoin), c.bareWhere));
            } else if (c.kind == 2) {
                bare.run(QStringLiteral("DELETE FROM T_仕訳ID;"));
                // DISTINCT because the join gives one row per line: a slip with five matching
                // lines would otherwise appear five times.
                bare.run(
                    QStringLiteral("INSERT INTO T_仕訳ID (ID) SELECT DISTINCT d.ID %1WHERE %2 ORDER BY d.ID;")
                        .arg(QString::fromUtf8(kJoin), c.bareWhere));
            } else {
                // Used for the headers and the lines alike. The lines are then chosen by slip, so
                // a slip with a single matching line is still written with all its live lines.
                const QString ids = QStringLiteral("SELECT DISTINCT d.ID %1WHERE %2")
                                        .arg(QString::fromUtf8(kJoin), c.bareWhere);
                bare.run(QStringLiteral("DELETE FROM T_印刷仕訳伝票; DELETE FROM T_印刷仕訳伝票明細;"));
                bare.run(QStringLiteral("INSERT INTO T_印刷仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, "
                                        "入力者ID, 既印刷, 削除, 変更ロック, 編集中, "
                                        "定時仕訳IDTuki, 定時仕訳印, 認証, 予定) SELECT ID, 伝票タイプ, "
                                        "仕訳タイプ, 日付, 入力者ID, 既印刷, 削除, "
                                        "変更ロック, 編集中, 定時仕訳IDTuki, 定時仕訳印, 認証, 予定 FROM "
                                        "c.T_仕訳伝票 WHERE ID IN (%1);")
                             .arg(ids));
                // The journal columns of the lines stand for the print columns (most of them are the same).
                bare.run(
                    QStringLiteral("INSERT INTO T_印刷仕訳伝票明細 (%1) %2%3WHERE d.削除=2 AND d.ID IN (%4);")
                        .arg(
                            QString::fromUtf8(kJournalColumns)
                                .replace(QStringLiteral(", 借方相手科目, 貸方相手科目"), QString())
                                .replace(QStringLiteral(", 借方税処理, 貸方税処理"), QString()),
                            QString::fromUtf8(kJournalSelect)
                                .replace(
                                    QStringLiteral(
                                        "CASE WHEN d.借方の相手主科目ID=-1 THEN '諸口' ELSE m2.主科目名 END, "
                                        "CASE WHEN d.貸方の相手主科目ID=-1 THEN '諸口' ELSE m3.主科目名 "
                                        "END, "),
                                    QString())
                                .replace(
                                    QStringLiteral(", NULLIF(d.借方税処理, 0), NULLIF(d.貸方税処理, 0) "),
                                    QStringLiteral(" ")),
                            QString::fromUtf8(kJoin), ids));
            }
            // Inside the timing, so the bare side pays for its commit as well.
            bare.run(QStringLiteral("COMMIT;"));
        });
        const int bareRows = bare.count(c.table);
        const double ratio = ours / std::max(base, 0.001);
        // The ratio alone decides; whether both sides wrote the same number of rows is seen from
        // the two printed counts.
        const bool met = ratio <= c.target;
        allMet = allMet && met;
        std::printf(
            "%-24s %7d rows (bare %7d)  engine %9.1f ms  bare %8.1f ms  ratio %5.1f (target %.0f) %s %s\n",
            c.name, rows, bareRows, ours, base, ratio, c.target, met ? "ok" : "MISSED",
            qPrintable(result.left(40)));
    }
    // The call stands first so that the short circuit can't skip it after a missed case.
    allMet = supplierStatement(bare, engine, statementAccount, payables) && allMet;
    gLocalConnection->close();
    // The exit code lets a script tell a missed target from a full pass.
    return allMet ? 0 : 1;
}
