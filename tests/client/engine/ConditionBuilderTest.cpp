/*
 * Compares the SQL condition texts that the voucher search builds from a search record, character
 * by character, spaces included. A record is put into the global udt伝票検索条件, 条件データ() takes a copy
 * into the engine, and sf条件文作成() turns the copy into the texts held in the engine's members. The
 * cases start from year(), whose dates appear in the texts as 2024/04/01 to 2025/03/31, and change
 * only the fields they are about.
 */
#include "EngineFixture.h"

namespace {

// The end of each half of the journal condition: it keeps lines and vouchers whose 削除 is 2, and
// its last bracket closes the one that the half opened.
const QString kLive = QStringLiteral(" AND (T_仕訳伝票明細.削除=2 AND T_仕訳伝票.削除=2)) ");

class ConditionBuilderTest : public EngineTest {
protected:
    // Builds the texts of the record as record 1.
    CB伝票検索& build(const 検索条件DataType& r) {
        // The global must be set before 条件データ(), which copies from it; the other way round the
        // engine would build from the previous record.
        udt伝票検索条件 = r;
        engine.条件データ(1);
        EXPECT_EQ(engine.sf条件文作成(), QString());
        return engine;
    }
    CB伝票検索 engine;
};

TEST_F(ConditionBuilderTest, WorkedExampleGivesTheJournalConditionExactly) {
    auto r = year();
    r.日付To = vb::Variant::date(QDate(2024, 4, 30));
    r.部門From = 1;
    r.部門To = 3;
    const auto& e = build(r);
    // The period begins on the first day of the fiscal year, so there are no earlier days to
    // collect and this text stays empty.
    EXPECT_EQ(e.条件文_期間前, QString());
    EXPECT_EQ(e.条件文_部門, QStringLiteral(" (T_部門.順番 >= 1 and T_部門.順番 <= 3) "));
    // The journal text has a debit half and a credit half joined by "or". They differ only in the
    // department table, T_部門 for debit and T_部門_1 for credit, and the date and deletion tests are
    // repeated in both.
    EXPECT_EQ(e.条件文_仕訳,
              QStringLiteral(
                  " ((T_仕訳伝票明細.日付 Between #2024/04/01# and #2024/04/30#) and  (T_部門.順番 >= 1 and "
                  "T_部門.順番 <= 3)  AND (T_仕訳伝票明細.削除=2 AND T_仕訳伝票.削除=2)) or "
                  "((T_仕訳伝票明細.日付 Between #2024/04/01# and #2024/04/30#) and  (T_部門_1.順番 >= 1 "
                  "and T_部門_1.順番 <= 3)  AND (T_仕訳伝票明細.削除=2 AND T_仕訳伝票.削除=2)) "));
}

TEST_F(ConditionBuilderTest, TextsFollowTheRecord) {
    struct Case {
        const char* name;
        void (*fill)(検索条件DataType&);
        // A pointer to a member names the text that a case checks, so one loop can serve them all.
        QString CB伝票検索::*text;
        QString expected;
    };
    const Case cases[] = {
        {"journal type 8 is every quarter code",
         [](検索条件DataType& r) {
             // A side choice of 2 means debit only. Type 8 is no code of its own here but expands
             // to 2, 3, 5 and 6.
             r.貸借選択 = 2;
             r.仕訳タイプ = 8;
         },
         &CB伝票検索::条件文_借方,
         QStringLiteral(
             "(T_仕訳伝票明細.日付 Between #2024/04/01# and #2025/03/31#) and  "
             "(T_仕訳伝票明細.仕訳タイプ=2or "
             "T_仕訳伝票明細.仕訳タイプ=3 or T_仕訳伝票明細.仕訳タイプ=5 or T_仕訳伝票明細.仕訳タイプ=6) ")},
        {"debit only builds the debit text alone",
         [](検索条件DataType& r) {
             r.貸借選択 = 2;
             r.部門From = 2;
             r.部門To = 2;
         },
         &CB伝票検索::条件文_仕訳,
         QStringLiteral(
             " ((T_仕訳伝票明細.日付 Between #2024/04/01# and #2025/03/31#) and  (T_部門.順番 >= 2 and "
             "T_部門.順番 <= 2) ") +
             kLive},
        {"list skips 0",
         [](検索条件DataType& r) {
             r.部門リスト = {3, 0, 5};
         },
         &CB伝票検索::条件文_部門, QStringLiteral(" ( T_部門.順番 = 3 Or T_部門.順番 = 5) ")},
        {"list with nothing above 0 asks for no department",
         [](検索条件DataType& r) {
             // No usable number is left, so the department condition drops out and both halves
             // keep just the dates and kLive.
             r.部門リスト = {0, -2};
         },
         &CB伝票検索::条件文_仕訳,
         QStringLiteral(" ((T_仕訳伝票明細.日付 Between #2024/04/01# and #2025/03/31#)") + kLive +
             QStringLiteral("or ((T_仕訳伝票明細.日付 Between #2024/04/01# and #2025/03/31#)") + kLive},
        {"side choice outside 1-3 builds no journal condition", [](検索条件DataType& r) { r.貸借選択 = 0; },
         &CB伝票検索::条件文_仕訳, QString()},
        {"one day uses =", [](検索条件DataType& r) { r.日付To = r.日付From; }, &CB伝票検索::条件文_消費税日付,
         QStringLiteral("(Q_仕訳データ消費税.日付 = #2024/04/01#)")},
        {"period after the fiscal start gives the days before it",
         [](検索条件DataType& r) { r.日付From = vb::Variant::date(QDate(2024, 6, 1)); },
         &CB伝票検索::条件文_期間前,
         QStringLiteral("(T_仕訳伝票明細.日付 Between #2024/04/01# and #2024/05/31#) and ")},
        {"sub-account range compares main-and-sub codes as numbers, among the lines of their main accounts, "
         "through the sub-accounts in range",
         [](検索条件DataType& r) {
             // The combined code is the main code times 10000 plus the sub code: 9002 and 7 give
             // 90020007, and 8 gives 90020008. A blank 主副コード counts as 0 and so falls outside the
             // range.
             r.貸借選択 = 2;
             r.主科目From = 9002;
             r.主科目To = 9002;
             r.副科目From = 7;
             r.副科目To = 8;
         },
         &CB伝票検索::条件文_借方,
         QStringLiteral(
             "(T_仕訳伝票明細.日付 Between #2024/04/01# and #2025/03/31#) and  "
             "(T_仕訳伝票明細.借方主科目ID IN (SELECT T_範囲.主科目ID FROM T_副科目 AS T_範囲 WHERE  "
             "(IIf([T_範囲].[主副コード]<>'',Val([T_範囲].[主副コード]),0)>=90020007 And "
             "IIf([T_範囲].[主副コード]<>'',Val([T_範囲].[主副コード]),0)<=90020008) ) And "
             "T_仕訳伝票明細.借方副科目ID IN (SELECT T_範囲.副科目ID FROM T_副科目 AS T_範囲 WHERE  "
             "(IIf([T_範囲].[主副コード]<>'',Val([T_範囲].[主副コード]),0)>=90020007 And "
             "IIf([T_範囲].[主副コード]<>'',Val([T_範囲].[主副コード]),0)<=90020008) )) ")},
        {"a range bound typed as text enters as its number only",
         [](検索条件DataType& r) {
             // Only the leading 1 is read as the number; the brackets and the "or" after it never
             // reach the SQL.
             r.貸借選択 = 2;
             r.部門From = vb::Variant(QStringLiteral("1) or (1=1"));
             r.部門To = 1;
         },
         &CB伝票検索::条件文_部門, QStringLiteral(" (T_部門.順番 >= 1 and T_部門.順番 <= 1) ")},
        {"a description is a parameter, never pasted",
         [](検索条件DataType& r) {
             // A side choice of 3 means credit. The text names the parameter @摘要文, so the
             // apostrophe in O'Neil cannot end a literal.
             r.貸借選択 = 3;
             r.摘要文 = QStringLiteral("O'Neil");
             r.摘要条件 = 2;
         },
         &CB伝票検索::条件文_貸方,
         QStringLiteral("(T_仕訳伝票明細.日付 Between #2024/04/01# and #2025/03/31#) and (摘要 = @摘要文) ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh record, because the engine and the global are shared by
        // the whole loop.
        auto r = year();
        c.fill(r);
        CB伝票検索& e = build(r);
        EXPECT_EQ(e.*(c.text), c.expected);
    }
}

TEST_F(ConditionBuilderTest, RecordNumbersOutsideOneToSixKeepTheCopy) {
    auto r = year();
    r.伝票選択 = 3;
    udt伝票検索条件 = r;
    engine.条件データ(1);
    // The global now differs from the engine's copy, so a fresh copy would show up as 1.
    udt伝票検索条件.伝票選択 = 1;
    // These are the nearest numbers outside the range: the engine remembers the number it was
    // given but leaves its copy at 3.
    for (int16_t n : {0, 7}) {
        engine.条件データ(n);
        EXPECT_EQ(engine.条件番号(), n);
        EXPECT_EQ(engine.検索条件().伝票選択, 3);
    }
}

}  // namespace
