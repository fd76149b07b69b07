/*
 * Brings company files of older layouts up to layout 1.35 and compares them with a reference file
 * made from the template. A test makes a file with makeLayout, lets sfSetUDT_FileVersion read the
 * stored version into company.version, and then runs sfVersion適合, which works from that version.
 * The parameterized tests check what holds for each older layout: tables, rows, indexes, the copy
 * kept beside the file, and a second run without effect. The Step0103 tests look at the
 * renumbering and the tables set aside on the way from 1.02. The Driver tests cover versions at
 * which no step may run and a file without a version row.
 */
#include <QFile>

#include "VersionTestSupport.h"
#include "client/version/MVersion適合.h"
#include "client/version/VersionNumber.h"
#include "runtime/jet/Catalog.h"

using namespace version_testing;

namespace {

class Adaptation : public CompanyFileTest, public ::testing::WithParamInterface<double> {
protected:
    // The version has to be read first, because the adaptation takes its starting point from
    // company.version. A failed ASSERT leaves this helper but not the test that called it, so the
    // later checks still run and may fail as a consequence.
    void adapt() {
        ASSERT_EQ(sfSetUDT_FileVersion(company), QString());
        ASSERT_EQ(sfVersion適合(company), QString());
    }
    // The rows of the query in the adapted file and in the template with the same sample rows.
    void expectSameRows(const QString& sql, const QString& referenceSql = {}) {
        // Without a second query both files are asked the same one. Queries that return several
        // rows carry an ORDER BY, so that the two lists can be compared line by line.
        EXPECT_EQ(rows(company.path, sql), rows(reference(), referenceSql.isEmpty() ? sql : referenceSql))
            << sql.toStdString();
    }
};

}  // namespace

TEST_P(Adaptation, BringsTheFileToTheTemplatesTablesAndColumnsAndKeepsItsRows) {
    const double layout = GetParam();
    makeLayout(layout);
    adapt();

    // The version is checked twice, in memory and as stored in カイモ, because the next opening of
    // the file starts from the stored one.
    EXPECT_EQ(company.version, 1.35);
    EXPECT_EQ(value(company.path, u"SELECT 対応バージョン FROM カイモ"_qs), u"1.35"_qs);
    expectTemplateCatalog(company.path, reference());

    for (const QString& table : {u"T_仕訳伝票"_qs, u"T_仕訳伝票明細"_qs, u"T_自動仕訳伝票"_qs, u"T_部門"_qs,
                                 u"T_グループ"_qs, u"T_会社情報"_qs, u"T_決算利益処分"_qs, u"T_税区分"_qs,
                                 u"T_試算表"_qs, u"T_試算表仕訳データ"_qs, u"T_Kurikosi_Fuku"_qs})
        expectSameRows(u"SELECT Count(*) FROM "_qs + table);
    expectSameRows(u"SELECT ID, 順番, グループ, 親の順番, 名 FROM T_部門 ORDER BY ID"_qs);
    expectSameRows(u"SELECT ID, 順番, PulasID, 名 FROM T_グループ ORDER BY ID"_qs);
    expectSameRows(u"SELECT [No], 名称, 小科目分類, 科目分類 FROM T_決算利益処分 ORDER BY [No]"_qs);
    expectSameRows(u"SELECT 明細ID, ID, 摘要, 借方入力金額 FROM T_仕訳伝票明細 ORDER BY 明細ID"_qs);
    expectSameRows(u"SELECT ID, コード, 税区分名, 税率 FROM T_税区分 ORDER BY ID"_qs);
    // A single distinct row means that each slip has 内部仕訳 2 and a Null メモ; one slip left unfilled
    // would add a second row.
    EXPECT_EQ(rows(company.path, u"SELECT DISTINCT 内部仕訳, メモ FROM T_仕訳伝票"_qs),
              QStringList{u"2|Null"_qs});
    EXPECT_EQ(rows(company.path, u"SELECT DISTINCT グループ FROM T_税区分 WHERE ID < 17"_qs),
              QStringList{u"1"_qs});

    // The company row: what the steps fill in, and what the file already held.
    const QString companyRow = value(company.path,
                                     u"SELECT 会社名 & '|' & 円 & '|' & レート & '|' & 多桁モード & '|' & "
                                     u"法人マイナンバー FROM T_会社情報"_qs);
    // Below 1.34 the steps fill 円 with 1. The 1.34 file already holds 2 there, which must survive.
    // The & operator turns Null into an empty text, so the empty last field does not tell a Null
    // 法人マイナンバー from ''.
    if (layout < 1.34) {
        EXPECT_EQ(companyRow, u"オルヴァ商事|1|1|2|"_qs);
    } else if (layout < 1.35) {
        EXPECT_EQ(companyRow, u"オルヴァ商事|2|1|2|"_qs);
    }
    // Files older than 1.28 must end with exactly this one rate row, with its グループ filled in.
    if (layout < 1.28) {
        EXPECT_EQ(rows(company.path, u"SELECT ID, 日付, 新税率, 旧税率, グループ FROM T_税率"_qs),
                  QStringList{u"1|1997/04/01|5|3|1"_qs});
    }
}

