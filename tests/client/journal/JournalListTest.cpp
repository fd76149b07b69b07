// The journal list in its two modes: rows, opening slips, tick totals, the text output and the
// ledger print rewrite; driven by keys and mouse offscreen.
#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "client/context/ui/LayoutProgressWindow.h"
#include "client/context/ui/Mプリンタ.h"
#include "client/context/ui/PrinterCatalog.h"
#include "client/context/ui/frmCSV.h"
#include "client/journal/CB仕訳帳.h"
#include "client/journal/JournalScreenFixture.h"
#include "client/journal/Report仕訳検索.h"
#include "client/journal/frm仕訳帳.h"
#include "client/reports/Report帳面.h"
#include "common/ProgramFolder.h"
#include "common/ui/frmキャンセル.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "rows/DR帳面明細.h"
#include "rows/LabelRow.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/Twips.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/repeater/Records.h"
#include "runtime/report/CurrentPrinter.h"
#include "runtime/report/LayoutProgress.h"
#include "runtime/report/PreviewWindow.h"
#include "runtime/vb/Clock.h"
#include "support/widgets/Screenshot.h"
#include "tests/runtime/report/PdfText.h"

namespace {

class JournalList : public JournalScreenTest {
public:
    void SetUp() override {
        JournalScreenTest::SetUp();
        qputenv("ORVANTA_HOME", company.folder().toUtf8());
    }
    // Two slips of two and one lines, found by a search of the whole year.
    void journalLines() {
        const int a = slip(3, QDate(2024, 6, 1));
        line(a, {{u"摘要"_qs, u"'六月 売上'"_qs}});
        line(a, {{u"借方入力金額"_qs, u"2500"_qs}, {u"貸方入力金額"_qs, u"2500"_qs}});
        line(slip(1, QDate(2024, 7, 2)));
        udt伝票検索条件 = year();
        udt伝票検索条件.主科目名From = u"売上"_qs;
        udt伝票検索条件.主科目名To = u"仕入"_qs;
        ASSERT_EQ(run(1), QString());
    }
    // n ledger rows of one account, 100 on the debit side each, in date order.
    void ledgerRows(int n, int monthTotalAt = 0) {
        gLocalConnection->execute(u"DELETE FROM T_帳面表示データ;"_qs);
        gLocalConnection->execute(u"DELETE FROM T_残高参照;"_qs);
        gLocalConnection->execute(
            u"INSERT INTO T_残高参照 (帳簿No, 主科目の順番, 主科目名, 開始残高) VALUES (3, 100, '現金', 5000);"_qs);
        for (int i = 1; i <= n; ++i) {
            const bool total = i == monthTotalAt;
            gLocalConnection->execute(
                QStringLiteral("INSERT INTO T_帳面表示データ (行タイプ, ID, 順番, 伝票タイプ, 日付, "
                               "相手主科目, 借方金額, "
                               "貸方金額, 残高) VALUES (%1, %2, 1, %3, #%4#, '%5', 100, 0, %6);")
                    .arg(total ? 2 : 0)
                    .arg(total ? u"Null"_qs : QString::number(i))
                    .arg(total ? 0 : 3)
                    .arg(QDate(2024, 5, 1).addDays(i).toString(u"yyyy/MM/dd"_qs))
                    .arg(total ? u"5月 計"_qs : u"売上"_qs)
                    .arg(5000 + 100 * i));
        }
        udt帳面条件 = {};
        udt帳面条件.出力種別 = 3;
        udt帳面条件.日付From = vb::Variant::date(QDate(2024, 5, 1));
        udt帳面条件.日付To = vb::Variant::date(QDate(2024, 5, 31));
        udt帳面条件.主科目From = 100;
        udt帳面条件.税抜税込 = 1;
    }
    std::unique_ptr<frm仕訳帳> open(int16_t mode, int16_t record) {
        g仕訳帳呼出元 = mode;
        auto form = std::make_unique<frm仕訳帳>();
        form->set仕訳帳条件データ(record);
        form->showForm();
        QApplication::processEvents();
        return form;
    }
    LabelRow* liveRow(frm仕訳帳& form) { return dynamic_cast<LabelRow*>(form.rows()->repeatedControl()); }
};

TEST_F(JournalList, JournalModeListsTheLinesAndARowOpensItsSlipInTheSearchWindow) {
    journalLines();
    auto form = open(1, 1);
    EXPECT_EQ(form->caption(), u"仕訳帳"_qs);
    EXPECT_EQ(form->label(u"Label期間"_qs)->text(), u"2024/04/01～2025/03/31"_qs);
    EXPECT_EQ(form->label(u"Label科目名"_qs)->text(), u"売上～仕入"_qs);
    EXPECT_FALSE(form->label(u"Label繰越金額"_qs)->isVisible());
    EXPECT_EQ(form->business()->rows()->count(), 3);
    screenshot::save(*form, u"frm仕訳帳_仕訳"_qs);

    LabelRow* row = liveRow(*form);
    ASSERT_NE(row, nullptr);
    const int32_t id = vb::CLng(row->Label1(0)->text());
    QTest::mouseClick(row->Label1(0), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->form()->caption(), u"検索中(部門)"_qs);
    ASSERT_EQ(opened[0]->searches.size(), 1u);
    EXPECT_EQ(opened[0]->searches[0], std::make_pair(id, id));

    // The open search window is reused; while it edits a slip it only comes to the front.
    opened[0]->state = 2;
    QTest::mouseDClick(row->Label1(5), Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->searches.size(), 1u);
    opened[0]->state = 1;
    QTest::mouseClick(row->Label1(0), Qt::LeftButton);
    EXPECT_EQ(opened[0]->searches.size(), 2u);
}

// The list reads the data file it was given: one that cannot be opened fails the load with the
// load's own line after the reason, and leaves the list without rows.
TEST_F(JournalList, ADataFileThatCannotBeReadFailsTheLoad) {
    journalLines();
    CB仕訳帳 list;
    list.setFlag(1);
    ASSERT_EQ(list.sfSetDBPath(0, company.folder() + u"/無い.mdb"_qs), QString());
    const QString loaded = list.sfLoad();
    EXPECT_TRUE(
        loaded.contains(u"が見つかりません。\n | sfLoad\t-3\tProxy.sfDataSetLoadの呼び出しでエラー"_qs))
        << qPrintable(loaded);
    EXPECT_EQ(list.データ件数(), 0);
    EXPECT_EQ(list.rows(), nullptr);

    ASSERT_EQ(list.sfSetDBPath(0, gLocalConnection->dataSource()), QString());
    EXPECT_EQ(list.sfLoad(), QString());
    EXPECT_EQ(list.データ件数(), 1);
    EXPECT_EQ(list.rows()->count(), 3);
}

TEST_F(JournalList, WithoutDepartmentsTheSearchWindowHasItsOwnCaption) {
    journalLines();
    auto form = open(1, 1);
    g会社.部門設定 = 2;
    QTest::mouseClick(liveRow(*form)->Label1(0), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->form()->caption(), u"検索中(無部門)"_qs);
}

TEST_F(JournalList, DataWritesTheLinesAsShiftJisTabTextWithCrLf) {
    journalLines();
    auto form = open(1, 1);
    QTest::keyClick(form->button(1), Qt::Key_Return);
    ASSERT_NE(form->viewer(), nullptr);
    QFile file(form->viewer()->shownFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 4);  // three lines and the empty tail after the last CR LF
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(lines[i].endsWith('\r'));
        EXPECT_EQ(lines[i].count('\t'), 25) << i;  // 26 columns, no heading
    }
    // Ordered by slip and line; the description in code page 932.
    EXPECT_TRUE(lines[0].startsWith("1\t1\t2024/06/01\t1\t"));
    EXPECT_TRUE(lines[0].contains(QByteArray::fromHex("985a8c8e2094848fe3")));  // 六月 売上
    EXPECT_TRUE(lines[2].startsWith("2\t"));
    EXPECT_TRUE(services.prompts().empty());
    form->viewer()->unload();

