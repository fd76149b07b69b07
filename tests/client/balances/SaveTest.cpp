/*
 * Checks what reaches the company file when balances are saved, with departments and without them.
 * Saving follows a fixed path: the business object is bound to the file and given its host, a
 * record is loaded into the proxy, the sub-account rows are edited there, and the save asks the
 * host to put the control values into the header row. The tests then read the tables back. The
 * same file also covers bulk changes of use with their rollback, and the checks that look for
 * journal lines using an account.
 */
#include <gtest/gtest.h>

#include <map>

#include "Proxy/IProxy.h"
#include "client/balances/CB残高の登録無部門.h"
#include "client/balances/CB残高の登録部門別.h"
#include "runtime/ado/Recordset.h"
#include "tests/client/balances/BalanceFixture.h"

namespace {

// The screen's Tag-bound controls: a map of header values written into the header row.
class Controls : public I残高の登録部門別Host, public I残高の登録無部門Host {
public:
    // One object serves both business classes because it implements both host interfaces. What
    // concerns display is accepted and ignored.
    void LabelData_Change(int16_t) override {}
    void setProxyAllRstSubNoグループ(int16_t) override {}
    void setProxyAllRstSubNo項目(int16_t) override {}
    void setProxyAllRstSubNo全部門合計(int16_t) override {}
    QString sfDatasetShow(const std::shared_ptr<ado::Recordset>&,
                          const std::shared_ptr<ado::Recordset>&) override {
        return QString();
    }
    // Supplies the header side of a save. Fields that are not in the map keep the value they were
    // loaded with, and update completes the edit of the header row.
    QString sfSetDataToFieldFromControl(IProxy& proxy) override {
        const auto head = proxy.rstHeader();
        for (const auto& [field, value] : values) head->setValue(field, value);
        head->update();
        return QString();
    }
    std::map<QString, vb::Variant> values;
};

// Starts from rebuilt rows with balance 0 and in use, on department 1 alone. Department 2 has rows
// too, which lets a test notice a write that reaches too far.
class Saving : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(business.sfMake残高テーブル(), QString());
        ASSERT_EQ(business.sfSetDBPath(0, gDataBase.M_MDB_Dir_Kaimo), QString());
        business.setHost(&controls);
        business.setSelect部門リスト({1});
        business.setBumon種類(0);
    }
    BalanceCompany company;
    CB残高の登録部門別 business;
    Controls controls;
};

TEST_F(Saving, AnAccountWithoutSubAccountsWritesOnlyItsOwnRow) {
    int32_t state = 1;
    ASSERT_EQ(business.sfHSMainTable表示(QStringLiteral("Move0"), 10, state), QString());
    const auto rows = business.ProxyHS項目()->rstSub(0);
    ASSERT_EQ(rows->recordCount(), 1);
    // Changes the sub-account row in the proxy while the header gets 777, so the two levels can be
    // told apart in the file.
    rows->setValue(QStringLiteral("期首残高"), 55);
    rows->update();
    controls.values = {{QStringLiteral("期首残高"), 777}, {QStringLiteral("Enabled"), 1}};
    // With 2 the save writes the header row alone: the main account becomes 777 and sub-account 11
    // stays at 0. The same save with 1 further down also writes the pending 55.
    ASSERT_EQ(business.sfDatasetSave(QStringLiteral("編集"), 2), QString());
    EXPECT_TRUE(company.mainRows().contains(QStringLiteral("1/1/777/1")));
    EXPECT_TRUE(company.subRows().contains(QStringLiteral("1/11/0/1")));
    // With sub-accounts the rows of the department are written too.
    ASSERT_EQ(business.sfDatasetSave(QStringLiteral("編集"), 1), QString());
    EXPECT_TRUE(company.subRows().contains(QStringLiteral("1/11/55/1")));
    // Sub-account 11 of department 2 must not take over the 55.
    EXPECT_TRUE(company.subRows().contains(QStringLiteral("2/11/0/1")));
}

