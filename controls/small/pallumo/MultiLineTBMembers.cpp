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
        m_ChangeColorOk = false;
        m_ChangeColor = kDefaultChangeColor;
        m_DispOnly = false;
    });
}

void MultiLineTB::ReadProperties(const forms::PropertyBag& bag) {
    trap([&] {
        m_ChangeColorOk = vb::CBool(bag.read("ChangeColorOk", false));
        m_ChangeColor = colorOf(bag.read("ChangeColor", colorValue(kDefaultChangeColor)));
        m_text1->setImeMode(vb::CInt(bag.read("IMEMode", int16_t{0})));
        m_text1->setAppearance(vb::CInt(bag.read("Appearance", int16_t{1})));
        m_text1->setBorderStyle(vb::CInt(bag.read("BorderStyle", int16_t{1})));
        m_text1->setText(vb::CStr(bag.read("Text", kDesignText)));
        m_DispOnly = vb::CBool(bag.read("DispOnly", false));
        m_text1->setBackColor(colorOf(bag.read("BackColor", colorValue(forms::syscolor::WindowBackground))));
        m_text1->setLocked(vb::CBool(bag.read("Locked", false)));
    });
}

void MultiLineTB::WriteProperties(forms::PropertyBag& bag) {
    trap([&] {
        bag.write("ChangeColorOk", m_ChangeColorOk, false);
        bag.write("ChangeColor", colorValue(m_ChangeColor), colorValue(kDefaultChangeColor));
        bag.write("IMEMode", m_text1->imeMode(), int16_t{0});
        bag.write("Appearance", m_text1->appearance(), int16_t{1});
        bag.write("BorderStyle", m_text1->borderStyle(), int16_t{1});
        bag.write("Text", m_text1->text(), kDesignText);
        bag.write("DispOnly", m_DispOnly, false);
        bag.write("BackColor", colorValue(m_text1->backColor()),
                  colorValue(forms::syscolor::WindowBackground));
        bag.write("Locked", m_text1->locked(), false);
    });
}

}  // namespace pallumo
