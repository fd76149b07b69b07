/*
 * Checks what sfSetUDT_FileVersion makes of the version stored in a company file's カイモ table. One
 * test runs through column types and stored values and compares both company.version and the
 * returned text; the other hands over files whose version cannot be read. Before a call
 * company.version holds a known number, which shows whether the call wrote to it.
 */
#include "VersionTestSupport.h"
#include "client/version/MVersion適合.h"

using namespace version_testing;

namespace {

// A company file holding only its version table, the column of the type given, and the rows.
class Reader : public CompanyFileTest {
protected:
    // The values are pasted into the SQL as they stand, so a text needs its own quotes and Null
    // goes bare; an empty list leaves the table without rows.
    void makeVersionTable(const QString& columnType, const QStringList& values) {
        company.path = newFolder() + QStringLiteral("/会社.mdb");
        jet::Database db = jet::Database::create(company.path);
        db.execute(u"CREATE TABLE カイモ (対応バージョン "_qs + columnType + u')');
        for (const QString& v : values)
            db.execute(u"INSERT INTO カイモ (対応バージョン) VALUES ("_qs + v + u')');
    }
};

}  // namespace

TEST_F(Reader, NormalisesTheStoredVersion) {
    struct Case {
        const char16_t* type;
        QStringList stored;
        double expected;
        const char16_t* refusal;  // the text of a file newer than the program, or nullptr
    };
    // Missing, Null, zero and negative versions count as 1.00, and 1.40 is the ceiling. With the
    // rows 1.3995 and 1.02 the result follows 1.3995, and the refusal quotes that stored number,
    // not the 1.40 it is normalised to.
    const Case cases[] = {
        {u"DOUBLE", {u"0"_qs}, 1.00, nullptr},
        {u"DOUBLE", {u"-1"_qs}, 1.00, nullptr},
        {u"DOUBLE", {u"Null"_qs}, 1.00, nullptr},
        {u"DOUBLE", {}, 1.00, nullptr},
        {u"DOUBLE", {u"1.0299"_qs}, 1.03, nullptr},
        {u"DOUBLE", {u"1.03"_qs}, 1.03, nullptr},
        {u"DOUBLE", {u"1.0391"_qs}, 1.04, nullptr},
        {u"DOUBLE", {u"1.39"_qs}, 1.39, nullptr},
        {u"DOUBLE", {u"1.3995"_qs, u"1.02"_qs}, 1.40, u"ファイルバージョン(1.3995)には、対応していません。"},
        {u"DOUBLE", {u"2"_qs}, 1.40, u"ファイルバージョン(2)には、対応していません。"},
        {u"TEXT(10)", {u"'1.28'"_qs}, 1.28, nullptr},
        {u"TEXT(10)", {u"' 1.15 '"_qs}, 1.15, nullptr},
    };
    for (const Case& c : cases) {
        makeVersionTable(QString::fromUtf16(c.type), c.stored);
        // No case expects 0, so a result left over from the case before cannot pass.
        company.version = 0;
        const QString result = sfSetUDT_FileVersion(company);
        const std::string label = c.stored.join(u',').toStdString();
        EXPECT_EQ(company.version, c.expected) << label;
        if (c.refusal) {
            EXPECT_TRUE(result.contains(QString::fromUtf16(c.refusal)))
                << label << " " << result.toStdString();
        } else {
            EXPECT_EQ(result, QString()) << label;
        }
    }
}

TEST_F(Reader, AFileWhoseVersionCannotBeReadKeepsThePreviousVersion) {
    for (const QString& statement : {u"CREATE TABLE T_x (a LONG)"_qs, u"CREATE TABLE カイモ (別 LONG)"_qs}) {
        company.path = newFolder() + QStringLiteral("/壊れ.mdb");
        jet::Database::create(company.path).execute(statement);
        company.version = 1.28;
        const QString result = sfSetUDT_FileVersion(company);
        EXPECT_TRUE(result.startsWith(u"sfSetUDT_FileVersion\t"_qs)) << result.toStdString();
        EXPECT_EQ(company.version, 1.28);
    }
    // company.version still holds 1.28 from the last pass of the loop, so the final check covers
    // this file as well.
    makeVersionTable(u"TEXT(10)"_qs, {u"'abc'"_qs});
    EXPECT_TRUE(sfSetUDT_FileVersion(company).contains(u"\t13\t"_qs));
    EXPECT_EQ(company.version, 1.28);
}
