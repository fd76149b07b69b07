// The members of the box as the display layer and the toolkit reach them: by name, with Variants.
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/FontValue.h"
#include "runtime/vb/Convert.h"

namespace lumeno {

namespace {

// Colours travel by name as a signed 32-bit Long, while the members use unsigned numbers. The cast
// keeps the bits, so a system colour with the top bit set turns negative: 0x8000000F becomes
// -2147483633. Plain colours such as 0xFFFFFF stay positive, 16777215.
vb::Variant color(uint32_t ole) { return vb::Variant(static_cast<int32_t>(ole)); }
// The way back: CLng first brings the Variant to a Long, then the cast restores the unsigned form,
// so -2147483633 is 0x8000000F again. Callers have to hand over a system colour in its negative
// form, because its unsigned value 2147483663 is above the largest Long, 2147483647.
uint32_t toColor(const vb::Variant& v) { return static_cast<uint32_t>(vb::CLng(v)); }

}  // namespace

// Text_ is a second name of Text; BackColor, ForeColor, Enabled and Refresh replace the common ones.
const forms::MemberTable& SuperTB::memberTable() const {
    using Self = SuperTB;
    using V = vb::Variant;
    // The flag is passed by reference, as the callers' variable.
    auto byFlag = [](V (SuperTB::*change)(bool&)) {
        // Captures the member pointer by value. The table is static and outlives this call of
        // memberTable, so a reference to the parameter would dangle at the first use by name. Args
        // is taken without const because the flag is written back into it.
        return [change](Self& self, Args& args) {
            // The method wants a bool it can refer to, and a Variant in the argument list cannot
            // serve as one, so a local copy stands in for the caller's variable during the call.
            bool flag = vb::CBool(argument(args, 0));
            // Held back until the flag has been written to args; returning the call directly would
            // leave no place for that step. The parentheses around self.*change are required, as
            // the call operator binds tighter than .* does.
            const V result = (self.*change)(flag);
            // Copies the local flag back so that the caller sees what the method left in it. The
            // slot is a Boolean afterwards, whatever type came in: a number 5 is turned to true by
            // CBool, and true is what returns. BackColorChange and SetBackColor only read their
            // flag, so for them this conversion is the sole effect.
            args[0] = V(flag);
            return result;
        };
    };
    // Adapter for the methods that take nothing and return nothing, so that each needs just its
    // member pointer in the table. AboutBox has a lambda of its own because its result must be
    // passed on, and the two flag methods need byFlag for their argument.
    auto run = [](void (SuperTB::*action)()) {
        return [action](Self& self, Args&) {
            (self.*action)();
            // A method of the table has to return a Variant; an empty one stands for the missing
            // result.
            return V();
        };
    };
    // Kept in a variable because two entries use it: Text and Text_ get the very same getter and
    // setter and cannot drift apart. Nothing is captured; the box comes in as self, which lets one
    // table serve all boxes.
    auto text = [](Self& self, const Args&) { return V(self.Text()); };
    // CStr comes before the property, so a number given by name arrives as its text, 12 as "12".
    // From there the write takes the same path as a direct call of Text, with whatever that setter
    // does.
    auto setText = [](Self& self, const V& v, const Args&) { self.Text(vb::CStr(v)); };
    // Built on the first call and shared from then on. The Control:: prefix matters: without it
    // the name would mean this very function, which would call itself. Entries go through the
    // public accessors and not the fields, so the run-time refusals of DispOnly and Cursor hold by
    // name too. A new entry has to convert to the type its setter takes, CInt for 16-bit and CLng
    // for 32-bit numbers; Alignment and IMEMode take the wide form and narrow it themselves. hWnd
    // is given a getter alone.
    static const forms::MemberTable table =
        forms::MembersOf<Self>(Control::memberTable())
            .property("Text", text, setText)
            .property("Text_", text, setText)
            .property(
                "BackColor", [](Self& self, const Args&) { return color(self.BackColor()); },
                [](Self& self, const V& v, const Args&) { self.BackColor(toColor(v)); })
            .property(
                "ForeColor", [](Self& self, const Args&) { return color(self.ForeColor()); },
                [](Self& self, const V& v, const Args&) { self.ForeColor(toColor(v)); })
            .property(
                "Enabled", [](Self& self, const Args&) { return V(self.Enabled()); },
                [](Self& self, const V& v, const Args&) { self.Enabled(vb::CBool(v)); })
            .property(
                "Font", [](Self& self, const Args&) { return forms::fontValue(self.Font()); },
                [](Self& self, const V& v, const Args&) { self.Font(forms::fontFromValue(v)); })
            .property(
                "BorderStyle", [](Self& self, const Args&) { return V(self.BorderStyle()); },
                [](Self& self, const V& v, const Args&) { self.BorderStyle(vb::CInt(v)); })
            .property(
                "SelText", [](Self& self, const Args&) { return V(self.SelText()); },
                [](Self& self, const V& v, const Args&) { self.SelText(vb::CStr(v)); })
            .property(
                "SelStart", [](Self& self, const Args&) { return V(self.SelStart()); },
                [](Self& self, const V& v, const Args&) { self.SelStart(vb::CLng(v)); })
            .property(
                "SelLength", [](Self& self, const Args&) { return V(self.SelLength()); },
                [](Self& self, const V& v, const Args&) { self.SelLength(vb::CLng(v)); })
            .property(
                "PasswordChar", [](Self& self, const Args&) { return V(self.PasswordChar()); },
                [](Self& self, const V& v, const Args&) { self.PasswordChar(vb::CStr(v)); })
            .property(
                "OLEDropMode", [](Self& self, const Args&) { return V(self.OLEDropMode()); },
                [](Self& self, const V& v, const Args&) { self.OLEDropMode(vb::CInt(v)); })
            .property(
                "OLEDragMode", [](Self& self, const Args&) { return V(self.OLEDragMode()); },
                [](Self& self, const V& v, const Args&) { self.OLEDragMode(vb::CInt(v)); })
            .property(
                "MousePointer", [](Self& self, const Args&) { return V(self.MousePointer()); },
                [](Self& self, const V& v, const Args&) { self.MousePointer(vb::CInt(v)); })
            .property(
                "MouseIcon", [](Self& self, const Args&) { return self.MouseIcon(); },
                [](Self& self, const V& v, const Args&) { self.MouseIcon(v); })
            .property(
                "MaxLength", [](Self& self, const Args&) { return V(self.MaxLength()); },
                [](Self& self, const V& v, const Args&) { self.MaxLength(vb::CLng(v)); })
            .property(
                "Locked", [](Self& self, const Args&) { return V(self.Locked()); },
                [](Self& self, const V& v, const Args&) { self.Locked(vb::CBool(v)); })
            .property("hWnd", [](Self& self, const Args&) { return V(self.hWnd()); })
            .property(
                "Alignment", [](Self& self, const Args&) { return V(self.Alignment()); },
                [](Self& self, const V& v, const Args&) { self.Alignment(vb::CLng(v)); })
            .property(
                "FormatMask", [](Self& self, const Args&) { return V(self.FormatMask()); },
                [](Self& self, const V& v, const Args&) { self.FormatMask(vb::CStr(v)); })
            .property(
                "FormattedText", [](Self& self, const Args&) { return V(self.FormattedText()); },
                [](Self& self, const V& v, const Args&) { self.FormattedText(vb::CStr(v)); })
            .property(
                "FieldType", [](Self& self, const Args&) { return V(self.FieldType()); },
                [](Self& self, const V& v, const Args&) { self.FieldType(vb::CLng(v)); })
            .property(
                "Cursor", [](Self& self, const Args&) { return V(self.Cursor()); },
                [](Self& self, const V& v, const Args&) { self.Cursor(vb::CBool(v)); })
            .property(
                "SelectOnEntry", [](Self& self, const Args&) { return V(self.SelectOnEntry()); },
                [](Self& self, const V& v, const Args&) { self.SelectOnEntry(vb::CBool(v)); })
            .property(
                "Min", [](Self& self, const Args&) { return self.Min(); },
                [](Self& self, const V& v, const Args&) { self.Min(v); })
            .property(
                "Max", [](Self& self, const Args&) { return self.Max(); },
                [](Self& self, const V& v, const Args&) { self.Max(v); })
            .property(
                "TrimZeroes", [](Self& self, const Args&) { return V(self.TrimZeroes()); },
                [](Self& self, const V& v, const Args&) { self.TrimZeroes(vb::CBool(v)); })
            .property(
                "IsDecimal", [](Self& self, const Args&) { return V(self.IsDecimal()); },
                [](Self& self, const V& v, const Args&) { self.IsDecimal(vb::CBool(v)); })
            .property(
                "DispOnly", [](Self& self, const Args&) { return V(self.DispOnly()); },
                [](Self& self, const V& v, const Args&) { self.DispOnly(vb::CBool(v)); })
            .property(
                "ChangeColor", [](Self& self, const Args&) { return color(self.ChangeColor()); },
                [](Self& self, const V& v, const Args&) { self.ChangeColor(toColor(v)); })
            .property(
                "ChangeColorOk", [](Self& self, const Args&) { return V(self.ChangeColorOk()); },
                [](Self& self, const V& v, const Args&) { self.ChangeColorOk(vb::CBool(v)); })
            .property(
                "IMEMode", [](Self& self, const Args&) { return V(self.IMEMode()); },
                [](Self& self, const V& v, const Args&) { self.IMEMode(vb::CLng(v)); })
            .property(
                "ZeroToNull", [](Self& self, const Args&) { return V(self.ZeroToNull()); },
                [](Self& self, const V& v, const Args&) { self.ZeroToNull(vb::CBool(v)); })
            .property(
                "Appearance", [](Self& self, const Args&) { return V(self.Appearance()); },
                [](Self& self, const V& v, const Args&) { self.Appearance(vb::CInt(v)); })
            .property(
                "MainasuOK", [](Self& self, const Args&) { return V(self.MainasuOK()); },
                [](Self& self, const V& v, const Args&) { self.MainasuOK(vb::CBool(v)); })
            .property(
                "AfterDecimal", [](Self& self, const Args&) { return self.AfterDecimal(); },
                [](Self& self, const V& v, const Args&) { self.AfterDecimal(v); })
            // The caption beside the box
            .property(
                "Caption", [](Self& self, const Args&) { return V(self.Caption()); },
                [](Self& self, const V& v, const Args&) { self.Caption(vb::CStr(v)); })
            .property(
                "CaptionFont", [](Self& self, const Args&) { return forms::fontValue(self.CaptionFont()); },
                [](Self& self, const V& v, const Args&) { self.CaptionFont(forms::fontFromValue(v)); })
            .property(
                "CaptionForeColor", [](Self& self, const Args&) { return color(self.CaptionForeColor()); },
                [](Self& self, const V& v, const Args&) { self.CaptionForeColor(toColor(v)); })
            .property(
                "CaptionBackColor", [](Self& self, const Args&) { return color(self.CaptionBackColor()); },
                [](Self& self, const V& v, const Args&) { self.CaptionBackColor(toColor(v)); })
            .property(
                "CaptionHeight", [](Self& self, const Args&) { return V(self.CaptionHeight()); },
                [](Self& self, const V& v, const Args&) { self.CaptionHeight(vb::CInt(v)); })
            .property(
                "UpDownOrRightLeft", [](Self& self, const Args&) { return V(self.UpDownOrRightLeft()); },
                [](Self& self, const V& v, const Args&) { self.UpDownOrRightLeft(vb::CLng(v)); })
            .property(
                "CaptionAlignment", [](Self& self, const Args&) { return V(self.CaptionAlignment()); },
                [](Self& self, const V& v, const Args&) { self.CaptionAlignment(vb::CLng(v)); })
            .property(
                "CaptionWidth", [](Self& self, const Args&) { return V(self.CaptionWidth()); },
                [](Self& self, const V& v, const Args&) { self.CaptionWidth(vb::CInt(v)); })
            .property(
                "CaptionTop", [](Self& self, const Args&) { return V(self.CaptionTop()); },
                [](Self& self, const V& v, const Args&) { self.CaptionTop(vb::CInt(v)); })
            .method("Refresh", run(&SuperTB::Refresh))
            .method("OLEDrag", run(&SuperTB::OLEDrag))
            .method("Copy", run(&SuperTB::Copy))
            .method("Clear", run(&SuperTB::Clear))
            .method("cut", run(&SuperTB::cut))
            .method("Paste", run(&SuperTB::Paste))
            .method("AboutBox", [](Self& self, Args&) { return V(self.AboutBox()); })
            .method("BackColorChange", byFlag(&SuperTB::BackColorChange))
            .method("SetBackColor", byFlag(&SuperTB::SetBackColor));
    // The reference stays valid until the program ends, as it points to the static table; callers
    // may keep it but do not own it.
    return table;
}

}  // namespace lumeno
