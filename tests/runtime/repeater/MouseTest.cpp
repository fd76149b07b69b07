#include <QApplication>
#include <QMouseEvent>

#include "RepeaterFixture.h"

namespace {

// A field that leaves mouse releases to its parents, as a composite control's outer widget does:
// Qt hands such a release on to the field's parents, the repeater's viewport among them.
class IgnoresReleases : public QObject {
public:
    int releases = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        ++releases;
        event->ignore();
        return true;
    }
};

}  // namespace

// A click on a drawn record is handed to the clicked field once, also when the field leaves the
// release unhandled and it comes back up to the repeater.
TEST_F(RepeaterTest, AClickHandedToAFieldThatLeavesTheReleaseReachesItOnce) {
    load(makeRecords(5));
    live().code()->setFocus();
    IgnoresReleases field;
    live().memo()->installEventFilter(&field);
    events.clear();
    const QRect record = repeater->recordRect(2);
    QTest::mouseClick(repeater->viewport(), Qt::LeftButton, {},
                      record.topLeft() + live().memo()->geometry().center());
    EXPECT_EQ(position(), 3);
    EXPECT_EQ(QApplication::focusWidget(), live().memo());
    EXPECT_EQ(field.releases, 1);
    EXPECT_EQ(events, (QStringList{u"CurrentRecordChanged"_s, u"Click"_s}));
    // A click on the live row itself, left unhandled by its field, is not handed back to the field.
    events.clear();
    QTest::mouseClick(live().memo(), Qt::LeftButton, {}, live().memo()->rect().center());
    EXPECT_EQ(field.releases, 2);
    live().memo()->removeEventFilter(&field);
}
