#include "runtime/forms/Painting.h"

#include <QApplication>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QThreadPool>
#include <map>
#include <utility>

namespace forms {

namespace {

// The Windows style with its title-bar icons read once. Qt's styles make a new icon from its picture
// file each time one is asked for, and a window's title bar asks for its buttons' icons on every paint
// (and a workspace window for its menu's when it is made): each paint of a title bar decoded its PNG
// files again. These icons are the same files whatever the window, so one icon per button and
// direction is kept; every other icon is the style's own answer.
class TitleBarIconsKept : public QProxyStyle {
public:
    explicit TitleBarIconsKept(QStyle* base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (!isTitleBarIcon(icon)) return QProxyStyle::standardIcon(icon, option, widget);
        const bool rightToLeft =
            option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        QIcon& kept = kept_[{icon, rightToLeft}];
        if (kept.isNull()) kept = QProxyStyle::standardIcon(icon, option, widget);
        return kept;
    }

private:
    static bool isTitleBarIcon(StandardPixmap icon) {
        return icon >= SP_TitleBarMenuButton && icon <= SP_TitleBarContextHelpButton;
    }

    mutable std::map<std::pair<StandardPixmap, bool>, QIcon> kept_;
};

}  // namespace

void setUpPainting() {
    QApplication::setStyle(new TitleBarIconsKept(QStyleFactory::create(QStringLiteral("Windows"))));
    // Qt's raster engine hands a fill of more than 95 spans to the global thread pool in pieces and
    // waits for them; the pool serves nothing else in this program.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QPixmapCache::setCacheLimit(kPaintedPicturesKb);
}

}  // namespace forms
