// A text box copies the framed panels its style kept: on the screen's own buffer it must show exactly
// what a text box painted by the application's style shows in the same place, whatever changed between.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <functional>

#include "runtime/forms/TextBox.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// A window with a text box painted by the application's style (plain) and one painted by its own
// style (kept) in the same place over a part with colours of its own; one of the two shows.
class Boxes {
public:
    explicit Boxes(QSize size) {
        window.resize(size.width() + 60, size.height() + 60);
        behind = new QWidget(&window);
        behind->setGeometry(0, 0, size.width() + 40, size.height() + 30);
        behind->setAutoFillBackground(true);
        plain = new forms::TextBox(&window);
        plain->setStyle(QApplication::style());
        kept = new forms::TextBox(&window);
        for (QLineEdit* box : {plain, kept}) {
            box->setGeometry(17, 11, size.width(), size.height());
            box->setFocusPolicy(Qt::NoFocus);  // both without the focus frame and caret
        }
        kept->hide();
        window.show();
        QApplication::processEvents();
    }
    template <class Change>
    void set(Change change) {
        change(*plain);
        change(*kept);
    }
    // The window's buffer with the given box shown, once painted.
    QImage shown(QLineEdit* box) {
        (box == plain ? kept : plain)->hide();
        box->show();
        box->repaint();
        QApplication::processEvents();
        return buffer() ? buffer()->copy() : QImage();
    }
    QImage* buffer() { return screenshot::bufferOf(window); }

    QWidget window;
    QWidget* behind = nullptr;
    forms::TextBox* plain = nullptr;
    forms::TextBox* kept = nullptr;
};

TEST(KeptPanelStyle, ATextBoxLooksAsTheApplicationsStylePaintsItDrawnOrCopied) {
    testApp();
    struct Case {
        const char* name;
        QSize size;
        Qt::Alignment alignment;
        bool enabled;
        bool readOnly;
        bool frame;
    };
    for (const Case& c : {Case{"slip number", {80, 20}, Qt::AlignLeft, true, true, true},
                          Case{"total", {160, 22}, Qt::AlignRight, true, false, true},
                          Case{"centred", {120, 22}, Qt::AlignHCenter, true, false, true},
                          Case{"disabled", {100, 20}, Qt::AlignLeft, false, false, true},
                          Case{"frameless", {100, 18}, Qt::AlignLeft, true, false, false},
                          Case{"one pixel high", {100, 1}, Qt::AlignLeft, true, false, true}}) {
        Boxes boxes(c.size);
        boxes.set([&](QLineEdit& b) {
            b.setAlignment(c.alignment | Qt::AlignVCenter);
            b.setEnabled(c.enabled);
            b.setReadOnly(c.readOnly);
            b.setFrame(c.frame);
        });
        const QStringList texts = {QString(), QStringLiteral("12,345"), QStringLiteral("振替伝票"),
                                   QStringLiteral("1,234,567,890,123,456,789,012,345,678")};
        for (int round = 0; round < 2; ++round) {  // drawn and kept, then copied from what was kept
            for (const QString& text : texts) {
                boxes.set([&](QLineEdit& b) { b.setText(text); });
                const QImage expected = boxes.shown(boxes.plain);
                ASSERT_FALSE(expected.isNull()) << "the offscreen buffer is an image";
                EXPECT_EQ(boxes.shown(boxes.kept), expected) << c.name << ", " << text.toStdString();
            }
        }
    }
}

TEST(KeptPanelStyle, DrawsAgainWhenWhatThePanelIsDrawnFromOrOverChanges) {
    testApp();
    Boxes boxes({160, 22});
    boxes.set([](QLineEdit& b) { b.setText(QStringLiteral("1,000")); });
    boxes.shown(boxes.kept);
    QWidget other;
    struct Change {
        const char* name;
        std::function<void(Boxes&)> apply;
    };
    const Change changes[] = {
        {"what lies behind the box",
         [](Boxes& b) {
             QPalette p = b.behind->palette();
             p.setColor(QPalette::Window, QColor(0x40, 0x80, 0xC0));
             b.behind->setPalette(p);
         }},
        {"the box's colours",
         [](Boxes& b) {
             b.set([](QLineEdit& box) {
                 QPalette p = box.palette();
                 p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0x00));
                 box.setPalette(p);
             });
         }},
        {"the box's size", [](Boxes& b) { b.set([](QLineEdit& box) { box.resize(150, 24); }); }},
        {"the box's place over what lies behind",
         [](Boxes& b) { b.set([](QLineEdit& box) { box.move(box.x(), box.y() + 12); }); }},
        {"another window taking the activation",
         [&other](Boxes&) {
             other.show();
             other.activateWindow();
             QApplication::processEvents();
         }},
    };
    for (const Change& change : changes) {
        boxes.shown(boxes.plain);  // the text box, hidden, is not painted as the change is made
        change.apply(boxes);
        const QImage expected = boxes.shown(boxes.plain);
        EXPECT_EQ(boxes.shown(boxes.kept), expected) << change.name;
        EXPECT_EQ(boxes.shown(boxes.kept), expected) << change.name << ", copied";
    }
}

TEST(KeptPanelStyle, APartOfTheBoxPaintedAgainMatchesToo) {
    testApp();
    Boxes boxes({160, 22});
    boxes.set([](QLineEdit& b) { b.setText(QStringLiteral("2,500")); });
    const QImage expected = boxes.shown(boxes.plain);
    boxes.shown(boxes.kept);
    for (const QRect part : {QRect(0, 0, 20, 22), QRect(70, 2, 40, 6), QRect(159, 0, 1, 22)}) {
        boxes.kept->repaint(part);
        QApplication::processEvents();
        EXPECT_EQ(*boxes.buffer(), expected) << part.x();
        boxes.kept->repaint();  // whole again, from the kept panel
        QApplication::processEvents();
        EXPECT_EQ(*boxes.buffer(), expected) << part.x() << ", whole";
    }
}

}  // namespace
