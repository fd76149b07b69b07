/*
 * Chooses how a value becomes text, leaving the rendering to the format_detail functions. Format()
 * unwraps an object, then sends the value by subtype to the number, date or string route. The
 * numeric routes meet in formatDecimal(), which holds both an exact decimal form for digit
 * patterns and a double for date patterns. Strings are first tried as a number, then as a date,
 * and otherwise come back as they are.
 */
#include "runtime/vb/Format.h"

#include <optional>

#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/FormatPattern.h"

namespace vb {

using format_detail::DecimalNumber;

namespace {

// A text as the Japanese settings read a number: CDbl's reading, and also with the yen sign (the
// backslash) in front of the digits or of their sign, as in -\1,234 or \-1,234.
std::optional<double> readNumberText(const QString& text) {
    if (const auto number = parseNumber(text)) return number;
    QString s = trimBlanks(text);
    const qsizetype yen = s.indexOf(u'\\');
    // Without a yen sign yen is -1 and fails here too. For "-\1,234" it is 1 behind a sign, and
    // removing it leaves "-1,234".
    if (yen != 0 && !(yen == 1 && (s[0] == u'-' || s[0] == u'+'))) return std::nullopt;
    return parseNumber(s.remove(yen, 1));
}

// general() is the value's text without a pattern (CStr's), made only for the patterns that show it.
template <typename GeneralText>
QString formatDecimal(const DecimalNumber& n, double asDouble, const GeneralText& general,
                      const QString& pattern) {
    if (pattern.isEmpty()) return general();
    if (format_detail::isTextPattern(pattern)) return format_detail::formatTextPattern(general(), pattern);
    // A digit place outranks date letters: only a pattern without one can turn a number into a
    // date.
    if (!format_detail::hasDigitPlaceholder(pattern) && format_detail::hasDateToken(pattern)) {
        return format_detail::formatDateSerial(asDouble, pattern);
    }
    return format_detail::formatNumberSections(n, pattern);
}

// A Single holds about seven decimal digits; widened to double, 0.1 becomes 0.10000000149, and the
// limit of 7 keeps that tail out.
QString formatSingle(float value, const QString& pattern) {
    return formatDecimal(
        DecimalNumber::fromDouble(value, 7), value, [&] { return CStr(Variant(value)); }, pattern);
}

// The holder belongs to the caller because the returned reference may point into it. Only one
// level is unwrapped.
const Variant& dereferenced(const Variant& value, Variant& holder) {
    if (!value.isObject()) return value;
    if (!value.asObject()) throw Error(err::kObjectNotSet);
    holder = value.asObject()->defaultValue();
    return holder;
}

}  // namespace

QString Format(const Variant& value, const QString& pattern) {
    Variant holder;
    const Variant& v = dereferenced(value, holder);
    switch (v.type()) {
        case VarType::Null:
            return QString();
        case VarType::Empty:
            return format_detail::hasDigitPlaceholder(pattern) ? formatNumber(0, pattern) : QString();
        case VarType::String:
            return formatString(v.asString(), pattern);
        case VarType::Date:
            return formatDate(v.asDateSerial(), pattern);
        case VarType::Currency:
            return formatNumber(v.asCurrency(), pattern);
        case VarType::Single:
            return formatSingle(v.asSingle(), pattern);
        case VarType::Boolean:
            // True with "0" gives "-1"; only without a pattern does it show CStr's word.
            return pattern.isEmpty() ? CStr(v) : formatNumber(v.asBoolean() ? -1 : 0, pattern);
        case VarType::Integer:
        case VarType::Long:
        case VarType::Double:
        case VarType::Byte:
            return formatNumber(CDbl(v), pattern);
        default:
            return CStr(v);  // raises CStr's error for what has no text
    }
}

QString formatNumber(double value, const QString& pattern) {
    return formatDecimal(
        DecimalNumber::fromDouble(value), value, [&] { return CStr(Variant(value)); }, pattern);
}

QString formatNumber(const Currency& value, const QString& pattern) {
    // Currency is a whole number of ten-thousandths, so 12.3456 arrives as 123456 with scale 4 and
    // never passes through binary rounding. The double serves date patterns only.
    return formatDecimal(
        DecimalNumber::fromScaled(value.raw(), 4), value.toDouble(), [&] { return CStr(Variant(value)); },
        pattern);
}

QString formatDate(double serial, const QString& pattern) {
    if (format_detail::isTextPattern(pattern)) {
        return format_detail::formatTextPattern(format_detail::generalDateText(serial), pattern);
    }
    return format_detail::formatDateSerial(serial, pattern);
}

QString formatString(const QString& text, const QString& pattern) {
    if (pattern.isEmpty()) return text;
    if (format_detail::isTextPattern(pattern)) return format_detail::formatTextPattern(text, pattern);
    // Number comes before date, so "1" with "yyyy/mm/dd" is taken as day serial 1 and gives
    // "1899/12/31".
    if (const auto number = readNumberText(text)) return formatNumber(*number, pattern);
    if (format_detail::hasDateToken(pattern)) {
        if (const auto date = parseDateText(text)) return formatDate(*date, pattern);
    }
    return text;
}

}  // namespace vb
