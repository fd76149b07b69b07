/*
 * Gives the option group its frame title, option captions and tags, colours, fonts and enabled
 * flag, first as typed accessors and then as a table of members reached by name. Accessors run
 * inside errorbox::guard or guardValue, so an error ends the call and a getter answers with a
 * neutral value. Setters apply the new value first and then call notify with the member's name.
 * The table's entries convert between Variant and the typed value and call the same accessors, so
 * both routes meet the same checks. Options are numbered from 1 for callers and indexed from 0 in
 * the arrays.
 */
#include "controls/spoption/ControlSPOption.h"
#include "controls/spoption/ErrorBox.h"
#include "runtime/forms/FontValue.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace ravisco {

namespace {

// Runs before n - 1 is used as an index: 0 and kOptions + 1 both raise the subscript error, which
// the caller's guard then handles.
void checkOption(int n) {
    if (n < 1 || n > ControlSPOption::kOptions) throw vb::Error(vb::err::kSubscript);
}

// CLng yields a signed number, so a colour with its top bit set comes back negative: 0x80000012 is
// read as -2147483630, and the cast restores the same 32 bits.
uint32_t colorOf(forms::Control* part, const QString& member) {
    return static_cast<uint32_t>(vb::CLng(part->getMember(member)));
}

void setColor(forms::Control* part, const QString& member, uint32_t color) {
    part->setMember(member, vb::Variant(static_cast<int32_t>(color)));
}

// Colours travel in a Variant as signed 32-bit numbers. The two functions are exact inverses, so
// 0xFFFFFFFF goes out as -1 and comes back unchanged.
vb::Variant colorValue(uint32_t color) { return vb::Variant(static_cast<int32_t>(color)); }
uint32_t colorFrom(const vb::Variant& v) { return static_cast<uint32_t>(vb::CLng(v)); }

}  // namespace

// The title is kept in the frame alone; there is no field here to hold in step with it.
QString ControlSPOption::Caption() {
    return errorbox::guardValue(QString(), [&] { return frame_->title(); });
}

void ControlSPOption::Caption(const QString& caption) {
    errorbox::guard([&] {
        frame_->setTitle(caption);
        notify(QStringLiteral("Caption"));
    });
}

QString ControlSPOption::OPCaption(int n) {
    return errorbox::guardValue(QString(), [&] {
        checkOption(n);
        return caption_[n - 1]->text();
    });
}

void ControlSPOption::OPCaption(int n, const QString& caption) {
    errorbox::guard([&] {
        checkOption(n);
        caption_[n - 1]->setText(caption);
        notify(QStringLiteral("OP%1Caption").arg(n));
        // The options shown are counted from the captions, so a changed text means a new count.
        // Clearing caption 3 of 5 leaves only options 1 and 2 shown, even if 4 and 5 have text.
        // The refresh also re-applies the choice and overrides what OPVisible had set.
        RefreshOptions();
    });
}

QString ControlSPOption::OPTag(int n) {
    return errorbox::guardValue(QString(), [&] {
        checkOption(n);
        // Reads the field that OPTag sets, which can differ from the copy in tagTable_ that the
        // keys go by.
        return tag_[n - 1];
    });
}

// Only the field changes: Up and Down go by the tags as last read from the property bag.
void ControlSPOption::OPTag(int n, const QString& tag) {
    errorbox::guard([&] {
        checkOption(n);
        tag_[n - 1] = tag;
        notify(QStringLiteral("OP%1Tag").arg(n));
    });
}

bool ControlSPOption::Enabled() {
    return errorbox::guardValue(false, [&] { return enabled_; });
}

// The flag gates clicks only; nothing is greyed.
void ControlSPOption::Enabled(bool enabled) {
    errorbox::guard([&] {
        // Only this field changes, not the widget's own enabled state, so the group can still take
        // the focus; optionClicked is where the flag is tested.
        enabled_ = enabled;
        notify(QStringLiteral("Enabled"));
    });
}

uint32_t ControlSPOption::FrameCaptionColor() {
    // The colour is read back from the frame's ForeColor, the same place WriteProperties takes it
    // from. An error gives 0.
    return errorbox::guardValue(0u, [&] { return colorOf(frame_, QStringLiteral("ForeColor")); });
}

void ControlSPOption::FrameCaptionColor(uint32_t color) {
    errorbox::guard([&] {
        setColor(frame_, QStringLiteral("ForeColor"), color);
        notify(QStringLiteral("FrameCaptionColor"));
    });
}

uint32_t ControlSPOption::BackColor() {
    return errorbox::guardValue(0u, [&] { return backColor(); });
}

void ControlSPOption::BackColor(uint32_t color) {
    errorbox::guard([&] {
        // The colour is held by the control, the frame and each caption, while the getter asks
        // only the control. The three must be set together, or the getter would report a colour
        // that the parts do not have.
        setBackColor(color);
        setColor(frame_, QStringLiteral("BackColor"), color);
        for (forms::Label* caption : caption_) setColor(caption, QStringLiteral("BackColor"), color);
        notify(QStringLiteral("BackColor"));
    });
}

QFont ControlSPOption::FrameFont() {
    return errorbox::guardValue(QFont(), [&] { return frame_->font(); });
}

void ControlSPOption::FrameFont(const QFont& font) {
    errorbox::guard([&] {
        frame_->setFont(font);
        notify(QStringLiteral("FrameFont"));
    });
}

