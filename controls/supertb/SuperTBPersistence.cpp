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

constexpr uint32_t kButtonFace = 0x8000000Fu;
constexpr uint32_t kWindowText = 0x80000008u;
constexpr uint32_t kButtonText = 0x80000012u;
constexpr uint32_t kYellow = 0xFFFFu;
constexpr int16_t kCaptionSize = 200;

vb::Variant color(uint32_t ole) { return vb::Variant(static_cast<int32_t>(ole)); }
uint32_t toColor(const vb::Variant& v) { return static_cast<uint32_t>(vb::CLng(v)); }
vb::Variant i16(int16_t v) { return vb::Variant(v); }

// Runs one step of the new-instance initialisation; a failing step is skipped without a word.
template <class Step>
void quietly(Step&& step) {
    try {
        step();
    } catch (const vb::Error&) {
        // The property keeps the value it had; the other steps still run.
    }
}

}  // namespace

SuperTB* SuperTB::fromDesign(QWidget* parent, std::initializer_list<forms::PropertyBag::Entry> design) {
    auto* box = new SuperTB(parent);
    forms::PropertyBag bag;
    for (const auto& entry : design) bag.write(entry.key, entry.value);
    box->ReadProperties(bag);
    return box;
}

void SuperTB::InitProperties() {
    const forms::Ambient ambient = forms::ambientOf(*this);
    quietly([&] {
        m_FormatMask.clear();
        m_FormattedText.clear();
    });
    quietly([&] { CaptionFont(ambient.font); });
    quietly([&] { Font(ambient.font); });
    quietly([&] { CaptionForeColor(ambient.foreColor); });
    quietly([&] { CaptionBackColor(ambient.backColor); });
    quietly([&] {
        m_FieldType = 数値;
        m_Cursor = true;
        m_SelectOnEntry = true;
        m_Min = vb::Variant();
        m_Max = vb::Variant();
        m_TrimZeroes = true;
        m_IsDecimal = false;
        m_CaptionHeight = kCaptionSize;
        m_DispOnly = false;
        m_UpDownOrRightLeft = 縦;
        m_CaptionWidth = kCaptionSize;
        m_ChangeColor = kYellow;
        m_ChangeColorOk = false;
        m_CaptionTop = 0;
        m_ZeroToNull = false;
    });
    quietly([&] {
        m_label1->setFont(ambient.font);
        m_text1->setFont(ambient.font);
    });
    quietly([&] {
        setSurfaceBackground(ambient.backColor);
        setCaptionBackground(ambient.backColor);
    });
    quietly([&] { setTextForeground(ambient.foreColor); });
    quietly([&] {
        m_MainasuOK = false;
        m_AfterDecimal = vb::Variant(int16_t{2});
    });
}

void SuperTB::ReadProperties(const forms::PropertyBag& bag) {
    errorbox::handler([&] { readStoredValues(bag); });
}

