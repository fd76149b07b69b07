// The counter-account result screen and its report on the golden company's runs.
#include <QFile>

#include "InquiryFixture.h"
#include "client/reports/inquiry/Report相手科目集計表.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/Forms.h"
#include "runtime/report/Section.h"
#include "tests/runtime/report/PdfText.h"

namespace {

// Runs the counter-account inquiry through its engine, without the inquiry screen, hands the
// outcome to the shared result window and checks what that window shows, prints, exports and
// passes on. Each case goes through runCash, or through run and handOver when the account differs.
// The run leaves its rows in T_相手科目集計 of the local database, so a case can change that table and
// have the grid filled again. The result window is one shared object: a later run reuses it, and
// pointers to it and its grid taken earlier still serve. Slip-screen openings are only counted, in
// opened.
class ResultScreenTest : public InquiryTest {
public:
    void SetUp() override {
        InquiryTest::SetUp();
        // An UPDATE adds no row: the setting for 相手科目印刷 must already be in the local database, or
        // the preview cases would run without this printer.
        gLocalConnection->execute(
            u"UPDATE T_印刷の設定 SET プリンタ名 = 'テストプリンタ', サイズ = 9 WHERE 文書名 = '相手科目印刷'"_qs);
        // The opener is static and holds this fixture's address, so TearDown has to clear it
        // before the fixture goes away; otherwise a later press could call into a destroyed
        // object.
        frm相手科目集計表::set伝票画面Opener([this] { ++opened; });
    }
    void TearDown() override {
        frm相手科目集計表::set伝票画面Opener(nullptr);
        InquiryTest::TearDown();
    }
    // A run of the inquiry for 現金 with the scope, handed over as the 表示 button does.
    frm相手科目集計表* runCash(int16_t scope, std::vector<int32_t> departments = {}) {
        // Accounts are chosen by their 順番, which order() looks up from the name, not by 主科目ID.
        // Scope 1 runs company-wide and 2 by the departments listed.
        screen.主科目_ = {order(u"現金"_qs)};
        screen.集計対象_ = scope;
        screen.部門_ = std::move(departments);
        // An empty string means the run succeeded, and finding no line counts as success too, so
        // the empty-result case also passes here.
        EXPECT_EQ(run(), QString());
        return handOver();
    }
    frm相手科目集計表* handOver() {
        frm相手科目集計表* result = frm相手科目集計表::shared();
        // No value stands for a company-wide run, which shows no department choice; an empty list
        // is not used for that.
        result->set部門(engine.部門あり ? std::optional(engine.col部門) : std::nullopt);
        result->setWhere句(engine.Where句);
        result->setArry諸口伝票ID(engine.Arry諸口伝票ID);
        result->showForm();
        QApplication::processEvents();
        return result;
    }
    static QStringList column(forms::FlexGrid* grid, int col) {
        QStringList cells;
        // Starts at row 1 because row 0 holds the headings, so a result without lines gives an
        // empty list.
        for (int r = 1; r < grid->rows(); ++r) cells << grid->textMatrix(r, col);
        return cells;
    }
    PdfText previewed(frm相手科目集計表* result, const QString& name) {
        press(result->button(5));
        EXPECT_NE(result->shownReport(), nullptr);
        const QString path = QDir(screenshot::folder()).filePath(name + QStringLiteral(".pdf"));
        result->shownReport()->exportPdf(path);
        return PdfText::read(path);
    }
    std::vector<int32_t> listedSlips() {
        std::vector<int32_t> ids;
        // The query names no order, so a comparison with several slips would need sorting first;
        // the cases here expect one ID or none.
        jet::Query q = gLocalConnection->database().query(u"SELECT ID FROM T_仕訳ID"_qs);
        while (q.next()) ids.push_back(vb::CLng(q.value(0)));
        return ids;
    }
    int opened = 0;
};

TEST_F(ResultScreenTest, DepartmentsAndTheirChoice) {
    frm相手科目集計表* result = runCash(2, {3, 4});
    ASSERT_TRUE(result->combo()->isVisible());
    // Two departments and the 全て表示 entry before them make three, which puts 西店 at index 2.
    EXPECT_EQ(result->combo()->count(), 3);
    EXPECT_EQ(result->combo()->itemText(0), u"全て表示"_qs);
    EXPECT_EQ(result->combo()->itemText(2), u"4 西店"_qs);
    forms::FlexGrid* grid = result->grid();
    const QStringList headings = {u"部門の順番"_qs,   u"部門名"_qs,       u"主科目の順番"_qs,
                                  u"主科目名"_qs,     u"借方税込金額"_qs, u"借方税抜金額"_qs,
                                  u"貸方税込金額"_qs, u"貸方税抜金額"_qs};
    const int widths[8] = {1000, 1500, 1200, 2000, 1650, 1650, 1650, 1650};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(grid->textMatrix(0, c), headings[c]);
        // At 96 dpi a pixel is 15 twips, so the tolerance is one pixel: 1000 twips is 66.7 pixels
        // and comes back as 990 or 1005.
        EXPECT_NEAR(grid->colWidth(c), widths[c], 15) << "twips through whole pixels";
    }
    // 東店 (仕入高, 消耗品費 from the 諸口 slip) and 西店 (売上高, 雑収入, 消耗品費) interleave by account;
    // the cash of the 諸口 slip (44,000, no tax) is shared 33,000 : 11,000, net as gross.
    EXPECT_EQ(column(grid, 3),
              QStringList({u"売上高"_qs, u"仕入高"_qs, u"消耗品費"_qs, u"消耗品費"_qs, u"雑収入"_qs}));
    EXPECT_EQ(grid->textMatrix(2, 7), u"33,000"_qs);
    screenshot::save(*result, u"counter_result_departments"_qs);
    // One department.
    result->combo()->setCurrentIndex(2);
    QApplication::processEvents();
    // Three of the five rows belong to 西店; the other two are 東店's, which the second run then lists
    // alone.
    EXPECT_EQ(column(grid, 0), QStringList({u"4"_qs, u"4"_qs, u"4"_qs}));
    // A second run rebuilds the choice and the grid.
    runCash(2, {3});
    EXPECT_EQ(result->combo()->count(), 2);
    EXPECT_EQ(column(grid, 0), QStringList({u"3"_qs, u"3"_qs}));
}

