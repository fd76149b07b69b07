// The period columns of a transition run and the column each line goes to.
#include <gtest/gtest.h>

#include "client/engine/transition/推移期間表.h"

namespace {

// Reads all kEntries entries, used or not; unused ones have an empty name, so positions in the
// list equal positions in the table.
QStringList names(const C推移期間表& t) {
    QStringList out;
    for (int i = 0; i < C推移期間表::kEntries; ++i) out << t[i].名前;
    return out;
}

TEST(PeriodTable, NamesPerTypeAndInterimClosing) {
    C推移期間表 t;
    t.build(1, QDate(2023, 10, 1), false);
    EXPECT_EQ(t.count(), 12);
    EXPECT_EQ(names(t).mid(2, 4),
              QStringList({u"2023年12月"_qs, u"2024年01月"_qs, u"2024年02月"_qs, u"2024年03月"_qs}));
    EXPECT_EQ(t[12].名前, QString());
    // The same object is built again, so each build must replace the entries and the count of the
    // one before.
    t.build(2, QDate(2023, 4, 1), false);
    EXPECT_EQ(t.count(), 14);
    EXPECT_EQ(t[0].名前, u"2023年04月期首"_qs);
    EXPECT_EQ(t[1].名前, u"2023年04月期中"_qs);
    EXPECT_EQ(t[13].名前, u"2024年03月決算"_qs);
    t.build(2, QDate(2023, 4, 1), true);
    EXPECT_EQ(t.count(), 15);
    // 期首 is entry 0 and April to September are 1 to 6, so the interim column takes 7 and moves all
    // later ones by one.
    EXPECT_EQ(t[7].名前, u"2023年09月中間"_qs);
    EXPECT_EQ(t[8].名前, u"2023年10月期中"_qs);
    EXPECT_EQ(t[14].名前, u"2024年03月決算"_qs);
}

// Opening, interim and closing lines go to their period's column whatever month they are dated in.
TEST(PeriodTable, ColumnOfALine) {
    struct Case {
        int16_t type;
        bool interim;
        // The month counts from 0 at the start of the year, so 3 is July in a year from April.
        int month, journalType;
        QString column;
    };
    const Case cases[] = {
        {1, false, 3, 1, u"2023年07月"_qs},     {1, true, 11, 7, u"2024年03月"_qs},
        {2, false, 3, 1, u"2023年04月期首"_qs}, {2, false, 0, 2, u"2023年04月期中"_qs},
        {2, false, 5, 7, u"2024年03月決算"_qs}, {2, true, 8, 4, u"2023年09月中間"_qs},
        {2, false, 8, 4, u"2023年12月期中"_qs}, {2, true, 11, 6, u"2024年03月期中"_qs},
    };
    for (const Case& c : cases) {
        C推移期間表 t;
        t.build(c.type, QDate(2023, 4, 1), c.interim);
        EXPECT_EQ(t.nameOf(c.month, c.journalType), c.column)
            << c.type << c.interim << c.month << c.journalType;
    }
}

}  // namespace
