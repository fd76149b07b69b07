/*
 * Converts between the value a program sees and the text the box shows, chosen by field type.
 * valueToInner serves writes of Text, innerToValue serves reads, and displayFormat reshapes a
 * display-only field at each change. They hold no state, and a type without a rule of its own
 * falls back to the format mask or to the text unchanged.
 */
#include "controls/supertb/ValueRules.h"

#include "controls/supertb/SuperTBEnums.h"
#include "controls/supertb/SuperTBFormat.h"
#include "controls/supertb/SuperTBKeys.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace lumeno {

namespace {

const QString kDigits = QStringLiteral("0123456789");
constexpr char16_t kFullWidthMinus = u'－';
constexpr int kPostalLength = 8;

QString withMask(const QString& text, const QString& formatMask) {
    return formatMask.isEmpty() ? text : formatText(text, formatMask);
}

// Only the first of several minus signs stays when the text starts with one.
QString keepFirstMinus(const QString& s) {
    // A minus further in does not count as a sign: "--5" becomes "-5", but "1-2" stays.
    if (!s.startsWith(u'-')) return s;
    return u'-' + s.mid(1).remove(u'-');
}

// The grouping pattern has no decimals, so the part from the point on is kept out of it and loses
// just its commas: "1234.5" gives "1,234" and ".5".
QString groupWholePart(const QString& s) {
    const int point = s.indexOf(u'.');
    const QString whole = point < 0 ? s : s.left(point);
    const QString rest = point < 0 ? QString() : s.mid(point);
    return formatText(whole, pattern::kGrouped) + QString(rest).remove(u',');
}

}  // namespace

QString valueToInner(int32_t fieldType, const QString& value, const QString& formatMask) {
    switch (fieldType) {
        case 数値: {
            // The fraction is cut, not rounded: "12.9" gives "12". A value without a point is
            // passed on as it is.
            const int point = value.indexOf(u'.');
            return point < 0 ? value : formatText(value.left(point), pattern::kWhole);
        }
        case 通貨:
            return currencyText(value);
        case 郵便番号:
            // The plain hyphen goes first, since the pattern puts in its own separator: "123-4567"
            // becomes "123－4567".
            return formatText(QString(value).remove(u'-'), pattern::kPostal);
        case カンマ付数値:
            return formatText(value, pattern::kGrouped);
        case 浮動小数点型:
            return formatText(value, pattern::kTwoDecimals);
        case 数字:
            return FilterChars(value, kDigits);
        default:
            return withMask(value, formatMask);
    }
}

QString innerToValue(int32_t fieldType, const QString& inner) {
    if (fieldType == 郵便番号) return QString(inner).remove(kFullWidthMinus).left(kPostalLength);
    if (!isNumberType(fieldType)) return inner;
    QString value = withoutCurrencySigns(inner).remove(u',');
    // The trailing point has to go before the two comparisons, so that "-0." ends as "0" and "-."
    // as the empty text.
    if (value.endsWith(u'.')) value.chop(1);
    if (value == QLatin1String("-0")) return QStringLiteral("0");
    if (value == QLatin1String("-")) return {};
    return value;
}

QString displayFormat(int32_t fieldType, const QString& inner, int decimals, const QString& formatMask) {
    QString s = isNumberType(fieldType) ? keepFirstMinus(inner) : inner;
    if (fieldType == 浮動小数点型 || fieldType == カンマ付浮動小数点型) {
        const int point = s.indexOf(u'.');
        if (point >= 0) {
            // QString::left returns the whole text for a negative count, so a negative setting
            // would cut nothing; it is raised as an error instead, though only when there is a
            // point.
            if (decimals < 0) throw vb::Error(vb::err::kInvalidCall);
            // Cuts without rounding: with 2 decimals "1.239" becomes "1.23", and with 0 the point
            // itself stays, as in "1.".
            s = s.left(point + 1) + s.mid(point + 1).remove(u',').left(decimals);
        }
    }
    if (fieldType == カンマ付浮動小数点型) s = groupWholePart(s);
    switch (fieldType) {
        case 通貨:
            return currencyText(s);
        case 郵便番号:
            // The pattern's own "－" goes first, so that formatting a formatted code gives it back.
            return formatText(s.remove(kFullWidthMinus), pattern::kPostal);
        case カンマ付数値:
            return formatText(s, pattern::kGrouped);
        default:
            return withMask(s, formatMask);
    }
}

int decimalsCount(const vb::Variant& afterDecimal) {
    // Val stops at the first character that does not belong to a number, so "2x" counts as 2 and a
    // text without a leading number as 0.
    return vb::CInt(vb::Variant(vb::Val(vb::CStr(afterDecimal))));
}

}  // namespace lumeno
