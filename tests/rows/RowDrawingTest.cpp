#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QSet>

#include "controls/small/pallumo/MultiLineTB.h"
#include "controls/supertb/SuperTB.h"
#include "controls/supertb/SuperTBEnums.h"
#include "rows/RowParts.h"
#include "runtime/forms/PlainFrame.h"
#include "runtime/forms/PlainlyPainted.h"
#include "runtime/forms/TextBox.h"
#include "runtime/repeater/RowDrawing.h"
#include "tests/support/widgets/TestApp.h"

using namespace Qt::StringLiterals;

namespace {

// A row of the library's kind: it paints nothing but its background.
class PlainRow : public QWidget, public forms::PlainlyPainted {
public:
    explicit PlainRow(QWidget* parent) : QWidget(parent) {
        setAutoFillBackground(true);
        rowparts::setRowFont(this);
    }
};

// A frameless box that paints a ring of its colour over its panel and text, as an input box's inner
// box paints its frame; the colour is the state that decides the ring.
class RingedBox : public QLineEdit, public forms::PlainlyPainted {
public:
    explicit RingedBox(QWidget* parent) : QLineEdit(parent) { setFrame(false); }
    void setRing(QRgb colour) {
        ring_ = colour;
        update();
    }
    void paintOver(QPainter& painter) const override {
        painter.fillRect(QRect(0, 0, width(), 1), QColor(ring_));
        painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(ring_));
    }
    bool paintsOver() const override { return true; }
    std::optional<quint64> paintOverState() const override { return ring_; }

protected:
    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        QPainter painter(this);
        paintOver(painter);
    }

private:
    QRgb ring_ = qRgb(0, 0, 255);
};

// A container that paints a square of its colour over its background, the colour deciding it; it
// counts the paintings of its paint-over.
class TintedPart : public QWidget, public forms::PlainlyPainted {
public:
    TintedPart(QWidget* parent, QColor colour) : QWidget(parent), colour_(colour) {}
    void paintOver(QPainter& painter) const override {
        ++paintings;
        painter.fillRect(QRect(2, 2, 10, 10), colour_);
    }
    bool paintsOver() const override { return true; }
    std::optional<quint64> paintOverState() const override { return colour_.rgba(); }
    mutable int paintings = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintOver(painter);
    }

private:
    QColor colour_;
};

