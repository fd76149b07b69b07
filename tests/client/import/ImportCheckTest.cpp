/*
 * Checks one journal line at a time against lists of departments, accounts, sub-accounts and tax
 * categories. A text line is split into a 仕訳読込DataType, and the dfInspect functions then test it
 * and also rewrite it, putting IDs in place of codes and filling in tax, rate and net amount.
 * Their order matters: accounts are looked up within the department found, and the tax step takes
 * defaults and rounding from the accounts found. A result of 0 accepts the line; other numbers
 * tell the side or the cause.
 */
#include <gtest/gtest.h>

#include "ImportFixture.h"
#include "client/import/M仕訳行分解.h"
#include "client/import/M仕訳行検査.h"

namespace {

class ImportCheck : public ::testing::Test {
protected:
    void SetUp() override { setImportCompany(); }

    // Fields given replace those of a default line that passes all four checks; count is the
    // number of fields in the line.
    仕訳読込DataType split(std::initializer_list<std::pair<int, QString>> fields, int count = 20) {
        仕訳読込DataType r;
        EXPECT_TRUE(sf仕訳行分解(journalLine(fields, count), 仕訳データ種類::仕訳データ, r));
        return r;
    }

    C読込リスト lists = importLists();
};

// The expected results. For the first three checks 1 is the debit side and 2 the credit side. 税区分
// has a pair for each cause: 1 and 2 for 税処理, 3 and 4 for the category, 5 and 6 for 事業区分, and -1
// when the tax cannot be worked out.
struct CheckCase {
    const char* name;
    std::initializer_list<std::pair<int, QString>> fields;
    int16_t 部門, 主科目, 副科目, 税区分;
};

// All four checks run on the same line even after one has refused it. That is why an unknown
// department gives two results: the account is then not found in it either. Sub-account codes are
// compared as numbers, so 002 is found.
TEST_F(ImportCheck, ResultCodes) {
    const CheckCase cases[] = {
        {"valid", {}, 0, 0, 0, 0},
        {"department without departments", {{f1::借方部門, "1"}}, 1, 1, 0, 0},
        {"credit department without departments", {{f1::貸方部門, "1"}}, 2, 2, 0, 0},
        {"debit account unknown", {{f1::借方主科目, "999"}}, 0, 1, 0, 0},
        {"credit account unknown", {{f1::貸方主科目, "999"}}, 0, 2, 0, 0},
        {"account 0 is looked up", {{f1::借方主科目, "0"}}, 0, 1, 0, 0},
        {"sub-account required", {{f1::借方主科目, "400"}}, 0, 0, 1, 0},
        {"sub-account found", {{f1::借方主科目, "400"}, {f1::借方副科目, "002"}}, 0, 0, 0, 0},
        {"sub-account unknown", {{f1::貸方主科目, "400"}, {f1::貸方副科目, "9"}}, 0, 0, 2, 0},
        {"sub-account 0 without sub-accounts", {{f1::借方副科目, "0"}}, 0, 0, 0, 0},
        {"sub-account 5 without sub-accounts", {{f1::借方副科目, "5"}}, 0, 0, 1, 0},
        {"税処理 5", {{f1::借方税処理, "5"}}, 0, 0, 0, 1},
        {"credit 税処理 0", {{f1::貸方税処理, "0"}}, 0, 0, 0, 2},
        {"debit category unknown", {{f1::借方税区分, "99"}}, 0, 0, 0, 3},
        {"credit category unknown", {{f1::貸方税区分, "99"}}, 0, 0, 0, 4},
        {"debit 事業区分 6", {{f1::借方事業区分, "6"}}, 0, 0, 0, 5},
        {"credit 事業区分 0", {{f1::貸方事業区分, "0"}}, 0, 0, 0, 6},
        {"税処理 3 with no amount", {{f1::借方入力金額, ""}, {f1::借方税処理, "3"}}, 0, 0, 0, -1},
        {"税処理 3 with a non-date",
         {{f1::日付, "x"}, {f1::借方税処理, "3"}, {f1::借方税区分, "10"}},
         0,
         0,
         0,
         -1},
    };
    for (const auto& c : cases) {
        仕訳読込DataType r = split(c.fields);
        EXPECT_EQ(dfInspect_部門(lists, r), c.部門) << c.name;
        EXPECT_EQ(dfInspect_主科目(lists, r), c.主科目) << c.name;
        EXPECT_EQ(dfInspect_副科目(lists, r), c.副科目) << c.name;
        EXPECT_EQ(dfInspect_税区分(lists, r), c.税区分) << c.name;
    }
}

// With empty lists even sub-account 0 is refused, though it passes for a known account without
// sub-accounts. The debit side is checked first, so 1 is returned when neither account is known.
TEST_F(ImportCheck, EmptyListsRefuseCodes) {
    const C読込リスト empty;
    仕訳読込DataType r = split({{f1::借方副科目, "0"}, {f1::貸方税区分, "10"}});
    EXPECT_EQ(dfInspect_主科目(empty, r), 1);
    EXPECT_EQ(dfInspect_副科目(empty, r), 1);
    EXPECT_EQ(dfInspect_税区分(empty, r), 4);
    // An empty debit sub-account passes here, which leaves the credit side to be reported.
    r = split({{f1::貸方副科目, "1"}});
    EXPECT_EQ(dfInspect_副科目(empty, r), 2);
}

// Once there are departments, an account counts only within its own department, 501 here for file
// code 1.
TEST_F(ImportCheck, DepartmentsFilterAccounts) {
    C読込リスト withDepartments;
    withDepartments.add部門(1, 501);
    withDepartments.add主科目({501, 11, 0, 100, 1, {}, {}, {}});
    withDepartments.add主科目({501, 14, 0, 400, 1, {}, {}, {}});
    withDepartments.add主科目({501, 12, 0, 200, 1, {}, {}, {}});
    withDepartments.add副科目({501, 14, 41, 1, 1, {}, {}, {}});
    仕訳読込DataType r = split({{f1::借方部門, "1"}, {f1::貸方部門, "1"}, {f1::借方主科目, "400"}});
    // This has to come first: it replaces code 1 by ID 501, which the account lookup then uses.
    EXPECT_EQ(dfInspect_部門(withDepartments, r), 0);
    EXPECT_EQ(r.借方.部門, "501");
    EXPECT_EQ(dfInspect_主科目(withDepartments, r), 0);
    EXPECT_EQ(dfInspect_副科目(withDepartments, r), 0) << "an empty sub-account passes with departments";
    r = split({{f1::貸方部門, "1"}});
    EXPECT_EQ(dfInspect_部門(withDepartments, r), 0);
    EXPECT_EQ(dfInspect_主科目(withDepartments, r), 1) << "empty department: no account in department 0";
    r = split({{f1::借方部門, "2"}});
    EXPECT_EQ(dfInspect_部門(withDepartments, r), 1);
}

// 税処理 4 asks for the defaults: it is stored as 3, and the typed tax of 5 and 事業区分 of 9 are
// overwritten. The debit side takes its sub-account's defaults, the credit side its account's. At
// 10 % the tax inside 1100 is 1100 × 10 / 110 = 100; at 8 % it is 1100 × 8 / 108 = 81.48, stored
// as 81.
TEST_F(ImportCheck, Tax4TakesTheAccountsDefaults) {
    仕訳読込DataType r = split({{f1::借方主科目, "400"},
                                {f1::借方副科目, "1"},
                                {f1::借方税処理, "4"},
                                {f1::借方税金額, "5"},
                                {f1::借方入力金額, "1100"},
                                {f1::貸方主科目, "100"},
                                {f1::貸方入力金額, "1100"},
                                {f1::貸方税処理, "4"},
                                {f1::貸方事業区分, "9"}});
    ASSERT_EQ(dfInspect_主科目(lists, r), 0);
    ASSERT_EQ(dfInspect_副科目(lists, r), 0);
    ASSERT_EQ(dfInspect_税区分(lists, r), 0);
    EXPECT_EQ(r.借方.税処理, "3");
    EXPECT_EQ(r.借方.税区分, "102") << "the sub-account's default code 20";
    EXPECT_EQ(r.借方.事業区分, "5") << "an account default is a line code already";
    EXPECT_EQ(r.借方.税金額, "100");
    EXPECT_EQ(r.借方.税率, "10");
    EXPECT_EQ(r.貸方.税区分, "101");
    EXPECT_EQ(r.貸方.事業区分, "3");
    EXPECT_EQ(r.貸方.税金額, "81") << "1100 at 8 %, 端数計算 1";
}

// The tax inside an amount is amount × rate / (100 + rate), rounded as the account says: 1000 × 8
// / 108 = 74.07 gives 74 when cut or rounded and 75 when raised. An exact 80 stays 80 even when
// raised, and a negative amount gives a negative tax. An amount of 0 leaves the tax empty, whereas
// 対象外 writes 0.
TEST_F(ImportCheck, TaxInsideAnAmount) {
    struct Case {
        const char* name;
        const char* account;
        const char* amount;
        const char* category;
        const char* tax;
        const char* rate;
        vb::Currency net;
    } cases[] = {
        {"1000 at 8 %, 切捨", "100", "1000", "10", "74", "8", 926},
        {"1000 at 8 %, 四捨五入", "200", "1000", "10", "74", "8", 926},
        {"1000 at 8 %, 切上", "300", "1000", "10", "75", "8", 925},
        {"1080 at 8 %", "300", "1080", "10", "80", "8", 1000},
        {"-1080 at 8 %", "100", "-1080", "10", "-80", "8", -1000},
        {"1100 at 10 %", "100", "1100", "20", "100", "10", 1000},
        {"対象外", "100", "1000", "0", "0", "0", 1000},
        {"amount 0", "100", "0", "10", "", "8", 0},
    };
    for (const auto& c : cases) {
        仕訳読込DataType r = split({{f1::借方主科目, c.account},
                                    {f1::借方入力金額, c.amount},
                                    {f1::借方税処理, "3"},
                                    {f1::借方税区分, c.category}});
        // Needed before the tax check, as the account found decides the rounding.
        ASSERT_EQ(dfInspect_主科目(lists, r), 0) << c.name;
        ASSERT_EQ(dfInspect_税区分(lists, r), 0) << c.name;
        EXPECT_EQ(r.借方.税金額, c.tax) << c.name;
        EXPECT_EQ(r.借方.税率, c.rate) << c.name;
        // Net and tax add up to the typed amount, so a tax raised by 1 lowers the net by 1: 925 +
        // 75 = 1000.
        EXPECT_EQ(r.借方.税抜金額, c.net) << c.name;
        EXPECT_EQ(r.借方.税込金額, vb::Currency(QString(c.amount).toInt())) << c.name;
    }
}

// With 税処理 1 the typed tax is added to the amount, 1000 + 80 = 1080. A 事業区分 from the file is
// converted to the line code, unlike an account's default, and an empty one stays empty.
TEST_F(ImportCheck, TaxOnTopAndKinds) {
    仕訳読込DataType r = split({{f1::借方税処理, "1"},
                                {f1::借方税金額, "80"},
                                {f1::借方税区分, "10"},
                                {f1::借方事業区分, "4"},
                                {f1::貸方税区分, "20"}});
    ASSERT_EQ(dfInspect_主科目(lists, r), 0);
    ASSERT_EQ(dfInspect_税区分(lists, r), 0);
    EXPECT_EQ(r.借方.税抜金額, vb::Currency(1000));
    EXPECT_EQ(r.借方.税込金額, vb::Currency(1080));
    EXPECT_EQ(r.借方.事業区分, "5") << "file kind 4 is stored as line code 5";
    EXPECT_EQ(r.借方.税率, "8") << "the rate in force for the category";
    EXPECT_EQ(r.貸方.税率, "10");
    EXPECT_TRUE(r.貸方.事業区分.isEmpty());
}

TEST_F(ImportCheck, Layout2RateAsAFractionIsPercent) {
    // The credit fields repeat the debit ones nine places on: rate 10 and 19, account 4 and 13,
    // amount 6 and 15. The fraction 0.08 becomes 8, while 10 is a percentage already.
    QStringList f(22);
    f[0] = "*";
    f[1] = "2";
    f[2] = "2024/05/10";
    f[4] = "100";
    f[6] = "1000";
    f[10] = "0.08";
    f[13] = "200";
    f[15] = "1000";
    f[19] = "10";
    仕訳読込DataType r;
    ASSERT_TRUE(sf仕訳行分解(f.join(u','), 仕訳データ種類::仕訳データ2, r));
    ASSERT_EQ(dfInspect_税区分(lists, r), 0);
    EXPECT_EQ(r.借方.税率, "8");
    EXPECT_EQ(r.貸方.税率, "10");
}

// Fields 20 and 21 name a periodic journal and its month. The ID has to be in the list and the
// month from 1 to 12, and a line that has the two fields may not leave them empty.
TEST_F(ImportCheck, PeriodicJournal) {
    struct Case {
        const char* id;
        const char* month;
        int16_t result;
    } cases[] = {{"12", "4", 0}, {"12", "13", -1}, {"12", "0", -1}, {"", "", -1}, {"7", "4", -1}};
    for (const auto& c : cases) {
        仕訳読込DataType r;
        QStringList f(22);
        f[0] = "*";
        f[4] = "100";
        f[20] = c.id;
        f[21] = c.month;
        ASSERT_TRUE(sf仕訳行分解(f.join(u','), 仕訳データ種類::仕訳データ, r));
        EXPECT_EQ(dfInspect_定時仕訳(lists, r), c.result) << c.id << "/" << c.month;
    }
    // A line of 20 fields does not have the two at all and passes.
    EXPECT_EQ(dfInspect_定時仕訳(lists, split({})), 0);
}

}  // namespace
