/*
 * Runs a repeater against an ado::Recordset and follows values in both directions. A binding joins
 * a property of the live row to a record field through a format: moving the recordset or writing a
 * field calls the row's setters, and typing into the row writes the field at once. The tests drive
 * one side and read the other, using the row's log to see which setters ran and in what order. A
 * change caused by a setter must not be taken for typing and written back.
 */
#include <QDate>

#include "RepeaterFixture.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Currency.h"

// Binding both ways: what a record's field shows through each format, and what typing writes back.

namespace {

// One round trip: value is put in the record, shown is the text it must give, typed replaces that
// text, and stored is what the field must then hold.
struct FormatCase {
    const char* name;
    const char16_t* field;
    const char16_t* format;
    vb::Variant value;
    const char16_t* shown;
    const char16_t* typed;
    vb::Variant stored;
};

vb::Variant day(int y, int m, int d) { return vb::Variant::date(QDate(y, m, d)); }

// A format ending in # shows 0 as blank, while one ending in 0 shows it; Null is blank under both.
// Clearing the box stores Null in number, amount and date fields but an empty string in the text
// field. The field decides the stored type: 2,500 typed for 金額 becomes a Currency of 2500.
const FormatCase kFormatCases[] = {
    {"blank zero", u"コード", u"#######", vb::Variant(0), u"", u"56", vb::Variant(56)},
    {"blank zero, Null", u"コード", u"#######", vb::Variant::null(), u"", u"7", vb::Variant(7)},
    {"blank zero, number", u"コード", u"#######", vb::Variant(1234), u"1234", u"", vb::Variant::null()},
    {"zero shown", u"コード", u"######0", vb::Variant(0), u"0", u"0", vb::Variant(0)},
    {"zero shown, Null", u"コード", u"######0", vb::Variant::null(), u"", u"12", vb::Variant(12)},
    {"two decimals", u"率", u"######0.00", vb::Variant(0.0), u"0.00", u"10.25", vb::Variant(10.25)},
    {"two decimals, rounding", u"率", u"######0.00", vb::Variant(8.5), u"8.50", u"", vb::Variant::null()},
    {"amount", u"金額", u"###,###,##0", vb::Variant(vb::Currency::fromWhole(1234567)), u"1,234,567", u"2,500",
     vb::Variant(vb::Currency::fromWhole(2500))},
    {"amount, zero", u"金額", u"###,###,##0", vb::Variant(vb::Currency::fromWhole(0)), u"0", u"",
     vb::Variant::null()},
    {"amount, Null", u"金額", u"###,###,##0", vb::Variant::null(), u"", u"99",
     vb::Variant(vb::Currency::fromWhole(99))},
    {"amount with decimals", u"金額", u"###,###,##0.00", vb::Variant(vb::Currency::fromDouble(1234.5)),
     u"1,234.50", u"1,000.25", vb::Variant(vb::Currency::fromDouble(1000.25))},
    {"date", u"日付", u"yyyy/mm/dd", day(2024, 1, 31), u"2024/01/31", u"2024/02/29", day(2024, 2, 29)},
    {"date, Null", u"日付", u"yyyy/mm/dd", vb::Variant::null(), u"", u"", vb::Variant::null()},
    {"no format, text", u"摘要", u"", vb::Variant(QStringLiteral("家賃")), u"家賃", u"",
     vb::Variant(QString())},
    {"no format, number", u"コード", u"", vb::Variant(0), u"0", u"", vb::Variant::null()},
};

}  // namespace

TEST_F(RepeaterTest, EachFormatShowsTheFieldAndTypingWritesItBackAtOnce) {
    for (const FormatCase& c : kFormatCases) {
        SCOPED_TRACE(c.name);
        auto records = makeRecords(3);
        // The value goes into the second record, so that it reaches the row through a move and not
        // through the first binding.
        records->moveNext();
        records->setValue(QString::fromUtf16(c.field), c.value);
        records->update();
        records->moveFirst();
        // Assigning the new form destroys the last one with its child repeater, so the repeater
        // pointer has to be replaced straight after.
        form = std::make_unique<QWidget>();
        repeater = new repeater::DataRepeater(form.get());
        repeater->setGeometry(0, 0, 440, 200);
        form->show();
        load(records, {{QStringLiteral("金額"), QString::fromUtf16(c.field), QString::fromUtf16(c.format)}});
        rs->moveNext();
        EXPECT_EQ(live().amount()->text(), QString::fromUtf16(c.shown));
        type(live().amount(), QString::fromUtf16(c.typed));
        EXPECT_EQ(rs->absolutePosition(), 2) << "typing does not move";
        // Read without calling update, since typing has to reach the field at once.
        const vb::Variant stored = rs->value(QString::fromUtf16(c.field));
        EXPECT_TRUE(stored.identical(c.stored)) << ::testing::PrintToString(stored);
    }
}

