// Accounting invariants over generated companies (bench/slipgen/BooksGen: every kind of tax category,
// contra accounts, 諸口 on either side, deleted slips and lines), checked through the engines the
// screens run: every figure against the generator's own sums of the sides it wrote, worked out by
// the tax rule of a line apart from the program.
#include <QDir>
#include <map>

#include "bench/slipgen/BooksGen.h"
#include "client/context/M経理定数_システム科目.h"
#include "client/tax/消費税集計.h"
#include "client/yearend/M次年度データベース.h"
#include "schema/Schema.h"
#include "tests/client/counter/CounterFixture.h"

namespace {

struct Seed {
    uint32_t seed;
    int departments;
    const char* name;
};
const Seed kSeeds[] = {{11, 3, "departments_and_group"}, {23, 0, "company_wide"}, {37, 2, "two_departments"}};
// Small companies for CI; bench_books_invariants builds this file with 100,000 lines a year.
#ifndef BOOKS_LINES
#define BOOKS_LINES 240
#endif
constexpr int kLines = BOOKS_LINES;

// Debit and credit sums of a set of sides, tax included and excluded.
struct Sums {
    int64_t debit = 0, credit = 0, debitNet = 0, creditNet = 0;
    void add(const BooksSide& s) {
        (s.debit ? debit : credit) += s.gross;
        (s.debit ? debitNet : creditNet) += s.net;
    }
};

class BooksInvariants : public CounterTest, public ::testing::WithParamInterface<Seed> {
public:
    void SetUp() override {
        CounterTest::SetUp();
        const Seed& seed = GetParam();
        options.seed = seed.seed;
        options.departments = seed.departments;
        path = QDir(folder.path()).filePath(u"books.mdb"_qs);
        BooksGen::makeCompany(path, options, kStart);
        {
            BooksGen gen(path, options);
            gen.writeYear(kLines);
            sides = gen.sides();
        }
        open(path);
    }
    void open(const QString& file) {
        g試算表テーブル名.clear(), g試算表仕訳データテーブル名.clear();
        g決算書テーブル名.clear(), g決算書仕訳データテーブル名.clear();
        gDataBase.M_MDBorSQL_Kaimo = 0;
        gDataBase.M_MDB_Dir_Kaimo = file;
        gDBPassword.clear();
        ASSERT_EQ(sfSetUDT(), QString());
        ASSERT_EQ(sfSetTシステム科目ID(), QString());
    }
    static std::map<int, int> accountOrders(const QString& file) {
        std::map<int, int> orders;
        jet::Database db = jet::Database::open(file);
        jet::Query q = db.query(u"SELECT 主科目ID, 主科目の順番 FROM T_主科目"_qs);
        while (q.next()) orders[vb::CLng(q.value(0))] = vb::CLng(q.value(1));
        return orders;
    }
    // The generator's sums by (department order or 0, 主科目の順番) of the sides dated in the range.
    std::map<std::pair<int, int>, Sums> handSums(QDate from, QDate to, bool byDepartment) const {
        const std::map<int, int> orders = accountOrders(path);
        std::map<std::pair<int, int>, Sums> sums;
        for (const BooksSide& s : sides)
            if (s.date >= from && s.date <= to)
                sums[{byDepartment ? BooksGen::departmentOrder(s.department) : 0, orders.at(s.account)}].add(
                    s);
        return sums;
    }
    // Main-account rows of the trial balance just run: every account's debits and credits equal the
    // hand sums, the rows balance, assets equal liabilities and capital.
    void expectTrialBalance(const std::map<std::pair<int, int>, Sums>& expected, bool net,
                            const std::vector<int>& departments) {
        const auto rows = cells();
        for (const int department : departments) {
            SCOPED_TRACE(department);
            double debit = 0, credit = 0;
            for (const auto& [key, c] : rows) {
                const auto& [d, order, sub] = key;
                if (d != department || order >= 10000 || !sub.isNull() || order == 514 || order == 433)
                    continue;
                debit += c.借方, credit += c.貸方;
                // Without tax the tax accounts gather the sides' taxes: only their totals are checked.
                if (net && (order == 166 || order == 310)) continue;
                const auto it = expected.find({department, order});
                const Sums s = it == expected.end() ? Sums{} : it->second;
                EXPECT_EQ(c.借方, double(net ? s.debitNet : s.debit)) << order;
                EXPECT_EQ(c.貸方, double(net ? s.creditNet : s.credit)) << order;
            }
            EXPECT_EQ(debit, credit);
            EXPECT_EQ(cell(30001, department).残高, cell(40001, department).残高);
        }
    }
    std::vector<int> departmentOrders() const {
        std::vector<int> orders;
        for (int d = 1; d <= options.departments; ++d) orders.push_back(BooksGen::departmentOrder(d));
        return orders;
    }

