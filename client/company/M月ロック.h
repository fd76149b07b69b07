#pragma once

#include <QString>
#include <array>
#include <cstdint>

// Month locks: fifteen flags of the open fiscal year, 1 locked and any other value not locked.
// Element 0 closes the opening entries (期首仕訳), 1 to 12 the calendar months January to December
// (whatever month the fiscal year starts in), 13 the closing entries (決算仕訳) and 14 the interim
// closing entries (中間決算仕訳). The table T_月ロック of the company file holds them in one row,
// in columns "0" to "14"; the program keeps them in memory while a company is open.
namespace monthlock {

using Flags = std::array<int16_t, 15>;

// Journal types that have a flag of their own.
inline constexpr int16_t k期首仕訳 = 1;
inline constexpr int16_t k中間決算仕訳 = 4;
inline constexpr int16_t k決算仕訳 = 7;

// Whether a slip of that journal type dated on that day (a date serial) is locked: the flag of its
// journal type or the flag of its calendar month is 1.
bool isLocked(const Flags& flags, int16_t journalType, double date);

// The caption of each of the fifteen flags on the lock screen for a fiscal year that starts in
// `startMonth` (1-12): 期首, the twelve months from the start month on, 決算月, 中間決算月.
std::array<QString, 15> captions(int startMonth);

// The column (0-14) of the flag shown at each place of the lock screen.
std::array<int, 15> columns(int startMonth);

}  // namespace monthlock
