/*
 * Finds where a laid-out report document holds a given text, so that tests can check its pages and
 * rectangles; `pagesOf` reduces what `placesOf` finds to page numbers.
 */
#pragma once

#include <QRect>
#include <QString>
#include <vector>

#include "runtime/report/Page.h"

// Where a text was placed: its page (from 0) and its rectangle in twips.
struct Placed {
    int page = -1;
    QRect rect;
};

// Matches an item's whole text, not a part; without a match the result is empty.
inline std::vector<Placed> placesOf(const report::Document& document, const QString& text) {
    std::vector<Placed> found;
    for (size_t page = 0; page < document.pages.size(); ++page)
        for (const report::PageText& item : document.pages[page].texts)
            if (item.text == text) found.push_back({static_cast<int>(page), item.rect});
    return found;
}

inline std::vector<int> pagesOf(const report::Document& document, const QString& text) {
    std::vector<int> pages;
    for (const Placed& placed : placesOf(document, text)) pages.push_back(placed.page);
    return pages;
}
