// 1,000 slips of 5 lines saved and loaded back through the server (CServer::sfDatasetSave and
// sfDatasetLoad) beside bare SQLite doing the same rows in the same run: one transaction per slip
// for the inserts, under the journal and synchronous settings the program's connections take (WAL,
// NORMAL), the header and its lines by key for the selects.
// Targets: a save within 2x the bare insert, a load within 5x the bare select.
//   bench_server_slips [slips]

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "Server/CMeisai.h"
#include "Server/CServer.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Functions.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"

namespace {

// Both sides share this count: lines() builds this many rows, bareInsert writes as many, and
// serverLoad expects the loaded block's upper bound to be one less, 4 for 5 lines.
constexpr int kLines = 5;

// Describes one column of the arrays sent to the server. An empty marker is sent as an empty
// Variant, not as an empty string.
struct Field {
    int kind;  // -1 AutoNumber, 0 number, 1 text, 2 date
    const char* marker;
    const char* name;
};

// The order matters: header() pairs its values with these entries by position, so a field added
// here needs a value at the same place there.
const std::vector<Field> kHeaderFields = {
    {-1, "Key", "ID"}, {0, "", "伝票タイプ"}, {0, "", "仕訳タイプ"}, {2, "", "日付"}, {1, "", "メモ"}};
// lines() fills its rows by the same positions, nine entries against nine values.
const std::vector<Field> kLineFields = {
    {-1, "副Key", "明細ID"}, {0, "主Key", "ID"},      {0, "", "順番"},
    {2, "", "日付"},         {1, "", "摘要"},         {0, "", "借方主科目ID"},
    {0, "", "貸方主科目ID"}, {0, "", "借方入力金額"}, {0, "", "貸方入力金額"}};

QString memoOf(int slip) { return QStringLiteral("伝票 %1").arg(slip); }
QString textOf(int slip, int line) { return QStringLiteral("摘要 %1-%2").arg(slip).arg(line); }
int amountOf(int slip, int line) { return slip * 10 + line; }

vb::Variant header(int slip) {
    // Bounds are inclusive, so this is 4 rows by 5 columns, one column per field: row 0 holds the
    // kind as text, row 1 the marker, row 2 the name and row 3 the value.
    vb::Array a({{0, 3}, {0, int32_t(kHeaderFields.size()) - 1}});
    // The first value stays empty because ID is the AutoNumber; its number comes back in the key
    // that sfDatasetSave returns.
    const vb::Variant values[] = {vb::Variant(), 1, 1, vb::Variant::date(QDate(2024, 4, 1)), memoOf(slip)};
    for (int32_t f = 0; f < int32_t(kHeaderFields.size()); ++f) {
        a(0, f) = QString::number(kHeaderFields[f].kind);
        a(1, f) = *kHeaderFields[f].marker ? vb::Variant(QString::fromUtf8(kHeaderFields[f].marker))
                                           : vb::Variant();
        a(2, f) = QString::fromUtf8(kHeaderFields[f].name);
        a(3, f) = values[f];
    }
    return vb::Variant(std::move(a));
}

std::shared_ptr<CMeisai> lines(int slip) {
    auto block = std::make_shared<CMeisai>();
    // Unlike the header's array, this one has no value row: it describes the columns once, and the
    // values of all the lines go in a separate array with the same column order.
    vb::Array fd({{0, 2}, {0, int32_t(kLineFields.size()) - 1}});
    for (int32_t g = 0; g < int32_t(kLineFields.size()); ++g) {
        fd(0, g) = QString::number(kLineFields[g].kind);
        fd(1, g) =
            *kLineFields[g].marker ? vb::Variant(QString::fromUtf8(kLineFields[g].marker)) : vb::Variant();
        fd(2, g) = QString::fromUtf8(kLineFields[g].name);
    }
    block->一次MeisaiFieldData = vb::Variant(std::move(fd));
    vb::Array rows({{0, kLines - 1}, {0, int32_t(kLineFields.size()) - 1}});
    for (int line = 1; line <= kLines; ++line) {
        const vb::Variant values[] = {
            vb::Variant(),       vb::Variant(), line,      vb::Variant::date(QDate(2024, 4, 1)),
            textOf(slip, line),  line,          line + 10, amountOf(slip, line),
            amountOf(slip, line)};
        // Lines count from 1 but array rows from 0, hence line - 1.
        for (int32_t g = 0; g < int32_t(kLineFields.size()); ++g) rows(line - 1, g) = values[g];
    }
    block->set一次Meisai(vb::Variant(std::move(rows)));
    return block;
}

vb::Variant listOf(const vb::Variant& item) { return vb::Variant(vb::Array::of({item})); }

const QString kLinesSql = QStringLiteral(
    "SELECT T_仕訳伝票明細.* FROM T_仕訳伝票明細 WHERE T_仕訳伝票明細.ID=@1 ORDER BY T_仕訳伝票明細.順番");

// ---- Through the server -------------------------------------------------------------------------

std::vector<int> serverSave(CServer& server, int slips) {
    // Keys are collected in save order so that serverLoad can read back exactly these slips.
    // Building the arrays happens inside the timed span, as building the texts does in bareInsert.
    std::vector<int> keys;
    for (int slip = 1; slip <= slips; ++slip) {
        ServerDataType data;
        data.HeaderIDName = listOf(QStringLiteral("ID"));
        data.Header = header(slip);
        data.Meisai2->add(vb::Variant(lines(slip)), QStringLiteral("0"));
        QString mode = QStringLiteral("新規");
        const QString key = server.sfDatasetSave(enumHS, data, QStringLiteral("T_仕訳伝票"),
                                                 listOf(QStringLiteral("T_仕訳伝票明細")), listOf(int16_t(0)),
                                                 mode, QString(), false);
        // A successful save answers with "ID" followed by the slip's number, so "ID12" yields 12
        // below. Any other answer is printed as the error and ends the run.
        if (!key.startsWith(QStringLiteral("ID"))) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(key));
            std::exit(1);
        }
        keys.push_back(key.mid(2).toInt());
    }
    return keys;
}

