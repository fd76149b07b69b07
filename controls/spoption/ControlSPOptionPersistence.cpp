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

const QString kDefaultTag = QStringLiteral("上下");
constexpr uint32_t kDefaultFrameCaptionColor = 0x00404040u;
constexpr uint32_t kDefaultOptionColor = forms::syscolor::WindowText;
constexpr uint32_t kDefaultBackColor = forms::syscolor::ButtonFace;

int16_t defaultTop(int i) { return i < 3 ? 360 : 840; }
int16_t defaultLeft(int i) {
    static constexpr int16_t kLefts[] = {360, 1800, 2880};
    return kLefts[i % 3];
}
constexpr int16_t kDefaultLabelWidth = 700;

QString defaultCaption(int i) { return QStringLiteral("OP%1").arg(i + 1); }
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
            m_tag[i] = kDefaultTag;
            m_top[i] = defaultTop(i);
            m_left[i] = defaultLeft(i);
            m_labelWidth[i] = kDefaultLabelWidth;
            m_visible[i] = true;
        }
        Enabled(true);
        Value(2);
        m_optionColor = kDefaultOptionColor;
        m_optionFont = ambientFont();
    });
}

void ControlSPOption::ReadProperties(const forms::PropertyBag& bag) {
    errorbox::guard([&] {
        m_frame->setTitle(vb::CStr(bag.read(QStringLiteral("Caption"), QStringLiteral("Frame1"))));
        m_enabled = vb::CBool(bag.read(QStringLiteral("Enabled"), true));
        m_chosen = forms::addTwips16(vb::CInt(bag.read(QStringLiteral("Value"), int16_t{1})), -1);
        readOptions(bag);
        m_tagTable = m_tag;
        Enabled(m_enabled);
        RefreshOptions();
        readAppearance(bag);
    });
}

void ControlSPOption::readOptions(const forms::PropertyBag& bag) {
    for (int i = 0; i < kOptions; ++i) {
        m_caption[i]->setText(vb::CStr(bag.read(key(i, "Caption"), defaultCaption(i))));
        m_tag[i] = vb::CStr(bag.read(key(i, "Tag"), kDefaultTag));
        m_top[i] = vb::CInt(bag.read(key(i, "Top"), defaultTop(i)));
        m_left[i] = vb::CInt(bag.read(key(i, "Left"), defaultLeft(i)));
        m_labelWidth[i] = vb::CInt(bag.read(key(i, "LabelWidth"), kDefaultLabelWidth));
        m_visible[i] = vb::CBool(bag.read(key(i, "Visible"), true));
        m_ring[i]->setVisible(m_visible[i]);
        m_dot[i]->setVisible(m_visible[i]);
        m_caption[i]->setVisible(m_visible[i]);
        m_clickArea[i]->setVisible(m_visible[i]);
    }
}

void ControlSPOption::readAppearance(const forms::PropertyBag& bag) {
    const QString optionColor = QStringLiteral("OptionColor");
    const QString optionFont = QStringLiteral("OptionFont");
    setColor(m_frame, "ForeColor",
             colorFrom(bag.read(QStringLiteral("FrameCaptionColor"), colorValue(kDefaultFrameCaptionColor))));
    for (forms::Label* caption : m_caption)
        setColor(caption, "ForeColor", colorFrom(bag.read(optionColor, colorValue(kDefaultOptionColor))));
    for (Shape* dot : m_dot)
        dot->setBorderColor(colorFrom(bag.read(optionColor, colorValue(kDefaultOptionColor))));
    const QString backColorKey = QStringLiteral("BackColor");
    setBackColor(colorFrom(bag.read(backColorKey, colorValue(kDefaultBackColor))));
    setColor(m_frame, "BackColor", colorFrom(bag.read(backColorKey, colorValue(kDefaultBackColor))));
    for (forms::Label* caption : m_caption)
        setColor(caption, "BackColor", colorFrom(bag.read(backColorKey, colorValue(kDefaultBackColor))));
    m_frame->setFont(
        forms::fontFromValue(bag.read(QStringLiteral("FrameFont"), forms::fontValue(ambientFont()))));
    for (forms::Label* caption : m_caption)
        caption->setFont(forms::fontFromValue(bag.read(optionFont, forms::fontValue(ambientFont()))));
    m_optionColor = colorFrom(bag.read(optionColor, colorValue(kDefaultOptionColor)));
    m_optionFont = forms::fontFromValue(bag.read(optionFont, forms::fontValue(ambientFont())));
}

// The option colour and font are written twice, from the first caption and from their fields, as
// the host forms hold them.
void ControlSPOption::WriteProperties(forms::PropertyBag& bag) {
    errorbox::guard([&] {
        bag.write(QStringLiteral("Caption"), m_frame->title(), QStringLiteral("Frame1"));
        bag.write(QStringLiteral("Enabled"), m_enabled, true);
        bag.write(QStringLiteral("Value"), forms::addTwips16(m_chosen, 1), int16_t{1});
        for (int i = 0; i < kOptions; ++i) {
            bag.write(key(i, "Caption"), m_caption[i]->text(), defaultCaption(i));
            bag.write(key(i, "Tag"), m_tag[i], kDefaultTag);
            bag.write(key(i, "Top"), m_top[i], defaultTop(i));
            bag.write(key(i, "Left"), m_left[i], defaultLeft(i));
            bag.write(key(i, "LabelWidth"), m_labelWidth[i], kDefaultLabelWidth);
            bag.write(key(i, "Visible"), m_visible[i], true);
        }
        bag.write(QStringLiteral("FrameCaptionColor"), colorValue(colorOf(m_frame, "ForeColor")),
                  colorValue(kDefaultFrameCaptionColor));
        bag.write(QStringLiteral("OptionColor"), colorValue(colorOf(m_caption[0], "ForeColor")),
                  colorValue(kDefaultOptionColor));
        bag.write(QStringLiteral("BackColor"), colorValue(backColor()), colorValue(kDefaultBackColor));
        bag.write(QStringLiteral("FrameFont"), forms::fontValue(m_frame->font()),
                  forms::fontValue(ambientFont()));
        bag.write(QStringLiteral("OptionFont"), forms::fontValue(m_caption[0]->font()),
                  forms::fontValue(ambientFont()));
        bag.write(QStringLiteral("OptionColor"), colorValue(m_optionColor), colorValue(kDefaultOptionColor));
        bag.write(QStringLiteral("OptionFont"), forms::fontValue(m_optionFont),
                  forms::fontValue(ambientFont()));
    });
}

}  // namespace ravisco
