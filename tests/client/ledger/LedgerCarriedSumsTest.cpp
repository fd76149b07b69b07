// The balance carried into the period of a busy account, whose sums before the period are read in
// slices by readers of their own: equal to a hand sum of the file's lines (deleted lines and slips,
// lines of several departments, each tax basis, lines on the period's first day and the day before,
// the year's opening balance), read alone when another program holds the file's write lock, and
// with what another program committed between two runs.
#include <sqlite3.h>

#include <QProcess>

#include "common/M安全なプロシージャ_Result.h"
#include "tests/client/ledger/LedgerFixture.h"
#include "tests/support/Goldco.h"
#include "tests/support/PlainHandle.h"

namespace {

constexpr int k現金 = 1, k雑収入 = 106;

class LedgerCarriedSumsTest : public GoldcoLedgerFixture {
public:
    void SetUp() override {
        GoldcoLedgerFixture::SetUp();
        if (HasFatalFailure()) return;
        busyCash();
    }
    // 60,000 lines in 15,000 slips of four (written as another program would, without the checks) from 1
    // April to 26 November: 現金 on the debit side against 雑収入, every tenth line the other way round;
    // every seventh line and every thirteenth slip deleted; the departments 本社, 西店 and 店舗 in turn; the
    // amounts a line enters, without and with tax differ.
    void busyCash() {
        jet::Database& db = goldco.db();
        jet::Transaction tx(db);
        db.executeNative(
            u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 14999) INSERT INTO "
            "T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) SELECT 1000 + i, 3, 3, date('2024-04-01', "
            "'+' "
            "|| (i % 240) || ' days'), CASE WHEN i % 13 = 0 THEN 1 ELSE 2 END FROM n"_qs);
        const QString debit = u"CASE WHEN i % 10 = 9 THEN %2 ELSE %1 END"_qs.arg(k現金).arg(k雑収入);
        const QString credit = u"CASE WHEN i % 10 = 9 THEN %1 ELSE %2 END"_qs.arg(k現金).arg(k雑収入);
        db.executeNative(
            u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 59999), a(i, s, x, d) "
            "AS (SELECT i, i / 4, i % 1000 + 1, CASE i % 3 WHEN 0 THEN 1 WHEN 1 THEN 3 ELSE 4 END FROM n) "
            "INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 月度, 伝票タイプ, 仕訳タイプ, 削除, グループ順番, "
            "借方主科目ID, 貸方主科目ID, 借方部門ID, 貸方部門ID, 借方入力金額, 借方税抜金額, 借方税込金額, "
            "貸方入力金額, 貸方税抜金額, 貸方税込金額, 借方税金額, 貸方税金額, 借方N税込, 借方N税抜, "
            "貸方N税込, "
            "貸方N税抜, 借方の相手部門ID, 貸方の相手部門ID, 借方の相手主科目ID, 貸方の相手主科目ID) SELECT "
            "1000 + s, i % 4 + 1, date('2024-04-01', '+' || (s % 240) || ' days'), 202404, 3, 3, CASE WHEN i "
            "% "
            "7 = 0 THEN 1 ELSE 2 END, 1, %1, %2, d, d, x, x - 1, x + 2, x, x - 1, x + 2, 0, 0, 1, 1, 1, 1, "
            "d, d, "
            "%2, %1 FROM a"_qs.arg(debit, credit));
        tx.commit();
    }

    // The balance of 現金 carried into 1 November, by a hand sum of the file's lines read one by one:
    // the opening balance of its departments plus the live lines of live slips from the year's
    // first day to 31 October, debit less credit (its balance is of the debit side); as the run's
    // reference row gives it: the balance carried in as its opening, and the sums before the period.
    残高行 handSum(int16_t basis) const {
        const char* amount = basis == 1 ? "税抜金額" : basis == 2 ? "税込金額" : "入力金額";
        const PlainHandle other(goldco.path());
        残高行 row;
        sqlite3_stmt* q = nullptr;
        const QByteArray lines =
            QStringLiteral(
                "SELECT l.日付, l.削除, s.削除, l.借方主科目ID, l.借方%1, l.貸方主科目ID, l.貸方%1 FROM "
                "T_仕訳伝票明細 AS l LEFT JOIN T_仕訳伝票 AS s ON s.ID = l.ID")
                .arg(QString::fromUtf8(amount))
                .toUtf8();
        sqlite3_prepare_v2(other.db, lines.constData(), -1, &q, nullptr);
        while (sqlite3_step(q) == SQLITE_ROW) {
            const QString day = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
            const bool live = sqlite3_column_int(q, 1) == 2 && sqlite3_column_type(q, 2) != SQLITE_NULL &&
                              sqlite3_column_int(q, 2) == 2;
            if (!live || day < u"2024-04-01"_qs || day > u"2024-10-31"_qs) continue;
            if (sqlite3_column_int(q, 3) == k現金) row.借方 += sqlite3_column_double(q, 4);
            if (sqlite3_column_int(q, 5) == k現金) row.貸方 += sqlite3_column_double(q, 6);
        }
        sqlite3_finalize(q);
        const QByteArray openings =
            QStringLiteral(
                "SELECT Sum(期首残高) FROM T_主科目残高 WHERE 主科目ID = %1 AND Enabled = "
                "1 AND 部門ID IN (SELECT ID FROM T_部門)")
                .arg(k現金)
                .toUtf8();
        sqlite3_prepare_v2(other.db, openings.constData(), -1, &q, nullptr);
        if (sqlite3_step(q) == SQLITE_ROW) row.開始残高 = sqlite3_column_double(q, 0);
        sqlite3_finalize(q);
        row.開始残高 += row.借方 - row.貸方;
        return row;
    }
    // The reference row of 現金 after a run from 1 November on the basis, but for its balance.
    残高行 carried(int16_t basis) {
        検索条件DataType r =
            ledger(QDate(2024, 11, 1), QDate(2025, 3, 31), orderOf(u"現金"_qs), orderOf(u"現金"_qs));
        r.税抜税込 = basis;
        EXPECT_EQ(runLedger(r), QString());
        const std::vector<残高行> found =
            references(u"帳簿No = 3 AND 主科目の順番 = %1"_qs.arg(orderOf(u"現金"_qs)));
        if (found.size() != 1) return {-1, -1, -1, -1};
        return {found[0].開始残高, found[0].借方, found[0].貸方, 0};
    }
};

