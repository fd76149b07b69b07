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

const forms::MemberTable& MultiLineTB::memberTable() const {
    static const forms::MemberTable table =
        forms::MembersOf<MultiLineTB>(Control::memberTable())
            .property(
                "ChangeColorOk",
                [](MultiLineTB& self, const Args&) { return vb::Variant(self.ChangeColorOk()); },
                [](MultiLineTB& self, const vb::Variant& v, const Args&) {
                    trap([&] { self.ChangeColorOk(vb::CBool(v)); });
                })
            .property(
                "ChangeColor", [](MultiLineTB& self, const Args&) { return colorValue(self.ChangeColor()); },
                [](MultiLineTB& self, const vb::Variant& v, const Args&) {
                    trap([&] { self.ChangeColor(colorOf(v)); });
                })
            .property(
                "IMEMode", [](MultiLineTB& self, const Args&) { return vb::Variant(self.IMEMode()); },
                [](MultiLineTB& self, const vb::Variant& v, const Args&) {
                    trap([&] { self.IMEMode(vb::CLng(v)); });
                })
            .property(
                "Appearance", [](MultiLineTB& self, const Args&) { return vb::Variant(self.Appearance()); },
                [](MultiLineTB& self, const vb::Variant& v, const Args&) {
                    trap([&] { self.Appearance(vb::CInt(v)); });
                })
            .property(
                "BorderStyle", [](MultiLineTB& self, const Args&) { return vb::Variant(self.BorderStyle()); },
                [](MultiLineTB& self, const vb::Variant& v, const Args&) {
                    trap([&] { self.BorderStyle(vb::CInt(v)); });
                })
            .property(
                "Text", [](MultiLineTB& self, const Args&) { return vb::Variant(self.Text()); },
                [](MultiLineTB& self, const vb::Variant& v, const Args&) {
                    trap([&] { self.Text(vb::CStr(v)); });
                })
            .property(
                "DispOnly", [](MultiLineTB& self, const Args&) { return vb::Variant(self.DispOnly()); },
                [](MultiLineTB& self, const vb::Variant& v, const Args&) {
                    trap([&] { self.DispOnly(vb::CBool(v)); });
                })
            .property(
                "BackColor", [](MultiLineTB& self, const Args&) { return colorValue(self.BackColor()); },
                [](MultiLineTB& self, const vb::Variant& v, const Args&) {
                    trap([&] { self.BackColor(colorOf(v)); });
                })
            .property(
                "Locked", [](MultiLineTB& self, const Args&) { return vb::Variant(self.Locked()); },
                [](MultiLineTB& self, const vb::Variant& v, const Args&) {
                    trap([&] { self.Locked(vb::CBool(v)); });
                })
            .method("SetBackColor", [](MultiLineTB& self, Args& args) {
                trap([&] {
                    bool onOff = vb::CBool(argument(args, 0));
                    self.SetBackColor(onOff);
                    args[0] = onOff;
                });
                return vb::Variant();
            });
    return table;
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