    static inline const QDate kStart{2019, 4, 1};
    QTemporaryDir folder;
    QString path;
    BooksGenOptions options;
    std::vector<BooksSide> sides;
};

// The year, each month and (with departments) each department, tax included and excluded.
TEST_P(BooksInvariants, TrialBalancesAgreeWithTheLinesAndBalance) {
    const QDate to = kStart.addYears(1).addDays(-1);
    for (const int16_t net : {0, 1}) {
        SCOPED_TRACE(net);
        ASSERT_EQ(run(record(4, kStart, to, net)), QString());
        expectTrialBalance(handSums(kStart, to, false), net == 1, {0});
        for (int m = 0; m < 12; ++m) {
            SCOPED_TRACE(m);
            const QDate from = kStart.addMonths(m), last = from.addMonths(1).addDays(-1);
            ASSERT_EQ(run(record(4, from, last, net)), QString());
            expectTrialBalance(handSums(from, last, false), net == 1, {0});
        }
        if (options.departments == 0) continue;
        auto r = record(4, kStart, to, net);
        r.部門From = 1;
        r.部門To = BooksGen::departmentOrder(options.departments);
        ASSERT_EQ(run(r), QString());
        expectTrialBalance(handSums(kStart, to, true), net == 1, departmentOrders());
    }
}

// For every account on a line: its counter-account rows add up to its own movements, tax included
// and excluded.
TEST_P(BooksInvariants, CounterTotalsAreTheAccountsOwnTotals) {
    const auto sums = handSums(kStart, kStart.addYears(1).addDays(-1), false);
    screen.from = kStart;
    screen.to = kStart.addYears(1).addDays(-1);
    for (const auto& [key, s] : sums) {
        SCOPED_TRACE(key.second);
        screen.主科目_ = {key.second};
        ASSERT_EQ(run(), QString());
        Amounts total;
        for (const auto& [row, a] : table())
            total = {total.借方税込 + a.借方税込, total.借方税抜 + a.借方税抜, total.貸方税込 + a.貸方税込,
                     total.貸方税抜 + a.貸方税抜};
        EXPECT_EQ(total,
                  (Amounts{double(s.debit), double(s.debitNet), double(s.credit), double(s.creditNet)}));
    }
}

// The general aggregation: per tax category, the amounts without tax and the taxes of each side are
// the sums of the lines of that category; every taxed category at the rate of its dates.
TEST_P(BooksInvariants, ConsumptionTaxSumsAreTheLinesByCategory) {
    struct Category {
        int64_t debitNet = 0, debitTax = 0, creditNet = 0, creditTax = 0;
        bool operator==(const Category&) const = default;
    };
    std::map<std::pair<int, int>, Category> expected;
    for (const BooksSide& s : sides) {
        if (s.category == 1) continue;
        Category& c = expected[{s.category, s.rate}];
        (s.debit ? c.debitNet : c.creditNet) += s.net;
        (s.debit ? c.debitTax : c.creditTax) += s.tax;
    }
    std::vector<消費税集計行> rows;
    jet::Database db = jet::Database::open(path);
    ASSERT_EQ(aggregateGeneral(rows, db, {kStart, kStart.addYears(1).addDays(-1), std::nullopt}, {21, 50}),
              QString());
    std::map<std::pair<int, int>, Category> found;
    for (const 消費税集計行& r : rows) {
        // Untaxed categories (non-taxable, exempt, securities) are checked whatever rate they stored.
        const bool taxed = !expected.contains(std::pair<int, int>{r.ID, 0});
        Category& c = found[std::pair<int, int>{r.ID, taxed ? r.税率.rate : 0}];
        c.debitNet += r.借方税抜, c.debitTax += r.借方税, c.creditNet += r.貸方税抜, c.creditTax += r.貸方税;
    }
    for (const auto& [key, c] : expected) {
        SCOPED_TRACE(key.first);
        SCOPED_TRACE(key.second);
        EXPECT_EQ(found[key].debitNet, c.debitNet);
        EXPECT_EQ(found[key].debitTax, c.debitTax);
        EXPECT_EQ(found[key].creditNet, c.creditNet);
        EXPECT_EQ(found[key].creditTax, c.creditTax);
    }
    for (const auto& [key, c] : found)
        EXPECT_TRUE(expected.contains(key)) << key.first << " at " << key.second << ": " << c.debitNet << " "
                                            << c.debitTax << " " << c.creditNet << " " << c.creditTax;
}

// Three year-ends in a row, each after a year of slips: every next year's opening balance is the
// closing balance of its account (and department) worked out from the lines, in the meaning of the
// account's 貸借区分, the year's profit added to 前期繰越利益; each opening balance sheet balances.
TEST_P(BooksInvariants, ThreeYearEndsCarryTheClosingBalanceSheet) {
    constexpr int k前期繰越利益 = 61;
    const bool departments = options.departments > 0;
    const QString program = folder.path();
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Company,
                                    QDir(program).filePath(orvanta::schema::kTemplateFile));
    gLocalConnection->database().executeNative(
        QStringLiteral(
            "INSERT INTO T_Brelmar_KaimoDataBase (DataBaseNo, DataBaseType, M_MDB_Dir_Kaimo, 会社名, "
            "決算期) VALUES (1, 'A', '%1', '生成', 1)")
            .arg(path));
    gDataBase.DataBaseNo = 1;
    std::map<std::pair<int, int>, int64_t> balances;  // (部門ID or 0, 主科目ID) in each account's meaning
    for (const int account : {1, 4, 8, 9, 22, 23, 30, 41, 42, 55, 61, 66})
        for (int d = departments ? 1 : 0; d <= options.departments; ++d)
            balances[{d, account}] = BooksGen::openingBalance(account, d);
    QString file = path;
    for (int year = 1; year <= 3; ++year) {
        SCOPED_TRACE(year);
        std::map<int, QString> kinds;
        std::map<int, int> orders = accountOrders(file);
        {
            jet::Database db = jet::Database::open(file);
            jet::Query q = db.query(u"SELECT 主科目ID, 貸借区分 FROM T_主科目"_qs);
            while (q.next()) kinds[vb::CLng(q.value(0))] = vb::CStr(q.value(1));
        }
        for (const BooksSide& s : sides) {
            const int64_t amount = s.debit ? s.gross : -s.gross;  // debit minus credit
            if (orders.at(s.account) < 500)
                balances[{s.department, s.account}] += BooksGen::debitSign(kinds.at(s.account)) * amount;
            else
                balances[{s.department, k前期繰越利益}] -= amount;
        }
        open(file);
        yearend::NextYearResult result;
        const QString made = yearend::sf年度繰越処理({program, QString::number(year + 1)}, 2, result);
        ASSERT_EQ(made, QString()) << qPrintable(made);
        file = result.path;
        jet::Database next = jet::Database::open(file);
        jet::Query q =
            next.query(departments ? u"SELECT b.部門ID, b.主科目ID, b.期首残高, m.貸借区分 FROM "
                                     u"T_主科目残高 b INNER JOIN T_主科目 m ON m.主科目ID = b.主科目ID"_qs
                                   : u"SELECT 0, 主科目ID, 期首残高, 貸借区分 FROM T_主科目"_qs);
        int64_t net = 0;
        std::map<std::pair<int, int>, int64_t> carried;
        while (q.next()) {
            const auto amount = int64_t(vb::CDbl(q.value(2)));
            net += BooksGen::debitSign(vb::CStr(q.value(3))) * amount;
            if (amount != 0) carried[{vb::CLng(q.value(0)), vb::CLng(q.value(1))}] = amount;
        }
        std::erase_if(balances, [](const auto& b) { return b.second == 0; });
        EXPECT_EQ(carried, balances);
        EXPECT_EQ(net, 0) << "the opening balance sheet balances";
        if (year == 3) break;
        BooksGen gen(file, options);
        gen.writeYear(kLines);
        sides = gen.sides();
    }
}

