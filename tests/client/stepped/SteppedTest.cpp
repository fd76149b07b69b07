// The month-stepped trial balance: the period table, the work table of the golden company against
// the trial balance of each period, the tidy, a cancel and failures.
#include <QStringList>
#include <map>

#include "client/engine/stepped/C試算表推移データ.h"
#include "client/engine/trialbalance/試算表Globals.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/jet/Catalog.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Error.h"
#include "tests/client/trialbalance/TrialBalanceFixture.h"
#include "tests/support/Goldco.h"

namespace {

// The inquiry screen as the run sees it: its record is the year (optionally a department range),
// its choices are fields, and it can cancel at the start of the engine run of one period.
class Screen : public I試算表推移Host, public I試算表Host {
public:
    bool sf条件チェック() override {
        ++checks;
        if (!conditionsOk) return false;
        検索条件DataType r = TrialBalanceTest::record(8, QDate(2024, 4, 1), QDate(2025, 3, 31));
        r.部門From = 部門From;
        r.部門To = 部門To;
        udt試算表条件 = r;
        return true;
    }
    int16_t 仕訳期間を選択する() const override { return journal; }
    int16_t 金額が０の科目も表示() const override { return zeros; }
    int16_t 選択() const override { return 1; }
    int16_t 推移表() const override { return kind; }
    void setLabel推移(const QString& caption) override { labels << caption; }
    void openProgress() override { ++opened; }
    void setProgress(const QString& text, float) override { progress << text; }
    void closeProgress() override { ++closed; }
    int16_t レート変換する() const override { return 2; }
    bool 集計中断() const override {
        if (cancelAtCheck != 0 && checks == cancelAtCheck) g集計中断 = -1;
        return g集計中断 != 0;
    }

    int16_t journal = 2, zeros = 1, kind = 1;
    vb::Variant 部門From = vb::Variant::null(), 部門To = vb::Variant::null();
    bool conditionsOk = true;
    int checks = 0, cancelAtCheck = 0, opened = 0, closed = 0;
    QStringList labels, progress;
};

// A row of the work table by (Type, department, account, sub-account).
using RowKey = std::tuple<int, int, int, int>;

class SteppedTest : public TrialBalanceTest {
public:
    void SetUp() override {
        TrialBalanceTest::SetUp();
        company.makeCurrent();
        ASSERT_EQ(sfSetUDT(), QString());
        g集計中断 = 0;
        engine = std::make_unique<CB伝票検索>();
        engine->setTrialBalanceHost(&screen);
        stepped = std::make_unique<C試算表推移データ>(screen, *engine);
    }

    // The cells of one column of the work table (or of 当月残高 / 残高 of T_試算表), spacer rows left out.
    std::map<RowKey, vb::Variant> column(const QString& table, const QString& name) {
        std::map<RowKey, vb::Variant> found;
        jet::Query q = gLocalConnection->database().query(
            QStringLiteral("SELECT Type, 部門の順番, 主科目の順番, 副科目のコード, [%1], 貸借区分 FROM %2;")
                .arg(name, table));
        const auto num = [&](int c) { return q.value(c).isNull() ? 0 : vb::CLng(q.value(c)); };
        while (q.next()) {
            if (!q.value(5).isNull() && vb::CStr(q.value(5)) == u"空白") continue;
            found[{num(0), num(1), num(2), num(3)}] = q.value(4);
        }
        return found;
    }
    QStringList columnNames() {
        QStringList names;
        for (const jet::ColumnDef& c :
             jet::Catalog(gLocalConnection->database()).table(C試算表推移データ::kTable).columns)
            names << c.name;
        return names;
    }
    // Runs the trial balance (kind 4, or 8 with the period's journal types) of one period.
    void runPeriod(int i, const vb::Variant& 部門From = vb::Variant::null()) {
        const 試算表推移期間& p = stepped->period(i);
        // 中間 and 決算 take the entries dated on the last day only.
        const bool lastDay = p.type == 4 || p.type == 7;
        auto r = record(8, lastDay ? p.to : p.from, p.to);
        r.仕訳タイプ = r.仕訳タイプTo = p.type;
        r.部門From = r.部門To = 部門From;
        ASSERT_EQ(run(r, 1, &screen), QString()) << i;
    }

