// The counter-account run while the operator's command is open reads the slips a share at a time and
// tells the command between two reads. On slipgen's company (three departments, compound slips whose
// 諸口 lines are attributed or stay listed) the run in shares leaves T_相手科目集計 row for row, in
// the same order, as the run in one read does, with the same slips listed, and its columns add up to
// the chosen accounts' own movements summed here by hand. A stop at any step leaves the table as
// the last run left it.
#include <QStringList>

#include "CounterFixture.h"
#include "runtime/ado/ReadSteps.h"
#include "tests/support/SlipGenCompany.h"

namespace {

// A run's result: every row of T_相手科目集計 in its order, all columns, and the listed slips.
struct Result {
    QStringList rows;
    std::vector<int32_t> listed;
    bool operator==(const Result&) const = default;
};

// The chosen accounts' live debit and credit movements over the year, tax included and excluded.
struct Movements {
    double 借方税込 = 0, 借方税抜 = 0, 貸方税込 = 0, 貸方税抜 = 0;
};

// A side of an added line: account ID, department ID, amount (taxed and untaxed alike); its
// counter account is none (諸口).
struct Side {
    int account = 0, department = 0, amount = 0;
};
struct Line {
    int group;
    Side debit, credit;
};

// Adds a live slip of 諸口 lines to the company file.
void addSlip(jet::Database& db, int id, const std::vector<Line>& lines) {
    db.execute(
        QStringLiteral("INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES (%1, 3, 3, "
                       "#2019/06/15#, 2)")
            .arg(id));
    int n = 0;
    for (const Line& l : lines) {
        QStringList names = {u"ID"_qs, u"順番"_qs, u"グループ順番"_qs, u"日付"_qs, u"削除"_qs};
        QStringList values = {QString::number(id), QString::number(++n), QString::number(l.group),
                              u"#2019/06/15#"_qs, u"2"_qs};
        for (const auto& [prefix, s] : {std::pair{u"借方"_qs, l.debit}, std::pair{u"貸方"_qs, l.credit}}) {
            if (s.account == 0) continue;
            names << prefix + u"主科目ID"_qs << prefix + u"部門ID"_qs << prefix + u"税込金額"_qs
                  << prefix + u"税抜金額"_qs << prefix + u"の相手主科目ID"_qs;
            values << QString::number(s.account) << QString::number(s.department) << QString::number(s.amount)
                   << QString::number(s.amount) << u"0"_qs;
        }
        db.execute(QStringLiteral("INSERT INTO T_仕訳伝票明細 (%1) VALUES (%2)")
                       .arg(names.join(u", "_qs), values.join(u", "_qs)));
    }
}

// Compound slips slipgen does not write, after its slips: a group of two 諸口 lines on each side
// (stays listed), a slip of two 諸口 groups (attributed, listed), and a group whose 諸口 debit is in
// one department and its credits in two others.
void addCompoundSlips(const QString& path) {
    jet::Database db = jet::Database::open(path);
    jet::Query q = db.query(u"SELECT Max(ID) FROM T_仕訳伝票"_qs);
    ASSERT_TRUE(q.next());
    const int last = vb::CLng(q.value(0));
    std::vector<int> departments;
    jet::Query d = db.query(u"SELECT ID FROM T_部門 WHERE グループ = 0 AND 順番 > 0 ORDER BY 順番"_qs);
    while (d.next()) departments.push_back(vb::CLng(d.value(0)));
    ASSERT_EQ(departments.size(), 3u);
    const int d1 = departments[0], d2 = departments[1], d3 = departments[2];
    // The accounts slipgen posts (主科目ID).
    constexpr int a = 4, b = 87, c = 67, e = 41;
    addSlip(db, last + 1,
            {{1, {a, d1, 1000}, {}}, {1, {b, d1, 2000}, {}}, {1, {}, {c, d1, 1500}}, {1, {}, {e, d1, 1500}}});
    addSlip(db, last + 2,
            {{1, {a, d2, 3000}, {}},
             {1, {}, {b, d2, 1000}},
             {1, {}, {c, d2, 2000}},
             {2, {b, d2, 400}, {}},
             {2, {c, d2, 600}, {}},
             {2, {}, {e, d2, 1000}}});
    addSlip(db, last + 3, {{1, {a, d1, 5000}, {}}, {1, {}, {b, d2, 2000}}, {1, {}, {c, d3, 3000}}});
}

class CounterShares : public CounterTest {
public:
    static void SetUpTestSuite() {
        slipgen = new SlipGenCompany;
        addCompoundSlips(slipgen->path());
        jet::closeUnusedFiles();
    }
    static void TearDownTestSuite() { delete slipgen; }
    void SetUp() override {
        CounterTest::SetUp();
        gDataBase.M_MDBorSQL_Kaimo = 0;
        gDataBase.M_MDB_Dir_Kaimo = slipgen->path();
        gDBPassword.clear();
        ASSERT_EQ(sfSetUDT(), QString());
        screen.from = QDate(2019, 4, 1);
        screen.to = QDate(2020, 3, 31);
    }

