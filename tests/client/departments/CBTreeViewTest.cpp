/*
 * Checks how the department and group trees are read from a company database, edited in memory and
 * written back. Tests store rows through TreeCompany, load them with sfSet部門, change the entries
 * of cle部門 and save, then compare the table's raw rows. Those entries are keyed by 順番 and not by
 * ID. A save takes the list as the full content of the table, so a stored row that is no longer
 * listed is deleted, except that an empty list changes nothing.
 */
#include <gtest/gtest.h>

#include "client/departments/CBTreeView.h"
#include "tests/client/departments/TreeFixture.h"

namespace {

const QString kDepartments = QStringLiteral("SELECT * From T_部門;");
const QString kGroups = QStringLiteral("SELECT * From T_グループ;");

// Keys in the order the entries are held, which lets a test check the loading order.
QStringList keys(const TreeEntries& entries) {
    QStringList out;
    for (const TreeEntry& e : entries) out << entries.keyOf(e);
    return out;
}

QString save(CBTreeView& tree, const QString& table) {
    return tree.sfSave部門(QStringLiteral("ID"), QStringLiteral("ID"), table,
                           QStringLiteral("SELECT * From %1;").arg(table));
}

// The ID is not set here, because the save assigns one to a new entry.
TreeEntry fresh(int number, const QString& name, int parent = 0) {
    TreeEntry e;
    e.順番 = number;
    e.名 = name;
    e.親の順番 = parent;
    return e;
}

// The node that stands above the departments. It is part of the list but never becomes a row:
// after a save the tables hold the other entries alone.
TreeEntry root() {
    TreeEntry e;
    e.ID = 0;
    e.名 = QStringLiteral("全て");
    e.グループ = 1;
    return e;
}

TEST(CBTreeView, EmptyTableLoadsNothing) {
    TreeCompany company;
    CBTreeView tree;
    EXPECT_EQ(tree.sfSet部門(0, company.path(), kDepartments), QString());
    EXPECT_TRUE(tree.cle部門().empty());
}

TEST(CBTreeView, NullColumnsLoadAsEmptyTextAndZero) {
    TreeCompany company;
    company.execute(QStringLiteral(
        "INSERT INTO T_部門 (ID, 順番, 名, グループ, 親の順番) VALUES (4, 7, Null, Null, Null)"));
    CBTreeView tree;
    ASSERT_EQ(tree.sfSet部門(0, company.path(), kDepartments), QString());
    // The key is the 順番, 7, and not the ID, 4.
    const TreeEntry& e = tree.cle部門().item(QStringLiteral("7"));
    EXPECT_EQ(e.ID, 4);
    EXPECT_EQ(e.名, QString());
    EXPECT_EQ(e.グループ, 0);
    EXPECT_EQ(e.親の順番, 0);
    EXPECT_FALSE(e.PulasID.has_value());
}

TEST(CBTreeView, ParentsAreLoadedBeforeTheirChildren) {
    TreeCompany company;
    // The parent is named by its 順番: 5 means 営業部, whose ID is 2. 営業一課 is stored first, yet it has
    // to load last, after its parent.
    company.department(1, 12, QStringLiteral("営業一課"), 0, 5);
    company.department(2, 5, QStringLiteral("営業部"), 1, 0);
    company.department(3, 3, QStringLiteral("総務"));
    CBTreeView tree;
    ASSERT_EQ(tree.sfSet部門(0, company.path(), kDepartments), QString());
    EXPECT_EQ(keys(tree.cle部門()), (QStringList{"5", "3", "12"}));
}

TEST(CBTreeView, GroupModeLoadsPulasIdAndTheDepartmentsById) {
    TreeCompany company;
    company.department(8, 2, QStringLiteral("製造"));
    company.group(1, 1, QStringLiteral("本社"), 1, 0, 0);
    company.group(2, 2, QStringLiteral("製造"), 0, 1, 8);
    CBTreeView tree;
    tree.setPulas(true);
    ASSERT_EQ(tree.sfSet部門(0, company.path(), kGroups), QString());
    ASSERT_EQ(tree.sfSetClePulas(0, company.path(), kDepartments), QString());
    // PulasID 8 is the ID of the department 製造, whose 順番 is 2. That is why clePulas is keyed by
    // ID, unlike cle部門.
    EXPECT_EQ(tree.cle部門().item(QStringLiteral("2")).PulasID, 8);
    EXPECT_EQ(keys(tree.clePulas()), QStringList{"8"});
}

TEST(CBTreeView, EmptyArgumentsAreRefusedSqlFirst) {
    CBTreeView tree;
    // With both arguments empty the SQL is the one reported; the path is named once the SQL is
    // there.
    EXPECT_TRUE(tree.sfSet部門(0, QString(), QString()).contains(QStringLiteral("mySQLが空")));
    EXPECT_TRUE(tree.sfSet部門(0, QString(), kDepartments).contains(QStringLiteral("MDB_Dirが空")));
    EXPECT_TRUE(tree.sfSetClePulas(0, QString(), QString()).contains(QStringLiteral("mySQLが空")));
}

TEST(CBTreeView, SavingOnlyTheRootDeletesEveryRow) {
    TreeCompany company;
    company.department(1, 1, QStringLiteral("総務"));
    company.department(2, 2, QStringLiteral("営業"));
    CBTreeView tree;
    // The save takes no path, so the tree has to learn the database from a load; this one matches
    // no row and leaves the list empty.
    ASSERT_EQ(tree.sfSet部門(0, company.path(), QStringLiteral("SELECT * From T_部門 WHERE 0 = 1;")),
              QString());
    tree.cle部門().add(root());
    EXPECT_EQ(save(tree, QStringLiteral("T_部門")), QString());
    EXPECT_TRUE(company.rows(QStringLiteral("T_部門")).isEmpty());
}

TEST(CBTreeView, SavingAnEmptyListChangesNothing) {
    TreeCompany company;
    company.department(1, 1, QStringLiteral("総務"));
    CBTreeView tree;
    // No root was added here. An empty list is not taken as a wish to delete everything, and the
    // save still reports success.
    EXPECT_EQ(save(tree, QStringLiteral("T_部門")), QString());
    EXPECT_EQ(company.rows(QStringLiteral("T_部門")), QStringList{"1/1/総務/0/0"});
}

// A new node is numbered above the largest ID stored before the save, so it never takes the ID
// (and with it the balances) of a node removed in the same save.
TEST(CBTreeView, NewEntriesGetConsecutiveIdsAboveEveryStoredOne) {
    TreeCompany company;
    company.department(1, 1, QStringLiteral("総務"));
    company.department(5, 2, QStringLiteral("営業"));
    CBTreeView tree;
    ASSERT_EQ(tree.sfSet部門(0, company.path(), kDepartments), QString());
    tree.cle部門().add(root());
    // Key 2 is 営業, which holds the largest stored ID, 5. The new entries must get 6 and 7,
    // although 5 becomes free in this save.
    tree.cle部門().remove(QStringLiteral("2"));
    tree.cle部門().add(fresh(3, QStringLiteral("製造")));
    tree.cle部門().add(fresh(4, QStringLiteral("開発")));
    ASSERT_EQ(save(tree, QStringLiteral("T_部門")), QString());
    EXPECT_EQ(company.rows(QStringLiteral("T_部門")),
              (QStringList{"1/1/総務/0/0", "6/3/製造/0/0", "7/4/開発/0/0"}));
}

TEST(CBTreeView, WithoutPulasNoPulasIdIsWritten) {
    TreeCompany company;
    company.group(1, 1, QStringLiteral("本社"), 0, 0, 9);
    CBTreeView tree;
    ASSERT_EQ(tree.sfSet部門(0, company.path(), kGroups), QString());
    // A copy, so the new name reaches the tree only through replace. With setPulas left off the
    // column is neither loaded nor written, and the stored 9 at the end of the row survives.
    TreeEntry renamed = tree.cle部門().item(QStringLiteral("1"));
    EXPECT_FALSE(renamed.PulasID.has_value());
    renamed.名 = QStringLiteral("東京");
    tree.cle部門().replace(QStringLiteral("1"), renamed);
    ASSERT_EQ(save(tree, QStringLiteral("T_グループ")), QString());
    EXPECT_EQ(company.rows(QStringLiteral("T_グループ")), QStringList{"1/1/東京/0/0/9"});
}

TEST(CBTreeView, GroupModeWritesPulasId) {
    TreeCompany company;
    CBTreeView tree;
    tree.setPulas(true);
    ASSERT_EQ(tree.sfSet部門(0, company.path(), kGroups), QString());
    TreeEntry item = fresh(2, QStringLiteral("製造"));
    item.PulasID = 8;
    tree.cle部門().add(item);
    ASSERT_EQ(save(tree, QStringLiteral("T_グループ")), QString());
    // The table was empty, so numbering starts at ID 1, while the 順番 stays the 2 it was given.
    EXPECT_EQ(company.rows(QStringLiteral("T_グループ")), QStringList{"1/2/製造/0/0/8"});
}

TEST(CBTreeView, AFailedSaveLeavesTheTableAsItWas) {
    TreeCompany company;
    company.department(1, 1, QStringLiteral("総務"));
    CBTreeView tree;
    ASSERT_EQ(tree.sfSet部門(0, company.path(), kDepartments), QString());
    tree.cle部門().remove(QStringLiteral("1"));
    tree.cle部門().add(fresh(2, QStringLiteral("営業")));
    // The insert names a column the table lacks: it fails after the delete ran.
    EXPECT_NE(tree.sfSave部門(QStringLiteral("番号なし"), QStringLiteral("ID"), QStringLiteral("T_部門"),
                              QStringLiteral("SELECT * From T_部門;")),
              QString());
    // The old row is still there and the new one is not, so the delete and the insert take effect
    // together or not at all.
    EXPECT_EQ(company.rows(QStringLiteral("T_部門")), QStringList{"1/1/総務/0/0"});
}

TEST(CBTreeView, DeleteGroupsEmptiesTheGroupTable) {
    TreeCompany company;
    company.group(1, 1, QStringLiteral("本社"), 1, 0, 0);
    CBTreeView tree;
    // sfDeleteグループ takes no path either; loading the departments is what gives the tree its
    // database here.
    ASSERT_EQ(tree.sfSetClePulas(0, company.path(), kDepartments), QString());
    EXPECT_EQ(tree.sfDeleteグループ(), QString());
    EXPECT_TRUE(company.rows(QStringLiteral("T_グループ")).isEmpty());
}

}  // namespace
