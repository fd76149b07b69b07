#include "controls/spoption/ControlSPOption.h"
#include "controls/spoption/ErrorBox.h"
#include "runtime/forms/FontValue.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace ravisco {

namespace {

void checkOption(int n) {
    if (n < 1 || n > ControlSPOption::kOptions) throw vb::Error(vb::err::kSubscript);
}

uint32_t colorOf(forms::Control* part, const QString& member) {
    return static_cast<uint32_t>(vb::CLng(part->getMember(member)));
}

void setColor(forms::Control* part, const QString& member, uint32_t color) {
    part->setMember(member, vb::Variant(static_cast<int32_t>(color)));
}

vb::Variant colorValue(uint32_t color) { return vb::Variant(static_cast<int32_t>(color)); }
uint32_t colorFrom(const vb::Variant& v) { return static_cast<uint32_t>(vb::CLng(v)); }

}  // namespace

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
        RefreshOptions();
    });
}

QString ControlSPOption::OPTag(int n) {
    return errorbox::guardValue(QString(), [&] {
        checkOption(n);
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
        enabled_ = enabled;
        notify(QStringLiteral("Enabled"));
    });
}

uint32_t ControlSPOption::FrameCaptionColor() {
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

void ControlSPOption::addMembers() {
    addProperty(
        "Caption", [this](const Args&) { return vb::Variant(Caption()); },
        [this](const vb::Variant& v, const Args&) { Caption(vb::CStr(v)); });
    addProperty(
        "Value", [this](const Args&) { return vb::Variant(Value()); },
        [this](const vb::Variant& v, const Args&) { Value(vb::CInt(v)); });
    for (int n = 1; n <= kOptions; ++n) addOptionMembers(n);
    addProperty(
        "Enabled", [this](const Args&) { return vb::Variant(Enabled()); },
        [this](const vb::Variant& v, const Args&) { Enabled(vb::CBool(v)); });
    addProperty(
        "FrameCaptionColor", [this](const Args&) { return colorValue(FrameCaptionColor()); },
        [this](const vb::Variant& v, const Args&) { FrameCaptionColor(colorFrom(v)); });
    addProperty(
        "BackColor", [this](const Args&) { return colorValue(BackColor()); },
        [this](const vb::Variant& v, const Args&) { BackColor(colorFrom(v)); });
    addProperty(
        "FrameFont", [this](const Args&) { return forms::fontValue(FrameFont()); },
        [this](const vb::Variant& v, const Args&) { FrameFont(forms::fontFromValue(v)); });
    addProperty(
        "OptionColor", [this](const Args&) { return colorValue(OptionColor()); },
        [this](const vb::Variant& v, const Args&) { OptionColor(colorFrom(v)); });
    addProperty(
        "OptionFont", [this](const Args&) { return forms::fontValue(OptionFont()); },
        [this](const vb::Variant& v, const Args&) { OptionFont(forms::fontFromValue(v)); });
    addMethod("BorderStyleDisappear", [this](Args&) { return BorderStyleDisappear(); });
}

void ControlSPOption::addOptionMembers(int n) {
    const QString op = QStringLiteral("OP%1").arg(n);
    addProperty(
        op + "Caption", [this, n](const Args&) { return vb::Variant(OPCaption(n)); },
        [this, n](const vb::Variant& v, const Args&) { OPCaption(n, vb::CStr(v)); });
    addProperty(
        op + "Tag", [this, n](const Args&) { return vb::Variant(OPTag(n)); },
        [this, n](const vb::Variant& v, const Args&) { OPTag(n, vb::CStr(v)); });
    addProperty(
        op + "Top", [this, n](const Args&) { return vb::Variant(OPTop(n)); },
        [this, n](const vb::Variant& v, const Args&) { OPTop(n, vb::CInt(v)); });
    addProperty(
        op + "Left", [this, n](const Args&) { return vb::Variant(OPLeft(n)); },
        [this, n](const vb::Variant& v, const Args&) { OPLeft(n, vb::CInt(v)); });
    addProperty(
        op + "LabelWidth", [this, n](const Args&) { return vb::Variant(OPLabelWidth(n)); },
        [this, n](const vb::Variant& v, const Args&) { OPLabelWidth(n, vb::CInt(v)); });
    addProperty(
        op + "Visible", [this, n](const Args&) { return vb::Variant(OPVisible(n)); },
        [this, n](const vb::Variant& v, const Args&) { OPVisible(n, vb::CBool(v)); });
}

}  // namespace ravisco
