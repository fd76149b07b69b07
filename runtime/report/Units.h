#pragma once

// Report layouts are kept in twips, as the layouts give them. Paper and PDF work in points.
namespace report {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kTwipsPerPoint = 20;

inline constexpr double twipsToPoints(double twips) { return twips / kTwipsPerPoint; }
inline constexpr double pointsToTwips(double points) { return points * kTwipsPerPoint; }

}  // namespace report
