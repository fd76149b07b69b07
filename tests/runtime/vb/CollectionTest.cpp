/*
 * Checks the Visual Basic collection: items in order, found by one-based position or by a key that
 * ignores case. Most tests start from the fixture's three items and compare the whole order as one
 * string after a change. A number is taken as a position and a text as a key, and the two fail
 * with different errors: 9 for a position out of range, 5 for an unknown key.
 */
#include <gtest/gtest.h>

#include "Printers.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

using vb::Collection;
using vb::Variant;

namespace {

// Joins the items by iterating, so it also tests the iterators: "abc" means a, b, c in that order.
QString order(const Collection& c) {
    QString text;
    for (const Variant& item : c) text += vb::CStr(item);
    return text;
}

class CollectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        c.add(u"a", u"KeyA");
        // The middle item has no key and can be reached by position alone.
        c.add(u"b");
        c.add(u"c", u"kc");
    }
    Collection c;
};

TEST_F(CollectionTest, PositionsAreOneBasedInInsertionOrder) {
    EXPECT_EQ(c.count(), 3);
    EXPECT_EQ(c.item(1).asString(), u"a");
    EXPECT_EQ(c.item(3).asString(), u"c");
    EXPECT_EQ(order(c), u"abc");
}

TEST_F(CollectionTest, KeysIgnoreLetterCase) {
    EXPECT_EQ(c.item(u"keya").asString(), u"a");
    EXPECT_EQ(c.item(u"KC").asString(), u"c");
    // A key that differs only in case is a duplicate: error 457, and the count shows that nothing
    // was added.
    EXPECT_EQ(VB_ERROR_OF(c.add(u"x", u"KEYA")), 457);
    EXPECT_EQ(c.count(), 3);
}

TEST_F(CollectionTest, LookupErrors) {
    struct Case {
        Variant index;
        int error;
    };
    const Case cases[] = {
        {Variant(u"nokey"), 5}, {Variant(0), 9},
        {Variant(4), 9},        {Variant(u"1"), 5},  // a text is a key, not a position
        {Variant::null(), 5},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(VB_ERROR_OF(c.item(k.index)), k.error) << testing::PrintToString(k.index);
        EXPECT_EQ(VB_ERROR_OF(c.remove(k.index)), k.error) << testing::PrintToString(k.index);
    }
}

TEST_F(CollectionTest, InsertBeforeAndAfter) {
    // The arguments are item, key, before and after, with missing() for one left out. Before and
    // after take a position or a key; giving both raises error 5.
    c.add(u"x", Variant::missing(), 1);
    EXPECT_EQ(order(c), u"xabc");
    c.add(u"y", Variant::missing(), u"KC");
    EXPECT_EQ(order(c), u"xabyc");
    c.add(u"z", u"kz", Variant::missing(), 5);
    EXPECT_EQ(order(c), u"xabycz");
    EXPECT_EQ(c.item(u"kz").asString(), u"z");
    EXPECT_EQ(VB_ERROR_OF(c.add(u"w", Variant::missing(), 1, 1)), 5);
    EXPECT_EQ(VB_ERROR_OF(c.add(u"w", Variant::missing(), 9)), 9);
}

TEST_F(CollectionTest, RemoveFreesTheKey) {
    // A removed key can be used again, and the positions close up: after the second add the order
    // is b, c, again, so remove(1) takes b.
    c.remove(u"KEYA");
    EXPECT_EQ(order(c), u"bc");
    c.add(u"again", u"keya");
    EXPECT_EQ(c.item(u"KeyA").asString(), u"again");
    c.remove(1);
    EXPECT_EQ(order(c), u"cagain");
}

TEST(Collection, ObjectItemsAreShared) {
    auto inner = std::make_shared<Collection>();
    Collection outer;
    outer.add(inner, u"k");
    // The item is the same object as inner, not a copy, so an add through the outer collection
    // shows in inner.
    outer.item(u"k").objectAs<Collection>()->add(1);
    EXPECT_EQ(inner->count(), 1);
    EXPECT_EQ(vb::TypeName(outer.item(1)), u"Collection");
}

}  // namespace
