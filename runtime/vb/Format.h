#pragma once

#include <QString>
#include <cstdint>

#include "runtime/vb/Variant.h"

// Format under fixed Japanese regional settings ("." decimal point, ","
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

// Format(value, pattern) by the value's subtype: numbers, Currency (from its exact digits) and
// Booleans (-1 / 0) as numbers, Dates as dates, Strings as formatString says, an object through its
// default value. Null gives "" (what every caller makes of it when it concatenates); Empty is 0
// for a number pattern and "" otherwise. Without a pattern the text is CStr's. An array raises 13.
QString Format(const Variant& value, const QString& pattern = QString());

QString formatNumber(double value, const QString& pattern);
// Currency formats from its exact digits.
QString formatNumber(const Currency& value, const QString& pattern);
QString formatDate(double serial, const QString& pattern);
// A text value: one that reads as a number (Japanese settings: blanks, sign, "\", "," grouping) is
// formatted as that number, a date text with a date pattern as that date, any text with a text
// pattern by the text rules; anything else comes back unchanged (so "" and "-" stay as they are).
QString formatString(const QString& text, const QString& pattern);

}  // namespace vb
