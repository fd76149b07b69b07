/*
 * Tests the proxy around its recordsets: the connection string, the calls passed on to the server
 * and the table service, access to details by number, the readiness answer and the lookup by
 * member name. Doubles replace the server where a call has to be recorded or refused; the other
 * tests use the fixture's company file. Where recordsets are needed, the type is set first and
 * sfDataSetCriate called after it. Some failures come back as text and others are thrown, so the
 * tests check both.
 */
#include "ProxyFixture.h"
#include "ServerDoubles.h"

namespace {

using ProxyComponent = ProxyFixture;

TEST_F(ProxyComponent, TheDataPathGivesTheJetStringEvenWhenTheServerRefusesIt) {
    auto server = std::make_shared<ServerDouble>();
    proxy_.setServer(server);
    EXPECT_EQ(proxy_.sfSetDBPath(1, QStringLiteral("/data/a.mdb")), QString());
    EXPECT_EQ(proxy_.ConnectionString(),
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/a.mdb"));
    // Any path is now refused. The connection string still moves on to b.mdb, so it can't tell a
    // caller whether the path was accepted.
    server->answer = QStringLiteral("だめ");
    EXPECT_EQ(proxy_.sfSetDBPath(0, QStringLiteral("/data/b.mdb")),
              line(QStringLiteral("sfSetDBPath"), -1, QStringLiteral("Pathが設定できません")));
    EXPECT_EQ(proxy_.ConnectionString(),
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/b.mdb"));
}

TEST_F(ProxyComponent, ThePasswordAndTheOrderSwitchAreForwarded) {
    auto server = std::make_shared<ServerDouble>();
    auto tables = std::make_shared<TableServiceDouble>();
    proxy_.setServer(server);
    proxy_.setServerテーブル(tables);
    proxy_.setBrelmarPassword(QStringLiteral("secret"));
    // An empty password has to be passed on like any other; if it were skipped, both services
    // would keep the first one.
    proxy_.setBrelmarPassword(QString());
    EXPECT_EQ(server->calls, QStringList({"password:secret", "password:"}));
    EXPECT_EQ(tables->passwords, QStringList({"secret", ""}));
    proxy_.setHSJyunbanIncrimente(true);
    EXPECT_TRUE(server->jyunban);
    EXPECT_TRUE(proxy_.HSJyunbanIncrimente());
}

TEST_F(ProxyComponent, DetailRecordsetsBeforeAndAfterTheirCreation) {
    // Caught by hand because the number matters: 9 is VB's "subscript out of range", and
    // EXPECT_THROW would check only the type.
    try {
        proxy_.rstSub(0);
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 9);
    }
    createSlip();
    EXPECT_EQ(proxy_.rstSub(0)->recordCount(), 0);
    fillLines({1, 2});
    EXPECT_EQ(proxy_.rstSubRecordCount(0), 2);
    EXPECT_THROW(proxy_.rstSubRecordCount(1), vb::Error);
}

TEST_F(ProxyComponent, IsTheDatasetBuiltByShape) {
    struct Case {
        int type;
        bool create;
        bool expected;
    };
    // enumHsS counts as ready without any creation, enumAll, enumOne and enumHS after it, and type
    // 0 does not.
    const Case cases[] = {
        {0, false, false},       {enumAll, false, false}, {enumAll, true, true}, {enumHsS, false, true},
        {enumOne, false, false}, {enumOne, true, true},   {enumHS, true, true},
    };
    for (const Case& c : cases) {
        CProxy proxy;
        ASSERT_EQ(proxy.sfSetDBPath(0, path_), QString());
        ASSERT_EQ(proxy.sfSetType(enumType(c.type)), QString());
        if (c.create) {
            int16_t no = 0;
            // enumHS takes its detail texts as an array, the other types here take a single text.
            ASSERT_EQ(proxy.sfDataSetCriate(QString::fromUtf8(kHeadSQL),
                                            c.type == enumHS ? texts({kLineSQL}) : vb::Variant(kLineSQL), no,
                                            noExtras()),
                      QString());
        }
        EXPECT_EQ(proxy.dfIsRstOk(), c.expected) << c.type << " " << c.create;
    }
}

TEST_F(ProxyComponent, AHeaderWithoutDetailTablesIsNotAHeaderAndLinesDataset) {
    ASSERT_EQ(proxy_.sfSetType(enumHS), QString());
    int16_t no = 0;
    // Bounds 0 to -1 make an empty array, so the header is built without a single detail. Such a
    // dataset is not ready, although its header exists.
    ASSERT_EQ(proxy_.sfDataSetCriate(QString::fromUtf8(kHeadSQL), vb::Variant(vb::Array({{0, -1}})), no,
                                     noExtras()),
              QString());
    EXPECT_TRUE(proxy_.rstHeader());
    EXPECT_FALSE(proxy_.dfIsRstOk());
}

// The data half alone knows no forms: without the display's binding nothing is one.
TEST_F(ProxyComponent, WithoutTheDisplayNoValueIsAForm) {
    EXPECT_EQ(
        proxy_.sfSetTargetForm(QStringLiteral("Form1")),
        line(QStringLiteral("IProxy_sfSetTargetForm"), -1, QStringLiteral("引数が Form ではありません")));
    // The failure is 424, VB's "object required"; only the front of the line is compared, as the
    // description is not pinned.
    const QString written = proxy_.sfSetDataToFieldFromControl(QStringLiteral("Form1"), QStringLiteral("H"),
                                                               vb::Variant(proxy_.rstHeader()), nullptr);
    EXPECT_TRUE(written.startsWith(QStringLiteral("IProxy_sfSetDataToFieldFromControl\t424\t")))
        << written.toStdString();
}

TEST_F(ProxyComponent, BoundConsumersGetTheDetailRecordsetNamedByItsNumber) {
    ASSERT_EQ(proxy_.sfSetType(enumAll), QString());
    int16_t no = 0;
    ASSERT_EQ(proxy_.sfDataSetCriate(vb::Variant(), vb::Variant(kLineSQL), no, noExtras()), QString());
    ASSERT_EQ(proxy_.sfDataSetCriate(vb::Variant(), vb::Variant("SELECT * FROM T_科目"), no, noExtras()),
              QString());
    // The member name is read as a number: "1" is detail 1, "明細" holds no number and gives 0, and
    // "0.5" gives 0 as well instead of rounding up.
    EXPECT_EQ(proxy_.GetDataMember(QStringLiteral("1")), proxy_.rstSub(1));
    EXPECT_EQ(proxy_.GetDataMember(QStringLiteral("明細")), proxy_.rstSub(0));
    EXPECT_EQ(proxy_.GetDataMember(QStringLiteral("0.5")), proxy_.rstSub(0));
    try {
        // Only details 0 and 1 exist. The failure arrives as a ServerError with the proxy's own
        // number and source, not as the bare subscript error that rstSub throws.
        proxy_.GetDataMember(QStringLiteral("2"));
        FAIL() << "no error";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.number(), dsProxyError);
        EXPECT_EQ(e.source(), QStringLiteral("Proxy.Class_GetDataMember"));
        EXPECT_EQ(e.description(), QStringLiteral("Proxy.Class_GetDataMember   In ErrHandler"));
    }
}

}  // namespace
