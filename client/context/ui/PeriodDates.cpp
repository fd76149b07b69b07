/*
 * Builds the date boxes of a period and, in a separate call, attaches the handler that answers a
 * refused date; without that second call a box shows no notice from here.
 */
#include "client/context/ui/PeriodDates.h"

#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/hizuke/ControlHizuke.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/PropertyBag.h"

sorvik::ControlHizuke* newPeriodDate(QWidget* parent, int16_t index) {
    auto* d = new sorvik::ControlHizuke(parent);
    d->setName(QStringLiteral("ControlHizuke1"));
    d->setIndex(index);
    forms::PropertyBag bag;
    bag.write(QStringLiteral("Caption"), QString());
    d->ReadProperties(bag);
    d->CheckMin(true);
    d->CheckMax(true);
    d->Kyou(false);
    d->Week(false);
    return d;
}

void refuseOutsidePeriod(sorvik::ControlHizuke* date) {
    date->エラー.connect([date](int16_t& no) {
        // Other error numbers pass without a notice here.
        if (no != 4 && no != 5) return;
        forms::msgBox(QStringLiteral("日付エラー　会計期間外です"), forms::mb::OKOnly);
        sfFocus(date);
    });
}
