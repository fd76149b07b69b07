#pragma once

#include <QString>

#include "runtime/jet/Query.h"

struct sqlite3;

namespace jet {

// A data file as it stood when the snapshot was taken: every query on it reads the rows committed
// then, whatever this program or another commits later, until the snapshot is destroyed. It has a
// handle of its own (opened as every data file is) that holds one read transaction: under WAL a
// reader keeps the view it began with. While it lives, the file's log is not folded back past that
// point and grows with what is written meanwhile, so a snapshot is kept only as long as a view shows
// its rows. Reads only; raises the Jet error of a failure, as Database does.
class Snapshot {
public:
    // Takes the snapshot of the data file at the path (an existing database file).
    explicit Snapshot(const QString& path);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    // One SELECT in SQLite's own dialect, on the rows as they stood.
    Query query(const QString& sqliteSql);

private:
    sqlite3* db_ = nullptr;
};

}  // namespace jet
