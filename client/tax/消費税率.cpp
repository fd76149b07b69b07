/*
 * Classifies a stored rate by the line's date and derives from the class the national part, the
 * local share and the amounts contained in a tax-included sum. The amounts are computed in
 * integers and rounded down by floorDiv.
 */
#include "client/tax/消費税率.h"

namespace {

const QDate kReducedFrom(2019, 10, 1);

}  // namespace

QString 税率区分::name() const {
    return QString::number(rate) + (reduced ? QStringLiteral("%(軽減)") : QStringLiteral("%"));
}

std::optional<税率区分> rateOf(double storedRate, const QDate& date) {
    const int rate = static_cast<int>(storedRate);
    // A stored rate with a fraction, such as 6.3, changes when cut to 6 and is refused.
    if (rate != storedRate) return std::nullopt;
    switch (rate) {
        case 0:
        case 3:
        case 5:
        case 10:
            return 税率区分{rate, false};
        case 8:
            // Without a valid date 8 % counts as the standard rate.
            return 税率区分{8, date.isValid() && date >= kReducedFrom};
        default:
            return std::nullopt;
    }
}

税率内訳 partsOf(const 税率区分& rate) {
    switch (rate.rate) {
        case 3:
            return {300, 0, 1};
        case 5:
            return {400, 1, 4};
        case 8:
            return rate.reduced ? 税率内訳{624, 22, 78} : 税率内訳{630, 17, 63};
        case 10:
            return {780, 22, 78};
        default:
            return {0, 0, 1};
    }
}

int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    // C++ division truncates toward zero, so a negative quotient with a remainder goes one lower:
    // −7 / 2 gives −3, corrected to −4.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t nationalTaxIncluded(int64_t amount, const 税率区分& rate) {
    return floorDiv(amount * partsOf(rate).nationalHundredths, (100 + rate.rate) * 100);
}

int64_t netOfIncluded(int64_t amount, const 税率区分& rate) {
    return floorDiv(amount * 100, 100 + rate.rate);
}
