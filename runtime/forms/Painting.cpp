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

// The Windows style with its window icons read once. Qt's styles make a new icon from its picture
// file each time one is asked for, and a window's title bar asks for its buttons' icons on every paint
// (a workspace window for its menu's, and a menu bar for its extension button's, when it is made):
// each paint of a title bar decoded its PNG files again. These icons are the same files whatever the
// window, so one icon per button and direction is kept; every other icon is the style's own answer.
class WindowIconsKept : public QProxyStyle {
public:
    explicit WindowIconsKept(QStyle* base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (!isKept(icon)) return QProxyStyle::standardIcon(icon, option, widget);
        const bool rightToLeft =
            option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        QIcon& kept = kept_[{icon, rightToLeft}];
        if (kept.isNull()) kept = QProxyStyle::standardIcon(icon, option, widget);
        return kept;
    }

private:
    static bool isKept(StandardPixmap icon) {
        return (icon >= SP_TitleBarMenuButton && icon <= SP_TitleBarContextHelpButton) ||
               icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton;
    }

    mutable std::map<std::pair<StandardPixmap, bool>, QIcon> kept_;
};

}  // namespace

void setUpPainting() {
    QApplication::setStyle(new WindowIconsKept(QStyleFactory::create(QStringLiteral("Windows"))));
    // Qt's raster engine hands a fill of more than 95 spans to the global thread pool in pieces and
    // waits for them; the pool serves nothing else in this program.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QPixmapCache::setCacheLimit(kPaintedPicturesKb);
}

}  // namespace forms
