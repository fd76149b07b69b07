// The three ways a box gets its design: the values of a new instance, the load of a stored design
// (the screens' way) and the save of it. The order of the keys is part of the stored designs.
#include "controls/supertb/ErrorBox.h"
#include "controls/supertb/InnerTextBox.h"
#include "controls/supertb/SuperTB.h"
#include "controls/supertb/SuperTBFormat.h"
#include "runtime/forms/Ambient.h"
#include "runtime/forms/FontValue.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace lumeno {

namespace {

// In these OLE colours a set top bit marks an entry of the system palette, here number 15, instead
// of a fixed colour.
constexpr uint32_t kButtonFace = 0x8000000Fu;
constexpr uint32_t kWindowText = 0x80000008u;
constexpr uint32_t kButtonText = 0x80000012u;
// The low byte is red and the next green, so 0xFFFF is full red plus full green.
constexpr uint32_t kYellow = 0xFFFFu;
constexpr int16_t kCaptionSize = 200;

vb::Variant color(uint32_t ole) { return vb::Variant(static_cast<int32_t>(ole)); }
uint32_t toColor(const vb::Variant& v) { return static_cast<uint32_t>(vb::CLng(v)); }
// Makes the Integer Variant that matches the int16_t fields; a bare 1 in the calls below would be
// an int.
vb::Variant i16(int16_t v) { return vb::Variant(v); }

// Runs one step of the new-instance initialisation; a failing step is skipped without a word.
template <class Step>
void quietly(Step&& step) {
    // A throw ends this step alone, but what the step did before it stays done. Only vb::Error is
    // caught; other exceptions go on to the caller.
    try {
        step();
    } catch (const vb::Error&) {
        // The property keeps the value it had; the other steps still run.
    }
}

}  // namespace

// Builds a box as a screen describes it: the entries are collected in a bag, which then goes
// through the same load as a stored design. Keys that the list leaves out take the defaults in
// readStoredValues.
SuperTB* SuperTB::fromDesign(QWidget* parent, std::initializer_list<forms::PropertyBag::Entry> design) {
    auto* box = new SuperTB(parent);
    forms::PropertyBag bag;
    for (const auto& entry : design) bag.write(entry.key, entry.value);
    box->ReadProperties(bag);
    return box;
}

void SuperTB::InitProperties() {
    const forms::Ambient ambient = forms::ambientOf(*this);
    // The work is split into independent steps so that one failing font or colour does not keep
    // the rest from being set.
    quietly([&] {
        formatMask_.clear();
        formattedText_.clear();
    });
    quietly([&] { CaptionFont(ambient.font); });
    quietly([&] { Font(ambient.font); });
    quietly([&] { CaptionForeColor(ambient.foreColor); });
    quietly([&] { CaptionBackColor(ambient.backColor); });
    quietly([&] {
        // These fields are set directly, without notices and without the checks of the properties;
        // the Cursor property, for one, throws in user mode.
        fieldType_ = 数値;
        cursor_ = true;
        selectOnEntry_ = true;
        min_ = vb::Variant();
        max_ = vb::Variant();
        trimZeroes_ = true;
        isDecimal_ = false;
        captionHeight_ = kCaptionSize;
        dispOnly_ = false;
        upDownOrRightLeft_ = 縦;
        captionWidth_ = kCaptionSize;
        changeColor_ = kYellow;
        changeColorOk_ = false;
        captionTop_ = 0;
        zeroToNull_ = false;
    });
    quietly([&] {
        label1_->setFont(ambient.font);
        text1_->setDesignFont(ambient.font);
    });
    quietly([&] {
        setSurfaceBackground(ambient.backColor);
        setCaptionBackground(ambient.backColor);
    });
    quietly([&] { setTextForeground(ambient.foreColor); });
    quietly([&] {
        mainasuOK_ = false;
        // An Integer 2, the same value and type the load falls back to.
        afterDecimal_ = vb::Variant(int16_t{2});
    });
}

