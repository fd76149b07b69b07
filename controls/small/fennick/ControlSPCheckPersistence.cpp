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
        backColor_ = ambientBack;
        foreColor_ = 0;
        value_ = kUnticked;
        enabled_ = true;
        captionWidth_ = kDefaultCaptionWidth;
        ctlVisible_ = true;
        surfaceColor_ = ambientBack;
        captionGround_ = ambientBack;
        update();
    });
}

void ControlSPCheck::ReadProperties(const forms::PropertyBag& bag) {
    trap([&] {
        const forms::Ambient ambient = forms::ambientOf(*this);
        backColor_ = colorOf(bag.read("BackColor", colorValue(ambient.backColor)));
        foreColor_ = colorOf(bag.read("ForeColor", colorValue(0)));
        captionFont_ = forms::fontFromValue(bag.read("Font", forms::fontValue(ambient.font)));
        caption_ = vb::CStr(bag.read("Caption", kDesignCaption));
        // The tick follows at the next layout; a stored value other than 1 is unticked.
        value_ = vb::CInt(bag.read("Value", kUnticked)) == 1 ? int16_t{1} : kUnticked;
        enabled_ = vb::CBool(bag.read("Enabled", true));
        captionWidth_ = vb::CInt(bag.read("CaptionWidth", kDefaultCaptionWidth));
        ctlVisible_ = vb::CBool(bag.read("CtlVisible", true));
        surfaceColor_ = ambient.backColor;
        captionGround_ = ambient.backColor;
        update();
    });
}

void ControlSPCheck::WriteProperties(forms::PropertyBag& bag) {
    trap([&] {
        const forms::Ambient ambient = forms::ambientOf(*this);
        bag.write("BackColor", colorValue(backColor_), colorValue(ambient.backColor));
        bag.write("ForeColor", colorValue(foreColor_), colorValue(0));
        bag.write("Font", forms::fontValue(captionFont_), forms::fontValue(ambient.font));
        bag.write("Caption", caption_, kDesignCaption);
        bag.write("Value", value_, kUnticked);
        bag.write("Enabled", enabled_, true);
        bag.write("CaptionWidth", captionWidth_, kDefaultCaptionWidth);
        bag.write("CtlVisible", ctlVisible_, true);
    });
}

void ControlSPCheck::ambientChanged(const QString& property) {
    trap([&] {
        const forms::Ambient ambient = forms::ambientOf(*this);
        if (property.compare(QStringLiteral("BackColor"), Qt::CaseInsensitive) == 0) {
            surfaceColor_ = ambient.backColor;
            captionGround_ = ambient.backColor;
        } else if (property.compare(QStringLiteral("Font"), Qt::CaseInsensitive) == 0) {
            captionFont_.setFamily(ambient.font.family());
        }
        update();
    });
}

}  // namespace fennick