    // An empty result writes no file and says so.
    file.close();
    QFile::remove(form->dataFileName());
    gLocalConnection->execute(u"DELETE FROM T_仕訳データ;"_qs);
    QTest::keyClick(form->button(1), Qt::Key_Return);
    ASSERT_EQ(services.prompts().size(), 1u);
    EXPECT_EQ(services.prompts()[0], u"データがありません"_qs);
    EXPECT_FALSE(QFile::exists(form->dataFileName()));
}

// A description holding a tab is written with a blank in its place: the operator is told so, naming
// the description's column, and the viewer opens on the file.
TEST_F(JournalList, DataWithATabInADescriptionTellsItsColumnAndOpensTheViewer) {
    journalLines();
    gLocalConnection->execute(u"UPDATE T_仕訳データ SET 摘要 = '六月\t売上' WHERE 摘要 = '六月 売上';"_qs);
    auto form = open(1, 1);
    QTest::keyClick(form->button(1), Qt::Key_Return);
    EXPECT_EQ(
        services.prompts(),
        std::vector<QString>{
            u"書き出せない文字を置き換えました（1件）: 1行目 26列目: タブ・改行を空白に置き換えました"_qs});
    ASSERT_NE(form->viewer(), nullptr);
    QFile file(form->viewer()->shownFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains(QByteArray::fromHex("985a8c8e2094848fe3")));  // 六月 売上
    form->viewer()->unload();
}

