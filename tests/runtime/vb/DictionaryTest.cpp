/*
 * Pins down how Dictionary matches keys, grows and shrinks, and which error numbers it raises. The
 * tests build their own dictionaries and read failures through VB_ERROR_OF, which yields 0 when
 * nothing is raised.
 */
#include <gtest/gtest.h>

#include "Printers.h"
#include "runtime/vb/Dictionary.h"
#include "runtime/vb/Error.h"

using vb::Dictionary;
using vb::Variant;

namespace {

TEST(Dictionary, NumericKeysMatchByValueNotByText) {
    Dictionary d;
    d.add(int16_t{1}, u"one");
    EXPECT_TRUE(d.exists(1));
    EXPECT_TRUE(d.exists(1.0));
    EXPECT_FALSE(d.exists(u"1"));
    EXPECT_EQ(VB_ERROR_OF(d.add(1, u"again")), 457);
    d.add(u"1", u"text one");
    EXPECT_EQ(d.count(), 2);
}

TEST(Dictionary, TextKeysAreBinaryUnlessTextMode) {
    Dictionary binary;
    binary.add(u"Key", 1);
    EXPECT_FALSE(binary.exists(u"KEY"));
    Dictionary text;
    text.setCompareMode(vb::CompareMethod::Text);
    text.add(u"Key", 1);
    EXPECT_TRUE(text.exists(u"KEY"));
    // Once an entry is stored the compare mode is fixed, because a new mode could make stored keys
    // collide.
    EXPECT_EQ(VB_ERROR_OF(text.setCompareMode(vb::CompareMethod::Binary)), 5);
}

TEST(Dictionary, ItemReadAddsMissingKeysAndRemoveChecks) {
    Dictionary d;
    d.add(u"a", 1);
    d.add(u"b", 2);
    // Reading the absent key c inserts it with an Empty value, which takes the count from 2 to 3.
    EXPECT_TRUE(d.item(u"c").isEmpty());
    EXPECT_EQ(d.count(), 3);
    d.setItem(u"a", 10);
    d.remove(u"b");
    EXPECT_EQ(VB_ERROR_OF(d.remove(u"b")), 32811);
    EXPECT_EQ(VB_ERROR_OF(d.add(Variant::null(), 1)), 5);
    const vb::Array keys = d.keys();
    // Keys a and c remain in insertion order, so the zero-based upper bound is 1.
    ASSERT_EQ(keys.ubound(), 1);
    EXPECT_EQ(keys(0).asString(), u"a");
    EXPECT_EQ(keys(1).asString(), u"c");
    EXPECT_EQ(d.items()(0).asLong(), 10);
    d.removeAll();
    EXPECT_EQ(d.count(), 0);
    EXPECT_EQ(d.keys().ubound(), -1);
}

}  // namespace
