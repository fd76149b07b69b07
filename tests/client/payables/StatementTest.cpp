/*
 * Tests the build behind the statement without a screen. sfデータ作成 first copies the supplier roster
 * from the payables file into the local database, then calls its callback, checks the conditions
 * and lets the engine collect the slip lines; sfRows afterwards reads them joined with the copied
 * roster. This order decides what a failure leaves behind, so the tests plant a former roster row
 * numbered 99 and look whether it was replaced or kept. An empty text is success; a failure is
 * told by the returned text.
 */
#include <gtest/gtest.h>

#include "client/engine/EngineFixture.h"
#include "client/payables/M資料せん.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Recordset.h"

namespace {

using statement::Conditions;

// A company with lines of 試験仕入 (9002) whose sub-accounts 甲社 (code 7) and 乙社 (code 8) name
// suppliers, and a payables roster in which only number 7 exists.
class Statement : public EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        payablesPath = QDir(company.folder()).filePath(QStringLiteral("payables.mdb"));
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Payables, payablesPath);
        jet::Database payables = jet::Database::open(payablesPath);
        payables.execute(
            QStringLiteral("INSERT INTO T_名簿 (順番, 取引先名, 住所1, 住所2, 削除) VALUES (7, '甲商事', "
                           "'東京都千代田区', '一丁目', 2)"));
        g取引先MDBPath = payablesPath;
        // The line of June is entered before the one of May, so a list in order of entry would
        // fail the test of the date order. The line of May 2023 lies before the period and must
        // stay out.
        line(slip(3, QDate(2024, 6, 1)), {{QStringLiteral("借方副科目ID"), QStringLiteral("502")},
                                          {QStringLiteral("借方税抜金額"), QStringLiteral("800")}});
        line(slip(3, QDate(2024, 5, 1)), {{QStringLiteral("借方副科目ID"), QStringLiteral("501")},
                                          {QStringLiteral("借方税抜金額"), QStringLiteral("1000")}});
        line(slip(3, QDate(2023, 5, 1)), {{QStringLiteral("借方副科目ID"), QStringLiteral("501")}});
    }
    // The business year from April 2024 to March 2025. Side 1 asks for debit lines, side 2 for
    // credit lines.
    static Conditions year(const QString& account, int16_t side) {
        return {vb::Variant::date(QDate(2024, 4, 1)), vb::Variant::date(QDate(2025, 3, 31)), account,
                QString(), side};
    }
    // Gives code, name and address of each row (columns 0, 2 and 6), with null as empty text: a
    // line without a supplier becomes "8||". When sfRows leaves no recordset the loop does not run
    // and the list is empty.
    QStringList listed(const Conditions& c) {
        std::shared_ptr<ado::Recordset> rows;
        EXPECT_EQ(statement::sfRows(c, rows), QString());
        QStringList out;
        for (int r = 0; rows && r < rows->recordCount(); ++r)
            out << dfNullToStr(rows->valueAt(r, 0)) + u'|' + dfNullToStr(rows->valueAt(r, 2)) + u'|' +
                       dfNullToStr(rows->valueAt(r, 6));
        return out;
    }
    QString payablesPath;
};

TEST_F(Statement, DebitLinesOfTheAccountByDateWithTheSupplierOfTheirCode) {
    CB伝票検索 engine;
    ASSERT_EQ(statement::sfデータ作成(year(QStringLiteral("9002"), 1), engine), QString());
    EXPECT_EQ(listed(year(QStringLiteral("9002"), 1)),
              (QStringList{QStringLiteral("7|甲商事|東京都千代田区一丁目"), QStringLiteral("8||")}))
        << "an unmatched code has no name and address";
    // sfRows is given conditions too, here side 2 on the data built for side 1, and must come back
    // empty without a failure.
    EXPECT_TRUE(listed(year(QStringLiteral("9002"), 2)).isEmpty()) << "9002 stands on no credit side";
    // The credit side of the same slips needs a build of its own. Account 9001 stands there in
    // both lines of the year.
    ASSERT_EQ(statement::sfデータ作成(year(QStringLiteral("9001"), 2), engine), QString());
    EXPECT_EQ(listed(year(QStringLiteral("9001"), 2)).size(), 2);
}

