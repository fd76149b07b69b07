/*
 * Gives the account list tests a known company and a known printer to work on. SetUp swaps the
 * printer catalog for one with a single printer, then replaces the accounts in the company
 * database with a small fixed set; TearDown puts the former catalog back. Tests choose the
 * department setting, store printer settings for a document and read exported reports back as
 * text.
 */
#pragma once

#include <QTemporaryDir>

#include "client/context/M関数_会社.h"
#include "client/context/ui/Mプリンタ.h"
#include "client/context/ui/PrinterCatalog.h"
#include "tests/client/departments/ScreenFixture.h"
#include "tests/runtime/report/PdfText.h"

// One printer the system offers.
class OnePrinter : public PrinterCatalog {
public:
    // The name must stay equal to the one storePrinter writes, and so must the paper value 9 and
    // the bin value 7 offered below.
    QStringList printerNames() const override { return {QStringLiteral("Kaimo's Printer")}; }
    QList<PrinterChoice> papers(const QString&) const override { return {{QStringLiteral("A4"), 9}}; }
    QList<PrinterChoice> bins(const QString&) const override { return {{QStringLiteral("自動選択"), 7}}; }
};

// A company "テスト商事" with main accounts 3 現金 (balance 1,234,567, no sub-accounts), 5 普通預金
// (sub-accounts 三菱 code 10 and 三井 code 20, numbered 1 and 2), 9 売掛金 (sub-accounts allowed,
// none registered) and 12 買掛金; the printer settings of `document` name that one printer.
class AccountListFixture : public DepartmentScreenFixture {
protected:
    void SetUp() override {
        DepartmentScreenFixture::SetUp();
        previousCatalog_ = setPrinterCatalog(std::make_shared<OnePrinter>());
        company.execute(QStringLiteral("DELETE FROM T_主科目"));
        company.execute(QStringLiteral("DELETE FROM T_副科目"));
        mainAccount(1, 3, QStringLiteral("現金"), 0, 1234567);
        mainAccount(2, 5, QStringLiteral("普通預金"), 1, 500000);
        mainAccount(3, 9, QStringLiteral("売掛金"), 1, 0);
        mainAccount(4, 12, QStringLiteral("買掛金"), 0, 0, QStringLiteral("貸+"));
        // 三井 is stored before 三菱 although its number and its code are the higher ones, so a test
        // can tell the stored order from a sorted one.
        subAccount(11, 2, 2, 20, QStringLiteral("三井"), 300000);
        subAccount(12, 2, 1, 10, QStringLiteral("三菱"), 200000);
        company.execute(QStringLiteral("UPDATE T_会社情報 SET 会社名 = 'テスト商事'"));
    }
    void TearDown() override { setPrinterCatalog(previousCatalog_); }

    // A failed ASSERT in a void helper like this one ends the helper alone; the calling test is
    // marked failed but runs on.
    void settings(int 部門設定) {
        company.execute(QStringLiteral("UPDATE T_会社情報 SET 部門設定 = %1").arg(部門設定));
        ASSERT_EQ(sfSetUDT(), QString());
    }
    void mainAccount(int id, int number, const QString& name, int subs, qint64 balance,
                     const QString& side = QStringLiteral("借+")) {
        company.execute(
            QStringLiteral("INSERT INTO T_主科目 (主科目ID, 主科目の順番, 主科目名, 小科目分類, 貸借区分, "
                           "副科目設定, 期首残高, Enabled) VALUES (%1, %2, '%3', 1, '%4', %5, %6, 1)")
                .arg(id)
                .arg(number)
                .arg(name, side)
                .arg(subs)
                .arg(balance));
    }
    void subAccount(int id, int main, int number, int code, const QString& name, qint64 balance) {
        company.execute(
            QStringLiteral("INSERT INTO T_副科目 (副科目ID, 主科目ID, 順番, コード, 副科目名, 期首残高, "
                           "Enabled) VALUES (%1, %2, %3, %4, '%5', %6, 1)")
                .arg(id)
                .arg(main)
                .arg(number)
                .arg(code)
                .arg(name)
                .arg(balance));
    }
    static void storePrinter(const QString& document) {
        プリンタ設定DataType stored;
        stored.プリンタ名 = QStringLiteral("Kaimo's Printer");
        stored.サイズ = 9;
        stored.印刷の向き = 1;
        stored.給紙方法 = 7;
        stored.Topマージン = 720;
        stored.Leftマージン = 720;
        ASSERT_EQ(sfSetFrontEndプリンタ設定(document, stored), QString());
    }
    // The report's pages as PDF, read back without blanks.
    PdfText pdfOf(report::Report& report, const QString& name) {
        // The directory is deleted together with the fixture, and each test has its own fixture,
        // so exports of different tests never meet.
        const QString path = pdfDir_.filePath(name + QStringLiteral(".pdf"));
        report.exportPdf(path);
        return PdfText::read(path);
    }

private:
    // What setPrinterCatalog returned in SetUp, kept so that TearDown can install it again.
    std::shared_ptr<PrinterCatalog> previousCatalog_;
    QTemporaryDir pdfDir_;
};
