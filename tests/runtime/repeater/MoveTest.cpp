/*
 * Presses keys, clicks and calls the recordset directly, then checks that the current record, the
 * live row, the focus, the scroll position and the logged events agree. A key goes to the focused
 * field, the row's relay raises a move event, the fixture's handler moves the recordset, and the
 * repeater lays the live row over the new record. Recordset positions count from 1, while
 * recordRect and topRecord count from 0, so position 4 lies at recordRect(3). Tests clear the
 * event log after loading, so that it holds just what their own steps caused.
 */
#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>

#include "RepeaterFixture.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Format.h"
#include "tests/support/widgets/PaintCount.h"

// Moves between records: the keyboard through the row's relay, clicks on drawn records, and the
// host's appends, deletes and filters.

TEST_F(RepeaterTest, KeysMoveThroughTwoHundredRecordsAndBackInTheSameField) {
    load(makeRecords(200));
    live().amount()->setFocus();
    events.clear();
    QStringList expected;
    for (int i = 1; i < 200; ++i) {
        // The key goes to whichever widget has the focus, so a move that lost the field would
        // break the next step too. After step i the position is i + 1 and the amount i * 1000: the
        // first key gives position 2 and 1,000.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        ASSERT_EQ(position(), i + 1);
        ASSERT_EQ(QApplication::focusWidget(), live().amount());
        ASSERT_EQ(live().amount()->text(), vb::Format(vb::Variant(i * 1000), u"###,###,##0"_s));
        ASSERT_TRUE(liveRowInView()) << i;
        expected << u"明細MoveNext"_s << u"CurrentRecordChanged"_s;
    }
    for (int i = 199; i > 0; --i) {
        // On the way back position i shows the record made with index i - 1, so the first key up
        // lands on 199 with the text numbered 198.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        ASSERT_EQ(position(), i);
        ASSERT_EQ(QApplication::focusWidget(), live().amount());
        ASSERT_EQ(live().memo()->text(), u"摘要 %1"_s.arg(i - 1));
        ASSERT_TRUE(liveRowInView()) << i;
        expected << u"明細MovePrevious"_s << u"CurrentRecordChanged"_s;
    }
    // The whole log is compared, so a second CurrentRecordChanged for one move, or one raised
    // before the relay's event, fails here.
    EXPECT_EQ(events, expected);
    EXPECT_EQ(repeater->topRecord(), 0);
}

