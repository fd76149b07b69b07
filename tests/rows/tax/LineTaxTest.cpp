#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "rows/tax/M消費税計算.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

using namespace Qt::StringLiterals;

namespace {

vb::Currency money(const char* text) {
    vb::Currency c;
    EXPECT_TRUE(vb::Currency::parse(QString::fromLatin1(text), c)) << text;
    return c;
}

QString taxText(const std::optional<vb::Currency>& tax) { return tax ? tax->toString() : u"refused"_s; }

}  // namespace

TEST(LineTax, ByCodes) {
    struct Case {
        const char* amount;
        double rate;
        int16_t mode;
        int16_t rounding;
        const char16_t* category;
        const char16_t* tax;
    };
    const Case cases[] = {
        // 税込自動 1000 at 8 %: 74.0741 before rounding.
        {"1000", 8, 3, 1, u"課税仕入", u"74"},
        {"1000", 8, 3, 2, u"課税仕入", u"74"},
        {"1000", 8, 3, 3, u"課税仕入", u"75"},
        // 税別自動: exact 80, then 80.48.
        {"1000", 8, 2, 1, u"課税仕入", u"80"},
        {"1000", 8, 2, 3, u"課税仕入", u"80"},
        {"1006", 8, 2, 1, u"課税仕入", u"80"},
        {"1006", 8, 2, 2, u"課税仕入", u"80"},
        {"1006", 8, 2, 3, u"課税仕入", u"81"},
        // 740.7407 before rounding.
        {"10000", 8, 3, 1, u"課税仕入", u"740"},
        {"10000", 8, 3, 2, u"課税仕入", u"741"},
        {"10000", 8, 3, 3, u"課税仕入", u"741"},
        {"1100", 10, 3, 1, u"課税仕入", u"100"},
        // A tax equal to the amount is a tax like any other.
        {"1", 8, 3, 3, u"課税仕入", u"1"},
        // Halves go up.
        {"5", 10, 2, 2, u"課税仕入", u"1"},
        {"15", 10, 2, 2, u"課税仕入", u"2"},
        {"25", 10, 2, 2, u"課税仕入", u"3"},
        // Negative amounts: the magnitude is rounded, the sign kept.
        {"-1000", 8, 3, 3, u"課税仕入", u"-75"},
        {"-1000", 8, 3, 1, u"課税仕入", u"-74"},
        {"-74", 10, 2, 3, u"課税仕入", u"-8"},
        {"-74", 10, 2, 2, u"課税仕入", u"-7"},
        // Decimal amounts still give whole taxes.
        {"12.50", 10, 2, 1, u"課税仕入", u"1"},
        // No tax: 税別入力, no treatment, 対象外, amount 0, rate 0.
        {"1000", 8, 1, 1, u"課税仕入", u"0"},
        {"1000", 8, 0, 1, u"課税仕入", u"0"},
        {"1000", 8, 3, 1, u"対象外", u"0"},
        {"0", 8, 3, 1, u"課税仕入", u"0"},
        {"1000", 0, 3, 3, u"課税仕入", u"0"},
        // Unknown codes on a taxed side are refused; on an untaxed side they do not matter.
        {"1000", 8, 3, 0, u"課税仕入", u"refused"},
        {"1000", 8, 3, 4, u"課税仕入", u"refused"},
        {"1000", 8, 5, 1, u"課税仕入", u"refused"},
        {"1000", 8, 1, 9, u"課税仕入", u"0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            taxText(df消費税額(money(c.amount), c.rate, c.mode, c.rounding, QString::fromUtf16(c.category))),
            QString::fromUtf16(c.tax))
            << c.amount << " rate " << c.rate << " mode " << c.mode << " rounding " << c.rounding;
}

namespace {

vb::Variant row(std::initializer_list<vb::Variant> values) { return vb::Array::of(values); }

// T_税区分 rows in コード order: ID, コード, 税区分名, 税率, 課税区分, 属性, 削除, 貸借, グループ.
vb::CollectionPtr categories() {
    auto c = std::make_shared<vb::Collection>();
    c->add(row({1, 1, u"課税仕入", 10, 1, 1, 0, u"借", 1}));
    c->add(row({2, 2, u"軽減課税仕入", 8, 1, 1, 0, u"借", 2}));
    c->add(row({3, 3, u"旧税課税仕入", 8, 1, 1, 0, u"借", 1}));
    c->add(row({4, 4, u"過去課税仕入", 3, 1, 1, 0, u"借", 1}));
    c->add(row({5, 5, u"過去旧税仕入", 3, 1, 1, 0, u"借", 1}));
    // The same name twice: the lower コード (listed first) decides the group.
    c->add(row({6, 6, u"同名", 8, 1, 1, 0, u"借", 2}));
    c->add(row({7, 7, u"同名", 8, 1, 1, 0, u"借", 1}));
    // Sales the computation counts as exempt or non-taxable (課税区分 0, 属性 1-3), and a taxable one.
    c->add(row({8, 16, u"輸出売上", 0, 0, 3, 0, u"貸", 1}));
    c->add(row({9, 17, u"非課税売上", 0, 0, 2, 0, u"貸", 1}));
    c->add(row({10, 18, u"有価証券譲渡", 5, 0, 1, 0, u"貸", 1}));
    c->add(row({11, 8, u"課税売上", 10, 2, 2, 0, u"貸", 1}));
    return c;
}

// T_税率 rows, newest first: ID, 日付, 新税率, 旧税率, グループ.
vb::CollectionPtr rates() {
    auto c = std::make_shared<vb::Collection>();
    const auto day = [](const char16_t* text) { return vb::CDate(QString::fromUtf16(text)); };
    c->add(row({4, day(u"2019/10/01"), 10, 8, 1}));
    c->add(row({8, day(u"2019/10/01"), 8, 8, 2}));
    c->add(row({3, day(u"2014/04/01"), 8, 5, 1}));
    c->add(row({7, day(u"2014/04/01"), 8, 5, 2}));
    c->add(row({2, day(u"1997/04/01"), 5, 3, 1}));
    return c;
}

}  // namespace

TEST(RateInForce, ByGroupDateAndName) {
    struct Case {
        vb::Variant rate;
        const char16_t* category;
        vb::Variant date;
        const char16_t* expected;
    };
    const auto day = [](const char16_t* text) { return vb::CDate(QString::fromUtf16(text)); };
    const Case cases[] = {
        {8, u"課税仕入", day(u"2019/09/30"), u"8"},
        {8, u"課税仕入", day(u"2019/10/01"), u"10"},
        {8, u"軽減課税仕入", day(u"2019/10/01"), u"8"},
        {8, u"旧税課税仕入", day(u"2019/10/01"), u"8"},
        {8, u"旧税課税仕入", day(u"2014/04/01"), u"5"},
        {3, u"過去課税仕入", day(u"2019/10/01"), u"3"},
        {3, u"過去旧税仕入", day(u"2019/10/01"), u"8"},  // "旧税" is tested first
        {7, u"課税仕入", day(u"1990/01/01"), u"7"},      // before the oldest row: the given rate
        {8, u"同名", day(u"2019/10/01"), u"8"},          // group 2, from the lower コード
        {8, u"未登録", day(u"2019/10/01"), u"10"},       // unknown name: group 1
        // Without a date: the newest row of the category's group.
        {8, u"課税仕入", vb::Variant(), u"10"},
        {8, u"軽減課税仕入", vb::Variant::null(), u"8"},
        {8, u"課税仕入", vb::Variant(u""_s), u"10"},
        // Exempt and non-taxable categories carry no tax whatever rate a line holds.
        {5, u"有価証券譲渡", day(u"2019/10/01"), u"0"},
        {5, u"有価証券譲渡", vb::Variant(), u"0"},
        {10, u"非課税売上", day(u"2019/10/01"), u"0"},
        {10, u"輸出売上", day(u"2019/10/01"), u"0"},
        {8, u"課税売上", day(u"2019/10/01"), u"10"},
        // No rate: "0".
        {0, u"課税仕入", day(u"2019/10/01"), u"0"},
        {vb::Variant::null(), u"課税仕入", day(u"2019/10/01"), u"0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(df税率InForce(c.rate, QString::fromUtf16(c.category), c.date, categories(), rates()),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.category).toStdString() << " " << vb::CStr(c.date).toStdString();
}

namespace {

// What a rate computation gives: the number, bit for bit, or the number of the error it raises.
struct RateOutcome {
    bool raised = false;
    int32_t error = 0;
    uint64_t bits = 0;
    bool operator==(const RateOutcome&) const = default;
};

template <class Compute>
RateOutcome outcomeOf(Compute&& compute) {
    try {
        const double value = compute();
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return {false, 0, bits};
    } catch (const vb::Error& e) {
        return {true, e.number(), 0};
    }
}

}  // namespace

TEST(RateInForce, AsANumberIsWhatItsTextReads) {
    // Rate rows of every value a T_税率 rate can hold or a file can hand over in its place: whole
    // numbers of each size and sign, Null, fractions, and texts.
    const std::vector<vb::Variant> tableRates = {0,
                                                 3,
                                                 8,
                                                 10,
                                                 -5,
                                                 int16_t(8),
                                                 uint8_t(7),
                                                 2147483647,
                                                 -2147483647 - 1,
                                                 6.3,
                                                 0.1,
                                                 1e15,
                                                 1e16,
                                                 -0.0,
                                                 123456789012345.0,
                                                 float(6.3f),
                                                 vb::Currency::fromDouble(6.25),
                                                 u"8"_s,
                                                 u"6.24"_s,
                                                 u""_s,
                                                 u"x"_s,
                                                 true,
                                                 vb::Variant::null(),
                                                 vb::Variant::date(45000.0)};
    // The line's own rate: a Single field, or whatever a caller hands over.
    const std::vector<vb::Variant> ownRates = {8.0f, 6.3f, 0.1f,   1e7f,          12345678.0f,         -0.0f,
                                               10,   6.3,  u"8"_s, vb::Variant(), vb::Variant::null(), 0};
    const std::vector<const char16_t*> names = {u"課税仕入", u"旧税課税仕入", u"過去課税仕入", u"未登録"};
    const std::vector<vb::Variant> dates = {vb::CDate(u"2019/10/01"_s), vb::CDate(u"1990/01/01"_s),
                                            vb::Variant()};
    int compared = 0;
    for (const vb::Variant& tableRate : tableRates) {
        auto rates = std::make_shared<vb::Collection>();
        rates->add(row({1, vb::CDate(u"2014/04/01"_s), tableRate, tableRate, 1}));
        for (const vb::Variant& own : ownRates)
            for (const char16_t* name : names)
                for (const vb::Variant& date : dates) {
                    const QString category = QString::fromUtf16(name);
                    const RateOutcome text = outcomeOf(
                        [&] { return vb::Val(df税率InForce(own, category, date, categories(), rates)); });
                    const RateOutcome number = outcomeOf(
                        [&] { return df税率InForceValue(own, category, date, categories(), rates); });
                    EXPECT_EQ(number, text)
                        << vb::TypeName(tableRate).toStdString() << " " << vb::TypeName(own).toStdString()
                        << " " << category.toStdString() << " " << compared;
                    ++compared;
                }
    }
    // Without rate rows the given rate is taken.
    for (const vb::Variant& own : ownRates)
        EXPECT_EQ(
            outcomeOf([&] { return df税率InForceValue(own, u"課税仕入"_s, {}, categories(), nullptr); }),
            outcomeOf([&] { return vb::Val(df税率InForce(own, u"課税仕入"_s, {}, categories(), nullptr)); }));
}

TEST(RateInForce, KeptLookupsGiveWhatEachAskGives) {
    // A series of asks as a save pass makes them: categories again and again, the date changing,
    // asks that fail (a date that is no date, a rate row whose date is none) failing every time.
    const auto day = [](const char16_t* text) { return vb::CDate(QString::fromUtf16(text)); };
    auto badRows = rates();
    badRows->add(row({9, u"x"_s, 10, 8, 1}), vb::Variant::missing(), 1);  // newest: read first
    struct Ask {
        vb::Variant rate;
        const char16_t* category;
        vb::Variant date;
    };
    const std::vector<Ask> asks = {
        {8.0f, u"課税仕入", day(u"2019/10/01")},
        {8.0f, u"課税仕入", day(u"2019/10/01")},
        {6.3f, u"旧税課税仕入", day(u"2019/10/01")},
        {3, u"過去課税仕入", day(u"2019/10/01")},
        {8.0f, u"課税仕入", day(u"2019/09/30")},
        {8.0f, u"旧税課税仕入", day(u"2019/09/30")},
        {0, u"課税仕入", day(u"2019/09/30")},
        {vb::Variant::null(), u"未登録", day(u"2019/09/30")},
        {8.0f, u"未登録", day(u"2019/09/30")},
        {8.0f, u"課税仕入", vb::Variant()},
        {8.0f, u"課税仕入", vb::Variant::null()},
        {8.0f, u"課税仕入", u""_s},
        {8.0f, u"課税仕入", u"x"_s},
        {8.0f, u"課税仕入", u"x"_s},
        {8.0f, u"課税仕入", day(u"1990/01/01")},
        {8.0f, u"課税仕入", day(u"2019/10/01")},
        {u"x"_s, u"課税仕入", day(u"2019/10/01")},
        {8.0f, u"同名", day(u"2019/10/01")},
        {5.0f, u"有価証券譲渡", day(u"2019/10/01")},
    };
    for (const vb::CollectionPtr& table : {rates(), badRows, vb::CollectionPtr()}) {
        RatesInForce kept(categories(), table);
        for (size_t i = 0; i < asks.size(); ++i) {
            const Ask& a = asks[i];
            const QString category = QString::fromUtf16(a.category);
            EXPECT_EQ(outcomeOf([&] { return kept.value(a.rate, category, a.date); }), outcomeOf([&] {
                          return df税率InForceValue(a.rate, category, a.date, categories(), table);
                      }))
                << "ask " << i;
        }
    }
}

// The slip save's rates: a securities sale carries no tax, so 400,000 on 有価証券譲渡 has none.
TEST(RateInForce, SecuritiesSaleCarriesNoTax) {
    RatesInForce kept(categories(), rates());
    const double rate = kept.value(5.0f, u"有価証券譲渡"_s, vb::CDate(u"2019/10/01"_s));
    EXPECT_EQ(rate, 0.0);
    EXPECT_EQ(taxText(df消費税額(money("400000"), rate, 3, 1, u"有価証券譲渡"_s)), u"0"_s);
}

TEST(RateInForce, NoRateAndGroupsByTheVariantComparison) {
    const vb::Variant day = vb::CDate(u"2019/10/01"_s);
    // A given rate equal to 0 in whatever kind it is held, a text read as its number (a NaN compares
    // neither below nor above 0, so equal), stands for no rate.
    struct NoRate {
        vb::Variant rate;
        const char16_t* expected;
    };
    const NoRate noRates[] = {
        {0, u"0"},
        {int16_t(0), u"0"},
        {uint8_t(0), u"0"},
        {0.0f, u"0"},
        {-0.0f, u"0"},
        {-0.0, u"0"},
        {std::numeric_limits<double>::quiet_NaN(), u"0"},
        {vb::Currency(0), u"0"},
        {false, u"0"},
        {vb::Variant(), u"0"},
        {vb::Variant::null(), u"0"},
        {u"0"_s, u"0"},
        {u"8"_s, u"10"},
        {0.5f, u"10"},
        {1e-30, u"10"},
        {-1, u"10"},
    };
    for (const NoRate& c : noRates)
        EXPECT_EQ(df税率InForce(c.rate, u"課税仕入"_s, day, categories(), rates()),
                  QString::fromUtf16(c.expected))
            << vb::TypeName(c.rate).toStdString();
    // A category's group held in another kind than the rate rows' matches them when the numbers are
    // equal; a group held as text matches none of them, and the given rate is taken.
    struct Group {
        vb::Variant group;
        const char16_t* expected;
    };
    const Group groups[] = {
        {2, u"8"}, {int16_t(2), u"8"}, {uint8_t(2), u"8"}, {2.0, u"8"}, {2.5, u"7"}, {u"2"_s, u"7"},
    };
    for (const Group& c : groups) {
        auto held = std::make_shared<vb::Collection>();
        held->add(row({1, 1, u"課税仕入", 10, 1, 1, 0, u"借", c.group}));
        EXPECT_EQ(df税率InForce(7, u"課税仕入"_s, day, held, rates()), QString::fromUtf16(c.expected))
            << vb::TypeName(c.group).toStdString();
        RatesInForce kept(held, rates());
        EXPECT_EQ(kept.value(7, u"課税仕入"_s, day), vb::Val(QString::fromUtf16(c.expected)));
    }
}
