/*
 * Tests the transfer fee at two levels: fee() on one method row and one supplier row, and
 * sf振込手数料計算, which first finds both rows by number in collections. The helpers build rows with
 * just the cells the fee needs, and a test overwrites single cells to reach a special case. Where
 * no fee is due, or a row cannot be found for a transfer, the expected result is a zero Currency
 * and not an error.
 */
#include <gtest/gtest.h>

#include "client/payables/M振込手数料.h"
#include "runtime/vb/Array.h"

namespace {

using namespace payables_fee;

// A T_支払方法 row: a transfer from bank 0005 branch 012 with tiers from 10000 and 30000 and the
// fees 1xx same branch, 2xx other branch, 3xx other bank, 4xx affiliated bank.
vb::Array methodRow(int kind = 3) {
    vb::Array row({{0, 38}});
    row(kMethodID) = 7;
    // Kind 3 makes the method a transfer with tiers. The flat fee test passes 1 instead.
    row(k支払区分) = int16_t(kind);
    row(k銀行コード) = QStringLiteral("0005");
    row(k支店コード) = QStringLiteral("012");
    row(k以上1) = vb::Currency(10000);
    row(k以上2) = vb::Currency(30000);
    // Each group has three neighbouring columns, one per tier, addressed as first column plus
    // tier. The fee names its own cell: 312 is other bank (310) in the third tier (2), so a wrong
    // result shows which cell was read.
    for (int tier = 0; tier < 3; ++tier) {
        row(k同一支店 + tier) = vb::Currency(110 + tier);
        row(k他店 + tier) = vb::Currency(210 + tier);
        row(k他行 + tier) = vb::Currency(310 + tier);
        row(k系列他行 + tier) = vb::Currency(410 + tier);
    }
    // Two four-digit codes written together, 0009 and 0005. The second is the method's own bank.
    row(k系列銀行コード) = QStringLiteral("00090005");
    // Differs from all the tier fees, so a result of 300 can only come from the flat fee.
    row(k手数料金額) = vb::Currency(300);
    return row;
}

// A T_名簿 row of supplier 3 at the bank and branch, bearing the fee itself (先方負担).
vb::Array supplierRow(const QString& bank = QStringLiteral("0005"),
                      const QString& branch = QStringLiteral("012")) {
    vb::Array row({{0, 62}});
    row(k順番) = 3;
    row(k銀行NO) = bank;
    row(k支店NO) = branch;
    row(k手数料負担) = int16_t(2);
    row(k手数料持ち額) = 0;
    return row;
}

// The supplier is a Variant and not an array, so that a test can also pass an empty one for an
// unknown supplier.
vb::Currency feeOf(const vb::Array& method, const vb::Variant& supplier, int amount) {
    return fee(vb::Variant(method), supplier, vb::Variant(vb::Currency(amount)));
}

TEST(TransferFee, TiersAndGroups) {
    struct Case {
        const char* name;
        QString bank, branch;
        int amount;
        int expected;
    };
    // A tier begins at its threshold: 9999 gives 110, 10000 gives 111 and 30000 gives 112. The own
    // bank is tested before affiliation: 0005 is in the affiliated list, yet branch 001 costs 210
    // and not 410. Bank 0500 equals neither 0009 nor 0005, so it pays the other bank fee of 310.
    const Case cases[] = {
        {"same branch below 以上1", "0005", "012", 9999, 110},
        {"from 以上1", "0005", "012", 10000, 111},
        {"below 以上2", "0005", "012", 29999, 111},
        {"from 以上2", "0005", "012", 30000, 112},
        {"codes compared as numbers", "5", "12", 9999, 110},
        {"other branch", "0005", "001", 9999, 210},
        {"affiliated bank", "0009", "001", 9999, 410},
        {"0500 is not affiliated although the text holds 0500", "0500", "001", 9999, 310},
        {"other bank", "0001", "001", 30000, 312},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(feeOf(methodRow(), vb::Variant(supplierRow(c.bank, c.branch)), c.amount),
                  vb::Currency(c.expected));
    }
}

TEST(TransferFee, WithoutASecondTierEveryAmountFromTheFirstTakesTheSecondFee) {
    vb::Array method = methodRow();
    // Zero means that there is no second tier, not a threshold that any amount passes: 1,000,000
    // still costs 111 and not 112.
    method(k以上2) = vb::Currency(0);
    EXPECT_EQ(feeOf(method, vb::Variant(supplierRow()), 9999), vb::Currency(110));
    EXPECT_EQ(feeOf(method, vb::Variant(supplierRow()), 1000000), vb::Currency(111));
}

TEST(TransferFee, NoFee) {
    vb::Array bears = supplierRow();
    // 1 puts the fee on the company, where supplierRow() sets 2 for the payee.
    bears(k手数料負担) = int16_t(1);
    vb::Array carried = supplierRow();
    // The limit is inclusive: 5000 is free, while 5001 costs the full first tier fee of 110.
    carried(k手数料持ち額) = 5000;
    vb::Array emptyCell = methodRow();
    // A null fee cell has to count as zero and must not raise an error.
    emptyCell(k同一支店) = vb::Variant::null();
    EXPECT_EQ(feeOf(methodRow(), vb::Variant(bears), 50000), vb::Currency()) << "the company bears it";
    EXPECT_EQ(feeOf(methodRow(), vb::Variant(carried), 5000), vb::Currency()) << "up to 持ち額";
    EXPECT_EQ(feeOf(methodRow(), vb::Variant(carried), 5001), vb::Currency(110));
    EXPECT_EQ(feeOf(methodRow(), vb::Variant(), 5000), vb::Currency()) << "a transfer to no known supplier";
    EXPECT_EQ(feeOf(methodRow(), vb::Variant(supplierRow()), 0), vb::Currency());
    EXPECT_EQ(feeOf(methodRow(), vb::Variant(supplierRow()), -5000), vb::Currency());
    EXPECT_EQ(feeOf(emptyCell, vb::Variant(supplierRow()), 5000), vb::Currency()) << "an empty cell";
}

TEST(TransferFee, AMethodThatIsNoTransferCostsItsFlatFee) {
    auto methods = std::make_shared<vb::Collection>();
    methods->add(vb::Variant(methodRow(1)));
    // Left empty on purpose: codes 1, 3 and 99 all cost 300, so the flat fee does not depend on
    // finding the supplier. Code 0 is the exception and costs nothing even with this method.
    auto suppliers = std::make_shared<vb::Collection>();
    for (int code : {1, 3, 99})
        EXPECT_EQ(sf振込手数料計算(methods, suppliers, code, vb::Currency(20), 7), vb::Currency(300));
    EXPECT_EQ(sf振込手数料計算(methods, suppliers, 0, vb::Currency(20), 7), vb::Currency()) << "code 0";
    EXPECT_EQ(sf振込手数料計算(methods, suppliers, 3, vb::Currency(20), vb::Variant()), vb::Currency())
        << "no method chosen";
    EXPECT_EQ(sf振込手数料計算(methods, suppliers, 3, vb::Currency(20), 8), vb::Currency())
        << "unknown method";
}

TEST(TransferFee, TheSupplierIsFoundByItsNumber) {
    auto methods = std::make_shared<vb::Collection>();
    methods->add(vb::Variant(methodRow()));
    auto suppliers = std::make_shared<vb::Collection>();
    // The one row sits in first place but carries number 3. Finding it under 3 shows that the
    // search goes by the row's number and not by its position; bank 0001 then gives the other bank
    // fee of 310.
    suppliers->add(vb::Variant(supplierRow(QStringLiteral("0001"))));
    EXPECT_EQ(sf振込手数料計算(methods, suppliers, 3, vb::Currency(9999), 7), vb::Currency(310));
    EXPECT_EQ(sf振込手数料計算(methods, suppliers, 4, vb::Currency(9999), 7), vb::Currency()) << "not listed";
}

TEST(TransferFee, AffiliatedCodesAreFourDigitCodes) {
    // The list is compared code by code: a separator between codes is allowed, and 5 matches 0005
    // by its value. An empty list or an empty code matches nothing.
    EXPECT_TRUE(isAffiliated(QStringLiteral("00090005"), QStringLiteral("0005")));
    EXPECT_TRUE(isAffiliated(QStringLiteral("0009,0005"), QStringLiteral("5")));
    EXPECT_FALSE(isAffiliated(QStringLiteral("00090005"), QStringLiteral("0500")));
    EXPECT_FALSE(isAffiliated(QString(), QStringLiteral("0005")));
    EXPECT_FALSE(isAffiliated(QStringLiteral("00090005"), QString()));
}

}  // namespace
