#pragma once

#include <QHash>
#include <QPixmap>
#include <QScrollBar>
#include <QSize>

class QStyleOptionSlider;

// A scroll bar that keeps a picture of each look its style painted and shows a look painted before
// by copying that picture. The style paints a tall bar's gradients and lines in bands handed to
// worker threads and waits for them, which on a busy machine costs more than the painting itself;
// a repeater's bar takes the same few looks again and again as records of different lengths are
// shown. A look is kept only when the style painted every pixel opaque (so its picture does not
// depend on what lies under the bar), and the pictures are used only while no mouse is over the
// bar or pressed (the style then draws the part under the mouse in a look of its own). Beyond a
// bounded number of looks the pictures are all dropped and painted again as they come.
namespace repeater {

class KeptScrollBar : public QScrollBar {
public:
    explicit KeptScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Everything of the style's option that the picture depends on.
    struct Look {
        const QStyle* style = nullptr;
        QSize size;
        qreal pixelRatio = 1;
        qint64 palette = 0;
        int state = 0;
        int direction = 0;
        int orientation = 0;
        int minimum = 0;
        int maximum = 0;
        int position = 0;
        int value = 0;
        int singleStep = 0;
        int pageStep = 0;
        bool upsideDown = false;
        bool operator==(const Look& other) const;
    };
    friend size_t qHash(const Look& look, size_t seed);

    Look lookOf(const QStyleOptionSlider& option) const;
    // The look painted by the style on a transparent picture; null when a pixel is not opaque.
    QPixmap painted(const QStyleOptionSlider& option) const;

    QHash<Look, QPixmap> pictures_;  // a null picture: the look is painted by the style each time
};

}  // namespace repeater
