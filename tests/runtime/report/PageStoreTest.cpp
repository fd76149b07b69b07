/*
 * Checks that a page store gives back pages equal to those put in, whatever the order of reading,
 * and that it still does so when a push follows a read and after a move. The test pages are built
 * from a number, so the expected page can be made afresh at the moment of comparing instead of
 * being kept. An index equal to the store's size is expected to throw the subscript error.
 */
#include <gtest/gtest.h>

#include <utility>

#include "runtime/report/Page.h"
#include "runtime/vb/Error.h"

namespace {

using report::Page;

// A page with every kind of mark, each value told apart by `n`.
Page pageNumbered(int n) {
    Page page;
    // The remainder keeps the blue part within 0 to 255 for the largest number used here: 1499
    // gives 219.
    page.boxes.push_back({QRect(10 + n, 20, 3000, 400), n % 2 == 0, 15 + n, QColor(10, 20, n % 256)});
    page.boxes.push_back({QRect(0, 0, 1, 1), true, 0, QColor(0, 0, 0, 128)});
    page.lines.push_back({QPoint(n, 1), QPoint(-5, 99999), 30, Qt::red});
    page.texts.push_back({QRect(100, 200 + n, 1500, 240), QStringLiteral(u"普通預金 %1").arg(n),
                          report::ReportFont{QStringLiteral(u"ＭＳ 明朝"), 10.5, true, false, true},
                          report::Alignment::Right, Qt::blue, false});
    page.texts.push_back({QRect(0, 0, 0, 0), QString(), report::ReportFont{}, report::Alignment::Center,
                          QColor(1, 2, 3), true});
    // A line break and a backslash inside the text have to come back unchanged.
    page.texts.push_back({QRect(5, 5, 800, 480), QStringLiteral(u"二行の\n摘要 \\1,234"),
                          report::ReportFont{QStringLiteral("Arial"), 7.25, false, true, false},
                          report::Alignment::Left, Qt::black, true});
    return page;
}

TEST(PageStore, GivesBackEveryPageAsItWasLaidOut) {
    report::PageStore pages;
    EXPECT_TRUE(pages.empty());
    pages.push_back(Page{});
    for (int n = 1; n < 1500; ++n) pages.push_back(pageNumbered(n));
    ASSERT_EQ(pages.size(), 1500u);
    // Read out of order: each page from its own place in the file.
    for (int n : {1499, 1, 750, 2, 1498}) EXPECT_EQ(pages[size_t(n)], pageNumbered(n)) << n;
    EXPECT_EQ(pages[0], Page{});
    int n = 0;
    for (const Page& page : pages) {
        EXPECT_EQ(page, n == 0 ? Page{} : pageNumbered(n)) << n;
        ++n;
    }
    EXPECT_EQ(n, 1500);
}

TEST(PageStore, AddsAfterReadingAndKeepsItsPagesWhenMoved) {
    report::PageStore pages;
    pages.push_back(pageNumbered(1));
    EXPECT_EQ(pages[0], pageNumbered(1));
    pages.push_back(pageNumbered(2));
    report::PageStore moved = std::move(pages);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0], pageNumbered(1));
    EXPECT_EQ(moved[1], pageNumbered(2));
}

TEST(PageStore, RefusesAPagePastTheLast) {
    report::PageStore pages;
    // The push at the end of the pass makes the index equal the size both times: 0 on an empty
    // store, then 1 on a store of one page.
    for (size_t index : {0, 1}) {
        try {
            (void)pages[index];
            ADD_FAILURE() << "page " << index << " given";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), vb::err::kSubscript);
        }
        pages.push_back(pageNumbered(1));
    }
}

}  // namespace
