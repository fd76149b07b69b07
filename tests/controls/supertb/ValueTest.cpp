/*
 * Checks how a SuperTB box turns text into what it shows and what it reads back, depending on its
 * FieldType. Text takes three routes here: through the Text setter, straight into the inner Text1,
 * and through the conversion done when the focus leaves the box. The routes don't format alike, so
 * each has its own cases with its own expected strings. The tables run one box per row, and the
 * recorded services.messages tell whether the box reported anything to the operator.
 */
#include "BoxFixture.h"

using namespace lumeno;

namespace {

class Value : public BoxTest {};

// One write through Text(...): `shown` is the display that results and `read` is what Text()
// returns. They differ where the display carries decoration: 1234567 shows as 1,234,567 and reads
// as 1234567.
struct WriteCase {
    const char* name;
    Stored stored;
    const char16_t* written;
    const char16_t* shown;
    const char16_t* read;
};

// Decimals are treated differently by type: a plain number cuts 12.9 to 12, a comma number rounds
// 1234.5 to 1,235, and a display-only comma float cuts 1234.5678 to 1,234.56. An empty amount
// stays empty and gets no yen sign.
TEST_F(Value, WritesAndReadsByFieldType) {
    const WriteCase cases[] = {
        {"number drops the decimals", {{"FieldType", 数値}}, u"12.9", u"12", u"12"},
        {"number keeps a whole value", {{"FieldType", 数値}}, u"-45", u"-45", u"-45"},
        {"float shows two decimals", {{"FieldType", 浮動小数点型}}, u"12.9", u"12.90", u"12.90"},
        {"comma number", {{"FieldType", カンマ付数値}}, u"1234567", u"1,234,567", u"1234567"},
        {"comma number rounds", {{"FieldType", カンマ付数値}}, u"1234.5", u"1,235", u"1235"},
        {"postal code", {{"FieldType", 郵便番号}}, u"123-4567", u"123－4567", u"1234567"},
        {"digit string", {{"FieldType", 数字}}, u"a1-2b3", u"123", u"123"},
        {"free text with a mask", {{"FieldType", 文字}, {"FormatMask", ">"}}, u"abc", u"ABC", u"ABC"},
        {"free text", {{"FieldType", 文字}}, u"12.9", u"12.9", u"12.9"},
        {"comma float regroups", {{"FieldType", カンマ付浮動小数点型}}, u"1234.5", u"1,234.5", u"1234.5"},
        {"empty amount", {{"FieldType", 通貨}}, u"", u"", u""},
        {"display-only amount",
         {{"FieldType", 通貨}, {"DispOnly", true}},
         u"-1234",
         u"-\u00A51,234",
         u"-1234"},
        {"display-only comma float",
         {{"FieldType", カンマ付浮動小数点型}, {"DispOnly", true}},
         u"1234",
         u"1,234",
         u"1234"},
        {"display-only comma float cut",
         {{"FieldType", カンマ付浮動小数点型}, {"DispOnly", true}},
         u"1234.5678",
         u"1,234.56",
         u"1234.56"},
        {"display-only postal code is stable",
         {{"FieldType", 郵便番号}, {"DispOnly", true}},
         u"1234567",
         u"123－4567",
         u"1234567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SuperTB* box = makeBox(c.stored);
        box->Text(QString::fromUtf16(c.written));
        EXPECT_EQ(shown(box), QString::fromUtf16(c.shown));
        EXPECT_EQ(box->Text(), QString::fromUtf16(c.read));
        // Reading by member name, here in lower case, must give the same value as the direct call.
        EXPECT_EQ(box->getMember(u"text"_qs).asString(), QString::fromUtf16(c.read));
        delete box;
    }
    // Checked once after the loop, so it covers every row, but a failure here doesn't name the
    // row.
    EXPECT_TRUE(services.messages.empty());
}

// Reading cleans up the text without changing the display: commas, a yen sign or a backslash go,
// "12." loses its point, "-0" becomes "0" and a lone "-" becomes empty.
TEST_F(Value, ReadingDropsSignsOfNothingAndATrailingPoint) {
    SuperTB* box = makeBox({{"FieldType", 浮動小数点型}});
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"-0", u"0"}, {u"-", u""}, {u"12.", u"12"}, {u"\\1,234", u"1234"}, {u"\u00A51,234", u"1234"}};
    for (const auto& [inner, read] : cases) {
        // Set on the inner box to bypass the conversion of the Text setter, so that the reading
        // alone is tested.
        box->Text1()->setText(QString::fromUtf16(inner));
        EXPECT_EQ(box->Text(), QString::fromUtf16(read)) << QString::fromUtf16(inner).toStdString();
    }
}

