#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "PdfWords.h"
#include "client/context/M関数_会社.h"
#include "runtime/ado/Constants.h"
#include "runtime/report/Report.h"
#include "tests/support/MemoryRecordset.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/TestApp.h"

// Lines of a payment: 順番, コード, 取引先名, 印刷取引先名, 支払金額, 手数料, 差引金額, 備考.
inline std::shared_ptr<ado::Recordset> paymentLines(const std::vector<std::vector<vb::Variant>>& rows) {
    return memoryRecordset({{QStringLiteral("順番"), ado::adInteger},
                            {QStringLiteral("コード"), ado::adInteger},
                            {QStringLiteral("取引先名"), ado::adVarWChar},
                            {QStringLiteral("印刷取引先名"), ado::adVarWChar},
                            {QStringLiteral("支払金額"), ado::adCurrency},
                            {QStringLiteral("手数料"), ado::adCurrency},
                            {QStringLiteral("差引金額"), ado::adCurrency},
                            {QStringLiteral("備考"), ado::adVarWChar}},
                           rows);
}

// The printed forms of a payment over lines built in memory, for a company whose record the test
// sets: written to PDF in a temporary folder, their first page rendered to PNG beside the test
// program (screenshots/) to be looked at.
class PayablesForms : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        saved = g会社;
        savedDollar = gドル表示;
        g会社.会社名 = QStringLiteral("株式会社ゴールド");
        g会社.郵便番号 = QStringLiteral("1234567");
        g会社.都道府県 = QStringLiteral("東京都");
        g会社.市区町村 = QStringLiteral("千代田区");
        g会社.住所1 = QStringLiteral("丸の内1-1");
        g会社.住所2 = QStringLiteral("金ビル3F");
        g会社.電話番号 = QStringLiteral("03-1234-5678");
        g会社.FAX番号 = QStringLiteral("03-1234-5679");
        gドル表示 = false;
    }
    void TearDown() override {
        g会社 = saved;
        gドル表示 = savedDollar;
    }

    // Lays the report out over the rows with margins of 720 twips and writes it; the words read back.
    std::vector<PdfWord> print(report::Report& report, ado::Recordset& rows, const QString& name) {
        report.topMargin = report.leftMargin = report.bottomMargin = report.rightMargin = kMargin;
        report.setDataSource(rows);
        report.refresh();
        pdf = screenshot::folder() + u'/' + name + QStringLiteral(".pdf");
        report.exportPdf(pdf);
        render(name, 1);
        return pdfWords(pdf);
    }
    // Page `page` of the last PDF as a PNG under screenshots/ at 100 dpi; the picture.
    QImage render(const QString& name, int page) {
        const QString base = screenshot::folder() + u'/' + name;
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                           QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                           QString::number(page), QStringLiteral("-singlefile"), pdf, base});
        return QImage(base + QStringLiteral(".png"));
    }
    static PointsRect rect(int sectionTop, int left, int top, int width, int height) {
        return PointsRect::of(kMargin, kMargin + sectionTop, left, top, width, height);
    }

    static constexpr int kMargin = 720;
    QTemporaryDir dir;
    QString pdf;
    会社DataType saved;
    bool savedDollar = false;
};
