/*
 * Exercises sfSet名簿FileVersion, which brings a payables file up to version 5 or refuses it. A test
 * builds a file in the temporary folder, bends it into some older or broken state with SQL, calls
 * the function and reads the file back over a new connection. Two pieces of global state take
 * part: g名簿FileVersion, which the call sets, and the toolkit message sink, which the fixture
 * redirects into messages.
 */
#include "VersionTestSupport.h"
#include "client/version/M名簿Version.h"
#include "common/M安全なプロシージャ_Notice.h"
#include "runtime/jet/Catalog.h"
#include "schema/Schema.h"

using namespace version_testing;

namespace {

class PayablesVersion : public ::testing::Test {
protected:
    PayablesVersion() {
        company.payables = dir.filePath(u"支払.mdb"_qs);
        previousSink = setToolkitMessageSink([this](const QString& text) { messages.append(text); });
    }
    // The sink installed by the constructor captures this, so the earlier one has to be back
    // before messages is destroyed; a later message would otherwise be written into a dead
    // fixture.
    ~PayablesVersion() override { setToolkitMessageSink(previousSink); }

    void makeWithoutSorima() { version_fixtures::makePayablesWithoutSorima(company.payables); }
    // The connection is local to the call, so the fixture holds none open when the function under
    // test takes the file.
    void execute(const QString& jetSql) {
        jet::Database db = jet::Database::open(company.payables);
        db.execute(jetSql);
    }
    // Gives a payables file made fresh from the schema, the yardstick for the columns. It is made
    // on the first call and reused, so a loop over several cases compares with the same file.
    QString current() {
        const QString path = dir.filePath(u"current.mdb"_qs);
        if (!QFile::exists(path)) orvanta::schema::createDatabase(orvanta::schema::DataFile::Payables, path);
        return path;
    }
    void expectVersion5WithTheFeeColumn() {
        EXPECT_EQ(g名簿FileVersion, 5);
        EXPECT_EQ(rows(company.payables, u"SELECT バージョン FROM ソリマ"_qs), QStringList{u"5"_qs});
        EXPECT_EQ(version_fixtures::columnCatalog(company.payables),
                  version_fixtures::columnCatalog(current()));
        // DISTINCT gives one row when all records hold the same value, and rows() writes Null as
        // "Null", so a single "0" shows that no record was left with a Null fee.
        EXPECT_EQ(rows(company.payables, u"SELECT DISTINCT 手数料持ち額 FROM T_名簿"_qs),
                  QStringList{u"0"_qs});
    }

    QTemporaryDir dir;
    TestCompany company;
    QStringList messages;
    ToolkitMessageSink previousSink;
};

}  // namespace

TEST_F(PayablesVersion, AFileWithoutTheVersionTableEndsAtVersion5WithTheFeeColumnLast) {
    makeWithoutSorima();
    EXPECT_EQ(sfSet名簿FileVersion(company), QString());
    expectVersion5WithTheFeeColumn();
    EXPECT_EQ(rows(company.payables, u"SELECT Count(*) FROM T_名簿"_qs), QStringList{u"3"_qs});
    jet::Database db = jet::Database::open(company.payables);
    EXPECT_EQ(jet::Catalog(db).table(u"T_名簿"_qs).columns.last().name, u"手数料持ち額"_qs);
    // A file without ソリマ counts as version 1, and the copy kept beside it is named after that
    // starting version, not after the 5 it ends at.
    EXPECT_TRUE(QFile::exists(dir.filePath(u"支払_V1.mdb"_qs)));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PayablesVersion, OlderVersionsAndHalfMadeVersionTablesEndAtVersion5) {
    struct Case {
        const char16_t* state;
        QStringList statements;
    };
    // Each state is laid over a file without ソリマ. In the last one the column is added without a
    // default, so the existing records hold Null there, and the step has to turn that into 0
    // although the column exists.
    const Case cases[] = {
        {u"version 1",
         {u"CREATE TABLE ソリマ (バージョン LONG DEFAULT 0)"_qs, u"INSERT INTO ソリマ VALUES (1)"_qs}},
        {u"version 4",
         {u"CREATE TABLE ソリマ (バージョン LONG DEFAULT 0)"_qs, u"INSERT INTO ソリマ VALUES (4)"_qs}},
        {u"no row", {u"CREATE TABLE ソリマ (バージョン LONG DEFAULT 0)"_qs}},
        {u"Null version",
         {u"CREATE TABLE ソリマ (バージョン LONG DEFAULT 0)"_qs, u"INSERT INTO ソリマ VALUES (Null)"_qs}},
        {u"no column", {u"CREATE TABLE ソリマ (別 LONG)"_qs}},
        {u"fee column there, Null",
         {u"CREATE TABLE ソリマ (バージョン LONG DEFAULT 0)"_qs, u"INSERT INTO ソリマ VALUES (4)"_qs,
          u"ALTER TABLE T_名簿 ADD COLUMN 手数料持ち額 LONG"_qs}},
    };
    for (const Case& c : cases) {
        // A folder per case keeps the copies apart: several cases start as version 1 and would
        // otherwise all want the name 支払_V1.mdb.
        company.payables = dir.filePath(QString::fromUtf16(c.state) + u"/支払.mdb"_qs);
        QDir().mkpath(QFileInfo(company.payables).path());
        makeWithoutSorima();
        for (const QString& s : c.statements) execute(s);
        if (QString::fromUtf16(c.state) == u"no column") {
            execute(u"ALTER TABLE ソリマ DROP COLUMN 別"_qs);  // a table left without columns
        }
        EXPECT_EQ(sfSet名簿FileVersion(company), QString()) << QString::fromUtf16(c.state).toStdString();
        expectVersion5WithTheFeeColumn();
    }
}

