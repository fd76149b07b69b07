/*
 * Checks a store of keyed values: a write appends an entry unless the value equals the default
 * given with it, and a read answers the first entry whose key matches without regard to case, else
 * the default.
 */
#include <gtest/gtest.h>

#include "runtime/forms/PropertyBag.h"

namespace {

TEST(PropertyBag, KeysMatchWithoutCaseAndDuplicatesStayInOrder) {
    forms::PropertyBag bag;
    bag.write("OptionFont", QStringLiteral("ＭＳ ゴシック"));
    bag.write("op1caption", QStringLiteral("税抜"));
    bag.write("optionfont", QStringLiteral("ＭＳ 明朝"));
    ASSERT_EQ(bag.entries().size(), 3u);
    EXPECT_EQ(bag.entries()[2].key, QStringLiteral("optionfont"));
    EXPECT_EQ(bag.read("OP1Caption").asString(), QStringLiteral("税抜"));
    EXPECT_EQ(bag.read("OPTIONFONT").asString(), QStringLiteral("ＭＳ ゴシック"));
    const auto fonts = bag.readAll("OptionFont");
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[1].asString(), QStringLiteral("ＭＳ 明朝"));
}

TEST(PropertyBag, DefaultsAreNeitherStoredNorNeededOnRead) {
    forms::PropertyBag bag;
    bag.write("Value", int16_t{1}, int16_t{1});
    // The two zeros differ in integer width and still count as equal, so the comparison goes by
    // value.
    bag.write("FieldType", int16_t{0}, int32_t{0});
    bag.write("Caption", QStringLiteral("Label1"), QStringLiteral("Label1"));
    EXPECT_TRUE(bag.isEmpty());
    bag.write("Value", int16_t{3}, int16_t{1});
    bag.write("Text", QString());  // no default given: always stored
    EXPECT_EQ(bag.entries().size(), 2u);
    EXPECT_EQ(bag.read("value", int16_t{1}).asInteger(), 3);
    EXPECT_EQ(bag.read("ChangeColor", int32_t{0xFFFF}).asLong(), 0xFFFF);
    EXPECT_TRUE(bag.read("Missing").isEmpty());
}

TEST(PropertyBag, ValueOfAnotherKindThanItsDefaultIsStored) {
    forms::PropertyBag bag;
    // Text that is no number meets a numeric default: the comparison has to come out unequal, not
    // fail, and the entry is kept.
    bag.write("Min", QStringLiteral("abc"), int32_t{0});
    EXPECT_EQ(bag.entries().size(), 1u);
}

}  // namespace
