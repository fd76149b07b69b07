// The ledger of slipgen's company agrees with its trial balance: for every account (the computed
// 当期製品製造原価 and 当期未処分利益 aside) the year's ledger has the trial-balance row's debits and
// credits as its sums and the same closing balance.
#include <map>

#include "tests/client/ledger/LedgerFixture.h"
#include "tests/support/SlipGenCompany.h"

namespace {

class LedgerInvariantTest : public LedgerTest {
public:
    static void SetUpTestSuite() { slipgen = new SlipGenCompany; }
    static void TearDownTestSuite() { delete slipgen; }
    void SetUp() override {
        LedgerTest::SetUp();
        gDataBase.M_MDBorSQL_Kaimo = 0;
        gDataBase.M_MDB_Dir_Kaimo = slipgen->path();
        ASSERT_EQ(sfSetUDT(), QString());
    }
    static inline SlipGenCompany* slipgen = nullptr;
};

// A balance as debit minus credit: the ledger's balance grows on the side its 貸借区分 names ("借+",
// "貸-": debits), the trial balance's on the side of the account's section (the first character).
double debitMinusCredit(double balance, bool growsWithDebits) { return growsWithDebits ? balance : -balance; }
bool ledgerGrowsWithDebits(const QString& side) {
    return side == QStringLiteral("借+") || side == QStringLiteral("貸-");
}
bool trialBalanceGrowsWithDebits(const QString& side) { return side.startsWith(QStringLiteral("借")); }

struct Figures {
    double 借方 = 0, 貸方 = 0, 残高 = 0;
};

TEST_F(LedgerInvariantTest, YearLedgerAgreesWithTheTrialBalance) {
    const QDate from(2019, 4, 1), to(2020, 3, 31);
    ASSERT_EQ(run(record(4, from, to)), QString());
    std::map<int, Figures> balance;
    {
        jet::Query q = gLocalConnection->database().query(
            QStringLiteral("SELECT 主科目の順番, 借方, 貸方, 残高, 貸借区分 FROM T_試算表 WHERE 部門の順番 "
                           "Is Null AND 主副コード Is Null AND "
                           "主科目の順番 < 10000 AND 主科目の順番 <> 514 AND 主科目の順番 <> 433;"));
        while (q.next()) {
            const auto num = [&](int c) { return q.value(c).isNull() ? 0.0 : vb::CDbl(q.value(c)); };
            const QString side = q.value(4).isNull() ? QString() : vb::CStr(q.value(4));
            balance[vb::CLng(q.value(0))] = {num(1), num(2),
                                             debitMinusCredit(num(3), trialBalanceGrowsWithDebits(side))};
        }
    }
    ASSERT_GT(balance.size(), 20u);
    検索条件DataType r = ledger(from, to, 1, 9999);
    r.税抜税込 = 2;
    ASSERT_EQ(runLedger(r), QString());
    std::map<int, Figures> ledgerFigures;
    {
        jet::Query q = gLocalConnection->database().query(QStringLiteral(
            "SELECT T_残高参照.主科目の順番, T_帳面表示データ.借方金額, T_帳面表示データ.貸方金額, "
            "T_残高参照.残高, "
            "T_残高参照.貸借区分 FROM T_残高参照 LEFT JOIN T_帳面表示データ ON T_残高参照.主科目の順番 = "
            "T_帳面表示データ.主科目の順番 AND T_帳面表示データ.行タイプ = 2 WHERE T_残高参照.帳簿No = 3;"));
        while (q.next()) {
            const auto num = [&](int c) { return q.value(c).isNull() ? 0.0 : vb::CDbl(q.value(c)); };
            const QString side = q.value(4).isNull() ? QString() : vb::CStr(q.value(4));
            ledgerFigures[vb::CLng(q.value(0))] = {num(1), num(2),
                                                   debitMinusCredit(num(3), ledgerGrowsWithDebits(side))};
        }
    }
    int compared = 0;
    for (const auto& [order, tb] : balance) {
        const auto it = ledgerFigures.find(order);
        if (it == ledgerFigures.end()) {
            // An account in use in no department has no ledger; the trial balance shows it empty.
            EXPECT_EQ(tb.借方 + tb.貸方 + std::abs(tb.残高), 0) << order;
            continue;
        }
        ++compared;
        EXPECT_DOUBLE_EQ(it->second.借方, tb.借方) << order;
        EXPECT_DOUBLE_EQ(it->second.貸方, tb.貸方) << order;
        EXPECT_DOUBLE_EQ(it->second.残高, tb.残高) << order;
    }
    EXPECT_GT(compared, 20);
}

}  // namespace