TEST_F(RepeaterTest, TheLiveRowFollowsTheRecordDownThePage) {
    load(makeRecords(200));
    live().memo()->setFocus();
    for (int i = 0; i < 12; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // Twelve keys lead to record 12, which must be the last one in view: if eight records fit, the
    // top one is 12 - 8 + 1 = 5.
    EXPECT_EQ(repeater->topRecord(), 12 - repeater->recordsInView() + 1) << "scrolled just enough";
    EXPECT_EQ(live().pos(), repeater->recordRect(12).topLeft());
    savePng(u"keyboard-page-two"_s);
}

TEST_F(RepeaterTest, AClickOnADrawnRecordMakesItCurrentAndFocusesTheClickedField) {
    load(makeRecords(20));
    live().code()->setFocus();
    events.clear();
    const QRect record = repeater->recordRect(3);
    // recordRect is in viewport coordinates and the field's geometry in those of the row, so their
    // sum is the field's place within the drawn record.
    const QPoint inMemo = record.topLeft() + live().memo()->geometry().center();
    QTest::mouseClick(repeater->viewport(), Qt::LeftButton, {}, inMemo);
    EXPECT_EQ(position(), 4);
    EXPECT_EQ(QApplication::focusWidget(), live().memo());
    EXPECT_EQ(live().pos(), record.topLeft());
    EXPECT_EQ(live().memo()->text(), u"摘要 3"_s);
    // The focus goes from one field of the row to another, so neither GotFocus nor LostFocus may
    // appear.
    EXPECT_EQ(events, (QStringList{u"CurrentRecordChanged"_s, u"Click"_s}));
    savePng(u"clicked-record"_s);
}

TEST_F(RepeaterTest, MovingDownFromTheLastRecordAppendsOne) {
    load(makeRecords(3));
    rs->moveLast();
    live().amount()->setFocus();
    // At position 3 of 3 the fixture's handler calls addNew instead of moveNext.
    QTest::keyClick(live().amount(), Qt::Key_Down);
    EXPECT_EQ(rs->recordCount(), 4);
    EXPECT_EQ(position(), 4);
    EXPECT_EQ(live().amount()->text(), QString());
    EXPECT_EQ(live().pos(), repeater->recordRect(3).topLeft());
    EXPECT_EQ(QApplication::focusWidget(), live().amount());
    type(live().amount(), u"700"_s);
    // The recordset already has the typed amount although the focus has not left the field and
    // nobody called update().
    EXPECT_EQ(field(u"金額"_s), u"700"_s);
    savePng(u"appended-record"_s);
}

TEST_F(RepeaterTest, DeletingTheCurrentRecordShowsTheNextInTheSameRow) {
    load(makeRecords(5));
    // The move is relative: from the first record two steps on, to the record with text number 2.
    rs->move(2);
    live().memo()->setFocus();
    rs->deleteRecord();
    // After the delete it takes a move to reach a remaining record. Number 3 closes the gap, so it
    // stands at recordRect(2), where the deleted one stood.
    rs->moveNext();
    EXPECT_EQ(rs->recordCount(), 4);
    EXPECT_EQ(live().memo()->text(), u"摘要 3"_s);
    EXPECT_EQ(live().pos(), repeater->recordRect(2).topLeft());
    EXPECT_EQ(QApplication::focusWidget(), live().memo());
    rs->moveLast();
    rs->deleteRecord();
    // Number 4 was last and is now gone, so the last record is number 3 again.
    rs->moveLast();
    EXPECT_EQ(live().memo()->text(), u"摘要 3"_s);
    savePng(u"after-delete"_s);
}

TEST_F(RepeaterTest, AnEmptyRecordsetShowsNoRowUntilARecordIsAdded) {
    load(makeRecords(0));
    EXPECT_FALSE(live().isVisible());
    repeater->viewport()->repaint();
    savePng(u"empty"_s);
    rs->addNew();
    EXPECT_TRUE(live().isVisible());
    EXPECT_EQ(live().pos(), repeater->recordRect(0).topLeft());
    type(live().memo(), u"最初の行"_s);
    EXPECT_EQ(field(u"摘要"_s), u"最初の行"_s);
}

TEST_F(RepeaterTest, AFilteredRecordsetShowsOnlyTheRecordsItShows) {
    load(makeRecords(30));
    rs->setFilter(u"コード >= 110 AND コード < 120"_s);
    EXPECT_EQ(live().code()->text(), u"110"_s);
    // Codes run from 100 to 129, and the filter leaves 110 to 119: ten records, which the scroll
    // range must count instead of the thirty. The record at index 4 among them has code 114.
    EXPECT_EQ(repeater->verticalScrollBar()->maximum(), 10 - repeater->recordsInView());
    const QPoint inCode = repeater->recordRect(4).topLeft() + live().code()->geometry().center();
    QTest::mouseClick(repeater->viewport(), Qt::LeftButton, {}, inCode);
    EXPECT_EQ(live().code()->text(), u"114"_s);
    EXPECT_EQ(QApplication::focusWidget(), live().code());
    savePng(u"filtered"_s);
    rs->setFilter(u""_s);
    EXPECT_EQ(repeater->verticalScrollBar()->maximum(), 30 - repeater->recordsInView());
}

TEST_F(RepeaterTest, FocusEnteringAndLeavingTheRepeaterIsAnnounced) {
    load(makeRecords(3));
    auto* outside = form->findChild<QLineEdit*>(u"outside"_s);
    outside->setFocus();
    events.clear();
    live().code()->setFocus();
    live().amount()->setFocus();
    outside->setFocus();
    // The step from the code to the amount stays inside the repeater and must add nothing between
    // the two events.
    EXPECT_EQ(events, (QStringList{u"GotFocus"_s, u"LostFocus"_s}));
}

// A list dropped down from a field of the row is a window of its own; choosing in it, by keys or by
// a click, keeps the focus in the repeater: the host hears of no leaving and no entering, which
// would make it prepare the row's fields again under the open list.
TEST_F(RepeaterTest, AListDroppedDownFromTheRowKeepsTheFocusInTheRepeater) {
    load(makeRecords(3));
    auto* list = new QComboBox(&live());
    list->addItems({u"一"_s, u"二"_s, u"三"_s});
    list->show();
    for (const bool byClick : {false, true}) {
        SCOPED_TRACE(byClick ? "click" : "keys");
        list->setFocus();
        // The first pass leaves the third entry chosen. Going back to the first lets two Down keys
        // reach index 2, and makes the click a real change.
        list->setCurrentIndex(0);
        events.clear();
        list->showPopup();
        QAbstractItemView* view = list->view();
        ASSERT_EQ(QApplication::focusWidget(), view);
        if (byClick) {
            const QModelIndex third = view->model()->index(2, 0);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(third).center());
        } else {
            QTest::keyClick(view, Qt::Key_Down);
            QTest::keyClick(view, Qt::Key_Down);
            QTest::keyClick(view, Qt::Key_Return);
        }
        EXPECT_EQ(QApplication::focusWidget(), list);
        EXPECT_EQ(list->currentIndex(), 2);
        EXPECT_EQ(events, QStringList());
    }
}

TEST_F(RepeaterTest, ScrollingAwayKeepsTheFocusAndAKeyBringsTheRowBack) {
    load(makeRecords(100));
    live().memo()->setFocus();
    // Scrolling moves the view alone: the first record stays current and its field keeps the focus
    // out of sight, so the next key has to bring the view back to record 0.
    repeater->verticalScrollBar()->setValue(50);
    EXPECT_FALSE(liveRowInView());
    EXPECT_EQ(QApplication::focusWidget(), live().memo());
    QTest::keyClick(live().memo(), Qt::Key_End);
    EXPECT_TRUE(liveRowInView());
    EXPECT_EQ(repeater->topRecord(), 0);
}

