#pragma once

#include "client/version/IOpenCompany.h"

// The open company as the data-file version adaptation sees it: the company file and password of
// the data source in use, the payables file named by the company row, and the record's file version.
class COpenCompany : public version::IOpenCompany {
public:
    QString companyPath() const override;
    QString password() const override;
    QString payablesPath() const override;
    double& FileVersion() override;
};

// The one instance over the program's globals.
COpenCompany& openCompany();
