#pragma once

#include <QString>
#include <array>
#include <optional>

#include "runtime/vb/Currency.h"

// The running totals of the appropriation proposal, from the texts of the amount boxes 0-17 (each
// read as its leading number, an empty text as 0, added as currency): 14 the withdrawals (0-4),
// 16 the appropriations (5-12); and, only while line 13 holds the run's profit (not "未確定"),
// 15 = 13 + 14 and 17 = 15 - 16.
struct 利益処分合計 {
    vb::Currency 取崩額計;                     // box 14
    vb::Currency 処分額計;                     // box 16
    std::optional<vb::Currency> 合計;          // box 15
    std::optional<vb::Currency> 次期繰越利益;  // box 17

    static 利益処分合計 of(const std::array<QString, 18>& amounts);
};

// The text of line 13 before a run has reached the appropriation step.
inline const QString k未確定 = QStringLiteral("未確定");
