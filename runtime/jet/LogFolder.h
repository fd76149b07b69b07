#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

namespace jet {

// Folds the write-ahead logs of the program's data files back into the files on a thread of its own,
// so that the commit that fills a log returns without copying its thousand pages into the file and
// syncing it: a save waits for its own pages only. A fold is SQLite's passive one: readers and
// writers, of this program and others, go on while it runs, and a log whose pages are all folded back
// is begun again from its start by the next commit.
// The thread folds through a plain SQLite handle of its own on each file, opened at the file's first
// fold and kept until the program lets the file go (a handle's close tries the file's exclusive lock,
// which a read beginning meanwhile, of a transaction of this program among others, would find taken).
// It touches nothing else of the data runtime. Internal to the data runtime (SharedConnection owns
// the one folder).
class LogFolder {
public:
    LogFolder() = default;
    // Waits for the fold running, if any (those only asked for are dropped), and closes the handles.
    ~LogFolder();
    LogFolder(const LogFolder&) = delete;
    LogFolder& operator=(const LogFolder&) = delete;

    // Asks for the log of the file at the (canonical) path to be folded back. A file already waiting
    // is not asked for twice.
    void request(const QString& path);
    // Drops the file's fold if it is only asked for, and returns once none is running.
    void wait(const QString& path);
    // Waits as wait() does and closes the folder's handle on the file: the program's own handles on
    // it may close (the last close folds the log itself), or the file be copied or replaced.
    void letGo(const QString& path);

private:
    void run();
    void dropAndWait(std::unique_lock<std::mutex>& lock, const QString& path);

    std::mutex mutex_;
    std::condition_variable changed_;
    QList<QString> waiting_;
    QString folding_;
    QHash<QString, sqlite3*> handles_;  // by path; the one of the file being folded is the thread's
    bool stopping_ = false;
    std::thread thread_;  // started by the first request
};

}  // namespace jet
