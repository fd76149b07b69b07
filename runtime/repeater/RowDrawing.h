#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStyleOptionFrame>
#include <Qt>
#include <memory>
#include <optional>

class QLineEdit;
class QPainter;
class QPixmap;
class QStyle;
class QWidget;

namespace forms {
class PlainlyPainted;
}

// Draws a row control into a picture as QWidget::render draws it with its children, but draws the
// parts marked forms::PlainlyPainted from their state instead of sending them paint events: a plain
// container as its auto-filled background, a line edit as its style's panel and its text laid out
// and placed as QLineEdit places it (alignment, margins, baseline). A line edit whose text does not
// fit (its scroll then depends on where its caret went), that has a frame (its rounded corners are
// not given exactly), that shows a selection, a caret, a placeholder, a mask or side widgets, or that
// is styled by a style sheet and shows text, and every part without the mark, is rendered by Qt as
// before. The laid-out texts are kept by font and text, and the pictures of the line edits drawn
// whole (not clipped by their parent, not styled by a sheet) by everything their painting depends
// on, a bounded number of each; a picture holds the box's paint-over too when the box names the
// state that decides it (forms::PlainlyPainted::paintOverState).
namespace repeater {

class RowDrawing {
public:
    RowDrawing();
    ~RowDrawing();
    RowDrawing(const RowDrawing&) = delete;
    RowDrawing& operator=(const RowDrawing&) = delete;

    // Draws the row over what the picture holds (the row's own background is not drawn).
    void draw(QWidget& row, QPixmap& picture);
    // Draws a shown line edit in its own paint event as its paint handler would, on the conditions
    // above; false: nothing was drawn, the box is to paint itself. Unlike its paint handler, this
    // leaves the box's idea of where its text stands (kept by the box for the clicks it takes) as
    // its last paint left it.
    bool drawShownBox(QPainter& painter, const QLineEdit& edit, const forms::PlainlyPainted& plain);

private:
    struct Line;
    struct LineKey {
        QFont font;
        QString text;
        bool operator==(const LineKey& other) const { return text == other.text && font == other.font; }
    };
    // By the text alone: a row uses few fonts, and hashing a font costs more than the rest of the
    // lookup; texts in different fonts share a bucket and are told apart by operator==.
    friend size_t qHash(const LineKey& key, size_t seed) { return qHash(key.text, seed); }
    // A line edit as its panel and text are painted: the box, its panel's option, where its text
    // goes and the laid-out text (null when it shows none).
    struct Field {
        const QLineEdit& edit;
        const QStyleOptionFrame& panel;
        QRect contents;
        const Line* shown;
        QPoint textAt;
    };
    // What a box paints over its field, kept with the field's picture: the box, and the state that
    // decides it.
    struct Over {
        const forms::PlainlyPainted& part;
        quint64 state;
    };
    struct FieldKey {
        const QLineEdit* edit;
        const QWidget* parent;
        const QStyle* style;
        QSize size;
        QRect panelRect;
        qreal pixelRatio;
        int state;
        qint64 palette;
        int lineWidth;
        QFont font;
        QString text;
        QPoint textAt;
        QRect contents;
        std::optional<quint64> over;
        bool operator==(const FieldKey& other) const;
    };
    friend size_t qHash(const FieldKey& key, size_t seed);
    // What a container's paint-over depends on, its state among it.
    struct OverKey {
        const QWidget* part;
        const QStyle* style;
        QSize size;
        qreal pixelRatio;
        int state;
        qint64 palette;
        QFont font;
        quint64 over;
        bool operator==(const OverKey& other) const;
    };
    friend size_t qHash(const OverKey& key, size_t seed);

    // Each part at its place in the picture (`offset`), clipped to its parent's `clip`; false from a
    // drawing function: the part is left to Qt.
    void drawChildren(QPainter& painter, const QWidget& parent, const QPoint& offset, const QRect& clip);
    bool drawContainer(QPainter& painter, const QWidget& part, const forms::PlainlyPainted& plain,
                       const QPoint& offset, const QRect& clip);
    bool drawLineEdit(QPainter& painter, const QLineEdit& edit, const forms::PlainlyPainted& plain,
                      const QPoint& offset, const QRect& clip);
    static int textScroll(const QLineEdit& edit, const Line& shown, const QRect& contents, int width,
                          Qt::Alignment alignment);
    static void paintOver(QPainter& painter, const QWidget& part, const forms::PlainlyPainted& plain,
                          const QPoint& offset, const QRect& clip);
    static void renderByQt(QPainter& painter, QWidget& part, const QPoint& offset, const QRect& clip);
    static void paintField(QPainter& painter, const Field& field);
    const QImage& keptField(const Field& field, const std::optional<Over>& over, qreal pixelRatio);
    // A container's paint-over copied from its kept picture; false: it is to be painted.
    bool drawKeptOver(QPainter& painter, const QWidget& part, const forms::PlainlyPainted& plain,
                      const QPoint& offset, const QRect& clip);
    const Line& line(const QFont& font, const QString& text);

    QHash<LineKey, std::shared_ptr<const Line>> lines_;
    QHash<FieldKey, QImage> fields_;  // a null picture: the field is painted in place
    QHash<OverKey, QImage> overs_;    // a null picture: the paint-over is painted in place
};

}  // namespace repeater
