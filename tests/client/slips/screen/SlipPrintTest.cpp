// The slip screen's 印刷: the slip in pages of seven lines, previewed with the document's own printer
// settings, read back from PDF.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "SlipScreenFixture.h"
#include "client/context/ui/Mプリンタ.h"
#include "client/slips/ui/C伝票印刷.h"
#include "client/slips/ui/Report仕訳伝票.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/report/PreviewWindow.h"
#include "tests/runtime/report/PdfText.h"

namespace {

// Prints stored slips through the slip screen and reads the result back twice: from the local
// print tables that the command fills, and from a PDF exported from the report behind the preview.
// A test stores a slip and the printer settings, brings the slip up in the window, presses 印刷 with
// a scripted answer and closes the preview before unloading the window. The printer settings must
// be stored before the press, as without a printer the command stops with messages. The helpers
// keep the two databases apart: slips go into the company file, while the print tables are queried
// through gLocalConnection.
class SlipPrint : public SlipScreen {
protected:
    // A stored transfer slip: line k debits k × 1000 (tax-inclusive) to 消耗品費 against 普通預金.
    int32_t addSlip(int lines) {
        // The header is inserted without an ID, so the number the database gave is read back as
        // the highest one. That holds because nothing else adds slips in between.
        file.execute(
            u"INSERT INTO T_仕訳伝票 (伝票タイプ, 仕訳タイプ, 日付, 入力者ID, 削除, 変更ロック, 編集中) "
            "VALUES (3, 8, #2019/05/01#, 1, 2, 2, 2)"_qs);
        const int32_t id = count(u"SELECT Max(ID) FROM T_仕訳伝票"_qs);
        for (int n = 1; n <= lines; ++n)
            file.execute(
                u"INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 伝票タイプ, 仕訳タイプ, 削除, 借方主科目ID, "
                "借方入力金額, 借方税込金額, 借方税区分ID, 借方税処理, 借方端数計算, 貸方主科目ID, "
                "貸方入力金額, "
                "貸方税込金額, 貸方税処理, 貸方端数計算, 摘要) VALUES (%1, %2, #2019/05/01#, 3, 8, 2, 87, "
                "%3, %3, "
                "1, 3, 1, 4, %3, %3, 3, 1, '行%2')"_qs.arg(id)
                    .arg(n)
                    .arg(n * 1000));
        return id;
    }
    // The two margins differ, so a report that swapped them would fail the comparison with 720 and
    // 1134.
    void storePrinter() {
        プリンタ設定DataType stored;
        stored.プリンタ名 = u"Kaimo's Printer"_qs;
        stored.サイズ = 9;
        stored.印刷の向き = 1;
        stored.給紙方法 = 1;
        stored.Topマージン = 720;
        stored.Leftマージン = 1134;
        ASSERT_EQ(sfSetFrontEndプリンタ設定(u"伝票印刷"_qs, stored), QString());
    }
    // The query must yield a row. Count(*) does so even on an empty table, but a plain SELECT Page
    // needs a matching line.
    int localCount(const QString& sql) {
        auto rows = gLocalConnection->database().query(sql);
        rows.next();
        return vb::CLng(rows.value(0));
    }
    // Gives an empty string when no row matches, so a missing page shows up as a failed
    // comparison.
    QString localText(const QString& sql) {
        auto rows = gLocalConnection->database().query(sql);
        return rows.next() ? vb::CStr(rows.value(0)) : QString();
    }
    // Presses 印刷 with the mouse and answers the question.
    void print(frm仕訳伝票* s, int answer) {
        // The answer is queued before the click because the question is asked while the click is
        // being handled.
        services.answers.push_back(answer);
        QTest::mouseClick(s->cmdButton(13), Qt::LeftButton);
        QApplication::processEvents();
    }
    QTemporaryDir dir;
};

TEST_F(SlipPrint, PagesOfSevenLinesWithFillersAndTotalsOnTheLastPage) {
    // Fillers bring the last page up to seven lines: 8 lines need 2 pages, which is 14 places, so
    // 6 are fillers. The counts 7 and 14 fill their pages exactly and must not start an empty one.
    const struct {
        int lines;
        int pages;
        int fillers;
        const char* total;  // 1000 + 2000 + … + lines × 1000
    } cases[] = {{3, 1, 4, "6,000"}, {7, 1, 0, "28,000"}, {8, 2, 6, "36,000"}, {14, 2, 0, "105,000"}};
    storePrinter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        const int32_t id = addSlip(c.lines);
        frm仕訳伝票* s = open(3);
        ASSERT_TRUE(s);
        // Slips of earlier cases stay in the file, so each slip is sought by its own number and
        // the screen is checked to stand on it before printing.
        s->検索実行(vb::Variant::null(), vb::Variant::null(), id, id);
        ASSERT_EQ(s->Text1()->text(), QString::number(id));
        const size_t before = services.prompts().size();
        print(s, forms::answer::No);
        ASSERT_EQ(services.prompts().size(), before + 1) << lastPrompt().toStdString();
        EXPECT_EQ(lastPrompt(), u"紙1枚に1伝票づつ印刷しますか"_qs);
        // The command itself has ended, but the print counts as running for as long as its preview
        // is open.
        EXPECT_TRUE(s->printing().印刷中());
        EXPECT_FALSE(s->処理中());

        // These counts cover the whole table, so each print must replace the rows of the one
        // before: the third case expects 2 pages, not 1 + 1 + 2. Fillers are told from real lines
        // by their Null 摘要, which addSlip fills in for each line.
        EXPECT_EQ(localCount(u"SELECT Count(*) FROM T_印刷仕訳伝票"_qs), c.pages);
        EXPECT_EQ(localCount(u"SELECT Count(*) FROM T_印刷仕訳伝票明細 WHERE 摘要 Is Null"_qs), c.fillers);
        EXPECT_EQ(localCount(u"SELECT Count(*) FROM T_印刷仕訳伝票明細 WHERE Page=%1"_qs.arg(c.pages)), 7);
        // The table holds the bare number, 36000, while the PDF shows 36,000, so the commas are
        // taken out here only.
        EXPECT_EQ(localText(u"SELECT 借方合計 FROM T_印刷仕訳伝票 WHERE Page=%1"_qs.arg(c.pages)),
                  QString(c.total).remove(u','));
        if (c.pages > 1) {
            // Only the last page carries the totals; an earlier one has stars in both total
            // fields, hence the two runs of stars expected in the PDF.
            EXPECT_EQ(localText(u"SELECT 貸方合計 FROM T_印刷仕訳伝票 WHERE Page=1"_qs), u"******"_qs);
        }
        // Line 8 on page 2: pages by position in the order of 順番.
        if (c.lines > 7) {
            EXPECT_EQ(localCount(u"SELECT Page FROM T_印刷仕訳伝票明細 WHERE 摘要='行8'"_qs), 2);
        }

        const auto report = s->printing().ReportDenpyou();
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->printerSetup().プリンタ名, u"Kaimo's Printer"_qs);
        EXPECT_EQ(report->topMargin, 720);
        EXPECT_EQ(report->leftMargin, 1134);
        const QString pdf = QDir(dir.path()).filePath(u"slip%1.pdf"_qs.arg(c.lines));
        report->exportPdf(pdf);
        const PdfText text = PdfText::read(pdf);
        // Two pages of a slip fit one sheet.
        EXPECT_EQ(text.pageCount, 1);
        const QString all = text.pages.join(QString());
        EXPECT_TRUE(all.contains(u"仕訳伝票"_qs));
        EXPECT_TRUE(all.contains(u"承"_qs) && all.contains(u"認"_qs));  // written downwards
        EXPECT_TRUE(all.contains(u"合計"_qs));
        EXPECT_EQ(all.count(QString::fromUtf8(c.total)), 2) << all.toStdString();  // debit and credit
        EXPECT_EQ(all.count(u"******"_qs), c.pages > 1 ? 2 : 0);
        EXPECT_TRUE(all.contains(u"行%1"_qs.arg(c.lines)));

