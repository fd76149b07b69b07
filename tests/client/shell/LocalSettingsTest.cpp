/*
 * Tests how the local settings database is created from the spare, kept when it is usable, and
 * rebuilt from the settings files that saveSettingsFiles writes. The tests open it in the
 * fixture's folder, change it through gLocalConnection, and call TearDown() early to end one run,
 * so that the next open() acts as a new start. Row counts in the registry and form-position tables
 * then tell which source the data came from.
 */
#include <QFile>
#include <QFileInfo>

#include "ShellFixture.h"
#include "client/shell/LocalSettingsDatabase.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"

namespace {

// Count(*) yields one row even for an empty table, so the value is read without an eof check.
int countRows(const QString& table) {
    const auto rst = gLocalConnection->execute(QStringLiteral("SELECT Count(*) FROM %1;").arg(table));
    return vb::CLng(rst->value(0));
}

void execute(const QString& sql) { gLocalConnection->execute(sql); }

void addRegistryRow(int no, const QString& path) {
    execute(QStringLiteral("INSERT INTO T_Brelmar_KaimoDataBase (DataBaseNo, DataBaseType, M_MDB_Dir_Kaimo) "
                           "VALUES (%1, 'A', '%2');")
                .arg(no)
                .arg(path));
}

}  // namespace

class LocalSettings : public ShellTest {
protected:
    // An empty result means success, otherwise it is the error text. The path is kept in opened in
    // both cases, so a test can also check that a failed start left it empty.
    QString open() {
        QString path;
        const QString result = local_settings::open(folder, QString(), path);
        opened = path;
        return result;
    }
    // Settings files written from a database holding the given registry rows and one form position.
    void writeFilesWith(int registryRows) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(open(), QString());
        for (int i = 1; i <= registryRows; ++i) addRegistryRow(i, QStringLiteral("/data/%1.mdb").arg(i));
        execute(
            QStringLiteral("INSERT INTO T_Form位置 (DataBaseNo, FormName, FTop) VALUES (1, 'カイモ', 15);"));
        ASSERT_EQ(local_settings::saveSettingsFiles(folder), QString());
        // Closes this run so that the test's next open() starts afresh. The framework calls
        // TearDown() again after the test, so it has to bear repeated calls.
        TearDown();
    }
    QString opened;
};