void serverLoad(CServer& server, const std::vector<int>& keys) {
    for (int key : keys) {
        ServerDataType data;
        data.HeaderIDName = QStringLiteral("ID");
        // The block goes in empty under the key "0", the same key serverSave uses, and is fetched
        // by that key after the load.
        data.Meisai2->add(vb::Variant(std::make_shared<CMeisai>()), QStringLiteral("0"));
        vb::Variant sub = listOf(kLinesSql);
        const QString result = server.sfDatasetLoad(
            enumHS, QStringLiteral("SELECT T_仕訳伝票.* FROM T_仕訳伝票 WHERE T_仕訳伝票.ID=%1").arg(key),
            sub, data);
        const auto block = data.Meisai2->item(QStringLiteral("0")).objectAs<CMeisai>();
        // A load counts only if the result text is empty and all the lines arrived. When the line
        // count alone is wrong, the message below ends with no text after the colon.
        if (!result.isEmpty() || block->一次Meisai().asArray().ubound(1) != kLines - 1) {
            std::fprintf(stderr, "load failed: %s\n", qPrintable(result));
            std::exit(1);
        }
    }
}

// ---- Bare SQLite --------------------------------------------------------------------------------

struct Bare {
    // Owned by this object and closed in its destructor, so pass Bare by reference: a copy would
    // close the same handle twice.
    sqlite3* db = nullptr;
    explicit Bare(const QString& path) {
        // Without the create flag SQLite opens only an existing file, so main must have created
        // the database first.
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        jet::registerJetFunctions(db);  // the text columns' collation
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");  // as the program's connections
    }
    ~Bare() { sqlite3_close_v2(db); }
    void exec(const char* sql) const {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
            std::exit(1);
        }
    }
    // The caller owns the returned statement and must finalize it. Preparing once and reusing it
    // keeps SQL parsing out of the per-slip loops.
    sqlite3_stmt* prepare(const char* sql) const {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
            std::exit(1);
        }
        return stmt;
    }
};