void SuperTB::readStoredValues(const forms::PropertyBag& bag) {
    const forms::Ambient ambient = forms::ambientOf(*this);
    const vb::Variant ambientFont = forms::fontValue(ambient.font);
    setTextBackground(toColor(bag.read("BackColor", color(kButtonFace))));
    setTextForeground(toColor(bag.read("ForeColor", color(kWindowText))));
    m_text1->setEnabled(vb::CBool(bag.read("Enabled", true)));
    m_text1->setFont(forms::fontFromValue(bag.read("Font", ambientFont)));
    m_borderStyle = vb::CInt(bag.read("BorderStyle", i16(1)));
    applyBorder();
    m_text1->writeText(vb::CStr(bag.read("Text", "Text1")));
    m_passwordChar = vb::CStr(bag.read("PasswordChar", "")).left(1);
    m_text1->setEchoMode(m_passwordChar.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    m_oleDropMode = vb::CInt(bag.read("OLEDropMode", i16(0)));
    m_text1->setAcceptDrops(m_oleDropMode != 0);
    m_oleDragMode = vb::CInt(bag.read("OLEDragMode", i16(0)));
    m_text1->setDragEnabled(m_oleDragMode != 0);
    m_mousePointer = vb::CInt(bag.read("MousePointer", i16(0)));
    MouseIcon(bag.read("MouseIcon", vb::Variant::nothing()));
    m_text1->setLimit(vb::CLng(bag.read("MaxLength", 0)));
    m_text1->setReadOnly(vb::CBool(bag.read("Locked", false)));
    m_label1->setText(vb::CStr(bag.read("Caption", "Label1")));
    setTextAlignment(vb::CInt(bag.read("Alignment", i16(0))));
    m_FormatMask = vb::CStr(bag.read("FormatMask", ""));
    m_label1->setFont(forms::fontFromValue(bag.read("CaptionFont", ambientFont)));
    setCaptionForeground(toColor(bag.read("CaptionForeColor", color(kButtonText))));
    m_FieldType = vb::CLng(bag.read("FieldType", 0));
    m_Cursor = vb::CBool(bag.read("Cursor", true));
    m_SelectOnEntry = vb::CBool(bag.read("SelectOnEntry", true));
    m_Min = bag.read("Min", vb::Variant());
    m_Max = bag.read("Max", vb::Variant());
    m_TrimZeroes = vb::CBool(bag.read("TrimZeroes", true));
    m_IsDecimal = vb::CBool(bag.read("IsDecimal", false));
    m_CaptionHeight = vb::CInt(bag.read("CaptionHeight", i16(kCaptionSize)));
    m_DispOnly = vb::CBool(bag.read("DispOnly", false));
    m_UpDownOrRightLeft = vb::CInt(bag.read("UpDownOrRightLeft", i16(0)));
    setCaptionAlignment(vb::CInt(bag.read("CaptionAlignment", i16(0))));
    m_CaptionWidth = vb::CInt(bag.read("CaptionWidth", i16(kCaptionSize)));
    m_ChangeColor = toColor(bag.read("ChangeColor", color(kYellow)));
    m_ChangeColorOk = vb::CBool(bag.read("ChangeColorOk", false));
    m_CaptionTop = vb::CInt(bag.read("CaptionTop", i16(0)));
    setInputMethodMode(vb::CInt(bag.read("IMEMode", i16(0))));
    m_ZeroToNull = vb::CBool(bag.read("ZeroToNull", false));
    m_appearance = vb::CInt(bag.read("Appearance", i16(1)));
    applyBorder();
    setSurfaceBackground(ambient.backColor);
    setCaptionBackground(ambient.backColor);
    m_MainasuOK = vb::CBool(bag.read("MainasuOK", false));
    m_AfterDecimal = bag.read("AfterDecimal", i16(2));
}

void SuperTB::WriteProperties(forms::PropertyBag& bag) {
    errorbox::handler([&] { writeStoredValues(bag); });
}

void SuperTB::writeStoredValues(forms::PropertyBag& bag) {
    const vb::Variant ambientFont = forms::fontValue(forms::ambientOf(*this).font);
    bag.write("BackColor", color(m_textBack), color(kButtonFace));
    bag.write("ForeColor", color(m_textFore), color(kWindowText));
    bag.write("Enabled", m_text1->isEnabled(), true);
    bag.write("Font", forms::fontValue(m_text1->font()), ambientFont);
    bag.write("BorderStyle", m_borderStyle, i16(1));
    const QString text = m_FieldType == 通貨 ? storedCurrencySigns(m_text1->text()) : m_text1->text();
    bag.write("Text", text, "Text1");
    bag.write("PasswordChar", m_passwordChar, "");
    bag.write("OLEDropMode", m_oleDropMode, i16(0));
    bag.write("OLEDragMode", m_oleDragMode, i16(0));
    bag.write("MousePointer", m_mousePointer, i16(0));
    bag.write("MouseIcon", m_mouseIcon, vb::Variant::nothing());
    bag.write("MaxLength", m_text1->limit(), 0);
    bag.write("Locked", m_text1->isReadOnly(), false);
    bag.write("Caption", m_label1->text(), "Label1");
    bag.write("Alignment", Alignment(), i16(0));
    bag.write("FormatMask", m_FormatMask, "");
    bag.write("CaptionFont", forms::fontValue(m_label1->font()), ambientFont);
    bag.write("CaptionForeColor", color(m_captionFore), color(kButtonText));
    bag.write("CaptionBackColor", color(m_captionBack), color(kButtonFace));
    bag.write("FieldType", m_FieldType, 0);
    bag.write("Cursor", m_Cursor, true);
    bag.write("SelectOnEntry", m_SelectOnEntry, true);
    bag.write("Min", m_Min, vb::Variant());
    bag.write("Max", m_Max, vb::Variant());
    bag.write("TrimZeroes", m_TrimZeroes, true);
    bag.write("IsDecimal", m_IsDecimal, false);
    bag.write("CaptionHeight", m_CaptionHeight, i16(kCaptionSize));
    bag.write("DispOnly", m_DispOnly, false);
    bag.write("UpDownOrRightLeft", m_UpDownOrRightLeft, i16(0));
    bag.write("CaptionAlignment", CaptionAlignment(), i16(0));
    bag.write("CaptionWidth", m_CaptionWidth, i16(kCaptionSize));
    bag.write("ChangeColor", color(m_ChangeColor), color(kYellow));
    bag.write("ChangeColorOk", m_ChangeColorOk, false);
    bag.write("CaptionTop", m_CaptionTop, i16(0));
    bag.write("IMEMode", m_imeMode, i16(0));
    bag.write("ZeroToNull", m_ZeroToNull, false);
    bag.write("Appearance", m_appearance, i16(1));
    bag.write("MainasuOK", m_MainasuOK, false);
    bag.write("AfterDecimal", m_AfterDecimal, i16(2));
}

}  // namespace lumeno
