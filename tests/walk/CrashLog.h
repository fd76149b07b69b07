#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <thread>

// What the random walk leaves behind when the program dies under it: the seed and the last steps,
// written by a signal handler on a stack of its own (a stack overflow leaves the thread's own stack
// unusable), with a backtrace; and a watchdog that ends a run whose steps have stopped coming.
namespace walk {

class CrashLog {
public:
    // Installs the handlers for the signals a crash or an abort raises; the handlers that were
    // installed before (a sanitizer's) run after the log has been written.
    CrashLog(uint32_t seed, int stallSeconds);
    ~CrashLog();
    CrashLog(const CrashLog&) = delete;
    CrashLog& operator=(const CrashLog&) = delete;

    // A step of the walk, kept among the last ones and counted as progress for the watchdog.
    void step(const QString& what);
    // The steps kept, oldest first, written to standard error.
    static void dump(const char* why);

private:
    void watch(int stallSeconds);
    std::atomic<bool> stopping_{false};
    std::thread watchdog_;
};

}  // namespace walk
