#include <QAbstractItemView>

#include "Proxy/IProxy.h"
#include "SlipScreenFixture.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "rows/settings/MDRCTKaimo定数.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/repeater/DataRepeater.h"

namespace {

// What an operator types into the lines of one slip, field after field, each ended by Enter.
struct Script {
    const char* name;
    int16_t type;
    bool departments;
    std::vector<const char16_t*> keys;
    int lines;                // lines stored
    const char* debitTaxes;   // 借方税金額 of the stored lines, in order
    const char* creditTaxes;  // 貸方税金額
};

// The lines of the file as "amount/tax" per side, with the counter account and the separator.
QString storedLines(CompanyFile& file) {
    jet::Query q = file.db().query(
        u"SELECT 借方主科目ID, 借方入力金額, 借方税金額, 貸方主科目ID, 貸方入力金額, 貸方税金額, "
        u"借方の相手主科目ID, "
        "貸方の相手主科目ID, 仕訳区切, 摘要 FROM T_仕訳伝票明細 ORDER BY 順番"_qs);
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < 10; ++i) values << (q.value(i).isNull() ? u"-"_qs : vb::CStr(q.value(i)));
        rows << values.join(u' ');
    }
    return rows.join(u" | "_qs);
}

class KeyboardEntry : public SlipScreen, public ::testing::WithParamInterface<Script> {};

