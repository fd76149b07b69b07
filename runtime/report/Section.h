#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/report/Control.h"

namespace report {

class SectionFormat;

enum class SectionKind {
    ReportHeader,
    PageHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    PageFooter,
    ReportFooter
};

// The layouts' forced page break values.
enum class PageBreak { None = 0, Before = 1, After = 2, BeforeAndAfter = 3 };

// One band of a report: its controls, placed from the band's top left corner. A band is never split
// across pages; one that does not fit in the rest of a page starts the next page.
class Section {
public:
    Section(SectionKind kind, QString name, int height)
        : height(height), kind_(kind), name_(std::move(name)) {}

    SectionKind kind() const { return kind_; }
    const QString& name() const { return name_; }

    int height;
    PageBreak forcePageBreak = PageBreak::None;
    bool visible = true;
    // Group headers only: printed again at the top of every page that the group continues on.
    bool repeatOnEachPage = false;
    // The band's Format event, raised for every printing of the band before its controls are filled
    // (and once more while a group kept together is measured).
    std::function<void(SectionFormat&)> format;

    Control& addLabel(const QString& name, TwipsRect rect, const QString& caption,
                      Alignment alignment = Alignment::Left);
    Control& addTextBox(const QString& name, TwipsRect rect, const QString& dataField,
                        Alignment alignment = Alignment::Left);
    // A sum of dataField over the rows of the level named by dataMember ("" for the detail level).
    Control& addFunction(const QString& name, TwipsRect rect, const QString& dataField,
                         const QString& formatText, Alignment alignment = Alignment::Right);
    // A rule from (left, top) over width and height: height 0 draws it across, width 0 down.
    Control& addLine(const QString& name, int left, int top, int width, int height);
    Control& addShape(const QString& name, TwipsRect rect, bool filled = false);

    // The control of that name (without regard to case); error 9 when the band has none.
    Control& control(const QString& name);
    const Control* findControl(const QString& name) const;
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

private:
    Control& add(ControlKind kind, const QString& name, TwipsRect rect);

    SectionKind kind_;
    QString name_;
    std::vector<std::unique_ptr<Control>> controls_;
};

}  // namespace report
