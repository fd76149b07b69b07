/*
 * Keeps a note's items reachable in two ways: by control name for writing the dates, and by
 * position letter for moving them up or down. A form's constructor adds the controls to the single
 * band first and then registers them under letters; maxTop and setTop work on the stored pointers.
 */
#include "client/payables/reports/Report手形.h"

#include "client/payables/reports/PayablesReportParts.h"
#include "runtime/report/Section.h"

using report::Alignment;
using namespace payables_reports;

namespace {
const char16_t* const kDue[] = {u"Label年1", u"Label月1", u"Label日1"};
const char16_t* const kIssue[] = {u"Label年2", u"Label月2", u"Label日2"};
}  // namespace

Report手形共通::Report手形共通(int layoutWidth, int height) {
    caption = QStringLiteral("手形印刷");
    width = layoutWidth;
    note_ = &addDetail(QStringLiteral("Section詳細"), height);
    note_->forcePageBreak = report::PageBreak::After;
}

// Each list needs exactly three lefts, for year, month and day: the name arrays have three
// entries, and addPosition then looks up all three.
void Report手形共通::addDateBoxes(std::initializer_list<int> dueLefts, int dueTop,
                                  std::initializer_list<int> issueLefts, int issueTop) {
    const auto add = [this](const char16_t* const* names, std::initializer_list<int> lefts, int top) {
        int i = 0;
        for (int left : lefts) {
            note_
                ->addLabel(QString::fromUtf16(names[i]), {left, top, i == 0 ? 345 : 330, 285}, QString(),
                           Alignment::Center)
                .font = gothic(12);
            ++i;
        }
    };
    add(kDue, dueLefts, dueTop);
    add(kIssue, issueLefts, issueTop);
    addPosition(u'B', {kDue[0], kDue[1], kDue[2]});
    addPosition(u'C', {kIssue[0], kIssue[1], kIssue[2]});
}

// The controls must already be in the band, as they are looked up by name and their addresses
// kept.
void Report手形共通::addPosition(QChar letter, std::initializer_list<const char16_t*> controls) {
    for (const char16_t* name : controls)
        positions_[letter].push_back(&note_->control(QString::fromUtf16(name)));
}

// The tallest item sets the limit: in a band of 1759, boxes 285 high give 1759 - 285 = 1474. A
// letter without items makes at() throw, so ask hasPosition first; setTop ignores such a letter.
int Report手形共通::maxTop(QChar letter) const {
    int tallest = 0;
    for (const report::Control* control : positions_.at(letter))
        tallest = std::max(tallest, control->rect.height);
    return note_->height - tallest;
}

void Report手形共通::setTop(QChar letter, int top) {
    const auto found = positions_.find(letter);
    if (found == positions_.end()) return;
    for (report::Control* control : found->second) control->rect.top = top;
}

void Report手形共通::setDateBoxes(const QString& date, int set) {
    // The split comes before any caption is written, so a text that is no date leaves the boxes
    // unchanged.
    const 和暦日付 parts = df和暦分割(date);
    const char16_t* const* names = set == 1 ? kDue : kIssue;
    const int values[] = {parts.年, parts.月, parts.日};
    for (int i = 0; i < 3; ++i)
        note_->control(QString::fromUtf16(names[i])).caption = QString::number(values[i]);
}

void Report手形共通::set支払期日(const QString& date) {
    setDateBoxes(date, 1);
    // Stored after the boxes, so a date that raises an error keeps the old value.
    支払期日_ = date;
}

void Report手形共通::set振出日(const QString& date) {
    setDateBoxes(date, 2);
    振出日_ = date;
}

Report手形::Report手形() : Report手形共通(9215, 1759) {
    note()
        .addTextBox(QStringLiteral("txt印刷取引先名"), {23, 57, 4545, 285}, QStringLiteral("印刷取引先名"),
                    Alignment::Center)
        .font = mincho(11.25);
    addPosition(u'A', {u"txt印刷取引先名"});
    addDateBoxes({7535, 8261, 8885}, 0, {863, 1628, 2177}, 1474);
}
