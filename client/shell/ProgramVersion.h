#pragma once

#include <QString>

// The program's own version and names, as the splash and the version box show them.
namespace program_version {

inline constexpr int kMajor = 1;
inline constexpr int kMinor = 3;
inline constexpr int kRevision = 9;
inline const QString kProductName = QStringLiteral("カイモ");
inline const QString kCompanyName = QStringLiteral("Brelmar");

// "ﾊﾞｰｼﾞｮﾝ " + major + "." + minor and revision run together (1, 3, 9 -> "ﾊﾞｰｼﾞｮﾝ 1.39").
inline QString versionText(int major = kMajor, int minor = kMinor, int revision = kRevision) {
    return QStringLiteral("ﾊﾞｰｼﾞｮﾝ ") + QString::number(major) + QLatin1Char('.') + QString::number(minor) +
           QString::number(revision);
}

}  // namespace program_version
