#pragma once

#include <QDate>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/report/Page.h"
#include "runtime/report/ReportFont.h"
#include "runtime/report/RowSource.h"
#include "runtime/report/TwipsRect.h"

namespace report {

// Thrown out of a layout whose progress asked it to stop.
struct LayoutCancelled {};

class Control;
class Report;
class Section;
class SectionFormat;

// The height a text box that cannot grow takes with the text: its own, or that of the lines the text
// wraps to where it does not fit even at the smallest size (its band then grows by the difference).
int laidOutHeight(TwipsFonts& fonts, const ReportFont& font, const QString& text, const TwipsRect& box);

// Lays a report's bands out over its data, page by page.
class LayoutEngine {
public:
    LayoutEngine(Report& report, QDate today);
    // The paper the pages are laid out on, without pages; raises kReportWiderThanPaper for a layout
    // wider than the paper.
    Document paper() const;
    // Every page, kept.
    Document run();
    // Hands each page to `finished` as soon as it is complete, in order; none is kept. A page's
    // number is its place in that order, so nothing laid out later changes a page handed on.
    void run(const std::function<void(Page&&)>& finished);
    // Told the share laid out before each row; answering false stops the layout (LayoutCancelled).
    void setProgress(std::function<bool(double fraction)> progress) { progress_ = std::move(progress); }

private:
    struct Level {
        std::shared_ptr<const RowSource> source;
        int row = 0;
    };
    // One printing of a band, built before it is placed: its items relative to the band's top left.
    struct Occurrence {
        bool visible = true;
        bool endsPage = false;
        bool spacer = false;
        int height = 0;
        // How far the tallest growing control outgrew its place.
        int growth = 0;
        Page items;
        std::vector<size_t> pageNumberTexts;
    };

    void renderLevel(int level, const std::shared_ptr<const RowSource>& source);
    // The share of the rows laid out before the current row of every level.
    double doneFraction() const;
    void renderGroupRow(int level, const std::shared_ptr<const RowSource>& source, int row);
    int measureLevel(int level, const std::shared_ptr<const RowSource>& source);
    int measureGroupRow(int level, const std::shared_ptr<const RowSource>& source, int row);
    int measureSection(Section* section, int level);

    void renderDetailRow(int level, bool lastOfGroup);
    int closingFootersHeight(int level) const;
    bool dropsClosingSpacer(int level, const Occurrence& line) const;
    void keepWithClosingFooters(int level, int lineHeight);
    void placeBody(Section* section, int level);
    void place(const Section& section, const Occurrence& occurrence);
    void startPage();
    void finishPage();
    void printPendingPageHeader();
    void stamp(const Occurrence& occurrence, int top);

    Occurrence build(Section& section, int level);
    void addControl(Occurrence& occurrence, const Control& control, int level, const SectionFormat& format);
    QString controlText(const Control& control, int level, const SectionFormat& format, bool& visible);

    void setContext(int level, const std::shared_ptr<const RowSource>& source, int row);
    QString memberOfLevel(int level) const;
    int detailLevel() const;
    int levelOfMember(const QString& member) const;
    std::shared_ptr<const RowSource> childOf(int level, const std::shared_ptr<const RowSource>& source,
                                             int row) const;
    vb::Variant fieldValue(const QString& field, const QString& member, int level) const;
    vb::Variant sumOf(const Control& function, const Section& section, int level) const;
    vb::Variant sumRows(const std::shared_ptr<const RowSource>& source, int level, int target,
                        const QString& field) const;

    Report& report_;
    QSize paper_;
    QDate today_;
    std::function<void(Page&&)> finished_;
    std::function<bool(double)> progress_;
    TwipsFonts fonts_;
    Page page_;
    int pageCount_ = 0;
    std::vector<Level> context_;
    std::vector<int> openGroups_;
    int y_ = 0;
    int bodyBottom_ = 0;
    bool bodyStarted_ = false;
    bool breakPending_ = false;
    bool headerPending_ = false;
};

}  // namespace report