        // A second press while the preview is open prints nothing; closing it frees 印刷.
        print(s, forms::answer::No);
        EXPECT_EQ(services.prompts().size(), before + 1);
        report->previewWindow()->close();
        EXPECT_FALSE(s->printing().印刷中());
        s->setForm状態(1);
        s->unload();
    }
}

TEST_F(SlipPrint, OneSlipASheetWhenAskedAndTheSheetLooksRight) {
    storePrinter();
    // Eight lines make two pages, the smallest slip for which Yes and No give different sheet
    // counts.
    const int32_t id = addSlip(8);
    frm仕訳伝票* s = open(3);
    ASSERT_TRUE(s);
    s->検索実行(vb::Variant::null(), vb::Variant::null(), id, id);
    print(s, forms::answer::Yes);
    const auto report = s->printing().ReportDenpyou();
    ASSERT_NE(report, nullptr);
    const QString pdf = QDir(dir.path()).filePath(u"sheets.pdf"_qs);
    report->exportPdf(pdf);
    EXPECT_EQ(PdfText::read(pdf).pageCount, 2);
    // Positions: the totals under the amount columns, the title centred.
    QProcess bbox;
    // With -bbox, pdftotext writes each word with its coordinates in points. Only page 2 is read,
    // as the totals stand there, and "-" sends the result to standard output.
    bbox.start(u"pdftotext"_qs, {u"-bbox"_qs, u"-f"_qs, u"2"_qs, u"-l"_qs, u"2"_qs, pdf, u"-"_qs});
    ASSERT_TRUE(bbox.waitForFinished());
    const QString html = QString::fromUtf8(bbox.readAllStandardOutput());
    const QRegularExpression word(u"<word xMin=\"([0-9.]+)\"[^>]*>36,000</word>"_qs);
    QList<double> lefts;
    for (auto it = word.globalMatch(html); it.hasNext();) lefts << it.next().captured(1).toDouble();
    ASSERT_EQ(lefts.size(), 2) << html.toStdString();
    // Left margin 1134 twips = 56.7 pt; the debit total ends before 1140 twips, the credit one after 8277.
    EXPECT_LT(lefts[0], 56.7 + 1140 / 20.0);
    // A point is 20 twips, so the debit total must start left of 56.7 + 57 = 113.7 pt and the
    // credit total right of 56.7 + 413.85 = 470.55 pt.
    EXPECT_GT(lefts[1], 56.7 + 8277 / 20.0);
    QProcess png;
    // The picture of page 1 goes beside the test program rather than into dir, so it is still
    // there after the fixture has removed its folder.
    png.start(u"pdftoppm"_qs, {u"-png"_qs, u"-r"_qs, u"150"_qs, u"-f"_qs, u"1"_qs, u"-l"_qs, u"1"_qs, pdf,
                               QDir(QCoreApplication::applicationDirPath()).filePath(u"slip_print"_qs)});
    ASSERT_TRUE(png.waitForFinished());
    report->previewWindow()->close();
    s->setForm状態(1);
    s->unload();
}

