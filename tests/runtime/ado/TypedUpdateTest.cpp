/*
 * Tries values of the wrong kind, size or range on open recordsets and expects setValue itself to
 * fail, before update is called. The first part uses the text, currency, date and Yes/No columns
 * of the fixture's supplier A01 and reads the row again; the rest covers whole numbers and
 * floating-point columns.
 */
#include <limits>

#include "SqlFixture.h"
#include "runtime/ado/Errors.h"
#include "runtime/ado/Recordset.h"

// A recordset on a table refuses a value its column cannot hold when the field is written (the
// platform's -2147217887), and the row in the file stays as it was.
namespace {

// One refused write: the name only labels a failure, the field is the column written and the value
// is what it must not take.
struct FieldCase {
    const char16_t* name;
    const char16_t* field;
    vb::Variant value;
};

using TypedUpdate = SqlFixture;

TEST_F(TypedUpdate, ValuesTheColumnCannotHoldAreRefusedOnWrite) {
    const std::vector<FieldCase> cases = {
        {u"letters in a CURRENCY", u"残高", u"abc"_s},
        {u"SQL in a CURRENCY", u"残高", u"1) OR (1=1"_s},
        {u"1e400 in a CURRENCY", u"残高", u"1e400"_s},
        {u"infinity in a CURRENCY", u"残高", std::numeric_limits<double>::infinity()},
        {u"30 February", u"登録日", u"2024/02/30"_s},
        {u"month 13", u"登録日", u"2024/13/45"_s},
        {u"11 characters in TEXT(10)", u"コード", u"ABCDEFGHIJK"_s},
        {u"letters in a YESNO", u"有効", u"abc"_s},
    };
    auto rs = open(u"SELECT * FROM T_取引先 WHERE コード = 'A01'"_s);
    for (const FieldCase& c : cases) {
        EXPECT_EQ(VB_ERROR_OF(rs->setValue(QString::fromUtf16(c.field), c.value)), ado::err::kMultipleStep)
            << QString::fromUtf16(c.name).toStdString();
    }
    // With each write above refused there is nothing to store, so a fresh read must still find the
    // balance of 1500.25.
    rs->update();
    auto check = open(u"SELECT 残高, 登録日, コード FROM T_取引先 WHERE コード = 'A01'"_s);
    EXPECT_EQ(vb::CStr(check->value(0)), u"1500.25"_s);

    auto lines = open(u"SELECT * FROM T_明細 WHERE 順番 = 1 AND ID = 1"_s);
    // A text that merely begins with digits, a number above the 2147483647 a LONG can hold, and a
    // text that names no number.
    for (const vb::Variant& value :
         {vb::Variant(u"12abc"_s), vb::Variant(99999999999.0), vb::Variant(u"NaN"_s)})
        EXPECT_EQ(VB_ERROR_OF(lines->setValue(u"部門"_s, value)), ado::err::kMultipleStep)
            << vb::CStr(value).toStdString();

    cn_->execute(u"CREATE TABLE T_率 (率 DOUBLE, 小 SINGLE)"_s);
    cn_->execute(u"INSERT INTO T_率 VALUES (0.5, 0.5)"_s);
    auto rates = open(u"SELECT * FROM T_率"_s);
    for (const char16_t* field : {u"率", u"小"}) {
        // Both column types could store these bit patterns, so the refusal has to come from a
        // check of the value and not from a failed conversion.
        for (double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
            EXPECT_EQ(VB_ERROR_OF(rates->setValue(QString::fromUtf16(field), bad)), ado::err::kMultipleStep);
    }
}

}  // namespace
