#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/vb/Collection.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Variant.h"

// The consumption tax of one side of a journal line, computed from the codes of 税処理 and 端数計算
// (their names are for display only and are spelled differently in the settings and in the lines).

// 税処理: how the amount of a side relates to its tax.
enum class 税処理 : int16_t {
    なし = 0,      // no tax treatment
    税別入力 = 1,  // the tax is typed by the operator, never computed
    税別自動 = 2,  // the tax comes on top: amount × rate / 100
    税込自動 = 3,  // the amount includes the tax: amount − amount × 100 / (100 + rate)
};

// 端数計算: how the fraction of a computed tax is dropped.
enum class 端数計算 : int16_t {
    切捨 = 1,
    四捨五入 = 2,  // halves go up
    切上 = 3,
};

// The tax of one side in whole currency units. Amount 0, the category "対象外", 税処理 0 and 税別入力
// give 0. For 税別自動 and 税込自動 the raw tax is computed on the amount's magnitude in four-decimal
// steps (rate as a single-precision fraction, as the line control shows it) and rounded by the code;
// a negative amount gets the negative of its magnitude's tax. nullopt when the side is to be taxed
// but its 税処理 or 端数計算 code is none of the known ones.
std::optional<vb::Currency> df消費税額(vb::Currency amount, double rate, int16_t 税処理コード,
                                       int16_t 端数計算コード, const QString& 税区分名);

// Whether a given rate stands for no rate: Null, Empty or equal to 0 (as rate = 0 compares it).
bool dfNoRate(const vb::Variant& rate);

// Whether the category is one the tax computation counts as exempt or non-taxable sales (課税区分 0
// with 属性 1, 2 or 3: 有価証券譲渡, 非課税売上, 輸出売上 …): its first entry of `categories` by name
// (element 4 課税区分, element 5 属性). Its own rate (有価証券譲渡's 5) is a share for the taxable sales
// ratio, never a tax rate.
bool df非課税区分(const QString& 税区分名, const vb::CollectionPtr& categories);

// The rate (as text) in force for a tax category at a date. "0" when the given rate is Null, Empty
// or 0, or the category is exempt or non-taxable (df非課税区分): such a line carries no tax. The category's
// rate group is that of the first entry of `categories` (rows of T_税区分 in コード order: element 2
// 税区分名, element 8 グループ) with that name, 1 when none has it. The row taken is the first entry of
// `rates` (rows of T_税率, newest 日付 first: element 1 日付, 2 新税率, 3 旧税率, 4 グループ) of that group
// whose 日付 is on or before the date; with an empty or Null date the group's newest row. Its 新税率, its
// 旧税率 for a name containing "旧税", the given rate for a name containing "過去"; the given rate when no
// row applies. A date that is no date raises vb::Error 13.
QString df税率InForce(const vb::Variant& rate, const QString& 税区分名, const vb::Variant& date,
                      const vb::CollectionPtr& categories, const vb::CollectionPtr& rates);
// The number Val reads from the text df税率InForce gives, without making the text where the value
// is written in plain digits (vb::Val of the value); the same errors.
double df税率InForceValue(const vb::Variant& rate, const QString& 税区分名, const vb::Variant& date,
                          const vb::CollectionPtr& categories, const vb::CollectionPtr& rates);

// df税率InForceValue over a series of sides taxed at one date, the rate row of each category looked
// up once: a slip's save taxes every side at the slip's date, and its lines name few categories.
// The same values and errors as df税率InForceValue with the collections given here, which must not
// change while it is used; a date other than the one asked for before starts the lookups again.
class RatesInForce {
public:
    RatesInForce(vb::CollectionPtr categories, vb::CollectionPtr rates);
    double value(const vb::Variant& rate, const QString& 税区分名, const vb::Variant& date);

private:
    struct Found {
        QString name;
        std::optional<vb::Variant> inForce;  // the table's rate; none for the given rate
    };
    vb::CollectionPtr categories_, rates_;
    vb::Variant date_;
    std::vector<Found> found_;  // of date_
};

// The amount an amount box shows, as its value: sign and decimals kept, grouping commas dropped
// ("-1,080" is -1080, "12.50" is 12.5); 0 for an empty text, the leading number of any other text.
vb::Currency dfAmountOf(const QString& text);

// The tax text a line shows for an amount typed on one side: nullopt under 税別入力, whose tax stays
// as the operator typed it; otherwise "" for an empty or zero amount, the category "対象外", an empty
// rate, a 税処理 other than 税別自動 and 税込自動 or an unknown 端数計算; else the tax of
// df消費税額 as plain digits (with its sign). Error 13 for a rate text that is no number.
std::optional<QString> df行の税額(const QString& amountText, const QString& rateText, int16_t 税処理コード,
                                  int16_t 端数計算コード, const QString& 税区分名);