TEST_F(ResultScreenTest, AmountsRedZeroAndBlank) {
    frm相手科目集計表* result = runCash(1);
    // Written straight into the table after the run, so the grid knows the row only once
    // SetMSFlexGrid has read it again. The 順番 of 999 puts it last, and one row covers a negative,
    // a zero and a Null amount.
    gLocalConnection->execute(
        u"INSERT INTO T_相手科目集計 (主科目の順番, 主科目名, 借方税込金額, 借方税抜金額, 貸方税込金額, "
        u"貸方税抜金額) VALUES (999, '返品', -1500, 0, Null, 0)"_qs);
    result->SetMSFlexGrid();
    forms::FlexGrid* grid = result->grid();
    const int last = grid->rows() - 1;
    ASSERT_EQ(grid->textMatrix(last, 3), u"返品"_qs);
    EXPECT_EQ(grid->textMatrix(last, 4), u"-1,500"_qs);
    EXPECT_EQ(grid->textMatrix(last, 5), u"0"_qs);
    EXPECT_EQ(grid->textMatrix(last, 6), QString()) << "Null stays blank";
    // cellForeColor answers for the current cell, so row and column are set before each reading.
    grid->setRow(last);
    grid->setCol(4);
    // Colours are in the blue-green-red order of VB, so 0x0000FF is red, not blue.
    EXPECT_EQ(grid->cellForeColor(), 0x0000FFu);
    grid->setCol(5);
    EXPECT_NE(grid->cellForeColor(), 0x0000FFu);
    const QImage picture = screenshot::save(*result, u"counter_result_negative"_qs);
    EXPECT_FALSE(picture.isNull());
}

