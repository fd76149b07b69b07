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
            myDateValue_ = *serial;
            ShowMydate();
        } else {
            Set白紙();
        }
    });
}

QString ControlHizuke::Max() {
    return errorbox::guardValue(QString(), [&] { return dateText(max_); });
}

void ControlHizuke::Max(const QString& date) {
    errorbox::guard([&] {
        if (const std::optional<double> serial = acceptedDate(date)) max_ = *serial;
    });
}

QString ControlHizuke::Min() {
    return errorbox::guardValue(QString(), [&] { return dateText(min_); });
}

void ControlHizuke::Min(const QString& date) {
    errorbox::guard([&] {
        if (const std::optional<double> serial = acceptedDate(date)) min_ = *serial;
    });
}

bool ControlHizuke::CheckMax() {
    return errorbox::guardValue(false, [&] { return checkMax_; });
}

void ControlHizuke::CheckMax(bool on) {
    errorbox::guard([&] { checkMax_ = on; });
}

bool ControlHizuke::CheckMin() {
    return errorbox::guardValue(false, [&] { return checkMin_; });
}

void ControlHizuke::CheckMin(bool on) {
    errorbox::guard([&] { checkMin_ = on; });
}

int32_t ControlHizuke::Reki() {
    return errorbox::guardValue<int32_t>(0, [&] { return reki_; });
}

void ControlHizuke::Reki(int32_t reki) {
    errorbox::guard([&] {
        reki_ = reki;
        ShowMydate();
        layOut();
    });
}

QString ControlHizuke::Gengou() {
    return errorbox::guardValue(QString(), [&] { return gengou_; });
}

// The table and the era list follow the text only when the stored properties are next read.
void ControlHizuke::Gengou(const QString& gengou) {
    errorbox::guard([&] { gengou_ = gengou; });
}

// ---- The era table and the era list ----

void ControlHizuke::SetGengouTable() {
    errorbox::guard([&] {
        cmb元号_->clearItems();
        if (gengou_.isEmpty()) return;
        gengouTable_ = EraTable::parse(gengou_);
        for (const EraRow& row : gengouTable_.rows()) {
            if (!row.isListed()) continue;
            const int index = cmb元号_->addListItem(row.name);
            cmb元号_->setItemData(index, vb::CLng(vb::Variant(vb::Val(row.number))));
        }
        if (cmb元号_->listCount() > 0) cmb元号_->setListIndex(0);
    });
}

// Every entry of that text is selected in turn, so the last one ends selected; none leaves the
// selection as it was.
void ControlHizuke::selectEra(const QString& name) {
    for (int i = 0; i < cmb元号_->listCount(); ++i)
        if (cmb元号_->itemText(i) == name) cmb元号_->setListIndex(i);
}

bool ControlHizuke::isListed(const QString& name) const {
    for (int i = 0; i < cmb元号_->listCount(); ++i)
        if (cmb元号_->itemText(i) == name) return true;
    return false;
}

QString ControlHizuke::selectedEra() const {
    const int index = cmb元号_->listIndex();
    return index >= 0 ? cmb元号_->itemText(index) : QString();
}

// An era that the list lacks is added to it (and to the table, with its fixed first year, when the
// table has no row of that name), so that a date shown in it reads back as the same date.
void ControlHizuke::listEra(const QString& name, int firstYear) {
    if (!gengouTable_.find(name))
        gengouTable_.append({QStringLiteral("0"), name, QString::number(firstYear), QStringLiteral("1")});
    const int index = cmb元号_->addListItem(name);
    cmb元号_->setItemData(index, vb::CLng(vb::Variant(vb::Val(gengouTable_.find(name)->number))));
}

// ---- Showing and reading the date ----

void ControlHizuke::ShowMydate() {
    errorbox::guard([&] {
        if (myDateValue_ == 0) {
            Set白紙();
            return;
        }
        // Taken once: each write below runs the change handling, which reads the boxes back into
        // the date value while the later boxes still hold their previous text.
        const double date = myDateValue_;
        if (reki_ != 西暦) {
            showEra(date);
            return;
        }
        const vb::DateTimeParts parts = vb::splitSerial(date);
        年_->MaxLength(4);
        年_->Text(QString::number(parts.year));
        月_->Text(QString::number(parts.month));
        日_->Text(QString::number(parts.day));
    });
}

// The table gives a first era and year, the fixed first days of the eras the year shown and the era
// selected. That era is selected before its year is written, so that the change the write raises
// reads back the date shown; an era that the list lacks is listed first.
void ControlHizuke::showEra(double date) {
    const vb::DateTimeParts parts = vb::splitSerial(date);
    年_->MaxLength(2);
    const EraYear byTable = gengouTable_.seirekiToWarekiByTable(parts.year);
    selectEra(byTable.name);
    年_->Text(number(byTable.year));
    月_->Text(QString::number(parts.month));
    日_->Text(QString::number(parts.day));
    const EraYear fixed = seirekiToWareki(date);
    if (!isListed(fixed.name)) listEra(fixed.name, fixedEraOf(date).firstYear);
    selectEra(fixed.name);
    年_->Text(number(fixed.year));
}

DateParts ControlHizuke::boxTexts() const { return {年_->Text(), 月_->Text(), 日_->Text()}; }

// The date the boxes form, or 0; every read of the date goes through here.
double ControlHizuke::GetMydate() {
    try {
        myDateValue_ = 0;
        const QString era = reki_ != 西暦 ? selectedEra() : QString();
        if (const std::optional<double> date = dateOf(gengouTable_, era, boxTexts())) myDateValue_ = *date;
    } catch (...) {
        errorbox::showCurrent(QStringLiteral("GetMydate"));
    }
    return myDateValue_;
}

// The test made when the control is left: true for no date and for a date within the active
// limits. A malformed date puts the focus into the box at fault.
bool ControlHizuke::CheckMydate() {
    return errorbox::guardValue(false, [&] {
        errNo_ = errno_::kNone;
        const DateParts parts = boxTexts();
        if (parts.allEmpty()) return true;
        const QString era = reki_ != 西暦 ? selectedEra() : QString();
        const DateLimits limits{checkMin_, checkMax_, min_, max_};
        errNo_ = errNoOf(gengouTable_, era, parts, limits);
        if (dateOf(gengouTable_, era, parts)) GetMydate();
        if (errNo_ == errno_::kYear) focusBox(年_);
        if (errNo_ == errno_::kMonth) focusBox(月_);
        if (errNo_ == errno_::kDay) focusBox(日_);
        return errNo_ == errno_::kNone;
    });
}

// ---- Weekday and today ----

void ControlHizuke::SetYoubi() {
    errorbox::guard([&] {
        GetMydate();
        if (myDateValue_ == 0 || label曜日_->isHidden()) {
            label曜日_->setText(QString());
            return;
        }
        const int weekday = vb::Weekday(myDateValue_);
        const bool holiday = weekday == vb::vbSunday || weekday == vb::vbSaturday;
        const auto back = static_cast<uint32_t>(vb::CLng(label曜日_->getMember(QStringLiteral("BackColor"))));
        const uint32_t fore = !holiday ? kBlack : back == kRed ? kWhite : kRed;
        label曜日_->setMember(QStringLiteral("ForeColor"), vb::Variant(static_cast<int32_t>(fore)));
        label曜日_->setText(u'(' + kWeekdays.mid(weekday - 1, 1) + u')');
    });
}

void ControlHizuke::todayClicked() {
    errorbox::guard([&] {
        if (locked_ || !enabled_) return;
        myDateValue_ = std::floor(vb::Today());
        ShowMydate();
    });
}

}  // namespace sorvik