    Result result() {
        Result r;
        jet::Query q = gLocalConnection->database().queryNative(
            u"SELECT 主科目の順番, 主科目名, 借方税込金額, 借方税抜金額, 貸方税込金額, "
            u"貸方税抜金額, 部門の順番, 部門名 FROM T_相手科目集計 ORDER BY rowid"_qs);
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < 8; ++i) values << (q.value(i).isNull() ? u"Null"_qs : vb::CStr(q.value(i)));
            r.rows << values.join(u',');
        }
        r.listed = engine.Arry諸口伝票ID;
        return r;
    }
    // The run in one read (no command open).
    Result whole() {
        EXPECT_EQ(run(), QString());
        return result();
    }
    // The run with a command open that lets every step pass; `steps` counts them.
    Result inShares(int& steps) {
        steps = 0;
        const ado::ReadSteps command([&](double) { return ++steps > 0; });
        EXPECT_EQ(run(), QString());
        return result();
    }

    static std::vector<int32_t> posted() {
        jet::Database db = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo);
        jet::Query q = db.query(
            u"SELECT DISTINCT T_主科目.主科目の順番 FROM T_主科目 INNER JOIN T_仕訳伝票明細 ON "
            u"T_主科目.主科目ID = T_仕訳伝票明細.借方主科目ID OR T_主科目.主科目ID = "
            u"T_仕訳伝票明細.貸方主科目ID WHERE T_仕訳伝票明細.削除 = 2 ORDER BY T_主科目.主科目の順番"_qs);
        std::vector<int32_t> all;
        while (q.next()) all.push_back(vb::CLng(q.value(0)));
        return all;
    }
    static std::vector<int32_t> departmentNumbers() {
        jet::Database db = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo);
        jet::Query q = db.query(u"SELECT 順番 FROM T_部門 WHERE グループ = 0 AND 順番 > 0 ORDER BY 順番"_qs);
        std::vector<int32_t> all;
        while (q.next()) all.push_back(vb::CLng(q.value(0)));
        return all;
    }
    // By hand: each side's amounts of the live lines of live slips over the year whose account of
    // that side is one of the accounts.
    static Movements movements(const std::vector<int32_t>& accounts) {
        QStringList orders;
        for (const int32_t a : accounts) orders << QString::number(a);
        Movements m;
        jet::Database db = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo);
        for (const QString& side : {u"借方"_qs, u"貸方"_qs}) {
            jet::Query q = db.queryNative(
                QStringLiteral(
                    "SELECT total(d.%1税込金額), total(d.%1税抜金額) FROM T_仕訳伝票明細 d JOIN "
                    "T_仕訳伝票 h ON h.ID = d.ID JOIN T_主科目 a ON a.主科目ID = d.%1主科目ID WHERE "
                    "a.主科目の順番 IN (%2) AND d.削除 = 2 AND h.削除 = 2 AND d.日付 BETWEEN "
                    "'2019-04-01' AND '2020-03-31'")
                    .arg(side, orders.join(u',')));
            EXPECT_TRUE(q.next());
            (side == u"借方"_qs ? m.借方税込 : m.貸方税込) = vb::CDbl(q.value(0));
            (side == u"借方"_qs ? m.借方税抜 : m.貸方税抜) = vb::CDbl(q.value(1));
        }
        return m;
    }

    static inline SlipGenCompany* slipgen = nullptr;
};

