/*
 * Tests the lookups in the codes database and two queries on a company file. The suite builds the
 * database once in a temporary folder and opens it as gCodeConnection, the connection the lookups
 * use; its tests share both. The lookups answer through a string list they fill, and the returned
 * flag tells whether the search could run, not whether something was found.
 */
#include <gtest/gtest.h>

#include "ContextFixture.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_コード検索.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "runtime/ado/Connection.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"

namespace {

// The codes database built once from the public code lists that setup.sh fetches.
class CodeLookups : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto lists = orvanta::schema::CodesData::inFolder(orvanta::schema::CodesData::defaultFolder());
        // Leaves folder_ null, which SetUp takes as the sign to skip.
        if (!lists.present()) return;
        folder_ = new QTemporaryDir;
        const QString path = QDir(folder_->path()).filePath(orvanta::schema::kCodesFile);
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Codes, path, {{}, lists});
        ASSERT_EQ(sfGetConnect(gCodeConnection, path), QString());
    }
    static void TearDownTestSuite() {
        // Closed before the folder goes, since the database file lies in it. The connection is
        // null when the lists were not present.
        if (gCodeConnection) gCodeConnection->close();
        gCodeConnection.reset();
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        if (!folder_) GTEST_SKIP() << "code lists not fetched (setup.sh puts them into data/codes)";
    }
    static inline QTemporaryDir* folder_ = nullptr;
};

TEST_F(CodeLookups, PostalCodeInBothForms) {
    // The old value must be replaced, not kept: five fields are expected, not six.
    QStringList fields{u"前の値"_qs};
    ASSERT_TRUE(sf郵便番号検索(u"100-0001"_qs, fields));
    ASSERT_EQ(fields.size(), 5);
    EXPECT_EQ(fields.mid(0, 3), (QStringList{u"東京都"_qs, u"千代田区"_qs, u"千代田"_qs}));
    QStringList seven;
    ASSERT_TRUE(sf郵便番号検索(u"1000001"_qs, seven));
    EXPECT_EQ(seven, fields);
}

TEST_F(CodeLookups, BankAndBranch) {
    QStringList bank;
    ASSERT_TRUE(sf銀行名検索(u"0001"_qs, bank));
    EXPECT_EQ(bank, (QStringList{u"みずほ"_qs, u"ﾐｽﾞﾎ"_qs}));
    QStringList branch;
    ASSERT_TRUE(sf支店名検索(u"0001"_qs, u"001"_qs, branch));
    EXPECT_EQ(branch.value(0), u"東京営業部"_qs);
}

TEST_F(CodeLookups, CodesThatDoNotExistGiveEmptyFields) {
    struct Case {
        QString code;
    };
    // The quotes in the last two codes must stay part of the searched text. If they reached the
    // SQL as syntax, the first could match rows and the second break the statement.
    const Case cases[] = {{u"999-9999"_qs}, {u""_qs}, {u"100-0001' OR '1'='1"_qs}, {u"'"_qs}};
    for (const Case& c : cases) {
        QStringList fields{u"前の値"_qs, u"x"_qs};
        EXPECT_TRUE(sf郵便番号検索(c.code, fields)) << c.code.toStdString();
        EXPECT_EQ(fields, QStringList(5)) << c.code.toStdString();
        QStringList bank;
        EXPECT_TRUE(sf銀行名検索(c.code, bank));
        EXPECT_EQ(bank, QStringList(2));
        QStringList branch;
        EXPECT_TRUE(sf支店名検索(u"0001"_qs, c.code, branch));
        EXPECT_EQ(branch, QStringList(2));
    }
}

TEST_F(CodeLookups, BankListHoldsNameReadingAndCode) {
    ASSERT_EQ(sfSetCol銀行名(), QString());
    ASSERT_GT(gCol銀行名->count(), 100);
    // The collection counts from 1, the fields inside an item from 0.
    const vb::Variant& first = gCol銀行名->item(1);
    EXPECT_EQ(vb::CStr(first(0)), u"みずほ"_qs);
    EXPECT_EQ(vb::CStr(first(2)), u"0001"_qs);
}

TEST(CodeLookupsWithoutDatabase, AnswerFalse) {
    // Kept and put back, since the connection is global and other tests may need it.
    const auto saved = gCodeConnection;
    gCodeConnection.reset();
    QStringList fields;
    EXPECT_FALSE(sf郵便番号検索(u"100-0001"_qs, fields));
    EXPECT_EQ(fields, QStringList(5));
    gCodeConnection = saved;
}

class CompanyCounts : public ::testing::Test {
protected:
    void SetUp() override { company_.makeCurrent(); }
    CompanyFile company_;
};

TEST_F(CompanyCounts, MemoFlagAndSlipCount) {
    EXPECT_FALSE(dfGetメモ表示());
    company_.execute(u"UPDATE T_会社情報 SET メモ表示 = 1"_qs);
    EXPECT_TRUE(dfGetメモ表示());
    EXPECT_EQ(df仕訳伝票数(), 0);
    company_.execute(u"INSERT INTO T_仕訳伝票 (伝票タイプ) VALUES (1)"_qs);
    company_.execute(u"INSERT INTO T_仕訳伝票 (伝票タイプ) VALUES (3)"_qs);
    EXPECT_EQ(df仕訳伝票数(), 2);
    // The path now names a file that does not exist, so both functions must fall back to false and
    // 0 instead of repeating their last answers.
    gDataBase.M_MDB_Dir_Kaimo = company_.folder() + u"/none.mdb"_qs;
    EXPECT_FALSE(dfGetメモ表示());
    EXPECT_EQ(df仕訳伝票数(), 0);
}

}  // namespace
