#include <QAbstractItemView>

#include "SlipScreenFixture.h"
#include "controls/small/pallumo/MultiLineTB.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/repeater/DataRepeater.h"

namespace {

class SlipLineKeys : public SlipScreen {
protected:
    static DR仕訳明細部門別& lineOf(frm仕訳伝票& screen) {
        return *static_cast<DR仕訳明細部門別*>(screen.DataRepeater1()->repeatedControl());
    }
};

// Enter in the description ends the line: the next line starts with the cursor in a code box the
// operator can type into, never in the locked cash box of a receipt or payment slip.
struct LineEnd {
    const char* name;
    int16_t type;
    bool departments;
    std::vector<const char16_t*> keys;  // the first line, ended by Enter in its description
    int box;                            // where the cursor stands on the second line
    const char16_t* code;               // a code typed there
};

class EnterAtTheEndOfALine : public SlipLineKeys, public ::testing::WithParamInterface<LineEnd> {};

TEST_P(EnterAtTheEndOfALine, StartsTheNextLineInABoxThatTakesKeys) {
    const LineEnd& c = GetParam();
    if (c.departments) withDepartments();
    frm仕訳伝票* screen = newSlip(c.type);
    ASSERT_TRUE(screen);
    enter(c.keys);
    DR仕訳明細部門別& line = lineOf(*screen);
    screenshot::save(*screen->DataRepeater1(), u"line_end_"_qs + QString::fromLatin1(c.name));
    EXPECT_EQ(line.Text1(0)->text(), u"2"_qs) << "the second line is the current one";
    QLineEdit* box = line.SuperTB1(c.box)->Text1();
    ASSERT_EQ(QApplication::focusWidget(), box)
        << (QApplication::focusWidget()
                ? QApplication::focusWidget()->parentWidget()->objectName().toStdString()
                : "no focus");
    EXPECT_TRUE(box->isEnabled());
    EXPECT_FALSE(box->isReadOnly());
    const QString code = QString::fromUtf16(c.code);
    for (const QChar digit : code) QTest::keyClick(box, char(digit.unicode()));
    EXPECT_EQ(line.SuperTB1(c.box)->Text(), code);
}

INSTANTIATE_TEST_SUITE_P(
    SlipTypes, EnterAtTheEndOfALine,
    ::testing::Values(
        // Receipt: the debit side is the cash account, its account and amount boxes are locked.
        LineEnd{"receipt", 1, false, {u"500", u"55000", u"", u"売上"}, 6, u"500"},
        LineEnd{"receipt_departments", 1, true, {u"←", u"1", u"1", u"500", u"1100", u"", u"売上"}, 0, u"1"},
        // Payment: the credit side is the cash account.
        LineEnd{"payment", 2, false, {u"613", u"1100", u"", u"文房具"}, 1, u"613"},
        LineEnd{"payment_departments", 2, true, {u"1", u"613", u"1100", u"1", u"", u"文房具"}, 0, u"1"},
        // Transfer: no side is fixed.
        LineEnd{"transfer", 3, false, {u"613", u"1100", u"121", u"1100", u"", u"文房具"}, 1, u"613"}),
    [](const ::testing::TestParamInfo<LineEnd>& info) { return std::string(info.param.name); });

// A choice made in the open list of a line's picker is what the line gets when the picker is left:
// by keys moving in the list and Enter, or by a click on the entry.
struct PickerChoice {
    const char* name;
    int list;                           // the line's picker
    std::vector<const char16_t*> keys;  // typed into the line before the picker opens
    Qt::Key opener;                     // the key opening the picker where the cursor stands
    bool byMouse;                       // the entry clicked instead of moved to by Down and Enter
    const char16_t* shown;              // the entry chosen, below the one the picker opens on
    int box;                            // the code box the choice goes into, -1 for the tax cell
    const char16_t* written;            // what it holds then
};

class ChoosingInALinePicker : public SlipLineKeys, public ::testing::WithParamInterface<PickerChoice> {
protected:
    void SetUp() override {
        SlipLineKeys::SetUp();
        // 普通預金 kept by bank: two sub-accounts.
        file.execute(u"UPDATE T_主科目 SET 副科目設定 = 1 WHERE 主科目の順番 = 121"_qs);
        for (const auto& [id, name] : {std::pair{1, u"本店"_qs}, std::pair{2, u"駅前"_qs}})
            file.execute(
                u"INSERT INTO T_副科目 (副科目ID, 順番, コード, 主科目ID, 副科目名, 主副コード, 借方税区分, "
                u"貸方税区分, 税処理, 端数計算, 事業区分) SELECT %1, %1, %1, 主科目ID, '%2', '012100%3', "
                u"借方税区分, 貸方税区分, 税処理, 端数計算, 事業区分 FROM T_主科目 WHERE 主科目の順番 = 121"_qs
                    .arg(id)
                    .arg(name)
                    .arg(id, 2, 10, QChar(u'0')));
        reload();
    }
};

TEST_P(ChoosingInALinePicker, TheChosenEntryGoesIntoTheLine) {
    const PickerChoice& c = GetParam();
    frm仕訳伝票* screen = newSlip(2);
    ASSERT_TRUE(screen);
    enter(c.keys);
    DR仕訳明細部門別& line = lineOf(*screen);
    forms::ComboBox* list = line.Combo1(c.list);
    press(c.opener);
    ASSERT_TRUE(list->isVisible() && list->view()->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), list->view());
    const QImage cellBefore = line.Text1(6)->grab().toImage();
    const int chosen = list->findText(QString::fromUtf16(c.shown));
    const int downs = chosen - list->currentIndex();
    ASSERT_GT(downs, 0);
    if (c.byMouse) {
        QAbstractItemView* view = list->view();
        const QModelIndex entry = view->model()->index(chosen, 0);
        view->scrollTo(entry);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
    } else {
        for (int i = 0; i < downs; ++i) press(Qt::Key_Down);
        press(Qt::Key_Return);
    }
    QApplication::processEvents();
    EXPECT_FALSE(list->view()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), list) << "the closed picker keeps the cursor";
    EXPECT_EQ(list->currentText(), QString::fromUtf16(c.shown));
    screenshot::save(*screen->DataRepeater1(), u"picker_chosen_"_qs + QString::fromLatin1(c.name));
    // Leaving the picker writes the choice into the line.
    press(Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_NE(QApplication::focusWidget(), list);
    const QString written = QString::fromUtf16(c.written);
    if (c.box >= 0) {
        EXPECT_EQ(line.SuperTB1(c.box)->Text(), written);
    } else {
        EXPECT_EQ(line.Text1(6)->text(), written);
        // A name longer than the cell still looks unlike the one before it: the cell shows its start.
        EXPECT_NE(line.Text1(6)->grab().toImage(), cellBefore);
        EXPECT_EQ(line.Label1(4)->text(),
                  vb::CStr(scalar(u"SELECT ID FROM T_税区分 WHERE 税区分名 = '"_qs + written + u"'"_qs)));
    }
    screenshot::save(*screen->DataRepeater1(), u"picker_left_"_qs + QString::fromLatin1(c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Pickers, ChoosingInALinePicker,
    ::testing::Values(
        PickerChoice{"main_account_keys", 1, {}, Qt::Key_Space, false, u"131 売掛金", 1, u"131"},
        PickerChoice{"main_account_mouse", 1, {}, Qt::Key_Space, true, u"131 売掛金", 1, u"131"},
        PickerChoice{"sub_account_keys", 2, {u"121"}, Qt::Key_Space, false, u"2 駅前", 2, u"2"},
        PickerChoice{"sub_account_mouse", 2, {u"121"}, Qt::Key_Space, true, u"2 駅前", 2, u"2"},
        PickerChoice{"tax_category_keys",
                     3,
                     {u"613"},
                     Qt::Key_F1,
                     false,
                     u"非課税売上対応仕入",
                     -1,
                     u"非課税売上対応仕入"},
        PickerChoice{"tax_category_mouse",
                     3,
                     {u"613"},
                     Qt::Key_F1,
                     true,
                     u"非課税売上対応仕入",
                     -1,
                     u"非課税売上対応仕入"}),
    [](const ::testing::TestParamInfo<PickerChoice>& info) { return std::string(info.param.name); });

}  // namespace

// The description-number box is in front of the description only while it is typed into: a slip saved
// with the cursor in that box shows the descriptions of its lines, not the empty box over them.
TEST_F(SlipLineKeys, TheDescriptionShowsAgainOnceItsNumberBoxIsLeft) {
    frm仕訳伝票* screen = newSlip(3);
    ASSERT_TRUE(screen);
    enter({u"613", u"1100", u"121", u"1100", u"", u"文房具", u"613", u"2200", u"121", u"2200"});
    DR仕訳明細部門別& line = lineOf(*screen);
    ASSERT_EQ(QApplication::focusWidget(), line.SuperTB1(10)->Text1()) << "the cursor in the number box";
    fkey(6);
    ASSERT_EQ(screen->Form状態(), 1) << lastPrompt().toStdString();
    const QWidget* description = line.MLTB摘要();
    const QWidget* number = line.SuperTB1(10);
    const QObjectList stack = description->parentWidget()->children();
    EXPECT_GT(stack.indexOf(description), stack.indexOf(number)) << "the description in front";
    screenshot::save(*screen->DataRepeater1(), u"line_description_after_save"_qs);
}

// A department code that names no department is told as the department box is left, and the cursor
// stays there with the code as typed; corrected, the line goes on. On either side of a transfer slip.
TEST_F(SlipLineKeys, AnUnknownDepartmentCodeIsToldAndTheCursorStaysOnIt) {
    withDepartments();
    frm仕訳伝票* screen = newSlip(3);
    ASSERT_TRUE(screen);
    DR仕訳明細部門別& line = lineOf(*screen);
    ASSERT_EQ(QApplication::focusWidget(), line.SuperTB1(0)->Text1()) << "the line starts at its department";
    const size_t before = services.messages.size();
    enter({u"100"});
    ASSERT_EQ(services.messages.size(), before + 1) << "one message";
    EXPECT_EQ(lastPrompt(), u"1 行目の借方部門が不正です"_qs);
    EXPECT_EQ(QApplication::focusWidget(), line.SuperTB1(0)->Text1()) << "the cursor stays on the code";
    EXPECT_EQ(line.SuperTB1(0)->Text(), u"100"_qs) << "the code as typed";
    screenshot::save(*screen->DataRepeater1(), u"line_unknown_department"_qs);

    enter({u"1", u"613", u"1100", u"100"});
    ASSERT_EQ(services.messages.size(), before + 2);
    EXPECT_EQ(lastPrompt(), u"1 行目の貸方部門が不正です"_qs);
    EXPECT_EQ(QApplication::focusWidget(), line.SuperTB1(5)->Text1());
    EXPECT_EQ(line.SuperTB1(5)->Text(), u"100"_qs);
    EXPECT_EQ(line.SuperTB1(1)->Text(), u"613"_qs) << "the debit side as typed";
    EXPECT_EQ(line.SuperTB1(3)->Text(), u"1100"_qs);

    enter({u"1", u"121"});
    EXPECT_EQ(services.messages.size(), before + 2) << "a known code goes on without a word";
    EXPECT_EQ(QApplication::focusWidget(), line.SuperTB1(8)->Text1()) << "on to the credit amount";
}
