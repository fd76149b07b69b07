// The members of the box as the display layer and the toolkit reach them: by name, with Variants.
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/FontValue.h"
#include "runtime/vb/Convert.h"

namespace lumeno {

namespace {

vb::Variant color(uint32_t ole) { return vb::Variant(static_cast<int32_t>(ole)); }
uint32_t toColor(const vb::Variant& v) { return static_cast<uint32_t>(vb::CLng(v)); }

}  // namespace

// Text_ is a second name of Text; BackColor, ForeColor, Enabled and Refresh replace the common ones.
const forms::MemberTable& SuperTB::memberTable() const {
    using V = vb::Variant;
    // The flag is passed by reference, as the callers' variable.
    auto byFlag = [](V (SuperTB::*change)(bool&)) {
        return [change](SuperTB& self, Args& args) {
            bool flag = vb::CBool(argument(args, 0));
            const V result = (self.*change)(flag);
            args[0] = V(flag);
            return result;
        };
    };
    auto run = [](void (SuperTB::*action)()) {
        return [action](SuperTB& self, Args&) {
            (self.*action)();
            return V();
        };
    };
    auto text = [](SuperTB& self, const Args&) { return V(self.Text()); };
    auto setText = [](SuperTB& self, const V& v, const Args&) { self.Text(vb::CStr(v)); };
    static const forms::MemberTable table =
        forms::MembersOf<SuperTB>(Control::memberTable())
            .property("Text", text, setText)
            .property("Text_", text, setText)
            .property("Text", text, setText)
            .property("Text_", text, setText)
            .property(
                "BackColor", [](SuperTB& self, const Args&) { return color(self.BackColor()); },
                [](SuperTB& self, const V& v, const Args&) { self.BackColor(toColor(v)); })
            .property(
                "ForeColor", [](SuperTB& self, const Args&) { return color(self.ForeColor()); },
                [](SuperTB& self, const V& v, const Args&) { self.ForeColor(toColor(v)); })
            .property(
                "Enabled", [](SuperTB& self, const Args&) { return V(self.Enabled()); },
                [](SuperTB& self, const V& v, const Args&) { self.Enabled(vb::CBool(v)); })
            .property(
                "Font", [](SuperTB& self, const Args&) { return forms::fontValue(self.Font()); },
                [](SuperTB& self, const V& v, const Args&) { self.Font(forms::fontFromValue(v)); })
            .property(
                "BorderStyle", [](SuperTB& self, const Args&) { return V(self.BorderStyle()); },
                [](SuperTB& self, const V& v, const Args&) { self.BorderStyle(vb::CInt(v)); })
            .property(
                "SelText", [](SuperTB& self, const Args&) { return V(self.SelText()); },
                [](SuperTB& self, const V& v, const Args&) { self.SelText(vb::CStr(v)); })
            .property(
                "SelStart", [](SuperTB& self, const Args&) { return V(self.SelStart()); },
                [](SuperTB& self, const V& v, const Args&) { self.SelStart(vb::CLng(v)); })
            .property(
                "SelLength", [](SuperTB& self, const Args&) { return V(self.SelLength()); },
                [](SuperTB& self, const V& v, const Args&) { self.SelLength(vb::CLng(v)); })
            .property(
                "PasswordChar", [](SuperTB& self, const Args&) { return V(self.PasswordChar()); },
                [](SuperTB& self, const V& v, const Args&) { self.PasswordChar(vb::CStr(v)); })
            .property(
                "OLEDropMode", [](SuperTB& self, const Args&) { return V(self.OLEDropMode()); },
                [](SuperTB& self, const V& v, const Args&) { self.OLEDropMode(vb::CInt(v)); })
            .property(
                "OLEDragMode", [](SuperTB& self, const Args&) { return V(self.OLEDragMode()); },
                [](SuperTB& self, const V& v, const Args&) { self.OLEDragMode(vb::CInt(v)); })
            .property(
                "MousePointer", [](SuperTB& self, const Args&) { return V(self.MousePointer()); },
                [](SuperTB& self, const V& v, const Args&) { self.MousePointer(vb::CInt(v)); })
            .property(
                "MouseIcon", [](SuperTB& self, const Args&) { return self.MouseIcon(); },
                [](SuperTB& self, const V& v, const Args&) { self.MouseIcon(v); })
            .property(
                "MaxLength", [](SuperTB& self, const Args&) { return V(self.MaxLength()); },
                [](SuperTB& self, const V& v, const Args&) { self.MaxLength(vb::CLng(v)); })
            .property(
                "Locked", [](SuperTB& self, const Args&) { return V(self.Locked()); },
                [](SuperTB& self, const V& v, const Args&) { self.Locked(vb::CBool(v)); })
            .property("hWnd", [](SuperTB& self, const Args&) { return V(self.hWnd()); })
            .property(
                "Alignment", [](SuperTB& self, const Args&) { return V(self.Alignment()); },
                [](SuperTB& self, const V& v, const Args&) { self.Alignment(vb::CLng(v)); })
            .property(
                "FormatMask", [](SuperTB& self, const Args&) { return V(self.FormatMask()); },
                [](SuperTB& self, const V& v, const Args&) { self.FormatMask(vb::CStr(v)); })
            .property(
                "FormattedText", [](SuperTB& self, const Args&) { return V(self.FormattedText()); },
                [](SuperTB& self, const V& v, const Args&) { self.FormattedText(vb::CStr(v)); })
            .property(
                "FieldType", [](SuperTB& self, const Args&) { return V(self.FieldType()); },
                [](SuperTB& self, const V& v, const Args&) { self.FieldType(vb::CLng(v)); })
            .property(
                "Cursor", [](SuperTB& self, const Args&) { return V(self.Cursor()); },
                [](SuperTB& self, const V& v, const Args&) { self.Cursor(vb::CBool(v)); })
            .property(
                "SelectOnEntry", [](SuperTB& self, const Args&) { return V(self.SelectOnEntry()); },
                [](SuperTB& self, const V& v, const Args&) { self.SelectOnEntry(vb::CBool(v)); })
            .property(
                "Min", [](SuperTB& self, const Args&) { return self.Min(); },
                [](SuperTB& self, const V& v, const Args&) { self.Min(v); })
            .property(
                "Max", [](SuperTB& self, const Args&) { return self.Max(); },
                [](SuperTB& self, const V& v, const Args&) { self.Max(v); })
            .property(
                "TrimZeroes", [](SuperTB& self, const Args&) { return V(self.TrimZeroes()); },
                [](SuperTB& self, const V& v, const Args&) { self.TrimZeroes(vb::CBool(v)); })
            .property(
                "IsDecimal", [](SuperTB& self, const Args&) { return V(self.IsDecimal()); },
                [](SuperTB& self, const V& v, const Args&) { self.IsDecimal(vb::CBool(v)); })
            .property(
                "DispOnly", [](SuperTB& self, const Args&) { return V(self.DispOnly()); },
                [](SuperTB& self, const V& v, const Args&) { self.DispOnly(vb::CBool(v)); })
            .property(
                "ChangeColor", [](SuperTB& self, const Args&) { return color(self.ChangeColor()); },
                [](SuperTB& self, const V& v, const Args&) { self.ChangeColor(toColor(v)); })
            .property(
                "ChangeColorOk", [](SuperTB& self, const Args&) { return V(self.ChangeColorOk()); },
                [](SuperTB& self, const V& v, const Args&) { self.ChangeColorOk(vb::CBool(v)); })
            .property(
                "IMEMode", [](SuperTB& self, const Args&) { return V(self.IMEMode()); },
                [](SuperTB& self, const V& v, const Args&) { self.IMEMode(vb::CLng(v)); })
            .property(
                "ZeroToNull", [](SuperTB& self, const Args&) { return V(self.ZeroToNull()); },
                [](SuperTB& self, const V& v, const Args&) { self.ZeroToNull(vb::CBool(v)); })
            .property(
                "Appearance", [](SuperTB& self, const Args&) { return V(self.Appearance()); },
                [](SuperTB& self, const V& v, const Args&) { self.Appearance(vb::CInt(v)); })
            .property(
                "MainasuOK", [](SuperTB& self, const Args&) { return V(self.MainasuOK()); },
                [](SuperTB& self, const V& v, const Args&) { self.MainasuOK(vb::CBool(v)); })
            .property(
                "AfterDecimal", [](SuperTB& self, const Args&) { return self.AfterDecimal(); },
                [](SuperTB& self, const V& v, const Args&) { self.AfterDecimal(v); })
            // The caption beside the box
            .property(
                "Caption", [](SuperTB& self, const Args&) { return V(self.Caption()); },
                [](SuperTB& self, const V& v, const Args&) { self.Caption(vb::CStr(v)); })
            .property(
                "CaptionFont",
                [](SuperTB& self, const Args&) { return forms::fontValue(self.CaptionFont()); },
                [](SuperTB& self, const V& v, const Args&) { self.CaptionFont(forms::fontFromValue(v)); })
            .property(
                "CaptionForeColor", [](SuperTB& self, const Args&) { return color(self.CaptionForeColor()); },
                [](SuperTB& self, const V& v, const Args&) { self.CaptionForeColor(toColor(v)); })
            .property(
                "CaptionBackColor", [](SuperTB& self, const Args&) { return color(self.CaptionBackColor()); },
                [](SuperTB& self, const V& v, const Args&) { self.CaptionBackColor(toColor(v)); })
            .property(
                "CaptionHeight", [](SuperTB& self, const Args&) { return V(self.CaptionHeight()); },
                [](SuperTB& self, const V& v, const Args&) { self.CaptionHeight(vb::CInt(v)); })
            .property(
                "UpDownOrRightLeft", [](SuperTB& self, const Args&) { return V(self.UpDownOrRightLeft()); },
                [](SuperTB& self, const V& v, const Args&) { self.UpDownOrRightLeft(vb::CLng(v)); })
            .property(
                "CaptionAlignment", [](SuperTB& self, const Args&) { return V(self.CaptionAlignment()); },
                [](SuperTB& self, const V& v, const Args&) { self.CaptionAlignment(vb::CLng(v)); })
            .property(
                "CaptionWidth", [](SuperTB& self, const Args&) { return V(self.CaptionWidth()); },
                [](SuperTB& self, const V& v, const Args&) { self.CaptionWidth(vb::CInt(v)); })
            .property(
                "CaptionTop", [](SuperTB& self, const Args&) { return V(self.CaptionTop()); },
                [](SuperTB& self, const V& v, const Args&) { self.CaptionTop(vb::CInt(v)); })
            .method("Refresh", run(&SuperTB::Refresh))
            .method("OLEDrag", run(&SuperTB::OLEDrag))
            .method("Copy", run(&SuperTB::Copy))
            .method("Clear", run(&SuperTB::Clear))
            .method("cut", run(&SuperTB::cut))
            .method("Paste", run(&SuperTB::Paste))
            .method("AboutBox", [](SuperTB& self, Args&) { return V(self.AboutBox()); })
            .method("BackColorChange", byFlag(&SuperTB::BackColorChange))
            .method("SetBackColor", byFlag(&SuperTB::SetBackColor));
    return table;
}

}  // namespace lumeno
