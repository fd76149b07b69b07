#pragma once

#include <QDateTime>

namespace vb {

// The one source of the current time for Now, Date and Time. Tests pin it with setFixed so that
// anything stamped with today's date or the hour comes out the same on every run.
class Clock {
public:
    // The local date and time: the pinned moment while one is set, otherwise the system clock.
    static QDateTime now();

    static void setFixed(const QDateTime& moment);
    static void reset();
    static bool isFixed();
};

}  // namespace vb
