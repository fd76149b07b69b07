// A general ledger of 200 lines over five accounts, printed to PDF and read back with poppler as it
// stands (no folding of characters): the kanji, the amounts and the title must be the ones printed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>

#include "PdfText.h"
#include "TableSource.h"
#include "runtime/report/Report.h"

namespace {

using report::Alignment;

// `ledger()` counts its accounts by this list and takes the lines of each from `kLinesOfAccount`
// by the same index, so an account added here needs an entry there too.
const QStringList kAccounts = {QStringLiteral(u"現金"), QStringLiteral(u"普通預金"),
                               QStringLiteral(u"売掛金"), QStringLiteral(u"支払手数料"),
                               QStringLiteral(u"長期借入金")};
// 200 lines; the first account ends at the foot of the first page, where its total does not fit.
constexpr int kLinesOfAccount[] = {50, 42, 36, 33, 39};
// Notes that hold the kanji whose glyphs radicals share.
const QStringList kNotes = {QStringLiteral(u"日高山田商店 月末支払"), QStringLiteral(u"大手方面 用品代"),
                            QStringLiteral(u"自至目録 長期分"), QStringLiteral(u"金額訂正 田中")};

// The English locale groups with commas, as the report's "#,##0" does; the expected amounts are
// compared as text, so both must write 1400236 as 1,400,236.
QString grouped(int64_t amount) { return QLocale(QLocale::English).toString(static_cast<qlonglong>(amount)); }

// Amounts from four to ten digits, so that some are as wide as their boxes allow.
int64_t debitOf(int account, int line) {
    return line % 3 == 0 ? 0 : 1000 + (account + 1) * 7919 * line * line * 13;
}
int64_t creditOf(int account, int line) { return line % 3 == 0 ? 1234 + account * 104729 * line : 0; }

struct Ledger {
    std::shared_ptr<TableSource> rows;
    // How often each note is printed.
    std::map<QString, int> notes;
    // Every amount the report prints (lines, balances, totals), as printed, with how often.
    std::map<QString, int> amounts;
};

// Builds the rows and the expected counts in the same loop, so that what the tests look for
// follows from the data the report is given. Each account is one outer row that carries its lines
// as a chapter.
Ledger ledger() {
    Ledger result;
    result.rows = std::make_shared<TableSource>(QStringList{"科目"});
    int64_t allDebits = 0;
    int64_t allCredits = 0;
    for (int account = 0; account < kAccounts.size(); ++account) {
        auto lines = std::make_shared<TableSource>(QStringList{"日付", "摘要", "借方", "貸方", "残高"});
        int64_t balance = 0;
        int64_t debits = 0;
        int64_t credits = 0;
        for (int line = 1; line <= kLinesOfAccount[account]; ++line) {
            const int64_t debit = debitOf(account, line);
            const int64_t credit = creditOf(account, line);
            balance += debit - credit;
            debits += debit;
            credits += credit;
            // A side without an amount is Null rather than 0; the counting below leaves zeros out
            // to match.
            auto amount = [](int64_t v) {
                return v == 0 ? vb::Variant::null() : vb::Variant(vb::Currency::fromWhole(v));
            };
            const QString note = kNotes[line % kNotes.size()];
            ++result.notes[note];
            lines->addRow({QStringLiteral("2024/%1/%2")
                               .arg(4 + (line - 1) / 15, 2, 10, QChar(u'0'))
                               .arg(1 + (line - 1) % 15 * 2, 2, 10, QChar(u'0')),
                           note, amount(debit), amount(credit), vb::Currency::fromWhole(balance)});
            for (int64_t v : {debit, credit, balance})
                if (v != 0) ++result.amounts[grouped(v)];
        }
        ++result.amounts[grouped(debits)];
        ++result.amounts[grouped(credits)];
        allDebits += debits;
        allCredits += credits;
        // The chapter's name must be the one the report gives its detail section, or the lines are
        // not found.
        result.rows->addRow({kAccounts[account]}).setChapter("rst明細", lines);
    }
    ++result.amounts[grouped(allDebits)];
    ++result.amounts[grouped(allCredits)];
    return result;
}

class LedgerReport : public report::Report {
public:
    LedgerReport() {
        caption = QStringLiteral(u"総勘定元帳");
        leftMargin = 1000;
        rightMargin = 700;
        topMargin = 1000;
        bottomMargin = 700;
        auto& page = addPageHeader("Section2", 900);
        page.addLabel("Label題", {3000, 0, 4000, 400}, QStringLiteral(u"総勘定元帳"), Alignment::Center);
        page.addLabel("Label頁", {8700, 0, 1400, 240}, "- %p -", Alignment::Right);
        const int y = 560;
        // The labels share their left edges and widths with the detail's boxes, and the amounts
        // those of the totals as well: a column moved here has to be moved in all these sections.
        page.addLabel("Label日付", {0, y, 1100, 240}, QStringLiteral(u"日付"));
        page.addLabel("Label摘要", {1200, y, 3200, 240}, QStringLiteral(u"摘要"));
        page.addLabel("Label借方", {4500, y, 1800, 240}, QStringLiteral(u"借方金額"), Alignment::Right);
        page.addLabel("Label貸方", {6400, y, 1800, 240}, QStringLiteral(u"貸方金額"), Alignment::Right);
        page.addLabel("Label残高", {8300, y, 1800, 240}, QStringLiteral(u"残高"), Alignment::Right);
        page.addLine("Line頭", 0, 860, 10100, 0);

        auto& account = addGroup("Section科目", 360, "Section科目計", 420);
        // Puts the account's heading on the following pages too, so a total carried over alone
        // would stand right under a heading. The test of the totals guards against that.
        account.header->repeatOnEachPage = true;
        account.header->addLabel("Label科目", {0, 60, 800, 240}, QStringLiteral(u"科目:"));
        account.header->addTextBox("txt科目", {800, 60, 3000, 240}, "科目");
        // Runs from 4500 to 8200, over the debit and credit columns that are totalled; the balance
        // has no total.
        account.footer->addLine("Line計", 4500, 30, 3700, 0);
        account.footer->addTextBox("txt計科目", {1200, 90, 2200, 240}, "科目");
        account.footer->addLabel("Label計", {3400, 90, 1000, 240}, QStringLiteral(u"合計"));
        account.footer->addFunction("Function借方計", {4500, 90, 1800, 240}, "借方", "#,##0");
        account.footer->addFunction("Function貸方計", {6400, 90, 1800, 240}, "貸方", "#,##0");

        // The first account's 50 lines take 50 × 270 = 13500 twips; with the page header's 900 and
        // the heading's 360 that is 14760 before the total asks for 420 more. A change to these
        // heights, the margins or the number of lines can move the page break that the test of the
        // totals needs.
        auto& line = addDetail("Section明細", 270, "rst明細");
        line.addTextBox("txt日付", {0, 0, 1100, 240}, "日付");
        line.addTextBox("txt摘要", {1200, 0, 3200, 240}, QStringLiteral(u"摘要"));
        for (const auto& [name, field, left] :
             {std::tuple{"txt借方", u"借方", 4500}, std::tuple{"txt貸方", u"貸方", 6400},
              std::tuple{"txt残高", u"残高", 8300}})
            line.addTextBox(name, {left, 0, 1800, 240}, QString::fromUtf16(field), Alignment::Right)
                .formatText = "#,##0";

        auto& total = addReportFooter("Section総計", 400);
        total.addLabel("Label総計", {3000, 120, 1400, 240}, QStringLiteral(u"総合計"));
        total.addFunction("Function借方総計", {4500, 120, 1800, 240}, "借方", "#,##0");
        total.addFunction("Function貸方総計", {6400, 120, 1800, 240}, "貸方", "#,##0");
    }
};

// The pages as pictures beside the test program, to be looked at; `options` may crop them.
void renderPages(const QString& pdf, const QString& name, const QStringList& options = {}) {
    // The folder is emptied first, so that no picture of an earlier, longer run stays among the
    // new ones. The result of pdftoppm is not checked: the pictures are for the eye and decide no
    // test.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/pages-") + name;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QProcess::execute(QStringLiteral("pdftoppm"), QStringList{QStringLiteral("-png")} + options +
                                                      QStringList{pdf, folder + QStringLiteral("/page")});
}

