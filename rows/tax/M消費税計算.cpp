#include "rows/tax/M消費税計算.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/vb/Convert.h"

namespace {

// The rate as the lines hold it: a single-precision fraction, turned back into percent to four decimals.
vb::Currency percentOf(double rate) {
    const float fraction = static_cast<float>(rate) / 100.0f;
    return vb::Currency::fromDouble(static_cast<double>(fraction) * 100.0);
}

// Raw tax of a non-negative amount, to four decimals.
std::optional<vb::Currency> rawTax(vb::Currency amount, vb::Currency percent, int16_t mode) {
    switch (static_cast<税処理>(mode)) {
        case 税処理::税別自動:
            return vb::Currency::fromDouble((amount * percent).toDouble() / 100.0);
        case 税処理::税込自動: {
            const vb::Currency divisor = percent + vb::Currency(100);
            const vb::Currency net = vb::Currency::fromDouble((amount * 100).toDouble() / divisor.toDouble());
            return amount - net;
        }
        default:
            return std::nullopt;
    }
}

std::optional<vb::Currency> rounded(vb::Currency raw, int16_t code) {
    const int64_t whole = raw.raw() / vb::Currency::kScale;
    const int64_t fraction = raw.raw() % vb::Currency::kScale;
    switch (static_cast<端数計算>(code)) {
        case 端数計算::切捨:
            return vb::Currency::fromWhole(whole);
        case 端数計算::四捨五入:
            return vb::Currency::fromWhole(fraction * 2 >= vb::Currency::kScale ? whole + 1 : whole);
        case 端数計算::切上:
            return vb::Currency::fromWhole(fraction != 0 ? whole + 1 : whole);
    }
    return std::nullopt;
}

}  // namespace

std::optional<vb::Currency> df消費税額(vb::Currency amount, double rate, int16_t 税処理コード,
                                       int16_t 端数計算コード, const QString& 税区分名) {
    const auto mode = static_cast<税処理>(税処理コード);
    if (amount == vb::Currency(0) || 税区分名 == u"対象外" || mode == 税処理::なし ||
        mode == 税処理::税別入力)
        return vb::Currency(0);
    const bool negative = amount < vb::Currency(0);
    const auto raw = rawTax(negative ? -amount : amount, percentOf(rate), 税処理コード);
    if (!raw) return std::nullopt;
    const auto tax = rounded(*raw, 端数計算コード);
    if (!tax) return std::nullopt;
    return negative ? -*tax : *tax;
}

namespace {

// Whether a category row's name is the name; a name held as text is compared where it stands.
bool named(const vb::Variant& held, const QString& name) {
    if (held.isString()) return held.asString() == name;
    return !held.isNull() && vb::CStr(held) == name;
}

// The first category row of the name; null when none has it.
const vb::Variant* categoryNamed(const QString& name, const vb::CollectionPtr& categories) {
    if (categories)
        for (const vb::Variant& row : *categories)
            if (named(row(2), name)) return &row;
    return nullptr;
}

vb::Variant groupOf(const QString& name, const vb::CollectionPtr& categories) {
    if (categories)
        for (const vb::Variant& row : *categories)
            if (named(row(2), name)) return row(8);
    return 1;
}

// a = b as the Variant comparison tells it; two whole numbers (the groups as the tables hold them)
// are compared at once.
bool equal(const vb::Variant& a, const vb::Variant& b) {
    const auto x = vb::integerHeld(a), y = vb::integerHeld(b);
    return x && y ? *x == *y : a == b;
}

// rate = 0 as the Variant comparison tells it; a rate held as a number (a line's Single) is read at
// once, a number neither below nor above 0 being equal to it.
bool isZero(const vb::Variant& rate) {
    switch (rate.type()) {
        case vb::VarType::Single:
            return !(rate.asSingle() < 0) && !(rate.asSingle() > 0);
        case vb::VarType::Double:
            return !(rate.asDouble() < 0) && !(rate.asDouble() > 0);
        default:
            break;
    }
    const auto whole = vb::integerHeld(rate);
    return whole ? *whole == 0 : rate == 0;
}

// The rate value in force (df税率InForce's rules): a rate of the table, or nullptr for the given rate.
const vb::Variant* rateInForce(const QString& 税区分名, const vb::Variant& date,
                               const vb::CollectionPtr& categories, const vb::CollectionPtr& rates) {
    if (!rates) return nullptr;
    const vb::Variant group = groupOf(税区分名, categories);
    const bool undated = date.isEmpty() || date.isNull() || (date.isString() && vb::CStr(date).isEmpty());
    const double day = undated ? 0.0 : vb::CDate(date).asDateSerial();
    for (const vb::Variant& row : *rates) {
        if (!equal(row(4), group) || row(1).isNull()) continue;
        if (!undated && vb::CDate(row(1)).asDateSerial() > day) continue;
        if (税区分名.contains(u"旧税")) return &row(3);
        if (税区分名.contains(u"過去")) return nullptr;
        return &row(2);
    }
    return nullptr;
}

}  // namespace

