#pragma once

#include <QString>

namespace version {

// The layout the program works with, and the newest layout it still opens without adapting.
inline constexpr double kProgramLayout = 1.35;
inline constexpr double kNewestSupported = 1.39;
// The payables layout the program works with.
inline constexpr double kPayablesLayout = 5;

// A stored company-file version brought to one of 1.00, 1.01, ... 1.40: every value up to the next
// hundredth less 0.001 counts as that hundredth (1.0299 and 1.03 are 1.03, 1.0391 is 1.04), values
// below 1.00 count as 1.00, and everything above 1.399 as 1.40.
double normalizedFileVersion(double stored);

// A stored payables version brought to 1 ... 5: up to the next whole number less 0.1 counts as that
// number; below 1 counts as 1, above 4.9 as 5.
double normalized名簿Version(double stored);

// A company-file version as file names show it: "1.02".
QString fileVersionText(double version);

// The refusal of a file newer than the program knows: "この会計データのファイルバージョン(<v>)には、
// 対応していません。" with the version as stored.
QString unsupportedCompanyText(const QString& storedVersion);
QString unsupported名簿Text(const QString& storedVersion);

}  // namespace version