class LedgerPdf : public ::testing::Test {
protected:
    // Printing and reading back happen once for the suite; the tests then only read `ledger_` and
    // `pdf_`, so their order does not matter.
    static void SetUpTestSuite() {
        ledger_ = ledger();
        auto report = std::make_shared<LedgerReport>();
        report->setDataSource(ledger_.rows);
        ASSERT_TRUE(dir_.isValid());
        const QString path = dir_.filePath("ledger.pdf");
        report->exportPdf(path);
        pdf_ = PdfText::read(path);
        renderPages(path, QStringLiteral("ledger"), {QStringLiteral("-r"), QStringLiteral("80")});
    }

    static inline QTemporaryDir dir_;
    static inline Ledger ledger_;
    static inline PdfText pdf_;
};

TEST_F(LedgerPdf, CarriesTheCharactersPrintedAndTheTitle) {
    EXPECT_EQ(pdf_.title, QStringLiteral(u"総勘定元帳"));
    ASSERT_GT(pdf_.pageCount, 3);
    const QString all = pdf_.rawPages.join(QString());
    // The range covers Unicode's CJK Radicals Supplement and Kangxi Radicals, whose signs look
    // like the kanji but are other characters, so a search for the kanji would miss them.
    for (const QChar c : all)
        EXPECT_FALSE(c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF)
            << "radical U+" << std::hex << int(c.unicode());
    EXPECT_FALSE(all.contains(u'\t'));
    for (const QString& page : pdf_.pages) {
        EXPECT_TRUE(page.contains(QStringLiteral(u"借方金額"))) << page.left(60).toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral(u"総勘定元帳")));
    }
    const int notesWithAmount = ledger_.notes.at(QStringLiteral(u"金額訂正 田中"));
    // Each page's header has the word twice, in the debit and credit headings, and each correction
    // note once more.
    EXPECT_EQ(pdf_.pages.join(QString()).count(QStringLiteral(u"金額")),
              2 * pdf_.pageCount + notesWithAmount);
    for (const auto& [note, count] : ledger_.notes) EXPECT_EQ(all.count(note), count) << note.toStdString();
    for (const QString& account : kAccounts) EXPECT_TRUE(all.contains(account)) << account.toStdString();
}

