#include "controls/supertb/SuperTBFormat.h"

#include "controls/supertb/ValueRules.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"
#include "runtime/vb/Variant.h"

namespace lumeno {

namespace {

// The currency sign may stand in front of the digits, before or after the sign, as the locale writes it.
QString withoutCurrencySign(const QString& text) {
    QString s = text.trimmed();
    int at = 0;
    if (s.startsWith(u'-') || s.startsWith(u'+')) at = 1;
    if (at < s.size() && (s.at(at) == u'\\' || s.at(at) == kYenSign)) s.remove(at, 1);
    return s;
}

}  // namespace

std::optional<double> readNumber(const QString& text) { return vb::parseNumber(withoutCurrencySign(text)); }

double fullReading(const QString& text) {
    const auto number = readNumber(text);
    if (!number) throw vb::Error(vb::err::kTypeMismatch);
    return *number;
}

double fullReading(const vb::Variant& limit) {
    if (limit.isString()) return fullReading(limit.asString());
    return vb::CDbl(limit);
}

double leadingReading(const QString& text) { return vb::Val(text); }

// The value layer reads "\" as the currency sign; the yen sign on screen is handed to it as that.
QString formatText(const QString& text, const QString& pattern) {
    return vb::formatString(readNumber(text) ? storedCurrencySigns(text) : text, pattern);
}

QString currencyText(const QString& text) {
    return formatText(text, pattern::kCurrency).replace(u'\\', kYenSign);
}

QString withoutCurrencySigns(QString text) { return text.remove(u'\\').remove(kYenSign); }

QString storedCurrencySigns(QString text) { return text.replace(kYenSign, u'\\'); }

}  // namespace lumeno
