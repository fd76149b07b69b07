#include <gtest/gtest.h>

#include "rows/settings/CDRCTSetCol.h"
#include "rows/settings/MDRCTKaimo定数.h"

TEST(Settings, AListChangedAfterTheHandOverIsSeenAndNothingEmptiesTheSlot) {
    CDRCTSetCol& set = CDRCTSetCol::instance();
    EXPECT_EQ(&set, &CDRCTSetCol::instance());
    auto first = std::make_shared<vb::Collection>();
    set.SetCol税区分(first);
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
