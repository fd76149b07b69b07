// 残高を繰越す after goldco's year-end: the target follows slips added later, a rerun changes
// nothing, names decide, and the checks come in order.
#include "client/yearend/M次年度データベース.h"
#include "client/yearend/M残高を繰越す.h"
#include "tests/client/yearend/YearEndFixture.h"

namespace {

// Tests start with the year-end already done: SetUp makes next year's file and keeps its path in
// target. They then change the closing year through company, or the target itself, run sf残高を繰越す
// and read the opening balances from target.
class CarryTest : public YearEndTest {
public:
    void SetUp() override {
        YearEndTest::SetUp();
        yearend::NextYearResult made;
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs with an
        // empty target.
        ASSERT_EQ(yearend::sf年度繰越処理({programDir.path(), u"8"_qs}, 1, made), QString());
        target = made.path;
    }
    // A slip of the closing year, after the year-end: 現金 / 売上高 in the department.
    void addSale(int department, int amount) {
        company.execute(
            u"INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES (100, 3, 6, #2025/03/01#, 2)"_qs);
        // The line is joined to its slip by ID 100. The amount stands as input, tax-excluded and
        // tax-included value with a tax of 0, so the sale moves cash and profit by exactly that
        // amount.
        company.execute(QStringLiteral("INSERT INTO T_仕訳伝票明細 (ID, 順番, 伝票タイプ, 仕訳タイプ, 日付, "
                                       "借方部門ID, 借方主科目ID, "
                                       "借方税区分ID, 借方入力金額, 借方税抜金額, 借方税込金額, 借方税金額, "
                                       "貸方部門ID, 貸方主科目ID, "
                                       "貸方税区分ID, 貸方入力金額, 貸方税抜金額, 貸方税込金額, 貸方税金額, "
                                       "削除) VALUES (100, 1, 3, 6, "
                                       "#2025/03/01#, %1, 1, 1, %2, %2, %2, 0, %1, 67, 1, %2, %2, %2, 0, 2)")
                            .arg(department)
                            .arg(amount));
    }
    double opening(int department, int account) {
        return number(target,
                      QStringLiteral("SELECT 期首残高 FROM T_主科目残高 WHERE 部門ID = %1 AND 主科目ID = %2")
                          .arg(department)
                          .arg(account));
    }
    // Puts the opening balances of all four balance tables into one text for before-and-after
    // comparison. group_concat belongs to SQLite, hence queryNative.
    QString balances() {
        jet::Database db = jet::Database::open(target);
        QString all;
        for (const char* t : {"T_主科目残高", "T_副科目残高", "T_主科目", "T_副科目"}) {
            jet::Query q = db.queryNative(
                QStringLiteral("SELECT group_concat(期首残高) FROM %1").arg(QString::fromUtf8(t)));
            // An aggregate without GROUP BY yields one row even from an empty table, so the result
            // of next() needs no check.
            q.next();
            all += vb::CStr(q.value(0)) + u'|';
        }
        return all;
    }
    QString target;
};

TEST_F(CarryTest, FollowsTheBooksAndARerunChangesNothing) {
    const QString made = balances();
    ASSERT_EQ(yearend::sf残高を繰越す(target, false), QString());
    EXPECT_EQ(balances(), made);  // nothing changed in the closing year
    addSale(1, 10000);
    ASSERT_EQ(yearend::sf残高を繰越す(target, false), QString());
    // 283,000 from the year-end plus the sale of 10,000.
    EXPECT_EQ(opening(1, 1), 293000);  // 現金
    // 前期繰越利益: 本社's 当期未処分利益, tax excluded: 188,000 + the tax of its purchases (17,000) +
    // 10,000.
    EXPECT_EQ(opening(1, 61), 215000);
    // The year's profit has moved into account 61, so the new year opens with nothing here.
    EXPECT_EQ(opening(1, 62), 0);  // 当期未処分利益
    EXPECT_EQ(opening(1, 67), 0);  // 売上高: no P&L balance
    const QString once = balances();
    // The carry has to replace balances, not add to them; otherwise this second run would raise
    // them again.
    ASSERT_EQ(yearend::sf残高を繰越す(target, false), QString());
    EXPECT_EQ(balances(), once);
    EXPECT_TRUE(g決算書テーブル名.isEmpty());
}

// A department renamed in the target gets nothing; with the box set its balances end at 0.
TEST_F(CarryTest, RenamedDepartmentGetsNothing) {
    jet::Database db = jet::Database::open(target);
    db.execute(u"UPDATE T_部門 SET 名 = '東支店' WHERE ID = 2"_qs);
    // Closed by hand because the object lives until the end of the test, while the carry has to
    // open the same file.
    db.close();
    addSale(2, 10000);
    ASSERT_EQ(yearend::sf残高を繰越す(target, false), QString());
    // The balance from the year-end, without the sale: the names no longer match, so the 10,000
    // goes nowhere and is not booked to another department either.
    EXPECT_EQ(opening(2, 1), 56000);
    EXPECT_EQ(opening(1, 1), 283000);
    // The same target again with the box set: what finds no partner is cleared, while department 1
    // gets the same 283,000 as before.
    ASSERT_EQ(yearend::sf残高を繰越す(target, true), QString());
    EXPECT_EQ(opening(2, 1), 0);
    EXPECT_EQ(number(target, u"SELECT 期首残高 FROM T_副科目残高 WHERE 部門ID = 2 AND 副科目ID = 1"_qs), 0);
    EXPECT_EQ(opening(1, 1), 283000);
}

// A side without department is refused before the statements run; the target stays as it is.
TEST_F(CarryTest, SideWithoutDepartmentRefused) {
    const QString made = balances();
    company.execute(u"UPDATE T_仕訳伝票明細 SET 借方部門ID = 0 WHERE ID = 9"_qs);
    // The box is set on purpose: had the statements started, cleared balances would show in the
    // comparison below.
    EXPECT_EQ(yearend::sf残高を繰越す(target, true),
              u"部門が入力されていない明細があるため、部門別に繰り越せません。\n現金 借方 5,000円\n"
              u"これらの明細に部門を入力してから、もう一度実行してください。"_qs);
    EXPECT_EQ(balances(), made);
    EXPECT_TRUE(g決算書テーブル名.isEmpty());
}

TEST_F(CarryTest, TheFourChecksInOrder) {
    const QString other = QDir(company.folder()).filePath(u"other.mdb"_qs);
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Company, other);
    // Each case gets past the checks before it and fails at the next. The third has the right
    // term, 8, so the name alone is wrong; the fourth has the right name despite its odd spacing,
    // so the term alone is wrong.
    const struct {
        const char* name;
        QString path, registered;
        int term;
        const char* message;
    } cases[] = {
        {"not registered", other, QString(), 0, "選択したファイルは登録されていません"},
        {"the file in use, by another spelling", company.folder() + u"/./company.mdb"_qs, QString(), 0,
         "選択したファイルは、今使っているファイルです"},
        {"another company", other, u"乙社"_qs, 8, "選択した会社は、現在の会社名とは違います"},
        {"the same term", other, u" 東西　商事 "_qs, 7,
         "選択した会社の決算期は、現在の会社の決算期の次の決算期でなくてはなりません"},
    };
    for (const auto& c : cases) {
        // Entry 9 is removed first so that a case starts without the registration of the one
        // before; an empty name leaves the file unregistered.
        local(u"DELETE FROM T_Brelmar_KaimoDataBase WHERE DataBaseNo = 9"_qs);
        if (!c.registered.isEmpty())
            local(QStringLiteral("INSERT INTO T_Brelmar_KaimoDataBase (DataBaseNo, M_MDB_Dir_Kaimo, 会社名, "
                                 "決算期) VALUES "
                                 "(9, '%1', '%2', %3)")
                      .arg(other, c.registered)
                      .arg(c.term));
        EXPECT_EQ(yearend::sf残高を繰越す(c.path, true), QString::fromUtf8(c.message)) << c.name;
    }
    // The file made by the year-end passes all four checks.
    EXPECT_EQ(yearend::sfファイル検証(target), QString());
}

