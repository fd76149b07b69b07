#include "SlipScreenFixture.h"
#include "runtime/repeater/DataRepeater.h"

namespace {

class SlipLineKeys : public SlipScreen {
protected:
    // A new slip of the type with the cursor in its first line: the day, then Enter through the header.
    frm仕訳伝票* newSlip(int16_t slipType) {
        frm仕訳伝票* screen = open(slipType);
        if (!screen) return nullptr;
        fkey(4);
        type(u"10"_qs);
        for (int i = 0; i < 4; ++i) press(Qt::Key_Return);
        return screen;
    }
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

}  // namespace