namespace {

// Each table's indexes as "name(columns) primary unique".
QStringList indexesOf(const QString& path, const QString& table) {
    // The list is sorted, so the order in which indexes were made does not matter, but the order
    // of the columns within an index does. An index ID on column ID with both flags reads "ID(ID)
    // primary unique".
    jet::Database db = jet::Database::open(path);
    QStringList list;
    for (const jet::IndexDef& i : jet::Catalog(db).table(table).indexes)
        list.append(i.name + u'(' + i.columns.join(u',') + u')' +
                    (i.primaryKey ? u" primary"_qs : QString()) + (i.unique ? u" unique"_qs : QString()));
    list.sort();
    return list;
}

}  // namespace

TEST_P(Adaptation, GivesTheTablesTheTemplatesKeysAndIndexes) {
    const double layout = GetParam();
    makeLayout(layout);
    adapt();
    // Goes by the reference's tables, so a table found only in the adapted file is not looked at
    // here.
    for (const QString& table : catalogWithoutCopies(reference()).keys()) {
        QStringList expected = indexesOf(reference(), table);
        // The 1.02 layout had no unique classification code (its renumbering moves codes onto codes
        // still in use), and no step makes one.
        if (layout < 1.03 && table == u"T_科目分類") expected.clear();
        EXPECT_EQ(indexesOf(company.path, table), expected) << table.toStdString();
    }
}

TEST_P(Adaptation, KeepsACopyOfTheFileBesideItNamedWithItsVersion) {
    const double layout = GetParam();
    makeLayout(layout);
    // The digest is taken before the run, so the copy must show the file as it was before any step
    // changed it.
    const QByteArray before = contentDigest(company.path);
    adapt();
    const QString copy = copyPath(version::fileVersionText(layout));
    ASSERT_TRUE(QFile::exists(copy)) << copy.toStdString();
    EXPECT_EQ(contentDigest(copy), before);
}

// The second run reads the version the first one stored and must find nothing to do. Comparing the
// folder's file names shows that it leaves no further copy either.
TEST_P(Adaptation, RunningItAgainChangesNothing) {
    makeLayout(GetParam());
    adapt();
    const QByteArray once = contentDigest(company.path);
    const QStringList files = QDir(companyFolder()).entryList(QDir::Files);
    adapt();
    EXPECT_EQ(contentDigest(company.path), once);
    EXPECT_EQ(QDir(companyFolder()).entryList(QDir::Files), files);
}

// The values fall on both sides of the limits 1.03, 1.28 and 1.34 tested above. Four tests over
// six layouts make 24 runs.
INSTANTIATE_TEST_SUITE_P(OlderLayouts, Adaptation, ::testing::Values(1.02, 1.03, 1.18, 1.27, 1.33, 1.34));

using Step0103 = CompanyFileTest;

TEST_F(Step0103, RenumbersTheClassificationsAndAccountsAsTheTemplateHasThem) {
    makeLayout(1.02);
    ASSERT_EQ(sfSetUDT_FileVersion(company), QString());
    ASSERT_EQ(sfVersion適合(company), QString());
    const QString columns =
        u"小科目分類, 科目分類, 部番号, 部, 集計No, 決算表No, 【決算部】No, 決算の部No, 貸借, 小科目分類名, "
        u"科目分類名, 集計項目, 決算の部 FROM T_科目分類 ORDER BY 小科目分類, 科目分類"_qs;
    EXPECT_EQ(rows(company.path, u"SELECT "_qs + columns), rows(reference(), u"SELECT "_qs + columns));
    // The two classifications the step adds carry no 【決算部】; every other row keeps its own.
    const QString part =
        u"SELECT 小科目分類, 【決算部】 FROM T_科目分類 WHERE 小科目分類 Not In (14, 20) ORDER BY 小科目分類"_qs;
    // Codes 14 and 20 are left out of the comparison with the template and checked on their own
    // below.
    EXPECT_EQ(rows(company.path, part), rows(reference(), part));
    EXPECT_EQ(rows(company.path, u"SELECT 【決算部】 FROM T_科目分類 WHERE 小科目分類 In (14, 20)"_qs),
              (QStringList{u"Null"_qs, u"Null"_qs}));
    // Accounts refer to classifications by code, so they must move together with the renumbering;
    // otherwise an account would point at another classification. The same holds for 分類ID in
    // T_システム科目 below.
    for (const QString& table : {u"T_主科目"_qs, u"T_主科目Type1"_qs, u"T_主科目Type2"_qs}) {
        const QString accounts = u"SELECT 主科目ID, 小科目分類 FROM "_qs + table +
                                 u" WHERE 小科目分類 Not In (14, 20) ORDER BY 主科目ID"_qs;
        EXPECT_EQ(rows(company.path, accounts), rows(reference(), accounts)) << table.toStdString();
    }
    const QString system = u"SELECT ID, 分類ID FROM T_システム科目 ORDER BY ID"_qs;
    EXPECT_EQ(rows(company.path, system), rows(reference(), system));
    // A fixed value, independent of the reference: 売上高 must end at code 30.
    EXPECT_EQ(value(company.path, u"SELECT 小科目分類 FROM T_科目分類 WHERE 小科目分類名 = '売上高'"_qs),
              u"30"_qs);
}

