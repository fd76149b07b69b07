/*
 * Checks the queries behind the postcode search without a form: the lists of prefectures, cities
 * and towns, and the free text search. The functions read the shared gCodeConnection, which the
 * fixture opens on a fresh codes database and clears afterwards. They fill an output list and
 * return an error text that is empty on success, so the tests look at both. The last test stands
 * outside the fixture because it needs the connection to be absent.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "client/context/ProgramGlobals.h"
#include "client/payables/M郵便番号検索.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "schema/Schema.h"

namespace {

using postal::Place;

// A codes database with two prefectures and a handful of places, open as gCodeConnection.
class PostalSearch : public ::testing::Test {
protected:
    void SetUp() override {
        const QString path = QDir(dir.path()).filePath(orvanta::schema::kCodesFile);
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Codes, path);
        jet::Database db = jet::Database::open(path);
        db.execute(QStringLiteral("DELETE FROM T_県名"));
        db.execute(QStringLiteral("DELETE FROM T_郵便番号"));
        db.execute(QStringLiteral(
            "INSERT INTO T_県名 (コード, 県名, ふりがな) VALUES (13, '東京都', 'とうきょうと')"));
        // Code 1 is lower than 13, but ほっかいどう sorts after とうきょうと, so a list ordered by code would
        // fail the first test.
        db.execute(QStringLiteral(
            "INSERT INTO T_県名 (コード, 県名, ふりがな) VALUES (1, '北海道', 'ほっかいどう')"));
        // Columns are postcode, prefecture, city, town, city reading and town reading. 千代田区 has
        // one row without a town, 読みなし町 has no reading, and A_B町 beside AxB町 shows whether an
        // underscore is taken for any one character.
        const char* places[][6] = {
            {"100-0000", "東京都", "千代田区", "", "ﾁﾖﾀﾞｸ", ""},
            {"100-0001", "東京都", "千代田区", "千代田", "ﾁﾖﾀﾞｸ", "ﾁﾖﾀﾞ"},
            {"190-0001", "東京都", "立川市", "本町", "ﾀﾁｶﾜｼ", "ﾎﾝﾁｮｳ"},
            {"190-0002", "東京都", "立川市", "本町", "ﾀﾁｶﾜｼ", "ﾎﾝﾏﾁ"},
            {"190-0003", "東京都", "立川市", "五割%通", "ﾀﾁｶﾜｼ", "ｺﾞﾜﾘ"},
            {"190-0004", "東京都", "立川市", "A_B町", "ﾀﾁｶﾜｼ", "ｴｰﾋﾞｰ"},
            {"190-0005", "東京都", "立川市", "AxB町", "ﾀﾁｶﾜｼ", "ｴｰｴｯｸｽ"},
            {"199-9999", "東京都", "読みなし町", "", "", ""},
            {"060-0000", "北海道", "札幌市", "", "ｻｯﾎﾟﾛｼ", ""},
        };
        for (const auto& p : places)
            db.execute(
                QStringLiteral("INSERT INTO T_郵便番号 (郵便番号8, 県名, 住所1, 住所2, 住所1カナ, 住所2カナ) "
                               "VALUES ('%1', '%2', '%3', '%4', '%5', '%6')")
                    .arg(QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2]),
                         QString::fromUtf8(p[3]), QString::fromUtf8(p[4]), QString::fromUtf8(p[5])));
        ASSERT_EQ(sfGetConnect(gCodeConnection, path), QString());
    }
    void TearDown() override {
        gCodeConnection->close();
        gCodeConnection.reset();
    }
    // Deletes the folder when the fixture is destroyed, which is after TearDown has closed the
    // connection to the file in it.
    QTemporaryDir dir;
};

TEST_F(PostalSearch, PrefecturesCitiesAndTownsInTheOrderOfTheirReading) {
    QStringList prefectures;
    ASSERT_EQ(postal::sfSetCol都道府県(prefectures), QString());
    EXPECT_EQ(prefectures, (QStringList{QStringLiteral("東京都"), QStringLiteral("北海道")}));

    QStringList cities;
    // ﾀﾁｶﾜｼ sorts before ﾁﾖﾀﾞｸ, and a city with several rows is listed once.
    ASSERT_EQ(postal::sfSetCol市区町村(QStringLiteral("東京都"), cities), QString());
    EXPECT_EQ(cities, (QStringList{QStringLiteral("立川市"), QStringLiteral("千代田区")}))
        << "a city without reading is left out";
    // cities still holds two names here, so the empty list shows that the function clears its
    // output before filling it.
    ASSERT_EQ(postal::sfSetCol市区町村(QString(), cities), QString());
    EXPECT_TRUE(cities.isEmpty());

    QList<Place> towns;
    ASSERT_EQ(postal::sfSetCol地名(QStringLiteral("東京都"), QStringLiteral("千代田区"), towns), QString());
    // A row without a town appears as 以下に掲載がない場合 instead of a blank entry. Its empty reading sorts
    // it first.
    EXPECT_EQ(towns, (QList<Place>{{QStringLiteral("100-0000"), QStringLiteral("以下に掲載がない場合")},
                                   {QStringLiteral("100-0001"), QStringLiteral("千代田")}}));
    ASSERT_EQ(postal::sfSetCol地名(QStringLiteral("東京都"), QStringLiteral("立川市"), towns), QString());
    // The three towns read with ｴ and ｺ come before the two read with ﾎ, which puts the 本町 pair at
    // positions 3 and 4.
    ASSERT_EQ(towns.size(), 5);
    EXPECT_EQ(towns[3], (Place{QStringLiteral("190-0001"), QStringLiteral("本町")}));
    EXPECT_EQ(towns[4], (Place{QStringLiteral("190-0002"), QStringLiteral("本町")}))
        << "two towns of one name";
}

TEST_F(PostalSearch, TheSearchTextMatchesItselfOnly) {
    struct Case {
        const char* label;
        QString prefecture, text;
        QStringList postcodes;
    };
    // 代田 lies within the city name 千代田区, so the row without a town is found too. 区千代 spans the end
    // of the city and the start of the town, which needs the two joined. Taken as wildcards, %
    // would return every place of 東京都 and A_B would also find AxB町. Blanks alone find nothing, yet
    // a leading blank before other text counts as a character to match.
    const Case cases[] = {
        {"part of a city or town",
         QStringLiteral("東京都"),
         QStringLiteral("代田"),
         {QStringLiteral("100-0000"), QStringLiteral("100-0001")}},
        {"city and town joined",
         QStringLiteral("東京都"),
         QStringLiteral("区千代"),
         {QStringLiteral("100-0001")}},
        {"a percent sign", QStringLiteral("東京都"), QStringLiteral("%"), {QStringLiteral("190-0003")}},
        {"an underscore", QStringLiteral("東京都"), QStringLiteral("A_B"), {QStringLiteral("190-0004")}},
        {"an asterisk", QStringLiteral("東京都"), QStringLiteral("*"), {}},
        {"a quote", QStringLiteral("東京都"), QStringLiteral("O'Neil"), {}},
        {"blanks only", QStringLiteral("東京都"), QStringLiteral("  "), {}},
        {"leading blank kept", QStringLiteral("東京都"), QStringLiteral(" 千代田"), {}},
        {"no prefecture", QString(), QStringLiteral("千代田"), {}},
        {"the other prefecture", QStringLiteral("北海道"), QStringLiteral("千代田"), {}},
    };
    for (const Case& c : cases) {
        QList<Place> hits;
        // Finding nothing is not an error: the text returned is empty for the cases without hits
        // as well.
        EXPECT_EQ(postal::sfSetCol地名検索(c.prefecture, c.text, hits), QString()) << c.label;
        QStringList postcodes;
        for (const Place& hit : hits) postcodes << hit.postcode;
        // Lists are compared with their order, so 100-0000 has to come before 100-0001.
        EXPECT_EQ(postcodes, c.postcodes) << c.label;
    }
}

TEST(PostalSearchWithoutCodes, ReportsTheConnection) {
    gCodeConnection.reset();
    // Filled beforehand to show that a failing call also empties the list and leaves no old names
    // behind.
    QStringList prefectures{QStringLiteral("old")};
    const QString result = postal::sfSetCol都道府県(prefectures);
    // The error text carries the function name and the code -2 between tabs; a blank before the
    // first tab is accepted or may be absent.
    EXPECT_TRUE(result.contains(QStringLiteral("sfSetCol都道府県 \t-2\t")) ||
                result.contains(QStringLiteral("sfSetCol都道府県\t-2\t")))
        << result.toStdString();
    EXPECT_TRUE(prefectures.isEmpty());
}

}  // namespace
