#include "ServerFixture.h"

namespace {

using LockTest = ServerFixture;

QString takeSql(int id) {
    return QStringLiteral("SELECT T_伝票.ID, T_伝票.編集中 From T_伝票 WHERE (((T_伝票.ID)=") +
           QString::number(id) + QStringLiteral(") AND ((T_伝票.編集中)<>1));");
}
QString releaseSql(int id) {
    return QStringLiteral("SELECT T_伝票.ID, T_伝票.編集中 From T_伝票 WHERE T_伝票.ID=") +
           QString::number(id) + QStringLiteral(";");
}

TEST_F(LockTest, TakeRefuseAndRelease) {
    EXPECT_EQ(server_.sf編集処理(takeSql(1), 1), QStringLiteral("OK"));
    EXPECT_EQ(count(QStringLiteral("SELECT 編集中 FROM T_伝票 WHERE ID = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT 編集中 FROM T_伝票 WHERE ID = 2")), 2);
    EXPECT_EQ(server_.sf編集処理(takeSql(1), 1), QStringLiteral("NO"));
    EXPECT_EQ(server_.sf編集処理(releaseSql(1), 2), QStringLiteral("OK"));
    EXPECT_EQ(count(QStringLiteral("SELECT 編集中 FROM T_伝票 WHERE ID = 1")), 2);
    EXPECT_EQ(server_.sf編集処理(releaseSql(99), 2), QStringLiteral("NO"));
}

TEST_F(LockTest, TwoUsersRaceForOneRecordAndOneWins) {
    CServer other;
    other.sfSetDBPath(0, path_);
    const QString first = server_.sf編集処理(takeSql(2), 1);
    const QString second = other.sf編集処理(takeSql(2), 1);
    EXPECT_EQ(first, QStringLiteral("OK"));
    EXPECT_EQ(second, QStringLiteral("NO"));
}

TEST_F(LockTest, MarksOnlyTheFirstRow) {
    EXPECT_EQ(
        server_.sf編集処理(QStringLiteral("SELECT ID, 編集中 FROM T_伝票 WHERE 編集中 = 2 ORDER BY ID"), 1),
        QStringLiteral("OK"));
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_伝票 WHERE 編集中 = 1")), 1);
}

TEST_F(LockTest, Failures) {
    const QString noColumn = server_.sf編集処理(QStringLiteral("SELECT ID FROM T_伝票 WHERE ID = 1"), 1);
    EXPECT_TRUE(noColumn.startsWith(QStringLiteral("IServer_sf編集処理\t"))) << noColumn.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT 編集中 FROM T_伝票 WHERE ID = 1")), 2);
    EXPECT_TRUE(server_.sf編集処理(QStringLiteral("SELECT * FROM 無い表"), 1)
                    .startsWith(QStringLiteral("IServer_sf編集処理\t-2\t")));
    server_.sfSetDBPath(0, QString());
    EXPECT_TRUE(server_.sf編集処理(takeSql(1), 1).startsWith(QStringLiteral("IServer_sf編集処理\t-1\t")));
    server_.sfSetDBPath(1, path_);
    EXPECT_EQ(server_.sf編集処理(takeSql(1), 1), QString());
}

}  // namespace
