#include "HizukeFixture.h"

using HizukeFields = HizukeTest;

namespace {

enum Box { 年, 月, 日, None };

}  // namespace

// Each box answers the keys that leave it: Enter and Right go on, Left goes back, and the keys that
// leave the control test the date first, raising Out or エラー (with the focus on the box at fault).
TEST_F(HizukeFields, KeysThatLeaveABox) {
    struct Case {
        Box box;
        Qt::Key key;
        QString year, month, day;
        Box focusAfter;
        std::vector<int16_t> outs;
        std::vector<int16_t> errors;
    };
    const Case cases[] = {
        {年, Qt::Key_Return, "2024", "2", "30", 月, {}, {}},
        {年, Qt::Key_Right, "2024", "2", "30", 月, {}, {}},
        {年, Qt::Key_Left, "2024", "2", "3", 年, {37}, {}},
        {年, Qt::Key_Up, "2024", "2", "3", 年, {38}, {}},
        {年, Qt::Key_Down, "2024", "2", "3", 年, {40}, {}},
        {年, Qt::Key_Left, "2024", "2", "30", 日, {}, {3}},
        {月, Qt::Key_Return, "", "", "", 日, {}, {}},
        {月, Qt::Key_Right, "2024", "13", "1", 日, {}, {}},
        {月, Qt::Key_Left, "2024", "2", "30", 年, {}, {}},
        {月, Qt::Key_Up, "2024", "2", "3", 月, {38}, {}},
        {日, Qt::Key_Return, "2024", "2", "3", 日, {13}, {}},
        {日, Qt::Key_Right, "2024", "2", "3", 日, {39}, {}},
        {日, Qt::Key_Left, "2024", "2", "3", 月, {}, {}},
        {日, Qt::Key_Down, "2024", "2", "3", 日, {40}, {}},
        {日, Qt::Key_Return, "", "", "", 日, {13}, {}},
        {日, Qt::Key_Return, "2024", "2", "30", 日, {}, {3}},
        {日, Qt::Key_Return, "2024", "13", "1", 月, {}, {2}},
        {日, Qt::Key_Return, "", "5", "1", 年, {}, {1}},
        {日, Qt::Key_Return, "2001", "12", "31", 日, {}, {4}},
        {日, Qt::Key_Return, "2100", "1", "2", 日, {}, {5}},
        {月, Qt::Key_Down, "2002", "1", "1", 月, {40}, {}},
        {日, Qt::Key_Return, "2100", "1", "1", 日, {13}, {}},
        {日, Qt::Key_A, "2024", "2", "3", 日, {}, {}},
    };
    for (const Case& c : cases) {
        load({{"CheckMin", true}, {"CheckMax", true}});
        setBoxes(c.year, c.month, c.day);
        lumeno::SuperTB* boxes[] = {ctl->年(), ctl->月(), ctl->日()};
        lumeno::SuperTB* box = boxes[c.box];
        focusInto(box);
        box->SelStart(c.key == Qt::Key_Right ? static_cast<int32_t>(box->Text1()->text().size()) : 0);
        clearRecords();
        key(box, c.key);
        const std::string what = std::to_string(c.box) + " key " + std::to_string(c.key) + " " +
                                 (c.year + "/" + c.month + "/" + c.day).toStdString();
        EXPECT_EQ(outs, c.outs) << what;
        EXPECT_EQ(errors, c.errors) << what;
        EXPECT_EQ(focused(), boxes[c.focusAfter]->Text1()) << what;
        if (!c.errors.empty()) {
            EXPECT_EQ(ctl->ErrNo(), c.errors[0]) << what;
        }
    }
    EXPECT_TRUE(services.messages.empty());
}

