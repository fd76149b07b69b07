/*
 * Builds the state a year-end test starts from and offers helpers to inspect what the run leaves.
 * Setup creates the local database, adjusts the company's data, registers the company and then
 * loads it through the same globals the tested code reads. A test that changes the company record
 * or switches to another file must call open() again, because the loaded values are not refreshed
 * by themselves.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "client/context/M経理定数_システム科目.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/trialbalance/試算表Globals.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"
#include "tests/support/Goldco.h"

// goldco as the open company, registered as data source 1 in a local database of its own, and a
// program folder holding the company file template.
class YearEndTest : public ::testing::Test {
public:
    void SetUp() override {
        localPath = QDir(programDir.path()).filePath(orvanta::schema::kLocalFile);
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, localPath);
        gLocalConnection = std::make_shared<ado::Connection>();
        gLocalConnection->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + localPath);
        // These names are globals that outlive a test, so one left by an earlier test would carry
        // over into this one.
        g試算表テーブル名.clear(), g試算表仕訳データテーブル名.clear();
        g決算書テーブル名.clear(), g決算書仕訳データテーブル名.clear();
        company.execute(u"UPDATE T_会社情報 SET 会社名 = ' 東西　商事 ', 決算期 = 7"_qs);
        // goldco's 現金 side without department (5,000 in September) given 本社: the carry per
        // department refuses a side without department.
        company.execute(u"UPDATE T_仕訳伝票明細 SET 借方部門ID = 1 WHERE ID = 9"_qs);
        // The path and the closing year 7 match the company file. The next year's row is expected
        // to keep 'kept' but to have an empty BackUpPass, so both start filled.
        local(
            QStringLiteral(
                "INSERT INTO T_Brelmar_KaimoDataBase (DataBaseNo, DataBaseType, M_MDB_Dir_Kaimo, "
                "会社名, 決算期, BackUpPass, M_SQL_UserName_Kaimo) VALUES (1, 'A', '%1', ' 東西　商事 ', 7, "
                "'/old/copy.mdb', 'kept')")
                .arg(company.path()));
        local(
            u"INSERT INTO T_Form位置 (DataBaseNo, FormName, FTop, FLeft, FHeight, FWidth) VALUES (1, '年度繰越処理', 10, 10, 4965, 5985)"_qs);
        local(
            u"INSERT INTO T_Form位置 (DataBaseNo, FormName, FTop, FLeft, FHeight, FWidth) VALUES (1, '', 20, 20, 100, 100)"_qs);
        local(
            u"INSERT INTO T_FormControl値 (DataBaseNo, FormName, ControlName, 文字) VALUES (1, 'x', 'y', 'z')"_qs);
        // Must equal the DataBaseNo registered above, and be set before open() loads the company.
        gDataBase.DataBaseNo = 1;
        company.makeCurrent();
        open();
    }
    // Runs before the members are destroyed, so the database files are closed before the temporary
    // folder is deleted.
    void TearDown() override {
        gLocalConnection->close();
        gLocalConnection.reset();
        jet::closeUnusedFiles();
    }
    // Reads the company record and the system accounts again (after a change of T_会社情報).
    void open() {
        // A failed ASSERT leaves only open(); the calling test or SetUp carries on.
        ASSERT_EQ(sfSetUDT(), QString());
        ASSERT_EQ(sfSetTシステム科目ID(), QString());
    }
    // Optional: a test that skips this call runs the year-end without a template in the program
    // folder.
    void makeTemplate() {
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Company,
                                        QDir(programDir.path()).filePath(orvanta::schema::kTemplateFile));
    }
    void local(const QString& sql) { gLocalConnection->database().executeNative(sql); }
    vb::Variant localValue(const QString& sql) {
        jet::Query q = gLocalConnection->database().queryNative(sql);
        return q.next() ? q.value(0) : vb::Variant();
    }
    static vb::Variant valueIn(const QString& file, const QString& sql) {
        jet::Database db = jet::Database::open(file);
        jet::Query q = db.queryNative(sql);
        return q.next() ? q.value(0) : vb::Variant();
    }
    // No row and NULL both give 0, so an expected 0 does not prove that a row exists.
    static double number(const QString& file, const QString& sql) {
        const vb::Variant v = valueIn(file, sql);
        return v.isEmpty() || v.isNull() ? 0.0 : vb::CDbl(v);
    }
    // Hidden files are included so that leftover work files starting with a dot show up; sorting
    // by name lets two listings be compared directly.
    QStringList filesInFolder() const {
        QStringList files = QDir(company.folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        files.removeIf(
            [](const QString& f) { return f.endsWith(QStringLiteral(".lock")); });  // the runtime's own
        return files;
    }

    QTemporaryDir programDir;
    QString localPath;
    Goldco company;
};
