#pragma once

#include <sys/types.h>

#include <QString>
#include <memory>
#include <optional>

// Where the suite's program shows its windows. "offscreen": Qt's offscreen platform with one
// 1600×1000 screen ("offscreen-1280x800": with a small one). "x11": an X server of the suite's own (Xvfb,
// 1280×800) with a window manager (openbox), started before the application and stopped after it. "inherit":
// the X display and window manager a parent run of the suite started (its next start of the program).
class TestDisplay {
public:
    ~TestDisplay();
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    // The display named by ORVANTA_E2E_DISPLAY, made ready, with QT_QPA_PLATFORM and DISPLAY set for
    // the application. Null, with the reason in `failure`, when it cannot be had: a missing X server
    // or window manager is a failure, never a reason to skip.
    static std::unique_ptr<TestDisplay> open(const QString& scratch, QString& failure);
    // An X server of its own with a window manager, whatever ORVANTA_E2E_DISPLAY says (as open() for "x11"):
    // on the display number given, or on one the server finds free.
    static std::unique_ptr<TestDisplay> openX11(const QString& scratch, QString& failure,
                                                std::optional<int> number = std::nullopt);

    // "offscreen", "offscreen-1280x800" or "x11"; the screenshots' folder is named by it.
    QString kind() const { return kind_; }

private:
    TestDisplay() = default;
    bool startX(std::optional<int> number, QString& failure);
    bool startWindowManager(const QString& scratch, QString& failure);

    QString kind_;
    pid_t server_ = -1;
    pid_t windowManager_ = -1;
};
