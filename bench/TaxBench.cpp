// The consumption-tax outputs on slipgen's company over its whole year, each beside the bare SQLite
// GROUP BY of the same sums on the same file in the same run (best of the runs of each side):
//   the general return (aggregation, ratio, statement, the 33 lines)   <= 3x two-sided GROUP BY
//                                                                         category, line rate
//   the simplified return (aggregation, schedule 5, the 33 lines)      <= 3x the same by business kind
//   the taxable amounts by main account, and by sub-account            <= 3x two-sided GROUP BY
//                                                                         account (sub-account), tax class
//   消費税V2 (the sums per rate, both schedules into their tables)      <= 3x two-sided GROUP BY
//                                                                         category, line rate
//   on the lines moved to the rates of its columns (3 %, 5 %, standard 8 %) after the others ran
// The sums of each output's aggregation are checked against its bare statement before the times
// are printed.
//   tax_bench [lines (default 100000)] [runs (default 5)]

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/slipgen/SlipGen.h"
#include "client/tax/消費税付表.h"
#include "client/tax/消費税出力.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"

namespace {

constexpr int k仮払消費税 = 21, k仮受消費税 = 50;
const QDate kFrom(2019, 4, 1), kTo(2020, 3, 31);

[[noreturn]] void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "tax_bench: %s: %s\n", what, qPrintable(text));
    std::exit(1);
}

double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// The screen of the outputs: the whole year, every journal type, 一括比例配分 and the tax from the
// tax-included totals.
class Screen : public I消費税画面 {
public:
    Screen(jet::Database& company, jet::Database& local) : company_(company), local_(local) {}
    QString 条件(消費税条件& out) override {
        out = {kFrom, kTo, std::nullopt};
        return QString();
    }
    控除設定 会社設定() override { return {2, 2}; }
    税勘定 消費税勘定() override { return {k仮払消費税, k仮受消費税}; }
    jet::Database& 会社データ() override { return company_; }
    jet::Database& ワーク() override { return local_; }

private:
    jet::Database& company_;
    jet::Database& local_;
};

// The bare statement on its own connection: every row read, the amounts summed.
struct Bare {
    sqlite3* db = nullptr;
    explicit Bare(const QString& path) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            fail("open", path);
    }
    ~Bare() { sqlite3_close_v2(db); }
    // The rows and the total of the last column.
    std::pair<int, double> run(const QString& sql) const {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            fail("prepare", QString::fromUtf8(sqlite3_errmsg(db)));
        const int last = sqlite3_column_count(stmt) - 1;
        int rows = 0;
        double total = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) ++rows, total += sqlite3_column_double(stmt, last);
        sqlite3_finalize(stmt);
        return {rows, total};
    }
};

// Both sides of the live lines of the year grouped by `keys` (with %1 for the side), summing
// `amount`.
QString twoSided(const QString& keys, const QString& amount, const QString& joins = {}) {
    const QString side = QStringLiteral(
        "SELECT %1, SUM(%2) FROM T_仕訳伝票明細 d JOIN T_仕訳伝票 h ON h.ID = d.ID %3 "
        "WHERE d.削除 = 2 AND h.削除 = 2 AND d.%4主科目ID IS NOT NULL AND d.日付 >= '2019-04-01' "
        "AND d.日付 < '2020-04-01' GROUP BY %1");
    QString both;
    for (const QString& prefix : {QStringLiteral("借方"), QStringLiteral("貸方")}) {
        if (!both.isEmpty()) both += QStringLiteral(" UNION ALL ");
        both += side.arg(QString(keys).replace(QStringLiteral("%S"), prefix),
                         QString(amount).replace(QStringLiteral("%S"), prefix),
                         QString(joins).replace(QStringLiteral("%S"), prefix), prefix);
    }
    return both;
}

