#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/LocalDatabase.h"
#include "client/context/ui/PrinterCatalog.h"
#include "common/M安全なプロシージャ_Schema.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Array.h"
#include "support/widgets/ScriptedServices.h"
#include "support/widgets/TestApp.h"

// The period labels of a run: 12 months, 14 periods (期首, twelve 期中 months, 決算) or 15 (with
// 中間 after the sixth month), for a year starting in April 2023.
inline QStringList periodLabels(int count) {
    QStringList months;
    for (int i = 0; i < 12; ++i) {
        const int month = (3 + i) % 12 + 1;
        months << QStringLiteral("%1年%2月").arg(i < 9 ? 2023 : 2024).arg(month, 2, 10, QLatin1Char('0'));
    }
    if (count == 12) return months;
    QStringList labels{months[0] + QStringLiteral("期首")};
    for (int i = 0; i < 12; ++i) {
        labels << months[i] + QStringLiteral("期中");
        if (count == 15 && i == 5) labels << months[i] + QStringLiteral("中間");
    }
    labels << months[11] + QStringLiteral("決算");
    return labels;
}

// The period table as the inquiry hands it over: 15 × 2, Empty after the last label.
inline vb::Variant periodTable(const QStringList& labels) {
    vb::Array table({{0, 14}, {0, 1}});
    for (int i = 0; i < labels.size(); ++i) table(i, 0) = labels[i];
    return vb::Variant(table);
}

