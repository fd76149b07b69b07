#include <functional>

#include "ServerFixture.h"
#include "common/M安全なプロシージャ_Schema.h"
#include "common/M安全なプロシージャ_Tables.h"

namespace {

// While one server object's transaction series is open, the other objects and the toolkit's table
// operations work beside it, never inside it: they read only what is committed, and a write of
// theirs is refused at once with the "in use" error (3218), so that nothing they report as saved can
// be taken back when the series fails. Once the series ends they write again.
class IsolationTest : public ServerFixture {
protected:
    // A new slip with one line, saved by another server object.
    QString saveNewSlip(CServer& other, QString& key) {
        ServerDataType data;
        data.HeaderIDName = texts({"ID"});
        addMeisai(data, 1);
        data.Header =
            header({{-1, "Key", "ID", vb::Variant()}, {1, "", "摘要", QStringLiteral("新しい伝票")}});
        setLines(*meisai(data, 0), {{-1, "副Key", "明細ID"}, {0, "主Key", "ID"}, {1, "", "科目"}},
                 {{vb::Variant(), vb::Variant(), QStringLiteral("現金")}});
        QString mode = QStringLiteral("新規");
        key = other.sfDatasetSave(
            enumHS, data, QStringLiteral("T_伝票"), vb::Variant(vb::Array::of({vb::Variant("T_明細")})),
            vb::Variant(vb::Array::of({vb::Variant(0)})), mode, vb::Variant(QString()), false);
        return key.startsWith(QStringLiteral("ID")) ? QString() : key;
    }
};

TEST_F(IsolationTest, OthersNeitherSeeNorJoinAnOpenSeries) {
    struct Case {
        const char* what;
        std::function<QString(CServer& other)> write;  // "" when it reports success
    };
    const QString path = path_;
    const QList<Case> cases{
        {"a dataset save of another server object",
         [&](CServer& other) {
             QString key;
             return saveNewSlip(other, key);
         }},
        {"free SQL of another server object",
         [&](CServer& other) {
             try {
                 return other.sfDatasetExecute(
                     QStringLiteral("INSERT INTO T_科目 (名前, 順番) VALUES ('x', 9)"));
             } catch (const ServerError& e) {
                 return e.description();
             }
         }},
        {"the edit lock of another server object",
         [&](CServer& other) {
             const QString answer = other.sf編集処理(
                 QStringLiteral("SELECT ID, 編集中 FROM T_伝票 WHERE ID = 2 AND 編集中 <> 1"), 1);
             return answer == QStringLiteral("OK") ? QString() : answer;
         }},
        {"sfCnExecute",
         [&](CServer&) { return sfCnExecute(QStringLiteral("DELETE * FROM T_科目"), 0, path); }},
        {"sfClearTableinJet",
         [&](CServer&) { return sfClearTableinJet(path, QStringLiteral("T_科目"), u"科目ID"_qs); }},
        {"a schema call",
         [&](CServer&) { return sfCreateTable(path, QStringLiteral("T_新表"), QStringLiteral("ID")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CServer other;
        other.sfSetDBPath(0, path_);
        ASSERT_EQ(server_.sfExecuteTransOn(), QString());
        ASSERT_EQ(server_.sfExecuteTrans(QStringLiteral("UPDATE T_伝票 SET 摘要 = '未確定' WHERE ID = 1")),
                  QString());
        EXPECT_EQ(other.dfisSQLRecordCount(QStringLiteral("SELECT * FROM T_伝票 WHERE 摘要 = '未確定'")), 0);
        const QString refused = c.write(other);
        EXPECT_TRUE(refused.contains(QStringLiteral("3218")) && refused.contains(QStringLiteral("使用中")))
            << refused.toStdString();
        // The series fails and rolls back: nothing the others did was inside it, nothing is lost.
        EXPECT_FALSE(server_.sfExecuteTrans(QStringLiteral("UPDATE T_伝票 SET 無い列 = 1")).isEmpty());
        EXPECT_EQ(c.write(other), QString());
    }
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_伝票 WHERE 摘要 = '新しい伝票'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_伝票 WHERE 摘要 = '未確定'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_科目")), 0);
    EXPECT_TRUE(dfIsTableInFile(path_, QStringLiteral("T_新表")));
}

TEST_F(IsolationTest, ASaveReportedDoneOutlivesAFailingSeries) {
    CServer other;
    other.sfSetDBPath(0, path_);
    QString key;
    ASSERT_EQ(saveNewSlip(other, key), QString());
    ASSERT_EQ(server_.sfExecuteTransOn(), QString());
    ASSERT_EQ(server_.sfExecuteTrans(QStringLiteral("DELETE * FROM T_明細")), QString());
    EXPECT_FALSE(server_.sfExecuteTrans(QStringLiteral("UPDATE T_伝票 SET 無い列 = 1")).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_伝票 WHERE ID = ") + key.mid(2)), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_明細 WHERE ID = ") + key.mid(2)), 1);
}

}  // namespace