// 印刷 is disabled (printing goes through the preview): neither Tab from the list nor the arrows
// between the buttons leave the focus on it.
TEST_F(JournalList, TheDisabledPrintButtonNeverTakesTheFocus) {
    journalLines();
    auto form = open(1, 1);
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->rows()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(form->button(5)->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == form->button(5))
        << "Tab from the list reaches プレビュー";
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Up}) {
        form->button(5)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        EXPECT_FALSE(focused == form->button(0) || form->button(0)->isAncestorOf(focused)) << key;
    }
}

TEST_F(JournalList, ReloadAsksTheOpenerAndClosesWhenNothingIsLeft) {
    journalLines();
    auto form = open(1, 1);
    int asked = 0;
    form->再表示.connect([&] {
        ++asked;
        gLocalConnection->execute(u"DELETE FROM T_仕訳データ;"_qs);
    });
    int outs = 0;
    form->Out.connect([&] { ++outs; });
    QTest::keyClick(form->button(2), Qt::Key_Return);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(outs, 1);
    EXPECT_FALSE(form->isLoaded());
    EXPECT_TRUE(services.prompts().empty());
}

TEST_F(JournalList, LedgerModeShowsTheHeaderAndTotalsTickedRows) {
    ledgerRows(3);
    auto form = open(2, 2);
    EXPECT_EQ(form->caption(), u"帳面"_qs);
    EXPECT_EQ(form->label(u"Label1"_qs)->text(), u"帳  面"_qs);
    EXPECT_EQ(form->label(u"Label科目名"_qs)->text(), u" / 100 現金"_qs);  // no group named
    EXPECT_EQ(form->label(u"Label繰越金額"_qs)->text(), u"5,000"_qs);
    EXPECT_EQ(form->label(u"Label税と個別"_qs)->text(), u"税抜"_qs);
    auto* row = dynamic_cast<DR帳面明細*>(form->rows()->repeatedControl());
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row->ControlSPCheck1(), Qt::LeftButton);
    EXPECT_EQ(form->借方金額(), vb::Currency(100));
    EXPECT_EQ(form->label(u"Labelチェックレの合計借方"_qs)->text(), u"100"_qs);
    screenshot::save(*form, u"frm仕訳帳_帳面"_qs);
    QTest::mouseClick(row->ControlSPCheck1(), Qt::LeftButton);
    EXPECT_EQ(form->借方金額(), vb::Currency(0));

    // A re-run starts the totals again.
    QTest::mouseClick(row->ControlSPCheck1(), Qt::LeftButton);
    QTest::keyClick(form->button(2), Qt::Key_Return);
    EXPECT_EQ(form->借方金額(), vb::Currency(0));
    EXPECT_EQ(form->label(u"Labelチェックレの合計借方"_qs)->text(), QString());
}

