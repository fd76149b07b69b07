#include "client/version/VersionNumber.h"

namespace version {

double normalizedFileVersion(double stored) {
    // Each bound and result is the double nearest to its decimal: an exact division by a power of ten.
    for (int hundredths = 100; hundredths < 140; ++hundredths) {
        if (stored <= (hundredths * 10 + 9) / 1000.0) return hundredths / 100.0;
    }
    return 1.40;
}

double normalized名簿Version(double stored) {
    for (int whole = 1; whole < 5; ++whole) {
        if (stored <= (whole * 10 + 9) / 10.0) return whole;
    }
    return 5;
}

QString fileVersionText(double version) { return QString::number(version, 'f', 2); }

QString unsupportedCompanyText(const QString& storedVersion) {
    return u"この会計データのファイルバージョン("_qs + storedVersion + u")には、対応していません。"_qs;
}

QString unsupported名簿Text(const QString& storedVersion) {
    return u"この支払データのファイルバージョン("_qs + storedVersion + u")には、対応していません。"_qs;
}

}  // namespace version
