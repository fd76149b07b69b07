#include "controls/hizuke/ControlHizuke.h"
#include "runtime/forms/FontValue.h"
#include "runtime/vb/Convert.h"

namespace sorvik {

namespace {

vb::Variant colorValue(uint32_t color) { return vb::Variant(static_cast<int32_t>(color)); }
uint32_t colorFrom(const vb::Variant& v) { return static_cast<uint32_t>(vb::CLng(v)); }

}  // namespace

// The members as the proxy layer and the screens reach them by name (without regard to case).
void ControlHizuke::addMembers() {
    auto flag = [this](const char* name, bool (ControlHizuke::*get)(), void (ControlHizuke::*set)(bool)) {
        addProperty(
            QString::fromLatin1(name), [this, get](const Args&) { return vb::Variant((this->*get)()); },
            [this, set](const vb::Variant& v, const Args&) { (this->*set)(vb::CBool(v)); });
    };
    flag("Week", &ControlHizuke::Week, &ControlHizuke::Week);
    flag("Enabled", &ControlHizuke::Enabled, &ControlHizuke::Enabled);
    flag("Locked", &ControlHizuke::Locked, &ControlHizuke::Locked);
    flag("DispOnlyNen", &ControlHizuke::DispOnlyNen, &ControlHizuke::DispOnlyNen);
    flag("DispOnlyTuki", &ControlHizuke::DispOnlyTuki, &ControlHizuke::DispOnlyTuki);
    flag("DispOnlyHi", &ControlHizuke::DispOnlyHi, &ControlHizuke::DispOnlyHi);
    flag("Kyou", &ControlHizuke::Kyou, &ControlHizuke::Kyou);
    flag("CheckMax", &ControlHizuke::CheckMax, &ControlHizuke::CheckMax);
    flag("CheckMin", &ControlHizuke::CheckMin, &ControlHizuke::CheckMin);
    flag("ChangeColorOk", &ControlHizuke::ChangeColorOk, &ControlHizuke::ChangeColorOk);
    addProperty(
        "BackColor", [this](const Args&) { return colorValue(BackColor()); },
        [this](const vb::Variant& v, const Args&) { BackColor(colorFrom(v)); });
    addProperty(
        "ChangeColor", [this](const Args&) { return colorValue(ChangeColor()); },
        [this](const vb::Variant& v, const Args&) { ChangeColor(colorFrom(v)); });
    addDateMembers();
    addCaptionMembers();
    addMethod("BackColorChange", [this](Args&) { return BackColorChange(); });
    addMethod("Set白紙", [this](Args&) {
        Set白紙();
        return vb::Variant();
    });
    // KeyCode and Shift are passed by reference: what a handler of Out leaves in them goes back.
    addMethod("GoOut", [this](Args& args) {
        int16_t keyCode = vb::CInt(argument(args, 0));
        int16_t shift = vb::CInt(argument(args, 1));
        GoOut(keyCode, shift);
        args[0] = vb::Variant(keyCode);
        args[1] = vb::Variant(shift);
        return vb::Variant();
    });
}

void ControlHizuke::addDateMembers() {
    auto text = [this](const char* name, QString (ControlHizuke::*get)(),
                       void (ControlHizuke::*set)(const QString&)) {
        addProperty(
            QString::fromLatin1(name), [this, get](const Args&) { return vb::Variant((this->*get)()); },
            [this, set](const vb::Variant& v, const Args&) { (this->*set)(vb::CStr(v)); });
    };
    text("MyDate", &ControlHizuke::MyDate, &ControlHizuke::MyDate);
    text("Max", &ControlHizuke::Max, &ControlHizuke::Max);
    text("Min", &ControlHizuke::Min, &ControlHizuke::Min);
    text("Gengou", &ControlHizuke::Gengou, &ControlHizuke::Gengou);
    addProperty(
        "Reki", [this](const Args&) { return vb::Variant(Reki()); },
        [this](const vb::Variant& v, const Args&) { Reki(vb::CLng(v)); });
}

void ControlHizuke::addCaptionMembers() {
    addProperty(
        "Caption", [this](const Args&) { return vb::Variant(Caption()); },
        [this](const vb::Variant& v, const Args&) { Caption(vb::CStr(v)); });
    addProperty(
        "CaptionAlignment", [this](const Args&) { return vb::Variant(CaptionAlignment()); },
        [this](const vb::Variant& v, const Args&) { CaptionAlignment(vb::CLng(v)); });
    addProperty(
        "CaptionHeight", [this](const Args&) { return vb::Variant(CaptionHeight()); },
        [this](const vb::Variant& v, const Args&) { CaptionHeight(vb::CInt(v)); });
    addProperty(
        "CaptionFont", [this](const Args&) { return forms::fontValue(CaptionFont()); },
        [this](const vb::Variant& v, const Args&) { CaptionFont(forms::fontFromValue(v)); });
}

}  // namespace sorvik
