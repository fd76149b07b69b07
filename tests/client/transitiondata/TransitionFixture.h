#pragma once

#include <map>
#include <optional>
#include <vector>

#include "client/engine/transition/C推移表作成.h"
#include "client/engine/transition/I推移問い合わせ.h"
#include "tests/client/trialbalance/TrialBalanceFixture.h"

// The inquiry screen's choices, set by the test, and the steps its progress bar was given.
class ScreenDouble : public I推移問い合わせ {
public:
    int16_t 集計対象_ = 1, 主科目副科目_ = 1, 期間ごとに_ = 2, 税処理_ = 2;
    std::vector<int32_t> 部門_, 主科目_, 副科目_;
    std::optional<std::vector<int32_t>> 部門IDリスト_;
    int32_t max = 0;
    std::vector<int32_t> steps;

    int16_t 集計対象() const override { return 集計対象_; }
    int16_t 主科目副科目() const override { return 主科目副科目_; }
    int16_t 期間ごとに集計する() const override { return 期間ごとに_; }
    int16_t 税処理() const override { return 税処理_; }
    std::vector<int32_t> 選択部門() const override { return 部門_; }
    std::vector<int32_t> 選択主科目() const override { return 主科目_; }
    std::vector<int32_t> 選択副科目() const override { return 副科目_; }
    std::optional<std::vector<int32_t>> 部門IDリスト() const override { return 部門IDリスト_; }
    void SetProgressMax(int32_t m) override { max = m; }
    void SetProgressValue(int32_t v) override { steps.push_back(v); }
};

// The local database and the test's company; the run over the screen double.
class TransitionTest : public TrialBalanceTest {
public:
    // 主科目の順番 of the account with this name in the open company.
    int32_t order(const QString& name) {
        jet::Database db = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo);
        jet::Query q =
            db.query(QStringLiteral("SELECT 主科目の順番 FROM T_主科目 WHERE 主科目名 = '%1'").arg(name));
        EXPECT_TRUE(q.next()) << qPrintable(name);
        return vb::CLng(q.value(0));
    }
    // Every main account of the open company, as the main-account list's item data.
    std::vector<int32_t> allMainAccounts() {
        jet::Database db = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo);
        jet::Query q = db.query(QStringLiteral("SELECT 主科目の順番 FROM T_主科目 ORDER BY 主科目の順番"));
        std::vector<int32_t> all;
        while (q.next()) all.push_back(vb::CLng(q.value(0)));
        return all;
    }

    using TrialBalanceTest::run;
    QString run(int16_t& 副科目指定) { return engine.sf推移データ作成(副科目指定); }
    QString run() {
        int16_t sub = 0;
        return run(sub);
    }

    // A cell of T_推移表 (Null when the row or column is missing), by コード, Type and column name.
    vb::Variant cell(int32_t code, int type, const QString& column) {
        jet::Query q = gLocalConnection->database().query(
            QStringLiteral("SELECT [%1] FROM T_推移表 WHERE コード = %2 AND Type = %3")
                .arg(column)
                .arg(code)
                .arg(type));
        return q.next() ? q.value(0) : vb::Variant::null();
    }
    double amount(int32_t code, int type, const QString& column) {
        const vb::Variant v = cell(code, type, column);
        EXPECT_FALSE(v.isNull()) << code << " " << type << " " << qPrintable(column);
        return v.isNull() ? -1e18 : vb::CDbl(v);
    }
    // The column names of T_推移表.
    QStringList columns() {
        QStringList names;
        jet::Query q = gLocalConnection->database().query(QStringLiteral("SELECT * FROM T_推移表"));
        for (int i = 0; i < q.columnCount(); ++i) names << q.columnName(i);
        return names;
    }
    int rows(const QString& table, const QString& where = QStringLiteral("True")) {
        return count(where, table);
    }

    ScreenDouble screen;
    C推移表作成 engine{screen};
};
