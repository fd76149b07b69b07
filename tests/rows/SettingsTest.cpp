/*
 * Checks the library-wide values that rows read from the gDR variables and that are written
 * through the single CDRCTSetCol instance. A write shows in its variable at once, and lists travel
 * as shared pointers, so the tests write through the instance and read the variable. The values
 * live as long as the process, which means that what one test leaves set is still there for the
 * next. The last test ties the writers to the store of rows kept for drawing, from which a write
 * must withdraw what was built before it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "rows/Belmoro.h"
#include "rows/settings/CDRCTSetCol.h"
#include "rows/settings/MDRCTKaimo定数.h"
#include "runtime/repeater/DrawingRows.h"
#include "runtime/repeater/RowRegistry.h"
#include "tests/support/widgets/TestApp.h"

TEST(Settings, AListChangedAfterTheHandOverIsSeenAndNothingEmptiesTheSlot) {
    CDRCTSetCol& set = CDRCTSetCol::instance();
    EXPECT_EQ(&set, &CDRCTSetCol::instance());
    auto first = std::make_shared<vb::Collection>();
    set.SetCol税区分(first);
    // The entry goes in after the hand-over, and the count of 1 below shows that the slot shares
    // the list and holds no copy of it.
    first->add(vb::Variant(QStringLiteral("課税売上")), QStringLiteral("1"));
    ASSERT_TRUE(gDRCol税区分);
    EXPECT_EQ(gDRCol税区分->count(), 1);

    // A rebuilt list: the client replaces its variable and hands the new list over; a row that still
    // holds the first reads it safely.
    const vb::CollectionPtr heldByRow = gDRCol税区分;
    auto second = std::make_shared<vb::Collection>();
    set.SetCol税区分(second);
    first.reset();
    EXPECT_EQ(gDRCol税区分, second);
    EXPECT_EQ(heldByRow->count(), 1);

    // A null list is accepted and leaves the slot empty, so a reader has to test the slot before
    // it uses the list.
    set.SetCol税区分(nullptr);
    EXPECT_FALSE(gDRCol税区分);
}

TEST(Settings, TheFlagsAndTheAnswerSlotKeepTheLastValue) {
    CDRCTSetCol& set = CDRCTSetCol::instance();
    set.Setドル表示(true);
    set.Set多桁モード(true);
    set.Setコードの重複検証結果(true);
    set.Set帳面入力開始日(vb::Variant(QStringLiteral("2024/04/01")));
    EXPECT_TRUE(gDRドル表示);
    EXPECT_TRUE(gDR多桁モード);
    EXPECT_TRUE(gDRコードの重複検証結果);
    EXPECT_TRUE(gDR帳面入力開始日.isDate());
    set.Setドル表示(false);
    set.Set多桁モード(false);
    set.Setコードの重複検証結果(false);
    EXPECT_FALSE(gDRドル表示);
}

TEST(Settings, NumOnlyKeepsHalfWidthDigitsOnly) {
    // Other characters are dropped, not treated as an error: -50 loses its sign, 12.5 becomes 125,
    // and the full-width ２ in the last case vanishes, leaving 13.
    const struct {
        const char16_t* text;
        const char16_t* digits;
    } cases[] = {
        {u"", u""},      {u"abc", u""},     {u"1,000", u"1000"},
        {u"-50", u"50"}, {u"12.5", u"125"}, {u"¥ 1２3", u"13"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(dfNumOnly(text), QString::fromUtf16(c.digits)) << text.toStdString();
        EXPECT_EQ(text, QString::fromUtf16(c.text));
    }
}

// Rows are made from the library-wide values: once one is written, a row kept for drawing was made
// from the old ones and is not handed out again. The tax switch is read only while a line works.
TEST(Settings, EveryWriteButTheTaxSwitchDropsTheRowsKeptForDrawing) {
    testApp();
    registerBelmoroRows();
    CDRCTSetCol& set = CDRCTSetCol::instance();
    const vb::CollectionPtr list = std::make_shared<vb::Collection>();
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"税区分", [&] { set.SetCol税区分(list); }},
        {"部門", [&] { set.SetCol部門(list); }},
        {"主科目", [&] { set.SetCol主科目(list); }},
        {"副科目", [&] { set.SetCol副科目(list); }},
        {"摘要", [&] { set.SetCol摘要(list); }},
        {"部門設定", [&] { set.Set部門設定(false); }},
        {"摘要選択", [&] { set.SetCol摘要選択(list); }},
        {"免税", [&] { set.Set免税(false); }},
        {"帳面入力繰越残高", [&] { set.Set帳面入力繰越残高(vb::Currency()); }},
        {"帳面入力残高", [&] { set.Set帳面入力残高(vb::Currency()); }},
        {"帳面入力部門の順番", [&] { set.Set帳面入力部門の順番(vb::Variant(1)); }},
        {"帳面入力主科目の順番", [&] { set.Set帳面入力主科目の順番(vb::Variant(1)); }},
        {"帳面入力副科目のコード", [&] { set.Set帳面入力副科目のコード(vb::Variant(1)); }},
        {"帳面入力貸借区分", [&] { set.Set帳面入力貸借区分(QStringLiteral("借方")); }},
        {"帳面入力開始日", [&] { set.Set帳面入力開始日(vb::Variant(QStringLiteral("2024/04/01"))); }},
        {"帳面入力AddNew", [&] { set.Set帳面入力AddNew(false); }},
        {"帳面入力暦", [&] { set.Set帳面入力暦(0); }},
        {"コードの重複検証結果", [&] { set.Setコードの重複検証結果(false); }},
        {"税率", [&] { set.SetCol税率(list); }},
        {"ドル表示", [&] { set.Setドル表示(false); }},
        {"多桁モード", [&] { set.Set多桁モード(false); }},
    };
    const QString progId = QStringLiteral("Belmoro.DR税区分");
    auto keepOne = [&] {
        const repeater::DrawingRowKey key{progId, {}, QFont(), QPalette(), repeater::drawingRowValues()};
        repeater::keepDrawingRow(key, repeater::createRow(progId, nullptr));
        return key;
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        // A new row is kept before every write, because the write before it has already dropped
        // the last one; with a single row for the whole loop, a writer that drops nothing would
        // still pass.
        const repeater::DrawingRowKey key = keepOne();
        write();
        EXPECT_FALSE(repeater::takeDrawingRow(key, nullptr));
    }
    // The counterpart to the loop: a store that never hands a row back would pass the checks above
    // and fails here.
    const repeater::DrawingRowKey key = keepOne();
    set.SetNotTrap消費税計算(true);
    set.SetNotTrap消費税計算(false);
    EXPECT_TRUE(repeater::takeDrawingRow(key, nullptr));
}
