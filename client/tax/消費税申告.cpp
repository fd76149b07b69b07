/*
 * Turns aggregated rows into the consumption-tax statement, schedule 5 and the 33-line return. The
 * general method sorts the rows into kSections, giving statement lines, six totals and a national
 * tax per local share; the simplified method computes schedule 5 first and takes most of the same
 * totals from it. Both end in returnOf, which fills the return and derives the balances and the
 * local tax. The writers replace a table's rows within a transaction; recomputeReturnTable later
 * reads the return back, applies the interim payments and updates the lines that changed.
 */
#include "client/tax/消費税申告.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>

#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

using vb::Currency;

const QString kAmount = QStringLiteral("#,###,###,##0");
const QString kLend = QStringLiteral("貸");

Currency yen(int64_t whole) { return Currency::fromWhole(whole); }

// Int(value / unit) × unit on whole yen: unit 100 or 1000.
Currency floorTo(Currency value, int64_t unit) {
    // raw() counts in units of 1/kScale yen, so the divisor is scaled too. The cut goes toward
    // minus infinity: 1,250 by 100 gives 1,200, but −1,250 gives −1,300.
    return yen(floorDiv(value.raw(), unit * Currency::kScale) * unit);
}

// Int(amount × ratio) to whole yen.
Currency floorRatio(Currency amount, double ratio) {
    return yen(static_cast<int64_t>(std::floor(amount.toDouble() * ratio)));
}

// The national part of a tax amount posted at a rate: Int(tax × national / rate).
int64_t nationalOfTax(int64_t tax, const 税率区分& rate) {
    // A row at rate 0 would divide by zero below. Otherwise 1,000 yen of tax posted at 10 % gives
    // 1,000 × 780 / 1,000 = 780.
    if (rate.rate == 0) return 0;
    return floorDiv(tax * partsOf(rate).nationalHundredths, int64_t{rate.rate} * 100);
}

// Sections of the statement: title, the rows they take and how they count. Purchases count on the
// debit side whatever side their category stands on, so that a purchase return (a category of the
// credit side) lowers the purchase tax instead of adding to it.
enum class Side { Credit, Debit };
enum class Formula { Sales, Purchase, Adjustment };
struct Section {
    const char16_t* title;
    int16_t 属性, 課税区分;
    std::optional<bool> creditCategory;  // set: only categories of that side
    Side side;
    Formula formula;
};
// The order is binding: totalsOf switches on the index, and the statement lists its lines in this
// order. Entries 0 and 4 take the same 属性 and 課税区分 and are told apart only by the side of the
// category, so neither may lose its creditCategory.
constexpr Section kSections[] = {
    {u"課税売上内訳", 2, 2, true, Side::Credit, Formula::Sales},
    {u"課税売上対応分仕入", 5, 1, std::nullopt, Side::Debit, Formula::Purchase},
    {u"共通売上対応分仕入", 7, 1, std::nullopt, Side::Debit, Formula::Purchase},
    {u"非課税売上対応分仕入", 6, 1, std::nullopt, Side::Debit, Formula::Purchase},
    {u"返還等対価に係る税額", 2, 2, false, Side::Debit, Formula::Adjustment},
    {u"貸倒に係る税額", 4, 2, std::nullopt, Side::Debit, Formula::Adjustment},
    {u"貸倒回収に係る消費税額", 3, 2, std::nullopt, Side::Credit, Formula::Adjustment},
};

bool takes(const Section& s, const 消費税集計行& r) {
    if (r.属性 != s.属性 || r.課税区分 != s.課税区分) return false;
    // Without a creditCategory the row is taken whichever side its category stands on.
    return !s.creditCategory || (r.貸借 == kLend) == *s.creditCategory;
}

消費税計算書行 statementLine(const Section& s, const 消費税集計行& r) {
    const bool credit = s.side == Side::Credit;
    // The section's side, not the row's, sets the sign. A purchase return with 500 on the credit
    // side and nothing on the debit side gives −500 in a debit section.
    const int64_t net = credit ? r.貸方税抜 - r.借方税抜 : r.借方税抜 - r.貸方税抜;
    const int64_t tax = credit ? r.貸方税 - r.借方税 : r.借方税 - r.貸方税;
    消費税計算書行 line;
    line.各タイトル = QString::fromUtf16(s.title);
    line.コード = r.コード, line.税区分名 = r.税区分名, line.税率 = r.税率;
    line.本体金額 = yen(net), line.消費税額 = yen(tax), line.合計 = yen(net + tax);
    if (s.formula == Formula::Sales) {
        // Unrounded, to the four decimals that money keeps; each product exact, so that any row whose
        // figures money holds is computed.
        const Currency base = yen(net + tax).scaledBy(100, 100 + r.税率.rate);
        // 10,800 yen at the standard 8 % gives a base of 10,000 and a tax of 10,000 × 630 / 10,000
        // = 630.
        line.課税標準額 = base;
        line.税額4 = base.scaledBy(partsOf(r.税率).nationalHundredths, 10000);
    } else {
        // Unlike the sales, these are rounded down to the yen for each row: 11,000 at 10 % gives
        // 11,000 × 780 / 11,000 = 780. 課税標準額 stays empty and is stored as null.
        line.税額4 = yen(nationalTaxIncluded(net + tax, r.税率));
    }
    return line;
}

