/*
 * Publishes the mark's members by name and keeps its caption, value and visible flag in a property
 * bag. By-name writes use the public setters, so writing Value also shows or hides the elements,
 * while loading stores the value silently.
 */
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
    using Self = ControlSakujyo;
    using V = vb::Variant;
    // Visible has no entry here: by that name a host reaches the widget's own visibility, not
    // visible_.
    static const forms::MemberTable table =
        forms::MembersOf<Self>(Control::memberTable())
            .property(
                "Caption", [](Self& self, const Args&) { return V(self.Caption()); },
                [](Self& self, const V& v, const Args&) { trap([&] { self.Caption(vb::CStr(v)); }); })
            .property("Hyoji", {},
                      [](Self& self, const V& v, const Args&) { trap([&] { self.Hyoji(vb::CBool(v)); }); })
            .method("ZOrderZero",
                    [](Self& self, Args&) {
                        self.ZOrderZero();
                        return V();
                    })
            .property(
                "Value", [](Self& self, const Args&) { return V(self.Value()); },
                [](Self& self, const V& v, const Args&) { trap([&] { self.Value(vb::CInt(v)); }); });
    return table;
}

void ControlSakujyo::InitProperties() {
    trap([&] {
        value_ = kLive;
        visible_ = true;
        // The caption goes through its setter, which repaints and notifies the container; the two
        // fields above change silently.
        Caption(forms::ambientOf(*this).displayName);
    });
}

// The elements follow the stored visible flag, not the stored value.
void ControlSakujyo::ReadProperties(const forms::PropertyBag& bag) {
    trap([&] {
        Caption(vb::CStr(bag.read("Caption", forms::ambientOf(*this).displayName)));
        // Stored without the Value setter, which would call Hyoji: a bag holding Value 2 and
        // Visible true loads with the elements shown, although writing 2 later hides them.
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
