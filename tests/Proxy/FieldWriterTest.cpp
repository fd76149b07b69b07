/*
 * Tests how CFieldWriter moves values from form controls, or single given values, into the header
 * record. An OwnerDouble plays the proxy and hands out the recordset, so a test can swap the
 * record, the proxy kind or the record check between calls. SetUp gives each test a filled header;
 * the test then changes controls and calls writeBack, or calls sfSetValue or sfValidate directly.
 * Success is an empty string, and failures are tab-separated lines, chained innermost first with "
 * | ".
 */
#include <memory>

#include "DisplayFixture.h"
#include "Proxy/CFieldWriter.h"
#include "Proxy/enumType.h"
#include "runtime/ado/Field.h"

namespace {

// Builds one expected error line: name, number and description split by tabs and closed by a line
// feed, as in IProxy_sfValidate, -3, 文字長でエラー.
QString line(const QString& name, int number, const QString& description) {
    return name + u'\t' + QString::number(number) + u'\t' + description + u'\n';
}

// The proxy's side: its kind, its header record and the names of the ADO types.
class OwnerDouble : public IHeaderOwner {
public:
    bool dfIsRstOk() override { return rstOk; }
    enumType PType() override { return type; }
    std::shared_ptr<ado::Recordset> rstHeader() override { return rst; }
    // Types outside this list get an empty name.
    QString FieldType(int32_t adoType) override {
        switch (adoType) {
            case ado::adVarWChar:
                return QStringLiteral("adVarWChar");
            case ado::adLongVarWChar:
                return QStringLiteral("adLongVarWChar");
            case ado::adDate:
                return QStringLiteral("adDate");
            case ado::adCurrency:
                return QStringLiteral("adCurrency");
            case ado::adInteger:
                return QStringLiteral("adInteger");
            default:
                return QString();
        }
    }

    // Tests set these members directly to steer the next call; rst is null until SetUp assigns it.
    bool rstOk = true;
    enumType type = enumHS;
    std::shared_ptr<ado::Recordset> rst;
};

}  // namespace

class FieldWriterTest : public DisplayFixture {
protected:
    void SetUp() override {
        // An override replaces the base step, so the base must be called by hand.
        DisplayFixture::SetUp();
        owner.rst = filledHeader();
    }
    QString writeBack() {
        // H is the table name that the ONEH item in a control's tag refers to.
        return writer.sfSetDataToFieldFromControl(formReference(form.get()), QStringLiteral("H"),
                                                  vb::Variant(owner.rst), &display);
    }
    vb::Variant stored(const char* field) { return owner.rst->value(QString::fromUtf8(field)); }

    // Declared before writer, which is built from it, so that it is constructed first and
    // destroyed last.
    OwnerDouble owner;
    CFieldWriter writer{owner};
};

TEST_F(FieldWriterTest, WritesEveryKindOfControlBack) {
    ASSERT_EQ(show(QStringLiteral("D"), nullptr, detail(3)), QString());
    txt->setText(QStringLiteral("佐藤"));
    // List indexes start at 0, so index 2 is the third detail row, and the field is expected to
    // take its ID, 30.
    cbo->setListIndex(2);
    txtAmount->setText(QStringLiteral("1,234,567"));
    stb->text = QStringLiteral("7.25");
    opt->value = 2;
    hiz->date = QStringLiteral("2027/01/31");
    chk->value = 2;
    del->value = 2;
    lbl->setMember("Caption", QStringLiteral("佐藤"));
    ASSERT_EQ(writeBack(), QString());
    EXPECT_EQ(vb::CStr(stored("名前")), QStringLiteral("佐藤"));
    EXPECT_EQ(vb::CLng(stored("科目ID")), 30);
    EXPECT_EQ(vb::CDbl(stored("数")), 7.25);
    EXPECT_EQ(vb::CInt(stored("区分")), 2);
    EXPECT_EQ(vb::CStr(stored("日付")), QStringLiteral("2027/01/31"));
    EXPECT_EQ(vb::CInt(stored("確認")), 2);
    EXPECT_EQ(vb::CInt(stored("削除")), 2);
    // "1,234,567" as the text box shows the amount goes back whole.
    EXPECT_EQ(vb::CDbl(stored("金額")), 1234567.0);
}

