/*
 * Loads the company record of a file into the globals and checks each way the load can go:
 * template defaults, a full row, Null columns, failures, an older file without some columns, and
 * the payables file it refers to. The load functions return an empty text on success and an error
 * line otherwise. sfSetUDT fills g会社 and the payables globals, while sfSetUDT_2 reads the currency
 * flags and passes them to the slip rows. The last tests compare the password stored in the
 * payables file with the one kept in the company file.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "ContextFixture.h"
#include "common/PasswordHash.h"
#include "runtime/jet/Catalog.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"

namespace {

class CompanyRecord : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared first because the record is global and keeps what the test before loaded.
        g会社 = 会社DataType{};
        company_.makeCurrent();
    }

    CompanyFile company_;
};

TEST_F(CompanyRecord, TemplateCompanyLoadsItsDefaults) {
    ASSERT_EQ(sfSetUDT(), QString());
    EXPECT_TRUE(g会社.OK);
    EXPECT_EQ(g会社.会社名, QString());
    EXPECT_EQ(g会社.部門設定, 2);
    EXPECT_EQ(g会社.業種区分, 2);
    EXPECT_EQ(g会社.消費税率, 10);
    // The template has no fiscal year yet: the zero date.
    EXPECT_TRUE(g会社.会計期間開始日.identical(vb::Variant::date(0.0)));
    EXPECT_EQ(g決算書会社名, QString());
}

TEST_F(CompanyRecord, EveryMemberComesFromTheRow) {
    company_.execute(
        u"UPDATE T_会社情報 SET 会社名 = 'オルヴァンタ商事', 郵便番号 = '100-0001', ＦＡＸ番号 = "
        u"'03-1234-5678', "
        u"会計期間開始日 = #2024/04/01#, 会計期間終了日 = #2025/03/31#, 決算期 = 12, 認証者ID1 = 70000, "
        u"業種区分 = 1, 部門設定 = 1, 中間決算 = 1, 決算書会社名 = '株式会社オルヴァンタ', 取引先MDBPath = "
        u"'', "
        u"全銀データPath = '/tmp/zengin'"_qs);
    // Set before the load, so that finding them unchanged afterwards shows the load leaves both
    // alone.
    g会社.実際部門設定 = true;
    g会社.FileVersion = 1.39;
    ASSERT_EQ(sfSetUDT(), QString());
    EXPECT_EQ(g会社.会社名, u"オルヴァンタ商事"_qs);
    EXPECT_EQ(g会社.FAX番号, u"03-1234-5678"_qs);
    EXPECT_EQ(vb::CStr(g会社.会計期間開始日), u"2024/04/01"_qs);
    EXPECT_EQ(vb::CStr(g会社.会計期間終了日), u"2025/03/31"_qs);
    EXPECT_EQ(g会社.決算期, 12);
    // 70000 does not fit in 16 bits, so this member has to be wider than the small settings.
    EXPECT_EQ(g会社.認証者ID1, 70000);
    EXPECT_EQ(g会社.部門設定, 1);
    EXPECT_EQ(g会社.中間決算, 1);
    EXPECT_EQ(g決算書会社名, u"株式会社オルヴァンタ"_qs);
    EXPECT_EQ(g全銀データPath, u"/tmp/zengin"_qs);
    // Not from the row: kept until their own writers run.
    EXPECT_TRUE(g会社.実際部門設定);
    EXPECT_EQ(g会社.FileVersion, 1.39);
}

TEST_F(CompanyRecord, NullColumnsGiveEmptyTextsZerosAndTheZeroDate) {
    company_.execute(
        u"UPDATE T_会社情報 SET 会社名 = Null, 日付の書式 = Null, 会計期間開始日 = Null, 認証者ID2 = Null, "
        u"部門設定 = Null, 業種区分 = Null, 決算書住所1 = Null"_qs);
    ASSERT_EQ(sfSetUDT(), QString());
    EXPECT_TRUE(g会社.OK);
    EXPECT_EQ(g会社.会社名, QString());
    EXPECT_EQ(g会社.日付の書式, 0);
    // A Null date becomes date 0, not a Null variant, so later date code always has a date to work
    // on.
    EXPECT_TRUE(g会社.会計期間開始日.identical(vb::Variant::date(0.0)));
    EXPECT_EQ(g会社.認証者ID2, 0);
    // A load accepts 0 here, but sfSetCol refuses it as a department setting.
    EXPECT_EQ(g会社.部門設定, 0);
    EXPECT_EQ(g会社.業種区分, 0);
}

TEST_F(CompanyRecord, AFailedLoadLeavesOkFalseAndTheRecordAsItWas) {
    company_.execute(u"UPDATE T_会社情報 SET 会社名 = '前の会社'"_qs);
    // A good load first, so that OK is true and there is an earlier name to be kept.
    ASSERT_EQ(sfSetUDT(), QString());
    ASSERT_TRUE(g会社.OK);

    // A value too large for its column and member.
    // Written by another tool: the data runtime itself refuses a value its column cannot hold.
    company_.db().executeNative(u"UPDATE T_会社情報 SET 会社名 = '後の会社', 日付の書式 = 70000"_qs);
    QString failed = sfSetUDT();
    EXPECT_TRUE(failed.endsWith(u" | sfSetUDT\t-1\tProxy.sfDataSetCriateの呼び出しでエラー\n"_qs))
        << failed.toStdString();
    // OK must fall back to false even though the other members keep the earlier company's values;
    // code that uses the record has to look at OK first.
    EXPECT_FALSE(g会社.OK);
    EXPECT_EQ(g会社.会社名, u"前の会社"_qs);

    // A table without its row is a failure too, not a company with empty values.
    company_.execute(u"DELETE FROM T_会社情報"_qs);
    failed = sfSetUDT();
    EXPECT_TRUE(failed.startsWith(u"sfSetUDT\t"_qs)) << failed.toStdString();
    EXPECT_FALSE(g会社.OK);

    // The missing file may be noticed at any of three steps, so each of their messages is
    // accepted.
    gDataBase.M_MDB_Dir_Kaimo = company_.folder() + u"/missing.mdb"_qs;
    failed = sfSetUDT();
    EXPECT_TRUE(failed.contains(u"sfSetUDT\t-1\tProxy.sfSetDBPath Err"_qs) ||
                failed.contains(u"sfSetUDT\t-1\tProxy.sfDataSetCriateの呼び出しでエラー"_qs) ||
                failed.contains(u"sfSetUDT\t-2\tProxy.sfDataSetLoadの呼び出しでエラー"_qs))
        << failed.toStdString();
    EXPECT_FALSE(g会社.OK);
}

TEST_F(CompanyRecord, OlderFileWithoutThePayablesColumnsLoadsWithThemEmpty) {
    // Given a value beforehand, so that an empty result proves the load cleared it when the column
    // is absent.
    g取引先MDBPath = u"前の値"_qs;
    jet::Catalog catalog(company_.db());
    for (const QString& column : {u"取引先MDBPath"_qs, u"取引先MDBパスワード"_qs, u"全銀データPath"_qs})
        catalog.dropColumn(u"T_会社情報"_qs, column);
    ASSERT_EQ(sfSetUDT(), QString());
    EXPECT_TRUE(g会社.OK);
    EXPECT_EQ(g取引先MDBPath, QString());
    EXPECT_EQ(g取引先MDBパスワード, QString());
    EXPECT_EQ(g全銀データPath, QString());
}

TEST_F(CompanyRecord, APayablesFileThatCannotBeBroughtUpToDateIsShownAndTheLoadSucceeds) {
    ShownMessages shown;
    const QString notADatabase = company_.folder() + u"/payables.mdb"_qs;
    QFile file(notADatabase);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no database");
    // Closed before the load so that the text is on disk when the file is opened as a database.
    file.close();
    company_.execute(u"UPDATE T_会社情報 SET 取引先MDBPath = '"_qs + notADatabase + u"'"_qs);
    // Trouble with the payables file is shown to the user but does not fail the company load, and
    // its path is kept.
    ASSERT_EQ(sfSetUDT(), QString());
    EXPECT_TRUE(g会社.OK);
    EXPECT_EQ(g取引先MDBPath, notADatabase);
    // An ASSERT, because last() must not be called on an empty list.
    ASSERT_FALSE(shown.texts.isEmpty());
    EXPECT_TRUE(shown.texts.last().endsWith(
        u" | sfSet名簿FileVersion\t-2\tsfSet名簿FileVersion の呼び出しでエラー\n"_qs))
        << shown.texts.last().toStdString();
}

TEST_F(CompanyRecord, APayablesFileIsBroughtUpToDateWhenTheCompanyLoads) {
    const QString payables = company_.folder() + u"/payables.mdb"_qs;
    // A real database this time; no message shown means the update step went through.
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Payables, payables);
    company_.execute(u"UPDATE T_会社情報 SET 取引先MDBPath = '"_qs + payables + u"'"_qs);
    ShownMessages shown;
    ASSERT_EQ(sfSetUDT(), QString());
    EXPECT_TRUE(shown.texts.isEmpty());
    EXPECT_EQ(g取引先MDBPath, payables);
}

TEST_F(CompanyRecord, CurrencyFlagsAreReadAndHandedToTheRows) {
    InstalledRowSettings installed;
    struct Case {
        // Both texts go into the SQL as they stand, which lets a case store Null as well as a
        // number.
        const char16_t* 円;
        const char16_t* 多桁モード;
        bool dollars;
        bool wide;
    };
    // Only 円 = 2 means dollars, and only 多桁モード = 2 switches the wide mode off. Null therefore
    // gives yen and wide.
    const Case cases[] = {
        {u"2", u"2", true, false},
        {u"1", u"1", false, true},
        {u"Null", u"0", false, true},
        {u"Null", u"Null", false, true},
    };
    for (const Case& c : cases) {
        company_.execute(u"UPDATE T_会社情報 SET 円 = "_qs + QString::fromUtf16(c.円) +
                         u", 多桁モード = "_qs + QString::fromUtf16(c.多桁モード) + u", レート = 1.5"_qs);
        ASSERT_EQ(sfSetUDT_2(), QString());
        EXPECT_EQ(gドル表示, c.dollars);
        EXPECT_EQ(g多桁モード, c.wide);
        EXPECT_EQ(gレート, 1.5);
        // The rows keep their own copies of the flags, which must follow in every case and not
        // just the first.
        EXPECT_EQ(installed.rows->ドル表示, c.dollars);
        EXPECT_EQ(installed.rows->多桁モード, c.wide);
    }
    company_.execute(u"DELETE FROM T_会社情報"_qs);
    EXPECT_TRUE(sfSetUDT_2().startsWith(u"sfSetUDT_2\t"_qs));
}

// ---- The payables password ---------------------------------------------------------------------

class PayablesPassword : public CompanyRecord {
protected:
    void SetUp() override {
        // The base has to run first: it makes the company file current before the payables file is
        // set up beside it.
        CompanyRecord::SetUp();
        payables_ = QDir(company_.folder()).filePath(u"payables.mdb"_qs);
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Payables, payables_);
        // Set directly, as these tests check the password without loading the company record.
        g取引先MDBPath = payables_;
    }
    // Both arguments are SQL literals with their quotes included, so that Null can be stored too.
    void store(const QString& inPayables, const QString& inCompany) {
        jet::Database p = jet::Database::open(payables_);
        p.execute(u"UPDATE T_パスワード SET パスワード = "_qs + inPayables);
        company_.execute(u"UPDATE T_会社情報 SET 取引先MDBパスワード = "_qs + inCompany);
    }
    bool check() {
        // Starts as true, so a refusal is seen only if the function writes the flag itself. A
        // mismatch is no error: the returned text stays empty and only the flag tells.
        bool ok = true;
        EXPECT_EQ(sf支払パスワード検証(ok), QString());
        return ok;
    }
    QString payables_;
};

TEST_F(PayablesPassword, SameStoredValueOnBothSidesPasses) {
    // Hashing the same password again gives another text. The case that hashes it a second time is
    // therefore refused: the stored values are compared with each other, not the passwords behind
    // them.
    const QString hashed = password::hash(u"shiharai"_qs);
    struct Case {
        QString payables;
        QString company;
        bool ok;
    };
    const Case cases[] = {
        {u"''"_qs, u"''"_qs, true},  // no password on either side
        {u"Null"_qs, u"Null"_qs, true},
        {u"''"_qs, u"Null"_qs, true},
        {u"'"_qs + hashed + u"'"_qs, u"'"_qs + hashed + u"'"_qs, true},
        {u"' "_qs + hashed + u" '"_qs, u"'"_qs + hashed + u"'"_qs, true},  // blanks around either side
        {u"'"_qs + hashed + u"'"_qs, u"'"_qs + hashed + u" '"_qs, true},
        {u"'"_qs + hashed + u"'"_qs, u"''"_qs, false},
        {u"''"_qs, u"'"_qs + hashed + u"'"_qs, false},
        {u"'"_qs + hashed + u"'"_qs, u"'"_qs + password::hash(u"shiharai"_qs) + u"'"_qs, false},
        {u"'shiharai'"_qs, u"'shiharai'"_qs, false},  // a password kept in clear is refused
    };
    for (const Case& c : cases) {
        // Both sides are written again for each case, so no case depends on the one before.
        store(c.payables, c.company);
        EXPECT_EQ(check(), c.ok) << c.payables.toStdString() << " / " << c.company.toStdString();
    }
}

TEST_F(PayablesPassword, PayablesFileWithoutItsPasswordRowIsRefused) {
    // Two empty passwords would pass, so the refusal below comes from the missing row alone.
    store(u"''"_qs, u"''"_qs);
    jet::Database(jet::Database::open(payables_)).execute(u"DELETE FROM T_パスワード"_qs);
    EXPECT_FALSE(check());
}

TEST_F(PayablesPassword, NoPayablesFileIsAnError) {
    // Without a path the function returns an error text and also sets the flag to false, unlike a
    // mismatch, where the text is empty.
    g取引先MDBPath.clear();
    bool ok = true;
    EXPECT_TRUE(sf支払パスワード検証(ok).startsWith(u"sf支払パスワード検証\t"_qs));
    EXPECT_FALSE(ok);
}

}  // namespace
