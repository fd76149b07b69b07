// Clearing, backup and compaction of the company file: all or nothing.
#include <QFile>

#include "client/yearend/Mデータ保守.h"
#include "tests/client/yearend/YearEndFixture.h"

namespace {

class MaintenanceTest : public YearEndTest {
public:
    double count(const QString& table) { return number(company.path(), u"SELECT Count(*) FROM "_qs + table); }
    double balanceSum() {
        return number(company.path(),
                      u"SELECT (SELECT Sum(Abs(期首残高)) FROM T_主科目) + (SELECT Sum(Abs(期首残高)) "
                      "FROM T_主科目残高) + (SELECT Sum(Abs(期首残高)) FROM T_副科目残高)"_qs);
    }
};

TEST_F(MaintenanceTest, ClearingByTheBoxes) {
    const double slips = count(u"T_仕訳伝票"_qs), balances = balanceSum();
    ASSERT_GT(slips, 0);
    ASSERT_GT(balances, 0);
    EXPECT_EQ(yearend::sf初期化(company.path(), false, false), QString());
    EXPECT_EQ(count(u"T_仕訳伝票"_qs), slips);
    EXPECT_EQ(yearend::sf初期化(company.path(), false, true), QString());
    EXPECT_EQ(balanceSum(), 0);
    EXPECT_EQ(count(u"T_仕訳伝票"_qs), slips);
    EXPECT_EQ(yearend::sf初期化(company.path(), true, false), QString());
    EXPECT_EQ(count(u"T_仕訳伝票"_qs), 0);
    EXPECT_EQ(count(u"T_仕訳伝票明細"_qs), 0);
    company.execute(
        u"INSERT INTO T_仕訳伝票 (伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES (3, 2, #2024/04/01#, 2)"_qs);
    EXPECT_EQ(company.db().lastInsertRowId(), 1);
}

// A statement that fails half-way leaves the slips and every balance as they were.
TEST_F(MaintenanceTest, ClearingIsOneTransaction) {
    company.db().executeNative(
        u"CREATE TRIGGER refuse BEFORE UPDATE ON T_副科目残高 BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs);
    const double slips = count(u"T_仕訳伝票"_qs), balances = balanceSum();
    EXPECT_NE(yearend::sf初期化(company.path(), true, true), QString());
    EXPECT_EQ(count(u"T_仕訳伝票"_qs), slips);
    EXPECT_EQ(balanceSum(), balances);
}

TEST_F(MaintenanceTest, ExtensionQuestion) {
    const struct {
        const char* name;
        bool asks;
    } cases[] = {{"x.mdb", false}, {"x.MDB", true}, {"xmdb", false}, {"x.db", true}};
    for (const auto& c : cases)
        EXPECT_EQ(yearend::needsExtensionQuestion(QString::fromUtf8(c.name)), c.asks) << c.name;
}

// The copy opens with the same slips, replaces a file at the name whole and is remembered; a copy
// that cannot be written stores nothing and leaves no file.
TEST_F(MaintenanceTest, Backup) {
    const QString copy = QDir(company.folder()).filePath(u"backup.mdb"_qs);
    QFile old(copy);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    EXPECT_EQ(yearend::backupPath(1), u"/old/copy.mdb"_qs);
    ASSERT_EQ(yearend::sfバックアップ(company.path(), copy, 1), QString());
    EXPECT_EQ(number(copy, u"SELECT Count(*) FROM T_仕訳伝票"_qs), count(u"T_仕訳伝票"_qs));
    EXPECT_EQ(vb::CStr(valueIn(copy, u"PRAGMA integrity_check"_qs)), u"ok"_qs);
    EXPECT_EQ(yearend::backupPath(1), copy);

    const QStringList files = filesInFolder();
    const QString missing = company.folder() + u"/no/such/folder/x.mdb"_qs;
    const QString failed = yearend::sfバックアップ(company.path(), missing, 1);
    EXPECT_TRUE(failed.contains(u"sfコピー"_qs)) << qPrintable(failed);
    EXPECT_EQ(yearend::sfバックアップ(company.path(), company.path(), 1).isEmpty(), false);
    EXPECT_EQ(yearend::backupPath(1), copy);
    EXPECT_EQ(filesInFolder(), files);
}

// A path a backup cannot use is refused in the system's words before anything is written; the longest
// name a data file may have (room left for the files the program and SQLite make beside it) is copied,
// its hidden work file cut to fit beside it.
TEST_F(MaintenanceTest, BackupPathsAtTheirLimits) {
    const QString folder = company.folder() + u'/';
    const struct {
        QString path;
        QString refusal;
    } cases[] = {
        {folder + QString(256, u'a'), u"ファイル名が長すぎます（231バイトまで）"_qs},
        {folder + QString(78, u'東'), u"ファイル名が長すぎます（231バイトまで）"_qs},
        {folder + u"copy.mdb"_qs + QChar(0) + u".txt"_qs, u"ファイル名に使えない文字（NUL）があります"_qs},
        {folder + u"no/such/copy.mdb"_qs, u"パスが見つかりません。"_qs},
        {company.folder(), u"パスが見つかりません。"_qs},
    };
    const QStringList files = filesInFolder();
    for (const auto& c : cases) {
        EXPECT_EQ(yearend::backupPathProblem(c.path), c.refusal);
        const QString result = yearend::sfバックアップ(company.path(), c.path, 1);
        EXPECT_TRUE(result.contains(c.refusal)) << qPrintable(result);
        EXPECT_EQ(filesInFolder(), files);
        EXPECT_EQ(yearend::backupPath(1), u"/old/copy.mdb"_qs);
    }

    const QString longest = folder + QString(77, u'東');
    EXPECT_EQ(yearend::backupPathProblem(longest), QString());
    ASSERT_EQ(yearend::sfバックアップ(company.path(), longest, 1), QString());
    EXPECT_EQ(filesInFolder(), files + QStringList{QString(77, u'東')});
    EXPECT_EQ(vb::CStr(valueIn(longest, u"PRAGMA integrity_check"_qs)), u"ok"_qs);
    EXPECT_EQ(yearend::backupPath(1), longest);
}

TEST_F(MaintenanceTest, Compaction) {
    EXPECT_EQ(yearend::sf最適化(QString()), u"パスエラー"_qs);
    EXPECT_EQ(yearend::sf最適化(u"company.mdb"_qs), u"パスエラー"_qs);
    // goldco's file is open (the fixture holds a connection): refused, untouched.
    const double slips = count(u"T_仕訳伝票"_qs);
    EXPECT_TRUE(yearend::sf最適化(company.path()).contains(u"3045"_qs));
    EXPECT_EQ(count(u"T_仕訳伝票"_qs), slips);

    const QString free = QDir(company.folder()).filePath(u"free.mdb"_qs);
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Company, free);
    EXPECT_EQ(yearend::sf最適化(free), QString());
    EXPECT_EQ(vb::CStr(valueIn(free, u"PRAGMA integrity_check"_qs)), u"ok"_qs);
    EXPECT_FALSE(QFileInfo::exists(QDir(company.folder()).filePath(u"Brelmar_Kaimo_Temp.mdb"_qs)));
}

}  // namespace
