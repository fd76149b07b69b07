#include "runtime/report/DocumentWriter.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include "runtime/report/Page.h"
#include "runtime/report/PagePainter.h"
#include "runtime/report/PdfTextMap.h"
#include "runtime/report/Units.h"
#include "runtime/vb/Error.h"

namespace report {

namespace {

constexpr int kPathAccessError = 75;

}  // namespace

void paintDocument(QPagedPaintDevice& device, const Document& document) {
    QPainter painter;
    if (!painter.begin(&device)) throw vb::Error(kPathAccessError);
    const double scaleX = device.logicalDpiX() / double(kTwipsPerInch);
    const double scaleY = device.logicalDpiY() / double(kTwipsPerInch);
    for (size_t i = 0; i < document.pages.size(); ++i) {
        if (i > 0) device.newPage();
        painter.resetTransform();
        painter.scale(scaleX, scaleY);
        paintPage(painter, document.pages[i]);
    }
    painter.end();
}

void writePdf(const Document& document, const QString& path, const QString& title) {
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly)) throw vb::Error(kPathAccessError);
    probe.close();
    {
        QPdfWriter writer(path);
        writer.setTitle(title);
        writer.setResolution(kTwipsPerInch);
        writer.setPageLayout(QPageLayout(document.pageSize, document.orientation, QMarginsF()));
        paintDocument(writer, document);
    }
    repairTextMap(path, document);
}

}  // namespace report