TEST_F(FieldWriterTest, UnselectedComboWritesZeroIntoANumberAndNullIntoAText) {
    ASSERT_EQ(show(QStringLiteral("D"), nullptr, detail(3)), QString());
    cbo->setListIndex(-1);
    ASSERT_EQ(writeBack(), QString());
    EXPECT_EQ(vb::CLng(stored("科目ID")), 0);

    cbo->setTag(QStringLiteral(";ONEH;FN名前;"));
    // Two tags are blanked so that cbo alone decides what 名前 holds.
    txt->setTag(QString());
    lbl->setTag(QString());
    ASSERT_EQ(writeBack(), QString());
    EXPECT_TRUE(stored("名前").isNull());

    cbo->setListIndex(1);
    ASSERT_EQ(writeBack(), QString());
    // Bound to a text field, the combo stores the name of the second row and not its ID, 20.
    EXPECT_EQ(vb::CStr(stored("名前")), QStringLiteral("社員2"));
}

// Blank input ends differently by field type: a text becomes an empty string and not Null, a
// number becomes 0, a date becomes Null. txtAmount is left as the fixture made it, and its field
// is expected to end at 0 too.
TEST_F(FieldWriterTest, BlankInputsWriteZeroEmptyTextAndClearTheDate) {
    txt->setText(QString());
    lbl->setMember("Caption", QString());
    stb->text.clear();
    hiz->date.clear();
    ASSERT_EQ(writeBack(), QString());
    EXPECT_FALSE(stored("名前").isNull());
    EXPECT_EQ(vb::CStr(stored("名前")), QString());
    EXPECT_EQ(vb::CDbl(stored("数")), 0.0);
    EXPECT_EQ(vb::CDbl(stored("金額")), 0.0);
    EXPECT_TRUE(stored("日付").isNull());
}

// One conversion: name labels a failure, field is the target, and a Null in expected is checked
// with isNull instead of by text.
struct SetValueCase {
    const char* name;
    const char* field;
    vb::Variant value;
    vb::Variant expected;
};

TEST_F(FieldWriterTest, ConvertsByTheFieldsType) {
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
        // Each case gets a fresh header, so that a value left by an earlier case cannot pass for a
        // result.
        owner.rst = filledHeader();
        // The cases are const, so the call gets a copy of its own.
        vb::Variant value = c.value;
        ASSERT_EQ(writer.sfSetValue(QString::fromUtf8(c.field), value), QString());
        const vb::Variant actual = stored(c.field);
        if (c.expected.isNull()) {
            EXPECT_TRUE(actual.isNull());
        } else {
            // Compared as text, so 1234 as a Double and as a Currency look alike; the type of the
            // stored variant is not tested.
            EXPECT_EQ(vb::CStr(actual), vb::CStr(c.expected));
        }
    }
}

// Separates calls that fail with a line from calls that write nothing yet return the empty string.
// A field name without an exact match and the enumAll kind are of the silent sort, which is why
// the stored 20 is read again after them.
TEST_F(FieldWriterTest, SetValueRefusalsAndSilentCases) {
    const QString name = QStringLiteral("IProxy_sfSetValue");
    vb::Variant value = QStringLiteral("abc");
    // The Currency field refuses abc with error 13, Visual Basic's type mismatch, whereas the
    // Double field in the conversion cases turns the same text into 0.
    EXPECT_TRUE(writer.sfSetValue(QStringLiteral("金額"), value).startsWith(name + QStringLiteral("\t13\t")));

    value = 5;
    EXPECT_EQ(writer.sfSetValue(QStringLiteral("無い"), value), QString());
    EXPECT_EQ(writer.sfSetValue(QStringLiteral("科目id"), value), QString());  // names match exactly
    EXPECT_EQ(vb::CLng(stored("科目ID")), 20);

    owner.type = enumAll;
    EXPECT_EQ(writer.sfSetValue(QStringLiteral("科目ID"), value), QString());
    EXPECT_EQ(vb::CLng(stored("科目ID")), 20);

    // The kind is still enumAll here, so getting an error shows that the record check comes before
    // the kind check.
    owner.rstOk = false;
    EXPECT_EQ(writer.sfSetValue(QStringLiteral("科目ID"), value),
              line(name, -1, QStringLiteral("IProxy_dfIsRstOkの呼び出しでエラー")));
}

TEST_F(FieldWriterTest, FirstValueIntoAnEmptyHeaderCreatesItsRow) {
    // header() has fields but no row, so the write itself has to add one.
    owner.rst = header();
    vb::Variant value = 9;
    ASSERT_EQ(writer.sfSetValue(QStringLiteral("科目ID"), value), QString());
    EXPECT_EQ(owner.rst->recordCount(), 1);
    EXPECT_EQ(vb::CLng(stored("科目ID")), 9);
}

