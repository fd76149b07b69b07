/*
 * Tests how the system accounts of a company file get their class and ID, and the questions asked
 * about account IDs and names. The functions work on the company that is current; some tests point
 * the global path at a missing file to see the failure. The setting functions answer with an empty
 * text on success and with an error text when the file cannot be opened.
 */
#include <gtest/gtest.h>

#include "ContextFixture.h"
#include "client/context/M経理定数_システム科目.h"
#include "runtime/vb/Convert.h"

namespace {

class SystemAccounts : public ::testing::Test {
protected:
    void SetUp() override { company_.makeCurrent(); }

    int classOf(const QString& name) {
        jet::Query q =
            company_.db().query(u"SELECT 小科目分類 FROM T_主科目 WHERE 主科目名 = '"_qs + name + u"'"_qs);
        // -1 stands for no account of that name. Just the first row is read, so a name that occurs
        // twice needs its own query.
        return q.next() ? vb::CInt(q.value(0)) : -1;
    }

    CompanyFile company_;
};

TEST_F(SystemAccounts, ClassificationFixGivesEachSystemAccountItsClass) {
    // The wrong class 99 is written first, so a right class afterwards must come from the function
    // and not from the file as it was made.
    company_.execute(
        u"UPDATE T_主科目 SET 小科目分類 = 99 WHERE 主科目ID IN (SELECT 主科目ID FROM T_システム科目)"_qs);
    ASSERT_EQ(sfSetシステム科目の小科目分類(), QString());
    EXPECT_EQ(classOf(u"現金"_qs), 1);
    EXPECT_EQ(classOf(u"仮払消費税"_qs), 5);
    EXPECT_EQ(classOf(u"仮受消費税"_qs), 10);
    EXPECT_EQ(classOf(u"当期未処分利益"_qs), 17);
    EXPECT_EQ(classOf(u"当期製品製造原価"_qs), 31);
    // 前期繰越利益: 17 for the row that cannot be entered, 38 for the other.
    jet::Query q = company_.db().query(
        u"SELECT T_主科目.小科目分類, T_システム科目.入力不可 FROM T_主科目 INNER JOIN T_システム科目 ON "
        u"T_主科目.主科目ID = T_システム科目.主科目ID WHERE T_主科目.主科目名 = '前期繰越利益'"_qs);
    int rows = 0;
    while (q.next()) {
        ++rows;
        EXPECT_EQ(vb::CInt(q.value(0)), vb::CBool(q.value(1)) ? 17 : 38);
    }
    // Without the count, a query that found no rows would pass.
    EXPECT_EQ(rows, 2);
}

TEST_F(SystemAccounts, ClassificationFixOnAMissingFileReportsIt) {
    gDataBase.M_MDB_Dir_Kaimo = company_.folder() + u"/none.mdb"_qs;
    EXPECT_EQ(sfSetシステム科目の小科目分類(), u"sfSetシステム科目の小科目分類\t-1\tServerCn Open Err\n"_qs);
}

TEST_F(SystemAccounts, IdWriteBackFillsTheIdGlobals) {
    // With the stored IDs at 0, the IDs below cannot simply have been read back from the table.
    company_.execute(u"UPDATE T_システム科目 SET 主科目ID = 0"_qs);
    ASSERT_EQ(sfSetTシステム科目ID(), QString());
    EXPECT_EQ(vb::CLng(g現金ID), 1);
    EXPECT_EQ(vb::CLng(g仮払消費税ID), 21);
    EXPECT_EQ(vb::CLng(g仮受消費税ID), 50);
    EXPECT_EQ(vb::CLng(g前期繰越利益ID), 61);
    EXPECT_EQ(vb::CLng(g前期繰越利益ID2), 116);
    EXPECT_EQ(vb::CLng(g当期未処分利益ID), 62);
    EXPECT_EQ(vb::CLng(g当期製品製造原価ID), 73);
}

TEST_F(SystemAccounts, TestsAnswerForTheOpenCompany) {
    EXPECT_TRUE(ISシステム科目(1));
    EXPECT_FALSE(ISシステム科目(2));
    // The second function accepts the two consumption tax accounts, 21 and 50, but not cash, 1.
    EXPECT_TRUE(ISシステム科目2(21));
    EXPECT_TRUE(ISシステム科目2(vb::Variant(50)));
    EXPECT_FALSE(ISシステム科目2(1));
    EXPECT_TRUE(df前期繰越利益ID(116));
    EXPECT_FALSE(df前期繰越利益ID(61));
    EXPECT_TRUE(df現金ID(1));
    EXPECT_FALSE(df現金ID(21));
    // True means the name may be used; 現金 belongs to a system account.
    EXPECT_FALSE(df科目名の検証(u"現金"_qs));
    EXPECT_TRUE(df科目名の検証(u"普通預金"_qs));

    // Another company whose cash account has another ID: the list follows the company that is open.
    CompanyFile other(u"other.mdb"_qs);
    other.execute(u"UPDATE T_システム科目 SET 主科目ID = 999 WHERE 勘定科目 = '現金'"_qs);
    other.makeCurrent();
    EXPECT_TRUE(ISシステム科目(999));
    EXPECT_FALSE(ISシステム科目(1));
}

TEST_F(SystemAccounts, AListThatCannotBeReadIsShownAndAnswersNeutrally) {
    ShownMessages shown;
    gDataBase.M_MDB_Dir_Kaimo = company_.folder() + u"/none.mdb"_qs;
    EXPECT_FALSE(ISシステム科目(1));
    EXPECT_TRUE(df科目名の検証(u"現金"_qs));
    ASSERT_EQ(shown.texts.size(), 2);
    // The end is compared, from the separator on: function name, number and error text, parted by
    // tabs.
    EXPECT_TRUE(shown.texts[0].endsWith(u" | ISシステム科目\t-2\tsfOpenRecordsetBySQL Err\n"_qs));
    EXPECT_TRUE(shown.texts[1].endsWith(u" | df科目名の検証\t-1\tsfOpenRecordsetBySQL Err\n"_qs));
}

TEST(ReservedNames, RefusedAlsoWithBlanksInsideAndAround) {
    struct Case {
        QString name;
        bool usable;
    };
    // The answer is true for a name that may be used, in spite of the function's name. Blanks of
    // both widths do not count in the comparison, so 現 金 is refused like 現金.
    const Case cases[] = {
        {u""_qs, false},
        {u"現金"_qs, false},
        {u"現 金"_qs, false},
        {u"　現　金　"_qs, false},
        {u" 未定 "_qs, false},
        {u"前期 繰越　利益"_qs, false},
        {u"（うち当期損益）"_qs, false},
        {u"(うち当期損益)"_qs, false},
        {u"（うち 当期損益)"_qs, true},  // mixed brackets are no reserved name
        {u"当期製品製造原価"_qs, false},
        {u"現金過不足"_qs, true},
        {u"普通預金"_qs, true},
    };
    for (const Case& c : cases) EXPECT_EQ(dfISシステム科目名(c.name), c.usable) << c.name.toStdString();
}

}  // namespace
