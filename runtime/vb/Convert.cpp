/*
 * Converts Variants between the Basic value types and reads numbers and dates from text. Most
 * numeric targets go through CDbl, which reads texts with parseNumber, and then round and check
 * the range; whole-number kinds and Currency have shorter exact paths. Objects are replaced by
 * their default value and converted again. Dates are doubles counting days from the epoch, split
 * into day and seconds for writing and joined again after reading. Failures are thrown as numbered
 * errors, while the parse functions return nullopt and leave the choice of error to their caller.
 */
#include "runtime/vb/Convert.h"

#include <QDateTime>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "runtime/vb/Error.h"

namespace vb {

namespace {

[[noreturn]] void fail(int32_t number) { throw Error(number); }

// The result may refer to the holder, so the caller's holder must outlive its use of the result.
// One step is taken per call; CStr, CDbl, CCur and CDate call themselves on the result and so
// follow a default value that is again an object. An object variable set to nothing is an error
// here.
const Variant& dereferenced(const Variant& v, Variant& holder) {
    if (!v.isObject()) return v;
    const ObjectPtr& object = v.asObject();
    if (!object) fail(err::kObjectNotSet);
    holder = object->defaultValue();
    return holder;
}

// Full-width digits, signs, point, comma, slash and colon as their ASCII forms.
QString narrowed(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // These forms lie at a fixed distance of 0xFEE0 from their ASCII characters: U+FF11 less
        // 0xFEE0 is 0x31, the digit 1. Other characters stay as they are.
        if ((u >= 0xFF10 && u <= 0xFF19) || u == 0xFF0B || u == 0xFF0D || u == 0xFF0E || u == 0xFF0C ||
            u == 0xFF0F || u == 0xFF1A) {
            c = QChar(char16_t(u - 0xFEE0));
        }
    }
    return out;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QString withoutBlanksAround(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

std::optional<double> radixNumber(const QString& digits, int radix) {
    // Eight hexadecimal digits are exactly 32 bits, but eleven octal digits can hold 33, so the
    // value is checked as well. Leading zeros count towards the limit.
    if (digits.isEmpty() || digits.size() > (radix == 16 ? 8 : 11)) return std::nullopt;
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, radix);
    if (!ok || value > 0xFFFFFFFFull) return std::nullopt;
    return double(value);
}

// A hexadecimal or octal literal is an Integer while it fits in 16 bits and a Long otherwise (or
// when it ends in "&"), its top bit being the sign: &HFFFF is -1, &HFFFF& 65535, &HFFFFFFFF -1.
double radixLiteralValue(uint32_t bits, bool markedLong) {
    if (!markedLong && bits <= 0xFFFFu) return static_cast<int16_t>(static_cast<uint16_t>(bits));
    return static_cast<int32_t>(bits);
}

// Takes text already reduced to sign, digits, point and exponent, without a leading plus, which
// from_chars does not accept. When the result is out of range, from_chars leaves the value
// untouched, so the sign of the exponent decides: "1e-999" gives 0 and "1e999" infinity, which
// CDbl and Val turn into an overflow error.
double asciiToDouble(const std::string& ascii) {
    double value = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        return ascii.find_first_of("eE") != std::string::npos && ascii.find("e-") != std::string::npos
                   ? 0.0
                   : std::numeric_limits<double>::infinity();
    }
    return value;
}

// 99 is above both bases in use, so a loop that compares the digit with its base stops at any
// other character.
int radixDigit(QChar c) {
    const char16_t u = c.toUpper().unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return 99;
}

// Relies on the default floating-point rounding mode, to nearest with ties to even: 2.5 becomes 2
// and 3.5 becomes 4.
double roundHalfEven(double value) { return std::nearbyint(value); }

// The range is checked after rounding, so 32767.4 still fits an Integer while 32767.5 becomes
// 32768 and overflows.
int64_t roundedInteger(const Variant& v, int64_t lowest, int64_t highest) {
    Variant holder;
    const Variant& x = dereferenced(v, holder);
    double value;
    // Currency is rounded and divided as a scaled integer, without a detour through double that
    // could lose digits of a large amount.
    if (x.type() == VarType::Currency) {
        const Currency c = x.asCurrency().rounded(0);
        const int64_t whole = c.raw() / Currency::kScale;
        if (whole < lowest || whole > highest) fail(err::kOverflow);
        return whole;
    }
    value = roundHalfEven(CDbl(x));
    // Written as a negated test so that NaN, which fails both comparisons, is also an overflow and
    // does not reach the cast.
    if (!(value >= double(lowest) && value <= double(highest))) fail(err::kOverflow);
    return static_cast<int64_t>(value);
}

QString floatText(double value, int digits) {
    // Zero is answered first because a negative zero would otherwise be written as "-0".
    if (value == 0) return QStringLiteral("0");
    QString text = QString::number(value, 'g', digits);
    text.replace(u'e', u'E');
    return text;
}

// A serial taken apart: the signed day count from the epoch and the time of that day, counted
// forward from midnight even when the day is negative.
struct DayAndSeconds {
    int64_t day;
    int seconds;
};

DayAndSeconds splitSerial(double serial) {
    double day = std::trunc(serial);
    // The size of the fraction is the time, so -1.5 gives day -1 and 43200 seconds. Rounding can
    // reach a full 86400, which is no time of day: 1.999999 has 86399.9 seconds and becomes day 2
    // with 0 seconds.
    int64_t seconds = std::llround(std::fabs(serial - day) * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        day += serial < 0 ? -1 : 1;
    }
    return {static_cast<int64_t>(day), static_cast<int>(seconds)};
}

// The counterpart of splitSerial: the time is added away from zero, so day -1 with 0.5 gives -1.5,
// not -0.5.
double joinSerial(int64_t day, double timeFraction) {
    return day >= 0 ? double(day) + timeFraction : double(day) - timeFraction;
}

const QDate& epoch() {
    static const QDate kEpoch(1899, 12, 30);
    return kEpoch;
}

// The decimal digits of a number that is not negative, with leading zeros up to the width.
void appendDigits(QString& text, int value, int width) {
    // Ten places hold the longest int. Digits come out last first and are written back in reverse;
    // the do loop makes sure that 0 still yields one digit.
    char16_t digits[10];
    int n = 0;
    do {
        digits[n++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 10);
    for (int i = n; i < width; ++i) text += u'0';
    while (n > 0) text += QChar(digits[--n]);
}

// A date beyond the years 1 to 9999, written by Qt's own date formats.
QString dateTextOutOfRange(const DayAndSeconds& parts) {
    const QString date = epoch().addDays(parts.day).toString(u"yyyy/MM/dd");
    if (parts.seconds == 0) return date;
    return date + u' ' + QTime::fromMSecsSinceStartOfDay(parts.seconds * 1000).toString(u"H:mm:ss");
}

// Also names array elements for TypeName; a type without a case of its own is called "Variant".
QString typeNameOf(VarType type) {
    switch (type) {
        case VarType::Empty:
            return QStringLiteral("Empty");
        case VarType::Null:
            return QStringLiteral("Null");
        case VarType::Integer:
            return QStringLiteral("Integer");
        case VarType::Long:
            return QStringLiteral("Long");
        case VarType::Single:
            return QStringLiteral("Single");
        case VarType::Double:
            return QStringLiteral("Double");
        case VarType::Currency:
            return QStringLiteral("Currency");
        case VarType::Date:
            return QStringLiteral("Date");
        case VarType::String:
            return QStringLiteral("String");
        case VarType::Object:
            return QStringLiteral("Object");
        case VarType::Error:
            return QStringLiteral("Error");
        case VarType::Boolean:
            return QStringLiteral("Boolean");
        case VarType::Byte:
            return QStringLiteral("Byte");
        default:
            return QStringLiteral("Variant");
    }
}

}  // namespace

// Reads the text strictly: what remains after trimming must be a number to its last character,
// where Val would stop and keep what it has. The accepted characters are copied to an ASCII string
// that from_chars can read.
std::optional<double> parseNumber(const QString& text) {
    const QString s = withoutBlanksAround(narrowed(text));
    // A bare "&H" is too short for this branch and fails below for want of digits.
    if (s.size() > 2 && s[0] == u'&') {
        const QChar radix = s[1].toUpper();
        // The digits are read without a sign, so "&HFFFF" is 65535 here, whereas Val gives -1.
        if (radix == u'H') return radixNumber(s.mid(2), 16);
        if (radix == u'O') return radixNumber(s.mid(2), 8);
        return std::nullopt;
    }
    std::string ascii;
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ascii += char(s[i++].unicode());
    bool digits = false;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
            ascii += char(c.unicode());
        } else if (c == u',' && digits && !point) {
            // A comma is dropped wherever it follows a digit and precedes the point. Group lengths
            // are not checked, so "1,2,34" reads as 1234, but ",5" and "1.2,3" are refused.
            continue;
        } else if (c == u'.' && !point) {
            point = true;
            ascii += '.';
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
    // D marks an exponent just as E does and is rewritten, since from_chars knows only the latter.
    // Digits must follow: "1e" is no number here.
    if (i < n && QStringLiteral("eEdD").contains(s[i])) {
        ascii += 'e';
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) ascii += char(s[i++].unicode());
        if (i >= n || !(s[i] >= u'0' && s[i] <= u'9')) return std::nullopt;
        for (; i < n && s[i] >= u'0' && s[i] <= u'9'; ++i) ascii += char(s[i].unicode());
    }
    if (i != n) return std::nullopt;
    if (ascii[0] == '+') ascii.erase(0, 1);
    return asciiToDouble(ascii);
}

