#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <vector>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/trialbalance/試算表Globals.h"
#include "client/engine/検索条件DataType.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Printers.h"
#include "schema/Schema.h"

// A row of the local result table as the tests compare it.
struct Cell {
    double 前月残高 = 0, 借方 = 0, 貸方 = 0, 当月残高 = 0, 残高 = 0;
    bool operator==(const Cell&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Cell& c) {
    return os << "{" << c.前月残高 << ", " << c.借方 << ", " << c.貸方 << ", " << c.当月残高 << ", " << c.残高
              << "}";
}

// The local database on gLocalConnection and the per-run names cleared; the company is the test's.
class TrialBalanceTest : public ::testing::Test {
public:
    void SetUp() override {
        localPath = QDir(localDir.path()).filePath(QStringLiteral("local.mdb"));
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, localPath);
        gLocalConnection = std::make_shared<ado::Connection>();
        gLocalConnection->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + localPath);
        g試算表テーブル名.clear(), g試算表仕訳データテーブル名.clear();
        g決算書テーブル名.clear(), g決算書仕訳データテーブル名.clear();
        gレート = 0;
    }
    void TearDown() override {
        gLocalConnection->close();
        gLocalConnection.reset();
        jet::closeUnusedFiles();
    }

    // A record of kind 4 (or another) over the dates, all journal types.
    static 検索条件DataType record(int16_t kind, QDate from, QDate to, int16_t taxExcluded = 0) {
        検索条件DataType r;
        r.出力種別 = kind;
        r.日付From = vb::Variant::date(from);
        r.日付To = vb::Variant::date(to);
        r.税抜税込 = taxExcluded;
        return r;
    }
    // Runs the record through a fresh engine (record 3, or 6 for the statements).
    QString run(const 検索条件DataType& r, int16_t range = 1, I試算表Host* host = nullptr) {
        const int16_t n = r.出力種別 == 7 || r.出力種別 == 9 ? 6 : 3;
        *df検索条件(n) = r;
        CB伝票検索 engine;
        engine.setTrialBalanceHost(host);
        engine.条件データ(n);
        engine.集計範囲の選択 = range;
        return engine.sfデータ作成();
    }

    // The rows of the local table by (department, 主科目の順番, 主副コード), blank rows left out.
    using Key = std::tuple<int32_t, int32_t, QString>;
    std::map<Key, Cell> cells(const QString& table = QStringLiteral("T_試算表")) {
        std::map<Key, Cell> found;
        jet::Query q = gLocalConnection->database().query(
            QStringLiteral(
                "SELECT 部門の順番, 主科目の順番, 主副コード, 前月残高, 借方, 貸方, 当月残高, 残高, 貸借区分 "
                "FROM %1;")
                .arg(table));
        while (q.next()) {
            if (!q.value(8).isNull() && vb::CStr(q.value(8)) == u"空白") continue;
            const auto num = [&](int c) { return q.value(c).isNull() ? 0.0 : vb::CDbl(q.value(c)); };
            const Key key{q.value(0).isNull() ? 0 : vb::CLng(q.value(0)), vb::CLng(q.value(1)),
                          q.value(2).isNull() ? QString() : vb::CStr(q.value(2))};
            found[key] = Cell{num(3), num(4), num(5), num(6), num(7)};
        }
        return found;
    }
    // The main-account or total row of the order (department 0: none).
    Cell cell(int32_t order, int32_t department = 0) {
        const auto all = cells();
        const auto it = all.find({department, order, QString()});
        if (it == all.end()) ADD_FAILURE() << "no row " << order << " in department " << department;
        return it == all.end() ? Cell{} : it->second;
    }
    int count(const QString& where, const QString& table = QStringLiteral("T_試算表")) {
        jet::Query q = gLocalConnection->database().query(
            QStringLiteral("SELECT Count(*) FROM %1 WHERE %2;").arg(table, where));
        q.next();
        return vb::CLng(q.value(0));
    }

    QTemporaryDir localDir;
    QString localPath;
};
