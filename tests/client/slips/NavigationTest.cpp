/*
 * Checks moving between stored slips with sfHSMainTable表示 and the presets that sfSet白紙 gives a
 * blank slip. SetUp stores slips 3, 7 and 9, with gaps, so a neighbour has to be searched for and
 * not counted up to. A move returns an empty string or a message, shows its slip through ProxyHS
 * and reports a state in its last argument.
 */
#include "SlipFixture.h"

namespace {

class Navigation : public SlipTest {
protected:
    void SetUp() override {
        SlipTest::SetUp();
        // arg(id) fills both places of %1, so the ID is also the last digit of the day and has to
        // be a single digit.
        for (int id : {3, 7, 9})
            company.execute(
                QStringLiteral("INSERT INTO T_仕訳伝票 (ID, 日付, 仕訳タイプ, 削除, 伝票タイプ) VALUES "
                               "(%1, #2019/05/0%1#, %2, %3, 3)")
                    .arg(id)
                    .arg(id == 7 ? 4 : 5)
                    .arg(id == 9 ? 1 : 2));
    }
    vb::Variant shown() { return cb.ProxyHS->rstHeader()->value(u"ID"_qs); }
};

}  // namespace

TEST_F(Navigation, FirstNextPreviousLastAndAgain) {
    struct Case {
        const char16_t* move;
        vb::Variant number;
        const char16_t* result;
        int shownID;
        int32_t state;
    };
    // The rows build on each other. A move that finds nothing leaves the shown slip in place, so 9
    // stays through two failures, and the last row has to end on slip 7 for the check after the
    // loop. State 1 is a live slip, 4 a deleted one, 6 nothing found.
    const Case cases[] = {
        {u"先頭", vb::Variant(), u"", 3, 1},
        {u"次", 3, u"", 7, 1},
        {u"次", 7, u"", 9, 4},  // slip 9 is marked deleted
        {u"次", 9, u"Recordset is Empty", 9, 6},
        {u"前", 3, u"Recordset is Empty", 9, 6},
        {u"最後", vb::Variant(), u"", 9, 4},
        {u"Move0", 7, u"", 7, 1},
    };
    for (const Case& c : cases) {
        // No row expects 2, so a matching state must have been written by the call.
        int32_t state = 2;
        EXPECT_EQ(cb.sfHSMainTable表示(QString::fromUtf16(c.move), c.number, state),
                  QString::fromUtf16(c.result))
            << QString::fromUtf16(c.move).toStdString();
        EXPECT_EQ(shown(), c.shownID) << QString::fromUtf16(c.move).toStdString();
        EXPECT_EQ(state, c.state) << QString::fromUtf16(c.move).toStdString();
        EXPECT_EQ(cb.データ件数(), QString::fromUtf16(c.result).isEmpty() ? 1 : 0);
    }
    // Slip 7 is stored as 中間決算仕訳 (4): the next blank slip starts with it.
    EXPECT_EQ(cb.m白紙仕訳タイプValue(), 4);
}

TEST_F(Navigation, FilterAndTheStateThatStays) {
    cb.setWhere句(u"T_仕訳伝票.ID >= 5 "_qs);
    int32_t state = 1;
    ASSERT_EQ(cb.sfHSMainTable表示(u"先頭"_qs, vb::Variant(), state), QString());
    EXPECT_EQ(shown(), 7);
    // Slip 3 exists but fails the condition, so there is nothing before 7.
    EXPECT_EQ(cb.sfHSMainTable表示(u"前"_qs, 7, state), u"Recordset is Empty"_qs);
    state = 8;
    EXPECT_EQ(cb.sfHSMainTable表示(u"前"_qs, 7, state), u"Recordset is Empty"_qs);
    // A state of 8 is kept where an empty search otherwise gives 6.
    EXPECT_EQ(state, 8);
}

TEST_F(Navigation, ANumberIsNeverSplicedAsText) {
    int32_t state = 1;
    EXPECT_NE(cb.sfHSMainTable表示(u"Move0"_qs, u"7 OR 1=1"_qs, state), QString());
}

TEST_F(Navigation, BlankSlipPresetsByType) {
    ASSERT_EQ(cb.sfGet現金の順番(), QString());
    EXPECT_EQ(host.row.現金の順番, 100);
    EXPECT_FALSE(host.row.現金の副科目);
    struct Case {
        int16_t type;
        vb::Variant debit, credit;
    };
    const Case cases[] = {{1, 1, vb::Variant::null()},
                          {2, vb::Variant::null(), 1},
                          {3, vb::Variant::null(), vb::Variant::null()}};
    for (const Case& c : cases) {
        cb.set伝票タイプ(c.type);
        vb::Variant number;
        ASSERT_EQ(cb.sfSet白紙(number), QString());
        // The next number is one above the highest ID, 9, although that slip is marked deleted.
        EXPECT_EQ(number, 10);
        const auto rst = lines();
        EXPECT_EQ(rst->recordCount(), 1);
        EXPECT_EQ(rst->value(u"削除"_qs), 2);
        // The comparison is only whether the side is filled: cash on the debit for type 1, on the
        // credit for type 2, on neither for type 3.
        EXPECT_EQ(rst->value(u"借方主科目ID"_qs).isNull(), c.debit.isNull()) << c.type;
        EXPECT_EQ(rst->value(u"貸方主科目ID"_qs).isNull(), c.credit.isNull()) << c.type;
        if (c.type == 1) {
            EXPECT_EQ(rst->value(u"借方主科目名"_qs), u"現金"_qs);
        }
        EXPECT_EQ(host.row.伝票タイプ, c.type);
    }
    EXPECT_EQ(host.仕訳タイプ, 8);
}

TEST_F(Navigation, PresetDepartmentFillsEmptySidesOnly) {
    company.execute(
        u"INSERT INTO T_部門 (ID, 順番, 名, グループ, 親の順番) VALUES (31, 12, '営業部', 0, 0)"_qs);
    company.execute(u"UPDATE T_会社情報 SET 部門設定 = 1"_qs);
    company.reload();
    cb.set伝票タイプ(3);
    newSlip(3, day(u"2019/10/01"), {{bank(1), bank(1)}, {bank(1), bank(1)}, {bank(1), bank(1)}});
    lines()->moveFirst();
    lines()->moveNext();
    lines()->setValue(u"借方部門の順番"_qs, 7);
    lines()->update();
    cb.set設定部門名(u"営業部"_qs);
    cb.set設定部門(12);
    EXPECT_EQ(host.row.設定部門順番, 12);
    int n = 0;
    for (lines()->moveFirst(); !lines()->eof(); lines()->moveNext(), ++n) {
        // The middle line already has 7 on its debit side and keeps it; the empty sides take 12,
        // which stands for the department with ID 31.
        EXPECT_EQ(lines()->value(u"借方部門の順番"_qs), n == 1 ? 7 : 12) << n;
        EXPECT_EQ(lines()->value(u"貸方部門の順番"_qs), 12) << n;
        EXPECT_EQ(lines()->value(u"貸方部門ID"_qs), 31) << n;
        EXPECT_EQ(lines()->value(u"貸方部門名"_qs), u"営業部"_qs) << n;
    }
}

TEST_F(Navigation, LetsWithoutARowStoreAndReport) {
    host.withRow = false;
    // With no row to tell, the setter throws, but the new type has been stored by then and can be
    // read back.
    EXPECT_THROW(cb.set伝票タイプ(2), vb::Error);
    EXPECT_EQ(cb.伝票タイプ(), 2);
}
