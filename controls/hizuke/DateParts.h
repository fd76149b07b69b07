#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "controls/hizuke/EraTable.h"

namespace sorvik {

// The texts of the year, month and day boxes, exactly as they stand.
struct DateParts {
    QString year;
    QString month;
    QString day;
    bool allEmpty() const { return year.isEmpty() && month.isEmpty() && day.isEmpty(); }
};

// The earliest and latest dates accepted (inclusive), each tested only when its flag is set.
struct DateLimits {
    bool checkMin = false;
    bool checkMax = false;
    double min = 0;
    double max = 0;
};

// Numbers of the failed date checks.
namespace errno_ {
inline constexpr int16_t kNone = 0;
inline constexpr int16_t kYear = 1;
inline constexpr int16_t kMonth = 2;
inline constexpr int16_t kDay = 3;
inline constexpr int16_t kBeforeMin = 4;
inline constexpr int16_t kAfterMax = 5;
}  // namespace errno_

// The date the parts form, as year "/" month "/" day read by the date parser (a year of one or
// two digits taken by its two-digit-year rule); with an era named, the year box holds the era year
// and is converted through the table first. Without an era the year is the western year, in both
// modes. The date is a whole day serial; nullopt when the parts form no date.
std::optional<double> dateOf(const EraTable& table, const QString& eraName, const DateParts& parts);

// The number of the check that the parts fail: 0 when they are all empty or form a date within
// the limits; otherwise 1 year, 2 month, 3 day (the parts form no date), 4 before Min, 5 after Max.
int16_t errNoOf(const EraTable& table, const QString& eraName, const DateParts& parts,
                const DateLimits& limits);

// A date serial as "yyyy/mm/dd".
QString dateText(double serial);

}  // namespace sorvik