TEST_P(KeyboardEntry, StoresTheSlipTypedByKeyboardAlone) {
    const Script& s = GetParam();
    if (s.departments) withDepartments();
    frm仕訳伝票* screen = open(s.type);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->Form状態(), 6);
    fkey(4);
    ASSERT_EQ(screen->Form状態(), 3);
    type(u"10"_qs);  // the day of 2019/04/01
    press(Qt::Key_Down);
    enter(s.keys);
    screenshot::save(*screen, u"slip_entry_"_qs + QString::fromLatin1(s.name));
    fkey(6);
    EXPECT_EQ(lastPrompt(), QString());
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_EQ(screen->sbStatus()->text(), u"編集中ではない"_qs);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票 WHERE 伝票タイプ = "_qs + QString::number(s.type) +
                    u" AND 日付 = #2019/04/10#"_qs),
              1);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票明細"_qs), s.lines) << storedLines(file).toStdString();
    QStringList debit, credit;
    jet::Query q = file.db().query(u"SELECT 借方税金額, 貸方税金額 FROM T_仕訳伝票明細 ORDER BY 順番"_qs);
    while (q.next()) debit << vb::CStr(q.value(0)), credit << vb::CStr(q.value(1));
    EXPECT_EQ(debit.join(u','), QString::fromLatin1(s.debitTaxes)) << storedLines(file).toStdString();
    EXPECT_EQ(credit.join(u','), QString::fromLatin1(s.creditTaxes));
    // Every line balances by itself here: each is an entry of its own, its counter account the other side.
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票明細 WHERE 仕訳区切 = 1"_qs), s.lines);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票明細 WHERE 借方の相手主科目ID <> 貸方主科目ID"_qs), 0);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票明細 WHERE 借方の相手主科目ID IS NULL"_qs), 0);
    // A second slip, then F1 shows the first again.
    fkey(4);
    type(u"11"_qs);
    press(Qt::Key_Down);
    enter(s.keys);
    fkey(6);
    ASSERT_EQ(screen->Form状態(), 1) << lastPrompt().toStdString() << " "
                                     << screen->txt借方合計()->text().toStdString() << " "
                                     << screen->txt貸方合計()->text().toStdString();
    EXPECT_EQ(screen->Text1()->text(), u"2"_qs);
    fkey(1);
    EXPECT_EQ(screen->Text1()->text(), u"1"_qs);
    EXPECT_EQ(screen->ControlHizuke1()->MyDate(), u"2019/04/10"_qs);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, KeyboardEntry,
    ::testing::Values(
        Script{
            "transfer",
            3,
            false,
            {u"613", u"1100", u"121", u"1100", u"", u"文房具", u"613", u"550", u"121", u"550", u"", u"封筒"},
            2,
            "81,40",
            "0,0"},
        Script{"receipt", 1, false, {u"500", u"1100", u"", u"売上"}, 1, "0", "81"},
        Script{"payment", 2, false, {u"613", u"1100", u"", u"文房具"}, 1, "81", "0"},
        Script{"transfer_departments",
               3,
               true,
               {u"1", u"613", u"1100", u"1", u"121", u"1100", u"", u"文房具"},
               1,
               "81",
               "0"},
        Script{
            "receipt_departments", 1, true, {u"←", u"1", u"1", u"500", u"1100", u"", u"売上"}, 1, "0", "81"},
        Script{"payment_departments", 2, true, {u"1", u"613", u"1100", u"1", u"", u"文房具"}, 1, "81", "0"}),
    [](const ::testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

QStringList entriesOf(const forms::ComboBox& list) {
    QStringList texts;
    for (int i = 0; i < list.listCount(); ++i) texts << list.itemText(i);
    return texts;
}

// The texts of a collection's entries at one element.
QStringList entriesOf(const vb::CollectionPtr& entries, int element) {
    QStringList texts;
    for (int i = 1; i <= entries->count(); ++i) texts << vb::CStr(entries->item(i)(element));
    return texts;
}

// Each list of a line drops down over its field when it is first asked for, after the window opened:
// in the line's face, with its entries, on the entry of the field's code; Escape closes it, and Enter
// on the closed list goes on.
TEST_F(SlipScreen, EachListOfALineDropsDownWithItsEntries) {
    frm仕訳伝票* screen = open(3);
    ASSERT_TRUE(screen);
    fkey(4);
    ASSERT_EQ(screen->Form状態(), 3);
    type(u"10"_qs);
    press(Qt::Key_Down);
    type(u"613"_qs);
    const struct {
        const char* name;
        Qt::Key key;
        int list;
        QStringList entries;
        QString chosen;
    } cases[] = {
        {"main account by Space", Qt::Key_Space, 1, entriesOf(gDRCol主科目, 3), u"613 消耗品費"_qs},
        // The account picker left unchanged keeps 613, with its debit tax category.
        {"tax category by F1", Qt::Key_F1, 3, entriesOf(gDRCol税区分, 2), u"課税売上対応仕入"_qs},
        {"tax treatment by F2",
         Qt::Key_F2,
         4,
         {u"税別入力"_qs, u"税別自動"_qs, u"税込自動"_qs},
         u"税込自動"_qs},
        {"rounding by F3", Qt::Key_F3, 5, {u"切捨"_qs, u"四捨五入"_qs, u"切上"_qs}, u"切捨"_qs},
    };
    const auto& line = *static_cast<DR仕訳明細部門別*>(screen->DataRepeater1()->repeatedControl());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forms::ComboBox* list = line.Combo1(c.list);
        press(c.key);
        ASSERT_TRUE(list->isVisible() && list->view()->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), list->view());
        EXPECT_EQ(list->view()->font(), line.font());
        EXPECT_EQ(entriesOf(*list), c.entries);
        EXPECT_EQ(list->view()->model()->rowCount(), c.entries.size());
        EXPECT_EQ(list->currentText(), c.chosen);
        QTest::keyClick(list->view(), Qt::Key_Escape);
        EXPECT_FALSE(list->view()->isVisible());
        press(Qt::Key_Return);
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(line.SuperTB1(1)->Text(), u"613"_qs) << "a list closed by Escape changes nothing";
    }
}

// The periodic mark of a slip without one is hidden before the opening window's first paint: hidden
// after it, the mark was painted with the window and then erased by a second paint.
TEST_F(SlipScreen, OpeningNeverPaintsThePeriodicMarkOfAnUnmarkedSlip) {
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            const QString name = watched->objectName();
            if (event->type() == QEvent::Paint && (name == u"Label定時仕訳印" || name == u"Combo定時仕訳印"))
                ++paints;
            return false;
        }
    } counter;
    QApplication::instance()->installEventFilter(&counter);
    frm仕訳伝票* screen = open(3);
    QApplication::processEvents();
    QApplication::instance()->removeEventFilter(&counter);
    ASSERT_TRUE(screen);
    for (const QString& name : {u"Label定時仕訳印"_qs, u"Combo定時仕訳印"_qs}) {
        const auto* part = screen->findChild<QWidget*>(name);
        ASSERT_TRUE(part) << qPrintable(name);
        EXPECT_FALSE(part->isVisible()) << qPrintable(name);
    }
    EXPECT_EQ(counter.paints, 0);
}

}  // namespace