QString amount(Currency v) { return vb::Format(vb::Variant(v), kAmount); }

vb::Variant optional(const std::optional<Currency>& v) { return v ? vb::Variant(*v) : vb::Variant::null(); }

// 1. "　課税標準額" ... as the general return words its lines; the three lines that differ on the
// simplified return are put in by simplifiedReturn.
struct LineText {
    const char16_t* 項目;
    const char16_t* 式;
    int16_t 番号;
};
// The position is the line's No less one, and the code addresses lines by number, so an entry may
// not be inserted or dropped without renumbering. A nullptr leaves 項目 or 式 unset, and a 番号 of 0
// leaves the number unset.
constexpr LineText kLines[33] = {
    {u"この申告書による消費税の税額の計算", nullptr, 0},
    {u"", nullptr, 0},
    {u"　課税標準額", nullptr, 1},
    {u"　消費税額", nullptr, 2},
    {u"　控除過大調整税額", nullptr, 3},
    {u"　控除税額", nullptr, 0},
    {u"　　控除対象仕入れ税額", nullptr, 4},
    {u"　　返還等対価に係る税額", nullptr, 5},
    {u"　　貸倒れに係る税額", nullptr, 6},
    {u"　　控除税額小計", u"(4+5+6)", 7},
    {u"　控除不足還付税額", u"(7-2-3)", 8},
    {u"　差引税額", u"(2+3-7)", 9},
    {u"　中間納付税額", nullptr, 10},
    {u"　納付税額", u"(9-10)", 11},
    {u"　中間納付還付税額", u"(10-9)", 12},
    {nullptr, nullptr, 0},
    {u"　課税資産の譲渡等の対価の額", nullptr, 15},
    {u"　資産の譲渡等の対価の額", nullptr, 16},
    {nullptr, nullptr, 0},
    {nullptr, nullptr, 0},
    {u"この申告書による地方消費税の税額の計算", nullptr, 0},
    {nullptr, nullptr, 0},
    {u"　地方消費税の課税標準となる消費税額", nullptr, 0},
    {u"　　控除不足還付税額", nullptr, 17},
    {u"　　差引税額", nullptr, 18},
    {u"　譲渡割額", nullptr, 0},
    {u"　　還付額", u"(17×25%)", 19},
    {u"　　納税額", u"(18×25%)", 20},
    {u"　中間納付譲渡割額(中間納付 地方税)", nullptr, 21},
    {u"　納付譲渡割額", u"(20-21)", 22},
    {u"　中間還付譲渡割額", u"(21-20)", 23},
    {nullptr, nullptr, 0},
    {u"消費税及び地方消費税の合計税額(納付又は還付)", nullptr, 26},
};

// Only numbers and texts are filled in; every 金額 starts unset, which the table shows as null until
// a later step puts a value in.
std::vector<申告書行> returnSkeleton() {
    std::vector<申告書行> lines(33);
    for (int i = 0; i < 33; ++i) {
        const LineText& t = kLines[i];
        lines[i].No = static_cast<int16_t>(i + 1);
        if (t.項目) lines[i].項目 = QString::fromUtf16(t.項目);
        if (t.式) lines[i].式 = QString::fromUtf16(t.式);
        if (t.番号) lines[i].番号 = t.番号;
    }
    return lines;
}

// A national amount's local share in whole yen, rounded toward zero; the product is taken wide, as
// a tax of trillions times the share's numerator passes 64 bits.
int64_t localShareOf(Currency national, const 税率内訳& share) {
    // National tax of 780 yen at 22/78 gives 220. The kScale in the divisor takes the raw amount
    // back to whole yen.
    return static_cast<int64_t>(static_cast<__int128>(national.raw()) * share.localNumerator /
                                (share.localDenominator * Currency::kScale));
}

// The local tax of a national amount at the period's share, cut down to whole hundreds.
Currency localTax(Currency national, const 税率内訳& share) {
    // The product is kept wide and divided once, so nothing is rounded before the cut: 79,000 at
    // 22/78 is 22,282.05 and becomes 22,200.
    const __int128 product = static_cast<__int128>(national.raw()) * share.localNumerator;
    const int64_t divisor = share.localDenominator * 100 * Currency::kScale;
    __int128 hundreds = product / divisor;
    // Corrects the truncating division to a floor for negative amounts, as floorDiv does for 64
    // bits.
    if (product % divisor != 0 && product < 0) --hundreds;
    return yen(static_cast<int64_t>(hundreds) * 100);
}

// The local tax refunded and due of a period of several shares: each share of its own national
// tax, truncated toward zero to the yen, summed and cut down to hundreds.
std::pair<Currency, Currency> localOfShares(const std::vector<地方税区分>& parts) {
    // The shares are offset against each other before the cut to hundreds, so at most one of the
    // two results differs from 0. Local amounts of 1,250 and −300 sum to 950, giving 900 due and
    // nothing refunded.
    int64_t sum = 0;
    for (const 地方税区分& p : parts) sum += localShareOf(p.national, p.share);
    return {yen(sum < 0 ? -sum / 100 * 100 : 0), yen(sum > 0 ? sum / 100 * 100 : 0)};
}

