/*
 * Runs the adaptation on files that are partly or wholly converted already, and expects the same
 * finished layout as from an untouched old file. The tests make an older layout with makeLayout,
 * add some of the later changes by SQL or by renaming a table, and then run the version reader and
 * the driver. Two further tests repeat finished work, once by calling the 1.03 step directly and
 * once by setting the stored version back, and compare content digests.
 */
#include "VersionTestSupport.h"
#include "client/version/MVersion適合.h"
#include "client/version/Steps.h"
#include "runtime/jet/Catalog.h"

using namespace version_testing;

namespace {

// Files that already hold part of a step's changes, as an interrupted run of an earlier program left
// them: each step tests every table, column and row it adds and completes the file.
class PartlyDone : public CompanyFileTest {
protected:
    // Matching the template's catalog shows that the missing parts were added around those already
    // there. The rows are left to the calling test.
    void adaptAndExpectTheTemplate() {
        ASSERT_EQ(sfSetUDT_FileVersion(company), QString());
        ASSERT_EQ(sfVersion適合(company), QString());
        EXPECT_EQ(company.version, 1.35);
        expectTemplateCatalog(company.path, reference());
    }
};

}  // namespace

TEST_F(PartlyDone, RateTableAlreadyThere) {
    struct Case {
        QStringList statements;
    };
    // The first table lacks two rate columns and its row; the second has the row but no グループ. Both
    // must end with the single row 1|5|3|1, so the row is added in one case and completed in the
    // other. The second case also has メモ but not 内部仕訳, which must still be added and filled.
    const Case cases[] = {
        {{u"CREATE TABLE T_税率 (ID LONG, 日付 DATETIME)"_qs}},
        {{u"CREATE TABLE T_税率 (ID LONG NOT NULL DEFAULT 0, 日付 DATETIME, 新税率 LONG DEFAULT 0, 旧税率 "
          u"LONG "
          u"DEFAULT 0, CONSTRAINT ID PRIMARY KEY (ID))"_qs,
          u"INSERT INTO T_税率 VALUES (1, #1997/04/01#, 5, 3)"_qs,
          u"ALTER TABLE T_仕訳伝票 ADD COLUMN メモ TEXT(255)"_qs}},
    };
    for (const Case& c : cases) {
        makeLayout(1.27);
        for (const QString& s : c.statements) execute(s);
        adaptAndExpectTheTemplate();
        EXPECT_EQ(rows(company.path, u"SELECT ID, 新税率, 旧税率, グループ FROM T_税率"_qs),
                  QStringList{u"1|5|3|1"_qs});
        EXPECT_EQ(rows(company.path, u"SELECT DISTINCT 内部仕訳 FROM T_仕訳伝票"_qs), QStringList{u"2"_qs});
    }
}

// The column is added without a default, so the existing company row holds Null in it. The step
// must fill 円 with 1 although it did not add the column itself.
TEST_F(PartlyDone, OnlyTheFirstCurrencyColumnThere) {
    makeLayout(1.33);
    execute(u"ALTER TABLE T_会社情報 ADD COLUMN 円 LONG"_qs);
    adaptAndExpectTheTemplate();
    EXPECT_EQ(rows(company.path, u"SELECT 円, レート, 多桁モード FROM T_会社情報"_qs),
              QStringList{u"1|1|2"_qs});
}

// A number already entered must not be overwritten with the empty default, and finding the column
// must not keep the tax groups from being filled.
TEST_F(PartlyDone, CorporateNumberThereButNoTaxGroups) {
    makeLayout(1.34);
    execute(u"ALTER TABLE T_会社情報 ADD COLUMN 法人マイナンバー TEXT(50) DEFAULT ''"_qs);
    execute(u"UPDATE T_会社情報 SET 法人マイナンバー = '9876'"_qs);
    adaptAndExpectTheTemplate();
    EXPECT_EQ(value(company.path, u"SELECT 法人マイナンバー FROM T_会社情報"_qs), u"9876"_qs);
    EXPECT_EQ(rows(company.path, u"SELECT DISTINCT グループ FROM T_税区分"_qs), QStringList{u"1"_qs});
}

TEST_F(PartlyDone, PayablesColumnsOfStep115AlreadyThere) {
    makeLayout(1.14);
    execute(u"ALTER TABLE T_会社情報 ADD COLUMN 取引先MDBPath TEXT(255)"_qs);
    adaptAndExpectTheTemplate();
}

TEST_F(PartlyDone, TablesOfStep103SetAsideByAnEarlierRun) {
    struct Case {
        const char16_t* state;
        const char16_t* table;  // set aside by the earlier run
        QStringList statements;
    };
    // In the first case T_部門 exists only under its V0102 name. In the second T_グループ was made again
    // without 名, so its names can come only from the table set aside.
    const Case cases[] = {
        {u"set aside, not made again", u"T_部門", {}},
        {u"made again without its names",
         u"T_グループ",
         {u"SELECT ID, 順番, グループ, 親の順番, PulasID INTO T_グループ FROM V0102T_グループ"_qs}},
    };
    for (const Case& c : cases) {
        makeLayout(1.02);
        {
            // The inner block closes the database before the statements and the adaptation open
            // the same file.
            jet::Database db = jet::Database::open(company.path);
            jet::Catalog(db).renameTable(QString::fromUtf16(c.table),
                                         u"V0102"_qs + QString::fromUtf16(c.table));
        }
        for (const QString& s : c.statements) execute(s);
        adaptAndExpectTheTemplate();
        EXPECT_EQ(rows(company.path, u"SELECT ID, 名 FROM T_部門 ORDER BY ID"_qs),
                  (QStringList{u"1|本社"_qs, u"2|営業部"_qs, u"3|製造部"_qs}))
            << QString::fromUtf16(c.state).toStdString();
        EXPECT_EQ(rows(company.path, u"SELECT ID, 名 FROM T_グループ ORDER BY ID"_qs),
                  (QStringList{u"1|全社"_qs, u"2|東日本"_qs}))
            << QString::fromUtf16(c.state).toStdString();
    }
}

TEST_F(PartlyDone, Step103RunTwiceGivesTheSameFile) {
    makeLayout(1.02);
    // The step is called without the reader or the driver, so the version is set by hand.
    company.version = 1.02;
    ASSERT_EQ(sfVersion適合_V0103(company), QString());
    const QByteArray once = contentDigest(company.path);
    ASSERT_EQ(sfVersion適合_V0103(company), QString());
    EXPECT_EQ(contentDigest(company.path), once);
}

TEST_F(PartlyDone, StepsFrom115OnRunAgainOnTheirOwnResult) {
    for (double layout : {1.14, 1.18, 1.27, 1.33, 1.34}) {
        makeLayout(layout);
        ASSERT_EQ(sfSetUDT_FileVersion(company), QString());
        ASSERT_EQ(sfVersion適合(company), QString());
        const QByteArray once = contentDigest(company.path);
        // Setting the stored version back makes the driver run the same steps over a finished
        // file. The digest matches only if they add and change nothing and the version ends where
        // it was.
        execute(u"UPDATE カイモ SET 対応バージョン = "_qs + QString::number(layout));
        ASSERT_EQ(sfSetUDT_FileVersion(company), QString());
        ASSERT_EQ(sfVersion適合(company), QString());
        EXPECT_EQ(contentDigest(company.path), once) << layout;
    }
}
