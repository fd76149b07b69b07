/*
 * Wraps the compaction and password calls of the jet runtime so that errors come back as result
 * lines instead of exceptions. An empty text means success.
 */
#include "common/M安全なプロシージャ_Compact.h"

#include <QFileInfo>

#include "common/M安全なプロシージャ_Result.h"
#include "runtime/jet/Compaction.h"
#include "runtime/vb/Error.h"

namespace {

constexpr int32_t kPermissionDenied = 70;

}  // namespace

QString sfCompactDatabase(const QString& source, const QString& target, const QString& password) {
    return vb::trap(QStringLiteral("sfCompactDatabase "), [&] {
        jet::compactDatabase(source, target, password);
        return QString();
    });
}

QString sfCompactDB(const QString& path, const QString& workPath, const QString& password) {
    const QString name = QStringLiteral("sfCompactDB ");
    // A read-only file (no write permission for its owner) is never compacted.
    if (QFileInfo::exists(path) && !(QFileInfo(path).permissions() & QFileDevice::WriteOwner))
        return dfSemCreate(name, kPermissionDenied, QStringLiteral("Permission denied"), QString());
    // Trapped under the sfCompactDatabase label although the work is done in place, so the inner
    // line agrees with the text chained to it below.
    const QString compacted = vb::trap(QStringLiteral("sfCompactDatabase "), [&] {
        jet::compactInPlace(path, workPath, password);
        return QString();
    });
    if (compacted.isEmpty()) return QString();
    return chainError(compacted, name, -1, QStringLiteral("sfCompactDatabase の呼び出しでエラー"));
}

QString sfDBNewPassword(const QString& path, const QString& oldPassword, const QString& newPassword) {
    // With no password on either side there is nothing to set, so the answer is given without
    // calling jet::changePassword.
    if (oldPassword.isEmpty() && newPassword.isEmpty())
        return QStringLiteral(" Passwordの設定Err in sfDBNewPassword()");
    return vb::trap(QStringLiteral("sfDBNewPassword "), [&] {
        jet::changePassword(path, oldPassword, newPassword);
        return QString();
    });
}
