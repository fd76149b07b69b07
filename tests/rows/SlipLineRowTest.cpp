/*
 * Drives one slip line by keys, mouse and pickers and checks what its boxes, cells, recordset
 * fields and relay then hold. Most tests first call open(), which writes the company's settings,
 * loads a single empty record and connects the relay's signals to `events`; then they act and
 * compare. Settings come first because the line takes its layout from values shared by the whole
 * process. The host leaves the relay alone, so a request such as MoveNext is recorded and the
 * record does not move. Values set through setMember arrive as a saved line's do, and are treated
 * differently from typed ones.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QImage>
#include <QMenu>
#include <QTimer>
#include <memory>

#include "RowHost.h"
#include "SubAccountEntry.h"
#include "controls/small/pallumo/InnerTextBox.h"
#include "controls/small/pallumo/MultiLineTB.h"
#include "controls/supertb/SuperTB.h"
#include "rows/DR仕訳明細部門別.h"
#include "rows/frm電卓.h"
#include "rows/settings/CDRCTSetCol.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Array.h"

using namespace Qt::StringLiterals;

namespace {

// One item of a list is an array read by position, so the order and the number of the values are
// part of the data.
vb::Variant entry(std::initializer_list<vb::Variant> values) { return vb::Array::of(values); }

// Whether the widget, drawn alone, has a pixel of the colour.
bool drawsIn(QWidget& widget, Qt::GlobalColor color) {
    const QImage image = widget.grab().toImage();
    // The comparison is exact: a pixel blended at the edge of a letter does not count, so a match
    // needs at least one pixel drawn in the full colour.
    const QRgb wanted = QColor(color).rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == wanted) return true;
    return false;
}

// What a test varies about the company. The defaults, departments on and the rest off, are what an
// empty initializer gives and what TearDown puts back.
struct Company {
    bool departments = true;
    bool exempt = false;
    bool wide = false;
    bool dollars = false;
};

// The company's lists: departments 1 本社 and 2 支店; account 5 仕入高 (purchases, 8 % 税込自動 切捨,
// business kind 3) with its sub-account 1 仕入A (10 % 税別自動 四捨五入, business kind 6), each listed
// under department 1 with departments and plainly without.
void setCompany(const Company& c) {
    CDRCTSetCol& set = CDRCTSetCol::instance();
    set.Set部門設定(c.departments);
    set.Set免税(c.exempt);
    set.Set多桁モード(c.wide);
    set.Setドル表示(c.dollars);
    // Lets the tax be worked out while amounts are typed; with false, a typed amount leaves the
    // tax box as it is.
    set.SetNotTrap消費税計算(true);
    auto departments = std::make_shared<vb::Collection>();
    departments->add(entry({1, 101, u"本社"_qs, u"1 本社"_qs}), u"1"_qs);
    departments->add(entry({2, 102, u"支店"_qs, u"2 支店"_qs}), u"2"_qs);
    set.SetCol部門(departments);
    auto accounts = std::make_shared<vb::Collection>();
    // These 15 values are common to both forms. With departments four more follow, among them the
    // combined key 10005 = 1 × 10000 + 5; without them two follow. The business kind 3 comes last
    // either way, so its position depends on the form: 19th with departments, 17th without.
    const std::initializer_list<vb::Variant> account = {501,
                                                        5,
                                                        u"仕入高"_qs,
                                                        u"5 仕入高"_qs,
                                                        1,
                                                        31,
                                                        u"課税仕入"_qs,
                                                        8,
                                                        0,
                                                        u"対象外"_qs,
                                                        0,
                                                        3,
                                                        u"税込自動"_qs,
                                                        1,
                                                        u"切捨"_qs};
    std::vector<vb::Variant> withDept(account), plain(account);
    withDept.insert(withDept.end(), {1, 101, 10005, 3});
    plain.insert(plain.end(), {1, 3});
    if (c.departments)
        accounts->add(vb::Array::of(withDept), u"10005"_qs);
    else
        accounts->add(vb::Array::of(plain), u"5"_qs);
    set.SetCol主科目(accounts);
    auto subAccounts = std::make_shared<vb::Collection>();
    const std::vector<vb::Variant> sub = subAccount仕入A();
    std::vector<vb::Variant> subWithDept(sub), subPlain(sub);
    subWithDept.insert(subWithDept.end(), {17, 1, 101, 6});
    subPlain.push_back(6);
    // The key joins the department, the account in four digits and the sub-account in four digits:
    // 1, 0005 and 0001 give 100050001. Without a department the leading zeros stay, 00050001, so a
    // key turned into a number on the way would no longer match.
    if (c.departments)
        subAccounts->add(vb::Array::of(subWithDept), u"100050001"_qs);
    else
        subAccounts->add(vb::Array::of(subPlain), u"00050001"_qs);
    set.SetCol副科目(subAccounts);
    auto categories = std::make_shared<vb::Collection>();
    categories->add(entry({31, 0, u"課税仕入"_qs, 8, 0, 0, 0, 0, 1}), u"31"_qs);
    categories->add(entry({32, 0, u"課税仕入10"_qs, 10, 0, 0, 0, 0, 1}), u"32"_qs);
    set.SetCol税区分(categories);
    set.SetCol税率(std::make_shared<vb::Collection>());
}

class SlipLine : public RowHost {
protected:
    void SetUp() override { RowHost::SetUp(); }
    // The settings outlive the fixture, so a test that chose dollars, wide amounts or no
    // departments must not leave them to the tests after it. This also turns the tax calculation
    // back on after a test that switched it off.
    void TearDown() override {
        setCompany({});
        RowHost::TearDown();
    }

    // One line (all fields text) on a slip of the type, the relay answered by the double below.
    void open(const Company& company, int16_t slipType) {
        // Has to come before load(), because the line arranges its boxes by these settings while
        // it is being built.
        setCompany(company);
        std::vector<Field> fields;
        std::vector<vb::Variant> values;
        for (const char16_t* name : {u"順番", u"付箋", u"摘要", u"削除", u"仕訳区切"}) {
            fields.push_back({QString::fromUtf16(name), ado::adVarWChar, {}});
            values.push_back(vb::Variant(QString()));
        }
        // Both sides carry the same 19 fields, told apart by the prefix, which makes 43 with the
        // five above. The host binds by name, so a name here has to match the line's property
        // exactly.
        for (const QString& side : {u"借方"_qs, u"貸方"_qs})
            for (const char16_t* name :
                 {u"部門ID", u"部門の順番", u"部門名", u"主科目ID", u"主科目の順番", u"主科目名", u"副科目ID",
                  u"副科目のコード", u"副科目名", u"税区分ID", u"税区分名", u"税率", u"税処理", u"税処理名",
                  u"端数計算", u"端数計算名", u"入力金額", u"税金額", u"事業区分"}) {
                fields.push_back({side + QString::fromUtf16(name), ado::adVarWChar, {}});
                values.push_back(vb::Variant(QString()));
            }
        load(u"Belmoro.DR仕訳明細部門別"_qs, fields, {values}, false);
        EXPECT_EQ(messages.join(u"|"_qs).toStdString(), "");
        row().Form状態(vb::Variant(3));
        // 1 is a receipt slip, whose debit side is cash; 2 is a payment slip, whose credit side is
        // cash; 3 is a transfer slip, where both sides are entered in full.
        row().伝票タイプ(slipType);
        CEvent仕訳明細& relay = *row().Event処理クラス実体();
        relay.明細MoveNext.connect([this] { events << u"MoveNext"_qs; });
        // The answer travels back through the relay: the handler writes it there before it
        // returns, and the line picks it up after raising the signal. The recorded text holds the
        // number of the asking box and the account code of its side, as in "2/5".
        relay.上からコピー.connect([this, &relay] {
            events << u"上からコピー "_qs + QString::number(relay.上からコピーのフィールド) + u"/"_qs +
                          relay.今の主科目の順番;
            relay.上からコピーの戻り値 = copyAnswer;
        });
        relay.CBの摘要直接選択実行.connect([this](QString& number) { events << u"摘要 "_qs + number; });
        relay.CBの借方合計計算実行.connect([this](QString& a, QString& t, QString& k) {
            events << u"借方合計 "_qs + a + u"/"_qs + t + u"/"_qs + k;
        });
        relay.CBの貸方合計計算実行.connect([this](QString& a, QString& t, QString& k) {
            events << u"貸方合計 "_qs + a + u"/"_qs + t + u"/"_qs + k;
        });
    }
    // Asks the repeater at every call, so it gives the current line in tests that open several in
    // a loop. A reference taken before another open() should not be used after it.
    DR仕訳明細部門別& row() const { return live<DR仕訳明細部門別>(); }
    QString copyAnswer;  // the host's answer to a copy from the line above
    // Boxes 0 to 4 are the debit side's department, account, sub-account, amount and tax; 5 to 9
    // are the same for the credit side, and 10 takes the number of a description. The tests below
    // use these numbers throughout.
    QLineEdit* box(int index) const { return row().SuperTB1(index)->Text1(); }
    QString text(int index) const { return row().SuperTB1(index)->Text(); }
    // Cells show what was looked up, not what was typed. On the debit side 3, 4 and 5 are the
    // names of department, account and sub-account, 6 the tax category, 7 the rate, 8 the tax
    // treatment, 9 the rounding and 19 the letter of the business kind; 1 and 2 are the marks.
    QString cell(int index) const { return row().Text1(index)->text(); }
    // Labels hold the IDs and codes behind the cells: 0 the mark, 1 to 3 the debit IDs of
    // department, account and sub-account, 5 the business kind, 6 the rounding code and 13 the
    // deletion flag.
    QString holder(int index) const { return row().Label1(index)->text(); }
    // A picker shown with its list dropped open.
    static bool dropped(forms::ComboBox* picker) {
        // Both are tested because a picker stays visible after its list has closed, and the keys
        // then mean something else: Enter in the list takes an entry, Enter on the closed picker
        // moves on.
        return picker->isVisible() && picker->view()->isVisible();
    }
    // Closes the open list with Escape, the picker keeping the focus.
    static void close(forms::ComboBox* picker) { QTest::keyClick(picker->view(), Qt::Key_Escape); }
    // Moves down the open list and takes the entry with Enter.
    static void choose(forms::ComboBox* picker, int downs) {
        // Starts from the first entry whatever was preselected, so `downs` is simply the entry's
        // position counted from zero.
        QTest::keyClick(picker->view(), Qt::Key_Home);
        for (int i = 0; i < downs; ++i) QTest::keyClick(picker->view(), Qt::Key_Down);
        QTest::keyClick(picker->view(), Qt::Key_Return);
    }
    // Types into a box from its start, the way an operator does after entering it.
    void typeInto(int index, const QString& value) { type(box(index), value); }
};

TEST_F(SlipLine, ADepartmentAndAccountTypedAreLookedUpUnderTheirKeys) {
    open({}, 3);
    typeInto(0, u"1"_qs);
    EXPECT_EQ(holder(1), u"101"_qs);
    EXPECT_EQ(cell(3), u"本社"_qs);
    typeInto(1, u"5"_qs);  // key 1 × 10000 + 5
    EXPECT_EQ(cell(4), u"仕入高"_qs);
    EXPECT_EQ(holder(2), u"501"_qs);
    EXPECT_EQ(cell(6), u"課税仕入"_qs);
    EXPECT_EQ(cell(7), u"8"_qs);
    EXPECT_EQ(holder(5), u"3"_qs);
    // The letter follows the business kind: the account's 3 shows 小, and the sub-account's 6 turns
    // it into サ further down.
    EXPECT_EQ(cell(19), u"小"_qs);
    // The ID that was looked up must reach the record too, not just the label, or the saved line
    // would carry a code without its ID.
    EXPECT_EQ(field(u"借方主科目ID"_qs), u"501"_qs);
    typeInto(2, u"1"_qs);  // key 1, 0005, 0001 read as one number
    EXPECT_EQ(cell(5), u"仕入A"_qs);
    EXPECT_EQ(holder(3), u"9001"_qs);
    // The sub-account's tax defaults replace the account's.
    EXPECT_EQ(cell(6), u"課税仕入10"_qs);
    EXPECT_EQ(cell(8), u"税別自動"_qs);
    EXPECT_EQ(cell(19), u"サ"_qs);
    EXPECT_EQ(field(u"借方副科目のコード"_qs), u"1"_qs);
    typeInto(3, u"1080"_qs);
    EXPECT_EQ(text(4), u"108"_qs);  // 10 % on top, rounded half up
    savePng(u"DR仕訳明細部門別"_qs);
}

// The largest amounts the boxes take, on both sides, with the tax included at 10 % taken out of them:
// 99,999,999,999 × 10 / 110 = 9,090,909,090.9, cut to 9,090,909,090. Every figure shows whole in its
// box, in the normal and the wide columns, with and without departments.
TEST_F(SlipLine, TheLargestAmountsAndTheirTaxShowWhole) {
    // The three layouts differ in the width and place of the amount boxes, so a figure that fits
    // in one may be cut in another.
    const std::pair<const char*, Company> layouts[] = {
        {"normal", {}},
        {"wide", {.wide = true}},
        {"no departments", {.departments = false}},
    };
    for (const auto& [name, company] : layouts) {
        open(company, 3);
        for (const QString& side : {u"借方"_qs, u"貸方"_qs}) {
            // Treatment 3 takes the tax out of the amount and rounding 1 cuts the fraction. Both
            // sides get the same settings so that the negative credit figure can be compared with
            // the positive debit one: cutting goes toward zero, giving -9,090,909,090 and not one
            // more.
            row().setMember(side + u"税率"_qs, vb::Variant(u"10"_qs));
            row().setMember(side + u"税処理"_qs, vb::Variant(u"3"_qs));
            row().setMember(side + u"端数計算"_qs, vb::Variant(u"1"_qs));
            row().setMember(side + u"税区分名"_qs, vb::Variant(u"課税仕入"_qs));
        }
        row().Text1(7)->setText(u"10"_qs);
        row().Text1(16)->setText(u"10"_qs);
        // Without this the box is not set to take a minus sign, and it has to be in place before
        // the negative amount is typed.
        row().SuperTB1(8)->MainasuOK(true);
        typeInto(3, u"99999999999"_qs);
        typeInto(8, u"-99999999999"_qs);
        // Leaves the last box and lets pending events run, so the figures are read as they stand
        // at rest, with their separators.
        outside->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(box(3)->displayText(), u"99,999,999,999"_qs) << name;
        EXPECT_EQ(box(4)->displayText(), u"9,090,909,090"_qs) << name;
        EXPECT_EQ(box(8)->displayText(), u"-99,999,999,999"_qs) << name;
        EXPECT_EQ(box(9)->displayText(), u"-9,090,909,090"_qs) << name;
        for (int i : {3, 4, 8, 9}) EXPECT_TRUE(showsWhole(box(i))) << name << " box " << i;
        savePng(u"DR仕訳明細部門別_最大金額_"_qs + QString::fromLatin1(name).replace(u' ', u'_'));
    }
}

TEST_F(SlipLine, WithoutDepartmentsTheSubAccountKeyIsTheEightDigitCode) {
    open({.departments = false}, 3);
    typeInto(1, u"5"_qs);
    EXPECT_EQ(cell(4), u"仕入高"_qs);
    // Account 5 and sub-account 1 are each padded to four digits, 0005 and 0001, and joined to
    // 00050001, the key under which setCompany listed the entry.
    typeInto(2, u"1"_qs);
    EXPECT_EQ(text(2), u"1"_qs);
    EXPECT_EQ(holder(2), u"501"_qs);
    EXPECT_EQ(cell(5), u"仕入A"_qs);
}

TEST_F(SlipLine, ADepartmentChangeClearsItsSideExceptTheCashSide) {
    for (const int16_t slipType : {int16_t(3), int16_t(1)}) {
        open({}, slipType);
        row().setMember(u"借方部門の順番"_qs, vb::Variant(u"1"_qs));
        row().setMember(u"借方部門ID"_qs, vb::Variant(u"101"_qs));
        box(2)->setFocus();  // entering a box lowers the marks the loaded line left raised
        // Unlike setMember, this call looks the account up and fills its name and tax cells. The
        // assertion after it secures the starting point: with an empty cell, the check that the
        // department change clears it would prove nothing.
        row().sfSet主科目の順番(5, u"借方"_qs);
        ASSERT_EQ(cell(4), u"仕入高"_qs);
        // Account 5 is listed under department 1 alone, so after the change to 2 the old account,
        // its name and its tax category no longer belong to the line.
        typeInto(0, u"2"_qs);
        EXPECT_EQ(cell(3), u"支店"_qs);
        // A receipt slip's debit side is cash and keeps its account.
        EXPECT_EQ(cell(4), slipType == 1 ? u"仕入高"_qs : QString()) << slipType;
        EXPECT_EQ(text(1), slipType == 1 ? u"5"_qs : QString()) << slipType;
        EXPECT_EQ(cell(6), slipType == 1 ? u"課税仕入"_qs : QString()) << slipType;
    }
}

TEST_F(SlipLine, ACodeWrittenByItsSetterIsNotLookedUpTheSameCodeTypedIs) {
    open({}, 3);
    row().setMember(u"借方部門ID"_qs, vb::Variant(u"101"_qs));
    row().setMember(u"借方部門の順番"_qs, vb::Variant(u"1"_qs));
    row().setMember(u"借方主科目名"_qs, vb::Variant(u"保存された名"_qs));
    events.clear();
    // The blanks around the code are trimmed. The saved name must survive, since a lookup while a
    // line is being bound would replace what was stored with what the lists say now.
    row().setMember(u"借方主科目の順番"_qs, vb::Variant(u" 5 "_qs));
    EXPECT_EQ(text(1), u"5"_qs);
    EXPECT_EQ(cell(4), u"保存された名"_qs);
    EXPECT_EQ(field(u"借方主科目の順番"_qs), QString());  // not reported back
    // The box already shows 5, so the lookup has to be set off by the typing itself and not by a
    // difference between the old and new text.
    typeInto(1, u"5"_qs);
    EXPECT_EQ(cell(4), u"仕入高"_qs);
    EXPECT_EQ(field(u"借方主科目の順番"_qs), u"5"_qs);
}

// One amount typed under given tax settings. Treatment 1 leaves the tax to the operator, 2 adds it
// on top and 3 takes it out of the amount; rounding 1 cuts, 2 rounds half up and 3 rounds up. An
// empty expected text means that the tax box is emptied, which is not the same as a tax of 0.
struct TaxCase {
    const char* name;
    Company company;
    const char16_t* amount;
    const char16_t* rate;
    const char16_t* treatment;  // code
    const char16_t* rounding;   // code
    const char16_t* category;
    const char16_t* expected;
};

TEST_F(SlipLine, TaxWhileTyping) {
    // Worked through: 1080 × 8 / 108 = 80. In the dollar company 12.50 × 10 % = 1.25, cut to 1;
    // had the point been lost, 1250 would give 125. An amount of 1 at 8 % is 0.08, rounded up to
    // 1, so a tax equal to the amount is still written.
    const TaxCase cases[] = {
        {"included 8 % down", {}, u"1080", u"8", u"3", u"1", u"課税仕入", u"80"},
        {"negative keeps its sign", {}, u"-1080", u"8", u"3", u"1", u"課税仕入", u"-80"},
        {"two decimals keep their point", {.dollars = true}, u"12.50", u"10", u"2", u"1", u"課税仕入", u"1"},
        {"amount 1 taxed 1 is written", {}, u"1", u"8", u"2", u"3", u"課税仕入", u"1"},
        {"zero amount empties", {}, u"0", u"8", u"3", u"1", u"課税仕入", u""},
        {"outside the tax empties", {}, u"1000", u"8", u"3", u"1", u"対象外", u""},
        {"no rate empties", {}, u"1000", u"", u"3", u"1", u"課税仕入", u""},
        {"unknown rounding empties", {}, u"1000", u"8", u"3", u"7", u"課税仕入", u""},
    };
    for (const TaxCase& c : cases) {
        open(c.company, 3);
        row().SuperTB1(3)->MainasuOK(true);
        row().Text1(7)->setText(QString::fromUtf16(c.rate));
        row().setMember(u"借方税処理"_qs, vb::Variant(QString::fromUtf16(c.treatment)));
        row().setMember(u"借方端数計算"_qs, vb::Variant(QString::fromUtf16(c.rounding)));
        row().setMember(u"借方税区分名"_qs, vb::Variant(QString::fromUtf16(c.category)));
        // A tax that none of the cases expects. The cases with an empty result show in this way
        // that the old figure was cleared, and not merely that nothing was ever written.
        row().setMember(u"借方税金額"_qs, vb::Variant(u"55"_qs));
        typeInto(3, QString::fromUtf16(c.amount));
        EXPECT_EQ(text(4), QString::fromUtf16(c.expected)) << c.name;
        EXPECT_EQ(field(u"借方税金額"_qs), QString::fromUtf16(c.expected)) << c.name;
    }
}

TEST_F(SlipLine, TaxTypedByTheOperatorStaysAndNothingRunsWhileTheRowsAreBound) {
    open({}, 3);
    row().setMember(u"借方税率"_qs, vb::Variant(u"8"_qs));
    // Under treatment 1 the tax is the operator's own figure, so a new amount must not touch the
    // 77.
    row().setMember(u"借方税処理"_qs, vb::Variant(u"1"_qs));
    row().setMember(u"借方端数計算"_qs, vb::Variant(u"1"_qs));
    row().setMember(u"借方税金額"_qs, vb::Variant(u"77"_qs));
    typeInto(3, u"1080"_qs);
    EXPECT_EQ(text(4), u"77"_qs);
    row().setMember(u"借方税処理"_qs, vb::Variant(u"3"_qs));
    // Treatment 3 would now give 2160 × 8 / 108 = 160. With the switch off the 77 stays, which is
    // what keeps saved figures from being recomputed while lines are being bound.
    CDRCTSetCol::instance().SetNotTrap消費税計算(false);
    typeInto(3, u"2160"_qs);
    EXPECT_EQ(text(4), u"77"_qs);
}

TEST_F(SlipLine, APaymentSlipsCashSideWeighsAmountAndTax) {
    // Both ways end at the same cash amount: 1000 plus 80 of tax, typed under treatment 1 and
    // worked out as 1000 × 8 % under treatment 2, puts 1080 in the credit box.
    for (const char16_t* treatment : {u"1", u"2"}) {
        open({}, 2);
        row().setMember(u"借方税率"_qs, vb::Variant(u"8"_qs));
        row().setMember(u"借方税処理"_qs, vb::Variant(QString::fromUtf16(treatment)));
        row().setMember(u"借方端数計算"_qs, vb::Variant(u"1"_qs));
        row().setMember(u"借方税区分名"_qs, vb::Variant(u"課税仕入"_qs));
        typeInto(3, u"1000"_qs);
        // Compares the characters; comparing two literals as pointers would depend on whether they
        // share storage.
        if (treatment == std::u16string_view(u"1")) {
            QTest::mouseClick(box(4), Qt::LeftButton);
            typeInto(4, u"80"_qs);
        }
        EXPECT_EQ(text(4), u"80"_qs);
        EXPECT_EQ(text(8), u"1080"_qs) << QString::fromUtf16(treatment).toStdString();
        EXPECT_EQ(field(u"貸方入力金額"_qs), u"1080"_qs);
    }
    // With the tax included, 1080 is already the full payment, so it crosses over unchanged and
    // nothing is added to it.
    open({}, 2);
    row().setMember(u"借方税処理"_qs, vb::Variant(u"3"_qs));
    typeInto(3, u"1080"_qs);
    EXPECT_EQ(text(8), u"1080"_qs);
}

TEST_F(SlipLine, DerivedDisplay) {
    open({}, 3);
    auto set = [this](const QString& name, const QString& value) {
        row().setMember(name, vb::Variant(value));
    };
    set(u"付箋"_qs, u"2"_qs);
    // Mark 2 lights the second cell alone, while 4 lights both.
    EXPECT_EQ(cell(1), QString());
    EXPECT_EQ(cell(2), u"★"_qs);
    set(u"付箋"_qs, u"3"_qs);
    EXPECT_EQ(cell(1), u"★"_qs);
    set(u"付箋"_qs, u"4"_qs);
    EXPECT_EQ(cell(1), u"★"_qs);
    EXPECT_EQ(cell(2), u"★"_qs);
    // The two marks in their colours, on the row's white.
    EXPECT_TRUE(drawsIn(*row().Text1(1), Qt::red));
    EXPECT_TRUE(drawsIn(*row().Text1(2), Qt::blue));
    // The counterpart to the two checks above: each mark keeps to its own cell's colour.
    EXPECT_FALSE(drawsIn(*row().Text1(1), Qt::blue));
    set(u"付箋"_qs, u""_qs);
    // An empty mark is held as 0, so code that reads the label finds a number there.
    EXPECT_EQ(holder(0), u"0"_qs);
    EXPECT_EQ(cell(1), QString());
    set(u"借方事業区分"_qs, u"6"_qs);
    EXPECT_EQ(cell(19), u"サ"_qs);
    set(u"借方事業区分"_qs, u"7"_qs);
    // A number outside the known kinds leaves the letter that was there, whereas text that is no
    // number, as below, clears it. Setting 6 first is what makes the difference visible.
    EXPECT_EQ(cell(19), u"サ"_qs);
    set(u"借方事業区分"_qs, u"x"_qs);
    EXPECT_EQ(cell(19), QString());
    set(u"借方税処理"_qs, u"3"_qs);
    EXPECT_FALSE(row().Text1(10)->isHidden());
    EXPECT_TRUE(row().Text1(18)->isHidden());
    set(u"削除"_qs, u"1"_qs);
    EXPECT_FALSE(row().txt削除文()->isHidden());
    set(u"削除"_qs, u" 1"_qs);
    // The deletion text appears for exactly "1": with a blank in front it stays hidden, although
    // the label holds the trimmed code.
    EXPECT_TRUE(row().txt削除文()->isHidden());
    EXPECT_EQ(holder(13), u"1"_qs);
    set(u"削除"_qs, u"1"_qs);
    set(u"仕訳区切"_qs, u"1"_qs);
    set(u"借方主科目名"_qs, u"仕入高"_qs);
    set(u"借方入力金額"_qs, u"1080"_qs);
    EXPECT_FALSE(row().Line1()->isHidden());
    // The separator line is as wide as the right end of the description box in the ordinary
    // layout: its left edge 11160 plus its width 2415, together 13575.
    EXPECT_EQ(row().placement(row().Line1()).width(), 11160 + 2415);
    EXPECT_EQ(field(u"仕訳区切"_qs), QString());  // never reported
    savePng(u"DR仕訳明細部門別_削除"_qs);
}

TEST_F(SlipLine, RelayRaisesOnlyItsExactWords) {
    open({}, 3);
    CEvent仕訳明細& relay = *row().Event処理クラス実体();
    for (const QString& word : {u"movenext"_qs, u"MoveNext "_qs, QString(), u"MoveNext"_qs, u"+"_qs})
        relay.FireControlCange(word);
    // Of the five words two count, since case, a trailing blank and the empty text all make a word
    // unknown, and an unknown word raises nothing. The copy request reads 0/ because no box has
    // asked yet, so field number and account are still unset.
    EXPECT_EQ(events, QStringList({u"MoveNext"_qs, u"上からコピー 0/"_qs}));
    events.clear();
    relay.Event合計計算実行(u"借方"_qs, u"1"_qs, u"2"_qs, u"税別入力"_qs);
    // Only the exact side name 借方 reaches the debit total; whatever else is passed, even the same
    // name with a blank behind it or an empty text, goes to the credit total.
    relay.Event合計計算実行(u"借方 "_qs, u"3"_qs, u"4"_qs, u"税込自動"_qs);
    relay.Event合計計算実行(QString(), u"5"_qs, u"6"_qs, QString());
    EXPECT_EQ(events,
              QStringList({u"借方合計 1/2/税別入力"_qs, u"貸方合計 3/4/税込自動"_qs, u"貸方合計 5/6/"_qs}));
}

// ---- Layout ------------------------------------------------------------------------------------

struct Place {
    int kind;  // 0 SuperTB1, 1 Text1, 2 MLTB摘要
    // Ignored for kind 2, as a line has a single description box.
    int index;
    float left, width;
};

// Gives the left edge, or the width when `width` is true, in the units of placement(). The casts
// bring the three part types to QWidget*, which the conditional expression needs as a common type.
float left(DR仕訳明細部門別& row, const Place& p, bool width) {
    QWidget* part = p.kind == 0   ? static_cast<QWidget*>(row.SuperTB1(p.index))
                    : p.kind == 1 ? static_cast<QWidget*>(row.Text1(p.index))
                                  : static_cast<QWidget*>(row.MLTB摘要());
    return width ? row.placement(part).width() : row.placement(part).left();
}

TEST_F(SlipLine, PositionsByCompany) {
    struct Case {
        const char* name;
        Company company;
        std::vector<Place> places;
    };
    // Expected places follow from each other. With wide amounts each amount box grows from 1095 to
    // 1595, so the credit amount moves by 500, from 10080 to 10580, and the description, which has
    // both amounts before it, by 1000, from 11160 to 12160. A changed width therefore has to be
    // carried into the places to its right.
    const Case cases[] = {
        {"design", {}, {{0, 0, 600, 735}, {0, 3, 4800, 1095}, {0, 8, 10080, 1095}, {2, 0, 11160, 2415}}},
        {"no departments",
         {.departments = false},
         {{0, 1, 600, 495}, {0, 2, 600, 495}, {1, 4, 1085, 2310}, {0, 6, 5880, 495}, {1, 12, 6365, 2310}}},
        {"tax-exempt",
         {.exempt = true},
         {{0, 3, 3360, 1095},
          {0, 5, 4410, 735},
          {1, 11, 4410, 735},
          {0, 6, 5130, 495},
          {1, 12, 5610, 1575},
          {0, 8, 7140, 1095},
          {0, 10, 8220, 495},
          {2, 0, 8220, 4830}}},
        {"both",
         {.departments = false, .exempt = true},
         {{0, 6, 4410, 495}, {1, 12, 4895, 2310}, {0, 3, 3360, 1095}}},
        {"wide amounts",
         {.wide = true},
         {{0, 8, 10580, 1595},
          {0, 9, 10820, 1355},
          {2, 0, 12160, 2415},
          {0, 3, 4800, 1595},
          {0, 4, 5040, 1355},
          {1, 18, 10320, 150}}},
    };
    for (const Case& c : cases) {
        setCompany(c.company);
        // Built directly, with neither repeater nor record: the constructor alone has to arrange
        // the boxes, so the settings must be written first.
        DR仕訳明細部門別 row;
        for (const Place& p : c.places) {
            EXPECT_EQ(left(row, p, false), p.left) << c.name << " " << p.kind << "/" << p.index;
            EXPECT_EQ(left(row, p, true), p.width) << c.name << " " << p.kind << "/" << p.index;
        }
        // The department box carries a tag just when the company has departments.
        EXPECT_EQ(row.SuperTB1(0)->tag().isEmpty(), !c.company.departments) << c.name;
        EXPECT_EQ(row.SuperTB1(3)->FieldType(), 6);
        EXPECT_EQ(row.Text1(6)->isHidden(), c.company.exempt) << c.name;
    }
    EXPECT_EQ(messages.join(u"|"_qs).toStdString(), "");
}

}  // namespace

namespace {

// One key pressed in one box of a fresh line. `typed` is entered first and in order, since an
// account is looked up under the department typed before it. When `from` and `to` are the same,
// the line refuses to let the cursor go.
struct Walk {
    const char* name;
    int16_t slipType;
    bool departments;
    bool cashSub;
    std::vector<std::pair<int, const char16_t*>> typed;  // box, code
    const char16_t* creditTreatment;
    int from;
    Qt::Key key;
    int to;         // the box that has the focus afterwards
    bool moveNext;  // MoveNext relayed
};

TEST_F(SlipLine, KeyboardWalk) {
    // A transfer goes on by box number, while the cash side is shortened. On a receipt Enter in 0
    // skips to the cash sub-account 2, or straight to the credit side at 5 if cash has none. A
    // payment does the same at its end: from 5 to 7, or to the description number at 10. Without
    // departments its amount goes to 10 directly.
    const Walk walks[] = {
        {"transfer: Enter goes on by number", 3, true, false, {}, u"", 0, Qt::Key_Return, 1, false},
        {"transfer: Left from 1 to 0 without checks",
         3,
         true,
         false,
         {{1, u"5"}},
         u"",
         1,
         Qt::Key_Left,
         0,
         false},
        {"transfer: account without department sends back to it",
         3,
         true,
         false,
         {{1, u"5"}},
         u"",
         1,
         Qt::Key_Return,
         0,
         false},
        {"transfer: account with sub-accounts needs one",
         3,
         true,
         false,
         {{0, u"1"}, {1, u"5"}},
         u"",
         1,
         Qt::Key_Return,
         2,
         false},
        {"transfer: gate refuses an empty line", 3, true, false, {}, u"", 2, Qt::Key_Down, 2, false},
        {"transfer: Down from 8 under 税別入力 unlocks 9",
         3,
         true,
         false,
         {},
         u"1",
         8,
         Qt::Key_Down,
         9,
         false},
        {"receipt: department Enter, cash sub-accounts", 1, true, true, {}, u"", 0, Qt::Key_Return, 2, false},
        {"receipt: department Enter, no cash sub-accounts",
         1,
         true,
         false,
         {},
         u"",
         0,
         Qt::Key_Return,
         5,
         false},
        {"receipt: credit side first", 1, true, false, {}, u"", 5, Qt::Key_Return, 6, false},
        {"payment: amount Enter with departments", 2, true, false, {}, u"", 3, Qt::Key_Return, 5, false},
        {"payment: amount Enter without departments", 2, false, false, {}, u"", 3, Qt::Key_Return, 10, false},
        {"payment: credit department, cash sub-accounts",
         2,
         true,
         true,
         {},
         u"",
         5,
         Qt::Key_Return,
         7,
         false},
        {"payment: credit department, no cash sub-accounts",
         2,
         true,
         false,
         {},
         u"",
         5,
         Qt::Key_Return,
         10,
         false},
        {"payment: debit account relays MoveNext",
         2,
         true,
         false,
         {{0, u"1"}, {1, u"5"}, {2, u"1"}},
         u"",
         2,
         Qt::Key_Down,
         1,
         true},
    };
    for (const Walk& w : walks) {
        open({.departments = w.departments}, w.slipType);
        // Has to be set on each line after open(), since it belongs to the line and not to the
        // company's settings.
        row().現金の副科目(w.cashSub);
        row().setMember(u"貸方税処理"_qs, vb::Variant(QString::fromUtf16(w.creditTreatment)));
        for (const auto& [index, code] : w.typed) typeInto(index, QString::fromUtf16(code));
        box(w.from)->setFocus();
        // Left leaves the box only from the start of its text; after typing, the cursor stands at
        // the end and the key would just move it by a character.
        if (w.key == Qt::Key_Left) box(w.from)->home(false);
        // Typing and entering boxes may have raised requests of their own, so the list is emptied
        // right before the key under test.
        events.clear();
        key(box(w.from), w.key);
        EXPECT_EQ(focused(), box(w.to)) << w.name;
        // Nothing moves the record here, so after MoveNext it is this same line that puts the
        // cursor in its first box for the new line, 1 on a payment slip.
        EXPECT_EQ(events.contains(u"MoveNext"_qs), w.moveNext) << w.name;
        if (w.to == 9) {
            // Under 税別入力 the operator enters the tax, so reaching the box must also unlock it; a
            // focused but locked box would take no typing.
            EXPECT_FALSE(row().SuperTB1(9)->Locked()) << w.name;
        }
    }
}

}  // namespace

namespace {

TEST_F(SlipLine, PlusCopiesTheOtherSideOrTheLineAbove) {
    open({}, 3);
    row().setMember(u"貸方入力金額"_qs, vb::Variant(u"500"_qs));
    box(3)->setFocus();
    // In an amount box the plus sign is a command and not a character: the empty debit amount
    // takes the credit side's 500 and the cursor stays.
    QTest::keyClick(box(3), '+');
    EXPECT_EQ(text(3), u"500"_qs);
    EXPECT_EQ(focused(), box(3));
    typeInto(1, u"5"_qs);
    copyAnswer = u"1"_qs;
    events.clear();
    box(2)->setFocus();
    QTest::keyClick(box(2), '+');
    // Field 2 asked while the account was 5, which the host needs to find a sub-account that fits.
    // value(0) yields an empty text if nothing was recorded, so a missing request fails the
    // comparison without reading past the list.
    EXPECT_EQ(events.value(0), u"上からコピー 2/5"_qs);
    EXPECT_EQ(text(2), u"1"_qs);
    copyAnswer.clear();
    box(6)->setFocus();
    QTest::keyClick(box(6), '+');
    EXPECT_EQ(text(6), QString());  // nothing to copy
}

TEST_F(SlipLine, LeavingAmountsAsksForTotalsAndANumberForItsDescription) {
    open({}, 2);
    typeInto(3, u"1000"_qs);
    events.clear();
    box(10)->setFocus();
    // One amount asks for two totals because on a payment slip the debit amount is carried to the
    // cash side as well. The parts after the amount are empty: no tax and no treatment were set.
    EXPECT_EQ(events, QStringList({u"借方合計 1000//"_qs, u"貸方合計 1000//"_qs}));
    events.clear();
    typeInto(10, u"12"_qs);
    outside->setFocus();
    EXPECT_EQ(events, QStringList({u"摘要 12"_qs}));
    // The number is just a way to ask for a description, so once the request is out the box is
    // cleared and nothing of it remains on the line.
    EXPECT_EQ(text(10), QString());
}

// Codes and amounts take no input method while a slip is edited; the description opens in
// hiragana and leaving it turns the input method off again.
TEST_F(SlipLine, TheInputMethodIsOffInTheCodeBoxesAndOnInTheDescription) {
    open({}, 3);
    for (int index : {0, 1, 2, 3, 5, 6, 7, 8, 10}) {
        SCOPED_TRACE(index);
        // Switched on first, so that the check after entering shows the line turning it off and
        // not a value that was off from the start.
        box(index)->setAttribute(Qt::WA_InputMethodEnabled, true);
        box(index)->setFocus();
        // Mode 2 is off and mode 4, expected for the description further down, is hiragana.
        EXPECT_EQ(row().SuperTB1(index)->IMEMode(), 2);
        EXPECT_FALSE(box(index)->testAttribute(Qt::WA_InputMethodEnabled));
    }
    row().MLTB摘要()->Text1()->setFocus();
    EXPECT_EQ(row().MLTB摘要()->IMEMode(), 4);
    EXPECT_TRUE(row().MLTB摘要()->Text1()->testAttribute(Qt::WA_InputMethodEnabled));
    outside->setFocus();
    EXPECT_EQ(row().MLTB摘要()->IMEMode(), 2);
}

}  // namespace

namespace {

TEST_F(SlipLine, FocusByFieldNumber) {
    open({}, 3);
    // Fields are also addressed by fractional numbers: 18.7 is the description. Negative numbers
    // stand for cells, which are reached by opening their picker.
    row().sfSetFocus(vb::Variant(18.7));
    EXPECT_TRUE(row().MLTB摘要()->isAncestorOf(focused()) || focused() == row().MLTB摘要());
    // The same number serves both sides, and the side left last decides. Here it opens the debit
    // picker, Combo1(12); after a credit box has been left, it opens Combo1(13) below.
    row().sfSetFocus(vb::Variant(-22.6));
    EXPECT_TRUE(dropped(row().Combo1(12)));
    close(row().Combo1(12));
    box(6)->setFocus();
    outside->setFocus();                 // the credit side was left last
    row().sfSetFocus(vb::Variant(-13));  // the credit category cell, its picker opened
    EXPECT_TRUE(dropped(row().Combo1(9)));
    close(row().Combo1(9));
    row().sfSetFocus(vb::Variant(-22.6));
    EXPECT_TRUE(dropped(row().Combo1(13)));
    close(row().Combo1(13));
    // An unknown number must leave the cursor where it is, so the widget is remembered and
    // compared.
    QWidget* before = focused();
    row().sfSetFocus(vb::Variant(13));  // the name box's number is -13
    EXPECT_EQ(focused(), before);
}

}  // namespace

namespace {

// Presses the calculator's keys by mouse once it is shown.
void pressCalculator(const DR仕訳明細部門別& line, const QString& keys) {
    frm電卓* calc = line.Calculator();
    // The calculator exists only while it is open. A failed assertion ends this helper alone, not
    // the test that called it.
    ASSERT_TRUE(calc);
    for (const QChar k : keys) {
        // The order of the characters is the order of the operator buttons, / being 0 and = being
        // 4. For digits and C the result is -1, and the choice below then never uses it.
        const int op = u"/+X-="_qs.indexOf(k);
        forms::CommandButton* button = k == u'C'     ? calc->Cancel()
                                       : k.isDigit() ? calc->Number(k.digitValue())
                                                     : calc->Operator(op);
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

TEST_F(SlipLine, SpaceOpensEachPickerPreselected) {
    open({}, 3);
    typeInto(0, u"2"_qs);
    QTest::keyClick(box(0), Qt::Key_Space);
    ASSERT_TRUE(dropped(row().Combo1(0)));
    EXPECT_EQ(row().Combo1(0)->itemData(row().Combo1(0)->listIndex()), 2);
    choose(row().Combo1(0), 0);                        // 1 本社
    // The first Enter, inside choose(), took the entry and closed the list; this second one
    // reaches the picker itself, hides it and goes on.
    QTest::keyClick(row().Combo1(0), Qt::Key_Return);  // closed: Enter goes on by number
    EXPECT_FALSE(row().Combo1(0)->isVisible());
    EXPECT_EQ(text(0), u"1"_qs);
    EXPECT_EQ(holder(1), u"101"_qs);
    typeInto(1, u"5"_qs);
    QTest::keyClick(box(1), Qt::Key_Space);
    ASSERT_TRUE(dropped(row().Combo1(1)));
    // Without a selected entry the index would be -1, so it is checked before it is used to read
    // the entry's data.
    ASSERT_GE(row().Combo1(1)->listIndex(), 0);
    EXPECT_EQ(row().Combo1(1)->itemData(row().Combo1(1)->listIndex()), 10005);  // 1 × 10000 + 5
    savePng(u"slipline_picker"_qs);
    close(row().Combo1(1));
    // The sub-account picker asks the host's search with the side's department and account IDs.
    QStringList searches;
    row().Event処理クラス実体()->CBの副科目検索実行.connect([&](QString& side, int16_t& dept, int16_t& main) {
        searches << side + u" "_qs + QString::number(dept) + u" "_qs + QString::number(main);
    });
    typeInto(2, QString());
    QTest::keyClick(box(2), Qt::Key_Space);
    ASSERT_TRUE(dropped(row().Combo1(2)));
    // The list is limited to the sub-accounts of account 5 in department 1, which leaves the
    // single 仕入A.
    EXPECT_EQ(row().Combo1(2)->listCount(), 1);
    close(row().Combo1(2));
    QTest::keyClick(row().Combo1(2), Qt::Key_Space);
    // The search gets the IDs 101 and 501, not the typed codes 1 and 5.
    EXPECT_EQ(searches, QStringList{u"借方 101 501"_qs});
}

TEST_F(SlipLine, ChoosingInATaxPickerWritesTheCellAndRecomputes) {
    open({}, 3);
    typeInto(0, u"1"_qs);
    typeInto(1, u"5"_qs);
    typeInto(3, u"1080"_qs);
    EXPECT_EQ(text(4), u"80"_qs);
    // The rounding cell by its number: the picker opens on the holder's code, 切捨.
    row().sfSetFocus(vb::Variant(-24));
    // No credit box has been left yet, so the cell number leads to the debit side's rounding.
    forms::ComboBox* rounding = row().Combo1(5);
    ASSERT_TRUE(dropped(rounding));
    EXPECT_EQ(rounding->currentText(), u"切捨"_qs);
    choose(rounding, 1);                        // 四捨五入
    QTest::keyClick(rounding, Qt::Key_Return);  // the list closed: Enter goes to the amount
    EXPECT_EQ(focused(), box(3));
    // Name and code have to change together: the cell is what the operator sees, and the held code
    // is what the tax is worked out with.
    EXPECT_EQ(cell(9), u"四捨五入"_qs);
    EXPECT_EQ(holder(6), u"2"_qs);
    EXPECT_FALSE(rounding->isVisible());
    // Leaving the credit category picker without a choice still recomputes the credit tax.
    row().setMember(u"貸方税金額"_qs, vb::Variant(u"7"_qs));
    box(6)->setFocus();
    box(7)->setFocus();  // the credit side was left last
    row().sfSetFocus(vb::Variant(-13));
    ASSERT_TRUE(dropped(row().Combo1(9)));
    close(row().Combo1(9));
    // With no entry selected, Enter still counts as leaving the picker. The recomputation finds no
    // credit amount and clears the 7, which a line that skips it would keep.
    row().Combo1(9)->setListIndex(-1);
    QTest::keyClick(row().Combo1(9), Qt::Key_Return);
    EXPECT_EQ(text(9), QString());  // no amount: no tax
    // Left in the credit 税処理 picker goes to the credit main account.
    row().sfSetFocus(vb::Variant(-23));
    ASSERT_TRUE(dropped(row().Combo1(10)));
    close(row().Combo1(10));
    QTest::keyClick(row().Combo1(10), Qt::Key_Left);
    EXPECT_EQ(focused(), box(6));
}

TEST_F(SlipLine, BusinessKindPickerShowsItsLetter) {
    open({}, 3);
    row().setMember(u"借方事業区分"_qs, vb::Variant(u"4"_qs));
    row().sfSetFocus(vb::Variant(-22.6));
    forms::ComboBox* kinds = row().Combo1(12);
    ASSERT_TRUE(dropped(kinds));
    EXPECT_EQ(kinds->currentText(), u"製造業等"_qs);
    // One step down from the first entry is the second kind, 卸, with code 2; the preselected kind
    // 4 plays no part because choose() goes to the start first.
    choose(kinds, 1);
    QTest::keyClick(kinds, Qt::Key_Return);
    EXPECT_EQ(cell(19), u"卸"_qs);
    EXPECT_EQ(field(u"借方事業区分"_qs), u"2"_qs);
}

TEST_F(SlipLine, CalculatorAnswerInTheBoxsNumberForm) {
    const struct {
        const char* name;
        bool dollars;
        const char16_t* keys;
        const char16_t* expected;  // the box afterwards
        bool message;
    } cases[] = {
        {"whole yen", false, u"C12X3=", u"36", false},
        {"a fraction of a yen is refused", false, u"C10/4=", u"100", true},
        {"two decimals in a dollar company", true, u"C10/4=", u"2.5", false},
        {"three decimals are refused", true, u"C1/8=", u"100", true},
    };
    for (const auto& c : cases) {
        messages.clear();
        open({.dollars = c.dollars}, 3);
        typeInto(3, u"100"_qs);
        // Queued before the double click because the click does not return until the calculator
        // has closed; the keys are pressed from the event loop that runs while it is open.
        QTimer::singleShot(0, [&] { pressCalculator(row(), QString::fromUtf16(c.keys)); });
        QTest::mouseDClick(box(3), Qt::LeftButton);
        EXPECT_FALSE(row().Calculator()) << c.name;
        EXPECT_EQ(text(3).remove(u','), QString::fromUtf16(c.expected)) << c.name;
        EXPECT_EQ(!messages.isEmpty(), c.message) << c.name;
    }
    // Space opens it too; a locked box opens nothing.
    messages.clear();
    open({}, 3);
    bool opened = false;
    QTimer::singleShot(0, [&] {
        // Noted from inside the open calculator, because by the time the key press returns it is
        // gone again.
        opened = row().Calculator() != nullptr;
        if (opened) pressCalculator(row(), u"C7="_qs);
    });
    box(8)->setFocus();
    QTest::keyClick(box(8), Qt::Key_Space);
    EXPECT_TRUE(opened);
    EXPECT_EQ(text(8), u"7"_qs);
    row().SuperTB1(8)->Locked(true);
    opened = false;
    QTest::keyClick(box(8), Qt::Key_Space);
    QTest::mouseDClick(box(8), Qt::LeftButton);
    EXPECT_FALSE(opened);
}

TEST_F(SlipLine, MarkMenuAndWholeRowLocks) {
    open({}, 3);
    // Choosing from the menu counts as the operator's own change, so unlike a mark set through
    // setMember it is reported to the record.
    row().mnu付箋(3)->trigger();
    EXPECT_EQ(field(u"付箋"_qs), u"3"_qs);
    EXPECT_EQ(cell(1), u"★"_qs);
    EXPECT_EQ(cell(2), u"★"_qs);
    row().sfLocked(true);
    EXPECT_TRUE(row().txt削除文()->isReadOnly());
    row().mnu付箋(1)->trigger();
    EXPECT_EQ(holder(0), u"3"_qs);  // a locked line keeps its marks
    EXPECT_TRUE(row().SuperTB1(6)->Locked());
    row().setMember(u"削除"_qs, vb::Variant(u"2"_qs));
    // Releases the boxes although the line was locked as a whole before: with the deletion flag at
    // 2, each box is open for entry again.
    row().sfSuperTBLocked();
    EXPECT_FALSE(row().SuperTB1(6)->Locked());
    EXPECT_FALSE(row().MLTB摘要()->Locked());
    row().sfLocked(false);
    row().mnu付箋(0)->trigger();
    EXPECT_EQ(holder(0), u"0"_qs);
    // A right click on a box shows the menu instead of the box's own.
    QMenu* shown = nullptr;
    // The menu holds up the event until it closes, so it has to be caught and closed from a queued
    // call; otherwise the test would wait for ever. The cast gives null when no menu is open.
    QTimer::singleShot(0, [&] {
        shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (shown) shown->close();
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), box(6)->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(box(6), &menuEvent);
    EXPECT_EQ(shown, row().mnuMyPopup());
    EXPECT_TRUE(box(6)->isEnabled());
}

TEST_F(SlipLine, RowClickShiftArrowsAndTab) {
    open({}, 3);
    CEvent仕訳明細& relay = *row().Event処理クラス実体();
    relay.明細上に行移動.connect([this] { events << u"上に行移動"_qs; });
    relay.明細下に行移動.connect([this] { events << u"下に行移動"_qs; });
    relay.CBのDataRepeater明細Click実行.connect([this] { events << u"Click"_qs; });
    events.clear();
    // Two pixels from the corner the click meets the bare row and no box, so it is the line itself
    // that reports it.
    QTest::mouseClick(&row(), Qt::LeftButton, {}, QPoint(2, 2));
    row().Text1(4)->setFocus();
    QTest::keyClick(row().Text1(4), Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(row().Text1(4), Qt::Key_Down, Qt::ShiftModifier);
    // The modifiers have to be Shift alone; with Ctrl added nothing is raised, which is why three
    // events are expected from four actions.
    QTest::keyClick(row().Text1(4), Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(events, QStringList({u"Click"_qs, u"上に行移動"_qs, u"下に行移動"_qs}));
    // Tab checks and does not move: a valid field keeps the cursor, a fault sends it to the field.
    typeInto(0, u"1"_qs);
    typeInto(1, u"5"_qs);
    typeInto(2, u"1"_qs);
    box(2)->setFocus();
    QTest::keyClick(box(2), Qt::Key_Tab);
    EXPECT_EQ(focused(), box(2));
    typeInto(5, QString());
    typeInto(6, u"5"_qs);
    box(6)->setFocus();
    QTest::keyClick(box(6), Qt::Key_Tab);
    // An account without its department is the fault here, so Tab sends the cursor back to the
    // credit department, just as Enter does on the debit side.
    EXPECT_EQ(focused(), box(5));
}

}  // namespace
