/*
 * Checks that several views of the same rows, made with clone(), share data and pending edits
 * while each keeps its own sort, filter and current row. The tests build rows from pairs of 順番 and
 * コード, change them through one view and compare the codes a view then lists with a literal string
 * or with a fresh clone that sorts from scratch. A write is setValue followed by update and acts
 * on the current row, so a test moves, finds or adds first. Bookmarks, find and filter criteria
 * are covered as well.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <functional>

#include "AdoTestSupport.h"
#include "runtime/ado/Errors.h"

using namespace ado;

namespace {

QString currentCode(Recordset& rs) { return vb::CStr(rs.value(u"コード"_s)); }

// Moves the line whose 順番 is a one place down, as the detail-line move does: on a clone sorted by
// 順番 the line gets R + 1, the next line takes a, and the row that is then last gets the next
// line's old number.
void moveLineDown(Recordset& lines, int a) {
    // The numbers are taken to run from 1 to R without gaps, and a must not be the last of them,
    // since c is read from the row after it. With four lines and a = 2, c is 3: the line gets 5
    // and sorts last, the line numbered 3 gets 2, and the last row gets 3.
    const int rowCount = lines.recordCount();
    auto clone = lines.clone();
    clone->setSort(u"順番"_s);
    clone->find(u"順番 = "_s + QString::number(a));
    clone->moveNext();
    const int c = vb::CInt(clone->value(u"順番"_s));
    clone->movePrevious();
    clone->setValue(u"順番"_s, rowCount + 1);
    clone->update();
    // The update moved the row to the end of the view and kept it current, so a search from there
    // would miss the line numbered c.
    clone->moveFirst();
    clone->find(u"順番 = "_s + QString::number(c));
    clone->setValue(u"順番"_s, a);
    clone->update();
    // Relies on the live sort: R + 1 is the largest number, so the last row is the line being
    // moved.
    clone->moveLast();
    clone->setValue(u"順番"_s, c);
    clone->update();
}

}  // namespace

TEST(RecordsetSort, LiveSortMakesTheRowNumberedRPlusOneTheLast) {
    auto lines = makeLines({{1, u"A"_s}, {2, u"B"_s}, {3, u"C"_s}, {4, u"D"_s}});
    auto clone = lines->clone();
    clone->setSort(u"順番"_s);
    clone->moveFirst();
    clone->moveNext();  // B, 順番 2
    clone->setValue(u"順番"_s, 5);
    clone->update();
    EXPECT_EQ(currentCode(*clone), u"B"_s) << "the current row stays current";
    clone->moveLast();
    EXPECT_EQ(currentCode(*clone), u"B"_s);
    EXPECT_EQ(codes(*clone), u"ACDB"_s);
}

// Rows added to a sorted view take their places whether they come after the last row, between rows,
// tie with the last or come first, and the row added is current; the unsorted view shows them last.
TEST(RecordsetSort, AddedRowsTakeTheirPlacesAfterTheLastOrBetween) {
    auto lines = makeLines({{1, u"A"_s}, {3, u"B"_s}});
    auto sorted = lines->clone();
    sorted->setSort(u"順番"_s);
    struct Case {
        float order;
        const char16_t* code;
        const char16_t* sortedCodes;
        int position;
    };
    // Each case adds to the rows left by those before it. The second 4 goes behind the first, 0
    // takes position 1 and shifts the others, and 5 ends up at position 7.
    const Case cases[] = {
        {4, u"C", u"ABC", 3},    {2, u"D", u"ADBC", 2},
        {4, u"E", u"ADBCE", 5},  // ties with the last: after it
        {0, u"F", u"FADBCE", 1}, {5, u"G", u"FADBCEG", 7},
    };
    QString added = u"AB"_s;
    for (const Case& c : cases) {
        const QString code = QString::fromUtf16(c.code);
        sorted->addNew();
        sorted->setValue(u"順番"_s, c.order);
        sorted->setValue(u"コード"_s, code);
        sorted->update();
        EXPECT_EQ(currentCode(*sorted), code);
        EXPECT_EQ(sorted->absolutePosition(), c.position) << code.toStdString();
        EXPECT_EQ(codes(*sorted), QString::fromUtf16(c.sortedCodes));
        added += code;
        EXPECT_EQ(codes(*lines), added) << "the unsorted view, in the order the rows were added";
    }
}

TEST(RecordsetSort, LineMoveThroughASortedCloneKeepsTheNumbering) {
    auto lines = makeLines({{1, u"A"_s}, {2, u"B"_s}, {3, u"C"_s}, {4, u"D"_s}});
    lines->moveNext();
    const vb::Variant mark = lines->bookmark();
    moveLineDown(*lines, 2);
    lines->setSort(u"順番"_s);
    lines->setBookmark(mark);
    EXPECT_EQ(lines->absolutePosition(), 3) << "the moved line, one place lower";
    EXPECT_EQ(codes(*lines), u"ACBD"_s);
    lines->moveFirst();
    // The numbers must be 1 to 4 again (A 1, C 2, B 3, D 4), with neither the temporary 5 nor a
    // gap left.
    for (int i = 1; i <= 4; ++i, lines->moveNext()) EXPECT_EQ(vb::CInt(lines->value(u"順番"_s)), i);
}

TEST(RecordsetSort, SortsByTextNumbersAndDescendingWithNullsFirst) {
    auto rs = makeLines({{2, u"b"_s}, {10, u"A"_s}, {1, u"c"_s}});
    rs->addNew();
    rs->setValue(u"コード"_s, u"N"_s);  // 順番 Null
    rs->update();
    rs->setSort(u"順番"_s);
    EXPECT_EQ(codes(*rs), u"NcbA"_s);
    rs->setSort(u"[順番] DESC"_s);
    EXPECT_EQ(codes(*rs), u"AbcN"_s);
    // The codes all differ, so the second key decides nothing here. Comparing by character code
    // would give ANbc, as capitals come before small letters.
    rs->setSort(u"コード ASC, 順番 DESC"_s);
    EXPECT_EQ(codes(*rs), u"AbcN"_s) << "texts without regard to case";
    rs->setSort(u""_s);
    EXPECT_EQ(codes(*rs), u"bAcN"_s) << "back to the order of addition";

    // Code points would give another order: 期 (U+671F) comes before 漢 (U+6F22) and 中 (U+4E2D)
    // before 首 (U+9996), so 期中 and 期首 would precede 漢字.
    auto japanese = makeLines({{1, u"漢字"_s}, {2, u"期中"_s}, {3, u"かな"_s}, {4, u"期首"_s}});
    japanese->setSort(u"コード"_s);
    EXPECT_EQ(codes(*japanese), u"かな漢字期首期中"_s) << "the order of the data files' text columns";
}

TEST(RecordsetClone, ClonesSeeEachOthersWritesWithTheirOwnPositions) {
    auto rs = makeLines({{1, u"A"_s}, {2, u"B"_s}});
    auto clone = rs->clone();
    rs->moveLast();
    EXPECT_EQ(currentCode(*clone), u"A"_s) << "a clone starts on the first row";

    clone->setValue(u"コード"_s, u"X"_s);  // not yet updated: still seen
    rs->moveFirst();
    EXPECT_EQ(currentCode(*rs), u"X"_s);
    clone->update();

    // The clone sees the row added through rs, and rs sees it deleted through the clone, without
    // either being reopened.
    rs->addNew();
    rs->setValue(u"コード"_s, u"C"_s);
    rs->update();
    EXPECT_EQ(clone->recordCount(), 3);
    clone->moveLast();
    EXPECT_EQ(currentCode(*clone), u"C"_s);
    clone->deleteRecord();
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(codes(*rs), u"XB"_s);
}

TEST(RecordsetClone, CloneHasNoSortOrFilterOfItsOwn) {
    auto rs = makeLines({{3, u"A"_s}, {1, u"B"_s}, {2, u"C"_s}});
    rs->setSort(u"順番"_s);
    rs->setFilter(u"順番 > 1"_s);
    auto clone = rs->clone();
    EXPECT_EQ(clone->recordCount(), 3);
    EXPECT_EQ(codes(*clone), u"ABC"_s);
    EXPECT_EQ(codes(*rs), u"CA"_s);
}

TEST(RecordsetBookmark, BookmarksSurviveSortAndWorkAcrossClones) {
    auto rs = makeLines({{3, u"A"_s}, {1, u"B"_s}, {2, u"C"_s}});
    rs->moveNext();
    const vb::Variant mark = rs->bookmark();
    // Descending gives A 3, C 2, B 1, so the row before B is C; in the order of addition it would
    // be A.
    rs->setSort(u"順番 DESC"_s);
    rs->setBookmark(mark);
    EXPECT_EQ(currentCode(*rs), u"B"_s);
    rs->movePrevious();
    EXPECT_EQ(currentCode(*rs), u"C"_s) << "moves follow the sorted order";

    auto clone = rs->clone();
    clone->setBookmark(mark);
    EXPECT_EQ(currentCode(*clone), u"B"_s);
    clone->setFilter(u"コード = 'A'"_s);
    EXPECT_EQ(VB_ERROR_OF(clone->setBookmark(mark)), err::kBadArgument) << "not shown under the filter";
}

TEST(RecordsetFilter, RecordCountAndDeleteActOnTheFilteredRows) {
    auto rs = makeLines({{1, u"A"_s}, {2, u"B"_s}, {3, u"A"_s}, {4, u"C"_s}});
    rs->setFilter(u"[コード]='a'"_s);
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(vb::CInt(rs->value(u"順番"_s)), 1) << "a new filter moves to its first row";
    // Moves to the next row shown, numbered 3, passing over B. The delete then lowers the filtered
    // count from 2 to 1 and the whole count from 4 to 3.
    rs->moveNext();
    rs->deleteRecord();
    EXPECT_EQ(rs->recordCount(), 1);
    rs->setFilter(adFilterNone);
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(codes(*rs), u"ABC"_s);
}

TEST(RecordsetFilter, CriteriaForms) {
    auto rs = makeLines({{1, u"A1"_s}, {2, u"B2"_s}, {3, u"A3"_s}, {4, u"C4"_s}});
    rs->addNew();  // 順番 Null
    rs->setValue(u"コード"_s, u"N"_s);
    rs->update();
    struct Case {
        QString filter;
        QString expected;
    };
    // Of these filters, the row with a Null 順番 matches just = Null and the empty one; <> 2 does
    // not pick it. '3' in quotes still matches the number 3, and the doubled quote in 'O''Neil'
    // stands for one quote within the text.
    const std::vector<Case> cases = {
        {u"[順番]=3 and [コード]='A3'"_s, u"A3"_s},
        {u"順番 >= 2 AND 順番 < 4"_s, u"B2A3"_s},
        {u"順番 = 1 or (順番 > 3 and コード <> 'x')"_s, u"A1C4"_s},
        {u"コード LIKE 'a*'"_s, u"A1A3"_s},
        {u"順番 = Null"_s, u"N"_s},
        {u"順番 Is Not Null and not 順番 > 1"_s, u"A1"_s},
        {u"[順番]<>2"_s, u"A1A3C4"_s},
        {u"順番 = '3'"_s, u"A3"_s},
        {u"コード = 'O''Neil'"_s, u""_s},
        {u""_s, u"A1B2A3C4N"_s},
    };
    for (const Case& c : cases) {
        // Each filter replaces the one before it and is applied to all five rows, not to those the
        // last one left.
        rs->setFilter(c.filter);
        EXPECT_EQ(codes(*rs), c.expected) << c.filter.toStdString();
    }
}

TEST(RecordsetFilter, RowsAddedUnderAFilterStayVisible) {
    auto rs = makeLines({{1, u"A"_s}, {2, u"B"_s}});
    // Rows are picked when the filter is set. Z is added later without matching, and A changed to
    // Q stays, so editing the filtered field does not take the current row away.
    rs->setFilter(u"コード = 'A'"_s);
    rs->addNew();
    rs->setValue(u"コード"_s, u"Z"_s);
    rs->update();
    EXPECT_EQ(codes(*rs), u"AZ"_s);
    rs->moveFirst();
    rs->setValue(u"コード"_s, u"Q"_s);  // no longer matches, stays shown
    rs->update();
    EXPECT_EQ(rs->recordCount(), 2);
}

TEST(RecordsetFind, SearchesFromTheCurrentRowWithSkipDirectionAndStart) {
    auto rs = makeLines({{1, u"A"_s}, {2, u"B"_s}, {3, u"A"_s}, {4, u"C"_s}});
    rs->find(u"コード = 'A'"_s);
    EXPECT_EQ(rs->absolutePosition(), 1) << "the current row itself counts";
    // Skip 1 begins the search one row on: from row 1 it finds the A in row 3, and from row 3 it
    // sees C alone and runs out.
    rs->find(u"コード = 'A'"_s, 1);
    EXPECT_EQ(rs->absolutePosition(), 3);
    rs->find(u"コード = 'A'"_s, 1);
    EXPECT_TRUE(rs->eof()) << "not found forward: EOF";
    rs->find(u"コード = 'A'"_s, 0, adSearchBackward);
    EXPECT_EQ(rs->absolutePosition(), 3) << "backward from EOF starts at the last row";
    rs->find(u"コード = 'C'"_s, 0, adSearchBackward);
    EXPECT_TRUE(rs->bof()) << "not found backward: BOF";
    rs->find(u"順番 =4"_s, 0, adSearchForward, adBookmarkFirst);
    EXPECT_EQ(currentCode(*rs), u"C"_s);
    rs->moveFirst();
    const vb::Variant second = (rs->moveNext(), rs->bookmark());
    rs->moveLast();
    // Row 2 is tested first and fails, so row 3 is found. A start at the current row, the last,
    // would give 4.
    rs->find(u"[順番]<>2"_s, 0, adSearchForward, second);
    EXPECT_EQ(rs->absolutePosition(), 3);
}

TEST(RecordsetSort, KeepsItsOrderThroughManyChangesMadeElsewhere) {
    auto rs = makeLines({});
    for (int i = 0; i < 40; ++i) {
        rs->addNew();
        // Each number from 0 to 9 occurs four times. These ties make the second sort key matter,
        // and as the codes all differ there is just one right order to compare.
        rs->setValue(u"順番"_s, (i * 7) % 10);
        rs->setValue(u"コード"_s, QString::number(i));
        rs->update();
    }
    auto sorted = rs->clone();
    sorted->setSort(u"順番 DESC, コード"_s);
    auto filtered = rs->clone();
    filtered->setFilter(u"順番 < 5"_s);
    const int filteredAtStart = filtered->recordCount();
    // A fixed seed gives the same run every time, so a failing step can be repeated. The unsigned
    // arithmetic wraps by definition, and n must be above 0 for the remainder.
    uint32_t seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint32_t(n));
    };
    for (int step = 0; step < 300; ++step) {
        const int op = next(3);
        // A delete needs more than five rows, so the count never falls below five and next never
        // gets 0 here. Positions count from 1.
        rs->setAbsolutePosition(1 + next(rs->recordCount()));
        if (op == 0) {
            rs->setValue(u"順番"_s, next(10));
            rs->update();
        } else if (op == 1 && rs->recordCount() > 5) {
            rs->deleteRecord();
        } else {
            // Also reached when a delete was drawn but five rows remain. The prefix keeps these
            // codes apart from the digits-only ones above.
            rs->addNew();
            rs->setValue(u"順番"_s, next(10));
            rs->setValue(u"コード"_s, u"n"_s + QString::number(step));
            rs->update();
        }
        // A fresh clone sorts from scratch; the long-lived one has followed every change.
        auto fresh = rs->clone();
        fresh->setSort(u"順番 DESC, コード"_s);
        ASSERT_EQ(codes(*sorted), codes(*fresh)) << "step " << step;
        // Rows added or given a number below 5 elsewhere do not enter the filtered clone, while
        // deleted ones leave it, so its count can fall but not rise.
        ASSERT_LE(filtered->recordCount(), filteredAtStart);
    }
}

// A sorted clone that was not looked at while the rows were written follows all the writes at once:
// rows whose sort key kept its value stay where they are, the others move, as a fresh sort places
// them, and its current row stays current.
TEST(RecordsetSort, FollowsWritesMadeWhileItWasNotLookedAt) {
    // Searches from the first row, as the write before may have left a later one current. The row
    // written stays current, which the case that deletes E depends on.
    const auto write = [](Recordset& rs, const QString& code, const QString& field,
                          const vb::Variant& value) {
        rs.moveFirst();
        rs.find(u"コード = '"_s + code + u"'"_s);
        rs.setValue(field, value);
        rs.update();
    };
    struct Case {
        const char* what;
        std::function<void(Recordset&)> writes;
        QString order;
    };
    // With 4.5, A lands between D with 4 and E with 5. In the exchange A and E both hold 5 for a
    // moment, then E gets 1 and A stays last.
    const Case cases[] = {
        {"an amount written on every row",
         [](Recordset& rs) {
             for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                 rs.setValue(u"金額"_s, 100);
                 rs.update();
             }
         },
         u"ABCDE"_s},
        {"a key written and set back",
         [&](Recordset& rs) {
             write(rs, u"B"_s, u"順番"_s, 9);
             write(rs, u"B"_s, u"順番"_s, 2);
         },
         u"ABCDE"_s},
        {"a key written, then an amount",
         [&](Recordset& rs) {
             write(rs, u"A"_s, u"順番"_s, 4.5);
             write(rs, u"A"_s, u"金額"_s, 7);
         },
         u"BCDAE"_s},
        {"an amount and a key written, then the row deleted",
         [&](Recordset& rs) {
             write(rs, u"E"_s, u"金額"_s, 7);
             write(rs, u"E"_s, u"順番"_s, 0);
             rs.deleteRecord();
         },
         u"ABCD"_s},
        {"two rows exchanging their keys",
         [&](Recordset& rs) {
             write(rs, u"A"_s, u"順番"_s, 5);
             write(rs, u"E"_s, u"順番"_s, 1);
         },
         u"EBCDA"_s},
    };
    for (const Case& c : cases) {
        auto lines = makeLines({{1, u"A"_s}, {2, u"B"_s}, {3, u"C"_s}, {4, u"D"_s}, {5, u"E"_s}});
        auto sorted = lines->clone();
        sorted->setSort(u"順番"_s);
        sorted->moveFirst();
        sorted->moveNext();
        sorted->moveNext();  // C, whose key no case writes
        c.writes(*lines);
        // This is the first look at the sorted clone since its position was set, so it has to
        // catch up with all the writes here.
        EXPECT_EQ(currentCode(*sorted), u"C"_s) << c.what;
        auto fresh = lines->clone();
        fresh->setSort(u"順番"_s);
        EXPECT_EQ(codes(*fresh), c.order) << c.what;
        EXPECT_EQ(codes(*sorted), c.order) << c.what;
    }
}

TEST(RecordsetFilter, DatesAndAmounts) {
    Recordset rs;
    rs.fields().append(u"日付"_s, adDate);
    rs.fields().append(u"金額"_s, adCurrency);
    rs.open();
    const std::vector<std::pair<QDate, int>> rows = {
        {QDate(2024, 1, 31), 100}, {QDate(2024, 2, 1), 250}, {QDate(2024, 3, 15), 1000}};
    for (const auto& [date, amount] : rows) {
        rs.addNew();
        rs.setValue(u"日付"_s, vb::Variant::date(date));
        rs.setValue(u"金額"_s, vb::Currency(amount));
        rs.update();
    }
    struct Case {
        QString filter;
        int count;
    };
    // Dates come year first and month first between # signs, and as quoted text. 100.5 shuts out
    // 100 but lets in 250, and <= includes 1000, which makes two.
    const std::vector<Case> cases = {
        {u"日付 >= #2024/02/01#"_s, 2},          {u"日付 = #1/31/2024#"_s, 1}, {u"日付 < '2024/02/01'"_s, 1},
        {u"金額 > 100.5 and 金額 <= 1000"_s, 2}, {u"金額 = '250'"_s, 1},
    };
    for (const Case& c : cases) {
        rs.setFilter(c.filter);
        EXPECT_EQ(rs.recordCount(), c.count) << c.filter.toStdString();
    }
}

// A sort that cannot be set leaves the text and the order the recordset had; that text set again, or
// no sort at all, orders as before.
TEST(RecordsetSort, ASortThatFailsLeavesTheSortItHad) {
    auto lines = makeLines({{2, u"B"_s}, {1, u"A"_s}, {3, u"C"_s}});
    lines->setSort(u"順番 DESC"_s);
    // No field has this name. A text kept from the failed call would show in the next check, and a
    // changed order in the one after.
    EXPECT_EQ(VB_ERROR_OF(lines->setSort(u"無い"_s)), err::kItemNotFound);
    EXPECT_EQ(lines->sort(), u"順番 DESC"_s);
    EXPECT_EQ(codes(*lines), u"CBA"_s);
    lines->setSort(u"順番 DESC"_s);
    EXPECT_EQ(codes(*lines), u"CBA"_s);
    lines->setSort(u""_s);
    EXPECT_EQ(codes(*lines), u"BAC"_s);
    lines->setSort(u""_s);
    EXPECT_EQ(codes(*lines), u"BAC"_s);
}

// Setting the sort a view has again orders the rows by the values they hold now, as a fresh sort
// does (also by a value written through a clone whose edit is pending), and moves to the first row.
TEST(RecordsetSort, TheSameSortSetAgainOrdersByTheValuesHeldNow) {
    struct Case {
        const char* what;
        std::function<void(Recordset&)> writes;
        QString sort;
        QString order;
    };
    // The writers are unsorted clones, so moveFirst reaches A and moveLast reaches E. A with 9
    // goes behind E whether or not update was called, while the amount is no sort key and leaves
    // the order alone.
    const Case cases[] = {
        {"nothing written", [](Recordset&) {}, u"順番"_s, u"ABCDE"_s},
        {"a key written and updated",
         [](Recordset& rs) {
             rs.moveFirst();
             rs.setValue(u"順番"_s, 9);
             rs.update();
         },
         u"順番 ASC"_s, u"BCDEA"_s},
        {"a key written, its edit pending",
         [](Recordset& rs) {
             rs.moveFirst();
             rs.setValue(u"順番"_s, 9);
         },
         u"順番"_s, u"BCDEA"_s},
        {"an amount written, its edit pending",
         [](Recordset& rs) {
             rs.moveLast();
             rs.setValue(u"金額"_s, 9);
         },
         u"順番"_s, u"ABCDE"_s},
        {"nothing written, descending", [](Recordset&) {}, u"順番 DESC"_s, u"EDCBA"_s},
    };
    for (const Case& c : cases) {
        auto lines = makeLines({{1, u"A"_s}, {2, u"B"_s}, {3, u"C"_s}, {4, u"D"_s}, {5, u"E"_s}});
        auto sorted = lines->clone();
        sorted->setSort(u"順番"_s);
        // Leaves the first row, so that position 1 below can come from setSort alone.
        sorted->moveLast();
        // The writer lives to the end of the loop body, so its edit is still pending when both
        // sorts run.
        auto writer = lines->clone();
        c.writes(*writer);
        sorted->setSort(c.sort);
        EXPECT_EQ(sorted->absolutePosition(), 1) << c.what;
        EXPECT_EQ(codes(*sorted), c.order) << c.what;
        auto fresh = lines->clone();
        fresh->setSort(c.sort);
        EXPECT_EQ(codes(*fresh), c.order) << c.what;
    }
}
