/*
 * Checks that a rebuild brings the balance tables in line with the departments and accounts of the
 * company: lacking rows are added with balance 0 and in use, stale ones are removed, and the
 * remaining ones keep their values. The parameterised tests run once for each form of the rebuild,
 * and both forms must give the same rows. A test sets up a company, changes its master tables,
 * rebuilds, and compares the rows as text. Two further concerns are refusing to start on an empty
 * account collection and undoing a run that fails halfway.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

#include "client/balances/CB残高の登録部門別.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/ProgramGlobals.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"
#include "tests/client/balances/BalanceFixture.h"

namespace {

// The two forms of the rebuild: on a connection of its own, and through the proxy's series.
enum class Form { OwnConnection, Proxy };

// Uses a new business object for each run, so nothing is carried over in memory from the run
// before. The proxy form has to be bound to the file first; if binding fails, its message is
// returned and no rebuild is attempted.
QString rebuild(Form form) {
    CB残高の登録部門別 business;
    if (form == Form::OwnConnection) return business.sfMake残高テーブル();
    const QString bound = business.sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo);
    return bound.isEmpty() ? business.sfMake残高テーブル2() : bound;
}

struct RebuildCase {
    const char* name;
    // Applied between two rebuilds, so it describes what the second one has to catch up with.
    std::function<void(BalanceCompany&)> change;  // after a first run and one edited row (1/1: 500, 2)
    QStringList main;
    QStringList sub;
};

// The parts are department, main account, opening balance and use. Two departments with three
// accounts give six rows, and 1/1/500/2 is the edited one that a rebuild must not reset to 0/1.
const QStringList kAllMain = {"1/1/500/2", "1/2/0/1", "1/3/0/1", "2/1/0/1", "2/2/0/1", "2/3/0/1"};
// Here the second part is the sub-account: 11 and 21 in each of two departments.
const QStringList kAllSub = {"1/11/0/1", "1/21/0/1", "2/11/0/1", "2/21/0/1"};

// Expected rows are complete lists, so a row too many fails as well as one too few. Adding
// department 4, for example, appends three main rows to the six and two sub-account rows to the
// four.
const RebuildCase kCases[] = {
    {"nothing changed", [](BalanceCompany&) {}, kAllMain, kAllSub},
    {"new main account",
     [](BalanceCompany& c) { c.account(4, 0); },
     {"1/1/500/2", "1/2/0/1", "1/3/0/1", "1/4/0/1", "2/1/0/1", "2/2/0/1", "2/3/0/1", "2/4/0/1"},
     kAllSub},
    {"new sub-accounts, with and without 副科目設定",
     [](BalanceCompany& c) {
         // Sub-account 12 belongs to account 1 and 22 to account 2. Both departments get a row for
         // each, so four rows become eight.
         c.subAccount(12, 1);
         c.subAccount(22, 2);
     },
     kAllMain,
     {"1/11/0/1", "1/12/0/1", "1/21/0/1", "1/22/0/1", "2/11/0/1", "2/12/0/1", "2/21/0/1", "2/22/0/1"}},
    {"new department", [](BalanceCompany& c) { c.department(4, 0); },
     kAllMain + QStringList{"4/1/0/1", "4/2/0/1", "4/3/0/1"}, kAllSub + QStringList{"4/11/0/1", "4/21/0/1"}},
    {"department deleted",
     [](BalanceCompany& c) { c.execute(QStringLiteral("DELETE FROM T_部門 WHERE ID = 2")); },
     {"1/1/500/2", "1/2/0/1", "1/3/0/1"},
     {"1/11/0/1", "1/21/0/1"}},
    {"department turned into a folder",
     [](BalanceCompany& c) { c.execute(QStringLiteral("UPDATE T_部門 SET グループ = 1 WHERE ID = 1")); },
     {"2/1/0/1", "2/2/0/1", "2/3/0/1"},
     {"2/11/0/1", "2/21/0/1"}},
    {"accounts deleted",
     [](BalanceCompany& c) {
         // Deleting straight from the master tables leaves the balance rows behind, and the next
         // rebuild has to remove them. Account 2 keeps its own rows although its sub-account 21 is
         // gone.
         c.execute(QStringLiteral("DELETE FROM T_主科目 WHERE 主科目ID = 3"));
         c.execute(QStringLiteral("DELETE FROM T_副科目 WHERE 副科目ID = 21"));
     },
     {"1/1/500/2", "1/2/0/1", "2/1/0/1", "2/2/0/1"},
     {"1/11/0/1", "2/11/0/1"}},
    {"rows of the root 全社",
     [](BalanceCompany& c) {
         // Department 0 gets no balance rows: both inserted rows have to be gone after the
         // rebuild, which is why the expected lists are the plain ones.
         c.execute(QStringLiteral(
             "INSERT INTO T_主科目残高 (部門ID, 主科目ID, 期首残高, Enabled) VALUES (0, 1, 9, 1)"));
         c.execute(
             QStringLiteral("INSERT INTO T_副科目残高 (部門ID, 主科目ID, 副科目ID, 期首残高, Enabled) VALUES "
                            "(0, 1, 11, 9, 1)"));
     },
     kAllMain, kAllSub},
};

class RebuildTest : public ::testing::TestWithParam<Form> {};

TEST_P(RebuildTest, BringsTheRowsInLineWithTheCompany) {
    for (const RebuildCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new company for each case keeps the changes of one case out of the next.
        BalanceCompany company;
        ASSERT_EQ(rebuild(GetParam()), QString());
        // A rebuild that deleted and recreated the rows would lose this edit, so it shows that
        // existing rows are kept.
        company.execute(QStringLiteral(
            "UPDATE T_主科目残高 SET 期首残高 = 500, Enabled = 2 WHERE 部門ID = 1 AND 主科目ID = 1"));
        c.change(company);
        ASSERT_EQ(rebuild(GetParam()), QString());
        EXPECT_EQ(company.mainRows(), c.main);
        EXPECT_EQ(company.subRows(), c.sub);
        // A second run changes nothing.
        ASSERT_EQ(rebuild(GetParam()), QString());
        EXPECT_EQ(company.mainRows(), c.main);
        EXPECT_EQ(company.subRows(), c.sub);
    }
}

TEST_P(RebuildTest, AnEmptyMainAccountCollectionIsRefusedAndTouchesNothing) {
    BalanceCompany company;
    // Department 9 is not one the rebuild creates rows for, so a run that got as far as removing
    // stale rows would delete this one. Its survival shows that the check comes before any change.
    company.execute(
        QStringLiteral("INSERT INTO T_主科目残高 (部門ID, 主科目ID, 期首残高, Enabled) VALUES (9, 1, 7, 1)"));
    // The check looks at the collection in memory; the accounts in the file are still there.
    gCol主科目 = std::make_shared<vb::Collection>();
    const QString result = rebuild(GetParam());
    EXPECT_TRUE(result.startsWith(QStringLiteral(" | "))) << result.toStdString();
    EXPECT_TRUE(result.contains(QStringLiteral("col主科目.Count <= 0"))) << result.toStdString();
    EXPECT_EQ(company.mainRows(), QStringList{"9/1/7/1"});
    EXPECT_TRUE(company.subRows().isEmpty());
}

TEST_P(RebuildTest, AFailureMidwayKeepsNothingOfTheRun) {
    BalanceCompany company;
    ASSERT_EQ(rebuild(GetParam()), QString());
    // Gives the run a deletion to do, and account 4 gives it main-account rows to insert. The
    // lists taken next still show the balance tables from before that work, and they must come
    // back unchanged.
    company.execute(QStringLiteral("DELETE FROM T_部門 WHERE ID = 2"));
    company.account(4, 0);
    const QStringList main = company.mainRows();
    const QStringList sub = company.subRows();
    // Without a new sub-account the run would have no row to insert into T_副科目残高, and the trigger
    // would not fire.
    company.subAccount(12, 1);
    // The sub-account inserts come last: the deletions and main-account inserts ran before it fails.
    jet::Database::open(gDataBase.M_MDB_Dir_Kaimo)
        .executeNative(QStringLiteral("CREATE TRIGGER refuse AFTER INSERT ON T_副科目残高 BEGIN "
                                      "SELECT RAISE(ABORT, 'locked'); END"));
    EXPECT_FALSE(rebuild(GetParam()).isEmpty());
    EXPECT_EQ(company.mainRows(), main);
    EXPECT_EQ(company.subRows(), sub);
}

INSTANTIATE_TEST_SUITE_P(BothForms, RebuildTest, ::testing::Values(Form::OwnConnection, Form::Proxy),
                         [](const auto& info) {
                             return std::string(info.param == Form::OwnConnection ? "OwnConnection"
                                                                                  : "Proxy");
                         });

// Here the file itself has no main accounts while the collection in memory is left alone. The
// proxy form then answers with its usual text for an empty result, not with the message about the
// collection.
TEST(Rebuild2Test, AFileWithoutMainAccountsAnswersRecordsetIsEmpty) {
    BalanceCompany company;
    company.execute(QStringLiteral("DELETE FROM T_副科目"));
    company.execute(QStringLiteral("DELETE FROM T_主科目"));
    EXPECT_EQ(rebuild(Form::Proxy), QStringLiteral("Recordset is Empty"));
    EXPECT_TRUE(company.mainRows().isEmpty());
}

}  // namespace
