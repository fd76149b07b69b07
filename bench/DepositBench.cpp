// The deposit transition on slipgen's company: the deposit account slipgen posts most to is split
// into three sub-accounts (its lines dealt to them in turn), and the run over the year for the three,
// its kind-3 ledger work included, is timed beside the bare SQLite statement that groups the same
// lines by date, counter account and side. The run and the bare statement are timed in turn, five
// times each, and the ratio printed is the median of the five pairs': one pair lasts a fifth of a
// second, so a burst of the machine's other work shows in one pair, not in the figure.
//   deposit_bench [lines (default 100000)]
//     run for three sub-accounts   <= 3x bare GROUP BY date, counter account, side

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/BareSqlite.h"
#include "bench/slipgen/SlipGen.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/deposit/C預金推移データ.h"
#include "client/engine/検索条件DataType.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Functions.h"
#include "runtime/jet/WorkFile.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"

namespace {

[[noreturn]] void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "deposit_bench: %s: %s\n", what, qPrintable(text));
    std::exit(1);
}

double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// The screen's conditions: the year, the account's three sub-accounts, no counter list.
class Conditions : public I預金推移Host {
public:
    Conditions(QDate from, QDate to, int order) : from_(from), to_(to), order_(order) {}
    QString 日付から() const override { return from_.toString(u"yyyy/MM/dd"_qs); }
    QString 日付まで() const override { return to_.toString(u"yyyy/MM/dd"_qs); }
    QString 主科目() const override { return QString::number(order_); }
    QString 副科目() const override { return u"1"_qs; }
    QString 副科目表示リスト() const override { return QString(); }
    QString 主科目名() const override { return QString(); }
    std::vector<選択副科目> df選択副科目取得() override {
        return {{1, u"1 第一"_qs}, {2, u"2 第二"_qs}, {3, u"3 第三"_qs}};
    }
    void setProgressMaximum(int32_t) override {}
    void setProgressValue(int32_t) override {}

private:
    QDate from_, to_;
    int order_;
};

// The deposit account with the most live lines; its lines are dealt to three new sub-accounts.
std::pair<int, int> splitDeposit(jet::Database& db) {
    jet::Query top = db.queryNative(
        u"SELECT m.主科目ID, m.主科目の順番, count(*) AS n FROM T_主科目 m JOIN T_仕訳伝票明細 d ON "
        "d.借方主科目ID = m.主科目ID OR d.貸方主科目ID = m.主科目ID WHERE m.分類ID = 2 GROUP BY m.主科目ID "
        "ORDER BY n DESC LIMIT 1"_qs);
    if (!top.next()) fail("split", u"no deposit account has lines"_qs);
    const int id = vb::CLng(top.value(0)), order = vb::CLng(top.value(1));
    std::printf("deposit account %d: %d lines\n", order, vb::CLng(top.value(2)));
    top.reset();
    db.executeNative(u"UPDATE T_主科目 SET 副科目設定 = 1 WHERE 主科目ID = %1"_qs.arg(id));
    for (int code = 1; code <= 3; ++code)
        db.executeNative(
            u"INSERT INTO T_副科目 (副科目ID, 主科目ID, コード, 主副コード, 副科目名, Enabled) VALUES "
            "(%1, %2, %3, '%4', 'S%3', 1)"_qs.arg(9000 + code)
                .arg(id)
                .arg(code)
                .arg(QStringLiteral("%1%2").arg(order, 4, 10, QChar(u'0')).arg(code, 4, 10, QChar(u'0'))));
    for (const char* side : {"借方", "貸方"})
        db.executeNative(u"UPDATE T_仕訳伝票明細 SET %1副科目ID = 9001 + rowid % 3 WHERE %1主科目ID = %2"_qs
                             .arg(QString::fromUtf8(side))
                             .arg(id));
    return {id, order};
}

