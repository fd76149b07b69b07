/*
 * Checks the Visual Basic array: bounds, indexing, resizing and copying. An array is either
 * undimensioned, with dims() 0, or has a lower and an upper bound for every dimension. Bad access
 * raises error 9, which VB_ERROR_OF turns into a number to compare. Elements are reached with the
 * call operator or with at() and a list of indexes.
 */
#include <gtest/gtest.h>

#include "Printers.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Variant.h"

using vb::Array;
using vb::Variant;
using vb::VarType;

namespace {

TEST(Array, StatesAndBounds) {
    struct Case {
        const char* label;
        Array array;
        int dims;
        int32_t lbound;  // of the last dimension
        int32_t ubound;
        int64_t size;
    };
    // The size is the product of the dimension lengths, each upper minus lower plus 1: 0 To 3, 2
    // To 9 gives 4 × 8 = 32. The zero-length list has one dimension with bounds 0 To -1, so its
    // size is 0 and it differs from an undimensioned array.
    const Case cases[] = {
        {"1 To 5", Array({{1, 5}}), 1, 1, 5, 5},
        {"0 To 0", Array({{0, 0}}), 1, 0, 0, 1},
        {"zero-length list", Array::of({}), 1, 0, -1, 0},
        {"0 To 3, 2 To 9", Array({{0, 3}, {2, 9}}), 2, 2, 9, 32},
        {"negative bounds", Array({{-2, 2}}), 1, -2, 2, 5},
        {"three dimensions", Array({{0, 1}, {0, 2}, {1, 3}}), 3, 1, 3, 18},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.array.dims(), c.dims) << c.label;
        EXPECT_EQ(c.array.lbound(c.dims), c.lbound) << c.label;
        EXPECT_EQ(c.array.ubound(c.dims), c.ubound) << c.label;
        EXPECT_EQ(c.array.size(), c.size) << c.label;
        // Asking for the dimension after the last raises error 9 too.
        EXPECT_EQ(VB_ERROR_OF(c.array.ubound(c.dims + 1)), 9) << c.label;
    }
}

TEST(Array, UndimensionedAndErasedRaiseError9) {
    Array a;
    EXPECT_EQ(a.dims(), 0);
    EXPECT_EQ(VB_ERROR_OF(a.ubound()), 9);
    EXPECT_EQ(VB_ERROR_OF(a.lbound()), 9);
    a.redim({{0, 2}});
    a(1) = 5;
    // Erasing takes the array back to the undimensioned state, so its bounds and elements raise
    // error 9 as they did before redim.
    a.erase();
    EXPECT_EQ(a.dims(), 0);
    EXPECT_EQ(VB_ERROR_OF(a.ubound()), 9);
    EXPECT_EQ(VB_ERROR_OF(a(0)), 9);
}

TEST(Array, AListIsIndexedFromItsLowerToItsUpperBoundOnly) {
    Array list({{-2, 2}});
    for (int32_t i = -2; i <= 2; ++i) list(i) = i * 10;
    // The const reference makes the reads below go through the const call operator, which needs
    // the same bounds check as the writing one.
    const Array& read = list;
    for (int32_t i = -2; i <= 2; ++i) EXPECT_EQ(read(i).asLong(), i * 10) << i;
    for (const int32_t outside : {-3, 3}) {
        EXPECT_EQ(VB_ERROR_OF(list(outside)), 9) << outside;
        EXPECT_EQ(VB_ERROR_OF(read(outside)), 9) << outside;
    }
    const Array empty = Array::of({});
    // Neither bound of an empty list, 0 or -1, is a usable index.
    EXPECT_EQ(VB_ERROR_OF(empty(0)), 9);
    EXPECT_EQ(VB_ERROR_OF(empty(-1)), 9);
}

TEST(Array, IndexingOutsideOrWithTheWrongCountRaisesError9) {
    Array a({{1, 3}, {0, 1}});
    // In turn: below the first dimension, above the second, and one index for two dimensions. The
    // redim to 0 To -2 is refused as well, and the array keeps its bounds for the write that
    // follows.
    EXPECT_EQ(VB_ERROR_OF(a(0, 0)), 9);
    EXPECT_EQ(VB_ERROR_OF(a(3, 2)), 9);
    EXPECT_EQ(VB_ERROR_OF(a(1)), 9);
    EXPECT_EQ(VB_ERROR_OF(a.redim({{0, -2}})), 9);
    a(3, 1) = u"x";
    EXPECT_EQ(a.at({3, 1}).asString(), u"x");
}

TEST(Array, NewElementsHoldTheDefaultOfTheElementType) {
    EXPECT_TRUE(Array({{0, 0}})(0).isEmpty());
    // identical is used so that the type of the default counts as well as its value: an empty
    // string or a Long 0, not Empty.
    EXPECT_TRUE(Array({{0, 0}}, VarType::String)(0).identical(QString()));
    EXPECT_TRUE(Array({{0, 0}}, VarType::Long)(0).identical(0));
    EXPECT_TRUE(Array({{0, 0}}, VarType::Object)(0).isNothing());
}

TEST(Array, RedimPreserveKeepsTheElementsThatFit) {
    Array a({{0, 1}, {0, 2}});
    for (int i = 0; i <= 1; ++i) {
        // The value spells its position, 12 for (1, 2), so an element that lands in the wrong
        // place after a resize shows up.
        for (int j = 0; j <= 2; ++j) a(i, j) = i * 10 + j;
    }
    a.redimPreserve({{0, 1}, {0, 3}});
    EXPECT_EQ(a(1, 2).asLong(), 12);
    EXPECT_EQ(a(0, 1).asLong(), 1);
    EXPECT_TRUE(a(1, 3).isEmpty());
    // Narrowing the last dimension drops column 2 but leaves 11 at (1, 1).
    a.redimPreserve({{0, 1}, {0, 1}});
    EXPECT_EQ(a(1, 1).asLong(), 11);
    EXPECT_EQ(VB_ERROR_OF(a(1, 2)), 9);
    EXPECT_EQ(VB_ERROR_OF(a.redimPreserve({{0, 2}, {0, 1}})), 9);  // only the last dimension may change

    Array b({{0, 1}});
    b(1) = u"kept";
    b.redim({{0, 3}});  // without Preserve everything is new
    EXPECT_TRUE(b(1).isEmpty());
}

TEST(Array, CopiesAreIndependent) {
    Array a({{0, 2}});
    a(0) = 1;
    // The copy shares its storage with the source until one of them is written to. Writing b(0)
    // separates them, so a(0) is still 1, and the later redim of b leaves the upper bound of a at
    // 2.
    Array b = a;
    EXPECT_TRUE(b.sharesWith(a));
    b(0) = 2;
    EXPECT_FALSE(b.sharesWith(a));
    EXPECT_EQ(a(0).asLong(), 1);
    b.redim({{0, 5}});
    EXPECT_EQ(a.ubound(), 2);
}

TEST(Array, ThreeDimensionsIndexByList) {
    Array a({{0, 1}, {0, 1}, {1, 2}});
    a.at({1, 0, 2}) = 7;
    EXPECT_EQ(a.at({1, 0, 2}).asLong(), 7);
    // The last dimension runs from 1 to 2, so 0 is outside although the other two start at 0.
    EXPECT_EQ(VB_ERROR_OF(a.at({1, 0, 0})), 9);
}

}  // namespace
