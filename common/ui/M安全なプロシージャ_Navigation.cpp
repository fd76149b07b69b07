#include "common/ui/M安全なプロシージャ_Navigation.h"

#include <algorithm>
#include <cmath>

#include "common/M安全なプロシージャ_Result.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "runtime/forms/Control.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

using Controls = std::vector<forms::Control*>;

constexpr double kDefaultHighest = 200;

// Rounds to a whole number, halves to the even neighbour, as a 16-bit value.
int16_t roundedInteger(double value) { return vb::CInt(vb::Variant(value)); }

int16_t columnOf(double v) { return static_cast<int16_t>(roundedInteger(v) % 10); }
int16_t rowOf(double v) { return static_cast<int16_t>(std::floor(v / 10)); }

// One decimal place, as the candidates advance.
double oneDecimal(double c) { return roundedInteger(c * 10) / 10.0; }

double tagNumber(const forms::Control& control) { return vb::Val(control.tag()); }

// Whether a number reads as the candidate (as texts of 15 significant digits). Only numbers within
// a far wider margin than that rounding can read the same, so the texts are made for those alone.
bool readsAs(double number, double candidate) {
    if (number == candidate) return true;
    const double margin = 1e-12 * std::max(std::fabs(number), std::fabs(candidate));
    if (std::fabs(number - candidate) > margin) return false;
    return vb::CStr(vb::Variant(number)) == vb::CStr(vb::Variant(candidate));
}

// Whether the control can take the focus: enabled where the focus lands (the inner text box of a
// composite input box), and shown whenever its form is. A hidden or disabled control is passed over,
// so that it never ends a walk the operator cannot go on from.
bool takesFocus(const forms::Control& control) {
    const QWidget* widget = control.widget();
    if (!widget) return true;
    const QWidget* form = widget->parentWidget();
    while (form && !qobject_cast<const forms::Form*>(form) && !form->isWindow()) form = form->parentWidget();
    return control.focusTaker()->isEnabled() && (!form || widget->isVisibleTo(form));
}

// The first control that can take the focus and whose (non-negative) Tag number reads as the
// candidate.
forms::Control* matching(const Controls& controls, double candidate) {
    for (forms::Control* control : controls) {
        const double number = tagNumber(*control);
        if (number >= 0 && readsAs(std::fabs(number), candidate) && takesFocus(*control)) return control;
    }
    return nullptr;
}

bool focusFirstMatch(const Controls& controls, double candidate) {
    forms::Control* target = matching(controls, candidate);
    if (!target) return false;
    sfFocus(target);
    return true;
}

bool dfFocus次(const Controls& controls, double v) {
    const int16_t upper = static_cast<int16_t>(10 * std::floor((v + 1) / 10) + 9);
    double c = v + 0.1;
    while (true) {
        if (focusFirstMatch(controls, c)) return true;
        c = oneDecimal(c + 0.1);
        if (c > upper) return false;
    }
}

bool dfFocus前(const Controls& controls, double v) {
    const int step = columnOf(v) == 1 ? 2 : 1;
    const int16_t lower = static_cast<int16_t>(10 * std::floor((v - step) / 10));
    if (lower == 0) return false;
    double c = v - 0.1;
    while (true) {
        if (focusFirstMatch(controls, c)) return true;
        c = oneDecimal(c - 0.1);
        if (c < lower) return false;
    }
}

// The first number searched in the row `rowStep` away: the same column, from the side of the row's
// middle.
int16_t verticalStart(double v, int rowStep) {
    const int16_t k = columnOf(v);
    const int16_t r = rowOf(v);
    return static_cast<int16_t>(10 * (r + rowStep) + (k <= 4 ? k - 1 : k + 1));
}

bool searchRow(const Controls& controls, double v, int16_t t) {
    return columnOf(v) <= 4 ? dfFocus次(controls, t) : dfFocus前(controls, t);
}

QString CursorIdou上(const Controls& controls, double v) {
    int16_t t = verticalStart(v, -1);
    while (true) {
        if (searchRow(controls, v, t)) return {};
        t = static_cast<int16_t>(t - 10);
        if (t < 10) return QStringLiteral("上");
    }
}

QString CursorIdou下(const Controls& controls, double v, double highest) {
    int16_t t = verticalStart(v, 1);
    while (true) {
        if (searchRow(controls, v, t)) return {};
        t = static_cast<int16_t>(t + 10);
        if (t > highest) return QStringLiteral("下");
    }
}

bool isTextBox(const forms::Control& control) { return control.typeName() == QLatin1String("TextBox"); }

int32_t selStart(forms::Control& box) { return vb::CLng(box.getMember("SelStart")); }
int32_t textLength(forms::Control& box) {
    return static_cast<int32_t>(vb::CStr(box.getMember("Text")).size());
}

}  // namespace

QString CursorIdou(forms::Form& form, forms::Control* control, int16_t keyCode, const vb::Variant& highest) {
    return CursorIdou(form.controls(), control, keyCode, highest);
}

QString CursorIdou(const Controls& controls, forms::Control* control, int16_t keyCode,
                   const vb::Variant& highest) {
    if (keyCode == forms::keys::Tab) return {};
    try {
        if (!control) throw vb::Error(vb::err::kObjectNotSet);
        double v = tagNumber(*control);
        if (v < 0) v = vb::Val(control->tag().mid(1));
        const double top = highest.isMissing() ? kDefaultHighest : vb::CDbl(highest);
        switch (keyCode) {
            case forms::keys::Up:
                return CursorIdou上(controls, v);
            case forms::keys::Down:
                return CursorIdou下(controls, v, top);
            case forms::keys::Return:
            case forms::keys::Right:
                if (isTextBox(*control) && selStart(*control) != textLength(*control)) return {};
                if (dfFocus次(controls, v)) return {};
                return CursorIdou下(controls, 10 * rowOf(v) + 1, top);
            case forms::keys::Left:
                if (isTextBox(*control) && selStart(*control) != 0) return {};
                if (dfFocus前(controls, v)) return {};
                return CursorIdou上(controls, 10 * rowOf(v) + 9);
            default:
                return {};
        }
    } catch (...) {
        const vb::Error e = vb::currentError();
        return dfSemCreate(QStringLiteral("CursorIdou"), e.number(), e.description(), QString());
    }
}
