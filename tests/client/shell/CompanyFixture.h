/*
 * Builds a company data file from the schema template in a given folder and lets a test fill it,
 * either through operator rows or through free SQL. Each write opens the database at the stored
 * path anew, so the object holds only that path. Nothing in the program sees the file until the
 * global data source record is pointed at it.
 */
#pragma once

#include <QDir>
#include <QString>

#include "client/context/ProgramGlobals.h"
#include "common/PasswordHash.h"
#include "runtime/jet/Database.h"
#include "schema/Schema.h"

// A company data file made from the template, with operators added by the test.
struct TestCompany {
    explicit TestCompany(const QString& folder, const QString& name = QStringLiteral("company.mdb"))
        : path(QDir(folder).filePath(name)) {
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Company, path);
    }
    // An operator: rights as 入力, 資料, 管理 (1 granted), the password hashed ("" for none).
    void addOperator(int id, const QString& name, const QString& password, int entry, int docs, int admin,
                     int deleted = 2, int order = 0) const {
        auto db = jet::Database::open(path);
        // An order of 0 means none was given and the ID takes its place, so operator 3 without an
        // order is stored with 順番 3.
        db.execute(QStringLiteral(
                       "INSERT INTO T_社員 (ID, 順番, 氏名, パスワード, 権限入力, 権限資料, 権限管理, 削除) "
                       "VALUES (%1, %2, '%3', '%4', %5, %6, %7, %8);")
                       .arg(id)
                       .arg(order ? order : id)
                       .arg(name, password::hash(password))
                       .arg(entry)
                       .arg(docs)
                       .arg(admin)
                       .arg(deleted));
    }
    void execute(const QString& sql) const { jet::Database::open(path).execute(sql); }
    // Sets globals only and opens nothing, so it has to run before the code under test reads
    // gDataBase.
    void makeCurrent() const {
        gDataBase.M_MDBorSQL_Kaimo = 0;
        gDataBase.M_MDB_Dir_Kaimo = path;
        gDataBase.M_ConnectionString_Kaimo =
            QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path;
    }
    QString path;
};
