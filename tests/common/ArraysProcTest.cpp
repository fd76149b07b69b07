/*
 * Checks the helpers that measure and search arrays and those that look things up in a Collection.
 * The array tests run tables of cases through a loop, with the label naming the case that failed.
 * Procedures that return text give an empty string or a message and hand their findings back
 * through reference arguments, while the df ones answer with a plain bool, so failures there show
 * up as false. The Collection tests share a fixture whose rows are built afresh for each test.
 */
#include <gtest/gtest.h>

#include "common/M安全なプロシージャ.h"
#include "runtime/vb/Collection.h"

using namespace Qt::StringLiterals;
using vb::Array;
using vb::Variant;

namespace {

// Shared because the range procedure passes this same message on at the head of its own error
// text.
const QString kThreeDimsLB = u"sfArrayLB: 3次元以上です"_s;

TEST(ArrayProcedures, DimensionsAndBoundsOfTheLastDimension) {
    struct Case {
        const char* label;
        Variant value;
        int16_t dims;
        QString lbResult;
        Variant lb;  // Empty: left untouched
        QString ubResult;
        Variant ub;
    };
    // The last dimension decides: 0 To 3, 2 To 9 gives 2 and 9. A zero-length array still has one
    // dimension, running from 0 to -1. With three dimensions the count succeeds but both bounds
    // are refused and set to 0, whereas a value that is no array leaves them untouched.
    const Case cases[] = {
        {"1 To 5", Array({{1, 5}}), 1, u""_s, 1, u""_s, 5},
        {"0 To 3, 2 To 9", Array({{0, 3}, {2, 9}}), 2, u""_s, 2, u""_s, 9},
        {"zero-length", Array::of({}), 1, u""_s, 0, u""_s, -1},
        {"text", u"abc", 0, u"No Array"_s, Variant(), u"No Array"_s, Variant()},
        {"number", 12, 0, u"No Array"_s, Variant(), u"No Array"_s, Variant()},
        {"undimensioned", Array(), 0, u"No Array"_s, Variant(), u"No Array"_s, Variant()},
        {"three dimensions", Array({{0, 1}, {0, 1}, {1, 2}}), 3, kThreeDimsLB, int16_t{0},
         u"sfArrayUB: 3次元以上です"_s, int16_t{0}},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that an expected 0 proves the call wrote it.
        int16_t dims = -1;
        EXPECT_EQ(NumberOfDims(c.value, dims), u""_s) << c.label;
        EXPECT_EQ(dims, c.dims) << c.label;
        Variant lb;
        Variant ub;
        EXPECT_EQ(sfArrayLB(c.value, lb), c.lbResult) << c.label;
        EXPECT_EQ(sfArrayUB(c.value, ub), c.ubResult) << c.label;
        EXPECT_TRUE(lb.identical(c.lb)) << c.label;
        EXPECT_TRUE(ub.identical(c.ub)) << c.label;
    }
}

TEST(ArrayProcedures, RangeOfTheLastDimension) {
    Variant lb;
    Variant ub;
    EXPECT_EQ(sf配列の添字の範囲(Array({{0, 3}, {2, 9}}), lb, ub), u""_s);
    EXPECT_TRUE(lb.identical(2));
    EXPECT_TRUE(ub.identical(9));
    EXPECT_EQ(sf配列の添字の範囲(12, lb, ub), u"No Array"_s);
    // A failure in the inner call keeps its message and gains a trail: the procedure's name, -1
    // and the step that failed, parted by tabs.
    EXPECT_EQ(sf配列の添字の範囲(Array({{0, 1}, {0, 1}, {0, 1}}), lb, ub),
              kThreeDimsLB + u" | sf配列の添字の範囲\t-1\tsfArrayLBのエラー\n"_s);
}

TEST(ArrayProcedures, SearchInDims) {
    Array words({{0, 2}});
    words(1) = u"a";
    words(2) = 12;
    Array table({{0, 1}, {1, 2}});
    table(1, 2) = u"x";
    // Elements of a String array are text, so the number 12 finds "12" here, while in the Variant
    // array above the text "12" does not find the number 12.
    Array texts({{0, 1}}, vb::VarType::String);
    texts(1) = u"12";
    Array withNull({{0, 1}});
    withNull(0) = Variant::null();
    struct Case {
        const char* label;
        Variant array;
        Variant value;
        QString result;
    };
    const Case cases[] = {
        {"holds it", words, u"a", u"True"_s},
        {"holds the number", words, 12, u"True"_s},
        {"a numeric text is not the number", words, u"12", u"False"_s},
        {"does not hold it", words, u"b", u"False"_s},
        {"two dimensions", table, u"x", u"True"_s},
        {"String array meets a number as text", texts, 12, u"True"_s},
        {"Null never equals", withNull, Variant::null(), u"False"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sfSearchInDims(c.array, c.value), c.result) << c.label;
        EXPECT_EQ(dfIsInDims(c.array, c.value), c.result == u"True"_s) << c.label;
    }
    EXPECT_TRUE(sfSearchInDims(12, 12).startsWith(u"No Array | sfSearchDims\t-1\t"_s));
    EXPECT_FALSE(dfIsInDims(12, 12));
    // The elements were never set and the value sought is Empty, yet three dimensions still give
    // false.
    EXPECT_FALSE(dfIsInDims(Variant(Array({{0, 1}, {0, 1}, {0, 1}})), Variant()));
}

TEST(ArrayProcedures, IsEmptyDims) {
    // An upper bound of 0 in the last dimension counts as empty, even though this array has one
    // element and it holds a value.
    Array zeroToZero({{0, 0}});
    zeroToZero(0) = u"reserved";
    struct Case {
        const char* label;
        Variant value;
        bool empty;
    };
    const Case cases[] = {
        {"0 To 0 with a value", zeroToZero, true},
        {"0 To 3", Array({{0, 3}}), false},
        {"two dimensions 0 To 1, 0 To 2", Array({{0, 1}, {0, 2}}), false},
        {"two dimensions 0 To 1, 0 To 0", Array({{0, 1}, {0, 0}}), true},
        {"Empty", Variant(), true},
        {"number", 5, true},
        {"three dimensions", Array({{0, 1}, {0, 1}, {0, 1}}), true},
        {"undimensioned", Array(), true},
        {"zero-length", Array::of({}), true},
        {"1 To 5", Array({{1, 5}}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dfIsEmptyDims(c.value), c.empty) << c.label;
    }
}

// Each row holds Empty, a number, a text and a letter at positions 0 to 3. The fourth row has no
// key, so only a search by position can reach it.
class CollectionProcedures : public ::testing::Test {
protected:
    void SetUp() override {
        rows->add(Array::of({Variant(), 1, u"12", u"x"}), u"ID1");
        rows->add(Array::of({Variant(), 2, u"12.0", u"y"}), u"ID2");
        rows->add(Array::of({Variant(), 3, u"12abc", u"z"}), u"ID3");
        rows->add(Array::of({Variant(), 4, u"ab12", u"w"}));
    }
    vb::CollectionPtr rows = std::make_shared<vb::Collection>();
};

TEST_F(CollectionProcedures, KeysIgnoreCase) {
    EXPECT_TRUE(dfIsCollectionKey(rows, u"id2"_s));
    EXPECT_FALSE(dfIsCollectionKey(rows, u"ID9"_s));
    Variant item;
    EXPECT_TRUE(dfGetCollectionItem(rows, u"Id3", item));
    EXPECT_EQ(item(3).asString(), u"z");
    EXPECT_FALSE(dfGetCollectionItem(rows, u"none", item));
    EXPECT_FALSE(dfGetCollectionItem(std::make_shared<vb::Collection>(), u"ID1", item));
    EXPECT_FALSE(dfGetCollectionItem(rows, Variant::null(), item));
}

TEST_F(CollectionProcedures, GetItemSharesObjects) {
    auto inner = std::make_shared<vb::Collection>();
    rows->add(inner, u"obj");
    Variant item;
    ASSERT_TRUE(dfGetCollectionItem(rows, u"OBJ", item));
    EXPECT_EQ(item.objectAs<vb::Collection>(), inner);
}

TEST_F(CollectionProcedures, SearchByPositions) {
    EXPECT_TRUE(dfSearchCollection(rows, 1, 3));
    EXPECT_FALSE(dfSearchCollection(rows, 1, 9));
    // Position and value come in pairs that must hold in the same row: 2 and "y" both belong to
    // ID2, while "x" sits in ID1.
    EXPECT_TRUE(dfSearchCollection(rows, 1, 2, 3, u"y"));
    EXPECT_FALSE(dfSearchCollection(rows, 1, 2, 3, u"x"));
    EXPECT_FALSE(dfSearchCollection(rows, 1, 2, Variant::missing(), u"y"));  // value 2 without position 2
    EXPECT_FALSE(dfSearchCollection(rows, 7, 1));                            // position outside the items
}

TEST_F(CollectionProcedures, SearchStopsAtAnItemThatIsNoArray) {
    auto mixed = std::make_shared<vb::Collection>();
    mixed->add(u"not an array");
    mixed->add(Array::of({Variant(), 5}));
    // The second item does hold 5 at position 1, but the search has already ended at the text
    // before it.
    EXPECT_FALSE(dfSearchCollection(mixed, 1, 5));
}

TEST_F(CollectionProcedures, SearchByValReadsTheLeadingNumber) {
    Variant item;
    EXPECT_TRUE(dfSearchCollectionByVal(rows, 2, 12, item));
    // The texts of ID1, ID2 and ID3 all read as 12; the first in order is returned.
    EXPECT_EQ(item(1).asLong(), 1);
    struct Case {
        const char16_t* text;
        bool matches;
    };
    const Case cases[] = {{u"12", true}, {u"12.0", true}, {u"12abc", true}, {u"ab12", false}, {u"13", false}};
    for (const Case& c : cases) {
        // A collection of its own for each text, so that no other row can supply the match.
        auto one = std::make_shared<vb::Collection>();
        one->add(Array::of({Variant(), c.text}));
        Variant found;
        EXPECT_EQ(dfSearchCollectionByVal(one, 1, 12, found), c.matches)
            << QString::fromUtf16(c.text).toStdString();
    }
    auto withNull = std::make_shared<vb::Collection>();
    withNull->add(Array::of({Variant::null()}));
    withNull->add(Array::of({u"12"}));
    // The second row would match 12, so the false shows that the Null before it ends the search.
    EXPECT_FALSE(dfSearchCollectionByVal(withNull, 0, 12, item));
}

}  // namespace
