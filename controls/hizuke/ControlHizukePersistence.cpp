/*
 * Gives the control its starting state, loads and saves it through a property bag, and follows the
 * container's background. A new control gets its defaults from InitProperties; a stored one goes
 * through ReadProperties, which first fills the fields and then brings the era list, the boxes and
 * the colours into line with them. WriteProperties saves from the fields and the caption label.
 * The names and defaults used for reading and writing must stay in step, or a value left out as
 * equal to its default would load as a different one.
 */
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

// Each era takes four fields: a number, the name, the first year and a last field, which is 1 for
// both eras here. The order matters, because SetGengouTable fills the combo in table order and
// selects the first entry.
const QString kDefaultGengou = QStringLiteral("1,令和,2019,1,2,平成,1989,1,");
constexpr int16_t kDefaultCaptionHeight = 200;
// Dates are held as day counts from 1899/12/30, which is day 0; ShowMydate treats 0 as no date.
constexpr double kDefaultDate = 37257;  // 2002/01/01
constexpr double kDefaultMax = 73051;   // 2100/01/01
constexpr uint32_t kDefaultBackColor = forms::syscolor::WindowBackground;
constexpr uint32_t kDefaultChangeColor = 0xFFFFu;

// Variants carry colours as signed 32-bit numbers. A colour with its top bit set turns negative on
// the way in, and colorFrom restores the same bits: 0x80000005 travels as -2147483643.
vb::Variant colorValue(uint32_t color) { return vb::Variant(static_cast<int32_t>(color)); }
uint32_t colorFrom(const vb::Variant& v) { return static_cast<uint32_t>(vb::CLng(v)); }
// Keeps a time of day if the stored value has one, unlike the date property writes, which cut to
// the whole day.
double dateFrom(const vb::Variant& v) { return vb::CDbl(vb::CDate(v)); }

}  // namespace

// A newly placed control: the values are stored without the property writes, so the boxes stay
// empty although the date value holds 2002/01/01.
void ControlHizuke::InitProperties() {
    errorbox::guard([&] {
        gengou_ = kDefaultGengou;
        reki_ = 西暦;
        captionHeight_ = kDefaultCaptionHeight;
        myDateValue_ = kDefaultDate;
        max_ = kDefaultMax;
        min_ = kDefaultDate;
        // Both limits have values from the start but stay inactive: CheckMydate passes them on
        // together with these switches.
        checkMax_ = false;
        checkMin_ = false;
        backColor_ = kDefaultBackColor;
        changeColor_ = kDefaultChangeColor;
        changeColorOk_ = false;
        kyou_ = true;
        dispOnlyNen_ = false;
        dispOnlyTuki_ = false;
        dispOnlyHi_ = false;
        locked_ = false;
        enabled_ = true;
        const forms::Ambient ambient = forms::ambientOf(*this);
        CaptionFont(ambient.font);
        // The surface and the labels blend into the container, while backColor_ above is only
        // stored and reaches no part here.
        setBackColor(ambient.backColor);
        setLabelsBackground(ambient.backColor);
        week_ = false;
    });
}

void ControlHizuke::ReadProperties(const forms::PropertyBag& bag) {
    errorbox::guard([&] {
        // The fields must be complete before any of them is applied, since showing the date
        // depends on the calendar mode and the era text as well. An exception while reading skips
        // the second step.
        readStoredValues(bag);
        applyStoredValues();
    });
}

void ControlHizuke::readStoredValues(const forms::PropertyBag& bag) {
    const forms::Ambient ambient = forms::ambientOf(*this);
    // Without a stored caption the control shows the name the container gives it; WriteProperties
    // uses the same default.
    Caption(vb::CStr(bag.read(QStringLiteral("Caption"), ambient.displayName)));
    gengou_ = vb::CStr(bag.read(QStringLiteral("Gengou"), kDefaultGengou));
    reki_ = vb::CLng(bag.read(QStringLiteral("Reki"), int32_t{0}));
    label1_->setMember(QStringLiteral("Alignment"),
                       vb::CInt(bag.read(QStringLiteral("CaptionAlignment"), int16_t{0})));
    captionHeight_ = vb::CInt(bag.read(QStringLiteral("CaptionHeight"), kDefaultCaptionHeight));
    // Only stored here. The boxes are filled by ShowMydate, once the era table has been built.
    myDateValue_ = dateFrom(bag.read(QStringLiteral("MyDate"), vb::Variant::date(kDefaultDate)));
    max_ = dateFrom(bag.read(QStringLiteral("Max"), vb::Variant::date(kDefaultMax)));
    min_ = dateFrom(bag.read(QStringLiteral("Min"), vb::Variant::date(kDefaultDate)));
    checkMax_ = vb::CBool(bag.read(QStringLiteral("CheckMax"), false));
    checkMin_ = vb::CBool(bag.read(QStringLiteral("CheckMin"), false));
    backColor_ = colorFrom(bag.read(QStringLiteral("BackColor"), colorValue(kDefaultBackColor)));
    label1_->setFont(
        forms::fontFromValue(bag.read(QStringLiteral("CaptionFont"), forms::fontValue(ambient.font))));
    changeColor_ = colorFrom(bag.read(QStringLiteral("ChangeColor"), colorValue(kDefaultChangeColor)));
    changeColorOk_ = vb::CBool(bag.read(QStringLiteral("ChangeColorOk"), false));
    kyou_ = vb::CBool(bag.read(QStringLiteral("Kyou"), true));
    dispOnlyNen_ = vb::CBool(bag.read(QStringLiteral("DispOnlyNen"), false));
    dispOnlyTuki_ = vb::CBool(bag.read(QStringLiteral("DispOnlyTuki"), false));
    dispOnlyHi_ = vb::CBool(bag.read(QStringLiteral("DispOnlyHi"), false));
    locked_ = vb::CBool(bag.read(QStringLiteral("Locked"), false));
    enabled_ = vb::CBool(bag.read(QStringLiteral("Enabled"), true));
    // Uses the property write because the label's visibility and width must follow the flag. It
    // has to come before ShowMydate: writing the boxes runs SetYoubi, which leaves the weekday
    // empty while the label is hidden.
    Week(vb::CBool(bag.read(QStringLiteral("Week"), false)));
}

