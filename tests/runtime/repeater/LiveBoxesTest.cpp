#include <QScreen>

#include "RepeaterFixture.h"
#include "runtime/forms/PlainlyPainted.h"
#include "runtime/repeater/RowRegistry.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Currency.h"

// The live row's line edits painted by the repeater from their state: what the screen shows, and
// where a click lands in a box the repeater drew.

namespace {

constexpr char16_t kBoxRow[] = u"Test.DR金額明細";

// A frameless box that paints nothing but its panel and text.
class Box : public QLineEdit, public forms::PlainlyPainted {
public:
    explicit Box(QWidget* parent) : QLineEdit(parent) { setFrame(false); }
};

// A row of one right-aligned amount box, narrow enough that the widest amounts do not fit.
class BoxRow : public repeater::RowControl, public forms::PlainlyPainted {
public:
    BoxRow() {
        setAutoFillBackground(true);
        resize(200, 24);
        box_ = new Box(this);
        box_->setGeometry(4, 2, 90, 20);
        box_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        addProperty(
            QStringLiteral("金額"), [this](const Args&) { return vb::Variant(box_->text()); },
            [this](const vb::Variant& value, const Args&) { box_->setText(vb::CStr(value)); });
    }
    QString typeName() const override { return QStringLiteral("DR金額明細"); }
    QLineEdit* box() const { return box_; }

private:
    QLineEdit* box_;
};

class LiveBoxes : public RepeaterTest {
protected:
    // Records of the amounts, the first current.
    void loadAmounts(const std::vector<int64_t>& amounts) {
        rs = makeRecords(int(amounts.size()));
        for (size_t i = 0; i < amounts.size(); ++i) {
            rs->setAbsolutePosition(int(i) + 1);
            rs->setValue(QStringLiteral("金額"), vb::Currency::fromWhole(amounts[i]));
            rs->update();
        }
        rs->moveFirst();
        repeater::registerRow(QString::fromUtf16(kBoxRow), [] { return std::make_unique<BoxRow>(); });
        repeater->RepeatedControlLoaded.connect([this] {
            repeater->repeaterBindings().add(QStringLiteral("金額"), QStringLiteral("金額"),
                                             repeater::DataFormat(QStringLiteral("###,###,##0")));
        });
        repeater->setDataSource(rs);
        repeater->setRepeatedControlName(QString::fromUtf16(kBoxRow));
        form->findChild<QLineEdit*>(QStringLiteral("outside"))->setFocus();
        QCoreApplication::processEvents();
    }
    QLineEdit* box() const { return static_cast<BoxRow*>(repeater->repeatedControl())->box(); }
    QImage onScreen() const {
        return form->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The caret after a click at the middle of the box's text, the focus then put back outside.
    int caretOfAClickInTheText() {
        const QRect contents = box()->contentsRect();
        const int middle = contents.right() - 2 - box()->fontMetrics().horizontalAdvance(box()->text()) / 2;
        QTest::mouseClick(box(), Qt::LeftButton, {}, QPoint(middle, contents.center().y()));
        const int caret = box()->cursorPosition();
        form->findChild<QLineEdit*>(QStringLiteral("outside"))->setFocus();
        QCoreApplication::processEvents();
        return caret;
    }
};

// Every record shown in the live row looks on screen as the box paints itself there: amounts that
// fit, placed by their width, and amounts wider than the box.
TEST_F(LiveBoxes, TheLiveRowsBoxLooksAsItPaintsItself) {
    loadAmounts({123456789, 0, 1000, 99999999999, 5, 77777777777});
    for (int record = 1; record <= rs->recordCount(); ++record) {
        rs->setAbsolutePosition(record);
        QCoreApplication::processEvents();
        const QImage drawn = onScreen();
        box()->removeEventFilter(repeater);
        box()->repaint();
        const QImage painted = onScreen();
        box()->installEventFilter(repeater);
        EXPECT_TRUE(drawn == painted) << "record " << record << ": " << box()->text().toStdString();
    }
}

// A box keeps where its own paint put its text for the clicks it takes: one the repeater drew since
// paints itself before the click, so the click lands where it would have after its own paint.
TEST_F(LiveBoxes, AClickInADrawnBoxLandsAsInABoxThatPaintedItself) {
    loadAmounts({123456789, 1000});
    rs->moveNext();
    QCoreApplication::processEvents();
    const int afterDrawing = caretOfAClickInTheText();
    box()->removeEventFilter(repeater);
    rs->moveFirst();
    QCoreApplication::processEvents();
    rs->moveNext();
    QCoreApplication::processEvents();
    const int afterItsOwnPaint = caretOfAClickInTheText();
    EXPECT_EQ(afterDrawing, afterItsOwnPaint);
    EXPECT_GT(afterItsOwnPaint, 0);
    EXPECT_LT(afterItsOwnPaint, box()->text().size());
}

}  // namespace
