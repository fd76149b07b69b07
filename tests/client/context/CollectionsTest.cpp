/*
 * Builds the global account, department, tax and description lists from a company file and checks
 * their content, their keys and the copies handed to the slip rows. The fixture adds departments,
 * balances and two sub-accounts to the file; each test then sets the members of g会社 that steer the
 * build and calls sfSetCol. An empty return text means success. The lists are globals that outlast
 * a call, so several tests build twice to prove that a later failure does not leave the earlier
 * company's data behind.
 */
#include <gtest/gtest.h>

#include "ContextFixture.h"
#include "client/context/M経理定数_Collections.h"
#include "runtime/jet/Catalog.h"
#include "runtime/vb/Convert.h"

namespace {

class Collections : public ::testing::Test {
protected:
    void SetUp() override {
        company_.makeCurrent();
        // This record is global and would carry settings over from the test before.
        g会社 = 会社DataType{};
        // Two departments and a department group, each department with every main account; one
        // sub-account under the first main account.
        company_.execute(u"INSERT INTO T_部門 (ID, 順番, グループ, 名) VALUES (11, 1, 0, '本社')"_qs);
        // ID 13 and order 3 differ on purpose, so that a key built from the wrong one is noticed.
        company_.execute(u"INSERT INTO T_部門 (ID, 順番, グループ, 名) VALUES (13, 3, 0, '工場')"_qs);
        company_.execute(u"INSERT INTO T_部門 (ID, 順番, グループ, 名) VALUES (20, 9, 1, '営業グループ')"_qs);
        company_.execute(u"INSERT INTO T_グループ (ID, 順番, グループ, 名) VALUES (1, 1, 1, '全社')"_qs);
        // One balance row for each main account, the same for both departments, which gives the
        // factor 2 in the count checked later.
        company_.execute(u"INSERT INTO T_主科目残高 (部門ID, 主科目ID) SELECT 11, 主科目ID FROM T_主科目"_qs);
        company_.execute(u"INSERT INTO T_主科目残高 (部門ID, 主科目ID) SELECT 13, 主科目ID FROM T_主科目"_qs);
        // The lowest order among the visible accounts of class 38 or below. Such an account is in
        // the list for both kinds of business, so the sub-accounts hung on it can be expected in
        // each case.
        firstMain_ = vb::CLng(scalar(
            u"SELECT Min(主科目の順番) FROM T_主科目 WHERE 非表示科目 = False AND 小科目分類 <= 38"_qs));
        firstMainId_ = vb::CLng(
            scalar(u"SELECT 主科目ID FROM T_主科目 WHERE 主科目の順番 = "_qs + QString::number(firstMain_)));
        addSubAccount(501, 1, u"当座A"_qs, u"A001"_qs);
        addSubAccount(502, 2, u"当座B"_qs, u"A002"_qs);
    }
    // Gives an empty Variant when the query finds no row.
    vb::Variant scalar(const QString& sql) {
        jet::Query q = company_.db().query(sql);
        return q.next() ? q.value(0) : vb::Variant();
    }
    // Needs firstMainId_ to be set already. The balance row is written for department 13 only, so
    // the sub-account has no balance entry under department 11.
    void addSubAccount(int id, int code, const QString& name, const QString& mainSubCode) {
        const QString values = QString::number(id) + u", "_qs + QString::number(code) + u", "_qs +
                               QString::number(firstMainId_) + u", '"_qs + name + u"', '"_qs + mainSubCode +
                               u"'"_qs;
        company_.execute(
            u"INSERT INTO T_副科目 (副科目ID, コード, 主科目ID, 副科目名, 主副コード) VALUES ("_qs + values +
            u")"_qs);
        company_.execute(u"INSERT INTO T_副科目残高 (部門ID, 主科目ID, 副科目ID) VALUES (13, "_qs +
                         QString::number(firstMainId_) + u", "_qs + QString::number(id) + u")"_qs);
    }
    // Takes column 0 of each list row as the main account ID and looks its class up in the table,
    // since the class is what separates the two kinds of business.
    int largestClass(const vb::CollectionPtr& accounts) {
        int largest = 0;
        for (const vb::Variant& row : *accounts) {
            const int cls =
                vb::CLng(scalar(u"SELECT 小科目分類 FROM T_主科目 WHERE 主科目ID = "_qs + vb::CStr(row(0))));
            largest = std::max(largest, cls);
        }
        return largest;
    }

