// The next year's file of goldco, worked out by hand from tests/support/Goldco.cpp: the balances of
// the closing year are those of the trial-balance tests (tax included).
#include <QFile>
#include <map>

#include "client/engine/CB伝票検索.h"
#include "client/engine/検索条件DataType.h"
#include "client/yearend/M次年度データベース.h"
#include "client/yearend/M残高を繰越す.h"
#include "tests/client/yearend/YearEndFixture.h"

namespace {

using Balances = std::map<std::pair<int, int>, double>;

// Accounts (主科目ID) and departments of goldco.
enum : int {
    現金 = 1,
    普通預金 = 4,
    売掛金 = 8,
    商品 = 10,
    買掛金 = 41,
    未払法人税等 = 45,
    資本金 = 55,
    前期繰越利益 = 61
};

class NextYearTest : public YearEndTest {
public:
    QString makeNextYear(const QString& term = QStringLiteral("8")) {
        return yearend::sf年度繰越処理({programDir.path(), term}, 2, result);
    }
    // The rows whose opening balance is not 0, by (first key, second key).
    static Balances nonZero(const QString& file, const QString& sql) {
        Balances found;
        jet::Database db = jet::Database::open(file);
        jet::Query q = db.queryNative(sql);
        while (q.next()) {
            const double v = vb::CDbl(q.value(2));
            if (v != 0) found[{vb::CLng(q.value(0)), vb::CLng(q.value(1))}] = v;
        }
        return found;
    }
    // The company-wide balance sheet of the file over the period (kind 4): the main-account rows
    // below 500 by 主科目の順番, balances not 0. The file becomes the open company, whose run makes
    // its own work tables.
    Balances balanceSheet(const QString& file, QDate from, QDate to) {
        g試算表テーブル名.clear(), g試算表仕訳データテーブル名.clear();
        gDataBase.M_MDB_Dir_Kaimo = file;
        open();
        検索条件DataType r;
        r.出力種別 = 4;
        r.日付From = vb::Variant::date(from);
        r.日付To = vb::Variant::date(to);
        *df検索条件(3) = r;
        CB伝票検索 engine;
        engine.条件データ(3);
        engine.集計範囲の選択 = 1;
        const QString run = engine.sfデータ作成();
        EXPECT_EQ(run, QString()) << qPrintable(run);
        Balances sheet;
        jet::Query q = gLocalConnection->database().queryNative(
            u"SELECT 主科目の順番, 0, 残高 FROM T_試算表 WHERE 主科目の順番 < 500 AND 残高 <> 0 AND Coalesce(主副コード, '') = ''"_qs);
        while (q.next()) sheet[{vb::CLng(q.value(0)), 0}] = vb::CDbl(q.value(2));
        return sheet;
    }
    QStringList closingTables() {
        QStringList names;
        jet::Query q =
            company.db().queryNative(u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"_qs);
        while (q.next()) names << vb::CStr(q.value(0));
        return names;
    }
    yearend::NextYearResult result;
};

TEST_F(NextYearTest, OneYearLater) {
    EXPECT_EQ(yearend::oneYearLater(QDate(2024, 2, 29)), QDate(2025, 2, 28));
    EXPECT_EQ(yearend::oneYearLater(QDate(2024, 3, 31)), QDate(2025, 3, 31));
}

// With departments, from the template: every opening balance per department, P&L at 0, 前期繰越利益
// the department's closing 当期未処分利益, the period a year on, the registry row last.
TEST_F(NextYearTest, DepartmentsFromTemplate) {
    makeTemplate();
    const QStringList before = closingTables();
    ASSERT_EQ(makeNextYear(), QString());
    EXPECT_EQ(result.number, 2);
    EXPECT_EQ(result.path, company.folder() + u"/Brelmar_Kaimo_No2_東西商事_8.mdb"_qs);
    const Balances expected{
        {{1, 現金}, 283000},         {{2, 現金}, 56000},          {{3, 現金}, 163500},
        {{1, 普通預金}, 1220000},    {{2, 売掛金}, 50000},        {{1, 商品}, 250000},
        {{1, 買掛金}, 205000},       {{2, 買掛金}, 50000},        {{3, 買掛金}, 30000},
        {{1, 未払法人税等}, 30000},  {{1, 資本金}, 1000000},      {{1, 前期繰越利益}, 188000},
        {{2, 前期繰越利益}, 386000}, {{3, 前期繰越利益}, 133500},
    };
    EXPECT_EQ(nonZero(result.path, u"SELECT 部門ID, 主科目ID, 期首残高 FROM T_主科目残高"_qs), expected);
    EXPECT_EQ(nonZero(result.path, u"SELECT 部門ID, 副科目ID, 期首残高 FROM T_副科目残高"_qs),
              (Balances{{{2, 1}, 30000}, {{2, 2}, 20000}}));
    EXPECT_EQ(number(result.path, u"SELECT Count(*) FROM T_主科目 WHERE 期首残高 <> 0 OR 期末残高 <> 0"_qs),
              0);
    EXPECT_EQ(number(result.path, u"SELECT Count(*) FROM T_主科目残高 WHERE 期末残高 <> 0"_qs), 0);
    EXPECT_EQ(number(result.path, u"SELECT Count(*) FROM T_部門"_qs), 4);
    EXPECT_EQ(number(result.path, u"SELECT Count(*) FROM T_仕訳伝票"_qs), 0);
    EXPECT_EQ(vb::CStr(valueIn(
                  result.path,
                  u"SELECT 会計期間開始日 || ' ' || 会計期間終了日 || ' ' || 決算期 FROM T_会社情報"_qs)),
              u"2025-04-01 2026-03-31 8"_qs);

    EXPECT_EQ(vb::CStr(localValue(
                  u"SELECT DataBaseType || '|' || M_MDB_Dir_Kaimo || '|' || 会社名 || '|' || 決算期 || "
                  "'|' || 会計期間開始日 || '|' || M_SQL_UserName_Kaimo || '|' || "
                  "Coalesce(BackUpPass, '') FROM T_Brelmar_KaimoDataBase WHERE DataBaseNo = 2"_qs)),
              u"A|"_qs + result.path + u"| 東西　商事 |8|2025-04-01|kept|"_qs);
    EXPECT_EQ(vb::CLng(localValue(u"SELECT Count(*) FROM T_Form位置 WHERE DataBaseNo = 2"_qs)), 1);
    EXPECT_EQ(vb::CLng(localValue(u"SELECT Count(*) FROM T_FormControl値 WHERE DataBaseNo = 2"_qs)), 1);
    EXPECT_EQ(closingTables(), before);  // the statement work tables are gone again
    EXPECT_TRUE(g決算書テーブル名.isEmpty());
    for (const QString& f : filesInFolder()) EXPECT_FALSE(f.startsWith(u'.')) << qPrintable(f);
}

// A side without department would reach no department's row while its income reaches 前期繰越利益:
// refused before anything is written, naming the account. Once the side has a department, the
// carry balances and equals the company-wide closing balance sheet account by account.
TEST_F(NextYearTest, DepartmentsRefuseSidesWithoutDepartment) {
    company.execute(u"UPDATE T_仕訳伝票明細 SET 借方部門ID = 0 WHERE ID = 9"_qs);
    makeTemplate();
    const QStringList files = filesInFolder(), tables = closingTables();
    EXPECT_EQ(makeNextYear(),
              u"部門が入力されていない明細があるため、部門別に繰り越せません。\n現金 借方 5,000円\n"
              u"これらの明細に部門を入力してから、もう一度実行してください。"_qs);
    EXPECT_EQ(filesInFolder(), files);
    EXPECT_EQ(closingTables(), tables);
    EXPECT_EQ(vb::CLng(localValue(u"SELECT Count(*) FROM T_Brelmar_KaimoDataBase"_qs)), 1);

    // A side on a group folder or on a department no longer registered reaches no row either.
    company.execute(u"UPDATE T_仕訳伝票明細 SET 借方部門ID = 4 WHERE ID = 9"_qs);
    company.execute(u"UPDATE T_仕訳伝票明細 SET 貸方部門ID = 99 WHERE ID = 18"_qs);
    const QString refused = makeNextYear();
    EXPECT_EQ(refused,
              u"部門が入力されていない明細があるため、部門別に繰り越せません。\n現金 借方 5,000円\n"
              u"雑収入 貸方 1,000円\nこれらの明細に部門を入力してから、もう一度実行してください。"_qs)
        << qPrintable(refused);
    company.execute(u"UPDATE T_仕訳伝票明細 SET 貸方部門ID = 3 WHERE ID = 18"_qs);

    company.execute(u"UPDATE T_仕訳伝票明細 SET 借方部門ID = 1 WHERE ID = 9"_qs);
    const Balances closing = balanceSheet(company.path(), QDate(2024, 4, 1), QDate(2025, 3, 31));
    gDataBase.M_MDB_Dir_Kaimo = company.path();
    open();
    ASSERT_EQ(makeNextYear(), QString());
    EXPECT_EQ(number(result.path,
                     u"SELECT TOTAL(CASE WHEN m.貸借区分 IN ('借+', '貸-') THEN b.期首残高 ELSE -b.期首残高 "
                     u"END) FROM T_主科目残高 b JOIN T_主科目 m ON m.主科目ID = b.主科目ID"_qs),
              0);
    EXPECT_EQ(number(result.path, u"SELECT TOTAL(期首残高) FROM T_主科目残高 WHERE 主科目ID = 1"_qs), 502500);
    EXPECT_EQ(balanceSheet(result.path, QDate(2025, 4, 1), QDate(2026, 3, 31)), closing);
}

// Without departments and without a template: a copy of the closing file without slips, the
// counters from 1, company-wide balances, and its trial balance equal to the closing balance sheet.
TEST_F(NextYearTest, CompanyWideCopy) {
    company.execute(u"UPDATE T_会社情報 SET 部門設定 = 0"_qs);
    open();
    const Balances closing = balanceSheet(company.path(), QDate(2024, 4, 1), QDate(2025, 3, 31));
    gDataBase.M_MDB_Dir_Kaimo = company.path();
    open();
    ASSERT_EQ(makeNextYear(), QString());
    const Balances expected{{{0, 現金}, 502500},    {{0, 普通預金}, 1220000},   {{0, 売掛金}, 50000},
                            {{0, 商品}, 250000},    {{0, 買掛金}, 285000},      {{0, 未払法人税等}, 30000},
                            {{0, 資本金}, 1000000}, {{0, 前期繰越利益}, 707500}};
    EXPECT_EQ(nonZero(result.path, u"SELECT 0, 主科目ID, 期首残高 FROM T_主科目"_qs), expected);
    EXPECT_EQ(nonZero(result.path, u"SELECT 0, 副科目ID, 期首残高 FROM T_副科目"_qs),
              (Balances{{{0, 1}, 30000}, {{0, 2}, 20000}}));
    EXPECT_EQ(number(result.path, u"SELECT Count(*) FROM T_主科目残高 WHERE 期首残高 <> 0"_qs), 0);
    {
        jet::Database db = jet::Database::open(result.path);
        EXPECT_EQ(db.execute(u"SELECT Count(*) FROM T_仕訳伝票"_qs), 0);
        db.execute(
            u"INSERT INTO T_仕訳伝票 (伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES (3, 2, #2025/04/01#, 2)"_qs);
        EXPECT_EQ(db.lastInsertRowId(), 1);
        db.execute(u"INSERT INTO T_仕訳伝票明細 (ID, 順番) VALUES (1, 1)"_qs);
        EXPECT_EQ(db.lastInsertRowId(), 1);
        db.execute(u"DELETE FROM T_仕訳伝票明細"_qs);
        db.execute(u"DELETE FROM T_仕訳伝票"_qs);
    }
    const Balances opening = balanceSheet(result.path, QDate(2025, 4, 1), QDate(2026, 3, 31));
    EXPECT_EQ(opening, closing);
    EXPECT_EQ(opening.at({433, 0}), 707500);  // 当期未処分利益: 前期繰越利益 and no profit yet
}

// A taken name raises the number (file and row agree); the blanks go and unsafe characters are made
// safe; past 10000 "NewDBNo Erro" and nothing left behind.
TEST_F(NextYearTest, NamesAndNumbers) {
    company.execute(u"UPDATE T_会社情報 SET 会社名 = '../a/b''c' "_qs);
    local(u"UPDATE T_Brelmar_KaimoDataBase SET 会社名 = '../a/b''c'"_qs);
    open();
    QFile taken(company.folder() + u"/Brelmar_Kaimo_No2__._a_b'c_8.mdb"_qs);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    ASSERT_EQ(makeNextYear(), QString());
    EXPECT_EQ(result.number, 3);
    EXPECT_EQ(result.path, company.folder() + u"/Brelmar_Kaimo_No3__._a_b'c_8.mdb"_qs);
    EXPECT_TRUE(QFileInfo(result.path).isFile());
    EXPECT_EQ(
        vb::CStr(localValue(u"SELECT M_MDB_Dir_Kaimo FROM T_Brelmar_KaimoDataBase WHERE DataBaseNo = 3"_qs)),
        result.path);
    EXPECT_EQ(QFileInfo(taken).size(), 0);

    local(u"INSERT INTO T_Brelmar_KaimoDataBase (DataBaseNo, 会社名) VALUES (9999, 'x')"_qs);
    for (const char* n : {"10000", "10001"}) {
        QFile f(company.folder() + u"/Brelmar_Kaimo_No"_qs + QString::fromLatin1(n) + u"__._a_b'c_9.mdb"_qs);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    gDataBase.DataBaseNo = 3;
    gDataBase.M_MDB_Dir_Kaimo = result.path;
    open();
    const QStringList files = filesInFolder();
    const auto rows = vb::CLng(localValue(u"SELECT Count(*) FROM T_Brelmar_KaimoDataBase"_qs));
    EXPECT_EQ(makeNextYear(u"9"_qs), u"NewDBNo Erro"_qs);
    EXPECT_EQ(filesInFolder(), files);
    EXPECT_EQ(vb::CLng(localValue(u"SELECT Count(*) FROM T_Brelmar_KaimoDataBase"_qs)), rows);
}

// An interrupted run: its work file is removed (a file of another name stays), and a complete file
// no row names is registered instead of making another.
TEST_F(NextYearTest, LeftoversOfAnInterruptedRun) {
    ASSERT_EQ(makeNextYear(), QString());
    const QString made = result.path;
    local(u"DELETE FROM T_Brelmar_KaimoDataBase WHERE DataBaseNo = 2"_qs);
    local(u"DELETE FROM T_Form位置 WHERE DataBaseNo = 2"_qs);
    local(u"DELETE FROM T_FormControl値 WHERE DataBaseNo = 2"_qs);
    const QString work =
        company.folder() + u"/.Brelmar_Kaimo_NextYear-0b8f5c2e-4d4a-4b43-9a51-2f1b0d6c9e11.mdb"_qs;
    const QString foreign = company.folder() + u"/.Brelmar_Kaimo_NextYear-x.mdb"_qs;
    for (const QString& name : {work, work + u"-wal"_qs, foreign}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    result = {};
    ASSERT_EQ(makeNextYear(), QString());
    EXPECT_EQ(result.path, made);
    EXPECT_EQ(result.number, 2);
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_FALSE(QFileInfo::exists(work + u"-wal"_qs));
    EXPECT_TRUE(QFileInfo::exists(foreign));
    EXPECT_EQ(
        vb::CStr(localValue(u"SELECT M_MDB_Dir_Kaimo FROM T_Brelmar_KaimoDataBase WHERE DataBaseNo = 2"_qs)),
        made);
    EXPECT_EQ(vb::CLng(localValue(u"SELECT Count(*) FROM T_Brelmar_KaimoDataBase"_qs)), 2);
}

// Bad input changes nothing: a term that is no number, a registry without the open company's row.
TEST_F(NextYearTest, BadInputChangesNothing) {
    const QStringList files = filesInFolder();
    EXPECT_NE(makeNextYear(u"x"_qs), QString());
    gDataBase.DataBaseNo = 5;
    EXPECT_NE(makeNextYear(), QString());
    EXPECT_EQ(filesInFolder(), files);
    EXPECT_EQ(vb::CLng(localValue(u"SELECT Count(*) FROM T_Brelmar_KaimoDataBase"_qs)), 1);
}

// The next year's file name is cut as the new company's is: a name of 100 full-width characters
// makes a file (found again after an interrupted run), whose name leaves room for the program's own.
TEST_F(NextYearTest, ALongCompanyNameIsCutForTheNextYearsFile) {
    const QString name = QString(100, u'東');
    company.execute(u"UPDATE T_会社情報 SET 会社名 = '"_qs + name + u"'"_qs);
    open();
    ASSERT_EQ(makeNextYear(), QString());
    // "Brelmar_Kaimo_No2_" and "_8.mdb" leave 255 - 24 - 24 = 207 bytes: 69 full-width characters.
    const QString made = company.folder() + u"/Brelmar_Kaimo_No2_"_qs + QString(69, u'東') + u"_8.mdb"_qs;
    EXPECT_EQ(result.path, made);
    EXPECT_TRUE(QFileInfo(made).isFile());

    local(u"DELETE FROM T_Brelmar_KaimoDataBase WHERE DataBaseNo = 2"_qs);
    result = {};
    ASSERT_EQ(makeNextYear(), QString());
    EXPECT_EQ(result.path, made);
    EXPECT_EQ(vb::CLng(localValue(u"SELECT Count(*) FROM T_Brelmar_KaimoDataBase"_qs)), 2);
}

// Contra accounts ('借-' 貸倒引当金, '貸-' 自己株式) keep the meaning of their opening balance over
// three year-ends and a re-carry, in both modes: 200,000 allowance, 11,000 more credited in the
// second year, 211,000 from the third on; each next year's opening balance sheet balances.
class ContraCarryTest : public NextYearTest, public ::testing::WithParamInterface<bool> {
public:
    enum : int { 貸倒引当金 = 22, 自己株式 = 66, 貸倒引当金繰入額 = 101 };
    void SetUp() override {
        NextYearTest::SetUp();
        const bool departments = GetParam();
        company.execute(QStringLiteral("UPDATE T_会社情報 SET 部門設定 = %1").arg(departments ? 1 : 0));
        for (const auto& [account, amount] :
             {std::pair<int, int>{貸倒引当金, 200000}, {自己株式, 50000}, {現金, 150000}}) {
            company.execute(
                QStringLiteral(
                    "UPDATE T_主科目残高 SET 期首残高 = 期首残高 + %1 WHERE 部門ID = 1 AND 主科目ID = %2")
                    .arg(amount)
                    .arg(account));
            company.execute(QStringLiteral("UPDATE T_主科目 SET 期首残高 = 期首残高 + %1 WHERE 主科目ID = %2")
                                .arg(amount)
                                .arg(account));
        }
        open();
    }
    // The year-end of the open company; the new file becomes the open company.
    QString yearEnd(int term) {
        result = {};
        EXPECT_EQ(makeNextYear(QString::number(term)), QString());
        gDataBase.DataBaseNo = result.number;
        gDataBase.M_MDB_Dir_Kaimo = result.path;
        open();
        return result.path;
    }
    // The file's opening balance of the account, summed over its departments in department mode.
    double opening(const QString& file, int account) {
        const QString sql = GetParam() ? u"SELECT TOTAL(期首残高) FROM T_主科目残高 WHERE 主科目ID = %1"_qs
                                       : u"SELECT 期首残高 FROM T_主科目 WHERE 主科目ID = %1"_qs;
        return number(file, sql.arg(account));
    }
    // Debit-natured ('借+', '貸-') minus credit-natured opening balances of the file.
    double imbalance(const QString& file) {
        const QString table = GetParam() ? u"T_主科目残高"_qs : u"T_主科目"_qs;
        return number(file,
                      QStringLiteral("SELECT TOTAL(CASE WHEN m.貸借区分 IN ('借+', '貸-') THEN b.期首残高 "
                                     "ELSE -b.期首残高 END) FROM %1 b JOIN T_主科目 m ON m.主科目ID = "
                                     "b.主科目ID")
                          .arg(table));
    }
};

TEST_P(ContraCarryTest, SignsSurviveEveryYearEnd) {
    makeTemplate();
    const QString second = yearEnd(8);
    EXPECT_EQ(opening(second, 貸倒引当金), 200000);
    EXPECT_EQ(opening(second, 自己株式), 50000);
    EXPECT_EQ(imbalance(second), 0);
    {
        jet::Database db = jet::Database::open(second);
        db.execute(
            u"INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES (1, 3, 6, #2026/03/31#, 2)"_qs);
        db.execute(
            QStringLiteral(
                "INSERT INTO T_仕訳伝票明細 (ID, 順番, 伝票タイプ, 仕訳タイプ, 日付, 借方部門ID, "
                "借方主科目ID, 借方税区分ID, 借方入力金額, 借方税抜金額, 借方税込金額, 借方税金額, "
                "貸方部門ID, 貸方主科目ID, 貸方税区分ID, 貸方入力金額, 貸方税抜金額, 貸方税込金額, "
                "貸方税金額, 削除) VALUES (1, 1, 3, 6, #2026/03/31#, 1, %1, 1, 11000, 11000, 11000, 0, "
                "1, %2, 1, 11000, 11000, 11000, 0, 2)")
                .arg(貸倒引当金繰入額)
                .arg(貸倒引当金));
    }
    const QString third = yearEnd(9);
    EXPECT_EQ(opening(third, 貸倒引当金), 211000);
    EXPECT_EQ(opening(third, 自己株式), 50000);
    EXPECT_EQ(imbalance(third), 0);

    // The second year carried again into the third: the same figures.
    gDataBase.DataBaseNo = 2;
    gDataBase.M_MDB_Dir_Kaimo = second;
    open();
    ASSERT_EQ(yearend::sf残高を繰越す(third, true), QString());
    EXPECT_EQ(opening(third, 貸倒引当金), 211000);
    EXPECT_EQ(imbalance(third), 0);

    gDataBase.DataBaseNo = 3;
    gDataBase.M_MDB_Dir_Kaimo = third;
    open();
    const QString fourth = yearEnd(10);
    EXPECT_EQ(opening(fourth, 貸倒引当金), 211000);
    EXPECT_EQ(opening(fourth, 自己株式), 50000);
    EXPECT_EQ(imbalance(fourth), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, ContraCarryTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Departments" : "CompanyWide"; });

}  // namespace
