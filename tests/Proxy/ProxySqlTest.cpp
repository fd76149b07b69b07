/*
 * Checks the proxy members that hand SQL to the server: single statements, transaction series, the
 * edit lock and the row count. The ProxySql tests use a ServerDouble, which sets the answer and
 * logs the calls, to pin down how answers are passed on and how failures are worded. The
 * ProxySqlOnFile tests run the same members against the database file and check the stored rows. A
 * transaction series is opened by sfExecuteTransOn, fed by sfExecuteTrans and committed by
 * sfExecuteTransOff.
 */
#include <functional>

#include "ProxyFixture.h"
#include "ServerDoubles.h"

namespace {

class ProxySql : public ProxyFixture {
protected:
    void SetUp() override {
        ProxyFixture::SetUp();
        // The double goes in after the base set-up, so its log holds only what a test causes.
        server_ = std::make_shared<ServerDouble>();
        proxy_.setServer(server_);
    }
    std::shared_ptr<ServerDouble> server_;
};

// What each pass-through member answers when the server answers with a failure text.
TEST_F(ProxySql, AServerFailureIsChainedWithTheMembersOwnLine) {
    struct Case {
        const char* member;
        std::function<QString(CProxy&)> call;
        // The name in the proxy's error line. The transaction members report the server's member,
        // the others their own.
        const char* name;
        const char* message;
    };
    const vb::Variant sql("UPDATE T_科目 SET 順番 = 3");
    const std::vector<Case> cases = {
        {"execute", [&](CProxy& p) { return p.sfDatasetExecute(sql); }, "IProxy_sfDatasetExecute",
         "m_Server.sfDatasetExecuteの呼び出しでエラー"},
        {"on", [](CProxy& p) { return p.sfExecuteTransOn(); }, "m_Server.sfExecuteTransOn",
         "TransOn出来ません"},
        {"trans", [&](CProxy& p) { return p.sfExecuteTrans(sql); }, "m_Server.sfExecuteTrans",
         "Execute出来ません"},
        {"off", [](CProxy& p) { return p.sfExecuteTransOff(); }, "m_Server.sfExecuteTransOff",
         "TransOff出来ません"},
        {"lock", [&](CProxy& p) { return p.sf編集処理(sql, 1); }, "IProxy_sf編集処理",
         "サーバーからデータを受け取れません"},
    };
    const QString serverText = line(QStringLiteral("IServer_x"), -2, QStringLiteral("だめ"));
    for (const Case& c : cases) {
        server_->answer = QString();
        // An empty answer means success for the other members, but the lock counts it as a
        // failure, so it skips this check.
        if (QString::fromUtf8(c.member) != QLatin1String("lock")) {
            EXPECT_EQ(c.call(proxy_), QString()) << c.member;
        }
        server_->answer = serverText;
        EXPECT_EQ(c.call(proxy_), serverText + QStringLiteral(" | ") +
                                      line(QString::fromUtf8(c.name), -1, QString::fromUtf8(c.message)))
            << c.member;
    }
}

// OK and NO are both valid answers and come back unchanged. An empty one gives a text that starts
// with the bar, since there is no server text to put before it.
TEST_F(ProxySql, TheEditLockPassesItsAnswersThroughAndChainsAnEmptyOne) {
    for (const char* answer : {"OK", "NO"}) {
        server_->answer = QString::fromUtf8(answer);
        EXPECT_EQ(proxy_.sf編集処理(QStringLiteral("SELECT 1"), 2), QString::fromUtf8(answer));
    }
    server_->answer = QString();
    EXPECT_EQ(proxy_.sf編集処理(QStringLiteral("SELECT 1"), 2),
              QStringLiteral(" | ") + line(QStringLiteral("IProxy_sf編集処理"), -1,
                                           QStringLiteral("サーバーからデータを受け取れません")));
    EXPECT_EQ(server_->calls.last(), QStringLiteral("lock2:SELECT 1"));
}

// An empty string and Null are refused alike, and the empty log shows that the refusal comes
// before the server call.
TEST_F(ProxySql, AnEmptyStatementReachesNoServer) {
    for (const vb::Variant& sql : {vb::Variant(QString()), vb::Variant::null()}) {
        EXPECT_EQ(proxy_.sfDatasetExecute(sql),
                  QStringLiteral(" | ") +
                      line(QStringLiteral("IProxy_sfDatasetExecute"), -1, QStringLiteral("引数が空です")));
    }
    EXPECT_TRUE(server_->calls.isEmpty());
}

// Errors raised below the proxy come back as its own error line with the number and message
// raised, and not as an exception. The row count has no text to return and answers -1. A null
// server gives 91, the Visual Basic number for an object variable that is not set.
TEST_F(ProxySql, AServerThatRaisesOrIsMissingIsTrapped) {
    server_->raises = true;
    EXPECT_EQ(proxy_.sfDatasetExecute(QStringLiteral("DELETE FROM T_科目")),
              line(QStringLiteral("IProxy_sfDatasetExecute"), dsServerError, QStringLiteral("落ちた")));
    EXPECT_EQ(proxy_.dfisSQLRecordCount(QStringLiteral("SELECT * FROM T_科目")), -1);
    proxy_.setServer(nullptr);
    EXPECT_EQ(proxy_.dfisSQLRecordCount(QStringLiteral("SELECT * FROM T_科目")), -1);
    EXPECT_TRUE(proxy_.sfExecuteTransOff().startsWith(QStringLiteral("IProxy_sfExecuteTransOff\t91\t")));
}

// The same members on a real company file.
using ProxySqlOnFile = ProxyFixture;

// The file starts with two accounts, 現金 and 預金. One is changed and one deleted, so a single row
// with 順番 5 remains.
TEST_F(ProxySqlOnFile, ATransactionSeriesIsCommittedAtItsEnd) {
    ASSERT_EQ(proxy_.sfExecuteTransOn(), QString());
    ASSERT_EQ(proxy_.sfExecuteTrans(QStringLiteral("UPDATE T_科目 SET 順番 = 5 WHERE 名前 = '現金'")),
              QString());
    ASSERT_EQ(proxy_.sfExecuteTrans(QStringLiteral("DELETE FROM T_科目 WHERE 名前 = '預金'")), QString());
    ASSERT_EQ(proxy_.sfExecuteTransOff(), QString());
    EXPECT_EQ(proxy_.dfisSQLRecordCount(QStringLiteral("SELECT * FROM T_科目")), 1);
    EXPECT_EQ(vb::CLng(scalar(QStringLiteral("SELECT 順番 FROM T_科目"))), 5);
}

TEST_F(ProxySqlOnFile, AFailedStatementRollsTheSeriesBack) {
    ASSERT_EQ(proxy_.sfExecuteTransOn(), QString());
    ASSERT_EQ(proxy_.sfExecuteTrans(QStringLiteral("DELETE FROM T_科目")), QString());
    const QString failed = proxy_.sfExecuteTrans(QStringLiteral("DELETE FROM 無い表"));
    // Only the end is compared, because the database's own message stands in front of it.
    EXPECT_TRUE(failed.endsWith(
        line(QStringLiteral("m_Server.sfExecuteTrans"), -1, QStringLiteral("Execute出来ません"))))
        << failed.toStdString();
    // Both accounts are back without a call to sfExecuteTransOff: the failed statement itself
    // undid the earlier delete.
    EXPECT_EQ(proxy_.dfisSQLRecordCount(QStringLiteral("SELECT * FROM T_科目")), 2);
}

// The lock works through the row its statement finds. The first call sets 編集中 to 1, so the
// condition <>1 finds no row the second time and the answer is NO. The statement without that
// condition finds the row again and sets 2.
TEST_F(ProxySqlOnFile, TheEditLockIsTakenOnceAndReleased) {
    const QString locked = QStringLiteral(
        "SELECT T_伝票.ID, T_伝票.編集中 From T_伝票 WHERE (((T_伝票.ID)=1) AND ((T_伝票.編集中)<>1));");
    const QString any =
        QStringLiteral("SELECT T_伝票.ID, T_伝票.編集中 From T_伝票 WHERE (((T_伝票.ID)=1));");
    EXPECT_EQ(proxy_.sf編集処理(locked, 1), QStringLiteral("OK"));
    EXPECT_EQ(proxy_.sf編集処理(locked, 1), QStringLiteral("NO"));
    EXPECT_EQ(proxy_.sf編集処理(any, 2), QStringLiteral("OK"));
    EXPECT_EQ(vb::CLng(scalar(QStringLiteral("SELECT 編集中 FROM T_伝票 WHERE ID = 1"))), 2);
}

TEST_F(ProxySqlOnFile, ASingleStatementAndARowCount) {
    EXPECT_EQ(proxy_.sfDatasetExecute(QStringLiteral("INSERT INTO T_科目 (名前, 順番) VALUES ('売掛金', 3)")),
              QString());
    // One of the two stored accounts has a 順番 above 1, and the new one with 3 makes two.
    EXPECT_EQ(proxy_.dfisSQLRecordCount(QStringLiteral("SELECT * FROM T_科目 WHERE 順番 > 1")), 2);
}

}  // namespace
