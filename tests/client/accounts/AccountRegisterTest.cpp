/*
 * Tests the account register without its screen, against a real company file. A test shows an
 * account, sets host.state, changes the rows recordset and the host's control values, then saves
 * or deletes and reads the outcome back with SQL. The order matters: screenFromHeader copies the
 * header of the account shown, so show has to come first, and the save takes its header values
 * from the host. Most register methods answer an empty string for success and the message
 * otherwise.
 */
#include <vector>

#include "AccountFixture.h"
#include "runtime/vb/Convert.h"

namespace {

class AccountRegister : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    // A register as the screen makes it when it opens.
    void fresh() {
        // Replaces the register but keeps the file and the host, so host.state and host.controls
        // from before are still set afterwards.
        reg = std::make_unique<CB勘定科目の登録>();
        reg->setHost(&host);
        ASSERT_EQ(reg->sfSetDBPath(0, file.path()), QString());
    }
    // For 前 and 次 the number is the account to move from, for GoToZero the account to find. 先頭 and
    // 最後 need none.
    QString show(const QString& mode, const vb::Variant& number = vb::Variant()) {
        return reg->sf勘定科目表示(mode, number);
    }
    int32_t shownNumber() { return vb::CLng(reg->header()->value(QStringLiteral("主科目の順番"))); }
    // The screen's controls as they stand after showing the header row, with changes.
    void screenFromHeader(const std::map<QString, vb::Variant>& changes = {}) {
        // Starts from an empty map so that nothing of an earlier call is left; the changes go in
        // last and win over the header's values.
        host.controls.clear();
        for (const char16_t* field :
             {u"主科目ID", u"主科目の順番", u"主科目名", u"小科目分類", u"副科目設定"})
            host.controls[QString::fromUtf16(field)] = reg->header()->value(QString::fromUtf16(field));
        for (const auto& [field, value] : changes) host.controls[field] = value;
    }
    // Appends a sub-account row with its name and code (Null for no code).
    void addRow(const QString& name, const vb::Variant& code) {
        int16_t count = 0;
        ASSERT_EQ(reg->sf行数(count), QString());
        // The register compares the count it is given with its own. It adds a row and answers Done
        // when they agree; with another count it adds nothing and answers an empty string.
        ASSERT_EQ(reg->sf行追加(count), QStringLiteral("Done"));
        const auto rows = reg->rows();
        rows->setValue(QStringLiteral("副科目名"), name);
        rows->setValue(QStringLiteral("コード"), code);
        rows->update();
    }
    // Reads one field of the rows from first to last. Positions start at 1, and the walk leaves
    // the last row as the current one, which the row operations called afterwards start from.
    std::vector<int32_t> column(const QString& field) {
        std::vector<int32_t> values;
        const auto rows = reg->rows();
        for (int i = 0; i < rows->recordCount(); ++i) {
            rows->setAbsolutePosition(i + 1);
            values.push_back(vb::CLng(rows->value(field)));
        }
        return values;
    }
    // Converts the first value of the query, so it serves for single fields as well as for
    // Count(*).
    int32_t count(const QString& sql) { return vb::CLng(file.scalar(sql)); }

    // The register is declared last and so destroyed first, while the host it points to still
    // exists.
    AccountCompany file;
    AccountHostDouble host;
    std::unique_ptr<CB勘定科目の登録> reg;
};

TEST_F(AccountRegister, BrowsingPastEitherEndKeepsTheAccountShown) {
    ASSERT_EQ(show(u"先頭"_qs), QString());
    EXPECT_EQ(shownNumber(), 100);
    EXPECT_EQ(reg->データ件数(), 1);
    EXPECT_EQ(show(u"前"_qs, 100), u"Recordset is Empty"_qs);
    // The failed move sets the count to 0, yet the header still holds account 100, so the screen
    // has something to go on showing.
    EXPECT_EQ(reg->データ件数(), 0);
    EXPECT_EQ(shownNumber(), 100);
    ASSERT_EQ(show(u"最後"_qs), QString());
    EXPECT_EQ(shownNumber(), 200);  // 300 and 400 lie above the limit of 38
    EXPECT_EQ(show(u"次"_qs, 200), u"Recordset is Empty"_qs);
    EXPECT_EQ(shownNumber(), 200);
}

