// The trial balance on slipgen's company (three departments) beside ledger, hledger and the bare
// SQLite GROUP BY of the same sums on the same file. The slips are also written as two ledger
// journals (a slip line = one transaction of its two sides, a one-sided line of a compound slip
// balanced by 諸口; in the second journal the accounts are named by department), the results are
// checked to agree, and one run prints the times and ratios:
//   kind 4 for the year (tables, result copy and all)  <= 1/5 of `ledger bal`, <= 10x bare GROUP BY
//   kind 4 over a range of all departments              <= 1/2 of `ledger bal` (department journal),
//                                                       <= 10x bare GROUP BY department, account
//   the 12 kind-8 calls of the year                     <= 1/2 of `ledger -M reg`,
//                                                       <= 10x bare GROUP BY account, month
// Like for like: each engine run reads the journal lines anew, as each ledger run reads its journal,
// and both read files the system has just written (in its page cache).
// ledger and hledger are the Debian packages; the bench installs them with apt-get when missing
// and, when that fails, prints the SQLite ratios alone.
//   tb_bench [lines (default 100000)]

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <map>

#include "bench/slipgen/SlipGen.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/検索条件DataType.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Functions.h"
#include "runtime/jet/Query.h"
#include "runtime/jet/WorkFile.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"

namespace {

[[noreturn]] void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "tb_bench: %s: %s\n", what, qPrintable(text));
    std::exit(1);
}

double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// Sums by key, in whole yen.
using Sums = std::map<QString, long long>;

struct Bare {
    sqlite3* db = nullptr;
    explicit Bare(const QString& path) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            fail("open", path);
        jet::registerJetFunctions(db);
    }
    ~Bare() { sqlite3_close_v2(db); }
    // Runs the query; the last column is the amount, the others make the key.
    Sums sums(const QString& sql) const {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            fail("prepare", QString::fromUtf8(sqlite3_errmsg(db)));
        Sums found;
        const int n = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList key;
            for (int c = 0; c + 1 < n; ++c)
                key << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
            found[key.join(u':')] += sqlite3_column_int64(stmt, n - 1);
        }
        sqlite3_finalize(stmt);
        return found;
    }
};

// The signed movement (debit minus credit) of the live lines, grouped as asked.
QString bareQuery(const QString& groups) {
    const QString side = QStringLiteral(
        "SELECT %2 m.主科目名, %3 SUM(d.%1税込金額) FROM T_仕訳伝票明細 d JOIN T_仕訳伝票 h ON h.ID = d.ID "
        "JOIN T_主科目 m ON m.主科目ID = d.%1主科目ID LEFT JOIN T_部門 b ON b.ID = d.%1部門ID "
        "WHERE d.削除 = 2 AND h.削除 = 2 GROUP BY %4 m.主科目名");
    const QString byDepartment = groups.contains(u"b") ? QStringLiteral("'部門' || b.順番,") : QString();
    const QString byMonth = groups.contains(u"M") ? QStringLiteral("d.月度,") : QString();
    const QString keys = byMonth + byDepartment;
    return side.arg(QStringLiteral("借方"), keys, QString(), keys) + QStringLiteral(" UNION ALL ") +
           side.arg(QStringLiteral("貸方"), keys, QStringLiteral("-1 *"), keys);
}

// Writes the two journals: plain account names, and names prefixed by the side's department.
void writeJournals(const QString& path, const QString& plain, const QString& byDepartment) {
    Bare bare(path);
    QFile a(plain), b(byDepartment);
    if (!a.open(QIODevice::WriteOnly) || !b.open(QIODevice::WriteOnly)) fail("journal", plain);
    QTextStream sa(&a), sb(&b);
    sqlite3_stmt* stmt = nullptr;
    const char* sql =
        "SELECT d.日付, m1.主科目名, m2.主科目名, d.借方税込金額, d.貸方税込金額, b1.順番, b2.順番 "
        "FROM T_仕訳伝票明細 d JOIN T_仕訳伝票 h ON h.ID = d.ID LEFT JOIN T_主科目 m1 ON m1.主科目ID = "
        "d.借方主科目ID LEFT JOIN T_主科目 m2 ON m2.主科目ID = d.貸方主科目ID LEFT JOIN T_部門 b1 ON b1.ID = "
        "d.借方部門ID LEFT JOIN T_部門 b2 ON b2.ID = d.貸方部門ID WHERE d.削除 = 2 AND h.削除 = 2 ORDER BY "
        "d.日付, "
        "d.明細ID";
    if (sqlite3_prepare_v2(bare.db, sql, -1, &stmt, nullptr) != SQLITE_OK) fail("lines", QString());
    const auto text = [&](int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
    };
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString date = text(0).left(10).replace(u'-', u'/');
        const bool debit = sqlite3_column_type(stmt, 1) != SQLITE_NULL;
        const bool credit = sqlite3_column_type(stmt, 2) != SQLITE_NULL;
        const long long d = sqlite3_column_int64(stmt, 3), c = sqlite3_column_int64(stmt, 4);
        for (const bool departments : {false, true}) {
            QTextStream& s = departments ? sb : sa;
            const auto name = [&](int account, int department) {
                return departments ? QStringLiteral("部門%1:%2").arg(text(department), text(account))
                                   : text(account);
            };
            s << date << " *\n";
            if (debit) s << "    " << name(1, 5) << "    " << d << "\n";
            if (credit) s << "    " << name(2, 6) << "    " << -c << "\n";
            if (!debit || !credit || d != c) s << "    諸口\n";
            s << "\n";
        }
    }
    sqlite3_finalize(stmt);
}

