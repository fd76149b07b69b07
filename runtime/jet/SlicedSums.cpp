#include "runtime/jet/SlicedSums.h"

#include <sched.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace jet {

namespace {

// A plain handle, closed with its scope (a read or the write lock it still holds ends so).
struct Handle {
    sqlite3* db = nullptr;
    Handle() = default;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { sqlite3_close_v2(db); }
    bool open(const QString& path, int flags) {
        return sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) ==
               SQLITE_OK;
    }
    bool exec(const char* sql) const { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
};

struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(s); }
    bool prepare(sqlite3* db, const QString& sql) {
        const QByteArray text = sql.toUtf8();
        return sqlite3_prepare_v2(db, text.constData(), int(text.size()), &s, nullptr) == SQLITE_OK;
    }
    // The values as ?1.. (those the statement has), then the extra whole numbers after them.
    bool bind(const std::vector<QVariant>& values, std::initializer_list<long long> extra = {}) {
        const int count = sqlite3_bind_parameter_count(s);
        int at = 1;
        for (const QVariant& v : values) {
            if (at > count) return true;
            int rc;
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                rc = sqlite3_bind_double(s, at, v.toDouble());
            else if (v.typeId() == QMetaType::QString) {
                const QByteArray text = v.toString().toUtf8();
                rc = sqlite3_bind_text(s, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            } else
                rc = sqlite3_bind_int64(s, at, v.toLongLong());
            if (rc != SQLITE_OK) return false;
            ++at;
        }
        for (long long v : extra)
            if (at <= count && sqlite3_bind_int64(s, at++, v) != SQLITE_OK) return false;
        return true;
    }
};

// The readers' meeting point: the write lock is let go once every reader has begun its read (or
// failed to).
class Start {
public:
    explicit Start(int readers) : left_(readers) {}
    void done() {
        {
            const std::lock_guard lock(mutex_);
            --left_;
        }
        changed_.notify_all();
    }
    void waitForAll() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return left_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int left_;
};

// One slice's reader: its own read-only handle, a read begun inside a transaction before `start` is
// told (the read then sees the file as it stood), the slice's rows summed after.
struct Reader {
    long long first = 0, last = 0;
    SlicedSums::Sums sums;
    bool ok = false;

    void run(const QString& path, const SlicedSums::Statements& statements, Start& start) {
        Handle handle;
        bool begun = handle.open(path, SQLITE_OPEN_READONLY);
        if (begun) sqlite3_busy_timeout(handle.db, 1000);
        begun = begun && handle.exec("BEGIN; SELECT 1 FROM sqlite_schema LIMIT 1;");
        start.done();
        if (begun) ok = sum(handle, statements);
    }

    bool sum(const Handle& handle, const SlicedSums::Statements& statements) {
        Statement q;
        if (!q.prepare(handle.db, statements.sums) || !q.bind(statements.values, {first, last})) return false;
        int rc;
        while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
            SlicedSums::Sum& found = sums[sqlite3_column_double(q.s, 0)];
            switch (sqlite3_column_type(q.s, 1)) {
                case SQLITE_INTEGER:
                    found.whole += sqlite3_column_int64(q.s, 1);
                    break;
                case SQLITE_FLOAT:
                    found.real += sqlite3_column_double(q.s, 1);
                    break;
                default:
                    break;
            }
        }
        return rc == SQLITE_DONE;
    }
};

// The lowest and highest value of the sliced column, read under the lock; none when no row has one.
std::optional<std::pair<long long, long long>> rangeOf(const Handle& lock,
                                                       const SlicedSums::Statements& statements, bool& ok) {
    Statement q;
    ok = q.prepare(lock.db, statements.range) && q.bind(statements.values);
    if (!ok) return std::nullopt;
    const int rc = sqlite3_step(q.s);
    ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (rc != SQLITE_ROW || sqlite3_column_type(q.s, 0) == SQLITE_NULL) return std::nullopt;
    return std::pair{sqlite3_column_int64(q.s, 0), sqlite3_column_int64(q.s, 1)};
}

}  // namespace

std::optional<SlicedSums::Sums> SlicedSums::read(const QString& path, const Statements& statements,
                                                 int slices) {
    // The lock is taken at once or not at all: the caller sums alone instead of waiting.
    Handle lock;
    if (!lock.open(path, SQLITE_OPEN_READWRITE) || !lock.exec("BEGIN IMMEDIATE")) return std::nullopt;
    bool ok = false;
    const auto range = rangeOf(lock, statements, ok);
    if (!ok) return std::nullopt;
    if (!range) return Sums();
    // The first slice begins at the lowest number, the last ends at the highest: every row falls in
    // one slice whatever the range read.
    const long long low = range->first, span = range->second - range->first + 1;
    std::vector<Reader> readers(size_t(std::clamp<long long>(slices, 1, span)));
    const long long step = span / (long long)readers.size();
    for (size_t i = 0; i < readers.size(); ++i) {
        readers[i].first = i == 0 ? LLONG_MIN : low + step * (long long)i;
        readers[i].last = i + 1 == readers.size() ? LLONG_MAX : low + step * (long long)(i + 1) - 1;
    }
    Start start(int(readers.size()));
    std::vector<std::thread> threads;
    for (Reader& reader : readers) {
        try {
            threads.emplace_back([&, r = &reader] { r->run(path, statements, start); });
        } catch (const std::system_error&) {
            start.done();  // a reader that never ran leaves its slice unread: no sums
        }
    }
    start.waitForAll();
    lock.exec("ROLLBACK");
    for (std::thread& t : threads) t.join();
    Sums total;
    for (const Reader& reader : readers) {
        if (!reader.ok) return std::nullopt;
        for (const auto& [key, sum] : reader.sums) {
            Sum& into = total[key];
            into.whole += sum.whole;
            into.real += sum.real;
        }
    }
    return total;
}

int SlicedSums::slicesHere() {
    // Each reader's handle reads the pages of its slice into a cache of its own: beyond four readers
    // the pages read again cost more than the slices share out.
    constexpr int kMostReaders = 4;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) return 1;
    return std::clamp(CPU_COUNT(&set), 1, kMostReaders);
}

}  // namespace jet
