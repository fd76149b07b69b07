/*
 * Makes the check box's properties reachable by name and moves them to and from the property bag.
 * The member table goes through the public getters and setters, so a write by name raises
 * PropertyChanged; InitProperties and ReadProperties fill the fields directly and raise nothing.
 * Reading and writing name the same default for each property, partly taken from the container's
 * ambient values. ambientChanged then keeps the surface, caption ground and font family in step
 * with the container.
 */
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/fennick/Trap.h"
#include "runtime/forms/Ambient.h"
#include "runtime/forms/FontValue.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/vb/Convert.h"

namespace fennick {

namespace {

// Colours travel as signed 32-bit numbers with the same bits: 0x80000011 becomes -2147483631, and
// colorOf turns it back. Without the casts, system colours with the top bit set would not fit.
vb::Variant colorValue(uint32_t color) { return vb::Variant(static_cast<int32_t>(color)); }
uint32_t colorOf(const vb::Variant& value) { return static_cast<uint32_t>(vb::CLng(value)); }

// Equals the caption the constructor sets. It is the default for both reading and writing, so the
// two calls cannot drift apart.
const QString kDesignCaption = QStringLiteral("CtlCheck");
constexpr int16_t kUnticked = 2;
constexpr int16_t kDefaultCaptionWidth = 1000;

}  // namespace

const forms::MemberTable& ControlSPCheck::memberTable() const {
    using Self = ControlSPCheck;
    using V = vb::Variant;
    // Built on the first call and shared by all check boxes, so the accessors hold no instance and
    // get theirs as self. It starts from the base control's table. Each setter converts its value
    // inside trap: a value that cannot be converted is shown as an error of this control and does
    // not reach the caller, and the property keeps its old value.
    static const forms::MemberTable table =
        forms::MembersOf<Self>(Control::memberTable())
            .property(
                "BackColor", [](Self& self, const Args&) { return colorValue(self.BackColor()); },
                [](Self& self, const V& v, const Args&) { trap([&] { self.BackColor(colorOf(v)); }); })
            .property(
                "ForeColor", [](Self& self, const Args&) { return colorValue(self.ForeColor()); },
                [](Self& self, const V& v, const Args&) { trap([&] { self.ForeColor(colorOf(v)); }); })
            .property(
                "Font", [](Self& self, const Args&) { return forms::fontValue(self.Font()); },
                [](Self& self, const V& v, const Args&) {
                    trap([&] { self.Font(forms::fontFromValue(v)); });
                })
            .property(
                "Caption", [](Self& self, const Args&) { return V(self.Caption()); },
                [](Self& self, const V& v, const Args&) { trap([&] { self.Caption(vb::CStr(v)); }); })
            .property(
                "Value", [](Self& self, const Args&) { return V(self.Value()); },
                [](Self& self, const V& v, const Args&) { trap([&] { self.Value(vb::CInt(v)); }); })
            .property(
                "Enabled", [](Self& self, const Args&) { return V(self.Enabled()); },
                [](Self& self, const V& v, const Args&) { trap([&] { self.Enabled(vb::CBool(v)); }); })
            .property(
                "CaptionWidth", [](Self& self, const Args&) { return V(self.CaptionWidth()); },
                [](Self& self, const V& v, const Args&) { trap([&] { self.CaptionWidth(vb::CInt(v)); }); })
            .property(
                "CtlVisible", [](Self& self, const Args&) { return V(self.CtlVisible()); },
                [](Self& self, const V& v, const Args&) { trap([&] { self.CtlVisible(vb::CBool(v)); }); });
    return table;
}

void ControlSPCheck::InitProperties() {
    trap([&] {
        const uint32_t ambientBack = forms::ambientOf(*this).backColor;
        // Caption and font are not set here; they keep what the constructor gave them.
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
    // An error ends the whole block: fields already read keep their new values, later ones their
    // old values, and the repaint is not requested.
    trap([&] {
        const forms::Ambient ambient = forms::ambientOf(*this);
        // A colour missing from the bag falls back to the container's present colour, not to a
        // fixed one, so the same bag can give different results in different containers.
        backColor_ = colorOf(bag.read("BackColor", colorValue(ambient.backColor)));
        foreColor_ = colorOf(bag.read("ForeColor", colorValue(0)));
        captionFont_ = forms::fontFromValue(bag.read("Font", forms::fontValue(ambient.font)));
        caption_ = vb::CStr(bag.read("Caption", kDesignCaption));
        // The tick follows at the next layout; a stored value other than 1 is unticked.
        value_ = vb::CInt(bag.read("Value", kUnticked)) == 1 ? int16_t{1} : kUnticked;
        enabled_ = vb::CBool(bag.read("Enabled", true));
        captionWidth_ = vb::CInt(bag.read("CaptionWidth", kDefaultCaptionWidth));
        ctlVisible_ = vb::CBool(bag.read("CtlVisible", true));
        // The surface takes the container's colour even when the bag holds another BackColor,
        // which is only kept for saving.
        surfaceColor_ = ambient.backColor;
        captionGround_ = ambient.backColor;
        update();
    });
}

void ControlSPCheck::WriteProperties(forms::PropertyBag& bag) {
    trap([&] {
        const forms::Ambient ambient = forms::ambientOf(*this);
        // The last argument is the default and must match the one ReadProperties uses for the same
        // name. For BackColor and Font it is the ambient value at the time of saving.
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
        // Remembers the look before the change, so that the test at the end can tell whether
        // anything drawn is different.
        const uint32_t surfaceWas = surfaceColor_;
        const uint32_t groundWas = captionGround_;
        const QString familyWas = captionFont_.family();
        if (property.compare(QStringLiteral("BackColor"), Qt::CaseInsensitive) == 0) {
            surfaceColor_ = ambient.backColor;
            captionGround_ = ambient.backColor;
        } else if (property.compare(QStringLiteral("Font"), Qt::CaseInsensitive) == 0) {
            // Takes over the family alone; the caption font keeps its own size, weight and style.
            captionFont_.setFamily(ambient.font.family());
        }
        // A form giving its colour again (as a window's stored place and colour are restored once it
        // has been painted) draws the same box: repainted, it cost the opening window a second paint.
        if (surfaceColor_ != surfaceWas || captionGround_ != groundWas || captionFont_.family() != familyWas)
            update();
    });
}

}  // namespace fennick