// The era combo is locked and disabled with the boxes: a locked date must not change through its era.
// The boxes keep their design background until BackColor is next written.
void ControlHizuke::applyStoredValues() {
    // The era list must be built before the date is shown, because SetGengouTable clears the combo
    // and selects its first entry. In the other order, 2002/01/01 shown as 平成 14 would be left
    // with 令和 selected, and the boxes would read back as 2032.
    SetGengouTable();
    ShowMydate();
    cmb元号_->setMember(QStringLiteral("BackColor"), colorValue(backColor_));
    const uint32_t ambientBack = forms::ambientOf(*this).backColor;
    setLabelsBackground(ambientBack);
    // The surface takes the container's colour on loading, not backColor_; a later write of
    // BackColor puts that colour on it.
    setBackColor(ambientBack);
    const std::array<lumeno::SuperTB*, 3> boxes = {年_, 月_, 日_};
    for (lumeno::SuperTB* box : boxes) box->ChangeColor(changeColor_);
    for (lumeno::SuperTB* box : boxes) box->ChangeColorOk(changeColorOk_);
    年_->DispOnly(dispOnlyNen_);
    月_->DispOnly(dispOnlyTuki_);
    日_->DispOnly(dispOnlyHi_);
    cmb元号_->setLocked(locked_);
    cmb元号_->setEnabled(enabled_);
    for (lumeno::SuperTB* box : boxes) box->Locked(locked_);
    for (lumeno::SuperTB* box : boxes) box->Enabled(enabled_);
}

void ControlHizuke::WriteProperties(forms::PropertyBag& bag) {
    errorbox::guard([&] {
        const forms::Ambient ambient = forms::ambientOf(*this);
        bag.write(QStringLiteral("Caption"), label1_->text(), ambient.displayName);
        // Saves the era text, not the table. An era that listEra added for a date is not saved
        // with it, and ShowMydate adds it again after loading if the date needs it.
        bag.write(QStringLiteral("Gengou"), gengou_, kDefaultGengou);
        bag.write(QStringLiteral("Reki"), reki_, int32_t{0});
        bag.write(QStringLiteral("CaptionAlignment"),
                  vb::CInt(label1_->getMember(QStringLiteral("Alignment"))), int16_t{0});
        bag.write(QStringLiteral("CaptionHeight"), captionHeight_, kDefaultCaptionHeight);
        bag.write(QStringLiteral("CaptionFont"), forms::fontValue(label1_->font()),
                  forms::fontValue(ambient.font));
        // The boxes need no fresh read, because each change in them already renews myDateValue_
        // through SetYoubi. Boxes that form no date leave 0, which is saved as such and loads as
        // empty boxes, not as the default date.
        bag.write(QStringLiteral("MyDate"), vb::Variant::date(myDateValue_), vb::Variant::date(kDefaultDate));
        bag.write(QStringLiteral("Max"), vb::Variant::date(max_), vb::Variant::date(kDefaultMax));
        bag.write(QStringLiteral("Min"), vb::Variant::date(min_), vb::Variant::date(kDefaultDate));
        bag.write(QStringLiteral("CheckMax"), checkMax_, false);
        bag.write(QStringLiteral("CheckMin"), checkMin_, false);
        bag.write(QStringLiteral("BackColor"), colorValue(backColor_), colorValue(kDefaultBackColor));
        bag.write(QStringLiteral("ChangeColor"), colorValue(changeColor_), colorValue(kDefaultChangeColor));
        bag.write(QStringLiteral("ChangeColorOk"), changeColorOk_, false);
        bag.write(QStringLiteral("Kyou"), kyou_, true);
        bag.write(QStringLiteral("DispOnlyNen"), dispOnlyNen_, false);
        bag.write(QStringLiteral("DispOnlyTuki"), dispOnlyTuki_, false);
        bag.write(QStringLiteral("DispOnlyHi"), dispOnlyHi_, false);
        bag.write(QStringLiteral("Locked"), locked_, false);
        bag.write(QStringLiteral("Enabled"), enabled_, true);
        bag.write(QStringLiteral("Week"), week_, false);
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

// SetYoubi reads the weekday label's background back from here: on pure red, 0xFF, it writes
// Saturdays and Sundays in white, on other colours in red.
void ControlHizuke::setLabelsBackground(uint32_t color) {
    for (forms::Label* label : {label1_, label年_, label月_, label日_, label曜日_})
        label->setMember(QStringLiteral("BackColor"), colorValue(color));
}

}  // namespace sorvik
