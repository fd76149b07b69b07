/*
 * Exercises recordsets whose rows live in memory, with no connection behind them: fields are
 * appended while the recordset is closed, open() makes it usable, and rows are then added,
 * written, moved over, deleted and cloned. A failure is checked by its number through VB_ERROR_OF
 * or by the description of the vb::Error thrown. Tables of cases drive the tests of conversion,
 * refusal and the count of writes, mostly with a new recordset per case so that one case cannot
 * disturb the next. Clones share rows and that count with their source, so several tests ask both.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "AdoTestSupport.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Errors.h"

using namespace ado;

TEST(RecordsetMemory, AppendedFieldsAreNullableWritableAndSized) {
    Recordset rs;
    rs.fields().append(u"ID"_s, adInteger, 0, adFldFixed);
    rs.fields().append(u"名"_s, adVarWChar, 50);
    rs.open();
    EXPECT_EQ(rs.fields().count(), 2);
    const Field& id = rs.fields()[u"id"_s];  // names are found without regard to case
    EXPECT_EQ(id.type(), adInteger);
    // The append gave a size of 0, yet 4 is reported: a Long takes its size from its type, while
    // the text field below keeps the 50 it was given.
    EXPECT_EQ(id.definedSize(), 4);
    // The mask leaves other flags out of the comparison. The append asked for adFldFixed alone, so
    // the other two flags are added by the recordset.
    EXPECT_EQ(id.attributes() & (adFldUpdatable | adFldIsNullable | adFldFixed),
              adFldUpdatable | adFldIsNullable | adFldFixed);
    EXPECT_EQ(rs.fields()[1].definedSize(), 50);
    // No lock type was chosen, so this is the default of a recordset opened without a source. It
    // has to be a writable one, or the addNew asked about next would be refused.
    EXPECT_EQ(rs.lockType(), adLockBatchOptimistic);
    EXPECT_TRUE(rs.supports(adAddNew));
    // Both ends are true at once when there is no row, which tells an empty recordset from one
    // standing at either end.
    EXPECT_TRUE(rs.bof() && rs.eof());
}

TEST(RecordsetMemory, RefusesWhatItCannotDo) {
    struct Case {
        const char* what;
        int number;
        std::function<void(Recordset&)> act;
    };
    // The recordset has one field and no rows in each case, so it stands at EOF from the start.
    // The two missing-field cases therefore also fix an order: the field is looked up before a
    // current row is asked for, as kItemNotFound wins over kNoCurrentRecord.
    const std::vector<Case> cases = {
        {"append to an open recordset", err::kNotAllowedInContext,
         [](Recordset& rs) { rs.fields().append(u"x"_s, adInteger); }},
        {"field that does not exist", err::kItemNotFound, [](Recordset& rs) { rs.value(u"nope"_s); }},
        {"field index past the end", err::kItemNotFound, [](Recordset& rs) { rs.value(3); }},
        {"MoveFirst of an empty recordset", err::kNoCurrentRecord, [](Recordset& rs) { rs.moveFirst(); }},
        {"MoveNext at EOF", err::kNoCurrentRecord, [](Recordset& rs) { rs.moveNext(); }},
        {"reading a field at EOF", err::kNoCurrentRecord, [](Recordset& rs) { rs.value(0); }},
        {"opening twice", err::kObjectOpen, [](Recordset& rs) { rs.open(); }},
        {"a sort field that does not exist", err::kItemNotFound,
         [](Recordset& rs) { rs.setSort(u"x ASC"_s); }},
        {"a malformed filter", err::kBadArgument, [](Recordset& rs) { rs.setFilter(u"[n] = "_s); }},
    };
    for (const Case& c : cases) {
        Recordset rs;
        rs.fields().append(u"n"_s, adInteger);
        rs.open();
        EXPECT_EQ(VB_ERROR_OF(c.act(rs)), c.number) << c.what;
    }
    // Moving a recordset that was never opened fails for its closed state and not for the missing
    // row. Opening it then fails too, because open() without a source needs at least one appended
    // field.
    Recordset closed;
    EXPECT_EQ(VB_ERROR_OF(closed.moveNext()), err::kObjectClosed);
    EXPECT_EQ(VB_ERROR_OF(closed.open()), err::kBadArgument) << "no fields";
}

// What a failed operation says is what a Japanese user of the platform reads for it, word for word.
TEST(RecordsetMemory, FailuresAreDescribedInJapanese) {
    const auto descriptionOf = [](const std::function<void()>& act) {
        try {
            act();
        } catch (const vb::Error& e) {
            return e.description();
        }
        // Reached when act throws no vb::Error. The expected texts all have content, so a failure
        // that did not happen shows up as a mismatch.
        return QString();
    };
    Recordset rs;
    rs.fields().append(u"n"_s, adInteger);
    rs.open();
    Recordset closed;
    Connection connection;
    // The cases share rs and depend on their order. The first leaves a new row open after its
    // value is refused; the second cancels that row, which empties the recordset again, so that
    // its MoveNext really starts at EOF.
    const struct {
        const char* what;
        std::function<void()> act;
        QString text;
    } cases[] = {
        {"a number field given letters", [&] { rs.addNew(), rs.setValue(u"n"_s, u"abc"_s); },
         u"複数ステップの操作でエラーが発生しました。各状態の値を確認してください。"_s},
        {"MoveNext at EOF", [&] { rs.cancelUpdate(), rs.moveNext(); },
         u"BOF と EOF のいずれかが True になっているか、または現在のレコードが削除されています。"
         u"要求された操作には、現在のレコードが必要です。"_s},
        {"a field that does not exist", [&] { rs.value(u"nope"_s); },
         u"要求された名前、または序数に対応する項目がコレクションで見つかりません。"_s},
        {"a closed recordset", [&] { closed.moveNext(); },
         u"オブジェクトが閉じている場合は、操作は許可されません。"_s},
        {"a connection never opened", [&] { connection.execute(u"SELECT 1"_s); },
         u"接続を、この操作を実行するために使用することはできません。"
         u"このコンテキストで閉じられているか無効です。"_s},
        {"a connection to another provider", [&] { connection.open(u"Provider=SQLOLEDB;Data Source=x"_s); },
         u"プロバイダが見つかりません。正しくインストールされていない可能性があります。"_s},
    };
    for (const auto& c : cases) EXPECT_EQ(descriptionOf(c.act), c.text) << c.what;
}

TEST(RecordsetMemory, WritingConvertsToTheFieldType) {
    Recordset rs;
    rs.fields().append(u"n"_s, adInteger);
    rs.fields().append(u"d"_s, adDate);
    rs.fields().append(u"c"_s, adCurrency);
    rs.fields().append(u"t"_s, adVarWChar, 3);
    rs.fields().append(u"b"_s, adBoolean);
    rs.open();
    // Gives setValue a current row to write to. No update() follows in this test, so the values
    // read back below were converted when they were set and not when a row was saved.
    rs.addNew();
    rs.setValue(u"n"_s, u"12"_s);
    rs.setValue(u"d"_s, u"2024/01/31"_s);
    rs.setValue(u"c"_s, 1234.56789);
    rs.setValue(u"t"_s, 42);
    rs.setValue(u"b"_s, -1);
    EXPECT_TRUE(rs.value(u"n"_s).identical(int32_t{12}));
    EXPECT_TRUE(rs.value(u"d"_s).isDate());
    EXPECT_EQ(vb::CStr(rs.value(u"d"_s)), u"2024/01/31"_s);
    // A Currency counts ten-thousandths: 1234.56789 becomes 12345678.9 of them and is rounded to
    // 12345679.
    EXPECT_EQ(rs.value(u"c"_s).asCurrency(), vb::Currency::fromRaw(12345679));
    EXPECT_TRUE(rs.value(u"t"_s).identical(u"42"_s));
    EXPECT_TRUE(rs.value(u"b"_s).identical(true));

    // Both refusals carry the same number, whether the text cannot be read as a number or has four
    // characters for a size of three.
    EXPECT_EQ(VB_ERROR_OF(rs.setValue(u"n"_s, u"abc"_s)), err::kMultipleStep);
    EXPECT_EQ(VB_ERROR_OF(rs.setValue(u"t"_s, u"abcd"_s)), err::kMultipleStep) << "longer than its size";
    // An appended field accepts Null whatever its type, as it is made nullable; no conversion to a
    // date is tried.
    rs.setValue(u"d"_s, vb::Variant::null());
    EXPECT_TRUE(rs.value(u"d"_s).isNull());
}

// A value already of the field's own type is kept as it is; a value of a near type is converted
// to the field's type, and the range, size and finiteness checks hold for both ways of writing.
TEST(RecordsetMemory, ValuesOfTheFieldsOwnTypeAndOfNearTypes) {
    struct Case {
        const char* what;
        int32_t type;
        int32_t size;
        vb::Variant value;
        vb::Variant kept;  // Empty: refused with kMultipleStep
    };
    // A default Variant is Empty, and the loop takes that as the mark of a refused value. Null
    // could not serve, since a field can hold it.
    const vb::Variant refused;
    // The numbers sit on the edges of the types: an Integer holds -32768 to 32767, so one step
    // beyond on either side is refused, and a signed byte ends at 127, so 200 is. A Double halfway
    // between two whole numbers goes to the even one, 2.5 to 2. As a Currency, 12.5 is 125000
    // ten-thousandths.
    const std::vector<Case> cases = {
        {"Long in a Long", adInteger, 0, int32_t{7}, int32_t{7}},
        {"Integer in a Long", adInteger, 0, int16_t{7}, int32_t{7}},
        {"Integer in an Integer", adSmallInt, 0, int16_t{7}, int16_t{7}},
        {"Long in an Integer", adSmallInt, 0, int32_t{7}, int16_t{7}},
        {"Long beyond an Integer", adSmallInt, 0, int32_t{40000}, refused},
        {"the least Long an Integer holds", adSmallInt, 0, int32_t{-32768}, int16_t{-32768}},
        {"the greatest Long an Integer holds", adSmallInt, 0, int32_t{32767}, int16_t{32767}},
        {"Long just below an Integer", adSmallInt, 0, int32_t{-32769}, refused},
        {"Long just above an Integer", adSmallInt, 0, int32_t{32768}, refused},
        {"Double in an Integer, to the even", adSmallInt, 0, 2.5, int16_t{2}},
        {"Integer beyond a signed byte", adTinyInt, 0, int16_t{200}, refused},
        {"Currency in a Currency", adCurrency, 0, vb::Currency::fromRaw(125000),
         vb::Currency::fromRaw(125000)},
        {"Double in a Currency", adCurrency, 0, 12.5, vb::Currency::fromRaw(125000)},
        {"Date in a Date", adDate, 0, vb::Variant::date(45383.0), vb::Variant::date(45383.0)},
        {"Boolean in a Boolean", adBoolean, 0, true, true},
        {"Long in a Boolean", adBoolean, 0, int32_t{0}, false},
        {"Double in a Double", adDouble, 0, 0.1, 0.1},
        {"infinite Double in a Double", adDouble, 0, std::numeric_limits<double>::infinity(), refused},
        {"NaN Single in a Single", adSingle, 0, std::numeric_limits<float>::quiet_NaN(), refused},
        {"text within its size", adVarWChar, 3, u"abc"_s, u"abc"_s},
        {"text longer than its size", adVarWChar, 3, u"abcd"_s, refused},
        {"long text in a memo", adLongVarWChar, 0, u"abcd"_s, u"abcd"_s},
        {"Long in a text", adVarWChar, 3, int32_t{42}, u"42"_s},
    };
    for (const Case& c : cases) {
        // Type and size are fixed by the append, so each case needs a recordset of its own.
        Recordset rs;
        rs.fields().append(u"f"_s, c.type, c.size);
        rs.open();
        rs.addNew();
        // A refused case ends here: the plain setValue below would throw out of the test.
        if (c.kept.isEmpty()) {
            EXPECT_EQ(VB_ERROR_OF(rs.setValue(0, c.value)), err::kMultipleStep) << c.what;
            continue;
        }
        rs.setValue(0, c.value);
        EXPECT_TRUE(rs.value(0).identical(c.kept)) << c.what;
    }
}

TEST(RecordsetMemory, AFieldTellsTheValueItWouldKeepWithoutWritingIt) {
    Recordset rs;
    rs.fields().append(u"n"_s, adInteger);
    rs.fields().append(u"c"_s, adCurrency);
    rs.fields().append(u"t"_s, adVarWChar, 3);
    rs.open();
    // kept() converts and checks as setValue does, but needs only the field's definition. The
    // recordset has no row at this point, where setValue would have nothing to write to.
    EXPECT_TRUE(rs.field(u"n"_s).kept(u"12"_s).identical(int32_t{12})) << "no current row needed";
    EXPECT_EQ(rs.field(u"c"_s).kept(1234.56789).asCurrency(), vb::Currency::fromRaw(12345679));
    EXPECT_TRUE(rs.field(u"t"_s).kept(42).identical(u"42"_s));
    EXPECT_TRUE(rs.field(u"t"_s).kept(vb::Variant::null()).isNull());
    EXPECT_EQ(VB_ERROR_OF(rs.field(u"n"_s).kept(u"abc"_s)), err::kMultipleStep);
    EXPECT_EQ(VB_ERROR_OF(rs.field(u"t"_s).kept(u"abcd"_s)), err::kMultipleStep);
    // Neither the answers nor the two refusals above left a trace: no row was added and no edit
    // was begun.
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_EQ(rs.editMode(), adEditNone);
}

// The fields tell by position what their field would keep, as the field itself does, with the error
// of a missing field outside them.
TEST(RecordsetMemory, TheFieldsTellByPositionTheValueAFieldWouldKeep) {
    Recordset rs;
    rs.fields().append(u"n"_s, adInteger);
    rs.fields().append(u"t"_s, adVarWChar, 3);
    rs.open();
    const auto clone = rs.clone();
    struct Case {
        const char* what;
        int position;
        vb::Variant value;
        vb::Variant kept;
        // 0 when a value is expected. Otherwise it is the error number, and kept is left Empty and
        // not compared.
        int error;
    };
    // There are two fields, at positions 0 and 1, so 2 and -1 are the nearest positions outside on
    // each side.
    const std::vector<Case> cases = {
        {"number from a text", 0, u"12"_s, int32_t{12}, 0},
        {"text from a number", 1, 42, u"42"_s, 0},
        {"Null", 1, vb::Variant::null(), vb::Variant::null(), 0},
        {"no number", 0, u"abc"_s, {}, err::kMultipleStep},
        {"text too long", 1, u"abcd"_s, {}, err::kMultipleStep},
        {"past the last field", 2, 1, {}, err::kItemNotFound},
        {"before the first field", -1, 1, {}, err::kItemNotFound},
    };
    for (const Case& c : cases) {
        // The clone must answer as its source does, although the fields were appended to the
        // source alone.
        for (const Recordset* set : {&rs, clone.get()}) {
            if (c.error != 0) {
                EXPECT_EQ(VB_ERROR_OF(set->fields().kept(c.position, c.value)), c.error) << c.what;
                continue;
            }
            EXPECT_TRUE(set->fields().kept(c.position, c.value).identical(c.kept)) << c.what;
            // The same question put to the field itself, so that the two ways cannot drift apart.
            EXPECT_TRUE(set->fields()[c.position].kept(c.value).identical(c.kept)) << c.what;
        }
    }
}

// A recordset's Field objects follow its definitions as they are when a field is first used: after
// fields are added to a closed recordset whose fields were used, every field is there, in order.
TEST(RecordsetMemory, FieldsUsedBeforeMoreAreAddedGiveEveryFieldAfterwards) {
    Recordset rs;
    rs.fields().append(u"a"_s, adInteger);
    rs.fields().append(u"b"_s, adVarWChar, 10);
    rs.open();
    // Uses a field before the third one exists. A list of Field objects built here and never
    // renewed would still have two entries at the end.
    EXPECT_EQ(rs.fields()[0].name(), u"a"_s);
    const auto clone = rs.clone();
    EXPECT_EQ(clone->fields().indexOf(u"B"_s), 1) << "found by name before any field is used";
    EXPECT_EQ(clone->fields()[u"b"_s].definedSize(), 10);
    // Append is refused on an open recordset, so the close has to come first. It keeps a and b,
    // and c therefore lands at index 2.
    rs.close();
    rs.fields().append(u"c"_s, adDouble);
    QStringList names;
    for (const auto& field : rs.fields()) names << field->name();
    EXPECT_EQ(names, QStringList({u"a"_s, u"b"_s, u"c"_s}));
    EXPECT_EQ(rs.fields().count(), 3);
    EXPECT_EQ(rs.fields()[2].type(), adDouble);
    EXPECT_EQ(rs.fields().indexOf(u"C"_s), 2);
}

TEST(RecordsetMemory, MovingSavesTheEditAndCancelUpdateUndoesIt) {
    auto rs = makeLines({{1, u"A"_s}, {2, u"B"_s}});
    rs->setValue(u"コード"_s, u"X"_s);
    EXPECT_EQ(rs->editMode(), adEditInProgress);
    rs->moveNext();
    EXPECT_EQ(rs->editMode(), adEditNone);
    rs->setValue(u"コード"_s, u"Y"_s);
    rs->cancelUpdate();
    // Row 1 keeps the X that moveNext saved without an update(), and row 2 goes back from Y to B.
    EXPECT_EQ(codes(*rs), u"XB"_s);
}

TEST(RecordsetMemory, RowsBeingAddedCountAndCancelRemovesThem) {
    auto rs = makeLines({{1, u"A"_s}, {2, u"B"_s}});
    rs->addNew();
    rs->setValue(u"コード"_s, u"C"_s);
    EXPECT_EQ(rs->recordCount(), 3) << "the row still being added counts";
    // Positions count from 1, so the new row after the two existing ones is at 3 before it is
    // saved.
    EXPECT_EQ(rs->absolutePosition(), 3);
    rs->cancelUpdate();
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(codes(*rs), u"AB"_s);

    rs->addNew();
    rs->setValue(u"コード"_s, u"C"_s);
    rs->addNew();  // saves the first
    rs->setValue(u"コード"_s, u"D"_s);
    // D has had no update() when the rows are read, yet it is among them, after the C that the
    // second addNew saved.
    EXPECT_EQ(codes(*rs), u"ABCD"_s);
}

// The count of writes moves with every change of the rows a recordset and its clones share, an
// edit not yet saved included, and stays while they are only read.
TEST(RecordsetMemory, RevisionCountsEveryWriteAndNoRead) {
    struct Case {
        const char* what;
        // Whether the case is expected to move the count. By how much is left open.
        bool writes;
        std::function<void(Recordset&, Recordset&)> act;  // the recordset and a clone of it
    };
    const std::vector<Case> cases = {
        {"a value written, not saved", true,
         [](Recordset& rs, Recordset&) { rs.setValue(u"コード"_s, u"X"_s); }},
        {"the same value written again", true,
         [](Recordset& rs, Recordset&) { rs.setValue(u"コード"_s, rs.value(u"コード"_s)); }},
        {"a value written through the clone", true,
         [](Recordset&, Recordset& c) { c.setValue(u"コード"_s, u"X"_s); }},
        {"a row added", true, [](Recordset& rs, Recordset&) { rs.addNew(); }},
        {"a row deleted", true, [](Recordset& rs, Recordset&) { rs.deleteRecord(); }},
        {"an edit cancelled", true,
         [](Recordset& rs, Recordset&) {
             rs.setValue(u"コード"_s, u"X"_s);
             // Taken after the write, because a comparison with the count from the start would
             // pass on the write alone. The cancel has to move the count once more, as it changes
             // the rows back.
             const uint64_t written = rs.revision();
             rs.cancelUpdate();
             EXPECT_NE(rs.revision(), written);
         }},
        {"moves, reads, a sort and a filter", false,
         [](Recordset& rs, Recordset& c) {
             // No edit is pending, so this move has nothing to save and must leave the count
             // alone.
             rs.moveLast();
             (void)rs.value(u"コード"_s);
             (void)c.valueAt(1, 0);
             // A sort and a filter change the order and choice of rows a recordset shows, not the
             // shared rows themselves.
             c.setSort(u"コード DESC"_s);
             c.setFilter(u"[コード] = 'A'"_s);
             (void)c.recordCount();
         }},
    };
    for (const Case& c : cases) {
        auto rs = makeLines({{1, u"A"_s}, {2, u"B"_s}});
        auto clone = rs->clone();
        const uint64_t before = rs->revision();
        c.act(*rs, *clone);
        EXPECT_EQ(rs->revision() != before, c.writes) << c.what;
        // The count belongs to the shared rows, so both must report the same number whichever of
        // the two did the writing.
        EXPECT_EQ(clone->revision(), rs->revision()) << c.what;
    }
}

TEST(RecordsetMemory, DeletedRowStaysCurrentUntilTheNextMove) {
    auto rs = makeLines({{1, u"A"_s}, {2, u"B"_s}, {3, u"C"_s}});
    rs->moveNext();
    rs->deleteRecord();
    // Standing on a deleted row is neither end, so bof() and eof() do not reveal it. Reading a
    // value fails with a number of its own, different from that of a missing row.
    EXPECT_FALSE(rs->bof());
    EXPECT_FALSE(rs->eof());
    EXPECT_EQ(VB_ERROR_OF(rs->value(0)), err::kDeletedRow);
    rs->moveNext();
    EXPECT_EQ(vb::CStr(rs->value(u"コード"_s)), u"C"_s) << "the row that followed the deleted one";

    // Now C goes as well. The step back passes over B, deleted earlier, and lands on A.
    rs->deleteRecord();
    rs->movePrevious();
    EXPECT_EQ(vb::CStr(rs->value(u"コード"_s)), u"A"_s);
    rs->deleteRecord();
    // With the last row gone both ends are true at once, without a move, unlike the first delete
    // above, which left the recordset on its deleted row.
    EXPECT_TRUE(rs->bof() && rs->eof()) << "no row left";
}

TEST(RecordsetMemory, PositionsAndMoves) {
    auto rs = makeLines({{1, u"A"_s}, {2, u"B"_s}, {3, u"C"_s}, {4, u"D"_s}});
    rs->setAbsolutePosition(3);
    EXPECT_EQ(vb::CStr(rs->value(u"コード"_s)), u"C"_s);
    // Counts from the current row: 3 - 2 = 1.
    rs->move(-2);
    EXPECT_EQ(rs->absolutePosition(), 1);
    // Starts from the last row wherever the recordset stands. One step beyond row 4 is EOF, which
    // is a place to be and no error.
    rs->move(1, adBookmarkLast);
    EXPECT_TRUE(rs->eof());
    // At EOF the position is a special constant and not 5.
    EXPECT_EQ(rs->absolutePosition(), adPosEOF);
    rs->movePrevious();
    EXPECT_EQ(vb::CStr(rs->value(u"コード"_s)), u"D"_s);
    // A move that overshoots stops at BOF without an error. Only a further step back from there
    // fails, as the next check shows.
    rs->move(-10);
    EXPECT_TRUE(rs->bof());
    EXPECT_EQ(VB_ERROR_OF(rs->movePrevious()), err::kNoCurrentRecord);
    // Unlike a relative move, a position must name an existing row; 5 is one beyond the four.
    EXPECT_EQ(VB_ERROR_OF(rs->setAbsolutePosition(5)), err::kBadArgument);
}

TEST(RecordsetMemory, ReadOnlyCloneCannotWrite) {
    auto rs = makeLines({{1, u"A"_s}});
    auto readOnly = rs->clone(adLockReadOnly);
    EXPECT_FALSE(readOnly->supports(adAddNew));
    EXPECT_EQ(VB_ERROR_OF(readOnly->setValue(0, 5)), err::kNotSupported);
    EXPECT_EQ(VB_ERROR_OF(readOnly->addNew()), err::kNotSupported);
    // The read-only lock holds for the one clone it was given to. A clone made without a lock type
    // can still write.
    EXPECT_TRUE(rs->clone()->supports(adAddNew | adDelete | adUpdate | adBookmark));
}

TEST(RecordsetMemory, CloseKeepsTheFieldsOfAnInMemoryRecordset) {
    auto rs = makeLines({{1, u"A"_s}});
    auto clone = rs->clone();
    rs->close();
    EXPECT_EQ(rs->state(), adStateClosed);
    EXPECT_EQ(rs->fields().count(), 3);
    // No append is needed, since the three fields outlived the close. Opening starts with no rows
    // and does not take back the one the clone still holds.
    rs->open();
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_EQ(clone->recordCount(), 1) << "a clone keeps the rows";
}

TEST(RecordsetMemory, FieldAsVariantObjectReadsItsValue) {
    auto rs = makeLines({{7, u"A"_s}});
    const vb::Variant field(rs->fields().itemObject(u"順番"_s));
    // The Variant holds the field as an object, and the conversion goes through it to the current
    // row's value, 7.
    EXPECT_EQ(vb::CDbl(field), 7.0);
    EXPECT_EQ(vb::TypeName(vb::Variant(rs)), u"Recordset"_s);
}
