#include <QImage>

#include "RepeaterFixture.h"
#include "runtime/repeater/DrawingRows.h"
#include "runtime/repeater/RowRegistry.h"

// The drawing row a repeater leaves behind: taken by the next repeater that would have made the same
// row, made anew for any other, and drawing that repeater's records as a new row would. The live row
// made ahead once a repeater has gone: taken as the next such repeater's live row, and showing and
// drawing its record as a new row would.

namespace {

using namespace Qt::StringLiterals;

constexpr char16_t kCounted[] = u"Test.DR数える明細";

class DrawingRowsTest : public RepeaterTest {
protected:
    void SetUp() override {
        RepeaterTest::SetUp();
        repeater::forgetDrawingRows();
        repeater::registerRow(QString::fromUtf16(kCounted), [this](QWidget* parent) {
            ++made;
            return std::make_unique<testrow::Row>(parent);
        });
    }
    void TearDown() override {
        RepeaterTest::TearDown();
        repeater::forgetDrawingRows();
    }

    // The repeater goes, and the program waits as long as a spare row takes to be made.
    void closeAndWait() {
        delete repeater;
        repeater = nullptr;
        QTest::qWait(repeater::kSpareRowDelayMs + 50);
    }

    // A new repeater in place of the fixture's, prepared, then loading the counted row on the records.
    void loadAnew(std::shared_ptr<ado::Recordset> records, std::vector<Binding> bindings = defaultBindings(),
                  const std::function<void(repeater::DataRepeater&)>& prepare = {}) {
        if (repeater) place = repeater->geometry();
        delete repeater;
        repeater = new repeater::DataRepeater(form.get());
        repeater->setGeometry(place);
        repeater->show();
        if (prepare) prepare(*repeater);
        rs = std::move(records);
        repeater->RepeatedControlLoaded.connect([this, bindings] {
            for (const Binding& b : bindings)
                repeater->repeaterBindings().add(b.property, b.field, repeater::DataFormat(b.format));
        });
        repeater->setDataSource(rs);
        repeater->setRepeatedControlName(QString::fromUtf16(kCounted));
        QCoreApplication::processEvents();
    }

    // Six records whose 摘要 are the text with %1 their index.
    static std::shared_ptr<ado::Recordset> recordsWithMemos(const QString& memo) {
        auto records = makeRecords(6);
        for (int i = 0; i < 6; ++i) {
            records->move(i, ado::adBookmarkFirst);
            records->setValue(u"摘要"_s, memo.arg(i));
            records->update();
        }
        records->moveFirst();
        return records;
    }

    // The records other than the live one, as drawn.
    QImage drawnRecords() const {
        repeater->viewport()->repaint();
        const QRect rest = repeater->recordRect(1).united(repeater->recordRect(4));
        return repeater->viewport()->grab(rest).toImage();
    }

    // The live row as it shows on the screen.
    QImage liveRowShown() const {
        repeater->viewport()->repaint();
        return repeater->viewport()->grab(repeater->recordRect(0)).toImage();
    }