TEST_F(CarryTest, CompanyWide) {
    company.execute(u"UPDATE T_会社情報 SET 部門設定 = 0"_qs);
    open();
    yearend::NextYearResult made;
    local(u"UPDATE T_Brelmar_KaimoDataBase SET 決算期 = 9 WHERE DataBaseNo = 2"_qs);
    ASSERT_EQ(yearend::sf年度繰越処理({QString(), u"8"_qs}, 1, made), QString());
    // From here on target is the file made without departments, not the one from SetUp.
    target = made.path;
    // Department 0 would be refused in a carry by department; company-wide it is a normal slip.
    addSale(0, 10000);
    ASSERT_EQ(yearend::sf残高を繰越す(target, true), QString());
    EXPECT_EQ(number(target, u"SELECT 期首残高 FROM T_主科目 WHERE 主科目ID = 1"_qs), 512500);
    // Tax excluded: 707,500 less the sales tax (38,000) plus the purchase tax (21,500), plus 10,000.
    EXPECT_EQ(number(target, u"SELECT 期首残高 FROM T_主科目 WHERE 主科目ID = 61"_qs), 701000);
    EXPECT_EQ(number(target, u"SELECT 期首残高 FROM T_主科目 WHERE 主科目ID = 62"_qs), 0);
    EXPECT_EQ(number(target, u"SELECT 期首残高 FROM T_副科目 WHERE 副科目ID = 2"_qs), 20000);
    // Without departments the balances belong in T_主科目 and T_副科目, so the table by department must
    // hold no amounts.
    EXPECT_EQ(number(target, u"SELECT Count(*) FROM T_主科目残高 WHERE 期首残高 <> 0"_qs), 0);
}

}  // namespace