TEST_F(LedgerCarriedSumsTest, TheCarriedBalanceIsTheHandSumOfTheLinesBeforeThePeriod) {
    for (const int16_t basis : {1, 2, 3}) {
        SCOPED_TRACE(basis);
        const 残高行 expected = handSum(basis);
        ASSERT_GT(expected.借方, 0);
        ASSERT_GT(expected.貸方, 0);
        EXPECT_EQ(carried(basis), expected);
    }
}

TEST_F(LedgerCarriedSumsTest, WhileAnotherProgramHoldsTheWriteLockTheSumsAreReadAlone) {
    const PlainHandle other(goldco.path());
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK) << other.error();
    for (const int16_t basis : {1, 3}) {
        SCOPED_TRACE(basis);
        EXPECT_EQ(carried(basis), handSum(basis));
    }
}

// Another program deletes a slip of October, brings back one of May, moves a line to the period's
// first day and doubles a line's amount between two runs: the second run counts every change.
TEST_F(LedgerCarriedSumsTest, WhatAnotherProgramCommitsBetweenTwoRunsIsCounted) {
    EXPECT_EQ(carried(3), handSum(3));
    for (const char* change :
         {"UPDATE T_仕訳伝票 SET 削除 = 1 WHERE ID = 1203", "UPDATE T_仕訳伝票 SET 削除 = 2 WHERE ID = 1013",
          "UPDATE T_仕訳伝票明細 SET 日付 = '2024-11-01' WHERE ID = 1209",
          "UPDATE T_仕訳伝票明細 SET 借方入力金額 = 借方入力金額 * 2 WHERE ID = 1100"}) {
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedChannels);
        writer.start(QStringLiteral(LOCAL_WRITER), {goldco.path(), QString::fromUtf8(change)});
        ASSERT_TRUE(writer.waitForFinished(60000));
        ASSERT_EQ(writer.exitCode(), 0);
    }
    EXPECT_EQ(carried(3), handSum(3));
}

}  // namespace