TEST_F(SlipPrint, NoPrinterOrAnEditedSlipPrintsNothing) {
    プリンタ設定DataType none;
    ASSERT_EQ(sfSetFrontEndプリンタ設定(u"伝票印刷"_qs, none), QString());  // no printer chosen
    const int32_t id = addSlip(2);
    frm仕訳伝票* s = open(3);
    ASSERT_TRUE(s);
    s->検索実行(vb::Variant::null(), vb::Variant::null(), id, id);
    const size_t before = services.prompts().size();
    const QString status = s->sbStatus()->text();
    print(s, forms::answer::Yes);
    ASSERT_EQ(services.prompts().size(), before + 2) << lastPrompt().toStdString();
    EXPECT_EQ(services.prompts()[before], u"プリンターがありません"_qs);
    EXPECT_EQ(services.prompts()[before + 1], u"伝票検索でプリンタの設定をしてください"_qs);
    EXPECT_FALSE(s->printing().印刷中());
    EXPECT_FALSE(s->処理中());
    // The refusal comes before the print tables are filled.
    EXPECT_EQ(localCount(u"SELECT Count(*) FROM T_印刷仕訳伝票"_qs), 0);

    // With a printer stored, the form's state is the only reason left to refuse. This refusal is
    // silent: no further prompt and an unchanged status text.
    storePrinter();
    for (int32_t state : {2, 3, 4}) {
        s->setForm状態(state);
        print(s, forms::answer::Yes);
        EXPECT_EQ(services.prompts().size(), before + 2) << state;
        EXPECT_EQ(s->sbStatus()->text(), status) << state;
        EXPECT_FALSE(s->処理中());
    }
    s->setForm状態(1);
    s->unload();
}

}  // namespace

