/*
 * Builds the codes database from code lists in a folder and queries it with SQL for postal, bank
 * and branch codes. Each lookup helper turns the first row of its result into a string list, and
 * an empty list means that no row matched. The tests build from a small fixture in a temporary
 * folder, from no lists, from a damaged list, and from the real lists when they are present.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "SchemaTestSupport.h"

using namespace orvanta::schema;
using namespace orvanta::schema::testing;

namespace {

// The lookups as the program runs them on the codes database.
QStringList postalLookup(jet::Database& db, const QString& code) {
    // The same text is compared with both code columns, so a caller may pass 100-0001 or 1000001
    // without saying which form it is.
    jet::Query q = db.query(u"SELECT T_郵便番号.* from T_郵便番号 WHERE (((T_郵便番号.郵便番号8)='"_qs +
                            code + u"')) OR (((T_郵便番号.郵便番号7)='"_qs + code + u"'));"_qs);
    QStringList out;
    if (!q.next()) return out;
    // The outer loop fixes the order of the result whatever the table's column order. A Null
    // column still adds an empty entry, so the entries after it keep their positions.
    for (const QString& column : {u"県名"_qs, u"住所1"_qs, u"住所2"_qs, u"住所3"_qs, u"事業所名"_qs})
        for (int i = 0; i < q.columnCount(); ++i)
            if (q.columnName(i) == column) out.append(q.value(i).isNull() ? QString() : vb::CStr(q.value(i)));
    return out;
}

QStringList bankLookup(jet::Database& db, const QString& bank) {
    jet::Query q = db.query(u"SELECT T_銀行コード.* from T_銀行コード WHERE (((T_銀行コード.コード)='"_qs +
                            bank + u"'));"_qs);
    return q.next() ? QStringList{vb::CStr(q.value(1)), vb::CStr(q.value(2))} : QStringList{};
}

QStringList branchLookup(jet::Database& db, const QString& bank, const QString& branch) {
    // The join drops a branch whose bank is not in T_銀行コード.
    jet::Query q = db.query(
        u"SELECT  T_支店コード.* FROM T_銀行コード INNER JOIN T_支店コード ON T_銀行コード.コード = "
        u"T_支店コード.銀行コード WHERE (((T_銀行コード.コード)='"_qs +
        bank + u"') AND ((T_支店コード.支店コード)='"_qs + branch + u"'));"_qs);
    return q.next() ? QStringList{vb::CStr(q.value(2)), vb::CStr(q.value(3))} : QStringList{};
}

}  // namespace

TEST(CodesDatabase, BuiltFromTheCodeListsAnswersTheLookups) {
    QTemporaryDir data;
    writeCodesFixture(data.path());
    MadeFile file(DataFile::Codes, CreateOptions{{}, CodesData::inFolder(data.path())});
    jet::Database& db = file.db();
    EXPECT_EQ(postalLookup(db, u"100-0001"_qs),
              (QStringList{u"東京都"_qs, u"千代田区"_qs, u"千代田"_qs, {}, {}}));
    EXPECT_EQ(postalLookup(db, u"1000001"_qs), postalLookup(db, u"100-0001"_qs));
    EXPECT_EQ(postalLookup(db, u"100-8111"_qs),
              (QStringList{u"東京都"_qs, u"千代田区"_qs, u"千代田"_qs, u"１－１"_qs, u"宮内庁"_qs}));
    EXPECT_TRUE(postalLookup(db, u"999-9999"_qs).isEmpty());
    EXPECT_EQ(vb::CLng(scalar(db, u"SELECT Count(*) FROM T_郵便番号"_qs)), 3);
    EXPECT_EQ(vb::CStr(scalar(db, u"SELECT 住所1カナ FROM T_郵便番号 WHERE 郵便番号7 = '1000001'"_qs)),
              u"ﾁﾖﾀﾞｸ"_qs);

    EXPECT_EQ(bankLookup(db, u"0001"_qs), (QStringList{u"みずほ"_qs, u"ﾐｽﾞﾎ"_qs}));
    EXPECT_EQ(bankLookup(db, u"0005"_qs), (QStringList{u"三菱ＵＦＪ"_qs, u"ﾐﾂﾋﾞｼﾕｰｴﾌｼﾞｴｲ"_qs}));
    EXPECT_EQ(branchLookup(db, u"0001"_qs, u"001"_qs), (QStringList{u"東京営業部"_qs, u"ﾄｳｷﾖｳ"_qs}));
    // Branch 001 exists under bank 0001, so the empty answer for 0005 shows that a branch is
    // matched together with its bank.
    EXPECT_TRUE(branchLookup(db, u"0005"_qs, u"001"_qs).isEmpty());
}

TEST(CodesDatabase, PrefecturesInTheOrderOfTheirReading) {
    MadeFile file(DataFile::Codes);
    const QStringList prefectures =
        texts(file.db(), u"SELECT T_県名.県名 From T_県名 ORDER BY T_県名.ふりがな;"_qs);
    // Stops the test here if the count is wrong, because first() and last() must not be called on
    // an empty list.
    ASSERT_EQ(prefectures.size(), 47);
    EXPECT_EQ(prefectures.first(), u"愛知県"_qs);
    EXPECT_EQ(prefectures.last(), u"和歌山県"_qs);
    // Without the code lists the tables are there but empty.
    EXPECT_EQ(vb::CLng(scalar(file.db(), u"SELECT Count(*) FROM T_郵便番号"_qs)), 0);
}

TEST(CodesDatabase, UnreadableCodeListIsAnErrorAndLeavesNoFile) {
    QTemporaryDir data;
    writeCodesFixture(data.path());
    QFile bank(CodesData::inFolder(data.path()).bankFile);
    // Opening for writing truncates the fixture's bank list, so the text written next, cut off
    // after its first key, is all it holds.
    ASSERT_TRUE(bank.open(QIODevice::WriteOnly));
    bank.write("module.exports = {\"0001\": ");
    bank.close();
    // A folder of its own, so the listing at the end shows just what the failed creation left
    // behind.
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(u"Brelmar_Cord.mdb"_qs);
    EXPECT_THROW(createDatabase(DataFile::Codes, path, CreateOptions{{}, CodesData::inFolder(data.path())}),
                 vb::Error);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(CodesDatabase, RealCodeListsAnswerTheLookups) {
    const CodesData data = CodesData::inFolder(CodesData::defaultFolder());
    if (!data.present()) GTEST_SKIP() << "code lists not fetched (setup.sh puts them into data/codes)";
    MadeFile file(DataFile::Codes, CreateOptions{{}, data});
    jet::Database& db = file.db();
    EXPECT_EQ(postalLookup(db, u"100-0001"_qs).mid(0, 3),
              (QStringList{u"東京都"_qs, u"千代田区"_qs, u"千代田"_qs}));
    // value() gives an empty string when the lookup found nothing, so a missing bank fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(bankLookup(db, u"0001"_qs).value(1), u"ﾐｽﾞﾎ"_qs);
    EXPECT_EQ(branchLookup(db, u"0001"_qs, u"001"_qs).value(0), u"東京営業部"_qs);
    EXPECT_GT(vb::CLng(scalar(db, u"SELECT Count(*) FROM T_郵便番号"_qs)), 100000);
}
