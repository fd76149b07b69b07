// The report form of the golden company's statements, cell by cell, and the lines the appropriation
// proposal and the notes add. Amounts were worked out by hand from the slips of tests/support/Goldco.cpp.
#include "client/reports/statements/利益処分合計.h"
#include "client/reports/statements/決算書報告式.h"
#include "client/reports/statements/決算書注記利益処分.h"
#include "tests/client/statements/StatementsFixture.h"

namespace {

const QString kBalanceDate = u"令和7年3月31日 現在"_qs;
const QString kIncomeDate = u"自 令和6年4月1日    至 令和7年3月31日"_qs;

vb::Variant money(double v) { return vb::Variant(v); }
vb::Variant none() { return vb::Variant::null(); }

bool sameAmount(const vb::Variant& a, const vb::Variant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    return vb::CDbl(a) == vb::CDbl(b);
}

class LayoutTest : public StatementsTest {
public:
    struct Case {
        int32_t order;
        QString 摘要1, 摘要2;
        vb::Variant 金額1, 金額2;
        int 部No;
        QString 日付;
    };
    void expectLines(const std::vector<Case>& cases) {
        const auto all = lines();
        for (const Case& c : cases) {
            const auto it = all.find({0, c.order});
            if (it == all.end()) {
                ADD_FAILURE() << "no line " << c.order;
                continue;
            }
            const StatementLine& l = it->second;
            EXPECT_EQ(l.摘要1, c.摘要1) << c.order;
            EXPECT_EQ(l.摘要2, c.摘要2) << c.order;
            EXPECT_TRUE(sameAmount(l.金額1, c.金額1)) << c.order;
            EXPECT_TRUE(sameAmount(l.金額2, c.金額2)) << c.order;
            EXPECT_EQ(vb::CLng(l.決算の部No), c.部No) << c.order;
            EXPECT_EQ(l.日付, c.日付) << c.order;
        }
    }
    void setAppropriation(const std::array<QString, 18>& amounts) {
        std::array<QString, k利益処分入力行数> names;
        for (int i = 0; i < k利益処分入力行数; ++i) names[i] = QStringLiteral("行%1").arg(i);
        利益処分控え kept;
        ASSERT_EQ(Set利益処分(names, amounts, kept), QString());
    }
};

// The whole year: account lines inner, totals outer, the caption of その他の資本剰余金, the memo line,
// 前期繰越利益 moved among the totals of 40007, section numbers and the two period texts.
TEST_F(LayoutTest, GoldcoYearInReportForm) {
    ASSERT_EQ(run(), QString());
    EXPECT_EQ(g主科目40007残高, 707500);
    ASSERT_EQ(sf報告式(1), QString());
    expectLines({
        {150, u"商品"_qs, {}, money(250000), none(), 1, kBalanceDate},
        {20001, {}, u"流動資産合計"_qs, none(), money(2022500), 1, kBalanceDate},
        {301, u"買掛金"_qs, {}, money(285000), none(), 2, kBalanceDate},
        {9999, u"(その他の資本剰余金)"_qs, {}, none(), none(), 3, kBalanceDate},
        {433, u"当期未処分利益"_qs, {}, money(707500), none(), 3, kBalanceDate},
        {10000, u"(うち当期利益)"_qs, {}, money(207500), none(), 3, kBalanceDate},
        {40001, {}, u"負債・資本の部 計合計"_qs, none(), money(2022500), 3, kBalanceDate},
        {500, u"売上高"_qs, {}, money(418000), none(), 4, kIncomeDate},
        {40002, {}, u"売上総利益合計"_qs, none(), money(270000), 4, kIncomeDate},
        {40004, {}, u"経常利益合計"_qs, none(), money(237500), 5, kIncomeDate},
        {40005, {}, u"税引前当期純利益合計"_qs, none(), money(237500), 6, kIncomeDate},
        {750, {}, u"前期繰越利益"_qs, none(), money(500000), 7, kIncomeDate},
        {40007, {}, u"当期未処分利益合計"_qs, none(), money(707500), 7, kIncomeDate},
    });
    EXPECT_EQ(count(u"主科目の順番 > 10000 AND 主科目の順番 <= 10005"_qs), 0);
    EXPECT_EQ(count(u"主科目の順番 = 750 AND 科目分類 = 40007 AND 小科目分類 = 40007"_qs), 1);
    EXPECT_EQ(count(u"主科目の順番 = 20009 AND 小科目分類 = 20010"_qs), 1);
    EXPECT_EQ(count(u"科目分類 = 31 AND 主科目の順番 = 40002"_qs), 2);  // the total and its blank line
}

// A loss: the memo line and the unappropriated line take the loss captions; 当期純利益の表示 しない
// removes the memo line.
TEST_F(LayoutTest, LossCaptionsAndNoMemoLine) {
    ASSERT_EQ(run(), QString());
    gLocalConnection->execute(u"UPDATE T_決算書 SET 残高 = -5000 WHERE 主科目の順番 IN (433, 10000)"_qs);
    ASSERT_EQ(sf報告式(1), QString());
    auto all = lines();
    EXPECT_EQ(all.at({0, 433}).摘要1, u"当期未処理損失"_qs);
    EXPECT_EQ(all.at({0, 10000}).摘要1, u"(うち当期損失)"_qs);

    ASSERT_EQ(run(), QString());
    ASSERT_EQ(sf報告式(2), QString());
    EXPECT_EQ(count(u"主科目の順番 = 10000"_qs), 0);
    EXPECT_EQ(lines().at({0, 433}).摘要1, u"当期未処分利益"_qs);
}

// Departments 3 to 5 (本社 is 1, 東店 3 and 西店 4): one caption line per department in the range.
TEST_F(LayoutTest, CaptionLinePerDepartmentOfTheRange) {
    ASSERT_EQ(run(QDate(2024, 4, 1), QDate(2025, 3, 31), vb::Variant(u"3"_qs), vb::Variant(u"5"_qs)),
              QString());
    ASSERT_EQ(sf報告式(1), QString());
    EXPECT_EQ(count(u"主科目の順番 = 9999"_qs), 2);
    EXPECT_EQ(count(u"主科目の順番 = 9999 AND 部門の順番 IN (3, 4)"_qs), 2);
}

// Line 13 = 500, withdrawals 100 and 50, appropriation 300: the totals 150, 650, 300 and 350; the
// typed lines with an amount and the five totals join the statements as section 9.
TEST_F(LayoutTest, AppropriationTotalsAndLines) {
    std::array<QString, 18> amounts;
    amounts[0] = u"100"_qs, amounts[1] = u"50"_qs, amounts[5] = u"300"_qs, amounts[13] = u"500"_qs;
    const 利益処分合計 totals = 利益処分合計::of(amounts);
    EXPECT_EQ(totals.取崩額計, vb::Currency::fromWhole(150));
    EXPECT_EQ(*totals.合計, vb::Currency::fromWhole(650));
    EXPECT_EQ(totals.処分額計, vb::Currency::fromWhole(300));
    EXPECT_EQ(*totals.次期繰越利益, vb::Currency::fromWhole(350));
    amounts[14] = u"150"_qs, amounts[15] = u"650"_qs, amounts[16] = u"300"_qs, amounts[17] = u"350"_qs;
    setAppropriation(amounts);

    ASSERT_EQ(run(), QString());
    ASSERT_EQ(sf報告式(1), QString());
    ASSERT_EQ(sf利益処分行追加(), QString());
    EXPECT_EQ(count(u"決算の部No = 9"_qs), 8);
    const auto all = lines();
    EXPECT_EQ(all.at({0, 10051}).摘要1, u"行0"_qs);
    EXPECT_EQ(vb::CDbl(all.at({0, 10052}).金額1), 50);
    EXPECT_EQ(vb::CDbl(all.at({0, 10056}).金額1), 300);
    const std::pair<int32_t, double> totalLines[] = {
        {50001, 500}, {50002, 150}, {50003, 650}, {50004, 300}, {50005, 350}};
    for (const auto& [order, amount] : totalLines)
        EXPECT_EQ(vb::CDbl(all.at({0, order}).金額2), amount) << order;
    EXPECT_EQ(all.at({0, 50005}).摘要2, u"次期繰越利益"_qs);
    EXPECT_TRUE(all.at({0, 50001}).日付.isEmpty());
}

// Line 17 negative: the outer caption of a carried loss.
TEST_F(LayoutTest, CarriedLoss) {
    std::array<QString, 18> amounts;
    amounts[13] = u"100"_qs, amounts[5] = u"300"_qs, amounts[16] = u"300"_qs, amounts[17] = u"-200"_qs;
    setAppropriation(amounts);
    ASSERT_EQ(run(), QString());
    ASSERT_EQ(sf報告式(1), QString());
    ASSERT_EQ(sf利益処分行追加(), QString());
    EXPECT_EQ(lines().at({0, 50005}).摘要2, u"【次期繰越損失】"_qs);
}

// Notes: the first 8 lines of a 10-line note, an empty line leaving its column, a quote kept.
TEST_F(LayoutTest, NotesOnTheLinesOfTheirStatement) {
    std::map<int, QString> notes;
    QStringList ten;
    for (int i = 1; i <= 10; ++i) ten << QStringLiteral("注記行%1").arg(i);
    notes[1] = ten.join(u'\n');
    notes[2] = u"一行目\r\n\r\n三行目 O'Brien"_qs;
    ASSERT_EQ(Set注記(notes), QString());
    ASSERT_EQ(run(), QString());
    ASSERT_EQ(sf報告式(1), QString());
    ASSERT_EQ(sf注記(), QString());
    jet::Query q = gLocalConnection->database().query(
        u"SELECT 注記1, 注記2, 注記3, 注記8 FROM T_決算書 WHERE 主科目の順番 = 150;"_qs);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(vb::CStr(q.value(0)), u"注記行1"_qs);
    EXPECT_EQ(vb::CStr(q.value(3)), u"注記行8"_qs);
    jet::Query income = gLocalConnection->database().query(
        u"SELECT 注記1, 注記2, 注記3 FROM T_決算書 WHERE 主科目の順番 = 500;"_qs);
    ASSERT_TRUE(income.next());
    EXPECT_EQ(vb::CStr(income.value(0)), u"一行目"_qs);
    EXPECT_TRUE(income.value(1).isNull());
    EXPECT_EQ(vb::CStr(income.value(2)), u"三行目 O'Brien"_qs);
    std::map<int, QString> back;
    ASSERT_EQ(Get注記(back), QString());
    EXPECT_EQ(back[1], ten.join(u'\n')) << "the note is stored whole";
}

// The lines of the proposal: missing typed lines are added with their number alone, lines 13-17 never;
// an empty name stores "", an empty amount 0; an empty table is left as it is.
TEST_F(LayoutTest, AppropriationStore) {
    company.execute(u"DELETE FROM T_決算利益処分 WHERE [No] IN (3, 15)"_qs);
    利益処分読込 read;
    利益処分控え kept;
    ASSERT_EQ(Get利益処分(read, kept), QString());
    EXPECT_TRUE(read.読込済);
    EXPECT_EQ(read.名称[0], u"別途積立金取崩額"_qs);
    EXPECT_EQ(read.金額[0], u"0"_qs);
    EXPECT_EQ(vb::CLng(company.scalar(u"SELECT Count(*) FROM T_決算利益処分 WHERE [No] = 3"_qs)), 1);
    EXPECT_EQ(vb::CLng(company.scalar(u"SELECT Count(*) FROM T_決算利益処分 WHERE [No] = 15"_qs)), 0);
    std::array<QString, k利益処分入力行数> names{};
    std::array<QString, 18> amounts{};
    amounts[15] = u"99"_qs;
    ASSERT_EQ(Set利益処分(names, amounts, kept), QString());
    EXPECT_EQ(vb::CStr(company.scalar(u"SELECT 名称 FROM T_決算利益処分 WHERE [No] = 0"_qs)), QString());
    EXPECT_EQ(vb::CDbl(company.scalar(u"SELECT 金額 FROM T_決算利益処分 WHERE [No] = 0"_qs)), 0);
    EXPECT_EQ(vb::CLng(company.scalar(u"SELECT Count(*) FROM T_決算利益処分 WHERE [No] = 15"_qs)), 0);

    company.execute(u"DELETE FROM T_決算利益処分"_qs);
    利益処分読込 empty;
    ASSERT_EQ(Get利益処分(empty, kept), QString());
    EXPECT_FALSE(empty.読込済);
    EXPECT_EQ(vb::CLng(company.scalar(u"SELECT Count(*) FROM T_決算利益処分"_qs)), 0);
}

}  // namespace
