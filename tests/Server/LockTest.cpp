#include <QDir>
#include <QProcess>

#include "ServerFixture.h"

namespace {

class LockTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        exec(QStringLiteral("INSERT INTO T_伝票 (摘要, 順番, 編集中) VALUES ('三', 0, 2)"));
    }
    // The IDs whose 編集中 holds the value, in ID order.
    QList<int> marked(int value) const {
        auto cn = std::make_shared<ado::Connection>();
        cn->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path_);
        auto rs = cn->execute(QStringLiteral("SELECT ID FROM T_伝票 WHERE 編集中 = ") +
                              QString::number(value) + QStringLiteral(" ORDER BY ID"));
        QList<int> ids;
        for (; !rs->eof(); rs->moveNext()) ids << vb::CLng(rs->value(0));
        cn->close();
        return ids;
    }
};

QString takeSql(int id) {
    return QStringLiteral("SELECT T_伝票.ID, T_伝票.編集中 From T_伝票 WHERE (((T_伝票.ID)=") +
           QString::number(id) + QStringLiteral(") AND ((T_伝票.編集中)<>1));");
}

struct LockCase {
    const char* name;
    const char* before;  // run first ("" for nothing)
    const char* sql;
    int16_t value;
    const char* answer;
    QList<int> markedOne;  // the IDs holding 1 afterwards
};

TEST_F(LockTest, MarksTheFirstRowInTheSelectsOrderInEveryForm) {
    const std::vector<LockCase> cases = {
        {"plain key form",
         "",
         "SELECT T_伝票.ID, T_伝票.編集中 From T_伝票 WHERE (((T_伝票.ID)=2) AND "
         "((T_伝票.編集中)<>1));",
         1,
         "OK",
         {2}},
        {"ORDER BY ID DESC marks the highest ID",
         "",
         "SELECT ID, 編集中 FROM T_伝票 WHERE 編集中 <> 1 ORDER BY ID DESC",
         1,
         "OK",
         {3}},
        {"three rows: only the first",
         "",
         "SELECT ID, 編集中 FROM T_伝票 WHERE 編集中 = 2 ORDER BY ID",
         1,
         "OK",
         {1}},
        {"without WHERE, ordered by another column",
         "",
         "SELECT ID, 編集中 FROM T_伝票 ORDER BY 順番",
         1,
         "OK",
         {3}},
        {"table alias",
         "",
         "SELECT a.ID, a.編集中 FROM T_伝票 AS a WHERE a.ID = 2 AND a.編集中 <> 1",
         1,
         "OK",
         {2}},
        {"join with the columns of one table",
         "",
         "SELECT T_伝票.ID, T_伝票.編集中 FROM T_伝票 INNER JOIN T_明細 ON T_伝票.ID = T_明細.ID WHERE "
         "T_明細.科目 = '電気' AND T_伝票.編集中 <> 1",
         1,
         "OK",
         {2}},
        {"a record marked already",
         "UPDATE T_伝票 SET 編集中 = 1 WHERE ID = 1",
         "SELECT T_伝票.ID, "
         "T_伝票.編集中 From T_伝票 WHERE (((T_伝票.ID)=1) AND ((T_伝票.編集中)<>1));",
         1,
         "NO",
         {1}},
        {"marked already, alias form",
         "UPDATE T_伝票 SET 編集中 = 1 WHERE ID = 2",
         "SELECT a.ID, a.編集中 FROM T_伝票 AS a WHERE a.ID = 2 AND a.編集中 <> 1",
         1,
         "NO",
         {2}},
        {"release",
         "UPDATE T_伝票 SET 編集中 = 1 WHERE ID = 1",
         "SELECT T_伝票.ID, T_伝票.編集中 From T_伝票 WHERE T_伝票.ID=1;",
         2,
         "OK",
         {}},
        {"release of a missing record",
         "",
         "SELECT T_伝票.ID, T_伝票.編集中 From T_伝票 WHERE T_伝票.ID=99;",
         2,
         "NO",
         {}},
    };
    for (const LockCase& c : cases) {
        exec(QStringLiteral("UPDATE T_伝票 SET 編集中 = 2"));
        if (*c.before) exec(QString::fromUtf8(c.before));
        EXPECT_EQ(server_.sf編集処理(QString::fromUtf8(c.sql), c.value), QString::fromUtf8(c.answer))
            << c.name;
        EXPECT_EQ(marked(1), c.markedOne) << c.name;
    }
}

