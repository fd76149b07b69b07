// The mixed-rate consumption-tax screen by keys and clicks over the golden company moved to a year
// spanning 2014-04-01: the issue's mixed anchor set posted as slips, 実行 without and with printer
// settings, the amount boxes typed and left by keys, and the four reports read back from PDF.
#include <QApplication>
#include <QTest>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/LocalDatabase.h"
#include "client/context/ui/Mプリンタ.h"
#include "client/context/ui/PrinterCatalog.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/tax/ui/frm消費税2.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/report/CurrentPrinter.h"
#include "runtime/report/PreviewWindow.h"
#include "runtime/report/Report.h"
#include "runtime/vb/Convert.h"
#include "support/widgets/Screenshot.h"
#include "support/widgets/ScriptedServices.h"
#include "support/widgets/TestApp.h"
#include "tests/client/tax/ui/ReportPdf.h"
#include "tests/runtime/report/PdfText.h"
#include "tests/support/Goldco.h"

namespace {

// Drives the tax computation from posted slips through the local 付表 tables to exported pages. The
// fixture rewrites the company's year, reloads the globals, posts the slips and opens the screen;
// a test then presses buttons and checks the prompts caught by the scripted services, rows of the
// work tables and the text of the reports. A refused run is recognised by the 7 that SetUp leaves
// in 付表1. A test that prints must call usePrinter before pressing button 1. The constants are the
// IDs stored on slip lines, not the codes shown to the user: category 17 appears as 31 and 19 as
// 33.
constexpr int 売上高 = 67, 仕入高 = 70, k課税仕入 = 3, k課税売上 = 7, k軽減売上 = 17, k軽減仕入 = 19;

// The printer name, paper 9 and bin 7 match what usePrinter stores in T_印刷の設定, so the stored
// setting names choices this catalog offers. Change both together.
class OnePrinter : public PrinterCatalog {
public:
    QStringList printerNames() const override { return {u"Kaimo's Printer"_qs}; }
    QList<PrinterChoice> papers(const QString&) const override { return {{u"A4"_qs, 9}}; }
    QList<PrinterChoice> bins(const QString&) const override { return {{u"自動選択"_qs, 7}}; }
};

class MixedRateScreenTest : public ::testing::Test {
public:
    void SetUp() override {
        testApp();
        // The year is changed before sfSetUDT loads the company, because the input period is
        // copied from g会社 further down and must span both tax rates.
        company.execute(
            u"UPDATE T_会社情報 SET 会計期間開始日 = #2013/10/01#, 会計期間終了日 = #2014/09/30#"_qs);
        company.makeCurrent();
        ASSERT_EQ(sfSetUDT(), QString());
        g会社.部門設定 = 2;
        g入力期間開始日 = g会社.会計期間開始日;
        g入力期間終了日 = g会社.会計期間終了日;
        // Net of tax the sales are 1,000,000 at 5 % and 2,000,000 at 8 %, the purchases 300,000
        // and 500,000. The round figures let the expected taxes below be checked by hand.
        addSlip(1, "2014/03/31", false, 売上高, k課税売上, 5, 1050000);
        addSlip(2, "2014/04/01", false, 売上高, k課税売上, 8, 2160000);
        addSlip(3, "2014/03/20", true, 仕入高, k課税仕入, 5, 315000);
        addSlip(4, "2014/04/10", true, 仕入高, k課税仕入, 8, 540000);
        // A marker the computation overwrites.
        gLocalConnection->execute(u"UPDATE T_消費税付表1 SET 合計 = 7;"_qs);
        // With destroy-on-unload set, the screen deletes itself after unload(), and the QPointer
        // then turns null instead of dangling.
        screen = new frm消費税2;
        screen->setDestroyOnUnload(true);
        screen->showForm();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The pointer is null here when a test has already closed the screen, or when SetUp
        // stopped at its assertion, since TearDown still runs then.
        if (screen) screen->unload();
        QApplication::processEvents();
        // The catalog and the current printer are global, so they are reset to keep one test's
        // printer from reaching the next.
        setPrinterCatalog(nullptr);
        report::setCurrentPrinter({});
    }
    // Posts a slip with a single line whose two sides carry the same tax-included amount. The
    // taxed side gets the account, category and rate; the other side gets account 1 and category 1
    // and no rate. No net or tax amount is written, so the computation has to work from the
    // included total.
    void addSlip(int n, const char* date, bool debit, int account, int category, int rate, int included) {
        const int id = 500 + n;
        company.execute(
            QStringLiteral("INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES "
                           "(%1, 3, 2, #%2#, 2)")
                .arg(id)
                .arg(QString::fromLatin1(date)));
        // These become column-name prefixes. The two-argument arg() fills %1 and %2 together, and
        // the later calls fill %3 to %8 in order, so the order of that chain matters.
        const QString side = debit ? u"借方"_qs : u"貸方"_qs, other = debit ? u"貸方"_qs : u"借方"_qs;
        company.execute(
            QStringLiteral(
                "INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 仕訳タイプ, 削除, %1主科目ID, %1税区分ID, "
                "%1税率, %1税込金額, %2主科目ID, %2税区分ID, %2税込金額) VALUES (%3, 1, #%4#, 2, 2, "
                "%5, %6, %7, %8, 1, 1, %8)")
                .arg(side, other)
                .arg(id)
                .arg(QString::fromLatin1(date))
                .arg(account)
                .arg(category)
                .arg(rate)
                .arg(included));
    }
    void usePrinter() {
        setPrinterCatalog(std::make_shared<OnePrinter>());
        // The apostrophe in the printer name is doubled for SQL. The margin of 600 and orientation
        // 2 are read back from the finished reports in AnchorSetComputedAndPrinted.
        gLocalConnection->execute(
            u"UPDATE T_印刷の設定 SET プリンタ名 = 'Kaimo''s Printer', サイズ = 9, 印刷の向き = 2, 給紙方法 "
            u"= 7, "
            "Leftマージン = 600 WHERE 文書名 = '消費税V2印刷';"_qs);
    }
    void press(int button) {
        QTest::mouseClick(screen->button(button), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Reads one cell of a work table by its 順番. A missing row gives -1, which differs from the
    // amounts expected here, so it fails the check instead of passing as 0.
    double value(const char* table, int row, const char* column) {
        // The brackets allow column names such as 税率6．3%適用分. The percent sign in that name is not
        // followed by a digit, so the later arg(row) does not take it for a placeholder.
        jet::Query q = gLocalConnection->database().queryNative(
            QStringLiteral("SELECT [%1] FROM %2 WHERE 順番 = %3")
                .arg(QString::fromUtf8(column), QString::fromUtf8(table))
                .arg(row));
        return q.next() ? vb::CDbl(q.value(0)) : -1;
    }
    PdfText pdfOf(int shown, const QString& name) {
        return exportedPdf(*screen->shownReports().at(shown), name);
    }

    LocalDatabase local;
    Goldco company;
    forms::ScriptedServices services;
    QPointer<frm消費税2> screen;
};

TEST_F(MixedRateScreenTest, WithoutPrinterSettingsComputesNothing) {
    gLocalConnection->execute(u"DELETE FROM T_印刷の設定 WHERE 文書名 = '消費税V2印刷';"_qs);
    press(1);
    EXPECT_EQ(services.prompts(), std::vector<QString>{u"プリンターがありません"_qs});
    // The marker is still there, so the run stopped before writing 付表1.
    EXPECT_EQ(value("T_消費税付表1", 2, "合計"), 7);
    EXPECT_TRUE(screen->shownReports().empty());
}

// A screen closed while its previews are open closes them: no hidden window keeps a report.
TEST_F(MixedRateScreenTest, ClosingTheScreenClosesItsPreviewsAndLetsTheReportsGo) {
    usePrinter();
    press(1);
    ASSERT_TRUE(services.prompts().empty());
    ASSERT_FALSE(screen->shownReports().empty());
    // Weak pointers, because a shared one held by the test would itself keep the reports alive and
    // the expiry check below could never succeed.
    std::vector<std::weak_ptr<report::Report>> reports;
    std::vector<QPointer<report::PreviewWindow>> previews;
    for (const auto& shown : screen->shownReports()) {
        reports.push_back(shown);
        previews.emplace_back(shown->previewWindow());
        ASSERT_TRUE(previews.back() && previews.back()->isVisible());
    }
    screen->unload();
    // The screen goes at the next deferred deletion, the preview it closes at the one after.
    for (int round = 0; round < 2; ++round) {
        QApplication::processEvents();
        // Deferred deletions are sent explicitly, since processEvents() called outside a running
        // event loop does not carry them out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(screen.isNull());
    for (const auto& report : reports) EXPECT_TRUE(report.expired()) << "no hidden preview keeps a report";
    for (const auto& preview : previews) EXPECT_TRUE(preview.isNull());
}

TEST_F(MixedRateScreenTest, AnchorSetComputedAndPrinted) {
    usePrinter();
    EXPECT_EQ(screen->option(1)->Value(), 1);
    EXPECT_EQ(screen->date(0)->MyDate(), u"2013/10/01"_qs);
    press(1);
    // The streamed message is evaluated only when the assertion fails, that is when there is a
    // prompt, so index 0 exists.
    ASSERT_TRUE(services.prompts().empty()) << services.prompts()[0].toStdString();
    // Tax in the purchases: 315,000 × 4/105 = 12,000 and 540,000 × 6.3/108 = 31,500, together
    // 43,500.
    EXPECT_EQ(value("T_消費税付表2", 14, "合計"), 43500);
    // Local tax is taken rate by rate: 25 % of 28,000 is 7,000 and 17/63 of 94,500 is 25,500,
    // together 32,500.
    EXPECT_EQ(value("T_消費税付表1", 15, "合計"), 32500);
    // 付表1, 付表2-(2), the credit and the debit listing (the cash sides of the slips).
    ASSERT_EQ(screen->shownReports().size(), 4u);
    EXPECT_EQ(screen->shownReports()[0]->leftMargin, 600);
    for (const auto& shown : screen->shownReports()) {
        // Each report prints on the document's own printer, paper and orientation.
        EXPECT_EQ(shown->printerSetup().プリンタ名, u"Kaimo's Printer"_qs);
        EXPECT_EQ(shown->printerSetup().印刷の向き, 2);
    }

    const PdfText f1 = pdfOf(0, u"tax_v2_schedule1.pdf"_qs);
    ASSERT_EQ(f1.pageCount, 1);
    const QString p1 = f1.pages[0];
    EXPECT_TRUE(p1.contains(u"付表1旧・新税率別、消費税額計算表"_qs)) << p1.toStdString();
    EXPECT_TRUE(p1.contains(u"区分税率3%適用分税率4%適用分税率6.3%適用分合計"_qs)) << p1.toStdString();
    // The extracted text runs cells together without separators: line number 1, then 0 at 3 %,
    // 1,000,000 at 4 %, 2,000,000 at 6.3 % and the total 3,000,000.
    EXPECT_TRUE(p1.contains(u"課税標準額101,000,0002,000,0003,000,000"_qs)) << p1.toStdString();
    EXPECT_TRUE(p1.contains(u"消費税額2040,000126,000166,000"_qs));
    // Sales tax less purchase tax: 40,000 − 12,000 = 28,000 and 126,000 − 31,500 = 94,500. The
    // leading 9 is the line number and the 0 after it the empty 3 % column.
    EXPECT_TRUE(p1.contains(u"差引税額(②+③-⑦)9028,00094,500122,500"_qs)) << p1.toStdString();
    EXPECT_TRUE(p1.contains(u"譲渡割額納税額1507,00025,50032,500"_qs)) << p1.toStdString();

    const PdfText f2 = pdfOf(1, u"tax_v2_schedule2.pdf"_qs);
    ASSERT_GE(f2.pageCount, 1);
    // This schedule may run over several pages, so they are joined before searching.
    const QString p2 = f2.pages.join(QString());
    EXPECT_TRUE(p2.contains(u"付表2-(2)課税売上割合・控除対象仕入税額等の計算書"_qs));
    EXPECT_TRUE(p2.contains(u"項目税率3%適用分"_qs)) << p2.toStdString();
    EXPECT_TRUE(p2.contains(u"課税売上割合(④/⑦)8000100"_qs)) << p2.toStdString();
    EXPECT_TRUE(p2.contains(u"(⑫の金額)13012,00031,50043,500"_qs)) << p2.toStdString();

    const PdfText credit = pdfOf(2, u"tax_v2_credit.pdf"_qs);
    ASSERT_EQ(credit.pageCount, 1);
    EXPECT_TRUE(credit.pages[0].contains(u"貸方消費税税込金額の集計"_qs));
    // Rate 5 followed by category code 8, run together.
    EXPECT_TRUE(credit.pages[0].contains(u"58課税売上"_qs)) << credit.pages[0].toStdString();
    EXPECT_TRUE(credit.pages[0].contains(u"売上高1,050,000"_qs));
    EXPECT_TRUE(credit.pages[0].contains(u"売上高2,160,000"_qs));
    const PdfText debit = pdfOf(3, u"tax_v2_debit.pdf"_qs);
    EXPECT_TRUE(debit.pages[0].contains(u"借方消費税税込金額の集計"_qs));
    EXPECT_TRUE(debit.pages[0].contains(u"仕入高540,000"_qs)) << debit.pages[0].toStdString();
}

// The boxes are typed and left with Enter (next box), Up (the box before); 一括 chosen by keys.
TEST_F(MixedRateScreenTest, AmountBoxesAndTheMethodByKeys) {
    usePrinter();
    QTest::mouseClick(screen->box(2), Qt::LeftButton);
    // Keys go to whichever widget has the focus, which may be a child inside the box; the focus
    // checks below therefore accept the box or a descendant.
    QTest::keyClicks(QApplication::focusWidget(), u"3000"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(screen->box(3)->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == screen->box(3));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_TRUE(screen->box(2)->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == screen->box(2));
    screen->option(1)->setFocus();
    QTest::keyClick(screen->option(1), Qt::Key_Right);
    EXPECT_EQ(screen->option(1)->Value(), 2);
    const QImage picture = screenshot::save(*screen, u"tax_v2_screen"_qs);
    EXPECT_FALSE(picture.isNull());
    EXPECT_EQ(screen->box(2)->Text(), u"3000"_qs);

    press(1);
    ASSERT_TRUE(services.prompts().empty()) << services.prompts()[0].toStdString();
    EXPECT_EQ(value("T_消費税付表2", 11, "税率6．3%適用分"), 3000);
    // The typed 3,000 is added to the 43,500 of the anchor set. Choosing 一括 does not change that
    // part, because all the sales are taxable and the ratio is 100.
    EXPECT_EQ(value("T_消費税付表2", 14, "合計"), 46500);
}

// Lines at a rate without a column are refused, named, and nothing is printed.
TEST_F(MixedRateScreenTest, RatesWithoutAColumnAreRefused) {
    usePrinter();
    addSlip(5, "2014/09/01", false, 売上高, k課税売上, 10, 110000);
    press(1);
    EXPECT_EQ(services.prompts(),
              std::vector<QString>{u"付表に欄のない税率の明細があります（10% 110,000円）"_qs});
    EXPECT_EQ(value("T_消費税付表1", 2, "合計"), 7);
    EXPECT_TRUE(screen->shownReports().empty());
}

// Lines of reduced-rate categories are refused, named with their sums, and nothing is printed.
TEST_F(MixedRateScreenTest, ReducedRateCategoriesAreRefused) {
    usePrinter();
    // The rate of 8 does have a column, so these lines are refused for their category and not for
    // their rate.
    addSlip(5, "2014/09/01", false, 売上高, k軽減売上, 8, 540000);
    addSlip(6, "2014/09/02", true, 仕入高, k軽減仕入, 8, 432000);
    press(1);
    EXPECT_EQ(services.prompts(),
              std::vector<QString>{u"付表に欄のない税率の明細があります（31 課税売上(軽減) 540,000円、33 "
                                   u"課税売上対応仕入(軽減) 432,000円）"_qs});
    EXPECT_EQ(value("T_消費税付表1", 2, "合計"), 7);
    EXPECT_TRUE(screen->shownReports().empty());
}

// 設定 opens one printer dialog for 消費税V2印刷 while it is open, and a new one once it is closed.
TEST_F(MixedRateScreenTest, OnePrinterDialogAtATime) {
    // Unloaded dialogs are skipped because a closed window can remain among the application's
    // widgets until it is deleted.
    const auto dialogs = [] {
        std::vector<frmプリンタの設定*> open;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = dynamic_cast<frmプリンタの設定*>(w); d && d->isLoaded()) open.push_back(d);
        return open;
    };
    usePrinter();
    press(2);
    press(2);
    // The count can be wrong without any prompt having appeared, so the message checks for an
    // empty list before indexing.
    ASSERT_EQ(dialogs().size(), 1u) << (services.prompts().empty() ? ""
                                                                   : services.prompts()[0].toStdString());
    EXPECT_EQ(dialogs()[0]->caption(), u"消費税V2印刷"_qs);
    dialogs()[0]->unload();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs().empty());
    press(2);
    ASSERT_EQ(dialogs().size(), 1u);
    // The dialog is closed here because TearDown unloads only the screen.
    dialogs()[0]->unload();
    QApplication::processEvents();
}

}  // namespace
