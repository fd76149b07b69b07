#pragma once

#include <QColor>
#include <QPageLayout>
#include <QPageSize>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

#include "runtime/report/Alignment.h"
#include "runtime/report/ReportFont.h"

class QTemporaryFile;

namespace report {

// What a laid-out page holds; every coordinate in twips from the paper's top left corner.
struct PageText {
    QRect rect;
    // The lines it prints, joined by line feeds.
    QString text;
    ReportFont font;
    Alignment alignment = Alignment::Left;
    QColor color = Qt::black;
    // Its lines are taller than the box, so drawing is clipped to the box (the layout has already
    // fitted them to its width).
    bool overflows = true;

    bool operator==(const PageText&) const = default;
};

struct PageLine {
    QPoint from;
    QPoint to;
    int width = 15;
    QColor color = Qt::black;

    bool operator==(const PageLine&) const = default;
};

struct PageBox {
    QRect rect;
    bool filled = false;
    int borderWidth = 15;
    QColor color = Qt::black;

    bool operator==(const PageBox&) const = default;
};

struct Page {
    std::vector<PageBox> boxes;
    std::vector<PageLine> lines;
    std::vector<PageText> texts;

    // The texts of the page in drawing order, for finding what a page shows.
    QStringList textList() const;

    bool operator==(const Page&) const = default;
};

// The pages of one layout run. They are written to a temporary file as they are laid out and read
// back one at a time, so that a run of tens of thousands of pages (the ledger of a busy account)
// keeps none of them in memory. Reading or writing the file raises error 75 when it fails.
class PageStore {
public:
    PageStore();
    PageStore(PageStore&&) noexcept;
    PageStore& operator=(PageStore&&) noexcept;
    ~PageStore();

    void push_back(const Page& page);
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    // A copy of the page at `index`; error 9 past the last.
    Page operator[](std::size_t index) const;

    class const_iterator {
    public:
        const_iterator(const PageStore* store, std::size_t index) : store_(store), index_(index) {}
        Page operator*() const { return (*store_)[index_]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        const PageStore* store_;
        std::size_t index_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    std::unique_ptr<QTemporaryFile> file_;
    // Where each page's record ends in the file; the first starts at 0.
    std::vector<qint64> ends_;
};

// The pages of one layout run, with the paper they were laid out for.
struct Document {
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // The paper as it lies (turned for landscape).
    QSize paperTwips;
    PageStore pages;
};

}  // namespace report
