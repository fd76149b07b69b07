#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <Qt>
#include <memory>

class QLineEdit;
class QPainter;
class QPixmap;
class QRect;
class QPoint;
class QWidget;

// Draws a row control into a picture as QWidget::render draws it with its children, but draws the
// parts marked forms::PlainlyPainted from their state instead of sending them paint events: a plain
// container as its auto-filled background, a line edit as its style's panel and its text laid out
// and placed as QLineEdit places it (alignment, margins, baseline). A line edit whose text does not
// fit (its scroll then depends on where its caret went), that shows a selection, a caret, a
// placeholder, a mask or side widgets, or that is styled by a style sheet and shows text, and every
// part without the mark, is rendered by Qt as before. The laid-out texts are kept by font and text,
// a bounded number of them.
namespace repeater {

class RowDrawing {
public:
    RowDrawing();
    ~RowDrawing();
    RowDrawing(const RowDrawing&) = delete;
    RowDrawing& operator=(const RowDrawing&) = delete;

    // Draws the row over what the picture holds (the row's own background is not drawn).
    void draw(QWidget& row, QPixmap& picture);

private:
    struct Line;
    struct LineKey {
        QFont font;
        QString text;
        bool operator==(const LineKey& other) const { return text == other.text && font == other.font; }
    };
    friend size_t qHash(const LineKey& key, size_t seed) { return qHashMulti(seed, key.text, key.font); }

    // Each part at its place in the picture (`offset`), clipped to its parent's `clip`; false from a
    // drawing function: the part is left to Qt.
    void drawChildren(QPainter& painter, const QWidget& parent, const QPoint& offset, const QRect& clip);
    bool drawContainer(QPainter& painter, const QWidget& part, const QPoint& offset, const QRect& clip);
    bool drawLineEdit(QPainter& painter, const QLineEdit& edit, const QPoint& offset, const QRect& clip);
    static int textScroll(const QLineEdit& edit, const Line& shown, const QRect& contents, int width,
                          Qt::Alignment alignment);
    static void paintOver(QPainter& painter, const QWidget& part, const QPoint& offset, const QRect& clip);
    static void renderByQt(QPainter& painter, QWidget& part, const QPoint& offset, const QRect& clip);
    const Line& line(const QFont& font, const QString& text);

    QHash<LineKey, std::shared_ptr<const Line>> lines_;
};

}  // namespace repeater