    Goldco company;
    Screen screen;
    std::unique_ptr<CB伝票検索> engine;
    std::unique_ptr<C試算表推移データ> stepped;
};

struct LayoutCase {
    int16_t layout;
    bool interim;
    QDate start;
    std::vector<std::tuple<int, QString, int, QDate, QDate>> entries;  // index, label, type, from, to
    int used;
};

TEST_F(SteppedTest, PeriodTables) {
    const QDate a(2019, 4, 1);
    const std::vector<LayoutCase> cases{
        {0,
         false,
         a,
         {{0, u"2019年04月"_qs, 0, a, QDate(2019, 4, 30)},
          {8, u"2019年12月"_qs, 0, QDate(2019, 12, 1), QDate(2019, 12, 31)},
          {11, u"2020年03月"_qs, 0, QDate(2020, 3, 1), QDate(2020, 3, 31)}},
         12},
        {2,
         false,
         a,
         {{0, u"2019年04月期首"_qs, 1, a, QDate(2019, 4, 30)},
          {1, u"2019年04月期中"_qs, 2, a, QDate(2019, 4, 30)},
          {3, u"2019年06月期中"_qs, 2, QDate(2019, 6, 1), QDate(2019, 6, 30)},
          {4, u"2019年07月期中"_qs, 3, QDate(2019, 7, 1), QDate(2019, 7, 31)},
          {7, u"2019年10月期中"_qs, 5, QDate(2019, 10, 1), QDate(2019, 10, 31)},
          {10, u"2020年01月期中"_qs, 6, QDate(2020, 1, 1), QDate(2020, 1, 31)},
          {12, u"2020年03月期中"_qs, 6, QDate(2020, 3, 1), QDate(2020, 3, 31)},
          {13, u"2020年03月決算"_qs, 7, QDate(2020, 3, 1), QDate(2020, 3, 31)}},
         14},
        {2,
         true,
         a,
         {{6, u"2019年09月期中"_qs, 3, QDate(2019, 9, 1), QDate(2019, 9, 30)},
          {7, u"2019年09月中間"_qs, 4, QDate(2019, 9, 1), QDate(2019, 9, 30)},
          {8, u"2019年10月期中"_qs, 5, QDate(2019, 10, 1), QDate(2019, 10, 31)},
          {14, u"2020年03月決算"_qs, 7, QDate(2020, 3, 1), QDate(2020, 3, 31)}},
         15},
        // A year starting mid-month keeps whole periods.
        {0,
         false,
         QDate(2019, 4, 16),
         {{0, u"2019年04月"_qs, 0, QDate(2019, 4, 16), QDate(2019, 5, 15)},
          {11, u"2020年03月"_qs, 0, QDate(2020, 3, 16), QDate(2020, 4, 15)}},
         12},
    };
    for (const LayoutCase& c : cases) {
        g会社.会計期間開始日 = vb::Variant::date(c.start);
        g会社.中間決算 = c.interim ? 1 : 2;
        ASSERT_EQ(stepped->sf推移データ作成Sub_月の推移(c.layout), QString());
        for (const auto& [i, label, type, from, to] : c.entries) {
            const 試算表推移期間& p = stepped->period(i);
            EXPECT_EQ(p.label, label) << i;
            EXPECT_EQ(p.type, type) << label.toStdString();
            EXPECT_EQ(p.from, from) << label.toStdString();
            EXPECT_EQ(p.to, to) << label.toStdString();
        }
        const vb::Variant table = stepped->月の推移();
        int used = 0;
        while (used < C試算表推移データ::kEntries && !table(used, 0).isEmpty()) ++used;
        EXPECT_EQ(used, c.used);
        for (int i = used; i < C試算表推移データ::kEntries; ++i) EXPECT_TRUE(table(i, 3).isEmpty()) << i;
    }
}

// Each period column holds that period's 当月残高 (発生) or 残高 of the trial balance, row for row,
// for the whole company and for a department range.
TEST_F(SteppedTest, GoldcoCellByCell) {
    for (const int16_t kind : {1, 2})
        for (const vb::Variant& department : {vb::Variant::null(), vb::Variant(1)}) {
            SCOPED_TRACE(::testing::Message() << "kind " << kind << " department " << !department.isNull());
            screen.kind = kind;
            screen.部門From = screen.部門To = department;
            screen.journal = 1;
            ASSERT_EQ(stepped->sf推移データ作成(), QString());
            EXPECT_EQ(screen.opened, screen.closed);
            for (const int i : {0, 1, 6, 12, 13}) {
                const QString label = stepped->period(i).label;
                const auto cells = column(C試算表推移データ::kTable, label);
                runPeriod(i, department);
                const auto expected = column(u"T_試算表"_qs, kind == 1 ? u"当月残高"_qs : u"残高"_qs);
                ASSERT_FALSE(expected.empty());
                for (const auto& [key, value] : expected) {
                    const auto it = cells.find(key);
                    ASSERT_NE(it, cells.end()) << label.toStdString() << " " << std::get<2>(key);
                    const double want = value.isNull() ? 0 : vb::CDbl(value);
                    EXPECT_EQ(it->second.isNull() ? 0 : vb::CDbl(it->second), want)
                        << label.toStdString() << " account " << std::get<2>(key) << " dept "
                        << std::get<1>(key);
                }
            }
        }
}

// An account's twelve monthly movements add up to its movement of the year.
TEST_F(SteppedTest, MonthlyMovementsSumToTheYear) {
    screen.journal = 2;
    ASSERT_EQ(stepped->sf推移データ作成(), QString());
    std::map<RowKey, double> sums;
    for (int i = 0; i < 12; ++i)
        for (const auto& [key, v] : column(C試算表推移データ::kTable, stepped->period(i).label))
            sums[key] += v.isNull() ? 0 : vb::CDbl(v);
    ASSERT_EQ(run(record(4, QDate(2024, 4, 1), QDate(2025, 3, 31))), QString());
    int compared = 0;
    for (const auto& [key, v] : column(u"T_試算表"_qs, u"当月残高"_qs)) {
        if (std::get<2>(key) >= 10000) continue;
        ASSERT_TRUE(sums.count(key)) << std::get<2>(key);
        EXPECT_DOUBLE_EQ(sums[key], v.isNull() ? 0 : vb::CDbl(v)) << "account " << std::get<2>(key);
        ++compared;
    }
    EXPECT_GT(compared, 10);
}

TEST_F(SteppedTest, TidyAndLabels) {
    screen.journal = 2;
    screen.zeros = 2;
    ASSERT_EQ(stepped->sf推移データ作成(), QString());
    const QStringList columns = columnNames();
    EXPECT_EQ(columns.size(), 21 + 12);
    EXPECT_EQ(columns.at(21), u"2024年04月"_qs);
    EXPECT_EQ(screen.labels.first(), u"0"_qs);
    EXPECT_EQ(screen.labels.mid(screen.labels.size() - 3), (QStringList{u"16"_qs, u"17"_qs, QString()}));
    EXPECT_EQ(screen.progress.mid(0, 3), (QStringList{u"0%"_qs, u"0%"_qs, u"7%"_qs}));
    EXPECT_EQ(screen.progress.last(), u"100%"_qs);
    EXPECT_EQ(screen.checks, 12) << "entries 12 to 14 run nothing";
    EXPECT_GT(count(u"貸借区分 = '空白'"_qs, C試算表推移データ::kTable), 0);
    EXPECT_EQ(count(u"貸借区分 = '空白' AND ([2024年04月] <> 0 OR [2025年03月] <> 0)"_qs,
                    C試算表推移データ::kTable),
              0);
    EXPECT_EQ(count(u"貸借区分 IS NOT NULL AND 貸借区分 <> '空白'"_qs, C試算表推移データ::kTable), 0);
    QString allZero;
    for (int i = 0; i < 12; ++i) allZero += u" AND ["_qs + stepped->period(i).label + u"] = 0"_qs;
    EXPECT_EQ(count(u"主科目の順番 < 10000"_qs + allZero, C試算表推移データ::kTable), 0);

    // A row with an empty cell and the total rows stay; an account row of zeros goes.
    jet::Database& db = gLocalConnection->database();
    QString zeros;
    for (int i = 0; i < 12; ++i) zeros += u", 0"_qs;
    QString names;
    for (int i = 0; i < 12; ++i) names += u", ["_qs + stepped->period(i).label + u"]"_qs;
    db.execute(u"INSERT INTO T_推移表of試算表 (主科目の順番"_qs + names + u") VALUES (998"_qs + zeros +
               u")"_qs);
    db.execute(u"INSERT INTO T_推移表of試算表 (主科目の順番"_qs + names + u") VALUES (10050"_qs + zeros +
               u")"_qs);
    db.execute(u"INSERT INTO T_推移表of試算表 (主科目の順番"_qs + names + u") VALUES (999"_qs + zeros +
               u")"_qs);
    db.execute(u"UPDATE T_推移表of試算表 SET [2024年05月] = Null WHERE 主科目の順番 = 999"_qs);
    ASSERT_EQ(stepped->sf推移データ作成Sub_データ整頓(), QString());
    EXPECT_EQ(count(u"主科目の順番 = 998"_qs, C試算表推移データ::kTable), 0);
    EXPECT_EQ(count(u"主科目の順番 = 999"_qs, C試算表推移データ::kTable), 1);
    EXPECT_EQ(count(u"主科目の順番 = 10050"_qs, C試算表推移データ::kTable), 1);
}

// The template's defaults, zero-length flags and indexes, and Currency period columns.
TEST_F(SteppedTest, TableFromTheTemplate) {
    ASSERT_EQ(stepped->sf推移データ作成Sub_月の推移(2), QString());
    ASSERT_EQ(stepped->sf推移データ作成Sub_推移表テーブル作成(), QString());
    const jet::TableDef def = jet::Catalog(gLocalConnection->database()).table(C試算表推移データ::kTable);
    ASSERT_EQ(def.columns.size(), 21 + 14);
    EXPECT_EQ(def.column(u"Type"_qs)->defaultValue, u"2"_qs);
    EXPECT_EQ(def.column(u"前月残高"_qs)->defaultValue, u"0"_qs);
    EXPECT_EQ(def.column(u"主科目の順番"_qs)->type.base(), jet::JetType::Base::Long);
    EXPECT_EQ(def.column(u"2024年04月期首"_qs)->type.base(), jet::JetType::Base::Currency);
    EXPECT_FALSE(def.column(u"2025年03月決算"_qs)->required);
    EXPECT_NE(def.index(u"主科目の順番"_qs), nullptr);
    EXPECT_NE(def.index(u"主副コード"_qs), nullptr);
    EXPECT_NE(def.index(u"部門の順番"_qs), nullptr);
}

// A run with the periods of the table there empties it and fills it again; other periods make it
// anew with their own columns.
TEST_F(SteppedTest, ARunRemakesOrEmptiesTheTable) {
    screen.journal = 2;
    ASSERT_EQ(stepped->sf推移データ作成(), QString());
    const int rows = count(u"1 = 1"_qs, C試算表推移データ::kTable);
    ASSERT_GT(rows, 0);
    ASSERT_EQ(stepped->sf推移データ作成(), QString());
    EXPECT_EQ(count(u"1 = 1"_qs, C試算表推移データ::kTable), rows);
    EXPECT_EQ(columnNames().size(), 21 + 12);
    screen.journal = 1;
    ASSERT_EQ(stepped->sf推移データ作成(), QString());
    EXPECT_EQ(columnNames().size(), 21 + 14);
    EXPECT_TRUE(columnNames().contains(u"2024年04月期首"_qs));
    screen.journal = 2;
    ASSERT_EQ(stepped->sf推移データ作成(), QString());
    EXPECT_EQ(columnNames().size(), 21 + 12);
    EXPECT_EQ(count(u"1 = 1"_qs, C試算表推移データ::kTable), rows);
}

// The operator cancels while period 4 runs: every period column is there, 0 to 3 filled, the rest
// empty, nothing tidied, and the run answers "".
TEST_F(SteppedTest, CancelWhilePeriodFourRuns) {
    screen.journal = 2;
    screen.cancelAtCheck = 5;
    EXPECT_EQ(stepped->sf推移データ作成(), QString());
    EXPECT_EQ(g集計中断, -1);
    EXPECT_EQ(screen.opened, 1);
    EXPECT_EQ(screen.closed, 1);
    EXPECT_EQ(columnNames().size(), 21 + 12);
    for (int i = 0; i < 12; ++i) {
        const QString c = u"["_qs + stepped->period(i).label + u"]"_qs;
        EXPECT_EQ(count(c + u" IS NOT NULL"_qs, C試算表推移データ::kTable) > 0, i < 4) << i;
    }
    EXPECT_GT(count(u"貸借区分 IS NOT NULL AND 貸借区分 <> '空白'"_qs, C試算表推移データ::kTable), 0);
}

// A failing engine on period 0 leaves the previous table and its text comes back unchanged; a
// failure of the conditions is its own text; "RecordSet is Empty" and "Cancel" stop the run.
class FailingEngine : public CB伝票検索 {
protected:
    QString sf試算表_2試算表テーブルの用意() override {
        return ++runs < failAt ? CB伝票検索::sf試算表_2試算表テーブルの用意() : answer;
    }

public:
    QString answer = u"T"_qs;
    int failAt = 1, runs = 0;  // the run of a period (from 1) that fails first
};

// Key columns the result leaves Null count as 0: such a row is added once, by the first copy, and
// every copy fills its column.
TEST_F(SteppedTest, NullKeysCountAsZero) {
    screen.journal = 2;
    ASSERT_EQ(stepped->sf推移データ作成Sub_月の推移(0), QString());
    runPeriod(0);
    jet::Database& db = gLocalConnection->database();
    db.execute(
        u"UPDATE T_試算表 SET 部門の順番 = Null, 副科目のコード = Null WHERE Nz(貸借区分,'') <> '空白' AND "
        "主科目の順番 < 10000 AND Nz(副科目のコード,0) = 0;"_qs);
    const QString nulled = u"部門の順番 Is Null AND 副科目のコード Is Null AND Nz(貸借区分,'') <> '空白'"_qs;
    db.execute(u"UPDATE T_試算表 SET 当月残高 = 主科目の順番 * 3 WHERE "_qs + nulled + u";"_qs);
    const int expected = count(nulled), rows = count(u"1 = 1"_qs);
    ASSERT_GT(expected, 0);
    for (const int i : {0, 1}) ASSERT_EQ(stepped->sf推移データ作成Sub_データコピー(i), QString()) << i;
    // The copies gather their periods; the tidy writes them into their columns.
    ASSERT_EQ(stepped->sf推移データ作成Sub_データ整頓(), QString());
    EXPECT_EQ(count(u"1 = 1"_qs, C試算表推移データ::kTable), rows) << "no row added twice";
    const QString filled =
        u"Nz(貸借区分,'') <> '空白' AND 部門の順番 = 0 AND 副科目のコード = 0 AND [%1] = 主科目の順番 * 3 "
        "AND [%2] = 主科目の順番 * 3"_qs.arg(stepped->period(0).label, stepped->period(1).label);
    EXPECT_EQ(count(filled, C試算表推移データ::kTable), expected);
}

// A period copied again keeps what its last copy found, a Null amount included.
TEST_F(SteppedTest, APeriodCopiedAgainKeepsItsLastCopy) {
    screen.journal = 2;
    ASSERT_EQ(stepped->sf推移データ作成Sub_月の推移(0), QString());
    runPeriod(0);
    const auto first = column(u"T_試算表"_qs, u"当月残高"_qs);
    for (const int i : {0, 1}) ASSERT_EQ(stepped->sf推移データ作成Sub_データコピー(i), QString()) << i;
    ASSERT_EQ(stepped->sf推移データ作成Sub_データ整頓(), QString());
    jet::Database& db = gLocalConnection->database();
    db.execute(u"UPDATE T_試算表 SET 当月残高 = Null WHERE 主科目の順番 < 10000;"_qs);
    db.execute(u"UPDATE T_試算表 SET 当月残高 = 5 WHERE 主科目の順番 >= 10000;"_qs);
    ASSERT_EQ(stepped->sf推移データ作成Sub_データコピー(1), QString());
    ASSERT_EQ(stepped->sf推移データ作成Sub_データ整頓(), QString());

    EXPECT_EQ(column(C試算表推移データ::kTable, stepped->period(0).label), first);
    const QString second = u"["_qs + stepped->period(1).label + u"]"_qs;
    const QString rows = u"Nz(貸借区分,'') <> '空白' AND 主科目の順番 "_qs;
    ASSERT_GT(count(rows + u"< 10000"_qs, C試算表推移データ::kTable), 0);
    EXPECT_EQ(count(rows + u"< 10000 AND "_qs + second + u" IS NOT NULL"_qs, C試算表推移データ::kTable), 0);
    ASSERT_GT(count(rows + u">= 10000"_qs, C試算表推移データ::kTable), 0);
    EXPECT_EQ(count(rows + u">= 10000 AND Nz("_qs + second + u", 0) <> 5"_qs, C試算表推移データ::kTable), 0);
}

// The engine fails at period 2: its text comes back, periods 0 and 1 are in their columns, the rest
// empty, nothing tidied.
TEST_F(SteppedTest, AFailureAfterTwoPeriodsLeavesThemInTheirColumns) {
    screen.journal = 2;
    FailingEngine failing;
    failing.failAt = 3;
    failing.setTrialBalanceHost(&screen);
    C試算表推移データ other{screen, failing};
    EXPECT_TRUE(other.sf推移データ作成().startsWith(u"T"_qs));
    EXPECT_EQ(failing.runs, 3);
    EXPECT_EQ(columnNames().size(), 21 + 12);
    for (int i = 0; i < 12; ++i) {
        const QString c = u"["_qs + other.period(i).label + u"]"_qs;
        EXPECT_EQ(count(c + u" IS NOT NULL"_qs, C試算表推移データ::kTable) > 0, i < 2) << i;
    }
    EXPECT_GT(count(u"貸借区分 IS NOT NULL AND 貸借区分 <> '空白'"_qs, C試算表推移データ::kTable), 0);
}

TEST_F(SteppedTest, FailuresLeaveThePreviousTable) {
    screen.journal = 2;
    ASSERT_EQ(stepped->sf推移データ作成(), QString());
    const int rows = count(u"1 = 1"_qs, C試算表推移データ::kTable);
    for (const QString& answer : {u"T"_qs, CB伝票検索::kEmpty, CB伝票検索::kCancel}) {
        FailingEngine failing;
        failing.answer = answer;
        failing.setTrialBalanceHost(&screen);
        C試算表推移データ other{screen, failing};
        screen.journal = 1;
        const QString r = other.sf推移データ作成();
        EXPECT_TRUE(r.startsWith(answer)) << r.toStdString();
        EXPECT_EQ(columnNames().size(), 21 + 12) << "the monthly table stays";
        EXPECT_EQ(count(u"1 = 1"_qs, C試算表推移データ::kTable), rows);
    }
    screen.conditionsOk = false;
    EXPECT_EQ(stepped->sf推移データ作成(), u"条件設定に不備があります"_qs);
    EXPECT_EQ(screen.opened, screen.closed);
}

}  // namespace

