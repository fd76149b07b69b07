#include <QScreen>
#include <QScrollBar>
#include <functional>

#include "RepeaterFixture.h"

// What a change of the records repaints: the drawn records whose values changed, all of the viewport
// when the records stand elsewhere in it, and never less than what the screen needs to show them as
// they are now.

namespace {

// The regions painted in a widget, as its paint events give them.
class PaintedRegions : public QObject {
public:
    explicit PaintedRegions(QWidget* watched) { watched->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion painted;
};

class RepeaterRepaint;

struct RepaintCase {
    const char* name;
    std::function<void(RepeaterRepaint&)> change;
    // The drawn records (0-based) repainted; empty with `all`: every record in view.
    std::vector<int> repainted;
    bool all = false;
};

class RepeaterRepaint : public RepeaterTest, public ::testing::WithParamInterface<RepaintCase> {
public:
    // Writes a record's description through a second cursor, as a save that reloads the lines does:
    // the repeater learns of it at its next refresh.
    void writeDescription(int record, const QString& text) {
        auto clone = rs->clone();
        clone->move(record);
        clone->setValue(QStringLiteral("摘要"), text);
        clone->update();
    }
    // The drawn records in view (not the live row's) that meet the region.
    std::vector<int> recordsMeeting(const QRegion& region) const {
        std::vector<int> met;
        const int last = repeater->topRecord() + repeater->recordsInView();
        for (int record = repeater->topRecord(); record <= last && record < rs->recordCount(); ++record) {
            if (record != rs->absolutePosition() - 1 && region.intersects(repeater->recordRect(record)))
                met.push_back(record);
        }
        return met;
    }
    std::vector<int> recordsInView() const { return recordsMeeting(QRegion(repeater->viewport()->rect())); }
    void scrollTo(int top) { repeater->verticalScrollBar()->setValue(top); }
    void moveNext() { rs->moveNext(); }
    // The viewport as the window's buffer shows it, and as it paints now.
    QImage viewportOnScreen() const {
        const QRect area(repeater->viewport()->mapTo(form.get(), QPoint(0, 0)), repeater->viewport()->size());
        return form->screen()
            ->grabWindow(form->winId())
            .toImage()
            .copy(area)
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage viewportNow() const {
        return repeater->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_P(RepeaterRepaint, RepaintsTheChangedRecordsAndTheScreenShowsEveryRecordAsItIs) {
    const RepaintCase& c = GetParam();
    load(makeRecords(12));
    form->findChild<QLineEdit*>(QStringLiteral("outside"))->setFocus();
    QCoreApplication::processEvents();
    c.change(*this);
    PaintedRegions regions(repeater->viewport());  // from here: what the screen is painted with
    repeater->refreshValues();
    QCoreApplication::processEvents();

    EXPECT_EQ(recordsMeeting(regions.painted), c.all ? recordsInView() : c.repainted);
    EXPECT_EQ(viewportOnScreen(), viewportNow());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RepeaterRepaint,
    ::testing::Values(RepaintCase{"NothingChanged", [](RepeaterTest&) {}, {}},
                      RepaintCase{
                          "OneRecordWritten",
                          [](RepeaterRepaint& t) { t.writeDescription(2, QStringLiteral("書き換えた摘要")); },
                          {2}},
                      RepaintCase{"TwoRecordsWritten",
                                  [](RepeaterRepaint& t) {
                                      t.writeDescription(2, QStringLiteral("書き換えた摘要"));
                                      t.writeDescription(5, QStringLiteral("もう一つ"));
                                  },
                                  {2, 5}},
                      RepaintCase{"ARecordWrittenWithItsOwnText",
                                  [](RepeaterRepaint& t) { t.writeDescription(3, QStringLiteral("摘要 3")); },
                                  {}},
                      // A grab draws the new picture off the screen: the screen still shows the old one.
                      RepaintCase{"ARecordWrittenAndTheViewportGrabbed",
                                  [](RepeaterRepaint& t) {
                                      t.writeDescription(4, QStringLiteral("書き換えた摘要"));
                                      t.viewportNow();
                                  },
                                  {4}},
                      RepaintCase{"TheRecordsScrolled", [](RepeaterRepaint& t) { t.scrollTo(1); }, {}, true},
                      RepaintCase{"TheCurrentRecordMovedAndAnotherWritten",
                                  [](RepeaterRepaint& t) {
                                      t.moveNext();
                                      t.writeDescription(6, QStringLiteral("書き換えた摘要"));
                                  },
                                  {},
                                  true}),
    [](const ::testing::TestParamInfo<RepaintCase>& info) { return std::string(info.param.name); });

}  // namespace