// Every grouped number in the text is one of the amounts printed, whole, as often as it was printed.
TEST_F(LedgerPdf, ReadsBackEveryAmountWhole) {
    // Takes a whole run of digits and commas with at least one comma, which leaves out dates and
    // page numbers. An amount torn apart or run into its neighbour gives a different key, and
    // comparing the maps also shows missing, extra and repeated amounts.
    static const QRegularExpression number(QStringLiteral("[0-9,]*,[0-9,]*"));
    std::map<QString, int> found;
    for (const QString& page : pdf_.rawPages)
        for (auto it = number.globalMatch(page); it.hasNext();) ++found[it.next().captured()];
    EXPECT_EQ(found, ledger_.amounts);
}

// The line above an account's total on its page is one of the account's lines, never the account's
// heading repeated at the top of the page.
TEST_F(LedgerPdf, PrintsEveryAccountTotalUnderALineOfTheAccount) {
    static const QRegularExpression line(QStringLiteral("^\\s*2024/\\d\\d/\\d\\d"));
    int totals = 0;
    for (int page = 0; page < pdf_.rawPages.size(); ++page) {
        QStringList lines = pdf_.rawPages[page].split(u'\n');
        // With the blank lines gone, the line before a total is the one printed above it.
        lines.removeIf([](const QString& text) { return text.trimmed().isEmpty(); });
        for (int i = 0; i < lines.size(); ++i) {
            // The grand total's label contains the account total's label, so it has to be excluded
            // by itself.
            if (!lines[i].contains(QStringLiteral(u"合計")) || lines[i].contains(QStringLiteral(u"総合計")))
                continue;
            ++totals;
            EXPECT_TRUE(i > 0 && line.match(lines[i - 1]).hasMatch()) << "page " << page + 1;
        }
    }
    // Without this count the test would pass if no total were found at all.
    EXPECT_EQ(totals, kAccounts.size());
}

