// The promissory notes with and without stub: the era split of the two dates, the 縦位置 letters and
// one note a page, read back from PDF.
#include "FormsFixture.h"
#include "client/payables/reports/M取引印刷.h"
#include "client/payables/reports/PayablesReportParts.h"
#include "client/payables/reports/Report手形耳印刷.h"
#include "runtime/report/PrinterSetup.h"
#include "tests/runtime/report/PdfText.h"

namespace {

TEST(NoteDates, SplitIntoEraYearMonthAndDay) {
    // The dates stand on both sides of two era changes: 2019/4/30 is still year 31 and the next
    // day year 1, 1989/1/7 is year 64 and the next day year 1. In the present era the year is the
    // western one less 2018, so 2024 gives 6.
    const struct {
        const char* date;
        int year, month, day;
    } cases[] = {{"2024/9/30", 6, 9, 30}, {"2019/4/30", 31, 4, 30}, {"2019/5/1", 1, 5, 1},
                 {"1989/1/7", 64, 1, 7},  {"1989/1/8", 1, 1, 8},    {"2025/12/31", 7, 12, 31}};
    for (const auto& c : cases) {
        const payables_reports::和暦日付 split = payables_reports::df和暦分割(QString::fromUtf8(c.date));
        EXPECT_EQ(split.年, c.year) << c.date;
        EXPECT_EQ(split.月, c.month) << c.date;
        EXPECT_EQ(split.日, c.day) << c.date;
    }
}

TEST(NoteDates, DueDateProposedFourMonthsOnClampedToTheMonthsEnd) {
    // The day is kept where the month has it: 30 April gives 30 August, not the 31st. Otherwise
    // the last day is taken, which is 29 February in 2024 and 28 in 2025. No date gives no
    // proposal.
    const std::pair<const char*, const char*> cases[] = {{"2023/10/31", "2024/02/29"},
                                                         {"2024/04/30", "2024/08/30"},
                                                         {"2024/10/31", "2025/02/28"},
                                                         {"2024/12/15", "2025/04/15"},
                                                         {"", ""}};
    for (const auto& [date, due] : cases)
        EXPECT_EQ(df支払期日案(QString::fromUtf8(date)), QString::fromUtf8(due)) << date;
}

TEST(NotePositions, LettersAToHReadTheirNumbers) {
    // Only capital letters count, and blanks between digits are skipped, so "A 1 2" is 12.
    // Fractions are rounded: 12.6 gives 13. A letter directly followed by another reads as 0, but
    // one followed by a minus sign counts as not given. If a letter comes twice, the first number
    // stays, as with H7 H9.
    const struct {
        const char* text;
        std::array<int, 8> tops;  // A … H, -1 not given
    } cases[] = {
        {"A100B200D50", {100, 200, -1, 50, -1, -1, -1, -1}},
        {"A-100", {-1, -1, -1, -1, -1, -1, -1, -1}},
        {"A0", {0, -1, -1, -1, -1, -1, -1, -1}},
        {"a100", {-1, -1, -1, -1, -1, -1, -1, -1}},
        {"A12.6", {13, -1, -1, -1, -1, -1, -1, -1}},
        {"A400B120C1500", {400, 120, 1500, -1, -1, -1, -1, -1}},
        {"A 1 2B40", {12, 40, -1, -1, -1, -1, -1, -1}},
        {"AB5", {0, 5, -1, -1, -1, -1, -1, -1}},
        {"H7 H9 E3", {-1, -1, -1, -1, 3, -1, -1, 7}},
        {"   ", {-1, -1, -1, -1, -1, -1, -1, -1}},
    };
    for (const auto& c : cases) EXPECT_EQ(df縦位置(QString::fromUtf8(c.text)), c.tops) << c.text;
}

class Notes : public PayablesForms {
protected:
    std::shared_ptr<ado::Recordset> threeLines() {
        // In the first line the net amount differs from the gross one, 1,234,567 - 660 =
        // 1,233,907, so printing the wrong column shows. The third line has nothing to pay and
        // still gets its page.
        return paymentLines(
            {{1, 101, u"甲商事"_qs, u"甲商事"_qs, vb::Currency(1234567), vb::Currency(660),
              vb::Currency(1233907), u""_qs},
             {2, 102, u"乙商店"_qs, u"乙商店"_qs, vb::Currency(5000), vb::Currency(), vb::Currency(5000),
              u""_qs},
             {3, 103, u"丙産業"_qs, u"丙産業"_qs, vb::Currency(0), vb::Currency(), vb::Currency(0), u""_qs}});
    }
};

TEST_F(Notes, PlainNoteOnePageEachWithTheDatesSplit) {
    auto lines = threeLines();
    Report手形 note;
    note.set支払期日(u"2024/9/30"_qs);
    note.set振出日(u"2019/5/1"_qs);
    // D belongs to the stub. Setting a letter the form doesn't have is accepted and has no effect,
    // so one position text can serve both forms.
    EXPECT_FALSE(note.hasPosition(u'D'));
    note.setTop(u'D', 650);  // the plain note has no stub: nothing moves
    note.setTop(u'A', 0);
    const auto words = print(note, *lines, u"note"_qs);
    ASSERT_EQ(PdfText::read(pdf).pageCount, 3);
    const char16_t* payees[] = {u"甲商事", u"乙商店", u"丙産業"};
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const PointsRect payee = rect(0, 23, 0, 4545, 285);  // moved to the band's top by A0
        EXPECT_EQ(wordsIn(words, page, payee), QString::fromUtf16(payees[page - 1]));
        const auto box = find(words, QString::fromUtf16(payees[page - 1]), page);
        // Asserted first, since the next line reads element 0.
        ASSERT_EQ(box.size(), 1u);
        EXPECT_NEAR((box[0].xMin + box[0].xMax) / 2, (payee.left + payee.right) / 2, 1.0);  // centred
        // The due date 2024/9/30 as year 6, month 9 and day 30, each in a box of its own. The
        // issue date 2019/5/1 follows at 1474 as 1, 5, 1.
        EXPECT_EQ(wordsIn(words, page, rect(0, 7535, 0, 345, 285)), u"6"_qs);
        EXPECT_EQ(wordsIn(words, page, rect(0, 8261, 0, 330, 285)), u"9"_qs);
        EXPECT_EQ(wordsIn(words, page, rect(0, 8885, 0, 330, 285)), u"30"_qs);
        EXPECT_EQ(wordsIn(words, page, rect(1474, 863, 0, 345, 285)), u"1"_qs);
        EXPECT_EQ(wordsIn(words, page, rect(1474, 1628, 0, 330, 285)), u"5"_qs);
        EXPECT_EQ(wordsIn(words, page, rect(1474, 2177, 0, 330, 285)), u"1"_qs);
        // The note carries no amount.
        EXPECT_TRUE(find(words, u"1,233,907"_qs, page).empty());
    }
}

