#include "ServerFixture.h"

namespace {

using LoadTest = ServerFixture;

const QString kHead = QStringLiteral("SELECT ID, 日付, 摘要, 金額, 確定 FROM T_伝票 WHERE ID = 1");

vb::Variant subSqls(std::initializer_list<const char*> sqls) {
    std::vector<vb::Variant> items;
    for (const char* sql : sqls) items.emplace_back(QString::fromUtf8(sql));
    return vb::Variant(vb::Array::of(items));
}

TEST_F(LoadTest, HeaderWithTwoDetailsReplacesTheKeyAndKeepsTheReplacedSql) {
    ServerDataType data;
    data.HeaderIDName = texts({"ID"});
    addMeisai(data, 2);
    vb::Variant sub = subSqls({"SELECT 明細ID, 科目, 金額 FROM T_明細 WHERE ID = @1 ORDER BY 順番",
                               "SELECT メモID, 内容 FROM T_メモ WHERE ID = @1"});
    EXPECT_EQ(server_.sfDatasetPreLoad(enumHS, kHead, sub), QString());
    ASSERT_EQ(server_.sfDatasetLoad(enumHS, kHead, sub, data), QString());
    const vb::Array& h = data.Header.asArray();
    EXPECT_TRUE(h(dataset::Kind, 0).isEmpty());
    EXPECT_EQ(vb::CStr(h(dataset::Value, 0)), QStringLiteral("1"));
    EXPECT_EQ(vb::CStr(h(dataset::Value, 1)), QStringLiteral("2024/04/01"));
    EXPECT_EQ(vb::CStr(h(dataset::Value, 2)), QStringLiteral("家賃"));
    EXPECT_EQ(vb::CStr(h(dataset::Value, 4)), QStringLiteral("-1"));  // Yes/No as the number it is stored as
    EXPECT_EQ(sub(0).asString(),
              QStringLiteral("SELECT 明細ID, 科目, 金額 FROM T_明細 WHERE ID = 1 ORDER BY 順番"));
    const vb::Variant lines = meisai(data, 0)->一次Meisai();
    ASSERT_EQ(lines.asArray().ubound(1), 1);
    EXPECT_EQ(vb::CStr(lines(1, 1)), QStringLiteral("雑費"));
    EXPECT_EQ(vb::CStr(meisai(data, 1)->一次Meisai()(0, 1)), QStringLiteral("メモA"));
}

// The load takes the rows the probe before it read only while nothing in the file changed since.
TEST_F(LoadTest, ALoadAfterTheProbeSeesAChangeMadeInBetween) {
    ServerDataType data;
    data.HeaderIDName = QStringLiteral("ID");
    vb::Variant sub;
    const QString head = QStringLiteral("SELECT 摘要 FROM T_伝票 WHERE ID = 1");
    ASSERT_EQ(server_.sfDatasetPreLoad(enumOne, head, sub), QString());
    ASSERT_EQ(server_.sfDatasetLoad(enumOne, head, sub, data), QString());
    EXPECT_EQ(vb::CStr(data.Header(dataset::Value, 0)), QStringLiteral("家賃"));

    ASSERT_EQ(server_.sfDatasetPreLoad(enumOne, head, sub), QString());
    exec(QStringLiteral("UPDATE T_伝票 SET 摘要 = '地代家賃' WHERE ID = 1"));
    ASSERT_EQ(server_.sfDatasetLoad(enumOne, head, sub, data), QString());
    EXPECT_EQ(vb::CStr(data.Header(dataset::Value, 0)), QStringLiteral("地代家賃"));

    ASSERT_EQ(server_.sfDatasetPreLoad(enumOne, head, sub), QString());
    exec(QStringLiteral("DELETE FROM T_伝票 WHERE ID = 1"));
    EXPECT_EQ(server_.sfDatasetLoad(enumOne, head, sub, data), QStringLiteral("Recordset is Empty"));
}

TEST_F(LoadTest, NullStaysNull) {
    ServerDataType data;
    data.HeaderIDName = QStringLiteral("ID");
    vb::Variant sub;
    ASSERT_EQ(server_.sfDatasetLoad(enumOne, QStringLiteral("SELECT 金額, 摘要 FROM T_伝票 WHERE ID = 2"),
                                    sub, data),
              QString());
    EXPECT_TRUE(data.Header(dataset::Value, 0).isNull());
    EXPECT_EQ(vb::CStr(data.Header(dataset::Value, 1)), QStringLiteral("電気"));
}

TEST_F(LoadTest, OneLoadsOnlyTheFirstRow) {
    ServerDataType data;
    data.HeaderIDName = QStringLiteral("科目ID");
    vb::Variant sub;
    ASSERT_EQ(server_.sfDatasetLoad(enumOne, QStringLiteral("SELECT 名前 FROM T_科目 ORDER BY 順番 DESC"),
                                    sub, data),
              QString());
    EXPECT_EQ(data.Header.asArray().ubound(2), 0);
    EXPECT_EQ(vb::CStr(data.Header(dataset::Value, 0)), QStringLiteral("預金"));
}

TEST_F(LoadTest, EmptyHeaderIsAnAnswerAndLoadsNoDetail) {
    ServerDataType data;
    data.HeaderIDName = texts({"ID"});
    addMeisai(data, 1);
    meisai(data, 0)->set一次Meisai(QStringLiteral("before"));
    vb::Variant sub = subSqls({"SELECT * FROM T_明細 WHERE ID = @1"});
    const QString head = QStringLiteral("SELECT * FROM T_伝票 WHERE ID = 99");
    EXPECT_EQ(server_.sfDatasetPreLoad(enumHS, head, sub), QStringLiteral("Recordset is Empty"));
    EXPECT_EQ(server_.sfDatasetLoad(enumHS, head, sub, data), QStringLiteral("Recordset is Empty"));
    EXPECT_TRUE(data.Header.isNull());
    EXPECT_EQ(vb::CStr(meisai(data, 0)->一次Meisai()), QStringLiteral("before"));
}

TEST_F(LoadTest, AllStopsAtTheFirstEmptyDetail) {
    ServerDataType data;
    addMeisai(data, 3);
    meisai(data, 2)->set一次Meisai(QStringLiteral("untouched"));
    vb::Variant sub =
        subSqls({"SELECT * FROM T_科目", "SELECT * FROM T_科目 WHERE 科目ID = 99", "SELECT * FROM T_明細"});
    EXPECT_EQ(server_.sfDatasetLoad(enumAll, vb::Variant(), sub, data), QStringLiteral("Recordset is Empty"));
    EXPECT_EQ(meisai(data, 0)->一次Meisai().asArray().ubound(1), 1);
    EXPECT_TRUE(meisai(data, 1)->一次Meisai().isNull());
    EXPECT_EQ(vb::CStr(meisai(data, 2)->一次Meisai()), QStringLiteral("untouched"));
    EXPECT_EQ(server_.sfDatasetPreLoad(enumAll, vb::Variant(), sub), QStringLiteral("Recordset is Empty"));
    EXPECT_EQ(server_.sfDatasetLoad(enumAll, vb::Variant(), sub, data, 2), QString());
    EXPECT_EQ(meisai(data, 2)->一次Meisai().asArray().ubound(1), 2);
}

TEST_F(LoadTest, FailuresAndShapesThatLoadNothing) {
    ServerDataType data;
    data.HeaderIDName = QStringLiteral("ID");
    vb::Variant sub;
    const QString bad = server_.sfDatasetLoad(enumOne, QStringLiteral("SELECT * FROM 無い表"), sub, data);
    EXPECT_TRUE(
        bad.startsWith(QStringLiteral("IServer_sfDatasetLoad\t-2\tsfOpenRecordsetBySQLの呼び出しでエラー")));
    EXPECT_EQ(server_.sfDatasetLoad(enumHsS, kHead, sub, data), QString());
    EXPECT_TRUE(data.Header.isEmpty());
    server_.sfSetDBPath(1, path_);
    EXPECT_EQ(server_.sfDatasetLoad(enumOne, kHead, sub, data), QString());
    EXPECT_TRUE(data.Header.isEmpty());
    server_.sfSetDBPath(0, QString());
    EXPECT_TRUE(server_.sfDatasetPreLoad(enumOne, kHead, sub)
                    .startsWith(QStringLiteral("IServer_sfDatasetPreLoad\t-1\t")));
}

}  // namespace
