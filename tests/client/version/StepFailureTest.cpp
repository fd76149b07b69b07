/*
 * Checks what remains when a step of the company file's adaptation fails. A test makes an older
 * layout, breaks one thing in it with SQL and runs the driver through adapt(). It then examines
 * the returned text, company.version and the file itself. The text is a chain joined by " | ",
 * innermost failure first.
 */
#include <QDir>

#include "VersionTestSupport.h"
#include "client/version/MVersion適合.h"

using namespace version_testing;

namespace {

class StepFailure : public CompanyFileTest {
protected:
    // Reads the version and adapts; the driver's text.
    QString adapt() {
        // Reading comes first because it fills company.version, which a new TestCompany holds as
        // 0.
        EXPECT_EQ(sfSetUDT_FileVersion(company), QString());
        return sfVersion適合(company);
    }
    QString storedVersion() { return value(company.path, u"SELECT 対応バージョン FROM カイモ"_qs); }
};

}  // namespace

TEST_F(StepFailure, StopsTheDriverWithTheChainAndTheVersionOfTheLastStepThatSucceeded) {
    makeLayout(1.02);
    execute(u"DROP TABLE T_会社情報"_qs);  // step 1.15 cannot add its columns
    const QString result = adapt();

    const QStringList lines = result.split(u" | "_qs);
    // Three entries: the step that failed, the driver naming that step, and the notice with the
    // path of the copy.
    ASSERT_EQ(lines.size(), 3) << result.toStdString();
    EXPECT_TRUE(lines[0].startsWith(u"sfVersion適合_V0115\t"_qs)) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(u"T_会社情報"_qs)) << lines[0].toStdString();
    EXPECT_EQ(lines[1], u"sfVersion適合\t-1\tsfVersion適合_V0115 Err\n"_qs);
    // The copy carries the version the run started from, 1.02, although the file itself got as far
    // as 1.04.
    EXPECT_TRUE(lines[2].contains(QDir::toNativeSeparators(copyPath(u"1.02"_qs)))) << lines[2].toStdString();
    // Steps that finished before the failure are kept, and the number in memory and the one in the
    // file must agree, so that the next run resumes at 1.15.
    EXPECT_EQ(company.version, 1.04);
    EXPECT_EQ(storedVersion(), u"1.04"_qs);
    EXPECT_EQ(value(company.path, u"SELECT Count(*) FROM T_科目分類 WHERE 小科目分類 = 14"_qs), u"1"_qs);
    EXPECT_FALSE(catalogWithoutCopies(company.path).contains(u"T_税率"_qs));  // later steps did not run
}

TEST_F(StepFailure, AFailedRebuildLeavesTheWholeFileAsItWas) {
    struct Case {
        const char16_t* change;
        const char16_t* part;
    };
    // Each change trips step 1.03 in a different table part, which the expected text names.
    const Case cases[] = {
        // two departments under one ID: the key of the rebuilt T_部門 cannot be made
        {u"UPDATE T_部門 SET ID = 1", u"sfV0103_T_部門 Err"},
        // a table missing together with its set-aside copy
        {u"DROP TABLE T_Kurikosi_Shu", u"sfV0103_T_Kurikosi_Shu Err"},
        // a carried column missing
        {u"ALTER TABLE T_残高参照 DROP COLUMN 借方", u"sfV0103_T_残高参照 Err"},
    };
    for (const Case& c : cases) {
        makeLayout(1.02);
        execute(QString::fromUtf16(c.change));
        // Taken after the damage, so the comparison is with the file as the driver received it,
        // not with the intact layout.
        const QByteArray before = contentDigest(company.path);
        const QString result = adapt();
        EXPECT_TRUE(result.contains(QString::fromUtf16(c.part))) << result.toStdString();
        EXPECT_TRUE(result.contains(u"sfVersion適合_V0103 Err"_qs)) << result.toStdString();
        EXPECT_EQ(contentDigest(company.path), before) << QString::fromUtf16(c.change).toStdString();
        EXPECT_EQ(company.version, 1.02);
        // Step 1.03 sets old tables aside under V0102T_ names; leftovers would show that its work
        // was undone in part.
        EXPECT_TRUE(setAsideTables(company.path).isEmpty());
    }
}

TEST_F(StepFailure, AFailedTablePartUndoesTheWholeStep) {
    makeLayout(1.34);
    execute(u"DROP TABLE T_税区分"_qs);
    const QByteArray before = contentDigest(company.path);
    const QStringList lines = adapt().split(u" | "_qs);
    // One entry more than when a step fails by itself: the table part, step 1.35, the driver, and
    // a last one that is not examined here.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(u"sfV0135_T_税区分\t"_qs)) << lines[0].toStdString();
    EXPECT_EQ(lines[1], u"sfVersion適合_V0135\t-1\tsfV0135_T_税区分 Err\n"_qs);
    EXPECT_EQ(lines[2], u"sfVersion適合\t-1\tsfVersion適合_V0135 Err\n"_qs);
    // 法人マイナンバー, added before the failing part, is gone with the rest of the step.
    EXPECT_EQ(contentDigest(company.path), before);
    EXPECT_EQ(company.version, 1.34);
}

TEST_F(StepFailure, AMissingTaxColumnStopsStep119) {
    makeLayout(1.18);
    execute(u"ALTER TABLE T_税区分 DROP COLUMN 貸借"_qs);
    const QString result = adapt();
    EXPECT_TRUE(result.startsWith(u"sfVersion適合_V0119\t"_qs)) << result.toStdString();
    // The damage concerns step 1.19, so the file stays at the 1.18 it was made with.
    EXPECT_EQ(storedVersion(), u"1.18"_qs);
}

TEST_F(StepFailure, NoStepRunsWhenTheCopyCannotBeKept) {
    makeLayout(1.27);
    // An ASSERT, because without the folder in the way the copy would succeed and the test would
    // show nothing.
    ASSERT_TRUE(QDir(companyFolder()).mkdir(u"会社_V1.27.mdb"_qs));  // the copy's name is taken by a folder
    const QByteArray before = contentDigest(company.path);
    const QString result = adapt();
    EXPECT_TRUE(result.contains(u"適合前の控え"_qs)) << result.toStdString();
    EXPECT_EQ(contentDigest(company.path), before);
    EXPECT_EQ(company.version, 1.27);
}
