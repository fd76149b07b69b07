/*
 * Converts between date values, ISO text and Jet date literals. The toIsoText functions and
 * isoTextOfSerial write the text, fromIsoText reads it back, and isoFromJetDateLiteral turns the
 * inside of a #...# literal into it. A midnight time is left out, so a day alone and that day at
 * 00:00:00 have the same text. Readers return nullopt for input they cannot use.
 */
#include "runtime/jet/IsoDate.h"

#include <QRegularExpression>
#include <optional>

#include "runtime/vb/Convert.h"

namespace jet {

QString toIsoText(const QDateTime& value) { return toIsoText(value.date(), value.time()); }

namespace {

// "yyyy-MM-dd" as QDate::toString writes it; a day of the years 1 to 9999 is written digit by digit.
QString isoDay(const QDate& date) {
    const int y = date.year(), m = date.month(), d = date.day();
    // toString handles the rest: an invalid date gives an empty text, and other years do not fit
    // four plain digits.
    if (!date.isValid() || y < 1 || y > 9999) return date.toString(u"yyyy-MM-dd");
    auto digit = [](int n) { return QChar(char16_t(u'0' + n)); };
    const QChar text[] = {digit(y / 1000),
                          digit(y / 100 % 10),
                          digit(y / 10 % 10),
                          digit(y % 10),
                          u'-',
                          digit(m / 10),
                          digit(m % 10),
                          u'-',
                          digit(d / 10),
                          digit(d % 10)};
    return QString(text, 10);
}

}  // namespace

QString toIsoText(const QDate& date, const QTime& t) {
    // Milliseconds are not looked at, and the text has no place for them.
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0) return isoDay(date);
    return isoDay(date) + u' ' + t.toString(u"HH:mm:ss");
}

QString isoTextOfSerial(double serial) {
    return toIsoText(vb::qDateFromSerial(serial), vb::qTimeFromSerial(serial));
}

namespace {

// The number that the ASCII digits at text[from, from + count) spell; -1 when one is no digit.
int digitsAt(QStringView text, qsizetype from, qsizetype count) {
    // The jet:: is needed: an unqualified call would find only this function, which hides the
    // outer one.
    return jet::digitsAt(text.utf16() + from, int(count));
}

}  // namespace

std::optional<QDateTime> fromIsoText(QStringView text) {
    // YYYY-MM-DD, or YYYY-MM-DD HH:MM:SS
    if (text.size() != 10 && text.size() != 19) return std::nullopt;
    if (text[4] != u'-' || text[7] != u'-') return std::nullopt;
    const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    // Checked before QDate is built, because QDate accepts negative years and would take -1 as a
    // real one.
    if (year < 0 || month < 0 || day < 0) return std::nullopt;
    const QDate d(year, month, day);
    QTime t(0, 0, 0);
    if (text.size() == 19) {
        if (text[10] != u' ' || text[13] != u':' || text[16] != u':') return std::nullopt;
        const int h = digitsAt(text, 11, 2), m = digitsAt(text, 14, 2), s = digitsAt(text, 17, 2);
        if (h < 0 || m < 0 || s < 0) return std::nullopt;
        t = QTime(h, m, s);
    }
    // Digits alone are not enough: 2023-02-30 and 24:00:00 get this far and are refused here.
    if (!d.isValid() || !t.isValid()) return std::nullopt;
    return QDateTime(d, t, Qt::UTC);
}

namespace {

int expandYear(const QString& digits) {
    const int y = digits.toInt();
    if (digits.size() > 2) return y;
    // One or two digits fall in 1930 to 2029: 29 gives 2029 and 30 gives 1930. Longer years are
    // taken as written.
    return y < 30 ? 2000 + y : 1900 + y;
}

std::optional<QTime> readTime(const QString& text) {
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*(AM|PM)?$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    int h = m.captured(1).toInt();
    const QString half = m.captured(4).toUpper();
    if (!half.isEmpty()) {
        if (h < 1 || h > 12) return std::nullopt;
        // The remainder turns 12 into 0 first, so 12 AM is 0, 12 PM is 12 and 3 PM is 15.
        h = (h % 12) + (half == u"PM" ? 12 : 0);
    }
    const QTime t(h, m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    if (!t.isValid()) return std::nullopt;
    return t;
}

std::optional<QDate> readDate(const QString& text) {
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,4})[/-](\d{1,2})[/-](\d{1,4})$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QString a = m.captured(1), b = m.captured(2), c = m.captured(3);
    // Three or more leading digits can only be a year. The result may be an invalid date, as it
    // may below, so the caller checks isValid.
    if (a.size() > 2) return QDate(a.toInt(), b.toInt(), c.toInt());   // year first
    // 3/4/2024 is March 4; 25/12/2024 has no month 25 and is read again as December 25.
    QDate d(expandYear(c), a.toInt(), b.toInt());                      // month/day/year
    if (!d.isValid()) d = QDate(expandYear(c), b.toInt(), a.toInt());  // day/month/year, as Jet falls back
    return d;
}

}  // namespace

std::optional<QString> isoFromJetDateLiteral(const QString& literal) {
    // Runs of blanks become one, so the first blank splits date from time: "3/4/24  1:30 PM" gives
    // "3/4/24" and "1:30 PM".
    const QString text = literal.simplified();
    if (text.isEmpty()) return std::nullopt;
    const qsizetype blank = text.indexOf(u' ');
    const QString first = blank < 0 ? text : text.left(blank);
    const QString rest = blank < 0 ? QString() : text.mid(blank + 1);
    if (first.contains(u':')) {
        // Reads the whole text, not just first, because AM or PM may follow a blank.
        const auto t = readTime(text);
        if (!t) return std::nullopt;
        // A time alone gets the day of serial 0, so 1:30 PM becomes 1899-12-30 13:30:00.
        return toIsoText(QDateTime(QDate(1899, 12, 30), *t, Qt::UTC));
    }
    const auto d = readDate(first);
    if (!d || !d->isValid()) return std::nullopt;
    QTime t(0, 0, 0);
    if (!rest.isEmpty()) {
        const auto rt = readTime(rest);
        if (!rt) return std::nullopt;
        t = *rt;
    }
    return toIsoText(QDateTime(*d, t, Qt::UTC));
}

}  // namespace jet