    CompanyFile company_;
    int firstMain_ = 0;
    int firstMainId_ = 0;
};

TEST_F(Collections, EachDepartmentSettingAndKindOfBusiness) {
    struct Case {
        int16_t 部門設定;
        int16_t 業種区分;
    };
    const Case cases[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "部門設定 " << c.部門設定 << " 業種区分 " << c.業種区分);
        // Made anew for each case, so that no list from the case before can satisfy the
        // comparisons.
        InstalledRowSettings installed;
        g会社.部門設定 = c.部門設定;
        g会社.業種区分 = c.業種区分;
        ASSERT_EQ(sfSetCol(), QString());
        const RowSettingsView& rows = *installed.rows;
        EXPECT_EQ(rows.税区分, gCol税区分);
        EXPECT_EQ(rows.税率, gCol税率);
        EXPECT_EQ(rows.摘要, gCol摘要);
        EXPECT_EQ(rows.摘要選択, gCol摘要選択);
        EXPECT_EQ(rows.部門, gCol部門);
        EXPECT_GT(gCol主科目->count(), 0);  // the plain lists are always kept for the program's screens
        EXPECT_EQ(gCol副科目->count(), 2);
        if (c.部門設定 == 1) {
            EXPECT_EQ(gCol部門->count(), 2);  // the group row of T_部門 is no department
            // The key is the department's order, 3, not its ID, 13, and column 3 is order and name
            // together.
            EXPECT_EQ(vb::CStr(gCol部門->item(u"3"_qs)(3)), u"3 工場"_qs);
            EXPECT_EQ(rows.主科目, gCol主科目残高);
            EXPECT_EQ(rows.副科目, gCol副科目残高);
            EXPECT_EQ(gCol主科目残高->count(), 2 * gCol主科目->count());
            // Department 3, main account of order n: key 3 * 10000 + n.
            const vb::Variant& row = gCol主科目残高->item(QString::number(30000 + firstMain_));
            EXPECT_EQ(vb::CLng(row(15)), 3);
            // Department order and main-sub code are joined without a separator: 3 and A002 give
            // 3A002.
            EXPECT_EQ(vb::CStr(gCol副科目残高->item(u"3A002"_qs)(1)), u"当座B"_qs);
        } else {
            // With setting 2 the lists by department are left empty and the rows get the plain
            // ones.
            EXPECT_EQ(gCol部門->count(), 0);
            EXPECT_EQ(gCol主科目残高->count(), 0);
            EXPECT_EQ(gCol副科目残高->count(), 0);
            EXPECT_EQ(rows.主科目, gCol主科目);
            EXPECT_EQ(rows.副科目, gCol副科目);
        }
        // Kind 1 keeps the accounts of classes above 38; kind 2 leaves them out.
        if (c.業種区分 == 1)
            EXPECT_GT(largestClass(gCol主科目), 38);
        else
            EXPECT_LE(largestClass(gCol主科目), 38);
        EXPECT_EQ(vb::CStr(gCol副科目->item(u"A001"_qs)(5)), u"1 当座A"_qs);
    }
}

TEST_F(Collections, TaxListsLeaveOutDeletedCategoriesAndPutNewestRatesFirst) {
    g会社.部門設定 = 2;
    company_.execute(u"UPDATE T_税区分 SET 削除 = 1 WHERE ID = 2"_qs);
    // Null counts as deleted here just as 1 does, so two categories drop out of the total.
    company_.execute(u"UPDATE T_税区分 SET 削除 = Null WHERE ID = 3"_qs);
    const int all = vb::CLng(scalar(u"SELECT Count(*) FROM T_税区分"_qs));
    ASSERT_EQ(sfSetCol(), QString());
    EXPECT_EQ(gCol税区分->count(), all - 2);
    // Larger than any date serial, so the first rate passes. Equal dates may follow each other.
    double previous = 1e9;
    for (const vb::Variant& rate : *gCol税率) {
        const double date = vb::CDate(rate(1)).asDateSerial();
        EXPECT_LE(date, previous);
        previous = date;
    }
}

