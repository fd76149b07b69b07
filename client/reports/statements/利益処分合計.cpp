#include "client/reports/statements/利益処分合計.h"

#include "runtime/vb/Convert.h"

namespace {

vb::Currency valueOf(const QString& text) { return vb::Currency::fromDouble(vb::Val(text)); }

vb::Currency sum(const std::array<QString, 18>& amounts, int first, int last) {
    vb::Currency total;
    for (int i = first; i <= last; ++i) total = total + valueOf(amounts[i]);
    return total;
}

}  // namespace

利益処分合計 利益処分合計::of(const std::array<QString, 18>& amounts) {
    利益処分合計 totals;
    totals.取崩額計 = sum(amounts, 0, 4);
    totals.処分額計 = sum(amounts, 5, 12);
    if (amounts[13] != k未確定) {
        totals.合計 = valueOf(amounts[13]) + totals.取崩額計;
        totals.次期繰越利益 = *totals.合計 - totals.処分額計;
    }
    return totals;
}
