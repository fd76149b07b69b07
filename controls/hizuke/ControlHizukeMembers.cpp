/*
 * Handles the properties that need little more than storing and passing on. A write stores the
 * value, hands it to the era combo, boxes or labels concerned and reports the property's name
 * through notify. Reads return the control's own field, except that the caption's text, alignment
 * and font have no field and are read back from label1_. Kyou and Caption lay the row out at once,
 * while Week and CaptionHeight only leave new measures for the next layout.
 */
#include "controls/hizuke/ControlHizuke.h"
#include "controls/hizuke/ErrorBox.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Label.h"
#include "runtime/vb/Convert.h"

namespace sorvik {

namespace {

constexpr int32_t kInvalidPropertyValue = 380;
constexpr float kWeekdayWidth = 350;
// The hidden weekday label still counts in the row, because placeRow adds up widths without
// looking at visibility. The today button therefore stands 50 twips behind the day's unit label,
// or 350 when the weekday is shown.
constexpr float kNoWeekdayWidth = 50;

}  // namespace

// ---- Plain state passed on to the parts ----

bool ControlHizuke::Enabled() {
    return errorbox::guardValue(false, [&] { return enabled_; });
}

// The today button keeps its own state: it tests Enabled and Locked itself when pressed.
void ControlHizuke::Enabled(bool enabled) {
    errorbox::guard([&] {
        // Stored before notify, so that anything reading the property back during the notification
        // gets the new value.
        enabled_ = enabled;
        notify(QStringLiteral("Enabled"));
        cmb元号_->setEnabled(enabled);
        for (lumeno::SuperTB* box : {年_, 月_, 日_}) box->Enabled(enabled);
    });
}

bool ControlHizuke::Locked() {
    return errorbox::guardValue(false, [&] { return locked_; });
}

void ControlHizuke::Locked(bool locked) {
    errorbox::guard([&] {
        locked_ = locked;
        notify(QStringLiteral("Locked"));
        // The combo is locked with the boxes because choosing another era changes the date that
        // the same three numbers form. The today button is not told: todayClicked tests locked_
        // itself.
        cmb元号_->setLocked(locked);
        for (lumeno::SuperTB* box : {年_, 月_, 日_}) box->Locked(locked);
    });
}

bool ControlHizuke::DispOnlyNen() {
    return errorbox::guardValue(false, [&] { return dispOnlyNen_; });
}

void ControlHizuke::DispOnlyNen(bool on) {
    errorbox::guard([&] {
        dispOnlyNen_ = on;
        notify(QStringLiteral("DispOnlyNen"));
        年_->DispOnly(on);
    });
}

bool ControlHizuke::DispOnlyTuki() {
    return errorbox::guardValue(false, [&] { return dispOnlyTuki_; });
}

void ControlHizuke::DispOnlyTuki(bool on) {
    errorbox::guard([&] {
        dispOnlyTuki_ = on;
        notify(QStringLiteral("DispOnlyTuki"));
        月_->DispOnly(on);
    });
}

bool ControlHizuke::DispOnlyHi() {
    return errorbox::guardValue(false, [&] { return dispOnlyHi_; });
}

void ControlHizuke::DispOnlyHi(bool on) {
    errorbox::guard([&] {
        dispOnlyHi_ = on;
        notify(QStringLiteral("DispOnlyHi"));
        日_->DispOnly(on);
    });
}

uint32_t ControlHizuke::BackColor() {
    return errorbox::guardValue(0u, [&] { return backColor_; });
}

// Colours the combo, the boxes and the control's own surface. The labels are left out, since they
// follow the container's background through setLabelsBackground. A later change of the container's
// background repaints the surface but leaves backColor_ and the boxes as they are.
void ControlHizuke::BackColor(uint32_t color) {
    errorbox::guard([&] {
        backColor_ = color;
        cmb元号_->setMember(QStringLiteral("BackColor"), vb::Variant(static_cast<int32_t>(color)));
        for (lumeno::SuperTB* box : {年_, 月_, 日_}) box->BackColor(color);
        setBackColor(color);
        notify(QStringLiteral("BackColor"));
    });
}

// ---- Focus colour of the boxes ----

uint32_t ControlHizuke::ChangeColor() {
    return errorbox::guardValue(0u, [&] { return changeColor_; });
}

void ControlHizuke::ChangeColor(uint32_t color) {
    errorbox::guard([&] {
        changeColor_ = color;
        for (lumeno::SuperTB* box : {年_, 月_, 日_}) box->ChangeColor(color);
        notify(QStringLiteral("ChangeColor"));
    });
}

bool ControlHizuke::ChangeColorOk() {
    return errorbox::guardValue(false, [&] { return changeColorOk_; });
}

void ControlHizuke::ChangeColorOk(bool on) {
    errorbox::guard([&] {
        changeColorOk_ = on;
        for (lumeno::SuperTB* box : {年_, 月_, 日_}) box->ChangeColorOk(on);
        notify(QStringLiteral("ChangeColorOk"));
    });
}

vb::Variant ControlHizuke::BackColorChange() { return vb::Variant(); }

// ---- Weekday label and today button ----

bool ControlHizuke::Week() {
    return errorbox::guardValue(false, [&] { return week_; });
}

// Neither the caption nor the layout changes here: the new width takes effect at the next layout.
void ControlHizuke::Week(bool shown) {
    errorbox::guard([&] {
        week_ = shown;
        notify(QStringLiteral("Week"));
        // SetYoubi blanks the weekday text while this label is hidden, so the label must be
        // visible before a date is shown for its weekday to appear.
        label曜日_->setVisible(shown);
        place(HizukePart::Label曜日).setWidth(shown ? kWeekdayWidth : kNoWeekdayWidth);
    });
}

bool ControlHizuke::Kyou() {
    return errorbox::guardValue(false, [&] { return kyou_; });
}

void ControlHizuke::Kyou(bool shown) {
    errorbox::guard([&] {
        kyou_ = shown;
        notify(QStringLiteral("Kyou"));
        // The layout is what shows or hides the button: layOut reads kyou_ and sets the visibility
        // from it.
        layOut();
    });
}

// ---- Caption ----

QString ControlHizuke::Caption() {
    return errorbox::guardValue(QString(), [&] { return label1_->text(); });
}

void ControlHizuke::Caption(const QString& caption) {
    errorbox::guard([&] {
        label1_->setText(caption);
        notify(QStringLiteral("Caption"));
        // An empty caption takes away its band, so the row has to move. With a caption height of
        // 200 the boxes stand at top 200 and the today button is 200 twips shorter than the
        // control; without a caption they stand at 0 and the button has the full height.
        layOut();
    });
}

int32_t ControlHizuke::CaptionAlignment() {
    return errorbox::guardValue<int32_t>(
        0, [&] { return vb::CInt(label1_->getMember(QStringLiteral("Alignment"))); });
}

void ControlHizuke::CaptionAlignment(int32_t alignment) {
    errorbox::guard([&] {
        const int16_t value = vb::CInt(vb::Variant(alignment));
        // The label accepts 0, 1 and 2 here. For -1 or 3 the throw comes before the label is
        // written and before notify, so the previous alignment stays.
        if (value < 0 || value > 2)
            throw vb::Error(kInvalidPropertyValue, QStringLiteral("プロパティの値が不正です。"));
        label1_->setMember(QStringLiteral("Alignment"), vb::Variant(value));
        notify(QStringLiteral("CaptionAlignment"));
    });
}

QFont ControlHizuke::CaptionFont() {
    return errorbox::guardValue(QFont(), [&] { return label1_->font(); });
}

void ControlHizuke::CaptionFont(const QFont& font) {
    errorbox::guard([&] {
        // No layout is needed: the band's height comes from captionHeight_, not from the font.
        label1_->setFont(font);
        notify(QStringLiteral("CaptionFont"));
    });
}

int16_t ControlHizuke::CaptionHeight() {
    return errorbox::guardValue<int16_t>(0, [&] { return captionHeight_; });
}

// Takes effect at the next layout.
void ControlHizuke::CaptionHeight(int16_t height) {
    errorbox::guard([&] {
        captionHeight_ = height;
        notify(QStringLiteral("CaptionHeight"));
    });
}

}  // namespace sorvik
