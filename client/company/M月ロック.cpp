/*
 * Decides whether a slip falls under a lock, and lays the flags out in fiscal-year order for the
 * lock screen.
 */
#include "client/company/M月ロック.h"

#include "runtime/vb/DateFunctions.h"

namespace monthlock {

bool isLocked(const Flags& flags, int16_t journalType, double date) {
    const int typeFlag = journalType == k期首仕訳       ? 0
                         : journalType == k中間決算仕訳 ? 14
                         : journalType == k決算仕訳     ? 13
                                                        : -1;
    if (typeFlag >= 0 && flags[typeFlag] == 1) return true;
    // vb::Month gives 1 to 12, so elements 0, 13 and 14 are reached through the journal type
    // alone.
    return flags[vb::Month(date)] == 1;
}

std::array<int, 15> columns(int startMonth) {
    std::array<int, 15> result{};
    // With a start month of 4, place 1 gives column 4, place 10 wraps to 1 and place 12 gives 3.
    for (int i = 1; i <= 12; ++i) result[i] = (startMonth - 1 + i - 1) % 12 + 1;
    result[13] = 13;
    result[14] = 14;
    return result;
}

std::array<QString, 15> captions(int startMonth) {
    std::array<QString, 15> result;
    const std::array<int, 15> column = columns(startMonth);
    result[0] = QStringLiteral("期首");
    for (int i = 1; i <= 12; ++i) result[i] = QString::number(column[i]) + QStringLiteral("月");
    result[13] = QStringLiteral("決算月");
    result[14] = QStringLiteral("中間決算月");
    return result;
}

}  // namespace monthlock
