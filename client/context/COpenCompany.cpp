/*
 * Reads the program's globals at each call and keeps no copy, so a change of company shows at
 * once; FileVersion returns the field itself, open to writing.
 */
#include "client/context/COpenCompany.h"

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"

QString COpenCompany::companyPath() const { return gDataBase.M_MDB_Dir_Kaimo; }

QString COpenCompany::password() const { return gDBPassword; }

QString COpenCompany::payablesPath() const { return g取引先MDBPath; }

double& COpenCompany::FileVersion() { return g会社.FileVersion; }

COpenCompany& openCompany() {
    static COpenCompany company;
    return company;
}