void SuperTB::ReadProperties(const forms::PropertyBag& bag) {
    // One handler spans the whole load, unlike the steps of InitProperties: the first throw ends
    // it, and the fields further down keep the values they had.
    errorbox::handler([&] { readStoredValues(bag); });
}

void SuperTB::readStoredValues(const forms::PropertyBag& bag) {
    const forms::Ambient ambient = forms::ambientOf(*this);
    const vb::Variant ambientFont = forms::fontValue(ambient.font);
    // Each read names the default for a missing key. writeStoredValues repeats these defaults, so
    // a changed one has to be changed in both places.
    setTextBackground(toColor(bag.read("BackColor", color(kButtonFace))));
    setTextForeground(toColor(bag.read("ForeColor", color(kWindowText))));
    text1_->setEnabled(vb::CBool(bag.read("Enabled", true)));
    text1_->setDesignFont(forms::fontFromValue(bag.read("Font", ambientFont)));
    borderStyle_ = vb::CInt(bag.read("BorderStyle", i16(1)));
    applyBorder();
    text1_->writeText(vb::CStr(bag.read("Text", "Text1")));
    // The same cut to one character as in the PasswordChar property, which is bypassed here.
    passwordChar_ = vb::CStr(bag.read("PasswordChar", "")).left(1);
    text1_->setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    oleDropMode_ = vb::CInt(bag.read("OLEDropMode", i16(0)));
    text1_->setAcceptDrops(oleDropMode_ != 0);
    oleDragMode_ = vb::CInt(bag.read("OLEDragMode", i16(0)));
    text1_->setDragEnabled(oleDragMode_ != 0);
    mousePointer_ = vb::CInt(bag.read("MousePointer", i16(0)));
    MouseIcon(bag.read("MouseIcon", vb::Variant::nothing()));
    text1_->setLimit(vb::CLng(bag.read("MaxLength", 0)));
    text1_->setReadOnly(vb::CBool(bag.read("Locked", false)));
    label1_->setText(vb::CStr(bag.read("Caption", "Label1")));
    setTextAlignment(vb::CInt(bag.read("Alignment", i16(0))));
    formatMask_ = vb::CStr(bag.read("FormatMask", ""));
    label1_->setFont(forms::fontFromValue(bag.read("CaptionFont", ambientFont)));
    setCaptionForeground(toColor(bag.read("CaptionForeColor", color(kButtonText))));
    fieldType_ = vb::CLng(bag.read("FieldType", 0));
    cursor_ = vb::CBool(bag.read("Cursor", true));
    selectOnEntry_ = vb::CBool(bag.read("SelectOnEntry", true));
    // Min and Max stay Variants without conversion, so an Empty bound is not turned into 0.
    min_ = bag.read("Min", vb::Variant());
    max_ = bag.read("Max", vb::Variant());
    trimZeroes_ = vb::CBool(bag.read("TrimZeroes", true));
    isDecimal_ = vb::CBool(bag.read("IsDecimal", false));
    captionHeight_ = vb::CInt(bag.read("CaptionHeight", i16(kCaptionSize)));
    dispOnly_ = vb::CBool(bag.read("DispOnly", false));
    upDownOrRightLeft_ = vb::CInt(bag.read("UpDownOrRightLeft", i16(0)));
    setCaptionAlignment(vb::CInt(bag.read("CaptionAlignment", i16(0))));
    captionWidth_ = vb::CInt(bag.read("CaptionWidth", i16(kCaptionSize)));
    changeColor_ = toColor(bag.read("ChangeColor", color(kYellow)));
    changeColorOk_ = vb::CBool(bag.read("ChangeColorOk", false));
    captionTop_ = vb::CInt(bag.read("CaptionTop", i16(0)));
    setInputMethodMode(vb::CInt(bag.read("IMEMode", i16(0))));
    zeroToNull_ = vb::CBool(bag.read("ZeroToNull", false));
    appearance_ = vb::CInt(bag.read("Appearance", i16(1)));
    // Second run, needed because appearance_ was only read just now; the first one followed
    // borderStyle_.
    applyBorder();
    setSurfaceBackground(ambient.backColor);
    setCaptionBackground(ambient.backColor);
    mainasuOK_ = vb::CBool(bag.read("MainasuOK", false));
    afterDecimal_ = bag.read("AfterDecimal", i16(2));
}

