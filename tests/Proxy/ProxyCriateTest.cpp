/*
 * Tests how a proxy turns SELECT texts into open header and detail recordsets. The type set
 * beforehand decides the outcome: enumHS builds a header and all details in one call, enumAll adds
 * one detail per call and no header, and enumHsS builds nothing. Extra fields are appended to each
 * recordset. Details are created one after another, so an error leaves the earlier ones in place,
 * and the error text lists the innermost failure first.
 */
#include "ProxyFixture.h"
#include "Server/CMeisai.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Fields.h"

namespace {

using ProxyCriate = ProxyFixture;

TEST_F(ProxyCriate, HeaderAndTwoDetailTablesAreBuiltEmptyAndOpen) {
    ASSERT_EQ(proxy_.sfSetType(enumHS), QString());
    // An arbitrary start value: enumHS must leave the number alone, while enumAll writes the new
    // detail's number into it.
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
    // Field indexes count from 0 in table order: 明細ID, ID, 順番, 削除, 科目, so 4 is 科目.
    EXPECT_EQ(proxy_.rstSub(0)->fields()[4].name(), QStringLiteral("科目"));
    EXPECT_EQ(proxy_.rstSub(1)->fields()[1].name(), QStringLiteral("名前"));
    EXPECT_EQ(proxy_.rstSubRecordCount(1), 0);
    EXPECT_EQ(proxy_.一次Data().Meisai2->count(), 2);
    // The details are kept under their number as text, so the second one has the key "1".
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

TEST_F(ProxyCriate, EachCreationOfAllRowsAddsOneMoreTable) {
    ASSERT_EQ(proxy_.sfSetType(enumAll), QString());
    // Starts at -1 so that the 0 of the first creation is seen to be written; the second creation
    // then gives 1.
    int16_t no = -1;
    ASSERT_EQ(proxy_.sfDataSetCriate(vb::Variant(), vb::Variant(kLineSQL), no, noExtras()), QString());
    EXPECT_EQ(no, 0);
    ASSERT_EQ(
        proxy_.sfDataSetCriate(vb::Variant(), vb::Variant("SELECT 名前, 順番 FROM T_科目"), no, noExtras()),
        QString());
    EXPECT_EQ(no, 1);
    EXPECT_FALSE(proxy_.rstHeader());
    EXPECT_EQ(proxy_.rstSub(1)->fields().count(), 2);
    EXPECT_EQ(proxy_.rstSub(1)->cursorType(), ado::adOpenKeyset);
    EXPECT_EQ(proxy_.rstSub(0)->cursorType(), ado::adOpenKeyset);
}

TEST_F(ProxyCriate, ExtraFieldsFollowTheFieldsOfEveryRecordset) {
    ASSERT_EQ(proxy_.sfSetType(enumHS), QString());
    // An extra field is an array of two to four items: the name and the type are required, the
    // third is the size.
    const vb::Variant extras(vb::Array::of({vb::Variant(vb::Array::of({"選択", int(ado::adBoolean)})),
                                            vb::Variant(vb::Array::of({"メモ", int(ado::adVarWChar), 30})),
                                            vb::Variant(vb::Array::of({"印", int(ado::adInteger), 0, 0}))}));
    int16_t no = 0;
    ASSERT_EQ(proxy_.sfDataSetCriate(QString::fromUtf8(kHeadSQL), texts({kLineSQL}), no, extras), QString());
    for (const auto& rst : {proxy_.rstHeader(), proxy_.rstSub(0)}) {
        // Counted from the end because the extras follow the table's own columns: the header has
        // 7, so its extras sit at 7, 8 and 9.
        const int n = rst->fields().count();
        EXPECT_EQ(rst->fields()[n - 3].name(), QStringLiteral("選択"));
        EXPECT_EQ(rst->fields()[n - 2].definedSize(), 30);
        EXPECT_EQ(rst->fields()[n - 1].name(), QStringLiteral("印"));
    }
}

TEST_F(ProxyCriate, BadExtraFieldsAreReportedInsideTheCreationChain) {
    const QString paramMiss = line(QStringLiteral("sfMakeRstFields"), -1, QStringLiteral("ParamArrayのミス"));
    const QString subFailed = QStringLiteral(" | ") + line(QStringLiteral("sfMakeRstFields"), -2,
                                                           QStringLiteral("sfMakeRstFieldsSubでエラー発生"));
    const QString headerChain =
        QStringLiteral(" | ") + line(QStringLiteral("IProxy_sfDataSetCriate"), -4,
                                     QStringLiteral("追加フィールドのデータが不正です"));
    struct Case {
        vb::Variant extra;
        QString expected;
    };
    // One item or five fail the count check at once. An empty name or a Null type gets further, so
    // sfMakeRstFieldsSub's line comes first and two outer lines follow it.
    const Case cases[] = {
        {vb::Variant(vb::Array::of({"一つ"})), paramMiss + headerChain},
        {vb::Variant(vb::Array::of({"a", 3, 0, 0, 0})), paramMiss + headerChain},
        {vb::Variant(vb::Array::of({"", 3})),
         line(QStringLiteral("sfMakeRstFieldsSub"), -2, QStringLiteral("フィード名がありません")) +
             subFailed + headerChain},
        {vb::Variant(vb::Array::of({"型なし", vb::Variant::null()})),
         line(QStringLiteral("sfMakeRstFieldsSub"), -3, QStringLiteral("フィードタイプは必須です")) +
             subFailed + headerChain},
    };
    for (const Case& c : cases) {
        // A new proxy for each case, so that nothing left by a failed creation reaches the next.
        CProxy proxy;
        ASSERT_EQ(proxy.sfSetDBPath(0, path_), QString());
        ASSERT_EQ(proxy.sfSetType(enumHS), QString());
        int16_t no = 0;
        EXPECT_EQ(proxy.sfDataSetCriate(QString::fromUtf8(kHeadSQL), texts({kLineSQL}), no,
                                        vb::Variant(vb::Array::of({c.extra}))),
                  c.expected);
    }
}

TEST_F(ProxyCriate, ADetailTextThatCannotBeOpenedStopsTheCreationAfterTheTablesBeforeIt) {
    ASSERT_EQ(proxy_.sfSetType(enumHS), QString());
    int16_t no = 0;
    const QString result = proxy_.sfDataSetCriate(QString::fromUtf8(kHeadSQL),
                                                  texts({kLineSQL, "SELECT * FROM 無い表"}), no, noExtras());
    EXPECT_TRUE(
        result.startsWith(QStringLiteral("IProxy_sfDataSetCriate\t") + QString::number(dsServerError)))
        << result.toStdString();
    // There is no rollback: detail 0 was built before the second text failed, and it stays open
    // and counted.
    EXPECT_TRUE(proxy_.rstSub(0)->isOpen());
    EXPECT_EQ(proxy_.一次Data().Meisai2->count(), 1);
}

TEST_F(ProxyCriate, TheDeclaredOnlyShapeBuildsNothing) {
    ASSERT_EQ(proxy_.sfSetType(enumHsS), QString());
    int16_t no = 0;
    // An empty result here does not mean that recordsets exist. The proxy also reports this type
    // as ready, so test rstHeader() before using it.
    EXPECT_EQ(proxy_.sfDataSetCriate(QString::fromUtf8(kHeadSQL), texts({kLineSQL}), no, noExtras()),
              QString());
    EXPECT_FALSE(proxy_.rstHeader());
    EXPECT_EQ(proxy_.一次Data().Meisai2->count(), 0);
}

}  // namespace