namespace {

// A table that cannot be made from its template: the chain of the three procedures, innermost
// first, and the previous table untouched.
TEST_F(SteppedTest, CreationFailureChain) {
    screen.journal = 2;
    ASSERT_EQ(stepped->sf推移データ作成(), QString());
    jet::Database& db = gLocalConnection->database();
    db.execute(u"DROP TABLE T_推移表of試算表元データ;"_qs);
    vb::Error missing(0, QString());
    try {
        db.execute(
            u"SELECT T_推移表of試算表元データ.* INTO T_推移表of試算表2 FROM T_推移表of試算表元データ;"_qs);
    } catch (const vb::Error& e) {
        missing = e;
    }
    ASSERT_NE(missing.number(), 0);
    const QString inner = dfSemCreate(u"sf推移データ作成Sub_推移表テーブル作成 "_qs, missing.number(),
                                      missing.description() + u" Step:6"_qs, QString());
    const QString copy = chainError(inner, u"sf推移データ作成Sub_データコピー "_qs, -5,
                                    u"sf推移データ作成Sub_推移表テーブル作成 の呼び出しでエラー"_qs);
    const QString expected = chainError(copy, u"sf推移データ作成 "_qs, -5,
                                        u"sf推移データ作成Sub_データコピー の呼び出しでエラー0"_qs);
    EXPECT_EQ(stepped->sf推移データ作成(), expected);
    EXPECT_EQ(columnNames().size(), 21 + 12) << "the previous table stays";
}

}  // namespace