TEST_F(AccountRegister, ClassificationLimitsOfBrowseAndList) {
    struct Case {
        int16_t 業種区分;
        int number;
        bool browsed;
        bool listed;
    };
    // Under 業種区分 1 the list reaches further than browsing: 300 (classification 43) is in both, 400
    // (classification 44) is listed but cannot be browsed to. Under 2 both leave the two accounts
    // out.
    const Case cases[] = {
        {1, 300, true, true}, {1, 400, false, true}, {2, 300, false, false}, {2, 400, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        g会社.業種区分 = c.業種区分;
        EXPECT_EQ(show(u"GoToZero"_qs, c.number).isEmpty(), c.browsed);
        ASSERT_EQ(reg->sf科目一覧表示(), QString());
        bool listed = false;
        for (int i = 0; i < host.list->recordCount(); ++i)
            listed = listed || vb::CLng(host.list->valueAt(i, 0)) == c.number;
        EXPECT_EQ(listed, c.listed);
    }
}

TEST_F(AccountRegister, SubAccountsShowInCodeOrderNumberedFromOne) {
    // The IDs and the stored 順番 (5, 9, 12) both run against the codes (30, 10, 20), so the
    // expected order can come from the codes alone.
    file.sub(11, 2, 5, 30, u"三"_qs);
    file.sub(12, 2, 9, 10, u"一"_qs);
    file.sub(13, 2, 12, 20, u"二"_qs);
    ASSERT_EQ(show(u"GoToZero"_qs, 200), QString());
    EXPECT_EQ(column(u"コード"_qs), (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(column(u"順番"_qs), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(count(u"SELECT 順番 FROM T_副科目 WHERE 副科目ID = 12"_qs), 9);  // rewritten only on save
}

// Both 0 and Null count as a missing code. The highest code given is 5, so 乙 gets 6 and 丙 gets 7,
// though 丁 with the 5 stands after them. 主副コード is the account number and the code in four digits
// each: 820 and 6 give 08200006, built from the new number and not from the old 200.
TEST_F(AccountRegister, SaveFillsMissingCodesAndWritesTheCodesOfTheNumberBeingSaved) {
    ASSERT_EQ(show(u"GoToZero"_qs, 200), QString());
    host.state = 2;
    addRow(u"甲"_qs, 3);
    addRow(u"乙"_qs, 0);
    addRow(u"丙"_qs, vb::Variant::null());
    addRow(u"丁"_qs, 5);
    screenFromHeader({{u"主科目の順番"_qs, 820}, {u"副科目設定"_qs, 1}});
    // Cleared first because the flag is a global; a value left by an earlier test would make the
    // check below pass without a save.
    g科目変更フラグ = false;
    ASSERT_EQ(reg->sfDatasetSave(u"編集"_qs, 1), QString());
    EXPECT_TRUE(g科目変更フラグ);
    EXPECT_EQ(count(u"SELECT コード FROM T_副科目 WHERE 副科目名 = '乙'"_qs), 6);
    EXPECT_EQ(count(u"SELECT コード FROM T_副科目 WHERE 副科目名 = '丙'"_qs), 7);
    EXPECT_EQ(vb::CStr(file.scalar(u"SELECT 主副コード FROM T_副科目 WHERE 副科目名 = '乙'"_qs)),
              u"08200006"_qs);
    EXPECT_EQ(vb::CStr(file.scalar(u"SELECT 主副コード FROM T_副科目 WHERE 副科目名 = '丁'"_qs)),
              u"08200005"_qs);
    EXPECT_EQ(count(u"SELECT 主科目の順番 FROM T_主科目 WHERE 主科目ID = 2"_qs), 820);
}

TEST_F(AccountRegister, SaveRefusalsWriteNothing) {
    struct Row {
        QString name;
        vb::Variant code;
    };
    struct Case {
        const char* label;
        std::vector<Row> rows;
        vb::Variant number;
        QString expected;
    };
    // The first case breaks two rules at once and expects the message about the code, so
    // duplicates are looked for before names. A name message begins with the name itself, which is
    // why the one for an empty name begins with two blanks. The number may run from 1 to 9999; the
    // cases take the values just outside and a Null.
    const std::vector<Case> cases = {
        {"duplicate code beside an empty name",
         {{u""_qs, 10}, {u"乙"_qs, 10}},
         200,
         u"コード10 が重複しています"_qs},
        {"half-width blank", {{u"甲 乙"_qs, 1}}, 200, u"甲 乙  副科目名が不正または空です"_qs},
        {"full-width comma", {{u"甲，乙"_qs, 1}}, 200, u"甲，乙  副科目名が不正または空です"_qs},
        {"empty name", {{u""_qs, 1}}, 200, u"  副科目名が不正または空です"_qs},
        {"number of another account", {}, 100, u"番号が重複しています"_qs},
        {"number 0", {}, 0, u"科目番号は 1 から 9999 までの数字で入力してください"_qs},
        {"number 10000", {}, 10000, u"科目番号は 1 から 9999 までの数字で入力してください"_qs},
        {"no number", {}, vb::Variant::null(), u"科目番号は 1 から 9999 までの数字で入力してください"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new register for each case, so that the rows refused in one case cannot reach the
        // next.
        fresh();
        ASSERT_EQ(show(u"GoToZero"_qs, 200), QString());
        host.state = 2;
        for (const Row& r : c.rows) addRow(r.name, r.code);
        screenFromHeader({{u"主科目の順番"_qs, c.number}, {u"副科目設定"_qs, 1}});
        EXPECT_EQ(reg->sfDatasetSave(u"編集"_qs, 1), c.expected);
        // The file starts without sub-accounts, so a single row written before the refusal would
        // show here.
        EXPECT_EQ(count(u"SELECT Count(*) FROM T_副科目"_qs), 0);
        EXPECT_EQ(count(u"SELECT 主科目の順番 FROM T_主科目 WHERE 主科目ID = 2"_qs), 200);
    }
}

TEST_F(AccountRegister, WithoutSubAccountsOnlyTheHeaderIsWritten) {
    file.sub(11, 2, 1, 1, u"甲 乙"_qs);  // a name the row check would refuse
    ASSERT_EQ(show(u"GoToZero"_qs, 200), QString());
    host.state = 2;
    screenFromHeader({{u"主科目名"_qs, u"売掛金二"_qs}, {u"副科目設定"_qs, 2}});
    // The 2 says the account is without sub-accounts: the rows are neither checked nor written,
    // and the stored row stays in the file rather than being deleted.
    ASSERT_EQ(reg->sfDatasetSave(u"編集"_qs, 2), QString());
    EXPECT_EQ(vb::CStr(file.scalar(u"SELECT 主科目名 FROM T_主科目 WHERE 主科目ID = 2"_qs)), u"売掛金二"_qs);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_副科目 WHERE 主科目ID = 2"_qs), 1);
}

TEST_F(AccountRegister, ANewAccountTakesTheNextIdWithItsRows) {
    ASSERT_EQ(show(u"先頭"_qs), QString());
    host.state = 3;
    ASSERT_EQ(reg->sfSet白紙(), QString());
    addRow(u"甲"_qs, vb::Variant::null());
    // A new account has no ID yet, so the screen hands over Null. The highest ID in the file is 4,
    // and the save gives 5 to the account and to its sub-account row.
    host.controls = {{u"主科目ID"_qs, vb::Variant::null()},
                     {u"主科目の順番"_qs, 150},
                     {u"主科目名"_qs, u"小口現金"_qs},
                     {u"小科目分類"_qs, 1},
                     {u"副科目設定"_qs, 1}};
    ASSERT_EQ(reg->sfDatasetSave(u"新規"_qs, 1), QString());
    EXPECT_EQ(count(u"SELECT 主科目ID FROM T_主科目 WHERE 主科目の順番 = 150"_qs), 5);
    EXPECT_EQ(count(u"SELECT 主科目ID FROM T_副科目 WHERE 副科目名 = '甲'"_qs), 5);
    EXPECT_EQ(vb::CStr(file.scalar(u"SELECT 主副コード FROM T_副科目 WHERE 副科目名 = '甲'"_qs)),
              u"01500001"_qs);
    ASSERT_EQ(reg->sfSet番号Rst(), QString());
    // The second argument names the account that may hold the number. For Null 150 is taken; for
    // ID 5, which holds it itself, it is free, so an account can be saved again under its own
    // number.
    EXPECT_TRUE(reg->df番号使用中(150, vb::Variant::null()));
    EXPECT_FALSE(reg->df番号使用中(150, 5));
}

TEST_F(AccountRegister, DeleteRemovesAccountAndSubAccountsTogetherOrNeither) {
    file.sub(11, 2, 1, 1, u"甲"_qs);
    // The trigger fails the delete of the account row while its sub-account rows could still be
    // deleted. The row counted below shows that a failed attempt takes nothing with it.
    file.native(
        u"CREATE TRIGGER refuse BEFORE DELETE ON T_主科目 BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs);
    g科目変更フラグ = false;
    EXPECT_NE(reg->sfDatasetDelete(2), QString());
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_副科目 WHERE 主科目ID = 2"_qs), 1);
    EXPECT_FALSE(g科目変更フラグ);
    file.native(u"DROP TRIGGER refuse"_qs);
    EXPECT_EQ(reg->sfDatasetDelete(2), QString());
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_副科目 WHERE 主科目ID = 2"_qs), 0);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_主科目 WHERE 主科目ID = 2"_qs), 0);
    EXPECT_TRUE(g科目変更フラグ);
}

TEST_F(AccountRegister, DeleteChecks) {
    file.sub(11, 2, 1, 1, u"甲"_qs);
    ASSERT_EQ(show(u"GoToZero"_qs, 200), QString());
    EXPECT_EQ(reg->dfInspect_主科目削除(), 0);
    EXPECT_EQ(reg->dfInspect_副科目削除(), 0);
    EXPECT_EQ(reg->dfInspect_システム科目(1), 1);
    EXPECT_EQ(reg->dfInspect_システム科目(2), 0);
    // Account 2 and its sub-account 11 stand on the credit side alone, with another account on the
    // debit side, so a check that looked at debits only would miss them.
    file.execute(
        u"INSERT INTO T_仕訳伝票明細 (明細ID, ID, 借方主科目ID, 貸方主科目ID, 借方副科目ID, 貸方副科目ID) "
        u"VALUES (1, 1, 4, 2, 0, 11)"_qs);
    EXPECT_EQ(reg->dfInspect_主科目削除(), 1);
    EXPECT_EQ(reg->dfInspect_副科目削除(), 1);
    // A check that cannot count answers -1, which refuses the delete.
    file.execute(u"DROP TABLE T_仕訳伝票明細"_qs);
    EXPECT_EQ(reg->dfInspect_主科目削除(), -1);
    EXPECT_EQ(reg->dfInspect_副科目削除(), -1);
}

// In 編集中 1 means held and 2 means free. Taking a held lock fails, while releasing a free one still
// succeeds, so a caller may release without knowing whether it holds the lock.
TEST_F(AccountRegister, EditLockIsTakenOnceAndReleasedAlways) {
    EXPECT_TRUE(reg->sf編集前処理(2));
    EXPECT_FALSE(reg->sf編集前処理(2));
    EXPECT_EQ(count(u"SELECT 編集中 FROM T_主科目 WHERE 主科目ID = 2"_qs), 1);
    EXPECT_TRUE(reg->sf編集後処理(2));
    EXPECT_TRUE(reg->sf編集後処理(2));
    EXPECT_EQ(count(u"SELECT 編集中 FROM T_主科目 WHERE 主科目ID = 2"_qs), 2);
}

TEST_F(AccountRegister, RowOperationsCarryTheAccountDefaults) {
    ASSERT_EQ(show(u"GoToZero"_qs, 200), QString());
    host.state = 2;
    // These fields hold the account's defaults, which are copied into a row when it is inserted,
    // appended or blanked.
    reg->frm借方税区分 = 7;
    reg->frm事業区分 = 4;
    ASSERT_EQ(reg->sf行挿入(), QString());
    EXPECT_EQ(column(u"借方税区分"_qs), (std::vector<int32_t>{7}));
    EXPECT_EQ(reg->sf行追加(5), QString());     // the count differs: nothing added
    ASSERT_EQ(reg->明細MoveNext(), QString());  // past the last row in editing: a row is appended
    EXPECT_EQ(column(u"事業区分"_qs), (std::vector<int32_t>{4, 4}));
    // Two rows are left at this point. The first delete removes one; the second finds the last one
    // and empties it instead, so the grid keeps a row to type into.
    ASSERT_EQ(reg->sf行削除(), QString());
    ASSERT_EQ(reg->sf行削除(), QString());  // the only row is blanked and given the defaults
    EXPECT_EQ(reg->rows()->recordCount(), 1);
    EXPECT_EQ(column(u"借方税区分"_qs), (std::vector<int32_t>{7}));
    EXPECT_TRUE(reg->コードの重複検証(1, 1));
}

}  // namespace