// The year's ledger of every account (company-wide): its reference row closes at the balance worked
// out from the opening balance and the lines, in the meaning of the account's 貸借区分, and so does
// the running balance of its last line.
TEST_P(BooksInvariants, EveryLedgerEndsAtTheClosingBalance) {
    std::map<int, int64_t> closing;  // by 主科目の順番
    std::map<int, QString> kinds;
    const std::map<int, int> orders = accountOrders(path);
    {
        jet::Database db = jet::Database::open(path);
        jet::Query q = db.query(u"SELECT 主科目ID, 貸借区分, 期首残高 FROM T_主科目"_qs);
        while (q.next()) {
            kinds[vb::CLng(q.value(0))] = vb::CStr(q.value(1));
            int64_t opening = 0;
            for (int d = options.departments > 0 ? 1 : 0; d <= options.departments; ++d)
                opening += BooksGen::openingBalance(vb::CLng(q.value(0)), d);
            closing[orders.at(vb::CLng(q.value(0)))] = opening;
        }
    }
    for (const BooksSide& s : sides)
        closing[orders.at(s.account)] +=
            BooksGen::debitSign(kinds.at(s.account)) * (s.debit ? s.gross : -s.gross);
    検索条件DataType r;
    r.出力種別 = 3;
    r.日付From = vb::Variant::date(kStart);
    r.日付To = vb::Variant::date(kStart.addYears(1).addDays(-1));
    r.貸借選択 = 1;
    r.主科目From = vb::Variant(100);
    r.主科目To = vb::Variant(9999);
    r.税抜税込 = 2;
    udt帳面条件 = r;
    CB伝票検索 engine;
    engine.条件データ(2);
    engine.帳面表示条件 = 3;
    ASSERT_EQ(engine.sfデータ作成(), QString());
    jet::Query q = gLocalConnection->database().query(
        u"SELECT 主科目の順番, 残高 FROM T_残高参照 WHERE 帳簿No = 3 AND 主科目の順番 < 10000"_qs);
    int compared = 0;
    while (q.next()) {
        const int order = vb::CLng(q.value(0));
        // Computed rows: 当期未処分利益, 当期製品製造原価, and the statement's 前期繰越利益 (432's balance).
        if (order == 433 || order == 514 || order == 750) continue;
        SCOPED_TRACE(order);
        EXPECT_EQ(int64_t(vb::CDbl(q.value(1))), closing[order]);
        jet::Query last = gLocalConnection->database().query(
            QStringLiteral(
                "SELECT 残高 FROM T_帳面表示データ WHERE 主科目の順番 = %1 AND ID Is Not Null AND 残高 Is "
                "Not Null ORDER BY 日付 DESC, ID DESC, 順番 DESC")
                .arg(order));
        if (last.next()) {
            EXPECT_EQ(int64_t(vb::CDbl(last.value(0))), closing[order]) << "the last line's running balance";
        }
        ++compared;
    }
    EXPECT_GT(compared, 20);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BooksInvariants, ::testing::ValuesIn(kSeeds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
