/*
 * Takes values from the header record through the real controls and back, and compares what is
 * shown and what is stored. Most of the work is a table of cases: each one stores a value, shows
 * the screen, edits one member of one control, writes back and reads the field again. The other
 * tests cover unchanged records, list and grid contents, input formats, the deleted mark, blanking
 * and an empty header. The accounts 10, 20 and 30 stand at the list indexes 0, 1 and 2, which the
 * expected selections rely on.
 */
#include <vector>

#include "ScreenFixture.h"
#include "runtime/vb/Convert.h"

namespace {

const vb::Variant kNull = vb::Variant::null();
const vb::Variant kLeave;  // the operator leaves the control as it was shown

// One control shown from its field, edited through the member the display wrote, and written back.
struct RoundTrip {
    // Shown in the trace of a failing case, so it should say which control and which situation is
    // meant.
    const char* name;
    const char* control;
    // The member is read and set by this name, so one loop serves controls of different classes.
    const char* member;
    const char* field;
    vb::Variant before;    // the field's value when the record is shown
    QString shown;         // the member as text after the showing
    vb::Variant edited;    // what the operator leaves in the member
    vb::Variant expected;  // the field after the write-back
};

vb::Variant date(const char* text) { return vb::CDate(QString::fromUtf8(text)); }

// The table is built on the first call, when kNull and kLeave are already initialised, and is
// shared after that.
const std::vector<RoundTrip>& roundTrips() {
    static const std::vector<RoundTrip> cases = {
        {"text box", "txt摘要", "Text", "摘要", QStringLiteral("家賃"), "家賃", QStringLiteral("地代"),
         QStringLiteral("地代")},
        {"text box, Null, left blank: the empty text", "txt摘要", "Text", "摘要", kNull, "", kLeave,
         QString()},
        {"text box, 1,234 shown and kept in a number field", "txt数量", "Text", "数量", 1234, "1,234", kLeave,
         1234},
        {"text box, 1,234 typed into a number field", "txt数量", "Text", "数量", 5, "5",
         QStringLiteral("1,234"), 1234},
        {"text box, 1,234 typed into a currency field", "txt金額", "Text", "金額", vb::CCur(5), "5",
         QStringLiteral("1,234"), vb::CCur(1234)},
        {"text box, Null number: 0", "txt数量", "Text", "数量", kNull, "", kLeave, 0},
        {"text box, Null currency: 0", "txt金額", "Text", "金額", kNull, "", kLeave, vb::CCur(0)},
        {"label", "lbl備考", "Caption", "備考", QStringLiteral("メモ"), "メモ", QStringLiteral("控え"),
         QStringLiteral("控え")},
        {"label, Null", "lbl備考", "Caption", "備考", kNull, "", kLeave, QString()},
        {"input box of amounts", "stb入力額", "Text", "入力額", vb::CCur(5000), "5000", kLeave,
         vb::CCur(5000)},
        {"input box of amounts, 1,234 typed", "stb入力額", "Text", "入力額", vb::CCur(5000), "5000",
         QStringLiteral("1,234"), vb::CCur(1234)},
        {"input box of amounts, Null: 0", "stb入力額", "Text", "入力額", kNull, "", kLeave, vb::CCur(0)},
        {"input box of grouped numbers, 1,234 typed", "stb入力数", "Text", "入力数", 7, "7",
         QStringLiteral("1,234"), 1234},
        {"date input", "hiz日付", "MyDate", "日付", date("2024/04/01"), "2024/04/01",
         QStringLiteral("2025/03/31"), date("2025/03/31")},
        {"date input, Null, left blank: Null", "hiz日付", "MyDate", "日付", kNull, "", kLeave, kNull},
        {"date input, date removed: Null", "hiz日付", "MyDate", "日付", date("2024/04/01"), "2024/04/01",
         QString(), kNull},
        {"date input in era mode", "hiz期日", "MyDate", "期日", date("2019/05/01"), "2019/05/01",
         QStringLiteral("1989/01/08"), date("1989/01/08")},
        {"option group", "opt区分", "Value", "区分", int16_t(2), "2", int16_t(3), int16_t(3)},
        {"option group, Null: the group keeps its choice", "opt区分", "Value", "区分", kNull, "1", kLeave,
         int16_t(1)},
        {"check box", "chk確認", "Value", "確認", int16_t(1), "1", int16_t(2), int16_t(2)},
        {"check box, Null: not ticked", "chk確認", "Value", "確認", kNull, "2", kLeave, int16_t(2)},
        {"check box, 0: not ticked", "chk確認", "Value", "確認", int16_t(0), "2", kLeave, int16_t(2)},
        {"deleted mark", "del削除", "Value", "削除", int16_t(1), "1", kLeave, int16_t(1)},
        {"deleted mark, Null: not marked", "del削除", "Value", "削除", kNull, "2", kLeave, int16_t(2)},
        {"combo box by item data", "cbo科目", "ListIndex", "科目ID", 20, "1", 2, 30},
        {"combo box, no entry for the value: unselected, 0", "cbo科目", "ListIndex", "科目ID", 99, "-1",
         kLeave, 0},
        {"combo box, Null: unselected, 0", "cbo科目", "ListIndex", "科目ID", kNull, "-1", kLeave, 0},
        {"combo box by text", "cbo科目名", "ListIndex", "科目名", QStringLiteral("預金"), "1", 0,
         QStringLiteral("現金")},
        {"combo box by text, unselected: Null", "cbo科目名", "ListIndex", "科目名", QStringLiteral("預金"),
         "1", -1, kNull},
        {"list box by item data", "lst相手", "ListIndex", "相手科目ID", 30, "2", 0, 10},
        {"list box, Null: unselected, 0", "lst相手", "ListIndex", "相手科目ID", kNull, "-1", kLeave, 0},
    };
    return cases;
}

// Values are compared as text, so a Long 1234 and a Currency 1234 count as equal. Null is handled
// first because it must not pass for an empty text or a 0.
void expectStored(const vb::Variant& actual, const vb::Variant& expected) {
    if (expected.isNull()) {
        EXPECT_TRUE(actual.isNull()) << vb::CStr(actual).toStdString();
        return;
    }
    ASSERT_FALSE(actual.isNull());
    EXPECT_EQ(vb::CStr(actual), vb::CStr(expected));
}

using Screen = ScreenFixture;

}  // namespace

