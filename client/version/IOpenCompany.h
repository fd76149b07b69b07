#pragma once

#include <QString>

namespace version {

// What the version adaptation uses of the open company: the company data file and the database
// password of the data source in use, the payables data file named by the company row, and the
// file-version field of the company record, which the reader sets and every step raises.
//
// The company record and the data source are kept by the context and shell subsystems; their
// record implements this interface (each member one line: `return g会社.FileVersion;` ...).
class IOpenCompany {
public:
    virtual ~IOpenCompany() = default;

    virtual QString companyPath() const = 0;   // gDataBase.M_MDB_Dir_Kaimo
    virtual QString password() const = 0;      // gDBPassword
    virtual QString payablesPath() const = 0;  // g取引先MDBPath
    virtual double& FileVersion() = 0;         // g会社.FileVersion
};

}  // namespace version
