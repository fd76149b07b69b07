// The expense and payment sheets read back from PDF: every item inside its control, the texts of the
// heading, the amounts in the company's format, the page numbers and the totals after the last line.
#include "FormsFixture.h"
#include "client/payables/reports/Report取引支払.h"
#include "client/payables/reports/Report取引費用.h"
#include "tests/runtime/report/PdfText.h"

namespace {

// Builds the sheet's lines in memory, without a database. Each row gives its six values in the
// order of the columns below: number, code, name, amount, method, remark.
std::shared_ptr<ado::Recordset> expenseLines(const std::vector<std::vector<vb::Variant>>& rows) {
    return memoryRecordset({{QStringLiteral("順番"), ado::adInteger},
                            {QStringLiteral("コード"), ado::adInteger},
                            {QStringLiteral("取引先名"), ado::adVarWChar},
                            {QStringLiteral("支払金額"), ado::adCurrency},
                            {QStringLiteral("支払方法名称"), ado::adVarWChar},
                            {QStringLiteral("備考"), ado::adVarWChar}},
                           rows);
}

// For captions whose characters may come out of the PDF as separate words: wordsIn would give "合
// 計", and without blanks it compares equal to "合計".
QString joined(const std::vector<PdfWord>& words, int page, const PointsRect& r) {
    return PdfText::withoutBlanks(wordsIn(words, page, r));
}

constexpr int kHeader = 1275;  // expense sheet
constexpr int kPayHeader = 1455;
constexpr int kRow = 330;

// The three amounts cover a grouped number, an empty one and a negative one. Texts are looked up
// by the rectangle of their control, so a right text in the wrong place fails as well.
TEST_F(PayablesForms, ExpenseSheetPrintsEachItemInItsControl) {
    auto lines = expenseLines({{1, 101, u"甲商事"_qs, vb::Currency(1234567), u"現金払い"_qs, u"至急"_qs},
                               {2, 102, u"乙商店"_qs, vb::Currency(), u"振込"_qs, u""_qs},
                               {3, 103, u"丙産業"_qs, vb::Currency(-1234), u"手形"_qs, u"返品"_qs}});
    Report取引費用 sheet;
    const QString heading = u"IDNo : 12    登録日 :2024/04/30"_qs;
    sheet.set日付(heading);
    EXPECT_EQ(sheet.日付(), heading);
    const auto words = print(sheet, *lines, u"expense_sheet"_qs);
    EXPECT_EQ(PdfText::read(pdf).pageCount, 1);

    EXPECT_EQ(wordsIn(words, 1, rect(0, 3121, 114, 1417, 397)), u"費用登録"_qs);
    EXPECT_EQ(wordsIn(words, 1, rect(0, 7132, 283, 510, 200)), u"Page :"_qs);
    EXPECT_EQ(wordsIn(words, 1, rect(0, 7699, 283, 285, 200)), u"1"_qs);
    // The heading was set with four blanks in the middle; wordsIn joins words by one, so the
    // expected text has single blanks.
    EXPECT_EQ(wordsIn(words, 1, rect(0, 1701, 567, 4535, 283)), u"IDNo : 12 登録日 :2024/04/30"_qs);
    // The headings stand over their columns.
    for (const auto& [text, left, right] :
         {std::tuple{u"取引先名", 1193, 3120}, std::tuple{u"支払金額", 3120, 4654},
          std::tuple{u"支払方法", 4824, 7033}, std::tuple{u"備考", 7033, 8681}}) {
        // find compares whole words, and exactly one hit on the page is required before found[0]
        // is used.
        const auto found = find(words, QString::fromUtf16(text), 1);
        ASSERT_EQ(found.size(), 1u) << QString::fromUtf16(text).toStdString();
        // The rectangle spans the column's width, so the caption may stand anywhere between the
        // column's left and right edge.
        EXPECT_TRUE(rect(0, left, 964, right - left, 225).holds(found[0]))
            << QString::fromUtf16(text).toStdString();
    }

    const struct {
        const char16_t *code, *name, *amount, *method;
    } rows[] = {{u"101", u"甲商事", u"1,234,567", u"現金払い"},
                {u"102", u"乙商店", u"0", u"振込"},
                {u"103", u"丙産業", u"-1,234", u"手形"}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const int top = kHeader + k * kRow;
        EXPECT_EQ(wordsIn(words, 1, rect(top, 0, 0, 340, 285)), QString::number(k + 1));
        EXPECT_EQ(wordsIn(words, 1, rect(top, 513, 0, 680, 285)), QString::fromUtf16(rows[k].code));
        EXPECT_EQ(wordsIn(words, 1, rect(top, 1193, 0, 1928, 285)), QString::fromUtf16(rows[k].name));
        const PointsRect amount = rect(top, 3120, 0, 1534, 285);
        EXPECT_EQ(wordsIn(words, 1, amount), QString::fromUtf16(rows[k].amount));
        // Right-aligned: the amount ends at the box's right edge.
        const auto box = find(words, QString::fromUtf16(rows[k].amount), 1);
        ASSERT_FALSE(box.empty());
        // The box ends 3120 + 1534 = 4654 twips from the margin, that is 232.7 pt; the last digit
        // may be off by 1 pt.
        EXPECT_NEAR(box.back().xMax, amount.right, 1.0);
        EXPECT_EQ(wordsIn(words, 1, rect(top, 4824, 0, 1815, 285)), QString::fromUtf16(rows[k].method));
    }
    // The name is left-aligned at its box.
    EXPECT_NEAR(find(words, u"甲商事"_qs, 1)[0].xMin, rect(kHeader, 1193, 0, 1928, 285).left, 1.0);
    // The total once, after the last line, without currency sign.
    const int footer = kHeader + 3 * kRow;
    EXPECT_EQ(joined(words, 1, rect(footer, 1817, 113, 907, 283)), u"合計"_qs);
    // 1,234,567 + 0 - 1,234 = 1,233,333; the empty amount counts as zero.
    EXPECT_EQ(wordsIn(words, 1, rect(footer, 2724, 113, 1929, 283)), u"1,233,333"_qs);
    EXPECT_EQ(find(words, u"1,233,333"_qs).size(), 1u);
}

TEST_F(PayablesForms, PaymentSheetRunsOnWithHeadingsOnEveryPageAndTotalsOnce) {
    // 70 lines: 42 fit the first A4 page under the heading, the rest and the totals the second.
    std::vector<std::vector<vb::Variant>> rows;
    for (int k = 1; k <= 70; ++k) {
        // The first line has no fee, the other 69 have 330 each, so the amount and net totals must
        // differ.
        const vb::Currency fee = vb::Currency(k == 1 ? 0 : 330);
        const vb::Currency amount = vb::Currency(k * 1000);
        rows.push_back(
            {k, 200 + k, u"取引先%1"_qs.arg(k), u"取引先%1"_qs.arg(k), amount, fee, amount - fee, u""_qs});
    }
    rows[0][4] = vb::Currency(1234567);
    rows[0][6] = vb::Currency(1234567);
    auto lines = paymentLines(rows);
    Report取引支払 sheet;
    const QString heading = u"IDNo : 12    支払日 : 2024/04/30        支払方法 : 振込"_qs;
    sheet.set日付(heading);
    sheet.set会社名(u"株式会社ゴールド"_qs);
    sheet.set備考(u"四月分"_qs);
    EXPECT_EQ(sheet.日付(), heading);
    const auto words = print(sheet, *lines, u"payment_sheet"_qs);
    // The loop and the checks below read page 2, so the test stops here if the page count is
    // wrong.
    ASSERT_EQ(PdfText::read(pdf).pageCount, 2);
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(wordsIn(words, page, rect(0, 0, 0, 2551, 680)), u"株式会社ゴールド"_qs);
        EXPECT_EQ(joined(words, page, rect(0, 2835, 0, 2267, 397)), u"支払登録"_qs);
        EXPECT_EQ(wordsIn(words, page, rect(0, 7645, 340, 510, 200)), u"Page :"_qs);
        EXPECT_EQ(wordsIn(words, page, rect(0, 8269, 340, 285, 200)), QString::number(page));
        EXPECT_EQ(wordsIn(words, page, rect(0, 567, 680, 6855, 345)),
                  u"IDNo : 12 支払日 : 2024/04/30 支払方法 : 振込"_qs);
        EXPECT_EQ(wordsIn(words, page, rect(0, 7487, 1134, 1305, 220)), u"四月分"_qs);
        EXPECT_EQ(find(words, u"差引金額"_qs, page).size(), 1u);
    }
    // Line 1 on page 1, line 43 first on page 2.
    EXPECT_EQ(wordsIn(words, 1, rect(kPayHeader, 3405, 0, 1249, 285)), u"1,234,567"_qs);
    EXPECT_EQ(wordsIn(words, 1, rect(kPayHeader, 4716, 0, 964, 285)), u"0"_qs);
    EXPECT_EQ(wordsIn(words, 2, rect(kPayHeader, 908, 0, 2441, 285)), u"取引先43"_qs);
    EXPECT_EQ(wordsIn(words, 2, rect(kPayHeader, 5730, 0, 1245, 285)), u"42,670"_qs);
    // Totals once, on the last page under the last line: ¥ and the grouped sums; the fee has none.
    const int footer = kPayHeader + 28 * kRow;
    // The amounts 1,000 to 70,000 add up to 2,485,000; with 1,234,567 in place of the first 1,000
    // this gives 3,718,567. Less 69 * 330 = 22,770 in fees, the net is 3,695,797.
    const QString total = QString(QChar(0x00A5)) + u"3,718,567"_qs;
    const QString net = QString(QChar(0x00A5)) + u"3,695,797"_qs;
    EXPECT_EQ(wordsIn(words, 2, rect(footer, 3061, 170, 1650, 285)), total);
    EXPECT_EQ(wordsIn(words, 2, rect(footer, 5335, 170, 1650, 285)), net);
    EXPECT_EQ(find(words, total).size(), 1u);
    EXPECT_EQ(find(words, net).size(), 1u);
    EXPECT_EQ(joined(words, 2, rect(footer, 1874, 170, 907, 283)), u"合計"_qs);
    // The rectangle takes in the printed area of page 1, so a total anywhere on it would be found.
    EXPECT_EQ(joined(words, 1, rect(0, 0, 0, 8850, 16000)).count(u"合計"_qs), 0);
}