TEST_F(Screen, EveryControlKindIsShownAndWrittenBack) {
    for (const RoundTrip& c : roundTrips()) {
        SCOPED_TRACE(c.name);
        // Each case needs new controls, because some keep their state: the option group shown a
        // Null keeps its choice, and the expected 1 is the choice of a fresh group.
        buildForm();
        fillHeader();
        const QString field = QString::fromUtf8(c.field);
        // Only the field under test differs from the standard record, and it must be set before
        // showAll reads the record.
        store(field, c.before);
        forms::Control* control = form->control(QString::fromUtf8(c.control));
        ASSERT_NE(control, nullptr);

        ASSERT_EQ(showAll(), QString());
        EXPECT_EQ(vb::CStr(control->getMember(QString::fromUtf8(c.member))), c.shown);
        // Empty means no edit, which is different from Null or an empty text. For the combo box by
        // item data, 20 is shown as index 1, the edit sets index 2, and the write-back stores 30.
        if (!c.edited.isEmpty()) control->setMember(QString::fromUtf8(c.member), c.edited);

        ASSERT_EQ(writeBack(), QString());
        expectStored(stored(field), c.expected);
    }
    // No step in any of the cases may have raised a message box.
    EXPECT_TRUE(services.prompts().empty());
}

// Shown and written back unchanged, the record keeps every value (the option group and the
// deleted mark included), and the values are of their fields' types.
TEST_F(Screen, UnchangedRecordSurvivesTheRoundTrip) {
    ASSERT_EQ(showAll(), QString());
    ASSERT_EQ(writeBack(), QString());
    const std::vector<std::pair<const char*, QString>> expected = {
        {"摘要", "家賃"},   {"数量", "1234"},     {"金額", "1234"},       {"備考", "メモ"},
        {"入力額", "5000"}, {"入力数", "1234"},   {"日付", "2024/04/01"}, {"期日", "2019/05/01"},
        {"区分", "2"},      {"確認", "1"},        {"削除", "1"},          {"科目ID", "20"},
        {"科目名", "預金"}, {"相手科目ID", "30"},
    };
    for (const auto& [field, text] : expected)
        EXPECT_EQ(vb::CStr(stored(QString::fromUtf8(field))), text) << field;
    // The text comparison above cannot tell a Currency 1234 from a Long 1234, so the types are
    // checked separately.
    EXPECT_TRUE(stored(QStringLiteral("金額")).type() == vb::VarType::Currency);
    EXPECT_TRUE(stored(QStringLiteral("日付")).isDate());
    EXPECT_TRUE(services.prompts().empty());
}