// A run that found no line shows the heading row alone, without a word; printing it or writing it
// to a file says that there is nothing (the file's writer found no row to start from).
TEST_F(ResultScreenTest, EmptyResultLeavesTheHeadingRow) {
    // No 現金 line falls on these two days.
    screen.from = QDate(2024, 4, 2), screen.to = QDate(2024, 4, 3);
    frm相手科目集計表* result = runCash(1);
    EXPECT_EQ(result->grid()->rows(), 1);
    EXPECT_TRUE(services.prompts().empty()) << qPrintable(services.prompts().front());
    for (int button : {5, 1}) {
        SCOPED_TRACE(button == 5 ? "プレビュー" : "データ");
        // Cleared on each pass, so that exactly one message is expected of each button and the
        // first one's does not count for the second.
        services.messages.clear();
        press(result->button(button));
        EXPECT_EQ(services.prompts(), std::vector<QString>{u"データがありません"_qs});
    }
    for (forms::Form* form : forms::loadedForms())
        EXPECT_NE(form->name(), u"frmCSV"_qs) << "no viewer of an empty file";
}

TEST_F(ResultScreenTest, CompoundSlipsOpenTheSlipScreenOnce) {
    // A 2 × 2 group, listed from both of its 諸口 lines of 現金.
    company.execute(
        u"INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES (100, 3, 3, #2024/05/02#, 2)"_qs);
    // Debits of 400 and 600 against credits of 500 and 500: with two lines on each side no line
    // has a single counter account, hence -1 on all four.
    company.execute(
        u"INSERT INTO T_仕訳伝票明細 (ID, 順番, グループ順番, 日付, 削除, 借方主科目ID, 借方部門ID, "
        u"借方税込金額, "
        u"借方税抜金額, 借方の相手主科目ID) VALUES (100, 1, 1, #2024/05/02#, 2, 1, 1, 400, 400, -1), (100, "
        u"2, 1, "
        u"#2024/05/02#, 2, 1, 1, 600, 600, -1)"_qs);
    company.execute(
        u"INSERT INTO T_仕訳伝票明細 (ID, 順番, グループ順番, 日付, 削除, 貸方主科目ID, 貸方部門ID, "
        u"貸方税込金額, "
        u"貸方税抜金額, 貸方の相手主科目ID) VALUES (100, 3, 1, #2024/05/02#, 2, 67, 1, 500, 500, -1), (100, "
        u"4, 1, "
        u"#2024/05/02#, 2, 106, 1, 500, 500, -1)"_qs);
    frm相手科目集計表* result = runCash(1);
    // The ID stands once although two 現金 lines lead to the slip. The golden company's own 諸口 slip
    // is not listed, since its amounts can be shared out among its counter accounts.
    EXPECT_EQ(result->Arry諸口伝票ID(), std::vector<int32_t>{100});
    press(result->button(2));
    EXPECT_EQ(listedSlips(), std::vector<int32_t>{100});
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(services.prompts().empty());
    // A run without compound slips: nothing opens, no message, the table emptied.
    screen.主科目_ = {order(u"消耗品費"_qs)};
    ASSERT_EQ(run(), QString());
    handOver();
    press(result->button(2));
    EXPECT_TRUE(listedSlips().empty());
    // The count is not reset between the presses, so a value still at 1 shows that the second
    // press opened nothing.
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(services.prompts().empty());
}

