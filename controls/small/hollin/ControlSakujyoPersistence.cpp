#include "controls/small/hollin/ControlSakujyo.h"
#include "controls/small/hollin/Trap.h"
#include "runtime/forms/Ambient.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/vb/Convert.h"

namespace hollin {

namespace {
constexpr int16_t kLive = 2;
}  // namespace

const forms::MemberTable& ControlSakujyo::memberTable() const {
    static const forms::MemberTable table =
        forms::MembersOf<ControlSakujyo>(Control::memberTable())
            .property(
                "Caption", [](ControlSakujyo& self, const Args&) { return vb::Variant(self.Caption()); },
                [](ControlSakujyo& self, const vb::Variant& v, const Args&) {
                    trap([&] { self.Caption(vb::CStr(v)); });
                })
            .property("Hyoji", {},
                      [](ControlSakujyo& self, const vb::Variant& v, const Args&) {
                          trap([&] { self.Hyoji(vb::CBool(v)); });
                      })
            .method("ZOrderZero",
                    [](ControlSakujyo& self, Args&) {
                        self.ZOrderZero();
                        return vb::Variant();
                    })
            .property(
                "Value", [](ControlSakujyo& self, const Args&) { return vb::Variant(self.Value()); },
                [](ControlSakujyo& self, const vb::Variant& v, const Args&) {
                    trap([&] { self.Value(vb::CInt(v)); });
                });
    return table;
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