// The widgets that received a paint event while it watched.
class PaintWatch : public QObject {
public:
    PaintWatch() { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool painted(const QObject* widget) const { return painted_.contains(widget); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted_.insert(watched);
        return false;
    }

private:
    QSet<const QObject*> painted_;
};

enum class Kind { TextBox, InputBox };

struct Case {
    const char* name;
    Kind kind;
    QString text;
    int16_t alignment;  // 0 left, 1 right, 2 centre
    int width;          // pixels
    bool readOnly = false;
    bool disabled = false;
    QString styleSheet = {};
    bool selected = false;
    bool drawnFromState = true;  // false: left to its paint handler
    bool framed = false;
};

const Case kCases[] = {
    {"empty", Kind::TextBox, u""_s, 0, 60},
    {"short", Kind::TextBox, u"abc"_s, 0, 60},
    {"japanese", Kind::TextBox, u"課税売上対応仕入"_s, 0, 120},
    {"japanese_clipped", Kind::TextBox, u"課税売上対応仕入"_s, 0, 45},
    {"number_right", Kind::TextBox, u"1,000"_s, 1, 70},
    {"negative_right", Kind::TextBox, u"-12,345"_s, 1, 70},
    {"long_right_clipped", Kind::TextBox, u"1,234,567,890"_s, 1, 50},
    {"centred", Kind::TextBox, u"5"_s, 2, 30},
    {"read_only", Kind::TextBox, u"四捨五入"_s, 0, 60, true},
    {"disabled", Kind::TextBox, u"税込自動"_s, 0, 60, false, true},
    {"sheet_empty", Kind::TextBox, u""_s, 2, 17, false, false, u"color: rgb(255, 0, 0);"_s},
    {"sheet_text", Kind::TextBox, u"★"_s, 2, 17, false, false, u"color: rgb(255, 0, 0);"_s, false, false},
    {"selected", Kind::TextBox, u"選択中"_s, 0, 60, false, false, {}, true, false},
    {"input_amount", Kind::InputBox, u"1234567"_s, 1, 73},
    {"input_negative", Kind::InputBox, u"-98765"_s, 1, 73},
    {"input_code", Kind::InputBox, u"5"_s, 2, 33},
    {"input_empty", Kind::InputBox, u""_s, 1, 73},
    {"input_clipped", Kind::InputBox, u"123456789012"_s, 1, 40},
    {"input_locked", Kind::InputBox, u"1000"_s, 1, 73, true},
    {"input_disabled", Kind::InputBox, u"1000"_s, 1, 73, false, true},
    {"framed", Kind::TextBox, u"課税仕入"_s, 0, 80, false, false, {}, false, false, true},
    {"framed_empty", Kind::TextBox, u""_s, 1, 80, false, false, {}, false, false, true},
};

QString pngPath(const QString& name) {
    QDir dir(QCoreApplication::applicationDirPath());
    dir.mkpath(u"png"_s);
    return dir.filePath(u"png/row_drawing_%1.png"_s.arg(name));
}

QPixmap blank(const QWidget& row) {
    QPixmap picture(row.size());
    picture.fill(row.palette().color(row.backgroundRole()));
    return picture;
}

QImage renderedByQt(QWidget& row) {
    QPixmap picture = blank(row);
    row.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture.toImage();
}

QImage drawn(repeater::RowDrawing& drawing, QWidget& row) {
    QPixmap picture = blank(row);
    drawing.draw(row, picture);
    return picture.toImage();
}

// The row drawn from its parts, the first time and again from the pictures kept then, equals Qt's
// own rendering of it once laid out and polished.
void expectDrawnAsQt(repeater::RowDrawing& drawing, QWidget& row) {
    renderedByQt(row);
    const QImage byQt = renderedByQt(row);
    EXPECT_TRUE(drawn(drawing, row) == byQt) << "drawn first";
    EXPECT_TRUE(drawn(drawing, row) == byQt) << "drawn again";
}

// The two pictures one above the other, for a person to look at.
void savePair(const QString& name, const QImage& byState, const QImage& byQt) {
    QImage both(byState.width(), byState.height() * 2 + 2, QImage::Format_RGB32);
    both.fill(Qt::magenta);
    QPainter painter(&both);
    painter.drawImage(0, 0, byState);
    painter.drawImage(0, byState.height() + 2, byQt);
    painter.end();
    both.scaled(both.size() * 3).save(pngPath(name));
}

// The hidden drawing row of a repeater: a row in a window that is never shown.
struct Hidden {
    QWidget window;
    PlainRow* row = new PlainRow(&window);
    Hidden() {
        window.resize(400, 100);
        row->hide();
    }
};

QWidget* addBox(QWidget* row, const Case& c) {
    QWidget* box = nullptr;
    QLineEdit* edit = nullptr;
    if (c.kind == Kind::TextBox) {
        auto* text = new forms::TextBox(row);
        text->setFrame(c.framed);
        text->setAlignment(c.alignment == 1   ? Qt::AlignRight | Qt::AlignVCenter
                           : c.alignment == 2 ? Qt::AlignCenter
                                              : Qt::AlignLeft | Qt::AlignVCenter);
        text->setText(c.text);
        text->setReadOnly(c.readOnly);
        if (!c.styleSheet.isEmpty()) text->setStyleSheet(c.styleSheet);
        box = edit = text;
    } else {
        auto* input = rowparts::inputBox(row, lumeno::カンマ付数値, c.alignment);
        input->Text(c.text);
        if (c.readOnly) input->Locked(true);
        box = input;
        edit = input->Text1();
    }
    box->setGeometry(4, 2, c.width, 18);
    box->setEnabled(!c.disabled);
    if (c.selected) edit->setSelection(0, 2);
    return edit;
}

}  // namespace

class RowDrawingTest : public ::testing::Test {
protected:
    void SetUp() override { testApp(); }
};

// Each look of a box drawn from its state is the picture its paint handler gives, pixel for pixel,
// painted the first time and copied from the picture kept of it the next; the looks the drawing
// cannot give exactly are left to the paint handler.
TEST_F(RowDrawingTest, ABoxDrawnFromItsStateLooksAsItsPaintHandlerDrawsIt) {
    repeater::RowDrawing drawing;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Hidden hidden;
        hidden.row->resize(c.width + 8, 22);
        QWidget* edit = addBox(hidden.row, c);
        renderedByQt(*hidden.row);  // laid out and polished as a repeater's first picture leaves it
        PaintWatch watch;
        const QImage byState = drawn(drawing, *hidden.row);
        EXPECT_EQ(watch.painted(edit), !c.drawnFromState);
        const QImage byQt = renderedByQt(*hidden.row);
        savePair(QString::fromLatin1(c.name), byState, byQt);
        EXPECT_TRUE(byState == byQt) << "drawn first";
        EXPECT_TRUE(drawn(drawing, *hidden.row) == byQt) << "drawn again";
    }
}

