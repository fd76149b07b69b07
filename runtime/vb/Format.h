#pragma once

#include <QString>
#include <cstdint>

// Format as the original does it under fixed Japanese regional settings ("." decimal point, ","
// grouping, short date yyyy/mm/dd, long time h:mm:ss):
// - number patterns: 0 and # digit places, ".", "," (grouping, or scaling by 1000 at the end of the
//   whole part), "%", literal text (a backslash escapes one character, double quotes a run), up to
//   three sections "positive;negative;zero". Rounding is half away from zero on the decimal digits
//   (a Double is first taken to 15 significant digits). With one section a negative number gets a
//   leading "-", unless it rounds to zero. A point with no digit after it is left out;
// - date patterns: y yy yyyy (y alone is the day of the year), m mm (minutes after an hour token),
//   mmm mmmm, d dd, ddd dddd aaa aaaa (Japanese weekday), ddddd dddddd, h hh, n nn, s ss, ttttt, w ww, q,
//   c, AM/PM A/P AMPM, the Japanese era g gg ggg e ee, and the named formats "General Date",
//   "Short Date", "Long Date", "Short Time", "Long Time";
// - text patterns: "@" (character or blank), "&" (character or nothing), "!" fills from the left,
//   "<" / ">" change case. A text longer than the places keeps all its characters.
namespace vb {

QString formatNumber(double value, const QString& pattern);
// A scaled integer, value = mantissa / 10^scale: Currency (scale 4) formats from its exact digits.
QString formatScaled(int64_t mantissa, int scale, const QString& pattern);
QString formatDate(double serial, const QString& pattern);
// A text value: one that reads as a number (Japanese settings: blanks, sign, "\", "," grouping) is
// formatted as that number, a date text with a date pattern as that date, any text with a text
// pattern by the text rules; anything else comes back unchanged (so "" and "-" stay as they are).
QString formatString(const QString& text, const QString& pattern);

}  // namespace vb