TEST_F(LockTest, Failures) {
    const QString noColumn = server_.sf編集処理(QStringLiteral("SELECT ID FROM T_伝票 WHERE ID = 1"), 1);
    EXPECT_TRUE(noColumn.startsWith(QStringLiteral("IServer_sf編集処理\t3265\t"))) << noColumn.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT 編集中 FROM T_伝票 WHERE ID = 1")), 2);
    EXPECT_TRUE(server_.sf編集処理(QStringLiteral("SELECT * FROM 無い表"), 1)
                    .startsWith(QStringLiteral("IServer_sf編集処理\t-2\t")));
    server_.sfSetDBPath(0, QString());
    EXPECT_TRUE(server_.sf編集処理(takeSql(1), 1).startsWith(QStringLiteral("IServer_sf編集処理\t-1\t")));
    server_.sfSetDBPath(1, path_);
    EXPECT_EQ(server_.sf編集処理(takeSql(1), 1), QString());
}

// Two processes race for the same free records, one marking 1 and the other 3: every record goes to
// exactly one of them, and the other is told "NO" (never an error), whatever the form of the SELECT.
TEST_F(LockTest, TwoProcessesRacingForTheSameRecordsOneWinsTheOtherHearsNo) {
    constexpr int kRecords = 30;
    for (int i = 4; i <= kRecords; ++i)
        exec(QStringLiteral("INSERT INTO T_伝票 (順番, 編集中) VALUES (0, 2)"));
    const QList<std::pair<const char*, const char*>> forms = {
        {"plain key form",
         "SELECT T_伝票.ID, T_伝票.編集中 From T_伝票 WHERE (((T_伝票.ID)=%1) AND "
         "((T_伝票.編集中)=2));"},
        {"alias form", "SELECT a.ID, a.編集中 FROM T_伝票 AS a WHERE a.ID = %1 AND a.編集中 = 2"},
        {"first free row, highest ID first",
         "SELECT ID, 編集中 FROM T_伝票 WHERE 編集中 = 2 ORDER BY ID DESC"},
    };
    for (const auto& [name, form] : forms) {
        exec(QStringLiteral("UPDATE T_伝票 SET 編集中 = 2"));
        QStringList statements;
        for (int id = 1; id <= kRecords; ++id) {
            const QString sql = QString::fromUtf8(form);
            statements << (sql.contains(u"%1") ? sql.arg(id) : sql);
        }
        std::vector<std::unique_ptr<QProcess>> racers;
        for (const char* value : {"1", "3"}) {
            auto& racer = racers.emplace_back(std::make_unique<QProcess>());
            racer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            racer->start(QStringLiteral(LOCK_RACER),
                         QStringList{path_, QString::fromLatin1(value)} + statements);
            ASSERT_TRUE(racer->waitForStarted(10000)) << name;
            ASSERT_TRUE(racer->waitForReadyRead(10000)) << name;
            racer->readAll();  // "ready"
        }
        for (auto& racer : racers) {
            racer->write("go\n");
            racer->waitForBytesWritten(10000);
        }
        std::vector<int> wins;
        for (auto& racer : racers) {
            ASSERT_TRUE(racer->waitForFinished(60000)) << name;
            const QStringList answers =
                QString::fromUtf8(racer->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            ASSERT_EQ(answers.size(), kRecords) << name;
            for (const QString& answer : answers)
                EXPECT_TRUE(answer == u"OK" || answer == u"NO") << name << answer.toStdString();
            wins.push_back(int(answers.count(QStringLiteral("OK"))));
        }
        EXPECT_EQ(marked(1).size(), wins[0]) << name;
        EXPECT_EQ(marked(3).size(), wins[1]) << name;
        EXPECT_EQ(wins[0] + wins[1], kRecords) << name;
    }
}

TEST(ServerDataPath, AFileUnderAFolderWhoseNameHoldsASemicolonOpens) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("会社;2024")));
    const QString path = dir.filePath(QStringLiteral("会社;2024/company.mdb"));
    jet::Database::create(path).execute(QStringLiteral("CREATE TABLE T (ID LONG, 編集中 SHORT)"));
    CServer server;
    server.sfSetDBPath(0, path);
    EXPECT_EQ(server.sfDatasetExecute(QStringLiteral("INSERT INTO T (ID, 編集中) VALUES (1, 2)")), QString());
    EXPECT_EQ(server.sf編集処理(QStringLiteral("SELECT ID, 編集中 FROM T WHERE ID = 1"), 1),
              QStringLiteral("OK"));
}

}  // namespace
