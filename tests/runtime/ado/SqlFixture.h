/*
 * Gives each test a fresh database file in a temporary directory and an open connection to it.
 * SetUp writes the file directly through jet::Database, then connects through the ADO layer, so
 * the tests read data which that layer did not write. The helpers open recordsets on the shared
 * connection or read one value through a new one. Tests in other files count on these exact rows,
 * so a changed row changes their expected values.
 */
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "AdoTestSupport.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"

// A small company file: suppliers with a numbered key, a unique code, an amount, a date and a
// Yes/No flag, and slips with their lines for parent/child sets.
class SqlFixture : public ::testing::Test {
protected:
    // A derived fixture that overrides this has to call it first, since path_ and cn_ are set
    // here.
    void SetUp() override {
        path_ = dir_.filePath(u"company.mdb"_s);
        {
            // The inner block ends the life of this Database object before the connection below
            // opens the same file.
            jet::Database db = jet::Database::create(path_);
            for (const char16_t* sql : {
                     u"CREATE TABLE T_取引先 (ID COUNTER PRIMARY KEY, コード TEXT(10), 名前 TEXT(50), 残高 "
                     u"CURRENCY, "
                     u"登録日 DATETIME, 有効 YESNO DEFAULT -1)",
                     u"CREATE UNIQUE INDEX コード ON T_取引先 (コード)",
                     u"INSERT INTO T_取引先 (コード, 名前, 残高, 登録日, 有効) VALUES ('A01', '青葉商事', "
                     u"1500.25, "
                     u"#2024/04/01#, True)",
                     u"INSERT INTO T_取引先 (コード, 名前, 残高, 登録日, 有効) VALUES ('B02', 'ぶどう屋', 0, "
                     u"#2024/05/10 09:30:00#, False)",
                     u"INSERT INTO T_取引先 (コード, 名前, 残高, 登録日, 有効) VALUES ('C03', NULL, 20, "
                     u"NULL, True)",
                     u"CREATE TABLE T_伝票 (ID LONG, 部門 LONG, 日付 DATETIME)",
                     u"CREATE TABLE T_明細 (ID LONG, 部門 LONG, 順番 LONG, 金額 CURRENCY)",
                     u"INSERT INTO T_伝票 VALUES (1, 10, #2024/04/01#)",
                     u"INSERT INTO T_伝票 VALUES (2, 10, #2024/04/02#)",
                     u"INSERT INTO T_伝票 VALUES (3, 20, #2024/04/03#)",
                     u"INSERT INTO T_明細 VALUES (1, 10, 1, 100)",
                     u"INSERT INTO T_明細 VALUES (1, 10, 2, 200)",
                     u"INSERT INTO T_明細 VALUES (1, 99, 3, 999)",
                     u"INSERT INTO T_明細 VALUES (3, 20, 1, 300)",
                 }) {
                db.execute(QString::fromUtf16(sql));
            }
        }
        cn_ = connect();
    }

    // Makes a new connection at each call, so a test can look at the file apart from cn_.
    std::shared_ptr<ado::Connection> connect() const {
        auto cn = std::make_shared<ado::Connection>();
        cn->setConnectionString(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source="_s + path_);
        cn->setProperty(u"Jet OLEDB:Database Password"_s, u"secret"_s);
        cn->open();
        return cn;
    }

    // Keyset and optimistic by default, so a test can write through the recordset without naming a
    // cursor or lock.
    std::shared_ptr<ado::Recordset> open(const QString& sql, int32_t cursor = ado::adOpenKeyset,
                                         int32_t lock = ado::adLockOptimistic) const {
        auto rs = std::make_shared<ado::Recordset>();
        rs->open(sql, cn_, cursor, lock);
        return rs;
    }

    // One value read through a separate connection.
    vb::Variant scalar(const QString& sql) const {
        auto cn = connect();
        auto rs = cn->execute(sql);
        return rs->eof() ? vb::Variant() : rs->value(0);
    }

    // Declared first and so destroyed last: cn_ lets go of its connection before the directory and
    // the file in it are removed.
    QTemporaryDir dir_;
    QString path_;
    std::shared_ptr<ado::Connection> cn_;
};