TEST_F(Step0103, KeepsTheSetAsideTablesAndLeavesTheAddedWorkColumnsEmpty) {
    makeLayout(1.02);
    ASSERT_EQ(sfSetUDT_FileVersion(company), QString());
    ASSERT_EQ(sfVersion適合(company), QString());
    EXPECT_EQ(setAsideTables(company.path).size(), 11);
    // The old names stay readable in the V0102 table, while the new table's 名 is Null. The work
    // tables below likewise keep their amounts, 5000 and 700, with empty department names.
    EXPECT_EQ(value(company.path, u"SELECT 名 FROM V0102T_Kurikosi_Fuku"_qs), u"本社"_qs);
    EXPECT_EQ(value(company.path, u"SELECT 名 FROM T_Kurikosi_Fuku"_qs), u"Null"_qs);
    EXPECT_EQ(rows(company.path, u"SELECT 部門名, 借方 FROM T_試算表 ORDER BY 部門の順番"_qs),
              (QStringList{u"Null|5000"_qs, u"Null|700"_qs}));
    EXPECT_EQ(value(company.path, u"SELECT 借方部門名 FROM T_試算表仕訳データ"_qs), u"Null"_qs);
    // The group row without a code takes its names from a row of the same 科目分類.
    EXPECT_EQ(value(company.path,
                    u"SELECT 科目分類名 & '|' & 集計項目 FROM T_科目分類 WHERE 小科目分類 Is Null"_qs),
              u"流動資産|資産の部 計"_qs);
}

// Steps that meet no row in T_決算利益処分 must still succeed and let the run go on to 1.35.
TEST_F(Step0103, AFileWithAnEmptyProfitAppropriationGoesFrom103To115InOneRun) {
    makeLayout(1.03);
    execute(u"DELETE FROM T_決算利益処分"_qs);
    ASSERT_EQ(sfSetUDT_FileVersion(company), QString());
    ASSERT_EQ(sfVersion適合(company), QString());
    EXPECT_EQ(company.version, 1.35);
}

using Driver = CompanyFileTest;

// Each pass starts from a fresh file and changes just the stored number. The unchanged digest and
// the absence of any "_V" file show that neither a step nor the copy was made.
TEST_F(Driver, AFileAtTheProgramsLayoutOrUpTo139RunsNothing) {
    for (const char16_t* stored : {u"1.35", u"1.36", u"1.39"}) {
        makeLayout(1.35);
        execute(u"UPDATE カイモ SET 対応バージョン = "_qs + QString::fromUtf16(stored));
        const QByteArray before = contentDigest(company.path);
        ASSERT_EQ(sfSetUDT_FileVersion(company), QString());
        EXPECT_EQ(sfVersion適合(company), QString());
        EXPECT_EQ(contentDigest(company.path), before);
        EXPECT_EQ(QDir(companyFolder()).entryList({u"*_V*"_qs}), QStringList());
    }
}

// The reader names the stored 1.52 in its message but leaves 1.40 in company.version. The
// adaptation therefore refuses by itself, naming 1.4, even when the caller goes on after the
// reader's error.
TEST_F(Driver, AFileNewerThanTheProgramIsRefusedWithItsVersionAndNotTouched) {
    makeLayout(1.35);
    execute(u"UPDATE カイモ SET 対応バージョン = 1.52"_qs);
    const QByteArray before = contentDigest(company.path);
    const QString read = sfSetUDT_FileVersion(company);
    EXPECT_TRUE(read.contains(u"この会計データのファイルバージョン(1.52)には、対応していません。"_qs))
        << read.toStdString();
    EXPECT_EQ(company.version, 1.40);
    const QString adapted = sfVersion適合(company);
    EXPECT_TRUE(adapted.contains(u"ファイルバージョン(1.4)には、対応していません。"_qs))
        << adapted.toStdString();
    EXPECT_EQ(contentDigest(company.path), before);
}

// The file has the 1.02 layout but is treated as 1.00, and its copy is named 1.00 accordingly. An
// UPDATE would change nothing in an empty table, so the version row has to be inserted.
TEST_F(Driver, AnEmptyVersionTableCountsAs100AndGetsItsRow) {
    makeLayout(1.02);
    execute(u"DELETE FROM カイモ"_qs);
    ASSERT_EQ(sfSetUDT_FileVersion(company), QString());
    EXPECT_EQ(company.version, 1.00);
    ASSERT_EQ(sfVersion適合(company), QString());
    EXPECT_EQ(rows(company.path, u"SELECT 対応バージョン FROM カイモ"_qs), QStringList{u"1.35"_qs});
    EXPECT_TRUE(QFile::exists(copyPath(u"1.00"_qs)));
}
