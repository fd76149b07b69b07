/*
 * Gives the option group its starting values, loads its state from a property bag and saves it
 * again. Loading takes the title, flag and choice first, then the options, then refreshes what is
 * shown, and applies colours and fonts last. Each value is saved along with the same default that
 * loading falls back on, so a default must be changed for both directions at once. The frame's
 * title and font and the captions' texts are read back from those parts on saving, while tags and
 * geometry come from the arrays.
 */
#include "controls/spoption/ControlSPOption.h"
#include "controls/spoption/ErrorBox.h"
#include "controls/spoption/Shape.h"
#include "runtime/forms/FontValue.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Convert.h"

namespace ravisco {

namespace {

// Contains both characters that keyDown searches for, so with this tag Up and Down both raise Out.
const QString kDefaultTag = QStringLiteral("上下");
constexpr uint32_t kDefaultFrameCaptionColor = 0x00404040u;
constexpr uint32_t kDefaultOptionColor = forms::syscolor::WindowText;
constexpr uint32_t kDefaultBackColor = forms::syscolor::ButtonFace;

// The defaults form rows of three: indexes 0 to 2 stand at 360, later ones at 840.
int16_t defaultTop(int i) { return i < 3 ? 360 : 840; }
// The column repeats every three options, so index 4 takes kLefts[1] and stands at 1800 in the
// second row.
int16_t defaultLeft(int i) {
    static constexpr int16_t kLefts[] = {360, 1800, 2880};
    return kLefts[i % 3];
}
constexpr int16_t kDefaultLabelWidth = 700;

QString defaultCaption(int i) { return QStringLiteral("OP%1").arg(i + 1); }
// Turns a zero-based index into the stored name: key(2, "Top") is OP3Top, the name the member
// table uses too.
QString key(int i, const char* member) { return QStringLiteral("OP%1").arg(i + 1) + QLatin1String(member); }

vb::Variant colorValue(uint32_t color) { return vb::Variant(static_cast<int32_t>(color)); }
uint32_t colorFrom(const vb::Variant& v) { return static_cast<uint32_t>(vb::CLng(v)); }

uint32_t colorOf(forms::Control* part, const char* member) {
    return colorFrom(part->getMember(QLatin1String(member)));
}

void setColor(forms::Control* part, const char* member, uint32_t color) {
    part->setMember(QLatin1String(member), colorValue(color));
}

}  // namespace

void ControlSPOption::InitProperties() {
    errorbox::guard([&] {
        for (int i = 0; i < kOptions; ++i) {
            tag_[i] = kDefaultTag;
            top_[i] = defaultTop(i);
            left_[i] = defaultLeft(i);
            labelWidth_[i] = kDefaultLabelWidth;
            visible_[i] = true;
        }
        Enabled(true);
        // Goes through the setter, which accepts 2 only while last_ is at least 1.
        Value(2);
        optionColor_ = kDefaultOptionColor;
        optionFont_ = ambientFont();
    });
}

void ControlSPOption::ReadProperties(const forms::PropertyBag& bag) {
    errorbox::guard([&] {
        frame_->setTitle(vb::CStr(bag.read(QStringLiteral("Caption"), QStringLiteral("Frame1"))));
        enabled_ = vb::CBool(bag.read(QStringLiteral("Enabled"), true));
        // The bag counts from 1 and the field from 0, so a missing Value gives index 0. The field
        // is set directly because Value() tests against last_, which is not counted until the
        // captions have been read.
        chosen_ = forms::addTwips16(vb::CInt(bag.read(QStringLiteral("Value"), int16_t{1})), -1);
        readOptions(bag);
        // The copy that keyDown consults. It has to follow readOptions, which fills tag_.
        tagTable_ = tag_;
        // The field already holds this value; what the setter adds is the notification.
        Enabled(enabled_);
        // Needs the captions and chosen_ in place: it derives last_ from the captions and then
        // passes chosen_ + 1 to Value().
        RefreshOptions();
        readAppearance(bag);
    });
}

void ControlSPOption::readOptions(const forms::PropertyBag& bag) {
    for (int i = 0; i < kOptions; ++i) {
        caption_[i]->setText(vb::CStr(bag.read(key(i, "Caption"), defaultCaption(i))));
        tag_[i] = vb::CStr(bag.read(key(i, "Tag"), kDefaultTag));
        top_[i] = vb::CInt(bag.read(key(i, "Top"), defaultTop(i)));
        left_[i] = vb::CInt(bag.read(key(i, "Left"), defaultLeft(i)));
        labelWidth_[i] = vb::CInt(bag.read(key(i, "LabelWidth"), kDefaultLabelWidth));
        visible_[i] = vb::CBool(bag.read(key(i, "Visible"), true));
        ring_[i]->setVisible(visible_[i]);
        dot_[i]->setVisible(visible_[i]);
        caption_[i]->setVisible(visible_[i]);
        clickArea_[i]->setVisible(visible_[i]);
    }
}

void ControlSPOption::readAppearance(const forms::PropertyBag& bag) {
    const QString optionColor = QStringLiteral("OptionColor");
    const QString optionFont = QStringLiteral("OptionFont");
    setColor(frame_, "ForeColor",
             colorFrom(bag.read(QStringLiteral("FrameCaptionColor"), colorValue(kDefaultFrameCaptionColor))));
    for (forms::Label* caption : caption_)
        setColor(caption, "ForeColor", colorFrom(bag.read(optionColor, colorValue(kDefaultOptionColor))));
    // The option colour also goes to the border of each dot, to match the caption text; the dot's
    // fill is left as it is.
    for (Shape* dot : dot_)
        dot->setBorderColor(colorFrom(bag.read(optionColor, colorValue(kDefaultOptionColor))));
    const QString backColorKey = QStringLiteral("BackColor");
    setBackColor(colorFrom(bag.read(backColorKey, colorValue(kDefaultBackColor))));
    setColor(frame_, "BackColor", colorFrom(bag.read(backColorKey, colorValue(kDefaultBackColor))));
    for (forms::Label* caption : caption_)
        setColor(caption, "BackColor", colorFrom(bag.read(backColorKey, colorValue(kDefaultBackColor))));
    frame_->setFont(
        forms::fontFromValue(bag.read(QStringLiteral("FrameFont"), forms::fontValue(ambientFont()))));
    for (forms::Label* caption : caption_)
        caption->setFont(forms::fontFromValue(bag.read(optionFont, forms::fontValue(ambientFont()))));
    // After loading, these fields agree with the captions. Setting OptionColor or OptionFont later
    // changes the fields alone.
    optionColor_ = colorFrom(bag.read(optionColor, colorValue(kDefaultOptionColor)));
    optionFont_ = forms::fontFromValue(bag.read(optionFont, forms::fontValue(ambientFont())));
}

// The option colour and font are written twice, from the first caption and from their fields, as
// the host forms hold them.
void ControlSPOption::WriteProperties(forms::PropertyBag& bag) {
    errorbox::guard([&] {
        bag.write(QStringLiteral("Caption"), frame_->title(), QStringLiteral("Frame1"));
        bag.write(QStringLiteral("Enabled"), enabled_, true);
        // Back to counting from 1: index 0 is saved as 1, which is also the default.
        bag.write(QStringLiteral("Value"), forms::addTwips16(chosen_, 1), int16_t{1});
        for (int i = 0; i < kOptions; ++i) {
            bag.write(key(i, "Caption"), caption_[i]->text(), defaultCaption(i));
            bag.write(key(i, "Tag"), tag_[i], kDefaultTag);
            bag.write(key(i, "Top"), top_[i], defaultTop(i));
            bag.write(key(i, "Left"), left_[i], defaultLeft(i));
            // Saves the width that was asked for, not the narrower one that layOut may give a
            // caption to keep it clear of its neighbour.
            bag.write(key(i, "LabelWidth"), labelWidth_[i], kDefaultLabelWidth);
            bag.write(key(i, "Visible"), visible_[i], true);
        }
        bag.write(QStringLiteral("FrameCaptionColor"), colorValue(colorOf(frame_, "ForeColor")),
                  colorValue(kDefaultFrameCaptionColor));
        bag.write(QStringLiteral("OptionColor"), colorValue(colorOf(caption_[0], "ForeColor")),
                  colorValue(kDefaultOptionColor));
        bag.write(QStringLiteral("BackColor"), colorValue(backColor()), colorValue(kDefaultBackColor));
        bag.write(QStringLiteral("FrameFont"), forms::fontValue(frame_->font()),
                  forms::fontValue(ambientFont()));
        bag.write(QStringLiteral("OptionFont"), forms::fontValue(caption_[0]->font()),
                  forms::fontValue(ambientFont()));
        bag.write(QStringLiteral("OptionColor"), colorValue(optionColor_), colorValue(kDefaultOptionColor));
        bag.write(QStringLiteral("OptionFont"), forms::fontValue(optionFont_),
                  forms::fontValue(ambientFont()));
    });
}

}  // namespace ravisco
