#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include "ImportFixture.h"
#include "client/import/M仕訳データ検証.h"
#include "client/import/M仕訳データ読込.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Cp932.h"
#include "tests/support/CompanyFile.h"

namespace {

// A company file with the fixture's masters in place of the template's.
class ImportPost : public ::testing::Test {
protected:
    void SetUp() override {
        setImportCompany();
        putImportMasters(company);
        ASSERT_EQ(sf読込リスト作成(company.path(), QString(), false, lists), QString());
        env.ask = [](const QString&) { return true; };
    }

    QString write(const QStringList& lines) {
        const QString path = company.folder() + QStringLiteral("/journal.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& line : lines) file.write(vb::encodeCp932(line).bytes + "\r\n");
        return path;
    }

    仕訳読込結果 import(const QString& path) {
        const 仕訳検証結果 checked = sf仕訳データ検証(path, lists, env);
        return sf仕訳データ読込(path, checked.stamp, lists, env, company.path(), QString(), 7);
    }

    int64_t count(const char* table) {
        return vb::CLng(company.scalar(QStringLiteral("SELECT Count(*) FROM ") + QString::fromUtf8(table)));
    }

    CompanyFile company;
    C読込リスト lists;
    仕訳読込環境 env;
};

TEST_F(ImportPost, WritesSlipsWithTheFirstLinesDate) {
    QStringList periodic(22);
    const QString first = journalLine({{f1::借方入力金額, "1080"},
                                       {f1::借方税処理, "3"},
                                       {f1::借方税区分, "10"},
                                       {f1::借方事業区分, "4"},
                                       {f1::貸方入力金額, "1080"},
                                       {f1::摘要, "売上～①"}},
                                      22)
                              .section(u',', 0, 19) +
                          QStringLiteral(",12,4");
    const auto result = import(write({first,
                                      journalLine({{f1::区切り, ""},
                                                   {f1::日付, "2024/07/01"},
                                                   {f1::仕訳タイプ, "3"},
                                                   {f1::借方主科目, "400"},
                                                   {f1::借方副科目, "1"},
                                                   {f1::借方入力金額, "5"},
                                                   {f1::貸方入力金額, "5"}}),
                                      journalLine({{f1::日付, "2024/12/01"}})}));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.message, QStringLiteral("2枚の伝票を読込ました"));
    EXPECT_EQ(count("T_仕訳伝票"), 2);
    EXPECT_EQ(count("T_仕訳伝票明細"), 3);
    EXPECT_EQ(vb::CStr(company.scalar(
                  QStringLiteral("SELECT 定時仕訳IDTuki FROM T_仕訳伝票 WHERE 仕訳タイプ = 2"))),
              QStringLiteral("12-4"));
    EXPECT_EQ(
        vb::CLng(company.scalar(QStringLiteral("SELECT 入力者ID FROM T_仕訳伝票 WHERE 仕訳タイプ = 2"))), 7);
    const auto line = [&](const QString& column, int order) {
        return company.scalar(
            QStringLiteral("SELECT ") + column +
            QStringLiteral(" FROM T_仕訳伝票明細 INNER JOIN T_仕訳伝票 ON T_仕訳伝票明細.ID = "
                           "T_仕訳伝票.ID WHERE T_仕訳伝票.仕訳タイプ = 2 AND T_仕訳伝票明細.順番 = ") +
            QString::number(order));
    };
    EXPECT_EQ(vb::CLng(line(QStringLiteral("T_仕訳伝票明細.月度"), 2)), 202405)
        << "the slip's month on every line";
    EXPECT_EQ(vb::CLng(line(QStringLiteral("T_仕訳伝票明細.仕訳タイプ"), 2)), 3);
    EXPECT_EQ(vb::CDbl(line(QStringLiteral("借方税率"), 1)), 8.0);
    EXPECT_EQ(vb::CDbl(line(QStringLiteral("借方税金額"), 1)), 80.0);
    EXPECT_EQ(vb::CDbl(line(QStringLiteral("借方税抜金額"), 1)), 1000.0);
    EXPECT_EQ(vb::CLng(line(QStringLiteral("借方事業区分"), 1)), 5);
    EXPECT_EQ(vb::CLng(line(QStringLiteral("借方主科目ID"), 1)), 11);
    EXPECT_EQ(vb::CLng(line(QStringLiteral("借方副科目ID"), 2)), 41);
    EXPECT_EQ(vb::CStr(line(QStringLiteral("摘要"), 1)), QStringLiteral("売上～①"));
    EXPECT_EQ(vb::CStr(line(QStringLiteral("関連取引データコード"), 1)), QStringLiteral("仕訳読込"));
    EXPECT_EQ(vb::CLng(line(QStringLiteral("仕訳区切"), 2)), 1);
}

TEST_F(ImportPost, HalfWidthKanaDescriptionsPassTheCheckAndAreStored) {
    const auto result = import(write({journalLine({{f1::摘要, "ﾅｶ ﾄｳ ﾆｼ ﾃｽﾄ"}})}));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(vb::CStr(company.scalar(QStringLiteral("SELECT 摘要 FROM T_仕訳伝票明細"))),
              QStringLiteral("ﾅｶ ﾄｳ ﾆｼ ﾃｽﾄ"));
}

TEST_F(ImportPost, AStopInSlipThreeWritesNothing) {
    const QString path = write({journalLine({}), journalLine({}), journalLine({}),
                                journalLine({{f1::区切り, ""}, {f1::借方主科目, "999"}})});
    const 仕訳検証結果 checked = sf仕訳データ検証(path, lists, env);
    const auto result = sf仕訳データ読込(path, checked.stamp, lists, env, company.path(), QString(), 7);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("借方 4行目の主科目データが不正です。")))
        << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("伝票は1枚も読込まれていません")))
        << result.message.toStdString();
    EXPECT_EQ(count("T_仕訳伝票"), 0);
    EXPECT_EQ(count("T_仕訳伝票明細"), 0);
}

