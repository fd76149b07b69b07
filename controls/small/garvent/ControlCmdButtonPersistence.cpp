#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/small/garvent/Trap.h"
#include "runtime/forms/Ambient.h"
#include "runtime/forms/FontValue.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/vb/Convert.h"

namespace garvent {

namespace {

const QString kDesignCaption = QStringLiteral("Label1");
constexpr int16_t kDefaultCaptionHeight = 200;

}  // namespace

void ControlCmdButton::addMembers() {
    addProperty(
        "Caption", [this](const Args&) { return vb::Variant(Caption()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { Caption(vb::CStr(v)); }); });
    addProperty(
        "Font", [this](const Args&) { return forms::fontValue(Font()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { Font(forms::fontFromValue(v)); }); });
    addProperty(
        "CaptionHeight", [this](const Args&) { return vb::Variant(CaptionHeight()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { CaptionHeight(vb::CInt(v)); }); });
    addProperty(
        "Enabled", [this](const Args&) { return vb::Variant(Enabled()); },
        [this](const vb::Variant& v, const Args&) { trap([&] { Enabled(vb::CBool(v)); }); });
}

void ControlCmdButton::InitProperties() {
    trap([&] {
        captionHeight_ = kDefaultCaptionHeight;
        enabled_ = true;
        applyCaptionColor();
        update();
    });
}

void ControlCmdButton::ReadProperties(const forms::PropertyBag& bag) {
    trap([&] {
        caption_ = vb::CStr(bag.read("Caption", kDesignCaption));
        captionFont_ = forms::fontFromValue(bag.read("Font", forms::fontValue(forms::ambientOf(*this).font)));
        captionHeight_ = vb::CInt(bag.read("CaptionHeight", kDefaultCaptionHeight));
        captionRect_.setHeight(captionHeight_);
        enabled_ = vb::CBool(bag.read("Enabled", true));
        applyCaptionColor();
        update();
    });
}

void ControlCmdButton::WriteProperties(forms::PropertyBag& bag) {
    trap([&] {
        bag.write("Caption", caption_, kDesignCaption);
        bag.write("Font", forms::fontValue(captionFont_), forms::fontValue(forms::ambientOf(*this).font));
        bag.write("CaptionHeight", captionHeight_, kDefaultCaptionHeight);
        bag.write("Enabled", enabled_, true);
    });
}

}  // namespace garvent
