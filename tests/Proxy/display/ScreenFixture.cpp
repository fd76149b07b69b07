/*
 * Builds the data and the form that the screen tests work on. SetUp creates the table, opens the
 * data set through the proxy, fills three accounts and one header record, and then builds a form
 * whose controls name their fields in their Tags. showAll carries the records into the controls
 * and writeBack carries the controls into the header record. buildForm and fillHeader can be
 * called again within a test, which gives it fresh controls and known values.
 */
#include "ScreenFixture.h"

#include "runtime/vb/Convert.h"

namespace {

constexpr const char* kScreenTable =
    "CREATE TABLE T_画面 (ID COUNTER PRIMARY KEY, 摘要 TEXT(50), 数量 LONG, 金額 CURRENCY, 備考 "
    "TEXT(50), 入力額 CURRENCY, 入力数 LONG, 日付 DATETIME, 区分 SHORT, 確認 SHORT, 削除 SHORT, 科目ID "
    "LONG, 科目名 TEXT(20), 相手科目ID LONG, 期日 DATETIME, 編集中 SHORT)";
// No row has the ID -1 in the newly created table, so the header opens empty and fillHeader has to
// add its row.
constexpr const char* kScreenSQL = "SELECT T_画面.* FROM T_画面 WHERE (((T_画面.ID)=-1));";
constexpr const char* kAccountSQL = "SELECT T_科目.* FROM T_科目 WHERE (((T_科目.科目ID)=0));";

forms::PropertyBag bagOf(std::initializer_list<forms::PropertyBag::Entry> entries) {
    forms::PropertyBag bag;
    for (const auto& entry : entries) bag.write(entry.key, entry.value);
    return bag;
}

}  // namespace

void ScreenFixture::SetUp() {
    ProxyFixture::SetUp();
    testApp();
    installProxyFormBinding();
    // The table must exist before sfDataSetCriate runs the SELECT on it.
    execute(QString::fromUtf8(kScreenTable));
    ASSERT_EQ(proxy_.sfSetType(enumHS), QString());
    int16_t no = 0;
    // The accounts SQL is the first in the list, so its rows are reached as rstSub(0).
    ASSERT_EQ(proxy_.sfDataSetCriate(QString::fromUtf8(kScreenSQL), texts({kAccountSQL}), no, noExtras()),
              QString());
    fillAccounts();
    fillHeader();
    buildForm();
}

void ScreenFixture::buildForm() {
    // Assigning the new form destroys the previous one, so the control pointers are all set again
    // below. A pointer a test copied earlier must not be used after this.
    form = std::make_unique<forms::Form>();
    forms::Form* f = form.get();
    // The items of a Tag are separated by semicolons: here ONE names the dataset T_画面 and FN the
    // field 摘要. An FM item, as on the next two controls, gives the display format, so 1234 is
    // shown as 1,234.
    txt摘要 = place(new forms::TextBox(f), "txt摘要", "1;ONET_画面;FN摘要;");
    txt数量 = place(new forms::TextBox(f), "txt数量", "2;ONET_画面;FN数量;FM#,##0;");
    txt金額 = place(new forms::TextBox(f), "txt金額", "3;ONET_画面;FN金額;FM#,##0;");
    lbl備考 = place(new forms::Label(f), "lbl備考", ";ONET_画面;FN備考;");
    stb入力額 = place(lumeno::SuperTB::fromDesign(f, {{QStringLiteral("FieldType"), int32_t(1)}}),
                      "stb入力額", "4;ONET_画面;FN入力額;");
    stb入力数 = place(lumeno::SuperTB::fromDesign(f, {{QStringLiteral("FieldType"), int32_t(6)}}),
                      "stb入力数", "5;ONET_画面;FN入力数;");
    hiz日付 = place(new sorvik::ControlHizuke(f), "hiz日付", "6;ONET_画面;FN日付;");
    hiz日付->ReadProperties(bagOf({{QStringLiteral("Caption"), QString()}}));
    // Reki 1 puts this input in era mode; hiz日付 is built without it and shows the western year.
    hiz期日 = place(new sorvik::ControlHizuke(f), "hiz期日", "6;ONET_画面;FN期日;");
    hiz期日->ReadProperties(
        bagOf({{QStringLiteral("Caption"), QString()}, {QStringLiteral("Reki"), int32_t(1)}}));
    opt区分 = place(new ravisco::ControlSPOption(f), "opt区分", "7;ONET_画面;FN区分;");
    opt区分->ReadProperties(bagOf({{QStringLiteral("OP1Caption"), QStringLiteral("現金")},
                                   {QStringLiteral("OP2Caption"), QStringLiteral("振替")},
                                   {QStringLiteral("OP3Caption"), QStringLiteral("その他")},
                                   {QStringLiteral("OP4Caption"), QString()},
                                   {QStringLiteral("OP5Caption"), QString()},
                                   {QStringLiteral("OP6Caption"), QString()}}));
    chk確認 = place(new fennick::ControlSPCheck(f), "chk確認", "8;ONET_画面;FN確認;");
    chk確認->InitProperties();
    del削除 = place(new hollin::ControlSakujyo(f), "del削除", ";ONET_画面;FN削除;");
    del削除->InitProperties();
    // The mark starts hidden so that a test can see the display make it visible for a record
    // marked as deleted.
    del削除->setVisible(false);
    // This Tag has two roles: ALL with HF and ID fills the list from T_科目, and ONE with FN binds
    // the choice to 科目ID. With the ID item, choosing 売掛金 stores 30.
    cbo科目 = place(new forms::ComboBox(f), "cbo科目", "9;ALLT_科目;HF名前;ID科目ID;ONET_画面;FN科目ID;");
    // There is no ID item here, so the entry text itself goes into the field.
    cbo科目名 = place(new forms::ComboBox(f), "cbo科目名", "10;ALLT_科目;HF名前;ONET_画面;FN科目名;");
    lst相手 = place(new forms::ListBox(f), "lst相手", "11;ALLT_科目;HF名前;ID科目ID;ONET_画面;FN相手科目ID;");
    grd科目 = place(new forms::FlexGrid(f), "grd科目", ";ALLT_科目;");
    grd科目->setCols(2);
    // The heading row names the field each column is to show.
    grd科目->setTextMatrix(0, 0, QStringLiteral("名前"));
    grd科目->setTextMatrix(0, 1, QStringLiteral("科目ID"));
    // The display is given the form last, when its controls and Tags are complete. A failed ASSERT
    // here leaves just this function, and a test calling buildForm would go on.
    ASSERT_EQ(display.sfSetForm(formReference(f)), QString());
}

