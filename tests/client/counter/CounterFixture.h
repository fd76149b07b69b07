#pragma once

#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "client/engine/counter/C相手科目集計作成.h"
#include "client/engine/counter/I相手科目問い合わせ.h"
#include "tests/client/trialbalance/TrialBalanceFixture.h"

// The inquiry screen's choices for a counter-account run, set by the test.
class CounterScreen : public I相手科目問い合わせ {
public:
    int16_t 集計対象_ = 1, 主科目副科目_ = 1;
    std::vector<int32_t> 部門_, 主科目_;
    std::optional<std::vector<int32_t>> 部門IDリスト_;
    QDate from = QDate(2024, 4, 1), to = QDate(2025, 3, 31);
    int32_t max = 0;
    std::vector<int32_t> steps;

    int16_t 集計対象() const override { return 集計対象_; }
    int16_t 主科目副科目() const override { return 主科目副科目_; }
    int16_t 期間ごとに集計する() const override { return 2; }
    int16_t 税処理() const override { return 2; }
    std::vector<int32_t> 選択部門() const override { return 部門_; }
    std::vector<int32_t> 選択主科目() const override { return 主科目_; }
    std::vector<int32_t> 選択副科目() const override { return {}; }
    std::optional<std::vector<int32_t>> 部門IDリスト() const override { return 部門IDリスト_; }
    QDate 日付から() const override { return from; }
    QDate 日付まで() const override { return to; }
    void SetProgressMax(int32_t m) override { max = m; }
    void SetProgressValue(int32_t v) override { steps.push_back(v); }
};

// The four amounts of a row of T_相手科目集計.
struct Amounts {
    double 借方税込 = 0, 借方税抜 = 0, 貸方税込 = 0, 貸方税抜 = 0;
    bool operator==(const Amounts&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Amounts& a) {
    return os << "{" << a.借方税込 << ", " << a.借方税抜 << ", " << a.貸方税込 << ", " << a.貸方税抜 << "}";
}

// The local database and the test's company; the run over the screen double.
class CounterTest : public TrialBalanceTest {
public:
    // 主科目の順番 of the account with this name in the open company.
    static int32_t order(const QString& name) {
        jet::Database db = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo);
        jet::Query q =
            db.query(QStringLiteral("SELECT 主科目の順番 FROM T_主科目 WHERE 主科目名 = '%1'").arg(name));
        EXPECT_TRUE(q.next()) << qPrintable(name);
        return vb::CLng(q.value(0));
    }
    using TrialBalanceTest::run;
    QString run() { return engine.sf相手科目データ作成(); }

    // The rows of T_相手科目集計 by (主科目名, 部門の順番 or 0); a second row of one key is an error.
    using Key = std::pair<QString, int32_t>;
    std::map<Key, Amounts> table() {
        std::map<Key, Amounts> rows;
        jet::Query q = gLocalConnection->database().query(QStringLiteral(
            "SELECT 主科目名, 部門の順番, 借方税込金額, 借方税抜金額, 貸方税込金額, 貸方税抜金額 "
            "FROM T_相手科目集計"));
        while (q.next()) {
            const Key key{vb::CStr(q.value(0)), q.value(1).isNull() ? 0 : vb::CLng(q.value(1))};
            EXPECT_FALSE(rows.contains(key)) << qPrintable(key.first) << " " << key.second;
            rows[key] = {vb::CDbl(q.value(2)), vb::CDbl(q.value(3)), vb::CDbl(q.value(4)),
                         vb::CDbl(q.value(5))};
        }
        return rows;
    }

    CounterScreen screen;
    C相手科目集計作成 engine{screen};
};
