#include "controls/small/pallumo/InnerTextBox.h"
#include "controls/small/pallumo/MultiLineTB.h"
#include "controls/small/pallumo/Trap.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/vb/Convert.h"

namespace pallumo {

namespace {

vb::Variant colorValue(uint32_t color) { return vb::Variant(static_cast<int32_t>(color)); }
uint32_t colorOf(const vb::Variant& value) { return static_cast<uint32_t>(vb::CLng(value)); }

const QString kDesignText = QStringLiteral("Text1");

}  // namespace

void MultiLineTB::addMembers() {
    addProperty(
        "ChangeColorOk", [this](const Args&) { return vb::Variant(ChangeColorOk()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { ChangeColorOk(vb::CBool(v)); }); });
    addProperty(
        "ChangeColor", [this](const Args&) { return colorValue(ChangeColor()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { ChangeColor(colorOf(v)); }); });
    addProperty(
        "IMEMode", [this](const Args&) { return vb::Variant(IMEMode()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { IMEMode(vb::CLng(v)); }); });
    addProperty(
        "Appearance", [this](const Args&) { return vb::Variant(Appearance()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { Appearance(vb::CInt(v)); }); });
    addProperty(
        "BorderStyle", [this](const Args&) { return vb::Variant(BorderStyle()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { BorderStyle(vb::CInt(v)); }); });
    addProperty(
        "Text", [this](const Args&) { return vb::Variant(Text()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { Text(vb::CStr(v)); }); });
    addProperty(
        "DispOnly", [this](const Args&) { return vb::Variant(DispOnly()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { DispOnly(vb::CBool(v)); }); });
    addProperty(
        "BackColor", [this](const Args&) { return colorValue(BackColor()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { BackColor(colorOf(v)); }); });
    addProperty(
        "Locked", [this](const Args&) { return vb::Variant(Locked()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { Locked(vb::CBool(v)); }); });
    addMethod("SetBackColor", [this](Args& args) {
        trap([&] {
            bool onOff = vb::CBool(argument(args, 0));
            SetBackColor(onOff);
            args[0] = onOff;
        });
        return vb::Variant();
    });
}

// ---- Persistence ----

void MultiLineTB::InitProperties() {
    trap([&] {
        changeColorOk_ = false;
        changeColor_ = kDefaultChangeColor;
        dispOnly_ = false;
    });
}

void MultiLineTB::ReadProperties(const forms::PropertyBag& bag) {
    trap([&] {
        changeColorOk_ = vb::CBool(bag.read("ChangeColorOk", false));
        changeColor_ = colorOf(bag.read("ChangeColor", colorValue(kDefaultChangeColor)));
        text1_->setImeMode(vb::CInt(bag.read("IMEMode", int16_t{0})));
        text1_->setAppearance(vb::CInt(bag.read("Appearance", int16_t{1})));
        text1_->setBorderStyle(vb::CInt(bag.read("BorderStyle", int16_t{1})));
        text1_->setText(vb::CStr(bag.read("Text", kDesignText)));
        dispOnly_ = vb::CBool(bag.read("DispOnly", false));
        text1_->setBackColor(colorOf(bag.read("BackColor", colorValue(forms::syscolor::WindowBackground))));
        text1_->setLocked(vb::CBool(bag.read("Locked", false)));
    });
}

void MultiLineTB::WriteProperties(forms::PropertyBag& bag) {
    trap([&] {
        bag.write("ChangeColorOk", changeColorOk_, false);
        bag.write("ChangeColor", colorValue(changeColor_), colorValue(kDefaultChangeColor));
        bag.write("IMEMode", text1_->imeMode(), int16_t{0});
        bag.write("Appearance", text1_->appearance(), int16_t{1});
        bag.write("BorderStyle", text1_->borderStyle(), int16_t{1});
        bag.write("Text", text1_->text(), kDesignText);
        bag.write("DispOnly", dispOnly_, false);
        bag.write("BackColor", colorValue(text1_->backColor()),
                  colorValue(forms::syscolor::WindowBackground));
        bag.write("Locked", text1_->locked(), false);
    });
}

}  // namespace pallumo