// A handler of エラー that changes No changes ErrNo; GoOut hands the caller's arguments to Out.
TEST_F(HizukeFields, GoOutPassesItsArgumentsByReference) {
    load();
    ctl->Out.connect([](int16_t& keyCode, int16_t&) { keyCode = 0; });
    ctl->エラー.connect([](int16_t& no) { no = 9; });
    ctl->MyDate("2024/05/06");
    forms::Control::Args args{vb::Variant(int16_t{40}), vb::Variant(int16_t{1})};
    ctl->callMember(QStringLiteral("goout"), args);
    EXPECT_EQ(outs, (std::vector<int16_t>{40}));
    EXPECT_EQ(vb::CInt(args[0]), 0);
    setBoxes("2024", "5", "32");
    showForm();
    int16_t keyCode = 13, shift = 0;
    ctl->GoOut(keyCode, shift);
    EXPECT_EQ(errors, (std::vector<int16_t>{3}));
    EXPECT_EQ(ctl->ErrNo(), 9);
}

// Leaving by the mouse raises nothing: a malformed or out-of-range date is cleared, after the focus
// went to the box at fault; a valid or empty date stays.
TEST_F(HizukeFields, LeavingByMouseClearsAnInvalidDateWithoutAnEvent) {
    struct Case {
        QString year, month, day;
        bool checkMin;
        std::vector<QString> after;
        Box focusAfter;
    };
    const Case cases[] = {
        {"2024", "2", "30", false, {"", "", ""}, 日},
        {"2024", "13", "1", false, {"", "", ""}, 月},
        {"2024", "2", "3", false, {"2024", "2", "3"}, None},
        {"2001", "2", "3", true, {"", "", ""}, None},
        {"", "", "", false, {"", "", ""}, None},
    };
    for (const Case& c : cases) {
        load({{"CheckMin", c.checkMin}});
        setBoxes(c.year, c.month, c.day);
        focusInto(ctl->日());
        clearRecords();
        QTest::mouseClick(other, Qt::LeftButton);
        const std::string what = (c.year + "/" + c.month + "/" + c.day).toStdString();
        EXPECT_EQ(boxes(), c.after) << what;
        EXPECT_TRUE(outs.empty() && errors.empty()) << what;
        lumeno::SuperTB* all[] = {ctl->年(), ctl->月(), ctl->日()};
        EXPECT_EQ(focused(), c.focusAfter == None ? other : all[c.focusAfter]->Text1()) << what;
    }
}

// In western mode a year below 100 becomes 2000 and more when the year box is left.
TEST_F(HizukeFields, YearCompletionInWesternMode) {
    struct Case {
        int32_t reki;
        QString typed, after;
    };
    const Case cases[] = {{0, "5", "2005"},  {0, "05", "2005"},   {0, "0", "2000"}, {0, "99", "2099"},
                          {0, "100", "100"}, {0, "2024", "2024"}, {1, "5", "5"}};
    for (const Case& c : cases) {
        load({{"Reki", c.reki}});
        ctl->年()->Text(c.typed);
        focusInto(ctl->年());
        clearRecords();
        key(ctl->年(), Qt::Key_Return);
        EXPECT_EQ(focused(), ctl->月()->Text1()) << c.typed.toStdString();
        EXPECT_EQ(ctl->年()->Text(), c.after) << c.typed.toStdString();
        EXPECT_EQ(changes, c.after == c.typed ? 0 : 1) << c.typed.toStdString();
    }
}

// Entering by keyboard puts the focus into an empty year; a press in the year or month box keeps it
// where it went, and a press made inside only spares the next entry.
TEST_F(HizukeFields, FocusEntry) {
    load();
    showForm();
    other->setFocus();
    ctl->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(focused(), ctl->年()->Text1());

    other->setFocus();
    QTest::mouseClick(ctl->月()->Text1(), Qt::LeftButton);
    EXPECT_EQ(focused(), ctl->月()->Text1());
    other->setFocus();
    ctl->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(focused(), ctl->年()->Text1());

    QTest::mouseClick(ctl->月()->Text1(), Qt::LeftButton);
    other->setFocus();
    ctl->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(focused(), ctl->日()->Text1());
    other->setFocus();
    ctl->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(focused(), ctl->年()->Text1());

    ctl->年()->Text("2024");
    other->setFocus();
    ctl->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(focused(), ctl->日()->Text1());
}