TEST_F(RepeaterTest, ADrawnRecordLooksLikeTheLiveRowOnIt) {
    load(makeRecords(5));
    // With the focus outside, the live row has no caret or selection that the drawn record would
    // lack.
    form->findChild<QLineEdit*>(u"outside"_s)->setFocus();
    const QRect second = repeater->recordRect(1);
    // Taken while the live row is still on record 0, so this is the drawn picture; after moveNext
    // the same rectangle holds the live row.
    const QImage drawn = repeater->viewport()->grab(second).toImage();
    rs->moveNext();
    ASSERT_EQ(live().pos(), second.topLeft());
    const QImage liveRow = repeater->viewport()->grab(second).toImage();
    EXPECT_EQ(drawn, liveRow);

    // The amount stands at the right of its field: dark pixels only in its right half.
    const QRect amount = live().amount()->geometry();
    // Both start at the opposite edge. If no dark pixel is found, rightmost stays at the left edge
    // and its check fails, so an empty field cannot pass. The scan keeps a few pixels off the
    // field's border, so that a dark frame is not taken for text.
    int leftmost = amount.right();
    int rightmost = amount.left();
    for (int x = amount.left() + 2; x < amount.right() - 1; ++x) {
        for (int y = amount.top() + 3; y < amount.bottom() - 2; ++y) {
            if (qGray(drawn.pixel(x, y)) < 128) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
    }
    EXPECT_GT(leftmost, amount.center().x()) << "1,000 is right-aligned";
    EXPECT_GT(rightmost, amount.right() - 12);
}

// The drawing row is given only the values that differ from the record it drew before: each record
// drawn after others still looks like the live row on it.
TEST_F(RepeaterTest, EachDrawnRecordLooksLikeTheLiveRowOnIt) {
    auto records = makeRecords(5);
    records->move(3);
    records->setValue(u"摘要"_s, u"摘要 1"_s);  // the same text as record 1, the other fields not
    records->update();
    // Back to the first record, so that the live row covers record 0 and records 1 to 4 are drawn
    // ones.
    records->moveFirst();
    load(records);
    form->findChild<QLineEdit*>(u"outside"_s)->setFocus();
    std::vector<QImage> drawn;
    // All pictures are taken before the first move, because the live row then covers these records
    // one after another.
    for (int record = 1; record < 5; ++record)
        drawn.push_back(repeater->viewport()->grab(repeater->recordRect(record)).toImage());
    for (int record = 1; record < 5; ++record) {
        rs->move(1);
        ASSERT_EQ(live().pos(), repeater->recordRect(record).topLeft());
        EXPECT_EQ(drawn[size_t(record - 1)],
                  repeater->viewport()->grab(repeater->recordRect(record)).toImage())
            << "record " << record;
    }
}

TEST_F(RepeaterTest, ARowWiderThanTheViewScrollsSideways) {
    load(makeRecords(20));
    repeater->resize(240, repeater->height());
    QScrollBar* sideways = repeater->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0);
    sideways->setValue(100);
    // The live row and the drawn records must shift by the same offset, or they would no longer
    // line up.
    EXPECT_EQ(live().pos(), QPoint(-100, 0));
    EXPECT_EQ(repeater->recordRect(2).left(), -100);
    savePng(u"sideways"_s);
}

TEST_F(RepeaterTest, RefreshShowsTheCurrentRecordAgainThroughEverySetter) {
    load(makeRecords(3));
    live().log.clear();
    repeater->callMember(u"Refresh"_s);
    // The setters are called although the values are the ones already shown, in the order in which
    // defaultBindings() lists them.
    EXPECT_EQ(live().log, (QStringList{u"set 摘要=摘要 0"_s, u"set コード=100"_s, u"set 金額=0"_s}));
}

// A screen's first display fills its repeater and paints at once: the bars the records need are
// there at that paint, and nothing is painted a second time when the events queued meanwhile come.
TEST_F(RepeaterTest, RecordsThatNeedBothBarsArePaintedOnceWithTheirBars) {
    // Resized while hidden, so that the narrow size is in place before the window is exposed and
    // the counting begins.
    form->hide();
    repeater->resize(240, repeater->height());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    PaintCount sideways(*repeater->horizontalScrollBar()), down(*repeater->verticalScrollBar()),
        view(*repeater->viewport());
    const int emptyHeight = repeater->viewport()->height();

    // fill() and not load(): load() would process the queued events before the forced repaint, and
    // this test is about that order.
    fill(makeRecords(20));
    EXPECT_LT(repeater->viewport()->height(), emptyHeight) << "the sideways bar laid out";
    form->repaint();
    // Lets the events queued by filling arrive; a paint they cause would raise the counts below
    // above 1.
    QCoreApplication::processEvents();

    EXPECT_TRUE(repeater->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(repeater->verticalScrollBar()->isVisible());
    EXPECT_EQ(sideways.paints, 1);
    EXPECT_EQ(down.paints, 1);
    EXPECT_EQ(view.paints, 1);
    EXPECT_EQ(repeater->verticalScrollBar()->maximum(), 20 - repeater->recordsInView());
}
