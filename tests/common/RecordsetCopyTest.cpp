/*
 * Exercises the procedures that write a field, copy rows, clone field definitions and find a
 * largest value, all on in-memory recordsets. Source rows carry the prefix "s" and IDs from 101,
 * target rows mostly "t" and IDs from 1, so a value shows which side it came from.
 * sfCopyRecordsetData fits an existing target to the source, while sfCopyRecordset puts a new
 * recordset in the target's place. Success is an empty text, and failures come back as text too.
 */
#include <gtest/gtest.h>

#include "common/M安全なプロシージャ.h"
#include "runtime/vb/Collection.h"
#include "tests/support/MemoryRecordset.h"

using namespace Qt::StringLiterals;
using vb::Variant;

namespace {

// The order counts, since one test addresses 順番 by its position, 1.
const std::vector<std::pair<QString, int32_t>> kLineFields = {
    {u"明細ID"_s, ado::adInteger}, {u"順番"_s, ado::adInteger}, {u"摘要"_s, ado::adVarWChar}};

// lines(3, 101, "s") gives (101, 1, "s1") to (103, 3, "s3") and stands on the first row. A count
// of 0 gives an open recordset without rows.
std::shared_ptr<ado::Recordset> lines(int count, int firstId, const QString& prefix) {
    std::vector<std::vector<Variant>> rows;
    for (int i = 0; i < count; ++i) rows.push_back({firstId + i, i + 1, prefix + QString::number(i + 1)});
    return memoryRecordset(kLineFields, rows);
}

TEST(sfEditField, ChecksInOrder) {
    // Without rows it is at EOF as soon as it opens, so it breaks two rules at once and shows
    // which is checked first.
    auto readOnlyAtEof = std::make_shared<ado::Recordset>();
    readOnlyAtEof->fields().append(u"a"_s, ado::adInteger);
    // ADO takes the lock type when the recordset opens, so it has to be set before that.
    readOnlyAtEof->setLockType(ado::adLockReadOnly);
    readOnlyAtEof->open();
    auto updatableAtEof = lines(1, 1, u"x"_s);
    updatableAtEof->moveNext();

    struct Case {
        const char* label;
        Variant recordset;
        Variant field;
        QString result;
    };
    const Case cases[] = {
        {"Nothing", Variant::nothing(), u"摘要"_s, u"sfEditField\t-1\tレコードセットが存在しません\n"_s},
        {"no object", Variant(), u"摘要"_s, u"sfEditField\t-1\tレコードセットが存在しません\n"_s},
        {"not a recordset", std::make_shared<vb::Collection>(), u"摘要"_s,
         u"sfEditField\t-2\tレコードセットではありません\n"_s},
        {"read-only comes before the position", readOnlyAtEof, u"a"_s,
         u"sfEditField\t-3\tレコードセットはリードオンリーで更新できません\n"_s},
        {"at EOF", updatableAtEof, u"摘要"_s, u"sfEditField\t-4\tカーソルの位置が不正です\n"_s},
        {"unknown field", lines(1, 1, u"x"_s), u"無い"_s, u"sfEditField\t3265\t"_s},
    };
    for (const Case& c : cases) {
        // Only the start is compared, because the row for the unknown field gives the error number
        // without its message.
        EXPECT_TRUE(sfEditField(c.recordset, c.field, u"v"_s).startsWith(c.result)) << c.label;
    }
}

TEST(sfEditField, WritesWithoutUpdate) {
    auto rst = lines(2, 1, u"x"_s);
    EXPECT_EQ(sfEditField(rst, u"摘要"_s, u"新"_s), u""_s);
    EXPECT_EQ(sfEditField(rst, 1, 9), u""_s);
    // The edit is still pending: the new values can be read from the recordset, but the caller has
    // to call update.
    EXPECT_EQ(rst->editMode(), ado::adEditInProgress);
    EXPECT_EQ(rst->value(u"摘要"_s), u"新"_s);
    EXPECT_EQ(rst->value(u"順番"_s), 9);
}

TEST(sfCopyRecordsetData, MatchesTheTargetToTheSourceRows) {
    struct Case {
        const char* label;
        int sourceRows;
        int targetRows;
    };
    // Rows are matched by position. With 3 source and 5 target rows the last two are removed; with
    // 3 and 2 one is added.
    for (const Case c : {Case{"target longer", 3, 5}, Case{"target shorter", 3, 2},
                         Case{"target empty", 2, 0}, Case{"same length", 3, 3}}) {
        auto source = lines(c.sourceRows, 101, u"s"_s);
        auto target = lines(c.targetRows, 1, u"t"_s);
        ASSERT_EQ(sfCopyRecordsetData(source, target, u""_s), u""_s) << c.label;
        EXPECT_EQ(target->recordCount(), c.sourceRows) << c.label;
        std::vector<Variant> expected;
        for (int i = 0; i < c.sourceRows; ++i) expected.push_back(u"s"_s + QString::number(i + 1));
        EXPECT_EQ(columnValues(*target, u"摘要"_s), expected) << c.label;
        // The caller finds the target on its first row, whatever was added or removed.
        EXPECT_EQ(target->absolutePosition(), 1) << c.label;
    }
}

TEST(sfCopyRecordsetData, ExcludedFieldsKeepTheirValues) {
    auto source = lines(3, 101, u"s"_s);
    auto target = lines(2, 1, u"t"_s);
    // ID is not a field of either recordset; such a name in the list does no harm.
    ASSERT_EQ(sfCopyRecordsetData(source, target, vb::Array::of({u"明細ID"_s, u"ID"_s})), u""_s);
    const std::vector<Variant> ids = columnValues(*target, u"明細ID"_s);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], 2);
    // The third row was added by the copy, and its excluded field was never filled.
    EXPECT_TRUE(ids[2].isNull());
}

