/*
 * Tests clearing a recordset down to one blank row, going from its first row or from its last. The
 * rows live in detail recordsets of a real proxy on the fixture's company file, and each test
 * looks at what is left: the row count, the filter, the field values or the error text. The second
 * argument selects the treatment of a detail line, whose blank row gets 順番 1 and 削除 2 instead of
 * Null. An empty recordset gets no row, but loses its filter all the same.
 */
#include "ProxyFixture.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Fields.h"

namespace {

using ProxyClear = ProxyFixture;

// Looks at the current row only, so the caller has to place the cursor first. Fields named in
// `except` are not checked here at all.
bool allNullExcept(const ado::Recordset& rst, const QStringList& except) {
    for (const auto& field : rst.fields())
        if (!except.contains(field->name()) && !field->value().isNull()) return false;
    return true;
}

TEST_F(ProxyClear, OneBlankRowSurvivesFromEitherEnd) {
    struct Case {
        bool fromEnd;
        bool subRst;
        int survivor;  // the row of the first order that is kept
    };
    // Clearing forwards keeps the last row (3), clearing from the end keeps the first (1); subRst
    // has no influence on which one stays.
    const Case cases[] = {{false, true, 3}, {true, true, 1}, {false, false, 3}, {true, false, 1}};
    for (const Case& c : cases) {
        CProxy proxy;
        ASSERT_EQ(proxy.sfSetDBPath(0, path_), QString());
        // An ASSERT inside the helper leaves only the helper; this wrapper ends the test too,
        // before rstSub is used on a proxy without recordsets.
        ASSERT_NO_FATAL_FAILURE(createSlipIn(proxy));
        const auto rst = proxy.rstSub(0);
        std::vector<vb::Variant> marks;
        for (int n = 1; n <= 3; ++n) {
            rst->addNew();
            rst->setValue(QStringLiteral("明細ID"), n);
            rst->setValue(QStringLiteral("順番"), n);
            rst->setValue(QStringLiteral("科目"), QStringLiteral("L%1").arg(n));
            rst->update();
            // Blanking wipes the fields that tell the rows apart, so bookmarks are kept to prove
            // which row survived.
            marks.push_back(rst->bookmark());
        }
        // Only one row is visible: the clearing must see all three.
        rst->setFilter(QStringLiteral("順番 = 2"));
        const QString result =
            c.fromEnd ? proxy.sfAllRstDeleteFromEnd(rst, c.subRst) : proxy.sfAllRstDelete(rst, c.subRst);
        ASSERT_EQ(result, QString());
        EXPECT_TRUE(rst->filter().isEmpty() || vb::CStr(rst->filter()).isEmpty());
        ASSERT_EQ(rst->recordCount(), 1);
        rst->setBookmark(marks[size_t(c.survivor - 1)]);
        EXPECT_FALSE(rst->eof());
        // The row at the other end must be gone: survivor 3 looks up marks[0], survivor 1 looks up
        // marks[2].
        EXPECT_THROW(rst->setBookmark(marks[size_t(3 - c.survivor)]), vb::Error);
        rst->moveFirst();
        if (c.subRst) {
            EXPECT_EQ(vb::CLng(rst->value(QStringLiteral("順番"))), 1);
            EXPECT_EQ(vb::CLng(rst->value(QStringLiteral("削除"))), 2);
            EXPECT_TRUE(allNullExcept(*rst, {QStringLiteral("順番"), QStringLiteral("削除")}));
        } else {
            EXPECT_TRUE(allNullExcept(*rst, {}));
        }
    }
}

TEST_F(ProxyClear, AnEmptyRecordsetStaysEmpty) {
    createSlip();
    for (bool fromEnd : {false, true}) {
        const auto rst = proxy_.rstSub(0);
        // Set on a recordset without rows, to show that the filter is dropped even when there is
        // nothing to delete.
        rst->setFilter(QStringLiteral("順番 = 9"));
        EXPECT_EQ(fromEnd ? proxy_.sfAllRstDeleteFromEnd(rst, true) : proxy_.sfAllRstDelete(rst, true),
                  QString());
        EXPECT_EQ(rst->recordCount(), 0);
        EXPECT_TRUE(vb::CStr(rst->filter()).isEmpty());
    }
}

TEST_F(ProxyClear, ATableWithoutOrderColumnsIsClearedAsADetail) {
    ASSERT_EQ(proxy_.sfSetType(enumAll), QString());
    int16_t no = 0;
    ASSERT_EQ(
        proxy_.sfDataSetCriate(vb::Variant(), vb::Variant("SELECT 科目ID, 名前 FROM T_科目"), no, noExtras()),
        QString());
    const auto rst = proxy_.rstSub(0);
    for (const char* name : {"現金", "預金"}) {
        rst->addNew();
        rst->setValue(QStringLiteral("名前"), QString::fromUtf8(name));
        rst->update();
    }
    // Passes true although the SELECT has neither 順番 nor 削除: the missing columns are no error, and
    // the row left is Null throughout, 科目ID included.
    EXPECT_EQ(proxy_.sfAllRstDelete(rst, true), QString());
    EXPECT_EQ(rst->recordCount(), 1);
    rst->moveFirst();
    EXPECT_TRUE(allNullExcept(*rst, {}));
}

TEST_F(ProxyClear, ARowThatCannotBeBlankedIsReportedByTheTypeOfItsField) {
    createSlip();
    // With a single line there is nothing to delete, so the first refused step is the blanking of
    // the row that stays.
    fillLines({1});
    // A read-only view of the same rows refuses every write.
    const auto readOnly = proxy_.rstSub(0)->clone(ado::adLockReadOnly);
    const QString result = proxy_.sfAllRstDelete(readOnly, true);
    EXPECT_TRUE(result.startsWith(QStringLiteral("sfEditField\t-3\t"))) << result.toStdString();
    EXPECT_TRUE(
        result.endsWith(QStringLiteral(" | ") + line(QStringLiteral("IProxy_sfAllRstDelete"), -5,
                                                     QStringLiteral("数値データ等の書き込みに失敗しました"))))
        << result.toStdString();
}

TEST_F(ProxyClear, NothingThatIsNotARecordsetIsCleared) {
    const QString result = proxy_.sfAllRstDeleteFromEnd(QStringLiteral("rst"), true);
    EXPECT_TRUE(result.startsWith(QStringLiteral("IProxy_sfAllRstDeleteFromEnd\t"))) << result.toStdString();
}

}  // namespace
