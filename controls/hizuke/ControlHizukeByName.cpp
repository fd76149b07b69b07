/*
 * Lets the date control's members be read, set and called by name with Variant values. The table
 * pairs each name with small functions that convert the Variant, call the typed member on the
 * control they are given and wrap the answer again. Flags and texts share the helper functions,
 * while colours, numbers and the font have conversions of their own. GoOut also hands its
 * arguments back to the caller.
 */
#include "controls/hizuke/ControlHizuke.h"
#include "runtime/forms/FontValue.h"
#include "runtime/vb/Convert.h"

namespace sorvik {

namespace {

using Self = ControlHizuke;
using Args = forms::Control::Args;
using Getter = forms::MembersOf<Self>::Get;
using Setter = forms::MembersOf<Self>::Set;

// A colour travels as a signed 32-bit number with the same bits: 0x80000005 goes out as
// -2147483643, and colorFrom turns that back into 0x80000005.
vb::Variant colorValue(uint32_t color) { return vb::Variant(static_cast<int32_t>(color)); }
uint32_t colorFrom(const vb::Variant& v) { return static_cast<uint32_t>(vb::CLng(v)); }

// A flag or a text property is its getter and its setter of the member's name.
Getter flagOf(bool (Self::*get)()) {
    // Getter and setter share one name, so &Self::Week alone is ambiguous; the parameter type here
    // picks the overload without arguments, and that of setFlag picks the one taking a bool.
    return [get](Self& self, const Args&) { return vb::Variant((self.*get)()); };
}
Setter setFlag(void (Self::*set)(bool)) {
    // The conversion runs before the setter is entered, so a value that CBool rejects fails
    // outside the member's own error handling and leaves the control unchanged.
    return [set](Self& self, const vb::Variant& v, const Args&) { (self.*set)(vb::CBool(v)); };
}
Getter textOf(QString (Self::*get)()) {
    return [get](Self& self, const Args&) { return vb::Variant((self.*get)()); };
}
Setter setText(void (Self::*set)(const QString&)) {
    // The converted text is a temporary that lives only until the setter returns, so a setter that
    // needs it longer has to copy it.
    return [set](Self& self, const vb::Variant& v, const Args&) { (self.*set)(vb::CStr(v)); };
}

}  // namespace

// The members as the proxy layer and the screens reach them by name (without regard to case).
const forms::MemberTable& ControlHizuke::memberTable() const {
    using Self = ControlHizuke;
    using V = vb::Variant;
    // Built on the first call and then shared by all instances. The functions therefore get the
    // control as self and must not capture this, or every control would act on the first one. The
    // chain starts from the members colorMembers() supplies and adds the control's own.
    static const forms::MemberTable table =
        forms::MembersOf<Self>(colorMembers())
            .property("Week", flagOf(&Self::Week), setFlag(&Self::Week))
            .property("Enabled", flagOf(&Self::Enabled), setFlag(&Self::Enabled))
            .property("Locked", flagOf(&Self::Locked), setFlag(&Self::Locked))
            .property("DispOnlyNen", flagOf(&Self::DispOnlyNen), setFlag(&Self::DispOnlyNen))
            .property("DispOnlyTuki", flagOf(&Self::DispOnlyTuki), setFlag(&Self::DispOnlyTuki))
            .property("DispOnlyHi", flagOf(&Self::DispOnlyHi), setFlag(&Self::DispOnlyHi))
            .property("Kyou", flagOf(&Self::Kyou), setFlag(&Self::Kyou))
            .property("CheckMax", flagOf(&Self::CheckMax), setFlag(&Self::CheckMax))
            .property("CheckMin", flagOf(&Self::CheckMin), setFlag(&Self::CheckMin))
            .property("ChangeColorOk", flagOf(&Self::ChangeColorOk), setFlag(&Self::ChangeColorOk))
            .property(
                "BackColor", [](Self& self, const Args&) { return colorValue(self.BackColor()); },
                [](Self& self, const V& v, const Args&) { self.BackColor(colorFrom(v)); })
            .property(
                "ChangeColor", [](Self& self, const Args&) { return colorValue(self.ChangeColor()); },
                [](Self& self, const V& v, const Args&) { self.ChangeColor(colorFrom(v)); })
            .property("MyDate", textOf(&Self::MyDate), setText(&Self::MyDate))
            .property("Max", textOf(&Self::Max), setText(&Self::Max))
            .property("Min", textOf(&Self::Min), setText(&Self::Min))
            .property("Gengou", textOf(&Self::Gengou), setText(&Self::Gengou))
            .property(
                "Reki", [](Self& self, const Args&) { return V(self.Reki()); },
                [](Self& self, const V& v, const Args&) { self.Reki(vb::CLng(v)); })
            .property("Caption", textOf(&Self::Caption), setText(&Self::Caption))
            .property(
                "CaptionAlignment", [](Self& self, const Args&) { return V(self.CaptionAlignment()); },
                [](Self& self, const V& v, const Args&) { self.CaptionAlignment(vb::CLng(v)); })
            .property(
                "CaptionHeight", [](Self& self, const Args&) { return V(self.CaptionHeight()); },
                [](Self& self, const V& v, const Args&) { self.CaptionHeight(vb::CInt(v)); })
            .property(
                "CaptionFont", [](Self& self, const Args&) { return forms::fontValue(self.CaptionFont()); },
                [](Self& self, const V& v, const Args&) { self.CaptionFont(forms::fontFromValue(v)); })
            .method("BackColorChange", [](Self& self, Args&) { return self.BackColorChange(); })
            .method("Set白紙",
                    [](Self& self, Args&) {
                        self.Set白紙();
                        // A method without a result answers an empty Variant, as the table expects
                        // a value from every call.
                        return V();
                    })
            // KeyCode and Shift are passed by reference: what a handler of Out leaves in them goes back.
            .method("GoOut", [](Self& self, Args& args) {
                // GoOut needs int16_t references, which a Variant cannot supply, so the values
                // pass through locals.
                int16_t keyCode = vb::CInt(argument(args, 0));
                int16_t shift = vb::CInt(argument(args, 1));
                self.GoOut(keyCode, shift);
                // Copied back only after GoOut returns: called with 13 and 0, and a handler that
                // sets KeyCode to 0, the caller finds 0 in the first argument. If a conversion
                // above fails, the arguments stay as they were.
                args[0] = V(keyCode);
                args[1] = V(shift);
                return V();
            });
    return table;
}

}  // namespace sorvik
