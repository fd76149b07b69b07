/*
 * Registers, in each constructor, the properties and methods that other code reaches by name, with
 * handlers that work directly on the control's public field. A value written by name can therefore
 * be read from the field, and a test can set the field to prepare a state.
 */
#include "ControlDoubles.h"

#include <QDate>

#include "runtime/vb/Convert.h"

SuperTBDouble::SuperTBDouble(QWidget* parent) : QWidget(parent), forms::Control(this) {
    addProperty(
        "Text", [this](const Args&) { return vb::Variant(text); },
        [this](const vb::Variant& v, const Args&) { text = vb::CStr(v); });
}

HizukeDouble::HizukeDouble(QWidget* parent) : QWidget(parent), forms::Control(this) {
    addProperty(
        "MyDate", [this](const Args&) { return vb::Variant(date); },
        [this](const vb::Variant& v, const Args&) {
            const QString t = vb::CStr(v);
            // Whatever form the date came in, it is stored in one layout, so tests can compare
            // plain strings. IsDate is asked first so that CDate is given only texts it can
            // convert.
            date =
                vb::IsDate(t) ? vb::toQDate(vb::CDate(t)).toString(QStringLiteral("yyyy/MM/dd")) : QString();
        });
    addMethod("Set白紙", [this](Args&) {
        date.clear();
        return vb::Variant();
    });
}

CheckDouble::CheckDouble(QWidget* parent) : QWidget(parent), forms::Control(this) {
    addProperty(
        "Value", [this](const Args&) { return vb::Variant(value); },
        [this](const vb::Variant& v, const Args&) { value = vb::CInt(v) == 1 ? 1 : 2; });
}

SakujyoDouble::SakujyoDouble(QWidget* parent) : QWidget(parent), forms::Control(this) {
    addProperty(
        "Value", [this](const Args&) { return vb::Variant(value); },
        [this](const vb::Variant& v, const Args&) { value = vb::CInt(v); });
}

OptionDouble::OptionDouble(QWidget* parent) : QWidget(parent), forms::Control(this) {
    addProperty(
        "Value", [this](const Args&) { return vb::Variant(value); },
        [this](const vb::Variant& v, const Args&) {
            // A 0 written to blank the group falls outside the range, so the earlier choice stays.
            const int16_t n = vb::CInt(v);
            if (n >= 1 && n <= 3) value = n;
        });
}
