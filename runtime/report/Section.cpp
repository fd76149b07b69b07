/*
 * Builds a band's list of controls and finds them again by name. The public adders go through add,
 * which refuses a name already taken, stores the control and places it; they then set what their
 * kind needs on the reference it returns. The duplicate check uses the same findControl as later
 * lookups, so names that differ only in case clash.
 */
#include "runtime/report/Section.h"

#include "runtime/vb/Error.h"

namespace report {

// The name is checked before anything is stored, so a refused control leaves the band unchanged.
// Controls are held by pointer, so references returned earlier stay valid when the vector grows.
Control& Section::add(ControlKind kind, const QString& name, TwipsRect rect) {
    if (findControl(name)) throw vb::Error(vb::err::kDuplicateKey);
    controls_.push_back(std::make_unique<Control>(kind, name));
    controls_.back()->rect = rect;
    return *controls_.back();
}

Control& Section::addLabel(const QString& name, TwipsRect rect, const QString& caption, Alignment alignment) {
    Control& label = add(ControlKind::Label, name, rect);
    label.caption = caption;
    label.alignment = alignment;
    return label;
}

Control& Section::addTextBox(const QString& name, TwipsRect rect, const QString& dataField,
                             Alignment alignment) {
    Control& box = add(ControlKind::TextBox, name, rect);
    box.dataField = dataField;
    box.alignment = alignment;
    return box;
}

Control& Section::addFunction(const QString& name, TwipsRect rect, const QString& dataField,
                              const QString& formatText, Alignment alignment) {
    Control& function = add(ControlKind::Function, name, rect);
    function.dataField = dataField;
    function.formatText = formatText;
    function.alignment = alignment;
    return function;
}

Control& Section::addLine(const QString& name, int left, int top, int width, int height) {
    return add(ControlKind::Line, name, {left, top, width, height});
}

Control& Section::addShape(const QString& name, TwipsRect rect, bool filled) {
    Control& shape = add(ControlKind::Shape, name, rect);
    shape.filled = filled;
    return shape;
}

Control& Section::control(const QString& name) {
    // The const comes only from findControl's signature; the band owns its controls as non-const
    // objects.
    if (const Control* found = findControl(name)) return const_cast<Control&>(*found);
    throw vb::Error(vb::err::kSubscript);
}

const Control* Section::findControl(const QString& name) const {
    for (const auto& control : controls_)
        if (control->name().compare(name, Qt::CaseInsensitive) == 0) return control.get();
    return nullptr;
}

}  // namespace report
