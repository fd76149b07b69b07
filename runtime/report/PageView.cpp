/*
 * Draws one page scaled from twips to pixels. The page is kept by pointer, not copied, so it must
 * stay alive until setPage replaces it.
 */
#include "runtime/report/PageView.h"

#include <QPainter>

#include "runtime/forms/Twips.h"
#include "runtime/report/PagePainter.h"
#include "runtime/report/ReportFont.h"

namespace report {

PageView::PageView(QWidget* parent) : QWidget(parent) {}

void PageView::setPage(const Page* page, QSize paperTwips) {
    page_ = page;
    paper_ = paperTwips;
    setFixedSize(paper_ * pixelsPerTwip());
    update();
}

void PageView::setZoom(int percent) {
    zoom_ = percent;
    setPage(page_, paper_);
}

double PageView::pixelsPerTwip() const { return zoom_ / 100.0 / forms::kTwipsPerPixel; }

void PageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Filled before the scale is set, because rect() is in pixels while the page's coordinates are
    // in twips.
    painter.fillRect(rect(), Qt::white);
    if (!page_) return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(pixelsPerTwip(), pixelsPerTwip());
    TwipsFonts fonts;
    paintPage(painter, *page_, fonts);
}

}  // namespace report