namespace {

// The paging on print tables filled by hand: a slip page without lines is left as it is and the slips
// after it are still paged; amounts of 0 print nothing.
TEST_F(SlipPrint, ASlipWithoutLinesKeepsItsStarsAndZeroPrintsBlank) {
    // No screen takes part here: the rows are written straight into the print tables and the
    // paging function is called on them.
    jet::Database& db = gLocalConnection->database();
    for (int id : {5, 6})
        db.execute(
            u"INSERT INTO T_印刷仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付) VALUES (%1, 3, 2, #2019/05/01#)"_qs
                .arg(id));
    // 順番 runs 10, 20, … 80, so a line's number differs from its position. The first line has
    // amount 0 and the other seven 500.
    for (int k = 1; k <= 8; ++k)
        db.execute(
            u"INSERT INTO T_印刷仕訳伝票明細 (ID, 順番, 摘要, 借方入力金額, 借方税込金額, 貸方入力金額, "
            "貸方税込金額) VALUES (6, %1, '行%1', %2, %2, 0, 0)"_qs.arg(k * 10)
                .arg(k == 1 ? 0 : 500));
    ASSERT_EQ(sf伝票連続印刷データ取得(), QString());
    EXPECT_EQ(localText(u"SELECT 借方合計 FROM T_印刷仕訳伝票 WHERE ID=5"_qs), u"******"_qs);
    EXPECT_EQ(localCount(u"SELECT Count(*) FROM T_印刷仕訳伝票明細 WHERE ID=5"_qs), 0);
    EXPECT_EQ(localText(u"SELECT 借方合計 FROM T_印刷仕訳伝票 WHERE ID=6 AND Page=2"_qs), u"3500"_qs);
    EXPECT_EQ(localText(u"SELECT 貸方合計 FROM T_印刷仕訳伝票 WHERE ID=6 AND Page=2"_qs), u"0"_qs);
    // Pages by position, fillers numbered on from the line count.
    EXPECT_EQ(localCount(u"SELECT Page FROM T_印刷仕訳伝票明細 WHERE 順番=80"_qs), 2);
    // Eight lines leave places 9 to 14 for fillers. A real line also has 順番 10, so the Null 摘要 is
    // needed to leave it out.
    EXPECT_EQ(
        localCount(
            u"SELECT Count(*) FROM T_印刷仕訳伝票明細 WHERE ID=6 AND 摘要 Is Null AND 順番 BETWEEN 9 AND 14"_qs),
        6);

    std::shared_ptr<ado::Recordset> pages, lines;
    // The first page (slip 5) has no line.
    EXPECT_EQ(sfRst伝票印刷データ設定(pages, lines), u"RecordSet is Empty"_qs);
    // With slip 5 gone, slip 6 comes first and has lines, so the same call now succeeds.
    db.execute(u"DELETE FROM T_印刷仕訳伝票 WHERE ID=5"_qs);
    ASSERT_EQ(sfRst伝票印刷データ設定(pages, lines), QString());
    auto report = std::make_shared<Report仕訳伝票>();
    report->setDataSource(*pages);
    report->leftMargin = report->rightMargin = 720;
    const QString pdf = QDir(dir.path()).filePath(u"zero.pdf"_qs);
    report->exportPdf(pdf);
    const QString all = PdfText::read(pdf).pages.join(QString());
    EXPECT_TRUE(all.contains(u"行10"_qs));
    // No line is called 行100, so this text could only come from a 0 printed right after 行10.
    EXPECT_FALSE(all.contains(u"行100"_qs));
    EXPECT_EQ(all.count(u"500"_qs), 7 + 1) << all.toStdString();  // seven lines and the total 3,500
    EXPECT_TRUE(all.contains(u"3,500"_qs));
    // No amount prints as "0": not line 10's, nor the credit total.
    QProcess bbox;
    bbox.start(u"pdftotext"_qs, {u"-bbox"_qs, pdf, u"-"_qs});
    ASSERT_TRUE(bbox.waitForFinished());
    // The pattern matches a word that is 0 alone, so the zeros within 500 or 3,500 don't count.
    EXPECT_FALSE(QString::fromUtf8(bbox.readAllStandardOutput()).contains(u">0</word>"_qs));
}

}  // namespace
