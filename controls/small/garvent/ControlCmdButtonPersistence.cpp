/*
 * Publishes the button's properties by name and moves its state to and from a property bag.
 * By-name writes go through the public setters, while loading sets the fields directly, then
 * refreshes the colour and asks for a repaint. Loading and saving use the same defaults, so a
 * default changed in one must change in the other.
 */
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

const forms::MemberTable& ControlCmdButton::memberTable() const {
    using Self = ControlCmdButton;
    using V = vb::Variant;
    static const forms::MemberTable table =
        forms::MembersOf<Self>(Control::memberTable())
            .property(
                "Caption", [](Self& self, const Args&) { return V(self.Caption()); },
                [](Self& self, const V& v, const Args&) { trap([&] { self.Caption(vb::CStr(v)); }); })
            .property(
                "Font", [](Self& self, const Args&) { return forms::fontValue(self.Font()); },
                [](Self& self, const V& v, const Args&) {
                    // The conversion runs before the setter's own trap is entered, so this outer
                    // one reports a value that cannot become a font, and the font stays as it was.
                    trap([&] { self.Font(forms::fontFromValue(v)); });
                })
            .property(
                "CaptionHeight", [](Self& self, const Args&) { return V(self.CaptionHeight()); },
                [](Self& self, const V& v, const Args&) { trap([&] { self.CaptionHeight(vb::CInt(v)); }); })
            .property(
                "Enabled", [](Self& self, const Args&) { return V(self.Enabled()); },
                [](Self& self, const V& v, const Args&) { trap([&] { self.Enabled(vb::CBool(v)); }); });
    return table;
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
        // A failed conversion ends the whole load: properties already read keep their new values,
        // later ones their old, and the colour refresh and repaint are skipped.
        caption_ = vb::CStr(bag.read("Caption", kDesignCaption));
        captionFont_ = forms::fontFromValue(bag.read("Font", forms::fontValue(forms::ambientOf(*this).font)));
        captionHeight_ = vb::CInt(bag.read("CaptionHeight", kDefaultCaptionHeight));
        // layOut takes the label's height from this rectangle, not from captionHeight_: with 200
        // here, a button 600 twips high gets its label at (600 - 200) / 2 = 200.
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
        // Taken from the field, because the CaptionHeight getter answers 0 while the program runs.
        bag.write("CaptionHeight", captionHeight_, kDefaultCaptionHeight);
        bag.write("Enabled", enabled_, true);
    });
}

}  // namespace garvent
