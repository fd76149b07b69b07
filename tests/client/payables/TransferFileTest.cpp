/*
 * Runs sf振込データ作成 on a small payables file and checks its effects together: the transfer file, the
 * payment's lock and what the user was asked or told. The dialogue goes through Answers, which
 * records each text and gives the reply set by the test. The return value is empty for success,
 * for a cancel and for a refusal told as a notice; faulty payment lines come back as text. The
 * function finds its database and target folder through globals, which the fixture sets last.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "client/context/M関数_会社.h"
#include "client/payables/M振込データ作成.h"
#include "client/payables/data/ZenginFile.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"
#include "tests/support/CompanyFile.h"

namespace {

// Both kinds of question go into one list, so a test can check their order across confirm() and
// yesNo(). The replies stay the same until a test changes them; they start as OK to a confirmation
// and No to a yes or no question.
class Answers : public I振込データ確認 {
public:
    void notice(const QString& text) override { notices << text; }
    bool confirm(const QString& text) override {
        questions << text;
        return ok;
    }
    bool yesNo(const QString& question) override {
        questions << question;
        return yes;
    }
    QStringList notices, questions;
    bool ok = true;
    bool yes = false;
};

// A payables file with a 総合振込 method and payment 1 of two lines to suppliers 12 and 15, and a
// transfer folder beside it.
class TransferFile : public ::testing::Test {
protected:
    void SetUp() override {
        path = QDir(company.folder()).filePath(QStringLiteral("payables.mdb"));
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Payables, path);
        db = jet::Database::open(path);
        // Clears any methods the new file starts with, so method 3 is the only one and a later
        // UPDATE without WHERE reaches just that row.
        db.execute(QStringLiteral("DELETE FROM T_支払方法"));
        db.execute(
            QStringLiteral("INSERT INTO T_支払方法 (ID, 順番, 名称, 銀行コード, 銀行名カナ, 支店コード, "
                           "支店名カナ, 預金区分, 口座番号, "
                           "口座名義, 振込TYPE, 銀行採番コード) VALUES (3, 1, '振込', '0005', "
                           "'ﾐﾂﾋﾞｼﾕ-ｴﾌｼﾞｴｲ', '193', 'ｺﾏｻﾞﾜ', 1, "
                           "'1234567', 'ｵﾙﾊﾞﾝﾀ', 2, '123')"));
        supplier(12, QStringLiteral("ｱｲｳ"), QStringLiteral("0009"));
        supplier(15, QStringLiteral("ｶｷｸ"), QStringLiteral("0010"));
        // The payment uses method 3 and starts unlocked: 変更ロック is 2 for open and 1 for locked.
        db.execute(QStringLiteral(
            "INSERT INTO T_支払 (支払ID, 順番, 支払方法ID, 変更ロック, 編集中) VALUES (1, 1, 3, 2, 2)"));
        line(1, 12, 1000);
        line(2, 15, 2500);
        g取引先MDBPath = path;
        g全銀データPath = company.folder();
    }
    // The folder is a global and would otherwise still be set for tests that run later.
    void TearDown() override { g全銀データPath.clear(); }

    // The id doubles as the 順番 and as part of the name. It fills each %1 first; kana and bank then
    // go in together, so a percent sign in one of them would not be taken for a placeholder.
    void supplier(int id, const QString& kana, const QString& bank) {
        db.execute(QStringLiteral(
                       "INSERT INTO T_名簿 (取引先ID, 順番, 取引先名, 取引先名ｶﾅ, 銀行NO, 支店NO, 預金区分, "
                       "口座番号) VALUES (%1, %1, '取引先%1', '%2', '%3', '001', 1, '1111111')")
                       .arg(id)
                       .arg(kana, bank));
    }
    // The fee is 0, so gross and net are the same figure and the two lines total 1000 + 2500 =
    // 3500.
    void line(int order, int supplierId, int net) {
        db.execute(
            QStringLiteral(
                "INSERT INTO T_支払明細 (支払ID, 順番, 取引先ID, 取引先名, 支払金額, 手数料, 差引金額) "
                "VALUES (1, %1, %2, '取引先%2', %3, 0, %3)")
                .arg(order)
                .arg(supplierId)
                .arg(net));
    }
    QString target() const { return QDir(company.folder()).filePath(zengin::transferFileName()); }
    int lock() {
        jet::Query q = db.query(QStringLiteral("SELECT 変更ロック FROM T_支払 WHERE 支払ID = 1"));
        return q.next() ? vb::CLng(q.value(0)) : -1;
    }

    CompanyFile company;
    QString path;
    jet::Database db;
    Answers ask;
};

TEST_F(TransferFile, WritesTheFileAndLocksThePayment) {
    ASSERT_EQ(payables_transfer::sf振込データ作成(1, QStringLiteral("2024/03/03"), ask), QString());
    EXPECT_EQ(ask.questions, QStringList{QStringLiteral("2024/03/03で処理します")});
    QFile f(target());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const zengin::ReadBack read = zengin::readTransferFile(f.readAll());
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    // Five records: a header, one per payee, a trailer and an end record. Index 1 is therefore the
    // first payee and index 3 the trailer.
    ASSERT_EQ(read.records.size(), 5);
    EXPECT_EQ(zengin::fieldAt(read.records[1], 2, 4), QStringLiteral("0009"));
    // The trailer holds a count of six digits and then an amount of twelve: 000002 and
    // 000000003500, for 2 transfers and 3500 yen.
    EXPECT_EQ(zengin::fieldAt(read.records[3], 2, 18), QStringLiteral("000002000000003500"));
    EXPECT_EQ(lock(), 1);
    EXPECT_EQ(
        ask.notices,
        QStringList{QStringLiteral("振込データを作成しました(2件 3,500円)。この支払は変更ロックしました")});
}

TEST_F(TransferFile, ALockedPaymentIsWrittenAgainOnlyOnYes) {
    db.execute(QStringLiteral("UPDATE T_支払 SET 変更ロック = 1 WHERE 支払ID = 1"));
    const QString again = QStringLiteral("この支払は振込データを作成済みです。もう一度作成しますか");
    EXPECT_EQ(payables_transfer::sf振込データ作成(1, QStringLiteral("2024/03/03"), ask), QString());
    EXPECT_EQ(ask.questions, QStringList{again}) << "No: not even the date is asked";
    EXPECT_FALSE(QFile::exists(target()));
    // Emptied so that the second run's questions are compared alone. They show the order: first
    // whether to write again, then the date.
    ask.questions.clear();
    ask.yes = true;
    EXPECT_EQ(payables_transfer::sf振込データ作成(1, QStringLiteral("2024/03/03"), ask), QString());
    EXPECT_EQ(ask.questions, (QStringList{again, QStringLiteral("2024/03/03で処理します")}));
    EXPECT_TRUE(QFile::exists(target()));
    EXPECT_EQ(lock(), 1);
}

TEST_F(TransferFile, BadLinesAreAllListedAndNothingIsWrittenOrLocked) {
    // One fault for each line: a bank number that is not numeric, and a payee missing from 名簿.
    // Both have to appear in the one result, so checking goes on after the first bad line, and a
    // single bad line is enough to stop the file and the lock.
    db.execute(QStringLiteral("UPDATE T_名簿 SET 銀行NO = 'ab' WHERE 取引先ID = 12"));
    db.execute(QStringLiteral("DELETE FROM T_名簿 WHERE 取引先ID = 15"));
    const QString result = payables_transfer::sf振込データ作成(1, QStringLiteral("2024/03/03"), ask);
    EXPECT_TRUE(result.contains(QStringLiteral("1行目 取引先12: 銀行NO"))) << result.toStdString();
    EXPECT_TRUE(result.contains(QStringLiteral("2行目 取引先15: 取引先が名簿にありません")))
        << result.toStdString();
    EXPECT_FALSE(QFile::exists(target()));
    EXPECT_EQ(lock(), 2);
}

TEST_F(TransferFile, CancelNoFolderAndAnotherTransferTypeWriteNothing) {
    // Three runs share one notice list, which ends up with two entries, as cancelling the date
    // adds none.
    ask.ok = false;
    EXPECT_EQ(payables_transfer::sf振込データ作成(1, QStringLiteral("2024/03/03"), ask), QString());
    ask.ok = true;
    db.execute(QStringLiteral("UPDATE T_支払方法 SET 振込TYPE = 1"));
    EXPECT_EQ(payables_transfer::sf振込データ作成(1, QStringLiteral("2024/03/03"), ask), QString());
    // The transfer type is still wrong at this point, yet the notice is about the folder, so the
    // folder is checked before the type.
    g全銀データPath.clear();
    EXPECT_EQ(payables_transfer::sf振込データ作成(1, QStringLiteral("2024/03/03"), ask), QString());
    EXPECT_EQ(ask.notices, (QStringList{QStringLiteral("振込TYPEが違います"),
                                        QStringLiteral("ファイルを保存するフォルダーが登録されていません")}));
    // target() is built from the company folder and not from the global just cleared, so it still
    // looks in the right place.
    EXPECT_FALSE(QFile::exists(target()));
    EXPECT_EQ(lock(), 2);
}

}  // namespace
