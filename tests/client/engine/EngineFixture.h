/*
 * Builds the two databases a slip search works between and runs one search on them. SetUp opens a
 * company file and a new local database; a test adds slips with slip() and line(), assigns
 * udt伝票検索条件 and calls run(), and the engine leaves its rows in local tables that local() and
 * count() read back. The search record and the local connection are program globals, so SetUp sets
 * both anew for each test. A slip must be written before its lines, because line() reads the
 * header.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QStringList>
#include <utility>
#include <vector>

#include "client/context/ContextFixture.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/検索条件DataType.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Variant.h"
#include "schema/Schema.h"

using Row = std::vector<vb::Variant>;
using Columns = std::initializer_list<std::pair<QString, QString>>;

// A company made from the template with a few masters of its own, open as the program's company,
// and a local database on gLocalConnection. Slips are written straight into the company file.
class EngineTest : public ::testing::Test {
public:
    void SetUp() override {
        company.makeCurrent();
        localPath = QDir(company.folder()).filePath(QStringLiteral("local.mdb"));
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, localPath);
        gLocalConnection = std::make_shared<ado::Connection>();
        gLocalConnection->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + localPath);
        // year() searches exactly these dates, so a slip has to fall between them to be found.
        g会社.会計期間開始日 = vb::Variant::date(QDate(2024, 4, 1));
        g会社.会計期間終了日 = vb::Variant::date(QDate(2025, 3, 31));
        // The record outlives a test, so conditions left by the one before would narrow this one.
        udt伝票検索条件 = {};
        // The IDs differ from 順番: a department range of 2 to 2 in a search means 順番 2, which is ID
        // 12 (支店).
        company.execute(
            QStringLiteral("INSERT INTO T_部門 (ID, 順番, 名, グループ) VALUES (11, 1, '本社', 0);"));
        company.execute(
            QStringLiteral("INSERT INTO T_部門 (ID, 順番, 名, グループ) VALUES (12, 2, '支店', 0);"));
        company.execute(
            QStringLiteral("INSERT INTO T_部門 (ID, 順番, 名, グループ) VALUES (13, 3, '工場', 0);"));
        company.execute(
            QStringLiteral("INSERT INTO T_主科目 (主科目ID, 主科目の順番, 主科目名, 貸借区分) VALUES (9001, "
                           "9001, '試験売上', '貸');"));
        company.execute(
            QStringLiteral("INSERT INTO T_主科目 (主科目ID, 主科目の順番, 主科目名, 貸借区分) VALUES (9002, "
                           "9002, '試験仕入', '借');"));
        // 501 has a 主副コード and 502 an empty one, which the output kinds store differently: as an
        // empty text or as Null.
        company.execute(
            QStringLiteral("INSERT INTO T_副科目 (副科目ID, コード, 主科目ID, 副科目名, 主副コード) VALUES "
                           "(501, 7, 9002, '甲社', "
                           "'90020007');"));
        company.execute(
            QStringLiteral("INSERT INTO T_副科目 (副科目ID, コード, 主科目ID, 副科目名, 主副コード) VALUES "
                           "(502, 8, 9002, '乙社', '');"));
    }
    void TearDown() override {
        // The connection goes first, so that it no longer holds the local file when the unused
        // files are closed. A test that resets gLocalConnection has to put it back, as this line
        // uses it.
        gLocalConnection->close();
        gLocalConnection.reset();
        jet::closeUnusedFiles();
    }

    // A slip header; returns its ID.
    int slip(int type, const QDate& date, int journalType = 2, int deleted = 2) {
        // 削除 is 2 for a live record and 1 for a deleted one.
        company.execute(
            QStringLiteral(
                "INSERT INTO T_仕訳伝票 (伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES (%1, %2, #%3#, %4);")
                .arg(type)
                .arg(journalType)
                .arg(date.toString(QStringLiteral("yyyy/MM/dd")))
                .arg(deleted));
        // Read straight after the insert, since a later insert would change it.
        return int(company.db().lastInsertRowId());
    }
    // A line of the slip: debit 9002 (本社), credit 9001 (支店), 1000 each side, plus the columns given.
    void line(int id, Columns extra = {}) {
        auto q = company.db().query(
            QStringLiteral("SELECT 伝票タイプ, 仕訳タイプ, 日付 FROM T_仕訳伝票 WHERE ID=%1;").arg(id));
        q.next();
        QStringList names = {QStringLiteral("ID"),         QStringLiteral("伝票タイプ"),
                             QStringLiteral("仕訳タイプ"), QStringLiteral("日付"),
                             QStringLiteral("順番"),       QStringLiteral("削除")};
        QStringList values = {
            QString::number(id),
            vb::CStr(q.value(0)),
            vb::CStr(q.value(1)),
            QStringLiteral("#%1#").arg(vb::toQDate(q.value(2)).toString(QStringLiteral("yyyy/MM/dd"))),
            QString::number(++order_),
            QStringLiteral("2")};
        // Replaces the value of a column already named and appends a new one, so no column appears
        // twice in the INSERT. Values are SQL text: a number goes in bare, a text brings its own
        // quotes, as '売上'.
        auto set = [&](const QString& name, const QString& value) {
            const auto at = names.indexOf(name);
            if (at >= 0) {
                values[at] = value;
            } else {
                names << name;
                values << value;
            }
        };
        for (const auto& [n, v] : Columns{{QStringLiteral("借方主科目ID"), QStringLiteral("9002")},
                                          {QStringLiteral("貸方主科目ID"), QStringLiteral("9001")},
                                          {QStringLiteral("借方部門ID"), QStringLiteral("11")},
                                          {QStringLiteral("貸方部門ID"), QStringLiteral("12")},
                                          {QStringLiteral("借方入力金額"), QStringLiteral("1000")},
                                          {QStringLiteral("貸方入力金額"), QStringLiteral("1000")},
                                          {QStringLiteral("借方税込金額"), QStringLiteral("1000")},
                                          {QStringLiteral("貸方税込金額"), QStringLiteral("1000")},
                                          {QStringLiteral("摘要"), QStringLiteral("'売上'")}})
            set(n, v);
        // The caller's columns come last and win over the defaults: {削除, 1} turns the 2 above into
        // 1 and makes a deleted line.
        for (const auto& [n, v] : extra) set(n, v);
        company.execute(QStringLiteral("INSERT INTO T_仕訳伝票明細 (%1) VALUES (%2);")
                            .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
    }

    // Runs the kind on record 1 with a fresh engine.
    QString run(int16_t kind, I進捗* progress = nullptr) {
        udt伝票検索条件.出力種別 = kind;
        // The condition record has to be chosen before the data is made. The result is empty on
        // success and a text when nothing is found, the copy is cancelled or a step fails.
        CB伝票検索 engine;
        engine.setProgressBar(progress);
        engine.条件データ(1);
        return engine.sfデータ作成();
    }
    // A search of the whole year on both sides.
    static 検索条件DataType year() {
        検索条件DataType r;
        r.日付From = vb::Variant::date(QDate(2024, 4, 1));
        r.日付To = vb::Variant::date(QDate(2025, 3, 31));
        r.貸借選択 = 1;
        return r;
    }

    std::vector<Row> local(const QString& sql) {
        std::vector<Row> rows;
        auto q = gLocalConnection->database().query(sql);
        while (q.next()) {
            Row row;
            for (int c = 0; c < q.columnCount(); ++c) row.push_back(q.value(c));
            rows.push_back(std::move(row));
        }
        return rows;
    }
    int count(const QString& table) {
        return vb::CLng(local(QStringLiteral("SELECT Count(*) FROM %1;").arg(table)).at(0).at(0));
    }

    CompanyFile company;
    QString localPath;

private:
    // The last 順番 given out. It runs on across slips, so lines sort in the order of the calls;
    // each test has its own fixture object and starts at 0.
    int order_ = 0;
};