// The option colour and font reach the captions only when stored properties are read.
uint32_t ControlSPOption::OptionColor() {
    return errorbox::guardValue(0u, [&] { return optionColor_; });
}

void ControlSPOption::OptionColor(uint32_t color) {
    errorbox::guard([&] {
        optionColor_ = color;
        notify(QStringLiteral("OptionColor"));
    });
}

QFont ControlSPOption::OptionFont() {
    return errorbox::guardValue(QFont(), [&] { return optionFont_; });
}

void ControlSPOption::OptionFont(const QFont& font) {
    errorbox::guard([&] {
        optionFont_ = font;
        notify(QStringLiteral("OptionFont"));
    });
}

// ---- Members by name ----

const forms::MemberTable& ControlSPOption::memberTable() const {
    using Self = ControlSPOption;
    using V = vb::Variant;
    // Built once, on the first call, and shared by all controls of this class. That is why each
    // entry receives its control as self and captures none. A setter's conversion, such as CInt or
    // CStr, runs before the accessor is entered, so an error in it arises outside that accessor's
    // guard.
    static const forms::MemberTable table = addOptionMembers(
        forms::MembersOf<Self>(colorMembers())
            .property(
                "Caption", [](Self& self, const Args&) { return V(self.Caption()); },
                [](Self& self, const V& v, const Args&) { self.Caption(vb::CStr(v)); })
            .property(
                "Value", [](Self& self, const Args&) { return V(self.Value()); },
                [](Self& self, const V& v, const Args&) { self.Value(vb::CInt(v)); })
            .property(
                "Enabled", [](Self& self, const Args&) { return V(self.Enabled()); },
                [](Self& self, const V& v, const Args&) { self.Enabled(vb::CBool(v)); })
            .property(
                "FrameCaptionColor",
                [](Self& self, const Args&) { return colorValue(self.FrameCaptionColor()); },
                [](Self& self, const V& v, const Args&) { self.FrameCaptionColor(colorFrom(v)); })
            .property(
                "BackColor", [](Self& self, const Args&) { return colorValue(self.BackColor()); },
                [](Self& self, const V& v, const Args&) { self.BackColor(colorFrom(v)); })
            .property(
                "FrameFont", [](Self& self, const Args&) { return forms::fontValue(self.FrameFont()); },
                [](Self& self, const V& v, const Args&) { self.FrameFont(forms::fontFromValue(v)); })
            .property(
                "OptionColor", [](Self& self, const Args&) { return colorValue(self.OptionColor()); },
                [](Self& self, const V& v, const Args&) { self.OptionColor(colorFrom(v)); })
            .property(
                "OptionFont", [](Self& self, const Args&) { return forms::fontValue(self.OptionFont()); },
                [](Self& self, const V& v, const Args&) { self.OptionFont(forms::fontFromValue(v)); })
            .method("BorderStyleDisappear", [](Self& self, Args&) { return self.BorderStyleDisappear(); }));
    return table;
}

// OP1Caption ... OP5Visible: the members of each option button, by its number.
forms::MembersOf<ControlSPOption>& ControlSPOption::addOptionMembers(
    forms::MembersOf<ControlSPOption>& members) {
    using Self = ControlSPOption;
    // Starts at 1 because n is both part of the member's name and the argument that checkOption
    // tests. With n = 3 the names are OP3Caption, OP3Tag, OP3Top, OP3Left, OP3LabelWidth and
    // OP3Visible.
    for (int n = 1; n <= kOptions; ++n) {
        const QString op = QStringLiteral("OP%1").arg(n);
        // Each lambda captures n by value: the table outlives the loop, and a reference to n would
        // dangle by the time a member is called.
        members
            .property(
                op + "Caption", [n](Self& self, const Args&) { return vb::Variant(self.OPCaption(n)); },
                [n](Self& self, const vb::Variant& v, const Args&) { self.OPCaption(n, vb::CStr(v)); })
            .property(
                op + "Tag", [n](Self& self, const Args&) { return vb::Variant(self.OPTag(n)); },
                [n](Self& self, const vb::Variant& v, const Args&) { self.OPTag(n, vb::CStr(v)); })
            .property(
                op + "Top", [n](Self& self, const Args&) { return vb::Variant(self.OPTop(n)); },
                [n](Self& self, const vb::Variant& v, const Args&) { self.OPTop(n, vb::CInt(v)); })
            .property(
                op + "Left", [n](Self& self, const Args&) { return vb::Variant(self.OPLeft(n)); },
                [n](Self& self, const vb::Variant& v, const Args&) { self.OPLeft(n, vb::CInt(v)); })
            .property(
                op + "LabelWidth", [n](Self& self, const Args&) { return vb::Variant(self.OPLabelWidth(n)); },
                [n](Self& self, const vb::Variant& v, const Args&) { self.OPLabelWidth(n, vb::CInt(v)); })
            .property(
                op + "Visible", [n](Self& self, const Args&) { return vb::Variant(self.OPVisible(n)); },
                [n](Self& self, const vb::Variant& v, const Args&) { self.OPVisible(n, vb::CBool(v)); });
    }
    // Hands back the object it was given, so that the call can wrap the whole chain of properties
    // in memberTable.
    return members;
}

}  // namespace ravisco