// A ledger of thousands of rows is read as its rows come into view: the rows far down are the rows
// the load found, with their figures, also after another run has emptied the table, and a tick
// stays with its row while the list scrolls.
TEST_F(JournalList, LedgerRowsFarDownAreTheRowsTheLoadFound) {
    constexpr int n = 3000;
    ledgerRows(n);
    auto form = open(2, 2);
    repeater::DataRepeater* list = form->rows();
    ASSERT_EQ(form->business()->rows()->count(), n);
    gLocalConnection->execute(u"DELETE FROM T_帳面表示データ;"_qs);
    auto* row = dynamic_cast<DR帳面明細*>(list->repeatedControl());
    ASSERT_NE(row, nullptr);
    // A click on a drawn record's counter account makes it the record of the live row.
    const auto clickRecord = [&](int record) {
        const QPoint at = list->recordRect(record).topLeft() + QPoint(forms::twipsToPixels(3000), 5);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    const auto expectRecord = [&](int record) {
        const int i = record + 1;
        EXPECT_EQ(row->Label1(0)->text(), QString::number(i));
        EXPECT_EQ(row->Label1(18)->text(), QDate(2024, 5, 1).addDays(i).toString(u"yyyy/MM/dd"_qs));
        EXPECT_EQ(row->Label1(6)->text(), u"100"_qs);
        EXPECT_EQ(row->Label1(7)->text(), QLocale(QLocale::English).toString(5000 + 100 * i));
    };

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    const int top = list->topRecord();
    EXPECT_EQ(top, list->recordsInView());
    clickRecord(top + 2);
    expectRecord(top + 2);

    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    clickRecord(n - 1);
    expectRecord(n - 1);
    QTest::mouseClick(row->ControlSPCheck1(), Qt::LeftButton);
    EXPECT_EQ(form->借方金額(), vb::Currency(100));
    screenshot::save(*form, u"frm仕訳帳_帳面_末尾"_qs);

    list->verticalScrollBar()->setValue(0);
    clickRecord(0);
    expectRecord(0);
    EXPECT_EQ(row->ControlSPCheck1()->Value(), 2);  // not ticked
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    clickRecord(n - 1);
    EXPECT_EQ(row->ControlSPCheck1()->Value(), 1);
}

// The ledger print: pages of 29 lines with carried rows, written once per load.
TEST_F(JournalList, LedgerPrintRewriteCarriesRowsOnlyWhereAPageFollows) {
    struct Case {
        int rows;
        int monthTotalAt;
        int carriedPairs;
        vb::Currency carriedDebit;
    };
    const Case cases[] = {{26, 0, 0, 0}, {27, 0, 0, 0}, {28, 0, 1, 2700}, {56, 0, 2, 2700}, {28, 27, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        ledgerRows(c.rows, c.monthTotalAt);
        auto form = open(2, 2);
        ASSERT_EQ(form->sfRst帳面印刷データ設定(), QString());
        auto data = form->ledgerPrintData();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->recordCount(), c.rows + 1 + 2 * c.carriedPairs);
        data->moveFirst();
        EXPECT_EQ(vb::CStr(data->value(u"相手主科目"_qs)), u"繰越"_qs);
        EXPECT_EQ(vb::CCur(data->value(u"残高"_qs)), vb::Currency(5000));
        EXPECT_TRUE(data->value(u"ID"_qs).isNull());
        if (c.carriedPairs > 0) {
            data->setAbsolutePosition(29);  // 28 lines of the first page, then the carried-out row
            EXPECT_EQ(vb::CStr(data->value(u"相手主科目"_qs)), u"次項へ繰越"_qs);
            EXPECT_EQ(vb::CCur(data->value(u"借方金額"_qs)), c.carriedDebit);
            EXPECT_EQ(vb::CCur(data->value(u"残高"_qs)), vb::Currency(5000 + 100 * 27));
            data->moveNext();
            EXPECT_EQ(vb::CStr(data->value(u"相手主科目"_qs)), u"前項より繰越"_qs);
        }
        // A second preparation of the same load adds nothing.
        ASSERT_EQ(form->sfRst帳面印刷データ設定(), QString());
        EXPECT_EQ(form->ledgerPrintData()->recordCount(), c.rows + 1 + 2 * c.carriedPairs);
        form->unload();
    }
}

TEST_F(JournalList, LedgerDataHoldsOnlyJournalLinesAfterAPrint) {
    ledgerRows(28, 10);
    auto form = open(2, 2);
    ASSERT_EQ(form->sfRst帳面印刷データ設定(), QString());
    QTest::keyClick(form->button(1), Qt::Key_Return);
    EXPECT_TRUE(services.prompts().empty());
    ASSERT_NE(form->viewer(), nullptr);
    QFile file(form->viewer()->shownFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count('\n'), 27);  // the journal lines, without carried or total rows
    EXPECT_EQ(form->dataFileName().section(u'/', -1), u"Brelmar帳面問い合わせ.csv"_qs);
    form->viewer()->unload();
}

}  // namespace

