/*
 * Gives the end-to-end tests a display, chosen by ORVANTA_E2E_DISPLAY: an offscreen screen of
 * fixed size, an X server with a window manager started here, or the display inherited from the
 * calling program. The choice reaches Qt through QT_QPA_PLATFORM, so the display must be opened
 * before the application object is made. For X11 the server comes first, as it sets the DISPLAY
 * that openbox and the program then use. The destructor stops the started processes again.
 */
#include "TestDisplay.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSize>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <vector>

// Started programs get this environment, including what qputenv has set by then; openbox finds the
// new DISPLAY that way.
extern char** environ;

namespace {

constexpr int kStartTimeoutMs = 15000;

// Starts a program with the arguments; the file descriptors in `keep` stay open in it as they are.
pid_t spawn(const QString& program, const QStringList& arguments, std::vector<int> keep = {}) {
    // Owns the bytes argv points into, so it must stay unchanged until the program is started.
    std::vector<QByteArray> texts{program.toLocal8Bit()};
    for (const QString& a : arguments) texts.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : texts) argv.push_back(t.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The number must stay the same in the child, because Xvfb is told it as text after
    // -displayfd.
    for (int fd : keep) posix_spawn_file_actions_adddup2(&actions, fd, fd);
    pid_t pid = -1;
    // posix_spawnp returns an error number rather than -1, so any value but 0 is a failure.
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// Ends a program this suite started and waits for it.
void stop(pid_t& pid) {
    // Zero or a negative pid must not reach kill: 0 would signal the whole process group and -1
    // every process it may signal.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // A second call then does nothing.
    pid = -1;
}

// Does not block: waitpid gives 0 while the program runs. Once it has ended, this call also
// collects it, so the pid must not be used again after a true result.
bool exited(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

// The offscreen platform's screen of the size, at the screens' design resolution.
QString offscreenConfig(const QString& scratch, QSize size) {
    const QString path = QDir(scratch).filePath(QStringLiteral("offscreen.json"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QStringLiteral(R"({"screens":[{"name":"e2e","x":0,"y":0,"width":%1,"height":%2,)"
                                  R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                       .arg(size.width())
                       .arg(size.height())
                       .toLatin1());
    return path;
}

// The offscreen kinds: "offscreen" (a common desktop, 1600×1000) and "offscreen-1280x800" (a small one).
std::optional<QSize> offscreenSize(const QString& kind) {
    // Any other kind gives nullopt, and open goes on to the X11 choices.
    if (kind == QStringLiteral("offscreen")) return QSize(1600, 1000);
    if (kind == QStringLiteral("offscreen-1280x800")) return QSize(1280, 800);
    return std::nullopt;
}

}  // namespace

std::unique_ptr<TestDisplay> TestDisplay::open(const QString& scratch, QString& failure) {
    std::unique_ptr<TestDisplay> display(new TestDisplay);
    // The default applies only when the variable is unset; one set to an empty text is refused
    // below like an unknown kind.
    const QString wanted = qEnvironmentVariable("ORVANTA_E2E_DISPLAY", QStringLiteral("offscreen"));
    if (const std::optional<QSize> size = offscreenSize(wanted)) {
        display->kind_ = wanted;
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + offscreenConfig(scratch, *size)).toLocal8Bit());
        return display;
    }
    display->kind_ = QStringLiteral("x11");
    // Set by openX11 for programs started from this one: they use the running server and start
    // nothing themselves.
    if (wanted == QStringLiteral("inherit")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return display;
    }
    if (wanted != QStringLiteral("x11")) {
        failure =
            QStringLiteral("ORVANTA_E2E_DISPLAY is neither offscreen, offscreen-1280x800 nor x11: ") + wanted;
        return nullptr;
    }
    return openX11(scratch, failure);
}

std::unique_ptr<TestDisplay> TestDisplay::openX11(const QString& scratch, QString& failure,
                                                  std::optional<int> number) {
    std::unique_ptr<TestDisplay> display(new TestDisplay);
    display->kind_ = QStringLiteral("x11");
    // If the window manager fails, dropping display runs the destructor, which stops the server
    // already started.
    if (!display->startX(number, failure) || !display->startWindowManager(scratch, failure)) return nullptr;
    qputenv("QT_QPA_PLATFORM", "xcb");
    // A next start of the program, run by this one, shows its windows here.
    qputenv("ORVANTA_E2E_DISPLAY", "inherit");
    return display;
}

TestDisplay::~TestDisplay() {
    // The window manager is a client of the server, so it ends first, while its connection still
    // stands.
    stop(windowManager_);
    stop(server_);
}

// Xvfb chooses a free display number itself, unless one is given, and writes it to the pipe once it
// accepts clients.
bool TestDisplay::startX(std::optional<int> number, QString& failure) {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        failure = QStringLiteral("Xvfb is not installed (setup.sh installs the package xvfb)");
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        failure = QStringLiteral("no pipe for Xvfb");
        return false;
    }
    QStringList arguments = {
        QStringLiteral("-displayfd"), QString::number(fds[1]),       QStringLiteral("-screen"),
        QStringLiteral("0"),          QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
        QStringLiteral("tcp"),        QStringLiteral("-dpi"),        QStringLiteral("96")};
    // A given number 7 becomes the leading argument :7.
    if (number) arguments.prepend(QStringLiteral(":%1").arg(*number));
    server_ = spawn(QStringLiteral("Xvfb"), arguments, {fds[1]});
    // The write end must be closed here too. Otherwise, if Xvfb died early, the read below would
    // never see the end of the pipe and would wait forever.
    close(fds[1]);
    QByteArray shown;
    char c = 0;
    while (server_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') shown.append(c);
    close(fds[0]);
    // An empty text means the pipe closed before a number came. Normally 99 and a line end arrive,
    // and DISPLAY becomes :99.
    if (server_ <= 0 || shown.isEmpty()) {
        failure = QStringLiteral("Xvfb did not start");
        return false;
    }
    qputenv("DISPLAY", ":" + shown);
    return true;
}

// openbox runs its start-up command once it manages the screen: the file it touches says so.
bool TestDisplay::startWindowManager(const QString& scratch, QString& failure) {
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
        failure = QStringLiteral("openbox is not installed (setup.sh installs the package openbox)");
        return false;
    }
    const QString ready = QDir(scratch).filePath(QStringLiteral("openbox-ready"));
    // A marker left by an earlier start in the same folder would end the wait at once.
    QFile::remove(ready);
    windowManager_ = spawn(
        QStringLiteral("openbox"),
        {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
    QElapsedTimer clock;
    clock.start();
    while (windowManager_ > 0 && !QFile::exists(ready)) {
        // Waiting ends early when openbox has exited, as the marker may then never appear.
        if (exited(windowManager_) || clock.elapsed() > kStartTimeoutMs) {
            windowManager_ = -1;
            failure = QStringLiteral("openbox did not start on ") + qEnvironmentVariable("DISPLAY");
            return false;
        }
        QThread::msleep(20);
    }
    return windowManager_ > 0;
}
