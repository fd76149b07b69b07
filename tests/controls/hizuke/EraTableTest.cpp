/*
 * Tests the era arithmetic behind the date control without building a control. A comma-separated
 * text is parsed into rows of number, era name, first year and listed flag, and those rows convert
 * years in both directions; a separate function takes a date serial and goes by fixed first days
 * instead. Year, month and day texts are then checked and turned into dates through the same
 * table, an empty era meaning a western year.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "controls/hizuke/DateParts.h"
#include "controls/hizuke/EraTable.h"
#include "runtime/vb/Convert.h"

using sorvik::EraTable;

namespace {

const QString kDefault = QStringLiteral("1,令和,2019,1,2,平成,1989,1,");

double serial(int y, int m, int d) { return vb::toDateSerial(QDate(y, m, d)); }

std::vector<QString> names(const EraTable& table) {
    std::vector<QString> result;
    for (const auto& row : table.rows()) result.push_back(row.name);
    return result;
}

}  // namespace

TEST(EraTable, RowsOfFourFields) {
    struct Case {
        QString text;
        std::vector<QString> names;
    };
    // The last comma is optional, and a row cut short is dropped: 平成 without its year and flag
    // leaves 令和 alone.
    const Case cases[] = {
        {kDefault, {"令和", "平成"}},
        {"1,令和,2019,1,2,平成,1989,1", {"令和", "平成"}},
        {"1,令和,2019,1,2,平成", {"令和"}},
        {"1,令和,2019", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(names(EraTable::parse(c.text)), c.names) << c.text.toStdString();
    const EraTable table = EraTable::parse("1,令和,2019,0,2,平成,1989,1,");
    EXPECT_FALSE(table.rows()[0].isListed());
    EXPECT_TRUE(table.rows()[1].isListed());
}

TEST(EraTable, ConversionsByTheTableGoByTheYearAlone) {
    const EraTable table = EraTable::parse(kDefault);
    struct Case {
        double year;
        QString era;
        double eraYear;
    };
    // The era year is the year less the era's first year plus 1, so 2018 gives 2018 - 1989 + 1 =
    // 30. No row reaches back to 1988: the name stays empty and the first year counts as 0, which
    // gives 1989.
    const Case cases[] = {
        {2019, "令和", 1}, {2024, "令和", 6}, {2018, "平成", 30}, {1989, "平成", 1}, {1988, "", 1989},
    };
    for (const Case& c : cases) {
        const sorvik::EraYear result = table.seirekiToWarekiByTable(c.year);
        EXPECT_EQ(result.name, c.era) << c.year;
        EXPECT_EQ(result.year, c.eraYear) << c.year;
    }
    EXPECT_EQ(table.warekiToSeireki("令和", "6"), 2024);
    EXPECT_EQ(table.warekiToSeireki("平成", "31"), 2019);
    // An era the table lacks also counts from 0, so 0 + 60 - 1 = 59. A year that is no number
    // reads as 0, so 令和 gives 2019 + 0 - 1 = 2018.
    EXPECT_EQ(table.warekiToSeireki("昭和", "60"), 59);
    EXPECT_EQ(table.warekiToSeireki("令和", "x"), 2018);
}

// Of equal first years the later row wins; of equal names the last row.
TEST(EraTable, LaterRowsWinTies) {
    // 甲 and 乙 both start in 2000, so 2005 goes to 乙, the later row. Looking up 甲 by name takes its
    // last row, 1990, although its other row has the later first year.
    const EraTable table = EraTable::parse("1,甲,2000,1,2,乙,2000,1,3,甲,1990,1");
    EXPECT_EQ(table.seirekiToWarekiByTable(2005).name, "乙");
    EXPECT_EQ(table.warekiToSeireki("甲", "1"), 1990);
}

TEST(EraTable, FixedFirstDaysOfTheEras) {
    struct Case {
        int y, m, d;
        QString era;
        double eraYear;
    };
    // Both sides of a change share a calendar year: 1926 is 大正 15 up to 24 December and 昭和 1 from
    // the 25th. 明治 counts from 1868, so 1900 - 1868 + 1 = 33.
    const Case cases[] = {
        {2019, 4, 30, "平成", 31}, {2019, 5, 1, "令和", 1},   {1989, 1, 8, "平成", 1},
        {1989, 1, 7, "昭和", 64},  {1926, 12, 25, "昭和", 1}, {1926, 12, 24, "大正", 15},
        {1912, 7, 30, "大正", 1},  {1912, 7, 29, "明治", 45}, {1900, 1, 1, "明治", 33},
    };
    for (const Case& c : cases) {
        const sorvik::EraYear result = sorvik::seirekiToWareki(serial(c.y, c.m, c.d));
        EXPECT_EQ(result.name, c.era) << c.y << "/" << c.m << "/" << c.d;
        EXPECT_EQ(result.year, c.eraYear) << c.y << "/" << c.m << "/" << c.d;
    }
}

// Numbers of the failed checks: 1 year, 2 month, 3 day when the parts form no date; 4 and 5 for the
// limits, which are inclusive.
TEST(DateParts, NumbersOfTheFailedChecks) {
    const EraTable table = EraTable::parse(kDefault);
    const sorvik::DateLimits both{true, true, serial(2024, 4, 1), serial(2025, 3, 31)};
    const sorvik::DateLimits none{};
    struct Case {
        QString era, year, month, day;
        sorvik::DateLimits limits;
        int16_t errNo;
    };
    // A bad year is reported ahead of a bad day, so 0/2/30 gives 1, not 3. Boxes that are all
    // empty pass even with both limits on. 平成 31 is 2019, below the lower limit; 令和 8 is 2026,
    // which has no 29 February.
    const Case cases[] = {
        {"", "", "", "", both, 0},          {"", "2024", "2", "29", none, 0},
        {"", "2023", "2", "29", none, 3},   {"", "2024", "2", "30", none, 3},
        {"", "2024", "13", "1", none, 2},   {"", "2024", "0", "1", none, 2},
        {"", "2024", "", "1", none, 2},     {"", "", "5", "1", none, 1},
        {"", "0", "2", "30", none, 1},      {"", "x", "2", "30", none, 1},
        {"", "2024", "4", "1", both, 0},    {"", "2024", "3", "31", both, 4},
        {"", "2025", "3", "31", both, 0},   {"", "2025", "4", "1", both, 5},
        {"", "1900", "1", "1", none, 0},    {"", "5", "6", "7", none, 0},
        {"令和", "6", "4", "1", both, 0},   {"令和", "1", "1", "15", none, 0},
        {"平成", "31", "4", "30", both, 4}, {"令和", "8", "2", "29", none, 3},
    };
    for (const Case& c : cases) {
        const sorvik::DateParts parts{c.year, c.month, c.day};
        EXPECT_EQ(sorvik::errNoOf(table, c.era, parts, c.limits), c.errNo)
            << (c.era + " " + c.year + "/" + c.month + "/" + c.day).toStdString();
    }
}

TEST(DateParts, DatesTheBoxesForm) {
    const EraTable table = EraTable::parse(kDefault);
    struct Case {
        QString era, year, month, day;
        QString date;  // "" for none
    };
    // Short western years are completed, 5 to 2005 and 99 to 1999, while 2024.5 forms no date.
    const Case cases[] = {
        {"", "2024", "02", "29", "2024/02/29"}, {"", "5", "6", "7", "2005/06/07"},
        {"", "99", "1", "1", "1999/01/01"},     {"令和", "1", "1", "15", "2019/01/15"},
        {"平成", "1", "1", "8", "1989/01/08"},  {"", "2024", "2", "", ""},
        {"", "2024.5", "1", "1", ""},
    };
    for (const Case& c : cases) {
        const auto date = sorvik::dateOf(table, c.era, {c.year, c.month, c.day});
        EXPECT_EQ(date ? sorvik::dateText(*date) : QString(), c.date) << c.year.toStdString();
    }
}
