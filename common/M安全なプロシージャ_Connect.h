#pragma once

#include <QString>
#include <memory>

namespace ado {
class Connection;
}

// Connections to Jet data files: "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path (quoted when
// it holds ";" or quotes), the password (when not empty) set as the provider property before
// opening. The provider's reason for a failed opening (missing file, not a database) is not passed on.

// Whether the file opens; the connection is closed again at once. "sfConnectOK Pathが空です" for an
// empty path; the line ("sfOpenLocal", -1, "データベースが開けません") when it does not open.
QString sfConnectOK(const QString& path, const QString& password = {});

// Opens a connection into `connection` (the caller owns it and closes it; what the variable held is
// dropped, not closed). "sfGetConnect Pathが空です" for an empty path, leaving the variable as it was;
// the "sfOpenLocal" line when it does not open, the unopened connection then staying in the variable.
QString sfGetConnect(std::shared_ptr<ado::Connection>& connection, const QString& path,
                     const QString& password = {});

namespace connect_detail {
// The connection string of the data file at the path.
QString jetConnectionString(const QString& path);
// Sets the connection string and, when not empty, the password property (before opening).
void prepare(ado::Connection& connection, const QString& path, const QString& password);
}  // namespace connect_detail
