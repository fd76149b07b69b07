/*
 * Names and writes the copy kept of a data file before its layout is changed, and words the notice
 * that points to it.
 */
#include "client/version/DataFileCopy.h"

#include <QDir>
#include <QFileInfo>

#include "common/M安全なプロシージャ_Compact.h"
#include "common/M安全なプロシージャ_Result.h"

namespace version {

QString copyPathFor(const QString& path, const QString& versionText) {
    // Only the last suffix is split off: "a.b.mdb" at 1.02 gives "a.b_V1.02.mdb". A name without a
    // suffix gets no trailing dot.
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return info.dir().filePath(info.completeBaseName() + u"_V"_qs + versionText + suffix);
}

QString sfKeepCopyBeside(const QString& path, const QString& password, const QString& versionText,
                         QString& copyPath) {
    const QString target = copyPathFor(path, versionText);
    const QString failed = sfCompactDatabase(path, target, password);
    if (!failed.isEmpty())
        return chainError(failed, u"sfKeepCopyBeside"_qs, -1,
                          u"適合前の控えを作成できないため、ファイルを変更しません。"_qs);
    // Set only on success, so a caller can take an empty path to mean that no copy exists yet.
    copyPath = target;
    return {};
}

QString copyNoticeLine(const QString& procedureName, const QString& copyPath) {
    return dfSemCreate(
        procedureName, -9,
        u"適合前のファイルは「"_qs + QDir::toNativeSeparators(copyPath) + u"」に保存されています。"_qs,
        QString());
}

}  // namespace version
