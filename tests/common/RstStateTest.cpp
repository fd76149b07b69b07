/*
 * These tests fix how the common helpers judge a value that may or may not be a recordset. Each
 * state is built in memory, handed over as a Variant and checked against dfIsEmptyRst,
 * dfIsRstHasRecord and dfMoveFirst. Values that are no recordset must give an answer, not an
 * error.
 */
#include <gtest/gtest.h>

#include "common/M安全なプロシージャ.h"
#include "runtime/vb/Collection.h"
#include "tests/support/MemoryRecordset.h"

using namespace Qt::StringLiterals;
using vb::Variant;

namespace {

std::shared_ptr<ado::Recordset> twoRows() { return memoryRecordset({{u"ID"_s, ado::adInteger}}, {{1}, {2}}); }

TEST(dfIsNotNullEmpty, OnlyNullAndEmptyAreNoValue) {
    EXPECT_FALSE(dfIsNotNullEmpty(Variant::null()));
    EXPECT_FALSE(dfIsNotNullEmpty(Variant()));
    EXPECT_TRUE(dfIsNotNullEmpty(u""_s));
    EXPECT_TRUE(dfIsNotNullEmpty(0));
    EXPECT_TRUE(dfIsNotNullEmpty(Variant::nothing()));
}

TEST(RecordsetState, AnswersByPositionAndKind) {
    auto onRow = twoRows();
    auto pastLast = twoRows();
    // Stepping beyond the last row leaves a recordset that has rows but no current one. Here both
    // helpers answer false, so neither is simply the negation of the other.
    pastLast->moveLast();
    pastLast->moveNext();
    auto empty = memoryRecordset({{u"ID"_s, ado::adInteger}});
    auto closed = twoRows();
    closed->close();
    auto unopened = std::make_shared<ado::Recordset>();

    struct Case {
        const char* label;
        Variant value;
        bool isEmpty;
        bool hasRecord;
    };
    // Closed, unopened and foreign values count as empty.
    const Case cases[] = {
        {"on a row", onRow, false, true},
        {"moved past the last row", pastLast, false, false},
        {"no rows", empty, true, false},
        {"closed", closed, true, false},
        {"never opened", unopened, true, false},
        {"Nothing", Variant::nothing(), true, false},
        {"Empty", Variant(), true, false},
        {"Null", Variant::null(), true, false},
        {"a number", 5, true, false},
        {"an object that is no recordset", std::make_shared<vb::Collection>(), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dfIsEmptyRst(c.value), c.isEmpty) << c.label;
        EXPECT_EQ(dfIsRstHasRecord(c.value), c.hasRecord) << c.label;
    }
}

TEST(dfMoveFirst, MovesOrAnswersFalse) {
    auto rst = twoRows();
    // Starting from the last row, where ID is 2, makes the 1 read below proof that the cursor
    // moved.
    rst->moveLast();
    EXPECT_TRUE(dfMoveFirst(rst));
    EXPECT_EQ(rst->value(u"ID"_s), 1);
    EXPECT_FALSE(dfMoveFirst(memoryRecordset({{u"ID"_s, ado::adInteger}})));
    EXPECT_FALSE(dfMoveFirst(Variant::nothing()));
    EXPECT_FALSE(dfMoveFirst(u"text"_s));
}

}  // namespace
