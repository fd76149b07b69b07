// The trial balance of the golden company, cell by cell. Every expected amount below was worked out
// by hand from the slips of tests/support/Goldco.cpp.
#include "tests/client/trialbalance/TrialBalanceFixture.h"
#include "tests/support/Goldco.h"

namespace {

class GoldcoTest : public TrialBalanceTest {
public:
    void SetUp() override {
        TrialBalanceTest::SetUp();
        company.makeCurrent();
        ASSERT_EQ(sfSetUDT(), QString());
    }
    static 検索条件DataType year(int16_t taxExcluded = 0) {
        return record(4, QDate(2024, 4, 1), QDate(2025, 3, 31), taxExcluded);
    }
    struct Expected {
        int32_t department, order;
        Cell cell;
    };
    void expectCells(const std::vector<Expected>& expected) {
        const auto all = cells();
        for (const Expected& e : expected) {
            const auto it = all.find({e.department, e.order, QString()});
            if (it == all.end()) {
                ADD_FAILURE() << "no row " << e.order << " of department " << e.department;
                continue;
            }
            EXPECT_EQ(it->second, e.cell) << "row " << e.order << " of department " << e.department;
        }
    }
    Goldco company;
};

// The year, tax included: every account row, the cost of sales, the stages, the row
// "(うち当期利益)", the sections and the total of liabilities and capital. The deleted slip
// (999,000) and the deleted line (77,000) count nowhere.
TEST_F(GoldcoTest, YearTaxIncluded) {
    ASSERT_EQ(run(year()), QString());
    // {前月残高, 借方, 貸方, 当月残高, 残高}
    expectCells({
        {0, 100, {480000, 94000, 71500, 22500, 502500}},       // 現金
        {0, 121, {1000000, 330000, 110000, 220000, 1220000}},  // 普通預金
        {0, 131, {50000, 330000, 330000, 0, 50000}},           // 売掛金
        {0, 150, {200000, 250000, 200000, 50000, 250000}},     // 商品
        {0, 301, {230000, 110000, 165000, 55000, 285000}},     // 買掛金
        {0, 305, {0, 0, 30000, 30000, 30000}},                 // 未払法人税等
        {0, 400, {1000000, 0, 0, 0, 1000000}},                 // 資本金
        {0, 433, {500000, 0, 207500, 207500, 707500}},         // 当期未処分利益 = 40007
        {0, 500, {0, 0, 418000, 418000, 418000}},              // 売上高
        {0, 510, {0, 200000, 0, 200000, 200000}},              // 期首商品棚卸高
        {0, 511, {0, 198000, 0, 198000, 198000}},              // 仕入高
        {0, 513, {0, 0, 250000, -250000, 250000}},             // 期末商品棚卸高 ('借-')
        {0, 613, {0, 38500, 0, 38500, 38500}},                 // 消耗品費
        {0, 702, {0, 0, 6000, 6000, 6000}},                    // 雑収入
        {0, 740, {0, 30000, 0, 30000, 30000}},                 // 法人税等
        {0, 750, {500000, 0, 0, 0, 500000}},  // 前期繰越利益 (the opening balance of 432)
        {0, 10001, {1480000, 424000, 181500, 242500, 1722500}},
        {0, 20001, {1730000, 1004000, 711500, 292500, 2022500}},
        {0, 20004, {230000, 110000, 195000, 85000, 315000}},
        {0, 20011, {500000, 0, 207500, 207500, 707500}},
        {0, 20031, {0, 398000, 250000, 148000, 148000}},
        {0, 20037, {0, 30000, 0, -30000, -30000}},
        {0, 30001, {1730000, 1004000, 711500, 292500, 2022500}},
        {0, 30002, {230000, 110000, 195000, 85000, 315000}},
        {0, 30003, {1500000, 0, 207500, 207500, 1707500}},
        {0, 40001, {1730000, 110000, 402500, 292500, 2022500}},
        {0, 40002, {0, 0, 270000, 270000, 270000}},
        {0, 40003, {0, 0, 231500, 231500, 231500}},
        {0, 40004, {0, 0, 237500, 237500, 237500}},
        {0, 40005, {0, 0, 237500, 237500, 237500}},
        {0, 40006, {0, 0, 207500, 207500, 207500}},
        {0, 40007, {500000, 0, 207500, 207500, 707500}},
        {0, 10000, {0, 0, 207500, 207500, 207500}},  // (うち当期利益)
    });
    const auto all = cells();
    EXPECT_EQ(all.at({0, 131, u"01310001"_qs}), (Cell{30000, 220000, 220000, 0, 30000}));  // 甲商事
    EXPECT_EQ(all.at({0, 131, u"01310002"_qs}), (Cell{20000, 110000, 110000, 0, 20000}));  // 乙商店
}

// Tax excluded: the accounts take the amounts without tax, 仮払消費税 and 仮受消費税 the tax.
TEST_F(GoldcoTest, YearTaxExcluded) {
    ASSERT_EQ(run(year(1)), QString());
    expectCells({
        {0, 166, {0, 21500, 0, 21500, 21500}},  // 仮払消費税
        {0, 310, {0, 0, 38000, 38000, 38000}},  // 仮受消費税
        {0, 500, {0, 0, 380000, 380000, 380000}},
        {0, 511, {0, 180000, 0, 180000, 180000}},
        {0, 613, {0, 35000, 0, 35000, 35000}},
        {0, 100, {480000, 94000, 71500, 22500, 502500}},
        {0, 20031, {0, 380000, 250000, 130000, 130000}},
        {0, 20001, {1730000, 1025500, 711500, 314000, 2044000}},
        {0, 20004, {230000, 110000, 233000, 123000, 353000}},
        {0, 40002, {0, 0, 250000, 250000, 250000}},
        {0, 40003, {0, 0, 215000, 215000, 215000}},
        {0, 40006, {0, 0, 191000, 191000, 191000}},
        {0, 40007, {500000, 0, 191000, 191000, 691000}},
        {0, 433, {500000, 0, 191000, 191000, 691000}},
        {0, 30001, {1730000, 1025500, 711500, 314000, 2044000}},
        {0, 40001, {1730000, 110000, 424000, 314000, 2044000}},
    });
}

// July to September: the lines before July are carried into 前月残高, the subtotals built again.
TEST_F(GoldcoTest, QuarterRollsTheEarlierLinesForward) {
    ASSERT_EQ(run(record(4, QDate(2024, 7, 1), QDate(2024, 9, 30))), QString());
    expectCells({
        {0, 100, {535000, 5000, 66000, -61000, 474000}},
        {0, 121, {1000000, 220000, 110000, 110000, 1110000}},
        {0, 131, {270000, 0, 220000, -220000, 50000}},
        {0, 150, {0, 0, 0, 0, 0}},
        {0, 301, {340000, 110000, 0, -110000, 230000}},
        {0, 500, {275000, 0, 0, 0, 275000}},
        {0, 511, {110000, 33000, 0, 33000, 143000}},
        {0, 613, {0, 33000, 0, 33000, 33000}},
        {0, 702, {0, 0, 5000, 5000, 5000}},
        {0, 40002, {-35000, 0, -33000, -33000, -68000}},
        {0, 40003, {-35000, 0, -66000, -66000, -101000}},
        {0, 40006, {-35000, 0, -61000, -61000, -96000}},
        {0, 40007, {465000, 0, -61000, -61000, 404000}},
        {0, 433, {465000, 0, -61000, -61000, 404000}},
        {0, 10000, {-35000, 0, -61000, -61000, -96000}},
        {0, 30001, {1805000, 225000, 396000, -171000, 1634000}},
        {0, 30003, {1465000, 0, -61000, -61000, 1404000}},
        {0, 40001, {1805000, 110000, -61000, -171000, 1634000}},
    });
}

// A range 1 to 4 takes the departments 1, 3 and 4; the group folder 店舗 (2) has no rows and adds
// nothing. The side without department (現金 5,000 on 30 September) belongs to no department.
TEST_F(GoldcoTest, DepartmentRange) {
    auto r = year();
    r.部門From = 1;
    r.部門To = 4;
    ASSERT_EQ(run(r), QString());
    expectCells({
        {1, 100, {300000, 0, 22000, -22000, 278000}},
        {1, 121, {1000000, 330000, 110000, 220000, 1220000}},
        {1, 301, {150000, 110000, 165000, 55000, 205000}},
        {1, 750, {350000, 0, 0, 0, 350000}},
        {1, 40002, {0, 0, -115000, -115000, -115000}},
        {1, 40006, {0, 0, -162000, -162000, -162000}},
        {1, 40007, {350000, 0, -162000, -162000, 188000}},
        {1, 433, {350000, 0, -162000, -162000, 188000}},
        {3, 100, {100000, 0, 44000, -44000, 56000}},
        {3, 500, {0, 0, 330000, 330000, 330000}},
        {3, 40003, {0, 0, 286000, 286000, 286000}},
        {3, 40007, {100000, 0, 286000, 286000, 386000}},
        {4, 100, {80000, 89000, 5500, 83500, 163500}},
        {4, 500, {0, 0, 88000, 88000, 88000}},
        {4, 40004, {0, 0, 83500, 83500, 83500}},
        {4, 40007, {50000, 0, 83500, 83500, 133500}},
    });
    EXPECT_EQ(count(u"部門の順番 = 2"_qs), 0);
    EXPECT_EQ(count(u"主科目の順番 = 10000 AND 部門の順番 = 3 AND 貸借区分 IS NULL"_qs), 1);
}

// A list 3, 0, 4 sums 東店 and 西店 into one set of rows; the 0 is no department.
TEST_F(GoldcoTest, DepartmentList) {
    auto r = year();
    r.部門リスト = {vb::Variant(3), vb::Variant(0), vb::Variant(4)};
    ASSERT_EQ(run(r), QString());
    expectCells({
        {0, 100, {180000, 89000, 49500, 39500, 219500}},
        {0, 500, {0, 0, 418000, 418000, 418000}},
        {0, 750, {150000, 0, 0, 0, 150000}},
        {0, 40002, {0, 0, 385000, 385000, 385000}},
        {0, 40003, {0, 0, 368500, 368500, 368500}},
        {0, 40006, {0, 0, 369500, 369500, 369500}},
        {0, 40007, {150000, 0, 369500, 369500, 519500}},
    });
}

// The statements (kinds 7 and 9 alike): rows of balance 0 leave, blank rows stay, and 20009 carries
// 20009 and 20010 together.
TEST_F(GoldcoTest, StatementsOfBothKindsAgree) {
    company.execute(
        u"UPDATE T_主科目残高 SET 期首残高 = 100000 WHERE 部門ID = 1 AND 主科目ID = 57"_qs);  // 資本準備金
    company.execute(
        u"UPDATE T_主科目残高 SET 期首残高 = 40000 WHERE 部門ID = 1 AND 主科目ID = 58"_qs);  // その他資本剰余金
    std::map<Key, Cell> kinds[2];
    for (const int16_t kind : {7, 9}) {
        ASSERT_EQ(run(record(kind, QDate(2024, 4, 1), QDate(2025, 3, 31))), QString());
        kinds[kind == 9] = cells(u"T_決算書"_qs);
        EXPECT_EQ(count(u"残高 = 0"_qs, u"T_決算書"_qs), 0);
        EXPECT_GT(count(u"貸借区分 = '空白'"_qs, u"T_決算書"_qs), 0);
    }
    EXPECT_EQ(kinds[0], kinds[1]);
    const auto& s = kinds[0];
    EXPECT_EQ(s.at({0, 20009, QString()}).残高, 140000);
    EXPECT_EQ(s.at({0, 20010, QString()}).残高, 40000);
    EXPECT_EQ(s.count({0, 150, QString()}), 1u);
    EXPECT_EQ(s.count({0, 305, QString()}), 1u);
    EXPECT_EQ(s.count({0, 131, u"01310001"_qs}), 1u);
    EXPECT_EQ(s.count({0, 166, QString()}), 0u);  // 仮払消費税, balance 0
    EXPECT_TRUE(g試算表テーブル名.isEmpty());
    EXPECT_FALSE(g決算書テーブル名.isEmpty());
}

// 販売費及び一般管理費 held as one main account with sub-accounts: the trial balance shows the
// sub-accounts without their main-account rows, the statements show them as main-account rows.
TEST_F(GoldcoTest, ClassificationHeldAsOneAccount) {
    company.execute(u"DELETE FROM T_主科目 WHERE 小科目分類 = 32 AND 主科目ID <> 87"_qs);
    company.execute(
        u"UPDATE T_主科目 SET 主科目名 = ' 販売費及び一般管理費 ', 副科目設定 = 1, 副科目表示 = 1 WHERE 主科目ID = 87"_qs);
    company.execute(
        u"INSERT INTO T_副科目 (副科目ID, 主科目ID, コード, 主副コード, 副科目名) VALUES (3, 87, 1, '06130001', '消耗品')"_qs);
    company.execute(
        u"INSERT INTO T_副科目残高 (部門ID, 主科目ID, 副科目ID, 期首残高, 期末残高, Enabled) SELECT ID, 87, "
        u"3, 0, 0, 1 "
        "FROM T_部門 WHERE グループ = 0"_qs);
    company.execute(u"UPDATE T_仕訳伝票明細 SET 借方副科目ID = 3 WHERE 借方主科目ID = 87"_qs);
    ASSERT_EQ(run(year()), QString());
    EXPECT_TRUE(g販売費及び一般管理費あり);
    EXPECT_FALSE(g労務費あり);
    EXPECT_EQ(count(u"小科目分類 = 32 AND Type = 2"_qs), 0);
    EXPECT_EQ(cells().at({0, 613, u"06130001"_qs}), (Cell{0, 38500, 0, 38500, 38500}));
    EXPECT_EQ(cell(20032).残高, 38500);
    ASSERT_EQ(run(record(7, QDate(2024, 4, 1), QDate(2025, 3, 31))), QString());
    EXPECT_EQ(count(u"主副コード = '06130001' AND Type = 2"_qs, u"T_決算書"_qs), 1);
}

}  // namespace
