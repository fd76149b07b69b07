/*
 * Works the calculator form as a user would, by mouse clicks and keys, and checks what it shows
 * and what it hands back. open() gives the form its initial value, connects its Out signal and
 * shows it; press() then clicks a sequence of buttons. "=" raises Out, which leaves the result in
 * the fixture, and hides the form. Messages are checked through the list that comes with RowHost.
 */
#include <QApplication>
#include <QImage>
#include <QTimer>

#include "RowHost.h"
#include "rows/frm電卓.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/Label.h"

namespace {

class Calculator : public RowHost {
protected:
    // A calculator over the form with its initial value, shown (not modally) and active.
    std::unique_ptr<frm電卓> open(const vb::Variant& initial) {
        auto calc = std::make_unique<frm電卓>(form.get());
        // The initial value goes in and Out is connected before the form is shown, so no press can
        // come too early. The handler writes to the fixture, which must outlive the calculator.
        calc->初期値(initial);
        calc->Out.connect([this](QString& text) {
            delivered = text;
            ++outs;
        });
        calc->showForm();
        // Keyboard focus belongs to the active window; the typing case asks for the focus widget
        // right after open().
        QApplication::setActiveWindow(calc.get());
        QCoreApplication::processEvents();
        return calc;
    }
    // Presses the keys of a sequence by mouse: digits, ".", "+", "-", "X", "/", "=", "%", "C", "E" (CE).
    static void press(frm電卓& calc, const QString& keys) {
        for (const QChar k : keys) {
            forms::CommandButton* button = nullptr;
            if (k.isDigit()) button = calc.Number(k.digitValue());
            // The position in this string is the button's index: "/" 0, "+" 1, "X" 2, "-" 3, "="
            // 4. Reordering the string would press the wrong operators.
            const int op = QStringLiteral("/+X-=").indexOf(k);
            if (op >= 0) button = calc.Operator(op);
            if (k == u'.') button = calc.Decimal();
            if (k == u'%') button = calc.Percent();
            if (k == u'C') button = calc.Cancel();
            if (k == u'E') button = calc.CancelEntry();
            // A character with no button fails here, but the assertion leaves press() alone; the
            // calling case goes on.
            ASSERT_TRUE(button) << QString(k).toStdString();
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }

    QString delivered;
    // Counts deliveries, so that a result left in delivered by an earlier run can't pass for a new
    // one.
    int outs = 0;
};

TEST_F(Calculator, KeySequences) {
    // Operators work from left to right: 2+3X4 is (2+3)×4 = 20. A "-" after an operator is a sign,
    // so 5+-3 gives 2, while in 5+X2 the later operator replaces the first and gives 10. Percent
    // takes its share of the first number and drops the pending operator: 200+10% gives 200×10/100
    // = 20, not 220. E discards just the current entry: 9+4E2 is 9+2 = 11.
    const struct {
        const char16_t* initial;  // nullptr: Empty
        const char16_t* keys;
        const char16_t* result;
        const char16_t* message;
    } cases[] = {
        {nullptr, u"5=", u"5.", nullptr},
        {nullptr, u"C=", u"0.", nullptr},
        {nullptr, u"5+3=", u"8", nullptr},
        {nullptr, u"2+3X4=", u"20", nullptr},
        {nullptr, u"1.5X2=", u"3", nullptr},
        {nullptr, u"1/3=", u"0.333333333333333", nullptr},
        {nullptr, u"5+-3=", u"2", nullptr},
        {nullptr, u"5+X2=", u"10", nullptr},
        {nullptr, u"8/0=", u"8.", u"ｾﾞﾛでは除算できません。"},
        {u"1234", u"=", u"1234", nullptr},
        {u"1234", u"5=", u"12345", nullptr},
        {u"1234", u".+6=", u"1240", nullptr},
        {u"1,234", u"+1=", u"1235", nullptr},
        {u"", u"=", u"", nullptr},
        {u"", u"7=", u"7.", nullptr},
        {nullptr, u"200+10%=", u"20", nullptr},
        {nullptr, u"200X5%=", u"10", nullptr},
        {nullptr, u"9+4E2=", u"11", nullptr},
        // Texts that are no number keep the display, and "=" delivers it.
        {u"", u"%=", u"", nullptr},
        {nullptr, u"5+-%=", u"-", nullptr},
        {nullptr, u"5+-X2=", u"-2.", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.keys).toStdString());
        messages.clear();
        outs = 0;
        // A null pointer opens the calculator with Empty, and u"" with an empty string; the two
        // are separate cases.
        auto calc = open(c.initial ? vb::Variant(QString::fromUtf16(c.initial)) : vb::Variant());
        press(*calc, QString::fromUtf16(c.keys));
        EXPECT_EQ(outs, 1);
        EXPECT_EQ(delivered, QString::fromUtf16(c.result));
        EXPECT_EQ(messages, c.message ? QStringList{QString::fromUtf16(c.message)} : QStringList());
        EXPECT_FALSE(calc->isVisible());
    }
}

TEST_F(Calculator, TheDisplayWhileTyping) {
    auto calc = open(vb::Variant());
    EXPECT_EQ(calc->Readout()->text(), QString());
    press(*calc, QStringLiteral("-"));
    EXPECT_EQ(calc->Readout()->text(), QStringLiteral("-"));
    // Destroys the first calculator before the next is opened, as the assignment alone would have
    // both alive for a moment.
    calc.reset();
    calc = open(vb::Variant(QStringLiteral("0.")));
    press(*calc, QStringLiteral("C-"));
    // The sign is kept while the 0 gives way to the first digit, and further digits go in before
    // the point: "-0.", "-5.", "-512.".
    EXPECT_EQ(calc->Readout()->text(), QStringLiteral("-0."));
    press(*calc, QStringLiteral("5"));
    EXPECT_EQ(calc->Readout()->text(), QStringLiteral("-5."));
    press(*calc, QStringLiteral("12"));
    EXPECT_EQ(calc->Readout()->text(), QStringLiteral("-512."));
    savePng(QStringLiteral("frm電卓"), calc.get());
    // The display: black figures against its right edge on yellow.
    const auto [first, last] = inkColumns(calc->Readout());
    EXPECT_GT(first, calc->Readout()->width() / 2);
    EXPECT_GE(last, calc->Readout()->width() - 12);
    // The pixel near the top left corner lies clear of the figures, so it shows the background.
    EXPECT_EQ(calc->Readout()->grab().toImage().pixelColor(4, 4), QColor(Qt::yellow));
}

TEST_F(Calculator, TypedCharactersActAsTheirKeys) {
    auto calc = open(vb::Variant());
    QWidget* focus = QApplication::focusWidget();
    ASSERT_EQ(focus, calc->Number(0));
    // "*" acts as X and the letter is ignored: 12×3 = 36, 36/4 = 9, then 1 is entered as the
    // second term, and "=" delivers 9+1 = 10.
    QTest::keyClicks(focus, QStringLiteral("12*3/4+a1"));
    EXPECT_EQ(calc->Readout()->text(), QStringLiteral("1."));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("="));
    EXPECT_EQ(delivered, QStringLiteral("10"));
}

