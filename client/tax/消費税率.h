#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

// The rate a line is taxed at, as the table of rates knows it. 8 % is the standard rate before
// 2019-10-01 and the reduced rate from then on; 0 stands for lines without tax.
struct 税率区分 {
    int rate = 0;
    bool reduced = false;
    auto operator<=>(const 税率区分&) const = default;
    // "10%", "8%(軽減)" ...
    QString name() const;
};

// The national part of a rate in hundredths of a percent (624 = 6.24 %) and the local share of it
// as a fraction (22/78); 0/1 where the rate carries no local tax.
struct 税率内訳 {
    int64_t nationalHundredths = 0;
    int64_t localNumerator = 0, localDenominator = 1;
};

// The rate class of a line's stored rate on its date; std::nullopt for a rate outside the table.
std::optional<税率区分> rateOf(double storedRate, const QDate& date);
// The national part and local share of a rate class of the table.
税率内訳 partsOf(const 税率区分& rate);

// Int (toward minus infinity) of the national tax contained in a tax-included amount in yen:
// Int(amount × national part / (100 + rate)), computed exactly (10500 at 5 % → 400).
int64_t nationalTaxIncluded(int64_t amount, const 税率区分& rate);
// Int of the amount excluding tax contained in a tax-included amount: Int(amount × 100 / (100 + rate)).
int64_t netOfIncluded(int64_t amount, const 税率区分& rate);
// Int (toward minus infinity) of a / b for b > 0.
int64_t floorDiv(int64_t a, int64_t b);