// Lines 27 and 28 from lines 24 and 25; a line with nothing to refund or pay stays empty when
// `keepEmpty`, else 0.
void localLines(std::vector<申告書行>& l, const 地方税基準& basis, bool keepEmpty) {
    // Lines are addressed by their printed No, counted from 1.
    auto at = [&](int no) -> std::optional<Currency>& { return l[no - 1].金額; };
    auto put = [&](int no, Currency value, bool owed) {
        // With `keepEmpty` a line that is not owed is left as it stands, which is unset on a new
        // return. Without it the line is overwritten in any case, so an amount from an earlier
        // computation cannot remain.
        if (owed || !keepEmpty) at(no) = value;
    };
    if (basis.byShare.size() > 1) {
        const auto [refunded, due] = localOfShares(basis.byShare);
        put(27, refunded, refunded > Currency());
        put(28, due, due > Currency());
        return;
    }
    const Currency a24 = at(24).value_or(Currency()), a25 = at(25).value_or(Currency());
    put(27, localTax(a24, basis.share), a24 > Currency());
    put(28, localTax(a25, basis.share), a25 > Currency());
}

// Lines 10 to 33 from lines 3 to 9 (and 17, 18 where the return has them): no interim payments.
void computeTail(std::vector<申告書行>& l, const 地方税基準& basis) {
    auto at = [&](int no) -> std::optional<Currency>& { return l[no - 1].金額; };
    const Currency a2 = *at(4), a3 = *at(5);
    const Currency a7 = *at(7) + *at(8) + *at(9);
    at(10) = a7;
    const bool refund = !(a7 < a2 + a3);
    at(11) = refund ? a7 - a2 - a3 : Currency();
    at(12) = refund ? Currency() : floorTo(a2 + a3 - a7, 100);
    at(14) = *at(12);
    at(15) = Currency();
    at(24) = *at(11);
    at(25) = *at(12);
    localLines(l, basis, true);
    at(30) = at(28).value_or(Currency());
    at(33) = *at(14) + *at(30);
}

std::vector<申告書行> returnOf(const 各消費税& t, const 地方税基準& basis) {
    std::vector<申告書行> l = returnSkeleton();
    l[2].金額 = t.課税標準額合計;
    l[3].金額 = t.消費税額合計;
    l[4].金額 = t.貸倒回収に係る消費税額;
    l[6].金額 = t.控除対象仕入税額;
    l[7].金額 = t.返還等対価に係る税額;
    l[8].金額 = t.貸倒に係る税額;
    computeTail(l, basis);
    return l;
}

// The deemed purchase rates of business kinds 1–5 (index 0 unused).
constexpr double kDeemed[6] = {0, 0.9, 0.8, 0.7, 0.6, 0.5};
// Indexed by business kind like kDeemed.
const char16_t* const kKindRows[6] = {nullptr,
                                      u"[7]/[13]第一種事業",
                                      u"[8]/[14]第二種事業",
                                      u"[9]/[15]第三種事業",
                                      u"[10]/[16]第四種事業",
                                      u"[11]/[17]第五種事業"};

簡易付表5行 labelled(const char16_t* label, std::optional<Currency> 金額2 = std::nullopt) {
    簡易付表5行 row;
    row.項目 = QString::fromUtf16(label);
    row.金額2 = 金額2;
    return row;
}

// The one business kind of the rows, 0 when they carry none, or nullopt for several.
std::optional<int> singleKind(const std::vector<消費税集計行>& rows) {
    std::optional<int> found;
    bool any = false;
    for (const 消費税集計行& r : rows) {
        // Rows without a kind are passed over and do not count as a second one.
        if (!r.事業区分) continue;
        const int kind = businessKind(r.事業区分);
        if (any && *found != kind) return std::nullopt;
        found = kind, any = true;
    }
    return any ? found : std::optional<int>(0);
}