// Returns the text form that Val also reads for the kinds it has no shortcut for, so a change of
// format here can change numbers there.
QString CStr(const Variant& v) {
    switch (v.type()) {
        case VarType::Empty:
            return {};
        case VarType::Null:
            fail(err::kInvalidNull);
        case VarType::Integer:
            return QString::number(v.asInteger());
        case VarType::Long:
            return QString::number(v.asLong());
        case VarType::Byte:
            return QString::number(v.asByte());
        case VarType::Single:
            return floatText(v.asSingle(), 7);
        case VarType::Double:
            return floatText(v.asDouble(), 15);
        case VarType::Currency:
            return v.asCurrency().toString();
        case VarType::Date:
            return dateText(v.asDateSerial());
        case VarType::String:
            return v.asString();
        case VarType::Boolean:
            return v.asBoolean() ? QStringLiteral("True") : QStringLiteral("False");
        case VarType::Error:
            return QStringLiteral("Error 448");
        case VarType::Object: {
            Variant holder;
            return CStr(dereferenced(v, holder));
        }
        default:
            fail(err::kTypeMismatch);
    }
}

// The common path of the numeric conversions. Null and types without a number throw, and Empty
// counts as 0.
double CDbl(const Variant& v) {
    switch (v.type()) {
        case VarType::Empty:
            return 0;
        case VarType::Null:
            fail(err::kInvalidNull);
        case VarType::Integer:
            return v.asInteger();
        case VarType::Long:
            return v.asLong();
        case VarType::Byte:
            return v.asByte();
        case VarType::Single:
            return v.asSingle();
        case VarType::Double:
            return v.asDouble();
        case VarType::Currency:
            return v.asCurrency().toDouble();
        case VarType::Date:
            return v.asDateSerial();
        case VarType::Boolean:
            // True is -1 as a number, all bits set.
            return v.asBoolean() ? -1 : 0;
        case VarType::String: {
            const std::optional<double> number = parseNumber(v.asString());
            if (!number) fail(err::kTypeMismatch);
            // parseNumber reports a number too large for a double as infinity, so "1e999" is an
            // overflow and not a type mismatch.
            if (!std::isfinite(*number)) fail(err::kOverflow);
            return *number;
        }
        case VarType::Object: {
            Variant holder;
            return CDbl(dereferenced(v, holder));
        }
        default:
            fail(err::kTypeMismatch);
    }
}

