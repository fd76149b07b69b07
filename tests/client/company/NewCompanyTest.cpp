/*
 * Checks how a new company comes about: from the template in the program folder the routine makes
 * a numbered file in the mdb folder, a registry row, and the company and employee rows inside the
 * file. create() runs it with the current request and returns its message, which is empty on
 * success; path and number are its results. inFile() then reads the file at path, while local()
 * reads the registry. Tests change request or programFolder before create(), and those that expect
 * a refusal check that nothing was left behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "client/company/M新規データベース.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/LocalDatabase.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/widgets/ScriptedMessages.h"

namespace {

using newcompany::Request;

class NewCompany : public ::testing::Test {
protected:
    void SetUp() override {
        programFolder = folder.path();
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Company,
                                        programFolder + u'/' + orvanta::schema::kTemplateFile);
        gDataBase.DataBaseNo = 1;
        // The blanks show three treatments of one name: the file name drops them all, the registry
        // row drops the outer ones, and the company row keeps the text as entered. Likewise the
        // period 012 stays as it is in the file name but is stored as the number 12.
        request.会社名 = QStringLiteral(" 東西　商事 ");
        request.決算期 = QStringLiteral("012");
        request.開始日 = QDate(2025, 4, 15);
        request.入力者名 = QStringLiteral("山田");
        request.入力者パスワード = QStringLiteral("$argon2id$stored");
    }
    // Runs before the members are destroyed, so unused files are closed before QTemporaryDir
    // deletes the folder that holds them.
    void TearDown() override { jet::closeUnusedFiles(); }

    void registerNumber(int n) {
        gLocalConnection->execute(
            QStringLiteral("INSERT INTO T_Brelmar_KaimoDataBase (DataBaseNo, 会社名) VALUES (%1, 'x')")
                .arg(n));
    }
    QString create() {
        path.clear();
        number = 0;
        return newcompany::sf新規データベース作成(request, programFolder, path, number);
    }
    vb::Variant local(const QString& sql) { return gLocalConnection->execute(sql)->value(0); }
    // Opens the file named by path, so it needs a create() that succeeded. A query without rows
    // gives an empty Variant.
    vb::Variant inFile(const QString& sql) {
        jet::Database db = jet::Database::open(path);
        jet::Query q = db.query(sql);
        return q.next() ? q.value(0) : vb::Variant();
    }
    QStringList companyFiles() const {
        // The pattern .* together with QDir::Hidden lists dot files too, so a leftover work file
        // would show up. A folder that does not exist gives an empty list.
        return QDir(programFolder + QStringLiteral("/mdb"))
            .entryList({QStringLiteral("*.mdb"), QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    }

    LocalDatabase localDb;
    QTemporaryDir folder;
    QString programFolder;
    Request request;
    QString path;
    int number = 0;
};

TEST_F(NewCompany, NumbersFollowTheHighestRegisteredAndSkipAFileThatExists) {
    EXPECT_EQ(newcompany::nextRegistryNumber(), 1);
    ASSERT_EQ(create(), QString());
    EXPECT_EQ(number, 1);
    // Gaps are not filled: with 1, 2 and 7 registered the next number is 8, one above the highest.
    for (int n : {2, 7}) registerNumber(n);
    EXPECT_EQ(newcompany::nextRegistryNumber(), 8);
    // A file numbered 8 with the same name and period, left by a deleted registry row.
    QFile leftOver(newcompany::companyFilePath(programFolder + QStringLiteral("/mdb"), 8, request.会社名,
                                               request.決算期));
    // QFile makes no folders; this open works because the first create() has already made mdb.
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.write("kept");
    leftOver.close();
    ASSERT_EQ(create(), QString());
    EXPECT_EQ(number, 9);
    EXPECT_TRUE(path.endsWith(QStringLiteral("Brelmar_Kaimo_No9_東西商事_012.mdb"))) << path.toStdString();
    QFile kept(leftOver.fileName());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept")) << "never overwritten";
}

TEST_F(NewCompany, TheFileTheRegistryRowAndTheCompanyRowFromNameAndPeriod) {
    ASSERT_EQ(create(), QString());
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Brelmar_Kaimo_No1_東西商事_012.mdb"));
    EXPECT_EQ(
        vb::CStr(local(QStringLiteral("SELECT 会社名 FROM T_Brelmar_KaimoDataBase WHERE DataBaseNo=1"))),
        QStringLiteral("東西　商事"));
    EXPECT_EQ(vb::CStr(local(QStringLiteral("SELECT M_MDB_Dir_Kaimo FROM T_Brelmar_KaimoDataBase"))), path);
    EXPECT_EQ(vb::CStr(inFile(QStringLiteral("SELECT 会社名 FROM T_会社情報"))),
              QStringLiteral(" 東西　商事 "));
    EXPECT_EQ(vb::CLng(inFile(QStringLiteral("SELECT 決算期 FROM T_会社情報"))), 12);
    EXPECT_EQ(vb::CStr(inFile(QStringLiteral("SELECT 氏名 FROM T_社員"))), QStringLiteral("山田"));
    EXPECT_EQ(vb::CStr(inFile(QStringLiteral("SELECT パスワード FROM T_社員"))), request.入力者パスワード);
    EXPECT_EQ(vb::CLng(inFile(QStringLiteral("SELECT 権限管理 FROM T_社員"))), 1);
    EXPECT_EQ(companyFiles(), QStringList{QFileInfo(path).fileName()}) << "no work file stays";
}

TEST_F(NewCompany, TheFiscalYearRunsTwelveMonthsFromTheFirstOfTheChosenMonth) {
    // The chosen day is ignored, and the end is the day before the same date a year later. The
    // March rows show the leap day: from 2023/03/01 to 2024/02/29, but from 2024/03/01 to
    // 2025/02/28. Each round adds another company, and inFile() reads the newest.
    const struct {
        QDate chosen;
        const char* start;
        const char* end;
    } cases[] = {{QDate(2025, 4, 15), "2025/04/01", "2026/03/31"},
                 {QDate(2025, 1, 1), "2025/01/01", "2025/12/31"},
                 {QDate(2024, 3, 1), "2024/03/01", "2025/02/28"},
                 {QDate(2023, 3, 1), "2023/03/01", "2024/02/29"}};
    for (const auto& c : cases) {
        request.開始日 = c.chosen;
        ASSERT_EQ(create(), QString());
        EXPECT_EQ(
            vb::CStr(inFile(QStringLiteral("SELECT Format(会計期間開始日,'yyyy/mm/dd') FROM T_会社情報"))),
            QString::fromLatin1(c.start));
        EXPECT_EQ(
            vb::CStr(inFile(QStringLiteral("SELECT Format(会計期間終了日,'yyyy/mm/dd') FROM T_会社情報"))),
            QString::fromLatin1(c.end));
    }
}

TEST_F(NewCompany, BothChartsWithTheirSystemAccountsLinked) {
    for (int16_t chart : {1, 2}) {
        request.科目体系 = chart;
        ASSERT_EQ(create(), QString());
        // The numbers cross over: chart 1 is filled from the Type2 table and has no 副科目, chart 2
        // from the Type1 tables.
        const QString source = chart == 1 ? QStringLiteral("T_主科目Type2") : QStringLiteral("T_主科目Type1");
        EXPECT_EQ(vb::CLng(inFile(QStringLiteral("SELECT Count(*) FROM T_主科目"))),
                  vb::CLng(inFile(QStringLiteral("SELECT Count(*) FROM ") + source)));
        EXPECT_EQ(vb::CLng(inFile(QStringLiteral("SELECT Count(*) FROM T_副科目"))),
                  chart == 1 ? 0 : vb::CLng(inFile(QStringLiteral("SELECT Count(*) FROM T_副科目Type1"))));
        EXPECT_GT(vb::CLng(inFile(QStringLiteral("SELECT Count(*) FROM T_システム科目 INNER JOIN T_主科目 ON "
                                                 "T_システム科目.主科目ID = T_主科目.主科目ID"))),
                  0);
        // Matches accounts by name and category and counts those whose ID points elsewhere. The
        // check before it is needed as well, since it shows that some links exist at all.
        EXPECT_EQ(vb::CLng(inFile(QStringLiteral(
                      "SELECT Count(*) FROM T_システム科目 INNER JOIN T_主科目 ON (T_システム科目.勘定科目 = "
                      "T_主科目.主科目名) AND (T_システム科目.分類ID = T_主科目.小科目分類) WHERE "
                      "T_システム科目.主科目ID <> T_主科目.主科目ID"))),
                  0)
            << "every matching system account points at its account";
    }
}

TEST_F(NewCompany, AMissingOrDamagedTemplateLeavesNoRowAndNoFile) {
    const QString templateFile = programFolder + u'/' + orvanta::schema::kTemplateFile;
    QFile::remove(templateFile);
    EXPECT_EQ(create(), QStringLiteral("元となるシステムファイルがありません"));
    QFile damaged(templateFile);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a database");
    damaged.close();
    EXPECT_EQ(create(), QStringLiteral("元となるシステムファイルがありません"));
    EXPECT_EQ(vb::CLng(local(QStringLiteral("SELECT Count(*) FROM T_Brelmar_KaimoDataBase"))), 0);
    EXPECT_TRUE(companyFiles().isEmpty()) << companyFiles().join(u' ').toStdString();
}

TEST_F(NewCompany, UnsafeCharactersNeverLeaveTheCompanyFolder) {
    request.会社名 = QStringLiteral("../../etc/x:y*");
    request.決算期 = QStringLiteral("1/..");
    ASSERT_EQ(create(), QString());
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(programFolder + QStringLiteral("/mdb")).absolutePath());
    // A slash, backslash, colon, asterisk or tab becomes an underscore, and so does a leading dot,
    // while later dots stay. The name ../../etc/x:y* turns into _._.._etc_x_y_ and the period 1/..
    // into 1_.. before .mdb is added.
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Brelmar_Kaimo_No1__._.._etc_x_y__1_...mdb"));
    EXPECT_EQ(newcompany::safeNamePart(QStringLiteral("..\\a\tb")), QStringLiteral("_._a_b"));
}

TEST_F(NewCompany, TheScreenSettingsOfTheCompanyInUseAreCopied) {
    gLocalConnection->execute(
        QStringLiteral("INSERT INTO T_Form位置 (FormName, DataBaseNo, FTop, FLeft, FHeight, FWidth) VALUES "
                       "('会社情報', 1, 10, 20, 30, 40)"));
    registerNumber(1);
    ASSERT_EQ(create(), QString());
    EXPECT_EQ(number, 2);
    EXPECT_EQ(vb::CLng(local(QStringLiteral("SELECT FLeft FROM T_Form位置 WHERE DataBaseNo = 2"))), 20);
}

// A name as long as the screen takes (100 characters) makes a file name cut by bytes, never inside a
// character, that leaves the file system room for the program's own files beside it; the registry
// and the company row keep the whole name. A program folder that cannot hold the file is refused
// before anything is made.
TEST_F(NewCompany, LongNamesAreCutByBytesOnACharacterBoundary) {
    // "Brelmar_Kaimo_No1_" and "_012.mdb" leave 255 - 24 - 26 = 205 bytes: 68 full-width characters.
    const struct {
        // 東 takes 3 bytes in UTF-8 and 😀 takes 4. 68 of 東 make 204 bytes, and one more would pass
        // 205. 67 and a 😀 make exactly 205 and fit; with an A in front they would make 206, so the
        // 😀 is dropped whole and its surrogate pair is not split.
        QString name;
        QString part;
    } cases[] = {
        {QString(100, u'東'), QString(68, u'東')},
        {QString(67, u'東') + u"😀東"_qs, QString(67, u'東') + u"😀"_qs},
        {u"A"_qs + QString(67, u'東') + u"😀"_qs, u"A"_qs + QString(67, u'東')},
        {QString(68, u'東') + u"😀"_qs, QString(68, u'東')},
    };
    for (const auto& c : cases) {
        jet::closeUnusedFiles();
        // With the registry empty every round gets number 1, which the expected file name relies
        // on.
        gLocalConnection->execute(QStringLiteral("DELETE FROM T_Brelmar_KaimoDataBase"));
        request.会社名 = c.name;
        ASSERT_EQ(create(), QString()) << qPrintable(c.name);
        EXPECT_EQ(QFileInfo(path).fileName(), u"Brelmar_Kaimo_No1_"_qs + c.part + u"_012.mdb"_qs);
        EXPECT_LE(QFile::encodeName(QFileInfo(path).fileName()).size(), 255 - 24);
        EXPECT_EQ(vb::CStr(local(QStringLiteral("SELECT 会社名 FROM T_Brelmar_KaimoDataBase"))), c.name);
        EXPECT_EQ(vb::CStr(inFile(QStringLiteral("SELECT 会社名 FROM T_会社情報"))), c.name);
        jet::closeUnusedFiles();
        // The first and last rows lead to the same file name, so a file left here would push the
        // last one to number 2.
        QFile::remove(path);
    }

    // Clears the row of the last round, so the count of 0 below shows that the refused call added
    // none.
    gLocalConnection->execute(QStringLiteral("DELETE FROM T_Brelmar_KaimoDataBase"));
    programFolder = folder.path() + u'/' + QString(86, u'社');  // a folder name of 258 bytes
    EXPECT_TRUE(create().contains(u"ファイル名が長すぎます（255バイトまで）"_qs));
    EXPECT_FALSE(QFileInfo::exists(programFolder));
    EXPECT_EQ(vb::CLng(local(QStringLiteral("SELECT Count(*) FROM T_Brelmar_KaimoDataBase"))), 0);
}

}  // namespace