// The conditions are looked at only once the roster is copied: the copy is refreshed, the engine
// does not run.
TEST_F(Statement, MissingConditionsAreSaidOnceTheRosterIsCopied) {
    const struct {
        const char* name;
        Conditions conditions;
    } cases[] = {
        {"no account", year(QString(), 1)},
        {"no first date", {vb::Variant(), vb::Variant::date(QDate(2025, 3, 31)), u"9002"_qs, QString(), 1}},
        {"no last date", {vb::Variant::date(QDate(2024, 4, 1)), vb::Variant(), u"9002"_qs, QString(), 1}},
    };
    CB伝票検索 engine;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a roster holding only row 99 and from no slip data. Row 7 alone
        // afterwards proves a fresh copy, and a slip table still empty proves that the engine
        // wrote nothing.
        gLocalConnection->execute(QStringLiteral("DELETE FROM T_名簿"));
        gLocalConnection->execute(QStringLiteral("INSERT INTO T_名簿 (順番, 取引先名) VALUES (99, '前回')"));
        gLocalConnection->execute(QStringLiteral("DELETE FROM T_仕訳データ"));
        bool copied = false;
        // The callback comes between the copy and the check of the conditions, so it has run
        // although the build ends with a message.
        EXPECT_EQ(statement::sfデータ作成(c.conditions, engine, [&] { copied = true; }),
                  QStringLiteral("条件設定に不備があります"));
        EXPECT_TRUE(copied);
        const std::vector<Row> roster = local(QStringLiteral("SELECT 順番, 取引先名 FROM T_名簿"));
        ASSERT_EQ(roster.size(), 1u) << "the copy of the payables roster replaces the former one";
        EXPECT_EQ(vb::CLng(roster[0][0]), 7);
        EXPECT_EQ(count(QStringLiteral("T_仕訳データ")), 0) << "the engine did not run";
    }
}

// A payables file that cannot be reached ends the build with the connection's own text.
TEST_F(Statement, APayablesFileThatCannotBeOpenedGivesTheConnectionsText) {
    // The first path is empty and is refused before any opening is tried. The second leads into a
    // folder that does not exist, so the opening itself fails with another text.
    const struct {
        const char* name;
        QString path;
        QString result;
    } cases[] = {
        {"no payables file set up", QString(), u"sfGetConnect Pathが空です"_qs},
        {"no file at the path", QDir(company.folder()).filePath(u"missing/payables.mdb"_qs),
         dfSemCreate(u"sfOpenLocal "_qs, -1, u"データベースが開けません"_qs, QString())},
    };
    // Planted once for both cases, since neither may touch it.
    gLocalConnection->execute(QStringLiteral("INSERT INTO T_名簿 (順番, 取引先名) VALUES (99, '前回')"));
    CB伝票検索 engine;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g取引先MDBPath = c.path;
        bool copied = false;
        EXPECT_EQ(statement::sfデータ作成(year(u"9002"_qs, 1), engine, [&] { copied = true; }), c.result);
        EXPECT_FALSE(copied);
        EXPECT_EQ(local(QStringLiteral("SELECT 順番 FROM T_名簿")).size(), 1u) << "nothing copied";
    }
}

TEST_F(Statement, AFailedRosterCopyKeepsTheFormerCopyAndSaysWhichStepFailed) {
    gLocalConnection->execute(QStringLiteral("INSERT INTO T_名簿 (順番, 取引先名) VALUES (99, '前回')"));
    // The payables file still opens but has no roster to read, so the failure falls into the copy
    // and not into the connection.
    jet::Database::open(payablesPath).execute(QStringLiteral("DROP TABLE T_名簿"));
    CB伝票検索 engine;
    bool copied = false;
    const QString result = statement::sfデータ作成(year(u"9002"_qs, 1), engine, [&] { copied = true; });
    // The text begins with the procedure's name and a tab and ends with the name of the step that
    // failed; the part between them is not compared.
    EXPECT_TRUE(result.startsWith(u"sfデータ作成\t"_qs)) << result.toStdString();
    EXPECT_TRUE(result.endsWith(u" | "_qs + dfSemCreate(u"sfデータ作成 "_qs, -4,
                                                        u"sfCopyRecordset の呼び出しでエラー"_qs, QString())))
        << result.toStdString();
    EXPECT_FALSE(copied);
    // The copy must not lose the old rows when the source cannot be read: a deletion made before
    // that point would have to be taken back.
    EXPECT_EQ(local(QStringLiteral("SELECT 順番 FROM T_名簿")).size(), 1u) << "the former copy stays";
}

TEST_F(Statement, NoLineInThePeriodSaysSo) {
    CB伝票検索 engine;
    Conditions c = year(QStringLiteral("9002"), 1);
    // With the start moved to January 2025 the lines of May and June 2024 fall before the period,
    // which still runs validly to March. The build returns this raw text; the screen has a
    // sentence of its own for it.
    c.from = vb::Variant::date(QDate(2025, 1, 1));
    EXPECT_EQ(statement::sfデータ作成(c, engine), QStringLiteral("RecordSet is Empty"));
}

}  // namespace
