/*
 * Checks that the program folder follows ORVANTA_HOME and that preparing a folder fills it once,
 * closed to other users. An empty answer from prepareProgramFolder means success.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "client/shell/ProgramFolder.h"

TEST(ProgramFolder, FollowsOrvantaHome) {
    QTemporaryDir dir;
    qputenv("ORVANTA_HOME", dir.path().toUtf8());
    EXPECT_EQ(programFolder(), QDir(dir.path()).absolutePath());
    // The environment is shared by the whole process, so the variable has to go before another
    // test runs.
    qunsetenv("ORVANTA_HOME");
}

TEST(ProgramFolder, FirstStartWritesTheShippedFilesOwnerOnly) {
    QTemporaryDir dir;
    // This subfolder does not exist yet, so the first call has to create it as well.
    const QString folder = dir.path() + QStringLiteral("/home");
    ASSERT_EQ(prepareProgramFolder(folder), QString());
    for (const char* name : {"Brelmar_KaimoDataBK.mdb", "Brelmar_KaimoNew.mdb"})
        EXPECT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(name))) << name;
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    // A second start leaves what is there alone.
    const QDateTime written = QFileInfo(folder + QStringLiteral("/Brelmar_KaimoNew.mdb")).lastModified();
    ASSERT_EQ(prepareProgramFolder(folder), QString());
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/Brelmar_KaimoNew.mdb")).lastModified(), written);
}
