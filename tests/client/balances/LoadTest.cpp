/*
 * Exercises the opening balances kept per department: stepping from account to account, summing a
 * group of departments, moving between rows and computing debit and credit totals. The fixture
 * first rebuilds the balance tables, then writes known amounts with SQL, binds the business object
 * to that file and gives it a host. A test picks departments with choose, loads a record or a
 * list, and then reads the result from the proxy's recordsets or from what the host double caught.
 * An empty QString from a business call means success, and "Recordset is Empty" is the answer when
 * there is nothing to show.
 */
#include <gtest/gtest.h>

#include <map>

#include "Proxy/IProxy.h"
#include "client/balances/CB残高の登録部門別.h"
#include "runtime/ado/Recordset.h"
#include "tests/client/balances/BalanceFixture.h"

namespace {

// Stands in for the screen: it keeps the numbers and the last displayed record so that a test can
// compare them, and its empty return values report success to the business object.
class HostDouble : public I残高の登録部門別Host {
public:
    void LabelData_Change(int16_t) override { ++labelChanges; }
    void setProxyAllRstSubNoグループ(int16_t no) override { group = no; }
    void setProxyAllRstSubNo項目(int16_t no) override { item = no; }
    void setProxyAllRstSubNo全部門合計(int16_t no) override { totals = no; }
    QString sfDatasetShow(const std::shared_ptr<ado::Recordset>& header,
                          const std::shared_ptr<ado::Recordset>& rows) override {
        shownName = vb::CStr(header->value(QStringLiteral("科目名")));
        shownBalance = vb::CDbl(header->value(QStringLiteral("期首残高")));
        // A display without rows is recorded as 0 rows, so a null recordset is not dereferenced
        // here.
        shownRows = rows ? rows->recordCount() : 0;
        return QString();
    }
    QString sfSetDataToFieldFromControl(IProxy& proxy) override {
        const auto head = proxy.rstHeader();
        for (const auto& [field, value] : controls) head->setValue(field, value);
        head->update();
        return QString();
    }
    std::map<QString, vb::Variant> controls;
    int labelChanges = 0;
    // They start at -1 because 0 is a valid number to be handed over; a value of 0 or more
    // therefore shows that the setter was called.
    int16_t group = -1, item = -1, totals = -1;
    QString shownName;
    double shownBalance = 0;
    int32_t shownRows = 0;
};

// The company after the rebuild, with balances: department 1 account 1 sub 11 = 100, account 2 = 200;
// department 2 account 1 sub 11 = 30 (account 1 row 30, out of use), account 3 = 5.
class Loading : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come first: it creates the balance rows, and the UPDATE statements below would
        // match nothing without them.
        ASSERT_EQ(business.sfMake残高テーブル(), QString());
        // The sub-account and its main account live in separate tables, so the 100 is written to
        // both to keep the two levels in agreement.
        company.execute(
            QStringLiteral("UPDATE T_副科目残高 SET 期首残高 = 100 WHERE 部門ID = 1 AND 副科目ID = 11"));
        company.execute(
            QStringLiteral("UPDATE T_主科目残高 SET 期首残高 = 100 WHERE 部門ID = 1 AND 主科目ID = 1"));
        company.execute(
            QStringLiteral("UPDATE T_主科目残高 SET 期首残高 = 200 WHERE 部門ID = 1 AND 主科目ID = 2"));
        company.execute(
            QStringLiteral("UPDATE T_副科目残高 SET 期首残高 = 30 WHERE 部門ID = 2 AND 副科目ID = 11"));
        // Enabled 2 marks the row as out of use. The 30 separates the two kinds of sum: a group
        // counts it, the company totals leave it out.
        company.execute(QStringLiteral(
            "UPDATE T_主科目残高 SET 期首残高 = 30, Enabled = 2 WHERE 部門ID = 2 AND 主科目ID = 1"));
        company.execute(
            QStringLiteral("UPDATE T_主科目残高 SET 期首残高 = 5 WHERE 部門ID = 2 AND 主科目ID = 3"));
        ASSERT_EQ(business.sfSetDBPath(0, gDataBase.M_MDB_Dir_Kaimo), QString());
        business.setHost(&host);
    }
    // Kind 0 works on a single department and kind 1 on the listed departments as one group. Call
    // it before loading, since it decides which rows are read.
    void choose(std::vector<int32_t> departments, int16_t kind) {
        business.setSelect部門リスト(std::move(departments));
        business.setBumon種類(kind);
    }

    // Members are constructed in this order and destroyed in reverse, so the company exists before
    // the business object and outlives it.
    BalanceCompany company;
    CB残高の登録部門別 business;
    HostDouble host;
};

