#pragma once

#include <QColor>
#include <QPageLayout>
#include <QPageSize>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

#include "runtime/report/Alignment.h"
#include "runtime/report/ReportFont.h"

namespace report {

// What a laid-out page holds; every coordinate in twips from the paper's top left corner.
struct PageText {
    QRect rect;
    // The lines it prints, joined by line feeds.
    QString text;
    ReportFont font;
    Alignment alignment = Alignment::Left;
    QColor color = Qt::black;
    // Its lines are taller than the box, so drawing is clipped to the box (the layout has already
    // fitted them to its width).
    bool overflows = true;
};

struct PageLine {
    QPoint from;
    QPoint to;
    int width = 15;
    QColor color = Qt::black;
};

struct PageBox {
    QRect rect;
    bool filled = false;
    int borderWidth = 15;
    QColor color = Qt::black;
};

struct Page {
    std::vector<PageBox> boxes;
    std::vector<PageLine> lines;
    std::vector<PageText> texts;

    // The texts of the page in drawing order, for finding what a page shows.
    QStringList textList() const;
};

// The pages of one layout run, with the paper they were laid out for.
struct Document {
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // The paper as it lies (turned for landscape).
    QSize paperTwips;
    std::vector<Page> pages;
};

}  // namespace report
