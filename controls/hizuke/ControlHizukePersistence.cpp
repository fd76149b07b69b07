#include "controls/hizuke/ControlHizuke.h"
#include "controls/hizuke/ErrorBox.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/Ambient.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/FontValue.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/vb/Convert.h"

namespace sorvik {

namespace {

const QString kDefaultGengou = QStringLiteral("1,令和,2019,1,2,平成,1989,1,");
constexpr int16_t kDefaultCaptionHeight = 200;
constexpr double kDefaultDate = 37257;  // 2002/01/01
constexpr double kDefaultMax = 73051;   // 2100/01/01
constexpr uint32_t kDefaultBackColor = forms::syscolor::WindowBackground;
constexpr uint32_t kDefaultChangeColor = 0xFFFFu;

vb::Variant colorValue(uint32_t color) { return vb::Variant(static_cast<int32_t>(color)); }
uint32_t colorFrom(const vb::Variant& v) { return static_cast<uint32_t>(vb::CLng(v)); }
double dateFrom(const vb::Variant& v) { return vb::CDbl(vb::CDate(v)); }

}  // namespace

// A newly placed control: the values are stored without the property writes, so the boxes stay
// empty although the date value holds 2002/01/01.
void ControlHizuke::InitProperties() {
    errorbox::guard([&] {
        m_Gengou = kDefaultGengou;
        m_Reki = 西暦;
        m_CaptionHeight = kDefaultCaptionHeight;
        m_MyDateValue = kDefaultDate;
        m_Max = kDefaultMax;
        m_Min = kDefaultDate;
        m_CheckMax = false;
        m_CheckMin = false;
        m_BackColor = kDefaultBackColor;
        m_ChangeColor = kDefaultChangeColor;
        m_ChangeColorOk = false;
        m_Kyou = true;
        m_DispOnlyNen = false;
        m_DispOnlyTuki = false;
        m_DispOnlyHi = false;
        m_Locked = false;
        m_Enabled = true;
        const forms::Ambient ambient = forms::ambientOf(*this);
        CaptionFont(ambient.font);
        setBackColor(ambient.backColor);
        setLabelsBackground(ambient.backColor);
        m_Week = false;
    });
}

void ControlHizuke::ReadProperties(const forms::PropertyBag& bag) {
    errorbox::guard([&] {
        readStoredValues(bag);
        applyStoredValues();
    });
}

void ControlHizuke::readStoredValues(const forms::PropertyBag& bag) {
    const forms::Ambient ambient = forms::ambientOf(*this);
    Caption(vb::CStr(bag.read(QStringLiteral("Caption"), ambient.displayName)));
    m_Gengou = vb::CStr(bag.read(QStringLiteral("Gengou"), kDefaultGengou));
    m_Reki = vb::CLng(bag.read(QStringLiteral("Reki"), int32_t{0}));
    m_Label1->setMember(QStringLiteral("Alignment"),
                        vb::CInt(bag.read(QStringLiteral("CaptionAlignment"), int16_t{0})));
    m_CaptionHeight = vb::CInt(bag.read(QStringLiteral("CaptionHeight"), kDefaultCaptionHeight));
    m_MyDateValue = dateFrom(bag.read(QStringLiteral("MyDate"), vb::Variant::date(kDefaultDate)));
    m_Max = dateFrom(bag.read(QStringLiteral("Max"), vb::Variant::date(kDefaultMax)));
    m_Min = dateFrom(bag.read(QStringLiteral("Min"), vb::Variant::date(kDefaultDate)));
    m_CheckMax = vb::CBool(bag.read(QStringLiteral("CheckMax"), false));
    m_CheckMin = vb::CBool(bag.read(QStringLiteral("CheckMin"), false));
    m_BackColor = colorFrom(bag.read(QStringLiteral("BackColor"), colorValue(kDefaultBackColor)));
    m_Label1->setFont(
        forms::fontFromValue(bag.read(QStringLiteral("CaptionFont"), forms::fontValue(ambient.font))));
    m_ChangeColor = colorFrom(bag.read(QStringLiteral("ChangeColor"), colorValue(kDefaultChangeColor)));
    m_ChangeColorOk = vb::CBool(bag.read(QStringLiteral("ChangeColorOk"), false));
    m_Kyou = vb::CBool(bag.read(QStringLiteral("Kyou"), true));
    m_DispOnlyNen = vb::CBool(bag.read(QStringLiteral("DispOnlyNen"), false));
    m_DispOnlyTuki = vb::CBool(bag.read(QStringLiteral("DispOnlyTuki"), false));
    m_DispOnlyHi = vb::CBool(bag.read(QStringLiteral("DispOnlyHi"), false));
    m_Locked = vb::CBool(bag.read(QStringLiteral("Locked"), false));
    m_Enabled = vb::CBool(bag.read(QStringLiteral("Enabled"), true));
    Week(vb::CBool(bag.read(QStringLiteral("Week"), false)));
}

// The era combo is locked and disabled with the boxes: a locked date must not change through its era.
// The boxes keep their design background until BackColor is next written.
void ControlHizuke::applyStoredValues() {
    SetGengouTable();
    ShowMydate();
    m_cmb元号->setMember(QStringLiteral("BackColor"), colorValue(m_BackColor));
    const uint32_t ambientBack = forms::ambientOf(*this).backColor;
    setLabelsBackground(ambientBack);
    setBackColor(ambientBack);
    const std::array<lumeno::SuperTB*, 3> boxes = {m_年, m_月, m_日};
    for (lumeno::SuperTB* box : boxes) box->ChangeColor(m_ChangeColor);
    for (lumeno::SuperTB* box : boxes) box->ChangeColorOk(m_ChangeColorOk);
    m_年->DispOnly(m_DispOnlyNen);
    m_月->DispOnly(m_DispOnlyTuki);
    m_日->DispOnly(m_DispOnlyHi);
    m_cmb元号->setLocked(m_Locked);
    m_cmb元号->setEnabled(m_Enabled);
    for (lumeno::SuperTB* box : boxes) box->Locked(m_Locked);
    for (lumeno::SuperTB* box : boxes) box->Enabled(m_Enabled);
}

void ControlHizuke::WriteProperties(forms::PropertyBag& bag) {
    errorbox::guard([&] {
        const forms::Ambient ambient = forms::ambientOf(*this);
        bag.write(QStringLiteral("Caption"), m_Label1->text(), ambient.displayName);
        bag.write(QStringLiteral("Gengou"), m_Gengou, kDefaultGengou);
        bag.write(QStringLiteral("Reki"), m_Reki, int32_t{0});
        bag.write(QStringLiteral("CaptionAlignment"),
                  vb::CInt(m_Label1->getMember(QStringLiteral("Alignment"))), int16_t{0});
        bag.write(QStringLiteral("CaptionHeight"), m_CaptionHeight, kDefaultCaptionHeight);
        bag.write(QStringLiteral("CaptionFont"), forms::fontValue(m_Label1->font()),
                  forms::fontValue(ambient.font));
        bag.write(QStringLiteral("MyDate"), vb::Variant::date(m_MyDateValue),
                  vb::Variant::date(kDefaultDate));
        bag.write(QStringLiteral("Max"), vb::Variant::date(m_Max), vb::Variant::date(kDefaultMax));
        bag.write(QStringLiteral("Min"), vb::Variant::date(m_Min), vb::Variant::date(kDefaultDate));
        bag.write(QStringLiteral("CheckMax"), m_CheckMax, false);
        bag.write(QStringLiteral("CheckMin"), m_CheckMin, false);
        bag.write(QStringLiteral("BackColor"), colorValue(m_BackColor), colorValue(kDefaultBackColor));
        bag.write(QStringLiteral("ChangeColor"), colorValue(m_ChangeColor), colorValue(kDefaultChangeColor));
        bag.write(QStringLiteral("ChangeColorOk"), m_ChangeColorOk, false);
        bag.write(QStringLiteral("Kyou"), m_Kyou, true);
        bag.write(QStringLiteral("DispOnlyNen"), m_DispOnlyNen, false);
        bag.write(QStringLiteral("DispOnlyTuki"), m_DispOnlyTuki, false);
        bag.write(QStringLiteral("DispOnlyHi"), m_DispOnlyHi, false);
        bag.write(QStringLiteral("Locked"), m_Locked, false);
        bag.write(QStringLiteral("Enabled"), m_Enabled, true);
        bag.write(QStringLiteral("Week"), m_Week, false);
    });
}

// Only a change of the container's background matters: it reaches the control's own background and
// its labels, not the era combo or the boxes.
void ControlHizuke::ambientChanged(const QString& property) {
    errorbox::guard([&] {
        if (property != QStringLiteral("BackColor")) return;
        const uint32_t color = forms::ambientOf(*this).backColor;
        setBackColor(color);
        setLabelsBackground(color);
    });
}

void ControlHizuke::setLabelsBackground(uint32_t color) {
    for (forms::Label* label : {m_Label1, m_Label年, m_Label月, m_Label日, m_Label曜日})
        label->setMember(QStringLiteral("BackColor"), colorValue(color));
}

}  // namespace sorvik
