#pragma once

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

// A connection of its own to the X server the application shows its windows on: it presses keys
// through the server (XTEST), as a keyboard would, and watches every change of the screen (DAMAGE on
// the root window, which takes in the drawing of every window on it, the window manager's included).
// A thread of its own reads the server's damage reports and notes when the latest one came in.
class ScreenProbe {
public:
    using Clock = std::chrono::steady_clock;

    // Connects to $DISPLAY; throws std::runtime_error when the server lacks XTEST or DAMAGE.
    ScreenProbe();
    ~ScreenProbe();
    ScreenProbe(const ScreenProbe&) = delete;
    ScreenProbe& operator=(const ScreenProbe&) = delete;

    // Presses and releases the key of the keysym (with Control held when `control`), as the server's
    // keyboard: the moment before the press is sent.
    Clock::time_point press(uint32_t keysym, bool control = false);
    // Gives the X input focus to the window.
    void focus(uint32_t window);

    // Damage reports received so far, and when the latest came in.
    long long damages() const { return damages_.load(); }
    Clock::time_point lastDamage() const { return Clock::time_point(Clock::duration(lastDamage_.load())); }

private:
    uint8_t keycode(uint32_t keysym) const;
    void fake(uint8_t type, uint8_t code);
    void read();

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    uint8_t damageEvent_ = 0;
    uint8_t firstKeycode_ = 0;
    int keysymsPerKeycode_ = 0;
    std::vector<uint32_t> keysyms_;
    int stopPipe_[2] = {-1, -1};
    std::atomic<long long> damages_{0};
    std::atomic<Clock::rep> lastDamage_{0};
    std::thread reader_;
};
