/*
 * Exercises the tax-category list without its form: rows are loaded, added, removed and saved
 * through CB税区分, and the results are read back by SQL from the same company file. The list's
 * methods answer with an empty string on success and with the message text on refusal. Adding and
 * removing change only the recordset; the table is written by sfSave税区分, so names and use are
 * checked there.
 */
#include "AccountFixture.h"
#include "client/accounts/CB税区分.h"
#include "runtime/vb/Convert.h"

namespace {

class TaxCategories : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(list.sfSetDBPath(0, file.path()), QString()); }
    int32_t count(const QString& sql) { return vb::CLng(file.scalar(sql)); }
    // Writes to the current row, so it is called straight after sf行追加, which leaves the new row
    // current.
    void name(const QString& text) {
        list.rows()->setValue(u"税区分名"_qs, text);
        list.rows()->update();
    }

    AccountCompany file;
    CB税区分 list;
};

TEST_F(TaxCategories, AnEmptyTableGetsItsFirstRowsAndNumbersThemAboveTheLargest) {
    // Accounts are set to 0 first, so none still points at a category that the next statement
    // deletes.
    file.execute(u"UPDATE T_主科目 SET 借方税区分 = 0, 貸方税区分 = 0"_qs);
    file.execute(u"DELETE FROM T_税区分"_qs);
    // The message reports that nothing was found, yet the list stays usable and rows can be added
    // to it.
    EXPECT_EQ(list.sfLoad税区分(), u"Recordset is Empty"_qs);
    EXPECT_EQ(list.sf行削除(), QString());  // nothing to remove
    ASSERT_EQ(list.sf行追加(), QString());
    const auto rows = list.rows();
    EXPECT_EQ(rows->recordCount(), 1);
    EXPECT_EQ(vb::CLng(rows->value(u"グループ"_qs)), 1);
    EXPECT_EQ(vb::CLng(rows->value(u"削除"_qs)), 0);
    EXPECT_EQ(vb::CStr(rows->value(u"税区分名"_qs)), QString());
    EXPECT_EQ(list.sfSave税区分(), u"税区分名が空です"_qs);
    name(u"課税売上"_qs);
    ASSERT_EQ(list.sf行追加(), QString());
    name(u"課税仕入"_qs);
    ASSERT_EQ(list.sfSave税区分(), QString());
    // With no rows to count from, numbering starts at 1, in the order the rows were added.
    EXPECT_EQ(count(u"SELECT ID FROM T_税区分 WHERE 税区分名 = '課税売上'"_qs), 1);
    EXPECT_EQ(count(u"SELECT ID FROM T_税区分 WHERE 税区分名 = '課税仕入'"_qs), 2);
}

TEST_F(TaxCategories, NewRowsTakeConsecutiveIdsAboveTheLargest) {
    // コード 99 is larger than ID 40, so the expected 41 and 42 show that numbering follows ID and
    // leaves the gaps below 40 unfilled.
    file.execute(u"INSERT INTO T_税区分 (ID, コード, 税区分名) VALUES (40, 99, '既存')"_qs);
    ASSERT_EQ(list.sfLoad税区分(), QString());
    // Both rows are added before the single save, so the second number has to allow for the first.
    for (const QString& text : {u"甲"_qs, u"乙"_qs}) {
        ASSERT_EQ(list.sf行追加(), QString());
        name(text);
    }
    ASSERT_EQ(list.sfSave税区分(), QString());
    EXPECT_EQ(count(u"SELECT ID FROM T_税区分 WHERE 税区分名 = '甲'"_qs), 41);
    EXPECT_EQ(count(u"SELECT ID FROM T_税区分 WHERE 税区分名 = '乙'"_qs), 42);
}

TEST_F(TaxCategories, RemovingTheOnlyRowBlanksIt) {
    file.execute(u"DELETE FROM T_税区分 WHERE ID <> 1"_qs);
    ASSERT_EQ(list.sfLoad税区分(), QString());
    ASSERT_EQ(list.sf行削除(), QString());
    EXPECT_EQ(list.rows()->recordCount(), 1);
    // The list keeps one blank row instead of becoming empty, and its missing name then stops the
    // save.
    EXPECT_TRUE(list.rows()->value(u"ID"_qs).isNull());
    EXPECT_EQ(list.sfSave税区分(), u"税区分名が空です"_qs);
}

TEST_F(TaxCategories, ACategoryInUseIsNotRemoved) {
    // The %1 in use is replaced by the category's ID, giving one statement that makes the category
    // used in one place.
    struct Case {
        const char* label;
        QString use;
    };
    const Case cases[] = {
        {"account", u"UPDATE T_主科目 SET 貸方税区分 = %1 WHERE 主科目ID = 2"_qs},
        {"sub-account", u"INSERT INTO T_副科目 (副科目ID, 主科目ID, 借方税区分) VALUES (9, 2, %1)"_qs},
        {"slip line", u"INSERT INTO T_仕訳伝票明細 (明細ID, ID, 貸方税区分ID) VALUES (9, 9, %1)"_qs},
        {"template line", u"INSERT INTO T_自動仕訳伝票明細 (明細ID, ID, 借方税区分ID) VALUES (9, 9, %1)"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh company file per case keeps one case's reference from protecting the category in
        // the next.
        AccountCompany own;
        CB税区分 categories;
        ASSERT_EQ(categories.sfSetDBPath(0, own.path()), QString());
        const int32_t id = vb::CLng(own.scalar(u"SELECT Max(ID) FROM T_税区分"_qs));
        const QString name =
            vb::CStr(own.scalar(u"SELECT 税区分名 FROM T_税区分 WHERE ID = "_qs + QString::number(id)));
        // Moves the accounts to category 1, so that they do not use the category under test unless
        // the case makes them.
        own.execute(u"UPDATE T_主科目 SET 借方税区分 = 1, 貸方税区分 = 1"_qs);
        own.execute(c.use.arg(id));
        ASSERT_EQ(categories.sfLoad税区分(), QString());
        const auto rows = categories.rows();
        // sf行削除 works on the current row, so the list is first moved to the category; eof would
        // mean it was not found.
        rows->find(u"ID = "_qs + QString::number(id));
        ASSERT_FALSE(rows->eof());
        // Removal from the list succeeds even for a used category; the refusal comes from the
        // save, which leaves the table's row in place.
        ASSERT_EQ(categories.sf行削除(), QString());
        EXPECT_EQ(categories.sfSave税区分(),
                  u"税区分「"_qs + name + u"」は科目または仕訳で使用されているため削除できません"_qs);
        EXPECT_EQ(vb::CLng(own.scalar(u"SELECT Count(*) FROM T_税区分 WHERE ID = "_qs + QString::number(id))),
                  1);
    }
}

}  // namespace