bool haveLedgers() {
    if (!QStandardPaths::findExecutable(QStringLiteral("ledger")).isEmpty() &&
        !QStandardPaths::findExecutable(QStringLiteral("hledger")).isEmpty())
        return true;
    std::printf("installing ledger and hledger (apt-get)...\n");
    QProcess::execute(QStringLiteral("apt-get"),
                      {QStringLiteral("install"), QStringLiteral("-y"), QStringLiteral("-q"),
                       QStringLiteral("ledger"), QStringLiteral("hledger")});
    return !QStandardPaths::findExecutable(QStringLiteral("ledger")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("hledger")).isEmpty();
}

// Runs a program and answers its output; the time goes to `ms`.
QString runTool(const QString& program, const QStringList& args, double& ms) {
    QProcess p;
    QElapsedTimer clock;
    clock.start();
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        fail(qPrintable(program), QString::fromUtf8(p.readAllStandardError()));
    ms = msSince(clock);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Lines "key<TAB>amount" (or CSV "key","amount") into sums, 諸口 left out.
Sums parse(const QString& output, bool csv) {
    Sums found;
    for (QString line : output.split(u'\n', Qt::SkipEmptyParts)) {
        QStringList parts;
        if (csv) {
            line.remove(u'"');
            parts = line.split(u',');
        } else {
            parts = line.split(u'\t');
        }
        if (parts.size() < 2 || parts.first().contains(u"諸口") || parts.first() == u"account") continue;
        const QString amount = parts.last().trimmed();
        bool ok = false;
        const long long v = amount.toLongLong(&ok);
        if (ok) found[parts.mid(0, parts.size() - 1).join(u':')] += v;
    }
    return found;
}

void dropZeros(Sums& s) {
    std::erase_if(s, [](const auto& kv) { return kv.second == 0; });
}

void expectSame(const char* what, Sums a, Sums b) {
    dropZeros(a), dropZeros(b);
    if (a == b) {
        std::printf("  %-44s agree (%zu sums)\n", what, a.size());
        return;
    }
    for (const auto& [k, v] : a)
        if (!b.count(k) || b.at(k) != v)
            std::fprintf(stderr, "  %s: %s %lld vs %lld\n", what, qPrintable(k), v,
                         b.count(k) ? b.at(k) : 0LL);
    fail(what, QStringLiteral("the results differ"));
}

// The engine's account rows as signed movements (debit minus credit), by department when asked;
// 当期未処分利益 (433) and 当期製品製造原価 (514) carry computed figures, not postings.
Sums engineSums(bool byDepartment, const QString& prefix = {}) {
    Sums found;
    jet::Query q = gLocalConnection->database().queryNative(QStringLiteral(
        "SELECT 部門の順番, 主科目名, 借方, 貸方 FROM T_試算表 WHERE Type = 2 AND 主科目の順番 < 10000 "
        "AND 主科目の順番 NOT IN (433, 514)"));
    while (q.next()) {
        const long long movement = std::llround(vb::CDbl(q.value(2)) - vb::CDbl(q.value(3)));
        QString key = vb::CStr(q.value(1));
        if (byDepartment) key = QStringLiteral("部門%1:").arg(vb::CLng(q.value(0))) + key;
        found[prefix + key] += movement;
    }
    return found;
}

QString run(const 検索条件DataType& r, CB伝票検索& engine) {
    udt試算表条件 = r;
    engine.条件データ(3);
    engine.集計範囲の選択 = 1;
    return engine.sfデータ作成();
}

QString run(const 検索条件DataType& r) {
    CB伝票検索 engine;
    return run(r, engine);
}

検索条件DataType period(const QDate& from, const QDate& to, int16_t kind) {
    検索条件DataType r;
    r.出力種別 = kind;
    r.日付From = vb::Variant::date(from);
    r.日付To = vb::Variant::date(to);
    return r;
}

void ratio(const char* what, double ms, double against, const char* other, double target) {
    std::printf("  %-36s %9.1f ms, %-26s %9.1f ms: ratio %6.3f (target <= %g)\n", what, ms, other, against,
                ms / against, target);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SlipGenOptions options;
    options.departments = 3;
    if (argc > 1) options.lines = std::atoi(argv[1]);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("company.mdb"));
    QElapsedTimer clock;
    clock.start();
    {
        SlipGen gen(path, options);
        gen.writeAll();
        std::printf("slipgen: %d lines in %d slips, %d departments: %.0f ms\n", gen.lines(), gen.slipCount(),
                    options.departments, msSince(clock));
    }
    const QString local = dir.filePath(QStringLiteral("local.mdb"));
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, local);
    gLocalConnection = std::make_shared<ado::Connection>();
    gLocalConnection->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + local);
    jet::markWorkFile(gLocalConnection->database());

    const QDate first(2019, 4, 1), last(2020, 3, 31);
    // Kind 4 for the year, company-wide, then over the range of all departments.
    clock.restart();
    if (const QString r = run(period(first, last, 4)); !r.isEmpty()) fail("kind 4", r);
    const double year = msSince(clock);
    const Sums yearSums = engineSums(false);
    auto all = period(first, last, 4);
    all.部門From = 1;
    all.部門To = options.departments;
    clock.restart();
    if (const QString r = run(all); !r.isEmpty()) fail("kind 4 range", r);
    const double range = msSince(clock);
    const Sums rangeSums = engineSums(true);
    // The 12 kind-8 calls of the year, as the month-by-month run makes them: one engine, one reading
    // of the lines for all its periods.
    Sums monthSums;
    double months = 0;
    CB伝票検索 stepped;
    const CB伝票検索::OneReading reading(stepped);
    for (int m = 0; m < 12; ++m) {
        const QDate from = first.addMonths(m);
        clock.restart();
        if (const QString r = run(period(from, from.addMonths(1).addDays(-1), 8), stepped); !r.isEmpty())
            fail("kind 8", r);
        months += msSince(clock);
        for (const auto& [k, v] : engineSums(false, from.toString(QStringLiteral("yyyyMM:"))))
            monthSums[k] += v;
    }

    Bare bare(path);
    clock.restart();
    const Sums bareYear = bare.sums(bareQuery(QString()));
    const double bareYearMs = msSince(clock);
    clock.restart();
    const Sums bareRange = bare.sums(bareQuery(QStringLiteral("b")));
    const double bareRangeMs = msSince(clock);
    clock.restart();
    const Sums bareMonths = bare.sums(bareQuery(QStringLiteral("M")));
    const double bareMonthsMs = msSince(clock);

    std::printf("agreement:\n");
    expectSame("kind 4, year / bare GROUP BY", yearSums, bareYear);
    expectSame("kind 4, range / bare GROUP BY department", rangeSums, bareRange);
    expectSame("kind 8 x 12 / bare GROUP BY month", monthSums, bareMonths);

    const bool ledgers = haveLedgers();
    double ledgerBal = 0, ledgerDept = 0, ledgerReg = 0, hledgerBal = 0;
    if (ledgers) {
        const QString plain = dir.filePath(QStringLiteral("plain.journal"));
        const QString byDepartment = dir.filePath(QStringLiteral("departments.journal"));
        writeJournals(path, plain, byDepartment);
        const QStringList flat = {QStringLiteral("bal"), QStringLiteral("--flat"),
                                  QStringLiteral("--no-total"), QStringLiteral("--balance-format"),
                                  QStringLiteral("%(account)\t%(quantity(scrub(display_total)))\n")};
        expectSame(
            "ledger bal",
            parse(runTool(QStringLiteral("ledger"), QStringList{u"-f"_qs, plain} + flat, ledgerBal), false),
            yearSums);
        expectSame(
            "ledger bal, department journal",
            parse(runTool(QStringLiteral("ledger"), QStringList{u"-f"_qs, byDepartment} + flat, ledgerDept),
                  false),
            rangeSums);
        const QString reg =
            runTool(QStringLiteral("ledger"),
                    {u"-f"_qs, plain, u"-M"_qs, u"reg"_qs, u"--register-format"_qs,
                     u"%(format_date(date, \"%Y%m\"))\t%(account)\t%(quantity(scrub(display_amount)))\n"_qs},
                    ledgerReg);
        expectSame("ledger -M reg", parse(reg, false), monthSums);
        expectSame("hledger bal",
                   parse(runTool(QStringLiteral("hledger"),
                                 {u"-f"_qs, plain, u"bal"_qs, u"--flat"_qs, u"-O"_qs, u"csv"_qs}, hledgerBal),
                         true),
                   yearSums);
    } else {
        std::printf("ledger and hledger could not be installed: the SQLite ratios alone\n");
    }

    std::printf("times (one run):\n");
    if (ledgers) {
        ratio("kind 4, year", year, ledgerBal, "ledger bal", 0.2);
        ratio("kind 4, range of all departments", range, ledgerDept, "ledger bal (departments)", 0.5);
        ratio("kind 8 x 12", months, ledgerReg, "ledger -M reg", 0.5);
        std::printf("  %-36s %9.1f ms\n", "hledger bal", hledgerBal);
    }
    ratio("kind 4, year", year, bareYearMs, "bare GROUP BY", 10);
    ratio("kind 4, range of all departments", range, bareRangeMs, "bare GROUP BY department", 10);
    ratio("kind 8 x 12", months, bareMonthsMs, "bare GROUP BY month", 10);
    gLocalConnection->close();
    gLocalConnection.reset();
    return 0;
}
