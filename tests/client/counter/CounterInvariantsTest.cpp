// The counter-account rows against the trial balance: per side, the rows of one chosen account add
// up to the account's debits and credits over the range (kind 4), taxed and untaxed, before the
// attribution and after it (the data is balanced, so nothing is clamped); the per-department
// rows add up to the company-wide ones (slipgen posts every side to a department).
#include "CounterFixture.h"
#include "tests/support/Goldco.h"
#include "tests/support/SlipGenCompany.h"

namespace {

struct Company {
    QString path;
    QDate start;
};

// Runs each test on one of two company files, chosen by the parameter: 0 is slipgen, 1 is goldco.
// Both files are built once and shared by the tests, so a test must not change them.
class CounterInvariants : public CounterTest, public ::testing::WithParamInterface<int> {
public:
    static void SetUpTestSuite() {
        slipgen = new SlipGenCompany;
        goldco = new Goldco;
        // Goldco writes its lines without the group number and counter accounts that the run
        // relies on, so they are filled in here. On a line with both sides, each side gets the
        // other's account; a line with one side keeps the counter account it has.
        goldco->execute(u"UPDATE T_仕訳伝票明細 SET グループ順番 = 1"_qs);
        goldco->execute(
            u"UPDATE T_仕訳伝票明細 SET 借方の相手主科目ID = 貸方主科目ID, 貸方の相手主科目ID = 借方主科目ID "
            u"WHERE 借方主科目ID <> 0 AND 貸方主科目ID <> 0"_qs);
    }
    static void TearDownTestSuite() {
        delete slipgen;
        delete goldco;
    }
    Company company() const {
        return GetParam() == 0 ? Company{slipgen->path(), QDate(2019, 4, 1)}
                               : Company{goldco->path(), QDate(2024, 4, 1)};
    }
    // The globals are pointed at the chosen company after the base SetUp and before sfSetUDT. The
    // range is one full year: from 2019-04-01 the end is 2020-04-01 less a day, 2020-03-31.
    void SetUp() override {
        CounterTest::SetUp();
        gDataBase.M_MDBorSQL_Kaimo = 0;
        gDataBase.M_MDB_Dir_Kaimo = company().path;
        gDBPassword.clear();
        ASSERT_EQ(sfSetUDT(), QString());
        screen.from = company().start;
        screen.to = company().start.addYears(1).addDays(-1);
    }
    // 主科目の順番 of the accounts on a live line.
    static std::vector<int32_t> postedAccounts() {
        // Opens the file the globals name, so it works only after SetUp. A line joins to both its
        // debit and its credit account, and an account has many lines; DISTINCT leaves each number
        // once.
        jet::Database db = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo);
        jet::Query q = db.query(
            u"SELECT DISTINCT T_主科目.主科目の順番 FROM T_主科目 INNER JOIN T_仕訳伝票明細 ON "
            u"T_主科目.主科目ID = T_仕訳伝票明細.借方主科目ID OR T_主科目.主科目ID = "
            u"T_仕訳伝票明細.貸方主科目ID "
            u"WHERE T_仕訳伝票明細.削除 = 2 ORDER BY T_主科目.主科目の順番"_qs);
        std::vector<int32_t> all;
        while (q.next()) all.push_back(vb::CLng(q.value(0)));
        return all;
    }
    static Amounts total(const std::map<Key, Amounts>& rows) {
        Amounts t;
        for (const auto& [key, a] : rows)
            t = {t.借方税込 + a.借方税込, t.借方税抜 + a.借方税抜, t.貸方税込 + a.貸方税込,
                 t.貸方税抜 + a.貸方税抜};
        return t;
    }
    // Rows summed over departments, by counter account.
    static std::map<QString, Amounts> byAccount(const std::map<Key, Amounts>& rows) {
        std::map<QString, Amounts> sums;
        for (const auto& [key, a] : rows) {
            // A name seen for the first time starts from zero amounts. Rows (売上高, 3) and (売上高, 4)
            // both land on 売上高.
            Amounts& t = sums[key.first];
            t = {t.借方税込 + a.借方税込, t.借方税抜 + a.借方税抜, t.貸方税込 + a.貸方税込,
                 t.貸方税抜 + a.貸方税抜};
        }
        return sums;
    }
    static inline SlipGenCompany* slipgen = nullptr;
    static inline Goldco* goldco = nullptr;
};