TEST_F(Calculator, EnterPressesTheFocusedKey) {
    auto calc = open(vb::Variant());
    QTest::keyClick(calc->Number(0), Qt::Key_Return);
    // Operator(4) is "=". Return on the focused 0 has entered that digit, and Space on "="
    // delivers it as "0.".
    calc->Operator(4)->setFocus();
    QTest::keyClick(calc->Operator(4), Qt::Key_Space);
    EXPECT_EQ(delivered, QStringLiteral("0."));
}

TEST_F(Calculator, NumbersBeyondRangeNeitherThrowNorHang) {
    const QString huge(200, u'9');
    auto calc = open(vb::Variant());
    for (const QChar d : huge) QTest::mouseClick(calc->Number(d.digitValue()), Qt::LeftButton);
    press(*calc, QStringLiteral("X"));
    for (const QChar d : huge) QTest::mouseClick(calc->Number(d.digitValue()), Qt::LeftButton);
    press(*calc, QStringLiteral("="));
    // Each factor is close to 1E200, so their product near 1E400 exceeds what a double can hold,
    // about 1.8E308. The typed figure is delivered as it stands, with its point.
    EXPECT_EQ(delivered, huge + QStringLiteral("."));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Calculator, TheCloseBoxRaisesNothing) {
    auto calc = open(vb::Variant(QStringLiteral("12")));
    calc->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(calc->isVisible());
    // Closing the window is no "=", so the initial 12 must not be delivered.
    EXPECT_EQ(outs, 0);
}

TEST_F(Calculator, ShownModallyItReturnsWhenClosed) {
    frm電卓 calc(form.get());
    calc.初期値(vb::Variant(QStringLiteral("40")));
    calc.Out.connect([this](QString& text) { delivered = text; });
    // showModal() doesn't return until the form closes, so the presses are queued beforehand and
    // run inside its event loop. The final "=" closes the form and lets the case go on.
    QTimer::singleShot(0, [&] { press(calc, QStringLiteral("+2=")); });
    calc.showModal();
    EXPECT_EQ(delivered, QStringLiteral("42"));
    EXPECT_FALSE(calc.isVisible());
}

}  // namespace
