/*
 * Checks how the date control turns a written date into era, year, month and day boxes and back
 * again, in western and era mode. The tests build a new control with load, from stored properties,
 * then write through MyDate or the boxes and read the result from the other side. The fixture
 * collects the events, property notices and message boxes raised on the way; load clears the event
 * and notice records at its end, so counts start at zero after it.
 */
#include "HizukeFixture.h"

using HizukeDates = HizukeTest;

namespace {

const Stored kEraMode = {{"Reki", int32_t{1}}};

}  // namespace

// In era mode the fixed first days of the eras decide the era and the era year shown; the date
// always reads back as itself.
TEST_F(HizukeDates, EraModeShowsTheEraOfTheDate) {
    struct Case {
        QString gengou;  // empty: the default table
        QString date;
        QString era, year, month, day;
    };
    const Case cases[] = {
        {"", "2019/04/30", "平成", "31", "4", "30"},
        {"", "2019/05/01", "令和", "1", "5", "1"},
        {"", "1989/01/08", "平成", "1", "1", "8"},
        {"", "2019/01/15", "平成", "31", "1", "15"},
        {"", "2024/12/31", "令和", "6", "12", "31"},
        // Eras the list lacks are listed, so that the date reads back as itself.
        {"", "1989/01/07", "昭和", "64", "1", "7"},
        {"", "1985/06/15", "昭和", "60", "6", "15"},
        {"", "1912/07/30", "大正", "1", "7", "30"},
        {"1,令和,2019,0,2,平成,1989,1,", "2024/05/01", "令和", "6", "5", "1"},
    };
    // For 2019/04/30 the year is 2019 - 1989 + 1 = 31 in 平成; one day later it is 2019 - 2019 + 1 =
    // 1 in 令和.
    for (const Case& c : cases) {
        Stored stored = kEraMode;
        if (!c.gengou.isEmpty()) stored.push_back({"Gengou", c.gengou});
        load(stored);
        ctl->MyDate(c.date);
        const std::string what = c.date.toStdString();
        EXPECT_EQ(era(), c.era) << what;
        EXPECT_EQ(boxes(), (std::vector<QString>{c.year, c.month, c.day})) << what;
        EXPECT_EQ(ctl->MyDate(), c.date) << what;
        EXPECT_EQ(ctl->年()->MaxLength(), 2) << what;
    }
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(HizukeDates, TheEraListFollowsTheListedFlags) {
    // The flag 0 in the fourth field keeps 令和 out of the list, but its row stays in the table. The
    // item data is the number in the row's first field, here 2.
    load({{"Gengou", "1,令和,2019,0,2,平成,1989,1,"}});
    ASSERT_EQ(ctl->cmb元号()->listCount(), 1);
    EXPECT_EQ(ctl->cmb元号()->itemText(0), "平成");
    EXPECT_EQ(ctl->cmb元号()->itemData(0), 2);
    EXPECT_EQ(ctl->GengouTable().rows().size(), 2u);
    load({{"Gengou", "1,令和,2019,1,2,平成,1989,1"}});
    EXPECT_EQ(ctl->cmb元号()->listCount(), 2);
    EXPECT_EQ(era(), "令和");
}

// The era year goes with the selected era without a test that the date lies inside the era.
TEST_F(HizukeDates, AnEraDateReadsThroughTheTable) {
    load(kEraMode);
    ctl->cmb元号()->setListIndex(0);
    // 令和 is selected, so year 1 gives 2019 + 1 - 1 = 2019, although January 2019 still lay in 平成.
    // Writing the same date back moves the boxes to 平成 31.
    setBoxes("1", "1", "15");
    EXPECT_EQ(ctl->MyDate(), "2019/01/15");
    ctl->MyDate(ctl->MyDate());
    EXPECT_EQ(era(), "平成");
    EXPECT_EQ(ctl->年()->Text(), "31");
}

// The last change of a write reads back the date shown: the era is selected before its year is
// written.
TEST_F(HizukeDates, TheLastChangeOfAWriteReadsTheDateShown) {
    load(kEraMode);
    std::vector<QString> seen;
    ctl->Change.connect([&] { seen.push_back(ctl->MyDate()); });
    ctl->MyDate("2019/01/15");
    ASSERT_FALSE(seen.empty());
    // Only the last reading is compared, as the boxes change one at a time and an earlier one may
    // see old and new parts mixed.
    EXPECT_EQ(seen.back(), "2019/01/15");
    EXPECT_EQ(ctl->Label曜日()->text(), QString());
    ctl->Week(true);
    ctl->MyDate("2019/02/03");
    EXPECT_EQ(ctl->Label曜日()->text(), "(日)");
}

TEST_F(HizukeDates, WesternModeTakesAnyEraSelection) {
    load();
    ctl->cmb元号()->setListIndex(1);
    setBoxes("2024", "2", "29");
    EXPECT_EQ(ctl->MyDate(), "2024/02/29");
    // GoOut takes both arguments by reference, so they have to be variables.
    int16_t keyCode = 13, shift = 0;
    ctl->GoOut(keyCode, shift);
    EXPECT_EQ(outs, (std::vector<int16_t>{13}));
    EXPECT_EQ(ctl->年()->MaxLength(), 4);
}

// A text that is no date (or is 1899/12/30) blanks the boxes; MyDate then reads the empty text.
TEST_F(HizukeDates, MyDateWritesAndReads) {
    struct Case {
        QString written;
        QString read;
    };
    const Case cases[] = {
        {"2024/03/05", "2024/03/05"},
        {"2024-3-5", "2024/03/05"},
        {"2024年3月5日", "2024/03/05"},
        {"2024/3/5 10:30", "2024/03/05"},
        {"", ""},
        {"0", ""},
        {"abc", ""},
        {"2024/02/30", ""},
        {"12:30", ""},
        {"1899/12/30", ""},
        {"1899/12/31", ""},
    };
    load();
    for (const Case& c : cases) {
        // A real date goes in first, so that an empty reading shows the write cleared the boxes.
        // The spellings mydate and MYDATE reach the same property, as member names match
        // regardless of case.
        ctl->MyDate("2001/02/03");
        ctl->setMember(QStringLiteral("mydate"), vb::Variant(c.written));
        EXPECT_EQ(vb::CStr(ctl->getMember(QStringLiteral("MYDATE"))), c.read) << c.written.toStdString();
    }
    ctl->MyDate("2024/03/05");
    EXPECT_EQ(boxes(), (std::vector<QString>{"2024", "3", "5"}));
    ctl->callMember(QStringLiteral("set白紙"));
    EXPECT_EQ(boxes(), (std::vector<QString>{"", "", ""}));
    EXPECT_EQ(ctl->MyDate(), "");
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(HizukeDates, FillingTheBoxesRaisesOneChangePerBoxChanged) {
    load();
    ctl->MyDate("2024/06/03");
    EXPECT_EQ(changes, 3);
    ctl->MyDate("2024/06/03");
    EXPECT_EQ(changes, 3);
    // Only the day differs, 3 to 5, so one change is added; blanking the three filled boxes then
    // gives 4 + 3 = 7.
    ctl->MyDate("2024/06/05");
    EXPECT_EQ(changes, 4);
    ctl->Set白紙();
    EXPECT_EQ(changes, 7);
    EXPECT_TRUE(notices.empty());
}

TEST_F(HizukeDates, LimitsTakeOnlyDates) {
    load();
    EXPECT_EQ(ctl->Max(), "2100/01/01");
    EXPECT_EQ(ctl->Min(), "2002/01/01");
    ctl->Max("2025/03/31");
    // Neither this text nor the "0" below counts as a date, so both limits keep the values they
    // had.
    ctl->Max("no date");
    ctl->Min("0");
    EXPECT_EQ(ctl->Max(), "2025/03/31");
    EXPECT_EQ(ctl->Min(), "2002/01/01");
    ctl->Reki(1);
    ctl->Gengou("1,甲,2000,1");
    ctl->CheckMax(true);
    ctl->CheckMin(true);
    // Assigning these properties from code reports no PropertyChanged.
    EXPECT_TRUE(notices.empty());
}

// Sundays and Saturdays in red (white on a red label), the other days in black, between brackets.
TEST_F(HizukeDates, WeekdayLabel) {
    struct Case {
        bool week;
        uint32_t back;
        QString date;
        QString caption;
        uint32_t fore;
    };
    const Case cases[] = {
        {true, 0x8000000F, "2024/06/02", "(日)", 0xFF},
        {true, 0x8000000F, "2024/06/03", "(月)", 0},
        {true, 0x8000000F, "2024/06/07", "(金)", 0},
        {true, 0x8000000F, "2024/06/08", "(土)", 0xFF},
        {true, 0xFF, "2024/06/02", "(日)", 0xFFFFFF},
        {true, 0xFF, "2024/06/08", "(土)", 0xFFFFFF},
        {true, 0xFF, "2024/06/04", "(火)", 0},
        {false, 0x8000000F, "2024/06/02", "", 0},
        {true, 0x8000000F, "", "", 0},
    };
    for (const Case& c : cases) {
        load({{"Week", c.week}});
        // 0x8000000F is above the int32_t maximum, so it travels as the negative number with the
        // same bits.
        ctl->Label曜日()->setMember(QStringLiteral("BackColor"), vb::Variant(static_cast<int32_t>(c.back)));
        // No case expects this colour, so an expected 0 cannot pass merely because the label was
        // never coloured.
        ctl->Label曜日()->setMember(QStringLiteral("ForeColor"), vb::Variant(int32_t{0x123456}));
        ctl->MyDate(c.date);
        EXPECT_EQ(ctl->Label曜日()->text(), c.caption) << c.date.toStdString();
        if (!c.caption.isEmpty()) {
            EXPECT_EQ(vb::CLng(ctl->Label曜日()->getMember(QStringLiteral("ForeColor"))),
                      static_cast<int32_t>(c.fore))
                << c.date.toStdString();
        }
        // isHidden asks for the label's own state; isVisible would be false throughout, because
        // this test never shows the form.
        EXPECT_EQ(ctl->Label曜日()->isHidden(), !c.week);
    }
}

TEST_F(HizukeDates, TodayButtonTakesTheClocksDateUnlessLockedOrDisabled) {
    // The fixed clock is shared state; the fixture's TearDown resets it.
    vb::Clock::setFixed(QDateTime(QDate(2024, 7, 10), QTime(15, 30)));
    struct Case {
        const char* member;
        bool value;
        QString date;
    };
    const Case cases[] = {{"", false, "2024/07/10"}, {"Locked", true, ""}, {"Enabled", false, ""}};
    for (const Case& c : cases) {
        load(kEraMode);
        // An empty name sets nothing and is the plain case. The control is loaded without a date,
        // so a click that has no effect reads back as empty text.
        if (*c.member) ctl->setMember(QString::fromLatin1(c.member), vb::Variant(c.value));
        ctl->Command今日()->click();
        EXPECT_EQ(ctl->MyDate(), c.date) << c.member;
    }
}