// The local database of the program with the transition screen's work tables, as the transition
// runs leave them.
class TransitionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        qputenv("ORVANTA_HOME", home.path().toUtf8());
        g会社.中間決算 = 0;
        gドル表示 = false;
        setPrinter(QStringLiteral("推移表印刷"), QStringLiteral("テストプリンタ"));
        setPrinter(QStringLiteral("推移表貸借印刷"), QStringLiteral("テストプリンタ"));
        previousCatalog = setPrinterCatalog(std::make_shared<OnePrinter>());
    }
    void TearDown() override {
        setPrinterCatalog(previousCatalog);
        QApplication::processEvents();
        jet::closeUnusedFiles();
    }
    void execute(const QString& sql) { gLocalConnection->execute(sql); }
    void setPrinter(const QString& document, const QString& printer) {
        execute(QStringLiteral("UPDATE T_印刷の設定 SET プリンタ名 = '%1' WHERE 文書名 = '%2';")
                    .arg(printer, document));
    }

    void dropTransitionTable() {
        if (dfIsTable(gLocalConnection, QStringLiteral("T_推移表")))
            execute(QStringLiteral("DROP TABLE T_推移表;"));
    }
    // T_推移表 with one amount column per label.
    void createTransitionTable(const QStringList& labels) {
        dropTransitionTable();
        QString sql = QStringLiteral(
            "CREATE TABLE T_推移表 (コード LONG, 摘要 TEXT(255), Type LONG, 合計金額 CURRENCY");
        for (const QString& label : labels) sql += QStringLiteral(", [%1] CURRENCY").arg(label);
        execute(sql + QStringLiteral(");"));
        labels_ = labels;
    }
    // A row of T_推移表; amounts as SQL texts ("Null" allowed), missing ones 0.
    void transitionRow(int code, const QString& name, int type, const QString& total,
                       const QStringList& amounts) {
        QString columns = QStringLiteral("コード, 摘要, Type, 合計金額");
        QString values = QStringLiteral("%1, '%2', %3, %4").arg(code).arg(name).arg(type).arg(total);
        for (int i = 0; i < labels_.size(); ++i) {
            columns += QStringLiteral(", [%1]").arg(labels_[i]);
            values += QStringLiteral(", ") + (i < amounts.size() ? amounts[i] : QStringLiteral("0"));
        }
        execute(QStringLiteral("INSERT INTO T_推移表 (%1) VALUES (%2);").arg(columns, values));
    }
    // 100 現金 and 500 売上高 with their totals, over the labels of the table: 現金 has a negative
    // third period and no value (Null) in the fourth.
    void fillTransitionTable(const QStringList& labels) {
        createTransitionTable(labels);
        const auto amounts = [](std::initializer_list<const char*> texts) {
            QStringList list;
            for (const char* text : texts) list << QString::fromLatin1(text);
            return list;
        };
        transitionRow(100, QStringLiteral("現金"), 1, QStringLiteral("450000"),
                      amounts({"400000", "0", "-250000", "Null", "300000"}));
        transitionRow(100, QStringLiteral("現金"), 2, QStringLiteral("950000"),
                      amounts({"900000", "900000", "650000", "Null", "950000", "950000", "950000", "950000",
                               "950000", "950000", "950000", "950000", "950000", "950000", "950000"}));
        transitionRow(500, QStringLiteral("売上高"), 1, QStringLiteral("1234567"), amounts({"1234567"}));
        QStringList sales;
        for (int i = 0; i < labels.size(); ++i) sales << QStringLiteral("1234567");
        transitionRow(500, QStringLiteral("売上高"), 2, QStringLiteral("1234567"), sales);
        transitionRow(10000, QStringLiteral("合計"), 1, QStringLiteral("1684567"),
                      amounts({"1634567", "0", "-250000", "0", "300000"}));
        transitionRow(
            10000, QStringLiteral("合計"), 2, QStringLiteral("2184567"),
            amounts({"2134567", "2134567", "1884567", "1234567", "2184567", "2184567", "2184567", "2184567",
                     "2184567", "2184567", "2184567", "2184567", "2184567", "2184567", "2184567"}));
    }

    // T_推移表貸借 as a debit and credit run leaves it: 100 現金 (借+) and 500 売上高 (貸+), one row per
    // period, NO not yet written, the rows inserted out of display order.
    void fillDebitCreditTable(const QStringList& labels) {
        for (int account : {500, 100}) {
            for (int i = labels.size() - 1; i >= 0; --i) {
                const int debit = account == 100 && i == 0 ? 1000 : 0;
                const int credit = account == 100 && i == 1 ? 8000 : (account == 500 && i == 0 ? 300 : 0);
                execute(QStringLiteral(
                            "INSERT INTO T_推移表貸借 (年月, 主科目の順番, 主科目名, 副科目のコード, "
                            "副科目名, 貸借, 借方金額, 貸方金額, 前月残高, 当月残高) VALUES ('%1', %2, "
                            "'%3', 0, '', '%4', %5, %6, %7, %8);")
                            .arg(labels[i])
                            .arg(account)
                            .arg(account == 100 ? QStringLiteral("現金") : QStringLiteral("売上高"),
                                 account == 100 ? QStringLiteral("借+") : QStringLiteral("貸+"))
                            .arg(debit)
                            .arg(credit)
                            .arg(openingOf(account, i))
                            .arg(closingOf(account, i)));
            }
        }
    }
    // The balances of the debit and credit fixture: 現金 5000 → 6000 → -2000, 売上高 0 → 300.
    static int openingOf(int account, int period) {
        if (account == 500) return period == 0 ? 0 : 300;
        return period == 0 ? 5000 : (period == 1 ? 6000 : -2000);
    }
    static int closingOf(int account, int period) {
        if (account == 500) return 300;
        return period == 0 ? 6000 : -2000;
    }

    // The machine's printers as the settings dialog lists them.
    class OnePrinter : public PrinterCatalog {
    public:
        QStringList printerNames() const override { return {QStringLiteral("テストプリンタ")}; }
        QList<PrinterChoice> papers(const QString&) const override {
            return {{QStringLiteral("A3"), 8}, {QStringLiteral("A4"), 9}};
        }
        QList<PrinterChoice> bins(const QString&) const override { return {{QStringLiteral("自動選択"), 7}}; }
    };
    std::shared_ptr<PrinterCatalog> previousCatalog;
    QTemporaryDir home;
    LocalDatabase local;
    forms::ScriptedServices services;
    QStringList labels_;
};
