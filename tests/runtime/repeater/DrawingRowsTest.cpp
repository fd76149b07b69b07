#include <QImage>

#include "RepeaterFixture.h"
#include "runtime/repeater/DrawingRows.h"
#include "runtime/repeater/RowRegistry.h"

// The drawing row a repeater leaves behind: taken by the next repeater that would have made the same
// row, made anew for any other, and drawing that repeater's records as a new row would.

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

    // A new repeater in place of the fixture's, prepared, then loading the counted row on the records.
    void loadAnew(std::shared_ptr<ado::Recordset> records, std::vector<Binding> bindings = defaultBindings(),
                  const std::function<void(repeater::DataRepeater&)>& prepare = {}) {
        const QRect place = repeater->geometry();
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

    int made = 0;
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

}  // namespace