namespace {

class OnePrinter : public PrinterCatalog {
public:
    QStringList printerNames() const override { return {u"Kaimo's Printer"_qs}; }
    QList<PrinterChoice> papers(const QString&) const override { return {{u"A4"_qs, 9}}; }
    QList<PrinterChoice> bins(const QString&) const override { return {{u"自動選択"_qs, 7}}; }
};

// A document's printer row on the catalogue's one printer, A4 upright from its one bin; the margins are
// the caller's.
プリンタ設定DataType onThePrinter() {
    プリンタ設定DataType stored;
    stored.プリンタ名 = u"Kaimo's Printer"_qs;
    stored.サイズ = 9;
    stored.印刷の向き = 1;
    stored.給紙方法 = 7;
    return stored;
}

TEST_F(JournalList, PreviewShowsTheJournalReportWithTheDocumentsMargins) {
    journalLines();
    setPrinterCatalog(std::make_shared<OnePrinter>());
    プリンタ設定DataType stored = onThePrinter();
    stored.Topマージン = 360;
    stored.Leftマージン = 500;
    ASSERT_EQ(sfSetFrontEndプリンタ設定(u"仕訳検索印刷"_qs, stored), QString());
    auto form = open(1, 1);
    QTest::keyClick(form->button(frm仕訳帳::kPreview), Qt::Key_Return);
    EXPECT_TRUE(services.prompts().empty());
    ASSERT_NE(form->journalReport(), nullptr);
    EXPECT_EQ(form->journalReport()->leftMargin, 500);
    EXPECT_EQ(form->journalReport()->topMargin, 360);
    EXPECT_EQ(form->journalReport()->pageCount(), 2);  // June and July
    // Closed, the preview lets its report (and the rows it holds) go.
    report::PreviewWindow* preview = form->journalReport()->previewWindow();
    ASSERT_NE(preview, nullptr);
    (preview->parentWidget() ? preview->parentWidget() : static_cast<QWidget*>(preview))->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->journalReport(), nullptr);

    // Closed while its preview is open, the list closes the preview: the report and its rows go.
    QTest::keyClick(form->button(frm仕訳帳::kPreview), Qt::Key_Return);
    ASSERT_NE(form->journalReport(), nullptr);
    const std::weak_ptr<report::Report> shown = form->journalReport()->shared_from_this();
    const std::weak_ptr<const report::RowSource> rows = form->journalReport()->dataSource();
    form->unload();
    form.reset();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.expired()) << "no hidden preview keeps the report";
    EXPECT_TRUE(rows.expired());
    setPrinterCatalog(nullptr);
    report::setCurrentPrinter({});
}

