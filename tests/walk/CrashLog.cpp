#include "CrashLog.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace walk {

namespace {

constexpr int kKept = 48;
constexpr int kLineBytes = 240;
constexpr std::array kSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// The log lives in static storage: the handler reads it without allocating.
char gLines[kKept][kLineBytes];
std::atomic<long> gSteps{0};
char gSeedLine[64];
struct sigaction gPrevious[32];
char gAlternateStack[1 << 16];

void writeText(const char* text) {
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

// The programs this process started (the X server and window manager of the display) are ended
// with it: they would otherwise outlive it, holding the output that ctest waits on.
void endChildren() {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task/%d/children", int(getpid()), int(getpid()));
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0) return;
    char text[512];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return;
    text[n] = '\0';
    for (char* p = text; *p;) {
        const long child = std::strtol(p, &p, 10);
        if (child > 0) kill(pid_t(child), SIGTERM);
        while (*p == ' ') ++p;
        if (child <= 0) break;
    }
}

void onSignal(int signal) {
    char head[80];
    std::snprintf(head, sizeof head, "\nrandom walk: signal %d\n", signal);
    writeText(head);
    CrashLog::dump("the last steps before it");
    void* frames[64];
    const int depth = backtrace(frames, 64);
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    endChildren();
    // The handler installed before this one (the default action, or a sanitizer's report) takes
    // over: a fault raised again by the same instruction, an abort by its own re-raise.
    sigaction(signal, &gPrevious[signal], nullptr);
    if (gPrevious[signal].sa_handler == SIG_DFL || gPrevious[signal].sa_handler == SIG_IGN) raise(signal);
}

}  // namespace

CrashLog::CrashLog(uint32_t seed, int stallSeconds) {
    std::snprintf(gSeedLine, sizeof gSeedLine, "random walk seed %u\n", seed);
    for (auto& line : gLines) line[0] = '\0';
    gSteps = 0;
    stack_t stack{};
    stack.ss_sp = gAlternateStack;
    stack.ss_size = sizeof gAlternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) sigaction(signal, &action, &gPrevious[signal]);
    watchdog_ = std::thread([this, stallSeconds] { watch(stallSeconds); });
}

CrashLog::~CrashLog() {
    stopping_ = true;
    watchdog_.join();
    for (const int signal : kSignals) sigaction(signal, &gPrevious[signal], nullptr);
}

void CrashLog::step(const QString& what) {
    const long n = gSteps.load();
    const QByteArray text = QStringLiteral("%1 %2\n").arg(n).arg(what).toUtf8().left(kLineBytes - 2);
    char* line = gLines[n % kKept];
    std::memcpy(line, text.constData(), size_t(text.size()));
    line[text.size()] = '\0';
    if (!text.endsWith('\n')) std::strcat(line, "\n");
    gSteps = n + 1;
}

void CrashLog::dump(const char* why) {
    writeText(gSeedLine);
    writeText(why);
    writeText(":\n");
    const long n = gSteps.load();
    for (long i = std::max(0L, n - kKept); i < n; ++i) writeText(gLines[i % kKept]);
}

// Steps come many a second; none for the given time means the program hangs (a loop that never
// returns, or a modal loop nothing answers).
void CrashLog::watch(int stallSeconds) {
    long seen = -1;
    auto since = std::chrono::steady_clock::now();
    while (!stopping_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const long now = gSteps.load();
        if (now != seen) {
            seen = now;
            since = std::chrono::steady_clock::now();
            continue;
        }
        if (std::chrono::steady_clock::now() - since > std::chrono::seconds(stallSeconds)) {
            writeText("\nrandom walk: no step for too long, the program hangs\n");
            std::abort();
        }
    }
}

}  // namespace walk