TEST_F(ResultScreenTest, ExportIsShiftJisText) {
    frm相手科目集計表* result = runCash(1);
    press(result->button(1));
    EXPECT_TRUE(services.prompts().empty())
        << qPrintable(services.prompts().empty() ? QString() : services.prompts()[0]);
    ASSERT_NE(result->viewer(), nullptr);
    QFile file(result->viewer()->shownFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // "売上高" in Shift-JIS (CP932), and the tab between the columns.
    EXPECT_TRUE(bytes.contains(QByteArray("\x94\x84\x8f\xe3\x8d\x82")));
    // A tab byte cannot be part of a two-byte character here, as second bytes in CP932 start at
    // 0x40.
    EXPECT_TRUE(bytes.contains('\t'));
    // These three bytes are 売 in UTF-8.
    EXPECT_FALSE(bytes.contains(QByteArray("\xe5\xa3\xb2"))) << "no UTF-8";
    ASSERT_NE(result->viewer(), nullptr);
}

TEST_F(ResultScreenTest, ReportWithAndWithoutDepartments) {
    frm相手科目集計表* result = runCash(2, {3, 4});
    const PdfText withDepartments = previewed(result, u"counter_report_departments"_qs);
    ASSERT_EQ(withDepartments.pageCount, 1);
    const QString page = withDepartments.pages[0];
    EXPECT_TRUE(page.contains(u"相手科目集計表"_qs));
    EXPECT_TRUE(page.contains(u"部門主科目借方税込金額"_qs)) << withDepartments.rawPages[0].toStdString();
    // The extracted text has no gaps between columns: 4, 西店, 500, 売上高, 88,000, 88,000, 0 and 0 run
    // together, so the match also fixes the order of the columns.
    EXPECT_TRUE(page.contains(u"4西店500売上高88,00088,00000"_qs))
        << withDepartments.rawPages[0].toStdString();
    // Grand totals: 88,000 + 1,000 debits; 33,000 + 11,000 + 5,500 credits, the cash's own amounts
    // taxed and net (the net 4,000 no account takes stands in 諸口).
    EXPECT_TRUE(page.contains(u"89,00089,00049,50049,500"_qs)) << withDepartments.rawPages[0].toStdString();

    runCash(1);
    gLocalConnection->execute(
        u"UPDATE T_相手科目集計 SET 借方税込金額 = -88000 WHERE 主科目名 = '売上高'"_qs);
    result->SetMSFlexGrid();
    const PdfText company = previewed(result, u"counter_report_company"_qs);
    const QString companyPage = company.pages[0];
    EXPECT_FALSE(companyPage.contains(u"部門"_qs)) << company.rawPages[0].toStdString();
    // Only the tax-included debit was changed, so the net amount beside it stays 88,000.
    EXPECT_TRUE(companyPage.contains(u"500売上高-88,00088,00000"_qs)) << company.rawPages[0].toStdString();
    // The other rows bring 6,000 of debits: -88,000 + 6,000 = -82,000.
    EXPECT_TRUE(companyPage.contains(u"-82,000"_qs)) << "the minus sign in the totals";
}

TEST_F(ResultScreenTest, DepartmentColumnsCloseUp) {
    // The layout is checked on a report without data or window: set部門(false) alone hides the
    // department controls and moves the others.
    Report相手科目集計表 report;
    report.set部門(false);
    EXPECT_EQ(report.section(u"Sectionページヘッダー"_qs).control(u"Label2"_qs).rect.left, 510);
    EXPECT_FALSE(report.section(u"Sectionページヘッダー"_qs).control(u"Label部門"_qs).visible);
    const auto& rule = report.section(u"Sectionページヘッダー"_qs).control(u"Line1"_qs).rect;
    // Compares the right end of the rule, left plus width, so it holds however the two are
    // divided.
    EXPECT_EQ(rule.left + rule.width, 7937);
    EXPECT_EQ(report.section(u"Section明細"_qs).control(u"Text3"_qs).rect.left, 2664);
    EXPECT_FALSE(report.section(u"Section明細"_qs).control(u"Text部門名"_qs).visible);
    // The footer's Function1 has to keep the same left edge as Text3 in the detail rows, 2664, or
    // it would no longer stand beneath that column.
    EXPECT_EQ(report.section(u"Sectionレポートフッター"_qs).control(u"Function1"_qs).rect.left, 2664);
}

}  // namespace
