#pragma once

#include <QString>
#include <QTime>
#include <cstdint>
#include <optional>

#include "runtime/vb/Variant.h"

class QDate;
class QDateTime;

namespace vb {

// The conversion functions (CStr, CLng, CDate ...) and their errors: 94 for Null, 13 for a value that is no
// number (or no date), 6 for a value outside the target's range. Integer targets round half to even.
// Regional settings are fixed: short date yyyy/MM/dd, time H:mm:ss, '.' decimal, ',' grouping.
// An object converts through its default value.

// Empty → "", Boolean → "True"/"False", Double → up to 15 significant digits ("1E+15", "1E-05"),
// Single → 7, Currency → no trailing zeros, Date → "yyyy/MM/dd", "yyyy/MM/dd H:mm:ss" or "H:mm:ss"
// (a time without a date), Missing → "Error 448".
QString CStr(const Variant& v);
int16_t CInt(const Variant& v);
int32_t CLng(const Variant& v);
uint8_t CByte(const Variant& v);
float CSng(const Variant& v);
double CDbl(const Variant& v);
// Texts are read exactly, grouping commas allowed ("1,234" → 1234); doubles round to four decimals
// half to even.
Currency CCur(const Variant& v);
// A Variant of subtype Date: numbers are day serials, texts are read as dates (see parseDateText).
Variant CDate(const Variant& v);
// Numbers: non-zero is True; texts "True"/"False" (any case) or numeric.
bool CBool(const Variant& v);
// The number a value of a whole-number kind (Integer, Long, Byte) holds; nullopt for every other kind,
// also a whole Double or a numeric text. Inline: saves and lists read codes and keys with it by the
// hundred.
inline std::optional<int32_t> integerHeld(const Variant& v) {
    switch (v.type()) {
        case VarType::Long:
            return v.asLong();
        case VarType::Integer:
            return v.asInteger();
        case VarType::Byte:
            return v.asByte();
        default:
            return std::nullopt;
    }
}

// The leading number of a text: blanks, tabs and line feeds anywhere are skipped, then an optional
// sign, digits, one '.', digits and an exponent (E or D); "&H"/"&O" read hexadecimal/octal as an
// Integer when the digits fit in 16 bits, as a Long otherwise or when an "&" follows, the top bit
// being the sign ("&HFFFF" → -1, "&HFFFF&" → 65535). Reading stops at the first other character:
// "1,234" → 1, "12abc" → 12, " 1 2" → 12, "abc" → 0.
double Val(const QString& text);
// Val of the value's text (error 94 for Null).
double Val(const Variant& v);

// Empty, numbers, Booleans and numeric texts are numeric; Null, Dates, other texts are not.
bool IsNumeric(const Variant& v);
// Dates and texts that read as a date.
bool IsDate(const Variant& v);
inline bool IsNull(const Variant& v) { return v.isNull(); }
inline bool IsEmpty(const Variant& v) { return v.isEmpty(); }
inline bool IsMissing(const Variant& v) { return v.isMissing(); }
inline bool IsArray(const Variant& v) { return v.isArray(); }
inline bool IsObject(const Variant& v) { return v.isObject(); }
// The VarType function (the enum of the same name is in VarType.h).
inline int VarTypeOf(const Variant& v) { return v.varType(); }
// "Integer", "String", "Nothing", "Collection", "Variant()", "String()" ...
QString TypeName(const Variant& v);

// The number a text gives under CDbl: blanks around it, a sign, digits with grouping commas, '.',
// an exponent, or "&H"/"&O"; full-width digits and signs count as their ASCII forms. nullopt when it
// is no number.
std::optional<double> parseNumber(const QString& text);

// ---- Dates -----------------------------------------------------------------------------------------
// Day serials: 0 = 1899-12-30; the fraction is the time of day, also for negative serials
// (-1.5 is 1899-12-29 12:00).
inline constexpr double kMinDateSerial = -657434.0;         // 0100-01-01
inline constexpr double kMaxDateSerial = 2958465.99999999;  // 9999-12-31 23:59:59
double toDateSerial(const QDate& date);
double toDateSerial(const QDateTime& dateTime);
// Times round to the nearest second.
QDate qDateFromSerial(double serial);
QDateTime qDateTimeFromSerial(double serial);
// The time of day of a serial, to the whole second (without a QDateTime, which consults the time zone).
QTime qTimeFromSerial(double serial);
// CDate of the value as a Qt date (time).
QDate toQDate(const Variant& v);
QDateTime toQDateTime(const Variant& v);

// A date text as CDate reads it: y/M/d with '/', '-' or '.' (or 年月日), a two-digit year being
// 1930-2029, optionally followed by a time H:mm[:ss] (with AM/PM or 午前/午後), or a time alone.
std::optional<double> parseDateText(const QString& text);
// The text CStr gives a date.
QString dateText(double serial);

}  // namespace vb
