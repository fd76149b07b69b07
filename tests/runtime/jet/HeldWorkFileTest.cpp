// Work files held while their job runs: a sweep removes those of jobs that ended (nobody holds them)
// with their sidecars, and nothing else.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "JetTestSupport.h"
#include "runtime/jet/FileNames.h"
#include "runtime/jet/HeldWorkFile.h"

namespace {

using jettest::errorOf;

class HeldWorkFileTest : public jettest::TempFile {
protected:
    // ASSERT_TRUE needs a void function and leaves only this helper, so after a failed open the
    // calling test goes on.
    void make(const QString& name) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half a copy");
    }
    // Hidden is needed because work files start with a dot. Folders are left out, and sorting by
    // name lets the tests compare whole lists.
    QStringList files() const {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // Without anchors this also matches inside ".a.mdb.job-5.bak" and "a.mdb.job-4", yet both must
    // survive: the sweep has to match the whole name, apart from a sidecar's ending.
    const QRegularExpression names{u"\\..+\\.job-[0-9]+"_qs};
};

TEST_F(HeldWorkFileTest, MadeNewHeldAndRemovedWithItsSidecars) {
    {
        // The inner block sets the lifetime: the file is held until work is destroyed at its end.
        const jet::HeldWorkFile work(path(u".a.mdb.job-1"_qs));
        EXPECT_EQ(QFile(work.path()).size(), 0);
        // A work file carries the data of a database, so neither group nor others may read it.
        EXPECT_EQ(QFile::permissions(work.path()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                  QFileDevice::Permissions());
        make(u".a.mdb.job-1-journal"_qs);
        // Held: another job's sweep keeps it.
        jet::removeUnheldWorkFiles(dir_.path(), names);
        EXPECT_EQ(files(), (QStringList{u".a.mdb.job-1"_qs, u".a.mdb.job-1-journal"_qs}));
        // Never over a file.
        EXPECT_NE(errorOf([&] { jet::HeldWorkFile again(work.path()); }), 0);
    }
    EXPECT_TRUE(files().isEmpty());
    // C file calls stop at the NUL, so this path would otherwise create ".a.mdb.job-2".
    EXPECT_NE(errorOf([&] { jet::HeldWorkFile nul(path(u".a.mdb.job-2"_qs) + QChar(0) + u"x"_qs); }), 0);
    EXPECT_TRUE(files().isEmpty()) << "a NUL never names another file";
}

TEST_F(HeldWorkFileTest, TheSweepTakesWhatNobodyHoldsAndNothingElse) {
    // Job 2 has only sidecars, which must go even without their main file.
    for (const QString& name :
         {u".a.mdb.job-1"_qs, u".a.mdb.job-1-journal"_qs, u".b.mdb.job-2-wal"_qs, u".b.mdb.job-2-shm"_qs,
          u".c.mdb.job-3"_qs, u".c.mdb.job-3-journal"_qs, u"a.mdb.job-4"_qs, u".a.mdb.job-x"_qs,
          u".a.mdb.job-5.bak"_qs, u"x-journal"_qs})
        make(name);
    // The link's name fits the pattern, but a link is not a work file and stays, as does its
    // target.
    ASSERT_TRUE(QFile::link(path(u"a.mdb.job-4"_qs), path(u".l.mdb.job-6"_qs)));
    ASSERT_TRUE(QDir(dir_.path()).mkdir(u".d.mdb.job-7"_qs));
    // A job still at work holds its file.
    const int running = ::open(QFile::encodeName(path(u".c.mdb.job-3"_qs)).constData(), O_RDONLY);
    // An exclusive flock works on a read-only descriptor and lasts until that is closed.
    ASSERT_EQ(::flock(running, LOCK_EX), 0);

    jet::removeUnheldWorkFiles(dir_.path(), names);
    EXPECT_EQ(files(), (QStringList{u".a.mdb.job-5.bak"_qs, u".a.mdb.job-x"_qs, u".c.mdb.job-3"_qs,
                                    u".c.mdb.job-3-journal"_qs, u".l.mdb.job-6"_qs, u"a.mdb.job-4"_qs,
                                    u"x-journal"_qs}));
    // Checked apart because files() lists no folders.
    EXPECT_TRUE(QFileInfo(path(u".d.mdb.job-7"_qs)).isDir());

    ::close(running);
    // Closing the descriptor released the lock, so the same sweep now takes job 3 and its journal.
    jet::removeUnheldWorkFiles(dir_.path(), names);
    EXPECT_FALSE(files().contains(u".c.mdb.job-3"_qs));
    EXPECT_FALSE(files().contains(u".c.mdb.job-3-journal"_qs));
}

// The work file of a file whose name is as long as the file system takes still fits, its journal too.
TEST_F(HeldWorkFileTest, AWorkFileBesideTheLongestNameFits) {
    // 85 characters of three bytes make 255 bytes, the longest name.
    const QString becomes = path(QString(85, u'東'));
    // The dot in front and the 44-byte ending must fit too, so the name in between is cut.
    const QString work = jet::workFilePath(becomes, u"backup-0b8f5c2e-4d4a-4b43-9a51-2f1b0d6c9e11"_qs);
    EXPECT_TRUE(work.startsWith(path(u".東"_qs)));
    EXPECT_TRUE(work.endsWith(u".backup-0b8f5c2e-4d4a-4b43-9a51-2f1b0d6c9e11"_qs));
    // An empty text means no refusal, with room left for the sidecar's ending.
    EXPECT_EQ(jet::unusablePath(work, jet::kSidecarNameBytes), QString());
    EXPECT_EQ(jet::workFilePath(path(u"copy.mdb"_qs), u"compact-Ab12Cd"_qs),
              path(u".copy.mdb.compact-Ab12Cd"_qs));
}

}  // namespace