// The slip search's rows read for its print past the second show the progress and cancel window
// while they are read; キャンセル pressed there stops the print: no report, no preview, no message,
// and the list prints them as before.
TEST_F(JournalList, CancelPressedWhileTheSearchIsReadForItsPrintStopsIt) {
    for (int i = 0; i < 1100; ++i)
        line(slip(3, QDate(2024, 6, 20)),
             {{u"月度"_qs, u"3"_qs}, {u"借方入力金額"_qs, u"10"_qs}, {u"貸方入力金額"_qs, u"10"_qs}});
    udt伝票検索条件 = year();
    udt伝票検索条件.主科目名From = u"売上"_qs;
    udt伝票検索条件.主科目名To = u"仕入"_qs;
    ASSERT_EQ(run(1), QString());
    installLayoutProgress();
    auto form = open(1, 1);
    bool pressed = false;
    bool readingWhenPressed = false;
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* progress = dynamic_cast<frmキャンセル*>(widget);
            if (!progress || !progress->isVisible() || pressed) continue;
            pressed = true;
            readingWhenPressed = form->journalReport() == nullptr;  // made once the rows are read
            QTest::mouseClick(progress->Command1, Qt::LeftButton);
        }
    });
    press.start(0);
    {
        // The operator's command has run its quiet second when the rows' reading begins.
        const report::LayoutCommand command(u"仕訳帳"_qs);
        vb::Clock::setFixed(vb::Clock::now().addSecs(2));
        QTest::keyClick(form->button(frm仕訳帳::kPreview), Qt::Key_Return);
        EXPECT_TRUE(command.cancelled());
    }
    press.stop();
    vb::Clock::reset();
    EXPECT_TRUE(pressed) << "the progress was shown while the rows were read";
    EXPECT_TRUE(readingWhenPressed);
    EXPECT_EQ(form->journalReport(), nullptr);
    EXPECT_TRUE(services.prompts().empty()) << "a stop is no failure";

    QTest::keyClick(form->button(frm仕訳帳::kPreview), Qt::Key_Return);
    ASSERT_NE(form->journalReport(), nullptr);
    EXPECT_GT(form->journalReport()->pageCount(), 1);
    form->unload();
    report::setLayoutProgress({});
}

// The ledger printed from 帳面 to PDF, on a document stored with a top margin of 1 inch.
PdfText printedLedger(JournalList& test, const QString& file) {
    setPrinterCatalog(std::make_shared<OnePrinter>());
    プリンタ設定DataType stored;
    stored.プリンタ名 = u"Kaimo's Printer"_qs;
    stored.サイズ = 9;
    stored.印刷の向き = 1;
    stored.給紙方法 = 7;
    stored.Topマージン = 1440;
    EXPECT_EQ(sfSetFrontEndプリンタ設定(u"帳面印刷"_qs, stored), QString());
    auto form = test.open(2, 2);
    QTest::keyClick(form->button(frm仕訳帳::kPreview), Qt::Key_Return);
    EXPECT_TRUE(test.services.prompts().empty());
    PdfText pdf;
    if (form->ledgerReport()) {
        const QString path = screenshot::folder() + u"/"_qs + file;
        form->ledgerReport()->exportPdf(path);
        pdf = PdfText::read(path);
    }
    form->unload();
    setPrinterCatalog(nullptr);
    report::setCurrentPrinter({});
    return pdf;
}

const QString kLongCounterAccount =
    u"通信費及び情報システム関連費用並びにクラウドサービス利用料金及び保守管理委託費用等の合計額"_qs;

// The rows of a printed page, top to bottom, by the first words of their upper lines: 繰越, 売上,
// 5月 計, the carried rows, and 通信費 for the first line of the long counter account.
std::vector<QString> rowsOfPage(const QString& page) {
    std::vector<QString> rows;
    for (const QString& text : page.split(u'\n')) {
        const QStringList words = text.simplified().split(u' ', Qt::SkipEmptyParts);
        for (const QString& kind : {u"前項より繰越"_qs, u"次項へ繰越"_qs, u"繰越"_qs, u"売上"_qs, u"5月"_qs})
            if (words.contains(kind) || (kind == u"5月"_qs && text.contains(u"5月 計"_qs))) {
                rows.push_back(kind);
                break;
            }
        if (text.contains(kLongCounterAccount.left(5))) rows.push_back(u"通信費"_qs);
    }
    return rows;
}

