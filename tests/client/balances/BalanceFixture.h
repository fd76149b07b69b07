/*
 * Builds a throwaway company database with a small, known chart of accounts and points the
 * program's globals at it, so screens and business classes work on the same file. The constructor
 * creates the file, empties the chart and balance tables and inserts the rows; the destructor
 * drops the shared account collection. Tests add rows through the insert helpers and read results
 * back as single values or as sorted text lists.
 */
#pragma once

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include "client/context/M経理定数_Collections.h"
#include "client/context/ProgramGlobals.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"

// A company file from the template with departments 1 and 2, the folder 3, main accounts 1 (with
// sub-account 11), 2 (副科目設定 0, yet sub-account 21) and 3; open as the program's company.
class BalanceCompany {
public:
    BalanceCompany() {
        path_ = QDir(dir_.path()).filePath(QStringLiteral("company.mdb"));
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Company, path_);
        db_ = jet::Database::open(path_);
        // Balances go first, then sub-accounts, then accounts and departments, so no row is
        // deleted while another still refers to it.
        for (const char* table : {"T_副科目残高", "T_主科目残高", "T_副科目", "T_主科目", "T_部門"})
            db_.execute(QStringLiteral("DELETE FROM ") + QString::fromUtf8(table));
        department(1, 0);
        department(2, 0);
        department(3, 1);
        account(1, 1);
        account(2, 0);
        account(3, 0);
        subAccount(11, 1);
        subAccount(21, 2);
        // These globals are shared by the whole process, so a second live company would take over
        // the path and the account collection of the first.
        gDataBase.M_MDBorSQL_Kaimo = 0;
        gDataBase.M_MDB_Dir_Kaimo = path_;
        gDBPassword.clear();
        // The rebuild of the balance tables fails when this collection is empty, hence the one
        // entry.
        gCol主科目 = std::make_shared<vb::Collection>();
        gCol主科目->add(1);
    }
    ~BalanceCompany() { gCol主科目.reset(); }

    void execute(const QString& sql) { db_.execute(sql); }
    jet::Database& db() { return db_; }
    // The first column of the first row of the query (Empty when it has no row).
    vb::Variant scalar(const QString& sql) {
        auto q = db_.query(sql);
        return q.next() ? q.value(0) : vb::Variant();
    }
    void department(int id, int group) {
        // arg() replaces every %1 at once: department(3, 1) inserts ID 3, 順番 3, グループ 1 and the
        // name 部門3.
        execute(QStringLiteral("INSERT INTO T_部門 (ID, 順番, グループ, 名) VALUES (%1, %1, %2, '部門%1')")
                    .arg(id)
                    .arg(group));
    }
    // Account `id` has the number id * 10 and the classification 1.
    void account(int id, int subSetting, const QString& side = QStringLiteral("借+")) {
        execute(
            QStringLiteral(
                "INSERT INTO T_主科目 (主科目ID, 主科目の順番, 主科目名, 小科目分類, 貸借区分, 副科目設定) "
                "VALUES (%1, %1 * 10, '科目%1', 1, '%3', %2)")
                .arg(id)
                .arg(subSetting)
                .arg(side));
    }
    void subAccount(int id, int main) {
        execute(
            QStringLiteral(
                "INSERT INTO T_副科目 (副科目ID, 順番, コード, 主科目ID, 副科目名) VALUES (%1, %1, %1, %2, "
                "'補助%1')")
                .arg(id)
                .arg(main));
    }
    // Every row of a balance table as "部門/科目/期首残高/Enabled", sorted.
    QStringList rows(const QString& table, const QString& account) {
        QStringList out;
        auto q =
            db_.query(QStringLiteral("SELECT 部門ID, %1, 期首残高, Enabled FROM %2").arg(account, table));
        // CLng rounds, so a decimal part of a balance does not show in these lists.
        while (q.next())
            out << QStringLiteral("%1/%2/%3/%4")
                       .arg(vb::CLng(q.value(0)))
                       .arg(vb::CLng(q.value(1)))
                       .arg(vb::CLng(q.value(2)))
                       .arg(vb::CLng(q.value(3)));
        // The order is that of text, not of numbers: "10/1/0/1" comes before "2/1/0/1", and
        // expected lists must follow it.
        out.sort();
        return out;
    }
    QStringList mainRows() { return rows(QStringLiteral("T_主科目残高"), QStringLiteral("主科目ID")); }
    QStringList subRows() { return rows(QStringLiteral("T_副科目残高"), QStringLiteral("副科目ID")); }

private:
    // Declared before db_ and so destroyed after it: the directory is removed once the database
    // object is gone.
    QTemporaryDir dir_;
    QString path_;
    jet::Database db_;
};
