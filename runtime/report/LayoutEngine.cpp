#include "runtime/report/LayoutEngine.h"

#include <QFontMetricsF>
#include <QtMath>
#include <algorithm>
#include <utility>

#include "runtime/report/FieldText.h"
#include "runtime/report/PageGeometry.h"
#include "runtime/report/Report.h"
#include "runtime/report/SectionFormat.h"
#include "runtime/report/TextLines.h"
#include "runtime/vb/Error.h"

namespace report {

namespace {

constexpr int kItemNotFound = 3265;

vb::Error missingColumn(const QString& field) {
    return vb::Error(kItemNotFound, QStringLiteral(u"データフィールド '%1' が見つかりません。").arg(field));
}

vb::Error missingChapter(const QString& member) {
    return vb::Error(kItemNotFound, QStringLiteral(u"データメンバー '%1' が見つかりません。").arg(member));
}

bool breaksBefore(const Section& section) {
    return section.forcePageBreak == PageBreak::Before || section.forcePageBreak == PageBreak::BeforeAndAfter;
}

bool breaksAfter(const Section& section) {
    return section.forcePageBreak == PageBreak::After || section.forcePageBreak == PageBreak::BeforeAndAfter;
}

// The height of that many lines as the painter sets them.
int linesHeight(const QFont& face, qsizetype lines) {
    return qCeil(static_cast<double>(lines) * QFontMetricsF(face).lineSpacing());
}

// The lines that fit in the height (one at least): the text layer carries only what is seen.
QStringList linesInHeight(const QFont& face, QStringList lines, int height) {
    qsizetype shown = 1;
    while (shown < lines.size() && linesHeight(face, shown + 1) <= height) ++shown;
    return lines.first(shown);
}

// The smallest size, in points, a text is set in to fit its box, and the steps it goes down by.
constexpr double kShrinkFloorPoints = 6.0;
constexpr double kShrinkStepPoints = 0.5;

struct FittedText {
    ReportFont font;
    QStringList lines;
    bool wraps = false;  // more lines than its box holds, at the floor
};

// A text that needs more lines than its box holds is set smaller, step by step down to the floor,
// until all its lines fit; one that does not fit even at the floor keeps all its lines there, for its
// band to grow (`wraps`). A number needs one line at any size: one wider than its box is set smaller
// in the same way until it fits, and prints as "#" only where it is wider even at the floor.
FittedText fitInBox(TwipsFonts& fonts, const ReportFont& font, const QString& text, const TwipsRect& box) {
    FittedText fitted{font, {}};
    for (;;) {
        const QFont& face = fonts[fitted.font];
        const QString shownText = displayText(fitted.font, text);
        fitted.lines = textLines(face, shownText, box.width);
        const bool allLines = linesInHeight(face, fitted.lines, box.height).size() == fitted.lines.size();
        if (allLines && !numberTooWide(face, shownText, box.width)) return fitted;
        if (fitted.font.size - kShrinkStepPoints < kShrinkFloorPoints) {
            fitted.wraps = !allLines;
            return fitted;
        }
        fitted.font.size -= kShrinkStepPoints;
    }
}

// The height a fitted text takes in its box: the box's own, or that of all its lines where it wraps on
// at the floor.
int heightIn(TwipsFonts& fonts, const FittedText& fitted, const TwipsRect& box) {
    return fitted.wraps ? std::max(box.height, linesHeight(fonts[fitted.font], fitted.lines.size()))
                        : box.height;
}

// A band that grew by `growth` twips: the rules and frames that span its whole height stretch with
// it, and the rules along its bottom edge move down with it.
void stretchRules(Page& items, int height, int growth) {
    if (growth <= 0) return;
    for (PageLine& line : items.lines) {
        const bool vertical = line.from.x() == line.to.x();
        if (vertical && std::min(line.from.y(), line.to.y()) == 0 &&
            std::max(line.from.y(), line.to.y()) == height) {
            (line.from.y() > line.to.y() ? line.from : line.to).ry() += growth;
        } else if (!vertical && line.from.y() == height && line.to.y() == height) {
            line.from.ry() += growth;
            line.to.ry() += growth;
        }
    }
    for (PageBox& box : items.boxes)
        if (box.rect.top() == 0 && box.rect.height() == height) box.rect.setHeight(height + growth);
}

}  // namespace

int laidOutHeight(TwipsFonts& fonts, const ReportFont& font, const QString& text, const TwipsRect& box) {
    return heightIn(fonts, fitInBox(fonts, font, text, box), box);
}

LayoutEngine::LayoutEngine(Report& report, QDate today)
    : report_(report), paper_(paperTwips(report.printerSetup())), today_(today) {}

Document LayoutEngine::paper() const {
    // A layout wider than the paper would lose its right-hand columns: refused before any page.
    if (report_.width + report_.leftMargin + report_.rightMargin > paper_.width())
        throw vb::Error(kReportWiderThanPaper, QStringLiteral(u"レポートの幅が用紙の幅を超えています。"));
    const PrinterSetup& setup = report_.printerSetup();
    return Document{pageSizeOfCode(setup.サイズ), orientationOfCode(setup.印刷の向き), paper_, {}};
}

Document LayoutEngine::run() {
    Document document = paper();
    run([&document](Page&& page) { document.pages.push_back(page); });
    return document;
}

void LayoutEngine::run(const std::function<void(Page&&)>& finished) {
    paper();
    finished_ = finished;
    const Section* footer = report_.pageFooter();
    bodyBottom_ = paper_.height() - report_.bottomMargin - (footer && footer->visible ? footer->height : 0);
    const auto& source = report_.dataSource();
    const bool hasRows = source && source->rowCount() > 0;

    if (hasRows) setContext(0, source, 0);
    placeBody(report_.reportHeader(), 0);
    if (hasRows) renderLevel(0, source);
    if (hasRows) setContext(0, source, source->rowCount() - 1);
    placeBody(report_.reportFooter(), 0);
    if (pageCount_ == 0) {
        startPage();
        printPendingPageHeader();
    }
    finishPage();
}

// ---- Data levels ---------------------------------------------------------------------------------

int LayoutEngine::detailLevel() const { return static_cast<int>(report_.groups().size()); }

QString LayoutEngine::memberOfLevel(int level) const {
    if (level <= 0) return {};
    if (level < detailLevel()) return report_.groups()[level].dataMember;
    return report_.detailDataMember();
}

int LayoutEngine::levelOfMember(const QString& member) const {
    for (int level = 0; level <= detailLevel(); ++level)
        if (memberOfLevel(level).compare(member, Qt::CaseInsensitive) == 0) return level;
    // The top level may also be named by the alias its outermost band was given.
    const QString topAlias =
        detailLevel() > 0 ? report_.groups().front().dataMember : report_.detailDataMember();
    if (!topAlias.isEmpty() && topAlias.compare(member, Qt::CaseInsensitive) == 0) return 0;
    throw missingChapter(member);
}

void LayoutEngine::setContext(int level, const std::shared_ptr<const RowSource>& source, int row) {
    context_.resize(level + 1);
    context_[level] = Level{source, row};
}

std::shared_ptr<const RowSource> LayoutEngine::childOf(int level,
                                                       const std::shared_ptr<const RowSource>& source,
                                                       int row) const {
    const QString member = memberOfLevel(level + 1);
    auto child = source->chapter(row, member);
    if (!child) throw missingChapter(member);
    return child;
}

vb::Variant LayoutEngine::fieldValue(const QString& field, const QString& member, int level) const {
    if (context_.empty()) return {};
    if (!member.isEmpty()) {
        const int named = levelOfMember(member);
        if (named >= static_cast<int>(context_.size())) return {};
        const Level& at = context_[named];
        const int index = at.source->fieldIndex(field);
        if (index < 0) throw missingColumn(field);
        return at.source->value(at.row, index);
    }
    for (int i = std::min(level, static_cast<int>(context_.size()) - 1); i >= 0; --i) {
        const int index = context_[i].source->fieldIndex(field);
        if (index >= 0) return context_[i].source->value(context_[i].row, index);
    }
    throw missingColumn(field);
}

vb::Variant LayoutEngine::sumOf(const Control& function, const Section& section, int level) const {
    const int target = function.dataMember.isEmpty() ? detailLevel() : levelOfMember(function.dataMember);
    const auto& source = report_.dataSource();
    if (!source) return 0;
    // A group's bands sum over the group's rows; every other band over the whole report.
    const bool scoped =
        (section.kind() == SectionKind::GroupHeader || section.kind() == SectionKind::GroupFooter) &&
        level < static_cast<int>(context_.size());
    if (!scoped) return sumRows(source, 0, target, function.dataField);
    if (target <= level) return fieldValue(function.dataField, function.dataMember, level);
    const Level& at = context_[level];
    return sumRows(childOf(level, at.source, at.row), level + 1, target, function.dataField);
}

vb::Variant LayoutEngine::sumRows(const std::shared_ptr<const RowSource>& source, int level, int target,
                                  const QString& field) const {
    vb::Variant total = 0;
    if (source->rowCount() == 0) return total;
    if (level == target) {
        const int index = source->fieldIndex(field);
        if (index < 0) throw missingColumn(field);
        for (int row = 0; row < source->rowCount(); ++row) {
            const vb::Variant value = source->value(row, index);
            if (!value.isNull() && !value.isEmpty()) total = total + value;
        }
        return total;
    }
    for (int row = 0; row < source->rowCount(); ++row) {
        const vb::Variant part = sumRows(childOf(level, source, row), level + 1, target, field);
        total = total + part;
    }
    return total;
}

// ---- Walking the data ----------------------------------------------------------------------------

double LayoutEngine::doneFraction() const {
    double done = 0;
    double share = 1;
    for (const Level& at : context_) {
        const int count = at.source->rowCount();
        if (count == 0) break;
        share /= count;
        done += share * at.row;
    }
    return done;
}

void LayoutEngine::renderLevel(int level, const std::shared_ptr<const RowSource>& source) {
    for (int row = 0; row < source->rowCount(); ++row) {
        setContext(level, source, row);
        if (progress_ && !progress_(doneFraction())) throw LayoutCancelled{};
        if (level < detailLevel())
            renderGroupRow(level, source, row);
        else
            renderDetailRow(level, row == source->rowCount() - 1);
    }
}

void LayoutEngine::renderDetailRow(int level, bool lastOfGroup) {
    Section* detail = report_.detail();
    if (!detail || !detail->visible) return;
    const Occurrence line = build(*detail, level);
    if (!line.visible) return;
    if (lastOfGroup) {
        if (dropsClosingSpacer(level, line)) return;
        keepWithClosingFooters(level, line.height);
    }
    place(*detail, line);
}

// The heights of the group footers that close after the last detail line of a group at the level.
// They count with the height they were given, since measuring them would raise their Format event
// once more.
int LayoutEngine::closingFootersHeight(int level) const {
    int footers = 0;
    for (int group = level - 1; group >= 0; --group) {
        const Section* footer = report_.groups()[group].footer;
        if (footer && footer->visible) footers += footer->height;
        const Level& at = context_[group];
        if (at.row != at.source->rowCount() - 1) break;  // the groups around it go on
    }
    return footers;
}

// A spacer that ends its group is left out where it would push the footers that close after it onto
// a page of their own: they stay under the group's last lines.
bool LayoutEngine::dropsClosingSpacer(int level, const Occurrence& line) const {
    if (!line.spacer || !bodyStarted_ || breakPending_) return false;
    const int footers = closingFootersHeight(level);
    return footers > 0 && y_ + footers <= bodyBottom_ && y_ + line.height + footers > bodyBottom_;
}

// The last detail line of a group goes to the next page with the group footers that close after it
// when they would not fit under it, so that no footer stands alone under a repeated header.
void LayoutEngine::keepWithClosingFooters(int level, int lineHeight) {
    if (!bodyStarted_ || breakPending_) return;
    const int footers = closingFootersHeight(level);
    const int pageBody = bodyBottom_ - report_.topMargin;
    const bool lineFits = y_ + lineHeight <= bodyBottom_;
    if (footers > 0 && lineFits && y_ + lineHeight + footers > bodyBottom_ &&
        lineHeight + footers <= pageBody)
        breakPending_ = true;
}

void LayoutEngine::renderGroupRow(int level, const std::shared_ptr<const RowSource>& source, int row) {
    const Group& group = report_.groups()[level];
    if (group.keepTogether && bodyStarted_ && !breakPending_) {
        const int height = measureGroupRow(level, source, row);
        setContext(level, source, row);
        const int pageBody = bodyBottom_ - report_.topMargin;
        if (y_ + height > bodyBottom_ && height <= pageBody) breakPending_ = true;
    }
    placeBody(group.header, level);
    openGroups_.push_back(level);
    renderLevel(level + 1, childOf(level, source, row));
    setContext(level, source, row);
    placeBody(group.footer, level);
    openGroups_.pop_back();
}

int LayoutEngine::measureLevel(int level, const std::shared_ptr<const RowSource>& source) {
    int height = 0;
    for (int row = 0; row < source->rowCount(); ++row) {
        setContext(level, source, row);
        height += level < detailLevel() ? measureGroupRow(level, source, row)
                                        : measureSection(report_.detail(), level);
    }
    return height;
}

int LayoutEngine::measureGroupRow(int level, const std::shared_ptr<const RowSource>& source, int row) {
    const Group& group = report_.groups()[level];
    int height = measureSection(group.header, level);
    height += measureLevel(level + 1, childOf(level, source, row));
    setContext(level, source, row);
    return height + measureSection(group.footer, level);
}

int LayoutEngine::measureSection(Section* section, int level) {
    if (!section || !section->visible) return 0;
    const Occurrence occurrence = build(*section, level);
    return occurrence.visible ? occurrence.height : 0;
}

// ---- Pages ---------------------------------------------------------------------------------------

void LayoutEngine::placeBody(Section* section, int level) {
    if (!section || !section->visible) return;
    const Occurrence occurrence = build(*section, level);
    if (occurrence.visible) place(*section, occurrence);
}

void LayoutEngine::place(const Section& section, const Occurrence& occurrence) {
    if (breaksBefore(section) && bodyStarted_) breakPending_ = true;
    if (pageCount_ == 0 || breakPending_) startPage();
    if (&section != report_.reportHeader()) printPendingPageHeader();
    if (y_ + occurrence.height > bodyBottom_ && bodyStarted_) {
        startPage();
        printPendingPageHeader();
    }
    if (occurrence.spacer && !bodyStarted_) return;
    stamp(occurrence, y_);
    y_ += occurrence.height;
    // A band of no height (the layouts' empty report headers) leaves the page as empty as it was.
    if (occurrence.height > 0) bodyStarted_ = true;
    if (breaksAfter(section) || occurrence.endsPage) breakPending_ = true;
}

void LayoutEngine::startPage() {
    finishPage();
    ++pageCount_;
    y_ = report_.topMargin;
    bodyStarted_ = false;
    breakPending_ = false;
    headerPending_ = true;
}

void LayoutEngine::printPendingPageHeader() {
    if (!headerPending_) return;
    headerPending_ = false;
    const int level = static_cast<int>(context_.size()) - 1;
    Section* header = report_.pageHeader();
    if (header && header->visible) {
        const Occurrence occurrence = build(*header, level);
        if (occurrence.visible) {
            stamp(occurrence, y_);
            y_ += occurrence.height;
        }
    }
    for (int groupLevel : openGroups_) {
        Section* repeated = report_.groups()[groupLevel].header;
        if (!repeated || !repeated->visible || !repeated->repeatOnEachPage) continue;
        const Occurrence occurrence = build(*repeated, groupLevel);
        if (!occurrence.visible) continue;
        stamp(occurrence, y_);
        y_ += occurrence.height;
    }
    // What repeats at the top does not count as the page's content: the band that asked for the page
    // goes on it even when it is taller than the rest.
    bodyStarted_ = false;
}

// Stamps the page footer on the page laid out now and hands the page on.
void LayoutEngine::finishPage() {
    if (pageCount_ == 0) return;
    Section* footer = report_.pageFooter();
    if (footer && footer->visible) {
        const Occurrence occurrence = build(*footer, static_cast<int>(context_.size()) - 1);
        if (occurrence.visible) stamp(occurrence, paper_.height() - report_.bottomMargin - occurrence.height);
    }
    finished_(std::exchange(page_, Page{}));
}

void LayoutEngine::stamp(const Occurrence& occurrence, int top) {
    const QPoint offset(report_.leftMargin, top);
    for (PageBox box : occurrence.items.boxes) {
        box.rect.translate(offset);
        page_.boxes.push_back(box);
    }
    for (PageLine line : occurrence.items.lines) {
        line.from += offset;
        line.to += offset;
        page_.lines.push_back(line);
    }
    const QString pageNumber = QString::number(pageCount_);
    for (size_t i = 0; i < occurrence.items.texts.size(); ++i) {
        PageText text = occurrence.items.texts[i];
        text.rect.translate(offset);
        if (std::find(occurrence.pageNumberTexts.begin(), occurrence.pageNumberTexts.end(), i) !=
            occurrence.pageNumberTexts.end())
            text.text.replace(QStringLiteral("%p"), pageNumber);
        page_.texts.push_back(text);
    }
}

// ---- One printing of a band ----------------------------------------------------------------------

LayoutEngine::Occurrence LayoutEngine::build(Section& section, int level) {
    SectionFormat format(section, [this, level](const QString& name) { return fieldValue(name, {}, level); });
    if (section.format) section.format(format);
    Occurrence occurrence;
    occurrence.visible = format.visible;
    occurrence.endsPage = format.endsPage;
    occurrence.spacer = format.spacer;
    occurrence.height = section.height;
    if (!occurrence.visible) return occurrence;
    for (const auto& control : section.controls())
        if (control->visible && !format.isHidden(*control)) addControl(occurrence, *control, level, format);
    stretchRules(occurrence.items, occurrence.height, occurrence.growth);
    occurrence.height += occurrence.growth;
    return occurrence;
}

void LayoutEngine::addControl(Occurrence& occurrence, const Control& control, int level,
                              const SectionFormat& format) {
    const TwipsRect& r = control.rect;
    switch (control.kind()) {
        case ControlKind::Line:
            occurrence.items.lines.push_back({QPoint(r.left, r.top),
                                              QPoint(r.left + r.width, r.top + r.height), control.lineWidth,
                                              control.color});
            return;
        case ControlKind::Shape:
            occurrence.items.boxes.push_back(
                {QRect(r.left, r.top, r.width, r.height), control.filled, control.lineWidth, control.color});
            return;
        default:
            break;
    }
    bool visible = true;
    const QString text = controlText(control, level, format, visible);
    if (!visible) return;
    const ReportFont font = control.font.value_or(report_.font);
    int height = r.height;
    FittedText fitted{font, {}};
    if (control.canGrow) {
        const QFont& face = fonts_[font];
        fitted.lines = textLines(face, displayText(font, text), r.width);
        height = std::max(height, linesHeight(face, fitted.lines.size()));
        occurrence.growth = std::max(occurrence.growth, height - r.height);
    } else {
        fitted = fitInBox(fonts_, font, text, r);
        // What does not fit at the floor wraps on there, and its band grows, before anything is cut.
        height = heightIn(fonts_, fitted, r);
        occurrence.growth = std::max(occurrence.growth, height - r.height);
    }
    if (control.kind() == ControlKind::Label && text.contains(QStringLiteral("%p")))
        occurrence.pageNumberTexts.push_back(occurrence.items.texts.size());
    const bool overflows = linesHeight(fonts_[fitted.font], fitted.lines.size()) > height;
    occurrence.items.texts.push_back({QRect(r.left, r.top, r.width, height), fitted.lines.join(u'\n'),
                                      fitted.font, control.alignment, control.color, overflows});
}

QString LayoutEngine::controlText(const Control& control, int level, const SectionFormat& format,
                                  bool& visible) {
    const Section& section = format.section();
    const vb::Variant* given = format.valueOf(control);
    if (control.kind() == ControlKind::Label) {
        QString caption = given ? fieldText(*given) : control.caption;
        return caption.replace(QStringLiteral("%d"), today_.toString(QStringLiteral("yyyy/MM/dd")));
    }
    vb::Variant value = given ? *given
                        : control.kind() == ControlKind::Function
                            ? sumOf(control, section, level)
                            : fieldValue(control.dataField, control.dataMember, level);
    if (control.format) {
        FieldFormat field{control, value};
        control.format(field);
        visible = field.visible;
        value = field.value;
    }
    return formattedText(value, control.formatText);
}

}  // namespace report
