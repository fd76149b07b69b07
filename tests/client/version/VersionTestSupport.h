#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include "client/version/IOpenCompany.h"
#include "client/version/fixtures/OlderLayouts.h"
#include "runtime/jet/Database.h"

// Readable texts in the failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace version_testing {

// The open company as the adaptation sees it, with the values held here.
class TestCompany : public version::IOpenCompany {
public:
    QString path;
    QString payables;
    double version = 0;

    QString companyPath() const override { return path; }
    QString password() const override { return QStringLiteral("pass"); }
    QString payablesPath() const override { return payables; }
    double& FileVersion() override { return version; }
};

// Every row of the query, its values as texts joined by '|' (Null as "Null").
QStringList rows(const QString& path, const QString& jetSql);
// The first row of the query as rows() gives it ("" without a row).
QString value(const QString& path, const QString& jetSql);
// A digest of every row of every table, for "nothing changed".
QByteArray contentDigest(const QString& path);
// The column catalog without the tables step 1.03 sets aside.
QMap<QString, QString> catalogWithoutCopies(const QString& path);
QStringList setAsideTables(const QString& path);
// Expects the adapted file to have the tables and columns of the template, the set-aside copies
// apart; each table that differs is reported on its own.
void expectTemplateCatalog(const QString& adapted, const QString& reference);

// A company file of a layout in a folder of its own, with the company that names it.
class CompanyFileTest : public ::testing::Test {
protected:
    // Each file made in a folder of its own, so that a test can make several in turn.
    void makeLayout(double layout, const version_fixtures::SampleRows& sample = {}) {
        company.path = newFolder() + QStringLiteral("/会社.mdb");
        version_fixtures::makeCompanyFile(company.path, layout, sample);
    }
    QString newFolder() {
        const QString folder = dir.filePath(QString::number(++folders_));
        QDir().mkpath(folder);
        return folder;
    }
    // The template with the same sample rows: what an adapted file must equal.
    QString reference() {
        const QString path = dir.filePath(QStringLiteral("reference.mdb"));
        if (!QFile::exists(path)) version_fixtures::makeCompanyFile(path, 1.35);
        return path;
    }
    void execute(const QString& jetSql) {
        jet::Database db = jet::Database::open(company.path);
        db.execute(jetSql);
    }
    QString copyPath(const QString& version) const {
        return QFileInfo(company.path).dir().filePath(u"会社_V"_qs + version + u".mdb"_qs);
    }
    QString companyFolder() const { return QFileInfo(company.path).path(); }

    QTemporaryDir dir;
    TestCompany company;

private:
    int folders_ = 0;
};

}  // namespace version_testing