// A whole number that fits the result is its own rounding; every other value is rounded and checked.
int16_t CInt(const Variant& v) {
    if (const std::optional<int32_t> whole = integerHeld(v); whole && *whole >= -32768 && *whole <= 32767)
        return static_cast<int16_t>(*whole);
    return static_cast<int16_t>(roundedInteger(v, -32768, 32767));
}

int32_t CLng(const Variant& v) {
    // Whatever integerHeld returns is already within the Long range, so no check is needed.
    if (const std::optional<int32_t> whole = integerHeld(v)) return *whole;
    return static_cast<int32_t>(
        roundedInteger(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Rounding comes before the range check: 254.5 becomes 254, while 255.5 becomes 256 and overflows.
uint8_t CByte(const Variant& v) { return static_cast<uint8_t>(roundedInteger(v, 0, 255)); }

float CSng(const Variant& v) {
    const double value = CDbl(v);
    // Checked while still a double, because casting a value beyond the float range is undefined.
    if (std::fabs(value) > std::numeric_limits<float>::max()) fail(err::kOverflow);
    return static_cast<float>(value);
}

Currency CCur(const Variant& v) {
    switch (v.type()) {
        case VarType::Currency:
            return v.asCurrency();
        case VarType::Integer:
        case VarType::Long:
        case VarType::Byte:
            return Currency::fromWhole(CLng(v));
        case VarType::String: {
            Currency parsed;
            // The decimal text is tried directly first, since a double cannot hold every amount of
            // that many digits. What this parser refuses goes through CDbl, which also supplies
            // the error for a text that is no number.
            if (Currency::parse(narrowed(v.asString()), parsed)) return parsed;
            return Currency::fromDouble(CDbl(v));
        }
        case VarType::Object: {
            Variant holder;
            return CCur(dereferenced(v, holder));
        }
        default:
            return Currency::fromDouble(CDbl(v));
    }
}

Variant CDate(const Variant& v) {
    switch (v.type()) {
        case VarType::Date:
            return v;
        case VarType::Null:
            fail(err::kInvalidNull);
        case VarType::String: {
            // A text is read as a date and not as a serial: "43748" is a type mismatch although
            // the number 43748 is 2019/10/10.
            const std::optional<double> serial = parseDateText(v.asString());
            if (!serial) fail(err::kTypeMismatch);
            return Variant::date(*serial);
        }
        case VarType::Object: {
            Variant holder;
            return CDate(dereferenced(v, holder));
        }
        default: {
            const double serial = CDbl(v);
            // The small addition moves the upper limit to about 2958466, so times in the last
            // moments of 9999-12-31 still pass. The negated test also catches NaN.
            if (!(serial >= kMinDateSerial && serial < kMaxDateSerial + 1e-8)) fail(err::kOverflow);
            return Variant::date(serial);
        }
    }
}

bool CBool(const Variant& v) {
    switch (v.type()) {
        case VarType::Boolean:
            return v.asBoolean();
        case VarType::String: {
            const QString text = withoutBlanksAround(v.asString());
            // The two words are tried before the number, because CDbl would reject them as a type
            // mismatch.
            if (text.compare(u"True", Qt::CaseInsensitive) == 0) return true;
            if (text.compare(u"False", Qt::CaseInsensitive) == 0) return false;
            return CDbl(v) != 0;
        }
        case VarType::Currency:
            // The scaled value tells zero from non-zero exactly, so 0.0001 is True.
            return v.asCurrency().raw() != 0;
        default:
            return CDbl(v) != 0;
    }
}

namespace {

// A sign and one to nine digits, nothing else: the commonest text Val reads, read directly.
std::optional<double> shortWholeNumber(const QString& text) {
    const qsizetype n = text.size();
    const bool sign = n > 0 && (text[0] == u'-' || text[0] == u'+');
    // Nine digits at most reach 999999999, which fits an int32_t; ten might not. The sign counts
    // as one character when present. An empty text leaves here too, so the reads of the first
    // character below have one to read.
    if (n - sign < 1 || n - sign > 9) return std::nullopt;
    int32_t value = 0;
    for (qsizetype i = sign; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    // Negated as a double, so "-0" keeps its negative zero as the longer path would.
    return text[0] == u'-' ? -double(value) : double(value);
}

}  // namespace

// Reads as much of the front of the text as makes a number and gives 0 when there is none, so bad
// text is not an error; a value too large for a double is. Full-width digits are not converted
// here, unlike in parseNumber.
double Val(const QString& text) {
    if (const std::optional<double> whole = shortWholeNumber(text)) return *whole;
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        // Blanks go before anything is read, so they may stand between digits or inside "& H".
        if (c != u' ' && c != u'\t' && c != u'\n') s += c;
    }
    if (s.size() >= 2 && s[0] == u'&') {
        const QChar radix = s[1].toUpper();
        const int base = radix == u'H' ? 16 : radix == u'O' ? 8 : 0;
        if (base == 0) return 0;
        // Takes the longest run of digits valid for the base: "&HFG" reads F and gives 15. An
        // empty run, or one longer than radixNumber allows, gives 0.
        qsizetype end = 2;
        while (end < s.size() && radixDigit(s[end]) < base) ++end;
        const std::optional<double> number = radixNumber(s.mid(2, end - 2), base);
        if (!number) return 0;
        return radixLiteralValue(static_cast<uint32_t>(*number), end < s.size() && s[end] == u'&');
    }
    std::string ascii;
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ascii += char(s[i++].unicode());
    bool digits = false;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
            ascii += char(c.unicode());
        } else if (c == u'.' && !point) {
            point = true;
            ascii += '.';
        } else {
            break;
        }
    }
    if (!digits) return 0;
    // The exponent is collected apart and joined on only once a digit is found. So "12e+" gives
    // 12, and "5 days", by now "5days", gives 5 although D can start an exponent.
    if (i + 1 < n && QStringLiteral("eEdD").contains(s[i])) {
        std::string exponent = "e";
        qsizetype j = i + 1;
        if (s[j] == u'+' || s[j] == u'-') exponent += char(s[j++].unicode());
        if (j < n && s[j] >= u'0' && s[j] <= u'9') {
            for (; j < n && s[j] >= u'0' && s[j] <= u'9'; ++j) exponent += char(s[j].unicode());
            ascii += exponent;
        }
    }
    if (ascii[0] == '+') ascii.erase(0, 1);
    const double value = asciiToDouble(ascii);
    if (!std::isfinite(value)) fail(err::kOverflow);
    return value;
}

// Gives what reading the value's text would give, with shortcuts for kinds where the text can be
// skipped without changing the result.
double Val(const Variant& v) {
    // A whole number reads back as itself from its text: no text is made for it. So does a Currency
    // whose scaled value a double holds exactly: its one division gives the double nearest to its
    // decimal text, as reading the text does.
    constexpr int64_t kExactlyHeld = int64_t(1) << 53;
    // A whole Double below 10^15 is written with all its digits (at most 15, every one significant)
    // and read back exactly; its text has no sign of zero, so -0 reads as 0.
    constexpr double kAllDigitsWritten = 1e15;
    switch (v.type()) {
        case VarType::Integer:
        case VarType::Long:
        case VarType::Byte:
            return CDbl(v);
        case VarType::Double: {
            const double d = v.asDouble();
            // The bound excludes 10^15 itself, which is written as "1E+15" and read through its
            // exponent. Fractions also take the text path, which keeps 15 significant digits.
            if (std::fabs(d) < kAllDigitsWritten && std::trunc(d) == d) return d == 0 ? 0.0 : d;
            return Val(CStr(v));
        }
        case VarType::Currency:
            if (v.asCurrency().raw() <= kExactlyHeld && v.asCurrency().raw() >= -kExactlyHeld)
                return v.asCurrency().toDouble();
            return Val(CStr(v));
        default:
            // The text decides, not the numeric value: True gives 0 because its text has no
            // leading digit, and the date 2019/10/10 gives 2019. A Single is read from its seven
            // digits, so 0.1 comes back as the double 0.1.
            return Val(CStr(v));
    }
}

bool IsNumeric(const Variant& v) {
    switch (v.type()) {
        case VarType::Empty:
        case VarType::Integer:
        case VarType::Long:
        case VarType::Single:
        case VarType::Double:
        case VarType::Currency:
        case VarType::Boolean:
        case VarType::Byte:
            return true;
        case VarType::String:
            return parseNumber(v.asString()).has_value();
        // An object is not numeric whatever its default value holds, although CDbl would convert
        // that value.
        default:
            return false;
    }
}

bool IsDate(const Variant& v) {
    if (v.isDate()) return true;
    // Numbers are not dates here, even though CDate accepts them as serials.
    return v.isString() && parseDateText(v.asString()).has_value();
}

QString TypeName(const Variant& v) {
    // Arrays are named after their element type with "()" added, so an array of Strings is
    // "String()".
    if (v.isArray()) return typeNameOf(v.asArray().elementType()) + QStringLiteral("()");
    if (v.isObject()) {
        const ObjectPtr& object = v.asObject();
        // An object variable that refers to nothing has no object to ask for a name.
        return object ? object->typeName() : QStringLiteral("Nothing");
    }
    return typeNameOf(v.type());
}

double toDateSerial(const QDate& date) { return double(epoch().daysTo(date)); }

double toDateSerial(const QDateTime& dateTime) {
    const int64_t day = epoch().daysTo(dateTime.date());
    // Milliseconds are cut off, not rounded, so the time cannot spill into the next day.
    const int seconds = dateTime.time().msecsSinceStartOfDay() / 1000;
    return joinSerial(day, seconds / 86400.0);
}

// Uses the day after rounding to seconds, so a time just before midnight on a positive serial can
// give the next day. qTimeFromSerial splits the serial in the same way, which keeps date and time
// in step.
QDate qDateFromSerial(double serial) { return epoch().addDays(splitSerial(serial).day); }

QTime qTimeFromSerial(double serial) {
    return QTime::fromMSecsSinceStartOfDay(splitSerial(serial).seconds * 1000);
}

QDateTime qDateTimeFromSerial(double serial) {
    return QDateTime(qDateFromSerial(serial), qTimeFromSerial(serial));
}

// Going through CDate lets these two take numbers and texts as well as Dates, and passes on its
// errors.
QDate toQDate(const Variant& v) { return qDateFromSerial(CDate(v).asDateSerial()); }
QDateTime toQDateTime(const Variant& v) { return qDateTimeFromSerial(CDate(v).asDateSerial()); }

namespace {

// A day given by its year (of the digits written), month and day of the month: a year of one or two
// digits is 2000-2029 or 1930-1999; none when it is no day of a year from 100 on.
std::optional<int64_t> dayOf(int year, qsizetype yearDigits, int month, int dayOfMonth) {
    // The digits written decide, not the value: "29" is 2029 and "30" is 1930, but "0029" stays
    // year 29 and is refused below.
    if (yearDigits <= 2) year += year < 30 ? 2000 : 1900;
    const QDate date(year, month, dayOfMonth);
    if (year < 100 || !date.isValid()) return std::nullopt;
    return epoch().daysTo(date);
}

// The digit count of the year is kept beside its value because "19" and "0019" give the same
// number but not the same year.
struct DayParts {
    int year = 0;
    qsizetype yearDigits = 0;
    int month = 0;
    int dayOfMonth = 0;
};

// The parts of a text made only of ASCII digits in three runs (1-4, 1-2 and 1-2 digits) joined by one
// separator, "/", "-" or ".", written twice: a day as the screens write it.
std::optional<DayParts> plainDayParts(QStringView text) {
    int values[3] = {0, 0, 0};
    qsizetype digits[3] = {0, 0, 0};
    int part = 0;
    QChar separator;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            // The digit is counted before it is used, so an overlong run ends the reading before
            // its value can grow further.
            if (++digits[part] > (part == 0 ? 4 : 2)) return std::nullopt;
            values[part] = values[part] * 10 + (c.unicode() - u'0');
            continue;
        }
        // Refuses a third separator and one with no digits before it, as in "/10/10" or
        // "2019//10".
        if (part == 2 || digits[part] == 0) return std::nullopt;
        if (part == 0 && c != u'/' && c != u'-' && c != u'.') return std::nullopt;
        // Both separators must match: "2019/10-10" is refused, as the back-reference in the full
        // pattern refuses it.
        if (part == 1 && c != separator) return std::nullopt;
        separator = c;
        ++part;
    }
    if (part != 2 || digits[2] == 0) return std::nullopt;
    return DayParts{values[0], digits[0], values[1], values[2]};
}

}  // namespace

