// The counter-account run on slipgen's company (three departments) beside the bare SQLite statements
// of the same result on the same file: per chosen account the sums by counter account and side, and
// one grouped query over the single-line 諸口 groups with their other side's sums. One run prints the
// times and the ratios:
//   every posted main account in turn over the year, company-wide, attribution included   <= 3x bare
//   the same over all departments                                                         <= 3x bare
//   counter_bench [lines (default 100000)]

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "bench/slipgen/SlipGen.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/counter/C相手科目集計作成.h"
#include "client/engine/counter/I相手科目問い合わせ.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Functions.h"
#include "runtime/jet/Query.h"
#include "runtime/jet/WorkFile.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"

namespace {

[[noreturn]] void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "counter_bench: %s: %s\n", what, qPrintable(text));
    std::exit(1);
}

double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// One main account chosen, company-wide or all departments, over the fiscal year.
class Screen : public I相手科目問い合わせ {
public:
    // main changes these two fields between runs while one engine keeps working on the same
    // Screen. target is 1 for company-wide and 2 for all departments; account holds a 主科目の順番, not
    // an ID.
    int16_t target = 1;
    int32_t account = 0;
    int16_t 集計対象() const override { return target; }
    int16_t 主科目副科目() const override { return 1; }
    int16_t 期間ごとに集計する() const override { return 2; }
    int16_t 税処理() const override { return 2; }
    std::vector<int32_t> 選択部門() const override { return {}; }
    std::vector<int32_t> 選択主科目() const override { return {account}; }
    std::vector<int32_t> 選択副科目() const override { return {}; }
    std::optional<std::vector<int32_t>> 部門IDリスト() const override { return std::nullopt; }
    // The year here is also written out in the SQL of bareMs; both sides cover the same slips only
    // while the dates agree.
    QDate 日付から() const override { return QDate(2019, 4, 1); }
    QDate 日付まで() const override { return QDate(2020, 3, 31); }
    void SetProgressMax(int32_t) override {}
    void SetProgressValue(int32_t) override {}
};

// The bare statements of one account: its sides' sums by counter account, then the 諸口 groups of
// the account whose side has that one line, with their other side's sums by account.
double bareMs(sqlite3* db, int32_t account, long long& total) {
    // The clock also covers building and preparing the SQL, not just stepping through it.
    QElapsedTimer clock;
    clock.start();
    // Each pass takes one side as the chosen account's own and the other as its counter side, so
    // an account posted on both sides is covered by four statements in all.
    for (const auto& [s, o] : {std::pair{"借方", "貸方"}, std::pair{"貸方", "借方"}}) {
        const QString side = QString::fromUtf8(s), other = QString::fromUtf8(o);
        // The LEFT JOIN keeps lines whose counter account is not found in T_主科目; their sums come
        // back in one group with a Null key. Both the line and its slip header must have 削除 = 2.
        const QString sums =
            QStringLiteral(
                "SELECT c.主科目の順番, SUM(d.%1税込金額), SUM(d.%1税抜金額) FROM T_仕訳伝票明細 d "
                "JOIN T_仕訳伝票 h ON h.ID = d.ID JOIN T_主科目 m ON m.主科目ID = d.%1主科目ID "
                "LEFT JOIN T_主科目 c ON c.主科目ID = d.%1の相手主科目ID WHERE m.主科目の順番 = %2 "
                "AND d.日付 BETWEEN '2019-04-01' AND '2020-03-31' AND d.削除 = 2 AND h.削除 = 2 "
                "GROUP BY c.主科目の順番")
                .arg(side)
                .arg(account);
        // g collects the groups, by slip ID and グループ順番, in which the account has a line without a
        // known counter account. one keeps those with exactly one line on that side, not counting
        // lines whose account ID there is 0. The last SELECT sums the other side by account: a
        // debit of 100 against credits of 60 and 40 gives 60 and 40, while a group with two debit
        // lines is dropped.
        const QString compound =
            QStringLiteral(
                "WITH g AS (SELECT DISTINCT d.ID, d.グループ順番 FROM T_仕訳伝票明細 d JOIN T_仕訳伝票 h ON "
                "h.ID = "
                "d.ID JOIN T_主科目 m ON m.主科目ID = d.%1主科目ID LEFT JOIN T_主科目 c ON c.主科目ID = "
                "d.%1の相手主科目ID WHERE c.主科目ID IS NULL AND m.主科目の順番 = %3 AND d.日付 BETWEEN "
                "'2019-04-01' AND '2020-03-31' AND d.削除 = 2 AND h.削除 = 2), one AS (SELECT d.ID, "
                "d.グループ順番 "
                "FROM T_仕訳伝票明細 d JOIN g ON g.ID = d.ID AND g.グループ順番 = d.グループ順番 WHERE "
                "d.%1主科目ID <> 0 AND d.削除 = 2 GROUP BY d.ID, d.グループ順番 HAVING COUNT(*) = 1) SELECT "
                "m.主科目の順番, SUM(d.%2税込金額), SUM(d.%2税抜金額) FROM T_仕訳伝票明細 d JOIN one ON "
                "one.ID = "
                "d.ID AND one.グループ順番 = d.グループ順番 JOIN T_主科目 m ON m.主科目ID = d.%2主科目ID "
                "WHERE "
                "d.削除 = 2 GROUP BY m.主科目の順番")
                .arg(side, other)
                .arg(account);
        // Both statements return a sum in column 1, so one loop can step either to its end and add
        // that column to total.
        for (const QString& sql : {sums, compound}) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
                fail("prepare", QString::fromUtf8(sqlite3_errmsg(db)));
            while (sqlite3_step(stmt) == SQLITE_ROW) total += sqlite3_column_int64(stmt, 1);
            sqlite3_finalize(stmt);
        }
    }
    return msSince(clock);
}

