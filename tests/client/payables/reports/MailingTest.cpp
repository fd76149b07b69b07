// The covering letter, the receipts and the address labels read back from PDF: the sender's block of
// the company, the standard letter, one letter and one label a page, the receipts running on, and
// the red registered-mail mark written downwards.
#include "FormsFixture.h"
#include "client/payables/reports/PayablesReportParts.h"
#include "client/payables/reports/Report受領証印刷.h"
#include "client/payables/reports/Report宛名印刷.h"
#include "client/payables/reports/Report拝送印刷.h"
#include "tests/runtime/report/PdfText.h"

namespace {

// Top of the letter's detail section below the page header, in twips. It is added to the positions
// of all fields in that section.
constexpr int kLetterHeader = 1140;

// Both lines belong to the same supplier, so two pages mean one letter a line, not one a supplier.
// The two name columns differ, which shows that the letter prints the second, 印刷取引先名.
std::shared_ptr<ado::Recordset> twoLines() {
    return paymentLines({{1, 101, u"甲商事"_qs, u"甲商事株式会社"_qs, vb::Currency(1234567), vb::Currency(),
                          vb::Currency(1234567), u""_qs},
                         {2, 101, u"甲商事"_qs, u"甲商事株式会社"_qs, vb::Currency(5000), vb::Currency(),
                          vb::Currency(5000), u""_qs}});
}

// For texts that are spaced out or wrapped in print, where the place of the blanks says nothing
// about the content.
QString without(const QString& text) { return PdfText::withoutBlanks(text); }

TEST_F(PayablesForms, LetterOneAPageWithSenderStandardTextAndTable) {
    // The first four strings after the name go in; the last three are the lines expected in the
    // sender's block, where an empty one means that nothing is printed there.
    struct Case {
        const char* name;
        QString postcode, tel, fax, text;
        QString postLine, telLine, faxLine;
    };
    const Case cases[] = {
        {"full", u"1234567"_qs, u"03-1234-5678"_qs, u"03-1234-5679"_qs, QString(), u"〒 123-4567"_qs,
         u"TEL 03-1234-5678"_qs, u"FAX 03-1234-5679"_qs},
        {"bare", QString(), QString(), QString(), u"本日お手形を送ります。"_qs, QString(), QString(),
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Overrides what SetUp put into the global company record; TearDown restores it. In the
        // bare case the signs 〒, TEL and FAX must vanish together with their values.
        g会社.郵便番号 = c.postcode;
        g会社.電話番号 = c.tel;
        g会社.FAX番号 = c.fax;
        auto lines = twoLines();
        Report拝送印刷 letter;
        letter.set支払期日(u"2024/9/30"_qs);
        letter.set振出日(u"2024/5/31"_qs);
        // An empty text selects the standard letter, any other text replaces it as a whole.
        letter.set文面(c.text);
        const auto words = print(letter, *lines, u"letter_"_qs + QString::fromUtf8(c.name));
        // print has set pdf to the file just written, so this must come after it.
        ASSERT_EQ(PdfText::read(pdf).pageCount, 2);
        for (int page = 1; page <= 2; ++page) {
            SCOPED_TRACE(page);
            EXPECT_EQ(without(wordsIn(words, page, rect(0, 170, 227, 2041, 453))), u"拝送案内"_qs);
            EXPECT_EQ(wordsIn(words, page, rect(0, 7087, 283, 1425, 285)), u"2024/5/31"_qs);
            const int d = kLetterHeader;
            EXPECT_EQ(wordsIn(words, page, rect(d, 57, 113, 3118, 285)), u"甲商事株式会社"_qs);
            EXPECT_EQ(wordsIn(words, page, rect(d, 3175, 113, 340, 283)), u"殿"_qs);
            EXPECT_EQ(wordsIn(words, page, rect(d, 5669, 454, 3062, 227)), c.postLine);
            // Prefecture and city share one line with a blank between them, and so do the two
            // address lines below.
            EXPECT_EQ(wordsIn(words, page, rect(d, 5669, 682, 3062, 227)), u"東京都 千代田区"_qs);
            EXPECT_EQ(wordsIn(words, page, rect(d, 5669, 910, 3062, 227)), u"丸の内1-1 金ビル3F"_qs);
            EXPECT_EQ(wordsIn(words, page, rect(d, 5669, 1138, 3062, 227)), u"株式会社ゴールド"_qs);
            EXPECT_EQ(wordsIn(words, page, rect(d, 5669, 1537, 3062, 227)), c.telLine);
            EXPECT_EQ(wordsIn(words, page, rect(d, 5669, 1765, 3062, 227)), c.faxLine);
            const QString body = without(wordsIn(words, page, rect(d, 1928, 2324, 4590, 2040)));
            if (c.text.isEmpty()) {
                EXPECT_TRUE(body.startsWith(u"拝啓時下益々ご清栄"_qs)) << body.toStdString();
                EXPECT_TRUE(body.contains(u"ご査収下さいますよう"_qs)) << body.toStdString();
                EXPECT_TRUE(body.contains(u"領収証及び郵送料をご返送下さい。"_qs)) << body.toStdString();
                EXPECT_TRUE(body.endsWith(u"敬具"_qs)) << body.toStdString();
            } else {
                EXPECT_EQ(body, c.text);
            }
            EXPECT_EQ(wordsIn(words, page, rect(d, 1417, 4706, 795, 285)), u"支払期日"_qs);
            EXPECT_EQ(wordsIn(words, page, rect(d, 2494, 4706, 1425, 285)), u"2024/9/30"_qs);
            EXPECT_EQ(wordsIn(words, page, rect(d, 4252, 4706, 795, 285)), u"額面金額"_qs);
        }
        const PointsRect amount = rect(kLetterHeader, 5443, 4649, 1751, 345);
        // The half-width yen sign, written by its code so that it can't be mistaken for the
        // full-width one.
        const QString yen = QString(QChar(0x00A5));
        EXPECT_EQ(wordsIn(words, 1, amount), yen + u"1,234,567"_qs);
        EXPECT_EQ(wordsIn(words, 2, amount), yen + u"5,000"_qs);
        // The amount is set to the right: its last digit ends within a point of the box's edge,
        // however short the number is.
        EXPECT_NEAR(find(words, yen + u"5,000"_qs, 2)[0].xMax, amount.right, 1.0);
    }
}

TEST_F(PayablesForms, StandardLetterHasElevenLinesTheEvenOnesEmpty) {
    // Ten line breaks give eleven parts. Counted from 0, the empty ones are 1, 3, 5, 7 and 9.
    const QStringList lines = payables_reports::df標準文面().split(u"\r\n"_qs);
    ASSERT_EQ(lines.size(), 11);
    for (int i = 1; i < 11; i += 2) EXPECT_TRUE(lines[i].isEmpty()) << i;
    EXPECT_EQ(lines[0], u"拝啓　時下益々ご清栄のこととお慶び申し上げます。"_qs);
    EXPECT_EQ(lines[6], u"    ご査収下さいますようお願い申し上げます。"_qs);
    // The closing word is pushed to the right by blanks alone, half-width and full-width mixed, so
    // their exact number and order matter.
    EXPECT_EQ(lines[10], QString(30, u' ') + u"　 　　　　"_qs + QString(52, u' ') + u"敬　具"_qs);
}

TEST_F(PayablesForms, ReceiptsRunOnUnderTheSender) {
    // With these parts empty the lines below must not move up: the company name is still expected
    // at 738.
    g会社.郵便番号.clear();
    g会社.住所1.clear();
    g会社.住所2.clear();
    // Three lines of two suppliers. They share one page, where the letter would take three.
    auto lines = paymentLines(
        {{1, 101, u"甲商事"_qs, u"甲商事株式会社"_qs, vb::Currency(1), vb::Currency(), vb::Currency(1),
          u""_qs},
         {2, 101, u"甲商事"_qs, u"甲商事株式会社"_qs, vb::Currency(2), vb::Currency(), vb::Currency(2),
          u""_qs},
         {3, 102, u"乙商店"_qs, u"乙商店"_qs, vb::Currency(3), vb::Currency(), vb::Currency(3), u""_qs}});
    Report受領証印刷 receipts;
    const auto words = print(receipts, *lines, u"receipts"_qs);
    ASSERT_EQ(PdfText::read(pdf).pageCount, 1);
    EXPECT_TRUE(wordsIn(words, 1, rect(0, 2268, 41, 3060, 225)).isEmpty());  // no postal code
    EXPECT_EQ(wordsIn(words, 1, rect(0, 2268, 286, 3060, 225)), u"東京都 千代田区"_qs);
    EXPECT_TRUE(wordsIn(words, 1, rect(0, 2268, 514, 3060, 240)).isEmpty());  // a blank alone
    EXPECT_EQ(wordsIn(words, 1, rect(0, 2268, 738, 3060, 396)), u"株式会社ゴールド"_qs);
    const char16_t* names[] = {u"甲商事株式会社", u"甲商事株式会社", u"乙商店"};
    // The first receipt starts at 1361 and each one is 564 high, so the third is at 1361 + 2 * 564
    // = 2489.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(wordsIn(words, 1, rect(1361 + k * 564, 0, 57, 1919, 404)), QString::fromUtf16(names[k]))
            << k;
}

TEST_F(PayablesForms, LabelsOneAPageWithTheRedMarkDownwards) {
    // Rows in the form of the label work data, with the honorific already in place. One has a
    // department and no second name, the other the reverse, so each of the two lines is seen
    // filled.
    auto rows = memoryRecordset(
        {{u"順番"_qs, ado::adInteger},
         {u"郵便番号"_qs, ado::adVarWChar},
         {u"住所1"_qs, ado::adVarWChar},
         {u"住所2"_qs, ado::adVarWChar},
         {u"取引先名"_qs, ado::adVarWChar},
         {u"取引先名2"_qs, ado::adVarWChar},
         {u"部課名"_qs, ado::adVarWChar}},
        {{1, u"1234567"_qs, u"東京都港区"_qs, u"芝1-2"_qs, u"甲商事"_qs, u""_qs, u"経理部 御中"_qs},
         {2, u"5300001"_qs, u"大阪市北区"_qs, u""_qs, u"乙商店"_qs, u"山田太郎 様"_qs, u""_qs}});
    // The second mark has a full-width blank at either end. They must be dropped, leaving two
    // characters to print.
    for (const auto& [mark, chars] : {std::pair{u"簡易書留", u"簡易書留"}, std::pair{u"　書留　", u"書留"}}) {
        SCOPED_TRACE(QString::fromUtf16(mark).toStdString());
        Report宛名印刷 labels;
        labels.set書留(QString::fromUtf16(mark));
        // Four characters after trimming means the first mark. Each pass thus gets files of its
        // own, and render below finds the same name again.
        const QString name =
            QString::fromUtf16(mark).trimmed().size() == 4 ? u"labels_simple"_qs : u"labels_plain"_qs;
        const auto words = print(labels, *rows, name);
        ASSERT_EQ(PdfText::read(pdf).pageCount, 2);
        EXPECT_EQ(wordsIn(words, 1, rect(0, 0, 798, 1755, 225)), u"〒123-4567"_qs);
        EXPECT_EQ(wordsIn(words, 1, rect(0, 0, 1025, 4545, 225)), u"東京都港区"_qs);
        EXPECT_EQ(wordsIn(words, 1, rect(0, 0, 1649, 4545, 285)), u"甲商事"_qs);
        EXPECT_EQ(wordsIn(words, 1, rect(0, 0, 2217, 4545, 285)), u"経理部 御中"_qs);
        EXPECT_EQ(wordsIn(words, 2, rect(0, 0, 798, 1755, 225)), u"〒530-0001"_qs);
        EXPECT_EQ(wordsIn(words, 2, rect(0, 0, 1932, 4545, 285)), u"山田太郎 様"_qs);
        // The mark: one character under the other inside its frame.
        const PointsRect frame = rect(0, 5159, 57, 850, 2948);
        // Each character of the mark comes back as a word of its own, in reading order. The count
        // is asserted before the loop indexes into the expected text.
        std::vector<PdfWord> marks;
        for (const PdfWord& w : words)
            if (w.page == 1 && frame.holds(w)) marks.push_back(w);
        const QString expected = QString::fromUtf16(chars);
        ASSERT_EQ(marks.size(), size_t(expected.size()));
        for (size_t i = 0; i < marks.size(); ++i) {
            EXPECT_EQ(marks[i].text, expected.mid(qsizetype(i), 1));
            if (i > 0) {
                // The next character has to begin where the last one ended; one point of overlap
                // is allowed for the font's line height.
                EXPECT_GT(marks[i].yMin, marks[i - 1].yMax - 1);
            }
        }
        // Red ink in the frame, none elsewhere (100 dpi: a point is 100/72 pixels).
        const QImage page = render(name, 1);
        // The picture is null when pdftoppm gave no PNG, and the loops below would then count
        // nothing.
        ASSERT_FALSE(page.isNull());
        const double px = 100.0 / 72;
        // The frame in pixels, widened by 2 on every side for rounding and soft edges, hence + 4
        // on width and height. A width of 850 twips is 42.5 points or about 59 pixels.
        const QRect area(int(frame.left * px) - 2, int(frame.top * px) - 2,
                         int((frame.right - frame.left) * px) + 4, int((frame.bottom - frame.top) * px) + 4);
        int redInside = 0, redOutside = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                // Counts only nearly pure red. An edge pixel half blended with white, about (255,
                // 128, 128), is left out inside and outside alike.
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    ++(area.contains(x, y) ? redInside : redOutside);
            }
        // Well above a few stray pixels, so the characters themselves must be red and not black.
        EXPECT_GT(redInside, 500);
        EXPECT_EQ(redOutside, 0);
    }
}

}  // namespace
