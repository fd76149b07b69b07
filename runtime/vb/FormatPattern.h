#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// Pieces shared by the number, date and text halves of Format. Not for callers outside Format.
namespace vb::format_detail {

// A number as decimal digits: value = 0.d1d2d3… × 10^pointPos, digits without leading or trailing
// zeros (empty for zero). Decimal digits keep rounding exact where a double would not.
struct DecimalNumber {
    bool negative = false;
    QString digits;
    int pointPos = 0;

    bool isZero() const { return digits.isEmpty(); }
    // The value taken to the given number of significant digits, which is all a Double (15) or a
    // Single (7) holds reliably, before formatting it.
    static DecimalNumber fromDouble(double value, int significantDigits = 15);
    // A scaled integer: value = mantissa / 10^scale (Currency is scale 4).
    static DecimalNumber fromScaled(int64_t mantissa, int scale);
    // Rounds to the given number of decimals, halves away from zero.
    void roundTo(int decimals);
    QString integerDigits() const;  // "" below 1
    QString fractionDigits(int count) const;
};

// Splits "a;b;c" into its sections; semicolons inside quotes or after a backslash do not split.
QStringList splitSections(const QString& pattern);

// When pattern[i] opens a literal (a backslash escape or a double-quoted run), appends its text to
// out, moves i past it and answers true.
bool readLiteral(const QString& pattern, qsizetype& i, QString& out);

bool hasDigitPlaceholder(const QString& pattern);
// Text patterns: "@" or "&" places, or only the case and fill marks "<", ">", "!".
bool isTextPattern(const QString& pattern);
bool hasDateToken(const QString& pattern);

QString formatNumberSections(const DecimalNumber& value, const QString& pattern);
QString formatTextPattern(const QString& text, const QString& pattern);
QString formatDateSerial(double serial, const QString& pattern);
// The general date texts under Japanese settings: "yyyy/mm/dd", "h:mm:ss" or both.
QString generalDateText(double serial);

}  // namespace vb::format_detail
