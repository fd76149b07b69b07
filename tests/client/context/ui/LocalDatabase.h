#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Recordset.h"
#include "schema/Schema.h"

// The local settings database made in a temporary folder and opened as the shell opens it: the
// connection and the two settings recordsets over all rows.
class LocalDatabase {
public:
    LocalDatabase() {
        path_ = QDir(dir_.path()).filePath(orvanta::schema::kLocalFile);
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, path_);
        sfGetConnect(gLocalConnection, path_);
        reopenSettings();
    }
    ~LocalDatabase() {
        gRstForm位置.reset();
        gRstFormControl値.reset();
        gLocalConnection->close();
        gLocalConnection.reset();
    }
    // Opens the settings recordsets anew, as the main menu does for an opened company.
    static void reopenSettings() {
        gRstForm位置 = std::make_shared<ado::Recordset>();
        gRstFormControl値 = std::make_shared<ado::Recordset>();
        sfOpenRecordsetBySQL(gLocalConnection, gRstForm位置, ado::adLockOptimistic, ado::adOpenKeyset,
                             QStringLiteral("SELECT * FROM T_Form位置"));
        sfOpenRecordsetBySQL(gLocalConnection, gRstFormControl値, ado::adLockOptimistic, ado::adOpenKeyset,
                             QStringLiteral("SELECT * FROM T_FormControl値"));
    }
    const QString& path() const { return path_; }

private:
    QTemporaryDir dir_;
    QString path_;
};
