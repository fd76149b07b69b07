#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

#include "runtime/report/Alignment.h"
#include "runtime/report/ReportFont.h"
#include "runtime/report/TwipsRect.h"
#include "runtime/vb/Variant.h"

namespace report {

enum class ControlKind {
    Label,     // a caption; "%p" and "%d" in it print the page number and the date
    TextBox,   // one field of the current row
    Function,  // the sum of a field over the rows of the group (or of the report) it closes
    Line,      // a rule from (left, top) to (left + width, top + height)
    Shape,     // a rectangle, outlined or filled
};

class Control;

// What a format handler receives for each value a text box or function is about to print; it may
// replace the value or hide the control for this one printing.
struct FieldFormat {
    const Control& control;
    vb::Variant value;
    bool visible = true;
};
using FormatHandler = std::function<void(FieldFormat&)>;

// One control of a section. The fields are the layout's properties; a report may change them
// (caption, binding, place, visibility) before it is refreshed.
class Control {
public:
    Control(ControlKind kind, QString name) : kind_(kind), name_(std::move(name)) {}

    ControlKind kind() const { return kind_; }
    const QString& name() const { return name_; }

    TwipsRect rect;
    QString caption;
    // The column shown or summed, and the chapter level it comes from ("" for the section's own
    // level or, failing that, the nearest level around it that has the column).
    QString dataField;
    QString dataMember;
    // A fixed format text applied to the value (the layout's own data format), before the handler.
    QString formatText;
    // The report's data-format object attached to the box.
    FormatHandler format;
    Alignment alignment = Alignment::Left;
    // The report's font when unset.
    std::optional<ReportFont> font;
    QColor color = Qt::black;
    bool visible = true;
    // A label or text box whose text needs more lines than its height grows its section. One that
    // cannot grow sets such a text smaller (down to a floor of 6 points) until it fits; what does not
    // fit even there wraps on at the floor and grows its section too, so that nothing is cut.
    bool canGrow = false;
    // Shapes only: a filled bar instead of an outline.
    bool filled = false;
    // Lines and shape outlines.
    int lineWidth = 15;

private:
    ControlKind kind_;
    QString name_;
};

}  // namespace report