TEST_F(Screen, ListsAndTheGridShowTheDetailRows) {
    ASSERT_EQ(showAll(), QString());
    ASSERT_EQ(cbo科目->listCount(), 3);
    EXPECT_EQ(cbo科目->itemText(2), QStringLiteral("売掛金"));
    EXPECT_EQ(cbo科目->itemData(2), 30);
    EXPECT_EQ(lst相手->itemData(0), 10);
    // Three accounts and the heading row make four rows, so the first account is in row 1 and the
    // last in row 3.
    EXPECT_EQ(grd科目->rows(), 4);
    EXPECT_EQ(grd科目->textMatrix(1, 0), QStringLiteral("現金"));
    EXPECT_EQ(grd科目->textMatrix(3, 1), QStringLiteral("30"));
    EXPECT_TRUE(grd科目->redraw());
    // Showing the list leaves the record set behind its last row; code that reads the accounts
    // afterwards has to move to a row first.
    EXPECT_TRUE(proxy_.rstSub(0)->eof());
}

TEST_F(Screen, InputControlsShowTheirOwnFormats) {
    ASSERT_EQ(showAll(), QString());
    // The field holds 1234 without a separator; the grouping is added by the control's own inner
    // text box.
    EXPECT_EQ(stb入力数->Text1()->text(), QStringLiteral("1,234"));
    EXPECT_EQ(hiz日付->年()->Text(), QStringLiteral("2024"));
    EXPECT_EQ(hiz日付->月()->Text(), QStringLiteral("4"));
    EXPECT_EQ(hiz日付->日()->Text(), QStringLiteral("1"));
    // 令和 began on 2019/05/01, so the stored date appears as year 1 of that era.
    EXPECT_EQ(hiz期日->cmb元号()->currentText(), QStringLiteral("令和"));
    EXPECT_EQ(hiz期日->年()->Text(), QStringLiteral("1"));
}

TEST_F(Screen, MarkedRecordShowsTheHiddenDeletedMark) {
    // The form itself is never shown, so isVisible would be false in any case. isVisibleTo tells
    // whether the control would appear together with its form.
    ASSERT_FALSE(del削除->isVisibleTo(form.get()));
    ASSERT_EQ(showAll(), QString());
    EXPECT_TRUE(del削除->isVisibleTo(form.get()));
    EXPECT_TRUE(del削除->isShown(hollin::ControlSakujyo::RedCaption));

    // Shown again unmarked, the mark's elements hide but the control is never hidden here.
    store(QStringLiteral("削除"), int16_t(2));
    ASSERT_EQ(showAll(), QString());
    EXPECT_TRUE(del削除->isVisibleTo(form.get()));
    EXPECT_FALSE(del削除->isShown(hollin::ControlSakujyo::RedCaption));
}