TEST_F(Saving, BulkChangesOfUse) {
    // Balances of 9 make it visible that taking rows out of use also sets them to 0, and that
    // department 2 is left alone.
    company.execute(QStringLiteral("UPDATE T_主科目残高 SET 期首残高 = 9"));
    company.execute(QStringLiteral("UPDATE T_副科目残高 SET 期首残高 = 9"));
    ASSERT_EQ(business.sf全て使用不使用(1, 1, 0), QString());
    EXPECT_EQ(company.mainRows(),
              (QStringList{"1/1/0/2", "1/2/0/2", "1/3/0/2", "2/1/9/1", "2/2/9/1", "2/3/9/1"}));
    EXPECT_EQ(company.subRows(), (QStringList{"1/11/0/2", "1/21/0/2", "2/11/9/1", "2/21/9/1"}));
    // Instruction 2 puts the sub-accounts of account 1 back into use, but the main account's own
    // row stays out of use.
    ASSERT_EQ(business.sf全て使用不使用(2, 1, 1), QString());
    EXPECT_TRUE(company.subRows().contains(QStringLiteral("1/11/0/1")));
    EXPECT_TRUE(company.mainRows().contains(QStringLiteral("1/1/0/2")));
    EXPECT_EQ(business.sf全て使用不使用(4, 1, 1), QStringLiteral("Case_No Err"));
    // For a group the bulk change reports success and writes nothing. Department 2 still has rows
    // in use with balance 9, so a write would show in the comparison.
    business.setBumon種類(1);
    const QStringList before = company.mainRows();
    EXPECT_EQ(business.sf全て使用不使用(1, 2, 0), QString());
    EXPECT_EQ(company.mainRows(), before);
}

TEST_F(Saving, AFailingSecondStatementLeavesNothing) {
    jet::Database::open(gDataBase.M_MDB_Dir_Kaimo)
        .executeNative(QStringLiteral("CREATE TRIGGER refuse AFTER UPDATE ON T_副科目残高 BEGIN "
                                      "SELECT RAISE(ABORT, 'locked'); END"));
    const QStringList main = company.mainRows();
    // The trigger rejects the update of the sub-account table. Whatever these instructions wrote
    // to the main-account table must then be undone, and the error must be returned.
    for (int16_t instruction : {1, 3}) {
        EXPECT_FALSE(business.sf全て使用不使用(instruction, 1, 1).isEmpty());
        EXPECT_EQ(company.mainRows(), main);
    }
}

TEST_F(Saving, JournalUseIsFoundOnEitherSideInTheSameDepartmentOnly) {
    int32_t state = 1;
    ASSERT_EQ(business.sfHSMainTable表示(QStringLiteral("先頭"), 0, state), QString());
    // Starts as true so that the expected false has to be written by the check itself.
    bool used = true;
    QString name;
    ASSERT_EQ(business.dfInspect_部門主科目不使用(1, 1, used), QString());
    EXPECT_FALSE(used);
    // The line names department 1, account 1 and sub-account 11 on the credit side alone, which
    // must be enough to count as use.
    company.execute(QStringLiteral(
        "INSERT INTO T_仕訳伝票明細 (ID, 貸方部門ID, 貸方主科目ID, 貸方副科目ID) VALUES (1, 1, 1, 11)"));
    ASSERT_EQ(business.dfInspect_部門主科目不使用(1, 1, used), QString());
    EXPECT_TRUE(used);
    // The same account in department 2 has no journal line and stays unused.
    ASSERT_EQ(business.dfInspect_部門主科目不使用(2, 1, used), QString());
    EXPECT_FALSE(used);
    // With true the check returns the name of a sub-account that journal lines use. With false it
    // does not look, and the name left by the previous call is cleared.
    ASSERT_EQ(business.dfInspect_部門副科目不使用(1, 1, true, name), QString());
    EXPECT_EQ(name, QStringLiteral("補助11"));
    ASSERT_EQ(business.dfInspect_部門副科目不使用(1, 1, false, name), QString());
    EXPECT_EQ(name, QString());  // in use: not tested
}

TEST_F(Saving, AJournalCheckThatCannotAskIsReported) {
    int32_t state = 1;
    ASSERT_EQ(business.sfHSMainTable表示(QStringLiteral("先頭"), 0, state), QString());
    // Makes the query itself fail. Both checks must return an error text, since a failed question
    // must not pass for "not used".
    company.execute(QStringLiteral("DROP TABLE T_仕訳伝票明細"));
    bool used = false;
    QString name;
    EXPECT_FALSE(business.dfInspect_部門主科目不使用(1, 1, used).isEmpty());
    EXPECT_FALSE(business.dfInspect_部門副科目不使用(1, 1, true, name).isEmpty());
}

