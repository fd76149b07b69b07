/*
 * Checks reading a recordset's rows by index, scanning one field, and the event raised when a
 * recordset moves or is written. Most tests build a small recordset in memory, put it under a
 * sort, a filter or a pending edit, and compare one way of reading with another that must agree.
 * Scans that use a test on the value are held against a plain scan of every row, also after
 * changes made through a clone that shares the rows. The last group counts announcements around
 * single operations, where each success must give exactly one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "AdoTestSupport.h"
#include "runtime/ado/Errors.h"

// The rows shown read by index without moving, and the Changed event a view follows.

using namespace ado;

namespace {

// Counts the announcements made while the operation runs. The handler refers to the local count,
// so it has to be disconnected before returning. An operation that may raise must catch its own
// error, or the disconnect is skipped.
int changesOf(Recordset& rs, const std::function<void()>& operation) {
    int count = 0;
    const auto connection = rs.Changed.connect([&] { ++count; });
    operation();
    rs.Changed.disconnect(connection);
    return count;
}

// The values of every row of a fresh clone, read row by row.
std::vector<std::vector<vb::Variant>> cloneRows(const Recordset& rs) {
    // A new clone is taken on each call, so no sort or filter of an earlier reader can affect the
    // order.
    const auto clone = rs.clone();
    std::vector<std::vector<vb::Variant>> rows;
    for (int row = 0; row < clone->recordCount(); ++row) rows.push_back(clone->valuesAt(row));
    return rows;
}

// The four-iterator form of std::equal also compares lengths, so a missing row or field gives
// false instead of a read past the end.
bool sameRows(const std::vector<std::vector<vb::Variant>>& a,
              const std::vector<std::vector<vb::Variant>>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                          [](const vb::Variant& v, const vb::Variant& w) { return v.identical(w); });
    });
}

}  // namespace

// The stored rows are the rows a fresh clone shows, in its order, whatever the recordset's own sort,
// filter, position and pending edit or new row.
TEST(RecordsetRowsShown, TheStoredRowsAreThoseOfAFreshClone) {
    // The change runs on rows added in the order C, A, B, D, and codes is what storage must then
    // hold.
    struct Case {
        const char* what;
        std::function<void(Recordset&)> change;
        const char16_t* codes;  // of the stored rows, in order
    };
    // The position starts on C. One moveNext therefore deletes A and leaves CBD, while moveLast
    // edits D and gives CABX before any save. The new row E stands last although a sort is set,
    // since stored order ignores the sort.
    const std::vector<Case> cases = {
        {"as added", [](Recordset&) {}, u"CABD"},
        {"sorted and filtered",
         [](Recordset& rs) {
             rs.setSort(u"順番 DESC"_s);
             rs.setFilter(u"順番 <> 2"_s);
         },
         u"CABD"},
        {"a row deleted",
         [](Recordset& rs) {
             rs.moveNext();
             rs.deleteRecord();
         },
         u"CBD"},
        {"a pending edit",
         [](Recordset& rs) {
             rs.moveLast();
             rs.setValue(u"コード"_s, u"X"_s);
         },
         u"CABX"},
        {"a pending new row",
         [](Recordset& rs) {
             rs.setSort(u"順番"_s);
             rs.addNew();
             rs.setValue(u"コード"_s, u"E"_s);
         },
         u"CABDE"},
    };
    for (const Case& c : cases) {
        auto lines = makeLines({{3, u"C"_s}, {1, u"A"_s}, {2, u"B"_s}, {4, u"D"_s}});
        c.change(*lines);
        const std::vector<std::vector<vb::Variant>> stored = lines->storedRowValues();
        QString codes;
        // Index 1 is コード, the second field that makeLines appends.
        for (const auto& row : stored) codes += vb::CStr(row[1]);
        EXPECT_EQ(codes, QString::fromUtf16(c.codes)) << c.what;
        EXPECT_TRUE(sameRows(stored, cloneRows(*lines))) << c.what;
    }
    EXPECT_TRUE(makeLines({})->storedRowValues().empty());
    // Never opened, so it must raise, unlike the open recordset without rows above, which returns
    // an empty list.
    Recordset closed;
    EXPECT_EQ(VB_ERROR_OF(closed.storedRowValues()), err::kObjectClosed);
}

TEST(RecordsetRowsShown, ReadByIndexUnderSortAndFilterWithoutMoving) {
    auto lines = makeLines({{3, u"C"_s}, {1, u"A"_s}, {2, u"B"_s}, {4, u"D"_s}});
    lines->setSort(u"順番 DESC"_s);
    // Descending order gives D, C, B, A, and the filter drops B. The rows shown are D, C, A at
    // indexes 0, 1, 2.
    lines->setFilter(u"順番 <> 2"_s);
    lines->moveNext();  // C, after D
    const vb::Variant mark = lines->bookmark();
    ASSERT_EQ(lines->recordCount(), 3);
    EXPECT_EQ(vb::CStr(lines->valueAt(0, 1)), u"D"_s);
    EXPECT_EQ(vb::CStr(lines->valueAt(1, 1)), u"C"_s);
    EXPECT_EQ(vb::CStr(lines->valueAt(2, 1)), u"A"_s);
    // The bookmark was taken while standing on C, so the one read by index 1 must be the same.
    EXPECT_TRUE(lines->bookmarkAt(1).identical(mark));
    for (int row = 0; row < 3; ++row) {
        const std::vector<vb::Variant> values = lines->valuesAt(row);
        const std::vector<vb::Variant>& inPlace = lines->valuesInPlace(row);
        // The sizes are asserted first because the loop below indexes both lists; a short one ends
        // the test here.
        ASSERT_EQ(values.size(), size_t(lines->fields().count()));
        ASSERT_EQ(inPlace.size(), values.size());
        for (int field = 0; field < lines->fields().count(); ++field) {
            EXPECT_TRUE(values[size_t(field)].identical(lines->valueAt(row, field))) << row << field;
            EXPECT_TRUE(inPlace[size_t(field)].identical(values[size_t(field)])) << row << field;
        }
    }
    // Positions count from 1 and row indexes from 0, so the current row C is index 1 and position
    // 2.
    EXPECT_EQ(lines->absolutePosition(), 2) << "reading by index does not move";
    const std::vector<vb::Variant> current = lines->currentValues();
    ASSERT_EQ(current.size(), size_t(lines->fields().count()));
    for (int field = 0; field < lines->fields().count(); ++field)
        EXPECT_TRUE(current[size_t(field)].identical(lines->value(field))) << field;
    EXPECT_EQ(vb::CStr(lines->value(u"コード"_s)), u"C"_s);
}

TEST(RecordsetRowsShown, AnIndexOutsideTheRowsRaises9) {
    auto lines = makeLines({{1, u"A"_s}});
    // With one row only index 0 is valid, and these are its nearest neighbours on both sides. Each
    // reader has its own try block, so an error from one does not keep the others from being
    // tested.
    for (int row : {-1, 1}) {
        try {
            lines->valueAt(row, 0);
            ADD_FAILURE() << row;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), vb::err::kSubscript);
        }
        try {
            lines->valuesAt(row);
            ADD_FAILURE() << row;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), vb::err::kSubscript);
        }
        try {
            lines->valuesInPlace(row);
            ADD_FAILURE() << row;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), vb::err::kSubscript);
        }
    }
}

TEST(RecordsetRowsShown, TheCurrentRowsValuesNeedACurrentRow) {
    auto lines = makeLines({{1, u"A"_s}});
    // Stepping past the only row is allowed and leaves the recordset at EOF, where there is no row
    // to read.
    lines->moveNext();
    try {
        lines->currentValues();
        ADD_FAILURE() << "read at EOF";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), err::kNoCurrentRecord);
    }
}

TEST(RecordsetRowsShown, APendingEditIsReadAtItsIndex) {
    auto lines = makeLines({{1, u"A"_s}, {2, u"B"_s}});
    lines->moveLast();
    // No update follows: both readers must show the edited text while the edit is still pending.
    lines->setValue(u"コード"_s, u"X"_s);
    EXPECT_EQ(vb::CStr(lines->valueAt(1, 1)), u"X"_s);
    EXPECT_EQ(vb::CStr(lines->valuesInPlace(1)[1]), u"X"_s);
}

TEST(RecordsetRowsShown, AScanOfAFieldVisitsTheRowsShownInOrderAsValueAtReadsThem) {
    auto lines = makeLines({{3, u"C"_s}, {1, u"A"_s}, {2, u"B"_s}, {4, u"D"_s}});
    lines->setSort(u"順番 DESC"_s);
    lines->setFilter(u"順番 <> 2"_s);
    lines->moveNext();
    lines->setValue(u"コード"_s, u"X"_s);  // a pending edit of the second row shown
    const int position = lines->absolutePosition();
    std::vector<std::pair<int, QString>> seen;
    // The callback itself reads from the recordset by index, so a scan must allow such reads while
    // it runs. The row passed is the index among the rows shown, not the place in storage.
    lines->scanField(1, [&](int row, const vb::Variant& value) {
        EXPECT_TRUE(value.identical(lines->valueAt(row, 1))) << row;
        seen.emplace_back(row, vb::CStr(value));
    });
    const std::vector<std::pair<int, QString>> expected = {{0, u"D"_s}, {1, u"X"_s}, {2, u"A"_s}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(lines->absolutePosition(), position) << "a scan does not move";
    // The edit is dropped before closing, because ADO refuses to close a recordset while an edit
    // is in progress.
    lines->cancelUpdate();
    lines->close();
    try {
        lines->scanField(1, [](int, const vb::Variant&) {});
        ADD_FAILURE() << "scanned a closed recordset";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), err::kObjectClosed);
    }
}

namespace {

// The type is checked first, so a Null コード, as in a new row not yet filled, simply fails the test.
// Only a capital X at the start counts.
bool marked(const vb::Variant& value) { return value.isString() && value.asString().startsWith(u'X'); }

using Visited = std::vector<std::pair<int, QString>>;

// Uses the same function that the tests hand to watchField, so a scan after a watch asks for the
// very test being watched. Index 1 is again コード.
Visited markedRows(const Recordset& rs) {
    Visited seen;
    rs.scanFieldWhere(1, marked,
                      [&](int row, const vb::Variant& value) { seen.emplace_back(row, vb::CStr(value)); });
    return seen;
}

// What a scan of every row finds for the same test.
Visited markedRowsOfAll(const Recordset& rs) {
    // This way applies the test to each value as it is read and so serves as the reference for the
    // scan above.
    Visited seen;
    rs.scanField(1, [&](int row, const vb::Variant& value) {
        if (marked(value)) seen.emplace_back(row, vb::CStr(value));
    });
    return seen;
}

}  // namespace

// Each case changes rows in a way that could leave an earlier test result out of date. Before the
// change the rows shown are 5 XE, 4 D, 3 XC, 1 A, so the marked ones are at indexes 0 and 2.
TEST(RecordsetRowsShown, AScanOfTheRowsThatPassATestFindsWhatAScanOfEveryRowFinds) {
    const struct {
        const char* what;
        std::function<void(Recordset& rs, Recordset& clone)> act;
    } cases[] = {
        {"nothing changed", [](Recordset&, Recordset&) {}},
        {"values written through a clone",
         [](Recordset&, Recordset& c) {
             c.moveFirst();  // 3 XC
             c.setValue(u"コード"_s, u"C"_s);
             // Moving on saves the edit of row 3. After the update below, XC has become C and A
             // has become XA, so a result kept for either row would be wrong.
             c.moveNext();  // 1 A
             c.setValue(u"コード"_s, u"XA"_s);
             c.update();
         }},
        {"edits pending",
         [](Recordset& rs, Recordset& c) {
             rs.moveNext();  // 4 D
             rs.setValue(u"コード"_s, u"XD"_s);
             c.moveFirst();  // 3 XC
             // Neither edit is saved: one is pending in the recordset and one in the clone when
             // the scans run.
             c.setValue(u"コード"_s, u"C"_s);
         }},
        {"an edit cancelled",
         [](Recordset& rs, Recordset&) {
             rs.moveLast();  // 1 A
             rs.setValue(u"コード"_s, u"XA"_s);
             rs.moveFirst();  // 5 XE, the edit saved
             rs.setValue(u"コード"_s, u"E"_s);
             // Only the second edit is taken back. Row 5 is XE again, while XA in row 1 was saved
             // by the move and stays marked.
             rs.cancelUpdate();
         }},
        {"rows added, one cancelled",
         [](Recordset& rs, Recordset& c) {
             c.addNew();
             c.setValue(u"順番"_s, 6);
             c.setValue(u"コード"_s, u"XG"_s);
             c.update();
             rs.addNew();
             rs.setValue(u"順番"_s, 7);
             rs.setValue(u"コード"_s, u"XH"_s);
             // The cancelled row XH must not remain among the rows found, though it was marked
             // while it was being filled in.
             rs.cancelUpdate();
         }},
        {"rows deleted",
         [](Recordset& rs, Recordset&) {
             rs.moveFirst();  // 5 XE
             // With row 5 gone the rows behind it move up: XC goes from index 2 to index 1, so a
             // remembered index would point at the wrong row.
             rs.deleteRecord();
             rs.moveLast();  // 1 A
             rs.deleteRecord();
         }},
        {"a row moved by its sort key",
         [](Recordset&, Recordset& c) {
             c.moveFirst();  // 3 XC
             // Only the sort key changes, not the text. The row stays marked, but 9 is now the
             // highest key, so its place under the descending sort is a different one.
             c.setValue(u"順番"_s, 9);
             c.update();
         }},
        {"a row written and its write taken back by an edit of another",
         [](Recordset& rs, Recordset& c) {
             c.moveLast();  // 5 XE
             c.setValue(u"コード"_s, u"E"_s);
             rs.moveFirst();  // 5, read with the clone's pending edit
             // The order matters: this edit starts on the row while the clone's change to it is
             // pending, and it is saved after the clone has cancelled. It touches 金額 only, yet
             // both scans must still agree on コード.
             rs.setValue(u"金額"_s, 1);
             c.cancelUpdate();
             rs.update();
         }},
    };
    // Without the early watch, the first filtered scan comes after all the rows and changes are in
    // place.
    for (const bool watchedFirst : {true, false}) {
        for (const auto& c : cases) {
            auto rs = std::make_shared<Recordset>();
            rs->fields().append(u"順番"_s, adSingle);
            rs->fields().append(u"コード"_s, adVarWChar, 20);
            rs->fields().append(u"金額"_s, adCurrency);
            rs->setLockType(adLockOptimistic);
            rs->open();
            // Watched before the rows come: each is tested as it is written.
            if (watchedFirst) rs->watchField(1, marked);
            for (const auto& [order, code] : std::vector<std::pair<int, QString>>{
                     {3, u"XC"_s}, {1, u"A"_s}, {2, u"XB"_s}, {4, u"D"_s}, {5, u"XE"_s}}) {
                rs->addNew();
                rs->setValue(u"順番"_s, order);
                rs->setValue(u"コード"_s, code);
                rs->update();
            }
            // The clone is taken before the sort and filter are set and walks the rows as they
            // were added. That is why its first row is 3 XC and its last 5 XE in the cases above.
            auto clone = rs->clone();
            rs->setSort(u"順番 DESC"_s);
            rs->setFilter(u"順番 <> 2"_s);
            c.act(*rs, *clone);
            // Taken after the change and before the filtered scan, by the way that does not depend
            // on a watch.
            const Visited expected = markedRowsOfAll(*rs);
            EXPECT_EQ(markedRows(*rs), expected) << c.what << (watchedFirst ? ", watched first" : "");
            // The second call must give the same list, so a scan may not use up or alter what it
            // relies on.
            EXPECT_EQ(markedRows(*rs), expected) << c.what << ", scanned again";
        }
    }
    auto closed = makeLines({{1, u"XA"_s}});
    closed->close();
    EXPECT_THROW(markedRows(*closed), vb::Error);
}

TEST(RecordsetRowsShown, TheRowsThatPassATestAreFoundUnderEveryOrderOfManyRows) {
    // Rows with repeated sort values, the marked ones scattered, in runs and last.
    auto rs = std::make_shared<Recordset>();
    rs->fields().append(u"順番"_s, adSingle);
    rs->fields().append(u"コード"_s, adVarWChar, 20);
    rs->setLockType(adLockOptimistic);
    rs->open();
    rs->watchField(1, marked);
    for (int i = 0; i < 300; ++i) {
        // Marks 29 of the 300 rows: eight single ones (5, 42, 79 and so on up to 264), the run
        // from 120 to 130, and the last ten.
        const bool mark = i % 37 == 5 || (i >= 120 && i < 131) || i >= 290;
        rs->addNew();
        // 7 and 50 share no factor, so each key from 0 to 49 occurs six times and every sort on 順番
        // has ties to settle.
        rs->setValue(u"順番"_s, (i * 7) % 50);
        rs->setValue(u"コード"_s, (mark ? u"X"_s : u"N"_s) + QString::number(i));
        rs->update();
    }
    // An empty text removes the sort or the filter, so the plain stored order is covered too.
    for (const char16_t* sort : {u"", u"順番", u"順番 DESC", u"コード DESC", u"順番, コード DESC"}) {
        for (const char16_t* filter : {u"", u"順番 > 10"}) {
            rs->setSort(QString::fromUtf16(sort));
            rs->setFilter(QString::fromUtf16(filter));
            const Visited expected = markedRowsOfAll(*rs);
            // Keeps the comparison below from passing merely because both lists are empty.
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(markedRows(*rs), expected) << "sort " << QString::fromUtf16(sort).toStdString()
                                                 << ", filter " << QString::fromUtf16(filter).toStdString();
        }
    }
}

TEST(RecordsetChanged, EveryOperationThatMovesOrWritesIsAnnouncedOnce) {
    auto lines = makeLines({{1, u"A"_s}, {2, u"B"_s}, {3, u"C"_s}});
    Recordset& rs = *lines;
    // The operations run in this order on one recordset, and some need the one before: Update
    // saves the field write, CancelUpdate drops the row from AddNew, and the move by 2 starts from
    // the first row of three. Take care when moving or removing a line.
    const struct {
        const char* name;
        std::function<void()> operation;
    } cases[] = {
        {"MoveNext", [&] { rs.moveNext(); }},
        {"MovePrevious", [&] { rs.movePrevious(); }},
        {"MoveLast", [&] { rs.moveLast(); }},
        {"MoveFirst", [&] { rs.moveFirst(); }},
        {"Move", [&] { rs.move(2); }},
        {"AbsolutePosition", [&] { rs.setAbsolutePosition(1); }},
        {"Bookmark", [&] { rs.setBookmark(rs.bookmarkAt(1)); }},
        {"Find", [&] { rs.find(u"コード = 'C'"_s, 0, adSearchForward, adBookmarkFirst); }},
        {"field write", [&] { rs.setValue(u"コード"_s, u"Y"_s); }},
        {"Update", [&] { rs.update(); }},
        {"Find, not found", [&] { rs.find(u"コード = 'Z'"_s); }},
        {"Sort", [&] { rs.setSort(u"順番 DESC"_s); }},
        {"Filter", [&] { rs.setFilter(u"順番 > 1"_s); }},
        {"AddNew", [&] { rs.addNew(); }},
        {"CancelUpdate of an added row", [&] { rs.cancelUpdate(); }},
        {"Delete", [&] { rs.deleteRecord(); }},
        {"Requery", [&] { rs.requery(); }},
    };
    // Each operation gets its own connection and count, so announcements do not add up from one
    // case to the next.
    for (const auto& c : cases) EXPECT_EQ(changesOf(rs, c.operation), 1) << c.name;
}

TEST(RecordsetChanged, AMoveThatSavesAPendingEditIsOneChange) {
    auto lines = makeLines({{1, u"A"_s}, {2, u"B"_s}});
    // This write happens before counting starts. The moveNext below then both saves the edit and
    // moves, and must still announce once, not twice.
    lines->setValue(u"コード"_s, u"X"_s);
    EXPECT_EQ(changesOf(*lines, [&] { lines->moveNext(); }), 1);
}

TEST(RecordsetChanged, ACloneAnnouncesItsOwnChangesOnly) {
    auto lines = makeLines({{1, u"A"_s}, {2, u"B"_s}});
    // A clone shares the rows but has its own position, so moving it changes nothing for a view
    // that follows the original.
    auto clone = lines->clone();
    EXPECT_EQ(changesOf(*lines, [&] { clone->moveNext(); }), 0);
    EXPECT_EQ(changesOf(*clone, [&] { clone->moveFirst(); }), 1);
}

TEST(RecordsetChanged, AFailedMoveAnnouncesNothing) {
    auto lines = makeLines({{1, u"A"_s}});
    // This first move succeeds and reaches EOF; only the next one, inside the counted operation,
    // fails.
    lines->moveNext();
    EXPECT_EQ(changesOf(*lines,
                        [&] {
                            try {
                                // The error is caught inside the operation, so changesOf still
                                // disconnects its handler and returns the count of 0.
                                lines->moveNext();
                            } catch (const vb::Error& e) {
                                EXPECT_EQ(e.number(), err::kNoCurrentRecord);
                            }
                        }),
              0);
}