// A wide text scrolled by where its caret went is drawn at the scroll its box has.
TEST_F(RowDrawingTest, AWideTextKeepsTheScrollItsCaretGaveIt) {
    repeater::RowDrawing drawing;
    Hidden hidden;
    hidden.row->resize(60, 22);
    auto* box = new forms::TextBox(hidden.row);
    box->setFrame(false);
    box->setGeometry(2, 2, 50, 18);
    for (const QString& text : {u"1,234,567,890"_s, u"課税売上対応仕入"_s, u"12"_s, u"四捨五入の端数"_s}) {
        for (const int caret : {-1, 0, 3}) {
            SCOPED_TRACE(text.toStdString() + " caret " + std::to_string(caret));
            box->setText(text);
            box->setCursorPosition(caret < 0 ? int(text.size()) : caret);
            renderedByQt(*hidden.row);
            box->setCursorPosition(0);
            const QImage byState = drawn(drawing, *hidden.row);
            EXPECT_TRUE(byState == renderedByQt(*hidden.row));
            EXPECT_TRUE(drawn(drawing, *hidden.row) == byState) << "drawn again";
        }
    }
}

// A line of many parts, one over the others (the banner of a deleted line), a box, a rule and a
// multi-line description among them, draws as the whole row renders.
TEST_F(RowDrawingTest, ALineOfManyPartsDrawsAsItRenders) {
    repeater::RowDrawing drawing;
    Hidden hidden;
    QWidget* row = hidden.row;
    row->resize(360, 40);
    auto* frame = new forms::PlainFrame(row);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(0, 0, 25, 35);
    auto* code = rowparts::inputBox(row, lumeno::数値, 2);
    code->setGeometry(40, 0, 49, 18);
    code->Text(u"105"_s);
    auto* amount = rowparts::inputBox(row, lumeno::カンマ付数値, 1);
    amount->setGeometry(90, 0, 73, 18);
    amount->Text(u"1500000"_s);
    auto* name = new forms::TextBox(row);
    name->setFrame(false);
    name->setReadOnly(true);
    name->setGeometry(40, 18, 120, 17);
    name->setText(u"売掛金 (本社)"_s);
    auto* description = new pallumo::MultiLineTB(row);
    description->InitProperties();
    description->Appearance(0);
    description->setGeometry(170, 0, 160, 35);
    description->Text(u"摘要 三月分"_s);
    auto* rule = new forms::PlainFrame(row);
    rule->setFrameShape(QFrame::HLine);
    rule->setGeometry(0, 36, 360, 1);
    renderedByQt(*row);
    const QImage plain = drawn(drawing, *row);
    EXPECT_EQ(plain, renderedByQt(*row));
    EXPECT_EQ(drawn(drawing, *row), plain) << "drawn again";
    savePair(u"line"_s, plain, renderedByQt(*row));

    auto* banner = new forms::TextBox(row);
    banner->setFrame(false);
    banner->setReadOnly(true);
    banner->setStyleSheet(u"color: rgb(255, 0, 0);"_s);
    banner->setGeometry(30, 10, 300, 12);
    banner->setText(u"この行は削除されています"_s);
    banner->raise();
    renderedByQt(*row);
    const QImage deleted = drawn(drawing, *row);
    EXPECT_EQ(deleted, renderedByQt(*row));
    savePair(u"deleted_line"_s, deleted, renderedByQt(*row));
}

// An input box's frame is kept in its picture with its panel and text: when the frame changes (border
// and appearance) the box draws with the new frame, also once the old one was kept, and with the old
// one again when it comes back.
TEST_F(RowDrawingTest, AnInputBoxDrawsTheFrameItHasNow) {
    repeater::RowDrawing drawing;
    Hidden hidden;
    hidden.row->resize(90, 22);
    auto* box = rowparts::inputBox(hidden.row, lumeno::カンマ付数値, 1);
    box->setGeometry(4, 2, 73, 18);
    box->Text(u"1234567"_s);
    struct Frame {
        int16_t border;
        int16_t appearance;
    };
    for (const Frame frame : {Frame{1, 1}, Frame{1, 0}, Frame{0, 1}, Frame{1, 1}}) {
        SCOPED_TRACE(std::to_string(frame.border) + "/" + std::to_string(frame.appearance));
        box->BorderStyle(frame.border);
        box->Appearance(frame.appearance);
        expectDrawnAsQt(drawing, *hidden.row);
    }
}