// The accounts lie at positions 10, 20 and 30. Stepping back from 10 finds nothing, sets the
// record count to 0 and turns the state from 1 to 6, yet the same object can still go to the last
// account afterwards.
TEST_F(Loading, StepsThroughTheAccountsOfOneDepartmentAndStopsAtBothEnds) {
    choose({1}, 0);
    int32_t state = 1;
    ASSERT_EQ(business.sfHSMainTable表示(QStringLiteral("先頭"), 0, state), QString());
    EXPECT_EQ(host.shownName, QStringLiteral("科目1"));
    EXPECT_EQ(host.shownRows, 1);
    EXPECT_EQ(business.sfHSMainTable表示(QStringLiteral("前"), 10, state),
              QStringLiteral("Recordset is Empty"));
    EXPECT_EQ(business.データ件数(), 0);
    EXPECT_EQ(state, 6);
    ASSERT_EQ(business.sfHSMainTable表示(QStringLiteral("最後"), 0, state), QString());
    EXPECT_EQ(business.データ件数(), 1);
    EXPECT_EQ(host.shownName, QStringLiteral("科目3"));
    // State 8 has to survive a step that finds nothing, unlike state 1 above, which became 6.
    state = 8;
    EXPECT_EQ(business.sfHSMainTable表示(QStringLiteral("次"), 30, state),
              QStringLiteral("Recordset is Empty"));
    EXPECT_EQ(state, 8);
    // Move0 goes to the account at exactly the given position: 20 is account 2 with its balance of
    // 200.
    ASSERT_EQ(business.sfHSMainTable表示(QStringLiteral("Move0"), 20, state), QString());
    EXPECT_EQ(host.shownName, QStringLiteral("科目2"));
    EXPECT_EQ(host.shownBalance, 200);
}

// Account 1 shows 100 + 30 = 130 although its row in department 2 is out of use. Sub-account 11
// exists in both departments, and its two rows are merged into one that also carries 130.
TEST_F(Loading, AGroupSumsEveryDepartmentWhateverItsUse) {
    choose({1, 2}, 1);
    int32_t state = 1;
    ASSERT_EQ(business.sfHSMainTable表示(QStringLiteral("先頭"), 0, state), QString());
    EXPECT_EQ(host.shownName, QStringLiteral("科目1"));
    EXPECT_EQ(host.shownBalance, 130);
    const auto rows = business.ProxyHSグループ()->rstSub(0);
    ASSERT_EQ(rows->recordCount(), 1);
    EXPECT_EQ(vb::CDbl(rows->value(QStringLiteral("期首残高"))), 130);
    ASSERT_EQ(business.sfLoad部門別主科目グループ(), QString());
    EXPECT_GE(host.group, 0);  // the number was handed over
    // Accounts 1, 2 and 3 give one row each, however many departments are in the group.
    EXPECT_EQ(business.groupList()->recordCount(), 3);
}