TEST_F(ImportPost, AChangedFileOrAnUnbalancedSlipIsRefused) {
    const QString path = write({journalLine({})});
    const 仕訳検証結果 checked = sf仕訳データ検証(path, lists, env);
    ASSERT_TRUE(checked.clean());
    write({journalLine({}), journalLine({})});
    auto result = sf仕訳データ読込(path, checked.stamp, lists, env, company.path(), QString(), 7);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("ファイルが検証の後に変更されています。")));
    write({journalLine({{f1::貸方入力金額, "999"}})});
    result = sf仕訳データ読込(path, df読込ファイル印(path), lists, env, company.path(), QString(), 7);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("1番目の伝票の金額が不正です。")))
        << result.message.toStdString();
    EXPECT_EQ(count("T_仕訳伝票"), 0);
}

// The lines are read while the slips are written: a file changed after its check and while it is
// read is refused as a whole, nothing written.
TEST_F(ImportPost, AFileChangedWhileItIsReadIsRefused) {
    const QString path = write({journalLine({}), journalLine({})});
    const 仕訳検証結果 checked = sf仕訳データ検証(path, lists, env);
    ASSERT_TRUE(checked.clean());
    仕訳読込環境 changing = env;
    changing.progress = [&](int32_t lineNo, const QString&) {
        if (lineNo != 1) return;
        write({journalLine({}), journalLine({}), journalLine({})});
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    };
    const auto result = sf仕訳データ読込(path, checked.stamp, lists, changing, company.path(), QString(), 7);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("ファイルが検証の後に変更されています。")))
        << result.message.toStdString();
    EXPECT_EQ(count("T_仕訳伝票"), 0);
}

TEST_F(ImportPost, EmptyPathDoesNothing) {
    const auto result = sf仕訳データ読込(QString(), {}, lists, env, company.path(), QString(), 7);
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_EQ(count("T_仕訳伝票"), 0);
}

}  // namespace