TEST_F(PayablesVersion, KeepsTheFeeAmountsAlreadyThere) {
    makeWithoutSorima();
    execute(u"CREATE TABLE ソリマ (バージョン LONG DEFAULT 0)"_qs);
    execute(u"INSERT INTO ソリマ VALUES (3)"_qs);
    execute(u"ALTER TABLE T_名簿 ADD COLUMN 手数料持ち額 LONG DEFAULT 0"_qs);
    // One record gets an amount of its own before the call. Starting from version 3, the step
    // meets a column already filled and must leave the 30000 while the other two records stay at
    // 0.
    execute(u"UPDATE T_名簿 SET 手数料持ち額 = 30000 WHERE 順番 = 2"_qs);
    EXPECT_EQ(sfSet名簿FileVersion(company), QString());
    EXPECT_EQ(rows(company.payables, u"SELECT 手数料持ち額 FROM T_名簿 ORDER BY 順番"_qs),
              (QStringList{u"0"_qs, u"30000"_qs, u"0"_qs}));
}

TEST_F(PayablesVersion, AtVersion5NothingRuns) {
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Payables, company.payables);
    const QByteArray before = contentDigest(company.payables);
    // Starts from a value the call cannot leave behind, so the 5 below proves that the version was
    // set even though the file was not touched.
    g名簿FileVersion = 0;
    EXPECT_EQ(sfSet名簿FileVersion(company), QString());
    EXPECT_EQ(g名簿FileVersion, 5);
    EXPECT_EQ(contentDigest(company.payables), before);
    // A kept copy would have _V and a number in its name; an empty list shows that no copy is made
    // when there is nothing to adapt.
    EXPECT_EQ(QDir(dir.path()).entryList({u"*_V*"_qs}), QStringList());
}

TEST_F(PayablesVersion, ANewerFileIsRefusedWithItsVersion) {
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Payables, company.payables);
    execute(u"UPDATE ソリマ SET バージョン = 7"_qs);
    const QByteArray before = contentDigest(company.payables);
    const QString result = sfSet名簿FileVersion(company);
    EXPECT_TRUE(result.contains(u"ファイルバージョン(7)には、対応していません。"_qs)) << result.toStdString();
    EXPECT_EQ(contentDigest(company.payables), before);
}

TEST_F(PayablesVersion, ACompanyWithoutAPayablesFileDoesNothing) {
    // A path of blanks counts as no path. The 3 set before each call would turn into 1 or 5 if a
    // file were looked at, so its survival shows an early return.
    for (const QString& path : {QString(), u"   "_qs}) {
        company.payables = path;
        g名簿FileVersion = 3;
        EXPECT_EQ(sfSet名簿FileVersion(company), QString());
        EXPECT_EQ(g名簿FileVersion, 3);
    }
}

TEST_F(PayablesVersion, AFailingStepIsShownAndLeavesTheVersionTableAt1) {
    makeWithoutSorima();
    // Without T_名簿 the version 5 step has no table to give the fee column to. ソリマ is made before
    // that step, so it stays behind holding 1 and a later run can start from there.
    execute(u"DROP TABLE T_名簿"_qs);
    const QString result = sfSet名簿FileVersion(company);
    EXPECT_EQ(messages, QStringList{u"名簿バージョン適合ミス"_qs});
    // The text runs from the inside out: the failing step's own entry, then the driver's entry
    // naming that step, and the path of the copy from which the user can go back.
    EXPECT_TRUE(result.startsWith(u"sf名簿Version適合_V5\t"_qs)) << result.toStdString();
    EXPECT_TRUE(result.contains(u"sf名簿Version適合\t-1\tsf名簿Version適合_V5 Err"_qs));
    EXPECT_TRUE(result.contains(QDir::toNativeSeparators(dir.filePath(u"支払_V1.mdb"_qs))));
    EXPECT_EQ(rows(company.payables, u"SELECT バージョン FROM ソリマ"_qs), QStringList{u"1"_qs});
    EXPECT_EQ(g名簿FileVersion, 1);
}
