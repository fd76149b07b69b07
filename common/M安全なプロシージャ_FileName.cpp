/*
 * Builds the names of company data files from typed texts, cleaning each text and shortening only
 * the company part to fit the file system.
 */
#include "common/M安全なプロシージャ_FileName.h"

#include <QFile>
#include <algorithm>

#include "common/M安全なプロシージャ_Convert.h"
#include "runtime/jet/FileNames.h"

namespace filename {

QString safeNamePart(const QString& text) {
    QString part = dfDelSpace(text);
    for (QChar& c : part) {
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = u'_';
    }
    while (part.startsWith(u'.')) part.replace(0, 1, u'_');
    return part;
}

QString companyFilePath(const QString& folder, int k, const QString& 会社名, const QString& 決算期) {
    const QString head = QStringLiteral("Brelmar_Kaimo_No") + QString::number(k) + u'_';
    const QString tail = u'_' + safeNamePart(決算期) + QStringLiteral(".mdb");
    // Counted in encoded bytes, not characters. With k = 7 and the period "2024", head takes 18
    // bytes and tail 9, so 27 come off the allowance; a negative rest becomes 0 below.
    const int room =
        jet::kFileNameBytes - jet::kDerivedNameBytes - int(QFile::encodeName(head + tail).size());
    return folder + u'/' + head + jet::cutToBytes(safeNamePart(会社名), std::max(room, 0)) + tail;
}

}  // namespace filename
