/*
 * Finds the image behind a painter, so that painted pixels can be read directly, and compares two
 * images by their bytes.
 */
#include "runtime/forms/ReadBack.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>
#include <cstring>

namespace forms {

QImage* readableTarget(QPainter& painter, const QRect& area, QRect& place) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return nullptr;
    const QTransform toDevice = painter.deviceTransform();
    // A scaled, rotated or half-pixel offset blends or moves pixels, so they would not match the
    // area one to one.
    if (toDevice.type() > QTransform::TxTranslate || toDevice.dx() != std::trunc(toDevice.dx()) ||
        toDevice.dy() != std::trunc(toDevice.dy()))
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    place = toDevice.mapRect(area);
    return image->rect().contains(place) ? image : nullptr;
}

bool sameBytes(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format()) return false;
    // Row padding is left out: 3 pixels of 24 bits give (72 + 7) / 8 = 9 bytes, though the row
    // occupies 12.
    const size_t rowBytes = (size_t(a.width()) * size_t(a.depth()) + 7) / 8;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) != 0) return false;
    return true;
}

}  // namespace forms