TEST(sfCopyRecordsetData, FieldNamesMatchExactly) {
    // Neither id nor 他 exists in the target, so both are passed over, and 明細ID keeps its 1 because
    // id is a different name.
    auto source =
        memoryRecordset({{u"id"_s, ado::adInteger}, {u"摘要"_s, ado::adVarWChar}, {u"他"_s, ado::adInteger}},
                        {{7, u"s"_s, 1}});
    auto target = lines(1, 1, u"t"_s);
    ASSERT_EQ(sfCopyRecordsetData(source, target, Variant()), u""_s);
    EXPECT_EQ(target->value(u"明細ID"_s), 1);
    EXPECT_EQ(target->value(u"摘要"_s), u"s"_s);
}

TEST(sfCopyRecordsetData, Refusals) {
    auto target = lines(2, 1, u"t"_s);
    // It has a field but was never opened, which gives ADO error 3704.
    auto closed = std::make_shared<ado::Recordset>();
    closed->fields().append(u"摘要"_s, ado::adVarWChar, 50);
    EXPECT_EQ(sfCopyRecordsetData(Variant::nothing(), target, u""_s), u"FromRst Is Nothing"_s);
    EXPECT_EQ(sfCopyRecordsetData(target, Variant::nothing(), u""_s), u"ToRst Is Nothing"_s);
    EXPECT_TRUE(sfCopyRecordsetData(closed, target, u""_s).startsWith(u"sfCopyRecordsetData\t3704\t"_s));
    // None of the refused calls may have changed the target.
    EXPECT_EQ(columnValues(*target, u"摘要"_s), (std::vector<Variant>{u"t1"_s, u"t2"_s}));
}

// Reloading settings from an empty file and pasting an empty buffer both rely on this.
TEST(sfCopyRecordsetData, AnEmptySourceEmptiesTheTarget) {
    struct Case {
        const char* label;
        std::shared_ptr<ado::Recordset> target;
    };
    // The target's position on entry must not matter, so one target starts on its last row and
    // another past it.
    auto onLastRow = lines(3, 1, u"t"_s);
    onLastRow->moveLast();
    auto atEof = lines(2, 1, u"t"_s);
    atEof->moveLast();
    atEof->moveNext();
    for (const Case& c : {Case{"empty target", lines(0, 1, u"t"_s)}, Case{"one row", lines(1, 1, u"t"_s)},
                          Case{"five rows", lines(5, 1, u"t"_s)}, Case{"on its last row", onLastRow},
                          Case{"at EOF", atEof}}) {
        EXPECT_EQ(sfCopyRecordsetData(lines(0, 1, u"s"_s), c.target, u""_s), u""_s) << c.label;
        EXPECT_EQ(c.target->recordCount(), 0) << c.label;
        // Both flags together are ADO's sign of a recordset without rows.
        EXPECT_TRUE(c.target->eof() && c.target->bof()) << c.label;
    }
}