TEST_F(Collections, DuplicateMainSubCodeIsReportedAndTheBuildGoesOn) {
    ShownMessages shown;
    g会社.部門設定 = 2;
    // A third sub-account with the code A001, which is already a key in the list.
    addSubAccount(503, 3, u"当座C"_qs, u"A001"_qs);
    ASSERT_EQ(sfSetCol(), QString());
    // One message names the repeated key, the other tells the user how to repair it. The build
    // still returns success.
    ASSERT_EQ(shown.texts.size(), 2);
    EXPECT_TRUE(shown.texts[0].startsWith(u"strKeyが重複しています 主副コード A001"_qs))
        << shown.texts[0].toStdString();
    EXPECT_EQ(shown.texts[1],
              u"この副科目名を含むすべての主科目について、勘定科目登録画面で　編集 - 保存　して下さい。"_qs);
    EXPECT_EQ(gCol副科目->count(), 2);  // the rows before the duplicate
}

TEST_F(Collections, AFailedStepEmptiesEveryLaterListAlsoForTheRows) {
    InstalledRowSettings installed;
    g会社.部門設定 = 2;
    ASSERT_EQ(sfSetCol(), QString());
    const vb::CollectionPtr before = gCol主科目;
    // Without a filled first build, the empty lists checked further down would prove nothing.
    ASSERT_GT(before->count(), 0);
    // The next company's file lacks its description table.
    jet::Catalog(company_.db()).dropTable(u"T_摘要登録"_qs);
    // 摘要 is built before the step that fails, so it keeps this one row while 摘要選択 is empty.
    company_.execute(u"INSERT INTO T_摘要 (摘要番号, 摘要文) VALUES (1, '家賃')"_qs);
    const QString failed = sfSetCol();
    EXPECT_TRUE(failed.endsWith(u" | sfSetCol\t-1\tsfSetCol摘要選択 Err\n"_qs)) << failed.toStdString();
    EXPECT_EQ(gCol摘要->count(), 1);
    EXPECT_EQ(gCol摘要選択->count(), 0);
    EXPECT_EQ(installed.rows->摘要選択, gCol摘要選択);

    // A file that does not exist already fails at 税区分, the first step, so all seven lists end up
    // empty.
    gDataBase.M_MDB_Dir_Kaimo = company_.folder() + u"/none.mdb"_qs;
    EXPECT_TRUE(sfSetCol().endsWith(u" | sfSetCol\t-1\tsfSetCol税区分 Err\n"_qs));
    for (const vb::CollectionPtr& list :
         {gCol税区分, gCol税率, gCol部門, gCol主科目, gCol副科目, gCol摘要, gCol摘要選択})
        EXPECT_EQ(list->count(), 0);
    // The rows must also be handed the emptied lists, or they would go on offering the earlier
    // accounts.
    EXPECT_EQ(installed.rows->主科目, gCol主科目);
    EXPECT_EQ(installed.rows->主科目->count(), 0);
}

TEST_F(Collections, AnUnsetDepartmentSettingIsRefusedWithEmptyLists) {
    InstalledRowSettings installed;
    g会社.部門設定 = 2;
    ASSERT_EQ(sfSetCol(), QString());
    // Neither 1 nor 2, so there is no telling which lists the rows should use. The build ends with
    // code -3 and clears what the first call had filled.
    g会社.部門設定 = 0;
    const QString refused = sfSetCol();
    EXPECT_EQ(refused, u"sfSetCol\t-3\t"_qs + k部門設定不正 + u"\n"_qs);
    EXPECT_EQ(gCol主科目->count(), 0);
    EXPECT_EQ(installed.rows->主科目->count(), 0);
    EXPECT_EQ(installed.rows->副科目->count(), 0);
    EXPECT_EQ(installed.rows->税区分->count(), 0);
}

TEST_F(Collections, GroupsOnlyWithDepartments) {
    g会社.部門設定 = 1;
    ASSERT_EQ(sfSetColグループ(), QString());
    EXPECT_EQ(gColグループ->count(), 1);
    g会社.部門設定 = 2;
    ASSERT_EQ(sfSetColグループ(), QString());
    // The second call has to empty the list that the first one filled with 全社.
    EXPECT_EQ(gColグループ->count(), 0);
}

}  // namespace