struct LeaveCase {
    const char* name;
    Stored stored;
    const char16_t* inner;  // the text as the operator left it
    const char16_t* shown;
    const char16_t* read;
};

// Leaving formats less than writing does: a float keeps 12.5 instead of gaining a second decimal,
// and a postal code ends without its dash. 123－45678 is first cut to eight characters, 123－4567,
// and then loses the dash to give 1234567. A lone point counts as zero, so an amount shows ¥0, or
// nothing with ZeroToNull, while a lone minus becomes empty.
TEST_F(Value, LeavingConvertsByFieldType) {
    const LeaveCase cases[] = {
        {"zeros of a number", {{"FieldType", 数値}}, u"000", u"0", u"0"},
        {"signed zero", {{"FieldType", 数値}}, u"-0", u"0", u"0"},
        {"zeros with ZeroToNull", {{"FieldType", 数値}, {"ZeroToNull", true}}, u"-00", u"", u""},
        {"a lone minus", {{"FieldType", 数値}}, u"-", u"", u""},
        {"a lone point in an amount", {{"FieldType", 通貨}}, u".", u"\u00A50", u"0"},
        {"negative amount", {{"FieldType", 通貨}}, u"-1,234", u"-\u00A51,234", u"-1234"},
        {"amount", {{"FieldType", 通貨}}, u"1234", u"\u00A51,234", u"1234"},
        {"a lone point with ZeroToNull", {{"FieldType", カンマ付数値}, {"ZeroToNull", true}}, u".", u"", u""},
        {"comma number zero", {{"FieldType", カンマ付数値}}, u"00", u"0", u"0"},
        {"comma number", {{"FieldType", カンマ付数値}}, u"1234", u"1,234", u"1234"},
        {"float trailing point", {{"FieldType", 浮動小数点型}}, u"12.", u"12", u"12"},
        {"float keeps its decimals", {{"FieldType", 浮動小数点型}}, u"12.5", u"12.5", u"12.5"},
        {"float zero with ZeroToNull",
         {{"FieldType", カンマ付浮動小数点型}, {"ZeroToNull", true}},
         u"0.00",
         u"",
         u""},
        {"postal code cut to eight", {{"FieldType", 郵便番号}}, u"123－45678", u"1234567", u"1234567"},
        {"postal code", {{"FieldType", 郵便番号}}, u"123－4567", u"1234567", u"1234567"},
        {"text with a mask", {{"FieldType", 電話番号}, {"FormatMask", "<"}}, u"ABC", u"abc", u"abc"},
        {"value equal to Min and Max", {{"FieldType", 数値}, {"Min", "5"}, {"Max", "5"}}, u"5", u"5", u"5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SuperTB* box = makeBox(c.stored);
        SuperTB* elsewhere = makeBox({{"FieldType", 文字}});
        // The focus comes first and the raw text second, so that the text present at the moment of
        // leaving is exactly `inner`.
        enter(box);
        box->Text1()->setText(QString::fromUtf16(c.inner));
        leaveTo(elsewhere);
        // The focus having moved shows that the box didn't refuse the value.
        EXPECT_EQ(QApplication::focusWidget(), elsewhere->Text1());
        EXPECT_EQ(shown(box), QString::fromUtf16(c.shown));
        EXPECT_EQ(box->Text(), QString::fromUtf16(c.read));
        delete box;
        delete elsewhere;
    }
    EXPECT_TRUE(services.messages.empty());
}

struct LimitCase {
    const char* name;
    Stored stored;
    const char16_t* inner;
    bool refused;
};

// Both limits are inclusive and compare the number, not its display: 9,999 is over a Max of 9998
// although it holds a comma. Empty text is not held against Min, and a text field ignores the
// limits. A refusal returns the focus, keeps the text as typed and raises neither Change nor Out.
TEST_F(Value, AValueOutsideMinOrMaxKeepsTheFocusSilently) {
    const LimitCase cases[] = {
        {"below Min", {{"FieldType", 数値}, {"Min", "1"}}, u"0", true},
        {"at Min", {{"FieldType", 数値}, {"Min", "1"}}, u"1", false},
        {"above Max", {{"FieldType", カンマ付数値}, {"Max", "9998"}}, u"9,999", true},
        {"at Max", {{"FieldType", カンマ付数値}, {"Max", "9998"}}, u"9,998", false},
        {"numeric limit", {{"FieldType", 浮動小数点型}, {"Max", 31}}, u"31.5", true},
        {"empty text passes", {{"FieldType", 数値}, {"Min", "1"}}, u"", false},
        {"texts have no limits", {{"FieldType", 文字}, {"Min", "1"}}, u"0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SuperTB* box = makeBox(c.stored);
        SuperTB* elsewhere = makeBox({{"FieldType", 文字}});
        int events = 0;
        box->Change.connect([&] { ++events; });
        box->Out.connect([&](int16_t&, int16_t&) { ++events; });
        enter(box);
        box->Text1()->setText(QString::fromUtf16(c.inner));
        // Starts the count again, so that only events raised by the leaving itself are counted,
        // not those of entering or of setText.
        events = 0;
        leaveTo(elsewhere);
        if (c.refused) {
            EXPECT_EQ(QApplication::focusWidget(), box->Text1());
            EXPECT_EQ(shown(box), QString::fromUtf16(c.inner));
            EXPECT_EQ(events, 0);
        } else {
            EXPECT_EQ(QApplication::focusWidget(), elsewhere->Text1());
        }
        delete box;
        delete elsewhere;
    }
    EXPECT_TRUE(services.messages.empty());
}

// Both boxes hold 0, below their Min of 1. When the first takes the focus back, the second is left
// in turn and would have its own reason to refuse, so the focus could bounce without end. It must
// settle on the first box, the one the operator tried to leave.
TEST_F(Value, TwoRefusingBoxesDoNotTakeTheFocusFromEachOtherForEver) {
    SuperTB* first = makeBox({{"FieldType", 数値}, {"Min", "1"}});
    SuperTB* second = makeBox({{"FieldType", 数値}, {"Min", "1"}});
    first->Text(u"0"_qs);
    second->Text(u"0"_qs);
    enter(first);
    leaveTo(second);
    // Two passes, so that a focus change queued while the first pass runs is handled as well.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), first->Text1());
}

// Unlike a value outside the limits, text that is no number produces a message, exactly one, and
// the text stays for the operator to correct.
TEST_F(Value, ANonNumericTextInANumberFieldIsReportedAndKept) {
    SuperTB* box = makeBox({{"FieldType", カンマ付数値}});
    SuperTB* elsewhere = makeBox({{"FieldType", 文字}});
    enter(box);
    box->Text1()->setText(u"1a"_qs);  // as a paste from the box's own menu would leave it
    leaveTo(elsewhere);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].prompt, vb::Error(vb::err::kTypeMismatch).description());
    EXPECT_EQ(services.messages[0].buttons, 0);
    EXPECT_EQ(shown(box), u"1a"_qs);
}