std::optional<double> parseDateText(const QString& text) {
    // A day as the screens write it ("2019/10/10") reads as the full pattern below reads it.
    if (const std::optional<DayParts> parts = plainDayParts(text)) {
        const std::optional<int64_t> day =
            dayOf(parts->year, parts->yearDigits, parts->month, parts->dayOfMonth);
        // The shape was already recognised, so a day such as 2019/2/30 is final and is not tried
        // against the pattern.
        if (!day) return std::nullopt;
        return joinSerial(*day, 0);
    }
    // Compiled once and kept. Groups 1 to 4 are year, separator, month and day; 5 and 6 are month
    // and day in the 年月日 form. Group 7 is a leading AM/PM word, 8 to 10 are hour, minute and
    // second, and 11 is a trailing word. The code below picks groups by these numbers, so a new
    // capturing group shifts them.
    static const QRegularExpression kPattern(
        QStringLiteral(R"(^(?:(\d{1,4})(?:([/.\-])(\d{1,2})\2(\d{1,2})|年(\d{1,2})月(\d{1,2})日))?)"
                       R"(\s*(?:(午前|午後)?\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*(AM|PM|午前|午後)?)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    // The full-width space becomes a plain one first, so that trimming removes it too.
    const QString s = withoutBlanksAround(narrowed(text).replace(u'\u3000', u' '));
    const QRegularExpressionMatch m = kPattern.match(s);
    if (s.isEmpty() || !m.hasMatch()) return std::nullopt;
    const bool hasDate = m.capturedLength(1) > 0;
    const bool hasTime = m.capturedLength(8) > 0;
    // Date and time are both optional in the pattern, so a text of line breaks, which trimming
    // leaves in place, matches with neither.
    if (!hasDate && !hasTime) return std::nullopt;
    if (hasDate && !m.capturedLength(3) && !m.capturedLength(5)) return std::nullopt;

    int64_t day = 0;
    if (hasDate) {
        const int month = (m.capturedLength(3) ? m.captured(3) : m.captured(5)).toInt();
        const int dayOfMonth = (m.capturedLength(4) ? m.captured(4) : m.captured(6)).toInt();
        const std::optional<int64_t> read =
            dayOf(m.captured(1).toInt(), m.capturedLength(1), month, dayOfMonth);
        if (!read) return std::nullopt;
        day = *read;
    }
    double time = 0;
    if (hasTime) {
        int hour = m.captured(8).toInt();
        const int minute = m.captured(9).toInt();
        const int second = m.capturedLength(10) ? m.captured(10).toInt() : 0;
        // A word before the time wins over one after it.
        const QString meridiem = (m.capturedLength(7) ? m.captured(7) : m.captured(11)).toUpper();
        if (!meridiem.isEmpty()) {
            if (hour > 12) return std::nullopt;
            const bool afternoon = meridiem == u"PM" || meridiem == u"午後";
            // Hour 12 counts as 0 before the afternoon is added: 12 AM is 0, 12 PM is 12 and 3 PM
            // is 15.
            hour = hour % 12 + (afternoon ? 12 : 0);
        }
        if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
        time = (hour * 3600 + minute * 60 + second) / 86400.0;
    }
    // A time alone keeps day 0, so "12:00" gives 0.5, and "2019/10/10 12:00" gives 43748.5.
    return joinSerial(day, time);
}

QString dateText(double serial) {
    const DayAndSeconds parts = splitSerial(serial);
    QString text;
    text.reserve(19);
    // Day 0 stands for a time without a date, so 0.5 is written "12:00:00" and 0 is "0:00:00"; the
    // epoch day itself does not appear in a text.
    if (parts.day != 0) {
        int year = 0, month = 0, day = 0;
        epoch().addDays(parts.day).getDate(&year, &month, &day);
        if (year < 1 || year > 9999) return dateTextOutOfRange(parts);
        appendDigits(text, year, 4);
        text += u'/';
        appendDigits(text, month, 2);
        text += u'/';
        appendDigits(text, day, 2);
        // Midnight is left out after a date: 43748 is "2019/10/10" and 43748.5 "2019/10/10
        // 12:00:00".
        if (parts.seconds == 0) return text;
        text += u' ';
    }
    // The hour has no leading zero, unlike minutes and seconds: 32700 seconds are "9:05:00".
    appendDigits(text, parts.seconds / 3600, 1);
    text += u':';
    appendDigits(text, parts.seconds / 60 % 60, 2);
    text += u':';
    appendDigits(text, parts.seconds % 60, 2);
    return text;
}

}  // namespace vb
