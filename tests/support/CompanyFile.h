#pragma once

#include <QString>
#include <QTemporaryDir>

#include "runtime/jet/Database.h"
#include "runtime/vb/Variant.h"

// A company file made from the template in a temporary folder.
class CompanyFile {
public:
    explicit CompanyFile(const QString& name = QStringLiteral("company.mdb"));
    const QString& path() const { return path_; }
    QString folder() const { return dir_.path(); }
    jet::Database& db() { return db_; }
    void execute(const QString& sql) { db_.execute(sql); }
    // The first column of the first row of the query (Empty when it has no row).
    vb::Variant scalar(const QString& sql);
    // Opens it as the program's company: the data source points at it.
    void makeCurrent() const;

private:
    QTemporaryDir dir_;
    QString path_;
    jet::Database db_;
};

// A company file that is the program's company from the start.
class CurrentCompanyFile : public CompanyFile {
public:
    explicit CurrentCompanyFile(const QString& name = QStringLiteral("company.mdb")) : CompanyFile(name) {
        makeCurrent();
    }
};