// The taxable base and the national tax of the sales rows (those of the statement's first
// section), summed per category and rate first, so that rows split by business kind give the
// figures of the general aggregation's rows. The base is cut down to thousands for each rate. Summed
// from the posted taxes, a rate's base is its amount excluding tax, and the tax the national part of
// each category's posted tax; from the tax-included totals (売上の消費税積上計算 2), the base is
// the total × 100 / (100 + rate), unrounded, and the tax the cut base's national part, cut down to
// the yen.
struct 課税標準 {
    Currency base, tax;
};
課税標準 salesOf(const std::vector<const 消費税集計行*>& rows, 控除設定 settings) {
    struct Sums {
        int64_t net = 0, tax = 0;
    };
    // Summing before rounding matters: two rows of one category with 5 yen of tax each at 10 %
    // give Int(7.8) = 7 together, but 3 + 3 = 6 if rounded one by one.
    std::map<std::pair<int32_t, 税率区分>, Sums> byCategory;
    for (const 消費税集計行* r : rows) {
        if (!takes(kSections[0], *r)) continue;
        Sums& sums = byCategory[{r->コード, r->税率}];
        sums.net += r->貸方税抜 - r->借方税抜, sums.tax += r->貸方税 - r->借方税;
    }
    const bool fromIncluded = settings.売上の消費税積上計算 == 2;
    // Kept per rate and not per category, so that the cut to thousands below happens once for each
    // rate.
    std::map<税率区分, Currency> bases;
    課税標準 out;
    for (const auto& [key, sums] : byCategory) {
        const 税率区分& rate = key.second;
        bases[rate] += fromIncluded ? yen(sums.net + sums.tax).scaledBy(100, 100 + rate.rate) : yen(sums.net);
        if (!fromIncluded) out.tax += yen(nationalOfTax(sums.tax, rate));
    }
    for (const auto& [rate, base] : bases) {
        const Currency cut = floorTo(base, 1000);
        out.base += cut;
        // The cut base is a whole number of thousands, so dropping the scale loses nothing. A base
        // of 1,234,000 at 10 % gives a tax of 96,252. Summed from posted taxes, the tax was
        // already added above and does not depend on the cut.
        if (fromIncluded)
            out.tax += yen(floorDiv(cut.raw() / Currency::kScale * partsOf(rate).nationalHundredths, 10000));
    }
    return out;
}

// The statement's six totals of a set of rows.
各消費税 totalsOf(const std::vector<const 消費税集計行*>& rows, double salesRatio, 控除設定 settings) {
    各消費税 t;
    Currency forTaxable, common, purchases;
    // The case numbers below are positions in kSections; a change of the table's order has to be
    // followed here.
    for (int s = 0; s < 7; ++s) {
        const Section& section = kSections[s];
        for (const 消費税集計行* r : rows) {
            if (!takes(section, *r)) continue;
            const 消費税計算書行 line = statementLine(section, *r);
            switch (s) {
                case 0:  // the sales, taken together below
                    break;
                case 1:
                    forTaxable += line.税額4, purchases += line.税額4;
                    break;
                case 2:
                    common += line.税額4, purchases += line.税額4;
                    break;
                case 3:
                    purchases += line.税額4;
                    break;
                case 4:
                    t.返還等対価に係る税額 += line.税額4;
                    break;
                case 5:
                    t.貸倒に係る税額 += line.税額4;
                    break;
                default:
                    t.貸倒回収に係る消費税額 += line.税額4;
                    break;
            }
        }
        if (s == 0) {
            // Taken from all rows at once, since the rounding by category and rate cannot be had
            // from single statement lines.
            const 課税標準 sales = salesOf(rows, settings);
            t.課税標準額合計 = sales.base, t.消費税額合計 = sales.tax;
        }
        // By now sections 1 to 3 are summed. From a ratio of 0.95 the purchases count in full.
        // Below it, with 1,000 for taxable sales, 500 common, 300 for non-taxable sales and a
        // ratio of 0.5, 控除方法 1 gives 1,000 + 250 = 1,250, and any other value gives 1,800 × 0.5 =
        // 900.
        if (s == 3) {
            if (salesRatio >= 0.95)
                t.控除対象仕入税額 = purchases;
            else if (settings.控除方法 == 1)
                t.控除対象仕入税額 = forTaxable + floorRatio(common, salesRatio);
            else
                t.控除対象仕入税額 = floorRatio(purchases, salesRatio);
        }
    }
    return t;
}

// Compares the fraction only, not the national part, so 10 % and the reduced 8 %, both 22/78, fall
// into one group while the standard 8 % with 17/63 stands apart.
bool sameShare(const 税率内訳& a, const 税率内訳& b) {
    return a.localNumerator == b.localNumerator && a.localDenominator == b.localDenominator;
}

// Rows by the local share of their rate, in the order of the rates; a row at a rate without
// national tax goes with the rows of the last share.
using ShareRows = std::vector<std::pair<税率内訳, std::vector<const 消費税集計行*>>>;
template <typename Taken>
ShareRows byLocalShare(const std::vector<消費税集計行>& rows, Taken taken) {
    // The map sorts by rate and then by reduced, which fixes the order of the groups. The groups
    // hold pointers into `rows`, which must outlive them unchanged.
    std::map<税率区分, std::vector<const 消費税集計行*>> byRate;
    for (const 消費税集計行& r : rows)
        if (taken(r)) byRate[r.税率].push_back(&r);
    std::vector<const 消費税集計行*> untaxed;
    ShareRows groups;
    for (const auto& [rate, found] : byRate) {
        const 税率内訳 parts = partsOf(rate);
        // Held back until the end, so that untaxed rows do not form a share of their own and turn
        // a period of one share into one of several.
        if (parts.nationalHundredths == 0) {
            untaxed.insert(untaxed.end(), found.begin(), found.end());
            continue;
        }
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& g) { return sameShare(g.first, parts); });
        if (group == groups.end()) group = groups.insert(groups.end(), {parts, {}});
        group->second.insert(group->second.end(), found.begin(), found.end());
    }
    // Gives callers at least one group, with a local share of 0/1, and keeps back() below valid
    // when no row is taxed.
    if (groups.empty()) groups.push_back({税率内訳{}, {}});
    groups.back().second.insert(groups.back().second.end(), untaxed.begin(), untaxed.end());
    return groups;
}