const QString kByRate = QStringLiteral("d.%S税区分ID, d.%S税率, d.日付 >= '2019-10-01'");
const QString kTaxSums = QStringLiteral("d.%S税抜金額 + d.%S税金額");
const QString kTaxClass = QStringLiteral(
    "CASE WHEN IFNULL(d.%S税金額, 0) > 0 THEN 1 WHEN IFNULL(d.%S税金額, 0) = 0 THEN 0 ELSE -1 END");

// The accounts the by-account table lists: those with a line taxed on either side. slipgen
// gives none of them sub-accounts, so both layouts hold every line of these accounts.
const QString kListed = QStringLiteral(
    "JOIN (SELECT 借方主科目ID AS 科目 FROM T_仕訳伝票明細 WHERE 借方税金額 > 0 UNION SELECT 貸方主科目ID "
    "FROM "
    "T_仕訳伝票明細 WHERE 貸方税金額 > 0) l ON l.科目 = d.%S主科目ID");

// 消費税V2 takes the whole year, 個別対応 and no typed amount.
class MixedScreen : public I消費税V2画面 {
public:
    MixedScreen(jet::Database& company, jet::Database& local) : company_(company), local_(local) {}
    QString 条件(消費税条件& out) override {
        out = {kFrom, kTo, std::nullopt};
        return QString();
    }
    int 控除方式() override { return 1; }
    QString 金額欄(int) override { return QString(); }
    jet::Database& 会社データ() override { return company_; }
    jet::Database& ワーク() override { return local_; }

private:
    jet::Database& company_;
    jet::Database& local_;
};

// The generated lines at 10 % moved to the rates the mixed-rate schedules have columns for: every
// third slip to 3 %, the others to standard 8 % before 2019-10-01 and to 5 % from then on.
QString mixedRates(const QString& side) {
    return QStringLiteral(
               "%1税率 = CASE WHEN IFNULL(%1税率, 0) = 0 THEN %1税率 WHEN ID % 3 = 0 THEN 3 "
               "WHEN 日付 < '2019-10-01' THEN 8 ELSE 5 END")
        .arg(side);
}
const QString kScheduleCodes = QStringLiteral(
    "JOIN T_税区分 c ON c.ID = d.%S税区分ID AND c.コード IN (2, 3, 4, 5, 8, 9, 10, 11, 16, 17, 18, 20, 22, "
    "23)");

// The sum of one column of a work table.
double columnTotal(jet::Database& local, const QString& sql) {
    jet::Query q = local.queryNative(sql);
    return q.next() && !q.value(0).isNull() ? vb::CDbl(q.value(0)) : 0;
}

struct Case {
    const char* name;
    std::function<QString()> ours;
    QString bare;
    // The total of the bare statement's last column as the output's work table holds it.
    std::function<double()> ourTotal;
    // The statement whose total checks it, when the work table keeps only part of the bare groups.
    QString check = {};
};

