// Goldco's slips written as a layout-2 file and imported into a copy of goldco without slips: the
// kind-4 trial balance of the copy equals goldco's, cell by cell.
#include <QFile>

#include "JournalExport.h"
#include "client/import/M仕訳データ検証.h"
#include "client/import/M仕訳データ読込.h"
#include "runtime/vb/Cp932.h"
#include "tests/client/trialbalance/TrialBalanceFixture.h"
#include "tests/support/Goldco.h"

namespace {

// Takes running the trial balance and reading its cells from TrialBalanceTest, and adds what is
// needed to compare two companies.
class ImportRoundTrip : public TrialBalanceTest {
public:
    static 検索条件DataType year() { return record(4, QDate(2024, 4, 1), QDate(2025, 3, 31)); }

    // The slip with a side without department cannot be imported into a company with departments:
    // both companies go without it.
    static void dropSlipWithoutDepartment(CompanyFile& company) {
        const QString where = QStringLiteral(
            "ID IN (SELECT ID FROM T_仕訳伝票明細 WHERE (借方主科目ID > 0 AND 借方部門ID = 0) OR "
            "(貸方主科目ID > 0 AND "
            "貸方部門ID = 0))");
        // The slips go first: the condition looks at the detail lines, and once those were deleted
        // it would match no slip. One side without department removes the whole slip.
        company.execute(QStringLiteral("DELETE FROM T_仕訳伝票 WHERE ") + where);
        company.execute(QStringLiteral("DELETE FROM T_仕訳伝票明細 WHERE ") + where);
    }

    static void expectSame(const std::map<Key, Cell>& got, const std::map<Key, Cell>& expected) {
        EXPECT_EQ(got.size(), expected.size());
        for (const auto& [key, cell] : expected) {
            const auto it = got.find(key);
            // A missing account shows up as a cell of -1s in the failure; a surplus one is noticed
            // only by the size.
            const Cell found = it == got.end() ? Cell{-1, -1, -1, -1, -1} : it->second;
            EXPECT_EQ(found, cell) << "department " << std::get<0>(key) << ", account " << std::get<1>(key)
                                   << " " << std::get<2>(key).toStdString();
        }
    }

    std::map<Key, Cell> trialBalance(CompanyFile& company, int16_t range) {
        // Settings and table names are global, so they are set anew for the company each run is
        // about.
        company.makeCurrent();
        EXPECT_EQ(sfSetUDT(), QString());
        g試算表テーブル名.clear(), g試算表仕訳データテーブル名.clear();
        const QString failed = run(year(), range);
        EXPECT_TRUE(failed.isEmpty()) << failed.toStdString();
        return cells();
    }
};

TEST_F(ImportRoundTrip, TrialBalanceEqualsGoldcos) {
    Goldco original;
    dropSlipWithoutDepartment(original);
    const QString path = original.folder() + QStringLiteral("/goldco.txt");
    ASSERT_EQ(exportJournal(original.db(), path), QString());
    // Worked out before the copy becomes the current company.
    const auto expected1 = trialBalance(original, 1);
    const auto expected2 = trialBalance(original, 2);

    Goldco copy;
    // Only the slips are removed; the masters stay, so the codes in the file find the same
    // accounts.
    copy.execute(QStringLiteral("DELETE FROM T_仕訳伝票明細"));
    copy.execute(QStringLiteral("DELETE FROM T_仕訳伝票"));
    copy.makeCurrent();
    ASSERT_EQ(sfSetUDT(), QString());
    C読込リスト lists;
    ASSERT_EQ(sf読込リスト作成(copy.path(), QString(), true, lists), QString());
    仕訳読込環境 env;
    env.kind = 仕訳データ種類::仕訳データ2;
    // Must agree with the true given to sf読込リスト作成 above.
    env.部門あり = true;
    QStringList questions;
    env.ask = [&](const QString& q) {
        questions << q;
        return true;
    };
    const 仕訳検証結果 checked = sf仕訳データ検証(path, lists, env);
    ASSERT_TRUE(checked.clean()) << questions.join(u'\n').toStdString();
    const auto result = sf仕訳データ読込(path, checked.stamp, lists, env, copy.path(), QString(), 1);
    ASSERT_TRUE(result.ok) << result.message.toStdString();

    expectSame(trialBalance(copy, 1), expected1);
    expectSame(trialBalance(copy, 2), expected2);
    // Two empty balances would be equal too, so this makes sure that something was compared.
    EXPECT_FALSE(expected1.empty());
}

}  // namespace
