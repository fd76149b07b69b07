#include "controls/small/hollin/ControlSakujyo.h"
#include "controls/small/hollin/Trap.h"
#include "runtime/forms/Ambient.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/vb/Convert.h"

namespace hollin {

namespace {
constexpr int16_t kLive = 2;
}  // namespace

void ControlSakujyo::addMembers() {
    addProperty(
        "Caption", [this](const Args&) { return vb::Variant(Caption()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { Caption(vb::CStr(v)); }); });
    addProperty("Hyoji", {},
                [this](const vb::Variant& v, const Args&) { trap([&] { Hyoji(vb::CBool(v)); }); });
    addMethod("ZOrderZero", [this](Args&) {
        ZOrderZero();
        return vb::Variant();
    });
    addProperty(
        "Value", [this](const Args&) { return vb::Variant(Value()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { Value(vb::CInt(v)); }); });
}

void ControlSakujyo::InitProperties() {
    trap([&] {
        value_ = kLive;
        visible_ = true;
        Caption(forms::ambientOf(*this).displayName);
    });
}

// The elements follow the stored visible flag, not the stored value.
void ControlSakujyo::ReadProperties(const forms::PropertyBag& bag) {
    trap([&] {
        Caption(vb::CStr(bag.read("Caption", forms::ambientOf(*this).displayName)));
        value_ = vb::CInt(bag.read("Value", kLive));
        visible_ = vb::CBool(bag.read("Visible", true));
        Hyoji(visible_);
    });
}

void ControlSakujyo::WriteProperties(forms::PropertyBag& bag) {
    trap([&] {
        bag.write("Value", value_, kLive);
        bag.write("Visible", visible_, true);
        bag.write("Caption", caption_, forms::ambientOf(*this).displayName);
    });
}

}  // namespace hollin
