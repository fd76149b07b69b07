#pragma once

#include <QBackingStore>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdint>

// Test support for what a person sees: a control or a form rendered offscreen to a PNG under the
// build folder (beside the test program, in "screenshots"), and the pixel checks the tests make on
// such a picture. Whole pictures are never compared: fonts and styles differ between machines.
namespace screenshot {

inline QString folder() {
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(path);
    return path;
}

// Renders the widget with its children as it stands now and writes it as <folder>/<name>.png.
inline QImage save(QWidget& widget, const QString& name) {
    const QImage picture = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    picture.save(folder() + u'/' + name + QStringLiteral(".png"));
    return picture;
}

// The buffer a shown window is painted into, where the platform keeps it as an image (the offscreen
// platform does): what the window's incremental repaints left. Null otherwise.
inline QImage* bufferOf(QWidget& window) {
    QPaintDevice* device = window.backingStore()->paintDevice();
    return device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
}

// The area a part covers in the picture of `shown`, an ancestor of the part (or the part itself).
inline QRect areaOf(const QWidget& part, const QWidget& shown) {
    return QRect(part.mapTo(&shown, QPoint(0, 0)), part.size());
}

// The widget a click at the centre of `part` reaches: the part itself unless another widget covers it.
inline QWidget* widgetAtCentreOf(const QWidget& part) {
    QWidget* top = part.window();
    return top->childAt(part.mapTo(top, part.rect().center()));
}

inline bool near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The share (0 to 1) of the pixels of `area` that show `color`.
inline double share(const QImage& picture, const QRect& area, const QColor& color, int tolerance = 8) {
    const QRect inside = area.intersected(picture.rect());
    if (inside.isEmpty()) return 0;
    int matching = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            matching += near(picture.pixelColor(x, y), color, tolerance);
    }
    return static_cast<double>(matching) / (inside.width() * inside.height());
}

// The smallest rectangle of `area` that holds all its ink: the pixels far from the background colour.
// Empty when the area holds none.
inline QRect inkBounds(const QImage& picture, const QRect& area, const QColor& background,
                       int tolerance = 96) {
    QRect bounds;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (!near(picture.pixelColor(x, y), background, tolerance)) bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// The size of the ink of the text in the font when nothing cuts it.
inline QSize uncutInkSize(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    QImage canvas(metrics.horizontalAdvance(text) + 4 * metrics.height(), metrics.height() * 3,
                  QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(2 * metrics.height(), metrics.height() * 2, text);
    }
    return inkBounds(canvas, canvas.rect(), Qt::white).size();
}

// The ink of a widget's picture: the sum over its pixels of how much darker than its background
// (the lightest grey in it) they are.
inline int64_t inkOf(QWidget& widget) {
    const QImage picture = widget.grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    int background = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            background = std::max(background, qGray(picture.pixel(x, y)));
    int64_t sum = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) sum += background - qGray(picture.pixel(x, y));
    return sum;
}

}  // namespace screenshot
