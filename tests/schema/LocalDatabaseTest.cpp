/*
 * Checks a freshly made local database: the registry table, the printer settings, the work tables
 * and the rows it is delivered with. The fixture makes a new file for each test and passes
 * OfficePrinter as the printer, which the print settings must then carry. One test also makes a
 * company database, because both files have to hold the same classifications.
 */
#include <gtest/gtest.h>

#include "SchemaTestSupport.h"

using namespace orvanta::schema;
using namespace orvanta::schema::testing;

namespace {

class LocalDatabase : public ::testing::Test {
protected:
    // The second option, the code lists, stays empty because it matters to the codes database.
    MadeFile file{DataFile::Local, CreateOptions{u"OfficePrinter"_qs, {}}};
    jet::Database& db = file.db();
};

}  // namespace

TEST_F(LocalDatabase, RegistryIsEmptyAndKeyedByItsFirstColumn) {
    const QStringList columns = columnsOf(db, u"T_Brelmar_KaimoDataBase"_qs);
    // Ends the test on a wrong count, so the positions up to 30 read below are sure to exist.
    ASSERT_EQ(columns.size(), 35);
    EXPECT_EQ(columns.first(), u"DataBaseNo"_qs);
    EXPECT_EQ(columns[1], u"DataBaseType"_qs);
    EXPECT_EQ(columns[30], u"CompactDatabase"_qs);
    EXPECT_EQ(vb::CLng(scalar(db, u"SELECT Count(*) FROM T_Brelmar_KaimoDataBase"_qs)), 0);
    // Only two columns are given, so the 0 read next from M_MDBorSQL_Kaimo is that column's
    // default.
    db.execute(u"INSERT INTO T_Brelmar_KaimoDataBase (DataBaseNo, 会社名) VALUES (1, 'A')"_qs);
    EXPECT_EQ(vb::CLng(scalar(db, u"SELECT M_MDBorSQL_Kaimo FROM T_Brelmar_KaimoDataBase"_qs)), 0);
}

TEST_F(LocalDatabase, EveryPrintedDocumentHasAPrinter) {
    const QStringList documents = {
        u"伝票印刷"_qs,         u"仕訳検索印刷"_qs,   u"帳面印刷"_qs,     u"試算表印刷"_qs,
        u"副科目集計表印刷"_qs, u"決算書印刷"_qs,     u"相手科目印刷"_qs, u"推移表印刷"_qs,
        u"推移表貸借印刷"_qs,   u"無部門科目印刷"_qs, u"部門科目印刷"_qs, u"消費税V2印刷"_qs,
        u"印刷消費税申告書"_qs, u"取引費用印刷"_qs,   u"取引支払印刷"_qs, u"手形印刷"_qs,
        u"拝送印刷"_qs,         u"受領証印刷"_qs,     u"宛名印刷"_qs,     u"仕訳帳"_qs};
    // Each document is looked up by its own name, so a failure tells which one has no printer row.
    for (const QString& document : documents) {
        EXPECT_EQ(vb::CStr(scalar(db,
                                  u"SELECT T_印刷の設定.プリンタ名 FROM T_印刷の設定 WHERE "
                                  u"(((T_印刷の設定.文書名)='"_qs +
                                      document + u"'));"_qs)),
                  u"OfficePrinter"_qs)
            << document.toStdString();
    }
    // Counts the rows that depart from the common settings. 推移表印刷 is exempt from size 9 only; its
    // printer and 給紙方法 must match like the others.
    EXPECT_EQ(vb::CLng(scalar(db,
                              u"SELECT Count(*) FROM T_印刷の設定 WHERE プリンタ名 <> 'OfficePrinter' Or "
                              u"(サイズ <> 9 And 文書名 <> '推移表印刷') Or 給紙方法 <> 1"_qs)),
              0);
    // The transition table's layouts are wider than A4 landscape.
    EXPECT_EQ(vb::CLng(scalar(db, u"SELECT サイズ FROM T_印刷の設定 WHERE 文書名 = '推移表印刷';"_qs)), 8);
    // The note with its stub (15,224 twips) is wider than A4 portrait within the margins.
    EXPECT_EQ(vb::CLng(scalar(db, u"SELECT 印刷の向き FROM T_印刷の設定 WHERE 文書名 = '手形印刷';"_qs)), 2);
}

