#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>

#include "rows/TextCell.h"
#include "tests/support/widgets/TestApp.h"

using namespace Qt::StringLiterals;

namespace {

struct Drawn {
    QImage picture;
    QString tip;
    QString shown;
};

Drawn drawn(TextCell& cell) { return {cell.grab().toImage(), cell.toolTip(), cell.shownText()}; }

// A cell of the rows' kind: 12 pixels, 60 × 18 pixels.
void prepare(TextCell& cell) {
    QFont font = cell.font();
    font.setPixelSize(12);
    cell.setFont(font);
    cell.resize(60, 18);
}

// A cell keeps its text fitted to its room between paints; after each change that moves what it shows,
// it shows (picture, shown text and tip) what a new cell shows that was given its text once
// everything else of that state. The name fits the cell at 12 pixels and not at 24.
TEST(TextCell, AfterEachChangeItShowsWhatANewCellInThatStateShows) {
    testApp();
    const QString longName = u"とても長い勘定科目の名前が続いて枠に収まらない"_s;
    const struct {
        const char* name;
        std::function<void(TextCell&)> change;
    } cases[] = {
        {"a text wider than the cell", [&](TextCell& c) { c.setText(longName); }},
        {"another text of the same length", [](TextCell& c) { c.setText(u"旅費交通"_s); }},
        {"an empty text", [](TextCell& c) { c.setText(QString()); }},
        {"a narrower cell", [](TextCell& c) { c.resize(30, 18); }},
        {"a larger font",
         [](TextCell& c) {
             QFont font = c.font();
             font.setPixelSize(24);
             c.setFont(font);
         }},
        {"wider margins", [](TextCell& c) { c.setTextMargins(20, 0, 20, 0); }},
        {"right-aligned", [](TextCell& c) { c.setAlignment(Qt::AlignRight | Qt::AlignVCenter); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextCell used;
        prepare(used);
        used.setText(u"消耗品費"_s);
        const Drawn before = drawn(used);
        c.change(used);
        const Drawn after = drawn(used);
        TextCell fresh;
        prepare(fresh);
        c.change(fresh);
        fresh.setText(used.text());
        const Drawn expected = drawn(fresh);
        EXPECT_EQ(after.shown, expected.shown);
        EXPECT_EQ(after.tip, expected.tip);
        EXPECT_EQ(after.picture, expected.picture);
        EXPECT_NE(after.picture, before.picture);
    }
}

}  // namespace
