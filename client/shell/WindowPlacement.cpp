/*
 * Reads and writes the frame's placement in twips as text settings, and turns it into a pixel
 * rectangle for the screens at hand. restoredGeometry raises small or missing values to the
 * minimums, looks for the first screen the rectangle touches and fits it there.
 */
#include "client/shell/WindowPlacement.h"

#include <QSettings>
#include <algorithm>

#include "runtime/forms/Twips.h"

namespace {

constexpr double kMinHeight = 1230;
constexpr double kMinWidth = 2610;
constexpr double kStartHeight = 11000;
constexpr double kStartWidth = 16725;

// A missing or unreadable entry gives 0, which restoredGeometry then raises to its minimum.
double number(const QSettings& settings, const char* key) {
    bool ok = false;
    const double value =
        settings.value(QStringLiteral("Kaimo/") + QLatin1String(key)).toString().toDouble(&ok);
    return ok ? value : 0;
}

// The window within the screen: no bigger than it, and moved in (left and up) where it stands out.
QRect fittedInto(QRect window, const QRect& screen) {
    // Shrinking comes first: std::clamp needs its lower bound not above its upper one, which holds
    // once the window is no wider or higher than the screen.
    window.setSize(window.size().boundedTo(screen.size()));
    // QRect::right() is the last pixel inside, hence the + 1. On a screen from 0 to 1919 a window
    // 800 wide at left 1800 moves to 1919 + 1 - 800 = 1120.
    window.moveLeft(std::clamp(window.left(), screen.left(), screen.right() + 1 - window.width()));
    window.moveTop(std::clamp(window.top(), screen.top(), screen.bottom() + 1 - window.height()));
    return window;
}

}  // namespace

WindowPlacement WindowPlacement::stored() {
    const QSettings settings;
    WindowPlacement p;
    // The width entry alone stands for a stored placement.
    p.stored_ = settings.contains(QStringLiteral("Kaimo/MDIWindowWidth"));
    p.state = static_cast<int>(number(settings, "WindowState"));
    p.top = number(settings, "MDIWindowTop");
    p.left = number(settings, "MDIWindowLeft");
    p.height = number(settings, "MDIWindowHeight");
    p.width = number(settings, "MDIWindowWidth");
    return p;
}

void WindowPlacement::store() const {
    QSettings settings;
    settings.setValue(QStringLiteral("Kaimo/WindowState"), QString::number(state));
    settings.setValue(QStringLiteral("Kaimo/MDIWindowTop"), QString::number(top));
    settings.setValue(QStringLiteral("Kaimo/MDIWindowLeft"), QString::number(left));
    settings.setValue(QStringLiteral("Kaimo/MDIWindowHeight"), QString::number(height));
    settings.setValue(QStringLiteral("Kaimo/MDIWindowWidth"), QString::number(width));
}

QRect restoredGeometry(const WindowPlacement& p, const QList<QRect>& screens) {
    if (!p.stored_) {
        if (!screens.isEmpty()) return screens.first();
        return forms::twipsToPixels(QRectF(0, 0, kStartWidth, kStartHeight));
    }
    QRect rect(forms::twipsToPixels(std::max(p.left, 0.0)), forms::twipsToPixels(std::max(p.top, 0.0)),
               forms::twipsToPixels(std::max(p.width, kMinWidth)),
               forms::twipsToPixels(std::max(p.height, kMinHeight)));
    if (screens.isEmpty()) return rect;
    const auto on =
        std::find_if(screens.begin(), screens.end(), [&](const QRect& s) { return s.intersects(rect); });
    if (on != screens.end()) return fittedInto(rect, *on);
    // A placement that touches no screen goes to the first screen's corner before it is fitted.
    rect.moveTopLeft(screens.first().topLeft());
    return fittedInto(rect, screens.first());
}
