/*
 * Drives the write-back from a form's controls into a header record and checks both the stored
 * values and the returned error text. A test may fill the form through show, then changes controls
 * or their Tags, and writeBack hands the form and the owner's record set to the writer. Since
 * stored reads that same record set, a result can be checked straight after the call. An empty
 * string means success; a failure comes back as tab-separated name, number and description.
 */
#include <memory>

#include "DisplayFixture.h"
#include "Proxy/display/CFieldWriter.h"

namespace {

// For example, line("a", -2, "b") gives "a", a tab, "-2", a tab, "b" and a line feed.
QString line(const QString& name, int number, const QString& description) {
    return name + u'\t' + QString::number(number) + u'\t' + description + u'\n';
}

}  // namespace

class FieldWriterTest : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        owner.rst = filledHeader();
    }
    QString writeBack() {
        return writer.sfSetDataToFieldFromControl(formReference(form.get()), QStringLiteral("H"),
                                                  vb::Variant(owner.rst));
    }
    vb::Variant stored(const char* field) { return owner.rst->value(QString::fromUtf8(field)); }

    // Declaration order matters: members are constructed from top to bottom, and headerWriter
    // takes owner while writer takes headerWriter.
    OwnerDouble owner;
    CHeaderWriter headerWriter{owner};
    CFieldWriter writer{headerWriter};
};

TEST_F(FieldWriterTest, WritesEveryKindOfControlBack) {
    ASSERT_EQ(show(QStringLiteral("D"), nullptr, detail(3)), QString());
    txt->setText(QStringLiteral("佐藤"));
    // Index 2 is the third entry, and the field must receive 30, not the index itself.
    cbo->setListIndex(2);
    txtAmount->setText(QStringLiteral("1,234,567"));
    stb->text = QStringLiteral("7.25");
    opt->value = 2;
    hiz->date = QStringLiteral("2027/01/31");
    chk->value = 2;
    del->value = 2;
    // The label gets the same text as the text box, so 名前 reads 佐藤 whichever of the two is written
    // last.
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

    // Without an ID item the combo writes its entry text. The other two Tags are emptied so that
    // neither control can overwrite 名前 with its own text.
    cbo->setTag(QStringLiteral(";ONEH;FN名前;"));
    txt->setTag(QString());
    lbl->setTag(QString());
    ASSERT_EQ(writeBack(), QString());
    EXPECT_TRUE(stored("名前").isNull());

    cbo->setListIndex(1);
    ASSERT_EQ(writeBack(), QString());
    EXPECT_EQ(vb::CStr(stored("名前")), QStringLiteral("社員2"));
}

TEST_F(FieldWriterTest, BlankInputsWriteZeroEmptyTextAndClearTheDate) {
    txt->setText(QString());
    lbl->setMember("Caption", QString());
    stb->text.clear();
    hiz->date.clear();
    ASSERT_EQ(writeBack(), QString());
    // An empty text and Null are different results: the text field must hold an empty text, while
    // the blank date below must become Null.
    EXPECT_FALSE(stored("名前").isNull());
    EXPECT_EQ(vb::CStr(stored("名前")), QString());
    EXPECT_EQ(vb::CDbl(stored("数")), 0.0);
    EXPECT_EQ(vb::CDbl(stored("金額")), 0.0);
    EXPECT_TRUE(stored("日付").isNull());
}

TEST_F(FieldWriterTest, WalkFailures) {
    const QString walk = QStringLiteral("IProxy_sfSetDataToFieldFromControl");
    // The table name inside another item passes the quick test, and the parse then fails.
    txt->setTag(QStringLiteral(";ONEX;FN名前H;"));
    // The parser's answer 異 comes first, and the walk adds its own line with number -2 behind it.
    EXPECT_EQ(writeBack(), QStringLiteral("異 | ") +
                               line(walk, -2, QStringLiteral("Display.sfGetTagStrの呼び出しでエラー")));

    // A control bound to a field the header lacks is passed over.
    txt->setTag(QStringLiteral(";ONEH;FN無い;"));
    stb->text = QStringLiteral("3");
    EXPECT_EQ(writeBack(), QString());
    // The 3 arriving in 数 shows that the unknown field did not keep the other controls from being
    // written.
    EXPECT_EQ(vb::CDbl(stored("数")), 3.0);

    // A refused value names the kind of control it came from.
    stb->setTag(QStringLiteral(";ONEH;FN金額;"));
    stb->text = QStringLiteral("abc");
    const QString result = writeBack();
    // Just the end is compared, because text from the refused conversion may stand before the
    // walk's own line.
    EXPECT_TRUE(result.endsWith(line(walk, -3, QStringLiteral("IProxy_sfSetValueの呼び出しでエラー"))))
        << result.toStdString();

    EXPECT_TRUE(
        writer.sfSetDataToFieldFromControl(QStringLiteral("x"), QStringLiteral("H"), vb::Variant(owner.rst))
            .startsWith(walk + QStringLiteral("\t424\t")));
}
