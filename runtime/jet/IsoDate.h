#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace jet {

// Dates are stored as ISO text: "YYYY-MM-DD" for a date at midnight, "YYYY-MM-DD HH:MM:SS" otherwise.
QString toIsoText(const QDateTime& value);
QString toIsoText(const QDate& date, const QTime& time);
// The stored form of a date serial.
QString isoTextOfSerial(double serial);

// The number the ASCII digits p[0, count) spell (bytes or UTF-16 code units); -1 when one is no
// digit. Reads the parts of a stored date without making a number or a date of its whole text.
template <typename Unit>
int digitsAt(const Unit* p, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < Unit('0') || p[i] > Unit('9')) return -1;
        value = value * 10 + int(p[i] - Unit('0'));
    }
    return value;
}

// Reads the stored form back (either length); nullopt for any other text.
std::optional<QDateTime> fromIsoText(QStringView text);

// The ISO text of a Jet date literal's content (what stands between the '#' signs): m/d/yyyy,
// yyyy/m/d, yyyy-m-d, m/d/yy, each optionally followed by a time h:mm[:ss] [AM|PM], or a time alone
// (on 1899-12-30, the day serial 0). Two-digit years 30-99 are 1930-1999, 00-29 are 2000-2029, as
// Jet reads them. nullopt when the text is no valid date.
std::optional<QString> isoFromJetDateLiteral(const QString& literal);

}  // namespace jet
