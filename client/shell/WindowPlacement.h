#pragma once

#include <QList>
#include <QRect>

// The frame's window placement as the settings store keeps it ("Kaimo/WindowState",
// "MDIWindowTop", "MDIWindowLeft", "MDIWindowHeight", "MDIWindowWidth"; twips, 0 when missing).
struct WindowPlacement {
    int state = 0;  // 2 = maximised; anything else restores the normal window
    double top = 0, left = 0, height = 0, width = 0;
    bool stored_ = true;  // false when the store holds no placement yet (a first start)

    static WindowPlacement stored();
    void store() const;
};

// The normal window's place in pixels: top and left at least 0, height at least 1230 and width
// at least 2610 twips, and whole on the screen it stands on (on the first one when it would lie
// outside every screen): a placement kept from a bigger screen is made to fit, so that the
// workspace is all in view. A first start (nothing stored) fills the first screen's available area (without a
// screen, the frame's start size 16725 x 11000) rather than shrinking it to the minimums.
QRect restoredGeometry(const WindowPlacement& placement, const QList<QRect>& screens);
