// The line tax of the ledger account's side, by the codes of its 税処理 and 端数計算.
#include "LedgerEntryFixture.h"

namespace {

// One tax calculation: the debit side's input and the tax expected for it. The rate is a Variant
// so that a row can also pass Null, which must give 0.
struct TaxCase {
    const char* name;
    double amount;
    int16_t treatment, rounding;
    const char16_t* category;
    vb::Variant rate;
    double expected;
};

class LedgerEntryTax : public LedgerEntryScreen {};

TEST_F(LedgerEntryTax, TaxOfTheLedgerSide) {
    const vb::Variant none = vb::Variant::null();
    // Treatment 3 takes the tax out of the amount: 1000 × 8 / 108 = 74.07, so 74, 74 and 75 by
    // rounding code. Treatment 2 adds it: 1234 × 8 / 100 = 98.72, so 98, 99 and 99. A half goes up
    // (12.5 gives 13), and negative amounts round by magnitude, so -74.07 becomes -75 under code
    // 3.
    const TaxCase cases[] = {
        {"税込 10800 at 8 %, 切捨", 10800, 3, 1, u"課税仕入", 8, 800},
        {"税込 10800 at 8 %, 四捨五入", 10800, 3, 2, u"課税仕入", 8, 800},
        {"税込 10800 at 8 %, 切上", 10800, 3, 3, u"課税仕入", 8, 800},
        {"税込 1000, 切捨", 1000, 3, 1, u"課税仕入", 8, 74},
        {"税込 1000, 四捨五入", 1000, 3, 2, u"課税仕入", 8, 74},
        {"税込 1000, 切上", 1000, 3, 3, u"課税仕入", 8, 75},
        {"税別 1234, 切捨", 1234, 2, 1, u"課税仕入", 8, 98},
        {"税別 1234, 四捨五入", 1234, 2, 2, u"課税仕入", 8, 99},
        {"税別 1234, 切上", 1234, 2, 3, u"課税仕入", 8, 99},
        {"税別 125 at 10 %, 四捨五入 of a half", 125, 2, 2, u"課税仕入", 10, 13},
        {"税別 1000 at 8 %, 切上 of a whole tax", 1000, 2, 3, u"課税仕入", 8, 80},
        {"amount 0", 0, 3, 1, u"課税仕入", 8, 0},
        {"対象外", 1000, 3, 1, u"対象外", 8, 0},
        {"no rate", 1000, 3, 1, u"課税仕入", none, 0},
        {"rate 0", 1000, 3, 1, u"課税仕入", 0, 0},
        {"税処理 1", 1000, 1, 1, u"課税仕入", 8, 0},
        {"税込 -1000, 切捨", -1000, 3, 1, u"課税仕入", 8, -74},
        {"税込 -1000, 四捨五入", -1000, 3, 2, u"課税仕入", 8, -74},
        {"税込 -1000, 切上", -1000, 3, 3, u"課税仕入", 8, -75},
    };
    for (const TaxCase& c : cases) {
        SCOPED_TRACE(c.name);
        CB帳面入力 b;
        b.税処理 = c.treatment;
        b.端数計算 = c.rounding;
        b.借方税区分名 = QString::fromUtf16(c.category);
        b.借方税率 = c.rate;
        // The credit side keeps a rate of 10, so its 0 below can come only from the category, and
        // a mix-up of the sides would show.
        b.貸方税区分名 = u"対象外"_qs;
        b.貸方税率 = 10;
        EXPECT_EQ(b.消費税計算(vb::CCur(c.amount), u"借"_qs).toDouble(), c.expected);
        EXPECT_EQ(b.消費税計算(vb::CCur(c.amount), u"貸"_qs).toDouble(), 0) << "the credit side is 対象外";
    }
    EXPECT_TRUE(prompts().empty());
}

// The credit side's category and rate for any side word but "借"; a rounding code none of the
// three shows the failure and gives 0.
TEST_F(LedgerEntryTax, CreditSideAndUnknownRounding) {
    CB帳面入力 b;
    b.税処理 = 2;
    b.端数計算 = 1;
    // With the debit side out of scope, the 100 below (1000 × 10 / 100) can come only from the
    // credit fields.
    b.借方税区分名 = u"対象外"_qs;
    b.貸方税区分名 = u"課税売上"_qs;
    b.貸方税率 = 10;
    EXPECT_EQ(b.消費税計算(vb::CCur(1000.0), u"貸"_qs).toDouble(), 100);
    EXPECT_EQ(b.消費税計算(vb::CCur(1000.0), u"x"_qs).toDouble(), 100);
    b.端数計算 = 0;
    EXPECT_EQ(b.消費税計算(vb::CCur(1000.0), u"貸"_qs).toDouble(), 0);
    // Exactly one prompt also shows that the two calls with a valid rounding code raised none.
    ASSERT_EQ(prompts().size(), 1u);
    EXPECT_TRUE(prompts().front().startsWith(u"消費税計算"_qs));
}

}  // namespace
