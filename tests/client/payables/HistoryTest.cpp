/*
 * Runs the history window frm履歴 against a payables database built anew for each test. SetUp fills
 * that file and points the global g取引先MDBPath at it, which has to happen before open() shows the
 * window for a caption and a supplier ID. The tests then read the rows through the grid's data
 * source, change the supplier on the open window, or press its data button to reach the text
 * viewer. Message boxes are scripted, so an unexpected prompt is recorded and can be checked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

#include "client/context/M関数_会社.h"
#include "client/context/ui/LocalDatabase.h"
#include "client/context/ui/frmCSV.h"
#include "client/payables/frm履歴.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedMessages.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// A payables file with two expenses and one payment for supplier 1, nothing for supplier 2.
class History : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        const QString path = QDir(company.folder()).filePath(QStringLiteral("payables.mdb"));
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Payables, path);
        db = jet::Database::open(path);
        g取引先MDBPath = path;
        // The older expense goes in first, so a grid that merely kept the order of insertion would
        // fail the newest-first test.
        const char* statements[] = {
            "INSERT INTO T_費用 (費用ID, 順番, 日付) VALUES (1, 1, #2025/04/10#)",
            "INSERT INTO T_費用 (費用ID, 順番, 日付) VALUES (2, 2, #2025/05/20#)",
            "INSERT INTO T_費用明細 (費用ID, 順番, コード, 取引先ID, 支払金額, 支払方法名称, 備考) VALUES "
            "(1, 1, 1, 1, 12000, '現金払い', '四月分')",
            "INSERT INTO T_費用明細 (費用ID, 順番, コード, 取引先ID, 支払金額, 支払方法名称, 備考) VALUES "
            "(2, 1, 1, 1, 1234567, '現金払い', '五月分')",
            "INSERT INTO T_支払 (支払ID, 順番, 日付, 支払方法ID) VALUES (1, 1, #2025/05/31#, 1)",
            "INSERT INTO T_支払明細 (支払ID, 順番, コード, 取引先ID, 支払金額, 手数料, 差引金額, 備考) "
            "VALUES (1, 1, 1, 1, 50000, 440, 49560, '振込')",
        };
        for (const char* sql : statements) db.execute(QString::fromUtf8(sql));
        // The payment went in with a fixed method ID of 1. This ties it to the lowest ID that
        // T_支払方法 really has, so the method's name can be found whatever numbers the template uses.
        db.execute(QStringLiteral("UPDATE T_支払 SET 支払方法ID = (SELECT Min(ID) FROM T_支払方法)"));
    }
    // The caption picks expenses or payments. It and the supplier are set before showForm(), and
    // the Out handler is connected early enough to count every closing.
    void open(const QString& kind, int id) {
        window = std::make_unique<frm履歴>();
        window->setキャプション(kind);
        window->set取引先ID(id);
        window->set取引先名(QStringLiteral("1  青木商店"));
        window->Out.connect([this] { ++outs; });
        window->showForm();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Row and column count from 0 in the record set. The data source is null for a supplier
    // without lines, so a test asserts that it exists before calling this.
    QString cell(int row, int column) {
        const auto& rst = window->grid()->dataSource();
        return vb::CStr(rst->valueAt(row, column));
    }

    LocalDatabase local;
    CurrentCompanyFile company;
    jet::Database db;
    InstalledMessages messages;
    // Declared after the files and the message boxes, so it is destroyed before them.
    std::unique_ptr<frm履歴> window;
    int outs = 0;
};

TEST_F(History, ExpensesNewestFirstWithAmountsFormatted) {
    open(QStringLiteral("費用履歴"), 1);
    ASSERT_TRUE(window->grid()->dataSource());
    EXPECT_EQ(window->grid()->dataSource()->recordCount(), 2);
    // Row 0 is the expense of 2025/05/20, row 1 that of 2025/04/10.
    EXPECT_EQ(cell(0, 3), QStringLiteral("五月分"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("四月分"));
    const int amount = window->grid()->columnIndex(QStringLiteral("発生金額"));
    EXPECT_EQ(window->grid()->column(amount).dataFormat, QStringLiteral("###,##0"));
    EXPECT_GE(window->grid()->column(amount).width, 1000) << "at least its width, wide enough for the amount";
    EXPECT_TRUE(messages.boxes->prompts.isEmpty()) << messages.boxes->prompts.join(u'|').toStdString();
    screenshot::save(*window, QStringLiteral("history_expenses"));
}

TEST_F(History, PaymentsWithTheirMethodAndFee) {
    open(QStringLiteral("支払履歴"), 1);
    ASSERT_TRUE(window->grid()->dataSource());
    EXPECT_EQ(window->grid()->dataSource()->recordCount(), 1);
    // The payment's line was inserted without a method name, so this text has to come by way of
    // the method ID set in SetUp.
    EXPECT_EQ(cell(0, 1), QStringLiteral("現金払い"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("440"));
}

// No lines means a null data source, not a record set with 0 rows. Setting the supplier on the
// open window reloads the grid at once, and an empty ID must clear the rows of supplier 1.
TEST_F(History, ASupplierWithoutLinesShowsAnEmptyGridAlsoAfterAnother) {
    open(QStringLiteral("費用履歴"), 2);
    EXPECT_FALSE(window->grid()->dataSource());
    window->set取引先ID(1);
    ASSERT_TRUE(window->grid()->dataSource());
    window->set取引先ID(QStringLiteral(""));
    EXPECT_FALSE(window->grid()->dataSource()) << "not the rows of the supplier before";
    EXPECT_TRUE(messages.boxes->prompts.isEmpty());
}

TEST_F(History, EachViewerGetsAFileOfItsOwnAndClosingRaisesOut) {
    open(QStringLiteral("費用履歴"), 1);
    QTest::mouseClick(window->dataButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_NE(window->viewer(), nullptr);
    QApplication::setActiveWindow(window->viewer());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->viewer()));
    // The file name is kept before the second click, because viewer() afterwards reports the newer
    // file.
    const QString first = window->viewer()->shownFile();
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_TRUE(window->viewer()->textBox()->toPlainText().contains(QStringLiteral("五月分")));
    QTest::mouseClick(window->dataButton(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_NE(window->viewer()->shownFile(), first);
    // Out must be raised once by the closing, and not earlier by the viewers.
    window->終了();
    EXPECT_EQ(outs, 1);
}

}  // namespace