TEST_F(RepeaterTest, TheFirstBindingShowsTheCurrentRecordInBindingOrder) {
    load(makeRecords(5));
    EXPECT_EQ(events.first(), QStringLiteral("RepeatedControlLoaded"));
    EXPECT_EQ(live().log, (QStringList{u"set 摘要=摘要 0"_s, u"changed 摘要"_s, u"set コード=100"_s,
                                       u"bound コード"_s, u"set 金額=0"_s, u"changed 金額"_s}));
    EXPECT_EQ(vb::CStr(rs->value(u"摘要"_s)), u"摘要 0"_s)
        << "what the row announced while shown is not written back";
    EXPECT_EQ(rs->editMode(), ado::adEditNone);
}

// The move logs bound for コード, while typing 555 logs changed three times, once a key. That
// difference is how a row tells a user's edit from a record being shown.
TEST_F(RepeaterTest, AMoveCallsEverySetterInBindingOrderAndTheMarkTellsItFromTyping) {
    load(makeRecords(5));
    live().log.clear();
    rs->moveNext();
    EXPECT_EQ(live().log, (QStringList{u"set 摘要=摘要 1"_s, u"changed 摘要"_s, u"set コード=101"_s,
                                       u"bound コード"_s, u"set 金額=1,000"_s, u"changed 金額"_s}));
    live().log.clear();
    type(live().code(), u"555"_s);
    EXPECT_EQ(live().log, (QStringList{u"changed コード"_s, u"changed コード"_s, u"changed コード"_s}))
        << "each key announced; no setter runs again";
    EXPECT_EQ(field(u"コード"_s), u"555"_s);
    EXPECT_EQ(rs->absolutePosition(), 2);
}

TEST_F(RepeaterTest, ASetterThatLeavesTheTextUnchangedRaisesNothing) {
    auto records = makeRecords(3);
    records->moveNext();
    // The second record gets the 摘要 and コード of the first, so the move alters only 金額, from 0 to
    // 1,000. All three setters still run, but just that one announces a change.
    records->setValue(u"摘要"_s, u"摘要 0"_s);
    records->setValue(u"コード"_s, 100);
    records->update();
    records->moveFirst();
    load(records);
    live().log.clear();
    rs->moveNext();
    EXPECT_EQ(live().log, (QStringList{u"set 摘要=摘要 0"_s, u"set コード=100"_s, u"set 金額=1,000"_s,
                                       u"changed 金額"_s}));
}

TEST_F(RepeaterTest, AHostWriteToTheCurrentRecordCallsThatSetterOnly) {
    load(makeRecords(3));
    live().log.clear();
    rs->setValue(u"金額"_s, vb::Currency::fromWhole(5000));
    EXPECT_EQ(live().log, (QStringList{u"set 金額=5,000"_s, u"changed 金額"_s}));
    EXPECT_EQ(live().amount()->text(), u"5,000"_s);
    EXPECT_EQ(field(u"金額"_s), u"5000"_s) << "the change the setter caused is not written back";
}

// Both bindings share the property 金額, so one typed text of 1,500 has to end up as 1500 in each
// field, whatever the format of its binding.
TEST_F(RepeaterTest, TypingInAFieldBoundTwiceWritesBothFields) {
    load(makeRecords(3), {{u"金額"_s, u"金額"_s, u"###,###,##0"_s}, {u"金額"_s, u"率"_s, u"######0.00"_s}});
    type(live().amount(), u"1,500"_s);
    EXPECT_EQ(field(u"金額"_s), u"1500"_s);
    EXPECT_EQ(field(u"率"_s), u"1500"_s);
}

TEST_F(RepeaterTest, ADrawnRecordIsRedrawnWhenItsFieldChanges) {
    load(makeRecords(10));
    const QRect third = repeater->recordRect(2);
    const QImage before = repeater->viewport()->grab(third).toImage();
    // The clone has a cursor of its own, so it can edit the third record while rs, and with it the
    // live row, stays on the first.
    auto clone = rs->clone();
    clone->move(2);
    clone->setValue(u"摘要"_s, u"書き換えた摘要"_s);
    clone->update();
    repeater->viewport()->repaint();
    const QImage after = repeater->viewport()->grab(third).toImage();
    EXPECT_NE(before, after);
    savePng(u"redrawn-record"_s);
}
