// The transition table against the trial balance, company-wide, for every account: the month cells
// add up to the account's movement over the year (kind 4) and each equals the month's movement (kind
// 8), signed by the account's nature (the trial balance signs by side); the debit/credit rows add up
// to the year's debits and credits; the balances end on the opening balance plus the movement.
#include "TransitionFixture.h"
#include "tests/support/Goldco.h"
#include "tests/support/SlipGenCompany.h"

namespace {

struct Company {
    QString path;
    QDate start;
};

// Each company is checked by the same test, with the parameter choosing which. The two are built
// once for the suite and shared, and the tests only read them.
class TransitionInvariants : public TransitionTest, public ::testing::WithParamInterface<int> {
public:
    static void SetUpTestSuite() {
        slipgen = new SlipGenCompany;
        goldco = new Goldco;
    }
    static void TearDownTestSuite() {
        delete slipgen;
        delete goldco;
    }
    Company company() const {
        // The start must be the first day of the company's own year, as all trial balance ranges
        // are counted from it.
        return GetParam() == 0 ? Company{slipgen->path(), QDate(2019, 4, 1)}
                               : Company{goldco->path(), QDate(2024, 4, 1)};
    }
    void SetUp() override {
        TransitionTest::SetUp();
        // The company is made current by hand here, and this must be done before sfSetUDT reads
        // its settings. With the value 1 the opening balances would be refused.
        gDataBase.M_MDBorSQL_Kaimo = 0;
        gDataBase.M_MDB_Dir_Kaimo = company().path;
        gDBPassword.clear();
        ASSERT_EQ(sfSetUDT(), QString());
    }
    static inline SlipGenCompany* slipgen = nullptr;
    static inline Goldco* goldco = nullptr;
};

// +1 where the transition and the trial balance sign alike (借+, 貸+), -1 for 借- and 貸-.
int sigma(const QString& side) { return side.endsWith(u'-') ? -1 : 1; }

// For each tax handling the transition figures are gathered per account first, then compared with
// one trial balance of the whole year and twelve of single months.
TEST_P(TransitionInvariants, AgreeWithTheTrialBalance) {
    const QDate start = company().start;
    for (const int16_t tax : {2, 1}) {
        SCOPED_TRACE(tax);
        screen.主科目_ = allMainAccounts();
        screen.税処理_ = tax;
        ASSERT_EQ(run(), QString());
        ASSERT_EQ(engine.sf推移貸借データ作成(0), QString());
        const QStringList periods = columns().mid(4);
        ASSERT_EQ(periods.size(), 12);

        struct Account {
            QString side;
            std::vector<double> cells;
            double total = 0, closing = 0, debit = 0, credit = 0;
        };
        std::map<int32_t, Account> accounts;
        {
            // The side is not kept in T_推移表, so it is fetched from the account's work rows. It
            // follows the 4 + 12 table columns and is therefore value 16. The total rows under
            // 10000 are left out, having no account to compare with.
            jet::Query q = gLocalConnection->database().query(
                u"SELECT T_推移表.*, (SELECT First(貸借) FROM T_推移 WHERE T_推移.主科目の順番 = "
                u"T_推移表.コード) "
                u"FROM T_推移表 WHERE コード <> 10000 ORDER BY コード, Type"_qs);
            while (q.next()) {
                Account& a = accounts[vb::CLng(q.value(0))];
                a.side = vb::CStr(q.value(16));
                if (vb::CLng(q.value(2)) == 1) {
                    a.total = vb::CDbl(q.value(3));
                    for (int i = 0; i < 12; ++i) a.cells.push_back(vb::CDbl(q.value(4 + i)));
                } else {
                    a.closing = vb::CDbl(q.value(3));
                }
            }
            jet::Query sums = gLocalConnection->database().query(
                u"SELECT 主科目の順番, Sum(借方金額), Sum(貸方金額) FROM T_推移表貸借 GROUP BY 主科目の順番"_qs);
            while (sums.next()) {
                Account& a = accounts[vb::CLng(sums.value(0))];
                a.debit = vb::CDbl(sums.value(1)), a.credit = vb::CDbl(sums.value(2));
            }
        }
        // Without a minimum the loops below would pass on an empty table.
        ASSERT_GE(accounts.size(), GetParam() == 0 ? 4u : 10u);
        std::map<int32_t, double> opening;
        {
            jet::Database db = jet::Database::open(company().path);
            // T_主科目残高 can hold several rows for an account, so they are summed to get the
            // company-wide opening.
            jet::Query q = db.query(
                u"SELECT T_主科目.主科目の順番, Sum(T_主科目残高.期首残高) FROM T_主科目 INNER JOIN "
                u"T_主科目残高 ON "
                u"T_主科目.主科目ID = T_主科目残高.主科目ID GROUP BY T_主科目.主科目の順番"_qs);
            while (q.next()) opening[vb::CLng(q.value(0))] = vb::CDbl(q.value(1));
        }

        // The trial balance takes a flag for amounts without tax, where the screen uses 1 for
        // without and 2 for with.
        const int16_t excluded = tax == 1 ? 1 : 0;
        ASSERT_EQ(run(record(4, start, start.addYears(1).addDays(-1), excluded)), QString());
        const auto year = cells();
        for (const auto& [code, a] : accounts) {
            const auto tb = year.find({0, code, QString()});
            // An account with a transition row must be in the year's trial balance, otherwise the
            // entry read below would not exist.
            ASSERT_NE(tb, year.end()) << code;
            const int s = sigma(a.side);
            double sum = 0;
            for (const double c : a.cells) sum += c;
            EXPECT_DOUBLE_EQ(sum, a.total) << code;
            EXPECT_DOUBLE_EQ(a.total, s * tb->second.当月残高) << code;
            EXPECT_DOUBLE_EQ(a.closing, opening[code] + a.total) << code;
            // Debits and credits are compared without the sign, since only their difference
            // depends on the account's nature.
            EXPECT_DOUBLE_EQ(a.debit, tb->second.借方) << code;
            EXPECT_DOUBLE_EQ(a.credit, tb->second.貸方) << code;
        }
        for (int m = 0; m < 12; ++m) {
            // The range ends on the day before the next month starts, so the twelve ranges cover
            // the year without gap or overlap.
            ASSERT_EQ(run(record(8, start.addMonths(m), start.addMonths(m + 1).addDays(-1), excluded)),
                      QString());
            const auto month = cells();
            for (const auto& [code, a] : accounts) {
                const auto tb = month.find({0, code, QString()});
                // An account without movement in the month may be absent from the trial balance;
                // its cell must then be 0.
                const double moved = tb == month.end() ? 0 : tb->second.当月残高;
                EXPECT_DOUBLE_EQ(a.cells[size_t(m)], sigma(a.side) * moved)
                    << code << " " << qPrintable(periods[m]);
            }
        }
    }
}

// The generator names the cases after the companies, so a failure shows which one it was instead
// of an index.
INSTANTIATE_TEST_SUITE_P(Companies, TransitionInvariants, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "slipgen" : "goldco"; });

}  // namespace
