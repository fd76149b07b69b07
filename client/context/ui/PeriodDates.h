#pragma once

#include <cstdint>

class QWidget;
namespace sorvik {
class ControlHizuke;
}

// A date box of a condition screen's period, ControlHizuke1(index): no caption, held inside the
// fiscal period, without the today button and the weekday.
sorvik::ControlHizuke* newPeriodDate(QWidget* parent, int16_t index);

// A date outside the fiscal period is refused with "日付エラー　会計期間外です" and the box keeps
// the focus.
void refuseOutsidePeriod(sorvik::ControlHizuke* date);
