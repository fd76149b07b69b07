#include "runtime/report/PagePainter.h"

#include <QPainter>
#include <QTextOption>

#include "runtime/report/Page.h"

namespace report {

namespace {

Qt::Alignment qtAlignment(Alignment alignment) {
    switch (alignment) {
        case Alignment::Right:
            return Qt::AlignRight;
        case Alignment::Center:
            return Qt::AlignHCenter;
        case Alignment::Left:
            break;
    }
    return Qt::AlignLeft;
}

void paintBox(QPainter& painter, const PageBox& box) {
    if (box.filled) {
        painter.fillRect(box.rect, box.color);
        return;
    }
    painter.setPen(QPen(box.color, box.borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.rect);
}

void paintText(QPainter& painter, const PageText& text) {
    painter.setFont(fontInTwips(text.font));
    painter.setPen(text.color);
    // The layout has broken the text into the lines that fit the box.
    QTextOption option(qtAlignment(text.alignment) | Qt::AlignTop);
    option.setWrapMode(QTextOption::NoWrap);
    // Clipping costs the PDF a clip path per text: only the texts that overflow their box get one.
    if (text.overflows) {
        painter.save();
        painter.setClipRect(text.rect);
    }
    painter.drawText(QRectF(text.rect), text.text, option);
    if (text.overflows) painter.restore();
}

}  // namespace

void paintPage(QPainter& painter, const Page& page) {
    for (const PageBox& box : page.boxes) paintBox(painter, box);
    for (const PageLine& line : page.lines) {
        painter.setPen(QPen(line.color, line.width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(line.from, line.to);
    }
    for (const PageText& text : page.texts) paintText(painter, text);
}

}  // namespace report
