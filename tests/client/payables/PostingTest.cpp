/*
 * Posts expense and payment records through C仕訳作成 into a company file and reads the slips back
 * from T_仕訳伝票 and T_仕訳伝票明細. The fixture writes the period, tax categories and accounts, then
 * builds suppliers and payment methods in memory. record() puts together a record that can be
 * posted, and the refusal tests spoil one part of it or of the stored data. sf仕訳データ作成 returns an
 * empty string on success and the message otherwise. A tag such as 支払登録-4 ties slip lines to their
 * record; tests find lines by it, and posting again replaces the slips that carry it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "client/context/M関数_会社.h"
#include "client/payables/C仕訳作成.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "runtime/ado/Constants.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/MemoryRecordset.h"

namespace {

// Accounts of the fixture by number: 9101-9103 purchases taxed inside at 8% with rounding 1, 2, 3;
// 9105 at 5%; 9201 payables whose debit category is 8% but credit category none; 9301 bank; 9401
// bank fees; 9501 an expense set to tax-exclusive input.
struct AccountRow {
    int number;
    const char* name;
    // mode is stored as 税処理: 3 for tax included, 1 for tax-exclusive input, 0 for the bank and fee
    // accounts. rounding is stored as 端数計算. The categories are IDs in T_税区分, with 0 for none.
    int mode, rounding, debitCategory, creditCategory;
};
const AccountRow kAccounts[] = {
    {9101, "仕入1", 3, 1, 901, 901},  {9102, "仕入2", 3, 2, 901, 901},    {9103, "仕入3", 3, 3, 901, 901},
    {9105, "仕入5", 3, 1, 905, 905},  {9201, "買掛金", 3, 1, 901, 0},     {9301, "普通預金", 0, 1, 0, 0},
    {9401, "支払手数料", 0, 1, 0, 0}, {9501, "税別経費", 1, 1, 901, 901},
};

class Posting : public ::testing::Test {
protected:
    void SetUp() override {
        // The period takes in 2024/06/10, the date record() sets, and ends before the 2025/06/01
        // used by a refusal case.
        company.execute(
            QStringLiteral("UPDATE T_会社情報 SET 会計期間開始日 = #2024/04/01#, 会計期間終了日 = "
                           "#2025/03/31#, 部門設定 = 2"));
        // Rate groups without rows in T_税率, so the categories' own rates hold.
        company.execute(QStringLiteral(
            "INSERT INTO T_税区分 (ID, コード, 税区分名, 税率, 削除, グループ) VALUES (901, 91, "
            "'課税仕入8', 8, 0, 99)"));
        company.execute(QStringLiteral(
            "INSERT INTO T_税区分 (ID, コード, 税区分名, 税率, 削除, グループ) VALUES (905, 95, "
            "'課税仕入5', 5, 0, 99)"));
        for (const AccountRow& a : kAccounts)
            company.execute(
                QStringLiteral(
                    "INSERT INTO T_主科目 (主科目ID, 主科目の順番, 主科目名, 税処理, 端数計算, 借方税区分, "
                    "貸方税区分, 事業区分, Enabled) VALUES (%1, %1, '%2', %3, %4, %5, %6, 0, 1)")
                    .arg(a.number)
                    .arg(QString::fromUtf8(a.name))
                    .arg(a.mode)
                    .arg(a.rounding)
                    .arg(a.debitCategory)
                    .arg(a.creditCategory));
        // Called after the period, categories and accounts are written, so that it finds them in
        // place.
        ASSERT_EQ(sfSetUDT(), QString());
        suppliers = std::make_shared<vb::Collection>();
        suppliers->add(supplier(1, 3, QStringLiteral("甲商事"), 9101));
        methods = std::make_shared<vb::Collection>();
        // Method 7 is a transfer, which needs a fee account; method 8 is cash, which does not.
        methods->add(method(7, 3));
        methods->add(method(8, 1));
    }
    // A T_名簿 row: paying debits 9201, an expense debits `expense` and credits 9201.
    static vb::Variant supplier(int id, int number, const QString& name, int expense) {
        // The array stands for a whole table row, addressed by column position. Positions not set
        // here keep their initial value.
        vb::Array row({{0, 62}});
        row(0) = id;
        row(1) = number;
        row(2) = name;
        const int accounts[9] = {0, 9201, 0, 0, expense, 0, 0, 9201, 0};
        // The nine values land in columns 40 to 48: i = 1 puts 9201 in column 41, i = 4 the
        // expense account in 44, and i = 7 puts 9201 in 47.
        for (int i = 0; i < 9; ++i) row(40 + i) = accounts[i];
        return vb::Variant(row);
    }
    // A T_支払方法 row of the kind, paying from 9301.
    static vb::Variant method(int id, int kind) {
        vb::Array row({{0, 38}});
        row(0) = id;
        row(3) = int16_t(kind);
        row(31) = 0;
        row(32) = 9301;
        row(33) = 0;
        return vb::Variant(row);
    }
    // A record of the mode with lines of (取引先ID, 支払金額, 手数料).
    C仕訳作成::Record record(const QString& caption, int id, const std::vector<std::array<int, 3>>& rows) {
        std::vector<std::vector<vb::Variant>> values;
        // The name is 甲商事 whatever the ID, so a line for supplier 2 is still reported under that
        // name. The last value is the amount less the fee, for example 10000 - 120 = 9880.
        for (const auto& r : rows)
            values.push_back({r[0], 0, QStringLiteral("甲商事"), vb::Currency(r[1]), vb::Currency(r[2]),
                              vb::Currency(r[1] - r[2])});
        C仕訳作成::Record rec;
        rec.caption = caption;
        // 費用 gives 費用(掛)登録- and any other caption 支払登録-, so 支払 and 支払事前登録 with the same number
        // share one tag.
        rec.tag = (caption == u"費用" ? QStringLiteral("費用(掛)登録-") : QStringLiteral("支払登録-")) +
                  QString::number(id);
        rec.date = QStringLiteral("2024/06/10");
        rec.methodID = 7;
        rec.feeMain = QStringLiteral("9401");
        // The columns must stay in the order in which the values were pushed above.
        rec.lines = memoryRecordset({{QStringLiteral("取引先ID"), ado::adInteger},
                                     {QStringLiteral("コード"), ado::adInteger},
                                     {QStringLiteral("取引先名"), ado::adVarWChar},
                                     {QStringLiteral("支払金額"), ado::adCurrency},
                                     {QStringLiteral("手数料"), ado::adCurrency},
                                     {QStringLiteral("差引金額"), ado::adCurrency}},
                                    values);
        // Takes the collections as they are at this call, so a test that wants other suppliers
        // replaces them before calling record().
        rec.suppliers = suppliers;
        rec.methods = methods;
        rec.operatorID = 1;
        rec.mayPost = true;
        return rec;
    }
    // Serves for sums and amounts as well as counts; the statement has to yield one value that
    // fits an int.
    int count(const QString& sql) { return vb::CInt(company.scalar(sql)); }
    // Whether every slip's debits equal its credits.
    bool balanced() {
        jet::Query q = company.db().query(QStringLiteral(
            "SELECT ID, Sum(借方税込金額), Sum(貸方税込金額) FROM T_仕訳伝票明細 GROUP BY ID"));
        // Without any lines the loop does not run and the answer is true, so the callers also
        // check that slips were written.
        bool all = true;
        while (q.next()) all = all && vb::CCur(q.value(1)) == vb::CCur(q.value(2));
        return all;
    }

    CurrentCompanyFile company;
    vb::CollectionPtr suppliers;
    vb::CollectionPtr methods;
    // One object does all the postings of a test, so the tests also show that a record does not
    // disturb the next.
    C仕訳作成 posting;
};

TEST_F(Posting, ATaxIncludedExpenseGetsItsTaxFromTheSharedLineTax) {
    struct Case {
        const char* name;
        int account, amount;
        int tax, without;
        QString rate;
    };
    // The tax contained in an amount is amount × rate / (100 + rate): 10800 × 8 / 108 = 800 and
    // 1050 × 5 / 105 = 50. For 1000 at 8 it is 74.07, so cutting and rounding both give 74 while
    // rounding up gives 75. The rest is the amount without tax, 1000 - 74 = 926.
    const Case cases[] = {
        {"10800 at 8", 9101, 10800, 800, 10000, u"8"_qs},
        {"1000 at 8, cut", 9101, 1000, 74, 926, u"8"_qs},
        {"1000 at 8, rounded", 9102, 1000, 74, 926, u"8"_qs},
        {"1000 at 8, up", 9103, 1000, 75, 925, u"8"_qs},
        {"1050 at 5", 9105, 1050, 50, 1000, u"5"_qs},
    };
    // Counted up for each case, so that every posting has its own tag and none replaces an earlier
    // one; hence five slips at the end.
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        suppliers = std::make_shared<vb::Collection>();
        // Points the supplier's expense at the account of the case, which brings in its rate and
        // rounding.
        suppliers->add(supplier(1, 3, QStringLiteral("甲商事"), c.account));
        ASSERT_EQ(posting.sf仕訳データ作成(record(QStringLiteral("費用"), ++id, {{1, c.amount, 0}})),
                  QString());
        jet::Query q =
            company.db().query(QStringLiteral("SELECT 借方税金額, 借方税抜金額, 借方税込金額, 借方税率, "
                                              "貸方税金額, 貸方税区分ID, 摘要 FROM "
                                              "T_仕訳伝票明細 WHERE 関連取引データコード = '費用(掛)登録-%1'")
                                   .arg(id));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(vb::CCur(q.value(0)), vb::Currency(c.tax));
        EXPECT_EQ(vb::CCur(q.value(1)), vb::Currency(c.without));
        EXPECT_EQ(vb::CCur(q.value(2)), vb::Currency(c.amount));
        EXPECT_EQ(vb::CDbl(q.value(3)), c.rate.toDouble());
        // 9201 has category 901 on its debit side and 0 on its credit side. Tax here would mean
        // that the wrong side had been read.
        EXPECT_EQ(vb::CCur(q.value(4)), vb::Currency())
            << "the credit side takes the account's credit category";
        EXPECT_EQ(vb::CInt(q.value(5)), 0);
        EXPECT_EQ(vb::CStr(q.value(6)), QStringLiteral("費用登録 甲商事"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_仕訳伝票 WHERE 伝票タイプ = 3")), 5);
    EXPECT_TRUE(balanced());
}

TEST_F(Posting, APaymentWithAFeeGetsAFeeLineThatTheCompoundEntryCompletes) {
    ASSERT_EQ(posting.sf仕訳データ作成(record(QStringLiteral("支払"), 4, {{1, 10000, 120}, {1, 5000, 0}})),
              QString());
    jet::Query q = company.db().query(QStringLiteral(
        "SELECT 借方主科目ID, 借方入力金額, 貸方主科目ID, 貸方入力金額, 借方の相手主科目ID FROM "
        "T_仕訳伝票明細 WHERE 関連取引データコード = '支払登録-4' ORDER BY 順番"));
    struct Expected {
        int debit, debitAmount, credit, creditAmount;
    };
    // The bank pays 9880 and the fee account takes 120, together the 10000 debited to 9201. The
    // fee line has no debit side of its own. The second payment has no fee and so gets a single
    // line.
    const Expected expected[] = {{9201, 10000, 9301, 9880}, {0, 0, 9401, 120}, {9201, 5000, 9301, 5000}};
    for (const Expected& e : expected) {
        ASSERT_TRUE(q.next());
        // The fee line may hold Null as its debit account, which is turned into 0 before the
        // conversion.
        EXPECT_EQ(vb::CLng(dfNullToZero(q.value(0))), e.debit);
        EXPECT_EQ(vb::CCur(q.value(1)), vb::Currency(e.debitAmount));
        EXPECT_EQ(vb::CLng(q.value(2)), e.credit);
        EXPECT_EQ(vb::CCur(q.value(3)), vb::Currency(e.creditAmount));
    }
    // A fourth line would mean that the payment without a fee had been given a fee line too.
    EXPECT_FALSE(q.next());
    EXPECT_EQ(count(QStringLiteral("SELECT Sum(借方入力金額) - Sum(貸方入力金額) FROM T_仕訳伝票明細")), 0);
    EXPECT_TRUE(balanced());
}

TEST_F(Posting, APostingReplacesTheSlipsOfItsOwnTagOnly) {
    ASSERT_EQ(posting.sf仕訳データ作成(record(QStringLiteral("支払"), 4, {{1, 1000, 0}})), QString());
    // 支払登録-45 begins with 支払登録-4, so a search by prefix would count and replace this slip as well.
    ASSERT_EQ(posting.sf仕訳データ作成(record(QStringLiteral("支払"), 45, {{1, 2000, 0}})), QString());
    int32_t existing = 0;
    ASSERT_EQ(posting.sfExisting(QStringLiteral("支払登録-4"), existing), QString());
    EXPECT_EQ(existing, 1);
    ASSERT_EQ(posting.sf仕訳データ作成(record(QStringLiteral("支払"), 4, {{1, 3000, 0}})), QString());
    // Three postings leave two slips, because the third took the place of the first.
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_仕訳伝票")), 2);
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT 借方入力金額 FROM T_仕訳伝票明細 WHERE 関連取引データコード = '支払登録-4'")),
              3000);
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT 借方入力金額 FROM T_仕訳伝票明細 WHERE 関連取引データコード = '支払登録-45'")),
              2000);
    // 支払事前登録 is accepted as a caption too, and record() gives it the tag 支払登録-4.
    EXPECT_EQ(posting.sf仕訳データ作成(record(QStringLiteral("支払事前登録"), 4, {{1, 3000, 0}})), QString());
}

TEST_F(Posting, RefusalsWriteNothingAndKeepTheEarlierSlips) {
    // This slip of 1000 is the witness: after each refusal below it must still be there with its
    // amount.
    ASSERT_EQ(posting.sf仕訳データ作成(record(QStringLiteral("支払"), 4, {{1, 1000, 0}})), QString());
    struct Case {
        const char* name;
        std::function<void(C仕訳作成::Record&)> change;
        QString expected;
    };
    // Each change spoils one condition. The last case swaps in two rows, of which supplier 2 is
    // not in the collection; the good row of 500 must not be written either, so a record is posted
    // whole or not at all.
    const Case cases[] = {
        {"no date", [](C仕訳作成::Record& r) { r.date = QString(); }, u"日付が正しくありません"_qs},
        {"outside the period", [](C仕訳作成::Record& r) { r.date = u"2025/06/01"_qs; },
         u"当期会計期間ではありません"_qs},
        {"transfer without fee account", [](C仕訳作成::Record& r) { r.feeMain.clear(); },
         u"支払手数料科目のエラー"_qs},
        {"no right", [](C仕訳作成::Record& r) { r.mayPost = false; }, u"権限がありません"_qs},
        {"no method", [](C仕訳作成::Record& r) { r.methodID = vb::Variant::null(); },
         u"支払方法が選択されていません"_qs},
        {"an unknown supplier among good rows",
         [this](C仕訳作成::Record& r) {
             r = record(u"支払"_qs, 4, {{1, 500, 0}, {2, 700, 0}});
         },
         u"甲商事取引先の登録エラー"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that the changes do not add up. Its amount of 2000 would
        // show if it replaced the 1000.
        C仕訳作成::Record r = record(QStringLiteral("支払"), 4, {{1, 2000, 0}});
        c.change(r);
        EXPECT_EQ(posting.sf仕訳データ作成(r), c.expected);
        EXPECT_EQ(count(QStringLiteral(
                      "SELECT 借方入力金額 FROM T_仕訳伝票明細 WHERE 関連取引データコード = '支払登録-4'")),
                  1000);
    }
    C仕訳作成::Record cash = record(QStringLiteral("支払"), 5, {{1, 2000, 0}});
    cash.methodID = 8;
    cash.feeMain.clear();
    EXPECT_EQ(posting.sf仕訳データ作成(cash), QString()) << "a cash payment needs no fee account";
}

TEST_F(Posting, ALockedMonthRefusesEveryRow) {
    // Column [6] stands for June, the month of the date set by record().
    company.execute(QStringLiteral("UPDATE T_月ロック SET [6] = 1"));
    // Checking goes on after the first bad row: both rows are reported, one message to a line, and
    // neither is posted.
    EXPECT_EQ(posting.sf仕訳データ作成(record(QStringLiteral("費用"), 1, {{1, 1000, 0}, {1, 2000, 0}})),
              QStringLiteral("甲商事 1行目の日付が不正です。この月は、ロックされています。\n"
                             "甲商事 2行目の日付が不正です。この月は、ロックされています。"));
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_仕訳伝票")), 0);
}

TEST_F(Posting, SlipsThatMayNotChangeAreNotReplaced) {
    ASSERT_EQ(posting.sf仕訳データ作成(record(QStringLiteral("費用"), 1, {{1, 1000, 0}})), QString());
    company.execute(QStringLiteral("UPDATE T_仕訳伝票 SET 変更ロック = 1"));
    EXPECT_EQ(posting.sf仕訳データ作成(record(QStringLiteral("費用"), 1, {{1, 3000, 0}})),
              QStringLiteral("この取引の仕訳伝票は変更ロックされています"));
    // Sets the change lock to another value along with the approval, so that the second refusal
    // comes from the approval and not from the lock.
    company.execute(QStringLiteral("UPDATE T_仕訳伝票 SET 変更ロック = 2, 認証 = 1"));
    EXPECT_EQ(posting.sf仕訳データ作成(record(QStringLiteral("費用"), 1, {{1, 3000, 0}})),
              QStringLiteral("この取引の仕訳伝票は承認されています"));
    // Still the amount of the first posting; neither attempt with 3000 got through.
    EXPECT_EQ(count(QStringLiteral("SELECT 借方入力金額 FROM T_仕訳伝票明細")), 1000);
}

TEST_F(Posting, AnExpenseAccountSetToTaxExclusiveInputIsRefusedByName) {
    suppliers = std::make_shared<vb::Collection>();
    // 9501 has mode 1, while an expense line carries an amount with tax included. The message
    // names the supplier, the side, the row and the account.
    suppliers->add(supplier(1, 3, QStringLiteral("甲商事"), 9501));
    EXPECT_EQ(
        posting.sf仕訳データ作成(record(QStringLiteral("費用"), 1, {{1, 1080, 0}})),
        QStringLiteral("甲商事 借方 1行目の科目「税別経費」は税別の設定です。税込の金額は計上できません。"));
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_仕訳伝票")), 0);
}

}  // namespace
