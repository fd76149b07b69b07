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
constexpr float kNoWeekdayWidth = 50;

}  // namespace

// ---- Plain state passed on to the parts ----

bool ControlHizuke::Enabled() {
    return errorbox::guardValue(false, [&] { return m_Enabled; });
}

// The today button keeps its own state: it tests Enabled and Locked itself when pressed.
void ControlHizuke::Enabled(bool enabled) {
    errorbox::guard([&] {
        m_Enabled = enabled;
        notify(QStringLiteral("Enabled"));
        m_cmb元号->setEnabled(enabled);
        for (lumeno::SuperTB* box : {m_年, m_月, m_日}) box->Enabled(enabled);
    });
}

bool ControlHizuke::Locked() {
    return errorbox::guardValue(false, [&] { return m_Locked; });
}

void ControlHizuke::Locked(bool locked) {
    errorbox::guard([&] {
        m_Locked = locked;
        notify(QStringLiteral("Locked"));
        m_cmb元号->setLocked(locked);
        for (lumeno::SuperTB* box : {m_年, m_月, m_日}) box->Locked(locked);
    });
}

bool ControlHizuke::DispOnlyNen() {
    return errorbox::guardValue(false, [&] { return m_DispOnlyNen; });
}

void ControlHizuke::DispOnlyNen(bool on) {
    errorbox::guard([&] {
        m_DispOnlyNen = on;
        notify(QStringLiteral("DispOnlyNen"));
        m_年->DispOnly(on);
    });
}

bool ControlHizuke::DispOnlyTuki() {
    return errorbox::guardValue(false, [&] { return m_DispOnlyTuki; });
}

void ControlHizuke::DispOnlyTuki(bool on) {
    errorbox::guard([&] {
        m_DispOnlyTuki = on;
        notify(QStringLiteral("DispOnlyTuki"));
        m_月->DispOnly(on);
    });
}

bool ControlHizuke::DispOnlyHi() {
    return errorbox::guardValue(false, [&] { return m_DispOnlyHi; });
}

void ControlHizuke::DispOnlyHi(bool on) {
    errorbox::guard([&] {
        m_DispOnlyHi = on;
        notify(QStringLiteral("DispOnlyHi"));
        m_日->DispOnly(on);
    });
}

uint32_t ControlHizuke::BackColor() {
    return errorbox::guardValue(0u, [&] { return m_BackColor; });
}

void ControlHizuke::BackColor(uint32_t color) {
    errorbox::guard([&] {
        m_BackColor = color;
        m_cmb元号->setMember(QStringLiteral("BackColor"), vb::Variant(static_cast<int32_t>(color)));
        for (lumeno::SuperTB* box : {m_年, m_月, m_日}) box->BackColor(color);
        setBackColor(color);
        notify(QStringLiteral("BackColor"));
    });
}

// ---- Focus colour of the boxes ----

uint32_t ControlHizuke::ChangeColor() {
    return errorbox::guardValue(0u, [&] { return m_ChangeColor; });
}

void ControlHizuke::ChangeColor(uint32_t color) {
    errorbox::guard([&] {
        m_ChangeColor = color;
        for (lumeno::SuperTB* box : {m_年, m_月, m_日}) box->ChangeColor(color);
        notify(QStringLiteral("ChangeColor"));
    });
}

bool ControlHizuke::ChangeColorOk() {
    return errorbox::guardValue(false, [&] { return m_ChangeColorOk; });
}

void ControlHizuke::ChangeColorOk(bool on) {
    errorbox::guard([&] {
        m_ChangeColorOk = on;
        for (lumeno::SuperTB* box : {m_年, m_月, m_日}) box->ChangeColorOk(on);
        notify(QStringLiteral("ChangeColorOk"));
    });
}

vb::Variant ControlHizuke::BackColorChange() { return vb::Variant(); }

// ---- Weekday label and today button ----

bool ControlHizuke::Week() {
    return errorbox::guardValue(false, [&] { return m_Week; });
}

// Neither the caption nor the layout changes here: the new width takes effect at the next layout.
void ControlHizuke::Week(bool shown) {
    errorbox::guard([&] {
        m_Week = shown;
        notify(QStringLiteral("Week"));
        m_Label曜日->setVisible(shown);
        place(HizukePart::Label曜日).setWidth(shown ? kWeekdayWidth : kNoWeekdayWidth);
    });
}

bool ControlHizuke::Kyou() {
    return errorbox::guardValue(false, [&] { return m_Kyou; });
}

void ControlHizuke::Kyou(bool shown) {
    errorbox::guard([&] {
        m_Kyou = shown;
        notify(QStringLiteral("Kyou"));
        layOut();
    });
}

// ---- Caption ----

QString ControlHizuke::Caption() {
    return errorbox::guardValue(QString(), [&] { return m_Label1->text(); });
}

void ControlHizuke::Caption(const QString& caption) {
    errorbox::guard([&] {
        m_Label1->setText(caption);
        notify(QStringLiteral("Caption"));
        layOut();
    });
}

int32_t ControlHizuke::CaptionAlignment() {
    return errorbox::guardValue<int32_t>(
        0, [&] { return vb::CInt(m_Label1->getMember(QStringLiteral("Alignment"))); });
}

void ControlHizuke::CaptionAlignment(int32_t alignment) {
    errorbox::guard([&] {
        const int16_t value = vb::CInt(vb::Variant(alignment));
        if (value < 0 || value > 2)
            throw vb::Error(kInvalidPropertyValue, QStringLiteral("プロパティの値が不正です。"));
        m_Label1->setMember(QStringLiteral("Alignment"), vb::Variant(value));
        notify(QStringLiteral("CaptionAlignment"));
    });
}

QFont ControlHizuke::CaptionFont() {
    return errorbox::guardValue(QFont(), [&] { return m_Label1->font(); });
}

void ControlHizuke::CaptionFont(const QFont& font) {
    errorbox::guard([&] {
        m_Label1->setFont(font);
        notify(QStringLiteral("CaptionFont"));
    });
}

int16_t ControlHizuke::CaptionHeight() {
    return errorbox::guardValue<int16_t>(0, [&] { return m_CaptionHeight; });
}

// Takes effect at the next layout.
void ControlHizuke::CaptionHeight(int16_t height) {
    errorbox::guard([&] {
        m_CaptionHeight = height;
        notify(QStringLiteral("CaptionHeight"));
    });
}

}  // namespace sorvik