// Filters the rows for the split by share: a row that enters no total must not open a further
// share.
bool inAnySection(const 消費税集計行& r) {
    return std::any_of(std::begin(kSections), std::end(kSections),
                       [&](const Section& s) { return takes(s, r); });
}

// The national tax of the simplified method's sales rows, recovered bad debts and returns ([1],
// [2], [3] of schedule 5): the sales' as the general return takes it under the same settings, the
// others the national part of the tax posted at each row's line rate.
struct 簡易消費税額 {
    int64_t sales = 0, recovered = 0, returns = 0;
    int64_t base() const { return sales + recovered - returns; }
};
簡易消費税額 simplifiedTaxes(const std::vector<const 消費税集計行*>& rows, 控除設定 settings) {
    簡易消費税額 t;
    // salesOf adds up taxes already in whole yen, so this division drops nothing.
    t.sales = salesOf(rows, settings).tax.raw() / Currency::kScale;
    for (const 消費税集計行* r : rows) {
        const bool credit = r->貸借 == kLend;
        // Each difference is taken so that the usual posting is positive: returns as debit less
        // credit, recovered debts as credit less debit. base() then subtracts the returns.
        if (r->属性 == 2 && !credit) t.returns += nationalOfTax(r->借方税 - r->貸方税, r->税率);
        if (r->属性 == 3 && credit) t.recovered += nationalOfTax(r->貸方税 - r->借方税, r->税率);
    }
    return t;
}

// The pointers hold only as long as `rows` is neither changed nor destroyed.
std::vector<const 消費税集計行*> pointers(const std::vector<消費税集計行>& rows) {
    std::vector<const 消費税集計行*> out;
    out.reserve(rows.size());
    for (const 消費税集計行& r : rows) out.push_back(&r);
    return out;
}

// Dereferences the rows of a share for the functions that take rows by value.
std::vector<消費税集計行> copied(const std::vector<const 消費税集計行*>& rows) {
    std::vector<消費税集計行> out;
    out.reserve(rows.size());
    for (const 消費税集計行* r : rows) out.push_back(*r);
    return out;
}

}  // namespace

各消費税& 各消費税::operator+=(const 各消費税& o) {
    課税標準額合計 += o.課税標準額合計;
    消費税額合計 += o.消費税額合計;
    控除対象仕入税額 += o.控除対象仕入税額;
    返還等対価に係る税額 += o.返還等対価に係る税額;
    貸倒に係る税額 += o.貸倒に係る税額;
    貸倒回収に係る消費税額 += o.貸倒回収に係る消費税額;
    return *this;
}

// Lists every row under each section that takes it, then computes the totals per local share and
// adds them up. Roundings such as the base's cut or the ratio on purchases thus happen within a
// share, and the totals are the sum of the rounded figures.
消費税計算書 computeStatement(const std::vector<消費税集計行>& rows, double salesRatio, 控除設定 settings) {
    消費税計算書 out;
    for (const Section& section : kSections)
        for (const 消費税集計行& r : rows)
            if (takes(section, r)) out.lines.push_back(statementLine(section, r));
    for (const auto& [share, lines] : byLocalShare(rows, inAnySection)) {
        const 各消費税 t = totalsOf(lines, salesRatio, settings);
        out.totals += t;
        // The share's national tax after deductions; a negative amount is a refund and is offset
        // against the other shares in localOfShares.
        out.byShare.push_back({share, t.消費税額合計 + t.貸倒回収に係る消費税額 - t.控除対象仕入税額 -
                                          t.返還等対価に係る税額 - t.貸倒に係る税額});
    }
    return out;
}

