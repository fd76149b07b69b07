#include <QWidget>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/templates/frm自動仕訳伝票.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/Error.h"

using namespace Qt::StringLiterals;

namespace {

// The calendar month i months after the start of the fiscal period.
int monthAfterStart(int i) { return vb::Month(vb::CDbl(vb::DateAdd(u"m"_qs, i, g会社.会計期間開始日))); }

bool inPeriod(double day) {
    return day >= vb::CDbl(g会社.会計期間開始日) && day <= vb::CDbl(g会社.会計期間終了日);
}

// The day of the month in the year, lowered to the month's last day.
double dayIn(int year, int month, int day) {
    const double last = vb::DateSerial(year, month + 1, 0);
    return std::min(vb::DateSerial(year, month, day), last);
}

}  // namespace

void frm自動仕訳伝票::Set月() {
    try {
        for (int i = 0; i < 12; ++i)
            months_[size_t(i)]->Caption(QString::number(monthAfterStart(i)) + u"月"_qs);
    } catch (const vb::Error&) {
        // No fiscal period yet: the month buttons stay without captions.
    }
}

void frm自動仕訳伝票::chooseMonth(int index) { boxes_[3]->Text(QString::number(monthAfterStart(index))); }

bool frm自動仕訳伝票::postingRefused() {
    if (vb::Val(boxes_[1]->Text()) == 0) {
        forms::msgBox(u"日付が違います"_qs, forms::mb::OKOnly);
        return true;
    }
    if (checks_[1]->Value() == 1) {
        forms::msgBox(u"今月の処理は済んでいます"_qs, forms::mb::OKOnly);
        return true;
    }
    return false;
}

void frm自動仕訳伝票::openMonthPanel() {
    if (state_ != 1 || !periodic_ || postingRefused()) return;
    monthPanel_->move(monthPanel_->x(), 0);
    monthPanel_->show();
    monthPanel_->raise();
}

void frm自動仕訳伝票::closeMonthPanel() {
    monthPanel_->hide();
    monthPanel_->move(monthPanel_->x(), forms::twipsToPixels(7200));
}

// The template on screen posted into the chosen month as a transfer slip keyed "ID-month": a slip
// already posted there is overwritten after a question, keeping its mark; the template's posting
// flag is ticked in the same unit.
void frm自動仕訳伝票::post() {
    if (state_ != 1 || postingRefused()) return;
    if (vb::Val(totals_[0]->text()) == 0 || vb::Val(totals_[1]->text()) == 0) {
        forms::msgBox(u"金額があるものでなければ出来ません"_qs, forms::mb::OKOnly);
        return;
    }
    if (totals_[0]->text() != totals_[1]->text()) {
        forms::msgBox(u"貸借金額が不正です"_qs, forms::mb::OKOnly);
        return;
    }
    const int month = int(vb::Val(boxes_[3]->Text()));
    const int day = int(vb::Val(boxes_[1]->Text()));
    if (month < 1 || month > 12) {
        forms::msgBox(u"日付が違います"_qs, forms::mb::OKOnly);
        return;
    }
    const int year = vb::Year(vb::CDbl(g会社.会計期間開始日));
    double date = dayIn(year, month, day);
    if (!inPeriod(date)) date = dayIn(year + 1, month, day);
    if (!inPeriod(date)) date = dayIn(year - 1, month, day);
    // A month that has no day inside the fiscal period (a short first year) takes no slip.
    if (!inPeriod(date)) {
        forms::msgBox(u"日付が不正です"_qs, forms::mb::OKOnly | forms::mb::Exclamation);
        return;
    }
    const int32_t id = int32_t(vb::Val(id_->text()));
    const QString key = QString::number(id) + u'-' + QString::number(month);
    int16_t found = 0;
    QString r = business_->sf定時仕訳GetTarget(key, found);
    if (warn(r)) return;
    QString how = u"新規"_qs;
    if (found > 0) {
        if (forms::msgBox(u"この仕訳は、指定の月にすでにあります。上書きしてもよろしいですか"_qs,
                          forms::mb::YesNo | forms::mb::Information | forms::mb::DefaultButton2) !=
            forms::answer::Yes) {
            closeMonthPanel();
            return;
        }
        how = u"編集"_qs;
    }
    // The slip and the template's posting flag are written together.
    r = business_->sf定時仕訳Save(key, how, vb::Variant::date(date));
    if (warn(r)) return;
    checks_[1]->Value(1);
    closeMonthPanel();
}