bool dfNoRate(const vb::Variant& rate) { return rate.isNull() || rate.isEmpty() || isZero(rate); }

bool df非課税区分(const QString& 税区分名, const vb::CollectionPtr& categories) {
    const vb::Variant* row = categoryNamed(税区分名, categories);
    if (!row) return false;
    const auto kind = vb::integerHeld((*row)(4)), attribute = vb::integerHeld((*row)(5));
    return kind && *kind == 0 && attribute && *attribute >= 1 && *attribute <= 3;
}

QString df税率InForce(const vb::Variant& rate, const QString& 税区分名, const vb::Variant& date,
                      const vb::CollectionPtr& categories, const vb::CollectionPtr& rates) {
    if (dfNoRate(rate) || df非課税区分(税区分名, categories)) return QStringLiteral("0");
    const QString own = vb::CStr(rate);
    const vb::Variant* inForce = rateInForce(税区分名, date, categories, rates);
    return inForce ? vb::CStr(*inForce) : own;
}

double df税率InForceValue(const vb::Variant& rate, const QString& 税区分名, const vb::Variant& date,
                          const vb::CollectionPtr& categories, const vb::CollectionPtr& rates) {
    if (dfNoRate(rate) || df非課税区分(税区分名, categories)) return 0.0;
    // A given rate whose text cannot be written fails here whichever rate is taken, as in the text.
    if (!rate.isNumber()) (void)vb::CStr(rate);
    const vb::Variant* inForce = rateInForce(税区分名, date, categories, rates);
    return vb::Val(inForce ? *inForce : rate);
}

RatesInForce::RatesInForce(vb::CollectionPtr categories, vb::CollectionPtr rates)
    : categories_(std::move(categories)), rates_(std::move(rates)) {}

double RatesInForce::value(const vb::Variant& rate, const QString& 税区分名, const vb::Variant& date) {
    if (dfNoRate(rate) || df非課税区分(税区分名, categories_)) return 0.0;
    if (!rate.isNumber()) (void)vb::CStr(rate);
    // An object date is asked again each time: what it holds may have changed.
    if (date.isObject() || !date.identical(date_)) {
        found_.clear();
        date_ = date;
    }
    auto found =
        std::find_if(found_.begin(), found_.end(), [&](const Found& f) { return f.name == 税区分名; });
    if (found == found_.end()) {
        // A lookup that fails is not kept: it fails again when asked again.
        const vb::Variant* inForce = rateInForce(税区分名, date, categories_, rates_);
        found = found_.insert(found_.end(), {税区分名, inForce ? std::optional(*inForce) : std::nullopt});
    }
    return vb::Val(found->inForce ? *found->inForce : rate);
}

vb::Currency dfAmountOf(const QString& text) {
    vb::Currency amount;
    if (!vb::Currency::parse(text, amount)) amount = vb::Currency::fromDouble(vb::Val(text));
    return amount;
}

std::optional<QString> df行の税額(const QString& amountText, const QString& rateText, int16_t 税処理コード,
                                  int16_t 端数計算コード, const QString& 税区分名) {
    const vb::Currency amount = dfAmountOf(amountText);
    if (amountText.isEmpty() || amount == vb::Currency(0)) return QString();
    const auto mode = static_cast<税処理>(税処理コード);
    if (mode == 税処理::税別入力) return std::nullopt;
    if (税区分名 == u"対象外" || rateText.isEmpty()) return QString();
    if (mode != 税処理::税別自動 && mode != 税処理::税込自動) return QString();
    const auto tax =
        df消費税額(amount, vb::CDbl(vb::Variant(rateText)), 税処理コード, 端数計算コード, 税区分名);
    return tax ? tax->toString() : QString();
}