QString writeStatementTable(jet::Database& local, const std::vector<消費税計算書行>& lines) {
    return vb::trap(QStringLiteral("sfGet各消費税 "), [&]() -> QString {
        // Delete and inserts share one transaction, committed after the last row, so the table is
        // not left half filled.
        jet::Transaction tx(local);
        local.executeNative(QStringLiteral("DELETE FROM T_消費税計算書"));
        int16_t order = 0;
        for (const 消費税計算書行& l : lines) {
            jet::Query q = local.queryNative(QStringLiteral(
                "INSERT INTO T_消費税計算書 (各タイトル, コード, 税区分名, 税率, 本体金額, "
                "消費税額, 合計, [税額4%], 課税標準額, 順番) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            // Ten values in the order of the column list above; the two have to change together.
            // 順番 starts at 1.
            const vb::Variant values[] = {vb::Variant(l.各タイトル), vb::Variant(l.コード),
                                          vb::Variant(l.税区分名),   vb::Variant(l.税率.rate),
                                          vb::Variant(l.本体金額),   vb::Variant(l.消費税額),
                                          vb::Variant(l.合計),       vb::Variant(l.税額4),
                                          optional(l.課税標準額),    vb::Variant(++order)};
            for (int i = 0; i < 10; ++i) q.bind(i + 1, values[i]);
            q.next();
        }
        tx.commit();
        return QString();
    });
}

QString statementSummary(const 各消費税& t) {
    return QStringLiteral("課税標準額合計   = ") + amount(t.課税標準額合計) + QStringLiteral("\r\n") +
           QStringLiteral("消費税額合計     = ") + amount(t.消費税額合計) + QStringLiteral("\r\n") +
           QStringLiteral("控除対象仕入税額 = ") + amount(t.控除対象仕入税額);
}

// Returns the share of the first row whose rate carries local tax, which describes the period only
// if its rows agree on one share. Rows without any such rate give 0/1, hence a local tax of 0.
税率内訳 localShareOf(const std::vector<消費税集計行>& rows) {
    for (const 消費税集計行& r : rows) {
        const 税率内訳 parts = partsOf(r.税率);
        if (parts.localNumerator != 0) return parts;
    }
    return {};
}

std::vector<申告書行> generalReturn(const 各消費税& totals, Currency 課税資産の譲渡等の対価の額,
                                    Currency 資産の譲渡等の対価の額, const 地方税基準& local) {
    std::vector<申告書行> l = returnOf(totals, local);
    l[16].金額 = 課税資産の譲渡等の対価の額;
    l[17].金額 = 資産の譲渡等の対価の額;
    return l;
}

std::vector<申告書行> simplifiedReturn(const 各消費税& totals, const 地方税基準& local) {
    std::vector<申告書行> l = returnOf(totals, local);
    l[4].項目 = QStringLiteral("　貸倒回収に係る消費税額");
    l[16].項目 = QStringLiteral("　この課税期間の課税売上高");
    l[17].項目 = QStringLiteral("　基準期間の課税売上高");
    return l;
}

QString writeReturnTable(jet::Database& local, const std::vector<申告書行>& lines) {
    return vb::trap(QStringLiteral("sfMake消費税申告書テーブル "), [&]() -> QString {
        jet::Transaction tx(local);
        local.executeNative(QStringLiteral("DELETE FROM T_消費税申告書"));
        for (const 申告書行& l : lines) {
            jet::Query q = local.queryNative(QStringLiteral(
                "INSERT INTO T_消費税申告書 ([No], 項目, 式, 番号, 金額) VALUES (?, ?, ?, ?, ?)"));
            q.bind(1, vb::Variant(l.No));
            // Unset fields are bound as null, not as 0, so recomputeReturnTable can later tell an
            // empty line from a zero one.
            q.bind(2, l.項目 ? vb::Variant(*l.項目) : vb::Variant::null());
            q.bind(3, l.式 ? vb::Variant(*l.式) : vb::Variant::null());
            q.bind(4, l.番号 ? vb::Variant(*l.番号) : vb::Variant::null());
            q.bind(5, optional(l.金額));
            q.next();
        }
        tx.commit();
        return QString();
    });
}

// Text that does not parse counts as no payment, without an error. 12,345 becomes 12,300.
Currency interimPayment(const QString& typed) {
    Currency value;
    if (!Currency::parse(typed, value)) return Currency();
    return floorTo(value, 100);
}

void recomputeReturn(std::vector<申告書行>& l, Currency national, Currency local, const 地方税基準& basis) {
    auto at = [&](int no) -> std::optional<Currency>& { return l[no - 1].金額; };
    const Currency a = at(11).value_or(Currency()), b = floorTo(at(12).value_or(Currency()), 100);
    at(13) = national;
    at(14) = b < national ? Currency() : b - national;
    at(15) = b < national ? national - b : Currency();
    at(24) = a;
    at(25) = b;
    localLines(l, basis, false);
    const Currency l28 = *at(28);
    at(29) = local;
    at(30) = l28 < local ? Currency() : l28 - local;
    at(31) = l28 < local ? local - l28 : Currency();
    // Payments less interim refunds, national and local together; negative when the refunds
    // prevail.
    at(33) = (*at(14) - *at(15)) + (*at(30) - *at(31));
}

QString recomputeReturnTable(jet::Database& local, const QString& nationalTyped, const QString& localTyped,
                             const 地方税基準& basis) {
    return vb::trap(QStringLiteral("sf消費税申告書再計算"), [&]() -> QString {
        // Only numbers and amounts are loaded; the texts stay in the table and are not written
        // back.
        std::vector<申告書行> lines(33);
        for (int i = 0; i < 33; ++i) lines[i].No = static_cast<int16_t>(i + 1);
        jet::Query read = local.queryNative(QStringLiteral("SELECT [No], 金額 FROM T_消費税申告書"));
        int found = 0;
        while (read.next()) {
            const int no = vb::CLng(read.value(0));
            // Rows numbered outside 1 to 33 are passed over and do not count towards the 33
            // required below.
            if (no < 1 || no > 33) continue;
            ++found;
            if (!read.value(1).isNull()) lines[no - 1].金額 = read.value(1).asCurrency();
        }
        if (found != 33)
            return QStringLiteral("消費税申告書の行がそろっていません。申告書を作り直してください");
        // Kept for comparison, so that only changed lines are updated. Empty and 0 compare as
        // different, so a line going from null to 0 is written too.
        const std::vector<申告書行> before = lines;
        recomputeReturn(lines, interimPayment(nationalTyped), interimPayment(localTyped), basis);
        jet::Transaction tx(local);
        for (int i = 0; i < 33; ++i) {
            if (lines[i].金額 == before[i].金額) continue;
            jet::Query q =
                local.queryNative(QStringLiteral("UPDATE T_消費税申告書 SET 金額 = ? WHERE [No] = ?"));
            q.bind(1, optional(lines[i].金額));
            q.bind(2, vb::Variant(lines[i].No));
            q.next();
        }
        tx.commit();
        return QString();
    });
}

QString computeSchedule5(簡易付表5& out, const std::vector<消費税集計行>& rows, const 事業区分別売上& sales,
                         控除設定 settings) {
    // Reset first, so a refusal leaves no deduction from an earlier run, though the rows filled up
    // to that point remain.
    out = {};
    const 簡易消費税額 taxes = simplifiedTaxes(pointers(rows), settings);
    out.消費税額 = yen(taxes.sales), out.貸倒回収に係る消費税額 = yen(taxes.recovered);
    out.返還等対価に係る税額 = yen(taxes.returns);
    const Currency base = out.消費税額 + out.貸倒回収に係る消費税額 - out.返還等対価に係る税額;
    const double b = base.toDouble();
    out.rows = {labelled(u"[1]課税標準額に対する消費税額", out.消費税額),
                labelled(u"[2]貸倒回収に係る消費税額", out.貸倒回収に係る消費税額),
                labelled(u"[3]売上対価の返還等に係る消費税額", out.返還等対価に係る税額),
                labelled(u"[4]基礎となる消費税額", base)};

    // One kind throughout needs no weighting: a base of 100,000 in kind 2 gives 100,000 × 0.8 =
    // 80,000, and the schedule ends at row [5]. Kind 0 means that no row carries one, and is
    // refused. No rows at all, or several kinds, go on to the split below.
    if (const std::optional<int> kind = rows.empty() ? std::nullopt : singleKind(rows)) {
        if (*kind < 1)
            return QStringLiteral(
                "事業区分のない売上だけでは控除対象仕入税額を計算できません。"
                "明細の事業区分を設定してください");
        out.控除対象仕入税額 = yen(static_cast<int64_t>(std::floor(b * kDeemed[*kind])));
        out.rows.push_back(labelled(u"[5]1種類の事業の専業者の場合", out.控除対象仕入税額));
        return QString();
    }
    out.rows.push_back(labelled(u"[5]1種類の事業の専業者の場合"));

    Currency e, k;
    // The net total includes entry 0 while the tax total starts at 1, so amounts in entry 0 lower
    // the share of each kind but take no part in the weighting.
    for (int i = 0; i < 6; ++i) e += yen(sales.net[i]);
    for (int i = 1; i <= 5; ++i) k += yen(sales.tax[i]);
    // Both totals are divisors further down.
    if (e == Currency() || k == Currency())
        return QStringLiteral("事業区分別の売上がないため、売上割合を計算できません");
    簡易付表5行 total = labelled(u"[6]/[12]事業区分別の合計額", k);
    total.金額1 = e;
    out.rows.push_back(total);
    std::optional<double> special;
    double weighted = 0;
    double share[6] = {};
    for (int i = 1; i <= 5; ++i) {
        share[i] = yen(sales.net[i]) / e;
        簡易付表5行 row = labelled(kKindRows[i], yen(sales.tax[i]));
        row.金額1 = yen(sales.net[i]), row.売上割合 = share[i];
        out.rows.push_back(row);
        // The first kind to reach 75 % is kept; as the rates fall with the number, that is the one
        // with the highest rate.
        if (!special && share[i] >= 0.75) special = kDeemed[i];
        weighted += static_cast<double>(sales.tax[i]) * kDeemed[i];
    }
    const double kd = k.toDouble();
    // The base at the average rate weighted by tax: with taxes of 600 in kind 1 and 400 in kind 5
    // the weight is 540 + 200 = 740 of 1,000, so a base of 1,000 gives 740.
    const Currency p = Currency::fromDouble(b * weighted / kd);
    out.rows.push_back(labelled(u"[18]原則計算を適用する場合", p));
    if (special) {
        const Currency one = Currency::fromDouble(b * *special);
        out.rows.push_back(labelled(u"[19]1種類の事業で75%以上", one));
        // The larger deduction is taken. The schedule ends here, so the rows for pairs of kinds
        // are built only when no single kind reaches 75 %.
        out.控除対象仕入税額 = p > one ? p : one;
        out.rows.push_back(labelled(u"[30]控除対象仕入税額", out.控除対象仕入税額));
        return QString();
    }
    out.rows.push_back(labelled(u"[19]1種類の事業で75%以上"));
    Currency best;
    int no = 20;
    // The ten pairs with a < c take the numbers 20 to 29 in this order.
    for (int a = 1; a <= 4; ++a) {
        for (int c = a + 1; c <= 5; ++c, ++no) {
            const double ta = static_cast<double>(sales.tax[a]);
            簡易付表5行 row;
            row.項目 = QStringLiteral("[%1]").arg(no);
            row.売上割合 = (yen(sales.net[a]) + yen(sales.net[c])) / e;
            // Kind a keeps its own rate and all other tax, also that of kinds outside the pair,
            // gets the lower rate of c. For kinds 2 and 4 with 600 of 1,000 in kind 2 that is 480
            // + 240 = 720 of 1,000.
            row.金額1 = Currency::fromDouble(((kd - ta) * kDeemed[c] + ta * kDeemed[a]) * b / kd);
            // A pair below 75 % shows its computed 金額1 but has no 金額2 and does not compete.
            if (*row.売上割合 >= 0.75) {
                row.金額2 = row.金額1;
                best = std::max(best, *row.金額1);
            }
            out.rows.push_back(row);
        }
    }
    // Without a qualifying pair `best` is still 0.
    out.控除対象仕入税額 = p > best ? p : best;
    out.rows.push_back(labelled(u"[30]控除対象仕入税額", out.控除対象仕入税額));
    return QString();
}

QString writeSchedule5Table(jet::Database& local, const std::vector<簡易付表5行>& rows) {
    return vb::trap(QStringLiteral("sfSet消費税簡易付表5 "), [&]() -> QString {
        jet::Transaction tx(local);
        local.executeNative(QStringLiteral("DELETE FROM T_消費税簡易付表5"));
        int16_t order = 0;
        for (const 簡易付表5行& r : rows) {
            jet::Query q = local.queryNative(QStringLiteral(
                "INSERT INTO T_消費税簡易付表5 (順番, 項目, 金額1, 売上割合, 金額2) VALUES (?, ?, ?, ?, ?)"));
            q.bind(1, vb::Variant(++order));
            q.bind(2, vb::Variant(r.項目));
            q.bind(3, optional(r.金額1));
            q.bind(4, r.売上割合 ? vb::Variant(*r.売上割合) : vb::Variant::null());
            q.bind(5, optional(r.金額2));
            q.next();
        }
        tx.commit();
        return QString();
    });
}

// The taxes come from the finished schedule, so the return agrees with it; only the base and the
// bad-debt tax are computed from the rows. The settings have to be those the schedule was built
// with.
各消費税 simplifiedValues(const 簡易付表5& schedule, const std::vector<消費税集計行>& rows,
                          控除設定 settings) {
    各消費税 v;
    v.課税標準額合計 = salesOf(pointers(rows), settings).base;
    v.消費税額合計 = schedule.消費税額;
    v.控除対象仕入税額 = schedule.控除対象仕入税額;
    v.返還等対価に係る税額 = schedule.返還等対価に係る税額;
    v.貸倒に係る税額 = yen(badDebtTax(rows));
    v.貸倒回収に係る消費税額 = schedule.貸倒回収に係る消費税額;
    return v;
}

std::vector<地方税区分> simplifiedByShare(const 簡易付表5& schedule, const std::vector<消費税集計行>& rows,
                                          控除設定 settings) {
    const ShareRows groups = byLocalShare(rows, [](const 消費税集計行&) { return true; });
    const int64_t base = simplifiedTaxes(pointers(rows), settings).base();
    const int64_t deemed = schedule.控除対象仕入税額.raw();
    std::vector<地方税区分> parts;
    int64_t shared = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        const std::vector<消費税集計行> own = copied(groups[i].second);
        const int64_t b = simplifiedTaxes(groups[i].second, settings).base();
        // The deduction is spread by each share's base, and the last share takes the rest so that
        // the parts add up exactly. With 800 over bases of 300 and 700 the parts are 240 and 560.
        // A total base of 0 leaves everything to the last share, avoiding the division.
        const int64_t part = i + 1 == groups.size() ? deemed - shared
                             : base == 0            ? 0
                                         : static_cast<int64_t>(static_cast<__int128>(deemed) * b / base);
        shared += part;
        // The part is subtracted in raw units because the deduction may hold fractions of a yen.
        parts.push_back({groups[i].first, yen(b - badDebtTax(own)) - Currency::fromRaw(part)});
    }
    return parts;
}

QString simplifiedSummary(const 各消費税& v) {
    const std::pair<const char16_t*, Currency> lines[] = {
        {u"課税標準額             = ", v.課税標準額合計},
        {u"消費税額               = ", v.消費税額合計},
        {u"控除対象仕入税額       = ", v.控除対象仕入税額},
        {u"返還等対価に係る税額   = ", v.返還等対価に係る税額},
        {u"貸倒に係る税額         = ", v.貸倒に係る税額},
        {u"貸倒回収に係る消費税額 = ", v.貸倒回収に係る消費税額},
    };
    QStringList text;
    for (const auto& [label, value] : lines) text << QString::fromUtf16(label) + amount(value);
    return text.join(QStringLiteral("\r\n"));
}