void SuperTB::WriteProperties(forms::PropertyBag& bag) {
    errorbox::handler([&] { writeStoredValues(bag); });
}

void SuperTB::writeStoredValues(forms::PropertyBag& bag) {
    const vb::Variant ambientFont = forms::fontValue(forms::ambientOf(*this).font);
    // The third argument is the default that the load uses for this key. If the two differed, a
    // value left out as equal to the default would come back as another one.
    bag.write("BackColor", color(textBack_), color(kButtonFace));
    bag.write("ForeColor", color(textFore_), color(kWindowText));
    bag.write("Enabled", text1_->isEnabled(), true);
    bag.write("Font", forms::fontValue(text1_->designFont()), ambientFont);
    bag.write("BorderStyle", borderStyle_, i16(1));
    // Currency fields have their signs converted for storage; every other type stores the box's
    // text as it is. The raw text of the box is taken, not the Text property.
    const QString text = fieldType_ == 通貨 ? storedCurrencySigns(text1_->text()) : text1_->text();
    bag.write("Text", text, "Text1");
    bag.write("PasswordChar", passwordChar_, "");
    bag.write("OLEDropMode", oleDropMode_, i16(0));
    bag.write("OLEDragMode", oleDragMode_, i16(0));
    bag.write("MousePointer", mousePointer_, i16(0));
    bag.write("MouseIcon", mouseIcon_, vb::Variant::nothing());
    bag.write("MaxLength", text1_->limit(), 0);
    bag.write("Locked", text1_->isReadOnly(), false);
    bag.write("Caption", label1_->text(), "Label1");
    // Worked out from the flags of the box, where the load put it through setTextAlignment:
    // centred text gives 2.
    bag.write("Alignment", Alignment(), i16(0));
    bag.write("FormatMask", formatMask_, "");
    bag.write("CaptionFont", forms::fontValue(label1_->font()), ambientFont);
    bag.write("CaptionForeColor", color(captionFore_), color(kButtonText));
    bag.write("CaptionBackColor", color(captionBack_), color(kButtonFace));
    bag.write("FieldType", fieldType_, 0);
    bag.write("Cursor", cursor_, true);
    bag.write("SelectOnEntry", selectOnEntry_, true);
    bag.write("Min", min_, vb::Variant());
    bag.write("Max", max_, vb::Variant());
    bag.write("TrimZeroes", trimZeroes_, true);
    bag.write("IsDecimal", isDecimal_, false);
    bag.write("CaptionHeight", captionHeight_, i16(kCaptionSize));
    // The field is used because the DispOnly property refuses to be read in user mode; the same
    // goes for cursor_ above.
    bag.write("DispOnly", dispOnly_, false);
    bag.write("UpDownOrRightLeft", upDownOrRightLeft_, i16(0));
    bag.write("CaptionAlignment", CaptionAlignment(), i16(0));
    bag.write("CaptionWidth", captionWidth_, i16(kCaptionSize));
    bag.write("ChangeColor", color(changeColor_), color(kYellow));
    bag.write("ChangeColorOk", changeColorOk_, false);
    bag.write("CaptionTop", captionTop_, i16(0));
    bag.write("IMEMode", imeMode_, i16(0));
    bag.write("ZeroToNull", zeroToNull_, false);
    bag.write("Appearance", appearance_, i16(1));
    bag.write("MainasuOK", mainasuOK_, false);
    bag.write("AfterDecimal", afterDecimal_, i16(2));
}

}  // namespace lumeno