// The zero goes while typing, without waiting for the focus to leave, so the 7 typed next stands
// alone and not as 07.
TEST_F(Value, ZeroToNullClearsATypedZeroAtOnce) {
    SuperTB* box = makeBox({{"FieldType", 数値}, {"ZeroToNull", true}});
    enter(box);
    type(box, u"0"_qs);
    EXPECT_EQ(shown(box), QString());
    type(box, u"7"_qs);
    EXPECT_EQ(shown(box), u"7"_qs);
}

TEST_F(Value, ChangingTheFieldTypeLeavesTheTextAlone) {
    SuperTB* box = makeBox({{"FieldType", 文字}, {"Text", "1234.5"}});
    box->FieldType(カンマ付数値);
    EXPECT_EQ(shown(box), u"1234.5"_qs);
    EXPECT_EQ(box->Text(), u"1234.5"_qs);
}

// Since the type isn't set yet when the stored text arrives, 1234 shows without its comma. Reading
// already follows the final type, so the stored \1,000 of an amount reads as 1000.
TEST_F(Value, TheLoadAppliesTheTextBeforeTheFieldType) {
    SuperTB* box = makeBox({{"Text", "1234"}, {"FieldType", カンマ付数値}});
    EXPECT_EQ(shown(box), u"1234"_qs);
    SuperTB* amount = makeBox({{"Text", "\\1,000"}, {"FieldType", 通貨}});
    EXPECT_EQ(amount->Text(), u"1000"_qs);
}

}  // namespace