// A new record as a screen starts one: the form blanked and the header cleared to one blank row.
// The write-back then stores zeros, empty texts and Null where the controls hold nothing.
TEST_F(Screen, BlankedFormWritesANewRecord) {
    // The form is filled first so that the blanking has values to remove; otherwise old content
    // left in a control could go unnoticed.
    ASSERT_EQ(showAll(), QString());
    ASSERT_EQ(display.sfSet白紙(), QString());
    ASSERT_EQ(proxy_.sfAllRstDelete(vb::Variant(proxy_.rstHeader()), false), QString());

    ASSERT_EQ(writeBack(), QString());
    EXPECT_EQ(proxy_.rstHeader()->recordCount(), 1);
    EXPECT_EQ(vb::CStr(stored(QStringLiteral("摘要"))), QString());
    EXPECT_EQ(vb::CStr(stored(QStringLiteral("数量"))), QStringLiteral("0"));
    EXPECT_EQ(vb::CStr(stored(QStringLiteral("入力額"))), QStringLiteral("0"));
    EXPECT_TRUE(stored(QStringLiteral("日付")).isNull());
    // A blank check box and a blank deleted mark store 2, their value for not set, rather than 0.
    EXPECT_EQ(vb::CStr(stored(QStringLiteral("確認"))), QStringLiteral("2"));
    EXPECT_EQ(vb::CStr(stored(QStringLiteral("削除"))), QStringLiteral("2"));
    EXPECT_EQ(vb::CStr(stored(QStringLiteral("科目ID"))), QStringLiteral("0"));
    // The two combo boxes differ when nothing is selected: the one writing item data stores 0 in
    // 科目ID, the one writing text stores Null.
    EXPECT_TRUE(stored(QStringLiteral("科目名")).isNull());
    EXPECT_TRUE(services.prompts().empty());
}

// The first value written into a header without rows creates its row.
TEST_F(Screen, WriteBackIntoAnEmptyHeaderCreatesItsRow) {
    ASSERT_EQ(showAll(), QString());
    const auto rst = proxy_.rstHeader();
    // The cursor is placed on the row first, since deleteRecord works on the current record.
    rst->moveFirst();
    rst->deleteRecord();
    ASSERT_EQ(rst->recordCount(), 0);
    txt摘要->setText(QStringLiteral("新規"));
    ASSERT_EQ(writeBack(), QString());
    EXPECT_EQ(rst->recordCount(), 1);
    EXPECT_EQ(vb::CStr(stored(QStringLiteral("摘要"))), QStringLiteral("新規"));
    // The form was not blanked, so the option group still holds the 2 it was shown before the row
    // was deleted, and that value goes into the new row.
    EXPECT_EQ(vb::CStr(stored(QStringLiteral("区分"))), QStringLiteral("2"));
}

TEST_F(Screen, BlankingClearsEveryRealControl) {
    ASSERT_EQ(showAll(), QString());
    ASSERT_EQ(display.sfSet白紙(), QString());
    struct Blank {
        forms::Control* control;
        const char* member;
        QString value;
    };
    const std::vector<Blank> blanks = {
        {txt摘要, "Text", QString()},   {lbl備考, "Caption", QString()}, {stb入力額, "Text", QString()},
        {hiz日付, "MyDate", QString()}, {opt区分, "Value", "2"},  // the group ignores 0 and keeps its choice
        {chk確認, "Value", "2"},        {del削除, "Value", "2"},         {cbo科目, "ListIndex", "-1"},
        {lst相手, "ListIndex", "-1"},   {cbo科目, "ListCount", "3"},     {grd科目, "Rows", "4"},
    };
    // Blanking removes the selection and not the entries: the combo box goes to index -1 but still
    // counts 3, and the grid keeps its 4 rows.
    for (const Blank& b : blanks)
        EXPECT_EQ(vb::CStr(b.control->getMember(QString::fromUtf8(b.member))), b.value)
            << b.control->name().toStdString() << '.' << b.member;
    // The date input has separate boxes for its parts, so an empty MyDate alone would not show
    // that the visible year is gone.
    EXPECT_TRUE(hiz日付->年()->Text().isEmpty());
    EXPECT_TRUE(services.prompts().empty());
}