// A company without departments: the balances in the chart of accounts.
class CompanyWide : public ::testing::Test {
protected:
    void SetUp() override {
        // Two different values in columns that the screen does not edit, so that a save which
        // loses or swaps them is noticed.
        company.execute(QStringLiteral("UPDATE T_主科目 SET 借方税区分 = 5, 貸方税区分 = 6"));
        // Puts account 3 just above the limit of 38, where the trade decides whether it is listed.
        company.execute(QStringLiteral("UPDATE T_主科目 SET 小科目分類 = 39 WHERE 主科目ID = 3"));
        company.execute(QStringLiteral("UPDATE T_主科目 SET Enabled = 1, 期首残高 = 0"));
        company.execute(QStringLiteral("UPDATE T_副科目 SET Enabled = 1, 期首残高 = 0"));
        ASSERT_EQ(business.sfSetDBPath(0, gDataBase.M_MDB_Dir_Kaimo), QString());
        business.setHost(&controls);
    }
    BalanceCompany company;
    CB残高の登録無部門 business;
    Controls controls;
};

TEST_F(CompanyWide, TheListStopsAtClassification38UnlessTheTradeIs1) {
    ASSERT_EQ(business.sfLoad無部門主科目(2), QString());
    EXPECT_EQ(business.accountList()->recordCount(), 2);
    // With trade 1 account 3 joins the list, and stepping to the last account reaches it as well.
    // Nothing follows position 30, so the next step turns the state into 6 and the record count
    // into 0.
    ASSERT_EQ(business.sfLoad無部門主科目(1), QString());
    EXPECT_EQ(business.accountList()->recordCount(), 3);
    int32_t state = 1;
    ASSERT_EQ(business.sfHSMainTable表示(QStringLiteral("最後"), vb::Variant::null(), state), QString());
    EXPECT_EQ(vb::CLng(business.ProxyHS()->rstHeader()->value(QStringLiteral("主科目ID"))), 3);
    EXPECT_EQ(business.sfHSMainTable表示(QStringLiteral("次"), 30, state),
              QStringLiteral("Recordset is Empty"));
    EXPECT_EQ(state, 6);
    EXPECT_EQ(business.データ件数(), 0);
}

TEST_F(CompanyWide, SavingWritesBalanceAndUseAndLeavesTheRestAsItWas) {
    int32_t state = 1;
    ASSERT_EQ(business.sfHSMainTable表示(QStringLiteral("先頭"), vb::Variant::null(), state), QString());
    const auto rows = business.ProxyHS()->rstSub(0);
    // The amount is entered on the sub-account and travels upwards: the edit below sums it into
    // the account's balance, the header takes that balance, and the save writes both levels.
    rows->setValue(QStringLiteral("期首残高"), -250);
    rows->update();
    ASSERT_EQ(business.sfLoad無部門主科目(1), QString());
    vb::Variant balance = 0, debit = 0, credit = 0;
    ASSERT_EQ(business.sfDataGrid主科目編集(1, balance, 1, 1, debit, credit), QString());
    EXPECT_EQ(vb::CDbl(balance), -250);
    // Account 1 is on the debit side, so a negative balance makes the debit total negative instead
    // of moving to credit.
    EXPECT_EQ(vb::CDbl(debit), -250);
    controls.values = {{QStringLiteral("期首残高"), balance}, {QStringLiteral("Enabled"), 1}};
    ASSERT_EQ(business.sfDatasetSave(QStringLiteral("編集"), 1), QString());
    // Reads the row back from the file, so values that reached the proxy alone would not pass.
    auto q = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo)
                 .query(QStringLiteral(
                     "SELECT 期首残高, Enabled, 借方税区分, 貸方税区分 FROM T_主科目 WHERE 主科目ID = 1"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(vb::CDbl(q.value(0)), -250);
    EXPECT_EQ(vb::CLng(q.value(1)), 1);
    EXPECT_EQ(vb::CLng(q.value(2)), 5);
    EXPECT_EQ(vb::CLng(q.value(3)), 6);
    auto s = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo)
                 .query(QStringLiteral("SELECT 期首残高 FROM T_副科目 WHERE 副科目ID = 11"));
    ASSERT_TRUE(s.next());
    EXPECT_EQ(vb::CDbl(s.value(0)), -250);
}

// Saving account 2 with the header-only option must leave its one sub-account in the table.
TEST_F(CompanyWide, AHeaderOnlySaveKeepsTheSubAccounts) {
    int32_t state = 1;
    ASSERT_EQ(business.sfHSMainTable表示(QStringLiteral("Move0"), 20, state), QString());
    controls.values = {{QStringLiteral("期首残高"), 40}, {QStringLiteral("Enabled"), 1}};
    ASSERT_EQ(business.sfDatasetSave(QStringLiteral("編集"), 2), QString());
    auto q = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo)
                 .query(QStringLiteral("SELECT Count(*) FROM T_副科目 WHERE 主科目ID = 2"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(vb::CLng(q.value(0)), 1);
}

}  // namespace