struct Choice {
    const char* name;
    int16_t 集計対象;  // 1 company-wide, 2 by department
    bool allDepartments;
};

TEST_F(CounterShares, SameRowsInTheSameOrderAsOneRead) {
    const std::vector<int32_t> accounts = posted();
    ASSERT_GE(accounts.size(), 4u);
    std::vector<std::vector<int32_t>> sets;
    for (const int32_t a : accounts) sets.push_back({a});
    sets.push_back(accounts);
    const std::vector<int32_t> departments = departmentNumbers();
    ASSERT_EQ(departments.size(), 3u);
    bool listed = false;
    for (const Choice& choice : {Choice{"company-wide", 1, true}, Choice{"every department", 2, true},
                                 Choice{"one department", 2, false}}) {
        screen.集計対象_ = choice.集計対象;
        screen.部門_ = choice.allDepartments ? departments : std::vector<int32_t>{departments[1]};
        for (const std::vector<int32_t>& set : sets) {
            SCOPED_TRACE(testing::Message()
                         << choice.name << ", " << set.size() << " account(s) from " << set[0]);
            screen.主科目_ = set;
            const Result one = whole();
            int steps = 0;
            const Result shared = inShares(steps);
            EXPECT_GT(steps, 16) << "read in shares";
            EXPECT_EQ(shared.rows, one.rows);
            EXPECT_EQ(shared.listed, one.listed);
            listed = listed || !one.listed.empty();

            if (!choice.allDepartments) continue;
            // Every side of slipgen's lines is in a department: the columns are the accounts' movements.
            const Movements hand = movements(set);
            Amounts sum;
            for (const auto& [key, a] : table())
                sum = {sum.借方税込 + a.借方税込, sum.借方税抜 + a.借方税抜, sum.貸方税込 + a.貸方税込,
                       sum.貸方税抜 + a.貸方税抜};
            EXPECT_NEAR(sum.借方税込, hand.借方税込, 1e-6);
            EXPECT_NEAR(sum.借方税抜, hand.借方税抜, 1e-6);
            EXPECT_NEAR(sum.貸方税込, hand.貸方税込, 1e-6);
            EXPECT_NEAR(sum.貸方税抜, hand.貸方税抜, 1e-6);
        }
    }
    EXPECT_TRUE(listed) << "some run lists compound slips";
}

// A stop at the first step, in the middle, or at the last step (in the attribution, after the
// build's reads): the run fails and T_相手科目集計 holds the last run's rows.
TEST_F(CounterShares, StopAtAnyStepLeavesTheLastRunsRows) {
    const std::vector<int32_t> accounts = posted();
    screen.主科目_ = {accounts.front()};
    const Result before = whole();
    ASSERT_FALSE(before.rows.isEmpty());

    // Every account: the run reads the attribution's shares after the build's.
    screen.主科目_ = accounts;
    int all = 0;
    const Result complete = inShares(all);
    ASSERT_NE(complete.rows, before.rows);
    ASSERT_GT(all, 2 * 16) << "steps after the build's reads";
    screen.主科目_ = {accounts.front()};
    ASSERT_EQ(whole(), before);

    screen.主科目_ = accounts;
    for (const int stopAt : {1, all / 2, all}) {
        SCOPED_TRACE(stopAt);
        int steps = 0;
        {
            const ado::ReadSteps command([&](double) { return ++steps < stopAt; });
            EXPECT_NE(run(), QString());
        }
        EXPECT_EQ(steps, stopAt);
        EXPECT_EQ(result().rows, before.rows);
    }
}

}  // namespace