TEST_F(Notes, NoteWithStubShowsTheDatesAsTypedAndMovesByLetter) {
    auto lines = threeLines();
    Report手形耳印刷 note;
    EXPECT_EQ(note.width, 15224);
    report::PrinterSetup landscape;
    // Landscape. The form is 15224 twips wide, about 10.6 inches, which is more than an upright A4
    // sheet offers.
    landscape.印刷の向き = 2;
    note.setPrinterSetup(landscape);
    // Positions must be set before print lays the report out. D moves the code on the stub to 650
    // and B the parts of the due date to 1000, as the boxes below expect; the other fields keep
    // their places.
    note.setTop(u'D', 650);
    note.setTop(u'B', 1000);
    note.set支払期日(u"2024/9/30"_qs);
    note.set振出日(u"2024/05/31"_qs);
    // The band is 3465 high and the field 285, so 3180 is the lowest top at which the field still
    // fits.
    EXPECT_EQ(note.maxTop(u'H'), 3465 - 285);
    const auto words = print(note, *lines, u"note_stub"_qs);
    ASSERT_EQ(PdfText::read(pdf).pageCount, 3);
    EXPECT_EQ(wordsIn(words, 1, rect(650, 0, 0, 680, 285)), u"101"_qs);
    EXPECT_EQ(wordsIn(words, 1, rect(0, 0, 340, 3345, 285)), u"甲商事"_qs);
    const PointsRect amount = rect(0, 0, 964, 1695, 345);
    EXPECT_EQ(wordsIn(words, 1, amount), u"1,233,907"_qs);
    EXPECT_NEAR(find(words, u"1,233,907"_qs, 1)[0].xMax, amount.right, 1.0);
    // A zero amount is printed as 0 and not left blank.
    EXPECT_EQ(wordsIn(words, 3, amount), u"0"_qs);
    EXPECT_EQ(wordsIn(words, 1, rect(0, 200, 1700, 1425, 285)), u"2024/9/30"_qs);
    // The stub keeps the zero of 05 as typed, while the note itself shows the month as 5.
    EXPECT_EQ(wordsIn(words, 1, rect(0, 200, 3060, 1425, 285)), u"2024/05/31"_qs);
    EXPECT_EQ(wordsIn(words, 2, rect(0, 6032, 397, 4536, 285)), u"乙商店"_qs);
    EXPECT_EQ(wordsIn(words, 2, rect(1000, 13544, 0, 345, 285)), u"6"_qs);
    EXPECT_EQ(wordsIn(words, 2, rect(1000, 14894, 0, 330, 285)), u"30"_qs);
    EXPECT_EQ(wordsIn(words, 2, rect(1871, 6872, 0, 345, 285)), u"6"_qs);
    EXPECT_EQ(wordsIn(words, 2, rect(1871, 7637, 0, 330, 285)), u"5"_qs);
    EXPECT_EQ(wordsIn(words, 2, rect(1871, 8243, 0, 330, 285)), u"31"_qs);
}

}  // namespace
