#include <cmath>

#include "controls/hizuke/ControlHizuke.h"
#include "controls/hizuke/DateParts.h"
#include "controls/hizuke/ErrorBox.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Label.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"

namespace sorvik {

namespace {

constexpr uint32_t kRed = 0xFFu;
constexpr uint32_t kWhite = 0xFFFFFFu;
constexpr uint32_t kBlack = 0;
const QString kWeekdays = QStringLiteral("日月火水木金土");

// A date text as the date properties take it: a whole day other than 1899/12/30, or nothing.
std::optional<double> acceptedDate(const QString& text) {
    const std::optional<double> serial = vb::parseDateText(text);
    if (!serial || std::floor(*serial) == 0) return std::nullopt;
    return std::floor(*serial);
}

QString number(double value) { return vb::CStr(vb::Variant(value)); }

}  // namespace

// ---- Date properties ----

QString ControlHizuke::MyDate() {
    return errorbox::guardValue(QString(), [&] {
        const QString text = dateText(GetMydate());
        return text < QStringLiteral("1900/01/01") ? QString() : text;
    });
}

void ControlHizuke::MyDate(const QString& date) {
    errorbox::guard([&] {
        if (const std::optional<double> serial = acceptedDate(date)) {
            m_MyDateValue = *serial;
            ShowMydate();
        } else {
            Set白紙();
        }
    });
}

QString ControlHizuke::Max() {
    return errorbox::guardValue(QString(), [&] { return dateText(m_Max); });
}

void ControlHizuke::Max(const QString& date) {
    errorbox::guard([&] {
        if (const std::optional<double> serial = acceptedDate(date)) m_Max = *serial;
    });
}

QString ControlHizuke::Min() {
    return errorbox::guardValue(QString(), [&] { return dateText(m_Min); });
}

void ControlHizuke::Min(const QString& date) {
    errorbox::guard([&] {
        if (const std::optional<double> serial = acceptedDate(date)) m_Min = *serial;
    });
}

bool ControlHizuke::CheckMax() {
    return errorbox::guardValue(false, [&] { return m_CheckMax; });
}

void ControlHizuke::CheckMax(bool on) {
    errorbox::guard([&] { m_CheckMax = on; });
}

bool ControlHizuke::CheckMin() {
    return errorbox::guardValue(false, [&] { return m_CheckMin; });
}

void ControlHizuke::CheckMin(bool on) {
    errorbox::guard([&] { m_CheckMin = on; });
}

int32_t ControlHizuke::Reki() {
    return errorbox::guardValue<int32_t>(0, [&] { return m_Reki; });
}

void ControlHizuke::Reki(int32_t reki) {
    errorbox::guard([&] {
        m_Reki = reki;
        ShowMydate();
        layOut();
    });
}

QString ControlHizuke::Gengou() {
    return errorbox::guardValue(QString(), [&] { return m_Gengou; });
}

// The table and the era list follow the text only when the stored properties are next read.
void ControlHizuke::Gengou(const QString& gengou) {
    errorbox::guard([&] { m_Gengou = gengou; });
}

// ---- The era table and the era list ----

void ControlHizuke::SetGengouTable() {
    errorbox::guard([&] {
        m_cmb元号->clearItems();
        if (m_Gengou.isEmpty()) return;
        m_GengouTable = EraTable::parse(m_Gengou);
        for (const EraRow& row : m_GengouTable.rows()) {
            if (!row.isListed()) continue;
            const int index = m_cmb元号->addListItem(row.name);
            m_cmb元号->setItemData(index, vb::CLng(vb::Variant(vb::Val(row.number))));
        }
        if (m_cmb元号->listCount() > 0) m_cmb元号->setListIndex(0);
    });
}

// Every entry of that text is selected in turn, so the last one ends selected; none leaves the
// selection as it was.
void ControlHizuke::selectEra(const QString& name) {
    for (int i = 0; i < m_cmb元号->listCount(); ++i)
        if (m_cmb元号->itemText(i) == name) m_cmb元号->setListIndex(i);
}

bool ControlHizuke::isListed(const QString& name) const {
    for (int i = 0; i < m_cmb元号->listCount(); ++i)
        if (m_cmb元号->itemText(i) == name) return true;
    return false;
}

QString ControlHizuke::selectedEra() const {
    const int index = m_cmb元号->listIndex();
    return index >= 0 ? m_cmb元号->itemText(index) : QString();
}

// An era that the list lacks is added to it (and to the table, with its fixed first year, when the
// table has no row of that name), so that a date shown in it reads back as the same date.
void ControlHizuke::listEra(const QString& name, int firstYear) {
    if (!m_GengouTable.find(name))
        m_GengouTable.append({QStringLiteral("0"), name, QString::number(firstYear), QStringLiteral("1")});
    const int index = m_cmb元号->addListItem(name);
    m_cmb元号->setItemData(index, vb::CLng(vb::Variant(vb::Val(m_GengouTable.find(name)->number))));
}

// ---- Showing and reading the date ----

void ControlHizuke::ShowMydate() {
    errorbox::guard([&] {
        if (m_MyDateValue == 0) {
            Set白紙();
            return;
        }
        // Taken once: each write below runs the change handling, which reads the boxes back into
        // the date value while the later boxes still hold their previous text.
        const double date = m_MyDateValue;
        if (m_Reki != 西暦) {
            showEra(date);
            return;
        }
        const vb::DateTimeParts parts = vb::splitSerial(date);
        m_年->MaxLength(4);
        m_年->Text(QString::number(parts.year));
        m_月->Text(QString::number(parts.month));
        m_日->Text(QString::number(parts.day));
    });
}

// The table gives a first era and year, the fixed first days of the eras the year shown and the era
// selected. That era is selected before its year is written, so that the change the write raises
// reads back the date shown; an era that the list lacks is listed first.
void ControlHizuke::showEra(double date) {
    const vb::DateTimeParts parts = vb::splitSerial(date);
    m_年->MaxLength(2);
    const EraYear byTable = m_GengouTable.seirekiToWarekiByTable(parts.year);
    selectEra(byTable.name);
    m_年->Text(number(byTable.year));
    m_月->Text(QString::number(parts.month));
    m_日->Text(QString::number(parts.day));
    const EraYear fixed = seirekiToWareki(date);
    if (!isListed(fixed.name)) listEra(fixed.name, fixedEraOf(date).firstYear);
    selectEra(fixed.name);
    m_年->Text(number(fixed.year));
}

DateParts ControlHizuke::boxTexts() const { return {m_年->Text(), m_月->Text(), m_日->Text()}; }

// The date the boxes form, or 0; every read of the date goes through here.
double ControlHizuke::GetMydate() {
    try {
        m_MyDateValue = 0;
        const QString era = m_Reki != 西暦 ? selectedEra() : QString();
        if (const std::optional<double> date = dateOf(m_GengouTable, era, boxTexts())) m_MyDateValue = *date;
    } catch (...) {
        errorbox::showCurrent(QStringLiteral("GetMydate"));
    }
    return m_MyDateValue;
}

// The test made when the control is left: true for no date and for a date within the active
// limits. A malformed date puts the focus into the box at fault.
bool ControlHizuke::CheckMydate() {
    return errorbox::guardValue(false, [&] {
        m_ErrNo = errno_::kNone;
        const DateParts parts = boxTexts();
        if (parts.allEmpty()) return true;
        const QString era = m_Reki != 西暦 ? selectedEra() : QString();
        const DateLimits limits{m_CheckMin, m_CheckMax, m_Min, m_Max};
        m_ErrNo = errNoOf(m_GengouTable, era, parts, limits);
        if (dateOf(m_GengouTable, era, parts)) GetMydate();
        if (m_ErrNo == errno_::kYear) focusBox(m_年);
        if (m_ErrNo == errno_::kMonth) focusBox(m_月);
        if (m_ErrNo == errno_::kDay) focusBox(m_日);
        return m_ErrNo == errno_::kNone;
    });
}

// ---- Weekday and today ----

void ControlHizuke::SetYoubi() {
    errorbox::guard([&] {
        GetMydate();
        if (m_MyDateValue == 0 || m_Label曜日->isHidden()) {
            m_Label曜日->setText(QString());
            return;
        }
        const int weekday = vb::Weekday(m_MyDateValue);
        const bool holiday = weekday == vb::vbSunday || weekday == vb::vbSaturday;
        const auto back =
            static_cast<uint32_t>(vb::CLng(m_Label曜日->getMember(QStringLiteral("BackColor"))));
        const uint32_t fore = !holiday ? kBlack : back == kRed ? kWhite : kRed;
        m_Label曜日->setMember(QStringLiteral("ForeColor"), vb::Variant(static_cast<int32_t>(fore)));
        m_Label曜日->setText(u'(' + kWeekdays.mid(weekday - 1, 1) + u')');
    });
}

void ControlHizuke::todayClicked() {
    errorbox::guard([&] {
        if (m_Locked || !m_Enabled) return;
        m_MyDateValue = std::floor(vb::Today());
        ShowMydate();
    });
}

}  // namespace sorvik