// Every page holds one block: the carried-in row first (繰越 on page 1), the carried-out row last
// but on the last page. Returns the ledger lines printed.
int expectOneBlockAPage(const PdfText& pdf) {
    int lines = 0;
    for (int p = 0; p < pdf.pageCount; ++p) {
        SCOPED_TRACE(p);
        const std::vector<QString> rows = rowsOfPage(pdf.rawPages[p]);
        EXPECT_FALSE(rows.empty());
        if (rows.empty()) continue;
        EXPECT_EQ(rows.front(), p == 0 ? u"繰越"_qs : u"前項より繰越"_qs);
        const bool last = p + 1 == pdf.pageCount;
        EXPECT_EQ(std::count(rows.begin(), rows.end(), u"次項へ繰越"_qs), last ? 0 : 1);
        if (!last) {
            EXPECT_EQ(rows.back(), u"次項へ繰越"_qs) << pdf.rawPages[p].toStdString();
        }
        lines += int(std::count(rows.begin(), rows.end(), u"売上"_qs) +
                     std::count(rows.begin(), rows.end(), u"通信費"_qs));
    }
    return lines;
}

// Every page of the ledger printed from 帳面 holds one block, and each carried row carries the
// running balance of the last line before it that has one: the month total (no balance) ending
// page 1 leaves the 26th line's 5,000 + 2,600.
TEST_F(JournalList, LedgerPrintPagesHoldOneBlockAndCarryTheRunningBalance) {
    ledgerRows(60, 27);
    gLocalConnection->execute(u"UPDATE T_帳面表示データ SET 残高 = Null WHERE 相手主科目 = '5月 計';"_qs);
    const PdfText pdf = printedLedger(*this, u"journal_ledger_print.pdf"_qs);
    ASSERT_EQ(pdf.pageCount, 3);  // 1 + 60 + 2 × 2 carried rows, 29 a page
    EXPECT_EQ(expectOneBlockAPage(pdf), 59);
    EXPECT_EQ(rowsOfPage(pdf.rawPages[0]).size(), 29u);
    EXPECT_EQ(rowsOfPage(pdf.rawPages[1]).size(), 29u);
    // The carried rows: debit and credit 0 since the month total, the balance 7,600.
    EXPECT_TRUE(pdf.pages[0].contains(u"次項へ繰越007,600"_qs)) << pdf.rawPages[0].toStdString();
    EXPECT_TRUE(pdf.pages[1].contains(u"前項より繰越007,600"_qs)) << pdf.rawPages[1].toStdString();
}

// A counter account too long for its place at the smallest size wraps and its row grows: the rows
// that grew take their height from their page, which still holds one block, the carried rows
// carrying the running balance of the line before them.
TEST_F(JournalList, LedgerPrintPagesOfGrownRowsStillHoldOneBlock) {
    ledgerRows(60);
    QStringList everyThird;
    for (int id = 3; id <= 60; id += 3) everyThird << QString::number(id);
    gLocalConnection->execute(u"UPDATE T_帳面表示データ SET 相手主科目 = '%1' WHERE ID IN (%2);"_qs.arg(
        kLongCounterAccount, everyThird.join(u',')));
    const PdfText pdf = printedLedger(*this, u"journal_ledger_print_grown.pdf"_qs);
    ASSERT_GE(pdf.pageCount, 3);
    EXPECT_EQ(expectOneBlockAPage(pdf), 60);
    // Each carried-out row carries the balance of the ledger line just before it.
    auto rows = gLocalConnection->execute(u"SELECT 相手主科目, 残高 FROM T_帳面表示データ ORDER BY 順番;"_qs);
    vb::Variant before;
    int pairs = 0;
    for (; !rows->eof(); rows->moveNext()) {
        const QString text = vb::CStr(rows->value(0));
        if (text == u"次項へ繰越"_qs) {
            ++pairs;
            EXPECT_EQ(vb::CCur(rows->value(1)), vb::CCur(before)) << pairs;
        } else if (text != u"前項より繰越"_qs) {
            before = rows->value(1);
        }
    }
    EXPECT_EQ(pairs, pdf.pageCount - 1);
}

}  // namespace
