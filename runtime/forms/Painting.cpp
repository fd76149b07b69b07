#include "runtime/forms/Painting.h"

#include <QApplication>
#include <QPixmapCache>
#include <QThreadPool>

namespace forms {

void setUpPainting() {
    QApplication::setStyle(QStringLiteral("Windows"));
    // Qt's raster engine hands a fill of more than 95 spans to the global thread pool in pieces and
    // waits for them; the pool serves nothing else in this program.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QPixmapCache::setCacheLimit(kPaintedPicturesKb);
}

}  // namespace forms
