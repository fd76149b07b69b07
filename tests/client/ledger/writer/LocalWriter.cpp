// Another program writing a file: runs one SQLite statement in a transaction of its own and
// commits it.
//   ledger_local_writer <file> <statement>
// Exit code 0 when the statement was committed; 1 with SQLite's message otherwise.
#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace {

int failed(sqlite3* db) {
    std::fprintf(stderr, "ledger_local_writer: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ledger_local_writer <file> <statement>\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return failed(db);
    sqlite3_busy_timeout(db, 10000);
    // As the program writes its files: a commit is in the log when it returns.
    const std::string statement =
        "PRAGMA synchronous=NORMAL; BEGIN IMMEDIATE; " + std::string(argv[2]) + "; COMMIT;";
    if (sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return failed(db);
    sqlite3_close(db);
    return 0;
}