TEST_P(CounterInvariants, RowsAddUpToTheAccountsMovements) {
    // The trial balance runs twice, with the last argument 0 for taxed and 1 for untaxed amounts.
    // Of its cells, those with 0 as first and an empty text as third key part are kept, under the
    // account's order number.
    std::map<int32_t, Cell> taxed, untaxed;
    for (const int16_t excluded : {0, 1}) {
        ASSERT_EQ(run(record(4, screen.from, screen.to, excluded)), QString());
        for (const auto& [key, c] : cells())
            if (std::get<0>(key) == 0 && std::get<2>(key).isEmpty())
                (excluded ? untaxed : taxed)[std::get<1>(key)] = c;
    }
    const std::vector<int32_t> accounts = postedAccounts();
    ASSERT_GE(accounts.size(), 4u);
    for (const int32_t account : accounts) {
        SCOPED_TRACE(account);
        screen.主科目_ = {account};
        bool departments = false;
        // Calls the first two steps of the run by themselves to see the table before the
        // attribution. The condition step must come first: it sets the Where clause and the
        // departments flag that the build step takes.
        ASSERT_EQ(engine.sf条件文作成_相手(departments), QString());
        ASSERT_EQ(engine.sf相手科目データ作成Sub(departments), QString());
        const Amounts built = total(table());
        // An account missing from the trial balance gets a value-initialised cell from operator[],
        // so its rows are then expected to add up to zero.
        EXPECT_DOUBLE_EQ(built.借方税込, taxed[account].借方);
        EXPECT_DOUBLE_EQ(built.貸方税込, taxed[account].貸方);
        EXPECT_DOUBLE_EQ(built.借方税抜, untaxed[account].借方);
        EXPECT_DOUBLE_EQ(built.貸方税抜, untaxed[account].貸方);
        // The whole run builds the table afresh and then attributes the 諸口 amounts. That may move
        // amounts between counter accounts but must leave the four totals as they were.
        ASSERT_EQ(run(), QString());
        const Amounts attributed = total(table());
        EXPECT_DOUBLE_EQ(attributed.借方税込, taxed[account].借方);
        EXPECT_DOUBLE_EQ(attributed.貸方税込, taxed[account].貸方);
        EXPECT_DOUBLE_EQ(attributed.借方税抜, untaxed[account].借方);
        EXPECT_DOUBLE_EQ(attributed.貸方税抜, untaxed[account].貸方);
    }
}

TEST_P(CounterInvariants, DepartmentsAddUpToTheCompany) {
    // In goldco a 雑収入 side of 5,000 has no department. It counts in the company-wide rows only, so
    // the two sums would differ by that amount.
    if (GetParam() != 0) GTEST_SKIP() << "goldco has a side without department";
    for (const int32_t account : postedAccounts()) {
        SCOPED_TRACE(account);
        screen.主科目_ = {account};
        screen.集計対象_ = 1;
        ASSERT_EQ(run(), QString());
        const auto company = byAccount(table());
        // No department is selected on the screen, which gives every department its own rows.
        screen.集計対象_ = 2;
        ASSERT_EQ(run(), QString());
        const auto departments = byAccount(table());
        // The loop below walks the company-wide names only; equal sizes make sure that no counter
        // account appears in the department rows alone.
        ASSERT_EQ(departments.size(), company.size());
        for (const auto& [name, a] : company) {
            const Amounts& d = departments.at(name);
            // The department amounts are added up in more steps than the company-wide ones, so
            // doubles may differ in their last digits.
            EXPECT_NEAR(d.借方税込, a.借方税込, 1e-6) << qPrintable(name);
            EXPECT_NEAR(d.借方税抜, a.借方税抜, 1e-6) << qPrintable(name);
            EXPECT_NEAR(d.貸方税込, a.貸方税込, 1e-6) << qPrintable(name);
            EXPECT_NEAR(d.貸方税抜, a.貸方税抜, 1e-6) << qPrintable(name);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Companies, CounterInvariants, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "slipgen" : "goldco"; });

}  // namespace
