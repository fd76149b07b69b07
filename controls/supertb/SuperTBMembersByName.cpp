// The members of the box as the display layer and the toolkit reach them: by name, with Variants.
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/FontValue.h"
#include "runtime/vb/Convert.h"

namespace lumeno {

namespace {

vb::Variant color(uint32_t ole) { return vb::Variant(static_cast<int32_t>(ole)); }
uint32_t toColor(const vb::Variant& v) { return static_cast<uint32_t>(vb::CLng(v)); }

}  // namespace

void SuperTB::addMembers() {
    addValueMembers();
    addCaptionMembers();
    addMethods();
}

void SuperTB::addValueMembers() {
    using V = vb::Variant;
    auto text = [this](const Args&) { return V(Text()); };
    auto setText = [this](const V& v, const Args&) { Text(vb::CStr(v)); };
    addProperty("Text", text, setText);
    addProperty("Text_", text, setText);
    addProperty(
        "BackColor", [this](const Args&) { return color(BackColor()); },
        [this](const V& v, const Args&) { BackColor(toColor(v)); });
    addProperty(
        "ForeColor", [this](const Args&) { return color(ForeColor()); },
        [this](const V& v, const Args&) { ForeColor(toColor(v)); });
    addProperty(
        "Enabled", [this](const Args&) { return V(Enabled()); },
        [this](const V& v, const Args&) { Enabled(vb::CBool(v)); });
    addProperty(
        "Font", [this](const Args&) { return forms::fontValue(Font()); },
        [this](const V& v, const Args&) { Font(forms::fontFromValue(v)); });
    addProperty(
        "BorderStyle", [this](const Args&) { return V(BorderStyle()); },
        [this](const V& v, const Args&) { BorderStyle(vb::CInt(v)); });
    addProperty(
        "SelText", [this](const Args&) { return V(SelText()); },
        [this](const V& v, const Args&) { SelText(vb::CStr(v)); });
    addProperty(
        "SelStart", [this](const Args&) { return V(SelStart()); },
        [this](const V& v, const Args&) { SelStart(vb::CLng(v)); });
    addProperty(
        "SelLength", [this](const Args&) { return V(SelLength()); },
        [this](const V& v, const Args&) { SelLength(vb::CLng(v)); });
    addProperty(
        "PasswordChar", [this](const Args&) { return V(PasswordChar()); },
        [this](const V& v, const Args&) { PasswordChar(vb::CStr(v)); });
    addProperty(
        "OLEDropMode", [this](const Args&) { return V(OLEDropMode()); },
        [this](const V& v, const Args&) { OLEDropMode(vb::CInt(v)); });
    addProperty(
        "OLEDragMode", [this](const Args&) { return V(OLEDragMode()); },
        [this](const V& v, const Args&) { OLEDragMode(vb::CInt(v)); });
    addProperty(
        "MousePointer", [this](const Args&) { return V(MousePointer()); },
        [this](const V& v, const Args&) { MousePointer(vb::CInt(v)); });
    addProperty(
        "MouseIcon", [this](const Args&) { return MouseIcon(); },
        [this](const V& v, const Args&) { MouseIcon(v); });
    addProperty(
        "MaxLength", [this](const Args&) { return V(MaxLength()); },
        [this](const V& v, const Args&) { MaxLength(vb::CLng(v)); });
    addProperty(
        "Locked", [this](const Args&) { return V(Locked()); },
        [this](const V& v, const Args&) { Locked(vb::CBool(v)); });
    addProperty("hWnd", [this](const Args&) { return V(hWnd()); });
    addProperty(
        "Alignment", [this](const Args&) { return V(Alignment()); },
        [this](const V& v, const Args&) { Alignment(vb::CLng(v)); });
    addProperty(
        "FormatMask", [this](const Args&) { return V(FormatMask()); },
        [this](const V& v, const Args&) { FormatMask(vb::CStr(v)); });
    addProperty(
        "FormattedText", [this](const Args&) { return V(FormattedText()); },
        [this](const V& v, const Args&) { FormattedText(vb::CStr(v)); });
    addProperty(
        "FieldType", [this](const Args&) { return V(FieldType()); },
        [this](const V& v, const Args&) { FieldType(vb::CLng(v)); });
    addProperty(
        "Cursor", [this](const Args&) { return V(Cursor()); },
        [this](const V& v, const Args&) { Cursor(vb::CBool(v)); });
    addProperty(
        "SelectOnEntry", [this](const Args&) { return V(SelectOnEntry()); },
        [this](const V& v, const Args&) { SelectOnEntry(vb::CBool(v)); });
    addProperty(
        "Min", [this](const Args&) { return Min(); }, [this](const V& v, const Args&) { Min(v); });
    addProperty(
        "Max", [this](const Args&) { return Max(); }, [this](const V& v, const Args&) { Max(v); });
    addProperty(
        "TrimZeroes", [this](const Args&) { return V(TrimZeroes()); },
        [this](const V& v, const Args&) { TrimZeroes(vb::CBool(v)); });
    addProperty(
        "IsDecimal", [this](const Args&) { return V(IsDecimal()); },
        [this](const V& v, const Args&) { IsDecimal(vb::CBool(v)); });
    addProperty(
        "DispOnly", [this](const Args&) { return V(DispOnly()); },
        [this](const V& v, const Args&) { DispOnly(vb::CBool(v)); });
    addProperty(
        "ChangeColor", [this](const Args&) { return color(ChangeColor()); },
        [this](const V& v, const Args&) { ChangeColor(toColor(v)); });
    addProperty(
        "ChangeColorOk", [this](const Args&) { return V(ChangeColorOk()); },
        [this](const V& v, const Args&) { ChangeColorOk(vb::CBool(v)); });
    addProperty(
        "IMEMode", [this](const Args&) { return V(IMEMode()); },
        [this](const V& v, const Args&) { IMEMode(vb::CLng(v)); });
    addProperty(
        "ZeroToNull", [this](const Args&) { return V(ZeroToNull()); },
        [this](const V& v, const Args&) { ZeroToNull(vb::CBool(v)); });
    addProperty(
        "Appearance", [this](const Args&) { return V(Appearance()); },
        [this](const V& v, const Args&) { Appearance(vb::CInt(v)); });
    addProperty(
        "MainasuOK", [this](const Args&) { return V(MainasuOK()); },
        [this](const V& v, const Args&) { MainasuOK(vb::CBool(v)); });
    addProperty(
        "AfterDecimal", [this](const Args&) { return AfterDecimal(); },
        [this](const V& v, const Args&) { AfterDecimal(v); });
}

void SuperTB::addCaptionMembers() {
    using V = vb::Variant;
    addProperty(
        "Caption", [this](const Args&) { return V(Caption()); },
        [this](const V& v, const Args&) { Caption(vb::CStr(v)); });
    addProperty(
        "CaptionFont", [this](const Args&) { return forms::fontValue(CaptionFont()); },
        [this](const V& v, const Args&) { CaptionFont(forms::fontFromValue(v)); });
    addProperty(
        "CaptionForeColor", [this](const Args&) { return color(CaptionForeColor()); },
        [this](const V& v, const Args&) { CaptionForeColor(toColor(v)); });
    addProperty(
        "CaptionBackColor", [this](const Args&) { return color(CaptionBackColor()); },
        [this](const V& v, const Args&) { CaptionBackColor(toColor(v)); });
    addProperty(
        "CaptionHeight", [this](const Args&) { return V(CaptionHeight()); },
        [this](const V& v, const Args&) { CaptionHeight(vb::CInt(v)); });
    addProperty(
        "UpDownOrRightLeft", [this](const Args&) { return V(UpDownOrRightLeft()); },
        [this](const V& v, const Args&) { UpDownOrRightLeft(vb::CLng(v)); });
    addProperty(
        "CaptionAlignment", [this](const Args&) { return V(CaptionAlignment()); },
        [this](const V& v, const Args&) { CaptionAlignment(vb::CLng(v)); });
    addProperty(
        "CaptionWidth", [this](const Args&) { return V(CaptionWidth()); },
        [this](const V& v, const Args&) { CaptionWidth(vb::CInt(v)); });
    addProperty(
        "CaptionTop", [this](const Args&) { return V(CaptionTop()); },
        [this](const V& v, const Args&) { CaptionTop(vb::CInt(v)); });
}

void SuperTB::addMethods() {
    using V = vb::Variant;
    auto run = [](auto&& body) {
        return [body](Args&) {
            body();
            return V();
        };
    };
    addMethod("Refresh", run([this] { Refresh(); }));
    addMethod("OLEDrag", run([this] { OLEDrag(); }));
    addMethod("Copy", run([this] { Copy(); }));
    addMethod("Clear", run([this] { Clear(); }));
    addMethod("cut", run([this] { cut(); }));
    addMethod("Paste", run([this] { Paste(); }));
    addMethod("AboutBox", [this](Args&) { return V(AboutBox()); });
    // The flag is passed by reference, as the callers' variable.
    addMethod("BackColorChange", [this](Args& args) {
        bool flag = vb::CBool(argument(args, 0));
        const V result = BackColorChange(flag);
        args[0] = V(flag);
        return result;
    });
    addMethod("SetBackColor", [this](Args& args) {
        bool flag = vb::CBool(argument(args, 0));
        const V result = SetBackColor(flag);
        args[0] = V(flag);
        return result;
    });
}

}  // namespace lumeno
