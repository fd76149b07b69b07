// The counter-account totals of the golden company, cell by cell. Goldco writes its lines as they
// stand, so the fixture first gives every line what the slip save pass would: グループ順番 1, and on a
// line with both sides each side's counter account the other side's account. Every expected amount
// was worked out by hand from tests/support/Goldco.cpp.
#include <QStringList>

#include "CounterFixture.h"
#include "tests/support/Goldco.h"

namespace {

// A side of an added line: account ID, department ID, taxed and untaxed amount, counter account
// (-1: several, 諸口).
struct Side {
    int account = 0, department = 0, included = 0, excluded = 0, counter = 0;
};
struct Line {
    Side debit, credit;
    int deleted = 2;
};

constexpr int 現金 = 1, 普通預金 = 4, 売掛金 = 8, 売上高 = 67, 雑収入 = 106;

class GoldcoCounterTest : public CounterTest {
public:
    void SetUp() override {
        CounterTest::SetUp();
        company.execute(u"UPDATE T_仕訳伝票明細 SET グループ順番 = 1"_qs);
        company.execute(
            u"UPDATE T_仕訳伝票明細 SET 借方の相手主科目ID = 貸方主科目ID, 貸方の相手主科目ID = 借方主科目ID "
            u"WHERE 借方主科目ID <> 0 AND 貸方主科目ID <> 0"_qs);
        company.makeCurrent();
        ASSERT_EQ(sfSetUDT(), QString());
        screen.主科目_ = {order(u"現金"_qs)};
    }
    // Adds a live slip of one group on the date.
    void addSlip(int id, const QString& date, const std::vector<Line>& lines, int deleted = 2) {
        company.execute(
            QStringLiteral("INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES "
                           "(%1, 3, 3, #%2#, %3)")
                .arg(id)
                .arg(date)
                .arg(deleted));
        int n = 0;
        for (const Line& l : lines) {
            QStringList names = {u"ID"_qs, u"順番"_qs, u"グループ順番"_qs, u"日付"_qs, u"削除"_qs};
            QStringList values = {QString::number(id), QString::number(++n), u"1"_qs,
                                  QStringLiteral("#%1#").arg(date), QString::number(l.deleted)};
            for (const auto& [prefix, s] :
                 {std::pair{u"借方"_qs, l.debit}, std::pair{u"貸方"_qs, l.credit}}) {
                if (s.account == 0) continue;
                names << prefix + u"主科目ID"_qs << prefix + u"部門ID"_qs << prefix + u"税込金額"_qs
                      << prefix + u"税抜金額"_qs << prefix + u"の相手主科目ID"_qs;
                values << QString::number(s.account) << QString::number(s.department)
                       << QString::number(s.included) << QString::number(s.excluded)
                       << QString::number(s.counter);
            }
            company.execute(QStringLiteral("INSERT INTO T_仕訳伝票明細 (%1) VALUES (%2)")
                                .arg(names.join(u", "_qs), values.join(u", "_qs)));
        }
    }
    Goldco company;
};

using Rows = std::map<CounterTest::Key, Amounts>;

TEST_F(GoldcoCounterTest, WhereTextExactly) {
    screen.主科目_ = {order(u"現金"_qs), 10000 * 3 + order(u"売上高"_qs)};
    screen.集計対象_ = 2;
    screen.部門_ = {3, 4};
    bool departments = false;
    ASSERT_EQ(engine.sf条件文作成_相手(departments), QString());
    EXPECT_TRUE(departments);
    EXPECT_EQ(engine.Where句,
              QStringLiteral(" ( T_部門.順番 = 3 Or T_部門.順番 = 4) and  ( T_主科目.主科目の順番= %1 Or "
                             "T_主科目.主科目の順番= %2) and (T_仕訳伝票明細.日付 Between #2024/04/01# and "
                             "#2025/03/31#)")
                  .arg(order(u"現金"_qs))
                  .arg(order(u"売上高"_qs)));
    EXPECT_EQ(engine.col部門,
              (std::vector<std::pair<QString, int32_t>>{{u"3 東店"_qs, 3}, {u"4 西店"_qs, 4}}));

    // 全社: no department part, no department list.
    screen.集計対象_ = 1;
    ASSERT_EQ(engine.sf条件文作成_相手(departments), QString());
    EXPECT_FALSE(departments);
    EXPECT_TRUE(engine.Where句.startsWith(u" ( T_主科目.主科目の順番= "_qs)) << qPrintable(engine.Where句);
    EXPECT_TRUE(engine.col部門.empty());
}

TEST_F(GoldcoCounterTest, Refusals) {
    ASSERT_EQ(run(), QString());
    const Rows before = table();
    ASSERT_FALSE(before.empty());
    struct Case {
        const char* name;
        int16_t target;
        std::optional<std::vector<int32_t>> ids;
        std::vector<int32_t> accounts;
        QString starts;
    } cases[] = {
        {"no main account", 1, std::nullopt, {}, u"主科目が選択されていません | "_qs},
        // The group folder 店舗 itself (ID 4) stands for no department.
        {"group without departments",
         3,
         std::vector<int32_t>{Goldco::k店舗},
         {1},
         u"条件設定に不備があります | "_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.集計対象_ = c.target;
        screen.部門IDリスト_ = c.ids;
        screen.主科目_ = c.accounts;
        const QString r = run();
        EXPECT_TRUE(r.startsWith(c.starts)) << qPrintable(r);
        EXPECT_TRUE(r.contains(u"sf相手科目データ作成\t-1\tsf条件文作成_相手 Err"_qs)) << qPrintable(r);
        EXPECT_EQ(table(), before) << "the last run's rows stay";
    }
}

TEST_F(GoldcoCounterTest, CashForTheYearCompanyWide) {
    ASSERT_EQ(run(), QString());
    // The 諸口 slip of August: its one credit line of 現金 (44,000, no tax) is shared between the two
    // debit accounts as 33,000 : 11,000 (their tax-included amounts), 税込 and 税抜 alike: the columns
    // add up to 現金's own credits and no 諸口 row is left.
    EXPECT_EQ(table(), (Rows{{{u"売上高"_qs, 0}, {88000, 88000, 0, 0}},
                             {{u"雑収入"_qs, 0}, {6000, 6000, 0, 0}},
                             {{u"仕入高"_qs, 0}, {0, 0, 33000, 33000}},
                             {{u"消耗品費"_qs, 0}, {0, 0, 38500, 38500}}}));
    EXPECT_TRUE(engine.Arry諸口伝票ID.empty());
    EXPECT_FALSE(engine.部門あり);
    EXPECT_EQ(screen.max, 3);
    EXPECT_EQ(screen.steps, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(GoldcoCounterTest, CashPerDepartment) {
    screen.集計対象_ = 2;  // no department selected: every department in its own rows
    ASSERT_EQ(run(), QString());
    // The side of September without department (雑収入 5,000) is counted company-wide only; the 諸口
    // amount of 東店 moves to rows of 東店.
    EXPECT_EQ(table(), (Rows{{{u"売上高"_qs, 4}, {88000, 88000, 0, 0}},
                             {{u"雑収入"_qs, 4}, {1000, 1000, 0, 0}},
                             {{u"消耗品費"_qs, 1}, {0, 0, 22000, 22000}},
                             {{u"仕入高"_qs, 3}, {0, 0, 33000, 33000}},
                             {{u"消耗品費"_qs, 3}, {0, 0, 11000, 11000}},
                             {{u"消耗品費"_qs, 4}, {0, 0, 5500, 5500}}}));
    EXPECT_TRUE(engine.部門あり);
    EXPECT_TRUE(engine.col部門.empty());
    {
        jet::Query q = gLocalConnection->database().query(
            u"SELECT 部門名 FROM T_相手科目集計 WHERE 主科目名 = '仕入高'"_qs);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(vb::CStr(q.value(0)), u"東店"_qs) << "an attributed row carries its department";
    }

    // The group 店舗 from the tree: 東店 and 西店 only.
    screen.集計対象_ = 3;
    screen.部門IDリスト_ = std::vector<int32_t>{Goldco::k東店, Goldco::k西店};
    ASSERT_EQ(run(), QString());
    EXPECT_EQ(table().size(), 5u) << qPrintable(engine.Where句);
    EXPECT_FALSE(table().contains({u"消耗品費"_qs, 1}));
    EXPECT_EQ(engine.col部門,
              (std::vector<std::pair<QString, int32_t>>{{u"3 東店"_qs, 3}, {u"4 西店"_qs, 4}}));
}

TEST_F(GoldcoCounterTest, SalesForTheYearAndAQuarter) {
    screen.主科目_ = {order(u"売上高"_qs)};
    ASSERT_EQ(run(), QString());
    // The deleted slip (999,000) and the deleted line (77,000) count nowhere.
    EXPECT_EQ(table(),
              (Rows{{{u"現金"_qs, 0}, {0, 0, 88000, 80000}}, {{u"売掛金"_qs, 0}, {0, 0, 330000, 300000}}}));
    screen.to = QDate(2024, 6, 30);
    ASSERT_EQ(run(), QString());
    EXPECT_EQ(table(),
              (Rows{{{u"現金"_qs, 0}, {0, 0, 55000, 50000}}, {{u"売掛金"_qs, 0}, {0, 0, 220000, 200000}}}));
    screen.集計対象_ = 2;
    ASSERT_EQ(run(), QString());
    EXPECT_EQ(table(),
              (Rows{{{u"現金"_qs, 4}, {0, 0, 55000, 50000}}, {{u"売掛金"_qs, 3}, {0, 0, 220000, 200000}}}));
}

TEST_F(GoldcoCounterTest, FirstAndLastDayCounted) {
    struct Case {
        QDate from, to;
        double sales;
    } cases[] = {{QDate(2024, 6, 20), QDate(2024, 10, 20), 88000},
                 {QDate(2024, 6, 21), QDate(2024, 10, 19), 0}};
    for (const Case& c : cases) {
        screen.from = c.from, screen.to = c.to;
        ASSERT_EQ(run(), QString());
        const Rows rows = table();
        const auto it = rows.find({u"売上高"_qs, 0});
        EXPECT_EQ(it == rows.end() ? 0 : it->second.借方税込, c.sales) << qPrintable(c.from.toString());
    }
}

TEST_F(GoldcoCounterTest, CompoundGroups) {
    // 300/700: one debit line of 現金 against two credit lines.
    addSlip(100, u"2024/05/01"_qs,
            {{{現金, 1, 1000, 1000, -1}, {}},
             {{}, {売上高, 1, 300, 300, 現金}},
             {{}, {雑収入, 1, 700, 700, 現金}}});
    // 2 × 2: nothing can move.
    addSlip(101, u"2024/05/02"_qs,
            {{{現金, 1, 400, 400, -1}, {}},
             {{普通預金, 1, 600, 600, -1}, {}},
             {{}, {売上高, 1, 500, 500, -1}},
             {{}, {雑収入, 1, 500, 500, -1}}});
    // A second debit line that is deleted does not count: the group moves.
    addSlip(102, u"2024/05/03"_qs,
            {{{現金, 1, 200, 200, -1}, {}},
             {{普通預金, 1, 900, 900, -1}, {}, 1},
             {{}, {売上高, 1, 150, 150, 現金}},
             {{}, {雑収入, 1, 50, 50, 現金}}});
    ASSERT_EQ(run(), QString());
    const Rows rows = table();
    EXPECT_EQ(rows.at({u"売上高"_qs, 0}), (Amounts{88000 + 300 + 150, 88000 + 300 + 150, 0, 0}));
    EXPECT_EQ(rows.at({u"雑収入"_qs, 0}), (Amounts{6000 + 700 + 50, 6000 + 700 + 50, 0, 0}));
    // The 2 × 2 group stays; August's slip leaves nothing on the credit side.
    EXPECT_EQ(rows.at({u"諸口"_qs, 0}), (Amounts{400, 400, 0, 0}));
    EXPECT_EQ(engine.Arry諸口伝票ID, std::vector<int32_t>{101});
    jet::Query q = gLocalConnection->database().query(
        u"SELECT 主科目の順番 FROM T_相手科目集計 WHERE 主科目名 = '諸口'"_qs);
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull()) << "the 諸口 row has no account order";
}

TEST_F(GoldcoCounterTest, UnbalancedGroupSharesTheCompoundLinesOwnAmount) {
    // An unbalanced group: 1,500 on the credit side against the 諸口 line of 1,000, which is shared
    // 800 : 700: 533 (1,000 × 800 / 1,500 = 533.3) and the rest, 467.
    addSlip(100, u"2024/05/01"_qs,
            {{{現金, 1, 1000, 1000, -1}, {}},
             {{}, {売上高, 1, 800, 800, 現金}},
             {{}, {雑収入, 1, 700, 700, 現金}}});
    // A 2 × 2 group on the credit side keeps the 諸口 row.
    addSlip(101, u"2024/05/02"_qs,
            {{{}, {現金, 1, 400, 400, -1}},
             {{}, {普通預金, 1, 600, 600, -1}},
             {{売上高, 1, 500, 500, -1}, {}},
             {{雑収入, 1, 500, 500, -1}, {}}});
    ASSERT_EQ(run(), QString());
    const Rows rows = table();
    EXPECT_EQ(rows.at({u"諸口"_qs, 0}), (Amounts{0, 0, 400, 400}));
    EXPECT_EQ(rows.at({u"売上高"_qs, 0}), (Amounts{88000 + 533, 88000 + 533, 0, 0}));
    EXPECT_EQ(rows.at({u"雑収入"_qs, 0}), (Amounts{6000 + 467, 6000 + 467, 0, 0}));
    EXPECT_EQ(engine.Arry諸口伝票ID, std::vector<int32_t>{101});
}

// A compound sale, 現金 50,000 + 売掛金 60,000 against 売上高 110,000 (100,000 net): 売上高's own
// 110,000 / 100,000 is shared 50 : 60, net 100,000 × 50 / 110 = 45,454.5 → 45,455 and the rest 54,545.
TEST_F(GoldcoCounterTest, CompoundSaleKeepsTheSalesOwnNetAmount) {
    addSlip(100, u"2024/05/01"_qs,
            {{{現金, 1, 50000, 50000, 売上高}, {}},
             {{売掛金, 1, 60000, 60000, 売上高}, {}},
             {{}, {売上高, 1, 110000, 100000, -1}}});
    screen.主科目_ = {order(u"売上高"_qs)};
    screen.from = screen.to = QDate(2024, 5, 1);
    ASSERT_EQ(run(), QString());
    EXPECT_EQ(table(),
              (Rows{{{u"現金"_qs, 0}, {0, 0, 50000, 45455}}, {{u"売掛金"_qs, 0}, {0, 0, 60000, 54545}}}));
    EXPECT_TRUE(engine.Arry諸口伝票ID.empty());
}

// A group whose other side adds up to 0 gives no proportion: it stays on 諸口, listed.
TEST_F(GoldcoCounterTest, CompoundGroupWithoutProportionStays) {
    addSlip(100, u"2024/05/01"_qs,
            {{{}, {現金, 1, 100, 100, -1}},
             {{売上高, 1, 500, 500, 現金}, {}},
             {{雑収入, 1, -500, -500, 現金}, {}}});
    screen.from = screen.to = QDate(2024, 5, 1);
    ASSERT_EQ(run(), QString());
    EXPECT_EQ(table(), (Rows{{{u"諸口"_qs, 0}, {0, 0, 100, 100}}}));
    EXPECT_EQ(engine.Arry諸口伝票ID, std::vector<int32_t>{100});
}

TEST_F(GoldcoCounterTest, SlipWithTwoCompoundGroupsStaysListed) {
    // Group 1 moves, group 2 (2 × 2) does not: the slip is listed once per group.
    addSlip(100, u"2024/05/01"_qs,
            {{{現金, 1, 1000, 1000, -1}, {}},
             {{}, {売上高, 1, 300, 300, 現金}},
             {{}, {雑収入, 1, 700, 700, 現金}}});
    company.execute(
        u"INSERT INTO T_仕訳伝票明細 (ID, 順番, グループ順番, 日付, 削除, 借方主科目ID, 借方部門ID, "
        u"借方税込金額, 借方税抜金額, 借方の相手主科目ID) VALUES (100, 4, 2, #2024/05/01#, 2, 1, 1, 50, "
        u"50, -1), (100, 5, 2, #2024/05/01#, 2, 4, 1, 50, 50, -1)"_qs);
    ASSERT_EQ(run(), QString());
    EXPECT_EQ(engine.Arry諸口伝票ID, (std::vector<int32_t>{100, 100}));
}

TEST_F(GoldcoCounterTest, DepartmentModeKeysByTheCompoundLinesDepartment) {
    // The 諸口 line in 東店 (ID 2), its credit lines in 西店 and 本社: the amounts move to rows of 東店.
    addSlip(100, u"2024/05/01"_qs,
            {{{現金, 2, 1000, 1000, -1}, {}},
             {{}, {売上高, 3, 300, 300, 現金}},
             {{}, {雑収入, 1, 700, 700, 現金}}});
    // Two 諸口 debit lines in two departments: which share of the credit side is whose is unknown.
    addSlip(101, u"2024/05/02"_qs,
            {{{現金, 1, 400, 400, -1}, {}},
             {{現金, 3, 600, 600, -1}, {}},
             {{}, {売上高, 1, 500, 500, 現金}},
             {{}, {雑収入, 1, 500, 500, 現金}}});
    screen.集計対象_ = 2;
    ASSERT_EQ(run(), QString());
    const Rows rows = table();
    EXPECT_EQ(rows.at({u"売上高"_qs, 3}), (Amounts{300, 300, 0, 0}));
    EXPECT_EQ(rows.at({u"雑収入"_qs, 3}), (Amounts{700, 700, 0, 0}));
    EXPECT_FALSE(rows.contains({u"諸口"_qs, 3})) << "August's 現金 line is shared out whole";
    EXPECT_EQ(rows.at({u"諸口"_qs, 1}), (Amounts{400, 400, 0, 0}));
    EXPECT_EQ(rows.at({u"諸口"_qs, 4}), (Amounts{600, 600, 0, 0}));
    EXPECT_EQ(engine.Arry諸口伝票ID, (std::vector<int32_t>{101, 101}));
}

TEST_F(GoldcoCounterTest, NothingPosted) {
    screen.from = QDate(2024, 4, 2), screen.to = QDate(2024, 4, 3);
    ASSERT_EQ(run(), QString());
    EXPECT_TRUE(table().empty());
    EXPECT_TRUE(engine.Arry諸口伝票ID.empty());
}

}  // namespace