double best(const std::function<void()>& run, int runs) {
    double fastest = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        run();
        const double ms = msSince(clock);
        if (i == 0 || ms < fastest) fastest = ms;
    }
    return fastest;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SlipGenOptions options;
    if (argc > 1) options.lines = std::atoi(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QTemporaryDir dir;
    const QString companyPath = QDir(dir.path()).filePath(QStringLiteral("company.mdb"));
    const QString localPath = QDir(dir.path()).filePath(QStringLiteral("local.mdb"));
    std::printf("writing %d lines...\n", options.lines);
    generateSlips(companyPath, options);
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, localPath);
    jet::Database company = jet::Database::open(companyPath);
    jet::Database local = jet::Database::open(localPath);
    Screen screen(company, local);
    消費税計算 tax(screen);
    Bare bare(companyPath);

    const QString aggregated = QStringLiteral(
        "SELECT TOTAL(借方税抜金額の合計 + 借方税金額の合計 + 貸方税抜金額の合計 + 貸方税金額の合計) "
        "FROM T_消費税集計");
    const QString byAccount =
        QStringLiteral("SELECT TOTAL(借方税込金額の合計 + 貸方税込金額の合計) FROM T_消費税対象集計");
    const std::vector<Case> cases = {
        {"general return", [&] { return tax.sf消費税申告書(); },
         twoSided(kByRate, kTaxSums,
                  QStringLiteral("JOIN T_税区分 c ON c.ID = d.%S税区分ID AND c.コード > 0")),
         [&] { return columnTotal(local, aggregated); }},
        {"simplified return", [&] { return tax.sf消費税申告書_簡易(); },
         twoSided(kByRate + QStringLiteral(", d.%S事業区分"), kTaxSums,
                  QStringLiteral("JOIN T_税区分 c ON c.ID = d.%S税区分ID AND c.課税区分 = 2")),
         [&] { return columnTotal(local, aggregated); }},
        {"by main account", [&] { return tax.sf科目別課税対象額集計表(false); },
         twoSided(QStringLiteral("d.%S主科目ID, ") + kTaxClass, QStringLiteral("d.%S税込金額")),
         [&] { return columnTotal(local, byAccount); },
         twoSided(QStringLiteral("d.%S主科目ID"), QStringLiteral("d.%S税込金額"), kListed)},
        {"by sub-account", [&] { return tax.sf科目別課税対象額集計表(true); },
         twoSided(QStringLiteral("d.%S主科目ID, s.副科目ID, ") + kTaxClass, QStringLiteral("d.%S税込金額"),
                  QStringLiteral("LEFT JOIN T_副科目 s ON s.副科目ID = d.%S副科目ID")),
         [&] { return columnTotal(local, byAccount); },
         twoSided(QStringLiteral("d.%S主科目ID"), QStringLiteral("d.%S税込金額"), kListed)},
    };

    std::printf("%-20s %10s %10s %7s\n", "output", "ours ms", "bare ms", "ratio");
    bool allMet = true;
    auto measure = [&](const Case& c) {
        if (const QString r = c.ours(); !r.isEmpty()) fail(c.name, r);
        // slipgen posts nothing on the two tax accounts, so the general aggregation sums what the
        // bare statement sums.
        const auto [rows, bareTotal] = bare.run(c.check.isEmpty() ? c.bare : c.check);
        if (c.ourTotal() != bareTotal)
            fail(c.name, QStringLiteral("sums differ: %1 against %2").arg(c.ourTotal()).arg(bareTotal));
        const double ours = best([&] { c.ours(); }, runs);
        const double base = best([&] { bare.run(c.bare); }, runs);
        const double ratio = ours / base;
        allMet = allMet && ratio <= 3;
        std::printf("%-20s %10.1f %10.1f %6.2fx %s (%d groups)\n", c.name, ours, base, ratio,
                    ratio <= 3 ? "met" : "MISSED (target 3x)", bare.run(c.bare).first);
    };
    for (const Case& c : cases) measure(c);

    company.executeNative(QStringLiteral("UPDATE T_仕訳伝票明細 SET ") + mixedRates(QStringLiteral("借方")) +
                          QStringLiteral(", ") + mixedRates(QStringLiteral("貸方")));
    MixedScreen mixedScreen(company, local);
    消費税V2計算 mixed(mixedScreen);
    // Checked by the sales (code 8, credit less debit), the cell the schedules start from.
    measure(
        {"消費税V2", [&] { return mixed.消費税V2(); },
         twoSided(kByRate, QStringLiteral("d.%S税込金額"), kScheduleCodes),
         [&] { return double(mixed.税込金額().cell[0][0]); },
         twoSided(kByRate, QStringLiteral("CASE WHEN '%S' = '貸方' THEN d.%S税込金額 ELSE -d.%S税込金額 END"),
                  QStringLiteral("JOIN T_税区分 c ON c.ID = d.%S税区分ID AND c.コード = 8"))});
    return allMet ? 0 : 1;
}
