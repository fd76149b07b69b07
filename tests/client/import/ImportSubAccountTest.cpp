/*
 * Tests the import of sub-accounts from a CP932 text file into a company file: first the check,
 * then the import itself. A test writes a file, reads the existing accounts of the company into
 * lists and hands both to the check, whose result carries a stamp of the file. The import takes
 * that stamp and opens the company by its path, so a test can change the file or the company
 * between the two steps and see the import refuse. Questions raised on the way are collected in
 * the fixture and answered with yes.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "client/import/M副科目読込.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Cp932.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/Goldco.h"

namespace {

// A company without slips whose main accounts are 5 (ID 51) and 6 (ID 61, sub-accounts 3 and 1).
class ImportSubAccount : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* table : {"T_主科目", "T_副科目", "T_仕訳伝票", "T_仕訳伝票明細"})
            company.execute(QStringLiteral("DELETE FROM ") + QString::fromUtf8(table));
        // The values 7 and 3 are there to be found again on an imported sub-account, and 副科目設定
        // starts at 2 so that its change to 1 by the import can be seen.
        company.execute(
            QStringLiteral("INSERT INTO T_主科目 (主科目ID, 主科目の順番, 主科目名, 借方税区分, 端数計算, "
                           "副科目設定) VALUES (51, 5, '普通預金', 7, 3, 2)"));
        company.execute(
            QStringLiteral("INSERT INTO T_主科目 (主科目ID, 主科目の順番, 主科目名, 副科目設定) VALUES (61, "
                           "6, '売掛金', 1)"));
        // Code 3 stands at 順番 1 and code 1 at 順番 2, against the order of the codes, so a
        // renumbering by code becomes visible.
        company.execute(
            QStringLiteral("INSERT INTO T_副科目 (副科目ID, 順番, コード, 主科目ID, 副科目名) VALUES "
                           "(1, 1, 3, 61, '丙')"));
        company.execute(
            QStringLiteral("INSERT INTO T_副科目 (副科目ID, 順番, コード, 主科目ID, 副科目名) VALUES "
                           "(2, 2, 1, 61, '甲')"));
        // Answering true makes the check carry on after a bad line, so one pass collects the
        // questions for the whole file instead of ending at the first.
        env.ask = [this](const QString& question) {
            questions << question;
            return true;
        };
    }

    // The path is the same on every call and the old content is truncated, so a second call
    // replaces the file that an earlier check has stamped.
    QString write(const QStringList& lines) {
        const QString path = company.folder() + QStringLiteral("/sub.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& line : lines) file.write(vb::encodeCp932(line).bytes + "\r\n");
        return path;
    }

    // The lists are read from the company anew on each call, so rows changed since an earlier
    // check are seen. An empty string from the list builder means success.
    副科目検証結果 check(CompanyFile& file, const QString& path) {
        副科目読込リスト lists;
        EXPECT_EQ(sf副科目リスト作成(file.path(), QString(), lists), QString());
        return sf副科目データ検証(path, lists, env);
    }

    QString column(const QString& sql) { return vb::CStr(company.scalar(sql)); }

    CompanyFile company;
    副科目読込環境 env;
    QStringList questions;
};

const QString kGoOn = QStringLiteral(" 先を続けますか");

TEST_F(ImportSubAccount, CheckNamesEveryBadLine) {
    const auto result = check(company, write({
                                           QStringLiteral("5,9998,東京支店,0"),
                                           QStringLiteral("5,1, 大阪 ,0"),
                                           QStringLiteral("5,9999,名古屋,0"),
                                           QStringLiteral("5,0,名古屋,0"),
                                           QStringLiteral("5,20,東京 支店,0"),
                                           QStringLiteral("5,21,東京，支店,0"),
                                           QStringLiteral("5,12,京都,0"),
                                           QStringLiteral("5,012,奈良,0"),
                                           QStringLiteral("6,3,丁,0"),
                                           QStringLiteral("6,2,乙,0"),
                                           QStringLiteral("7,1,戊,0"),
                                           QStringLiteral("5,13,名前"),
                                       }));
    EXPECT_EQ(questions, QStringList({
                             QStringLiteral("3行目の副科目が不正です。") + kGoOn,
                             QStringLiteral("4行目の副科目が不正です。") + kGoOn,
                             QStringLiteral("5行目の副科目が不正です。") + kGoOn,
                             QStringLiteral("6行目の副科目が不正です。") + kGoOn,
                             QStringLiteral("8行目の主科目、副科目が重複しています。") + kGoOn,
                             QStringLiteral("9行目の副科目が不正です。") + kGoOn,
                             QStringLiteral("11行目の主科目が不正です。") + kGoOn,
                             QStringLiteral("12行目のカンマ数が不正です。") + kGoOn,
                         }));
    // Going on past a bad line does not make the result clean, although each question was answered
    // with yes.
    EXPECT_FALSE(result.clean());
}

TEST_F(ImportSubAccount, ImportAddsRenumbersAndStoresTheBalanceWithoutDepartments) {
    // Code 12 comes before code 3 in the file, so the expected 順番 cannot come from the order of
    // the lines. Code 2 of account 6 has to slip in between the existing codes 1 and 3.
    const QString path = write(
        {QStringLiteral("5,12,東京支店,1500"), QStringLiteral("5,3,大阪支店,0"), QStringLiteral("6,2,乙,0")});
    const auto checked = check(company, path);
    ASSERT_TRUE(checked.clean()) << questions.join(u'\n').toStdString();
    const auto result = sf副科目データ読込(path, checked.stamp, env, company.path(), QString());
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.written, 3);
    // Main code 5 and sub code 12 are each padded to four digits: 0005 and 0012 give 00050012.
    EXPECT_EQ(column("SELECT 主副コード FROM T_副科目 WHERE 副科目名 = '東京支店'"),
              QStringLiteral("00050012"));
    EXPECT_EQ(column("SELECT 期首残高 FROM T_副科目 WHERE 副科目名 = '東京支店'"), QStringLiteral("1500"));
    // The file has no column for this value or the next; the expected 3 and 7 are those of main
    // account 51.
    EXPECT_EQ(column("SELECT 端数計算 FROM T_副科目 WHERE 副科目名 = '東京支店'"), QStringLiteral("3"));
    EXPECT_EQ(column("SELECT 借方税区分 FROM T_副科目 WHERE 副科目名 = '東京支店'"), QStringLiteral("7"));
    EXPECT_EQ(column("SELECT 副科目設定 FROM T_主科目 WHERE 主科目ID = 51"), QStringLiteral("1"));
    // 順番 by code in every main account: 5 → 3, 12; 6 → 1, 2, 3.
    EXPECT_EQ(column("SELECT 順番 FROM T_副科目 WHERE 副科目名 = '大阪支店'"), QStringLiteral("1"));
    EXPECT_EQ(column("SELECT 順番 FROM T_副科目 WHERE 副科目名 = '東京支店'"), QStringLiteral("2"));
    EXPECT_EQ(column("SELECT 順番 FROM T_副科目 WHERE 副科目名 = '甲'"), QStringLiteral("1"));
    EXPECT_EQ(column("SELECT 順番 FROM T_副科目 WHERE 副科目名 = '乙'"), QStringLiteral("2"));
    EXPECT_EQ(column("SELECT 順番 FROM T_副科目 WHERE 副科目名 = '丙'"), QStringLiteral("3"));
}

TEST_F(ImportSubAccount, ARefusedLineOrAChangedFileWritesNothing) {
    const QString path = write({QStringLiteral("5,12,東京支店,0"), QStringLiteral("5,13,大阪支店,0")});
    const auto checked = check(company, path);
    ASSERT_TRUE(checked.clean());
    // Another operator adds code 13 before the import: the import re-checks inside its transaction.
    company.execute(QStringLiteral(
        "INSERT INTO T_副科目 (副科目ID, 順番, コード, 主科目ID, 副科目名) VALUES (9, 1, 13, 51, 'x')"));
    // The file is untouched, so its stamp still matches and the refusal comes from the code 13 now
    // in the company.
    auto result = sf副科目データ読込(path, checked.stamp, env, company.path(), QString());
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("2行目の副科目が不正です。")))
        << result.message.toStdString();
    EXPECT_EQ(vb::CLng(company.scalar(QStringLiteral("SELECT Count(*) FROM T_副科目"))), 3);
    // Code 14 is free and the line is well formed, so the refusal that follows rests on the stamp
    // of the earlier content.
    write({QStringLiteral("5,14,東京支店,0")});
    result = sf副科目データ読込(path, checked.stamp, env, company.path(), QString());
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("ファイルが検証の後に変更されています。")));
    EXPECT_EQ(vb::CLng(company.scalar(QStringLiteral("SELECT Count(*) FROM T_副科目"))), 3);
}

TEST_F(ImportSubAccount, DepartmentModeAndSlips) {
    Goldco goldco;
    const QString path = goldco.folder() + QStringLiteral("/sub.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(vb::encodeCp932(QStringLiteral("131,3,丙商会,5000\r\n")).bytes);
    }
    副科目読込リスト lists;
    ASSERT_EQ(sf副科目リスト作成(goldco.path(), QString(), lists), QString());
    // Slips in the company make the check fail as a whole, through the failure text and not
    // through a question about a line.
    EXPECT_EQ(sf副科目データ検証(path, lists, env).failure,
              QStringLiteral("仕訳が入力されていると副科目のデータ取得は出来ません"));
    goldco.execute(QStringLiteral("DELETE FROM T_仕訳伝票明細"));
    goldco.execute(QStringLiteral("DELETE FROM T_仕訳伝票"));
    env.部門設定 = 1;
    const auto checked = check(goldco, path);
    ASSERT_TRUE(checked.clean()) << questions.join(u'\n').toStdString();
    const auto result = sf副科目データ読込(path, checked.stamp, env, goldco.path(), QString());
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    const vb::Variant id =
        goldco.scalar(QStringLiteral("SELECT 副科目ID FROM T_副科目 WHERE 副科目名 = '丙商会'"));
    // The file gives 5000, yet the balance on the sub-account itself stays 0 once 部門設定 is 1.
    EXPECT_EQ(
        vb::CDbl(goldco.scalar(QStringLiteral("SELECT 期首残高 FROM T_副科目 WHERE 副科目名 = '丙商会'"))),
        0.0)
        << "no opening balance in department mode";
    EXPECT_EQ(vb::CLng(goldco.scalar(QStringLiteral("SELECT Count(*) FROM T_副科目残高 WHERE 副科目ID = ") +
                                     vb::CStr(id))),
              3)
        << "one balance row per department";
}

TEST_F(ImportSubAccount, EmptyPath) {
    副科目読込リスト lists;
    // An empty path is not an error: the check is clean and the import returns no message to show.
    EXPECT_TRUE(sf副科目データ検証(QString(), lists, env).clean());
    EXPECT_TRUE(sf副科目データ読込(QString(), {}, env, company.path(), QString()).message.isEmpty());
}

}  // namespace
