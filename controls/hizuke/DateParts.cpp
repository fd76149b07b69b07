/*
 * Turns the texts of the three date boxes into a whole day serial, or into the number of the check
 * they fail. The error check asks for the date first and looks at the single boxes after that only
 * when no date came back, so both answers rest on the same parsed text.
 */
#include "controls/hizuke/DateParts.h"

#include <QDate>
#include <cmath>

#include "runtime/vb/Convert.h"

namespace sorvik {

namespace {

QString yearText(const EraTable& table, const QString& eraName, const QString& yearBox) {
    if (eraName.isEmpty()) return yearBox;
    return vb::CStr(vb::Variant(table.warekiToSeireki(eraName, yearBox)));
}

}  // namespace

std::optional<double> dateOf(const EraTable& table, const QString& eraName, const DateParts& parts) {
    const QString text = yearText(table, eraName, parts.year) + u'/' + parts.month + u'/' + parts.day;
    const std::optional<double> serial = vb::parseDateText(text);
    if (!serial) return std::nullopt;
    // Cuts off a time of day, so that a date on the last accepted day is not counted as after a
    // whole-day maximum.
    return std::floor(*serial);
}

int16_t errNoOf(const EraTable& table, const QString& eraName, const DateParts& parts,
                const DateLimits& limits) {
    if (parts.allEmpty()) return errno_::kNone;
    if (const std::optional<double> date = dateOf(table, eraName, parts)) {
        if (limits.checkMin && *date < limits.min) return errno_::kBeforeMin;
        if (limits.checkMax && *date > limits.max) return errno_::kAfterMax;
        return errno_::kNone;
    }
    // The year box is tested as typed, so with an era this is the era year. If the parser refuses
    // 2023, 2 and 30, both tests pass and the day is blamed.
    if (vb::Val(parts.year) <= 0) return errno_::kYear;
    const double month = vb::Val(parts.month);
    if (month <= 0 || month > 12) return errno_::kMonth;
    return errno_::kDay;
}

QString dateText(double serial) { return vb::qDateFromSerial(serial).toString(QStringLiteral("yyyy/MM/dd")); }

}  // namespace sorvik