// The first focus a window gives on its activation enters the control (an empty year takes it); the
// focus coming back from another window does not enter it again.
TEST_F(HizukeFields, WindowActivationEntersOnlyTheFirstTime) {
    other->setFocusPolicy(Qt::NoFocus);
    load();
    showForm();
    EXPECT_EQ(focused(), ctl->年()->Text1());

    QTest::mouseClick(ctl->日()->Text1(), Qt::LeftButton);
    ASSERT_EQ(focused(), ctl->日()->Text1());
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(focused(), ctl->日()->Text1());
}

TEST_F(HizukeFields, FocusColourOfTheBoxes) {
    load();
    ctl->ChangeColorOk(true);
    ctl->setMember(QStringLiteral("ChangeColor"), vb::Variant(int32_t{0x00FFFF}));
    EXPECT_EQ(notices, (std::vector<QString>{"ChangeColorOk", "ChangeColor"}));
    for (lumeno::SuperTB* box : {ctl->年(), ctl->月(), ctl->日()}) {
        EXPECT_TRUE(box->ChangeColorOk());
        EXPECT_EQ(box->ChangeColor(), 0x00FFFFu);
    }
    EXPECT_TRUE(ctl->BackColorChange().isEmpty());
    EXPECT_EQ(ctl->年()->BackColor(), 0x80000005u);
}

// A bookkeeper types dates with leading zeros: "05" is 5 in each box, in both modes, and the date
// they form is read on Enter.
TEST_F(HizukeFields, ALeadingZeroIsTypedOver) {
    struct Case {
        int32_t reki;
        Box box;
        QString year, month, day;  // the boxes before typing; the typed box starts empty
        QString typed;
        QString shown;
        QString date;  // MyDate after Enter in the day box
    };
    const Case cases[] = {
        {0, 日, "2024", "2", "", "05", "5", "2024/02/05"},
        {0, 日, "2024", "2", "", "01", "1", "2024/02/01"},
        {0, 日, "2024", "2", "", "010", "10", "2024/02/10"},
        {0, 月, "2024", "", "3", "07", "7", "2024/07/03"},
        {0, 年, "", "4", "3", "05", "5", "2005/04/03"},
        {1, 日, "6", "5", "", "09", "9", "2024/05/09"},
        {1, 年, "", "5", "9", "06", "6", "2024/05/09"},
    };
    for (const Case& c : cases) {
        load({{"Reki", c.reki}});
        if (c.reki != 0) ctl->MyDate("2024/05/01");
        setBoxes(c.year, c.month, c.day);
        lumeno::SuperTB* boxes[] = {ctl->年(), ctl->月(), ctl->日()};
        lumeno::SuperTB* box = boxes[c.box];
        focusInto(box);
        QTest::keyClicks(box->Text1(), c.typed);
        const std::string what = std::to_string(c.box) + " " + c.typed.toStdString();
        EXPECT_EQ(box->Text(), c.shown) << what;
        for (lumeno::SuperTB* next = box; next != ctl->日();) {
            key(next, Qt::Key_Return);
            next = next == ctl->年() ? ctl->月() : ctl->日();
        }
        key(ctl->日(), Qt::Key_Return);
        EXPECT_EQ(ctl->MyDate(), c.date) << what;
        EXPECT_TRUE(errors.empty()) << what;
    }
}

// Alt+digit types nothing into the boxes of the date.
TEST_F(HizukeFields, AltDigitTypesNothing) {
    load();
    setBoxes("2024", "2", "");
    focusInto(ctl->日());
    QTest::keyClicks(ctl->日()->Text1(), "5");
    QTest::keyClick(ctl->日()->Text1(), Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(ctl->日()->Text(), QStringLiteral("5"));
}