TEST_F(LocalSettings, FirstStartMakesTheDatabaseFromTheSpareAndToldOnceAboutTheCodes) {
    ASSERT_FALSE(QFileInfo::exists(localPath()));
    EXPECT_EQ(open(), QString());
    EXPECT_EQ(opened, localPath());
    EXPECT_TRUE(gLocalConnection && gLocalConnection->isOpen());
    EXPECT_EQ(countRows(QStringLiteral("T_Brelmar_KaimoDataBase")), 0);
    EXPECT_EQ(services.prompts(), std::vector<QString>{QStringLiteral("各種コード情報にアクセス出来ません")});
    // Neither group nor others may read the file: permissions such as 0644 would leave two bits in
    // the mask and fail.
    EXPECT_EQ(QFileInfo(localPath()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());
}

TEST_F(LocalSettings, SettingsFilesRoundTripIntoALostDatabase) {
    writeFilesWith(2);
    ASSERT_TRUE(QFile::remove(localPath()));
    // SQLite keeps these two beside its database. Left behind, they would belong to a file that is
    // gone. They may not exist, so the result is ignored.
    QFile::remove(localPath() + QStringLiteral("-wal"));
    QFile::remove(localPath() + QStringLiteral("-shm"));
    ASSERT_EQ(open(), QString());
    EXPECT_EQ(countRows(QStringLiteral("T_Brelmar_KaimoDataBase")), 2);
    const auto rst = gLocalConnection->execute(QStringLiteral("SELECT FormName, FTop FROM T_Form位置;"));
    ASSERT_FALSE(rst->eof());
    EXPECT_EQ(vb::CStr(rst->value(0)), QStringLiteral("カイモ"));
    EXPECT_EQ(vb::CLng(rst->value(1)), 15);
    // A .new file still in the folder after saving and restoring fails the test under its own
    // name.
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.new")}))
        ADD_FAILURE() << name.toStdString();
}

TEST_F(LocalSettings, EmptyRegistryTakesExactlyTheFilesRows) {
    writeFilesWith(1);
    ASSERT_EQ(open(), QString());
    execute(QStringLiteral("DELETE FROM T_Brelmar_KaimoDataBase;"));
    // The form table now holds 1 + 3 = 4 rows. Finding 1 after the restart shows that the file's
    // rows replace the table; appending would give 5.
    for (int i = 0; i < 3; ++i)
        execute(QStringLiteral("INSERT INTO T_Form位置 (DataBaseNo, FormName) VALUES (9, 'x');"));
    TearDown();
    ASSERT_EQ(open(), QString());
    EXPECT_EQ(countRows(QStringLiteral("T_Brelmar_KaimoDataBase")), 1);
    EXPECT_EQ(countRows(QStringLiteral("T_Form位置")), 1);
}

TEST_F(LocalSettings, RegistryWithRowsReadsNoFile) {
    writeFilesWith(2);
    ASSERT_EQ(open(), QString());
    // One registry row remains, so the registry is not empty and the files, which hold two
    // registry rows and one position, must stay unread: the counts stay 1 and 0.
    execute(QStringLiteral("DELETE FROM T_Brelmar_KaimoDataBase WHERE DataBaseNo=2;"));
    execute(QStringLiteral("DELETE FROM T_Form位置;"));
    TearDown();
    ASSERT_EQ(open(), QString());
    EXPECT_EQ(countRows(QStringLiteral("T_Brelmar_KaimoDataBase")), 1);
    EXPECT_EQ(countRows(QStringLiteral("T_Form位置")), 0);
}

TEST_F(LocalSettings, DamagedDatabaseIsMovedAsideBeforeTheSpareIsRestored) {
    writeFilesWith(1);
    QFile::remove(localPath() + QStringLiteral("-wal"));
    QFile::remove(localPath() + QStringLiteral("-shm"));
    {
        QFile damaged(localPath());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("not a database at all, but the user's only copy");
    }
    ASSERT_EQ(open(), QString());
    // The spare alone would give 0 rows, as on a first start; the one row comes from the settings
    // files.
    EXPECT_EQ(countRows(QStringLiteral("T_Brelmar_KaimoDataBase")), 1);
    const QStringList aside = QDir(folder).entryList({QStringLiteral("Brelmar_KaimoData.mdb.*.damaged")});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(file(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("not a database at all, but the user's only copy"));
}

TEST_F(LocalSettings, DatabaseWithoutTheRegistryTableIsRestored) {
    ASSERT_EQ(open(), QString());
    execute(QStringLiteral("DROP TABLE T_Brelmar_KaimoDataBase;"));
    TearDown();
    ASSERT_EQ(open(), QString());
    EXPECT_EQ(countRows(QStringLiteral("T_Brelmar_KaimoDataBase")), 0);
    // A database that opens but lacks the registry table counts as damaged too and is moved aside.
    // No settings files were saved here, so the restored registry is empty.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.damaged")}).size(), 1);
}

TEST_F(LocalSettings, MissingSpareReportsAndChangesNothing) {
    ASSERT_TRUE(QFile::remove(file(orvanta::schema::kSpareLocalFile)));
    const QString result = open();
    EXPECT_TRUE(result.startsWith(QStringLiteral("sfGet情報PathOK"))) << result.toStdString();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(LocalSettings, SavingTwiceReplacesEveryFileWhole) {
    writeFilesWith(1);
    ASSERT_EQ(open(), QString());
    addRegistryRow(5, QStringLiteral("/data/5.mdb"));
    ASSERT_EQ(local_settings::saveSettingsFiles(folder), QString());
    TearDown();
    ASSERT_TRUE(QFile::remove(localPath()));
    ASSERT_EQ(open(), QString());
    // Rows 1 and 5. A second save that appended to the first one's file would hold row 1 twice and
    // could bring back three.
    EXPECT_EQ(countRows(QStringLiteral("T_Brelmar_KaimoDataBase")), 2);
}