TEST_F(Loading, AGroupWithoutDepartmentsHasNoRows) {
    choose({}, 1);
    int32_t state = 1;
    EXPECT_EQ(business.sfHSMainTable表示(QStringLiteral("先頭"), 0, state),
              QStringLiteral("Recordset is Empty"));
    EXPECT_EQ(state, 6);
    EXPECT_EQ(business.sfLoad部門別主科目グループ(), QStringLiteral("Recordset is Empty"));
    vb::Variant balance = 0, debit = 0, credit = 0;
    // Unlike the two loads above, the edit reports success on an empty group and leaves both
    // totals at 0.
    EXPECT_EQ(business.sfDataGrid主科目編集(1, balance, 1, 1, debit, credit), QString());
    EXPECT_EQ(vb::CDbl(debit), 0);
    EXPECT_EQ(vb::CDbl(credit), 0);
}

TEST_F(Loading, RowMovesFollowTheBulkFlagAndTheFirstRow) {
    // Gives account 1 a second sub-account. The rebuild that follows creates its balance row, so
    // there are two rows to move between.
    company.subAccount(12, 1);
    ASSERT_EQ(business.sfMake残高テーブル(), QString());
    choose({1}, 0);
    int32_t state = 1;
    ASSERT_EQ(business.sfHSMainTable表示(QStringLiteral("先頭"), 0, state), QString());
    const auto rows = business.ProxyHS項目()->rstSub(0);
    ASSERT_EQ(rows->recordCount(), 2);
    // This is the same recordset the business object moves, so its position shows the effect of
    // the calls below.
    rows->moveFirst();
    // While the flag is 1, a move to the next row succeeds without moving: the position stays 1.
    // With the flag at 0 the same call goes on to row 2.
    business.set全て使用不使用(1);
    EXPECT_EQ(business.明細MoveNext(), QString());
    EXPECT_EQ(rows->absolutePosition(), 1);
    business.set全て使用不使用(0);
    EXPECT_EQ(business.明細MoveNext(), QString());
    EXPECT_EQ(rows->absolutePosition(), 2);
    bool above = false;
    EXPECT_EQ(business.明細MovePrevious(above), QString());
    EXPECT_FALSE(above);
    // The previous call went from row 2 to row 1. This one starts on the first row, so it has
    // nowhere to go and reports that through the flag instead of an error.
    EXPECT_EQ(business.明細MovePrevious(above), QString());
    EXPECT_TRUE(above);
}

// The department list of department 1 with the sides and balances of the case, all in use but
// `outOfUse`; the account edited is 1 with its typed balance.
struct TotalsCase {
    const char* name;
    // The 貸借区分 of accounts 1 to 3. 借+ and 貸- add to the debit total, 貸+ and 借- to the credit
    // total.
    QString side1, side2, side3;
    double balance1, balance2, balance3;
    int outOfUse;  // account without use, 0 for none
    double debit, credit;
};

// In the first case 100 on 貸- and 200 on 借+ make a debit of 300. In the last, -40 and 100 on 借+
// make 60 and the 10 on 貸+ goes to credit: the sign of an amount changes the sum but not the side.
const TotalsCase kTotals[] = {
    {"貸- 100 and 借+ 200 count as debit", "貸-", "借+", "貸+", 100, 200, 0, 0, 300, 0},
    {"借- 50 and 貸+ 250 count as credit", "借-", "貸+", "借+", 50, 250, 0, 0, 0, 300},
    {"an account out of use counts 0", "借+", "借+", "貸+", 100, 200, 0, 2, 100, 0},
    {"negative balances count with their sign", "借+", "借+", "貸+", -40, 100, 10, 0, 60, 10},
};

