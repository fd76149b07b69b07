/*
 * Gives tests a temporary folder and helpers that build data files in it and read them back.
 * Googletest makes a new fixture object for each test, so files are not shared between tests, and
 * QTemporaryDir removes the folder with the fixture. The database helpers open a file for one call
 * only, so tests pass paths around.
 */
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <initializer_list>

#include "runtime/jet/Catalog.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Variant.h"

// Data files built in a temporary folder for one test.
class DataFileTest : public ::testing::Test {
protected:
    // Only joins the folder and the name; nothing is created.
    QString path(const QString& name = QStringLiteral("company.mdb")) const { return dir_.filePath(name); }

    // A new data file holding what the Jet statements make.
    QString makeFile(const QString& name, std::initializer_list<const char16_t*> statements) const {
        const QString file = path(name);
        jet::Database db = jet::Database::create(file);
        for (const char16_t* sql : statements) db.execute(QString::fromUtf16(sql));
        return file;
    }

    // A file that is not a database.
    QString makeTextFile(const QString& name) const {
        QFile f(path(name));
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database\r\n");
        return f.fileName();
    }

    static vb::Variant scalar(const QString& file, const QString& sql) {
        jet::Database db = jet::Database::open(file);
        jet::Query q = db.query(sql);
        // A query without rows gives Empty, not an error.
        return q.next() ? q.value(0) : vb::Variant();
    }

    static int rowCount(const QString& file, const QString& table) {
        return vb::CLng(scalar(file, QStringLiteral("SELECT Count(*) FROM ") + table));
    }

    static jet::TableDef tableOf(const QString& file, const QString& table) {
        jet::Database db = jet::Database::open(file);
        return jet::Catalog(db).table(table);
    }

private:
    QTemporaryDir dir_;
};
