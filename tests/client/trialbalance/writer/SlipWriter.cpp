// Another program writing the company file: each of `count` transactions adds 1 to the credit
// amounts of slip `id`'s live lines and commits, then waits `pause` microseconds.
//   trialbalance_writer <file> <id> <count> <pause>
// Exit code 0 when every commit was made; 1 with SQLite's message otherwise.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int failed(sqlite3* db) {
    std::fprintf(stderr, "trialbalance_writer: %s\n", sqlite3_errmsg(db));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: trialbalance_writer <file> <id> <count> <pause>\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return failed(db);
    sqlite3_busy_timeout(db, 10000);
    // As the program writes its files: a commit is in the log when it returns.
    if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failed(db);
    const std::string update =
        "BEGIN IMMEDIATE; UPDATE T_仕訳伝票明細 SET 貸方税込金額 = 貸方税込金額 + 1 WHERE ID = " +
        std::string(argv[2]) + " AND 削除 = 2; COMMIT;";
    const int count = std::atoi(argv[3]);
    const useconds_t pause = useconds_t(std::atoi(argv[4]));
    for (int i = 0; i < count; ++i) {
        if (sqlite3_exec(db, update.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            const int code = failed(db);
            sqlite3_close(db);
            return code;
        }
        usleep(pause);
    }
    sqlite3_close(db);
    return 0;
}