void bindText(sqlite3_stmt* stmt, int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because utf8 is destroyed
    // on return, before the statement is stepped.
    sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

std::vector<int> bareInsert(const Bare& bare, int slips) {
    sqlite3_stmt* head = bare.prepare(
        "INSERT INTO T_仕訳伝票 (伝票タイプ, 仕訳タイプ, 日付, メモ) VALUES (1, 1, '2024-04-01', ?1)");
    // Writes the same values as lines(): ?2 serves as both 順番 and the debit account, and ?5 as
    // both amounts.
    sqlite3_stmt* line = bare.prepare(
        "INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 摘要, 借方主科目ID, 貸方主科目ID, 借方入力金額, "
        "貸方入力金額) "
        "VALUES (?1, ?2, '2024-04-01', ?3, ?2, ?4, ?5, ?5)");
    std::vector<int> keys;
    for (int slip = 1; slip <= slips; ++slip) {
        bare.exec("BEGIN IMMEDIATE");
        bindText(head, 1, memoOf(slip));
        sqlite3_step(head);
        sqlite3_reset(head);
        // Must be read before the lines go in, because each line insert replaces the connection's
        // last rowid.
        const int key = int(sqlite3_last_insert_rowid(bare.db));
        for (int n = 1; n <= kLines; ++n) {
            sqlite3_bind_int(line, 1, key);
            sqlite3_bind_int(line, 2, n);
            bindText(line, 3, textOf(slip, n));
            sqlite3_bind_int(line, 4, n + 10);
            sqlite3_bind_int(line, 5, amountOf(slip, n));
            sqlite3_step(line);
            // A stepped statement must be reset before it can be bound again for the next line.
            sqlite3_reset(line);
        }
        bare.exec("COMMIT");
        keys.push_back(key);
    }
    sqlite3_finalize(head);
    sqlite3_finalize(line);
    return keys;
}

// Steps through all rows and adds the number of non-null columns to the caller's running total,
// then resets the statement for the next key.
void readAll(sqlite3_stmt* stmt, int& values) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            values += sqlite3_column_type(stmt, c) != SQLITE_NULL;
    }
    sqlite3_reset(stmt);
}

void bareSelect(const Bare& bare, const std::vector<int>& keys) {
    sqlite3_stmt* head = bare.prepare("SELECT * FROM T_仕訳伝票 WHERE ID = ?1");
    sqlite3_stmt* line = bare.prepare("SELECT * FROM T_仕訳伝票明細 WHERE ID = ?1 ORDER BY 順番");
    int values = 0;
    for (int key : keys) {
        sqlite3_bind_int(head, 1, key);
        readAll(head, values);
        sqlite3_bind_int(line, 1, key);
        readAll(line, values);
    }
    sqlite3_finalize(head);
    sqlite3_finalize(line);
    // Nothing read at all means the selects matched no rows and their time is meaningless, so the
    // run ends with status 1. That also happens when the slip count is 0.
    if (values == 0) std::exit(1);
}

// Runs the work once and returns only the elapsed time, so callers hand results out through
// captured references, as keys and bareKeys do.
template <class Work>
double millis(Work&& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e6;
}

}  // namespace

// Creates two company files with the same schema, one for each side, so neither works on a table
// the other has filled. On each side the writes come first, because the reads need the keys they
// return.
int main(int argc, char** argv) {
    const int slips = argc > 1 ? std::atoi(argv[1]) : 1000;
    QTemporaryDir dir;
    const QString served = dir.filePath(QStringLiteral("served.mdb"));
    const QString bareFile = dir.filePath(QStringLiteral("bare.mdb"));
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Company, served);
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Company, bareFile);
    jet::closeUnusedFiles();

    CServer server;
    server.sfSetDBPath(0, served);
    std::vector<int> keys;
    const double save = millis([&] { keys = serverSave(server, slips); });
    const double load = millis([&] { serverLoad(server, keys); });

    Bare bare(bareFile);
    std::vector<int> bareKeys;
    const double insert = millis([&] { bareKeys = bareInsert(bare, slips); });
    const double select = millis([&] { bareSelect(bare, bareKeys); });

    std::printf("%d slips of %d lines\n", slips, kLines);
    std::printf("server save  %8.1f ms  (%.3f ms a slip)\n", save, save / slips);
    std::printf("bare insert  %8.1f ms  (%.3f ms a slip, one transaction each, fsync on commit)\n", insert,
                insert / slips);
    std::printf("server load  %8.1f ms  (%.3f ms a slip)\n", load, load / slips);
    std::printf("bare select  %8.1f ms  (%.3f ms a slip)\n", select, select / slips);
    // The ratios divide the totals, which cover the same number of slips: 300 ms against 200 ms
    // prints 1.50. The targets are only printed and do not affect the exit status.
    std::printf("save / insert = %.2f (target <= 2)\n", save / insert);
    std::printf("load / select = %.2f (target <= 5)\n", load / select);
    return 0;
}