TEST_F(LocalDatabase, WorkTablesKeepTheirColumnOrder) {
    const QStringList chart = columnsOf(db, u"T_定時仕訳表"_qs);
    ASSERT_EQ(chart.size(), 27);
    // Month n stands at position n + 2, so 第1月 is at 3 and 第12月 at 14, and the slip IDs of the
    // months begin right after at 15.
    EXPECT_EQ(chart[3], u"第1月"_qs);
    EXPECT_EQ(chart[14], u"第12月"_qs);
    EXPECT_EQ(chart[15], u"第1月伝票ID"_qs);
    const QStringList journal = columnsOf(db, u"T_仕訳データ"_qs);
    ASSERT_EQ(journal.size(), 44);
    // With 44 columns, mid(42) gives the last two.
    EXPECT_EQ(journal.mid(42), (QStringList{u"借方税処理"_qs, u"貸方税処理"_qs}));
    EXPECT_EQ(columnsOf(db, u"T_印刷仕訳伝票"_qs).mid(0, 4),
              (QStringList{u"ID"_qs, u"伝票タイプ"_qs, u"仕訳タイプ"_qs, u"日付"_qs}));
    EXPECT_EQ(columnsOf(db, u"T_印刷仕訳伝票明細"_qs).size(), 62);
    EXPECT_EQ(columnsOf(db, u"T_推移表of試算表元データ"_qs).size(), 21);
}

TEST_F(LocalDatabase, ScheduleRowsComeWithTheDatabase) {
    EXPECT_EQ(texts(db, u"SELECT 順番 FROM T_消費税付表1 ORDER BY 順番"_qs).size(), 16);
    EXPECT_EQ(texts(db, u"SELECT 順番 FROM T_消費税付表2 ORDER BY 順番"_qs).size(), 23);
    EXPECT_EQ(vb::CStr(scalar(db, u"SELECT 項目 FROM T_消費税付表2 WHERE 順番 = 23"_qs)),
              u"貸倒回収に係る消費税額"_qs);
    // 番号 is not the same as 順番: row 11 carries 番号 10.
    EXPECT_EQ(vb::CLng(scalar(db, u"SELECT 番号 FROM T_消費税付表2 WHERE 順番 = 11"_qs)), 10);
    EXPECT_EQ(vb::CLng(scalar(db, u"SELECT Count(*) FROM T_消費税付表1 WHERE 合計 <> 0"_qs)), 0);
}

TEST_F(LocalDatabase, HoldsTheClassificationsOfTheCompanyTemplate) {
    MadeFile company(DataFile::Company);
    // Joins five columns into one text per row, so a difference in any of them makes the texts
    // differ. The ORDER BY lines up the rows of the two databases.
    const QString rows =
        u"SELECT 小科目分類 & ':' & 科目分類 & ':' & 部番号 & ':' & 決算の部No & ':' & 小科目分類名 "
        u"FROM T_科目分類 ORDER BY 小科目分類"_qs;
    EXPECT_EQ(texts(db, rows), texts(company.db(), rows));
    // Two empty tables would also compare equal, so the number of rows is checked as well.
    EXPECT_EQ(texts(db, rows).size(), 39);
}

TEST_F(LocalDatabase, StatementLinesInsertedWithoutTypeAreMainAccountLines) {
    // Type is left out on purpose, so the 2 read back is the default of T_決算書.
    db.execute(
        u"INSERT INTO T_決算書 ( 主科目名, 残高, 主科目の順番 ) SELECT 'x' AS 式0, 1 AS 式1, 10051 AS 式2;"_qs);
    EXPECT_EQ(vb::CLng(scalar(db, u"SELECT Type FROM T_決算書"_qs)), 2);
}
