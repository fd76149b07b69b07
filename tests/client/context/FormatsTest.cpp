/*
 * Tests the amount formats, the character checks, the tax rate by date and the collection helpers,
 * mostly as tables of input and expected result. The amount formats follow the global gドル表示. The
 * tax rates rest on a list that sfSetCol税区分 reads from the current company file, so the company is
 * made current first and the list is read again after rows are added.
 */
#include <gtest/gtest.h>

#include "ContextFixture.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_書式.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Format.h"

namespace {

TEST(AmountFormats, WholeAmountsOrTwoDecimals) {
    gドル表示 = false;
    EXPECT_EQ(vb::Format(vb::Variant(0), df金額Format()), u"0"_qs);
    // The sharp format shows nothing for zero, where the plain one shows 0.
    EXPECT_EQ(vb::Format(vb::Variant(0), df金額FormatSharp()), QString());
    EXPECT_EQ(vb::Format(vb::Variant(1234567), df金額Format()), u"1,234,567"_qs);
    EXPECT_EQ(vb::Format(vb::Variant(42), df数値Format()), u"42"_qs);
    gドル表示 = true;
    EXPECT_EQ(vb::Format(vb::Variant(1234.5), df金額Format()), u"1,234.50"_qs);
    EXPECT_EQ(vb::Format(vb::Variant(0), df金額Format()), u"0.00"_qs);
    // Set back here because the flag is global. The checks above are EXPECTs, which go on after a
    // failure, so this line is still reached.
    gドル表示 = false;
}

TEST(RefusedCharacters, BlanksQuotesAndCommas) {
    struct Case {
        QString text;
        bool refusedHalf;  // dfIsValidChars without full-width checking
        bool storable;     // df入力文字検証
    };
    // The two checks answer in opposite senses: the first is true for a refused text, the second
    // for one that can be stored. Blanks of either width and half-width quotes and commas fail
    // both; the full-width comma and the right-hand quotes fail just the second. An empty text is
    // not refused, yet cannot be stored.
    const Case cases[] = {
        {u"普通預金"_qs, false, true},   {u""_qs, false, false},     {u"普通 預金"_qs, true, false},
        {u"普通　預金"_qs, true, false}, {u"A\"B"_qs, true, false},  {u"O'Neil"_qs, true, false},
        {u"1,2"_qs, true, false},        {u"1，2"_qs, false, false}, {u"右’"_qs, false, false},
        {u"右”"_qs, false, false},       {u"左“"_qs, false, true},   {u"左‘"_qs, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dfIsValidChars(c.text, false), c.refusedHalf) << c.text.toStdString();
        EXPECT_EQ(df入力文字検証(c.text), c.storable) << c.text.toStdString();
    }
    EXPECT_FALSE(dfIsValidChars(vb::Variant::null(), true));
}

class TaxRates : public ::testing::Test {
protected:
    void SetUp() override {
        company_.makeCurrent();
        ASSERT_EQ(sfSetCol税区分(), QString());
    }
    QString rateOn(const char16_t* date, const vb::Variant& own = vb::Variant(10.0f),
                   const QString& name = u"課税売上対応仕入"_qs) {
        return df税率の取得(own, name, vb::CDate(QString::fromUtf16(date)));
    }
    CompanyFile company_;
};

TEST_F(TaxRates, TheDayBeforeOnAndAfterEachChange) {
    struct Case {
        const char16_t* date;
        const char16_t* rate;
    };
    // A rate holds from its change day on: 2014/03/31 still gives 5 and 2014/04/01 gives 8.
    const Case cases[] = {
        {u"1989/03/31", u"10"}, {u"1989/04/01", u"3"},  {u"1989/04/02", u"3"},  // before the oldest: own rate
        {u"1997/03/31", u"3"},  {u"1997/04/01", u"5"},  {u"1997/04/02", u"5"},
        {u"2014/03/31", u"5"},  {u"2014/04/01", u"8"},  {u"2014/04/02", u"8"},
        {u"2019/09/30", u"8"},  {u"2019/10/01", u"10"}, {u"2019/10/02", u"10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rateOn(c.date), QString::fromUtf16(c.rate)) << QString::fromUtf16(c.date).toStdString();
}

TEST_F(TaxRates, ReducedRateGroupOldAndPastCategories) {
    company_.execute(
        u"INSERT INTO T_税区分 (ID, コード, 税区分名, 税率, 課税区分, 属性, 削除, 貸借, グループ) VALUES "
        u"(90, 90, '軽減課税売上', 8, 1, 1, 0, '貸', 2)"_qs);
    company_.execute(
        u"INSERT INTO T_税区分 (ID, コード, 税区分名, 税率, 課税区分, 属性, 削除, 貸借, グループ) VALUES "
        u"(91, 91, '旧税率課税売上', 8, 1, 1, 0, '貸', 1)"_qs);
    company_.execute(
        u"INSERT INTO T_税区分 (ID, コード, 税区分名, 税率, 課税区分, 属性, 削除, 貸借, グループ) VALUES "
        u"(92, 92, '過去税率課税売上', 3, 1, 1, 0, '貸', 1)"_qs);
    // Read again, because the three rows above were added after SetUp built the list.
    ASSERT_EQ(sfSetCol税区分(), QString());
    EXPECT_EQ(rateOn(u"2019/09/30", vb::Variant(8.0f), u"軽減課税売上"_qs), u"8"_qs);
    EXPECT_EQ(rateOn(u"2019/10/01", vb::Variant(8.0f), u"軽減課税売上"_qs), u"8"_qs);
    EXPECT_EQ(rateOn(u"2019/10/01", vb::Variant(8.0f), u"旧税率課税売上"_qs), u"8"_qs);
    EXPECT_EQ(rateOn(u"2014/04/01", vb::Variant(8.0f), u"旧税率課税売上"_qs), u"5"_qs);
    EXPECT_EQ(rateOn(u"2019/10/01", vb::Variant(3.0f), u"過去税率課税売上"_qs), u"3"_qs);
    // A rate of zero, or none at all, gives 0 although the rate for that day is 10.
    EXPECT_EQ(rateOn(u"2019/10/01", vb::Variant(0)), u"0"_qs);
    EXPECT_EQ(rateOn(u"2019/10/01", vb::Variant::null()), u"0"_qs);
}

TEST(CollectionHelpers, KeyTestAndReplacement) {
    auto c = std::make_shared<vb::Collection>();
    c->add(u"一"_qs, u"a"_qs);
    c->add(u"二"_qs, u"b"_qs);
    c->add(u"三"_qs, u"c"_qs);
    EXPECT_TRUE(dfIsKeyInCollection(c, u"b"_qs));
    EXPECT_FALSE(dfIsKeyInCollection(c, u"z"_qs));
    sfReplaceCollectionItem(c, u"a"_qs, u"壱"_qs);
    EXPECT_EQ(vb::CStr(c->item(3)), u"壱"_qs);  // moved to the end
    EXPECT_EQ(vb::CStr(c->item(u"a"_qs)), u"壱"_qs);
    // After the first replacement the order is b, c, a. The 1 puts the new item before position 1,
    // so b stays first instead of moving to the end.
    sfReplaceCollectionItem(c, u"b"_qs, u"弐"_qs, vb::Variant(1));
    EXPECT_EQ(vb::CStr(c->item(1)), u"弐"_qs);
    EXPECT_THROW(sfReplaceCollectionItem(c, u"z"_qs, u"x"_qs), vb::Error);
}

}  // namespace