// Going over the bound changes only the printed word; the exit code stays the same.
void report(const char* what, double ms, double bare, double bound) {
    const double ratio = ms / bare;
    std::printf("  %-60s %9.1f ms  %5.2fx bare  (bound %.1fx) %s\n", what, ms, ratio, bound,
                ratio <= bound ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString company = QDir(dir.path()).filePath(QStringLiteral("slipgen.mdb"));
    const QString local = QDir(dir.path()).filePath(QStringLiteral("local.mdb"));
    std::printf("writing %d lines...\n", lines);
    SlipGenOptions options;
    options.lines = lines;
    options.departments = 3;
    generateSlips(company, options);
    jet::closeUnusedFiles();

    // The local database is created first because the connection string below opens it by path.
    // The connection stays open through all engine runs and is closed at the end of main.
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, local);
    gLocalConnection = std::make_shared<ado::Connection>();
    gLocalConnection->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + local);
    jet::markWorkFile(gLocalConnection->database());
    gDataBase.M_MDBorSQL_Kaimo = 0;
    gDataBase.M_MDB_Dir_Kaimo = company;
    // The two globals above name the company file and are set before this call. A non-empty result
    // is an error text and ends the bench.
    if (const QString r = sfSetUDT(); !r.isEmpty()) fail("sfSetUDT", r);

    // Holds 主科目の順番 values, which is what both bareMs and Screen::account take.
    std::vector<int32_t> accounts;
    {
        // The inner scope ends this handle and its query before the bare handle is opened on the
        // same file.
        jet::Database db = jet::Database::open(company);
        // The OR matches an account posted on either side, and DISTINCT lists it once however many
        // lines it has.
        jet::Query q = db.query(
            QStringLiteral("SELECT DISTINCT T_主科目.主科目の順番 FROM T_主科目 INNER JOIN T_仕訳伝票明細 ON "
                           "T_主科目.主科目ID = "
                           "T_仕訳伝票明細.借方主科目ID OR T_主科目.主科目ID = T_仕訳伝票明細.貸方主科目ID"));
        while (q.next()) accounts.push_back(vb::CLng(q.value(0)));
    }
    std::printf("%zu posted accounts\n", accounts.size());

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(company.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail("open", company);
    // SQLite registers functions per connection, so this handle needs its own registration.
    jet::registerJetFunctions(db);
    long long total = 0;
    double bare = 0;
    for (int pass = 0; pass < 2; ++pass) {  // the second pass reads a warm file
        double ms = 0;
        for (const int32_t account : accounts) ms += bareMs(db, account, total);
        // The first pass assigns bare outright, because a minimum taken against its starting 0
        // would stay 0.
        bare = pass == 0 ? ms : std::min(bare, ms);
    }
    sqlite3_close_v2(db);
    std::printf("bare sums by counter account and the single-line 諸口 groups: %.1f ms\n", bare);

    Screen screen;
    C相手科目集計作成 engine(screen);
    // Both targets are measured against the same bare time, whose statements do not group by
    // department.
    for (const int16_t target : {int16_t(1), int16_t(2)}) {
        screen.target = target;
        size_t compound = 0;
        QElapsedTimer clock;
        clock.start();
        for (const int32_t account : accounts) {
            // The account must be set before each run, since the engine is given no argument and
            // has only the Screen to ask.
            screen.account = account;
            if (const QString r = engine.sf相手科目データ作成(); !r.isEmpty()) fail("run", r);
            // The count is added up after every run, so a slip listed for two accounts counts
            // twice.
            compound += engine.Arry諸口伝票ID.size();
        }
        // The clock is read while the arguments are evaluated, so the printing is not part of the
        // measured time.
        report(target == 1 ? "every posted account in turn, company-wide, attribution included"
                           : "every posted account in turn, all departments",
               msSince(clock), bare, 3);
        std::printf("  (%zu 諸口 slips left listed)\n", compound);
    }
    gLocalConnection->close();
    return 0;
}
