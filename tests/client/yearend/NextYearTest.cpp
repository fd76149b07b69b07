// The next year's file of goldco, worked out by hand from tests/support/Goldco.cpp: the balances of
// the closing year are those of the trial-balance tests (tax included).
#include <QFile>
#include <map>

#include "client/engine/CB伝票検索.h"
#include "client/engine/検索条件DataType.h"
#include "client/yearend/M次年度データベース.h"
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
        {{1, 現金}, 278000},         {{2, 現金}, 56000},
        {{3, 現金}, 163500},  // 5,000 without department
        {{1, 普通預金}, 1220000},    {{2, 売掛金}, 50000},
        {{1, 商品}, 250000},         {{1, 買掛金}, 205000},
        {{2, 買掛金}, 50000},        {{3, 買掛金}, 30000},
        {{1, 未払法人税等}, 30000},  {{1, 資本金}, 1000000},
        {{1, 前期繰越利益}, 188000}, {{2, 前期繰越利益}, 386000},
        {{3, 前期繰越利益}, 133500},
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

// Without departments and without a template: a copy of the closing file without slips, the
// counters from 1, company-wide balances, and its trial balance equal to the closing balance sheet.
TEST_F(NextYearTest, CompanyWideCopy) {
    company.execute(u"UPDATE T_会社情報 SET 部門設定 = 0"_qs);
    open();
    const auto closingSheet = [&](const QString& file, QDate from, QDate to) {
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
        EXPECT_EQ(engine.sfデータ作成(), QString());
        Balances sheet;
        jet::Query q = gLocalConnection->database().queryNative(
            u"SELECT 主科目の順番, 0, 残高 FROM T_試算表 WHERE 主科目の順番 < 500 AND 残高 <> 0 AND Coalesce(主副コード, '') = ''"_qs);
        while (q.next()) sheet[{vb::CLng(q.value(0)), 0}] = vb::CDbl(q.value(2));
        return sheet;
    };
    const Balances closing = closingSheet(company.path(), QDate(2024, 4, 1), QDate(2025, 3, 31));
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
    const Balances opening = closingSheet(result.path, QDate(2025, 4, 1), QDate(2026, 3, 31));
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

}  // namespace
