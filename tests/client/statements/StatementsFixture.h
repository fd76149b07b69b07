/*
 * Test fixture that runs the statement engine against a sample company and reads its output back.
 * SetUp creates a fresh local database and makes the company current; run() then puts a condition
 * record in the global udt決算書条件 and starts a new engine. lines() and count() query T_決算書 through
 * gLocalConnection, so they show the state left by the latest run. Connection and conditions are
 * globals, which is why TearDown resets them for the next test.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/trialbalance/試算表Globals.h"
#include "client/engine/検索条件DataType.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"
#include "tests/support/Goldco.h"

// One line of T_決算書 as the report form leaves it.
struct StatementLine {
    QString 摘要1, 摘要2;
    // Kept as Variants so that a test can tell a Null amount from a zero; the text fields turn
    // Null into an empty string.
    vb::Variant 金額1, 金額2;
    vb::Variant 決算の部No;
    QString 日付;
};

// The golden company open, the local database on gLocalConnection, and a statement run of the
// record the test gives (the whole fiscal year by default).
class StatementsTest : public ::testing::Test {
public:
    void SetUp() override {
        localPath = QDir(localDir.path()).filePath(QStringLiteral("local.mdb"));
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, localPath);
        gLocalConnection = std::make_shared<ado::Connection>();
        gLocalConnection->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + localPath);
        // These globals outlive a test, so names set by an earlier one are dropped here.
        g試算表テーブル名.clear(), g試算表仕訳データテーブル名.clear();
        g決算書テーブル名.clear(), g決算書仕訳データテーブル名.clear();
        gレート = 0;
        company.makeCurrent();
        ASSERT_EQ(sfSetUDT(), QString());
        ASSERT_EQ(sfSetCol(), QString());
    }
    void TearDown() override {
        udt決算書条件 = 検索条件DataType{};
        // The connection is closed and released before closeUnusedFiles, so it no longer holds the
        // local file by then.
        gLocalConnection->close();
        gLocalConnection.reset();
        jet::closeUnusedFiles();
    }

    // The statement run over the dates (department range From..To when given).
    QString run(QDate from = QDate(2024, 4, 1), QDate to = QDate(2025, 3, 31),
                vb::Variant departmentFrom = vb::Variant::null(),
                vb::Variant departmentTo = vb::Variant::null()) {
        検索条件DataType r;
        r.出力種別 = 7;
        r.日付From = vb::Variant::date(from);
        r.日付To = vb::Variant::date(to);
        r.部門リスト = {vb::Variant()};
        r.部門From = departmentFrom;
        r.部門To = departmentTo;
        // The engine gets no argument carrying the dates or departments, so the record must be in
        // the global before the calls below.
        udt決算書条件 = r;
        CB伝票検索 engine;
        engine.条件データ(6);
        engine.集計範囲の選択 = 1;
        return engine.sfデータ作成();
    }

    // The lines of T_決算書 by (department, 主科目の順番); a key held twice keeps its first line.
    std::map<std::pair<int32_t, int32_t>, StatementLine> lines() {
        std::map<std::pair<int32_t, int32_t>, StatementLine> found;
        jet::Query q = gLocalConnection->database().query(QStringLiteral(
            "SELECT 部門の順番, 主科目の順番, 摘要1, 摘要2, 金額1, 金額2, 決算の部No, 日付 FROM T_決算書 "
            "WHERE Type = 2;"));
        while (q.next()) {
            const auto text = [&](int c) { return q.value(c).isNull() ? QString() : vb::CStr(q.value(c)); };
            // A Null account becomes -1, which keeps it apart from account 0; a Null department
            // shares key 0 with department 0.
            const std::pair<int32_t, int32_t> key{q.value(0).isNull() ? 0 : vb::CLng(q.value(0)),
                                                  q.value(1).isNull() ? -1 : vb::CLng(q.value(1))};
            found.emplace(key, StatementLine{text(2), text(3), q.value(4), q.value(5), q.value(6), text(7)});
        }
        return found;
    }
    int count(const QString& where) {
        jet::Query q = gLocalConnection->database().query(
            QStringLiteral("SELECT Count(*) FROM T_決算書 WHERE %1;").arg(where));
        // Count(*) without grouping yields one row even when nothing matches, so the result of
        // next() is not checked.
        q.next();
        return vb::CLng(q.value(0));
    }

    // Declared first, so destroyed last, after TearDown has closed the database inside it.
    QTemporaryDir localDir;
    QString localPath;
    Goldco company;
};
