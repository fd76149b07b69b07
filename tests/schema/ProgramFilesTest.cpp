/*
 * Runs ensureProgramFiles and createDatabase on temporary folders and looks at which files result
 * and what they hold. An empty text from ensureProgramFiles means success, anything else is the
 * message of a failure. The databases it made are then opened again to read the printer and the
 * bank codes back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "SchemaTestSupport.h"

using namespace orvanta::schema;
using namespace orvanta::schema::testing;

namespace {

// Sorted by name, so the expected lists must name the files in that order too. Subfolders are left
// out.
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

}  // namespace

TEST(ProgramFiles, FreshFolderGetsTheShippedFiles) {
    QTemporaryDir data;
    writeCodesFixture(data.path());
    QTemporaryDir root;
    // This folder does not exist yet: ensureProgramFiles has to make it.
    const QString folder = QDir(root.path()).filePath(u"program"_qs);
    EXPECT_EQ(ensureProgramFiles(folder, {u"P1"_qs, data.path()}), QString());
    EXPECT_EQ(filesIn(folder), (QStringList{kCodesFile, kSpareLocalFile, kTemplateFile}));
    jet::Database spare = jet::Database::open(QDir(folder).filePath(kSpareLocalFile));
    EXPECT_EQ(vb::CStr(scalar(spare, u"SELECT プリンタ名 FROM T_印刷の設定 WHERE 文書名 = '伝票印刷'"_qs)),
              u"P1"_qs);
    jet::Database codes = jet::Database::open(QDir(folder).filePath(kCodesFile));
    // The two banks of writeCodesFixture, 0001 and 0005.
    EXPECT_EQ(vb::CLng(scalar(codes, u"SELECT Count(*) FROM T_銀行コード"_qs)), 2);
}

TEST(ProgramFiles, ExistingFilesAreLeftAlone) {
    QTemporaryDir root;
    QFile mine(QDir(root.path()).filePath(kTemplateFile));
    // Four bytes that are no database: if the file were replaced or written to, the content read
    // back below would differ.
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    QTemporaryDir noLists;
    EXPECT_EQ(ensureProgramFiles(root.path(), {{}, noLists.path()}), QString());
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("mine"));
    // Without the code lists the codes database stays missing, to be made at a later start.
    EXPECT_EQ(filesIn(root.path()), (QStringList{kSpareLocalFile, kTemplateFile}));
    jet::Database spare = jet::Database::open(QDir(root.path()).filePath(kSpareLocalFile));
    // The options above gave no printer name, so the fallback is stored.
    EXPECT_EQ(vb::CStr(scalar(spare, u"SELECT プリンタ名 FROM T_印刷の設定 WHERE 文書名 = '伝票印刷'"_qs)),
              kFallbackPrinter);
}

TEST(ProgramFiles, FolderThatCannotBeMadeIsReported) {
    QTemporaryDir root;
    const QString blocker = QDir(root.path()).filePath(u"file"_qs);
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A plain file stands where the parent folder would have to be, so the folder cannot be made.
    EXPECT_FALSE(ensureProgramFiles(QDir(blocker).filePath(u"sub"_qs)).isEmpty());
}

TEST(ProgramFiles, CreateRefusesAnExistingFile) {
    QTemporaryDir root;
    const QString path = QDir(root.path()).filePath(kTemplateFile);
    createDatabase(DataFile::Company, path);
    EXPECT_THROW(createDatabase(DataFile::Company, path), vb::Error);
    EXPECT_EQ(filesIn(root.path()), QStringList{kTemplateFile});
}
