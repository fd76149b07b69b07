#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/fennick/Trap.h"
#include "runtime/forms/Ambient.h"
#include "runtime/forms/FontValue.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/vb/Convert.h"

namespace fennick {

namespace {

vb::Variant colorValue(uint32_t color) { return vb::Variant(static_cast<int32_t>(color)); }
uint32_t colorOf(const vb::Variant& value) { return static_cast<uint32_t>(vb::CLng(value)); }

const QString kDesignCaption = QStringLiteral("CtlCheck");
constexpr int16_t kUnticked = 2;
constexpr int16_t kDefaultCaptionWidth = 1000;

}  // namespace

void ControlSPCheck::addMembers() {
    addProperty(
        "BackColor", [this](const Args&) { return colorValue(BackColor()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { BackColor(colorOf(v)); }); });
    addProperty(
        "ForeColor", [this](const Args&) { return colorValue(ForeColor()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { ForeColor(colorOf(v)); }); });
    addProperty(
        "Font", [this](const Args&) { return forms::fontValue(Font()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { Font(forms::fontFromValue(v)); }); });
    addProperty(
        "Caption", [this](const Args&) { return vb::Variant(Caption()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { Caption(vb::CStr(v)); }); });
    addProperty(
        "Value", [this](const Args&) { return vb::Variant(Value()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { Value(vb::CInt(v)); }); });
    addProperty(
        "Enabled", [this](const Args&) { return vb::Variant(Enabled()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { Enabled(vb::CBool(v)); }); });
    addProperty(
        "CaptionWidth", [this](const Args&) { return vb::Variant(CaptionWidth()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { CaptionWidth(vb::CInt(v)); }); });
    addProperty(
        "CtlVisible", [this](const Args&) { return vb::Variant(CtlVisible()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { CtlVisible(vb::CBool(v)); }); });
}

void ControlSPCheck::InitProperties() {
    trap([&] {
        const uint32_t ambientBack = forms::ambientOf(*this).backColor;
        m_BackColor = ambientBack;
        m_ForeColor = 0;
        m_Value = kUnticked;
        m_Enabled = true;
        m_CaptionWidth = kDefaultCaptionWidth;
        m_CtlVisible = true;
        m_surfaceColor = ambientBack;
        m_captionGround = ambientBack;
        update();
    });
}

void ControlSPCheck::ReadProperties(const forms::PropertyBag& bag) {
    trap([&] {
        const forms::Ambient ambient = forms::ambientOf(*this);
        m_BackColor = colorOf(bag.read("BackColor", colorValue(ambient.backColor)));
        m_ForeColor = colorOf(bag.read("ForeColor", colorValue(0)));
        m_captionFont = forms::fontFromValue(bag.read("Font", forms::fontValue(ambient.font)));
        m_caption = vb::CStr(bag.read("Caption", kDesignCaption));
        // The tick follows at the next layout; a stored value other than 1 is unticked.
        m_Value = vb::CInt(bag.read("Value", kUnticked)) == 1 ? int16_t{1} : kUnticked;
        m_Enabled = vb::CBool(bag.read("Enabled", true));
        m_CaptionWidth = vb::CInt(bag.read("CaptionWidth", kDefaultCaptionWidth));
        m_CtlVisible = vb::CBool(bag.read("CtlVisible", true));
        m_surfaceColor = ambient.backColor;
        m_captionGround = ambient.backColor;
        update();
    });
}

void ControlSPCheck::WriteProperties(forms::PropertyBag& bag) {
    trap([&] {
        const forms::Ambient ambient = forms::ambientOf(*this);
        bag.write("BackColor", colorValue(m_BackColor), colorValue(ambient.backColor));
        bag.write("ForeColor", colorValue(m_ForeColor), colorValue(0));
        bag.write("Font", forms::fontValue(m_captionFont), forms::fontValue(ambient.font));
        bag.write("Caption", m_caption, kDesignCaption);
        bag.write("Value", m_Value, kUnticked);
        bag.write("Enabled", m_Enabled, true);
        bag.write("CaptionWidth", m_CaptionWidth, kDefaultCaptionWidth);
        bag.write("CtlVisible", m_CtlVisible, true);
    });
}

void ControlSPCheck::ambientChanged(const QString& property) {
    trap([&] {
        const forms::Ambient ambient = forms::ambientOf(*this);
        if (property.compare(QStringLiteral("BackColor"), Qt::CaseInsensitive) == 0) {
            m_surfaceColor = ambient.backColor;
            m_captionGround = ambient.backColor;
        } else if (property.compare(QStringLiteral("Font"), Qt::CaseInsensitive) == 0) {
            m_captionFont.setFamily(ambient.font.family());
        }
        update();
    });
}

}  // namespace fennick
