#include "ProxyFixture.h"
#include "Server/CMeisai.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Fields.h"

namespace {

using ProxyCriate = ProxyFixture;

TEST_F(ProxyCriate, HeaderAndTwoDetailTablesAreBuiltEmptyAndOpen) {
    ASSERT_EQ(proxy_.sfSetType(enumHS), QString());
    int16_t no = -7;
    ASSERT_EQ(proxy_.sfDataSetCriate(QString::fromUtf8(kHeadSQL),
                                     texts({kLineSQL, "SELECT T_科目.* FROM T_科目 WHERE 科目ID=0"}), no,
                                     noExtras()),
              QString());
    EXPECT_EQ(no, -7);
    ASSERT_TRUE(proxy_.rstHeader());
    EXPECT_TRUE(proxy_.rstHeader()->isOpen());
    EXPECT_EQ(proxy_.rstHeader()->recordCount(), 0);
    EXPECT_EQ(proxy_.rstHeader()->fields().count(), 7);
    EXPECT_EQ(proxy_.rstSub(0)->fields()[4].name(), QStringLiteral("科目"));
    EXPECT_EQ(proxy_.rstSub(1)->fields()[1].name(), QStringLiteral("名前"));
    EXPECT_EQ(proxy_.rstSubRecordCount(1), 0);
    EXPECT_EQ(proxy_.一次Data().Meisai2->count(), 2);
    EXPECT_TRUE(dfIsCollectionKey(proxy_.一次Data().Meisai2, QStringLiteral("1")));
    EXPECT_EQ(vb::CStr(proxy_.テーブルsub()(4)), QStringLiteral("名前"));
    EXPECT_TRUE(proxy_.dfIsRstOk());
    EXPECT_THROW(proxy_.rstSub(2), vb::Error);
}

TEST_F(ProxyCriate, FixtureLinesAreListedInOrder) {
    createSlip();
    fillLines({1, 2, 3});
    EXPECT_EQ(lines(proxy_.rstSub(0)), QStringLiteral("L1:1 L2:2 L3:3"));
}

}  // namespace
