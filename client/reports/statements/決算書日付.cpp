/*
 * Builds Japanese era date texts from the VB format codes ggg (era name) and e (year of the era);
 * df和暦年 supplies the front part to both other functions.
 */
#include "client/reports/statements/決算書日付.h"

#include "runtime/vb/Format.h"
#include "runtime/vb/Variant.h"

namespace {

// Keeps two places for the number: 5 gives " 5", 12 gives "12".
QString padded(int value) { return value < 10 ? QStringLiteral(" %1").arg(value) : QString::number(value); }

}  // namespace

QString df和暦年(const QDate& date) {
    const vb::Variant value = vb::Variant::date(date);
    // Compared as text: "1" becomes 元, while "10" or "31" passes through unchanged.
    const QString year = vb::Format(value, QStringLiteral("e"));
    return vb::Format(value, QStringLiteral("ggg")) +
           (year == QStringLiteral("1") ? QStringLiteral("元") : year) + QStringLiteral("年");
}

QString df決算書日付(const QDate& date) {
    return df和暦年(date) + QStringLiteral("%1月%2日").arg(date.month()).arg(date.day());
}

QString df表紙日付(const QString& prefix, const QDate& date) {
    return prefix + df和暦年(date) + padded(date.month()) + QStringLiteral("月") + padded(date.day()) +
           QStringLiteral("日");
}