TEST_F(Loading, TotalsOfTheDepartmentList) {
    for (const TotalsCase& c : kTotals) {
        SCOPED_TRACE(c.name);
        // Treats the accounts as having no sub-accounts, which goes with the 2 passed below. The
        // typed balance then stands as it is instead of being replaced by a sum.
        company.execute(QStringLiteral("UPDATE T_主科目 SET 副科目設定 = 0"));
        const QString sides[] = {c.side1, c.side2, c.side3};
        const double balances[] = {c.balance1, c.balance2, c.balance3};
        for (int i = 0; i < 3; ++i) {
            company.execute(QStringLiteral("UPDATE T_主科目 SET 貸借区分 = '%1' WHERE 主科目ID = %2")
                                .arg(sides[i])
                                .arg(i + 1));
            // The cases share one company, so each writes balance and use for all three accounts.
            // Otherwise account 2, out of use in the third case, would stay so in the fourth.
            company.execute(
                QStringLiteral("UPDATE T_主科目残高 SET 期首残高 = %1, Enabled = %2 WHERE 部門ID = 1 AND "
                               "主科目ID = %3")
                    .arg(balances[i])
                    .arg(i + 1 == c.outOfUse ? 2 : 1)
                    .arg(i + 1));
        }
        choose({1}, 0);
        // Loaded again after the updates, so that the list holds the sides and balances of this
        // case.
        ASSERT_EQ(business.sfLoad部門別主科目項目(), QString());
        vb::Variant balance = c.balance1, debit = 0, credit = 0;
        ASSERT_EQ(business.sfDataGrid主科目編集(1, balance, 1, 2, debit, credit), QString());
        EXPECT_EQ(vb::CDbl(debit), c.debit);
        EXPECT_EQ(vb::CDbl(credit), c.credit);
    }
}

TEST_F(Loading, AnAccountWithSubAccountsIsTheSumOfThoseInUse) {
    company.subAccount(12, 1);
    ASSERT_EQ(business.sfMake残高テーブル(), QString());
    // The 7 is out of use and must stay out of the sum: the account comes to 100, not 107.
    company.execute(QStringLiteral(
        "UPDATE T_副科目残高 SET 期首残高 = 7, Enabled = 2 WHERE 部門ID = 1 AND 副科目ID = 12"));
    choose({1}, 0);
    int32_t state = 1;
    ASSERT_EQ(business.sfHSMainTable表示(QStringLiteral("先頭"), 0, state), QString());
    ASSERT_EQ(business.sfLoad部門別主科目項目(), QString());
    // A typed 999 that differs from the sum shows that the edit replaces the balance when the
    // account has sub-accounts.
    vb::Variant balance = 999, debit = 0, credit = 0;
    ASSERT_EQ(business.sfDataGrid主科目編集(1, balance, 1, 1, debit, credit), QString());
    EXPECT_EQ(vb::CDbl(balance), 100);
    EXPECT_EQ(vb::CDbl(debit), 300);  // 100 + 200, both 借+
    // Out of use: every sub-account and the account count 0.
    ASSERT_EQ(business.sfDataGrid主科目編集(1, balance, 2, 1, debit, credit), QString());
    EXPECT_EQ(vb::CDbl(balance), 0);
    // Account 1 now adds 0, which leaves the 200 of account 2.
    EXPECT_EQ(vb::CDbl(debit), 200);
    // Walking a clone leaves the current row of the proxy's own recordset where it was.
    const auto rows = business.ProxyHS項目()->rstSub(0)->clone();
    for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
        EXPECT_EQ(vb::CDbl(rows->value(QStringLiteral("期首残高"))), 0);
        EXPECT_EQ(vb::CLng(rows->value(QStringLiteral("Enabled"))), 2);
    }
}

// Covers both departments without a call to choose. The 30 of department 2 is left out because its
// row is out of use, which gives 305. The result has one row per 貸借区分 that occurs.
TEST_F(Loading, CompanyTotalsCountTheRowsInUsePerSide) {
    ASSERT_EQ(business.sfLoad全部門合計(), QString());
    EXPECT_GE(host.totals, 0);
    const auto totals = business.companyTotals();
    ASSERT_EQ(totals->recordCount(), 1);  // every account is 借+
    EXPECT_EQ(vb::CDbl(totals->value(QStringLiteral("期首残高の合計"))), 100 + 200 + 5);
}

}  // namespace
