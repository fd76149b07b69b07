#include "runtime/vb/Format.h"

#include <QRegularExpression>
#include <optional>

#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/FormatPattern.h"

namespace vb {

using format_detail::DecimalNumber;

namespace {

// A text as the Japanese settings read a number: blanks around, a sign before or after the yen
// sign "\", "," grouping in the whole part, a decimal point and an exponent.
std::optional<double> readNumberText(const QString& text) {
    static const QRegularExpression kNumber(
        QStringLiteral(R"(^ *([+-]?)\\?([+-]?)((\d[\d,]*)?(\.\d*)?)([eE][+-]?\d+)? *$)"));
    const QRegularExpressionMatch m = kNumber.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QString body = m.captured(3);
    if (body.isEmpty() || body == u"." || (!m.captured(1).isEmpty() && !m.captured(2).isEmpty())) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = (QString(body).remove(u',') + m.captured(6)).toDouble(&ok);
    if (!ok) return std::nullopt;
    return (m.captured(1) == u"-" || m.captured(2) == u"-") ? -value : value;
}

// A date text in the short date form, with "/" or "-", and an optional time.
std::optional<double> readDateText(const QString& text) {
    static const QRegularExpression kDate(QStringLiteral(
        R"(^ *(\d{4})[/-](\d{1,2})[/-](\d{1,2})(?: +(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)? *$)"));
    const QRegularExpressionMatch m = kDate.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid() || date.year() < 100) return std::nullopt;
    return serialFromDateTime(QDateTime(date, time));
}

QString generalNumberText(const DecimalNumber& n) {
    QString text = n.integerDigits();
    if (text.isEmpty()) text = QStringLiteral("0");
    const int decimals = std::max<int>(0, static_cast<int>(n.digits.size()) - n.pointPos);
    if (decimals > 0) text += u'.' + n.fractionDigits(decimals);
    return n.negative ? u'-' + text : text;
}

QString formatDecimal(const DecimalNumber& n, double asDouble, const QString& pattern) {
    if (pattern.isEmpty()) return generalNumberText(n);
    if (format_detail::isTextPattern(pattern)) {
        return format_detail::formatTextPattern(generalNumberText(n), pattern);
    }
    if (!format_detail::hasDigitPlaceholder(pattern) && format_detail::hasDateToken(pattern)) {
        return format_detail::formatDateSerial(asDouble, pattern);
    }
    return format_detail::formatNumberSections(n, pattern);
}

}  // namespace

QString formatNumber(double value, const QString& pattern) {
    return formatDecimal(DecimalNumber::fromDouble(value), value, pattern);
}

QString formatScaled(int64_t mantissa, int scale, const QString& pattern) {
    double asDouble = static_cast<double>(mantissa);
    for (int i = 0; i < scale; ++i) asDouble /= 10;
    return formatDecimal(DecimalNumber::fromScaled(mantissa, scale), asDouble, pattern);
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
    if (const auto number = readNumberText(text)) return formatNumber(*number, pattern);
    if (format_detail::hasDateToken(pattern)) {
        if (const auto date = readDateText(text)) return formatDate(*date, pattern);
    }
    return text;
}

}  // namespace vb