TEST_F(FieldWriterTest, WalkFailures) {
    const QString walk = QStringLiteral("IProxy_sfSetDataToFieldFromControl");
    // The table name inside another item passes the quick test, and the parse then fails.
    txt->setTag(QStringLiteral(";ONEX;FN名前H;"));
    EXPECT_EQ(writeBack(), QStringLiteral("異 | ") +
                               line(walk, -2, QStringLiteral("Display.sfGetTagStrの呼び出しでエラー")));

    // A control bound to a field the header lacks is passed over.
    txt->setTag(QStringLiteral(";ONEH;FN無い;"));
    stb->text = QStringLiteral("3");
    EXPECT_EQ(writeBack(), QString());
    EXPECT_EQ(vb::CDbl(stored("数")), 3.0);

    // A refused value names the kind of control it came from.
    stb->setTag(QStringLiteral(";ONEH;FN金額;"));
    stb->text = QStringLiteral("abc");
    const QString result = writeBack();
    // Only the end is compared, so the control's kind and the inner refusal that stand before it
    // are left open.
    EXPECT_TRUE(result.endsWith(line(walk, -3, QStringLiteral("IProxy_sfSetValueの呼び出しでエラー"))))
        << result.toStdString();

    // A plain string stands where the form belongs, and no display is given; 424 is Visual Basic's
    // "Object required".
    EXPECT_TRUE(writer
                    .sfSetDataToFieldFromControl(QStringLiteral("x"), QStringLiteral("H"),
                                                 vb::Variant(owner.rst), nullptr)
                    .startsWith(walk + QStringLiteral("\t424\t")));
}

TEST_F(FieldWriterTest, ValidateChecksOnlyOneRecordProxies) {
    const QString name = QStringLiteral("IProxy_sfValidate");
    vb::Variant value = vb::Variant::null();
    // Under the default kind, enumHS, even a Null passes.
    EXPECT_EQ(writer.sfValidate(QStringLiteral("名前"), value), QString());
    owner.type = enumOne;
    EXPECT_EQ(writer.sfValidate(QStringLiteral("数"), value),
              line(name, -2, QStringLiteral("数 フィールドには、NULL値は入れられません")));
    // 名前 is 20 wide: 21 characters fail and 20 pass. あ takes three bytes in UTF-8, so the limit
    // counts characters and not bytes.
    value = QString(21, u'あ');
    EXPECT_EQ(writer.sfValidate(QStringLiteral("名前"), value),
              line(name, -3, QStringLiteral("文字長でエラー")));
    value = QString(20, u'あ');
    EXPECT_EQ(writer.sfValidate(QStringLiteral("名前"), value), QString());
    owner.rstOk = false;
    EXPECT_EQ(writer.sfValidate(QStringLiteral("名前"), value),
              line(name, -1, QStringLiteral("IProxy_dfIsRstOkの呼び出しでエラー")));
}

// The header off its row: the toolkit's field writer refuses, and each class of field adds its own
// step to that refusal.
TEST_F(FieldWriterTest, RefusedWritesCarryTheFieldWritersLine) {
    struct Case {
        const char* field;
        vb::Variant value;
        int step;
        const char* message;
    };
    // The outer step follows the value and the class of field: empty text -2, other text -3, date
    // -4, number -5. The inner sfEditField line is the same in each case.
    const std::vector<Case> cases = {
        {"名前", QString(), -2, "空の文字の書き込みに失敗しました"},
        {"名前", QStringLiteral("x"), -3, "文字の書き込みに失敗しました"},
        {"日付", QStringLiteral("2025/04/01"), -4, "日付の書き込みに失敗しました"},
        {"金額", QStringLiteral("5"), -5, "数値データ等の書き込みに失敗しました"},
        {"数", 5, -5, "数値データ等の書き込みに失敗しました"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Past the last row there is no current record. Both moves are repeated for each case, so
        // that it starts from the same place.
        owner.rst->moveLast();
        owner.rst->moveNext();
        vb::Variant value = c.value;
        EXPECT_EQ(writer.sfSetValue(QString::fromUtf8(c.field), value),
                  line(QStringLiteral("sfEditField"), -4, QStringLiteral("カーソルの位置が不正です")) +
                      QStringLiteral(" | ") +
                      line(QStringLiteral("IProxy_sfSetValue"), c.step, QString::fromUtf8(c.message)));
    }
}
