/*
 * Makes a company database in a temporary folder, opens it, and can point the program's global
 * data source at it.
 */
#include "tests/support/CompanyFile.h"

#include <QDir>

#include "client/context/ProgramGlobals.h"
#include "runtime/jet/Query.h"
#include "schema/Schema.h"

CompanyFile::CompanyFile(const QString& name) : path_(QDir(dir_.path()).filePath(name)) {
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Company, path_);
    db_ = jet::Database::open(path_);
}

vb::Variant CompanyFile::scalar(const QString& sql) {
    jet::Query q = db_.query(sql);
    return q.next() ? q.value(0) : vb::Variant();
}

// Writes globals shared by the whole process, so the company made current last is the one in
// effect.
void CompanyFile::makeCurrent() const {
    gDataBase.M_MDBorSQL_Kaimo = 0;
    gDataBase.M_MDB_Dir_Kaimo = path_;
    gDBPassword.clear();
}
