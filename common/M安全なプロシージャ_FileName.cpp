#include "common/M安全なプロシージャ_FileName.h"

#include "common/M安全なプロシージャ_Convert.h"

namespace filename {

QString safeNamePart(const QString& text) {
    QString part = dfDelSpace(text);
    for (QChar& c : part) {
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = u'_';
    }
    while (part.startsWith(u'.')) part.replace(0, 1, u'_');
    return part.left(80);
}

QString companyFilePath(const QString& folder, int k, const QString& 会社名, const QString& 決算期) {
    return folder + QStringLiteral("/Brelmar_Kaimo_No") + QString::number(k) + u'_' + safeNamePart(会社名) +
           u'_' + safeNamePart(決算期) + QStringLiteral(".mdb");
}

}  // namespace filename
