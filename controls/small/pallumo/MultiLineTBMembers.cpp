/*
 * Makes the control usable without its C++ type: a table reaches its properties and its method by
 * name with Variant values, and three hosting calls reset, load and save its state. Named writes
 * convert the Variant and then call the typed setters, so they notify like direct writes. Loading
 * and resetting go straight to the fields and the inner box and raise no PropertyChanged. Each
 * default appears both in ReadProperties and in WriteProperties, and the two must stay equal.
 */
#include "controls/small/pallumo/InnerTextBox.h"
#include "controls/small/pallumo/MultiLineTB.h"
#include "controls/small/pallumo/Trap.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/vb/Convert.h"

namespace pallumo {

namespace {

// Variants carry colours as signed 32-bit numbers. A system colour has the top bit set, so
// 0x80000008 is held as -2147483640; colorOf casts it back to the same bits.
vb::Variant colorValue(uint32_t color) { return vb::Variant(static_cast<int32_t>(color)); }
uint32_t colorOf(const vb::Variant& value) { return static_cast<uint32_t>(vb::CLng(value)); }

// Also the text the inner box is constructed with, so loading a design that has no stored text
// leaves the box unchanged and raises no Change.
const QString kDesignText = QStringLiteral("Text1");

}  // namespace

// The setters trap their own errors, but the conversion of the value runs before they are entered;
// the trap in each lambda covers it. A value that cannot be converted is reported and leaves the
// property as it was.
const forms::MemberTable& MultiLineTB::memberTable() const {
    using Self = MultiLineTB;
    using V = vb::Variant;
    // Built once, at the first call, and shared by all instances; that is why the lambdas take the
    // control as an argument and capture nothing. It extends the table of the base class.
    static const forms::MemberTable table =
        forms::MembersOf<Self>(Control::memberTable())
            .property(
                "ChangeColorOk", [](Self& self, const Args&) { return V(self.ChangeColorOk()); },
                [](Self& self, const V& v, const Args&) { trap([&] { self.ChangeColorOk(vb::CBool(v)); }); })
            .property(
                "ChangeColor", [](Self& self, const Args&) { return colorValue(self.ChangeColor()); },
                [](Self& self, const V& v, const Args&) { trap([&] { self.ChangeColor(colorOf(v)); }); })
            .property(
                "IMEMode", [](Self& self, const Args&) { return V(self.IMEMode()); },
                [](Self& self, const V& v, const Args&) { trap([&] { self.IMEMode(vb::CLng(v)); }); })
            .property(
                "Appearance", [](Self& self, const Args&) { return V(self.Appearance()); },
                [](Self& self, const V& v, const Args&) { trap([&] { self.Appearance(vb::CInt(v)); }); })
            .property(
                "BorderStyle", [](Self& self, const Args&) { return V(self.BorderStyle()); },
                [](Self& self, const V& v, const Args&) { trap([&] { self.BorderStyle(vb::CInt(v)); }); })
            .property(
                "Text", [](Self& self, const Args&) { return V(self.Text()); },
                [](Self& self, const V& v, const Args&) { trap([&] { self.Text(vb::CStr(v)); }); })
            .property(
                "DispOnly", [](Self& self, const Args&) { return V(self.DispOnly()); },
                [](Self& self, const V& v, const Args&) { trap([&] { self.DispOnly(vb::CBool(v)); }); })
            .property(
                "BackColor", [](Self& self, const Args&) { return colorValue(self.BackColor()); },
                [](Self& self, const V& v, const Args&) { trap([&] { self.BackColor(colorOf(v)); }); })
            .property(
                "Locked", [](Self& self, const Args&) { return V(self.Locked()); },
                [](Self& self, const V& v, const Args&) { trap([&] { self.Locked(vb::CBool(v)); }); })
            .method("SetBackColor", [](Self& self, Args& args) {
                trap([&] {
                    bool onOff = vb::CBool(argument(args, 0));
                    self.SetBackColor(onOff);
                    // OnOff is a by-reference argument, so the caller gets its value back, now as
                    // a Boolean: a 1 passed in returns as True.
                    args[0] = onOff;
                });
                // Empty is also the answer after a reported failure.
                return V();
            });
    return table;
}

// ---- Persistence ----

void MultiLineTB::InitProperties() {
    // The inner box is left alone: its values for a new instance come from its constructor.
    trap([&] {
        changeColorOk_ = false;
        changeColor_ = kDefaultChangeColor;
        dispOnly_ = false;
    });
}

void MultiLineTB::ReadProperties(const forms::PropertyBag& bag) {
    // The values are loaded in this order under one trap, so a value that fails to convert keeps
    // the ones before it and skips the ones after it.
    trap([&] {
        changeColorOk_ = vb::CBool(bag.read("ChangeColorOk", false));
        changeColor_ = colorOf(bag.read("ChangeColor", colorValue(kDefaultChangeColor)));
        text1_->setImeMode(vb::CInt(bag.read("IMEMode", int16_t{0})));
        text1_->setAppearance(vb::CInt(bag.read("Appearance", int16_t{1})));
        text1_->setBorderStyle(vb::CInt(bag.read("BorderStyle", int16_t{1})));
        // A text that differs raises Change at this point, when DispOnly, BackColor and Locked
        // still have their former values.
        text1_->setText(vb::CStr(bag.read("Text", kDesignText)));
        dispOnly_ = vb::CBool(bag.read("DispOnly", false));
        text1_->setBackColor(colorOf(bag.read("BackColor", colorValue(forms::syscolor::WindowBackground))));
        text1_->setLocked(vb::CBool(bag.read("Locked", false)));
    });
}

void MultiLineTB::WriteProperties(forms::PropertyBag& bag) {
    // The limit given to setMaxLength is not stored, so the host has to set it on each control it
    // creates.
    trap([&] {
        bag.write("ChangeColorOk", changeColorOk_, false);
        bag.write("ChangeColor", colorValue(changeColor_), colorValue(kDefaultChangeColor));
        bag.write("IMEMode", text1_->imeMode(), int16_t{0});
        bag.write("Appearance", text1_->appearance(), int16_t{1});
        bag.write("BorderStyle", text1_->borderStyle(), int16_t{1});
        bag.write("Text", text1_->text(), kDesignText);
        bag.write("DispOnly", dispOnly_, false);
        // Saves the colour the box shows at this moment, since no separate resting value is kept.
        bag.write("BackColor", colorValue(text1_->backColor()),
                  colorValue(forms::syscolor::WindowBackground));
        bag.write("Locked", text1_->locked(), false);
    });
}

}  // namespace pallumo