    int made = 0;
    QRect place;
};

TEST_F(DrawingRowsTest, TheNextRepeaterOfTheSameRowTakesTheDrawingRowLeftBehind) {
    loadAnew(makeRecords(6));
    EXPECT_EQ(made, 2);  // the live row and the drawing row
    loadAnew(makeRecords(6));
    EXPECT_EQ(made, 3);  // a live row only
}

void largerFont(repeater::DataRepeater& r) {
    QFont font = r.font();
    font.setPointSize(font.pointSize() + 4);
    r.setFont(font);
}

void yellowBase(repeater::DataRepeater& r) {
    QPalette palette = r.palette();
    palette.setColor(QPalette::Base, Qt::yellow);
    r.setPalette(palette);
}

TEST_F(DrawingRowsTest, ARepeaterThatWouldMakeAnotherRowMakesItsOwn) {
    struct OtherCase {
        const char* name;
        std::vector<Binding> bindings;
        std::function<void(repeater::DataRepeater&)> prepare;    // the next repeater, before its row
        std::function<void(repeater::DataRepeater&)> meanwhile;  // the first repeater, in use
    };
    const std::vector<Binding> memoOnly = {{u"摘要"_s, u"摘要"_s, {}}};
    const std::vector<OtherCase> cases = {
        {"fewer bindings", memoOnly, {}, {}},
        {"another font", defaultBindings(), largerFont, {}},
        {"another palette", defaultBindings(), yellowBase, {}},
        {"the row library's values written",
         defaultBindings(),
         {},
         [](repeater::DataRepeater&) { repeater::forgetDrawingRows(); }},
        {"the first repeater's font changed while in use", defaultBindings(), {}, largerFont},
        {"the first repeater's palette changed while in use", defaultBindings(), {}, yellowBase},
    };
    for (const OtherCase& c : cases) {
        SCOPED_TRACE(c.name);
        repeater::forgetDrawingRows();
        loadAnew(makeRecords(6));
        if (c.meanwhile) c.meanwhile(*repeater);
        const int before = made;
        loadAnew(makeRecords(6), c.bindings, c.prepare);
        EXPECT_EQ(made - before, 2);
    }
}

TEST_F(DrawingRowsTest, ATakenRowDrawsTheRecordsAsANewRowWould) {
    loadAnew(recordsWithMemos(u"前の窓 %1"_s));
    const QImage first = drawnRecords();
    loadAnew(recordsWithMemos(u"次の窓 %1"_s));
    ASSERT_EQ(made, 3);
    const QImage taken = drawnRecords();
    repeater::forgetDrawingRows();
    loadAnew(recordsWithMemos(u"次の窓 %1"_s));
    ASSERT_EQ(made, 5);
    EXPECT_EQ(taken, drawnRecords());
    EXPECT_NE(taken, first);
    savePng(u"drawing-row-taken"_s);
}

TEST_F(DrawingRowsTest, TheNextRepeaterOfTheSameRowTakesALiveRowMadeAfterTheLastOneWent) {
    loadAnew(makeRecords(6));
    closeAndWait();
    EXPECT_EQ(made, 3);  // the first live row and drawing row, then the spare
    loadAnew(makeRecords(6));
    EXPECT_EQ(made, 3);  // both taken
    ASSERT_NE(repeater->repeatedControl(), nullptr);
    EXPECT_EQ(repeater->repeatedControl()->parentWidget(), repeater->viewport());
    EXPECT_TRUE(repeater->repeatedControl()->isVisible());
    EXPECT_EQ(live().memo()->text(), u"摘要 0"_s);
    closeAndWait();
    EXPECT_EQ(made, 4);  // one spare again, for the next
}

TEST_F(DrawingRowsTest, NoSpareIsTakenByARepeaterThatWouldMakeAnotherRowNorKeptOverNewValues) {
    struct OtherCase {
        const char* name;
        std::function<void(repeater::DataRepeater&)> prepare;  // the next repeater, before its row
        std::function<void()> afterClose;                      // before the spare is made
        std::function<void()> afterSpare;                      // once it is made
        int spares;                                            // made meanwhile
    };
    const auto forget = [] { repeater::forgetDrawingRows(); };
    const std::vector<OtherCase> cases = {
        {"another font", largerFont, {}, {}, 1},
        {"another palette", yellowBase, {}, {}, 1},
        {"the row library's values written before the spare is made", {}, forget, {}, 0},
        {"the row library's values written after it was made", {}, {}, forget, 1},
    };
    for (const OtherCase& c : cases) {
        SCOPED_TRACE(c.name);
        repeater::forgetDrawingRows();
        loadAnew(makeRecords(6));
        const int before = made;
        delete repeater;
        repeater = nullptr;
        if (c.afterClose) c.afterClose();
        QTest::qWait(repeater::kSpareRowDelayMs + 50);
        EXPECT_EQ(made - before, c.spares);
        if (c.afterSpare) c.afterSpare();
        const int spareMade = made;
        loadAnew(makeRecords(6), defaultBindings(), c.prepare);
        EXPECT_EQ(made - spareMade, 2);  // a live row and a drawing row of its own
    }
}

TEST_F(DrawingRowsTest, ATakenLiveRowShowsAndDrawsTheRecordsAsANewRowWould) {
    loadAnew(recordsWithMemos(u"前の窓 %1"_s));
    type(live().memo(), u"打った文字"_s);
    closeAndWait();
    const int spares = made;
    loadAnew(recordsWithMemos(u"次の窓 %1"_s));
    ASSERT_EQ(made, spares);
    const QImage takenRow = liveRowShown();
    const QImage takenRest = drawnRecords();
    EXPECT_EQ(live().memo()->text(), u"次の窓 0"_s);
    repeater::forgetDrawingRows();
    loadAnew(recordsWithMemos(u"次の窓 %1"_s));
    ASSERT_EQ(made, spares + 2);
    EXPECT_EQ(takenRow, liveRowShown());
    EXPECT_EQ(takenRest, drawnRecords());
    savePng(u"live-row-taken"_s);
}

}  // namespace
