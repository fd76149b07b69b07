/*
 * Tests copying a slip's header into a second recordset and the paste that goes with it. The tests
 * change the header after a copy, so that header and copy differ and it shows which of them a
 * later step used. Each copy takes the place of the one before; pasting reports success and leaves
 * header and lines as they were.
 */
#include "ProxyFixture.h"
#include "runtime/ado/Fields.h"

namespace {

using ProxyCopy = ProxyFixture;

void addHeader(ado::Recordset& rst, const QString& text) {
    rst.addNew();
    rst.setValue(QStringLiteral("摘要"), text);
    rst.update();
}

TEST_F(ProxyCopy, ASecondCopyReplacesAndClosesTheFirst) {
    createSlip();
    addHeader(*proxy_.rstHeader(), QStringLiteral("家賃"));
    ASSERT_EQ(proxy_.sfCopy(), QString());
    // Holding this pointer keeps the first copy alive, so the test can see that the second sfCopy
    // closes it and doesn't merely let go of it.
    const auto first = proxy_.CopyRstHeader();
    ASSERT_TRUE(first);
    proxy_.rstHeader()->moveFirst();
    proxy_.rstHeader()->setValue(QStringLiteral("摘要"), QStringLiteral("電気"));
    proxy_.rstHeader()->update();
    ASSERT_EQ(proxy_.sfCopy(), QString());
    EXPECT_FALSE(first->isOpen());
    const auto second = proxy_.CopyRstHeader();
    EXPECT_NE(second, first);
    second->moveFirst();
    EXPECT_EQ(vb::CStr(second->value(QStringLiteral("摘要"))), QStringLiteral("電気"));
    EXPECT_EQ(second->recordCount(), 1);
    // Copying leaves the header's own cursor past its last row; move it before reading a field, as
    // the paste test does.
    EXPECT_TRUE(proxy_.rstHeader()->eof());
}

TEST_F(ProxyCopy, AnEmptyHeaderFailsInTheToolkitAndLeavesAnEmptyCopy) {
    createSlip();
    const QString result = proxy_.sfCopy();
    EXPECT_TRUE(result.startsWith(QStringLiteral("sfCopyRecordset\t"))) << result.toStdString();
    EXPECT_TRUE(
        result.endsWith(QStringLiteral(" | ") + line(QStringLiteral("IProxy_sfCopy"), -1,
                                                     QStringLiteral("sfCopyRecordsetに失敗しました"))));
    // After the failure there is still a copy with all the header's fields and no rows, so its
    // mere presence does not mean that sfCopy succeeded.
    ASSERT_TRUE(proxy_.CopyRstHeader());
    EXPECT_EQ(proxy_.CopyRstHeader()->recordCount(), 0);
    EXPECT_EQ(proxy_.CopyRstHeader()->fields().count(), proxy_.rstHeader()->fields().count());
}

TEST_F(ProxyCopy, PastingChangesNothing) {
    createSlip();
    addHeader(*proxy_.rstHeader(), QStringLiteral("家賃"));
    fillLines({1, 2});
    ASSERT_EQ(proxy_.sfCopy(), QString());
    proxy_.rstHeader()->moveFirst();
    proxy_.rstHeader()->setValue(QStringLiteral("摘要"), QStringLiteral("電気"));
    proxy_.rstHeader()->update();
    EXPECT_EQ(proxy_.sfPaste(), QString());
    // The copy holds 家賃 and the header 電気; had the paste written anything, 家賃 would be back.
    EXPECT_EQ(vb::CStr(proxy_.rstHeader()->value(QStringLiteral("摘要"))), QStringLiteral("電気"));
    EXPECT_EQ(lines(proxy_.rstSub(0)), QStringLiteral("L1:1 L2:2"));
}

}  // namespace