// The text of a PDF names the characters printed in every face the layouts use, not the radicals or
// blanks that share their glyphs; the title is the caption.
TEST(TextMapPdf, NamesThePrintedCharactersAndTheCaption) {
    const QString kanji = QStringLiteral(u"日金月長大山手支方用田目自至高戸 期 末");
    struct Case {
        const char* label;
        report::ReportFont font;
        QString caption;
    };
    const Case cases[] = {
        {"proportional gothic", {QStringLiteral(u"ＭＳ Ｐゴシック"), 9}, QStringLiteral(u"総勘定元帳")},
        {"fixed gothic, bold",
         {QStringLiteral(u"ＭＳ ゴシック"), 11, true},
         QStringLiteral(u"残高試算表 2024年度")},
        {"mincho", {QStringLiteral(u"ＭＳ 明朝"), 10}, QString()},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        auto report = std::make_shared<report::Report>();
        report->caption = c.caption;
        report->font = c.font;
        // At 11 points, the largest size here, 18 kanji and two blanks take about 20 × 220 = 4400
        // twips, so the label holds them on one line and the page's text can be compared as a
        // whole.
        report->addReportHeader("Section頭", 400).addLabel("Label字", {0, 0, 6000, 300}, kanji);
        const QString path = dir.filePath(QStringLiteral("map%1.pdf").arg(++n));
        report->exportPdf(path);
        const PdfText pdf = PdfText::read(path);
        EXPECT_EQ(pdf.rawPages.value(0).trimmed(), kanji) << c.label;
        EXPECT_EQ(pdf.title, c.caption) << c.label;
    }
}

// An amount wider than its box prints as "#" across the box, in the picture and in the text.
TEST(NarrowAmountPdf, PrintsHashesInsteadOfAPartOfTheAmount) {
    struct Case {
        const char* label;
        int width;
        const char16_t* printed;  // the text of the amount box, then of the full-width one
    };
    // The full-width digits take about twice the room of the others, so the middle width is enough
    // for the first box but not for the second. The patterns expect the two texts with nothing
    // between them, and leave the number of hashes open, as it depends on the width.
    const Case cases[] = {
        {"both fit", 1800, u"^1,400,236１，４００，２３６$"},
        {"full-width too wide", 1000, u"^1,400,236#+$"},
        {"both too wide", 500, u"^#+#+$"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        auto report = std::make_shared<report::Report>();
        report->caption = QStringLiteral(u"金額");
        auto& line = report->addDetail("Section明細", 300);
        line.addTextBox("txt額", {0, 0, c.width, 240}, "額", Alignment::Right).formatText = "#,##0";
        // This value is a string and has no format, so the hashes are also expected for text that
        // reads as an amount, not just for a formatted number.
        line.addTextBox("txt全角", {3000, 0, c.width, 240}, "全角", Alignment::Right);
        auto rows = std::make_shared<TableSource>(QStringList{"額", "全角"});
        rows->addRow({vb::Currency::fromWhole(1400236), QStringLiteral(u"１，４００，２３６")});
        report->setDataSource(rows);
        const QString path = dir.filePath(QString::fromLatin1(c.label) + QStringLiteral(".pdf"));
        report->exportPdf(path);
        // The width in the name gives each case a folder of its own; with a shared one, each call
        // would delete the pictures of the case before.
        renderPages(path, QStringLiteral("narrow-amount-%1").arg(c.width),
                    {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-W"),
                     QStringLiteral("1100"), QStringLiteral("-H"), QStringLiteral("300")});
        const QString text = PdfText::read(path).pages.value(0);
        EXPECT_TRUE(QRegularExpression(QString::fromUtf16(c.printed)).match(text).hasMatch())
            << c.label << ": " << text.toStdString();
    }
}

}  // namespace