// The bare statement: the live lines of the three sub-accounts summed by date, counter account and
// side, on a handle of its own opened for it.
double bareMs(const QString& path, int account, int& sums) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail("open", path);
    jet::registerJetFunctions(db);
    const QByteArray sql =
        QStringLiteral(
            "SELECT s, 日付, c, k, SUM(v) FROM (SELECT d.借方副科目ID AS s, d.日付, d.借方の相手主科目ID AS "
            "c, 1 "
            "AS k, d.借方税込金額 AS v FROM T_仕訳伝票明細 d JOIN T_仕訳伝票 h ON h.ID = d.ID WHERE d.削除 = "
            "2 "
            "AND h.削除 = 2 AND d.借方主科目ID = %1 AND d.借方副科目ID > 0 UNION ALL SELECT d.貸方副科目ID, "
            "d.日付, d.貸方の相手主科目ID, 2, -d.貸方税込金額 FROM T_仕訳伝票明細 d JOIN T_仕訳伝票 h ON "
            "h.ID = "
            "d.ID WHERE d.削除 = 2 AND h.削除 = 2 AND d.貸方主科目ID = %1 AND d.貸方副科目ID > 0) GROUP BY "
            "s, "
            "日付, c, k")
            .arg(account)
            .toUtf8();
    QElapsedTimer clock;
    clock.start();
    sums = bench::countRows(db, sql.constData());
    const double ms = msSince(clock);
    sqlite3_close_v2(db);
    return ms;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SlipGenOptions options;
    if (argc > 1) options.lines = std::atoi(argv[1]);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("company.mdb"));
    {
        SlipGen gen(path, options);
        gen.writeAll();
        std::printf("slipgen: %d lines in %d slips\n", gen.lines(), gen.slipCount());
    }
    std::pair<int, int> account;
    {
        jet::Database company = jet::Database::open(path, QString());
        account = splitDeposit(company);
    }
    jet::closeUnusedFiles();
    const QString local = dir.filePath(QStringLiteral("local.mdb"));
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, local);
    gLocalConnection = std::make_shared<ado::Connection>();
    gLocalConnection->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + local);
    jet::markWorkFile(gLocalConnection->database());
    gDataBase.M_MDBorSQL_Kaimo = 0;
    gDataBase.M_MDB_Dir_Kaimo = path;
    if (const QString r = sfSetUDT(); !r.isEmpty()) fail("company", r);

    Conditions conditions(vb::toQDate(g会社.会計期間開始日), vb::toQDate(g会社.会計期間終了日),
                          account.second);
    CB伝票検索 engine;
    engine.setProgress(false);
    C預金推移データ deposit(conditions, engine);
    // A first run reads the file; the measured ones are an operator's later requests.
    if (const QString r = deposit.sf預金推移表データ作成(); !r.isEmpty()) fail("first run", r);
    constexpr int kPairs = 5;
    std::vector<double> runs, bares, ratios;
    int sums = 0;
    for (int i = 0; i < kPairs; ++i) {
        QElapsedTimer clock;
        clock.start();
        if (const QString r = deposit.sf預金推移表データ作成(); !r.isEmpty()) fail("run", r);
        runs.push_back(msSince(clock));
        bares.push_back(bareMs(path, account.first, sums));
        ratios.push_back(runs.back() / bares.back());
    }
    {
        jet::Query rows = gLocalConnection->database().query(u"SELECT Count(*) FROM T_預金推移表;"_qs);
        rows.next();
        std::printf("T_預金推移表: %d rows\n", vb::CLng(rows.value(0)));
    }
    std::printf("bare GROUP BY date, counter account, side: %d sums\n", sums);
    // The last sub-account's kind-3 ledger alone, as the run asks for it (the others are summed from
    // their lines).
    QElapsedTimer clock;
    clock.start();
    udt帳面条件.出力種別 = 3;
    deposit.df帳面条件設定(udt帳面条件);
    udt帳面条件.副科目From = udt帳面条件.副科目To = 3;
    udt帳面条件.主副コードFrom = udt帳面条件.主副コードTo =
        QStringLiteral("%1%2").arg(account.second, 4, 10, QChar(u'0')).arg(3, 4, 10, QChar(u'0'));
    engine.条件データ(2);
    if (const QString r = engine.sfデータ作成(); !r.isEmpty()) fail("ledger", r);
    const double ledgers = msSince(clock);
    std::printf("times (%d runs, each followed by the bare statement):\n", kPairs);
    for (int i = 0; i < kPairs; ++i)
        std::printf("  run %9.1f ms, bare %8.1f ms: %5.2f\n", runs[size_t(i)], bares[size_t(i)],
                    ratios[size_t(i)]);
    const double run = median(runs), bare = median(bares);
    std::printf(
        "  three sub-accounts over the year %9.1f ms, bare GROUP BY %8.1f ms (medians): ratio %6.2f, "
        "median of the pairs (target <= 3)\n",
        run, bare, median(ratios));
    std::printf(
        "    of which the last sub-account's kind-3 ledger about %9.1f ms, the rest %9.1f ms (%5.2fx "
        "bare)\n",
        ledgers, run - ledgers, (run - ledgers) / bare);
    gLocalConnection->close();
    gLocalConnection.reset();
    return 0;
}