// With gドル表示 set, amounts show two decimals and the boxes of the totals stay empty, while the
// caption 合計 is still printed. One line is enough, so each footer starts one line height below the
// header.
TEST_F(PayablesForms, TwoDecimalAmountsAndNoTotals) {
    gドル表示 = true;
    // A single decimal place, so that "1,234.50" proves the second one is filled up with a zero.
    const vb::Currency amount = vb::Currency::fromDouble(1234.5);
    {
        auto lines = expenseLines({{1, 101, u"甲商事"_qs, amount, u"現金払い"_qs, u""_qs}});
        Report取引費用 sheet;
        const auto words = print(sheet, *lines, u"expense_dollars"_qs);
        EXPECT_EQ(wordsIn(words, 1, rect(kHeader, 3120, 0, 1534, 285)), u"1,234.50"_qs);
        EXPECT_TRUE(wordsIn(words, 1, rect(kHeader + kRow, 2724, 113, 1929, 283)).isEmpty());
        EXPECT_EQ(joined(words, 1, rect(kHeader + kRow, 1817, 113, 907, 283)), u"合計"_qs);
    }
    auto lines = paymentLines({{1, 101, u"甲商事"_qs, u"甲商事"_qs, amount, vb::Currency(), amount, u""_qs}});
    Report取引支払 sheet;
    const auto words = print(sheet, *lines, u"payment_dollars"_qs);
    EXPECT_EQ(wordsIn(words, 1, rect(kPayHeader, 3405, 0, 1249, 285)), u"1,234.50"_qs);
    EXPECT_EQ(wordsIn(words, 1, rect(kPayHeader, 4716, 0, 964, 285)), u"0.00"_qs);
    // One rectangle from 3061 to 7061 covers both total boxes, the amount's and the net's.
    EXPECT_TRUE(wordsIn(words, 1, rect(kPayHeader + kRow, 3061, 170, 4000, 285)).isEmpty());
    EXPECT_EQ(joined(words, 1, rect(kPayHeader + kRow, 1874, 170, 907, 283)), u"合計"_qs);
}

}  // namespace