TEST(sfCopyRecordsetData, AFailingFieldEndsTheCopyWithItsLine) {
    auto source = memoryRecordset({{u"摘要"_s, ado::adVarWChar}}, {{u"1"_s}, {u"abc"_s}, {u"3"_s}});
    // The target field is numeric, so "1" is converted, "abc" fails and the third row is never
    // reached. That leaves 1, 8, 9: the rows before the failure stay copied.
    auto target = memoryRecordset({{u"摘要"_s, ado::adInteger}}, {{7}, {8}, {9}});
    const QString result = sfCopyRecordsetData(source, target, u""_s);
    EXPECT_TRUE(result.startsWith(u"sfEditField\t"_s)) << result.toStdString();
    // Ends an edit still pending on the target before columnValues moves through the rows.
    target->update();
    EXPECT_EQ(columnValues(*target, u"摘要"_s), (std::vector<Variant>{1, 8, 9}));
}

TEST(sfCopyRecordset, CopiesFieldsAndRowsIntoANewRecordset) {
    auto source = lines(3, 101, u"s"_s);
    Variant target = lines(1, 1, u"old"_s);
    // Holds the old recordset so that its state can be checked after the target has been replaced.
    const auto previous = target.objectAs<ado::Recordset>();
    ASSERT_EQ(sfCopyRecordset(source, target), u""_s);
    EXPECT_FALSE(previous->isOpen());
    const auto copy = target.objectAs<ado::Recordset>();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, source);
    // The last row is still being added when the copy returns. This is checked before
    // columnValues, since moving off the row would save it in ADO.
    EXPECT_EQ(copy->editMode(), ado::adEditAdd);
    EXPECT_EQ(copy->value(u"摘要"_s), u"s3"_s);
    EXPECT_EQ(copy->activeConnection(), nullptr);
    EXPECT_EQ(copy->recordCount(), 3);
    EXPECT_EQ(columnValues(*copy, u"明細ID"_s), (std::vector<Variant>{101, 102, 103}));
}

TEST(sfCopyRecordset, TypedTargetAndFailures) {
    std::shared_ptr<ado::Recordset> typed;
    ASSERT_EQ(sfCopyRecordset(lines(2, 1, u"s"_s), typed), u""_s);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->recordCount(), 2);

    std::shared_ptr<ado::Recordset> fromEmpty;
    // An empty source gives 3021, ADO's error for no current record, yet the target has already
    // been replaced by a new recordset.
    EXPECT_TRUE(sfCopyRecordset(lines(0, 1, u"s"_s), fromEmpty).startsWith(u"sfCopyRecordset\t3021\t"_s));
    ASSERT_TRUE(fromEmpty);
    EXPECT_EQ(fromEmpty->recordCount(), 0);

    // The old target is closed on the way, and closing a recordset that was never opened is ADO
    // error 3704.
    Variant unopened = std::make_shared<ado::Recordset>();
    EXPECT_TRUE(sfCopyRecordset(lines(1, 1, u"s"_s), unopened).startsWith(u"sfCopyRecordset\t3704\t"_s));
}

TEST(dfCloneFieldsRst, CopiesTheFieldDefinitions) {
    auto source = lines(2, 1, u"s"_s);
    const auto clone = dfCloneFieldsRst(source);
    ASSERT_TRUE(clone);
    // Only the definitions are copied; the caller has to open the clone before adding rows.
    EXPECT_FALSE(clone->isOpen());
    ASSERT_EQ(clone->fields().count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(clone->fields()[i].name(), source->fields()[i].name());
        EXPECT_EQ(clone->fields()[i].type(), source->fields()[i].type());
        EXPECT_EQ(clone->fields()[i].definedSize(), source->fields()[i].definedSize());
    }
    EXPECT_EQ(dfCloneFieldsRst(Variant::nothing()), nullptr);
}

TEST(dfGetMaxValue, LargestValueWithoutMovingTheRow) {
    auto rst = memoryRecordset({{u"No"_s, ado::adInteger}}, {{3}, {Variant::null()}, {7}, {5}});
    // Moves from the first row to the second, where No is Null. The search must skip that Null and
    // come back to this row.
    rst->move(1);
    EXPECT_EQ(dfGetMaxValue(rst, u"No"_s), 7);
    EXPECT_EQ(rst->absolutePosition(), 2);
    // No rows, an unknown field and no recordset all give 0, so a caller cannot tell them from a
    // largest value of 0.
    EXPECT_EQ(dfGetMaxValue(memoryRecordset({{u"No"_s, ado::adInteger}}), u"No"_s), 0);
    EXPECT_EQ(dfGetMaxValue(rst, u"無い"_s), 0);
    EXPECT_EQ(dfGetMaxValue(nullptr, u"No"_s), 0);
}

}  // namespace
