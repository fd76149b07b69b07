/*
 * Tests how a CHeaderWriter writes and checks one field of a header recordset that belongs to an
 * owner double. The fixture gives the owner a filled header before each test; a test then changes
 * the owner's recordset, type or readiness flag and compares the returned text with what the field
 * holds afterwards. An empty result only means that no error was reported, since some writes are
 * skipped silently. A failure is a tab-separated line, and a failure from an inner call stands in
 * front of the outer one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HeaderRecordsets.h"

namespace {

// The closing newline belongs to each error line, so it also stands before the " | " that joins
// two of them: "a\t-4\tx\n | b\t-2\ty\n".
QString line(const QString& name, int number, const QString& description) {
    return name + u'\t' + QString::number(number) + u'\t' + description + u'\n';
}

}  // namespace

class HeaderWriterTest : public ::testing::Test, public HeaderRecordsets {
protected:
    void SetUp() override { owner.rst = filledHeader(); }
    // Reads through owner.rst at the time of the call, so it follows a test that puts in another
    // recordset.
    vb::Variant stored(const char* field) { return owner.rst->value(QString::fromUtf8(field)); }

    // Must stay above the writer: members are built in this order, and the writer is constructed
    // from the owner.
    OwnerDouble owner;
    CHeaderWriter writer{owner};
};

struct SetValueCase {
    const char* name;
    const char* field;
    vb::Variant value;
    vb::Variant expected;
};

TEST_F(HeaderWriterTest, ConvertsByTheFieldsType) {
    // The same input ends differently by field: Null becomes 0 in 科目ID but stays Null in 名前 and
    // 日付, and a number field takes the digits in front ("12円" gives 12) or 0 when there are none.
    const std::vector<SetValueCase> cases = {
        {"grouped digits into a number", "数", QStringLiteral("1,234"), 1234.0},
        {"grouped digits into a currency", "金額", QStringLiteral("1,234"), vb::CCur(1234)},
        {"leading number of a text", "数", QStringLiteral("12円"), 12.0},
        {"text without a number", "数", QStringLiteral("abc"), 0.0},
        {"Null into a number", "科目ID", vb::Variant::null(), int32_t(0)},
        {"Null into a text", "名前", vb::Variant::null(), vb::Variant::null()},
        {"empty text into a text", "名前", QString(), QString()},
        {"date text", "日付", QStringLiteral("2025/04/01"), vb::CDate(QStringLiteral("2025/04/01"))},
        {"Null into a date", "日付", vb::Variant::null(), vb::Variant::null()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh header for each case, so that a value left by the case before can't satisfy this
        // one.
        owner.rst = filledHeader();
        vb::Variant value = c.value;
        ASSERT_EQ(writer.sfSetValue(QString::fromUtf8(c.field), value), QString());
        const vb::Variant actual = stored(c.field);
        if (c.expected.isNull()) {
            EXPECT_TRUE(actual.isNull());
        } else {
            // Comparing as text pins the value and not the variant's type: a double 1234 and a
            // currency 1234 count as equal if they print alike.
            EXPECT_EQ(vb::CStr(actual), vb::CStr(c.expected));
        }
    }
}

TEST_F(HeaderWriterTest, SetValueRefusalsAndSilentCases) {
    const QString name = QStringLiteral("IProxy_sfSetValue");
    vb::Variant value = QStringLiteral("abc");
    // A currency field refuses "abc" with 13, VB's type mismatch, while the number field 数 turns
    // the same text into 0.
    EXPECT_TRUE(writer.sfSetValue(QStringLiteral("金額"), value).startsWith(name + QStringLiteral("\t13\t")));

    value = 5;
    EXPECT_EQ(writer.sfSetValue(QStringLiteral("無い"), value), QString());
    EXPECT_EQ(writer.sfSetValue(QStringLiteral("科目id"), value), QString());  // names match exactly
    EXPECT_EQ(vb::CLng(stored("科目ID")), 20);

    // With enumAll even a valid field name gives an empty result and no write: 科目ID keeps its 20.
    owner.type = enumAll;
    EXPECT_EQ(writer.sfSetValue(QStringLiteral("科目ID"), value), QString());
    EXPECT_EQ(vb::CLng(stored("科目ID")), 20);

    // The type is still enumAll here, so this error also shows that readiness is checked before
    // the silent skip.
    owner.rstOk = false;
    EXPECT_EQ(writer.sfSetValue(QStringLiteral("科目ID"), value),
              line(name, -1, QStringLiteral("IProxy_dfIsRstOkの呼び出しでエラー")));
}

TEST_F(HeaderWriterTest, FirstValueIntoAnEmptyHeaderCreatesItsRow) {
    owner.rst = header();
    vb::Variant value = 9;
    ASSERT_EQ(writer.sfSetValue(QStringLiteral("科目ID"), value), QString());
    EXPECT_EQ(owner.rst->recordCount(), 1);
    EXPECT_EQ(vb::CLng(stored("科目ID")), 9);
}

TEST_F(HeaderWriterTest, ValidateChecksOnlyOneRecordProxies) {
    const QString name = QStringLiteral("IProxy_sfValidate");
    vb::Variant value = vb::Variant::null();
    EXPECT_EQ(writer.sfValidate(QStringLiteral("名前"), value), QString());
    owner.type = enumOne;
    EXPECT_EQ(writer.sfValidate(QStringLiteral("数"), value),
              line(name, -2, QStringLiteral("数 フィールドには、NULL値は入れられません")));
    // The limit counts characters, not bytes: 21 are refused and 20 pass, although each あ takes
    // three bytes in UTF-8.
    value = QString(21, u'あ');
    EXPECT_EQ(writer.sfValidate(QStringLiteral("名前"), value),
              line(name, -3, QStringLiteral("文字長でエラー")));
    value = QString(20, u'あ');
    EXPECT_EQ(writer.sfValidate(QStringLiteral("名前"), value), QString());
    // The value was accepted just above, so the error can come only from the readiness check.
    owner.rstOk = false;
    EXPECT_EQ(writer.sfValidate(QStringLiteral("名前"), value),
              line(name, -1, QStringLiteral("IProxy_dfIsRstOkの呼び出しでエラー")));
}

// The header off its row: the toolkit's field writer refuses, and each class of field adds its own
// step to that refusal.
TEST_F(HeaderWriterTest, RefusedWritesCarryTheFieldWritersLine) {
    struct Case {
        const char* field;
        vb::Variant value;
        int step;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"名前", QString(), -2, "空の文字の書き込みに失敗しました"},
        {"名前", QStringLiteral("x"), -3, "文字の書き込みに失敗しました"},
        {"日付", QStringLiteral("2025/04/01"), -4, "日付の書き込みに失敗しました"},
        {"金額", QStringLiteral("5"), -5, "数値データ等の書き込みに失敗しました"},
        {"数", 5, -5, "数値データ等の書き込みに失敗しました"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Going one step beyond the last row leaves no current row to write to. It is repeated for
        // each case so that none depends on where the one before left the cursor.
        owner.rst->moveLast();
        owner.rst->moveNext();
        vb::Variant value = c.value;
        EXPECT_EQ(writer.sfSetValue(QString::fromUtf8(c.field), value),
                  line(QStringLiteral("sfEditField"), -4, QStringLiteral("カーソルの位置が不正です")) +
                      QStringLiteral(" | ") +
                      line(QStringLiteral("IProxy_sfSetValue"), c.step, QString::fromUtf8(c.message)));
    }
}