// A box's paint-over kept in its picture follows the state the box names for it: a new colour of the
// ring with the same panel and text draws the new ring, and the old colour the old ring again.
TEST_F(RowDrawingTest, AKeptPaintOverFollowsItsState) {
    repeater::RowDrawing drawing;
    Hidden hidden;
    hidden.row->resize(90, 22);
    auto* box = new RingedBox(hidden.row);
    box->setGeometry(4, 2, 73, 18);
    box->setText(u"1,234"_s);
    for (const QRgb colour : {qRgb(0, 0, 255), qRgb(255, 0, 0), qRgb(0, 0, 255)}) {
        SCOPED_TRACE(colour);
        box->setRing(colour);
        expectDrawnAsQt(drawing, *hidden.row);
    }
}

// A frame's look kept in a picture follows its shape, shadow and widths, and a frame whose rectangle is
// not the widget's own is painted as it stands.
TEST_F(RowDrawingTest, AKeptFrameFollowsItsShape) {
    repeater::RowDrawing drawing;
    Hidden hidden;
    hidden.row->resize(60, 40);
    auto* frame = new forms::PlainFrame(hidden.row);
    frame->setGeometry(2, 2, 40, 30);
    struct Look {
        int style;
        int lineWidth;
        bool inset;
    };
    for (const Look look :
         {Look{QFrame::Box | QFrame::Plain, 1, false}, Look{QFrame::Panel | QFrame::Sunken, 2, false},
          Look{QFrame::Box | QFrame::Raised, 1, false}, Look{QFrame::Box | QFrame::Plain, 1, true},
          Look{QFrame::Box | QFrame::Plain, 1, false}}) {
        SCOPED_TRACE(std::to_string(look.style) + "/" + std::to_string(look.lineWidth) +
                     (look.inset ? " inset" : ""));
        frame->setFrameStyle(look.style);
        frame->setLineWidth(look.lineWidth);
        frame->setFrameRect(look.inset ? QRect(3, 3, 30, 20) : QRect());
        expectDrawnAsQt(drawing, *hidden.row);
    }
}

// A paint-over is kept as a picture only when each of its pixels is fully painted or untouched: it is
// painted once into the picture and copied at every drawing after. One that leaves pixels partly
// painted (an alpha of 1 to 254) is tried once as a picture and then painted in place at every
// drawing. Either way the row looks as Qt renders it.
TEST_F(RowDrawingTest, APaintOverPartlyPaintedIsPaintedEachTime) {
    struct Tint {
        int alpha;
        int paintings;  // over two drawings
    };
    for (const Tint tint : {Tint{255, 1}, Tint{0, 1}, Tint{1, 3}, Tint{128, 3}, Tint{254, 3}}) {
        SCOPED_TRACE(tint.alpha);
        repeater::RowDrawing drawing;
        Hidden hidden;
        hidden.row->resize(40, 20);
        auto* part = new TintedPart(hidden.row, QColor(200, 0, 0, tint.alpha));
        part->setGeometry(4, 2, 20, 16);
        renderedByQt(*hidden.row);
        const QImage byQt = renderedByQt(*hidden.row);
        part->paintings = 0;
        EXPECT_TRUE(drawn(drawing, *hidden.row) == byQt) << "drawn first";
        EXPECT_TRUE(drawn(drawing, *hidden.row) == byQt) << "drawn again";
        EXPECT_EQ(part->paintings, tint.paintings);
    }
}

// One text in several fonts: each box draws it in its own font, next to another box showing it in
// another font and after its own font changed, once the text was laid out in the other fonts.
TEST_F(RowDrawingTest, OneTextDrawsInTheFontOfEachBox) {
    repeater::RowDrawing drawing;
    Hidden hidden;
    hidden.row->resize(260, 24);
    QFont large = hidden.row->font();
    large.setPixelSize(large.pixelSize() + 5);
    QFont bold = hidden.row->font();
    bold.setBold(true);
    auto* first = new forms::TextBox(hidden.row);
    auto* second = new forms::TextBox(hidden.row);
    for (auto* box : {first, second}) {
        box->setFrame(false);
        box->setText(u"売掛金 12,345"_s);
    }
    first->setGeometry(2, 2, 120, 20);
    second->setGeometry(130, 2, 120, 20);
    second->setFont(large);
    SCOPED_TRACE("the row's font and a larger one");
    expectDrawnAsQt(drawing, *hidden.row);
    for (const QFont& font : {bold, large, hidden.row->font()}) {
        SCOPED_TRACE(font.toString().toStdString());
        first->setFont(font);
        expectDrawnAsQt(drawing, *hidden.row);
    }
}
