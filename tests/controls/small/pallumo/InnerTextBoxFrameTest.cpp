// The inner box's plain one-pixel frame (appearance 0) is filled edge by edge: it must give the very
// pixels a QPlainTextEdit with the same frame gets from the style, wherever and however it is painted.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>

#include "controls/small/SmallTestSupport.h"
#include "controls/small/pallumo/InnerTextBox.h"
#include "runtime/forms/OleColor.h"

namespace {

using pallumo::InnerTextBox;

// A plain text box set up as the inner box sets itself up, its frame painted by the style.
void likeTheInnerBox(QPlainTextEdit& edit, const InnerTextBox& box) {
    edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit.document()->setDocumentMargin(1);
    edit.setFrameStyle(QFrame::Box | QFrame::Plain);
    edit.setLineWidth(1);
    edit.setPalette(box.palette());
    edit.setPlainText(box.toPlainText());
    edit.setEnabled(box.isEnabled());
    edit.setGeometry(box.geometry());
}

// The widget rendered at an offset into a picture of the given size, only the region given.
QImage rendered(QWidget& widget, const QSize& size, const QPoint& at, const QRegion& region) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(40, 90, 160));
    QPainter painter(&picture);
    widget.render(&painter, at, region);
    return picture;
}

TEST(InnerTextBoxFrame, PlainBoxHasTheStylesPixels) {
    testApp();
    // The edges are filled under the Fusion style only, the style these screens are drawn in.
    ASSERT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
    struct Case {
        const char* name;
        QSize size;
        QPoint at;
        QRect region;  // empty: all
        uint32_t back;
        uint32_t frame;  // the frame's colour (the box's text colour role)
        bool enabled;
        const char* text;
    };
    const Case cases[] = {
        {"row description", {156, 41}, {0, 0}, {}, 0x00FFFFFFu, 0x00000000u, true, ""},
        {"smallest box", {3, 3}, {2, 1}, {}, 0x00FFFFFFu, 0x00000000u, true, ""},
        {"at an offset, with text", {120, 30}, {7, 5}, {}, 0x0000FFFFu, 0x00000000u, true, "摘要の文"},
        {"coloured frame", {80, 24}, {3, 4}, {}, 0x00FFFFFFu, 0x000000FFu, true, "x"},
        {"disabled", {80, 24}, {0, 0}, {}, 0x00FFFFFFu, 0x00000000u, false, "x"},
        {"part of the box", {90, 40}, {4, 4}, {10, 0, 30, 12}, 0x00FFFFFFu, 0x00000000u, true, ""},
        {"a corner only", {90, 40}, {0, 0}, {85, 35, 5, 5}, 0x00FFFFFFu, 0x00000000u, true, ""},
        {"all but a corner", {90, 40}, {0, 0}, {0, 0, 89, 40}, 0x00FFFFFFu, 0x00000000u, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InnerTextBox box;
        box.setAppearance(0);
        box.setBorderStyle(1);
        box.setBackColor(c.back);
        QPalette palette = box.palette();
        palette.setColor(QPalette::WindowText, forms::oleToQColor(c.frame));
        box.setPalette(palette);
        box.setText(QString::fromUtf8(c.text));
        box.setEnabled(c.enabled);
        box.setGeometry(QRect(QPoint(), c.size));
        QPlainTextEdit reference;
        likeTheInnerBox(reference, box);

        const QSize picture = c.size + QSize(12, 10);
        const QRegion region = c.region.isEmpty() ? QRegion() : QRegion(c.region);
        const QImage got = rendered(box, picture, c.at, region);
        const QImage expected = rendered(reference, picture, c.at, region);
        EXPECT_EQ(got, expected);
        if (region.isEmpty()) {  // the frame is there: its far corner in its colour
            const QPoint corner = c.at + QPoint(c.size.width() - 1, c.size.height() - 1);
            EXPECT_EQ(got.pixel(corner), forms::oleToQColor(c.frame).rgba());
        }
    }
}

}  // namespace
