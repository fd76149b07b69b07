#pragma once

namespace jet {

class Database;

// Marks the database's file as a work file: one whose tables reports replace wholesale at every run
// (the local file's ledger and trial-balance tables; a ledger run writes some 2,500 pages). Folding the
// write-ahead log back into the file after SQLite's 1,000 pages copied and synced those pages after
// nearly every run; a work file's handles fold after 10,000 pages instead. Runs that rewrite the same
// tables reuse the same pages, so one fold serves several runs. Company files keep SQLite's point:
// a long log made their slip saves twice as slow.
void markWorkFile(const Database& db);

}  // namespace jet