QString ScreenFixture::showAll() {
    // EXPECT is used because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(display.sfSetrstHeader(vb::Variant(proxy_.rstHeader())), QString());
    EXPECT_EQ(display.sfSetrstSub(vb::Variant(proxy_.rstSub(0))), QString());
    const QString list = display.sfDatasetShow(QString::fromUtf8(kAccounts));
    // The lists must be filled before the header is shown: 科目ID 20 can be found as entry 1 only
    // once the entries exist. An error from the list step is returned at once.
    if (!list.isEmpty()) return list;
    return display.sfDatasetShow(QString::fromUtf8(kScreen));
}

QString ScreenFixture::writeBack() {
    return proxy_.sfSetDataToFieldFromControl(formReference(form.get()), QString::fromUtf8(kScreen),
                                              vb::Variant(proxy_.rstHeader()), &display);
}

void ScreenFixture::fillAccounts() {
    const auto rst = proxy_.rstSub(0);
    const std::vector<std::pair<int, const char*>> accounts = {{10, "現金"}, {20, "預金"}, {30, "売掛金"}};
    int order = 0;
    for (const auto& [id, name] : accounts) {
        rst->addNew();
        rst->setValue(QStringLiteral("科目ID"), id);
        rst->setValue(QStringLiteral("名前"), QString::fromUtf8(name));
        // The order number is raised before it is stored, so 10, 20 and 30 get 1, 2 and 3 and sit
        // at the list indexes 0, 1 and 2.
        rst->setValue(QStringLiteral("順番"), ++order);
        rst->update();
    }
    rst->moveFirst();
}

void ScreenFixture::fillHeader() {
    const auto rst = proxy_.rstHeader();
    // A row is added just for an empty header. A repeated call overwrites the existing row, so the
    // header stays at one record.
    if (rst->recordCount() == 0) rst->addNew();
    store(QStringLiteral("摘要"), QStringLiteral("家賃"));
    store(QStringLiteral("数量"), 1234);
    store(QStringLiteral("金額"), vb::CCur(1234));
    store(QStringLiteral("備考"), QStringLiteral("メモ"));
    store(QStringLiteral("入力額"), vb::CCur(5000));
    store(QStringLiteral("入力数"), 1234);
    store(QStringLiteral("日付"), vb::CDate(QStringLiteral("2024/04/01")));
    store(QStringLiteral("期日"), vb::CDate(QStringLiteral("2019/05/01")));
    store(QStringLiteral("区分"), int16_t(2));
    store(QStringLiteral("確認"), int16_t(1));
    store(QStringLiteral("削除"), int16_t(1));
    store(QStringLiteral("科目ID"), 20);
    store(QStringLiteral("科目名"), QStringLiteral("預金"));
    store(QStringLiteral("相手科目ID"), 30);
    rst->update();
}

vb::Variant ScreenFixture::stored(const QString& field) { return proxy_.rstHeader()->value(field); }

void ScreenFixture::store(const QString& field, const vb::Variant& value) {
    proxy_.rstHeader()->setValue(field, value);
}
